// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "iniparser_p.h"

#include "iniformat_p.h"
#include "utf8text_p.h"
#include "velconfigcore_log_p.h"
#include "velkiosk.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace VelConfigIni {
namespace {
// A piece of the buffer being parsed. Trimming and unescaping move its
// ends; unescaping also rewrites its bytes, never making it longer.
struct Span
{
    char *begin;
    char *end;

    qsizetype size() const { return end - begin; }
    bool isEmpty() const { return begin == end; }
    QByteArrayView view() const { return QByteArrayView(begin, end - begin); }
};

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

inline void trim(Span &span)
{
    while (span.begin < span.end && isBlank(*span.begin))
        ++span.begin;
    while (span.end > span.begin && isBlank(span.end[-1]))
        --span.end;
}

inline char *findChar(char *begin, char *end, char c)
{
    return begin < end ? static_cast<char *>(memchr(begin, c, size_t(end - begin))) : nullptr;
}

inline char *findLastChar(char *begin, char *end, char c)
{
    for (char *p = end; p > begin;) {
        if (*--p == c)
            return p;
    }
    return nullptr;
}

inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The findings of one parse, with the file they are about.
struct Findings
{
    const QString &filePath;
    IniDiagnostics &sink;
    // While set, findings are only counted: they belong to lines that the
    // parse reads for the writer's picture of the file alone.
    mutable bool quiet = false;
    mutable int suppressed = 0;

    void report(int line, const QString &message) const
    {
        if (quiet)
            ++suppressed;
        else
            sink.warning(filePath, line, message);
    }
    void warn(int line, const char *message) const { report(line, QString::fromLatin1(message)); }
};

// Logs each warning as the reader always has: prolog and message.
class LoggingDiagnostics : public IniDiagnostics
{
public:
    void warning(const QString &filePath, int line, const QString &message) override
    {
        qCWarning(lcVelConfigCore).noquote() << warningProlog(filePath, line) << message;
    }
};

char hexByte(const char *twoChars, int line, const Findings &findings)
{
    const int high = hexDigit(twoChars[0]);
    const int low = hexDigit(twoChars[1]);
    if (high < 0 || low < 0) {
        const char bad = high < 0 ? twoChars[0] : twoChars[1];
        findings.report(line,
                        QLatin1String("Invalid hex character ") + QLatin1Char(bad)
                            + QLatin1String(" in \\x<nn>-type escape sequence \"\\x") + QLatin1Char(twoChars[0])
                            + QLatin1Char(twoChars[1]) + QLatin1String("\"."));
        return 'x';
    }
    return char(high * 16 + low);
}

// Decodes the escapes of span in place and returns what remains of it.
Span unescape(Span span, int line, const Findings &findings)
{
    if (!findChar(span.begin, span.end, '\\'))
        return span;
    trim(span);
    const char *read = span.begin;
    char *write = span.begin;
    const char *const end = span.end;
    while (read < end) {
        const char c = *read++;
        if (c != '\\') {
            *write++ = c;
            continue;
        }
        if (read == end) { // a lone backslash at the end stays
            *write++ = '\\';
            break;
        }
        const char next = *read++;
        switch (next) {
        case 's':
            *write++ = ' ';
            break;
        case 't':
            *write++ = '\t';
            break;
        case 'n':
            *write++ = '\n';
            break;
        case 'r':
            *write++ = '\r';
            break;
        case '\\':
            *write++ = '\\';
            break;
        case ';':
        case ',':
            // Kept for the list syntaxes, which split at unescaped separators.
            *write++ = '\\';
            *write++ = next;
            break;
        case 'x':
            if (end - read < 2) {
                *write++ = 'x';
                read = end;
            } else {
                *write++ = hexByte(read, line, findings);
                read += 2;
            }
            break;
        default:
            *write++ = '\\';
            findings.report(line, QStringLiteral("Invalid escape sequence: «\\%1»").arg(QLatin1Char(next)));
            break;
        }
    }
    span.end = write;
    return span;
}

// Keys and values of the map are slices of the parsed buffer: they share
// its one allocation instead of owning two each, so every text of a file,
// repeated or not, is stored once, and parsing allocates nothing per entry.
class Slicer
{
public:
    explicit Slicer(QByteArray &buffer)
        : m_buffer(buffer)
    { }

