// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"

#include <velconfigpropertymap.h>
#include <velcoreconfigskeleton.h>
#include <velsharedconfig.h>

#include <QGuiApplication>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {
const QString configName = QStringLiteral("maptestrc");

QString configPath()
{
    return VelTest::userConfigFile(configName);
}

// A skeleton with a few typed items; fontSize is the one item whose name
// differs from its key.
struct Settings
{
    Settings()
        : skeleton(new VelCoreConfigSkeleton(VelSharedConfig::openConfig(configName, VelConfig::SimpleConfig)))
    {
        skeleton->setCurrentGroup(QStringLiteral("General"));
        skeleton->addItemInt(QStringLiteral("Size"), size, 10);
        skeleton->addItemString(QStringLiteral("Title"), title, QStringLiteral("untitled"));
        skeleton->addItemBool(QStringLiteral("Enabled"), enabled, true);
        skeleton->addItemStringList(QStringLiteral("Tags"), tags, QStringList());
        skeleton->addItemInt(QStringLiteral("fontSize"), fontSize, 12, QStringLiteral("FontSize"));
    }

    int size = 0;
    QString title;
    bool enabled = false;
    QStringList tags;
    int fontSize = 0;
    QScopedPointer<VelCoreConfigSkeleton> skeleton;
};

// Runs a snippet of QML with the map as `settings`.
void runQml(QQmlEngine &engine, const QByteArray &body)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nQtObject { Component.onCompleted: { " + body + " } }", QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
}
} // namespace

class tst_VelConfigPropertyMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void mirrorsItemsAndDefaults();
    void qmlChangeReachesItemNotFile();
    void javaScriptValuesBecomePlainVariants();
    void writeConfigSavesAndReloads();
    void notifyFlag();
    void nameDifferentFromKey();
    void reloadsWhenSkeletonSaves();
    void isImmutable();
    void assignmentToLockedItemSnapsBack_data();
    void assignmentToLockedItemSnapsBack();
    void writeConfigRestoresLockedValue();
    void bindingFollowsReload();
    void survivesSkeleton();
};

void tst_VelConfigPropertyMap::init()
{
    QFile::remove(configPath());
}

void tst_VelConfigPropertyMap::mirrorsItemsAndDefaults()
{
    QVERIFY(VelTest::writeFile(configPath(), "[General]\nSize=14\nTitle=Notes\n"));
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    QCOMPARE(map.value(QStringLiteral("Size")), QVariant(14));
    QCOMPARE(map.value(QStringLiteral("SizeDefault")), QVariant(10));
    QCOMPARE(map.value(QStringLiteral("Title")), QVariant(QStringLiteral("Notes")));
    QCOMPARE(map.value(QStringLiteral("TitleDefault")), QVariant(QStringLiteral("untitled")));
    QCOMPARE(map.value(QStringLiteral("Enabled")), QVariant(true));
    QCOMPARE(map.value(QStringLiteral("FontSize")), QVariant(12));
    QCOMPARE(map.value(QStringLiteral("FontSizeDefault")), QVariant(12));
    QVERIFY(!map.contains(QStringLiteral("fontSize")));
    QCOMPARE(map.count(), 10);
}

void tst_VelConfigPropertyMap::qmlChangeReachesItemNotFile()
{
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &map);
    runQml(engine, "settings.Size = 42; settings.Title = 'From QML'");
    QCOMPARE(settings.size, 42);
    QCOMPARE(settings.title, QStringLiteral("From QML"));
    QCOMPARE(map.value(QStringLiteral("Size")).toInt(), 42);
    QVERIFY(map.value(QStringLiteral("Size")).userType() != qMetaTypeId<QJSValue>());
    // Nothing is written before writeConfig().
    QVERIFY(!QFile::exists(configPath()));
}

void tst_VelConfigPropertyMap::javaScriptValuesBecomePlainVariants()
{
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &map);
    runQml(engine, "settings.Tags = ['red', 'green']");
    const QVariant tags = map.value(QStringLiteral("Tags"));
    QVERIFY2(tags.userType() != qMetaTypeId<QJSValue>(), tags.typeName());
    QCOMPARE(tags.toStringList(), (QStringList{QStringLiteral("red"), QStringLiteral("green")}));
    QCOMPARE(settings.tags, (QStringList{QStringLiteral("red"), QStringLiteral("green")}));
}

void tst_VelConfigPropertyMap::writeConfigSavesAndReloads()
{
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &map);
    QSignalSpy changes(&map, &QQmlPropertyMap::valueChanged);
    runQml(engine, "settings.Size = 42; settings.writeConfig()");

    const QByteArray file = VelTest::readFile(configPath());
    QVERIFY2(file.contains("Size=42\n"), file.constData());
    // The assignment, then one reload signal per item key after the save.
    QCOMPARE(changes.count(), 1 + int(settings.skeleton->items().size()));
    QStringList reloaded;
    for (int i = 1; i < changes.count(); ++i) {
        reloaded.append(changes.at(i).at(0).toString());
    }
    QCOMPARE(reloaded,
             (QStringList{QStringLiteral("Size"), QStringLiteral("Title"), QStringLiteral("Enabled"),
                          QStringLiteral("Tags"), QStringLiteral("FontSize")}));
}

void tst_VelConfigPropertyMap::notifyFlag()
{
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    QVERIFY(!map.isNotify());
    map.setNotify(true);
    QVERIFY(map.isNotify());
    map.insert(QStringLiteral("Size"), 77);
    map.writeConfig();
    const auto items = settings.skeleton->items();
    for (const VelConfigSkeletonItem *item : items) {
        QCOMPARE(item->writeFlags(), VelConfigBase::WriteConfigFlags(VelConfigBase::Notify));
    }
    QVERIFY(VelTest::readFile(configPath()).contains("Size=77\n"));

    map.setNotify(false);
    map.writeConfig();
    QCOMPARE(settings.skeleton->findItem(QStringLiteral("Size"))->writeFlags(),
             VelConfigBase::WriteConfigFlags(VelConfigBase::Normal));
}

