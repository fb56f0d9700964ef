// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Host of the QML demo: exposes DemoSettings to QML as `settings` through a
// VelConfigPropertyMap and shows main.qml.
//
// With --screenshot FILE it saves a picture of the window once it is shown
// and quits; that is how the demo is checked on a headless X server.

#include "demosettings.h"

#include <velconfigpropertymap.h>

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velconfig-qmldemo"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Save a picture of the window to <file> and quit."),
                                              QStringLiteral("file"));
    parser.addOption(screenshotOption);
    parser.process(app);

    DemoSettings settings;
    VelConfigPropertyMap settingsMap(&settings);

    QQmlApplicationEngine engine;
    // Run from the build tree, the module is in the build's import directory.
    if (QDir(QStringLiteral(VELCONFIG_QML_BUILD_IMPORT_DIR)).exists()) {
        engine.addImportPath(QStringLiteral(VELCONFIG_QML_BUILD_IMPORT_DIR));
    }
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &settingsMap);
    const QString configFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + settings.config()->name();
    engine.rootContext()->setContextProperty(QStringLiteral("configFile"), configFile);
    engine.load(QUrl(QStringLiteral("qrc:/qmldemo/main.qml")));
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }

    if (parser.isSet(screenshotOption)) {
        auto window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (!window) {
            return 1;
        }
        const QString file = parser.value(screenshotOption);
        // Give the scene a moment to be laid out and rendered.
        QTimer::singleShot(1500, window, [window, file]() {
            const bool saved = window->grabWindow().save(file);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
