// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Tests of VelCoreConfigSkeleton and its typed items, through real files.

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velcoreconfigskeleton.h>
#include <velsharedconfig.h>

#include "veltestutil.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// Storage for one item of every kind; a table row picks one.
struct Values
{
    QString string;
    QUrl url;
    QVariant variant;
    // The built-in types need an explicit start value. The Qt types begin in a defined empty state
    // by themselves.
    bool boolean = false;
    int integer = 0;
    unsigned int uinteger = 0;
    long long longLong = 0;
    unsigned long long ulongLong = 0;
    double real = 0;
    QRect rect;
    QRectF rectF;
    QPoint point;
    QPointF pointF;
    QSize size;
    QSizeF sizeF;
    QDateTime dateTime;
    QStringList stringList;
    QList<QUrl> urlList;
    QList<int> intList;
};

using ItemFactory = std::function<VelConfigSkeletonItem *(VelCoreConfigSkeleton &, Values &)>;

QByteArray userFile(const QString &name)
{
    return VelTest::readFile(VelTest::userConfigFile(name));
}

using Skeleton = VelCoreConfigSkeleton;
} // namespace

// Lets Qt Test keep a std::function in a data column, which addColumn() and QFETCH require. The
// macro specializes a Qt template, so it has to stand at global scope and before the first use.
Q_DECLARE_METATYPE(ItemFactory)

class tst_VelCoreConfigSkeleton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    // Qt Test pairs functions by name: itemKinds() runs once for every row that itemKinds_data()
    // adds. The other pairs ending in _data work the same way.
    void itemKinds_data();
    void itemKinds();
    void clamping_data();
    void clamping();
    void enumChoices_data();
    void enumChoices();
    void enumWrites();
    void listsTakeDefaultWhenMissing();
    void fuzzyGeometryEquality();
    void genericItemOfAnotherType();
    void passwordRoundTrip_data();
    void passwordRoundTrip();
    void passwordFileIsOwnerOnly();
    void defaultsFromDefaultFiles();
    void writeUnchangedWritesNothing();

    void freshSkeleton();
    void metaObject();
    void saveEmitsOnceAfterWriting();
    void useDefaults();
    void setDefaults();
    void addKeyFallback();
    void readdUnderNewName();
    void removeAndClear();
    void immutableEntriesStay();
    void emptyKeyNeverTouchesGroupMarker();
    void failedSyncStaysPending();
    void twoSkeletonsShareOneConfig();
};

void tst_VelCoreConfigSkeleton::initTestCase()
{
    // Several tests place files in these two directories. mkpath() also succeeds when the
    // directory is already there.
    QDir().mkpath(VelTest::userConfigDir());
    QDir().mkpath(VelTest::systemConfigDir());
}

