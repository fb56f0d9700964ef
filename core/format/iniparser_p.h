// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef INIPARSER_P_H
#define INIPARSER_P_H

#include "entrymap_p.h"
#include "velconfigcore_export_p.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFlags>
#include <QList>
#include <QString>

#include <algorithm>
#include <vector>

// The reader of the INI dialect: bytes in, records out. It never touches
// the disk; the backend reads the file and hands its bytes over.
namespace VelConfigIni {
enum ParseOption {
    ParseGlobal = 1, // records read are global
    ParseDefaults = 2, // records read are default copies
    ParseExpansions = 4, // the "e" option letter is honoured
};
Q_DECLARE_FLAGS(ParseOptions, ParseOption)

enum ParseInfo {
    ParseOk = 0,
    ParseImmutable = 1, // the file carries the file-wide "[$i]" marker
    ParseOpenError = 2, // only the backend reports this
};

// Receives what the reader finds in a file. The reader calls it only when
// it has a finding, never once per line, so a sink costs nothing on a clean
// file.
class VELCONFIGCORE_TESTS_EXPORT IniDiagnostics
{
public:
    virtual ~IniDiagnostics();

    // A line or an escape the reader could not take as it stands; message
    // is the text after the prolog, such as "Invalid entry (empty key)".
    // The reader goes on with the next line (or the next character).
    virtual void warning(const QString &filePath, int line, const QString &message) = 0;

    // The key stands a second time in the same group of one file (under
    // the same locale tag). Only reported when the parse context asks for
    // it. group is the full group name, key the key as unescaped, followed
    // by its locale tag in brackets if it has one.
    virtual void duplicateKey(const QString &filePath, int line, int firstLine, const QString &group,
                              QByteArrayView key);

    // An entry the reader took, with the line it stands on; only reported
    // when the parse context asks for it. key is the key as stored (for a
    // line of another locale kept when merging, its raw text with the
    // locale tag; options then hold EntryRawKey), value the unescaped
    // value. Deletion markers are not reported.
    virtual void entry(const QString &filePath, int line, const QString &group, QByteArrayView key,
                       QByteArrayView value, EntryMap::EntryOptions options);
};

// The sink of every read that names none: each warning goes to the category
// "lumo.config.core", after the prolog of warningProlog().
VELCONFIGCORE_TESTS_EXPORT IniDiagnostics &defaultIniDiagnostics();

// How to read one file.
struct IniParseContext
{
    // The current locale, such as "de_DE": it decides which locale tags
    // are taken.
    QByteArray locale;
    ParseOptions options;
    // Keeps lines of other locales as raw keys (the writer's re-read of its
    // file) instead of skipping them.
    bool merging = false;
    // Ignores every "$i" marker (file, group and entry). The store sets it
    // from the process-wide lockdown switch.
    bool ignoreImmutableMarkers = false;
    // Looks for keys given twice in one group; costs a lookup per entry.
    bool findDuplicateKeys = false;
    // Tells the sink every entry with its line (a linter checking values).
    bool reportEntries = false;
    // Where findings go; null means defaultIniDiagnostics().
    IniDiagnostics *diagnostics = nullptr;
};

// The records of one file as the reader found them, before any of them is
// stored: the keys and values point into the file's buffer (unescaped in
// place, each text followed by a zero byte), which the struct keeps alive.
struct IniFileRecords
{
    // In the options of a record that a parse for the map does not store
    // but the writer's picture of the file holds (a line of another
    // locale, or of a group locked by an earlier file).
    enum { ImageOnly = 0x40000000 };

    struct Record
    {
        // The key's hash in the map, when the parse stores the records
        // sorted (computed while the key is in the cache), otherwise 0.
        size_t hash;
        quint32 prefix; // EntryKey::prefixOf() of the key, for sorting
        quint32 line; // place in the file among the records
        EntryMap::EntryOptions options; // as setEntry() takes them
        const char *key;
        const char *value; // null: no value (a deleted entry)
        qsizetype keySize;
        qsizetype valueSize;
    };

    QByteArray buffer;
    // The group of each header, in file order; the first is "<default>",
    // for the lines before any header.
    QList<QString> groups;
    // The records under header i are records[headerStart[i]] up to
    // records[headerStart[i + 1]].
    std::vector<size_t> headerStart;
    std::vector<Record> records; // in file order
    QList<QString> groupsToLock; // the groups with a "[$i]" header
    bool fileImmutable = false;
};

// A parse's picture of its file as the writer would read it again (lines
// of other locales kept raw, no group skipped), kept so that a sync can
// merge with it instead of reading the file once more while the file is
// unchanged.
struct IniFileImage
{
    // The records while the file is parsed; afterwards they are kept in
    // the compact form below and this holds only the groups, headers and
    // locks.
    IniFileRecords records;
    // False when the lines only the picture holds had findings: reading the
    // file again would report them, so the picture must not stand in.
    bool complete = false;
    QList<QString> groupsToLock; // while parsing

