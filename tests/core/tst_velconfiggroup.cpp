// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velsharedconfig.h>

#include "veltestutil.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The group handle: names and nesting, string reads and writes, listing,
// copying, reparenting and moving.
class tst_VelConfigGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once, before the first test function.
    void initTestCase();
    // Qt Test runs this slot before each test function and again before each data row, so files
    // written by one row are not there for the next.
    void init();

    void defaultGroup();
    void nestedGroupsUseSeparator();
    void groupListListsSubgroupOnce();
    void groupOfDefaultGroupIsTopLevel();
    void parentOfGroups();
    void emptyAbsentAndDeletedValues();
    // Qt Test treats a slot ending in _data as the table for the function of the same name. It is
    // called to fill the rows and does not count as a test itself.
    void stringReadsAndWritesRoundTrip_data();
    void stringReadsAndWritesRoundTrip();
    void leadingFeffNamesAGroupOfItsOwn();
    void leadingFeffReadsBack_data();
    void leadingFeffReadsBack();
    void randomTextRoundTrip();
    void keyListSortedWithoutDuplicates();
    void nonPersistentWriteIsNotSynced();
    void constHandleDoesNotSync();
    void immutableGroupRefusesWrites();
    void sharedHandleKeepsConfigAlive();
    void copyToGroupOfOtherConfig_data();
    void copyToGroupOfOtherConfig();
    void copyToConfigUsesSameName();
    void copyIntoOwnSubgroup();
    void reparentMovesEntries();
    void reparentBelowItselfIsRefused_data();
    void reparentBelowItselfIsRefused();
    void reparentToCurrentPlaceIsNoOp();
    void reparentIntoEnclosingGroupKeepsSubgroups();
    void moveValuesSkipsGlobalAndAbsentKeys();
    void deleteGroupRemovesSubgroups();
    void defaultsFromCascade();
    void globalWriteGoesToGlobalFile();

private:
    // Builds a name inside the current temporary directory without creating the file. It needs the
    // m_dir set up by init(). Two configurations opened with the same name in one test therefore
    // share one file, which is how the tests check what reached the disk.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Returns the flat internal name of a nested group, for checks through entryMap() that bypass
    // the group handle.
    static QString nested(std::initializer_list<const char *> names);

    // Owns the directory of the running test. Replacing the pointer destroys the previous
    // QTemporaryDir, which removes its directory and files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Joins the names with U+001D, the character that separates the levels of a group name. For
// example, {"A", "B"} gives "A", U+001D, "B", the name under which the entries of subgroup B of A
// are stored.
QString tst_VelConfigGroup::nested(std::initializer_list<const char *> names)
{
    QStringList parts;
    for (const char *name : names)
        parts << QString::fromUtf8(name);
    return parts.join(QChar(0x1D));
}

// Has to come before any configuration is opened, because defaultsFromCascade() and
// globalWriteGoesToGlobalFile() write below the standard configuration locations and not into
// m_dir.
void tst_VelConfigGroup::initTestCase()
{
    VelTest::isolateHome();
}

void tst_VelConfigGroup::init()
{
    // The new directory is created before the assignment deletes the old one, so the two tests
    // cannot end up with the same path.
    m_dir = std::make_unique<QTemporaryDir>();
    // When this check fails, Qt Test does not run the test function, so no test works with an
    // unusable directory.
    QVERIFY(m_dir->isValid());
}

void tst_VelConfigGroup::defaultGroup()
{
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    // A null name selects the group of the entries that stand outside any named group. The handle
    // reports it as "<default>", and entryMap() accepts that same name below.
    VelConfigGroup group = config.group(QString());
    QVERIFY(group.isValid());
    QCOMPARE(group.name(), QStringLiteral("<default>"));
    group.writeEntry("b", "2");
    group.writeEntry("a", "1");
    // The keys were written as b, then a. The list comes back sorted, not in the order of writing.
    QCOMPARE(group.keyList(), QStringList({"a", "b"}));
    QCOMPARE(config.entryMap(QStringLiteral("<default>")).value("a"), QStringLiteral("1"));
    QVERIFY(!VelConfigGroup().isValid());
}

