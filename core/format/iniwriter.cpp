// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "iniwriter_p.h"

#include "iniformat_p.h"
#include "velconfigcore_log_p.h"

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

// Appends the key as written at the start of a line.
void appendKey(QByteArray &out, const QByteArray &key)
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

QByteArray writeEntries(const QByteArray &locale, const EntryMap &map)
{
    QByteArray out;
    // A tag that would not read back as itself could end the key early or
    // start new lines: such records are not written at all.
    const bool localeWritable = isValidLocaleTag(locale);
    bool localizedDropped = false;
    const QString defaultGroup = defaultGroupName();
    bool firstLine = true;

    for (int pass = 0; pass < 2; ++pass) {
        const bool defaultPass = pass == 0;
        const QString *headerGroup = nullptr; // group of the last header written
        const QString *recordGroup = nullptr; // group of the previous record
        bool groupImmutable = false;

        // The records of "<default>" are one run of the map: the first pass
        // reads only that run.
        const auto first = defaultPass ? map.lowerBound(defaultGroup) : map.cbegin();
        for (auto it = first; it != map.cend(); ++it) {
            const EntryKey &key = it->first;
            const Entry &entry = it->second;
            if ((key.group == defaultGroup) != defaultPass) {
                if (defaultPass)
                    break;
                continue;
            }

            // A group's lock comes from its marker alone: a group without
            // a marker is not locked, whatever the group before it was.
            if (!recordGroup || *recordGroup != key.group) {
                groupImmutable = false;
                recordGroup = &key.group;
            }
            if (key.key.isEmpty()) {
                groupImmutable = entry.immutable;
                continue;
            }
            if (key.localized && !key.raw && !localeWritable) {
                localizedDropped = true;
                continue;
            }

            if (!defaultPass && (!headerGroup || *headerGroup != key.group)) {
                if (!firstLine)
                    out += '\n';
                writeGroupHeader(out, key.group, groupImmutable);
                headerGroup = &key.group;
            }

            if (key.raw) {
                out += key.key;
            } else {
                appendKey(out, key.key);
                // Under the "C" locale too: an untagged line would read back
                // as the untranslated value and replace it.
                if (key.localized) {
                    out += '[';
                    out += locale;
                    out += ']';
                }
            }

            if (entry.deleted) {
                out += entry.immutable ? deletedImmutableSuffix : deletedSuffix;
            } else {
                if (entry.immutable || entry.expand) {
                    out += '[';
                    out += optionIntroducer;
                    if (entry.immutable)
                        out += immutableOption;
                    if (entry.expand)
                        out += expandOption;
                    out += ']';
                }
                out += '=';
                appendPrintable(out, entry.value, ValueString);
            }
            out += '\n';
            firstLine = false;
        }
    }
    if (localizedDropped)
        qCWarning(lcVelConfigCore) << "Not writing localized entries under the locale" << locale
                                   << "(not a valid locale tag)";
    return out;
}

} // namespace VelConfigIni
