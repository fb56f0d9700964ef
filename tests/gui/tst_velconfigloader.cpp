// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Skeletons built from XML schema documents.

#include <veltestutil.h>

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velconfigloader.h>
#include <velsharedconfig.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

namespace {
// Checks that a loader turns an XML schema into skeleton items with the right names, keys,
// defaults, bounds, choices and texts, and that their values travel to and from the configuration
// file. The usual path is a document in a byte array, a QBuffer around it, a loader built on the
// buffer, then queries on its items. Parsing and the first read both happen in the constructor, so
// settings a test wants to find must be in the file before that. A counter in the file name keeps
// tests and data rows apart. The last test takes a larger schema from disk through change, save
// and reload.
const QChar separator(0x1d);

// The pieces are inserted without XML escaping, so callers must pass text that is valid inside an
// attribute or element.
QByteArray entryDocument(const QByteArray &type, const QByteArray &defaultText)
{
    return "<settings><group name=\"G\"><entry name=\"Value\" type=\"" + type + "\"><default>" + defaultText
        + "</default></entry></group></settings>";
}

// Keeps the order of items(), so comparing with a list of names checks order and number as well as
// the names.
QStringList itemNames(const VelConfigLoader &loader)
{
    QStringList names;
    const QList<VelConfigSkeletonItem *> items = loader.items();
    for (const VelConfigSkeletonItem *item : items)
        names.append(item->name());
    return names;
}
} // namespace

class tst_VelConfigLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void defaults_data();
    void defaults();
    void valuesNotInterpreted();
    void namesAndKeys_data();
    void namesAndKeys();
    void skippedEntries_data();
    void skippedEntries();
    void bounds();
    void enumChoices_data();
    void enumChoices();
    void texts();
    void groups();
    void nestedBaseGroup();
    void distinctGroupKeyPairs();
    void sameNameInTwoGroups();
    void malformed_data();
    void malformed();
    void devices();
    void metaObject();
    void realisticSchema();

private:
    QString configName() const;
    QString configPath() const;

    int m_counter = 0;
};

void tst_VelConfigLoader::init()
{
    // Raised before each test function and each data row, so a file saved or prepared by one of
    // them is not read by the next.
    ++m_counter;
}

QString tst_VelConfigLoader::configName() const
{
    return QStringLiteral("loader%1rc").arg(m_counter);
}

// Gives the place on disk of the file that configName() stands for; tests use it to prepare
// settings or to look at the raw result.
QString tst_VelConfigLoader::configPath() const
{
    return VelTest::userConfigFile(configName());
}

