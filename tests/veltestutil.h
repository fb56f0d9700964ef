// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELTESTUTIL_H
#define VELTESTUTIL_H

// Helpers shared by the test programs.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace VelTest {

// Points HOME and every XDG directory at a fresh temporary directory that
// lives until the process ends, and turns off /etc/orvo5rc. Call it first
// in initTestCase() (or before the application object, through
// VELTEST_ISOLATED_MAIN); returns the root of the temporary tree.
inline QString isolateHome()
{
    static QTemporaryDir root;
    const QString base = root.path();
    const auto set = [&](const char *name, const QString &sub) {
        const QString path = base + sub;
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    };
    set("HOME", QStringLiteral("/home"));
    set("XDG_CONFIG_HOME", QStringLiteral("/home/.config"));
    set("XDG_DATA_HOME", QStringLiteral("/home/.local/share"));
    set("XDG_CACHE_HOME", QStringLiteral("/home/.cache"));
    set("XDG_STATE_HOME", QStringLiteral("/home/.local/state"));
    set("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    set("XDG_DATA_DIRS", QStringLiteral("/usr/share"));
    set("XDG_RUNTIME_DIR", QStringLiteral("/runtime"));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("ORVO_SKIP_ORVORC", "1");
    return base;
}

// The user's configuration directory (XDG_CONFIG_HOME of the test's home).
inline QString userConfigDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// The most important system configuration directory: the first of
// XDG_CONFIG_DIRS.
inline QString systemConfigDir()
{
    return qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':')).first();
}

inline QString userConfigFile(const QString &name)
{
    return userConfigDir() + QLatin1Char('/') + name;
}

inline QString systemConfigFile(const QString &name)
{
    return systemConfigDir() + QLatin1Char('/') + name;
}

// The application's state file, "<application name>staterc" in the
// application data location.
inline QString stateConfigFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + QCoreApplication::applicationName() + QStringLiteral("staterc");
}

// Writes bytes to a file, creating the directories on the way.
inline bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(contents) == contents.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace VelTest

// QTEST_MAIN / QTEST_GUILESS_MAIN with the home isolated before the
// application object exists.
#define VELTEST_ISOLATED_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        VelTest::isolateHome(); \
        QCoreApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }

#define VELTEST_ISOLATED_GUI_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        VelTest::isolateHome(); \
        qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QGuiApplication app(argc, argv); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }

#endif
