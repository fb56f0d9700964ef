// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"

#include <velconfigpropertymap.h>
#include <velconfigqmlmodule.h>
#include <velcoreconfigskeleton.h>
#include <velsharedconfig.h>
#include <velwindowstatesaver.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {
// Where the build puts the module: <import dir>/orvo/config.
const QString importDir = QStringLiteral(VELCONFIG_QML_IMPORT_DIR);

QString stateConfigPath()
{
    return VelTest::stateConfigFile();
}

QString prefix()
{
    const QRect geometry = QGuiApplication::primaryScreen()->geometry();
    return QStringLiteral("%1x%2 screen: ").arg(geometry.width()).arg(geometry.height());
}

// An engine that finds modules the way an application using the build tree
// does: through the import directory, not through the linked library.
class Engine : public QQmlEngine
{
public:
    Engine() { addImportPath(importDir); }
};

QObject *create(QQmlEngine &engine, const QByteArray &qml, QString *errors = nullptr)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("file:///test.qml")));
    QObject *object = component.create();
    if (errors) {
        *errors = component.errorString();
    }
    return object;
}
} // namespace

class tst_VelConfigQmlModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void qmldirResource();
    void buildTreeModuleDirectory();
    void pluginMetadata();
    void importAnyMinorVersion_data();
    void importAnyMinorVersion();
    void lockdownSingleton();
    void propertyMapEditedAndSaved();
    void anonymousTypesCannotBeCreated();
    void windowStateSaverInWindow();
    void windowStateSaverRestoresWindow();
    void windowStateSaverNeedsParentItem();
    void windowStateSaverNeedsWindow();
    void configGroupNameSignal();
};

void tst_VelConfigQmlModule::initTestCase()
{
    // Keep the QML library linked (and so its embedded qmldir registered)
    // even though this program calls nothing of it directly.
    volatile auto registration = &qml_register_types_orvo_config;
    Q_UNUSED(registration)

    // Lockdown comes from the application's main configuration, read at the
    // first query.
    const QString mainConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral("rc");
    QVERIFY(VelTest::writeFile(mainConfig, "[ORVO Action Restrictions]\nshell_access=false\naction/bookmarks=false\n"));
}

void tst_VelConfigQmlModule::qmldirResource()
{
    QFile qmldir(QStringLiteral(":/qt/qml/orvo/config/qmldir"));
    QVERIFY(qmldir.open(QIODevice::ReadOnly));
    QCOMPARE(qmldir.readAll(),
             QByteArray("module orvo.config\n"
                        "linktarget VelConfigQmlPlugin\n"
                        "optional plugin VelConfigQmlPlugin\n"
                        "classname orvo_configPlugin\n"
                        "typeinfo VelConfigQml.qmltypes\n"
                        "prefer :/qt/qml/orvo/config/\n"
                        "\n"));
}

void tst_VelConfigQmlModule::buildTreeModuleDirectory()
{
    const QString dir = importDir + QStringLiteral("/orvo/config/");
    QCOMPARE(VelTest::readFile(dir + QStringLiteral("qmldir")),
             VelTest::readFile(QStringLiteral(":/qt/qml/orvo/config/qmldir")));
    QVERIFY(QFile::exists(dir + QStringLiteral("VelConfigQml.qmltypes")));
}

void tst_VelConfigQmlModule::pluginMetadata()
{
    QPluginLoader loader(importDir + QStringLiteral("/orvo/config/libVelConfigQmlPlugin.so"));
    const QJsonObject metaData = loader.metaData();
    QCOMPARE(metaData.value(QLatin1String("IID")).toString(),
             QStringLiteral("org.qt-project.Qt.QQmlEngineExtensionInterface"));
    QCOMPARE(metaData.value(QLatin1String("className")).toString(), QStringLiteral("orvo_configPlugin"));
    QCOMPARE(metaData.value(QLatin1String("uri")).toArray(), QJsonArray{QStringLiteral("orvo.config")});
    // The version this Qt accepts: the one the plug-in was built against.
    const int version = metaData.value(QLatin1String("version")).toInt();
    QCOMPARE(version >> 16, QT_VERSION_MAJOR);
    QCOMPARE((version >> 8) & 0xff, QT_VERSION_MINOR);
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    QVERIFY(loader.instance());
    QCOMPARE(loader.instance()->metaObject()->className(), "orvo_configPlugin");
}