void tst_VelConfigLoader::defaults_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("defaultText");
    QTest::addColumn<QVariant>("expected");

    // Blanks around the text are removed while the one between the words stays.
    QTest::newRow("string") << QByteArray("string") << QByteArray("  hello world ")
                            << QVariant(QStringLiteral("hello world"));
    // Has a capital letter in the type name too, which must not matter.
    QTest::newRow("string-missing") << QByteArray("String") << QByteArray() << QVariant(QString());
    QTest::newRow("password") << QByteArray("password") << QByteArray("secret") << QVariant(QStringLiteral("secret"));
    QTest::newRow("path") << QByteArray("path") << QByteArray("/tmp/x") << QVariant(QStringLiteral("/tmp/x"));
    // The text has no scheme, and the expected URL gets "http" as if a user had typed the address.
    QTest::newRow("url-user-input") << QByteArray("url") << QByteArray("example.org/a")
                                    << QVariant(QUrl(QStringLiteral("http://example.org/a")));
    // The word "true" counts in any case; the next row shows that "yes" does not count as true.
    QTest::newRow("bool-true") << QByteArray("bool") << QByteArray("TRUE") << QVariant(true);
    QTest::newRow("bool-yes-is-false") << QByteArray("bool") << QByteArray("yes") << QVariant(false);
    QTest::newRow("int") << QByteArray("int") << QByteArray("-42") << QVariant(-42);
    // The whole text has to be a number: "12abc" gives 0 and not 12.
    QTest::newRow("int-garbage") << QByteArray("int") << QByteArray("12abc") << QVariant(0);
    // 99999999999 is above 2147483647, the largest int, and gives 0 rather than being cut down to
    // the limit.
    QTest::newRow("int-too-big") << QByteArray("int") << QByteArray("99999999999") << QVariant(0);
    // 4000000000 does not fit an int but lies below the unsigned limit of 4294967295.
    QTest::newRow("uint") << QByteArray("uint") << QByteArray("4000000000") << QVariant(4000000000u);
    // A negative text gives 0 and does not wrap round to 4294967295.
    QTest::newRow("uint-negative") << QByteArray("uint") << QByteArray("-1") << QVariant(0u);
    QTest::newRow("longlong") << QByteArray("longlong") << QByteArray("-9000000000")
                              << QVariant(qlonglong(-9000000000LL));
    // Lies above the signed 64-bit limit of about 9.2e18 and below the unsigned one of about
    // 1.8e19, so parsing it as a signed number would fail.
    QTest::newRow("ulonglong") << QByteArray("ulonglong") << QByteArray("18000000000000000000")
                               << QVariant(qulonglong(18000000000000000000ULL));
    QTest::newRow("double") << QByteArray("double") << QByteArray("2.5") << QVariant(2.5);
    // A comma is not accepted as a decimal sign, so the text fails as a whole and gives 0.
    QTest::newRow("double-comma") << QByteArray("double") << QByteArray("2,5") << QVariant(0.0);
    QTest::newRow("color-hex") << QByteArray("color") << QByteArray("#ff0000") << QVariant(QColor(Qt::red));
    QTest::newRow("color-name") << QByteArray("color") << QByteArray("darkorange") << QVariant(QColor(255, 140, 0));
    // An unknown colour name gives an invalid colour; the entry itself is still created.
    QTest::newRow("color-unknown") << QByteArray("color") << QByteArray("nope") << QVariant(QColor());
    QTest::newRow("font") << QByteArray("font") << QByteArray("DejaVu Sans")
                          << QVariant(QFont(QStringLiteral("DejaVu Sans"), -1, -1, false));
    QTest::newRow("datetime") << QByteArray("datetime") << QByteArray("Tue Jan 2 03:04:05 2024")
                              << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    QTest::newRow("datetime-invalid") << QByteArray("datetime") << QByteArray("soon") << QVariant(QDateTime());
    QTest::newRow("point") << QByteArray("point") << QByteArray("3,-4") << QVariant(QPoint(3, -4));
    // An empty part keeps its place and counts as 0, and a third part is ignored, so "1,,2" is (1,
    // 0) and not (1, 2).
    QTest::newRow("point-empty-part") << QByteArray("point") << QByteArray("1,,2") << QVariant(QPoint(1, 0));
    // With fewer than two parts nothing is used, so the result is (0, 0) and not (5, 0).
    QTest::newRow("point-one-part") << QByteArray("point") << QByteArray("5") << QVariant(QPoint(0, 0));
    QTest::newRow("pointf") << QByteArray("pointf") << QByteArray("1.5,2.25") << QVariant(QPointF(1.5, 2.25));
    QTest::newRow("size") << QByteArray("size") << QByteArray("3,4") << QVariant(QSize(3, 4));
    // A missing size is -1 by -1, the invalid size, whereas a point without usable text is (0, 0).
    QTest::newRow("size-missing") << QByteArray("size") << QByteArray() << QVariant(QSize(-1, -1));
    QTest::newRow("sizef") << QByteArray("sizef") << QByteArray("1.5,2") << QVariant(QSizeF(1.5, 2));
    QTest::newRow("sizef-missing") << QByteArray("sizef") << QByteArray("1") << QVariant(QSizeF(-1, -1));
    // The four numbers are two corners, not a position and a size. QRect counts both corners as
    // inside, so this one is 10 wide and 19 high.
    QTest::newRow("rect-corners") << QByteArray("rect") << QByteArray("1,2,10,20")
                                  << QVariant(QRect(QPoint(1, 2), QPoint(10, 20)));
    QTest::newRow("rect-short") << QByteArray("rect") << QByteArray("1,2,3") << QVariant(QRect());
    // Corners again, but QRectF adds no extra unit: from (1, 2) to (4, 6) is 3 wide and 4 high.
    QTest::newRow("rectf-corners") << QByteArray("rectf") << QByteArray("1,2,4,6") << QVariant(QRectF(1, 2, 3, 4));
    QTest::newRow("rectf-short") << QByteArray("rectf") << QByteArray("1,2") << QVariant(QRectF());
    // Empty parts are dropped and blanks inside the list are kept, so "a , b,,c" gives "a ", " b"
    // and "c".
    QTest::newRow("stringlist") << QByteArray("stringlist") << QByteArray("a , b,,c")
                                << QVariant(
                                       QStringList{QStringLiteral("a "), QStringLiteral(" b"), QStringLiteral("c")});
    // The empty part disappears, but "x" stays in the list as 0: four parts become 1, 0, 3.
    QTest::newRow("intlist") << QByteArray("intlist") << QByteArray("1,,x,3")
                             << QVariant::fromValue(QList<int>{1, 0, 3});
}

void tst_VelConfigLoader::defaults()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, defaultText);
    QFETCH(QVariant, expected);

    QByteArray document = entryDocument(type, defaultText);
    // The buffer refers to the byte array instead of copying it, so the array has to outlive the
    // buffer.
    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);
    // The complete list is compared, so an entry that produced no item or more than one would fail
    // here.
    QCOMPARE(itemNames(loader), QStringList{QStringLiteral("Value")});
    VelConfigSkeletonItem *item = loader.findItemByName(QStringLiteral("Value"));
    QVERIFY(item);
    QCOMPARE(item->group(), QStringLiteral("G"));
    QCOMPARE(item->key(), QStringLiteral("Value"));
    // No settings file exists for this row, so the current value has to be the default from the
    // document.
    QCOMPARE(loader.property(QStringLiteral("Value")), expected);
    QCOMPARE(item->getDefault(), expected);
    QVERIFY(item->isDefault());
}

