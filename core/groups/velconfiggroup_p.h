// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGGROUP_P_H
#define VELCONFIGGROUP_P_H

#include "velconfiggroup.h"
#include "velsharedconfig.h"

#include <QSharedData>
#include <QString>

class VelConfigPrivate;

// The record shared by the copies of one group handle.
class VelConfigGroupPrivate : public QSharedData
{
public:
    // A record directly on a configuration.
    VelConfigGroupPrivate(VelConfig *owner, bool isImmutable, bool isConst, const QString &name);
    // A record on a shared configuration, holding it.
    VelConfigGroupPrivate(const VelSharedConfig::Ptr &owner, bool isImmutable, const QString &name);
    // A subgroup of parent's group.
    VelConfigGroupPrivate(const VelConfigGroup *parent, bool isImmutable, bool isConst, const QString &name);

    static QExplicitlySharedDataPointer<VelConfigGroupPrivate> create(VelConfigBase *base, const QString &name,
                                                                      bool isConst);

    // The full name of a subgroup called name: name alone below the
    // default group, else fullName, U+001D, name.
    QString subGroupFullName(const QString &name) const;

    VelConfigPrivate *ownerPrivate() const;

    VelSharedConfig::Ptr sOwner; // null unless made from a shared configuration
    VelConfig *owner; // not owned
    QExplicitlySharedDataPointer<VelConfigGroupPrivate> parent;
    QString name; // own name; empty for the default group
    QString fullName; // the entry map's group key, fixed at creation

    bool bImmutable : 1;
    bool bConst : 1;

    static VelConfigGroupPrivate *get(const VelConfigGroup &group) { return group.d.data(); }

private:
    void initFullName();
};

#endif
