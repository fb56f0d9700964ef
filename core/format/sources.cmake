# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# format: Bytes to records and back: entry map, INI reader and writer, dollar expansion. No files, no locks.
# Names are relative to this folder.
list(APPEND _area_sources
    entrymap_p.h
    entrymap.cpp
    iniformat_p.h
    iniparser_p.h
    iniparser.cpp
    iniwriter_p.h
    iniwriter.cpp
    dollarexpansion_p.h
    dollarexpansion.cpp
    utf8text_p.h
)