// Texts of the document are data: no expansion, no command, no entity from
// outside is ever resolved.
void tst_VelConfigLoader::valuesNotInterpreted()
{
    // Declares an entity that points at a local file, next to an entry whose text would mean
    // something to a shell.
    QByteArray document = "<?xml version=\"1.0\"?>\n"
                          "<!DOCTYPE settings [ <!ENTITY outside SYSTEM \"file:///etc/hostname\"> ]>\n"
                          "<settings><group name=\"G\">"
                          "<entry name=\"Command\" type=\"string\"><default>$(id) `id` ; rm -rf x</default></entry>"
                          "<entry name=\"Entity\" type=\"string\"><default>&outside;</default></entry>"
                          "</group></settings>";
    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);
    // The characters have to come through unchanged, with nothing run or expanded.
    QCOMPARE(loader.property(QStringLiteral("Command")), QVariant(QStringLiteral("$(id) `id` ; rm -rf x")));
    const QString entity = loader.property(QStringLiteral("Entity")).toString();
    // The reference must add no text. On failure the message shows what was read in its place.
    QVERIFY2(entity.isEmpty(), qPrintable(entity));
}

// Covers how name and key fill in for each other. Spaces are removed from the name in either case.
// A key written in the document keeps its inner spaces, while a key taken from the name has none.
void tst_VelConfigLoader::namesAndKeys_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");

    QTest::newRow("name-is-key") << QByteArray("<entry name=\"Width\" type=\"int\"/>") << "Width"
                                 << "Width";
    // With the name alone given, the key follows the name after its spaces are gone, so the file
    // entry is "FontSize".
    QTest::newRow("name-with-space") << QByteArray("<entry name=\"Font Size\" type=\"int\"/>") << "FontSize"
                                     << "FontSize";
    // The other way round, the key stays "My Key" in the file and only the derived name loses the
    // space.
    QTest::newRow("key-only-with-space") << QByteArray("<entry key=\"My Key\" type=\"int\"/>") << "MyKey"
                                         << "My Key";
    // Blanks at the ends are cut from both attributes, but the one inside "the key" remains.
    QTest::newRow("name-and-key") << QByteArray("<entry name=\" Trimmed \" key=\" the key \" type=\"string\"/>")
                                  << "Trimmed"
                                  << "the key";
    // Element names, attribute names and type names are matched without regard to case; the values
    // "Loud" and "LoudKey" keep theirs.
    QTest::newRow("capitals") << QByteArray("<ENTRY NAME=\"Loud\" KEY=\"LoudKey\" TYPE=\"INT\"></ENTRY>") << "Loud"
                              << "LoudKey";
    // An empty key is treated like an absent one.
    QTest::newRow("empty-key-uses-name") << QByteArray("<entry name=\"Plain\" key=\"\" type=\"bool\"/>") << "Plain"
                                         << "Plain";
    QTest::newRow("url-key-only") << QByteArray("<entry key=\"Home Page\" type=\"url\"/>") << "HomePage"
                                  << "Home Page";
    QTest::newRow("enum-name-only") << QByteArray("<entry name=\"Mode Choice\" type=\"enum\"/>") << "ModeChoice"
                                    << "ModeChoice";
    // XML sees "name" and "Name" as two different attributes, so the document is well formed. The
    // loader treats them as the same one, and the later value replaces the earlier.
    QTest::newRow("later-attribute-wins") << QByteArray("<entry name=\"A\" Name=\"B\" type=\"int\"/>") << "B"
                                          << "B";
}

void tst_VelConfigLoader::namesAndKeys()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, name);
    QFETCH(QString, key);

    QByteArray document = "<settings><group name=\"G\">" + entry + "</group></settings>";
    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);
    QCOMPARE(itemNames(loader), QStringList{name});
    // The item is looked up by its group and its final key, which must work even where key and
    // name differ.
    VelConfigSkeletonItem *item = loader.findItem(QStringLiteral("G"), key);
    QVERIFY(item);
    QCOMPARE(item->name(), name);
    QCOMPARE(item->key(), key);
    // Both ways of looking up have to lead to the same object, not to two equal ones.
    QCOMPARE(loader.findItemByName(name), item);
}

void tst_VelConfigLoader::skippedEntries_data()
{
    QTest::addColumn<QByteArray>("entry");

    // Without a name or a key there is nothing to file the item under, so the valid type and
    // default do not help.
    QTest::newRow("no-name-no-key") << QByteArray("<entry type=\"int\"><default>1</default></entry>");
    QTest::newRow("unknown-type") << QByteArray("<entry name=\"X\" type=\"complex\"/>");
    QTest::newRow("empty-type") << QByteArray("<entry name=\"X\" type=\"\"/>");
    QTest::newRow("no-type") << QByteArray("<entry name=\"X\"/>");
    // Unlike names and keys, the type is not trimmed, so " int" is an unknown type.
    QTest::newRow("type-with-blank") << QByteArray("<entry name=\"X\" type=\" int\"/>");
}