    // One record in 24 bytes, its texts as places in the buffer.
    struct Compact
    {
        quint32 key;
        quint32 value; // noValue: none
        quint32 keySize;
        quint32 valueSize;
        quint32 options;
        quint32 line;
    };
    static constexpr quint32 noValue = 0xffffffffu;
    std::vector<Compact> compact;

    // Moves the records into the compact form (or, for a buffer too large
    // for it, marks the picture incomplete).
    VELCONFIGCORE_TESTS_EXPORT void compactRecords();
    // Hands the picture over as records, as readIniRecords() makes them.
    VELCONFIGCORE_TESTS_EXPORT void takeRecords(IniFileRecords &file);
};

// Reads a file's records without storing them (the writer's picture of the
// file it is about to replace). Findings are reported as parseIniData()
// reports them; no group is skipped.
VELCONFIGCORE_TESTS_EXPORT ParseInfo readIniRecords(QByteArray &buffer, const QString &filePath,
                                                    const IniParseContext &context, IniFileRecords &file);

// Calls f(group, first, last) for each group of the file in the map's
// order of groups, with the records of all its headers together, sorted
// as the map orders them (key bytes; the line breaks ties, so the records
// of one key keep the order of the file). Groups without records are
// visited too. The records are reordered in place.
template<typename F>
void forEachGroupInOrder(IniFileRecords &file, F &&f)
{
    const QList<QString> &groups = file.groups;
    std::vector<int> byName(size_t(groups.size()));
    for (size_t i = 0; i < byName.size(); ++i)
        byName[i] = int(i);
    // The headers of one name keep the order of the file.
    std::stable_sort(byName.begin(), byName.end(), [&groups](int a, int b) {
        return VelEntryMapDetail::KeyLess::compareGroups(groups.at(a), groups.at(b)) < 0;
    });
    using Record = IniFileRecords::Record;
    const auto before = [](const Record &a, const Record &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int k =
            VelEntryMapDetail::KeyLess::compareKeys(QByteArrayView(a.key, a.keySize), QByteArrayView(b.key, b.keySize));
        if (k)
            return k < 0;
        return a.line < b.line;
    };
    Record *const records = file.records.data();
    std::vector<Record> joined;
    for (size_t i = 0; i < byName.size();) {
        // One string for all headers of a name, so the map shares it.
        const QString &group = groups.at(byName[i]);
        Record *first = records + file.headerStart[size_t(byName[i])];
        Record *last = records + file.headerStart[size_t(byName[i]) + 1];
        if (++i < byName.size() && groups.at(byName[i]) == group) {
            // The group comes under several headers: its records together.
            joined.assign(first, last);
            for (; i < byName.size() && groups.at(byName[i]) == group; ++i)
                joined.insert(joined.end(), records + file.headerStart[size_t(byName[i])],
                              records + file.headerStart[size_t(byName[i]) + 1]);
            first = joined.data();
            last = first + joined.size();
        }
        // Groups written by this library are sorted already.
        if (!std::is_sorted(first, last, before))
            std::sort(first, last, before);
        f(group, first, last);
    }
}

// Parses a whole file's bytes into map. With image, also makes the writer's
// picture of the file (the own file of a configuration, which a sync merges
// with). The buffer is unescaped in place
// (it is detached first if shared), and the keys and values stored in the
// map share its storage, which lives as long as any of them. filePath only
// names the file in findings. A bad line is reported and skipped.
VELCONFIGCORE_TESTS_EXPORT ParseInfo parseIniData(QByteArray &buffer, const QString &filePath, EntryMap &map,
                                                  const IniParseContext &context, IniFileImage *image = nullptr);

// The same for a caller that follows the process-wide lockdown switch
// (orvo_kiosk_exception, read once per call) and logs its findings.
VELCONFIGCORE_TESTS_EXPORT ParseInfo parseIniData(QByteArray &buffer, const QString &filePath, const QByteArray &locale,
                                                  EntryMap &map, ParseOptions options, bool merging);

// "VelConfigIni: In file <path>, line <n>:"
VELCONFIGCORE_TESTS_EXPORT QString warningProlog(const QString &filePath, int line);

// Decodes the escapes of the dialect in place; the text only shrinks.
VELCONFIGCORE_TESTS_EXPORT void printableToString(QByteArray &text, const QString &filePath, int line);

// Two hex digits to one byte; "x" (with a warning) when one is not a digit.
VELCONFIGCORE_TESTS_EXPORT char charFromHex(const char *twoChars, const QString &filePath, int line);
} // namespace VelConfigIni

Q_DECLARE_OPERATORS_FOR_FLAGS(VelConfigIni::ParseOptions)

#endif