void tst_VelConfigPropertyMap::nameDifferentFromKey()
{
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &map);
    runQml(engine, "settings.FontSize = 20");
    // The property is named by the key, the item found by its name.
    QCOMPARE(settings.fontSize, 12);
    map.writeConfig();
    QCOMPARE(settings.fontSize, 20);
    QVERIFY(VelTest::readFile(configPath()).contains("FontSize=20\n"));
}

void tst_VelConfigPropertyMap::reloadsWhenSkeletonSaves()
{
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    QSignalSpy changes(&map, &QQmlPropertyMap::valueChanged);
    settings.size = 31;
    QVERIFY(settings.skeleton->save());
    QCOMPARE(map.value(QStringLiteral("Size")), QVariant(31));
    QCOMPARE(changes.count(), int(settings.skeleton->items().size()));

    // A save that changes nothing emits nothing.
    QVERIFY(settings.skeleton->save());
    QCOMPARE(changes.count(), int(settings.skeleton->items().size()));
}

void tst_VelConfigPropertyMap::isImmutable()
{
    QVERIFY(VelTest::writeFile(configPath(), "[General]\nSize[$i]=5\nTitle=Open\n"));
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &map);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nQtObject {\n"
                      "  property bool size: settings.isImmutable('Size')\n"
                      "  property bool title: settings.isImmutable('Title')\n"
                      "  property bool unknown: settings.isImmutable('NoSuchItem')\n"
                      "}",
                      QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("size").toBool(), true);
    QCOMPARE(object->property("title").toBool(), false);
    // Unlike the skeleton's own answer, an unknown name is not immutable.
    QCOMPARE(object->property("unknown").toBool(), false);
    QVERIFY(settings.skeleton->isImmutable(QStringLiteral("NoSuchItem")));
}

void tst_VelConfigPropertyMap::assignmentToLockedItemSnapsBack_data()
{
    QTest::addColumn<QByteArray>("property"); // as QML assigns it
    QTest::addColumn<QByteArray>("assignment");
    QTest::addColumn<QVariant>("inEffect");
    QTest::newRow("locked-int") << QByteArray("Size") << QByteArray("99") << QVariant(5);
    QTest::newRow("locked-string") << QByteArray("Title") << QByteArray("'From QML'")
                                   << QVariant(QStringLiteral("Fixed"));
    // The item's name differs from its key: the map shows it under the key.
    QTest::newRow("locked-name-differs-from-key") << QByteArray("FontSize") << QByteArray("30") << QVariant(8);
}

void tst_VelConfigPropertyMap::assignmentToLockedItemSnapsBack()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, assignment);
    QFETCH(QVariant, inEffect);
    QVERIFY(VelTest::writeFile(configPath(), "[General]\nSize[$i]=5\nTitle[$i]=Fixed\nFontSize[$i]=8\n"));
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    const QString key = QString::fromUtf8(property);
    QCOMPARE(map.value(key), inEffect);
    QSignalSpy changes(&map, &QQmlPropertyMap::valueChanged);
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &map);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nQtObject {\n  property var shown: settings." + property
                          + "\n  Component.onCompleted: settings." + property + " = " + assignment + "\n}",
                      QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // The map, the item's variable and the binding all show the locked value.
    QCOMPARE(map.value(key), inEffect);
    QCOMPARE(object->property("shown"), inEffect);
    const auto items = settings.skeleton->items();
    for (const VelConfigSkeletonItem *item : items) {
        if (item->key() == key)
            QCOMPARE(item->property(), inEffect);
    }
    // The assignment is answered with the value in effect.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).toString(), key);
    QCOMPARE(changes.first().at(1), inEffect);
    // An unlocked item next to them still takes assignments.
    runQml(engine, "settings.Enabled = false");
    QCOMPARE(settings.enabled, false);
}

void tst_VelConfigPropertyMap::writeConfigRestoresLockedValue()
{
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    map.insert(QStringLiteral("Size"), 40); // shown before the entry was locked
    QVERIFY(VelTest::writeFile(configPath(), "[General]\nSize[$i]=5\n"));
    settings.skeleton->load();
    QCOMPARE(settings.size, 5);
    QSignalSpy changes(&map, &QQmlPropertyMap::valueChanged);
    map.writeConfig();
    QCOMPARE(settings.size, 5);
    QCOMPARE(map.value(QStringLiteral("Size")), QVariant(5));
    QVERIFY(!changes.isEmpty());
    QCOMPARE(VelTest::readFile(configPath()), QByteArray("[General]\nSize[$i]=5\n"));
}

void tst_VelConfigPropertyMap::bindingFollowsReload()
{
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &map);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nQtObject { property int shown: settings.Size }", QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("shown").toInt(), 10);
    settings.size = 64;
    QVERIFY(settings.skeleton->save());
    QCOMPARE(object->property("shown").toInt(), 64);
}

void tst_VelConfigPropertyMap::survivesSkeleton()
{
    Settings settings;
    VelConfigPropertyMap map(settings.skeleton.data());
    settings.skeleton.reset();
    map.insert(QStringLiteral("Size"), 3);
    map.writeConfig();
    QCOMPARE(map.isImmutable(QStringLiteral("Size")), false);
    QCOMPARE(map.value(QStringLiteral("Size")), QVariant(3));
    QVERIFY(!QFile::exists(configPath()));
}

VELTEST_ISOLATED_GUI_MAIN(tst_VelConfigPropertyMap)

#include "tst_velconfigpropertymap.moc"