void tst_VelCoreConfigSkeleton::itemKinds_data()
{
    QTest::addColumn<ItemFactory>("factory");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("newValue");
    QTest::addColumn<QByteArray>("storedLine");

    // Taking the factory as ItemFactory converts each lambda before it is streamed into the row,
    // as the column expects that exact type. It also lets each lambda return its own item class,
    // which std::function converts to the base pointer. The last argument is the exact line the
    // file must hold after saving.
    const auto row = [](const char *name, ItemFactory factory, const QVariant &def, const QVariant &value,
                        const QByteArray &line) { QTest::newRow(name) << factory << def << value << line; };
    // A comma in a plain string is stored as it is. Compare the string list row, where a comma
    // inside an element has to be escaped.
    row(
        "string",
        [](Skeleton &s, Values &v) { return s.addItemString(QStringLiteral("Key"), v.string, QStringLiteral("def")); },
        QStringLiteral("def"), QStringLiteral("a, b"), "Key=a, b");
    // A path below the home directory is stored with $HOME in place of the prefix, and the key
    // gets the [$e] mark so that the variable is expanded on reading. The default /tmp lies
    // outside it.
    row(
        "path",
        [](Skeleton &s, Values &v) { return s.addItemPath(QStringLiteral("Key"), v.string, QStringLiteral("/tmp")); },
        QStringLiteral("/tmp"), QString(QDir::homePath() + QStringLiteral("/docs")), "Key[$e]=$HOME/docs");
    row(
        "url",
        [](Skeleton &s, Values &v) {
            // Built by hand and then registered with addItem(). currentGroup() is "G" here,
            // because itemKinds() sets the group before it calls the factory.
            auto *item = new Skeleton::ItemUrl(s.currentGroup(), QStringLiteral("Key"), v.url,
                                               QUrl(QStringLiteral("https://a.example/")));
            s.addItem(item, QStringLiteral("Key"));
            return item;
        },
        QVariant(QUrl(QStringLiteral("https://a.example/"))), QVariant(QUrl(QStringLiteral("file:///x/y"))),
        "Key=file:///x/y");
    row(
        "property",
        [](Skeleton &s, Values &v) { return s.addItemProperty(QStringLiteral("Key"), v.variant, QVariant(5)); },
        QVariant(5), QVariant(12), "Key=12");
    row(
        "bool", [](Skeleton &s, Values &v) { return s.addItemBool(QStringLiteral("Key"), v.boolean, true); },
        QVariant(true), QVariant(false), "Key=false");
    row(
        "int", [](Skeleton &s, Values &v) { return s.addItemInt(QStringLiteral("Key"), v.integer, 3); }, QVariant(3),
        QVariant(-42), "Key=-42");
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so a detour through int
    // would show up as a wrong number.
    row(
        "uint", [](Skeleton &s, Values &v) { return s.addItemUInt(QStringLiteral("Key"), v.uinteger, 3); },
        QVariant(3u), QVariant(4000000000u), "Key=4000000000");
    // The value does not fit in 32 bits, and its sign has to survive as well.
    row(
        "longlong", [](Skeleton &s, Values &v) { return s.addItemLongLong(QStringLiteral("Key"), v.longLong, 3); },
        QVariant(3LL), QVariant(-9000000000LL), "Key=-9000000000");
    // This is above 9223372036854775807, the largest signed 64-bit value, so the item must stay
    // unsigned on the whole way to the file and back.
    row(
        "ulonglong", [](Skeleton &s, Values &v) { return s.addItemULongLong(QStringLiteral("Key"), v.ulongLong, 3); },
        QVariant(3ULL), QVariant(18000000000000000000ULL), "Key=18000000000000000000");
    // 2.25 has an exact binary form, so neither its text nor the comparison after reading depends
    // on rounding.
    row(
        "double", [](Skeleton &s, Values &v) { return s.addItemDouble(QStringLiteral("Key"), v.real, 0.5); },
        QVariant(0.5), QVariant(2.25), "Key=2.25");
    row(
        "enum",
        [](Skeleton &s, Values &v) {
            // The first field of a choice is its name and the last is the text stored for it. The
            // property is the index into this list: 1 selects "b", which is stored as "bee".
            const QList<Skeleton::ItemEnum::Choice> choices = {
                {QStringLiteral("a"), {}, {}, {}, {}}, {QStringLiteral("b"), {}, {}, {}, QStringLiteral("bee")}};
            auto *item = new Skeleton::ItemEnum(s.currentGroup(), QStringLiteral("Key"), v.integer, choices, 0);
            s.addItem(item, QStringLiteral("Key"));
            return item;
        },
        QVariant(0), QVariant(1), "Key=bee");
    // The four numbers are x, y, width and height. The stored 10 and 20 are the size, while
    // QRect::right() and bottom() would give 9 and 19.
    row(
        "rect", [](Skeleton &s, Values &v) { return s.addItemRect(QStringLiteral("Key"), v.rect, QRect(1, 2, 3, 4)); },
        QVariant(QRect(1, 2, 3, 4)), QVariant(QRect(0, 0, 10, 20)), "Key=0,0,10,20");
    row(
        "rectf",
        [](Skeleton &s, Values &v) { return s.addItemRectF(QStringLiteral("Key"), v.rectF, QRectF(1, 2, 3, 4)); },
        QVariant(QRectF(1, 2, 3, 4)), QVariant(QRectF(0.5, 0, 10, 2.5)), "Key=0.5,0,10,2.5");
    row(
        "point", [](Skeleton &s, Values &v) { return s.addItemPoint(QStringLiteral("Key"), v.point, QPoint(1, 2)); },
        QVariant(QPoint(1, 2)), QVariant(QPoint(-3, 7)), "Key=-3,7");
    row(
        "pointf",
        [](Skeleton &s, Values &v) { return s.addItemPointF(QStringLiteral("Key"), v.pointF, QPointF(1, 2)); },
        QVariant(QPointF(1, 2)), QVariant(QPointF(0.25, 7)), "Key=0.25,7");
    row(
        "size", [](Skeleton &s, Values &v) { return s.addItemSize(QStringLiteral("Key"), v.size, QSize(1, 2)); },
        QVariant(QSize(1, 2)), QVariant(QSize(640, 480)), "Key=640,480");
    row(
        "sizef", [](Skeleton &s, Values &v) { return s.addItemSizeF(QStringLiteral("Key"), v.sizeF, QSizeF(1, 2)); },
        QVariant(QSizeF(1, 2)), QVariant(QSizeF(1.5, 3)), "Key=1.5,3");
    // The fields are year, month, day, hour, minute and seconds, with the milliseconds as a
    // fraction of the seconds: 5 s and 250 ms become 5.25.
    row(
        "datetime",
        [](Skeleton &s, Values &v) {
            return s.addItemDateTime(QStringLiteral("Key"), v.dateTime, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        },
        QVariant(QDateTime(QDate(2020, 1, 1), QTime(0, 0))),
        QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 250))), "Key=2024,1,2,3,4,5.25");
    // Two levels of escaping meet here. The list turns the comma inside "a,b" into "\,", and the
    // file format then doubles the backslash. The file therefore holds two backslashes, which take
    // four in the C++ literal.
    row(
        "stringlist",
        [](Skeleton &s, Values &v) {
            return s.addItemStringList(QStringLiteral("Key"), v.stringList, {QStringLiteral("x")});
        },
        QVariant(QStringList{QStringLiteral("x")}), QVariant(QStringList{QStringLiteral("a,b"), QStringLiteral("c")}),
        "Key=a\\\\,b,c");
    // Each element is treated as a path of its own: the first is shortened to $HOME/a, the second
    // lies outside the home directory and stays as it is.
    row(
        "pathlist",
        [](Skeleton &s, Values &v) {
            auto *item = new Skeleton::ItemPathList(s.currentGroup(), QStringLiteral("Key"), v.stringList,
                                                    {QStringLiteral("/tmp")});
            s.addItem(item, QStringLiteral("Key"));
            return item;
        },
        QVariant(QStringList{QStringLiteral("/tmp")}),
        QVariant(QStringList{QDir::homePath() + QStringLiteral("/a"), QStringLiteral("/b")}), "Key[$e]=$HOME/a,/b");
    // QVariant has no constructor for a list of URLs, so fromValue() is needed here, and likewise
    // for the integer list below.
    row(
        "urllist",
        [](Skeleton &s, Values &v) {
            auto *item = new Skeleton::ItemUrlList(s.currentGroup(), QStringLiteral("Key"), v.urlList,
                                                   {QUrl(QStringLiteral("https://a.example/"))});
            s.addItem(item, QStringLiteral("Key"));
            return item;
        },
        QVariant::fromValue(QList<QUrl>{QUrl(QStringLiteral("https://a.example/"))}),
        QVariant::fromValue(QList<QUrl>{QUrl(QStringLiteral("https://z.example/")), QUrl(QStringLiteral("file:///b"))}),
        "Key=https://z.example/,file:///b");
    row(
        "intlist",
        [](Skeleton &s, Values &v) {
            return s.addItemIntList(QStringLiteral("Key"), v.intList, {1, 2});
        },
        QVariant::fromValue(QList<int>{1, 2}), QVariant::fromValue(QList<int>{7, -8, 9}), "Key=7,-8,9");
}

