// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELPROPERTYSKELETONITEM_H
#define VELPROPERTYSKELETONITEM_H

#include <velconfigcore_export.h>
#include <velconfigskeletonitem.h>

#include <QByteArray>
#include <QVariant>

#include <functional>

class QObject;
class VelPropertySkeletonItemPrivate;

/**
 * An item bound to a property of a QObject instead of a configuration
 * entry: reading takes the property's value, writing sets the property.
 * The configuration passed to readConfig and writeConfig is ignored, and
 * the item never reports itself immutable.
 *
 * The object is not owned and must outlive the item.
 */
class VELCONFIGCORE_EXPORT VelPropertySkeletonItem : public VelConfigSkeletonItem
{
public:
    /** An item for the property propertyName of object, with defaultValue as its default. */
    VelPropertySkeletonItem(QObject *object, const QByteArray &propertyName, const QVariant &defaultValue);

    /** The value set with setProperty(). */
    QVariant property() const override;
    /** Calls the notify function when the value changes. */
    void setProperty(const QVariant &p) override;
    bool isEqual(const QVariant &p) const override;

    void readConfig(VelConfig *) override;
    void writeConfig(VelConfig *) override;

    /** Resets the value to the default given to the constructor. */
    void readDefault(VelConfig *) override;
    void setDefault() override;
    void swapDefault() override;

    /** Called whenever the item's value changes; replaces the previous one. */
    void setNotifyFunction(const std::function<void()> &impl);

private:
    Q_DECLARE_PRIVATE(VelPropertySkeletonItem)
};

#endif
