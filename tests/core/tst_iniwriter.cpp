// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "entrymaptestutil.h"
#include "iniparser_p.h"
#include "iniwriter_p.h"
#include "veltestutil.h"

#include <QRegularExpression>
#include <QTest>

using namespace VelConfigIni;

// Test data columns are stored by meta type, so StringType has to be known to QMetaType before
// addColumn and QFETCH use it. The macro specialises a Qt template and must stand outside any
// namespace.
Q_DECLARE_METATYPE(VelConfigIni::StringType)

namespace {
// One record to put into a map: group, key, value, options.
struct Record
{
    QString group;
    // An empty key makes the record the marker of the group itself; together with EntryImmutable
    // it locks the group, as the "locked-group" row shows.
    QByteArray key;
    QByteArray value;
    EntryMap::EntryOptions options;
};
using Records = QList<Record>;

// Feeds the records to setEntry in list order. Rows may list them unsorted, because the order of
// the written file comes from the map and not from this list.
EntryMap mapOf(const Records &records)
{
    EntryMap map;
    for (const Record &record : records)
        map.setEntry(record.group, record.key, record.value, record.options);
    return map;
}

// Turns written bytes back into a comparable form: parse them into a fresh map, then describe that
// map as a list of strings. roundTrip() compares this with the description of the map that was
// written.
QStringList reparse(const QByteArray &data, const QByteArray &locale)
{
    // The parser gets a buffer of its own, so the caller's bytes stay as they were whatever
    // parsing does to the buffer.
    QByteArray copy = data;
    EntryMap map;
    parseIniData(copy, QStringLiteral("roundtrip.ini"), locale, map, ParseExpansions, false);
    return VelTest::describeMap(map);
}

const QString G = QStringLiteral("G");
// Records of this group are written before the first header and get no header themselves.
const QString defaultGroup = QStringLiteral("<default>");
} // namespace

// Needed for the "records" column. It stands after the unnamed namespace because the macro has to
// be at global scope.
Q_DECLARE_METATYPE(Records)

namespace {
// A change made in memory before a sync: a dirty write (or, with revert,
// putting the default copy back).
struct Change
{
    QString group;
    QByteArray key;
    QByteArray value;
    EntryMap::EntryOptions options;
    bool revert = false;
};
using Changes = QList<Change>;
} // namespace

Q_DECLARE_METATYPE(Changes)

class tst_IniWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { VelTest::isolateHome(); }
    // Runs before each data row. The pattern matches a warning with at least one character, so an
    // unexpected warning fails the test. Qt drops the setting after each test function, which is
    // why it is made here and not in initTestCase(). A test that expects a warning has to announce
    // it with ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    void printable_data();
    void printable();
    void printableAtEveryPlace_data();
    void printableAtEveryPlace();
    void layout_data();
    void layout();
    void unlockedGroupAfterLockedGroup();
    void rawLinesWrittenVerbatim();
    void unreadableLocaleTagNotWritten_data();
    void unreadableLocaleTagNotWritten();
    void roundTrip_data();
    void roundTrip();
    void linesAsTheyAre_data();
    void linesAsTheyAre();
    void piecesToASink();
};

