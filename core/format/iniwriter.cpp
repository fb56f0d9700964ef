// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "iniwriter_p.h"

#include "iniformat_p.h"
#include "velconfigcore_log_p.h"

#include <QSet>
#include <QStringView>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
char *writePrintable(char *start, QByteArrayView text, StringType type);

// Room enough for any text of size bytes escaped: no escape is longer than
// four bytes (and a blank at an end becomes "\s").
constexpr qsizetype escapedSizeBound(qsizetype size)
{
    return size * 4 + 2;
}

// For each type of text, the bytes written as they are whatever surrounds
// them: printable ASCII except the backslash and the type's separators.
struct PlainTables
{
    bool plain[3][256];
};

constexpr PlainTables makePlainTables()
{
    PlainTables tables{};
    for (int type = 0; type < 3; ++type) {
        for (int c = 0; c < 256; ++c) {
            bool isPlain = c >= 0x20 && c < 0x7f && c != '\\';
            if (type == KeyString && c == '=')
                isPlain = false;
            if (type != ValueString && (c == '[' || c == ']'))
                isPlain = false;
            tables.plain[type][c] = isPlain;
        }
    }
    return tables;
}

constexpr PlainTables plainTables = makePlainTables();

inline const bool *plainBytes(StringType type)
{
    return plainTables.plain[type];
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

#ifdef __SSE2__
// The bytes of sixteen that plainBytes() of type does not hold, as bits. A
// signed comparison with 0x20 finds the control bytes and every byte from
// 0x80 on; the others are compared one by one.
template<StringType type>
inline unsigned specialBytes(__m128i bytes)
{
    __m128i special =
        _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7f)));
    special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
    if (type == KeyString)
        special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('=')));
    if (type != ValueString) {
        special = _mm_or_si128(
            special,
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('[')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(']'))));
    }
    return unsigned(_mm_movemask_epi8(special));
}
#endif

// The end of the run of bytes at p that the writer copies as they are
// (plainBytes() of type), sixteen or eight bytes at a time where the
// processor can.
template<StringType type>
inline const uchar *plainRunEnd(const uchar *p, const uchar *const end)
{
#ifdef __SSE2__
    const auto at16 = [](const uchar *at) {
        return specialBytes<type>(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)));
    };
    // Eight bytes, the other eight of the register zero (and so special).
    const auto at8 = [](const uchar *at) {
        return specialBytes<type>(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(at))) & 0xffu;
    };
    const qsizetype size = end - p;
    if (size >= 16) {
        for (; end - p >= 16; p += 16) {
            if (const unsigned mask = at16(p))
                return p + __builtin_ctz(mask);
        }
        if (p == end)
            return end;
        // The last sixteen bytes of the text, overlapping what was checked.
        const uchar *const last = end - 16;
        const unsigned mask = at16(last) >> (p - last);
        return mask ? p + __builtin_ctz(mask) : end;
    }
    if (size >= 8) {
        if (const unsigned mask = at8(p))
            return p + __builtin_ctz(mask);
        // The last eight, overlapping the first.
        const uchar *const last = end - 8;
        const unsigned mask = at8(last) >> (p + 8 - last);
        return mask ? p + 8 + __builtin_ctz(mask) : end;
    }
#else
    if (type == ValueString) {
        // Values make up most of a file: eight bytes at a time.
        while (end - p >= 8 && plainValueWord(p))
            p += 8;
    }
#endif
    const bool *const plain = plainBytes(type);
    while (p < end && plain[*p])
        ++p;
    return p;
}

inline const uchar *plainRunEnd(const uchar *p, const uchar *const end, StringType type)
{
    switch (type) {
    case GroupString:
        return plainRunEnd<GroupString>(p, end);
    case KeyString:
        return plainRunEnd<KeyString>(p, end);
    case ValueString:
        break;
    }
    return plainRunEnd<ValueString>(p, end);
}

