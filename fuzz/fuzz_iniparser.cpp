// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// libFuzzer target for the INI reader and writer.
//
// Every input is read as one file and as a cascade of two files (its first
// and second half, the second read normally or as default copies, or the
// first as default copies), under several locales, with and without the
// writer's "merging" mode. The resulting records are written out and read
// back, and the second read must give the same records as the first; from
// then on, writing and reading give the same bytes. Any difference aborts
// with both pictures printed.
//
// The writer's merge is checked too: the input stands for the file on disk
// and its first half, with marks set at random on its records, for the
// configuration being synced; merging while writing must give the bytes
// that a map of the file with the records stored into it gives.
//
// Both reads of that round trip decode alike, so a text the decoding
// changes (such as a leading U+FEFF) would not show there. The input is
// therefore also taken as texts: lines of group, key and value separated
// by tabs, written through the group handle of a configuration, synced,
// and read back by a fresh configuration; the group list, the key lists
// and the values it returns must be the texts written.

#include "entrymap_p.h"
#include "iniformat_p.h"
#include "iniparser_p.h"
#include "iniwriter_p.h"
#include "utf8text_p.h"
#include "velconfig.h"
#include "velconfiggroup.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace VelConfigIni;

namespace {
void discardMessages(QtMsgType, const QMessageLogContext &, const QString &)
{ }

const QString defaultGroup = defaultGroupName();

// Takes the findings and drops them, so the duplicate-key search runs on
// every input without a log line per finding.
class DiscardingDiagnostics : public IniDiagnostics
{
public:
    void warning(const QString &, int, const QString &) override { }
};

bool groupLocked(const EntryMap &map, const QString &group)
{
    if (group == defaultGroup)
        return false; // ungrouped entries have no header to carry a lock
    const auto marker = map.findEntry(group);
    return marker != map.end() && marker->second.immutable;
}

// The records as the file format can express them: a locked group makes
// its entries locked when read back, and a deleted entry has no value to
// expand. Default copies are never written (the backend drops them).
QStringList describe(const EntryMap &map)
{
    QStringList lines;
    QString lastGroup;
    bool haveGroup = false;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const EntryKey &key = it->first;
        const Entry &entry = it->second;
        if (key.isDefault || key.key.isEmpty())
            continue;
        const bool locked = groupLocked(map, key.group);
        if (!haveGroup || key.group != lastGroup) {
            lines << QStringLiteral("[%1]%2").arg(key.group, locked ? QStringLiteral(" locked") : QString());
            lastGroup = key.group;
            haveGroup = true;
        }
        QString line = QString::fromLatin1(key.key.toHex()) + QLatin1Char(' ');
        line += key.localized ? QLatin1Char('L') : QLatin1Char('-');
        line += key.raw ? QLatin1Char('R') : QLatin1Char('-');
        line += entry.global ? QLatin1Char('g') : QLatin1Char('-');
        line += (entry.immutable || locked) ? QLatin1Char('i') : QLatin1Char('-');
        line += entry.deleted ? QLatin1Char('d') : QLatin1Char('-');
        line += (entry.expand && !entry.deleted) ? QLatin1Char('e') : QLatin1Char('-');
        line += QLatin1Char(' ') + QString::fromLatin1(entry.value.toHex());
        lines << line;
    }
    return lines;
}

EntryMap withoutDefaultCopies(const EntryMap &map)
{
    EntryMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it->first.isDefault)
            result.insert(it->first, it->second);
    }
    return result;
}

[[noreturn]] void fail(const char *what, const QByteArray &input, const QByteArray &written, const QStringList &first,
                       const QStringList &second)
{
    fprintf(stderr,
            "round trip failed: %s\n--- input ---\n%s\n--- written ---\n%s\n--- first read ---\n%s\n"
            "--- read back ---\n%s\n",
            what, input.toHex().constData(), written.constData(),
            first.join(QLatin1Char('\n')).toLocal8Bit().constData(),
            second.join(QLatin1Char('\n')).toLocal8Bit().constData());
    abort();
}

void parse(const QByteArray &bytes, const QByteArray &locale, EntryMap &map, ParseOptions options, bool merging)
{
    static DiscardingDiagnostics diagnostics;
    QByteArray buffer = bytes;
    IniParseContext context;
    context.locale = locale;
    context.options = options;
    context.merging = merging;
    context.findDuplicateKeys = true;
    context.diagnostics = &diagnostics;
    parseIniData(buffer, QStringLiteral("fuzz.ini"), map, context);
}

