// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A second process for the config watcher tests: writes (or deletes) one
// entry of a configuration file and syncs, as another program would.
//
// usage: velconfigwatcher_writer <absolute file> <group> <key> <value>|--delete

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    VelConfig config(args.at(1), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(args.at(2));
    if (args.at(4) == QLatin1String("--delete"))
        group.deleteEntry(args.at(3));
    else
        group.writeEntry(args.at(3), args.at(4));
    return config.sync() ? 0 : 1;
}