void tst_VelConfigGroup::nestedGroupsUseSeparator()
{
    {
        // The inner scope ends the first configuration before the file is opened again, so the
        // final check can get the value only from the file.
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup a = config.group(QStringLiteral("A"));
        VelConfigGroup b = a.group(QStringLiteral("B"));
        QCOMPARE(b.name(), QStringLiteral("B"));
        b.writeEntry("key", QStringLiteral("value"));
        QCOMPARE(config.entryMap(nested({"A", "B"})).value("key"), QStringLiteral("value"));
        // The entry of B is stored under the joined name, so A has no entries of its own. A still
        // reports B as a subgroup, which shows that hasGroup() does not depend on entries in the
        // parent.
        QVERIFY(config.entryMap(QStringLiteral("A")).isEmpty());
        QVERIFY(a.hasGroup(QStringLiteral("B")));
        QVERIFY(b.exists());
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    QCOMPARE(reread.group(QStringLiteral("A")).group(QStringLiteral("B")).readEntry("key", QString()),
             QStringLiteral("value"));
}

void tst_VelConfigGroup::groupListListsSubgroupOnce()
{
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup a = config.group(QStringLiteral("A"));
    VelConfigGroup b = a.group(QStringLiteral("B"));
    // B gets two entries and a subgroup with a third. A list built from entries without removing
    // duplicates would name B up to three times.
    b.writeEntry("one", 1);
    b.writeEntry("two", 2);
    b.group(QStringLiteral("C")).writeEntry("three", 3);
    // Only direct children are listed, by their name relative to the handle: C appears under B and
    // not under A.
    QCOMPARE(a.groupList(), QStringList({"B"}));
    QCOMPARE(b.groupList(), QStringList({"C"}));

    // Removing the last entry of C makes C vanish from the list of B, while B stays listed under A
    // because it still has entries of its own.
    b.group(QStringLiteral("C")).deleteEntry("three");
    QCOMPARE(b.groupList(), QStringList());
    QCOMPARE(a.groupList(), QStringList({"B"}));
    b.deleteEntry("one");
    b.deleteEntry("two");
    // With "one", "two" and the entry of C all deleted, nothing is left below A, so a group whose
    // entries are all deleted counts as absent here.
    QCOMPARE(a.groupList(), QStringList());
}

void tst_VelConfigGroup::groupOfDefaultGroupIsTopLevel()
{
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    // The default group adds no level to the name. The result is the plain top-level group "Top",
    // not a group nested below "<default>".
    VelConfigGroup top = config.group(QString()).group(QStringLiteral("Top"));
    top.writeEntry("k", "v");
    QCOMPARE(config.entryMap(QStringLiteral("Top")).value("k"), QStringLiteral("v"));
    QVERIFY(config.groupList().contains(QStringLiteral("Top")));
}

void tst_VelConfigGroup::parentOfGroups()
{
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup a = config.group(QStringLiteral("A"));
    VelConfigGroup b = a.group(QStringLiteral("B"));
    QCOMPARE(b.parent().name(), QStringLiteral("A"));
    QCOMPARE(a.parent().name(), QStringLiteral("<default>"));
    // The chain of parents ends at the default group, which is its own parent. Code that walks
    // upwards must stop on that name, since it will not meet an invalid handle.
    QCOMPARE(a.parent().parent().name(), QStringLiteral("<default>"));

    // The parent handle writes where the group lives.
    b.parent().writeEntry("k", "v");
    QCOMPARE(a.readEntry("k", QString()), QStringLiteral("v"));
}

void tst_VelConfigGroup::emptyAbsentAndDeletedValues()
{
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("G"));
    QCOMPARE(group.readEntry("k", QStringLiteral("def")), QStringLiteral("def"));
    QVERIFY(!group.hasKey("k"));

    // Writing a null string stores an empty value. The key then exists, so a read must return that
    // empty value and not the default "def".
    group.writeEntry("k", QString());
    QVERIFY(group.hasKey("k"));
    const QString empty = group.readEntry("k", QStringLiteral("def"));
    QVERIFY(empty.isEmpty());
    // An empty value reads back as an empty string that is not null, so callers can tell it from a
    // null default returned for an absent key.
    QVERIFY(!empty.isNull());

    group.deleteEntry("k");
    QVERIFY(!group.hasKey("k"));
    QCOMPARE(group.readEntry("k", QStringLiteral("def")), QStringLiteral("def"));
    // The default given as a plain char string is decoded as UTF-8. The accented letter would come
    // out wrong if it were taken as Latin-1.
    QCOMPARE(group.readEntry("k", "utf8 défaut"), QStringLiteral("utf8 défaut"));

    // A null byte array is an empty value, not a deletion.
    group.writeEntry("bytes", QByteArray());
    QVERIFY(group.hasKey("bytes"));
    // QString compares null and empty as equal, so this shows that the default was not used but
    // says nothing about the result being null.
    QCOMPARE(group.readEntry("bytes", QStringLiteral("def")), QString());
}

void tst_VelConfigGroup::stringReadsAndWritesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ascii") << QStringLiteral("hello world");
    // The last character lies beyond U+FFFF, so it takes two UTF-16 units in the QString and four
    // bytes in UTF-8.
    QTest::newRow("non-ascii") << QStringLiteral("Grüße, 日本語 \U0001F600");
    // Brackets and the equals sign are part of the file syntax and the backslash starts escapes,
    // so the value has to survive next to them unchanged.
    QTest::newRow("separators") << QStringLiteral("a,b;c\\d=e[f]");
    // Blanks at the start and end would be lost if the value were written as it stands and trimmed
    // on reading.
    QTest::newRow("blanks") << QStringLiteral("  padded  ");
    QTest::newRow("control") << QStringLiteral("line1\nline2\ttab\r");
    // The entry is written without an expansion flag, so the dollar signs are plain text: $HOME
    // must not be replaced and $$ must not shrink to one sign.
    QTest::newRow("dollar") << QStringLiteral("$HOME and $$");
    // 100000 letters plus "end" make 100003 characters. The different ending reveals a value that
    // was cut short.
    QTest::newRow("very-long") << QString(100000, QLatin1Char('x')) + QStringLiteral("end");
}

