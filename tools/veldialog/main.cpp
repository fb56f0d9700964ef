// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// veldialog: shows one message in a box with an OK button and waits until
// the user closes it. VelConfig starts it to tell the user that a
// configuration file cannot be written.

#include "veldialogbox.h"

#include <velconfiggui.h>

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The library does not warn about an unwritable configuration from a
    // program of this name, so the box can never start another box.
    QApplication::setApplicationName(QStringLiteral("veldialog"));
    QApplication::setApplicationVersion(QStringLiteral(VELCONFIG_VERSION_STRING));
    // Keeps the GUI library, and with it the catalogue loader, linked in.
    (void)VelConfigGui::hasSessionConfig();

    VelDialogRequest request;
    QString error;
    switch (parseVelDialogArguments(QApplication::arguments().mid(1), &request, &error)) {
    case VelDialogParse::Help:
        QTextStream(stdout) << velDialogUsage() << '\n';
        return 0;
    case VelDialogParse::Version:
        QTextStream(stdout) << "veldialog " << QApplication::applicationVersion() << '\n';
        return 0;
    case VelDialogParse::UsageError:
        QTextStream(stderr) << "veldialog: " << error << '\n' << velDialogUsage() << '\n';
        return 2;
    case VelDialogParse::Show:
        break;
    }

    const std::unique_ptr<QMessageBox> box(createVelDialogBox(request));
    box->exec();
    return 0;
}
