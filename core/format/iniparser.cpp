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

    void warn(int line, const char *message) const { sink.warning(filePath, line, QString::fromLatin1(message)); }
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
        findings.sink.warning(findings.filePath, line,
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
            findings.sink.warning(findings.filePath, line,
                                  QStringLiteral("Invalid escape sequence: «\\%1»").arg(QLatin1Char(next)));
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

    // The text as a string of the map; never null, also when empty,
    // because a null value means "no value".
    QByteArray operator()(Span text) const
    {
        // Strings are expected to end in a zero byte. The byte after a key
        // or a value has been read already (a "=", "[", blank or line end,
        // or the buffer's own terminator), so it can take the zero.
        *text.end = '\0';
        QByteArray::DataPointer data = m_buffer.data_ptr(); // counts one more user
        data.ptr = text.begin;
        data.size = text.size();
        return QByteArray(std::move(data));
    }
    // A string of text sliced before (its zero byte is in place).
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

ParseInfo parseIniData(QByteArray &buffer, const QString &filePath, EntryMap &map, const IniParseContext &context)
{
    if (buffer.isEmpty())
        return ParseOk;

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
    // The records of the file, stored only after the last line, sorted by
    // group and key: the map is ordered that way, so each record then goes
    // in right after the one before it instead of being searched for. The
    // sort is stable and the outcome of a write depends only on the earlier
    // writes of the same key (and on the group's marker, which this file
    // locks only at its end), so the map ends up as if the records had been
    // stored line by line. (The sort is by key and line within a group, and
    // the headers of one group are joined in file order.) Only for a map that
    // starts empty: in the later
    // files of a cascade most keys are there already, and the records go
    // in line by line, while their text is fresh in the cache.
    const bool sortRecords = map.isEmpty();
    // A record waiting: its texts as places in the buffer (a small record,
    // as the list lives only during the call), and the key's hash, computed
    // while the key is in the cache.
    struct Pending
    {
        EntryMap::KeyHash hash;
        quint32 line;
        EntryMap::EntryOptions options;
        const char *key;
        const char *value; // null: no value
        qsizetype keySize;
        qsizetype valueSize;
    };
    size_t currentGroupHash = EntryMap::groupHashOf(currentGroup);
    std::vector<Pending> pending;
    std::vector<size_t> headerStart{0}; // where the records under each header begin
    QList<QString> groups{currentGroup};
    bool fileImmutable = false;
    bool groupImmutable = false;
    bool groupSkip = false;
    QList<QString> groupsToLock;
    QByteArray groupName;

    char *cursor = buffer.data(); // detaches: the bytes are rewritten in place
    const Slicer slice(buffer);
    char *const bufferEnd = cursor + buffer.size();
    if (sortRecords) {
        // Room for a record per line, so that the map's index does not grow
        // step by step.
        size_t lines = 1;
        for (const char *p = cursor; (p = findChar(const_cast<char *>(p), bufferEnd, '\n')); ++p)
            ++lines;
        map.reserve(lines);
        pending.reserve(lines);
    }
    const auto store = [&](QByteArray &&key, QByteArray &&value, EntryMap::EntryOptions entryOptions) {
        if (!sortRecords) {
            map.setEntry(currentGroup, std::move(key), std::move(value), entryOptions);
            return;
        }
        pending.push_back({EntryMap::keyHashOf(currentGroupHash, key), quint32(pending.size()), entryOptions,
                           key.constData(), value.isNull() ? nullptr : value.constData(), key.size(), value.size()});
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
            currentGroupHash = EntryMap::groupHashOf(currentGroup);
            const auto marker = map.findEntry(currentGroup);
            groupSkip = marker != map.end() && marker->second.immutable;
            if (!(groupSkip && !readDefaults) && groupImmutable)
                groupsToLock.append(currentGroup);
            continue;
        }

        // A group locked by an earlier file of the cascade keeps its records.
        if (groupSkip && !readDefaults)
            continue;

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

        EntryMap::EntryOptions entryOptions;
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
            if (context.findDuplicateKeys)
                noteKey(name.view(), hasLocale ? &localeTag : nullptr);
            store(slice(name), QByteArray(), entryOptions | EntryMap::EntryDeleted);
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
                if (!merging)
                    continue;
                entryOptions |= EntryMap::EntryRawKey;
            }
        }

        QByteArray keyText;
        if (entryOptions & EntryMap::EntryRawKey) {
            // The line's own text "key[locale]", untouched, for writing back.
            keyText = slice(Span{key.begin, localeTag.end + 1});
        } else {
            keyText = slice(unescape(key, lineNumber, findings));
        }

        entryOptions |= fileOptions;
        if (hasLocale) {
            entryOptions |= EntryMap::EntryLocalized;
            if (findChar(localeTag.begin, localeTag.end, '_'))
                entryOptions |= EntryMap::EntryLocalizedCountry;
        }

        if (context.findDuplicateKeys)
            noteKey(keyText, hasLocale && !(entryOptions & EntryMap::EntryRawKey) ? &localeTag : nullptr);
        QByteArray valueText = slice(unescape(value, lineNumber, findings));
        if (context.reportEntries)
            findings.sink.entry(filePath, lineNumber, currentGroup, keyText, valueText, entryOptions);
        store(std::move(keyText), std::move(valueText), entryOptions);
    }

    // The groups in the map's order; the headers of one name in file order.
    std::vector<int> byName(size_t(groups.size()));
    for (size_t i = 0; i < byName.size(); ++i)
        byName[i] = int(i);
    std::stable_sort(byName.begin(), byName.end(), [&groups](int a, int b) {
        return VelEntryMapDetail::KeyLess::compareGroups(groups.at(a), groups.at(b)) < 0;
    });

    // The line order breaks ties, which keeps the records of one key in the
    // order of the file.
    const auto before = [](const Pending &a, const Pending &b) {
        if (a.hash.prefix != b.hash.prefix)
            return a.hash.prefix < b.hash.prefix;
        const int k =
            VelEntryMapDetail::KeyLess::compareKeys(QByteArrayView(a.key, a.keySize), QByteArrayView(b.key, b.keySize));
        if (k)
            return k < 0;
        return a.line < b.line;
    };
    headerStart.push_back(pending.size());
    std::vector<Pending> joined;
    for (size_t i = 0; sortRecords && i < byName.size();) {
        // One string for all headers of a name, so the map shares it.
        const QString &group = groups.at(byName[i]);
        Pending *first = pending.data() + headerStart[size_t(byName[i])];
        Pending *last = pending.data() + headerStart[size_t(byName[i]) + 1];
        if (++i < byName.size() && groups.at(byName[i]) == group) {
            // The group comes under several headers: its records together.
            joined.assign(first, last);
            for (; i < byName.size() && groups.at(byName[i]) == group; ++i)
                joined.insert(joined.end(), pending.data() + headerStart[size_t(byName[i])],
                              pending.data() + headerStart[size_t(byName[i]) + 1]);
            first = joined.data();
            last = first + joined.size();
        }
        // Groups written by this library are sorted already.
        if (!std::is_sorted(first, last, before))
            std::sort(first, last, before);
        for (const Pending *record = first; record != last; ++record) {
            map.setEntry(group, slice.again(record->key, record->keySize),
                         record->value ? slice.again(record->value, record->valueSize) : QByteArray(), record->options,
                         record->hash);
        }
    }
    pending = std::vector<Pending>();

    // Locked only now, so that the records of this file went in first.
    for (const QString &group : std::as_const(groupsToLock))
        map.setEntry(group, QByteArray(), QByteArray(), EntryMap::EntryImmutable);

    return fileImmutable ? ParseImmutable : ParseOk;
}

} // namespace VelConfigIni