void tst_VelConfigLoader::skippedEntries()
{
    QFETCH(QByteArray, entry);

    // The good entry comes after the bad one, which shows that skipping does not end the parsing.
    QByteArray document =
        "<settings><group name=\"G\">" + entry + "<entry name=\"Kept\" type=\"int\"/></group></settings>";
    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);
    QCOMPARE(itemNames(loader), QStringList{QStringLiteral("Kept")});
}

void tst_VelConfigLoader::bounds()
{
    // "Limited" is stored as 15, above its maximum of 10, so that the effect of the bound can be
    // seen.
    QVERIFY(VelTest::writeFile(configPath(), "[G]\nLimited=15\nUnsigned=3\n"));
    QByteArray document = "<settings><group name=\"G\">"
                          "<entry name=\"Limited\" type=\"int\"><min>0</min><max>10</max></entry>"
                          "<entry name=\"Real\" type=\"double\"><min>0.5</min><max>3</max></entry>"
                          "<entry name=\"Unsigned\" type=\"uint\"><min>-1</min><max>100</max></entry>"
                          "<entry name=\"Long\" type=\"longlong\"><min> -5 </min></entry>"
                          "<entry name=\"Text\" type=\"string\"><min>1</min></entry>"
                          "</group></settings>";
    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);

    // Bounds come after the first read, so they apply from the next load.
    QCOMPARE(loader.property(QStringLiteral("Limited")), QVariant(15));
    VelConfigSkeletonItem *limited = loader.findItemByName(QStringLiteral("Limited"));
    QCOMPARE(limited->minValue(), QVariant(0));
    QCOMPARE(limited->maxValue(), QVariant(10));
    // A second load reads 15 again, now with the bounds in place, and limits it to 10.
    loader.load();
    QCOMPARE(loader.property(QStringLiteral("Limited")), QVariant(10));

    // Bounds take the entry's type: a double entry has fractional ones.
    VelConfigSkeletonItem *real = loader.findItemByName(QStringLiteral("Real"));
    QCOMPARE(real->minValue(), QVariant(0.5));
    QCOMPARE(real->maxValue(), QVariant(3.0));

    // A negative bound of an unsigned item is 0, not the largest value.
    VelConfigSkeletonItem *unsignedItem = loader.findItemByName(QStringLiteral("Unsigned"));
    QCOMPARE(unsignedItem->minValue(), QVariant(0u));
    // Taken as unsigned, -1 would be 4294967295, and the load above would have raised the stored 3
    // to it.
    QCOMPARE(loader.property(QStringLiteral("Unsigned")), QVariant(3u));

    // The blanks around -5 are ignored, and a minimum may stand without a maximum.
    QCOMPARE(loader.findItemByName(QStringLiteral("Long"))->minValue(), QVariant(qlonglong(-5)));
    // Strings have no bounds: the element is accepted and leaves no trace in the item.
    QVERIFY(!loader.findItemByName(QStringLiteral("Text"))->minValue().isValid());
}

// A default may be a number or the name of a choice, and the item's value is the zero-based
// position in either case. Text that matches nothing gives 0, the first choice.
void tst_VelConfigLoader::enumChoices_data()
{
    QTest::addColumn<QByteArray>("defaultText");
    QTest::addColumn<int>("expected");

    QTest::newRow("index") << QByteArray("1") << 1;
    // "Third" stands at position 2 when counting from 0.
    QTest::newRow("third-choice-name") << QByteArray("Third") << 2;
    // Choice names are compared with case, in contrast to element and type names.
    QTest::newRow("name-case-differs") << QByteArray("third") << 0;
    QTest::newRow("no-match") << QByteArray("Fourth") << 0;
    QTest::newRow("missing") << QByteArray() << 0;
}

void tst_VelConfigLoader::enumChoices()
{
    QFETCH(QByteArray, defaultText);
    QFETCH(int, expected);

    QByteArray document = "<settings><group name=\"G\"><entry name=\"Mode\" type=\"Enum\"><choices>"
                          "<choice name=\"First\"><label>One</label><whatsthis>The first</whatsthis></choice>"
                          "<choice name=\"Second\"/>"
                          "<choice name=\"Third\"><label> Three </label></choice>"
                          "</choices><default>"
        + defaultText + "</default></entry></group></settings>";
    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);
    // The lookup returns the base type, so the cast both gives access to the choices and checks
    // that "Enum" produced an enum item.
    auto *item = dynamic_cast<VelCoreConfigSkeleton::ItemEnum *>(loader.findItemByName(QStringLiteral("Mode")));
    QVERIFY(item);
    QCOMPARE(loader.property(QStringLiteral("Mode")), QVariant(expected));
    const QList<VelCoreConfigSkeleton::ItemEnum::Choice> choices = item->choices();
    QCOMPARE(choices.size(), 3);
    QCOMPARE(choices.at(0).name, QStringLiteral("First"));
    QCOMPARE(choices.at(0).label, QStringLiteral("One"));
    QCOMPARE(choices.at(0).whatsThis, QStringLiteral("The first"));
    // A choice without child elements still takes its place in the list, otherwise the positions
    // after it would shift.
    QCOMPARE(choices.at(1).name, QStringLiteral("Second"));
    QVERIFY(choices.at(1).label.isEmpty());
    QCOMPARE(choices.at(2).label, QStringLiteral("Three"));
    // The choice texts do not leak into the entry's own texts.
    QVERIFY(item->label().isEmpty());
    QVERIFY(item->whatsThis().isEmpty());
}

