// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Links only VelConfig::Qml: the core and GUI libraries come in as its
// dependencies and must be found from the QML library's place.
#include <velconfigpropertymap.h>

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    VelConfigPropertyMap map(nullptr);
    std::printf("consumer_qml: the QML library and its dependencies loaded (%d keys)\n", int(map.keys().size()));
    return 0;
}
