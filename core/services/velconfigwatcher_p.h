// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGWATCHER_P_H
#define VELCONFIGWATCHER_P_H

#include "velconfigwatcher.h"

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QMap>
#include <QString>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

class VelConfigWatcherPrivate
{
public:
    // What a check compares: per full group name, per key (with a marker
    // byte for localized variants), the value and whether it expands.
    using Snapshot = QMap<QString, QMap<QByteArray, QByteArray>>;

    explicit VelConfigWatcherPrivate(VelConfigWatcher *q, const QExplicitlySharedDataPointer<VelSharedConfig> &config);

    // The group handle for a group path: nested names joined by U+001D,
    // descended from the configuration's top-level group.
    VelConfigGroup groupForPath(const QString &path) const;

    // The user's files of the configuration that a file watch looks at.
    QStringList filesToWatch() const;
    void startWatching();
    void stopWatching();
    void refreshWatches();
    void scheduleCheck();
    void runCheck();

    Snapshot snapshot() const;
    static QHash<QString, QByteArrayList> difference(const Snapshot &before, const Snapshot &after);

    VelConfigWatcher *const q;
    QExplicitlySharedDataPointer<VelSharedConfig> config;
    QFileSystemWatcher *fileWatcher = nullptr;
    QTimer *checkTimer = nullptr;
    int checkInterval = 100;
    QStringList watchedFiles;
};

#endif