// Per kind: the default, a round trip through the file, the queries, and
// swapping and restoring the default.
void tst_VelCoreConfigSkeleton::itemKinds()
{
    QFETCH(ItemFactory, factory);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, newValue);
    QFETCH(QByteArray, storedLine);

    // The row's tag becomes part of the file name, so every kind starts without a stored value and
    // rows cannot influence each other.
    const QString name = QStringLiteral("kind_%1rc").arg(QString::fromLatin1(QTest::currentDataTag()));
    {
        // The item works on a field of this struct, so the struct is declared before the skeleton
        // and thereby outlives it. Keep this order in all three blocks.
        Values values;
        Skeleton skeleton(name);
        skeleton.setCurrentGroup(QStringLiteral("G"));
        VelConfigSkeletonItem *item = factory(skeleton, values);
        // The factory has already added the item, and adding reads it. With no file present the
        // field now holds the default, without a call to read().
        QVERIFY(item->isEqual(defaultValue));
        QCOMPARE(item->getDefault(), defaultValue);
        QVERIFY(item->isDefault());
        QVERIFY(!item->isSaveNeeded());
        QVERIFY(!skeleton.isSaveNeeded());
        QVERIFY(!item->isImmutable());

        item->setProperty(newValue);
        QVERIFY(item->isEqual(newValue));
        QVERIFY(!item->isDefault());
        QVERIFY(item->isSaveNeeded());
        QVERIFY(skeleton.isSaveNeeded());
        QVERIFY(skeleton.save());
        // A successful save makes the written value the new point of comparison, so the item is no
        // longer pending although it still differs from its default.
        QVERIFY(!item->isSaveNeeded());
        const QByteArray file = userFile(name);
        // Matching the group header, the line and its line break as one piece also rejects extra
        // text after the value or an entry in another group. For the int row this is
        // "[G]\nKey=-42\n".
        QVERIFY2(file.contains(QByteArray("[G]\n" + storedLine + '\n')), file.constData());
    }
    {
        Values values;
        Skeleton skeleton(name);
        skeleton.setCurrentGroup(QStringLiteral("G"));
        VelConfigSkeletonItem *item = factory(skeleton, values);
        // Fresh storage and a fresh skeleton: the value can no longer come from the variable the
        // first block assigned.
        QVERIFY2(item->isEqual(newValue), qPrintable(item->property().toString()));
        QVERIFY(!item->isDefault());
        QVERIFY(!item->isSaveNeeded());

        // Swapping exchanges value and default. In the int row, value -42 and default 3 become
        // value 3 and default -42. The two still differ, so isDefault() stays false. The second
        // swap restores the starting state.
        item->swapDefault();
        QVERIFY(item->isEqual(defaultValue));
        QCOMPARE(item->getDefault(), newValue);
        QVERIFY(!item->isDefault());
        item->swapDefault();
        QVERIFY(item->isEqual(newValue));
        QCOMPARE(item->getDefault(), defaultValue);

        // Back at the default, with no default files: the entry is removed.
        item->setDefault();
        QVERIFY(item->isDefault());
        QVERIFY(skeleton.save());
        QVERIFY(!userFile(name).contains("Key"));
    }
    {
        Values values;
        Skeleton skeleton(name);
        skeleton.setCurrentGroup(QStringLiteral("G"));
        VelConfigSkeletonItem *item = factory(skeleton, values);
        // With the entry gone from the file, reading falls back to the default given in code.
        QVERIFY(item->isEqual(defaultValue));
    }
}

void tst_VelCoreConfigSkeleton::clamping_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // One double column serves all five numeric kinds. The expected numbers are small integers, so
    // converting them to each type is exact.
    QTest::addColumn<double>("expected");

    QTest::newRow("above") << QByteArray("15") << 0 << 10 << 10.0;
    QTest::newRow("below") << QByteArray("-3") << 0 << 10 << 0.0;
    QTest::newRow("inside") << QByteArray("4") << 0 << 10 << 4.0;
    QTest::newRow("at-max") << QByteArray("10") << 0 << 10 << 10.0;
    // With contradictory limits the maximum wins: 7 lies below the minimum 10 and above the
    // maximum 5, and the result is 5.
    QTest::newRow("min-above-max") << QByteArray("7") << 10 << 5 << 5.0;
}

// Every numeric kind clamps what it reads, and nothing else.
void tst_VelCoreConfigSkeleton::clamping()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(double, expected);

    const QString name = QStringLiteral("clamp_%1rc").arg(QString::fromLatin1(QTest::currentDataTag()));
    // The unsigned kinds cannot represent -3, so the "below" row stores 0 for them. That equals
    // the expected result of the row, so the shared checks still apply.
    const QByteArray unsignedStored = stored.startsWith('-') ? QByteArray("0") : stored;
    QVERIFY(VelTest::writeFile(VelTest::userConfigDir() + QLatin1Char('/') + name,
                               "[G]\nInt=" + stored + "\nUInt=" + unsignedStored + "\nLongLong=" + stored
                                   + "\nULongLong=" + unsignedStored + "\nDouble=" + stored + "\n"));
    Values v;
    Skeleton skeleton(name);
    skeleton.setCurrentGroup(QStringLiteral("G"));
    // Adding an item reads it at once, before any limit is set. The limits therefore take effect
    // with the explicit read() further down.
    auto *i = skeleton.addItemInt(QStringLiteral("Int"), v.integer, 1);
    auto *u = skeleton.addItemUInt(QStringLiteral("UInt"), v.uinteger, 1);
    auto *ll = skeleton.addItemLongLong(QStringLiteral("LongLong"), v.longLong, 1);
    auto *ull = skeleton.addItemULongLong(QStringLiteral("ULongLong"), v.ulongLong, 1);
    auto *d = skeleton.addItemDouble(QStringLiteral("Double"), v.real, 1);
    // An invalid QVariant means that no limit has been set, which is different from a limit of
    // zero.
    QVERIFY(!i->minValue().isValid());
    QVERIFY(!d->maxValue().isValid());
    i->setMinValue(min);
    i->setMaxValue(max);
    u->setMinValue(unsigned(min));
    u->setMaxValue(unsigned(max));
    ll->setMinValue(min);
    ll->setMaxValue(max);
    ull->setMinValue(unsigned(min));
    ull->setMaxValue(unsigned(max));
    d->setMinValue(min);
    d->setMaxValue(max);
    // The limits come back in the item's own type, so the expected values are converted to that
    // type before comparing.
    QCOMPARE(i->minValue(), QVariant(min));
    QCOMPARE(u->maxValue(), QVariant(unsigned(max)));
    QCOMPARE(ll->minValue(), QVariant(qlonglong(min)));
    QCOMPARE(ull->maxValue(), QVariant(qulonglong(max)));
    QCOMPARE(d->maxValue(), QVariant(double(max)));

    skeleton.read();
    QCOMPARE(v.integer, int(expected));
    QCOMPARE(v.longLong, qlonglong(expected));
    QCOMPARE(v.real, expected);
    QCOMPARE(v.uinteger, unsigned(expected));
    QCOMPARE(v.ulongLong, qulonglong(expected));

    // setProperty does not clamp, and the unclamped value is written.
    i->setProperty(15);
    QCOMPARE(v.integer, 15);
    QVERIFY(skeleton.save());
    QVERIFY(userFile(name).contains("Int=15\n"));
}

