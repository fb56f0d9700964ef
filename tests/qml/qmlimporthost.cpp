// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Loads a QML document with a plain QML engine, as an application that does
// not link the VelConfig libraries would: the module orvo.config must come
// from its import directory (QML_IMPORT_PATH or the first argument).
//
//   qmlimporthost <import dir> <document> <expected library dir>
//
// The document sets its property "result" to "ok" when every check passed.
// The host also checks that the plug-in and the QML library were loaded
// from below <expected library dir>, so a test of an installed prefix cannot
// pass on the build tree's copies by accident.

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <cstdio>

namespace {
// The files of the loaded libraries whose names contain `name`.
QStringList loadedLibraries(const QByteArray &name)
{
    QStringList paths;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return paths;
    }
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const int slash = line.indexOf('/');
        if (slash < 0 || !line.contains(name)) {
            continue;
        }
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        if (!paths.contains(path)) {
            paths.append(path);
        }
    }
    return paths;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: qmlimporthost <import dir> <document> <expected library dir>\n");
        return 2;
    }
    QQmlEngine engine;
    engine.addImportPath(args.at(1));
    QQmlComponent component(&engine, QUrl::fromLocalFile(args.at(2)));
    QScopedPointer<QObject> object(component.create());
    if (!object) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    const QString result = object->property("result").toString();
    if (result != QLatin1String("ok")) {
        std::fprintf(stderr, "document reports: %s\n", qPrintable(result));
        return 1;
    }
    const QString expectedDir = args.at(3);
    for (const QByteArray &name : {QByteArray("libVelConfigQmlPlugin.so"), QByteArray("libVelConfigQml.so")}) {
        const QStringList paths = loadedLibraries(name);
        if (paths.isEmpty()) {
            std::fprintf(stderr, "%s was not loaded\n", name.constData());
            return 1;
        }
        for (const QString &path : paths) {
            if (!path.startsWith(expectedDir)) {
                std::fprintf(stderr, "%s loaded from %s, not below %s\n", name.constData(), qPrintable(path),
                             qPrintable(expectedDir));
                return 1;
            }
        }
    }
    std::printf("orvo.config imported from %s\n", qPrintable(args.at(1)));
    return 0;
}