    // A string of the text at that place (its zero byte is in place).
    QByteArray again(const char *text, qsizetype size) const
    {
        QByteArray::DataPointer data = m_buffer.data_ptr();
        data.ptr = const_cast<char *>(text);
        data.size = size;
        return QByteArray(std::move(data));
    }

private:
    QByteArray &m_buffer;
};

} // namespace

QString warningProlog(const QString &filePath, int line)
{
    return QStringLiteral("VelConfigIni: In file %2, line %1:").arg(line).arg(filePath);
}

IniDiagnostics::~IniDiagnostics() = default;

void IniDiagnostics::duplicateKey(const QString &, int, int, const QString &, QByteArrayView)
{ }

void IniDiagnostics::entry(const QString &, int, const QString &, QByteArrayView, QByteArrayView,
                           EntryMap::EntryOptions)
{ }

IniDiagnostics &defaultIniDiagnostics()
{
    static LoggingDiagnostics sink;
    return sink;
}

char charFromHex(const char *twoChars, const QString &filePath, int line)
{
    return hexByte(twoChars, line, Findings{filePath, defaultIniDiagnostics()});
}

void printableToString(QByteArray &text, const QString &filePath, int line)
{
    if (text.isEmpty() || !text.contains('\\'))
        return;
    char *data = text.data();
    const Span decoded = unescape(Span{data, data + text.size()}, line, Findings{filePath, defaultIniDiagnostics()});
    if (decoded.begin != data)
        memmove(data, decoded.begin, size_t(decoded.size()));
    text.truncate(decoded.size());
}

ParseInfo parseIniData(QByteArray &buffer, const QString &filePath, const QByteArray &locale, EntryMap &map,
                       ParseOptions options, bool merging)
{
    IniParseContext context;
    context.locale = locale;
    context.options = options;
    context.merging = merging;
    context.ignoreImmutableMarkers = orvo_kiosk_exception;
    return parseIniData(buffer, filePath, map, context);
}