void tst_IniWriter::printable_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<StringType>("type");
    QTest::addColumn<QByteArray>("expected");

    // One input with its three expected spellings, one for each string type.
    struct Row
    {
        const char *name;
        QByteArray input;
        QByteArray group;
        QByteArray key;
        QByteArray value;
    };
    // The three types differ in what they escape. "=" is escaped in keys, brackets in groups and
    // keys, and blanks at either end in keys and values. For bytes that are not valid UTF-8,
    // values escape all of them, while groups and keys keep a lone byte and escape the lead of a
    // broken sequence. E0 80 80 shows it: E0 needs a second byte of at least A0, so a key becomes
    // "\xe0" plus two raw bytes, and a value becomes three escapes. Inputs holding a NUL need an
    // explicit length.
    const Row rows[] = {
        {"empty", "", "", "", ""},
        {"plain", "abc", "abc", "abc", "abc"},
        {"tab", "a\tb", "a\\tb", "a\\tb", "a\\tb"},
        {"lf", "a\nb", "a\\nb", "a\\nb", "a\\nb"},
        {"cr", "a\rb", "a\\rb", "a\\rb", "a\\rb"},
        {"backslash", "a\\b", "a\\\\b", "a\\\\b", "a\\\\b"},
        {"equals", "a=b", "a=b", "a\\x3db", "a=b"},
        {"brackets", "a[b]", "a\\x5bb\\x5d", "a\\x5bb\\x5d", "a[b]"},
        {"control", QByteArray("\x01\x1f", 2), "\\x01\\x1f", "\\x01\\x1f", "\\x01\\x1f"},
        {"nul", QByteArray("a\0b", 3), "a\\x00b", "a\\x00b", "a\\x00b"},
        {"del", "\x7f", "\x7f", "\x7f", "\\x7f"},
        {"utf8-2", "caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"utf8-3", "\xe2\x82\xac", "\xe2\x82\xac", "\xe2\x82\xac", "\xe2\x82\xac"},
        {"utf8-4", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"lone-ff", "\xff", "\xff", "\xff", "\\xff"},
        {"lone-continuation", "\x80", "\x80", "\x80", "\\x80"},
        {"overlong-lead", "\xc0\x80", "\xc0\x80", "\xc0\x80", "\\xc0\\x80"},
        {"broken-sequence", "\xc3x", "\\xc3x", "\\xc3x", "\\xc3x"},
        {"unfinished-sequence", "a\xe2\x82", "a\\xe2\\x82", "a\\xe2\\x82", "a\\xe2\\x82"},
        {"e0-needs-a0", "\xe0\x80\x80", "\\xe0\x80\x80", "\\xe0\x80\x80", "\\xe0\\x80\\x80"},
        {"f0-needs-90", "\xf0\x80", "\\xf0\x80", "\\xf0\x80", "\\xf0\\x80"},
        {"f4-max-8f", "\xf4\x90", "\\xf4\x90", "\\xf4\x90", "\\xf4\\x90"},
        {"broken-byte-not-a-new-lead", "\xc3\xc3\xa9", "\\xc3\xc3\xa9", "\\xc3\xc3\xa9", "\\xc3\\xc3\\xa9"},
        {"special-inside-sequence-keeps-order-regression", "\xc3=\xa9", "\\xc3=\xa9", "\\xc3\\x3d\xa9", "\\xc3=\\xa9"},
        {"leading-space", " a", " a", "\\sa", "\\sa"},
        {"trailing-space", "a ", "a ", "a\\s", "a\\s"},
        {"only-space", " ", " ", "\\s", "\\s"},
        {"two-spaces", "  ", "  ", "\\s\\s", "\\s\\s"},
        {"inner-space", "a b", "a b", "a b", "a b"},
        {"not-escaped", ";,#$", ";,#$", ";,#$", ";,#$"},
    };
    // The suffix keeps row names unique: "tab" becomes "tab-group", "tab-key" and "tab-value".
    for (const Row &row : rows) {
        QTest::addRow("%s-group", row.name) << row.input << GroupString << row.group;
        QTest::addRow("%s-key", row.name) << row.input << KeyString << row.key;
        QTest::addRow("%s-value", row.name) << row.input << ValueString << row.value;
    }
}

void tst_IniWriter::printable()
{
    QFETCH(QByteArray, input);
    QFETCH(StringType, type);
    QFETCH(QByteArray, expected);
    const QByteArray printable = stringToPrintable(input, type);
    QCOMPARE(printable, expected);

    // What the writer produces reads back as the input.
    QByteArray decoded = printable;
    // Decodes in place, hence the copy: the encoded text is still needed for the condition below.
    printableToString(decoded, QStringLiteral("printable.ini"), 1);
    // Group text with a backslash in it is left out of this comparison. Escaped group names go
    // back through the whole parser in roundTrip() instead.
    if (type != GroupString || !printable.contains('\\'))
        QCOMPARE(decoded, input);
}

// Long texts are scanned many bytes at a time: a byte to escape is found
// wherever it stands, also in the last, partly filled block.
void tst_IniWriter::printableAtEveryPlace_data()
{
    QTest::addColumn<QByteArray>("special");
    QTest::addColumn<StringType>("type");

    const QByteArray specials[] = {"\t", "\\", "=", "[", "]", QByteArray("\0", 1), "\x1f", "\x7f", "\x80", "\xff"};
    for (const QByteArray &special : specials) {
        QTest::addRow("0x%02x-group", uchar(special.at(0))) << special << GroupString;
        QTest::addRow("0x%02x-key", uchar(special.at(0))) << special << KeyString;
        QTest::addRow("0x%02x-value", uchar(special.at(0))) << special << ValueString;
    }
}

