// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veldialogbox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

// Parses the arguments of a message box program and builds the box from the result. The parser
// walks the list once, fills the request as it goes and checks at the end that both options were
// seen. The request is complete only when Show is returned; after a usage error it may hold one of
// the two values. createVelDialogBox() then turns a complete request into a widget.
VelDialogParse parseVelDialogArguments(const QStringList &arguments, VelDialogRequest *request, QString *error)
{
    bool haveTitle = false;
    bool haveText = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        // Acts as soon as it is reached, so an earlier bad argument still wins. In "--title
        // --help" the second word is taken as the title and never gets here.
        if (name == QLatin1String("--help") || name == QLatin1String("-h"))
            return VelDialogParse::Help;
        if (name == QLatin1String("--version") || name == QLatin1String("-v"))
            return VelDialogParse::Version;

        // "--title=TITLE" as well as "--title TITLE".
        QString value;
        // Tells "--title=", an empty title, from "--title", which takes the next argument.
        bool hasInlineValue = false;
        // The first sign splits, so "--title=a=b" gives the value "a=b".
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (name.startsWith(QLatin1String("--")) && equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
            hasInlineValue = true;
        }
        const bool isTitle = name == QLatin1String("--title");
        const bool isText = name == QLatin1String("--msgbox");
        if (!isTitle && !isText) {
            *error = QCoreApplication::translate("VelDialog", "Unknown argument: %1").arg(arguments.at(i));
            return VelDialogParse::UsageError;
        }
        if (!hasInlineValue) {
            if (i + 1 >= arguments.size()) {
                *error = QCoreApplication::translate("VelDialog", "The option %1 needs a value.").arg(name);
                return VelDialogParse::UsageError;
            }
            // Stepping over the value keeps text that begins with dashes from being read as an
            // option.
            value = arguments.at(++i);
        }
        if ((isTitle && haveTitle) || (isText && haveText)) {
            *error = QCoreApplication::translate("VelDialog", "The option %1 is given twice.").arg(name);
            return VelDialogParse::UsageError;
        }
        if (isTitle) {
            request->title = value;
            haveTitle = true;
        } else {
            request->text = value;
            haveText = true;
        }
    }
    // With both options missing, this one is reported.
    if (!haveText) {
        *error = QCoreApplication::translate("VelDialog", "The option --msgbox is missing.");
        return VelDialogParse::UsageError;
    }
    if (!haveTitle) {
        *error = QCoreApplication::translate("VelDialog", "The option --title is missing.");
        return VelDialogParse::UsageError;
    }
    return VelDialogParse::Show;
}

QString velDialogUsage()
{
    return QCoreApplication::translate("VelDialog",
                                       "Usage: veldialog --title TITLE --msgbox TEXT\n"
                                       "Shows TEXT in a message box titled TITLE and waits until it is closed.\n"
                                       "Exit status: 0 when the box was closed, 2 on usage errors.");
}

QMessageBox *createVelDialogBox(const VelDialogRequest &request, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setIcon(QMessageBox::Information);
    box->setWindowTitle(request.title);
    // Plain text: the message names a file path, which must not be taken
    // for markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    // The button's label comes from the library's catalogue, so the box
    // reads in the user's language whether or not Qt's own catalogue is
    // installed.
    QPushButton *ok = box->addButton(QCoreApplication::translate("VelDialog", "OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    // Escape and closing the window then count as pressing the button, so exec() returns in each
    // case.
    box->setEscapeButton(ok);
    return box;
}