namespace {
// The mark of a record that only the writer's picture of the file holds.
const EntryMap::EntryOptions imageOnly = EntryMap::EntryOptions::fromInt(IniFileRecords::ImageOnly);

// Reads the lines of a file into records without storing them. With a map,
// the groups that map holds locked (from an earlier file of a cascade) are
// skipped as the reader skips them. With image, the lines the reader skips
// (other locales, locked groups) are read too, as the writer reads them,
// and kept apart as records marked ImageOnly, and *image receives the locks
// and the validity of that picture of the file. With hashes, each record
// gets the hash its key needs in the map.
ParseInfo scanIniData(QByteArray &buffer, const QString &filePath, const IniParseContext &context, const EntryMap *map,
                      bool hashes, IniFileRecords &file, IniFileImage *image = nullptr)
{
    file.records.clear();
    file.groups.clear();
    file.headerStart.clear();
    file.groupsToLock.clear();
    file.fileImmutable = false;
    if (buffer.isEmpty()) {
        file.buffer = QByteArray();
        file.headerStart = {0, 0};
        file.groups = {defaultGroupName()};
        return ParseOk;
    }

    const QByteArray &locale = context.locale;
    const ParseOptions options = context.options;
    const bool merging = context.merging;
    const Findings findings{filePath, context.diagnostics ? *context.diagnostics : defaultIniDiagnostics()};

    const qsizetype underscore = locale.indexOf('_');
    const QByteArrayView language = underscore < 0 ? QByteArrayView(locale) : QByteArrayView(locale).first(underscore);
    const bool localeIsEnUs = locale == "en_US";
    const bool kioskException = context.ignoreImmutableMarkers;

    EntryMap::EntryOptions fileOptions;
    if (options & ParseGlobal)
        fileOptions |= EntryMap::EntryGlobal;
    if (options & ParseDefaults)
        fileOptions |= EntryMap::EntryDefault;
    const bool readDefaults = options & ParseDefaults;

    QString currentGroup = defaultGroupName();
    size_t currentGroupHash = hashes ? EntryMap::groupHashOf(currentGroup) : 0;
    std::vector<IniFileRecords::Record> &pending = file.records;
    std::vector<size_t> &headerStart = file.headerStart;
    headerStart.push_back(0); // where the records under each header begin
    QList<QString> &groups = file.groups;
    groups.append(currentGroup);
    bool fileImmutable = false;
    bool groupImmutable = false;
    bool groupSkip = false;
    QList<QString> &groupsToLock = file.groupsToLock;
    QByteArray groupName;

    char *cursor = buffer.data(); // detaches: the bytes are rewritten in place
    file.buffer = buffer;
    char *const bufferEnd = cursor + buffer.size();
    {
        // Room for a record per line, so that the list does not grow step
        // by step.
        size_t lines = 1;
        for (const char *p = cursor; (p = findChar(const_cast<char *>(p), bufferEnd, '\n')); ++p)
            ++lines;
        pending.reserve(lines);
    }
    // Keys and values end in a zero byte, as the strings of the map will.
    // The byte after a key or a value has been read already (a "=", "[",
    // blank or line end, or the buffer's own terminator), so it can take it.
    const auto terminated = [](Span text) {
        *text.end = '\0';
        return text.begin;
    };
    const auto store = [&](Span key, const char *value, qsizetype valueSize, EntryMap::EntryOptions entryOptions) {
        const char *keyText = terminated(key);
        const QByteArrayView keyView(keyText, key.size());
        pending.push_back({hashes ? EntryMap::keyHashOf(currentGroupHash, keyView).hash : 0,
                           EntryKey::prefixOf(keyView), quint32(pending.size()), entryOptions, keyText, value,
                           key.size(), valueSize});
    };
    int lineNumber = 0;
    // The keys met so far in each group with their first line, kept only
    // when duplicates are asked for. A key is its unescaped text and its
    // locale tag.
    QHash<QString, QHash<QByteArray, int>> seenKeys;
    const auto noteKey = [&](QByteArrayView key, const Span *tag) {
        QByteArray identity = key.toByteArray();
        if (tag) {
            identity += '[';
            identity += tag->view();
            identity += ']';
        }
        QHash<QByteArray, int> &seen = seenKeys[currentGroup];
        const auto first = seen.constFind(identity);
        if (first == seen.constEnd())
            seen.insert(identity, lineNumber);
        else
            findings.sink.duplicateKey(filePath, lineNumber, first.value(), currentGroup, identity);
    };

    while (cursor < bufferEnd) {
        Span line{cursor, nullptr};
        char *newline = findChar(cursor, bufferEnd, '\n');
        line.end = newline ? newline : bufferEnd;
        cursor = newline ? newline + 1 : bufferEnd;
        if (lineNumber < std::numeric_limits<int>::max())
            ++lineNumber;

        trim(line);
        if (line.isEmpty() || *line.begin == '#')
            continue;

        if (*line.begin == '[') {
            groupImmutable = fileImmutable;
            groupName.clear();
            int parts = 0;
            bool valid = true;
            char *part = line.begin + 1;
            for (;;) {
                char *close = findChar(part, line.end, ']');
                if (!close) {
                    findings.warn(lineNumber, "Invalid group header.");
                    valid = false;
                    break;
                }
                if (close - part == 2 && part[0] == optionIntroducer && part[1] == immutableOption
                    && close + 1 == line.end) {
                    if (!kioskException) {
                        if (parts == 0)
                            fileImmutable = true;
                        else
                            groupImmutable = true;
                    }
                } else {
                    const Span name = unescape(Span{part, close}, lineNumber, findings);
                    if (!groupName.isEmpty())
                        groupName.append(groupSeparatorByte);
                    groupName.append(name.begin, name.size());
                    ++parts;
                }
                if (close + 1 < line.end && close[1] == '[')
                    part = close + 2;
                else
                    break;
            }
            if (!valid)
                continue;

            currentGroup = utf8ToString(groupName);
            groups.append(currentGroup);
            headerStart.push_back(pending.size());
            if (hashes)
                currentGroupHash = EntryMap::groupHashOf(currentGroup);
            if (map) {
                const auto marker = map->findEntry(currentGroup);
                groupSkip = marker != map->end() && marker->second.immutable;
            }
            if (!(groupSkip && !readDefaults) && groupImmutable)
                groupsToLock.append(currentGroup);
            if (image && groupImmutable)
                image->groupsToLock.append(currentGroup);
            continue;
        }

        // A group locked by an earlier file of the cascade keeps its records.
        EntryMap::EntryOptions entryOptions;
        findings.quiet = false;
        if (groupSkip && !readDefaults) {
            if (!image)
                continue;
            entryOptions |= imageOnly;
            findings.quiet = true;
        }

        char *equals = findChar(line.begin, line.end, '=');
        Span key{line.begin, equals ? equals : line.end};
        trim(key);
        Span value{nullptr, nullptr};
        if (equals) {
            value = Span{equals + 1, line.end};
            trim(value);
        }
        if (key.isEmpty()) {
            findings.warn(lineNumber, "Invalid entry (empty key)");
            continue;
        }

        if (groupImmutable)
            entryOptions |= EntryMap::EntryImmutable;

        // Suffixes, last bracket first: "[$flags]" and at most one "[locale]".
        bool hasLocale = false;
        Span localeTag{nullptr, nullptr};
        bool skip = false;
        bool deleted = false;
        for (;;) {
            char *open = findLastChar(key.begin, key.end, '[');
            if (!open)
                break;
            char *close = findChar(open + 1, key.end, ']');
            if (!close) {
                findings.warn(lineNumber, "Invalid entry (missing ']')");
                skip = true;
                break;
            }
            if (close - open > 1 && open[1] == optionIntroducer) {
                // All letters of the suffix count, so "[$di]" and "[$id]"
                // both read back as deleted and locked.
                for (const char *letter = open + 2; letter < close; ++letter) {
                    switch (*letter) {
                    case immutableOption:
                        if (!kioskException)
                            entryOptions |= EntryMap::EntryImmutable;
                        break;
                    case expandOption:
                        if (options & ParseExpansions)
                            entryOptions |= EntryMap::EntryExpansion;
                        break;
                    case deletedOption:
                        deleted = true;
                        break;
                    default:
                        break;
                    }
                }
                if (deleted) {
                    key.end = open;
                    break;
                }
            } else {
                if (hasLocale) {
                    findings.warn(lineNumber, "Invalid entry (second locale!?)");
                    skip = true;
                    break;
                }
                hasLocale = true;
                localeTag = Span{open + 1, close};
            }
            key.end = open;
        }
        if (skip)
            continue;

        if (deleted) {
            const Span name = unescape(key, lineNumber, findings);
            if (context.findDuplicateKeys && !(entryOptions & imageOnly))
                noteKey(name.view(), hasLocale ? &localeTag : nullptr);
            store(name, nullptr, 0, entryOptions | EntryMap::EntryDeleted);
            continue;
        }

        if (!equals) {
            findings.warn(lineNumber, "Invalid entry (missing '=')");
            continue;
        }

        if (hasLocale && !localeTag.isEmpty()) {
            const QByteArrayView tag = localeTag.view();
            const bool accepted =
                tag == QByteArrayView(locale) || tag == language || (*localeTag.begin == 'C' && localeIsEnUs);
            if (!accepted) {
                if (!merging && !image)
                    continue;
                entryOptions |= EntryMap::EntryRawKey;
                if (!merging) {
                    entryOptions |= imageOnly;
                    findings.quiet = true;
                }
            }
        }

        // A raw key is the line's own text "key[locale]", untouched, for
        // writing back.
        const Span keyText = (entryOptions & EntryMap::EntryRawKey) ? Span{key.begin, localeTag.end + 1}
                                                                    : unescape(key, lineNumber, findings);

        entryOptions |= fileOptions;
        if (hasLocale) {
            entryOptions |= EntryMap::EntryLocalized;
            if (findChar(localeTag.begin, localeTag.end, '_'))
                entryOptions |= EntryMap::EntryLocalizedCountry;
        }

        if (context.findDuplicateKeys && !(entryOptions & imageOnly))
            noteKey(keyText.view(), hasLocale && !(entryOptions & EntryMap::EntryRawKey) ? &localeTag : nullptr);
        const Span valueText = unescape(value, lineNumber, findings);
        // Never null, also when empty: a null value means "no value".
        const char *valueData = terminated(valueText);
        if (context.reportEntries && !(entryOptions & imageOnly))
            findings.sink.entry(filePath, lineNumber, currentGroup, keyText.view(), valueText.view(), entryOptions);
        store(keyText, valueData, valueText.size(), entryOptions);
    }
    headerStart.push_back(pending.size());
    file.fileImmutable = fileImmutable;
    if (image)
        image->complete = findings.suppressed == 0;
    return fileImmutable ? ParseImmutable : ParseOk;
}
} // namespace

