// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Version 2 of a small program. Version 1 kept the font size as
// [General]Size; version 2 calls it FontSize. On its first start after the
// upgrade, checkUpdate() runs velconf_update with migrationexample.upd,
// which renames the key in the user's file; later starts find the update
// recorded and start no program.
//
//   migrationexample --as-version-1 SIZE   what version 1 did: store Size
//   migrationexample                       version 2: migrate, then print

#include <velconfiggroup.h>
#include <velsharedconfig.h>

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("migrationexample"));
    QTextStream out(stdout);

    // migrationexamplerc in the user's configuration directory.
    VelSharedConfig::Ptr config = VelSharedConfig::openConfig();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--as-version-1")) {
        config->group(QStringLiteral("General")).writeEntry("Size", arguments.at(2).toInt());
        return config->sync() ? 0 : 1;
    }

    // Before anything reads the settings.
    config->checkUpdate(QStringLiteral("2.0-font-size"), QStringLiteral("migrationexample.upd"));
    const int fontSize = config->group(QStringLiteral("General")).readEntry("FontSize", 10);
    out << "font size: " << fontSize << '\n';
    return 0;
}
