// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Reads, changes and saves the generated settings class.
#include "notessettings.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    NotesSettings settings;
    QTextStream out(stdout);
    // The lambda holds settings and out by reference, so both must outlive any emission.
    QObject::connect(&settings, &NotesSettings::fontSizeChanged,
                     [&] { out << "font size is now " << settings.fontSize() << Qt::endl; });
    out << "font size " << settings.fontSize() << " (default " << settings.fontSizeDefault() << ")" << Qt::endl;
    settings.setFontSize(settings.fontSize() + 1);
    // The size is read again after the change: if 11 was stored and the setter took 12, the list
    // gains "note-12.txt".
    settings.setRecent(settings.recent() << QStringLiteral("note-%1.txt").arg(settings.fontSize()));
    // A failed save becomes exit status 1.
    return settings.save() ? 0 : 1;
}