ParseInfo readIniRecords(QByteArray &buffer, const QString &filePath, const IniParseContext &context,
                         IniFileRecords &file)
{
    return scanIniData(buffer, filePath, context, nullptr, false, file);
}

ParseInfo parseIniData(QByteArray &buffer, const QString &filePath, EntryMap &map, const IniParseContext &context,
                       IniFileImage *image)
{
    if (image)
        *image = IniFileImage();
    if (buffer.isEmpty()) {
        if (image) {
            image->complete = true;
            image->records.groups = {defaultGroupName()};
            image->records.headerStart = {0, 0};
        }
        return ParseOk;
    }
    // The records of the file are stored only after the last line, sorted
    // by group and key: the map is ordered that way, so each record's place
    // in it is found by walking the map's order alongside (or, in an empty
    // map, is right after the record before it) instead of by a search. The
    // sort is stable and the outcome of a write depends only on the earlier
    // writes of the same key (and on the group's marker, which this file
    // locks only at its end), so the map ends up as if the records had been
    // stored line by line. (The sort is by key and line within a group, and
    // the headers of one group are joined in file order.)
    IniFileRecords local;
    IniFileRecords &file = image ? image->records : local;
    const ParseInfo info = scanIniData(buffer, filePath, context, &map, true, file, image);
    const Slicer slice(file.buffer);
    const auto text = [&slice](const char *data, qsizetype size) {
        return data ? slice.again(data, size) : QByteArray();
    };
    const auto forMap = [](const IniFileRecords::Record &record) { return !(record.options & imageOnly); };
    map.reserve(file.records.size());
    map.beginOrderedWrites();
    forEachGroupInOrder(file, [&](const QString &group, IniFileRecords::Record *first, IniFileRecords::Record *last) {
        for (const IniFileRecords::Record *record = first; record != last; ++record) {
            if (!forMap(*record))
                continue;
            map.setEntry(group, text(record->key, record->keySize), text(record->value, record->valueSize),
                         record->options, EntryMap::KeyHash{record->hash, record->prefix});
        }
    });
    map.endOrderedWrites();

    // Locked only now, so that the records of this file went in first.
    for (const QString &group : std::as_const(file.groupsToLock))
        map.setEntry(group, QByteArray(), QByteArray(), EntryMap::EntryImmutable);

    if (image) {
        // The writer's picture: every group with a "[$i]" header is locked.
        file.groupsToLock = image->groupsToLock;
        image->groupsToLock.clear();
        image->compactRecords();
    }
    return info;
}