void tst_VelCoreConfigSkeleton::enumChoices_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("expected");

    // The stored text is compared with a choice's value regardless of case: "BEE" matches "bee"
    // and gives index 1.
    QTest::newRow("value-any-case") << QByteArray("BEE") << 1;
    // Choice "a" has no value of its own, so its name is matched instead, again regardless of
    // case.
    QTest::newRow("name-when-value-empty") << QByteArray("A") << 0;
    // The text matches no choice and is then read as a number, giving index 1. The "zzz" row fails
    // that step too and ends at the default 0.
    QTest::newRow("number") << QByteArray("1") << 1;
    QTest::newRow("garbage-gives-default") << QByteArray("zzz") << 0;
}

void tst_VelCoreConfigSkeleton::enumChoices()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, expected);

    const QString name = QStringLiteral("enum_%1rc").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(VelTest::writeFile(VelTest::userConfigDir() + QLatin1Char('/') + name, "[G]\nKey=" + stored + "\n"));
    const QList<Skeleton::ItemEnum::Choice> choices = {{QStringLiteral("a"), {}, {}, {}, {}},
                                                       {QStringLiteral("b"), {}, {}, {}, QStringLiteral("bee")}};
    // This start value is not an expected result in any row, so a read that left the variable
    // alone would be noticed.
    int value = -5;
    Skeleton skeleton(name);
    skeleton.setCurrentGroup(QStringLiteral("G"));
    auto *item = new Skeleton::ItemEnum(QStringLiteral("G"), QStringLiteral("Key"), value, choices, 0);
    skeleton.addItem(item);
    QCOMPARE(value, expected);
    // Takes a choice's name and returns the text stored for it. A choice without a value returns
    // its name, and an unknown name comes back unchanged.
    QCOMPARE(item->valueForChoice(QStringLiteral("b")), QStringLiteral("bee"));
    QCOMPARE(item->valueForChoice(QStringLiteral("a")), QStringLiteral("a"));
    QCOMPARE(item->valueForChoice(QStringLiteral("none")), QStringLiteral("none"));
}

void tst_VelCoreConfigSkeleton::enumWrites()
{
    const QString name = QStringLiteral("enumwritesrc");
    const QList<Skeleton::ItemEnum::Choice> choices = {{QStringLiteral("a"), {}, {}, {}, {}},
                                                       {QStringLiteral("b"), {}, {}, {}, QStringLiteral("bee")}};
    int value = 0;
    Skeleton skeleton(name);
    skeleton.addItem(new Skeleton::ItemEnum(QStringLiteral("G"), QStringLiteral("Key"), value, choices, 1));
    // No file exists yet, so adding the item puts the default, index 1, into the variable.
    QCOMPARE(value, 1);
    value = 0;
    QVERIFY(skeleton.save());
    QVERIFY(userFile(name).contains("Key=a\n"));
    // There are only two choices, so 7 has no name or value to store. It is written as a plain
    // number instead of being dropped or clamped.
    value = 7;
    QVERIFY(skeleton.save());
    QVERIFY(userFile(name).contains("Key=7\n"));
    value = 1; // the default, which no default file holds: the entry goes
    QVERIFY(skeleton.save());
    QVERIFY(!userFile(name).contains("Key="));
}

void tst_VelCoreConfigSkeleton::listsTakeDefaultWhenMissing()
{
    Values v;
    Skeleton skeleton(QStringLiteral("listsrc"));
    // No group is set and no file exists, so both lists start out empty and must be filled from
    // their defaults when the items are added.
    skeleton.addItemStringList(QStringLiteral("S"), v.stringList, {QStringLiteral("d")});
    skeleton.addItemIntList(QStringLiteral("I"), v.intList, {4, 5});
    QCOMPARE(v.stringList, QStringList{QStringLiteral("d")});
    QCOMPARE(v.intList, (QList<int>{4, 5}));
}

namespace {
// An item type the library does not know, built on the generic template the
// way other libraries add theirs.
class ItemBytes : public VelConfigSkeletonGenericItem<QByteArray>
{
public:
    using VelConfigSkeletonGenericItem<QByteArray>::VelConfigSkeletonGenericItem;
    void readConfig(VelConfig *config) override
    {
        const VelConfigGroup cg = configGroup(config);
        // m_reference refers to the variable the caller passed in, so this assignment is what
        // changes that variable. If the entry is missing, readEntry() returns m_default.
        m_reference = cg.readEntry(m_key, m_default);
        // Remembers what was read, so that a later change of the variable can be told apart from
        // the loaded state. It has to follow the read above.
        m_loadedValue = m_reference;
        readImmutability(cg);
    }
    // Leaves m_loadedValue as it is, so the new value still counts as a change to be saved.
    void setProperty(const QVariant &p) override { m_reference = p.toByteArray(); }
    bool isEqual(const QVariant &p) const override { return m_reference == p.toByteArray(); }
    QVariant property() const override { return QVariant(m_reference); }
};
} // namespace

void tst_VelCoreConfigSkeleton::genericItemOfAnotherType()
{
    const QString name = QStringLiteral("bytesrc");
    {
        QByteArray bytes;
        Skeleton skeleton(name);
        skeleton.addItem(new ItemBytes(QStringLiteral("G"), QStringLiteral("B"), bytes, QByteArray("def")));
        QCOMPARE(bytes, QByteArray("def"));
        // The value is changed through the variable itself, not through the item. save() has to
        // notice that, since programs work on their variables directly.
        bytes = "raw";
        QVERIFY(skeleton.save());
    }
    QVERIFY(userFile(name).contains("B=raw\n"));
    QByteArray bytes;
    Skeleton skeleton(name);
    auto *item = new ItemBytes(QStringLiteral("G"), QStringLiteral("B"), bytes, QByteArray("def"));
    skeleton.addItem(item);
    QCOMPARE(bytes, QByteArray("raw"));
    // This replaces the default and leaves the value alone. The value "raw" now equals the new
    // default, so the item counts as default.
    item->assignDefault("raw");
    QVERIFY(item->isDefault());
}

