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