void tst_VelConfigGroup::stringReadsAndWritesRoundTrip()
{
    QFETCH(QString, value);
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        config.group(QStringLiteral("G")).writeEntry("k", value);
        // The same value also goes under a Cyrillic key through the QString overload, while "k"
        // uses the char string overload.
        config.group(QStringLiteral("G")).writeEntry(QStringLiteral("ключ"), value);
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    const VelConfigGroup group = reread.group(QStringLiteral("G"));
    QCOMPARE(group.readEntry("k", QString()), value);
    QCOMPARE(group.readEntry(QStringLiteral("ключ"), QString()), value);
    // No localized value exists for this key, so the untranslated read has to agree with the
    // normal one.
    QCOMPARE(group.readEntryUntranslated("k", QString()), value);
}

namespace {
// One UTF-16 unit in memory, stored in the file as the three UTF-8 bytes EF BB BF. The expected
// file contents below spell out those bytes.
const QChar feff(0xFEFF);
}

void tst_VelConfigGroup::leadingFeffNamesAGroupOfItsOwn()
{
    // U+FEFF is text in a configuration, not a byte-order mark: "[G]" and
    // "[<U+FEFF>G]" are two groups, and a later write keeps both.
    const QByteArray original = "[G]\na=1\n\n[\xEF\xBB\xBFG]\nb=2\n";
    QVERIFY(VelTest::writeFile(path("rc"), original));
    const QString marked = feff + QStringLiteral("G");
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        QStringList groups = config.groupList();
        // Sorting here keeps the comparison independent of the order in which groupList() returns
        // the names.
        groups.sort();
        QCOMPARE(groups, (QStringList{QStringLiteral("G"), marked}));
        QCOMPARE(config.group(QStringLiteral("G")).keyList(), QStringList{QStringLiteral("a")});
        QCOMPARE(config.group(marked).keyList(), QStringList{QStringLiteral("b")});
        QCOMPARE(config.group(marked).readEntry("b", QString()), QStringLiteral("2"));
        // The write to a third group makes the configuration dirty, so sync() has to write the
        // file anew, including both look-alike groups it had read.
        config.group(QStringLiteral("Other")).writeEntry("k", QStringLiteral("v"));
        QVERIFY(config.sync());
    }
    // Groups are sorted by their UTF-16 names: U+FEFF comes after "O".
    QCOMPARE(VelTest::readFile(path("rc")), QByteArray("[G]\na=1\n\n[Other]\nk=v\n\n[\xEF\xBB\xBFG]\nb=2\n"));
}

void tst_VelConfigGroup::leadingFeffReadsBack_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QString g = QStringLiteral("G");
    const QString k = QStringLiteral("k");
    QTest::newRow("value") << g << k << feff + QStringLiteral("v");
    // The value consists of the mark alone. If the mark were dropped, an empty value would remain.
    QTest::newRow("value-only-feff") << g << k << QString(feff);
    QTest::newRow("value-two-feff") << g << k << feff + feff + QStringLiteral("v");
    QTest::newRow("key") << g << feff + QStringLiteral("k") << QStringLiteral("v");
    QTest::newRow("group") << feff + QStringLiteral("G") << k << QStringLiteral("v");
    // Here the mark starts the second level of the name, so it stands in the middle of the joined
    // group name and not at its start.
    QTest::newRow("subgroup") << QStringLiteral("G") + QChar(0x1D) + feff + QStringLiteral("S") << k
                              << QStringLiteral("v");
    QTest::newRow("all-three") << feff + QStringLiteral("G") << feff + QStringLiteral("k")
                               << feff + QStringLiteral("v");
}

void tst_VelConfigGroup::leadingFeffReadsBack()
{
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, value);
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        config.group(group).writeEntry(key, value);
        // The list form takes its own path through writing and reading, so a leading mark is
        // checked in the list elements as well.
        config.group(group).writeEntry(key + QStringLiteral("-list"), QStringList{value, value});
        // A look-alike next to it must stay apart.
        config.group(QStringLiteral("G")).writeEntry("plain", QStringLiteral("p"));
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    const VelConfigGroup handle = reread.group(group);
    QCOMPARE(handle.readEntry(key, QString()), value);
    // The QVariant overload converts the stored text according to the type of the default, here a
    // string, and must keep the mark too.
    QCOMPARE(handle.readEntry(key, QVariant(QString())).toString(), value);
    QCOMPARE(handle.readEntry(key + QStringLiteral("-list"), QStringList()), (QStringList{value, value}));
    QVERIFY(handle.keyList().contains(key));
    QCOMPARE(reread.entryMap(group).value(key), value);
    // Takes the part before the first separator. For "G", U+001D, U+FEFF "S" this gives "G"; a
    // name without a separator comes back whole.
    const QString top = group.section(QChar(0x1D), 0, 0);
    QVERIFY2(reread.groupList().contains(top), qPrintable(reread.groupList().join(QLatin1Char('|'))));
    // The subgroup row alone contains a separator. The rest after the first separator, U+FEFF "S",
    // must be listed by the parent under that relative name.
    if (group.contains(QChar(0x1D)))
        QVERIFY(reread.group(top).groupList().contains(group.section(QChar(0x1D), 1)));
    QCOMPARE(reread.group(QStringLiteral("G")).readEntry("plain", QString()), QStringLiteral("p"));
}

