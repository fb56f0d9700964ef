// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "entrymap_p.h"
#include "entrymaptestutil.h"
#include "veltestutil.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using Options = EntryMap::EntryOptions;
// Exercises EntryMap by writing records with setEntry, revertEntry and erase, then checking the
// return value, a lookup or the full listing from describeMap. Maps are local to a test, so no
// records pass from one to the next. The first write to a group also adds a marker record with a
// null key, which is why listings begin with a bare "G:" line and sizes are one larger than the
// number of keys written. The last tests compare lookups with iteration through lookupsAgree.
Q_DECLARE_METATYPE(EntryMap::EntryOptions)
Q_DECLARE_METATYPE(Entry)

namespace {
const QString group = QStringLiteral("G");

Entry makeEntry(const QByteArray &value, bool global = false, bool immutable = false, bool deleted = false,
                bool expand = false)
{
    Entry entry;
    entry.value = value;
    entry.global = global;
    entry.immutable = immutable;
    entry.deleted = deleted;
    entry.expand = expand;
    return entry;
}
} // namespace

class tst_EntryMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { VelTest::isolateHome(); }
    // Any non-empty warning fails the test. The setting lasts for one test function, which is why
    // it is made in init() and not in initTestCase().
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    void keyOrder();
    void entryEquality_data();
    void entryEquality();
    void lookupFallback();
    void lookupKeyForms();
    void lowerBound();
    void getEntryAndOptions();
    void markerCreatedOnce();
    void markerNeverDeleted();
    void emptyKeyIsMarker();
    void equalWriteChangesNothing();
    void immutableRecordRefused();
    void immutableGroupRefusesNewKeys();
    void defaultWriteMakesTwoRecords();
    void localizedCountryWins();
    void untranslatedWriteRemovesTranslation();
    void deleteAndRevive();
    void writeMarks_data();
    void writeMarks();
    void overridesGlobal();
    void revert();
    void rawKeyBit();
    void lookupsAgreeWithIteration();
    void copiesAndMovesKeepLookups();
    void orderedWritesMatchLineByLine_data();
    void orderedWritesMatchLineByLine();
    void orderSurvivesMixedChanges();
};

// Records sort by group, then key bytes, then translated before untranslated, then normal before
// default. Groups compare by character code: U+0001 is below U+001D, which is below "!", so the
// subgroup shown as "a/b" lands between the other two. Keys compare as unsigned bytes: K is 0x4B,
// k is 0x6B and é starts with 0xC3, so é comes last.
void tst_EntryMap::keyOrder()
{
    EntryMap map;
    const QString a = QStringLiteral("a");
    const QString sub = QStringLiteral("a\x1d"
                                       "b");
    const QString low = QStringLiteral("a\x01");
    const QString bang = QStringLiteral("a!");
    map.setEntry(bang, "k", "1", {});
    map.setEntry(sub, "k", "2", {});
    map.setEntry(low, "k", "3", {});
    map.setEntry(a, "kk", "4", {});
    map.setEntry(a, "k", "5", EntryMap::EntryDefault);
    map.setEntry(a, "k", "6", EntryMap::EntryLocalized);
    map.setEntry(a, "K", "7", {});
    map.setEntry(a, "\xc3\xa9", "8", {});
    map.setEntry(a, "k", "9", EntryMap::EntryLocalized | EntryMap::EntryDefault);

    const QStringList expected{
        QStringLiteral("a:"),          QStringLiteral("a:K=7"),
        QStringLiteral("a:k[L]=6"), // the default write does not replace a normal record
        QStringLiteral("a:k[L][D]=9"), QStringLiteral("a:k=5"),  QStringLiteral("a:k[D]=5"),  QStringLiteral("a:kk=4"),
        QStringLiteral("a:é=8"),       QStringLiteral("a\x01:"), QStringLiteral("a\x01:k=3"), QStringLiteral("a/b:"),
        QStringLiteral("a/b:k=2"),     QStringLiteral("a!:"),    QStringLiteral("a!:k=1"),
    };
    QCOMPARE(VelTest::describeMap(map), expected);
}

