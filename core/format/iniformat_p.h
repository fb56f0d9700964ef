// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef INIFORMAT_P_H
#define INIFORMAT_P_H

#include <QChar>
#include <QString>

// The constants of the INI dialect, shared by the reader, the writer and
// the store. doc/ini-format.md describes the bytes they stand for.
namespace VelConfigIni {
// The group of the entries that stand before the first group header. The
// writer puts its entries at the top of the file, without a header.
inline QString defaultGroupName()
{
    return QStringLiteral("<default>");
}

// A nested group is one name: the names from the outermost inwards joined
// by this character (U+001D, the group separator). "[a][b]" is "a" U+001D "b".
inline constexpr QChar groupSeparator{0x1d};
// The same character as the reader appends it to a UTF-8 group name.
inline constexpr char groupSeparatorByte = '\x1d';

// A bracket suffix whose first character is this one holds option letters,
// as in "key[$ie]=value"; any other suffix is a locale tag.
inline constexpr char optionIntroducer = '$';
// The option letters: locked by an administrator, subject to dollar
// expansion, deleted (such a line needs no "=").
inline constexpr char immutableOption = 'i';
inline constexpr char expandOption = 'e';
inline constexpr char deletedOption = 'd';

// The suffixes as the writer puts them out. "[$i]" after a group header
// locks the group; alone on a line it locks the whole file.
inline constexpr char immutableSuffix[] = "[$i]";
inline constexpr char deletedSuffix[] = "[$d]";
inline constexpr char deletedImmutableSuffix[] = "[$di]";
} // namespace VelConfigIni

#endif