void tst_VelConfigLoader::texts()
{
    QByteArray document = "<settings><group name=\"G\">"
                          "<entry name=\"A\" type=\"int\"><label>\n  Label of A\n</label>"
                          "<whatsthis>Help <![CDATA[with <markup>]]></whatsthis></entry>"
                          "<label>Stray</label>"
                          "<entry name=\"B\" type=\"int\"/>"
                          "<entry name=\"C\" type=\"int\"/>"
                          "</group></settings>";
    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);
    // The line breaks and indentation around the label are layout of the document and are removed.
    QCOMPARE(loader.findItemByName(QStringLiteral("A"))->label(), QStringLiteral("Label of A"));
    // The CDATA section is joined to the plain text before it, and the angle brackets inside it
    // stay ordinary characters.
    QCOMPARE(loader.findItemByName(QStringLiteral("A"))->whatsThis(), QStringLiteral("Help with <markup>"));
    // Text elements between entries belong to the next entry.
    QCOMPARE(loader.findItemByName(QStringLiteral("B"))->label(), QStringLiteral("Stray"));
    // "B" used up the stray label, so it must not be carried on to the entry after it.
    QVERIFY(loader.findItemByName(QStringLiteral("C"))->label().isEmpty());
}

// Looks at how group elements become group names: entries before any group, blanks in a name, a
// group without a name, and a name used twice.
void tst_VelConfigLoader::groups()
{
    QByteArray document = "<settings>"
                          "<entry name=\"Before\" type=\"int\"/>"
                          "<group name=\"One\"><entry name=\"A\" type=\"int\"/></group>"
                          "<GROUP NAME=\" Two \"><entry name=\"B\" type=\"int\"/></GROUP>"
                          "<group><entry name=\"C\" type=\"int\"/></group>"
                          "<group name=\"One\"><entry name=\"D\" type=\"int\"/></group>"
                          "</settings>";
    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);
    // Lists named groups in document order. The repeated "One" appears twice, the unnamed group is
    // left out, and the blanks of " Two " stay, unlike those around entry names.
    QCOMPARE(loader.groupList(), (QStringList{QStringLiteral("One"), QStringLiteral(" Two "), QStringLiteral("One")}));
    QVERIFY(loader.hasGroup(QStringLiteral("One")));
    QVERIFY(loader.hasGroup(QStringLiteral(" Two ")));
    // Group names are matched exactly, so neither the trimmed form nor another case is found.
    QVERIFY(!loader.hasGroup(QStringLiteral("Two")));
    QVERIFY(!loader.hasGroup(QStringLiteral("one")));
    // An entry outside any group element gets the placeholder group "No Group", and the lookup
    // further down uses that name.
    QCOMPARE(loader.findItemByName(QStringLiteral("Before"))->group(), QStringLiteral("No Group"));
    QCOMPARE(loader.findItemByName(QStringLiteral("A"))->group(), QStringLiteral("One"));
    QCOMPARE(loader.findItemByName(QStringLiteral("B"))->group(), QStringLiteral(" Two "));
    // A group element without a name is not the same as no group element: the entry gets an empty
    // group name here.
    QCOMPARE(loader.findItemByName(QStringLiteral("C"))->group(), QString());
    QCOMPARE(loader.findItemByName(QStringLiteral("D"))->group(), QStringLiteral("One"));
    QCOMPARE(loader.findItem(QStringLiteral("No Group"), QStringLiteral("Before")),
             loader.findItemByName(QStringLiteral("Before")));
    // The key exists, but in another group, so the pair must not match.
    QVERIFY(!loader.findItem(QStringLiteral("One"), QStringLiteral("B")));
}

void tst_VelConfigLoader::nestedBaseGroup()
{
    // The setting sits three levels deep, which tells a nested group apart from a top-level group
    // called "G".
    QVERIFY(VelTest::writeFile(configPath(), QByteArray("[A][B][G]\nSize=7\n")));
    VelConfig config(configName(), VelConfig::SimpleConfig);
    VelConfigGroup groupA(&config, QStringLiteral("A"));
    const VelConfigGroup groupB = groupA.group(QStringLiteral("B"));

    QByteArray document = "<settings><group name=\"G\"><entry name=\"Size\" type=\"int\"/></group>"
                          "<group><entry name=\"Top\" type=\"int\"/></group></settings>";
    QBuffer buffer(&document);
    // The loader is built on a group handle, so group names in the document are taken relative to
    // A and B.
    VelConfigLoader loader(groupB, &buffer);
    // Nested names are joined with the separator character. hasGroup() answers to the short name
    // used in the document, whereas items and findItem() use this full path.
    const QString full = QStringLiteral("A") + separator + QStringLiteral("B") + separator + QStringLiteral("G");
    QVERIFY(loader.hasGroup(QStringLiteral("G")));
    QVERIFY(!loader.hasGroup(full));
    VelConfigSkeletonItem *item = loader.findItem(full, QStringLiteral("Size"));
    QVERIFY(item);
    QCOMPARE(item->group(), full);
    QVERIFY(!loader.findItem(QStringLiteral("G"), QStringLiteral("Size")));
    // The value 7 comes from the nested group of the prepared file, so the path is used for
    // reading and not merely for naming.
    QCOMPARE(loader.property(QStringLiteral("Size")), QVariant(7));
    // An unnamed group element stands for the base group itself.
    QCOMPARE(loader.findItemByName(QStringLiteral("Top"))->group(),
             QStringLiteral("A") + separator + QStringLiteral("B"));

    loader.findItemByName(QStringLiteral("Size"))->setProperty(9);
    // Saving has to go back to the nested header; the check on the raw file below would miss the
    // entry under a plain [G].
    QVERIFY(loader.save());
    QVERIFY(VelTest::readFile(configPath()).contains("[A][B][G]\nSize=9\n"));
}