void tst_EntryMap::entryEquality_data()
{
    QTest::addColumn<Entry>("a");
    QTest::addColumn<Entry>("b");
    QTest::addColumn<bool>("equal");

    // These five marks are left out of equality, so the bookkeeping row fails if one of them
    // starts to count.
    Entry dirty = makeEntry("v");
    dirty.dirty = true;
    dirty.notify = true;
    dirty.reverted = true;
    dirty.localizedCountry = true;
    dirty.overridesGlobal = true;
    QTest::newRow("same") << makeEntry("v") << makeEntry("v") << true;
    QTest::newRow("null-equals-empty") << makeEntry(QByteArray()) << makeEntry(QByteArray("")) << true;
    QTest::newRow("bookkeeping-ignored") << makeEntry("v") << dirty << true;
    QTest::newRow("value") << makeEntry("v") << makeEntry("w") << false;
    QTest::newRow("global") << makeEntry("v") << makeEntry("v", true) << false;
    QTest::newRow("immutable") << makeEntry("v") << makeEntry("v", false, true) << false;
    QTest::newRow("deleted") << makeEntry("v") << makeEntry("v", false, false, true) << false;
    QTest::newRow("expand") << makeEntry("v") << makeEntry("v", false, false, false, true) << false;
}

void tst_EntryMap::entryEquality()
{
    QFETCH(Entry, a);
    QFETCH(Entry, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
}

// SearchLocalized falls back to the untranslated record when no translation exists, as for "d".
// SearchDefaults has no such fallback: "k" exists only as normal records, so the caller's default
// comes back.
void tst_EntryMap::lookupFallback()
{
    EntryMap map;
    map.setEntry(group, "k", "plain", {});
    map.setEntry(group, "k", "local", EntryMap::EntryLocalized);
    map.setEntry(group, "d", "default", EntryMap::EntryDefault);
    map.setEntry(group, "d", "user", {});

    QCOMPARE(map.getEntry(group, "k"), QStringLiteral("plain"));
    QCOMPARE(map.getEntry(group, "k", QString(), EntryMap::SearchLocalized), QStringLiteral("local"));
    QCOMPARE(map.getEntry(group, "d", QString(), EntryMap::SearchLocalized), QStringLiteral("user"));
    QCOMPARE(map.getEntry(group, "d", QString(), EntryMap::SearchDefaults), QStringLiteral("default"));
    QCOMPARE(map.getEntry(group, "k", QStringLiteral("none"), EntryMap::SearchDefaults), QStringLiteral("none"));
    QCOMPARE(map.getEntry(group, "missing", QStringLiteral("none")), QStringLiteral("none"));
    QVERIFY(map.findExactEntry(group, "k", EntryMap::SearchLocalized)->first.localized);
    QVERIFY(map.findExactEntry(group, "d", EntryMap::SearchLocalized) == map.end());
    QVERIFY(map.findEntry(group)->first.key.isNull());
}

// Keys are stored as UTF-8, and a lookup must find the same record whether the caller passes
// UTF-8, Latin-1 or UTF-16 text.
void tst_EntryMap::lookupKeyForms()
{
    EntryMap map;
    // The literal is split because a hex escape takes in all following hex digits, and e is one of
    // them.
    map.setEntry(group,
                 "Gr\xc3\xb6\xc3\x9f"
                 "e",
                 "utf8", {});
    map.setEntry(group, "plain", "ascii", {});
    map.setEntry(group, "\xf0\x9f\x98\x80", "astral", {});

    QCOMPARE(map.getEntry(group,
                          QUtf8StringView("Gr\xc3\xb6\xc3\x9f"
                                          "e")),
             QStringLiteral("utf8"));
    // In Latin-1 ö and ß are one byte each, F6 and DF, against two each in the stored key, so a
    // plain byte comparison would miss.
    QCOMPARE(map.getEntry(group,
                          QLatin1String("Gr\xf6\xdf"
                                        "e")),
             QStringLiteral("utf8"));
    QCOMPARE(map.getEntry(group, u"Größe"), QStringLiteral("utf8"));
    QCOMPARE(map.getEntry(group, QStringLiteral("Größe")), QStringLiteral("utf8"));
    QCOMPARE(map.getEntry(group, QLatin1String("plain")), QStringLiteral("ascii"));
    QCOMPARE(map.getEntry(group, u"plain"), QStringLiteral("ascii"));
    QCOMPARE(map.getEntry(group, QString::fromUtf8("\xf0\x9f\x98\x80")), QStringLiteral("astral"));
    const QString longKey(1000, QLatin1Char('x'));
    map.setEntry(group, longKey.toUtf8(), "long", {});
    QCOMPARE(map.getEntry(group, longKey), QStringLiteral("long"));
}

void tst_EntryMap::lowerBound()
{
    EntryMap map;
    map.setEntry(QStringLiteral("a"), "k", "1", EntryMap::EntryLocalized);
    map.setEntry(QStringLiteral("b"), "k", "2", {});
    // The null-key marker sorts before the translated record, so the bound for a group name is its
    // marker.
    auto it = map.lowerBound(u"a");
    QCOMPARE(it->first.group, QStringLiteral("a"));
    QVERIFY(it->first.key.isNull());
    // U+001D after a group name is where its subgroups would start. "a" has none, so the search
    // passes all records of "a" and stops at "b".
    it = map.lowerBound(u"a\x1d");
    QCOMPARE(it->first.group, QStringLiteral("b"));
    QVERIFY(map.lowerBound(u"c") == map.cend());
}

void tst_EntryMap::getEntryAndOptions()
{
    EntryMap map;
    map.setEntry(group, "k", "$HOME",
                 EntryMap::EntryExpansion | EntryMap::EntryDirty | EntryMap::EntryNotify | EntryMap::EntryGlobal
                     | EntryMap::EntryImmutable);
    bool expand = false;
    QCOMPARE(map.getEntry(group, "k", QString(), {}, &expand), QStringLiteral("$HOME"));
    QVERIFY(expand);
    expand = true;
    QCOMPARE(map.getEntry(group, "none", QStringLiteral("d"), {}, &expand), QStringLiteral("d"));
    QVERIFY(expand); // untouched when the default is returned

    for (auto option : {EntryMap::EntryExpansion, EntryMap::EntryDirty, EntryMap::EntryNotify, EntryMap::EntryGlobal,
                        EntryMap::EntryImmutable})
        QVERIFY(map.getEntryOption(group, "k", {}, option));
    for (auto option : {EntryMap::EntryDeleted, EntryMap::EntryLocalized, EntryMap::EntryRawKey,
                        EntryMap::EntryLocalizedCountry, EntryMap::EntryDefault})
        QVERIFY(!map.getEntryOption(group, "k", {}, option));
    QVERIFY(!map.getEntryOption(map.cend(), EntryMap::EntryDirty));
    map.setEntry(group, "t", "x", EntryMap::EntryLocalized | EntryMap::EntryLocalizedCountry);
    QVERIFY(map.getEntryOption(group, "t", EntryMap::SearchLocalized, EntryMap::EntryLocalized));
    QVERIFY(!map.getEntryOption(group, "t", EntryMap::SearchLocalized, EntryMap::EntryLocalizedCountry));
}

void tst_EntryMap::markerCreatedOnce()
{
    EntryMap map;
    QVERIFY(map.setEntry(group, "a", "1", {}));
    QVERIFY(map.setEntry(group, "b", "2", {}));
    QCOMPARE(map.size(), size_t(3));
    // Changing the marker's marks counts as a change and repeating them does not. An immutable
    // marker still accepts a write to itself, so the last call can lift the mark again.
    QVERIFY(map.setEntry(group, QByteArray(), QByteArray(), EntryMap::EntryImmutable));
    QVERIFY(!map.setEntry(group, QByteArray(), QByteArray(), EntryMap::EntryImmutable));
    QVERIFY(map.setEntry(group, QByteArray(), QByteArray(), {}));
    QCOMPARE(VelTest::describeMap(map),
             (QStringList{QStringLiteral("G:"), QStringLiteral("G:a=1"), QStringLiteral("G:b=2")}));
}

void tst_EntryMap::markerNeverDeleted()
{
    EntryMap map;
    // Has to come before the call, or the warning would trip failOnWarning from init().
    // EntryDeleted is dropped with that warning, while EntryImmutable from the same call still
    // takes effect.
    QTest::ignoreMessage(QtWarningMsg, "Internal VelConfig error: cannot mark groups as deleted");
    QVERIFY(map.setEntry(group, QByteArray(), QByteArray(), EntryMap::EntryDeleted | EntryMap::EntryImmutable));
    QCOMPARE(VelTest::describeMap(map), QStringList{QStringLiteral("G: $i")});
}

void tst_EntryMap::emptyKeyIsMarker()
{
    EntryMap map;
    // An empty but non-null key is turned into the null key of the marker, and the value is
    // discarded. The call therefore locks the group, and the write of "k" below is refused.
    QVERIFY(map.setEntry(group, QByteArray(""), QByteArray("ignored"), EntryMap::EntryImmutable));
    QCOMPARE(map.size(), size_t(1));
    QVERIFY(map.begin()->first.key.isNull());
    QVERIFY(map.begin()->second.value.isNull());
    QVERIFY(!map.setEntry(group, "k", "v", {}));
}

void tst_EntryMap::equalWriteChangesNothing()
{
    EntryMap map;
    QVERIFY(map.setEntry(group, "k", "v", EntryMap::EntryExpansion));
    // Dirty and notify marks alone make no difference between two records, so the write reports no
    // change and the marks are not added: the listing shows $e, not $en*.
    QVERIFY(!map.setEntry(group, "k", "v", EntryMap::EntryExpansion | EntryMap::EntryDirty | EntryMap::EntryNotify));
    QCOMPARE(VelTest::describeMap(map), (QStringList{QStringLiteral("G:"), QStringLiteral("G:k=v $e")}));
    QVERIFY(map.setEntry(group, "k", "v", EntryMap::EntryDirty));
    QCOMPARE(VelTest::describeMap(map), (QStringList{QStringLiteral("G:"), QStringLiteral("G:k=v $*")}));
}

void tst_EntryMap::immutableRecordRefused()
{
    EntryMap map;
    map.setEntry(group, "k", "v", EntryMap::EntryImmutable);
    QVERIFY(!map.setEntry(group, "k", "w", {}));
    QVERIFY(!map.setEntry(group, "k", QByteArray(), EntryMap::EntryDeleted));
    QCOMPARE(map.getEntry(group, "k"), QStringLiteral("v"));
}

void tst_EntryMap::immutableGroupRefusesNewKeys()
{
    EntryMap map;
    map.setEntry(group, "old", "v", {});
    map.setEntry(group, QByteArray(), QByteArray(), EntryMap::EntryImmutable);
    QVERIFY(!map.setEntry(group, "new", "v", {}));
    QVERIFY(map.setEntry(group, "old", "w", {})); // the record itself is not locked
    QCOMPARE(map.getEntry(group, "old"), QStringLiteral("w"));
    QVERIFY(map.findEntry(group, "new") == map.end());
}

void tst_EntryMap::defaultWriteMakesTwoRecords()
{
    EntryMap map;
    // One default write fills two records, so plain lookups see the value while the default copy
    // stays apart for reverting. The user write below changes only the normal record.
    QVERIFY(map.setEntry(group, "k", "sys", EntryMap::EntryDefault));
    QCOMPARE(VelTest::describeMap(map),
             (QStringList{QStringLiteral("G:"), QStringLiteral("G:k=sys"), QStringLiteral("G:k[D]=sys")}));
    QVERIFY(map.setEntry(group, "k", "user", EntryMap::EntryDirty));
    QCOMPARE(map.getEntry(group, "k", QString(), EntryMap::SearchDefaults), QStringLiteral("sys"));
    // In keyOrder the default record was new and the existing normal record kept its value. Here
    // the default record exists already, and writing it again carries over to the normal record,
    // replacing "user".
    QVERIFY(map.setEntry(group, "k", "sys2", EntryMap::EntryDefault));
    QCOMPARE(map.getEntry(group, "k"), QStringLiteral("sys2")); // a later default assigns the normal record
}

void tst_EntryMap::localizedCountryWins()
{
    EntryMap map;
    const Options country = EntryMap::EntryLocalized | EntryMap::EntryLocalizedCountry;
    QVERIFY(map.setEntry(group, "k", "de_DE", country));
    // A translation for language and country is more exact than one for the language alone, so it
    // wins in either order: a later "de" is refused, and an earlier one is replaced.
    QVERIFY(!map.setEntry(group, "k", "de", EntryMap::EntryLocalized));
    QCOMPARE(map.getEntry(group, "k", QString(), EntryMap::SearchLocalized), QStringLiteral("de_DE"));

    EntryMap other;
    QVERIFY(other.setEntry(group, "k", "de", EntryMap::EntryLocalized));
    QVERIFY(other.setEntry(group, "k", "de_DE", country));
    QCOMPARE(other.getEntry(group, "k", QString(), EntryMap::SearchLocalized), QStringLiteral("de_DE"));
}

void tst_EntryMap::untranslatedWriteRemovesTranslation()
{
    EntryMap map;
    map.setEntry(group, "Name", "plain", {});
    map.setEntry(group, "Name", "local", EntryMap::EntryLocalized);
    QVERIFY(map.setEntry(group, "Name", "plain", {})); // same value, but the translation goes
    QCOMPARE(VelTest::describeMap(map), (QStringList{QStringLiteral("G:"), QStringLiteral("G:Name=plain")}));
    QVERIFY(!map.setEntry(group, "Name", "plain", {}));

    EntryMap onlyTranslated;
    onlyTranslated.setEntry(group, "Name", "local", EntryMap::EntryLocalized);
    // The translation is removed only when an untranslated record is already there. Here that
    // record is new, and both remain.
    QVERIFY(onlyTranslated.setEntry(group, "Name", "plain", {}));
    QCOMPARE(VelTest::describeMap(onlyTranslated),
             (QStringList{QStringLiteral("G:"), QStringLiteral("G:Name[L]=local"), QStringLiteral("G:Name=plain")}));

    EntryMap defaults;
    defaults.setEntry(group, "Name", "sys", EntryMap::EntryDefault);
    defaults.setEntry(group, "Name", "sysde", EntryMap::EntryDefault | EntryMap::EntryLocalized);
    QVERIFY(defaults.setEntry(group, "Name", "sys2", EntryMap::EntryDefault));
    QCOMPARE(VelTest::describeMap(defaults),
             (QStringList{QStringLiteral("G:"), QStringLiteral("G:Name=sys2"), QStringLiteral("G:Name[D]=sys2")}));
}

void tst_EntryMap::deleteAndRevive()
{
    EntryMap map;
    map.setEntry(group, "k", "v", {});
    // The record stays in the map, where its deleted mark can still be read, but getEntry answers
    // with the caller's default as if the key were missing.
    QVERIFY(map.setEntry(group, "k", QByteArray(), EntryMap::EntryDeleted | EntryMap::EntryDirty));
    QCOMPARE(map.getEntry(group, "k", QStringLiteral("def")), QStringLiteral("def"));
    QVERIFY(map.getEntryOption(group, "k", {}, EntryMap::EntryDeleted));
    // A null and an empty value compare equal, so it is the deleted mark going away that makes
    // this a change. The record then holds an empty string, which getEntry returns instead of
    // "def".
    QVERIFY(map.setEntry(group, "k", "", {}));
    QVERIFY(!map.getEntryOption(group, "k", {}, EntryMap::EntryDeleted));
    QCOMPARE(map.getEntry(group, "k", QStringLiteral("def")), QString());
    // EntryDeleted with a value does not delete.
    QVERIFY(map.setEntry(group, "k", "x", EntryMap::EntryDeleted));
    QVERIFY(!map.getEntryOption(group, "k", {}, EntryMap::EntryDeleted));
}

// Dirty and notify marks stay once set, even if a later write leaves them out. Global, expand and
// immutable follow the last write. A non-global write over a global record also sets o, so $g
// followed by a dirty write becomes $o*.
void tst_EntryMap::writeMarks_data()
{
    QTest::addColumn<Options>("first");
    QTest::addColumn<Options>("second");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dirty-accumulates") << Options(EntryMap::EntryDirty) << Options() << QStringLiteral("G:k=2 $*");
    QTest::newRow("notify-accumulates") << Options(EntryMap::EntryNotify) << Options() << QStringLiteral("G:k=2 $n");
    QTest::newRow("global-replaced") << Options(EntryMap::EntryGlobal) << Options(EntryMap::EntryDirty)
                                     << QStringLiteral("G:k=2 $o*");
    QTest::newRow("global-kept-with-flag")
        << Options(EntryMap::EntryGlobal) << Options(EntryMap::EntryGlobal) << QStringLiteral("G:k=2 $g");
    QTest::newRow("expand-replaced") << Options(EntryMap::EntryExpansion) << Options() << QStringLiteral("G:k=2");
    QTest::newRow("immutable-last-write")
        << Options() << Options(EntryMap::EntryImmutable) << QStringLiteral("G:k=2 $i");
}

void tst_EntryMap::writeMarks()
{
    QFETCH(Options, first);
    QFETCH(Options, second);
    QFETCH(QString, expected);
    EntryMap map;
    map.setEntry(group, "k", "1", first);
    QVERIFY(map.setEntry(group, "k", "2", second));
    QCOMPARE(VelTest::describeMap(map).last(), expected);
}

void tst_EntryMap::overridesGlobal()
{
    EntryMap map;
    map.setEntry(group, "k", "g", EntryMap::EntryGlobal | EntryMap::EntryDefault);
    // Replacing one global value with another does not set the mark; the later write without
    // EntryGlobal does.
    map.setEntry(group, "k", "g2", EntryMap::EntryGlobal | EntryMap::EntryDefault);
    QVERIFY(!map.findExactEntry(group, "k", EntryMap::SearchDefaults)->second.overridesGlobal);
    map.setEntry(group, "k", "local", {});
    QVERIFY(map.findExactEntry(group, "k")->second.overridesGlobal);
}

void tst_EntryMap::revert()
{
    EntryMap map;
    map.setEntry(group, "k", "sys", EntryMap::EntryDefault | EntryMap::EntryExpansion);
    map.setEntry(group, "k", "user", EntryMap::EntryDirty);
    // The normal record goes from "user" $* to the default's value and expand mark, gains r and n,
    // stays dirty, and so reads "sys" $ern*. The default record is not touched.
    QVERIFY(map.revertEntry(group, "k", EntryMap::EntryNotify));
    QCOMPARE(VelTest::describeMap(map),
             (QStringList{QStringLiteral("G:"), QStringLiteral("G:k=sys $ern*"), QStringLiteral("G:k[D]=sys $e")}));
    QVERIFY(!map.revertEntry(group, "k", {}));

    map.setEntry(group, "own", "v", EntryMap::EntryGlobal);
    // With no default record to copy, the value becomes null and so reads as missing. The record
    // itself stays, dirty and still global.
    QVERIFY(map.revertEntry(group, "own", {}));
    QCOMPARE(map.getEntry(group, "own", QStringLiteral("def")), QStringLiteral("def"));
    QCOMPARE(VelTest::describeMap(map).last(), QStringLiteral("G:own=<null> $gr*"));
    QVERIFY(!map.revertEntry(group, "missing", {}));

    map.setEntry(group, "t", "de", EntryMap::EntryLocalized);
    QVERIFY(map.revertEntry(group, "t", {}, EntryMap::SearchLocalized));
    QVERIFY(map.findExactEntry(group, "t", EntryMap::SearchLocalized)->second.reverted);
}

void tst_EntryMap::rawKeyBit()
{
    EntryMap map;
    map.setEntry(group, "k[fr]", "v", EntryMap::EntryRawKey);
    QVERIFY(map.findEntry(group, "k[fr]")->first.raw);
    // The raw bit is not part of a key's identity: this write finds the record made above and
    // clears the bit in its stored key. The size is 2, the marker and one record, not 3.
    map.setEntry(group, "k[fr]", "w", {});
    QVERIFY(!map.findEntry(group, "k[fr]")->first.raw);
    QCOMPARE(map.size(), size_t(2));
}

namespace {
// Every record is found by its exact key, and nothing else is.
bool lookupsAgree(const EntryMap &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // The key's own bits choose the flags, so that each of up to four records with the same
        // group and name is asked for separately.
        EntryMap::SearchFlags flags;
        if (it->first.localized)
            flags |= EntryMap::SearchLocalized;
        if (it->first.isDefault)
            flags |= EntryMap::SearchDefaults;
        // Compares iterators, not values: records with equal values would hide a lookup that lands
        // on the wrong one. The find() call below takes the whole key, so both ways in are
        // checked.
        if (map.findExactEntry(it->first.group, QUtf8StringView(it->first.key), flags) != it)
            return false;
        if (map.find(it->first) != it)
            return false;
    }
    return map.findExactEntry(u"no such group", "k") == map.cend();
}
} // namespace

