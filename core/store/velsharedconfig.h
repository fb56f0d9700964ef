// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELSHAREDCONFIG_H
#define VELSHAREDCONFIG_H

#include <velconfig.h>
#include <velconfigcore_export.h>

#include <QExplicitlySharedDataPointer>
#include <QSharedData>

/**
 * A reference-counted configuration shared by everyone in one thread who
 * opens the same name with the same flags and location type.
 *
 * Handles are Ptr values; the last handle deletes the configuration
 * (syncing it if dirty). The thread's main configuration (empty name,
 * FullConfig, GenericConfigLocation) stays alive for the life of the thread
 * and is synced when the application object is destroyed. A shared
 * configuration is used only in the thread that opened it.
 */
class VELCONFIGCORE_EXPORT VelSharedConfig : public VelConfig, public QSharedData
{
public:
    /** The handle through which shared configurations are used; the configuration lives while a handle does. */
    using Ptr = QExplicitlySharedDataPointer<VelSharedConfig>;

    /** The shared configuration of this thread for fileName, mode and type, opened on first use (the arguments mean
     * what they mean for VelConfig's constructor). */
    static Ptr openConfig(const QString &fileName = QString(), OpenFlags mode = FullConfig,
                          QStandardPaths::StandardLocation type = QStandardPaths::GenericConfigLocation);

    /**
     * The application's state file: fileName (default: the application
     * name followed by "staterc") in the application data location,
     * without globals and cascade.
     */
    static Ptr openStateConfig(const QString &fileName = QString());

    ~VelSharedConfig() override;

private:
    VelConfigGroup groupImpl(const QString &group) override;
    const VelConfigGroup groupImpl(const QString &group) const override;

    VelSharedConfig(const QString &fileName, OpenFlags mode, QStandardPaths::StandardLocation type);
    Q_DISABLE_COPY(VelSharedConfig)
};

using VelSharedConfigPtr = VelSharedConfig::Ptr;

#endif