void tst_VelConfigQmlModule::importAnyMinorVersion_data()
{
    QTest::addColumn<QByteArray>("import");
    QTest::newRow("no-version") << QByteArray("import orvo.config");
    QTest::newRow("254.0") << QByteArray("import orvo.config 254.0");
    QTest::newRow("254.31") << QByteArray("import orvo.config 254.31");
    QTest::newRow("254.254") << QByteArray("import orvo.config 254.254");
}

void tst_VelConfigQmlModule::importAnyMinorVersion()
{
    QFETCH(QByteArray, import);
    Engine engine;
    QString errors;
    QScopedPointer<QObject> object(create(engine, "import QtQuick\n" + import + "\nQtObject {}", &errors));
    QVERIFY2(object, qPrintable(errors));
}

void tst_VelConfigQmlModule::lockdownSingleton()
{
    Engine engine;
    QString errors;
    QScopedPointer<QObject> object(
        create(engine,
               "import QtQuick\nimport orvo.config\nQtObject {\n"
               "  property bool shell: VelAuthorized.authorize('shell_access')\n"
               "  property bool shellEnum: VelAuthorized.authorize(VelAuthorized.SHELL_ACCESS)\n"
               "  property bool other: VelAuthorized.authorize('something_else')\n"
               "  property bool bookmarks: VelAuthorized.authorizeAction(VelAuthorized.BOOKMARKS)\n"
               "  property bool openWith: VelAuthorized.authorizeAction('open_with')\n"
               "  property bool module: VelAuthorized.authorizeControlModule('kcm_any')\n"
               "}",
               &errors));
    QVERIFY2(object, qPrintable(errors));
    QCOMPARE(object->property("shell").toBool(), false);
    QCOMPARE(object->property("shellEnum").toBool(), false);
    QCOMPARE(object->property("other").toBool(), true);
    QCOMPARE(object->property("bookmarks").toBool(), false);
    QCOMPARE(object->property("openWith").toBool(), true);
    QCOMPARE(object->property("module").toBool(), true);
}

void tst_VelConfigQmlModule::propertyMapEditedAndSaved()
{
    const QString file =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/qmlmoduletestrc");
    QVERIFY(VelTest::writeFile(file, "[Appearance]\nFontSize=14\n"));
    int fontSize = 0;
    QString accent;
    VelCoreConfigSkeleton skeleton(
        VelSharedConfig::openConfig(QStringLiteral("qmlmoduletestrc"), VelConfig::SimpleConfig));
    skeleton.setCurrentGroup(QStringLiteral("Appearance"));
    skeleton.addItemInt(QStringLiteral("FontSize"), fontSize, 11);
    skeleton.addItemString(QStringLiteral("Accent"), accent, QStringLiteral("teal"));
    VelConfigPropertyMap map(&skeleton);

    Engine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &map);
    QString errors;
    QScopedPointer<QObject> object(create(engine,
                                          "import QtQuick\nimport orvo.config\nQtObject {\n"
                                          "  property int shown: settings.FontSize\n"
                                          "  property int shownDefault: settings.FontSizeDefault\n"
                                          "  property string accent: settings.Accent\n"
                                          "  function edit() { settings.FontSize = 20; settings.Accent = 'crimson';"
                                          " settings.writeConfig() }\n"
                                          "}",
                                          &errors));
    QVERIFY2(object, qPrintable(errors));
    QCOMPARE(object->property("shown").toInt(), 14);
    QCOMPARE(object->property("shownDefault").toInt(), 11);
    QCOMPARE(object->property("accent").toString(), QStringLiteral("teal"));

    QVERIFY(QMetaObject::invokeMethod(object.data(), "edit"));
    QCOMPARE(object->property("shown").toInt(), 20);
    QCOMPARE(object->property("accent").toString(), QStringLiteral("crimson"));
    const QByteArray written = VelTest::readFile(file);
    QVERIFY2(written.contains("FontSize=20\n"), written.constData());
    QVERIFY2(written.contains("Accent=crimson\n"), written.constData());
}

void tst_VelConfigQmlModule::anonymousTypesCannotBeCreated()
{
    Engine engine;
    for (const QByteArray &type : {QByteArray("VelConfigPropertyMap"), QByteArray("VelCoreConfigSkeleton")}) {
        QString errors;
        QScopedPointer<QObject> object(create(engine, "import QtQuick\nimport orvo.config\n" + type + " {}", &errors));
        QVERIFY2(!object, type.constData());
    }
}

