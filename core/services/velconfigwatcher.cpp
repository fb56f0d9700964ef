// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigwatcher.h"
#include "velconfigwatcher_p.h"

#include "entrymap_p.h"
#include "iniformat_p.h"
#include "velconfig_p.h"
#include "velconfigcore_log_p.h"
#include "velconfiggroup.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>
#include <QWeakPointer>

namespace {
using WatcherCache = QHash<const VelSharedConfig *, QWeakPointer<VelConfigWatcher>>;

// The per-thread cache lives on the heap behind trivially destructible
// thread-locals: a watcher may be destroyed during static teardown, after
// the thread's non-trivial thread-locals are gone, and must then find
// "no cache" instead of a destroyed one.
thread_local WatcherCache *t_watcherCache = nullptr;
thread_local bool t_watcherCacheGone = false;

struct WatcherCacheReaper
{
    ~WatcherCacheReaper()
    {
        delete t_watcherCache;
        t_watcherCache = nullptr;
        t_watcherCacheGone = true;
    }
};

WatcherCache *watcherCache()
{
    if (!t_watcherCache && !t_watcherCacheGone) {
        static thread_local WatcherCacheReaper reaper;
        Q_UNUSED(reaper)
        t_watcherCache = new WatcherCache;
    }
    return t_watcherCache;
}

using VelConfigIni::groupSeparator;
// Appended to a localized key in a snapshot so that it differs from the
// untranslated key; never part of a real key (keys are UTF-8 text).
const char localizedMarker = '\x01';
} // namespace

VelConfigWatcherPrivate::VelConfigWatcherPrivate(VelConfigWatcher *q,
                                                 const QExplicitlySharedDataPointer<VelSharedConfig> &config)
    : q(q),
      config(config)
{ }

VelConfigGroup VelConfigWatcherPrivate::groupForPath(const QString &path) const
{
    VelConfigGroup group = config->group(QString());
    const QStringList parts = path.split(groupSeparator, Qt::KeepEmptyParts);
    for (const QString &part : parts)
        group = group.group(part);
    return group;
}

QStringList VelConfigWatcherPrivate::filesToWatch() const
{
    QStringList files;
    if (config->name().isEmpty())
        return files;
    const VelConfigPrivate *configData = VelConfigPrivate::get(config.data());
    const QString ownFile = configData->backend ? configData->backend->filePath() : QString();
    // The writable locations are created so that their directories can be
    // watched before the first file appears there; a sync would create
    // them anyway. The directory of an absolute name is left as it is.
    if (!ownFile.isEmpty()) {
        if (!QDir::isAbsolutePath(config->name()))
            QDir().mkpath(QFileInfo(ownFile).absolutePath());
        files.append(ownFile);
    }
    if (configData->wantGlobals()) {
        const QString globals = VelConfigPrivate::globalFileName();
        QDir().mkpath(QFileInfo(globals).absolutePath());
        if (!files.contains(globals))
            files.append(globals);
    }
    return files;
}

void VelConfigWatcherPrivate::startWatching()
{
    watchedFiles = filesToWatch();
    if (watchedFiles.isEmpty())
        return;
    fileWatcher = new QFileSystemWatcher(q);
    checkTimer = new QTimer(q);
    checkTimer->setSingleShot(true);
    checkTimer->setInterval(checkInterval);
    QObject::connect(checkTimer, &QTimer::timeout, q, [this] { runCheck(); });
    QObject::connect(fileWatcher, &QFileSystemWatcher::fileChanged, q, [this] { scheduleCheck(); });
    QObject::connect(fileWatcher, &QFileSystemWatcher::directoryChanged, q, [this] { scheduleCheck(); });
    refreshWatches();
}

void VelConfigWatcherPrivate::stopWatching()
{
    delete fileWatcher;
    fileWatcher = nullptr;
    delete checkTimer;
    checkTimer = nullptr;
    watchedFiles.clear();
}

// An atomic replace puts a new file in place of the watched one, which
// drops the watch on the old file; watching the directory too sees files
// that are created or replaced, and each check re-adds the files.
void VelConfigWatcherPrivate::refreshWatches()
{
    if (!fileWatcher)
        return;
    const QStringList current = fileWatcher->files() + fileWatcher->directories();
    for (const QString &file : std::as_const(watchedFiles)) {
        const QFileInfo info(file);
        const QString dir = info.absolutePath();
        if (!current.contains(dir) && QFileInfo(dir).isDir())
            fileWatcher->addPath(dir);
        if (!current.contains(file) && info.exists())
            fileWatcher->addPath(file);
    }
}

void VelConfigWatcherPrivate::scheduleCheck()
{
    if (checkTimer)
        checkTimer->start(checkInterval);
}

void VelConfigWatcherPrivate::runCheck()
{
    refreshWatches();
    // Re-reading a dirty configuration would write the program's unsaved
    // changes; wait until the program has written or dropped them.
    if (config->isDirty()) {
        scheduleCheck();
        return;
    }
    const Snapshot before = snapshot();
    config->reparseConfiguration();
    const QHash<QString, QByteArrayList> changes = difference(before, snapshot());
    if (changes.isEmpty())
        return;
    // Emit in group order so that listeners see a stable sequence.
    QStringList groups = changes.keys();
    groups.sort();
    const QPointer<VelConfigWatcher> guard(q);
    for (const QString &group : std::as_const(groups)) {
        Q_EMIT q->configChanged(groupForPath(group), changes.value(group));
        if (!guard)
            return;
    }
}