void tst_IniWriter::printableAtEveryPlace()
{
    QFETCH(QByteArray, special);
    QFETCH(StringType, type);
    const QByteArray escaped = stringToPrintable(special, type);
    for (const int size : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 49}) {
        for (int place = 0; place < size; ++place) {
            QByteArray text(size, 'x');
            text[place] = special.at(0);
            const QByteArray expected = QByteArray(place, 'x') + escaped + QByteArray(size - place - 1, 'x');
            QCOMPARE(stringToPrintable(text, type), expected);
        }
        // And none at all.
        const QByteArray plain(size, 'y');
        QCOMPARE(stringToPrintable(plain, type), plain);
    }
}

void tst_IniWriter::layout_data()
{
    QTest::addColumn<Records>("records");
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("expected");

    const QString a = QStringLiteral("a");
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \x1d escape. The same split appears in other rows.
    const QString ab = QStringLiteral("a\x1d"
                                      "b");
    const QByteArray de = "de_DE";

    QTest::newRow("empty-map") << Records{} << de << QByteArray();
    // A group that holds nothing but its marker produces no header, even when it is locked.
    QTest::newRow("marker-only-writes-nothing")
        << Records{{G, QByteArray(), QByteArray(), EntryMap::EntryImmutable}} << de << QByteArray();
    // The default group comes out first although it was added last. A blank line separates it from
    // the first header.
    QTest::newRow("default-group-first") << Records{{a, "k", "1", {}}, {defaultGroup, "top", "t", {}}} << de
                                         << QByteArray("top=t\n\n[a]\nk=1\n");
    QTest::newRow("first-header-has-no-blank-line") << Records{{a, "k", "1", {}}} << de << QByteArray("[a]\nk=1\n");
    // The separator U+001D sorts below "!" (0x21), so a subgroup directly follows its parent: "a",
    // then "a" with subgroup "b", then "a!", then "b".
    QTest::newRow("groups-and-keys-in-order")
        << Records{{QStringLiteral("b"), "k", "3", {}},
                   {ab, "k", "2", {}},
                   {a, "z", "1", {}},
                   {a, "k", "0", {}},
                   {QStringLiteral("a!"), "k", "4", {}}}
        << de << QByteArray("[a]\nk=0\nz=1\n\n[a][b]\nk=2\n\n[a!]\nk=4\n\n[b]\nk=3\n");
    // A last group part such as "$i" would look like the lock marker in "[G][$i]", so its dollar
    // is written as \x24. The rows cover a dollar followed by none, one and nine lowercase
    // letters. Ten letters, a capital as in "$Version", or a further part after it as in "[$d][x]"
    // leave the dollar as it is.
    QTest::newRow("dollar-names")
        << Records{{QStringLiteral("$i"), "k", "1", {}},
                   {QStringLiteral("$Version"), "k", "2", {}},
                   {QStringLiteral("$"), "k", "3", {}},
                   {QStringLiteral("$abcdefghi"), "k", "4", {}},
                   {QStringLiteral("$abcdefghij"), "k", "5", {}},
                   {QStringLiteral("$d\x1d"
                                   "x"),
                    "k",
                    "6",
                    {}}}
        << de
        << QByteArray("[\\x24]\nk=3\n\n[$Version]\nk=2\n\n[\\x24abcdefghi]\nk=4\n\n[$abcdefghij]\nk=5\n\n"
                      "[$d][x]\nk=6\n\n[\\x24i]\nk=1\n");
    // The separator between the parts turns into "][", while real brackets inside a part are
    // escaped. "=" has no meaning in a header and stays.
    QTest::newRow("escaped-group-parts") << Records{{QStringLiteral("a[b]\x1d"
                                                                    "x=y"),
                                                     "k",
                                                     "v",
                                                     {}}}
                                         << de << QByteArray("[a\\x5bb\\x5d][x=y]\nk=v\n");
    QTest::newRow("locked-group") << Records{{G, "k", "v", {}},
                                             {G, QByteArray(), QByteArray(), EntryMap::EntryImmutable}}
                                  << de << QByteArray("[G][$i]\nk=v\n");
    // The letters of several options share one marker, as in "$ie" and "$di". A deleted entry is
    // written without "=" and value.
    QTest::newRow("entry-markers") << Records{{G, "e", "$HOME", EntryMap::EntryExpansion},
                                              {G, "i", "v", EntryMap::EntryImmutable},
                                              {G, "ie", "v", EntryMap::EntryImmutable | EntryMap::EntryExpansion},
                                              {G, "x", QByteArray(), EntryMap::EntryDeleted},
                                              {G, "y", QByteArray(), EntryMap::EntryDeleted | EntryMap::EntryImmutable}}
                                   << de << QByteArray("[G]\ne[$e]=$HOME\ni[$i]=v\nie[$ie]=v\nx[$d]\ny[$di]\n");
    // The tag comes from the locale passed to writeEntries, since the record itself says just that
    // it is localized. The localized entry precedes the plain one of the same key.
    QTest::newRow("locale-tag") << Records{{G, "Name", "plain", {}}, {G, "Name", "local", EntryMap::EntryLocalized}}
                                << de << QByteArray("[G]\nName[de_DE]=local\nName=plain\n");
    QTest::newRow("escaped-key-and-value") << Records{{G, "a=b", " x ", {}}, {G, "[k]", "[v]", {}}} << de
                                           << QByteArray("[G]\n\\x5bk\\x5d=[v]\na\\x3db=\\sx\\s\n");
    QTest::newRow("locale-tag-C-regression")
        << Records{{G, "Name", "plain", {}}, {G, "Name", "local", EntryMap::EntryLocalized}} << QByteArray("C")
        << QByteArray("[G]\nName[C]=local\nName=plain\n");
    // "#" is escaped at the start of a key, where it would open a comment line. Later in the key
    // and in the value it stays.
    QTest::newRow("key-starting-with-hash-regression")
        << Records{{G, "#k", "v", {}}, {G, "a#", "#", {}}} << de << QByteArray("[G]\n\\x23k=v\na#=#\n");
    // Blanks at the ends of a part become "\s" when the part also needs another escape, here the
    // backslash. The second part needs none and keeps its blanks.
    QTest::newRow("group-part-blanks-with-escape-regression") << Records{{QStringLiteral(" a\\b \x1d"
                                                                                         " c "),
                                                                          "k",
                                                                          "v",
                                                                          {}}}
                                                              << de << QByteArray("[\\sa\\\\b\\s][ c ]\nk=v\n");
    // A separator at the very start of a name is not a boundary and is written as \x1d. With two
    // of them before "b", the first is escaped and the second separates, which gives "[\x1d][b]".
    QTest::newRow("group-starting-with-separator-regression")
        << Records{{QStringLiteral("\x1d"
                                   "ab"),
                    "k",
                    "1",
                    {}},
                   {QStringLiteral("\x1d"
                                   "$i"),
                    "k",
                    "2",
                    {}},
                   {QStringLiteral("\x1d\x1d"
                                   "b"),
                    "k",
                    "3",
                    {}}}
        << de << QByteArray("[\\x1d][b]\nk=3\n\n[\\x1d\\x24i]\nk=2\n\n[\\x1dab]\nk=1\n");
    // The lock sits on the key, as there is no header that could carry it.
    QTest::newRow("ungrouped-lock-has-no-header")
        << Records{{defaultGroup, "k", "v", EntryMap::EntryImmutable}} << de << QByteArray("k[$i]=v\n");
}