void roundTrip(const QByteArray &input, const QByteArray &first, const QByteArray &second, int cascade,
               const QByteArray &locale, bool merging, bool global)
{
    ParseOptions options = ParseExpansions;
    if (global)
        options |= ParseGlobal;
    EntryMap map;
    parse(first, locale, map, cascade == 3 ? options | ParseDefaults : options, merging);
    if (cascade > 0)
        parse(second, locale, map, cascade == 2 ? options | ParseDefaults : options, merging);

    const EntryMap written = withoutDefaultCopies(map);
    const QByteArray bytes = writeEntries(locale, written);
    EntryMap reread;
    parse(bytes, locale, reread, options, merging);

    const QStringList expected = describe(written);
    const QStringList actual = describe(reread);
    if (expected != actual)
        fail("records differ", input, bytes, expected, actual);
    // Writing is stable: once read back, the records write the same bytes
    // again (the first write may still lock entries of locked groups).
    const QByteArray again = writeEntries(locale, withoutDefaultCopies(reread));
    EntryMap rereadAgain;
    parse(again, locale, rereadAgain, options, merging);
    const QByteArray third = writeEntries(locale, withoutDefaultCopies(rereadAgain));
    if (third != again)
        fail("repeated write differs", input, again + "--- written again ---\n" + third, expected, actual);
}
// The merge as a map: the file read into a map of its own, the records to
// write stored into it one by one, and the map written.
QByteArray mergeThroughMap(const QByteArray &fileBytes, const QByteArray &locale, const EntryMap &map, bool writeGlobal)
{
    EntryMap merged;
    parse(fileBytes, locale, merged, writeGlobal ? ParseExpansions | ParseGlobal : ParseExpansions, true);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const EntryKey &key = it->first;
        const Entry &entry = it->second;
        const bool isMarker = key.key.isEmpty();
        if ((!isMarker && !entry.dirty) || entry.global != writeGlobal || key.isDefault)
            continue;
        if (!isMarker && !key.localized) {
            const EntryKey localizedKey(key.group, key.key, true, false);
            if (map.find(localizedKey) == map.end())
                merged.erase(localizedKey);
        }
        if (entry.reverted && entry.overridesGlobal) {
            Entry marker = entry;
            marker.deleted = true;
            merged.insert_or_assign(key, marker);
        } else if (entry.reverted) {
            merged.erase(key);
        } else if (!entry.deleted) {
            merged.insert_or_assign(key, entry);
        } else if (entry.overridesGlobal || map.find(EntryKey(key.group, key.key, key.localized, true)) != map.end()) {
            merged.insert_or_assign(key, entry);
        } else {
            merged.erase(key);
        }
    }
    return writeEntries(locale, merged);
}

void checkMerge(const QByteArray &input, const QByteArray &first, const QByteArray &second, const QByteArray &locale)
{
    EntryMap map;
    parse(second, locale, map, ParseExpansions | ParseDefaults, false);
    parse(first, locale, map, ParseExpansions, false);
    // Marks at random, from the bytes of the input.
    quint32 state = quint32(qHash(input)) | 1;
    const auto bits = [&state]() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (auto it = map.begin(); it != map.end(); ++it) {
        const quint32 r = bits();
        Entry &entry = it->second;
        entry.dirty = r & 1;
        entry.global = (r & 6) == 6;
        entry.reverted = (r & 24) == 24;
        entry.overridesGlobal = (r & 96) == 96;
        if ((r & 0x380) == 0x380) {
            entry.deleted = true;
            entry.value = QByteArray();
        }
        entry.immutable = entry.immutable != ((r & 0x1c00) == 0x1c00);
        entry.expand = entry.expand != ((r & 0xe000) == 0xe000);
    }
    for (bool writeGlobal : {false, true}) {
        const QByteArray expected = mergeThroughMap(input, locale, map, writeGlobal);
        QByteArray buffer = input;
        IniParseContext context;
        context.locale = locale;
        context.options = writeGlobal ? ParseExpansions | ParseGlobal : ParseExpansions;
        context.merging = true;
        static DiscardingDiagnostics diagnostics;
        context.diagnostics = &diagnostics;
        IniFileRecords file;
        readIniRecords(buffer, QStringLiteral("fuzz.ini"), context, file);
        const QByteArray actual = writeMergedEntries(locale, file, map, writeGlobal);
        if (actual != expected)
            fail("merge differs", input, actual, {QString::fromUtf8(expected)}, {QString::fromUtf8(actual)});
        if (writeGlobal)
            continue;
        // The picture a configuration keeps of its own file (read after a
        // cascade file that may lock groups) must merge like the file read
        // again.
        EntryMap cascade;
        parse(second, locale, cascade, ParseExpansions | ParseDefaults, false);
        QByteArray ownBuffer = input;
        IniParseContext ownContext;
        ownContext.locale = locale;
        ownContext.options = ParseExpansions;
        ownContext.diagnostics = &diagnostics;
        IniFileImage image;
        parseIniData(ownBuffer, QStringLiteral("fuzz.ini"), cascade, ownContext, &image);
        if (image.complete) {
            IniFileRecords kept;
            image.takeRecords(kept);
            const QByteArray fromImage = writeMergedEntries(locale, kept, map, false);
            if (fromImage != expected)
                fail("merge with the kept picture differs", input, fromImage, {QString::fromUtf8(expected)},
                     {QString::fromUtf8(fromImage)});
        }
    }
}

