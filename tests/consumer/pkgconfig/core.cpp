// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Built with the flags of VelConfigCore.pc alone.
#include <velconfig.h>
#include <velconfig_version.h>
#include <velconfiggroup.h>

#include <QCoreApplication>

#include <cstdio>

// Checks at compile time that version numbers compare in order, then at run time that a value
// written and synced by one config object is seen by another opened under the same name. A failed
// sync skips the read.
static_assert(VELCONFIG_VERSION >= VELCONFIG_VERSION_CHECK(6, 0, 0), "the version macros compare as versions");
// 5.99.99 has the larger minor and patch, so a packing that let them outweigh the major would
// fail.
static_assert(VELCONFIG_VERSION_CHECK(6, 0, 1) > VELCONFIG_VERSION_CHECK(5, 99, 99), "major dominates");

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    VelConfig config(QStringLiteral("pkgconfig-corerc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("General"));
    group.writeEntry("Answer", 42);
    if (!config.sync()
        || VelConfig(config.name(), VelConfig::SimpleConfig).group(QStringLiteral("General")).readEntry("Answer", 0)
            != 42)
        return 1;
    std::printf("pkg-config consumer of VelConfigCore %s: wrote and read back\n", VELCONFIG_VERSION_STRING);
    return 0;
}
