// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Settings classes generated at build time: typed accessors, defaults,
// saving and reloading, change signals, bounds, choices and locks.

#include "veltestutil.h"

#include "alltypessettings.h"
#include "guisettings.h"
#include "singletonsettings.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QGuiApplication>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <type_traits>

using Test::Generated::AllTypesSettings;

// Exercises three generated classes, AllTypesSettings, SingletonSettings and GuiSettings, against
// real configuration files. The table-driven tests defaults and roundTrip reach entries by
// property name through the meta-object system, so one function body serves all value types; the
// other tests call the typed accessors. To play another program, or to see what was really stored,
// a test opens the same file with a separate VelConfig object. The tests share the user file
// alltypesrc, which init removes before each of them, so a test may count on the schema's defaults
// at its start.
class tst_GeneratedSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void defaults_data();
    void defaults();
    void roundTrip_data();
    void roundTrip();
    void settersSignalOncePerChange();
    void loadSignalsChangedEntriesOnly();
    void boundsAndChoices();
    void itemsCarryTheSchemaTexts();
    void doublesClampToFractionalBounds();
    void choiceAccessorsUseTheEnum();
    void lockedEntriesStay();
    void singletonWithoutSetterSignals();
    void guiTypes();

private:
    QString userFile(const QString &name) const { return VelTest::userConfigFile(name); }
};

// Qt Test calls this before every test function and, in the table-driven ones, before every row,
// so nothing saved by one row reaches the next. The file is removed first, so that the load no
// longer finds it. Files other than alltypesrc are not touched.
void tst_GeneratedSettings::init()
{
    QFile::remove(userFile("alltypesrc"));
    AllTypesSettings reset;
    reset.load();
}

void tst_GeneratedSettings::defaults_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    // The default holds a non-ASCII letter, quotes, a backslash and question marks, which all have
    // to survive the way from the schema through a C++ literal in generated code.
    QTest::newRow("string") << QByteArray("title")
                            << QVariant(QString::fromUtf8("Caf\xc3\xa9 \"quoted\" \\ back?? slash"));
    QTest::newRow("password") << QByteArray("secret") << QVariant(QStringLiteral("hunter2"));
    QTest::newRow("path") << QByteArray("folder") << QVariant(QStringLiteral("/tmp/data"));
    QTest::newRow("url") << QByteArray("homepage") << QVariant(QUrl::fromUserInput("example.org/start"));
    QTest::newRow("bool") << QByteArray("enabled") << QVariant(true);
    QTest::newRow("int") << QByteArray("fontSize") << QVariant(12);
    QTest::newRow("uint") << QByteArray("count") << QVariant(3u);
    // This lies below the 32-bit minimum of -2147483648, so a value narrowed to int on the way
    // would not compare equal.
    QTest::newRow("longlong") << QByteArray("big") << QVariant(qlonglong(-9000000000LL));
    // This is above 9223372036854775807, the largest qlonglong, so the row fails if the value
    // passes through a signed 64-bit type.
    QTest::newRow("ulonglong") << QByteArray("huge") << QVariant(qulonglong(18000000000000000000ULL));
    QTest::newRow("double") << QByteArray("ratio") << QVariant(0.25);
    QTest::newRow("double-fractional-bounds") << QByteArray("zoom") << QVariant(1.5);
    QTest::newRow("enum") << QByteArray("mode") << QVariant::fromValue(AllTypesSettings::ModeChoice::Dark);
    QTest::newRow("datetime") << QByteArray("stamp")
                              << QVariant(QDateTime::fromString("Tue Dec 22 10:30:00 2026", Qt::TextDate));
    QTest::newRow("point") << QByteArray("origin") << QVariant(QPoint(10, 20));
    QTest::newRow("pointf") << QByteArray("originF") << QVariant(QPointF(1.5, 2.5));
    QTest::newRow("size") << QByteArray("extent") << QVariant(QSize(640, 480));
    QTest::newRow("sizef") << QByteArray("extentF") << QVariant(QSizeF(6.5, 4.5));
    // The two-point constructor of QRect includes the bottom right corner, so the corners (0, 0)
    // and (99, 49) describe a rectangle 100 wide and 50 high.
    QTest::newRow("rect") << QByteArray("area") << QVariant(QRect(QPoint(0, 0), QPoint(99, 49)));
    QTest::newRow("rectf") << QByteArray("areaF") << QVariant(QRectF(1, 2, 10, 20));
    // The blank in front of b belongs to the element and must not be trimmed.
    QTest::newRow("stringlist") << QByteArray("tags") << QVariant(QStringList{"a", " b", "c"});
    QTest::newRow("intlist") << QByteArray("numbers") << QVariant::fromValue(QList<int>{1, 2, 3});
    QTest::newRow("key-only-entry") << QByteArray("deepKey") << QVariant(QStringLiteral("deep"));
}

