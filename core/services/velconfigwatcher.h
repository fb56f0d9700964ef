// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGWATCHER_H
#define VELCONFIGWATCHER_H

#include <velconfigcore_export.h>
#include <velconfiggroup.h>
#include <velsharedconfig.h>

#include <QByteArrayList>
#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

class VelConfigWatcherPrivate;

/**
 * Tells a program that entries of a shared configuration were changed
 * elsewhere: configChanged() is emitted once per changed group, with the
 * group and the names of its changed keys, after the configuration was
 * read again.
 *
 * Watchers are shared: create() returns the calling thread's one watcher
 * for a configuration object. The watcher keeps the configuration alive.
 *
 * The library connects no notification transport. Changes arrive either
 * through the private slot onConfigChangeNotification(), which a transport
 * outside the library invokes by name through the meta-object system, or,
 * when the program turns it on with setFileWatchingEnabled(), from watching
 * the configuration's file on disk. Without either, configChanged() is
 * never emitted.
 */
class VELCONFIGCORE_EXPORT VelConfigWatcher : public QObject
{
    Q_OBJECT

public:
    /** The handle through which watchers are used. */
    using Ptr = QSharedPointer<VelConfigWatcher>;

    /**
     * The calling thread's watcher for config, created on first request.
     * The watcher lives as long as strong references to it exist; a later
     * call after the last one was dropped makes a new watcher. For a
     * configuration opened by absolute path each new watcher logs "Watching
     * absolute paths is not supported"; it still works through its slot and
     * its file watching.
     */
    static Ptr create(const QExplicitlySharedDataPointer<VelSharedConfig> &config);

    ~VelConfigWatcher() override;

    /** The watched configuration. */
    QExplicitlySharedDataPointer<VelSharedConfig> config() const;

    /**
     * Opt-in, off by default: watch the configuration's file on disk.
     *
     * Watched are the user's own file of the configuration (the file in the
     * writable location of its location type, or the absolute path) and,
     * when the configuration includes the global files, the user's global
     * file "orvoglobals", together with their directories so that files
     * replaced atomically or created later are seen. A burst of events (an
     * atomic replace gives several) is coalesced into one check that runs
     * shortly after the last event, in this watcher's thread, from its event
     * loop.
     *
     * A check re-reads the configuration and emits configChanged() for each
     * group whose entries differ from what the configuration held before,
     * with the changed keys (new, changed or removed; a key that changed in
     * any locale is named once). Nothing is emitted when nothing differs, so
     * the program's own sync() (which rewrites the file) does not make the
     * watcher report the program's own changes or fire at itself.
     *
     * A re-read would first write the configuration's unsaved changes, so
     * while the configuration is dirty the check is deferred: the watcher
     * keeps the check pending and looks again every checkInterval()
     * milliseconds until the configuration is clean (the program's own sync
     * also rewrites the file, which triggers the check). Pending changes are
     * never written by the watcher. Like every reparseConfiguration(), a
     * re-read drops entries the program changed in memory only (written
     * without Persistent); they are reported as changed.
     *
     * Because the watcher is shared, turning watching on or off affects
     * every user of this watcher. Without a file name (an anonymous
     * configuration) nothing is watched and isFileWatchingEnabled() stays
     * false. Call from the watcher's thread.
     */
    void setFileWatchingEnabled(bool enabled);
    /** Whether the files of the configuration are watched (see setFileWatchingEnabled()). */
    bool isFileWatchingEnabled() const;

    /** The paths watched while file watching is on (files and directories). */
    QStringList watchedPaths() const;

    /**
     * Delay in milliseconds between the last file event and the check, and
     * between retries while the configuration is dirty. Default 100.
     */
    void setCheckInterval(int milliseconds);
    /** The interval between checks of the watched files, in milliseconds (see setCheckInterval()). */
    int checkInterval() const;

Q_SIGNALS:
    /**
     * Entries named in names of group (a possibly nested group of config())
     * changed; the configuration has already been read again.
     */
    void configChanged(const VelConfigGroup &group, const QByteArrayList &names);

private Q_SLOTS:
    /**
     * Entry point of an outside notification transport: changes maps a
     * group path (nested names joined by U+001D) to the changed key names
     * (UTF-8). Re-reads the configuration, then emits configChanged() once
     * per entry of changes.
     */
    void onConfigChangeNotification(const QHash<QString, QByteArrayList> &changes);

private:
    explicit VelConfigWatcher(const QExplicitlySharedDataPointer<VelSharedConfig> &config);

    std::unique_ptr<VelConfigWatcherPrivate> const d;
    friend class VelConfigWatcherPrivate;
};

#endif