QByteArray readFileForReport(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

using Texts = QMap<QString, QMap<QString, QString>>;

QString describeTexts(const Texts &texts)
{
    QString out;
    for (auto group = texts.cbegin(); group != texts.cend(); ++group) {
        out += QLatin1Char('[') + QString::fromLatin1(group.key().toUtf8().toHex()) + QStringLiteral("]\n");
        for (auto entry = group.value().cbegin(); entry != group.value().cend(); ++entry)
            out += QString::fromLatin1(entry.key().toUtf8().toHex()) + QLatin1Char('=')
                + QString::fromLatin1(entry.value().toUtf8().toHex()) + QLatin1Char('\n');
    }
    return out;
}

// The texts of the input: one entry per line, "group<TAB>key<TAB>value".
// Groups and keys take what the interface allows: a group name is not
// empty, holds no nesting separator and is not the ungrouped entries'
// name; a key is not empty; no text holds a NUL.
Texts textsOf(const QByteArray &input)
{
    Texts texts;
    const QStringList lines = utf8ToString(input).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size() && i < 64; ++i) {
        QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        while (fields.size() < 3)
            fields << QString();
        for (QString &field : fields)
            field.replace(QChar(0), QChar(0xFFFD));
        QString group = fields.at(0);
        group.replace(groupSeparator, QLatin1Char('_'));
        if (group.isEmpty() || group == defaultGroup)
            group += QLatin1Char('g');
        QString key = fields.at(1);
        if (key.isEmpty())
            key = QStringLiteral("k");
        texts[group][key] = fields.mid(2).join(QLatin1Char('\t'));
    }
    return texts;
}

Texts readTexts(const VelConfig &config)
{
    Texts texts;
    for (const QString &group : config.groupList()) {
        const VelConfigGroup handle = config.group(group);
        QMap<QString, QString> &entries = texts[group];
        for (const QString &key : handle.keyList())
            entries[key] = handle.readEntry(key, QStringLiteral("<absent>"));
    }
    return texts;
}

void publicRoundTrip(const QByteArray &input)
{
    // Every input syncs a file: in memory where the machine offers it, so
    // that the disk's flushes do not set the pace of the run.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/velconfig-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/velconfig-fuzz-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("publicrc"));
    QFile::remove(path);
    const Texts written = textsOf(input);
    {
        VelConfig config(path, VelConfig::SimpleConfig);
        for (auto group = written.cbegin(); group != written.cend(); ++group) {
            VelConfigGroup handle = config.group(group.key());
            for (auto entry = group.value().cbegin(); entry != group.value().cend(); ++entry)
                handle.writeEntry(entry.key(), entry.value());
        }
        if (!config.sync())
            abort();
    }
    const VelConfig reread(path, VelConfig::SimpleConfig);
    const Texts read = readTexts(reread);
    if (read != written) {
        fprintf(stderr,
                "public round trip failed\n--- input ---\n%s\n--- file ---\n%s\n--- written ---\n%s--- read ---\n%s",
                input.toHex().constData(), readFileForReport(path).constData(),
                describeTexts(written).toUtf8().constData(), describeTexts(read).toUtf8().constData());
        abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(discardMessages), true);
    Q_UNUSED(quiet);

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // The cascade: the input's first half and the rest, split after a line.
    qsizetype split = input.indexOf('\n', input.size() / 2);
    split = split < 0 ? input.size() : split + 1;
    const QByteArray first = input.left(split);
    const QByteArray second = input.mid(split);
    const bool global = size % 2;

    for (const char *locale : {"de_DE", "C", "en_US"}) {
        for (bool merging : {false, true}) {
            roundTrip(input, input, QByteArray(), 0, locale, merging, global);
            for (int cascade = 1; cascade <= 3; ++cascade)
                roundTrip(input, first, second, cascade, locale, merging, global);
        }
        checkMerge(input, first, second, locale);
    }
    publicRoundTrip(input);
    return 0;
}
