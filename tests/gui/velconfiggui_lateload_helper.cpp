// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Loads the GUI library at run time, from a worker thread, into a program
// whose application object exists already and which links only the core
// library. The library must install its conversion hooks on load and its
// catalogue on the application object's thread.
// Prints what it saw; exits with 0 when everything held.

#include <velconfiggroupgui.h>

#include <QCoreApplication>
#include <QLibrary>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString text = QStringLiteral("Default");
    int failures = 0;
    const auto check = [&failures](bool ok, const char *what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
        if (!ok)
            ++failures;
    };

    check(!_orvo_internal_VelConfigGroupGui.readEntryGui, "no hooks before the library is loaded");

    bool loaded = false;
    QThread *worker = QThread::create([&loaded] {
        QLibrary library(QStringLiteral(VELCONFIGGUI_LIBRARY));
        loaded = library.load();
    });
    worker->start();
    worker->wait();
    delete worker;
    check(loaded, "library loaded");
    check(_orvo_internal_VelConfigGroupGui.readEntryGui && _orvo_internal_VelConfigGroupGui.writeEntryGui,
          "hooks installed at load time");
    check(QCoreApplication::translate("VelEMailSettings", "Default") == text,
          "catalogue not yet installed from the worker thread");

    QCoreApplication::processEvents();
    check(QCoreApplication::translate("VelEMailSettings", "Default") == QStringLiteral("Standard"),
          "catalogue installed on the application thread");
    std::fflush(stdout);
    return failures;
}
