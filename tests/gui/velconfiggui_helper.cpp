// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A program that opens a session configuration, changes it without syncing
// and ends: the change must reach the file when the application object goes.
// Arguments: id key value.

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velconfiggui.h>

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("helperapp"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    VelConfigGui::setSessionConfig(arguments.at(1), arguments.at(2));
    VelConfigGroup group(VelConfigGui::sessionConfig(), QStringLiteral("Session"));
    group.writeEntry("Value", arguments.at(3));
    return 0;
}
