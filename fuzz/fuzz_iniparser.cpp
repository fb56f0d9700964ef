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

#include "entrymap_p.h"
#include "iniformat_p.h"
#include "iniparser_p.h"
#include "iniwriter_p.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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
            const QByteArray fromImage = writeMergedEntries(locale, image.records, map, false);
            if (fromImage != expected)
                fail("merge with the kept picture differs", input, fromImage, {QString::fromUtf8(expected)},
                     {QString::fromUtf8(fromImage)});
        }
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
    return 0;
}