// Group "ab" with key "c" and group "a" with key "bc" are different entries.
void tst_VelConfigLoader::distinctGroupKeyPairs()
{
    QByteArray document =
        "<settings>"
        "<group name=\"ab\"><entry name=\"First\" key=\"c\" type=\"int\"><default>1</default></entry></group>"
        "<group name=\"a\"><entry name=\"Second\" key=\"bc\" type=\"int\"><default>2</default></entry></group>"
        "</settings>";
    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);
    VelConfigSkeletonItem *first = loader.findItem(QStringLiteral("ab"), QStringLiteral("c"));
    VelConfigSkeletonItem *second = loader.findItem(QStringLiteral("a"), QStringLiteral("bc"));
    QVERIFY(first);
    QVERIFY(second);
    QCOMPARE(first->name(), QStringLiteral("First"));
    QCOMPARE(second->name(), QStringLiteral("Second"));
    // Both pairs read "abc" when simply joined. These two other ways to split the same letters
    // must find nothing, which a lookup on the joined text would not guarantee.
    QVERIFY(!loader.findItem(QStringLiteral("abc"), QString()));
    QVERIFY(!loader.findItem(QStringLiteral(""), QStringLiteral("abc")));
}

// Lookup by group and key returns the item of that group even when the
// skeleton's name lookup only knows the last item of that name.
void tst_VelConfigLoader::sameNameInTwoGroups()
{
    // Different values in the two groups show whether an item reads from its own group.
    QVERIFY(VelTest::writeFile(configPath(), "[Left]\nWidth=3\n[Right]\nWidth=4\n"));
    QByteArray document = "<settings>"
                          "<group name=\"Left\"><entry name=\"Width\" type=\"int\"/></group>"
                          "<group name=\"Right\"><entry name=\"Width\" type=\"int\"/></group>"
                          "</settings>";
    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);
    VelConfigSkeletonItem *left = loader.findItem(QStringLiteral("Left"), QStringLiteral("Width"));
    VelConfigSkeletonItem *right = loader.findItem(QStringLiteral("Right"), QStringLiteral("Width"));
    QVERIFY(left);
    QVERIFY(right);
    QCOMPARE(left->group(), QStringLiteral("Left"));
    QCOMPARE(left->property(), QVariant(3));
    QCOMPARE(right->group(), QStringLiteral("Right"));
    QCOMPARE(right->property(), QVariant(4));

    // A removed item is not found any more.
    loader.removeItem(QStringLiteral("Width"));
    // Removal goes by name, and the name stands for the item added last, the one in "Right". The
    // lookup by group and key has to forget it too, or it would return an item that is no longer
    // in the skeleton.
    QVERIFY(!loader.findItem(QStringLiteral("Right"), QStringLiteral("Width")));
}

// The rule behind these rows is that entries completed before the first XML error are kept and
// everything from the error on is dropped.
void tst_VelConfigLoader::malformed_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("not-xml") << QByteArray("this is { not } xml") << QStringList();
    // The start tag of "B" never ends, so that entry is not complete and only "A" counts.
    QTest::newRow("truncated-after-entry")
        << QByteArray("<settings><group name=\"G\"><entry name=\"A\" type=\"int\"/><entry name=\"B\" type=\"int\"")
        << QStringList{QStringLiteral("A")};
    // The missing end of the root element is noticed after "A" was read in full.
    QTest::newRow("unclosed-root") << QByteArray("<settings><entry name=\"A\" type=\"int\"/>")
                                   << QStringList{QStringLiteral("A")};
    // "B" has valid attributes, but its end tag does not match, so the entry is never finished;
    // "C" lies behind the error.
    QTest::newRow("mismatched-tag") << QByteArray(
        "<settings><entry name=\"A\" type=\"int\"></entry><entry name=\"B\" type=\"int\"></settings>"
        "<entry name=\"C\" type=\"int\"/>")
                                    << QStringList{QStringLiteral("A")};
    // The same attribute name in the same spelling breaks the XML rules, so no item results, in
    // contrast to the "name" and "Name" pair tested earlier.
    QTest::newRow("duplicate-attribute") << QByteArray(
        "<settings><entry name=\"A\" name=\"B\" type=\"int\"/></settings>")
                                         << QStringList();
    QTest::newRow("undeclared-entity") << QByteArray("<settings><entry name=\"A\" type=\"int\"/><entry name=\"B\" "
                                                     "type=\"string\"><default>&nope;</default></entry></settings>")
                                       << QStringList{QStringLiteral("A")};
    // A document may have one root element, so the second one is an error and "B" is not read.
    QTest::newRow("two-roots") << QByteArray(
        "<a><entry name=\"A\" type=\"int\"/></a><b><entry name=\"B\" type=\"int\"/></b>")
                               << QStringList{QStringLiteral("A")};
    // Each entity repeats the one before it many times, so "e" would grow to a huge text. The XML
    // reader limits such expansion and reports an error, which ends the parsing inside "B".
    QTest::newRow("entity-expansion-bomb") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
        "<s><entry name=\"A\" type=\"int\"/><entry name=\"B\" type=\"string\"><default>&e;</default></entry></s>")
                                           << QStringList{QStringLiteral("A")};
}

