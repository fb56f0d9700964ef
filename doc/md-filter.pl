#!/usr/bin/perl
# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later
#
# Input filter of the Markdown pages for Doxygen (doc/Doxyfile.in). In table
# rows, Doxygen 1.9 reads a backslash inside a code span as one of its own
# commands when another code span of the table holds a quote, so such spans
# become <code> elements with the backslash and angle brackets escaped.
# The pages themselves stay plain Markdown.
use strict;
use warnings;

while (my $line = <>) {
    if ($line =~ /^\s*\|/) {
        $line =~ s{`([^`]*\\[^`]*)`}{
            my $text = $1;
            $text =~ s/([\\&<>])/\\$1/g;
            "<code>$text</code>";
        }ge;
    }
    print $line;
}
