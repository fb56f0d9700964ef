// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGSKELETONITEM_P_H
#define VELCONFIGSKELETONITEM_P_H

#include "velconfigskeletonitem.h"

#include <velconfiggroup.h>

#include <functional>

class VelConfigSkeletonItemPrivate
{
public:
    VelConfigSkeletonItemPrivate() = default;
    virtual ~VelConfigSkeletonItemPrivate();

    bool isImmutable = true;
    VelConfigBase::WriteConfigFlags writeFlags = VelConfigBase::Normal;
    QString label;
    QString toolTip;
    QString whatsThis;
    VelConfigGroup configGroup;

    std::function<bool()> isDefaultImpl;
    std::function<bool()> isSaveNeededImpl;
    std::function<QVariant()> getDefaultImpl;

    Q_DISABLE_COPY(VelConfigSkeletonItemPrivate)
};

#endif
