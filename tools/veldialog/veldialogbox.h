// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELDIALOGBOX_H
#define VELDIALOGBOX_H

#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

// What veldialog was asked to show.
struct VelDialogRequest
{
    QString title;
    QString text;
};

enum class VelDialogParse {
    Show, // request filled in
    Help, // print the usage text and stop (exit status 0)
    Version, // print the version and stop (exit status 0)
    UsageError, // error filled in (exit status 2)
};

// Reads "--title TITLE --msgbox TEXT" (in any order, "--opt=value" too) from
// the arguments without the program name. Both options are required; any
// other argument is a usage error.
VelDialogParse parseVelDialogArguments(const QStringList &arguments, VelDialogRequest *request, QString *error);

// The usage text, translated.
QString velDialogUsage();

// The message box for a request: an information box with one OK button
// that is also the default (Enter) and escape button. The caller owns it.
QMessageBox *createVelDialogBox(const VelDialogRequest &request, QWidget *parent = nullptr);

#endif