void tst_IniWriter::layout()
{
    QFETCH(Records, records);
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, expected);
    QCOMPARE(writeEntries(locale, mapOf(records)), expected);
}

void tst_IniWriter::unlockedGroupAfterLockedGroup()
{
    // The merge map of a write can hold a group without a marker (records
    // copied one by one); it must not take over the lock of the group before.
    EntryMap map;
    map.setEntry(QStringLiteral("A"), "k", "1", {});
    map.setEntry(QStringLiteral("A"), QByteArray(), QByteArray(), EntryMap::EntryImmutable);
    // Group B is filled with insert() instead of setEntry(), which is how it comes to have no
    // marker record.
    Entry entry;
    entry.value = "2";
    map.insert(EntryKey(QStringLiteral("B"), "k"), entry);
    QCOMPARE(writeEntries("de", map), QByteArray("[A][$i]\nk=1\n\n[B]\nk=2\n"));
}

void tst_IniWriter::rawLinesWrittenVerbatim()
{
    // The "fr" lines belong to another locale than the "de_DE" being read. The writer would spell
    // a blank inside a key as a plain blank, so "Na\sme" coming back with its escape shows that
    // the key was not encoded anew. The escaped bytes in the value come back as real UTF-8.
    QByteArray file("[G]\nName=plain\nName[fr]=fran\\xc3\\xa7ais\nNa\\sme[fr]=x\n");
    EntryMap map;
    parseIniData(file, QStringLiteral("raw.ini"), "de_DE", map, ParseExpansions, true);
    QCOMPARE(writeEntries("de_DE", map),
             QByteArray("[G]\nNa\\sme[fr]=x\nName=plain\nName[fr]=fran\xc3\xa7"
                        "ais\n"));
}

