// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELPROPERTYSKELETONITEM_P_H
#define VELPROPERTYSKELETONITEM_P_H

#include "velconfigskeletonitem_p.h"
#include "velpropertyskeletonitem.h"

#include <QByteArray>
#include <QObject>
#include <QVariant>

#include <functional>

class VelPropertySkeletonItemPrivate : public VelConfigSkeletonItemPrivate
{
public:
    VelPropertySkeletonItemPrivate(QObject *object, const QByteArray &propertyName, const QVariant &defaultValue)
        : object(object),
          propertyName(propertyName),
          defaultValue(defaultValue),
          constDefaultValue(defaultValue)
    {
        isImmutable = false;
    }

    QObject *object;
    QByteArray propertyName;
    QVariant defaultValue;
    const QVariant constDefaultValue;
    QVariant value;
    QVariant loadedValue;
    std::function<void()> notifyFunction;
};

#endif
