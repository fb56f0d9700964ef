// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "iniwriter_p.h"

#include "iniformat_p.h"
#include "velconfigcore_log_p.h"

#include <QSet>
#include <QStringView>

#include <cstring>

namespace VelConfigIni {
namespace {
const char hexDigits[] = "0123456789abcdef";

inline char *writeHex(char *out, uchar byte)
{
    *out++ = '\\';
    *out++ = 'x';
    *out++ = hexDigits[byte >> 4];
    *out++ = hexDigits[byte & 0xF];
    return out;
}

// The group-name part as written in a header. A last part such as "$i"
// or "$d" would read back as a marker, so its "$" is written as "\x24".
// prefix is written in front of the escaped part.
QByteArray groupPartToPrintable(QStringView part, bool last, const char *prefix = "")
{
    QByteArray printable = prefix + stringToPrintable(part.toUtf8(), GroupString);
    const qsizetype dollar = qsizetype(strlen(prefix));
    if (last && part.startsWith(QLatin1Char(optionIntroducer)) && part.size() <= 10) {
        bool lowerLetters = true;
        for (qsizetype i = 1; i < part.size() && lowerLetters; ++i)
            lowerLetters = part.at(i) >= QLatin1Char('a') && part.at(i) <= QLatin1Char('z');
        if (lowerLetters)
            printable.replace(dollar, 1, "\\x24");
    }
    // The reader trims a part that holds an escape before decoding it, so
    // blanks at its ends would be lost: write the outermost ones as "\s".
    if (printable.contains('\\')) {
        if (printable.endsWith(' '))
            printable.replace(printable.size() - 1, 1, "\\s");
        if (printable.startsWith(' '))
            printable.replace(0, 1, "\\s");
    }
    return printable;
}

void writeGroupHeader(QByteArray &out, const QString &group, bool immutable)
{
    qsizetype start = 0;
    // The reader puts a separator only between parts, so a name that starts
    // with one (an empty first part) carries it as "\x1d" in its next part.
    const char *prefix = "";
    if (group.startsWith(groupSeparator)) {
        prefix = "\\x1d";
        start = 1;
    }
    for (;;) {
        const qsizetype separator = group.indexOf(groupSeparator, start);
        const bool last = separator < 0;
        const QStringView part = QStringView(group).mid(start, last ? -1 : separator - start);
        out += '[';
        out += groupPartToPrintable(part, last, prefix);
        out += ']';
        prefix = "";
        if (last)
            break;
        start = separator + 1;
    }
    if (immutable)
        out += immutableSuffix;
    out += '\n';
}

void appendPrintable(QByteArray &result, QByteArrayView text, StringType type);

// For each type of text, the bytes written as they are whatever surrounds
// them: printable ASCII except the backslash and the type's separators.
const bool *plainBytes(StringType type)
{
    struct Tables
    {
        bool plain[3][256];
        Tables()
        {
            for (int type = 0; type < 3; ++type) {
                for (int c = 0; c < 256; ++c) {
                    bool isPlain = c >= 0x20 && c < 0x7f && c != '\\';
                    if (type == KeyString && c == '=')
                        isPlain = false;
                    if (type != ValueString && (c == '[' || c == ']'))
                        isPlain = false;
                    plain[type][c] = isPlain;
                }
            }
        }
    };
    static const Tables tables;
    return tables.plain[type];
}

// Whether eight bytes of a value are all written as they are: none below
// 0x20, none from 0x7F on, no backslash (each test is exact, per byte).
inline bool plainValueWord(const uchar *p)
{
    quint64 word;
    memcpy(&word, p, sizeof(word));
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    const auto hasZero = [](quint64 v) { return (v - ones) & ~v & highs; };
    const quint64 below = (word - ones * 0x20) & ~word & highs;
    return !(below | (word & highs) | hasZero(word ^ (ones * 0x7f)) | hasZero(word ^ (ones * '\\')));
}

// Appends the key as written at the start of a line.
void appendKey(QByteArray &out, QByteArrayView key)
{
    const qsizetype start = out.size();
    appendPrintable(out, key, KeyString);
    // A line starting with "#" is a comment: such a key would vanish.
    if (out.size() > start && out.at(start) == '#')
        out.replace(start, 1, "\\x23");
}

// Appends the escaped text to result, growing it as needed: the writer
// builds a whole file in one buffer this way.
void appendPrintable(QByteArray &result, QByteArrayView text, StringType type)
{
    if (text.isEmpty())
        return;

    const qsizetype base = result.size();
    result.resize(base + text.size() * 4); // no escape is longer than four bytes
    const uchar *in = reinterpret_cast<const uchar *>(text.data());
    const uchar *const end = in + text.size();
    char *const start = result.data() + base;
    char *out = start;

    if (type != GroupString && *in == ' ') {
        *out++ = '\\';
        *out++ = 's';
        ++in;
    }

    const bool *const plain = plainBytes(type);

    // Bytes of a multi-byte UTF-8 sequence are held until it is complete:
    // valid sequences are written as they are, broken ones as hex escapes.
    uchar held[4];
    int heldCount = 0;
    int needed = 0;
    const auto flushHeld = [&]() {
        for (int i = 0; i < heldCount; ++i)
            out = writeHex(out, held[i]);
        heldCount = 0;
        needed = 0;
    };
    const auto writeAlone = [&](uchar c) {
        if (c < 0x20 || (type == ValueString && c > 0x7E))
            out = writeHex(out, c);
        else
            *out++ = char(c);
    };

    for (; in < end; ++in) {
        if (heldCount == 0) {
            // Most text is printable ASCII that stays as it is: copy it in runs.
            const uchar *run = in;
            if (type == ValueString) {
                // Values make up most of a file: eight bytes at a time.
                while (end - run >= 8 && plainValueWord(run))
                    run += 8;
            }
            while (run < end && plain[*run])
                ++run;
            if (run != in) {
                memcpy(out, in, size_t(run - in));
                out += run - in;
                in = run;
                if (in == end)
                    break;
            }
        }
        const uchar c = *in;
        const char *special = nullptr;
        switch (c) {
        case '\t':
            special = "\\t";
            break;
        case '\n':
            special = "\\n";
            break;
        case '\r':
            special = "\\r";
            break;
        case '\\':
            special = "\\\\";
            break;
        case '=':
            special = type == KeyString ? "\\x3d" : "=";
            break;
        case '[':
            special = type == ValueString ? "[" : "\\x5b";
            break;
        case ']':
            special = type == ValueString ? "]" : "\\x5d";
            break;
        default:
            break;
        }
        if (special) {
            // A special byte cannot continue a sequence: the held bytes go
            // out first, so the bytes keep their order.
            flushHeld();
            while (*special)
                *out++ = *special++;
            continue;
        }

        if (heldCount == 0) {
            if (c >= 0xC2 && c <= 0xDF) {
                needed = 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                needed = 3;
            } else if (c >= 0xF0 && c <= 0xF4) {
                needed = 4;
            } else {
                writeAlone(c);
                continue;
            }
            held[heldCount++] = c;
            continue;
        }

        bool accepted = c >= 0x80 && c <= 0xBF;
        if (accepted && heldCount == 1) {
            const uchar lead = held[0];
            if (lead == 0xE0)
                accepted = c >= 0xA0;
            else if (lead == 0xF0)
                accepted = c >= 0x90;
            else if (lead == 0xF4)
                accepted = c <= 0x8F;
        }
        if (!accepted) {
            flushHeld();
            writeAlone(c);
            continue;
        }
        held[heldCount++] = c;
        if (heldCount == needed) {
            for (int i = 0; i < heldCount; ++i)
                *out++ = char(held[i]);
            heldCount = 0;
            needed = 0;
        }
    }
    flushHeld();

    if (type != GroupString && out > start && out[-1] == ' ') {
        out[-1] = '\\';
        *out++ = 's';
    }
    result.truncate(base + (out - start));
}

} // namespace

QByteArray stringToPrintable(const QByteArray &text, StringType type)
{
    if (text.isEmpty())
        return text;
    QByteArray result;
    appendPrintable(result, text, type);
    return result;
}

bool isValidLocaleTag(QByteArrayView locale)
{
    for (const char c : locale) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '.' || c == '@';
        if (!allowed)
            return false;
    }
    return true;
}