// Floating-point geometry compares coordinates fuzzily, exact zero included.
void tst_VelCoreConfigSkeleton::fuzzyGeometryEquality()
{
    QPointF point(0, 1);
    // The item is not added to a skeleton. It works on "point" directly, so each assignment to
    // that variable below changes what the item compares.
    Skeleton::ItemPointF item(QStringLiteral("G"), QStringLiteral("K"), point, QPointF(0, 1));
    // qFuzzyCompare() scales its tolerance to the smaller operand, so nothing but zero itself
    // passes against an exact zero. Accepting 1e-13 takes separate treatment of zero.
    QVERIFY(item.isEqual(QPointF(1e-13, 1)));
    point = QPointF(1, 1);
    // The difference of 1e-7 is far above the tolerance, so nearby but distinct coordinates stay
    // distinct.
    QVERIFY(!item.isEqual(QPointF(1.0000001, 1)));
    point = QPointF(1e-13, 1);
    QVERIFY(item.isDefault());
    // The same tolerance applies to the pending check, so rounding noise alone does not cause a
    // write.
    QVERIFY(!item.isSaveNeeded());
}

void tst_VelCoreConfigSkeleton::passwordRoundTrip_data()
{
    QTest::addColumn<QString>("password");

    QTest::newRow("ascii") << QStringLiteral("s3cret pass");
    // Characters outside the basic plane take two UTF-16 units each. A transformation working unit
    // by unit must not leave them damaged after the trip through the file.
    QTest::newRow("emoji-outside-bmp") << QString::fromUtf8("pw\xF0\x9F\x94\x91key\xF0\x9F\x98\x80");
    QTest::newRow("latin1-and-nbsp") << QString::fromUtf8("\xC3\xA4\xC2\xA0x");
    // The values include both neighbours of the surrogate range, 0xD7FF and 0xE000. Starting with
    // a QString makes each + append a character.
    QTest::newRow("range-edges") << QString(QChar(0x20)) + QChar(0x21) + QChar(0xD7FF) + QChar(0xE000) + QChar(0xFFFD);
    QTest::newRow("cjk") << QString::fromUtf8("\xE5\xAF\x86\xE7\xA0\x81");
    // Backslash, comma and equals sign have a meaning in configuration files, so they test the
    // scrambled text together with the file's own escaping.
    QTest::newRow("backslash-and-comma") << QStringLiteral("a\\b,c=d");
}

// Passwords are stored scrambled, and every one reads back exactly.
void tst_VelCoreConfigSkeleton::passwordRoundTrip()
{
    QFETCH(QString, password);

    const QString name = QStringLiteral("pw_%1rc").arg(QString::fromLatin1(QTest::currentDataTag()));
    {
        QString value;
        Skeleton skeleton(name);
        skeleton.addItemPassword(QStringLiteral("Pw"), value, QStringLiteral("plain default"));
        // The default is given as plain text and reaches the variable unchanged. The reverse
        // transformation applies to stored text only.
        QCOMPARE(value, QStringLiteral("plain default"));
        value = password;
        QVERIFY(skeleton.save());
    }
    const QByteArray file = userFile(name);
    QVERIFY(file.contains("Pw="));
    // The two fragments come from different rows: "s3cret" from the ascii row and "key" from the
    // emoji row. Neither may be readable in the file.
    QVERIFY(!QString::fromUtf8(file).contains(QStringLiteral("s3cret")));
    QVERIFY(!QString::fromUtf8(file).contains(QString::fromUtf8("key")));
    {
        QString value;
        Skeleton skeleton(name);
        skeleton.addItemPassword(QStringLiteral("Pw"), value, QStringLiteral("plain default"));
        QCOMPARE(value, password);
    }
}

