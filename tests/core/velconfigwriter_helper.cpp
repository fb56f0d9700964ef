// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A second process for the configuration store tests: writes, deletes and
// reverts entries, holds lock files, and opens the main configuration, so
// the tests can show what happens between programs.
//
//   write <file> <group> <prefix> <count>   write prefix0..prefixN-1, sync after each
//   delete <file> <group> <key>             delete one entry and sync
//   revert <file> <group> <key>             revert one entry and sync
//   holdlock <lockpath>                     hold a lock file until stdin closes
//   mainname [anything...]                  print the main configuration's name
//   openmain                                open the shared main configuration
//   mainwrite <group> <key> <value>         write to the main configuration, no sync

#include "velconfig_p.h"
#include "velsharedconfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QTextStream>

#include <cstdio>

namespace {
int writeMany(const QString &file, const QString &group, const QString &prefix, int count)
{
    VelConfig config(file, VelConfig::SimpleConfig);
    VelConfigPrivate *d = VelConfigPrivate::get(&config);
    for (int i = 0; i < count; ++i) {
        const QByteArray key = (prefix + QString::number(i)).toUtf8();
        d->setEntryData(group, key, "value-" + key, EntryMap::EntryDirty);
        if (!config.sync())
            return 2;
    }
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 1;
    const QString command = args.at(1);

    if (command == QLatin1String("write") && args.size() == 6)
        return writeMany(args.at(2), args.at(3), args.at(4), args.at(5).toInt());

    if ((command == QLatin1String("delete") || command == QLatin1String("revert")) && args.size() == 5) {
        VelConfig config(args.at(2), VelConfig::NoGlobals);
        VelConfigPrivate *d = VelConfigPrivate::get(&config);
        const QByteArray key = args.at(4).toUtf8();
        if (command == QLatin1String("delete")) {
            d->setEntryData(args.at(3), key, QByteArray(), EntryMap::EntryDirty | EntryMap::EntryDeleted);
        } else if (d->entryMap.revertEntry(args.at(3), key, {}, EntryMap::SearchLocalized)) {
            d->bDirty = true;
        }
        return config.sync() ? 0 : 2;
    }

    if (command == QLatin1String("holdlock") && args.size() == 3) {
        QLockFile lock(args.at(2));
        if (!lock.lock())
            return 2;
        std::fputs("locked\n", stdout);
        std::fflush(stdout);
        // Hold the lock until the test closes our input.
        char buffer[64];
        while (std::fgets(buffer, sizeof buffer, stdin)) { }
        lock.unlock();
        return 0;
    }

    if (command == QLatin1String("mainname")) {
        QTextStream(stdout) << VelConfig::mainConfigName() << '\n';
        return 0;
    }

    if (command == QLatin1String("openmain")) {
        VelSharedConfig::Ptr config = VelSharedConfig::openConfig();
        return config ? 0 : 2;
    }

    if (command == QLatin1String("mainwrite") && args.size() == 5) {
        VelSharedConfig::Ptr config = VelSharedConfig::openConfig();
        VelConfigPrivate::get(config.data())
            ->setEntryData(args.at(2), args.at(3).toUtf8(), args.at(4).toUtf8(), EntryMap::EntryDirty);
        // No sync: the main configuration is written when the application
        // object goes away.
        return 0;
    }
    return 1;
}
