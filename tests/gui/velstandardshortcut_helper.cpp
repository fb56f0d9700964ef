// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A second process for the standard shortcut tests.
//
// usage: velstandardshortcut_helper print <name>
//            prints the number of sequences, then each in portable text
//        velstandardshortcut_helper save <name> <portable text>|--clear|--default

#include <velstandardshortcut.h>

#include <QGuiApplication>
#include <QKeySequence>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const VelStandardShortcut::StandardShortcut id = VelStandardShortcut::findByName(args.at(2));
    if (id == VelStandardShortcut::NoStandardShortcut)
        return 3;

    if (args.at(1) == QLatin1String("print")) {
        const QList<QKeySequence> &list = VelStandardShortcut::shortcut(id);
        QTextStream out(stdout);
        out << list.size() << '\n';
        for (const QKeySequence &sequence : list)
            out << sequence.toString(QKeySequence::PortableText) << '\n';
        return 0;
    }
    if (args.at(1) == QLatin1String("save") && args.size() == 4) {
        QList<QKeySequence> list;
        if (args.at(3) == QLatin1String("--default"))
            list = VelStandardShortcut::hardcodedDefaultShortcut(id);
        else if (args.at(3) != QLatin1String("--clear"))
            list = QKeySequence::listFromString(args.at(3), QKeySequence::PortableText);
        VelStandardShortcut::saveShortcut(id, list);
        return 0;
    }
    return 2;
}