void tst_EntryMap::lookupsAgreeWithIteration()
{
    // Writes, translated writes, default copies and erasures in a random
    // mix, so that the lookup index is grown, shifted and emptied.
    EntryMap map;
    QRandomGenerator random(7);
    for (int round = 0; round < 20000; ++round) {
        const QString groupName = QStringLiteral("g%1").arg(random.bounded(30));
        const QByteArray key = "k" + QByteArray::number(random.bounded(60));
        const int action = random.bounded(10);
        if (action < 5) {
            map.setEntry(groupName, key, QByteArray::number(round), {});
        } else if (action < 7) {
            map.setEntry(groupName, key, "t", EntryMap::EntryLocalized);
        } else if (action < 8) {
            map.setEntry(groupName, key, "d", EntryMap::EntryDefault);
        } else {
            // The random key may name no record, so erasing a missing key has to be harmless.
            map.erase(EntryKey(groupName, key, random.bounded(2) == 0, false));
        }
        if (round % 2000 == 0)
            QVERIFY(lookupsAgree(map));
    }
    QVERIFY(lookupsAgree(map));
    // Erasing from the front moves the start of the map each time, and removes a group's marker
    // before its other records.
    while (map.size() > 100)
        map.erase(map.cbegin());
    QVERIFY(lookupsAgree(map));
    map.clear();
    QVERIFY(map.isEmpty());
    QVERIFY(map.findEntry(u"g1", "k1") == map.end());
    QVERIFY(map.setEntry(QStringLiteral("g1"), "k1", "v", {}));
    QVERIFY(lookupsAgree(map));
}