void tst_VelConfigQmlModule::windowStateSaverInWindow()
{
    QFile::remove(stateConfigPath());
    Engine engine;
    QString errors;
    QScopedPointer<QObject> object(create(engine,
                                          "import QtQuick\nimport orvo.config\n"
                                          "Window { width: 300; height: 200\n"
                                          "  WindowStateSaver { configGroupName: 'QmlWindow' }\n"
                                          "}",
                                          &errors));
    QVERIFY2(object, qPrintable(errors));
    auto window = qobject_cast<QQuickWindow *>(object.data());
    QVERIFY(window);
    QVERIFY(window->findChild<VelWindowStateSaver *>());
    window->resize(321, 234);
    QTRY_VERIFY(VelTest::readFile(stateConfigPath()).contains((prefix() + QStringLiteral("Width=321\n")).toUtf8()));
    QVERIFY(VelTest::readFile(stateConfigPath()).startsWith("[QmlWindow]\n"));
}

void tst_VelConfigQmlModule::windowStateSaverRestoresWindow()
{
    QVERIFY(VelTest::writeFile(
        stateConfigPath(),
        ("[Restored]\n" + prefix() + QStringLiteral("Width=456\n") + prefix() + QStringLiteral("Height=345\n"))
            .toUtf8()));
    Engine engine;
    QString errors;
    QScopedPointer<QObject> object(create(engine,
                                          "import QtQuick\nimport orvo.config\n"
                                          "Window { width: 300; height: 200\n"
                                          "  WindowStateSaver { configGroupName: 'Restored' }\n"
                                          "}",
                                          &errors));
    QVERIFY2(object, qPrintable(errors));
    auto window = qobject_cast<QQuickWindow *>(object.data());
    QVERIFY(window);
    QCOMPARE(window->size(), QSize(456, 345));
}

void tst_VelConfigQmlModule::windowStateSaverNeedsParentItem()
{
    Engine engine;
    QTest::ignoreMessage(QtWarningMsg, "WindowStateSaver requires a parent item");
    QString errors;
    QScopedPointer<QObject> object(
        create(engine,
               "import QtQuick\nimport orvo.config\n"
               "QtObject { property QtObject saver: WindowStateSaver { configGroupName: 'x' } }",
               &errors));
    QVERIFY2(object, qPrintable(errors));
}

void tst_VelConfigQmlModule::windowStateSaverNeedsWindow()
{
    Engine engine;
    QTest::ignoreMessage(QtWarningMsg, "WindowStateSaver requires the parent to be a type that inherits QWindow");
    QString errors;
    QScopedPointer<QObject> object(create(engine,
                                          "import QtQuick\nimport orvo.config\n"
                                          "Item { WindowStateSaver { configGroupName: 'x' } }",
                                          &errors));
    QVERIFY2(object, qPrintable(errors));
}

void tst_VelConfigQmlModule::configGroupNameSignal()
{
    Engine engine;
    QTest::ignoreMessage(QtWarningMsg, "WindowStateSaver requires the parent to be a type that inherits QWindow");
    QString errors;
    QScopedPointer<QObject> object(
        create(engine,
               "import QtQuick\nimport orvo.config\n"
               "Item { property QtObject saver: WindowStateSaver { configGroupName: 'first' } }",
               &errors));
    QVERIFY2(object, qPrintable(errors));
    QObject *saver = object->property("saver").value<QObject *>();
    QVERIFY(saver);
    QCOMPARE(saver->metaObject()->className(), "VelWindowStateSaverQuick");
    QSignalSpy changed(saver, SIGNAL(configGroupNameChanged()));
    QVERIFY(saver->setProperty("configGroupName", QStringLiteral("first")));
    QCOMPARE(changed.count(), 0);
    QVERIFY(saver->setProperty("configGroupName", QStringLiteral("second")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(saver->property("configGroupName").toString(), QStringLiteral("second"));

    // The name is required.
    QScopedPointer<QObject> unnamed(
        create(engine, "import QtQuick\nimport orvo.config\nItem { WindowStateSaver {} }", &errors));
    QVERIFY(!unnamed);
    QVERIFY2(errors.contains(QLatin1String("configGroupName")), qPrintable(errors));
}

VELTEST_ISOLATED_GUI_MAIN(tst_VelConfigQmlModule)

#include "tst_velconfigqmlmodule.moc"