VelConfigWatcherPrivate::Snapshot VelConfigWatcherPrivate::snapshot() const
{
    Snapshot result;
    const EntryMap &map = VelConfigPrivate::get(config.data())->entryMap;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const EntryKey &key = it->first;
        const Entry &entry = it->second;
        // Group markers, default copies and other locales' raw lines do not
        // change what the program reads.
        if (key.key.isEmpty() || key.isDefault || key.raw || entry.deleted)
            continue;
        QByteArray name = key.key;
        if (key.localized)
            name.append(localizedMarker);
        result[key.group].insert(name, (entry.expand ? "e" : "-") + entry.value);
    }
    return result;
}

QHash<QString, QByteArrayList> VelConfigWatcherPrivate::difference(const Snapshot &before, const Snapshot &after)
{
    QHash<QString, QByteArrayList> changes;
    const auto addName = [&changes](const QString &group, QByteArray name) {
        if (name.endsWith(localizedMarker))
            name.chop(1);
        QByteArrayList &names = changes[group];
        if (!names.contains(name))
            names.append(name);
    };
    const QMap<QByteArray, QByteArray> none;
    QStringList groups = before.keys() + after.keys();
    groups.removeDuplicates();
    for (const QString &group : std::as_const(groups)) {
        const auto beforeIt = before.constFind(group);
        const auto afterIt = after.constFind(group);
        const QMap<QByteArray, QByteArray> &oldEntries = beforeIt == before.cend() ? none : *beforeIt;
        const QMap<QByteArray, QByteArray> &newEntries = afterIt == after.cend() ? none : *afterIt;
        for (auto it = oldEntries.cbegin(); it != oldEntries.cend(); ++it) {
            const auto other = newEntries.constFind(it.key());
            if (other == newEntries.cend() || *other != *it)
                addName(group, it.key());
        }
        for (auto it = newEntries.cbegin(); it != newEntries.cend(); ++it) {
            if (!oldEntries.contains(it.key()))
                addName(group, it.key());
        }
    }
    for (auto it = changes.begin(); it != changes.end(); ++it)
        std::sort(it->begin(), it->end());
    return changes;
}

VelConfigWatcher::VelConfigWatcher(const QExplicitlySharedDataPointer<VelSharedConfig> &config)
    : QObject(nullptr),
      d(new VelConfigWatcherPrivate(this, config))
{
    const QString name = config ? config->name() : QString();
    if (name.isEmpty())
        return;
    if (name.startsWith(QLatin1Char('/'))) {
        qCWarning(lcVelConfigCore) << "Watching absolute paths is not supported" << name;
        return;
    }
    // No notification source is connected here: notifications reach the
    // watcher only through onConfigChangeNotification().
}

VelConfigWatcher::~VelConfigWatcher() = default;

VelConfigWatcher::Ptr VelConfigWatcher::create(const QExplicitlySharedDataPointer<VelSharedConfig> &config)
{
    WatcherCache *cache = watcherCache();
    if (!cache) // the thread is ending: an uncached watcher still works
        return Ptr(new VelConfigWatcher(config));

    const VelSharedConfig *address = config.data();
    auto it = cache->find(address);
    if (it == cache->end()) {
        Ptr watcher(new VelConfigWatcher(config));
        it = cache->insert(address, watcher.toWeakRef());
        connect(
            watcher.data(), &QObject::destroyed, watcher.data(),
            [address] {
                if (WatcherCache *threadCache = watcherCache())
                    threadCache->remove(address);
            },
            Qt::DirectConnection);
        return watcher;
    }
    return it->toStrongRef();
}

QExplicitlySharedDataPointer<VelSharedConfig> VelConfigWatcher::config() const
{
    return d->config;
}

void VelConfigWatcher::setFileWatchingEnabled(bool enabled)
{
    if (enabled == isFileWatchingEnabled())
        return;
    if (enabled && d->config)
        d->startWatching();
    else
        d->stopWatching();
}

bool VelConfigWatcher::isFileWatchingEnabled() const
{
    return d->fileWatcher != nullptr;
}

QStringList VelConfigWatcher::watchedPaths() const
{
    if (!d->fileWatcher)
        return QStringList();
    return d->fileWatcher->files() + d->fileWatcher->directories();
}

void VelConfigWatcher::setCheckInterval(int milliseconds)
{
    d->checkInterval = qMax(0, milliseconds);
    if (d->checkTimer)
        d->checkTimer->setInterval(d->checkInterval);
}

int VelConfigWatcher::checkInterval() const
{
    return d->checkInterval;
}

void VelConfigWatcher::onConfigChangeNotification(const QHash<QString, QByteArrayList> &changes)
{
    if (!d->config)
        return;
    d->config->reparseConfiguration();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        Q_EMIT configChanged(d->groupForPath(it.key()), it.value());
}
