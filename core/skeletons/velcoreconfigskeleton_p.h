// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCORECONFIGSKELETON_P_H
#define VELCORECONFIGSKELETON_P_H

#include "velcoreconfigskeleton.h"

#include <QHash>
#include <QList>
#include <QString>

class VelCoreConfigSkeletonPrivate
{
public:
    QString currentGroup = QStringLiteral("No Group");
    VelSharedConfig::Ptr config;
    QList<VelConfigSkeletonItem *> items;
    QHash<QString, VelConfigSkeletonItem *> itemDict;
    bool useDefaults = false;
    // Set when save() could not sync: the items already count their values
    // as written, but the configuration still holds them as pending changes.
    bool syncPending = false;
};

#endif