namespace {
// Writes records, given in map order, as lines: the writer of a map and the
// writer of a merge share it.
class LineWriter
{
public:
    LineWriter(const QByteArray &locale, QByteArray &out)
        : m_locale(locale),
          m_out(out),
          m_localeWritable(isValidLocaleTag(locale))
    { }
    ~LineWriter()
    {
        if (m_localizedDropped)
            qCWarning(lcVelConfigCore) << "Not writing localized entries under the locale" << m_locale
                                       << "(not a valid locale tag)";
    }

    // The ungrouped entries come first, without a header; then the others.
    void beginPass(bool defaultPass)
    {
        m_defaultPass = defaultPass;
        m_headerGroup = nullptr;
        m_recordGroup = nullptr;
        m_groupImmutable = false;
    }

    // One record; a null key is the group marker, which carries the lock of
    // its group (it is the first record of its group). raw: the key is the
    // line's own text of another locale, written as it stands. group must
    // live until the next record is written.
    void record(const QString &group, QByteArrayView key, bool localized, bool raw, const Entry &entry)
    {
        record(group, key, localized, raw, entry.deleted, entry.immutable, entry.expand, entry.value);
    }
    void record(const QString &group, QByteArrayView key, bool localized, bool raw, bool deleted, bool immutable,
                bool expand, QByteArrayView value)
    {
        // A group's lock comes from its marker alone: a group without a
        // marker is not locked, whatever the group before it was.
        if (!m_recordGroup || *m_recordGroup != group) {
            m_groupImmutable = false;
            m_recordGroup = &group;
        }
        if (key.isEmpty()) {
            m_groupImmutable = immutable;
            return;
        }
        // A tag that would not read back as itself could end the key early
        // or start new lines: such records are not written at all.
        if (localized && !raw && !m_localeWritable) {
            m_localizedDropped = true;
            return;
        }

        QByteArray &out = m_out;
        if (!m_defaultPass && (!m_headerGroup || *m_headerGroup != group)) {
            if (!m_firstLine)
                out += '\n';
            writeGroupHeader(out, group, m_groupImmutable);
            m_headerGroup = &group;
        }

        if (raw) {
            out += key;
        } else {
            appendKey(out, key);
            // Under the "C" locale too: an untagged line would read back
            // as the untranslated value and replace it.
            if (localized) {
                out += '[';
                out += m_locale;
                out += ']';
            }
        }

        if (deleted) {
            out += immutable ? deletedImmutableSuffix : deletedSuffix;
        } else {
            if (immutable || expand) {
                out += "[$";
                if (immutable)
                    out += immutableOption;
                if (expand)
                    out += expandOption;
                out += ']';
            }
            out += '=';
            appendPrintable(out, value, ValueString);
        }
        out += '\n';
        m_firstLine = false;
    }

private:
    const QByteArray &m_locale;
    QByteArray &m_out;
    const bool m_localeWritable;
    bool m_localizedDropped = false;
    bool m_firstLine = true; // shared by both passes
    bool m_defaultPass = true;
    const QString *m_headerGroup = nullptr; // group of the last header written
    const QString *m_recordGroup = nullptr; // group of the previous record
    bool m_groupImmutable = false;
};
} // namespace