void tst_EntryMap::copiesAndMovesKeepLookups()
{
    EntryMap map;
    // i % 7 spreads 500 keys over groups g0 to g6; k1 lands in g1 and k3 in g3, the names used
    // below.
    for (int i = 0; i < 500; ++i)
        map.setEntry(QStringLiteral("g%1").arg(i % 7), "k" + QByteArray::number(i), "v", {});
    EntryMap copy(map);
    map.setEntry(QStringLiteral("g1"), "k1", "changed", {});
    QCOMPARE(copy.getEntry(u"g1", "k1"), QStringLiteral("v"));
    QVERIFY(lookupsAgree(copy));
    EntryMap assigned;
    assigned = copy;
    QVERIFY(lookupsAgree(assigned));
    EntryMap moved(std::move(copy));
    QVERIFY(lookupsAgree(moved));
    // The map promises more than the standard library does for most moved-from objects: the source
    // is empty, and its lookups work for new records.
    QVERIFY(copy.isEmpty());
    QVERIFY(copy.setEntry(QStringLiteral("g"), "k", "v", {}));
    QVERIFY(lookupsAgree(copy));
    assigned = std::move(moved);
    QVERIFY(lookupsAgree(assigned));
    QCOMPARE(assigned.getEntry(u"g3", "k3"), QStringLiteral("v"));
}