void tst_VelConfigGroup::randomTextRoundTrip()
{
    // Random groups, keys and values, many of them starting with U+FEFF,
    // written through the group handle and read back by a fresh
    // configuration: every text reads back as written.
    QRandomGenerator random(20261225);
    // Mixes letters with characters that have a meaning in the file syntax, line breaks, tabs and
    // non-ASCII letters. U+001D is left out on purpose of the checks below: with no separator in a
    // name, every generated group is top-level and must show up in groupList().
    const QList<QChar> alphabet = {QLatin1Char('a'),
                                   QLatin1Char('Z'),
                                   QLatin1Char('7'),
                                   QLatin1Char(' '),
                                   QLatin1Char('['),
                                   QLatin1Char(']'),
                                   QLatin1Char('='),
                                   QLatin1Char('\\'),
                                   QLatin1Char('$'),
                                   QLatin1Char('#'),
                                   QLatin1Char(','),
                                   QLatin1Char(';'),
                                   QLatin1Char('\n'),
                                   QLatin1Char('\t'),
                                   QChar(0xE9),
                                   QChar(0x65E5),
                                   feff};
    // Draws one text: in one case of three a leading U+FEFF, then minLength plus 0 to 7
    // characters, each an emoji in one case of ten. With minLength 1 that is 1 to 8 characters, or
    // 9 with the mark. An emoji counts as one but adds two UTF-16 units.
    const auto text = [&](int minLength, bool group) {
        QString result;
        if (random.bounded(3) == 0)
            result += feff;
        const int length = minLength + random.bounded(8);
        for (int i = 0; i < length; ++i) {
            if (random.bounded(10) == 0)
                result += QStringLiteral("\U0001F600");
            else
                result += alphabet.at(random.bounded(alphabet.size()));
        }
        // A group name may not be empty or the name of the ungrouped entries.
        if (group && (result.isEmpty() || result == QLatin1String("<default>")))
            result += QLatin1Char('g');
        return result;
    };

    // The model of what the file should hold, by group and then key. It is updated along with each
    // write and compared with the reread configuration at the end.
    QMap<QString, QMap<QString, QString>> expected;
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        for (int i = 0; i < 3000; ++i) {
            // A new name is drawn for i = 0, 4, 8 and so on, 750 times in all. The other rounds
            // reuse lastKey(), the name that sorts last in the map and not the one drawn last, so
            // some groups collect many entries.
            const QString group = i % 4 == 0 || expected.isEmpty() ? text(1, true) : expected.lastKey();
            const QString key = text(1, false);
            // With a minimum length of 0 the value may be empty. Such a key must still be listed
            // and read back as empty.
            const QString value = text(0, false);
            config.group(group).writeEntry(key, value);
            // A key drawn twice for the same group replaces the earlier value here, just as the
            // write above does in the configuration.
            expected[group][key] = value;
        }
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    QStringList groups = reread.groupList();
    // Both name lists are sorted by the same string comparison, so the check covers the set of
    // groups and not their order.
    groups.sort();
    QStringList expectedGroups = expected.keys();
    expectedGroups.sort();
    QCOMPARE(groups, expectedGroups);
    // Mismatches are counted rather than reported at once, so the final check shows how many
    // entries are affected.
    int mismatches = 0;
    for (auto group = expected.cbegin(); group != expected.cend(); ++group) {
        const VelConfigGroup handle = reread.group(group.key());
        QStringList keys = group.value().keys();
        keys.sort();
        // The list from the handle is not sorted first, so this also requires keyList() to return
        // the keys in sorted order.
        if (handle.keyList() != keys)
            ++mismatches;
        for (auto entry = group.value().cbegin(); entry != group.value().cend(); ++entry) {
            if (handle.readEntry(entry.key(), QString()) != entry.value())
                ++mismatches;
        }
    }
    QCOMPARE(mismatches, 0);
}

void tst_VelConfigGroup::keyListSortedWithoutDuplicates()
{
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    // The locale has to be set before the localized write, since that write stores the value for
    // the current locale.
    config.setLocale(QStringLiteral("de"));
    VelConfigGroup group = config.group(QStringLiteral("G"));
    group.writeEntry("zeta", "1");
    group.writeEntry("alpha", "2");
    // Adds a German value beside the plain one. The key "alpha" now has two stored values, "2" and
    // "zwei", but must appear once in keyList().
    group.writeEntry("alpha", "zwei", VelConfigBase::Normal | VelConfigBase::Localized);
    group.writeEntry("mid", "3");
    QCOMPARE(group.keyList(), QStringList({"alpha", "mid", "zeta"}));
    QCOMPARE(group.readEntry("alpha", QString()), QStringLiteral("zwei"));
    // The untranslated read skips the localized value and returns the plain "2", which the
    // localized write left in place.
    QCOMPARE(group.readEntryUntranslated("alpha", QString()), QStringLiteral("2"));
}

void tst_VelConfigGroup::nonPersistentWriteIsNotSynced()
{
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup group = config.group(QStringLiteral("G"));
        group.writeEntry("kept", "1");
        // This sync leaves the configuration clean. Without it the pending write of "kept" would
        // make the isDirty() check below fail.
        QVERIFY(config.sync());
        // Empty flags mean the value is kept in memory only: it can be read at once, does not mark
        // the configuration dirty and is not written by the next sync.
        group.writeEntry("transient", "2", VelConfigBase::WriteConfigFlags());
        QCOMPARE(group.readEntry("transient", QString()), QStringLiteral("2"));
        QVERIFY(!config.isDirty());
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    QVERIFY(reread.group(QStringLiteral("G")).hasKey("kept"));
    QVERIFY(!reread.group(QStringLiteral("G")).hasKey("transient"));
}