QByteArray writeEntries(const QByteArray &locale, const EntryMap &map)
{
    QByteArray out;
    const QString defaultGroup = defaultGroupName();
    LineWriter writer(locale, out);

    for (int pass = 0; pass < 2; ++pass) {
        const bool defaultPass = pass == 0;
        writer.beginPass(defaultPass);
        // The records of "<default>" are one run of the map: the first pass
        // reads only that run.
        const auto first = defaultPass ? map.lowerBound(defaultGroup) : map.cbegin();
        for (auto it = first; it != map.cend(); ++it) {
            const EntryKey &key = it->first;
            if ((key.group == defaultGroup) != defaultPass) {
                if (defaultPass)
                    break;
                continue;
            }
            writer.record(key.group, key.key, key.localized, key.raw, it->second);
        }
    }
    return out;
}

namespace {
// One record of the file being replaced, as a map read from it would hold
// it (the rules of setEntry() applied to the lines of one key).
struct FileRecord
{
    const QString *group;
    const char *key; // null: the group marker
    qsizetype keySize;
    const char *value; // null: no value
    qsizetype valueSize;
    bool localized;
    bool raw;
    bool immutable;
    bool deleted;
    bool expand;

    QByteArrayView keyView() const { return QByteArrayView(key, key ? keySize : 0); }
};

// The state of one variant of a key while the lines of that key are read.
struct Variant
{
    bool exists = false;
    bool raw = false;
    bool immutable = false;
    bool deleted = false;
    bool expand = false;
    bool global = false;
    bool localizedCountry = false;
    const char *value = nullptr;
    qsizetype valueSize = 0;
};

// The records of the file in map order, with the outcome of the reader's
// setEntry() calls for each key: a later line wins, a locked record stays,
// a language_COUNTRY value is not replaced by a language-only one, and an
// untranslated line of a key that has its untranslated record already
// drops the translation. The file's records all go into one empty map, so
// no earlier record, default copy or lock takes part.
std::vector<FileRecord> resolveFileRecords(IniFileRecords &file)
{
    std::vector<FileRecord> out;
    out.reserve(file.records.size() + size_t(file.groups.size()));
    QSet<QString> locked(file.groupsToLock.cbegin(), file.groupsToLock.cend());
    using Record = IniFileRecords::Record;
    forEachGroupInOrder(file, [&](const QString &group, Record *first, Record *last) {
        // A map holds a marker for a group that received a record or a lock.
        const bool isLocked = locked.contains(group);
        if (first == last && !isLocked)
            return;
        out.push_back({&group, nullptr, 0, nullptr, 0, false, false, isLocked, false, false});
        for (Record *run = first; run != last;) {
            const QByteArrayView key(run->key, run->keySize);
            Record *runEnd = run;
            while (runEnd != last && QByteArrayView(runEnd->key, runEnd->keySize) == key)
                ++runEnd;
            Variant variants[2]; // untranslated, localized
            for (const Record *record = run; record != runEnd; ++record) {
                const EntryMap::EntryOptions options = record->options;
                const bool localized = options & EntryMap::EntryLocalized;
                Variant &variant = variants[localized];
                Variant next;
                next.exists = true;
                next.raw = options & EntryMap::EntryRawKey;
                next.value = record->value;
                next.valueSize = record->valueSize;
                next.immutable = variant.immutable || (options & EntryMap::EntryImmutable);
                next.global = options & EntryMap::EntryGlobal;
                next.deleted = !record->value && (variant.deleted || (options & EntryMap::EntryDeleted));
                next.expand = options & EntryMap::EntryExpansion;
                next.localizedCountry = localized && (options & EntryMap::EntryLocalizedCountry);
                if (!variant.exists) {
                    variant = next;
                    continue;
                }
                if (variant.immutable)
                    continue;
                if (localized && variant.localizedCountry && !next.localizedCountry)
                    continue;
                const bool equal = variant.global == next.global && variant.immutable == next.immutable
                    && variant.deleted == next.deleted && variant.expand == next.expand
                    && QByteArrayView(variant.value, variant.valueSize) == QByteArrayView(next.value, next.valueSize);
                if (!equal)
                    variant = next;
                if (!localized)
                    variants[1] = Variant();
            }
            for (int localized = 1; localized >= 0; --localized) {
                const Variant &variant = variants[localized];
                if (variant.exists) {
                    out.push_back({&group, run->key, run->keySize, variant.value, variant.valueSize, bool(localized),
                                   variant.raw, variant.immutable, variant.deleted, variant.expand});
                }
            }
            run = runEnd;
        }
    });
    return out;
}

// Map order of (group, key, localized); a null key sorts as the empty one.
int compareRecords(const QString &groupA, QByteArrayView keyA, bool localizedA, const QString &groupB,
                   QByteArrayView keyB, bool localizedB)
{
    if (groupA.constData() != groupB.constData() || groupA.size() != groupB.size()) {
        const int g = VelEntryMapDetail::KeyLess::compareGroups(groupA, groupB);
        if (g)
            return g;
    }
    const int k = VelEntryMapDetail::KeyLess::compareKeys(keyA, keyB);
    if (k)
        return k;
    if (localizedA != localizedB)
        return localizedA ? -1 : 1;
    return 0;
}
} // namespace