namespace {
struct Write
{
    QString group;
    QByteArray key;
    QByteArray value;
    EntryMap::EntryOptions options;
};

// Writes of the kinds a file gives: plain, translated (language or
// language_COUNTRY), default copies, other locales' raw lines, locked keys
// and deletions, with repeated keys.
std::vector<Write> randomWrites(QRandomGenerator &random, int count, int groups, int keys)
{
    std::vector<Write> writes;
    for (int i = 0; i < count; ++i) {
        Write write;
        write.group = QStringLiteral("g%1").arg(random.bounded(groups));
        write.key = "k" + QByteArray::number(random.bounded(keys));
        write.value = QByteArray::number(i);
        switch (random.bounded(12)) {
        case 0:
            write.options = EntryMap::EntryLocalized;
            break;
        case 1:
            write.options = EntryMap::EntryLocalized | EntryMap::EntryLocalizedCountry;
            break;
        case 2:
            write.options = EntryMap::EntryDefault;
            break;
        case 3:
            write.key += "[fr]";
            write.options = EntryMap::EntryRawKey;
            break;
        case 4:
            write.options = EntryMap::EntryImmutable;
            break;
        case 5:
            write.value = QByteArray();
            write.options = EntryMap::EntryDeleted;
            break;
        default:
            break;
        }
        writes.push_back(write);
    }
    return writes;
}

bool isInKeyOrder(const EntryMap &map)
{
    const VelEntryMapDetail::KeyLess less;
    const EntryKey *previous = nullptr;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (previous && !less(*previous, it->first))
            return false;
        previous = &it->first;
    }
    return true;
}
} // namespace