void tst_VelConfigGroup::constHandleDoesNotSync()
{
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    // Leaves a change pending, so a sync that did go through would create the file. The checks for
    // a missing file rely on this.
    config.group(QStringLiteral("G")).writeEntry("k", "v");
    const VelConfig &constConfig = config;
    // The const reference selects the const overload of group(). The handle itself is not const;
    // its read-only state comes from how it was obtained.
    VelConfigGroup readOnly = constConfig.group(QStringLiteral("G"));
    QCOMPARE(readOnly.readEntry("k", QString()), QStringLiteral("v"));
    QVERIFY(!readOnly.sync());
    QVERIFY(!QFile::exists(path("rc")));
    // Subgroups and the parent of a read-only handle are read-only too.
    QVERIFY(!readOnly.group(QStringLiteral("Sub")).sync());
    QVERIFY(!readOnly.parent().sync());
    QVERIFY(!QFile::exists(path("rc")));
    // A handle from the non-const configuration can write, and it saves the change that the
    // read-only handles left pending.
    QVERIFY(config.group(QStringLiteral("G")).sync());
    QVERIFY(QFile::exists(path("rc")));
}

void tst_VelConfigGroup::immutableGroupRefusesWrites()
{
    // The mark [$i] after a group header locks the whole group, while after a key it locks that
    // single entry.
    QVERIFY(VelTest::writeFile(path("rc"), "[Locked][$i]\nk=locked\n[Open]\nk=open\nfixed[$i]=yes\n"));
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup locked = config.group(QStringLiteral("Locked"));
    QVERIFY(locked.isImmutable());
    QVERIFY(locked.isEntryImmutable("k"));
    // The key "other" does not exist in the file. In a locked group absent keys are immutable too,
    // so no new entry can be added.
    QVERIFY(locked.isEntryImmutable("other"));
    // A write to a locked entry is dropped without an error for the caller, and the value from the
    // file stays.
    locked.writeEntry("k", "changed");
    QCOMPARE(locked.readEntry("k", QString()), QStringLiteral("locked"));

    VelConfigGroup open = config.group(QStringLiteral("Open"));
    QVERIFY(!open.isImmutable());
    QVERIFY(!open.isEntryImmutable("k"));
    QVERIFY(open.isEntryImmutable("fixed"));
    open.writeEntry("fixed", "no");
    QCOMPARE(open.readEntry("fixed", QString()), QStringLiteral("yes"));
    open.writeEntry("k", "changed");
    QCOMPARE(open.readEntry("k", QString()), QStringLiteral("changed"));
}

void tst_VelConfigGroup::sharedHandleKeepsConfigAlive()
{
    VelConfigGroup group;
    {
        VelSharedConfig::Ptr config = VelSharedConfig::openConfig(path("sharedrc"), VelConfig::SimpleConfig);
        // The handle is taken from the shared pointer, which goes out of scope right after. From
        // here on the handle is what keeps the configuration alive.
        group = config->group(QStringLiteral("G"));
    }
    VelConfigGroup sub = group.group(QStringLiteral("Sub"));
    sub.writeEntry("k", "v");
    QCOMPARE(sub.readEntry("k", QString()), QStringLiteral("v"));
    QVERIFY(sub.sync());
    // The configuration lives while its handles do.
    group = VelConfigGroup();
    // The parent has to be taken while sub is still valid. After sub is cleared, parent is the
    // last handle left in this test, and the value must still be readable through it.
    VelConfigGroup parent = sub.parent();
    sub = VelConfigGroup();
    QCOMPARE(parent.group(QStringLiteral("Sub")).readEntry("k", QString()), QStringLiteral("v"));
    // Clears the last handle held here before the file is opened again. The value was already
    // saved by the earlier sync().
    parent = VelConfigGroup();

    VelConfig reread(path("sharedrc"), VelConfig::SimpleConfig);
    QCOMPARE(reread.group(QStringLiteral("G")).group(QStringLiteral("Sub")).readEntry("k", QString()),
             QStringLiteral("v"));
}

void tst_VelConfigGroup::copyToGroupOfOtherConfig_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("dirty");
    QTest::newRow("normal") << int(VelConfigBase::Normal) << true;
    // Zero means no write flags: the entries arrive in the target, but the target stays clean.
    QTest::newRow("in-memory") << 0 << false;
}

