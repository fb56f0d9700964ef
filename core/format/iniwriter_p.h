// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef INIWRITER_P_H
#define INIWRITER_P_H

#include "entrymap_p.h"
#include "velconfigcore_export_p.h"

#include <QByteArray>

// The writer of the INI dialect: records in, bytes out.
namespace VelConfigIni {
enum StringType {
    GroupString = 0, // one part of a group name
    KeyString = 1,
    ValueString = 2,
};

// The text escaped for the given place in a line.
VELCONFIGCORE_TESTS_EXPORT QByteArray stringToPrintable(const QByteArray &text, StringType type);

// Whether locale can tag a line and be read back as the same tag: ASCII
// letters and digits, "_", "-", "." and "@" only (so "de_DE", "sr@latin",
// "en_US.UTF-8"). Anything else ("]", "=", "$", a line break, a blank)
// would end the tag early or change the line.
VELCONFIGCORE_TESTS_EXPORT bool isValidLocaleTag(QByteArrayView locale);

// The file contents for a map: ungrouped entries first, then every group
// with entries, in map order. locale is the current locale, used as the
// tag of localized records; under a locale that is not a valid tag they are
// left out, with a warning. An empty result means there is nothing to write.
VELCONFIGCORE_TESTS_EXPORT QByteArray writeEntries(const QByteArray &locale, const EntryMap &map);
} // namespace VelConfigIni

#endif