void tst_VelCoreConfigSkeleton::passwordFileIsOwnerOnly()
{
    QString value;
    Skeleton skeleton(QStringLiteral("pwpermrc"));
    skeleton.addItemPassword(QStringLiteral("Pw"), value);
    value = QStringLiteral("x");
    QVERIFY(skeleton.save());
    const QFileDevice::Permissions perms = QFile::permissions(VelTest::userConfigDir() + QStringLiteral("/pwpermrc"));
    // Qt can report the current user's rights in addition to the owner's, so those two bits are
    // masked out. What remains must be exactly read and write for the owner: any right for group
    // or others makes the comparison fail.
    QCOMPARE(perms & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::Permissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

// The default comes from the default files; a value equal to such a default
// is written explicitly.
void tst_VelCoreConfigSkeleton::defaultsFromDefaultFiles()
{
    const QString name = QStringLiteral("sysdefrc");
    QVERIFY(VelTest::writeFile(VelTest::systemConfigDir() + QLatin1Char('/') + name, "[G]\nKey=5\n"));
    QVERIFY(VelTest::writeFile(VelTest::userConfigDir() + QLatin1Char('/') + name, "[G]\nKey=7\n"));
    int value = 0;
    Skeleton skeleton(name);
    skeleton.setCurrentGroup(QStringLiteral("G"));
    auto *item = skeleton.addItemInt(QStringLiteral("Key"), value, 1);
    // Three values compete: 1 in code, 5 in the system file and 7 in the user file. The user's
    // value wins, and the system's value replaces the one from code as the default.
    QCOMPARE(value, 7);
    QCOMPARE(item->getDefault(), QVariant(5));
    QVERIFY(!item->isDefault());

    value = 5;
    QVERIFY(item->isDefault());
    QVERIFY(skeleton.save());
    // Compare enumWrites(), where the default exists only in code and returning to it removes the
    // entry.
    QVERIFY(userFile(name).contains("Key=5\n"));
}

// A write right after a read writes nothing, even if the file changed.
void tst_VelCoreConfigSkeleton::writeUnchangedWritesNothing()
{
    const QString name = QStringLiteral("unchangedrc");
    QVERIFY(VelTest::writeFile(VelTest::userConfigDir() + QLatin1Char('/') + name, "[G]\nKey=2\n"));
    int value = 0;
    Skeleton skeleton(name);
    skeleton.setCurrentGroup(QStringLiteral("G"));
    skeleton.addItemInt(QStringLiteral("Key"), value, 1);
    QCOMPARE(value, 2);
    // Changes the file behind the skeleton's back. The variable still holds 2, the value it was
    // loaded with.
    QVERIFY(VelTest::writeFile(VelTest::userConfigDir() + QLatin1Char('/') + name, "[G]\nKey=9\n"));
    QSignalSpy spy(&skeleton, &VelCoreConfigSkeleton::configChanged);
    QVERIFY(skeleton.save());
    QCOMPARE(spy.count(), 0);
    // Comparing the whole file shows that the old 2 was not written over the newer 9. save() above
    // still reports success, as there was nothing to do.
    QCOMPARE(userFile(name), QByteArray("[G]\nKey=9\n"));
}

void tst_VelCoreConfigSkeleton::freshSkeleton()
{
    Skeleton skeleton(QStringLiteral("freshrc"));
    // This is the group items go into until setCurrentGroup() is called, so several tests here
    // find their entries under [No Group].
    QCOMPARE(skeleton.currentGroup(), QStringLiteral("No Group"));
    QVERIFY(skeleton.isDefaults());
    QVERIFY(!skeleton.isSaveNeeded());
    // A name that belongs to no item is reported as immutable. Callers cannot use this result to
    // tell a locked item from a missing one.
    QVERIFY(skeleton.isImmutable(QStringLiteral("nothing")));
    QVERIFY(!skeleton.findItem(QStringLiteral("nothing")));
    QVERIFY(skeleton.items().isEmpty());
    QCOMPARE(skeleton.config()->name(), QStringLiteral("freshrc"));
    QCOMPARE(skeleton.sharedConfig().data(), skeleton.config());

    int value = 0;
    auto *item = skeleton.addItemInt(QStringLiteral("Int"), value, 3);
    QCOMPARE(item->group(), QStringLiteral("No Group"));
    QCOMPARE(item->name(), QStringLiteral("Int"));
    QCOMPARE(skeleton.findItem(QStringLiteral("Int")), item);
    QVERIFY(!skeleton.isImmutable(QStringLiteral("Int")));
    value = 4;
    QVERIFY(skeleton.save());
    QVERIFY(userFile(QStringLiteral("freshrc")).contains("[No Group]\nInt=4\n"));
}

// The signal, the slot and the invokable method, in this order.
void tst_VelCoreConfigSkeleton::metaObject()
{
    const QMetaObject &mo = VelCoreConfigSkeleton::staticMetaObject;
    QCOMPARE(mo.className(), "VelCoreConfigSkeleton");
    // methodOffset() is the number of inherited methods, so the difference counts what the class
    // itself declares. A new signal, slot or invokable method changes this number.
    QCOMPARE(mo.methodCount() - mo.methodOffset(), 3);
    // moc lists signals first, then slots, then other invokable methods, so these three indexes
    // follow from the kind of each method.
    const QMetaMethod changed = mo.method(mo.methodOffset());
    const QMetaMethod save = mo.method(mo.methodOffset() + 1);
    const QMetaMethod immutable = mo.method(mo.methodOffset() + 2);
    QCOMPARE(changed.methodSignature(), QByteArray("configChanged()"));
    QCOMPARE(changed.methodType(), QMetaMethod::Signal);
    QCOMPARE(save.methodSignature(), QByteArray("save()"));
    QCOMPARE(save.methodType(), QMetaMethod::Slot);
    QCOMPARE(save.returnType(), int(QMetaType::Bool));
    QCOMPARE(immutable.methodSignature(), QByteArray("isImmutable(QString)"));
    QCOMPARE(immutable.methodType(), QMetaMethod::Method);
    QCOMPARE(immutable.parameterNames(), QList<QByteArray>{"name"});
    QCOMPARE(mo.propertyCount() - mo.propertyOffset(), 0);
    QCOMPARE(mo.enumeratorCount() - mo.enumeratorOffset(), 0);

    Skeleton skeleton(QStringLiteral("metarc"));
    bool result = false;
    // An unknown name yields true, and the variable starts as false. The final check therefore
    // passes only if the call ran and delivered its result.
    QVERIFY(QMetaObject::invokeMethod(&skeleton, "isImmutable", Q_RETURN_ARG(bool, result),
                                      Q_ARG(QString, QStringLiteral("missing"))));
    QVERIFY(result);
}

void tst_VelCoreConfigSkeleton::saveEmitsOnceAfterWriting()
{
    const QString name = QStringLiteral("signalrc");
    int value = 0;
    Skeleton skeleton(name);
    skeleton.addItemInt(QStringLiteral("Int"), value, 3);

    int emitted = 0;
    QByteArray fileAtSignal;
    connect(&skeleton, &VelCoreConfigSkeleton::configChanged, this, [&] {
        ++emitted;
        // Reading the file inside the handler records its state at the moment of the signal. A
        // signal sent before the data reached the disk would leave Int=8 out of this copy.
        fileAtSignal = userFile(name);
    });
    // The value is still the default it was loaded with. Saving succeeds, but sends no signal and
    // does not even create the file.
    QVERIFY(skeleton.save());
    QCOMPARE(emitted, 0);
    QVERIFY(!QFile::exists(VelTest::userConfigDir() + QLatin1Char('/') + name));

    value = 8;
    QVERIFY(skeleton.save());
    QCOMPARE(emitted, 1);
    QVERIFY(fileAtSignal.contains("Int=8\n"));

    QVERIFY(skeleton.save());
    QCOMPARE(emitted, 1);
}

void tst_VelCoreConfigSkeleton::useDefaults()
{
    int value = 0;
    QString text;
    Skeleton skeleton(QStringLiteral("usedefaultsrc"));
    skeleton.addItemInt(QStringLiteral("Int"), value, 3);
    skeleton.addItemString(QStringLiteral("Str"), text, QStringLiteral("d"));
    value = 10;
    text = QStringLiteral("user");
    QVERIFY(!skeleton.isDefaults());

    // useDefaults() returns the previous mode: false here, as the user's values were active until
    // this call. The items now show their defaults, 3 and "d".
    QCOMPARE(skeleton.useDefaults(true), false);
    QCOMPARE(value, 3);
    QCOMPARE(text, QStringLiteral("d"));
    // Asking for the mode that is already active must change nothing. Swapping a second time would
    // bring back 10.
    QCOMPARE(skeleton.useDefaults(true), true);
    QCOMPARE(value, 3);
    // Leaving the mode restores the user's values, which were kept while the defaults were
    // showing.
    QCOMPARE(skeleton.useDefaults(false), true);
    QCOMPARE(value, 10);
    QCOMPARE(text, QStringLiteral("user"));
}

void tst_VelCoreConfigSkeleton::setDefaults()
{
    // Makes the protected hooks observable: two of them count their calls, and usrSave() returns
    // whatever the test has chosen, so that a failing save can be simulated.
    class Hooked : public VelCoreConfigSkeleton
    {
    public:
        using VelCoreConfigSkeleton::VelCoreConfigSkeleton;
        int setDefaultsCalls = 0;
        int readCalls = 0;
        bool saveResult = true;

    protected:
        void usrSetDefaults() override { ++setDefaultsCalls; }
        void usrRead() override { ++readCalls; }
        bool usrSave() override { return saveResult; }
    };

    int value = 0;
    Hooked skeleton(QStringLiteral("hooksrc"));
    skeleton.addItemInt(QStringLiteral("Int"), value, 3);
    value = 9;
    skeleton.setDefaults();
    QCOMPARE(value, 3);
    QCOMPARE(skeleton.setDefaultsCalls, 1);
    skeleton.read();
    // The count is still one after the explicit read(), so adding the item earlier did not run
    // this hook.
    QCOMPARE(skeleton.readCalls, 1);

    value = 4;
    skeleton.saveResult = false;
    QSignalSpy spy(&skeleton, &VelCoreConfigSkeleton::configChanged);
    // A false result from usrSave() makes the whole save fail. No signal is sent and the item
    // stays pending, so the second save() can still write the 4.
    QVERIFY(!skeleton.save());
    QCOMPARE(spy.count(), 0);
    QVERIFY(skeleton.isSaveNeeded());
    skeleton.saveResult = true;
    QVERIFY(skeleton.save());
    QCOMPARE(spy.count(), 1);
    QVERIFY(userFile(QStringLiteral("hooksrc")).contains("Int=4\n"));
}

void tst_VelCoreConfigSkeleton::addKeyFallback()
{
    QString text;
    int value = 0;
    Skeleton skeleton(QStringLiteral("keyfallbackrc"));
    // For a string item, an empty key argument is replaced by the item's name. addItemInt() below
    // keeps the empty key and uses the name only when the argument is left out.
    auto *s = skeleton.addItemString(QStringLiteral("Name"), text, QString(), QLatin1String(""));
    QCOMPARE(s->key(), QStringLiteral("Name"));
    auto *i = skeleton.addItemInt(QStringLiteral("IntName"), value, 0, QLatin1String(""));
    QVERIFY(i->key().isEmpty());
    // The integer items share one variable. That does no harm here, as the test looks at keys and
    // names and not at values.
    auto *j = skeleton.addItemInt(QStringLiteral("Other"), value, 0);
    QCOMPARE(j->key(), QStringLiteral("Other"));
    auto *k = skeleton.addItemInt(QStringLiteral("WithKey"), value, 0, QStringLiteral("TheKey"));
    QCOMPARE(k->key(), QStringLiteral("TheKey"));
    QCOMPARE(k->name(), QStringLiteral("WithKey"));
}

void tst_VelCoreConfigSkeleton::readdUnderNewName()
{
    const QString name = QStringLiteral("readdrc");
    QVERIFY(VelTest::writeFile(VelTest::userConfigDir() + QLatin1Char('/') + name, "[No Group]\nKey=6\n"));
    int value = 0;
    Skeleton skeleton(name);
    auto *item = skeleton.addItemInt(QStringLiteral("Key"), value, 1);
    QCOMPARE(value, 6);
    // Differs from the stored 6, so the variable shows whether the following addItem() calls read
    // the entry again.
    value = 2;
    skeleton.addItem(item, QStringLiteral("Key"));
    QCOMPARE(value, 2); // same name: not read again
    skeleton.addItem(item, QStringLiteral("Renamed"));
    QCOMPARE(value, 6); // new name: read again
    QCOMPARE(skeleton.findItem(QStringLiteral("Renamed")), item);
    // Adding a known item under a new name moves it. The old name no longer finds it, and the list
    // still holds one item, not two.
    QVERIFY(!skeleton.findItem(QStringLiteral("Key")));
    QCOMPARE(skeleton.items().size(), 1);
}

void tst_VelCoreConfigSkeleton::removeAndClear()
{
    int a = 0, b = 0;
    Skeleton skeleton(QStringLiteral("removerc"));
    skeleton.addItemInt(QStringLiteral("A"), a);
    skeleton.addItemInt(QStringLiteral("B"), b);
    // Removing an unknown name is harmless and leaves the other items in place.
    skeleton.removeItem(QStringLiteral("nothing"));
    QCOMPARE(skeleton.items().size(), 2);
    skeleton.removeItem(QStringLiteral("A"));
    QCOMPARE(skeleton.items().size(), 1);
    QVERIFY(!skeleton.findItem(QStringLiteral("A")));
    skeleton.clearItems();
    QVERIFY(skeleton.items().isEmpty());
    QVERIFY(!skeleton.findItem(QStringLiteral("B")));
}

// Locked entries report immutable and are never overwritten.
void tst_VelCoreConfigSkeleton::immutableEntriesStay()
{
    const QString name = QStringLiteral("lockedrc");
    // The [$i] mark in the system file locks the entry, so its value takes effect and the user's
    // file cannot override it.
    QVERIFY(VelTest::writeFile(VelTest::systemConfigDir() + QLatin1Char('/') + name, "[G]\nLocked[$i]=5\n"));
    int locked = 0;
    int free = 0;
    Skeleton skeleton(name);
    skeleton.setCurrentGroup(QStringLiteral("G"));
    skeleton.addItemInt(QStringLiteral("Locked"), locked, 1);
    skeleton.addItemInt(QStringLiteral("Free"), free, 1);
    QCOMPARE(locked, 5);
    QVERIFY(skeleton.isImmutable(QStringLiteral("Locked")));
    QVERIFY(!skeleton.isImmutable(QStringLiteral("Free")));

    // Nothing stops the program from changing its own variable. The lock takes effect on saving:
    // the entry is skipped, while save() still succeeds and writes the free one.
    locked = 9;
    free = 3;
    QVERIFY(skeleton.save());
    const QByteArray file = userFile(name);
    QVERIFY(file.contains("Free=3\n"));
    QVERIFY(!file.contains("Locked"));
    // Loading again discards the 9 and brings back the locked 5.
    skeleton.load();
    QCOMPARE(locked, 5);
    QVERIFY(skeleton.isImmutable(QStringLiteral("Locked")));
}

// An item with an empty key addresses its group's own marker record:
// writing through it would unlock a locked group. Such writes are skipped.
void tst_VelCoreConfigSkeleton::emptyKeyNeverTouchesGroupMarker()
{
    const QString name = QStringLiteral("emptykeyrc");
    QVERIFY(
        VelTest::writeFile(VelTest::userConfigDir() + QLatin1Char('/') + name, "[Locked][$i]\nA=1\n\n[Other]\nB=1\n"));
    int empty = 0;
    int emptyDefault = 0;
    int other = 0;
    Skeleton skeleton(name);
    skeleton.setCurrentGroup(QStringLiteral("Locked"));
    auto *item = skeleton.addItemInt(QStringLiteral("Empty"), empty, 4, QLatin1String(""));
    auto *revertItem = skeleton.addItemInt(QStringLiteral("EmptyToDefault"), emptyDefault, 4, QLatin1String(""));
    QVERIFY(item->key().isEmpty());
    QCOMPARE(empty, 4);
    // The item has no entry of its own. It is immutable because its whole group is locked.
    QVERIFY(item->isImmutable());
    skeleton.setCurrentGroup(QStringLiteral("Other"));
    skeleton.addItemInt(QStringLiteral("B"), other, 0);

    empty = 8; // a plain write
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty key in group Locked")));
    // Skipping the entry is not an error, so save() returns true. One warning is expected, since
    // the second item still has its loaded value and is not written.
    QVERIFY(skeleton.save());
    // A value equal to a default that no default file holds: a revert.
    revertItem->assignDefault(9);
    emptyDefault = 9;
    other = 2;
    // The first item was not stored last time, so it is tried and reported again next to the
    // reverted one. The space after "Empty" keeps this pattern from matching the message about
    // EmptyToDefault.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Empty with an empty key in group Locked")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("EmptyToDefault with an empty key")));
    QVERIFY(skeleton.save());

    const QByteArray file = userFile(name);
    // The group's header must still carry its lock, and the unlocked form must not appear. The
    // normal item in the other group is saved as usual.
    QVERIFY2(file.contains("[Locked][$i]\n"), file.constData());
    QVERIFY(!file.contains("[Locked]\n"));
    QVERIFY(file.contains("[Other]\nB=2\n"));
    QVERIFY(skeleton.config()->isGroupImmutable(QStringLiteral("Locked")));
    // The value was not stored, so it still needs saving.
    QVERIFY(item->isSaveNeeded());
}

// A save whose sync fails keeps the change pending; a later save writes it.
void tst_VelCoreConfigSkeleton::failedSyncStaysPending()
{
    const QString blocker = VelTest::userConfigDir() + QStringLiteral("/blocked");
    // A plain file takes the place of the directory the configuration needs, so blocked/pendingrc
    // cannot be created and the sync fails.
    QVERIFY(VelTest::writeFile(blocker, "not a directory"));
    const QString name = QStringLiteral("blocked/pendingrc");
    int value = 0;
    Skeleton skeleton(name);
    skeleton.addItemInt(QStringLiteral("Int"), value, 1);
    value = 5;
    QSignalSpy spy(&skeleton, &VelCoreConfigSkeleton::configChanged);
    // The value is already in the configuration when the sync fails. The item must still count as
    // pending, or the program would believe that the 5 had reached the disk.
    QVERIFY(!skeleton.save());
    QCOMPARE(spy.count(), 0);
    QVERIFY(skeleton.isSaveNeeded());

    QVERIFY(QFile::remove(blocker));
    // Turning the obstacle into a real directory lets the same skeleton save again, without the
    // value being assigned a second time.
    QVERIFY(QDir().mkpath(blocker));
    QVERIFY(skeleton.save());
    QCOMPARE(spy.count(), 1);
    QVERIFY(!skeleton.isSaveNeeded());
    QVERIFY(userFile(name).contains("Int=5\n"));
}

// Two skeletons on one shared configuration see each other's saves.
void tst_VelCoreConfigSkeleton::twoSkeletonsShareOneConfig()
{
    const QString name = QStringLiteral("sharedrc");
    VelSharedConfig::Ptr config = VelSharedConfig::openConfig(name);
    int a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    Skeleton first(config);
    first.addItemInt(QStringLiteral("A"), a1, 1);
    first.addItemInt(QStringLiteral("B"), b1, 1);
    // Opening the same name again returns the same configuration object, which the next line
    // checks. Everything below depends on that.
    Skeleton second(VelSharedConfig::openConfig(name));
    QCOMPARE(second.config(), first.config());
    second.addItemInt(QStringLiteral("A"), a2, 1);
    second.addItemInt(QStringLiteral("B"), b2, 1);

    a1 = 10;
    QVERIFY(first.save());
    // The shared configuration does not update the other skeleton's variables by itself. read()
    // copies the saved 10 into a2.
    second.read();
    QCOMPARE(a2, 10);
    b2 = 20;
    // Only B has changed in this skeleton, so saving it leaves the other one's A=10 in place, and
    // the file ends up with both values.
    QVERIFY(second.save());
    first.read();
    QCOMPARE(a1, 10);
    QCOMPARE(b1, 20);
    const QByteArray file = userFile(name);
    QVERIFY(file.contains("A=10\n"));
    QVERIFY(file.contains("B=20\n"));
}

// As the test class is defined in this source file, moc's output is included below, after the
// class.
VELTEST_ISOLATED_MAIN(tst_VelCoreConfigSkeleton)

#include "tst_velcoreconfigskeleton.moc"