void IniFileImage::compactRecords()
{
    const char *const base = records.buffer.constData();
    if (size_t(records.buffer.size()) >= noValue) {
        complete = false;
    } else {
        compact.reserve(records.records.size());
        for (const IniFileRecords::Record &record : records.records) {
            compact.push_back({quint32(record.key - base), record.value ? quint32(record.value - base) : noValue,
                               quint32(record.keySize), quint32(record.valueSize), quint32(record.options.toInt()),
                               record.line});
        }
    }
    records.records = std::vector<IniFileRecords::Record>();
}

void IniFileImage::takeRecords(IniFileRecords &file)
{
    file.buffer = std::move(records.buffer);
    file.groups = std::move(records.groups);
    file.headerStart = std::move(records.headerStart);
    file.groupsToLock = std::move(records.groupsToLock);
    file.fileImmutable = records.fileImmutable;
    file.records.clear();
    file.records.reserve(compact.size());
    const char *const base = file.buffer.constData();
    for (const Compact &record : compact) {
        const char *key = base + record.key;
        file.records.push_back({0, EntryKey::prefixOf(QByteArrayView(key, record.keySize)), record.line,
                                EntryMap::EntryOptions::fromInt(int(record.options)), key,
                                record.value == noValue ? nullptr : base + record.value, record.keySize,
                                record.valueSize});
    }
    compact = std::vector<Compact>();
}

} // namespace VelConfigIni