QByteArray writeMergedEntries(const QByteArray &locale, IniFileRecords &file, const EntryMap &map, bool writeGlobal)
{
    const std::vector<FileRecord> fileRecords = resolveFileRecords(file);
    QByteArray out;
    out.reserve(file.buffer.size() + file.buffer.size() / 8 + 4096);
    const QString defaultGroup = defaultGroupName();
    LineWriter writer(locale, out);

    // Whether the map's record is one the merge takes: group markers and
    // dirty records of the globality being written, not the default copies
    // (they belong to the system files).
    const auto taken = [writeGlobal](const EntryKey &key, const Entry &entry) {
        return (key.key.isEmpty() || entry.dirty) && entry.global == writeGlobal && !key.isDefault;
    };
    // What the merge makes of a record of the map: written as it is, written
    // as a deletion marker, or taken out of the file.
    enum Verdict { Write, WriteDeleted, Drop };
    // (Group markers too: a reverted marker leaves the file's marker out.)
    const auto verdictOf = [&map](const EntryKey &key, const Entry &entry) {
        if (entry.reverted && entry.overridesGlobal)
            return WriteDeleted; // keeps hiding the global value
        if (entry.reverted)
            return Drop; // the default shows through
        if (!entry.deleted)
            return Write;
        // A deletion marker only where something would show through.
        if (entry.overridesGlobal
            || map.findExactEntry(key.group, QUtf8StringView(key.key),
                                  EntryMap::SearchDefaults
                                      | (key.localized ? EntryMap::SearchLocalized : EntryMap::SearchFlags()))
                != map.end())
            return Write;
        return Drop;
    };
    // A translation in the file goes when the map has no translation of the
    // key but writes its untranslated value: the change removed it in
    // memory, and it would win again after the next read.
    const auto translationRemoved = [&](const FileRecord &record) {
        if (!record.localized || !record.key)
            return false;
        const QUtf8StringView key(record.key, record.keySize);
        if (map.findExactEntry(*record.group, key, EntryMap::SearchLocalized) != map.end())
            return false;
        const auto untranslated = map.findExactEntry(*record.group, key);
        return untranslated != map.end() && taken(untranslated->first, untranslated->second);
    };
    const auto writeFileRecord = [&writer](const FileRecord &record) {
        writer.record(*record.group, record.keyView(), record.localized, record.raw, record.deleted, record.immutable,
                      record.expand, QByteArrayView(record.value, record.value ? record.valueSize : 0));
    };
    const auto writeMapRecord = [&writer](const EntryKey &key, const Entry &entry, bool raw, bool deleted) {
        writer.record(key.group, key.key, key.localized, raw, deleted, entry.immutable, entry.expand, entry.value);
    };

    for (int pass = 0; pass < 2; ++pass) {
        const bool defaultPass = pass == 0;
        writer.beginPass(defaultPass);
        const auto inPass = [&](const QString &group) { return (group == defaultGroup) == defaultPass; };
        auto fileIt = fileRecords.cbegin();
        auto mapIt = defaultPass ? map.lowerBound(defaultGroup) : map.cbegin();
        for (;;) {
            while (fileIt != fileRecords.cend() && !inPass(*fileIt->group))
                ++fileIt;
            while (mapIt != map.cend() && (!taken(mapIt->first, mapIt->second) || !inPass(mapIt->first.group))) {
                if (defaultPass && mapIt->first.group != defaultGroup)
                    mapIt = map.cend();
                else
                    ++mapIt;
            }
            const bool fileLeft = fileIt != fileRecords.cend();
            const bool mapLeft = mapIt != map.cend();
            if (!fileLeft && !mapLeft)
                break;
            int order = 0;
            if (!fileLeft)
                order = 1;
            else if (!mapLeft)
                order = -1;
            else
                order = compareRecords(*fileIt->group, fileIt->keyView(), fileIt->localized, mapIt->first.group,
                                       mapIt->first.key, mapIt->first.localized);
            if (order < 0) {
                if (!translationRemoved(*fileIt))
                    writeFileRecord(*fileIt);
                ++fileIt;
                continue;
            }
            // The map's record replaces the file's (which keeps its key, and
            // so its raw bit) or comes in new.
            const bool raw = order == 0 && fileIt->raw;
            switch (verdictOf(mapIt->first, mapIt->second)) {
            case Write:
                writeMapRecord(mapIt->first, mapIt->second, raw, mapIt->second.deleted);
                break;
            case WriteDeleted:
                writeMapRecord(mapIt->first, mapIt->second, raw, true);
                break;
            case Drop:
                break;
            }
            if (order == 0)
                ++fileIt;
            ++mapIt;
        }
    }
    return out;
}

} // namespace VelConfigIni
