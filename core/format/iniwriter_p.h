// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef INIWRITER_P_H
#define INIWRITER_P_H

#include "entrymap_p.h"
#include "iniparser_p.h"
#include "velconfigcore_export_p.h"

#include <QByteArray>

#include <functional>
#include <vector>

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

// Whether a sync merges this record of the map into the file: the group
// markers and the dirty records whose global mark equals writeGlobal, not
// the default copies (they belong to the system files).
inline bool isMergedRecord(const EntryKey &key, const Entry &entry, bool writeGlobal)
{
    return (key.key.isEmpty() || entry.dirty) && entry.global == writeGlobal && !key.isDefault;
}

// The records of a map that a sync merges (isMergedRecord()), in map order.
using MergeRecords = std::vector<EntryMap::const_iterator>;
VELCONFIGCORE_TESTS_EXPORT MergeRecords recordsToMerge(const EntryMap &map, bool writeGlobal);

// The file contents after a sync, without building a map of the file: the
// records of file (the file as read again under the lock, or as it was
// last read or written) with the records of map that a sync writes merged
// in (recordsToMerge()). A reverted record leaves the file (a deletion
// marker stays where it hid a global value), a deleted one too unless a
// default copy or a global value would show through, and an untranslated
// change takes the file's translation of the key with it when the map
// holds none. The same bytes as writeEntries() of the file's map with
// those records stored into it.
VELCONFIGCORE_TESTS_EXPORT QByteArray writeMergedEntries(const QByteArray &locale, IniFileRecords &file,
                                                         const EntryMap &map, bool writeGlobal);

enum MergeOption {
    // Writes every line from its record, also in the groups whose lines
    // are copied from the file's buffer otherwise (the same bytes).
    NoLinesAsTheyAre = 0x1,
};
Q_DECLARE_FLAGS(MergeOptions, MergeOption)

// The same with the records to merge given: merged must be
// recordsToMerge(map, writeGlobal) (a caller that walks the map anyway
// collects them in that walk). A group of the file that the merge leaves
// alone and whose lines are exactly as the writer writes them (sorted, one
// line a key, no escape needed or present, no comment, blank, marker or
// locale tag) is copied from the file's buffer in one piece.
// statistics, when given, counts the lines copied so and the pieces they
// were copied in.
struct MergeStatistics
{
    qsizetype linesAsTheyAre = 0;
    qsizetype piecesAsTheyAre = 0;
};
VELCONFIGCORE_TESTS_EXPORT QByteArray writeMergedEntries(const QByteArray &locale, IniFileRecords &file,
                                                         const EntryMap &map, bool writeGlobal,
                                                         const MergeRecords &merged, MergeOptions options = {},
                                                         MergeStatistics *statistics = nullptr);

// Takes the contents of a file piece by piece, in order; false when a piece
// could not be taken (the rest is then not handed over).
using ContentSink = std::function<bool(QByteArrayView piece)>;

// The same bytes handed to sink piece by piece instead of being built in
// one buffer; false when the sink failed.
VELCONFIGCORE_TESTS_EXPORT bool writeMergedEntries(const ContentSink &sink, const QByteArray &locale,
                                                   IniFileRecords &file, const EntryMap &map, bool writeGlobal,
                                                   const MergeRecords &merged, MergeOptions options = {});
} // namespace VelConfigIni

Q_DECLARE_OPERATORS_FOR_FLAGS(VelConfigIni::MergeOptions)

#endif
