// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velsharedconfig.h"

#include "velconfig_p.h"
#include "velconfiggroup.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadStorage>

#include <atomic>

namespace {
// The shared configurations of one thread.
struct GlobalSharedConfig
{
    QList<VelSharedConfig *> configList; // not owned, in creation order
    VelSharedConfig::Ptr mainConfig; // keeps the main configuration alive
    bool wasTestModeEnabled = false;
};

thread_local GlobalSharedConfig *t_record = nullptr;

// Destroys the thread's record when the thread ends. The main
// configuration is dropped (and synced if dirty) while the record still
// exists, so its destructor can leave the list.
void destroyRecord()
{
    if (!t_record)
        return;
    VelSharedConfig::Ptr main = std::move(t_record->mainConfig);
    main.reset();
    delete t_record;
    t_record = nullptr;
}

struct RecordCleanup
{
    ~RecordCleanup() { destroyRecord(); }
};

// Thread storage is cleaned up while the thread finishes, before anyone
// waiting for it goes on; the thread-local holder catches threads whose
// storage is never cleaned up (the main thread at process exit).
QThreadStorage<RecordCleanup *> &recordCleanup()
{
    static QThreadStorage<RecordCleanup *> storage;
    return storage;
}

std::atomic<bool> s_userWarned{false};

bool isApplicationThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Runs when the application object is destroyed: the main configuration
// is written while the application name, which names it and its lock
// file, still exists.
void syncMainConfigOnShutdown()
{
    if (!t_record || !t_record->mainConfig)
        return;
    VelSharedConfig::Ptr main = t_record->mainConfig;
    main->sync();
}

GlobalSharedConfig *globalSharedConfig()
{
    if (!t_record) {
        thread_local RecordCleanup holder;
        Q_UNUSED(holder);
        t_record = new GlobalSharedConfig;
        recordCleanup().setLocalData(new RecordCleanup);
        if (isApplicationThread())
            qAddPostRoutine(syncMainConfigOnShutdown);
    }
    return t_record;
}

} // namespace

VelSharedConfig::VelSharedConfig(const QString &fileName, OpenFlags mode, QStandardPaths::StandardLocation type)
    : VelConfig(fileName, mode, type)
{
    globalSharedConfig()->configList.append(this);
}

VelSharedConfig::~VelSharedConfig()
{
    if (t_record)
        t_record->configList.removeOne(this);
}

VelSharedConfig::Ptr VelSharedConfig::openConfig(const QString &fileName, OpenFlags flags,
                                                 QStandardPaths::StandardLocation type)
{
    QString lookupName = fileName;
    if (lookupName.isEmpty() && flags != SimpleConfig)
        lookupName = VelConfig::mainConfigName();

    GlobalSharedConfig *record = globalSharedConfig();
    if (!record->wasTestModeEnabled && QStandardPaths::isTestModeEnabled()) {
        // Configurations opened with the normal paths must not be handed
        // out under test mode; holders keep theirs alive.
        record->wasTestModeEnabled = true;
        record->configList.clear();
        record->mainConfig.reset();
    }

    for (VelSharedConfig *config : std::as_const(record->configList)) {
        if (config->name() == lookupName && config->openFlags() == flags && config->locationType() == type)
            return Ptr(config);
    }

    Ptr config(new VelSharedConfig(lookupName, flags, type));

    if (fileName.isEmpty() && flags == FullConfig && type == QStandardPaths::GenericConfigLocation) {
        record->mainConfig = config;
        if (isApplicationThread() && !s_userWarned.exchange(true)) {
            const bool homeReadOnly = !qEnvironmentVariableIsEmpty("ORVO_HOME_READONLY");
            if (!homeReadOnly && QCoreApplication::applicationName() != QLatin1String("veldialog")) {
                const VelConfigGroup general = config->group(QStringLiteral("General"));
                if (general.readEntry("warn_unwritable_config", true))
                    config->isConfigWritable(true);
            }
        }
    }
    return config;
}

VelSharedConfig::Ptr VelSharedConfig::openStateConfig(const QString &fileName)
{
    QString name = fileName;
    if (name.isEmpty())
        name = QCoreApplication::applicationName() + QLatin1String("staterc");
    return openConfig(name, SimpleConfig, QStandardPaths::AppDataLocation);
}

VelConfigGroup VelSharedConfig::groupImpl(const QString &group)
{
    return VelConfigGroup(Ptr(this), group);
}

const VelConfigGroup VelSharedConfig::groupImpl(const QString &group) const
{
    return VelConfigGroup(Ptr(const_cast<VelSharedConfig *>(this)), group);
}