void tst_VelConfigLoader::malformed()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, names);

    QBuffer buffer(&document);
    VelConfigLoader loader(configName(), &buffer);
    QCOMPARE(itemNames(loader), names);
}

void tst_VelConfigLoader::devices()
{
    {
        // Without a device the loader is simply empty; no warning is announced here, unlike in the
        // next two cases.
        VelConfigLoader loader(configName(), nullptr);
        QVERIFY(loader.items().isEmpty());
        QVERIFY(loader.groupList().isEmpty());
        // An unknown name gives an invalid variant, so callers can tell it from an entry with an
        // empty value.
        QVERIFY(!loader.property(QStringLiteral("Anything")).isValid());
    }
    {
        QFile missing(QStringLiteral("/nonexistent/schema.xml"));
        // Has to be registered before the constructor, because the device is opened there.
        QTest::ignoreMessage(QtWarningMsg, "Impossible to open device");
        VelConfigLoader loader(configName(), &missing);
        QVERIFY(loader.items().isEmpty());
        QVERIFY(loader.groupList().isEmpty());
    }
    {
        QByteArray data;
        QBuffer writeOnly(&data);
        // The device is open already, but not for reading, so it is handled like one that cannot
        // be opened.
        QVERIFY(writeOnly.open(QIODevice::WriteOnly));
        QTest::ignoreMessage(QtWarningMsg, "Impossible to open device");
        VelConfigLoader loader(configName(), &writeOnly);
        QVERIFY(loader.items().isEmpty());
    }
    {
        // A device the caller opened for reading is read as it is.
        QByteArray document = entryDocument("int", "3");
        QBuffer buffer(&document);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // Uses the constructor that takes a shared configuration instead of a file name; parsing
        // works the same way.
        VelConfigLoader loader(VelSharedConfig::openConfig(configName()), &buffer);
        QCOMPARE(loader.property(QStringLiteral("Value")), QVariant(3));
        // The caller opened the device, so it stays open after the loader has read it.
        QVERIFY(buffer.isOpen());
    }
}

void tst_VelConfigLoader::metaObject()
{
    VelConfigLoader loader(configName(), nullptr);
    // The loader reports the meta-object of its base class, so code that inspects it sees a plain
    // VelConfigSkeleton.
    QCOMPARE(loader.metaObject(), &VelConfigSkeleton::staticMetaObject);
    // Saving with no items has to count as success.
    QVERIFY(loader.save());
}

