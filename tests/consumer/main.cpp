// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Uses the installed headers and libraries the way an application does:
// every public header must be found through the imported targets.
#include <velauthorized.h>
#include <velconfig.h>
#include <velconfiggroup.h>
#include <velconfigloader.h>
#include <velconfigpropertymap.h>
#include <velconfigskeleton.h>
#include <velcoreconfigskeleton.h>
#include <veldesktopfile.h>
#include <velsharedconfig.h>
#include <velstandardshortcut.h>
#include <velwindowconfig.h>

#include <QGuiApplication>

#include <cstdio>

// Writes an integer and a colour through the shared application config, then reads them back along
// three paths: a second config object opened under the same name, a skeleton item, and a property
// map built on that skeleton. Each failing step returns its own exit code, 1 to 4, so a caller can
// tell which one broke.
int main(int argc, char *argv[])
{
    // Must be set before QGuiApplication, which picks its platform plugin on construction;
    // offscreen lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("consumer"));

    VelSharedConfig::Ptr config = VelSharedConfig::openConfig();
    VelConfigGroup group = config->group(QStringLiteral("General"));
    group.writeEntry("Answer", 42);
    group.writeEntry("Colour", QColor(10, 20, 30));
    if (!config->sync())
        return 1;

    VelConfig reread(config->name(), VelConfig::SimpleConfig);
    const VelConfigGroup check = reread.group(QStringLiteral("General"));
    if (check.readEntry("Answer", 0) != 42 || check.readEntry("Colour", QColor()) != QColor(10, 20, 30))
        return 2;

    VelConfigSkeleton skeleton(config);
    // The skeleton item is bound to this variable, so load() can replace the 0 with the stored 42.
    int answer = 0;
    skeleton.setCurrentGroup(QStringLiteral("General"));
    skeleton.addItemInt(QStringLiteral("Answer"), answer, 0);
    skeleton.load();
    if (answer != 42)
        return 3;
    VelConfigPropertyMap map(&skeleton);
    if (map.value(QStringLiteral("Answer")).toInt() != 42)
        return 4;

    std::printf("consumer: read %d back through the installed libraries\n", answer);
    return 0;
}
