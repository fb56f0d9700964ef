// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Built with the flags of VelConfigQml.pc alone.
#include <velconfigpropertymap.h>

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    VelConfigPropertyMap map(nullptr);
    std::printf("pkg-config consumer of VelConfigQml: loaded (%d keys)\n", int(map.keys().size()));
    return 0;
}