void tst_EntryMap::orderedWritesMatchLineByLine_data()
{
    QTest::addColumn<int>("filled"); // records in the map before: none, other keys, the same keys
    QTest::addColumn<bool>("lockGroup");
    QTest::addColumn<int>("count");
    QTest::newRow("empty map") << 0 << false << 3000;
    QTest::newRow("empty map, past the first record chunks") << 0 << false << 9000;
    QTest::newRow("filled with other groups") << 1 << false << 3000;
    QTest::newRow("filled with the same keys") << 2 << false << 3000;
    QTest::newRow("filled, a group locked") << 2 << true << 3000;
}

void tst_EntryMap::orderedWritesMatchLineByLine()
{
    // A reader sorts a file's records by group, key and line and writes
    // them as one ordered batch; the map must end up exactly as if they had
    // been written line by line.
    QFETCH(int, filled);
    QFETCH(bool, lockGroup);
    QFETCH(int, count);
    QRandomGenerator random(quint32(11 + filled * 3 + count));
    EntryMap before;
    if (filled) {
        for (const Write &write : randomWrites(random, count, 20, 200)) {
            const QString group = filled == 1 ? write.group + QStringLiteral("x") : write.group;
            before.setEntry(group, write.key, write.value, write.options | EntryMap::EntryGlobal);
        }
        if (lockGroup)
            before.setEntry(QStringLiteral("g3"), QByteArray(), QByteArray(), EntryMap::EntryImmutable);
    }
    const std::vector<Write> writes = randomWrites(random, count, 20, 200);

    EntryMap lineByLine(before);
    for (const Write &write : writes)
        lineByLine.setEntry(write.group, write.key, write.value, write.options);

    std::vector<size_t> order(writes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&writes](size_t a, size_t b) {
        using VelEntryMapDetail::KeyLess;
        const int g = KeyLess::compareGroups(writes[a].group, writes[b].group);
        if (g)
            return g < 0;
        const quint32 pa = EntryKey::prefixOf(writes[a].key);
        const quint32 pb = EntryKey::prefixOf(writes[b].key);
        if (pa != pb)
            return pa < pb;
        return KeyLess::compareKeys(writes[a].key, writes[b].key) < 0;
    });
    // One string per group, as the reader passes them.
    QHash<QString, QString> groupNames;
    EntryMap ordered(before);
    ordered.beginOrderedWrites();
    for (size_t i : order) {
        const Write &write = writes[i];
        const QString &group = *groupNames.insert(write.group, write.group);
        const size_t groupHash = EntryMap::groupHashOf(group);
        ordered.setEntry(group, QByteArray(write.key), QByteArray(write.value), write.options,
                         EntryMap::keyHashOf(groupHash, write.key));
    }
    ordered.endOrderedWrites();

    QCOMPARE(VelTest::describeMap(ordered), VelTest::describeMap(lineByLine));
    QVERIFY(isInKeyOrder(ordered));
    QVERIFY(lookupsAgree(ordered));
    QVERIFY(lookupsAgree(lineByLine));
}