void tst_VelConfigGroup::copyToGroupOfOtherConfig()
{
    QFETCH(int, flags);
    QFETCH(bool, dirty);
    VelConfig source(path("sourcerc"), VelConfig::SimpleConfig);
    VelConfigGroup top = source.group(QStringLiteral("Top"));
    top.writeEntry("a", "1");
    top.group(QStringLiteral("Child")).writeEntry("b", "2");
    // "Topper" starts with the letters of "Top" but is not below it. Matching subgroups by bare
    // prefix, without the separator, would copy it as well.
    source.group(QStringLiteral("Topper")).writeEntry("c", "3");

    VelConfig target(path("targetrc"), VelConfig::SimpleConfig);
    // The target must be clean before the copy, so that its state afterwards is due to the copy
    // alone.
    QVERIFY(!target.isDirty());
    VelConfigGroup dest = target.group(QStringLiteral("Dest"));
    top.copyTo(&dest, VelConfigBase::WriteConfigFlags(flags));
    QCOMPARE(target.isDirty(), dirty);
    QCOMPARE(dest.readEntry("a", QString()), QStringLiteral("1"));
    // Subgroups keep their place relative to the copied group: Top/Child becomes Dest/Child.
    QCOMPARE(dest.group(QStringLiteral("Child")).readEntry("b", QString()), QStringLiteral("2"));
    QVERIFY(!target.hasGroup(QStringLiteral("Topper")));
    QVERIFY(!dest.hasGroup(QStringLiteral("Topper")));
    QCOMPARE(dest.groupList(), QStringList({"Child"}));
    // The source is unchanged.
    QCOMPARE(top.readEntry("a", QString()), QStringLiteral("1"));
}

void tst_VelConfigGroup::copyToConfigUsesSameName()
{
    VelConfig source(path("sourcerc"), VelConfig::SimpleConfig);
    VelConfigGroup b = source.group(QStringLiteral("A")).group(QStringLiteral("B"));
    b.writeEntry("k", "v");
    VelConfig target(path("targetrc"), VelConfig::SimpleConfig);
    // Copying to a configuration instead of a group keeps the full path. The entry lands in A/B of
    // the target, not in a top-level B.
    b.copyTo(&target);
    QCOMPARE(target.entryMap(nested({"A", "B"})).value("k"), QStringLiteral("v"));
    QVERIFY(target.sync());
    VelConfig reread(path("targetrc"), VelConfig::SimpleConfig);
    QCOMPARE(reread.group(QStringLiteral("A")).group(QStringLiteral("B")).readEntry("k", QString()),
             QStringLiteral("v"));
}

void tst_VelConfigGroup::copyIntoOwnSubgroup()
{
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup top = config.group(QStringLiteral("Top"));
    top.writeEntry("a", "1");
    top.group(QStringLiteral("Child")).writeEntry("b", "2");
    // The target Top/Child/Copy lies inside the group being copied, so the copy adds entries to
    // the very range it reads from.
    VelConfigGroup copy = top.group(QStringLiteral("Child")).group(QStringLiteral("Copy"));
    top.copyTo(&copy);
    QCOMPARE(copy.readEntry("a", QString()), QStringLiteral("1"));
    // The entry b of Top/Child ends up in Top/Child/Copy/Child with the value 2.
    QCOMPARE(copy.group(QStringLiteral("Child")).readEntry("b", QString()), QStringLiteral("2"));
    // Only one level: the copy did not copy what it inserted.
    QVERIFY(!copy.group(QStringLiteral("Child")).hasGroup(QStringLiteral("Copy")));
    QCOMPARE(top.readEntry("a", QString()), QStringLiteral("1"));
}

void tst_VelConfigGroup::reparentMovesEntries()
{
    {
        // Saves the starting state first, so the second configuration has to remove the old group
        // from an existing file and not just from memory.
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup a = config.group(QStringLiteral("A"));
        a.writeEntry("k", "v");
        a.group(QStringLiteral("Sub")).writeEntry("s", "w");
        config.group(QStringLiteral("P")).writeEntry("p", "x");
        QVERIFY(config.sync());
    }
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup a = config.group(QStringLiteral("A"));
        VelConfigGroup p = config.group(QStringLiteral("P"));
        // Moves A with its subgroups below P and also redirects the handle: a now stands for P/A,
        // which the reads that follow depend on.
        a.reparent(&p);
        QCOMPARE(a.name(), QStringLiteral("A"));
        QCOMPARE(a.readEntry("k", QString()), QStringLiteral("v"));
        QCOMPARE(config.entryMap(nested({"P", "A"})).value("k"), QStringLiteral("v"));
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    // The old top-level group must be gone from the file, otherwise the move would have been a
    // copy.
    QVERIFY(!reread.hasGroup(QStringLiteral("A")));
    VelConfigGroup moved = reread.group(QStringLiteral("P")).group(QStringLiteral("A"));
    QCOMPARE(moved.readEntry("k", QString()), QStringLiteral("v"));
    QCOMPARE(moved.group(QStringLiteral("Sub")).readEntry("s", QString()), QStringLiteral("w"));
    QCOMPARE(reread.group(QStringLiteral("P")).readEntry("p", QString()), QStringLiteral("x"));
}

void tst_VelConfigGroup::reparentBelowItselfIsRefused_data()
{
    // The names to walk down from A to reach the new parent. An empty list stands for A itself.
    QTest::addColumn<QStringList>("parentPath");
    QTest::newRow("itself") << QStringList();
    QTest::newRow("own-subgroup") << QStringList({"Sub"});
    QTest::newRow("deeper-subgroup") << QStringList({"Sub", "Deeper"});
}

