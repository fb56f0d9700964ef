// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_BENCH_INIGENERATOR_H
#define VELCONFIG_BENCH_INIGENERATOR_H

#include <QByteArray>
#include <QList>

// A generated INI file and the (group, key) pairs it holds.
struct GeneratedIni
{
    QByteArray contents;
    QList<QByteArray> groups; // one per entry, parallel to keys
    QList<QByteArray> keys;
    QList<QByteArray> values;
    qsizetype entryCount = 0;
};

enum class IniDialect {
    // What all three libraries read the same way: no entries before the
    // first group, no nested headers, no markers, no localized keys, no
    // ";" or "," in values; the escapes "\n" and "\t" only.
    Common,
    // This library's own format: localized keys, "[$i]" and "[$e]" markers,
    // nested group headers, "\s" and "\x" escapes.
    Native,
};

// Realistic files: a few hundred groups, keys of 5 to 30 characters, values
// of 0 to 200 characters. The same seed gives the same file.
GeneratedIni generateIni(qsizetype entries, IniDialect dialect, quint32 seed = 42);

#endif