// Writes the key as written at the start of a line (room: three bytes more
// than escapedSizeBound()).
char *writeKey(char *const start, QByteArrayView key)
{
    char *end = writePrintable(start, key, KeyString);
    // A line starting with "#" is a comment: such a key would vanish.
    if (end > start && *start == '#') {
        memmove(start + 4, start + 1, size_t(end - start - 1));
        memcpy(start, "\\x23", 4);
        end += 3;
    }
    return end;
}

// Writes the escaped text at out, which has room for
// escapedSizeBound(text.size()) bytes, and returns the end of what it wrote.
char *writePrintable(char *const start, QByteArrayView text, StringType type)
{
    if (text.isEmpty())
        return start;

    const uchar *in = reinterpret_cast<const uchar *>(text.data());
    const uchar *const end = in + text.size();
    char *out = start;

    if (type != GroupString && *in == ' ') {
        *out++ = '\\';
        *out++ = 's';
        ++in;
    }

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
            const uchar *const run = plainRunEnd(in, end, type);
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
    return out;
}

// Appends the escaped text to result.
void appendPrintable(QByteArray &result, QByteArrayView text, StringType type)
{
    if (text.isEmpty())
        return;
    const qsizetype base = result.size();
    result.resize(base + escapedSizeBound(text.size()));
    char *const end = writePrintable(result.data() + base, text, type);
    result.truncate(end - result.constData());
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
// The bytes of a file being built: one buffer written through a plain
// pointer. Without a sink it holds the whole file, sized up front from
// what is expected and grown by doubling; with one, it is a piece of the
// file that goes to the sink whenever it is full, so that it stays in the
// processor's cache and no memory the size of the file is touched.
class Output
{
public:
    explicit Output(qsizetype expected, const ContentSink *sink = nullptr)
        : m_sink(sink)
    {
        m_buffer.resize(sink ? pieceSize : qMax<qsizetype>(expected, 256));
        m_begin = m_buffer.data();
        m_cursor = m_begin;
        m_end = m_begin + m_buffer.size();
    }

    // A place with room for size bytes; commit() the end of what was
    // written there.
    char *room(qsizetype size)
    {
        if (m_end - m_cursor < size)
            makeRoom(size);
        return m_cursor;
    }
    void commit(char *end) { m_cursor = end; }

    void append(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return;
        char *const at = room(bytes.size());
        memcpy(at, bytes.data(), size_t(bytes.size()));
        m_cursor = at + bytes.size();
    }
    void append(char c)
    {
        char *const at = room(1);
        *at = c;
        m_cursor = at + 1;
    }

    // What was written, without a sink; a null array when nothing was.
    QByteArray take()
    {
        Q_ASSERT(!m_sink);
        const qsizetype size = m_cursor - m_begin;
        m_begin = m_cursor = m_end = nullptr;
        if (size == 0)
            return QByteArray();
        m_buffer.truncate(size);
        return std::move(m_buffer);
    }

    // Hands the rest to the sink; whether the sink took everything.
    bool finish()
    {
        Q_ASSERT(m_sink);
        flush();
        return !m_failed;
    }

private:
    static constexpr qsizetype pieceSize = 256 * 1024;

    void flush()
    {
        if (m_cursor != m_begin && !m_failed)
            m_failed = !(*m_sink)(QByteArrayView(m_begin, m_cursor - m_begin));
        m_cursor = m_begin;
    }

    void makeRoom(qsizetype size)
    {
        if (m_sink) {
            flush();
            if (m_end - m_cursor >= size)
                return;
        }
        const qsizetype used = m_cursor - m_begin;
        m_buffer.resize(qMax(m_buffer.size() * 2, used + size));
        m_begin = m_buffer.data();
        m_cursor = m_begin + used;
        m_end = m_begin + m_buffer.size();
    }

    const ContentSink *const m_sink;
    bool m_failed = false;
    QByteArray m_buffer;
    char *m_begin = nullptr;
    char *m_cursor = nullptr;
    char *m_end = nullptr;
};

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

// Writes records, given in map order, as lines: the writer of a map and the
// writer of a merge share it.
class LineWriter
{
public:
    LineWriter(const QByteArray &locale, Output &out)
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
        enterGroup(group);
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
        startLine(group);

        // Key (escaped, or a raw one as it is, or "\x23" for a leading "#"),
        // locale tag, a suffix or options of at most six bytes with the "=",
        // value, line break.
        const qsizetype keyRoom = raw ? key.size() : escapedSizeBound(key.size()) + 3 + m_locale.size() + 2;
        char *out = m_out.room(keyRoom + 6 + escapedSizeBound(value.size()) + 1);
        if (raw) {
            memcpy(out, key.data(), size_t(key.size()));
            out += key.size();
        } else {
            out = writeKey(out, key);
            // Under the "C" locale too: an untagged line would read back
            // as the untranslated value and replace it.
            if (localized) {
                *out++ = '[';
                memcpy(out, m_locale.constData(), size_t(m_locale.size()));
                out += m_locale.size();
                *out++ = ']';
            }
        }

        if (deleted) {
            const QByteArrayView suffix(immutable ? deletedImmutableSuffix : deletedSuffix);
            memcpy(out, suffix.data(), size_t(suffix.size()));
            out += suffix.size();
        } else {
            if (immutable || expand) {
                *out++ = '[';
                *out++ = optionIntroducer;
                if (immutable)
                    *out++ = immutableOption;
                if (expand)
                    *out++ = expandOption;
                *out++ = ']';
            }
            *out++ = '=';
            out = writePrintable(out, value, ValueString);
        }
        *out++ = '\n';
        m_out.commit(out);
        m_firstLine = false;
    }

    // The records first up to last of one group, whose lines lie in the
    // file's buffer as this writer writes them (see lineAsIs()): one copy,
    // with the bytes between key and value and after each value (zero bytes
    // in the buffer) put back as "=" and line breaks.
    void linesAsTheyAre(const QString &group, const FileRecord *first, const FileRecord *last)
    {
        enterGroup(group);
        startLine(group);
        const char *const begin = first->key;
        const qsizetype size = last[-1].value + last[-1].valueSize - begin;
        char *const out = m_out.room(size + 1);
        memcpy(out, begin, size_t(size));
        for (const FileRecord *record = first; record != last; ++record) {
            out[record->key + record->keySize - begin] = '=';
            out[record->value + record->valueSize - begin] = '\n';
        }
        m_out.commit(out + size + 1);
        m_firstLine = false;
    }

private:
    // A group's lock comes from its marker alone: a group without a marker
    // is not locked, whatever the group before it was.
    void enterGroup(const QString &group)
    {
        // (The records of one group usually share one string.)
        if (m_recordGroup != &group && (!m_recordGroup || *m_recordGroup != group)) {
            m_groupImmutable = false;
            m_recordGroup = &group;
        }
    }

    // The header of the group, before its first line.
    void startLine(const QString &group)
    {
        if (m_defaultPass || m_headerGroup == &group || (m_headerGroup && *m_headerGroup == group))
            return;
        if (!m_firstLine)
            m_out.append('\n');
        QByteArray header;
        writeGroupHeader(header, group, m_groupImmutable);
        m_out.append(header);
        m_headerGroup = &group;
    }

    const QByteArray &m_locale;
    Output &m_out;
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
    Output out(4096);
    const QString defaultGroup = defaultGroupName();
    {
        LineWriter writer(locale, out);
        for (int pass = 0; pass < 2; ++pass) {
            const bool defaultPass = pass == 0;
            writer.beginPass(defaultPass);
            // The records of "<default>" are one run of the map: the first
            // pass reads only that run.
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
    }
    return out.take();
}

namespace {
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

// The writer's own verdict on a text with a byte that is written as it is
// in some places only (in UTF-8 sequences, in keys from 0x7F on).
Q_NEVER_INLINE bool escapedAsIs(QByteArrayView text, StringType type, QByteArray &scratch)
{
    scratch.resize(escapedSizeBound(text.size()));
    const char *const written = writePrintable(scratch.data(), text, type);
    return QByteArrayView(scratch.constData(), written - scratch.constData()) == text;
}

// Whether the writer puts text out exactly as it stands: no escape, no
// blank at its ends turned into "\s".
template<StringType type>
inline bool writtenAsIs(QByteArrayView text, QByteArray &scratch)
{
    if (text.isEmpty())
        return true;
    if (text.front() == ' ' || text.back() == ' ')
        return false;
    const uchar *const begin = reinterpret_cast<const uchar *>(text.data());
    const uchar *const end = begin + text.size();
    const uchar *const p = plainRunEnd<type>(begin, end);
    if (p == end)
        return true;
    // An ASCII byte that is not plain is always escaped, except a DEL in a
    // key or a group name.
    if (*p < 0x7f || (*p == 0x7f && type == ValueString))
        return false;
    return escapedAsIs(text, type, scratch);
}

// Whether the record's line is "key=value" with both texts written as
// they stand in the file's buffer, the value one byte after the key (where
// the "=" stood: nothing was unescaped, trimmed or put between them).
inline bool lineAsIs(const FileRecord &record, QByteArray &scratch)
{
    if (!record.key || !record.value || record.localized || record.raw || record.immutable || record.deleted
        || record.expand || record.value != record.key + record.keySize + 1)
        return false;
    const QByteArrayView key(record.key, record.keySize);
    return key.front() != '#' && writtenAsIs<KeyString>(key, scratch)
        && writtenAsIs<ValueString>(QByteArrayView(record.value, record.valueSize), scratch);
}

// Whether two records of the file have the same key (the prefix and the
// size first, which need not read the key's bytes).
inline bool sameKey(const IniFileRecords::Record &a, const IniFileRecords::Record &b)
{
    if (a.prefix != b.prefix || a.keySize != b.keySize)
        return false;
    constexpr qsizetype prefixSize = qsizetype(sizeof(a.prefix));
    return a.keySize <= prefixSize
        || memcmp(a.key + prefixSize, b.key + prefixSize, size_t(a.keySize - prefixSize)) == 0;
}

// One group of the file in map order: its records (of all its headers),
// sorted as the map orders them.
struct FileGroup
{
    const QString *group;
    const IniFileRecords::Record *first;
    const IniFileRecords::Record *last;
    bool locked;
};

// The groups of the file that a map read from it would hold (those with
// records or a lock), in map order. The records of a group under several
// headers are joined in joined.
std::vector<FileGroup> fileGroups(IniFileRecords &file, std::vector<std::vector<IniFileRecords::Record>> &joined)
{
    std::vector<FileGroup> groups;
    groups.reserve(size_t(file.groups.size()));
    QSet<QString> locked(file.groupsToLock.cbegin(), file.groupsToLock.cend());
    using Record = IniFileRecords::Record;
    const Record *const records = file.records.data();
    const Record *const recordsEnd = records + file.records.size();
    forEachGroupInOrder(file, [&](const QString &group, Record *first, Record *last) {
        // A map holds a marker for a group that received a record or a lock.
        const bool isLocked = locked.contains(group);
        if (first == last && !isLocked)
            return;
        const std::less<const Record *> before;
        if (first != last && (before(first, records) || !before(first, recordsEnd))) {
            // Joined for this call only: kept.
            joined.emplace_back(first, last);
            first = joined.back().data();
            last = first + joined.back().size();
        }
        groups.push_back({&group, first, last, isLocked});
    });
    return groups;
}

// The records of one group of the file, its marker first, with the outcome
// of the reader's setEntry() calls for each key: a later line wins, a
// locked record stays, a language_COUNTRY value is not replaced by a
// language-only one, and an untranslated line of a key that has its
// untranslated record already drops the translation. The file's records
// all go into one empty map, so no earlier record, default copy or lock
// takes part.
void resolveGroup(const FileGroup &fileGroup, std::vector<FileRecord> &out)
{
    using Record = IniFileRecords::Record;
    const QString &group = *fileGroup.group;
    out.clear();
    out.push_back({&group, nullptr, 0, nullptr, 0, false, false, fileGroup.locked, false, false});
    for (const Record *run = fileGroup.first; run != fileGroup.last;) {
        const Record *runEnd = run + 1;
        while (runEnd != fileGroup.last && sameKey(*runEnd, *run))
            ++runEnd;
        if (runEnd == run + 1) {
            // The one line of its key, as the first write of a key
            // stores it.
            const EntryMap::EntryOptions options = run->options;
            out.push_back({&group, run->key, run->keySize, run->value, run->valueSize,
                           bool(options & EntryMap::EntryLocalized), bool(options & EntryMap::EntryRawKey),
                           bool(options & EntryMap::EntryImmutable), !run->value && (options & EntryMap::EntryDeleted),
                           bool(options & EntryMap::EntryExpansion)});
            run = runEnd;
            continue;
        }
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

MergeRecords recordsToMerge(const EntryMap &map, bool writeGlobal)
{
    MergeRecords records;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (isMergedRecord(it->first, it->second, writeGlobal))
            records.push_back(it);
    }
    return records;
}

QByteArray writeMergedEntries(const QByteArray &locale, IniFileRecords &file, const EntryMap &map, bool writeGlobal)
{
    return writeMergedEntries(locale, file, map, writeGlobal, recordsToMerge(map, writeGlobal));
}

namespace {
void writeMerged(Output &out, const QByteArray &locale, IniFileRecords &file, const EntryMap &map, bool writeGlobal,
                 const MergeRecords &merged, MergeOptions options, MergeStatistics *statistics)
{
    // The file's groups in order; the records of one at a time are resolved
    // while it is written, so that they stay in the cache and no table of
    // every record is made.
    std::vector<std::vector<IniFileRecords::Record>> joined;
    const std::vector<FileGroup> groups = fileGroups(file, joined);
    std::vector<FileRecord> current;
    const bool linesAsTheyAre = !(options & NoLinesAsTheyAre);
    QByteArray scratch;
    const QString defaultGroup = defaultGroupName();
    {
        LineWriter writer(locale, out);

        // What the merge makes of a record of the map: written as it is,
        // written as a deletion marker, or taken out of the file.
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
        // A translation in the file goes when the map has no translation of
        // the key but writes its untranslated value: the change removed it
        // in memory, and it would win again after the next read.
        const auto translationRemoved = [&](const FileRecord &record) {
            if (!record.localized || !record.key)
                return false;
            const QUtf8StringView key(record.key, record.keySize);
            if (map.findExactEntry(*record.group, key, EntryMap::SearchLocalized) != map.end())
                return false;
            const auto untranslated = map.findExactEntry(*record.group, key);
            return untranslated != map.end() && isMergedRecord(untranslated->first, untranslated->second, writeGlobal);
        };
        const auto writeFileRecord = [&writer](const FileRecord &record) {
            writer.record(*record.group, record.keyView(), record.localized, record.raw, record.deleted,
                          record.immutable, record.expand,
                          QByteArrayView(record.value, record.value ? record.valueSize : 0));
        };
        const auto writeMapRecord = [&writer](const EntryKey &key, const Entry &entry, bool raw, bool deleted) {
            writer.record(key.group, key.key, key.localized, raw, deleted, entry.immutable, entry.expand, entry.value);
        };

        for (int pass = 0; pass < 2; ++pass) {
            const bool defaultPass = pass == 0;
            writer.beginPass(defaultPass);
            const auto inPass = [&](const QString &group) { return (group == defaultGroup) == defaultPass; };
            // How the group of the file's record compares with the group of
            // the map's next record, while neither changes.
            const QString *comparedFileGroup = nullptr;
            auto comparedMapIt = merged.cend();
            int groupOrder = 0;
            size_t nextGroup = 0;
            const FileRecord *fileIt = nullptr; // in current
            const FileRecord *fileEnd = nullptr;
            auto mapIt = merged.cbegin();
            for (;;) {
                while (fileIt == fileEnd && nextGroup < groups.size()) {
                    const FileGroup &group = groups[nextGroup++];
                    if (!inPass(*group.group))
                        continue;
                    resolveGroup(group, current);
                    fileIt = current.data();
                    fileEnd = fileIt + current.size();
                }
                while (mapIt != merged.cend() && !inPass((*mapIt)->first.group))
                    ++mapIt;
                const bool fileLeft = fileIt != fileEnd;
                const bool mapLeft = mapIt != merged.cend();
                if (!fileLeft && !mapLeft)
                    break;
                int order = 0;
                if (!fileLeft)
                    order = 1;
                else if (!mapLeft)
                    order = -1;
                else {
                    const EntryKey &next = (*mapIt)->first;
                    if (fileIt->group != comparedFileGroup || mapIt != comparedMapIt) {
                        comparedFileGroup = fileIt->group;
                        comparedMapIt = mapIt;
                        groupOrder = VelEntryMapDetail::KeyLess::compareGroups(*fileIt->group, next.group);
                    }
                    // Within one group the keys decide.
                    order = groupOrder ? groupOrder
                                       : compareRecords(*fileIt->group, fileIt->keyView(), fileIt->localized,
                                                        next.group, next.key, next.localized);
                }
                if (order < 0) {
                    // Lines of the file that are exactly as they would be
                    // written, one after the other in its buffer, go out in
                    // one piece, up to the next record of the map.
                    if (linesAsTheyAre && lineAsIs(*fileIt, scratch)) {
                        const FileRecord *const first = fileIt;
                        const EntryKey *const next = mapLeft ? &(*mapIt)->first : nullptr;
                        const bool mapInGroup = next && next->group == *first->group;
                        const FileRecord *last = first + 1;
                        while (last != fileEnd && last->group == first->group
                               && last[-1].value + last[-1].valueSize + 1 == last->key && lineAsIs(*last, scratch)
                               && (!mapInGroup
                                   || compareRecords(*last->group, last->keyView(), false, next->group, next->key,
                                                     next->localized)
                                       < 0))
                            ++last;
                        writer.linesAsTheyAre(*first->group, first, last);
                        if (statistics) {
                            statistics->linesAsTheyAre += last - first;
                            ++statistics->piecesAsTheyAre;
                        }
                        fileIt += last - first;
                        continue;
                    }
                    if (!translationRemoved(*fileIt))
                        writeFileRecord(*fileIt);
                    ++fileIt;
                    continue;
                }
                // The map's record replaces the file's (which keeps its key,
                // and so its raw bit) or comes in new.
                const EntryKey &key = (*mapIt)->first;
                const Entry &entry = (*mapIt)->second;
                const bool raw = order == 0 && fileIt->raw;
                switch (verdictOf(key, entry)) {
                case Write:
                    writeMapRecord(key, entry, raw, entry.deleted);
                    break;
                case WriteDeleted:
                    writeMapRecord(key, entry, raw, true);
                    break;
                case Drop:
                    break;
                }
                if (order == 0)
                    ++fileIt;
                ++mapIt;
            }
        }
    }
}
} // namespace

QByteArray writeMergedEntries(const QByteArray &locale, IniFileRecords &file, const EntryMap &map, bool writeGlobal,
                              const MergeRecords &merged, MergeOptions options, MergeStatistics *statistics)
{
    Output out(file.buffer.size() + file.buffer.size() / 8 + 4096);
    writeMerged(out, locale, file, map, writeGlobal, merged, options, statistics);
    return out.take();
}

bool writeMergedEntries(const ContentSink &sink, const QByteArray &locale, IniFileRecords &file, const EntryMap &map,
                        bool writeGlobal, const MergeRecords &merged, MergeOptions options)
{
    Output out(0, &sink);
    writeMerged(out, locale, file, map, writeGlobal, merged, options, nullptr);
    return out.finish();
}

} // namespace VelConfigIni
