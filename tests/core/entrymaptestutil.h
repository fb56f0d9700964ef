// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ENTRYMAPTESTUTIL_H
#define ENTRYMAPTESTUTIL_H

// Renders the records of an entry map as short lines, so tests compare a
// whole map with one QCOMPARE:
//   group:key[L][D][R]=value $marks
// U+001D between group-name parts is shown as "/", a null value as
// "<null>", and the marks as letters: g(lobal) i(mmutable) d(eleted)
// e(xpand) r(everted) c(ountry) o(verrides global) n(otify) *(dirty).
// Group markers appear as "group:" followed by their marks.

#include "entrymap_p.h"

#include <QStringList>

namespace VelTest {

inline QString describeRecord(const EntryKey &key, const Entry &entry)
{
    QString group = key.group;
    group.replace(QChar(0x1d), QLatin1Char('/'));
    QString line = group + QLatin1Char(':') + QString::fromUtf8(key.key);
    if (key.localized)
        line += QLatin1String("[L]");
    if (key.isDefault)
        line += QLatin1String("[D]");
    if (key.raw)
        line += QLatin1String("[R]");
    if (!key.key.isEmpty())
        line += QLatin1Char('=') + (entry.value.isNull() ? QStringLiteral("<null>") : QString::fromUtf8(entry.value));
    QString marks;
    if (entry.global)
        marks += QLatin1Char('g');
    if (entry.immutable)
        marks += QLatin1Char('i');
    if (entry.deleted)
        marks += QLatin1Char('d');
    if (entry.expand)
        marks += QLatin1Char('e');
    if (entry.reverted)
        marks += QLatin1Char('r');
    if (entry.localizedCountry)
        marks += QLatin1Char('c');
    if (entry.overridesGlobal)
        marks += QLatin1Char('o');
    if (entry.notify)
        marks += QLatin1Char('n');
    if (entry.dirty)
        marks += QLatin1Char('*');
    if (!marks.isEmpty())
        line += QLatin1String(" $") + marks;
    return line;
}

inline QStringList describeMap(const EntryMap &map)
{
    QStringList lines;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        lines << describeRecord(it->first, it->second);
    return lines;
}

} // namespace VelTest

#endif
