// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Built with the flags of VelConfigGui.pc alone.
#include <velstandardshortcut.h>

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (VelStandardShortcut::shortcut(VelStandardShortcut::Copy).isEmpty())
        return 1;
    std::printf("pkg-config consumer of VelConfigGui: standard shortcuts loaded\n");
    return 0;
}