// Reads through the property system, then checks that the untouched object reports itself as being
// at its defaults. The Default accessors are compared with the current values, which must agree as
// long as nothing was set or loaded.
void tst_GeneratedSettings::defaults()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    AllTypesSettings settings;
    QCOMPARE(settings.property(property.constData()), expected);
    QVERIFY(settings.isDefaults());
    QCOMPARE(settings.titleDefault(), settings.title());
    QCOMPARE(settings.tagsDefault(), settings.tags());
    QCOMPARE(settings.areaDefault(), settings.area());
}

// Each value differs from the default of its property, because roundTrip expects isSaveNeeded
// after setting it. Values for bounded entries must also lie within the bounds, or they would come
// back clamped: fontSize takes 40 from its range of 6 to 72.
void tst_GeneratedSettings::roundTrip_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("string") << QByteArray("title") << QVariant(QString::fromUtf8("\xe2\x82\xac, ; and \\ inside"));
    // The last character needs four bytes in UTF-8 and a surrogate pair in QString, so it covers
    // text beyond the basic plane.
    QTest::newRow("password") << QByteArray("secret") << QVariant(QString::fromUtf8("p\xc3\xa4ss \xf0\x9f\x94\x91"));
    QTest::newRow("path") << QByteArray("folder") << QVariant(QDir::homePath() + "/docs");
    QTest::newRow("url") << QByteArray("homepage") << QVariant(QUrl("https://example.org/a?b=c"));
    QTest::newRow("bool") << QByteArray("enabled") << QVariant(false);
    QTest::newRow("int") << QByteArray("fontSize") << QVariant(40);
    QTest::newRow("uint") << QByteArray("count") << QVariant(99u);
    QTest::newRow("longlong") << QByteArray("big") << QVariant(qlonglong(-9223372036854775807LL));
    // The largest unsigned 64-bit number, 2 to the power of 64 minus 1.
    QTest::newRow("ulonglong") << QByteArray("huge") << QVariant(qulonglong(18446744073709551615ULL));
    QTest::newRow("double") << QByteArray("ratio") << QVariant(0.875);
    QTest::newRow("double-fractional-bounds") << QByteArray("zoom") << QVariant(0.75);
    QTest::newRow("enum") << QByteArray("mode") << QVariant::fromValue(AllTypesSettings::ModeChoice::Auto);
    QTest::newRow("datetime") << QByteArray("stamp") << QVariant(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    QTest::newRow("point") << QByteArray("origin") << QVariant(QPoint(-5, 7));
    QTest::newRow("pointf") << QByteArray("originF") << QVariant(QPointF(-0.5, 1e10));
    QTest::newRow("size") << QByteArray("extent") << QVariant(QSize(1, 2));
    QTest::newRow("sizef") << QByteArray("extentF") << QVariant(QSizeF(0.25, 0.5));
    QTest::newRow("rect") << QByteArray("area") << QVariant(QRect(1, 2, 3, 4));
    QTest::newRow("rectf") << QByteArray("areaF") << QVariant(QRectF(0.5, 1.5, 2.5, 3.5));
    // A comma inside an element, an empty element and a backslash test that list separators and
    // escapes are kept apart from the content.
    QTest::newRow("stringlist") << QByteArray("tags") << QVariant(QStringList{"x,y", "", "back\\slash"});
    QTest::newRow("intlist") << QByteArray("numbers") << QVariant::fromValue(QList<int>{-1, 0, 2147483647});
}

// Sets and saves in an inner scope, so the first settings object is gone before a second one loads
// the value. The immediate read after setProperty tells a setter that alters the value from a
// fault in saving or loading.
void tst_GeneratedSettings::roundTrip()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    {
        AllTypesSettings settings;
        QVERIFY(settings.setProperty(property.constData(), value));
        QCOMPARE(settings.property(property.constData()), value);
        QVERIFY(settings.isSaveNeeded());
        QVERIFY(settings.save());
    }
    // A fresh configuration object reads what the file holds.
    VelConfig file(userFile("alltypesrc"), VelConfig::SimpleConfig);
    // Shows that the save reached the disk, so the value read below need not come from memory
    // alone.
    QVERIFY(!file.groupList().isEmpty());
    AllTypesSettings reloaded;
    reloaded.load();
    QCOMPARE(reloaded.property(property.constData()), value);
}