void tst_VelConfigGroup::reparentBelowItselfIsRefused()
{
    QFETCH(QStringList, parentPath);
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup a = config.group(QStringLiteral("A"));
        a.writeEntry("k", "v");
        a.group(QStringLiteral("Sub")).group(QStringLiteral("Deeper")).writeEntry("d", "e");
        VelConfigGroup parent = a;
        for (const QString &name : parentPath)
            parent = parent.group(name);
        // Has to be registered before the call that warns. Qt Test also fails the test when the
        // announced message does not appear, so this checks that the refusal is reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refusing to reparent the group")));
        a.reparent(&parent);
        QCOMPARE(a.readEntry("k", QString()), QStringLiteral("v"));
        // The refused call must leave the groups as they were, with A as the sole top-level group.
        QCOMPARE(config.groupList(), QStringList({"A"}));
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup a = reread.group(QStringLiteral("A"));
    QCOMPARE(a.readEntry("k", QString()), QStringLiteral("v"));
    QCOMPARE(a.group(QStringLiteral("Sub")).group(QStringLiteral("Deeper")).readEntry("d", QString()),
             QStringLiteral("e"));
    QCOMPARE(a.groupList(), QStringList({"Sub"}));
    // A move below itself would have produced A/A, so its absence shows that nothing was partly
    // moved.
    QVERIFY(!a.group(QStringLiteral("A")).exists());
}

void tst_VelConfigGroup::reparentToCurrentPlaceIsNoOp()
{
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup a = config.group(QStringLiteral("A"));
        a.writeEntry("k", "v");
        VelConfigGroup b = a.group(QStringLiteral("B"));
        b.writeEntry("kb", "vb");
        // Saving first leaves the configuration clean, so isDirty() below reveals whether either
        // reparent touched an entry.
        QVERIFY(config.sync());

        a.reparent(&config);
        // A second handle to the same group, so recognizing the current place has to go by where
        // the parent is and not by which handle object is passed.
        VelConfigGroup sameParent = config.group(QStringLiteral("A"));
        b.reparent(&sameParent);
        QVERIFY(!config.isDirty());
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    QCOMPARE(reread.group(QStringLiteral("A")).readEntry("k", QString()), QStringLiteral("v"));
    QCOMPARE(reread.group(QStringLiteral("A")).group(QStringLiteral("B")).readEntry("kb", QString()),
             QStringLiteral("vb"));
}

void tst_VelConfigGroup::reparentIntoEnclosingGroupKeepsSubgroups()
{
    // A/A moved to the top level: A/A/A becomes A/A, which a plain copy and
    // delete of the old group A/A would remove again.
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup outer = config.group(QStringLiteral("A"));
        outer.writeEntry("outer", "1");
        VelConfigGroup inner = outer.group(QStringLiteral("A"));
        inner.writeEntry("inner", "2");
        inner.group(QStringLiteral("A")).writeEntry("innermost", "3");
        QVERIFY(config.sync());

        // The entries move up one level: "inner" goes from A/A to A beside "outer", and
        // "innermost" from A/A/A to A/A. The new place of the subgroup is the old place of the
        // moved group, so removing old entries must not hit those just placed.
        inner.reparent(&config);
        // The handle follows the move and now stands for the top-level A.
        QCOMPARE(inner.readEntry("inner", QString()), QStringLiteral("2"));
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup a = reread.group(QStringLiteral("A"));
    QCOMPARE(a.readEntry("outer", QString()), QStringLiteral("1"));
    QCOMPARE(a.readEntry("inner", QString()), QStringLiteral("2"));
    QCOMPARE(a.group(QStringLiteral("A")).readEntry("innermost", QString()), QStringLiteral("3"));
    // A/A still exists after the move, but holds just the entry that came from A/A/A. Its former
    // entry "inner" must not remain there.
    QVERIFY(!a.group(QStringLiteral("A")).hasKey("inner"));
    QCOMPARE(a.group(QStringLiteral("A")).groupList(), QStringList());
}

void tst_VelConfigGroup::moveValuesSkipsGlobalAndAbsentKeys()
{
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup from = config.group(QStringLiteral("From"));
    VelConfigGroup to = config.group(QStringLiteral("To"));
    from.writeEntry("local", "1");
    // An entry written with the Global flag is not moved: it stays readable in From and does not
    // appear in To.
    from.writeEntry("global", "2", VelConfigBase::Normal | VelConfigBase::Global);
    // The path is stored so that expansion gives back the original text: "$x" becomes "$$x" with
    // the expansion mark set.
    from.writePathEntry("path", QStringLiteral("$x"));
    from.moveValuesTo({"local", "global", "absent", "path"}, to);
    QCOMPARE(to.readEntry("local", QString()), QStringLiteral("1"));
    QVERIFY(!from.hasKey("local"));
    QCOMPARE(from.readEntry("global", QString()), QStringLiteral("2"));
    QVERIFY(!to.hasKey("global"));
    QVERIFY(!to.hasKey("absent"));
    // The expansion mark moves with the value.
    QCOMPARE(to.readEntryUntranslated("path", QString()), QStringLiteral("$$x"));
    // Expansion turns "$$" back into "$". If the mark were lost in the move, this read would
    // return "$$x".
    QCOMPARE(to.readEntry("path", QString()), QStringLiteral("$x"));

    VelConfigGroup third = config.group(QStringLiteral("Third"));
    // Without a key list all entries of the group are moved. The ones skipped earlier stayed in
    // From, so Third receives "local" and "path".
    to.moveValuesTo(third);
    QCOMPARE(third.keyList(), QStringList({"local", "path"}));
    QCOMPARE(to.keyList(), QStringList());
    // The configuration has no global file to write to.
    config.markAsClean();
}