// Takes a schema file through the whole cycle: parse, check defaults, change values, save, and
// read the file back with a second loader.
void tst_VelConfigLoader::realisticSchema()
{
    QFile schema(QStringLiteral(VELCONFIG_TEST_DATA_DIR "/schema/mailclient.xml"));
    VelConfigLoader loader(configName(), &schema);
    QCOMPARE(loader.items().size(), 34);
    // The loader opened this file itself, so it closes it again; compare the buffer in devices(),
    // which the caller had opened.
    QVERIFY(!schema.isOpen());
    QCOMPARE(loader.groupList(),
             (QStringList{QStringLiteral("General"), QStringLiteral("Accounts"), QStringLiteral("Appearance"),
                          QStringLiteral("Window")}));
    // No settings file exists yet, so nothing may differ from the schema at this point.
    QVERIFY(loader.isDefaults());
    QVERIFY(!loader.findItemByName(QStringLiteral("UnusedSetting")));

    QCOMPARE(loader.property(QStringLiteral("UserName")), QVariant(QStringLiteral("Anna Example")));
    // A line break inside a default is kept; trimming applies to the ends.
    QCOMPARE(loader.property(QStringLiteral("Signature")), QVariant(QStringLiteral("-- \nSent with care")));
    QCOMPARE(loader.property(QStringLiteral("ShowTrayIcon")), QVariant(true));
    // The value is above 4294967295, so it would not survive a 32-bit step on the way.
    QCOMPARE(loader.property(QStringLiteral("QuotaBytes")), QVariant(qulonglong(10737418240ULL)));
    QCOMPARE(loader.property(QStringLiteral("Language")), QVariant(2));
    QCOMPARE(loader.property(QStringLiteral("Encryption")), QVariant(2));
    QCOMPARE(loader.property(QStringLiteral("ServerUrl")), QVariant(QUrl(QStringLiteral("http://imap.example.org"))));
    QCOMPARE(loader.property(QStringLiteral("FlaggedColor")), QVariant(QColor(255, 140, 0)));
    QVERIFY(!loader.property(QStringLiteral("QuoteColor")).value<QColor>().isValid());
    QCOMPARE(loader.property(QStringLiteral("ColumnWidths")), QVariant::fromValue(QList<int>{200, 80, 120}));
    // Position and size, as the constructor takes them here; the matching lower right corner is
    // (809, 619).
    QCOMPARE(loader.property(QStringLiteral("Geometry")), QVariant(QRect(10, 20, 800, 600)));
    QCOMPARE(loader.property(QStringLiteral("MaximizedState")), QVariant(true));
    // The key in the file is "check_interval" while the item is called "CheckInterval", so this
    // lookup has to go by the key.
    VelConfigSkeletonItem *interval = loader.findItem(QStringLiteral("General"), QStringLiteral("check_interval"));
    QVERIFY(interval);
    QCOMPARE(interval->name(), QStringLiteral("CheckInterval"));
    QCOMPARE(interval->label(), QStringLiteral("Check for new mail every (minutes)"));
    QCOMPARE(interval->maxValue(), QVariant(1440));
    QCOMPARE(loader.findItemByName(QStringLiteral("UserName"))->whatsThis(),
             QStringLiteral("The name shown as the sender of new messages."));

    // Change a value of every kind, save, and read it back with a fresh loader.
    const QHash<QString, QVariant> changes{
        {QStringLiteral("UserName"), QStringLiteral("Bernd")},
        {QStringLiteral("StartMinimized"), true},
        {QStringLiteral("CheckInterval"), 15},
        {QStringLiteral("MaxMessageSize"), 4096u},
        {QStringLiteral("ArchiveAge"), qlonglong(-1)},
        {QStringLiteral("QuotaBytes"), qulonglong(1)},
        {QStringLiteral("Zoom"), 2.5},
        {QStringLiteral("LastSync"), QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10))},
        {QStringLiteral("Language"), 1},
        {QStringLiteral("AccountNames"), QStringList{QStringLiteral("Only, one")}},
        {QStringLiteral("ServerUrl"), QUrl(QStringLiteral("imaps://mail.example.org:993"))},
        {QStringLiteral("Password"), QStringLiteral("s3cr3t")},
        {QStringLiteral("Ports"), QVariant::fromValue(QList<int>{1, 2})},
        {QStringLiteral("UnreadColor"), QColor(1, 2, 3, 4)},
        {QStringLiteral("MessageFont"), QFont(QStringLiteral("DejaVu Serif"), 12)},
        {QStringLiteral("FontSize"), 14},
        {QStringLiteral("Position"), QPoint(-5, 6)},
        {QStringLiteral("PositionF"), QPointF(0.5, 0.25)},
        {QStringLiteral("WindowSize"), QSize(1024, 768)},
        {QStringLiteral("SplitterSize"), QSizeF(0.5, 0.5)},
        {QStringLiteral("Geometry"), QRect(1, 2, 3, 4)},
        {QStringLiteral("PreviewArea"), QRectF(0.5, 0, 0.5, 1)},
        {QStringLiteral("MaximizedState"), false},
    };
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        VelConfigSkeletonItem *item = loader.findItemByName(it.key());
        // Tests the pointer before its use below and names the missing item if the schema no
        // longer has it.
        QVERIFY2(item, qPrintable(it.key()));
        item->setProperty(it.value());
    }
    // setProperty() changes the item in memory, so at this point the skeleton differs from the
    // file.
    QVERIFY(loader.isSaveNeeded());
    QVERIFY(loader.save());
    const QByteArray file = VelTest::readFile(configPath());
    // The raw file is searched for keys, not item names: "MaximizedState" appears there as
    // "Maximized State".
    QVERIFY(file.contains("check_interval=15\n"));
    QVERIFY(file.contains("Maximized State=false\n"));
    QVERIFY(file.contains("UnreadColor=1,2,3,4\n"));
    // The password must not stand in the file as plain text, although the comparison below expects
    // it back unchanged.
    QVERIFY(!file.contains("s3cr3t"));

    QFile again(QStringLiteral(VELCONFIG_TEST_DATA_DIR "/schema/mailclient.xml"));
    // A new loader has none of the changed items, so its values come from the schema's defaults or
    // from what was saved.
    VelConfigLoader reloaded(VelSharedConfig::openConfig(configName()), &again);
    // Among the values are awkward ones, such as a list with the single element "Only, one", which
    // must not be split at its comma.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        QCOMPARE(reloaded.property(it.key()), it.value());
    // The changes made above must also count as departures from the defaults after the reload.
    QVERIFY(!reloaded.isDefaults());
}

VELTEST_ISOLATED_GUI_MAIN(tst_VelConfigLoader)
#include "tst_velconfigloader.moc"