void tst_GeneratedSettings::settersSignalOncePerChange()
{
    AllTypesSettings settings;
    QSignalSpy fontSize(&settings, &AllTypesSettings::fontSizeChanged);
    QSignalSpy title(&settings, &AllTypesSettings::titleChanged);
    settings.setFontSize(20);
    // Setting the value already held must not signal again, so the spy stays at 1 after two calls.
    settings.setFontSize(20);
    QCOMPARE(fontSize.count(), 1);
    QCOMPARE(title.count(), 0);
    settings.setTitle("new");
    QCOMPARE(title.count(), 1);
    QCOMPARE(fontSize.count(), 1);
}

void tst_GeneratedSettings::loadSignalsChangedEntriesOnly()
{
    AllTypesSettings settings;
    QSignalSpy fontSize(&settings, &AllTypesSettings::fontSizeChanged);
    QSignalSpy enabled(&settings, &AllTypesSettings::enabledChanged);
    QSignalSpy title(&settings, &AllTypesSettings::titleChanged);
    // Another program changes two entries of the file.
    {
        VelConfig other(userFile("alltypesrc"), VelConfig::SimpleConfig);
        other.group("General").writeEntry("FontSize", 30);
        other.group("General").writeEntry("Enabled", false);
        QVERIFY(other.sync());
    }
    // The other object has synced before this load, so the file now holds 30 and false where the
    // settings object still has the defaults 12 and true. The title is not in the file and keeps
    // its value, hence no signal for it.
    settings.load();
    QCOMPARE(fontSize.count(), 1);
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(title.count(), 0);
    QCOMPARE(settings.fontSize(), 30);
    // The file is unchanged since the previous load, so a second one finds nothing to report.
    settings.load();
    QCOMPARE(fontSize.count(), 1);
}

// Setters clamp instead of refusing: a font size of 1000 becomes 72, -3 becomes 6, and a ratio of
// 3.0 becomes 1.0.
void tst_GeneratedSettings::boundsAndChoices()
{
    AllTypesSettings settings;
    settings.setFontSize(1000);
    QCOMPARE(settings.fontSize(), 72);
    settings.setFontSize(-3);
    QCOMPARE(settings.fontSize(), 6);
    settings.setRatio(3.0);
    QCOMPARE(settings.ratio(), 1.0);
    // The default accessor reports the schema's 12 although the current value is 6 by now.
    QCOMPARE(settings.fontSizeDefault(), 12);
    QCOMPARE(settings.modeDefault(), AllTypesSettings::ModeChoice::Dark);
    const QMetaEnum choices = QMetaEnum::fromType<AllTypesSettings::ModeChoice>();
    QCOMPARE(choices.keyCount(), 3);
    // Keys count from 0, so index 2 is the third and last choice.
    QCOMPARE(QByteArray(choices.key(2)), QByteArray("Auto"));
    settings.setMode(AllTypesSettings::ModeChoice::Auto);
    QVERIFY(settings.save());
    // The choice's value, not its name, is stored.
    VelConfig file(userFile("alltypesrc"), VelConfig::SimpleConfig);
    QCOMPARE(file.group("Appearance").readEntry("Mode", QString()), QStringLiteral("automatic"));
}

void tst_GeneratedSettings::itemsCarryTheSchemaTexts()
{
    AllTypesSettings settings;
    // The item a settings dialog reaches, through the accessor or by name.
    const VelConfigSkeletonItem *title = settings.titleItem();
    // Comparing pointers proves that both ways lead to the same item, not to two equal ones.
    QCOMPARE(settings.findItem("Title"), title);
    QCOMPARE(title->label(), QStringLiteral("Window title"));
    QCOMPARE(title->toolTip(), QStringLiteral("Shown in the title bar"));
    QCOMPARE(title->whatsThis(), QStringLiteral("The text of the main window's title bar."));
    QCOMPARE(settings.zoomItem()->label(), QStringLiteral("Zoom factor"));
    QVERIFY(settings.ratioItem()->label().isEmpty());
    QVERIFY(settings.ratioItem()->toolTip().isEmpty());
}

void tst_GeneratedSettings::doublesClampToFractionalBounds()
{
    AllTypesSettings settings;
    // Bounds with a fraction catch a conversion to integers on the way: 4.5 cut to 4 would change
    // both the item's maximum and the clamped value below.
    QCOMPARE(settings.zoomItem()->minValue(), QVariant(0.25));
    QCOMPARE(settings.zoomItem()->maxValue(), QVariant(4.5));
    settings.setZoom(10.0);
    QCOMPARE(settings.zoom(), 4.5);
    settings.setZoom(0.1);
    QCOMPARE(settings.zoom(), 0.25);
    settings.setZoom(2.0);
    QCOMPARE(settings.zoom(), 2.0);
    // A stored value outside the bounds is clamped when it is read.
    QVERIFY(VelTest::writeFile(userFile("alltypesrc"), "[General]\nZoom=9.75\n"));
    // The file was written behind the back of the settings object, which sees 9.75 only through
    // this load.
    settings.load();
    QCOMPARE(settings.zoom(), 4.5);
}

