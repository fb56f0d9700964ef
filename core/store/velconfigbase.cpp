// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigbase.h"

#include "velconfiggroup.h"

// Passes group calls straight to the subclass's overrides without checks, so an empty or unknown
// name reaches them unchanged.
VelConfigBase::VelConfigBase() = default;

VelConfigBase::~VelConfigBase() = default;

bool VelConfigBase::hasGroup(const QString &group) const
{
    return hasGroupImpl(group);
}

VelConfigGroup VelConfigBase::group(const QString &group)
{
    return groupImpl(group);
}

const VelConfigGroup VelConfigBase::group(const QString &group) const
{
    // The object is const here, so this picks the const overload of groupImpl.
    return groupImpl(group);
}

void VelConfigBase::deleteGroup(const QString &group, WriteConfigFlags flags)
{
    // Passing flags explicitly means a default argument declared on an override has no effect
    // here.
    deleteGroupImpl(group, flags);
}

bool VelConfigBase::isGroupImmutable(const QString &group) const
{
    return isGroupImmutableImpl(group);
}

void VelConfigBase::virtual_hook(int id, void *data)
{
    Q_UNUSED(id);
    Q_UNUSED(data);
}