void tst_IniWriter::unreadableLocaleTagNotWritten_data()
{
    QTest::addColumn<QByteArray>("locale");
    // Put between the brackets of "Name[...]", this tag would end the entry early and start a
    // locked group of its own.
    QTest::newRow("injected-lines") << QByteArray("de]=x\n[Neighbour][$i]\nn");
    QTest::newRow("line-break") << QByteArray("de\nk");
    QTest::newRow("bracket") << QByteArray("de]");
    // In brackets after a key this would read as the immutable marker.
    QTest::newRow("dollar") << QByteArray("$i");
    QTest::newRow("blank") << QByteArray("de DE");
    QTest::newRow("non-ascii") << QByteArray("d\xc3\xa9");
}

void tst_IniWriter::unreadableLocaleTagNotWritten()
{
    // A tag that would not read back as itself is never written: the
    // localized record is left out, everything else is written.
    QFETCH(QByteArray, locale);
    QVERIFY(!isValidLocaleTag(locale));
    const EntryMap map = mapOf({{G, "Name", "translated", EntryMap::EntryLocalized}, {G, "Other", "plain", {}}});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Not writing localized entries ")));
    QCOMPARE(writeEntries(locale, map), QByteArray("[G]\nOther=plain\n"));
    for (const QByteArray &tag : {QByteArray("de_DE"), QByteArray("sr@latin"), QByteArray("en_US.UTF-8"),
                                  QByteArray("zh-Hant"), QByteArray("C"), QByteArray()})
        QVERIFY2(isValidLocaleTag(tag), tag.constData());
}

void tst_IniWriter::roundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("locale");

    QTest::newRow("example") << QByteArray("Key=Value\n[General]\nName=Plain\nName[de]=Deutsch\nName[fr]=Francais\n"
                                           "Path[$e]=$HOME/x\nLocked[$i]=yes\n[General][Sub][$i]\nA=\\sx\\s\n")
                             << QByteArray("de");
    // Mixes escapes the writer also uses with spellings it would not choose, such as "\x3d" inside
    // a key or the trailing blank after the value.
    QTest::newRow("escapes") << QByteArray(
        "[a\\x5b1\\x5d][\\x24d]\nk\\x3d1= a\\tb\\nc\\\\d \nbin=\\x01\\x7f\\xff\\xc3\n"
        "sep=a\\;b\\,c\nutf8=caf\xc3\xa9\n")
                             << QByteArray("de");
    // Has the two marker letters in both orders, "$di" and "$id".
    QTest::newRow("deletions") << QByteArray("[G]\na[$d]\nb[$di]\nc[$id]\nd=1\n") << QByteArray("de");
    QTest::newRow("country-locale") << QByteArray("[G]\nName[de_DE]=x\nName=y\n") << QByteArray("de_DE");
    QTest::newRow("hash-key-regression") << QByteArray("[G]\n\\x23k=v\n") << QByteArray("de");
    QTest::newRow("group-part-blanks-regression") << QByteArray("[\\sa\\\\b\\s][\\x1d\\s]\nk=v\n") << QByteArray("de");
    QTest::newRow("group-starting-with-separator-regression")
        << QByteArray("[\\x1dab]\nk=v\n[\\x1d][\\x1d]\nk=w\n") << QByteArray("de");
    QTest::newRow("C-locale-regression") << QByteArray("[G]\nName[C]=local\nName=plain\nOnly[C]=x\n")
                                         << QByteArray("C");
    // The lock is on the middle group alone, so the parent and the child show whether it stays
    // where it was.
    QTest::newRow("nested-locks") << QByteArray("[a]\nk=1\n[a][b][$i]\nk=2\n[a][b][c]\nk=3\n") << QByteArray("de");
}