void tst_EntryMap::orderSurvivesMixedChanges()
{
    // Out-of-order writes after an ordered load, erasures while walking, a
    // copy taken in between, and enough lookups of an unindexed map that it
    // makes its index.
    EntryMap map;
    map.beginOrderedWrites();
    for (int g = 0; g < 40; ++g) {
        const QString group = QStringLiteral("g%1").arg(g, 2, 10, QLatin1Char('0'));
        for (int k = 0; k < 100; ++k)
            map.setEntry(group, "k" + QByteArray::number(k).rightJustified(3, '0'), "v", {});
    }
    map.endOrderedWrites();
    QCOMPARE(map.size(), size_t(40 * 101));
    for (int i = 0; i < 500; ++i) {
        const QString group = QStringLiteral("g%1").arg(i % 40, 2, 10, QLatin1Char('0'));
        QCOMPARE(map.getEntry(group, "k" + QByteArray::number(i % 100).rightJustified(3, '0')), QStringLiteral("v"));
        QVERIFY(map.findEntry(group, "missing") == map.end());
    }
    QRandomGenerator random(5);
    for (int i = 0; i < 300; ++i) {
        const QString group = QStringLiteral("g%1").arg(random.bounded(45), 2, 10, QLatin1Char('0'));
        map.setEntry(group, "n" + QByteArray::number(random.bounded(1000)), "new", {});
    }
    const EntryMap copy(map);
    QVERIFY(isInKeyOrder(map));
    QVERIFY(lookupsAgree(map));
    // Erase every other record of one group while walking it.
    int erased = 0;
    bool odd = false;
    for (auto it = map.lowerBound(u"g07"); it != map.end() && it->first.group == u"g07";) {
        if (odd && !it->first.key.isEmpty()) {
            it = map.erase(it);
            ++erased;
        } else {
            ++it;
        }
        odd = !odd;
    }
    QVERIFY(erased > 40);
    QCOMPARE(map.size(), copy.size() - size_t(erased));
    QVERIFY(isInKeyOrder(map));
    QVERIFY(lookupsAgree(map));
    // Freed places are used again (and one more for the new group's
    // marker), and the copy is untouched by all this.
    for (int k = 0; k < erased; ++k)
        map.setEntry(QStringLiteral("g99"), "r" + QByteArray::number(k), "v", {});
    QCOMPARE(map.size(), copy.size() + 1);
    QVERIFY(isInKeyOrder(map));
    QVERIFY(lookupsAgree(map));
    QVERIFY(isInKeyOrder(copy));
    QVERIFY(lookupsAgree(copy));
    QCOMPARE(copy.getEntry(u"g07", "k001"), QStringLiteral("v"));
    QVERIFY(std::prev(map.cend())->first.group == u"g99");
}

QTEST_GUILESS_MAIN(tst_EntryMap)
#include "tst_entrymap.moc"