void tst_VelConfigGroup::deleteGroupRemovesSubgroups()
{
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup a = config.group(QStringLiteral("A"));
        a.writeEntry("k", "v");
        a.group(QStringLiteral("B")).writeEntry("kb", "vb");
        a.group(QStringLiteral("Keep")).writeEntry("kk", "vk");
        // "AB" begins with the letter of the deleted group but is not below it, so it has to
        // survive both deletions.
        config.group(QStringLiteral("AB")).writeEntry("other", "x");
        QVERIFY(config.sync());
        // With a name, deleteGroup() removes that child; A itself and the sibling Keep are left
        // alone.
        a.deleteGroup(QStringLiteral("B"));
        QVERIFY(!a.hasGroup(QStringLiteral("B")));
        QVERIFY(config.sync());
    }
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup a = config.group(QStringLiteral("A"));
        QCOMPARE(a.groupList(), QStringList({"Keep"}));
        // Without a name the group removes itself together with its subgroups, here the entry of A
        // and the subgroup Keep.
        a.deleteGroup();
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    QCOMPARE(reread.groupList(), QStringList({"AB"}));
}

void tst_VelConfigGroup::defaultsFromCascade()
{
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The last standard location has the lowest priority, so a file there supplies defaults that
    // the writable user location overrides.
    const QString system = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).last();
    // If both locations were the same, the second file would overwrite the first and there would
    // be no default to test.
    QVERIFY(user != system);
    QVERIFY(VelTest::writeFile(system + QStringLiteral("/groupdefaultsrc"), "[G]\nk=system\nonly=sys\n"));
    QVERIFY(VelTest::writeFile(user + QStringLiteral("/groupdefaultsrc"), "[G]\nk=user\nmine=u\n"));
    {
        VelConfig config(QStringLiteral("groupdefaultsrc"), VelConfig::CascadeConfig);
        VelConfigGroup group = config.group(QStringLiteral("G"));
        QCOMPARE(group.readEntry("k", QString()), QStringLiteral("user"));
        QVERIFY(group.hasDefault("k"));
        // The key "mine" stands in the user file alone, so it has a value but no default.
        QVERIFY(!group.hasDefault("mine"));
        // The list joins both files: "k" occurs in both and is listed once, "mine" comes from the
        // user file and "only" from the system file.
        QCOMPARE(group.keyList(), QStringList({"k", "mine", "only"}));

        // Switches reads to the defaults for handles that already exist too. While it is on, "k"
        // reads as "system" and "mine" seems absent.
        config.setReadDefaults(true);
        QCOMPARE(group.readEntry("k", QString()), QStringLiteral("system"));
        QVERIFY(!group.hasKey("mine"));
        // Has to be switched off again before the revert, so that the reads after it show the
        // normal view.
        config.setReadDefaults(false);

        // Drops the user value so the default shows through: "k" goes from "user" to "system".
        // This is a change to save, hence the dirty state.
        group.revertToDefault("k");
        QVERIFY(config.isDirty());
        QCOMPARE(group.readEntry("k", QString()), QStringLiteral("system"));
        QVERIFY(config.sync());
    }
    // The user file must lose its entry for "k", or the old value would win again at the next
    // start.
    QVERIFY(!VelTest::readFile(user + QStringLiteral("/groupdefaultsrc")).contains("k=user"));
    VelConfig reread(QStringLiteral("groupdefaultsrc"), VelConfig::CascadeConfig);
    QCOMPARE(reread.group(QStringLiteral("G")).readEntry("k", QString()), QStringLiteral("system"));
    QCOMPARE(reread.group(QStringLiteral("G")).readEntry("mine", QString()), QStringLiteral("u"));
}

void tst_VelConfigGroup::globalWriteGoesToGlobalFile()
{
    const QString globals =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/orvoglobals");
    {
        // Opened with NoCascade and not SimpleConfig, since the test needs a configuration that
        // has a global file to write to.
        VelConfig config(path("rc"), VelConfig::NoCascade);
        VelConfigGroup group = config.group(QStringLiteral("GlobalTest"));
        // One sync() splits the group over two files: "shared" goes to the global file because of
        // its flag, "own" to the file of the configuration.
        group.writeEntry("shared", "everyone", VelConfigBase::Normal | VelConfigBase::Global);
        group.writeEntry("own", "mine");
        QVERIFY(config.sync());
    }
    QVERIFY(VelTest::readFile(globals).contains("shared=everyone"));
    QVERIFY(!VelTest::readFile(path("rc")).contains("shared"));
    QVERIFY(VelTest::readFile(path("rc")).contains("own=mine"));
    VelConfig reread(path("rc"), VelConfig::NoCascade);
    // The value is absent from the file itself, so it must have been read from the global file and
    // merged into the group.
    QCOMPARE(reread.group(QStringLiteral("GlobalTest")).readEntry("shared", QString()), QStringLiteral("everyone"));
}

VELTEST_ISOLATED_MAIN(tst_VelConfigGroup)

#include "tst_velconfiggroup.moc"