void tst_GeneratedSettings::choiceAccessorsUseTheEnum()
{
    using Choice = AllTypesSettings::ModeChoice;
    AllTypesSettings settings;
    // Checked at compile time, since an accessor that returned int could still pass run-time
    // comparisons. The call inside decltype is not evaluated.
    static_assert(std::is_same_v<decltype(settings.mode()), Choice>);
    static_assert(std::is_same_v<decltype(settings.modeDefault()), Choice>);
    QCOMPARE(settings.mode(), Choice::Dark);
    QSignalSpy mode(&settings, &AllTypesSettings::modeChanged);
    settings.setMode(Choice::Light);
    settings.setMode(Choice::Light);
    QCOMPARE(settings.mode(), Choice::Light);
    QCOMPARE(mode.count(), 1);
    // The property system (and so QML) still reaches the choice as a number.
    QVERIFY(settings.setProperty("mode", 2));
    // The number is the choice's position counted from 0, so 2 means Auto. The item keeps this
    // plain number, as the last check shows, and the typed accessor turns it into the enum.
    QCOMPARE(settings.mode(), Choice::Auto);
    QCOMPARE(settings.property("mode").toInt(), 2);
    QCOMPARE(settings.modeItem()->property(), QVariant(2));
}

// The marker [$i] after a key makes that one entry immutable, so the title stays writable. A value
// of 30 is within the bounds of 6 to 72, which means that the setter is stopped by the lock and
// not by clamping.
void tst_GeneratedSettings::lockedEntriesStay()
{
    QVERIFY(VelTest::writeFile(userFile("alltypesrc"), "[General]\nFontSize[$i]=20\n"));
    AllTypesSettings settings;
    settings.load();
    QCOMPARE(settings.fontSize(), 20);
    QVERIFY(settings.isFontSizeImmutable());
    QVERIFY(!settings.isTitleImmutable());
    QSignalSpy fontSize(&settings, &AllTypesSettings::fontSizeChanged);
    settings.setFontSize(30);
    QCOMPARE(settings.fontSize(), 20);
    QCOMPARE(fontSize.count(), 0);
}

// The object from self is shared by the whole process and init does not clear singletonrc. The
// check for 800 therefore holds only while no earlier test sets the width or saves to that file.
void tst_GeneratedSettings::singletonWithoutSetterSignals()
{
    SingletonSettings *settings = SingletonSettings::self();
    QCOMPARE(settings, SingletonSettings::self());
    QCOMPARE(settings->width(), 800);
    QSignalSpy width(settings, &SingletonSettings::widthChanged);
    settings->setWidth(1024);
    QCOMPARE(settings->width(), 1024);
    QCOMPARE(width.count(), 0); // setters stay quiet with SetterSignals=false
    QVERIFY(settings->save());
    {
        VelConfig other(userFile("singletonrc"), VelConfig::SimpleConfig);
        other.group("Session").writeEntry("Width", 640);
        QVERIFY(other.sync());
    }
    // The object holds 1024 and the file 640, so this load changes the value and must signal once.
    settings->load();
    QCOMPARE(width.count(), 1); // a load that changes the value still signals
    QCOMPARE(settings->width(), 640);
}

// The configuration is passed in explicitly here. As init leaves guisettingsrc alone, the default
// colour has to be checked before the save below.
void tst_GeneratedSettings::guiTypes()
{
    GuiSettings settings(VelSharedConfig::openConfig("guisettingsrc"));
    QCOMPARE(settings.background(), QColor("#336699"));
    QCOMPARE(settings.textFont().family(), QStringLiteral("Sans Serif"));
    settings.setBackground(QColor(1, 2, 3));
    QVERIFY(settings.save());
    VelConfig file(userFile("guisettingsrc"), VelConfig::SimpleConfig);
    // The colour is stored as its decimal red, green and blue components.
    QCOMPARE(file.group("Colors").readEntry("Background", QString()), QStringLiteral("1,2,3"));
}

VELTEST_ISOLATED_GUI_MAIN(tst_GeneratedSettings)
#include "tst_generatedsettings.moc"
