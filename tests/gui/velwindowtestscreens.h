// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELWINDOWTESTSCREENS_H
#define VELWINDOWTESTSCREENS_H

// Screen arrangements for the window geometry tests on the offscreen
// platform. VELTEST_SCREENS picks one; the platform reads it from a
// configuration file written before the application object exists.

#include "veltestutil.h"

#include <QByteArray>
#include <QString>

namespace VelWindowTest {

struct Arrangement
{
    QByteArray platformConfig; // empty: the platform's own single unnamed screen
    QString keyPrefix; // what the arrangement puts before each base key
    QString screenNameKey; // key of the entry naming the window's screen
};

inline Arrangement arrangement()
{
    const QByteArray which = qgetenv("VELTEST_SCREENS");
    if (which == "two") {
        return {QByteArrayLiteral("{\"screens\": ["
                                  "{\"name\": \"eDP-1\", \"x\": 0, \"y\": 0, \"width\": 1366, \"height\": 768,"
                                  " \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1},"
                                  "{\"name\": \"HDMI-1\", \"x\": 1366, \"y\": 0, \"width\": 1920, \"height\": 1080,"
                                  " \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}"),
                QStringLiteral("2 screens: "), QStringLiteral("HDMI-1 eDP-1")};
    }
    if (which == "single") {
        return {QByteArrayLiteral("{\"screens\": ["
                                  "{\"name\": \"DP-2\", \"x\": 0, \"y\": 0, \"width\": 1920, \"height\": 1080,"
                                  " \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}"),
                QStringLiteral("1920x1080 screen: "), QStringLiteral("DP-2")};
    }
    // The offscreen platform's default: one 800 by 800 screen without a name.
    return {QByteArray(), QStringLiteral("800x800 screen: "), QStringLiteral("800x800 screen: ScreenName")};
}

// Selects the offscreen platform with the chosen arrangement. Call before
// the application object is constructed.
inline void setUpPlatform(const QString &home)
{
    const Arrangement screens = arrangement();
    if (screens.platformConfig.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    const QString file = home + QStringLiteral("/screens.json");
    VelTest::writeFile(file, screens.platformConfig);
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
}

} // namespace VelWindowTest

#define VELTEST_WINDOW_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        VelWindowTest::setUpPlatform(VelTest::isolateHome()); \
        QGuiApplication app(argc, argv); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }

#endif