// Checks two things: the written bytes parse to the same map as the file did, and a second pass
// through parser and writer changes nothing. The written bytes are not compared with the file,
// because the writer sorts entries and picks its own spelling.
void tst_IniWriter::roundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, locale);
    QByteArray copy = file;
    EntryMap first;
    parseIniData(copy, QStringLiteral("first.ini"), locale, first, ParseExpansions, false);
    const QByteArray written = writeEntries(locale, first);
    QCOMPARE(reparse(written, locale), VelTest::describeMap(first));
    // Writing again gives the same bytes.
    QByteArray again = written;
    EntryMap second;
    parseIniData(again, QStringLiteral("second.ini"), locale, second, ParseExpansions, false);
    QCOMPARE(writeEntries(locale, second), written);
}

// A sync copies the lines of the file that are exactly as the writer would
// write them from the file's buffer, in pieces; everything else is written
// from its record. Either way the bytes are those of writing every line.
void tst_IniWriter::linesAsTheyAre_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("defaults"); // a system-wide file under the file, or empty
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<int>("lines"); // lines copied as they are
    QTest::addColumn<int>("pieces"); // in this many pieces

    const QByteArray de("de");
    const EntryMap::EntryOptions dirty = EntryMap::EntryDirty;
    const QByteArray abc("[G]\na=1\nb=2\nc=3\n");
    // clang-format off
    QTest::newRow("sorted") << abc << de << QByteArray() << Changes() << 3 << 1;
    QTest::newRow("two groups") << QByteArray("[G]\na=1\nb=2\n\n[H]\nc=3\n") << de << QByteArray() << Changes() << 3 << 2;
    QTest::newRow("ungrouped first") << QByteArray("x=1\ny=2\n\n[G]\na=1\n") << de << QByteArray() << Changes() << 3 << 2;
    QTest::newRow("ungrouped after a header") << QByteArray("[G]\na=1\n[<default>]\nx=1\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("no line break at the end") << QByteArray("[G]\na=1\nb=2") << de << QByteArray() << Changes() << 2 << 1;
    QTest::newRow("empty values") << QByteArray("[G]\na=\nb=\n") << de << QByteArray() << Changes() << 2 << 1;
    QTest::newRow("unsorted keys") << QByteArray("[G]\nc=3\na=1\nb=2\n") << de << QByteArray() << Changes() << 3 << 2;
    QTest::newRow("group twice") << QByteArray("[G]\na=1\n[H]\nc=3\n[G]\nb=2\n") << de << QByteArray() << Changes() << 3 << 3;
    QTest::newRow("unsorted groups") << QByteArray("[H]\nc=3\n[G]\na=1\nb=2\n") << de << QByteArray() << Changes() << 3 << 2;
    QTest::newRow("escape needed") << QByteArray("[G]\na=1\nb=x\\ty\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("escape not needed (decoded in place)") << QByteArray("[G]\na=1\nb=\\x41\nc=3\n") << de << QByteArray() << Changes() << 3 << 2;
    QTest::newRow("escaped blank") << QByteArray("[G]\na=1\nb=\\sx\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("escape kept for lists") << QByteArray("[G]\na=1\nb=x\\;y\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("escaped key") << QByteArray("[G]\na=1\nb\\x41=2\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("raw tab") << QByteArray("[G]\na=1\nb=x\ty\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("raw DEL in a value") << QByteArray("[G]\na=1\nb=x\x7fy\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("raw DEL in a key") << QByteArray("[G]\na=1\nb\x7f=2\nc=3\n") << de << QByteArray() << Changes() << 3 << 1;
    QTest::newRow("bracket in a key") << QByteArray("[G]\na=1\nb]=2\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("brackets in a value") << QByteArray("[G]\na=[1]\nb=2\n") << de << QByteArray() << Changes() << 2 << 1;
    QTest::newRow("UTF-8") << QByteArray("[G]\na=caf\xc3\xa9\nb\xc3\xa9=2\nc=3\n") << de << QByteArray() << Changes() << 3 << 1;
    QTest::newRow("broken UTF-8 value") << QByteArray("[G]\na=1\nb=\xc3(\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("broken UTF-8 key") << QByteArray("[G]\na=1\nb\xe0\x80=2\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("comment") << QByteArray("[G]\na=1\n# note\nb=2\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("blank line") << QByteArray("[G]\na=1\n\nb=2\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("blanks around =") << QByteArray("[G]\na=1\nb = 2\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("blank after the value") << QByteArray("[G]\na=1 \nb=2\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("blank before the key") << QByteArray("[G]\na=1\n b=2\nc=3\n") << de << QByteArray() << Changes() << 3 << 2;
    QTest::newRow("CRLF") << QByteArray("[G]\r\na=1\r\nb=2\r\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("locale tag") << QByteArray("[G]\na=1\na[de]=eins\nb=2\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("other locale") << QByteArray("[G]\na=1\na[fr]=un\nb=2\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("entry lock") << QByteArray("[G]\na=1\nb[$i]=2\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("group lock") << QByteArray("[G][$i]\na=1\nb=2\n[H]\nc=3\n") << de << QByteArray() << Changes() << 1 << 1;
    QTest::newRow("expansion") << QByteArray("[G]\na=1\nb[$e]=$HOME\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("deleted entry") << QByteArray("[G]\na=1\nb[$d]\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("same line twice") << QByteArray("[G]\na=1\na=1\nb=2\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("later line wins") << QByteArray("[G]\na=1\na=2\nb=3\n") << de << QByteArray() << Changes() << 1 << 1;
    QTest::newRow("long texts") << QByteArray("[G]\nabcdefghijklmnopqrst=0123456789012345678901234567890123456789\nb=2\n") << de << QByteArray() << Changes() << 2 << 1;
    QTest::newRow("tab at the end of a long value") << QByteArray("[G]\na=1\nb=0123456789012345678901234567890123\t5\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("bracket at the end of a long key") << QByteArray("[G]\na=1\nabcdefghijklmnopq]r=2\nc=3\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("nested groups") << QByteArray("[G]\na=1\n\n[G][H]\nb=2\n") << de << QByteArray() << Changes() << 2 << 2;
    QTest::newRow("changed key") << abc << de << QByteArray() << Changes{{G, "b", "x", dirty}} << 2 << 2;
    QTest::newRow("new key at the end") << abc << de << QByteArray() << Changes{{G, "d", "4", dirty}} << 3 << 1;
    QTest::newRow("new key in the middle") << abc << de << QByteArray() << Changes{{G, "bb", "4", dirty}} << 3 << 2;
    QTest::newRow("new key first") << abc << de << QByteArray() << Changes{{G, "0", "4", dirty}} << 3 << 1;
    QTest::newRow("new group") << abc << de << QByteArray() << Changes{{QStringLiteral("F"), "z", "4", dirty}} << 3 << 1;
    QTest::newRow("deleted key") << abc << de << QByteArray() << Changes{{G, "b", QByteArray(), dirty | EntryMap::EntryDeleted}} << 2 << 2;
    QTest::newRow("translation removed") << QByteArray("[G]\na=1\nb=2\nb[de]=zwei\nc=3\n") << de << QByteArray() << Changes{{G, "b", "x", dirty}} << 2 << 2;
    QTest::newRow("locked by the change") << abc << de << QByteArray() << Changes{{G, "b", "2", dirty | EntryMap::EntryImmutable}} << 2 << 2;
    QTest::newRow("default copies") << abc << de << QByteArray("[G]\nb=0\nd=4\n") << Changes() << 3 << 1;
    QTest::newRow("default copy put back") << abc << de << QByteArray("[G]\nb=0\n") << Changes{{G, "b", QByteArray(), {}, true}} << 2 << 2;
    QTest::newRow("group locked by the system file") << abc << de << QByteArray("[G][$i]\nb=0\n") << Changes() << 3 << 1;
    // clang-format on
}

void tst_IniWriter::linesAsTheyAre()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, defaults);
    QFETCH(Changes, changes);
    QFETCH(int, lines);
    QFETCH(int, pieces);

    IniParseContext context;
    context.locale = locale;
    context.options = ParseExpansions;
    EntryMap map;
    if (!defaults.isEmpty()) {
        QByteArray system = defaults;
        IniParseContext systemContext = context;
        systemContext.options |= ParseDefaults;
        parseIniData(system, QStringLiteral("system.ini"), map, systemContext);
    }
    // The picture of the file that its parse keeps, twice: each merge uses one up.
    QByteArray buffer = file;
    IniFileImage image;
    parseIniData(buffer, QStringLiteral("file.ini"), map, context, &image);
    QVERIFY(image.complete);
    QByteArray again = file;
    EntryMap unused = map;
    IniFileImage imageAgain;
    parseIniData(again, QStringLiteral("file.ini"), unused, context, &imageAgain);
    for (const Change &change : std::as_const(changes)) {
        if (change.revert)
            QVERIFY(map.revertEntry(change.group, change.key, change.options));
        else
            QVERIFY(map.setEntry(change.group, change.key, change.value, change.options));
    }
    const MergeRecords merged = recordsToMerge(map, false);

    // From the picture and from the file read again under the lock.
    for (const bool fromPicture : {true, false}) {
        IniFileRecords copied;
        IniFileRecords written;
        if (fromPicture) {
            image.takeRecords(copied);
            imageAgain.takeRecords(written);
        } else {
            IniParseContext merging = context;
            merging.merging = true;
            QByteArray first = file;
            QByteArray second = file;
            readIniRecords(first, QStringLiteral("file.ini"), merging, copied);
            readIniRecords(second, QStringLiteral("file.ini"), merging, written);
        }
        MergeStatistics statistics;
        const QByteArray result = writeMergedEntries(locale, copied, map, false, merged, {}, &statistics);
        const QByteArray expected = writeMergedEntries(locale, written, map, false, merged, NoLinesAsTheyAre);
        QCOMPARE(result, expected);
        QCOMPARE(statistics.linesAsTheyAre, qsizetype(lines));
        QCOMPARE(statistics.piecesAsTheyAre, qsizetype(pieces));
    }
}

// A merge handed to a sink piece by piece gives the bytes of the merge
// built in one buffer; a sink that fails gets nothing more.
void tst_IniWriter::piecesToASink()
{
    QByteArray file;
    for (int group = 0; group < 40; ++group) {
        file += "[Group" + QByteArray::number(group) + "]\n";
        for (int key = 0; key < 500; ++key) {
            file += "key" + QByteArray::number(key) + '=' + QByteArray(40 + key % 30, 'a' + char(key % 26));
            if (key % 17 == 0)
                file += "\\ttab";
            file += '\n';
        }
    }
    QVERIFY(file.size() > 3 * 256 * 1024);
    IniParseContext context;
    context.locale = "de";
    context.options = ParseExpansions;
    EntryMap map;
    QByteArray buffer = file;
    parseIniData(buffer, QStringLiteral("file.ini"), map, context);
    QVERIFY(map.setEntry(QStringLiteral("Group7"), "key250", "changed", EntryMap::EntryDirty));
    const MergeRecords merged = recordsToMerge(map, false);
    IniParseContext merging = context;
    merging.merging = true;

    const auto records = [&] {
        IniFileRecords records;
        QByteArray copy = file;
        readIniRecords(copy, QStringLiteral("file.ini"), merging, records);
        return records;
    };
    IniFileRecords whole = records();
    const QByteArray expected = writeMergedEntries("de", whole, map, false, merged);
    QByteArray collected;
    int pieces = 0;
    IniFileRecords streamed = records();
    QVERIFY(writeMergedEntries(
        [&](QByteArrayView piece) {
            collected += piece;
            ++pieces;
            return true;
        },
        "de", streamed, map, false, merged));
    QCOMPARE(collected, expected);
    QVERIFY(pieces > 1);

    int calls = 0;
    IniFileRecords failing = records();
    QVERIFY(!writeMergedEntries(
        [&](QByteArrayView) {
            ++calls;
            return false;
        },
        "de", failing, map, false, merged));
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(tst_IniWriter)
#include "tst_iniwriter.moc"
