// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velpropertyskeletonitem.h"
#include "velpropertyskeletonitem_p.h"

#include <utility>

// Mirrors a property of a QObject as a configuration item. The item works on its own copy of the
// value: readConfig pulls it from the object, setProperty and the default methods change the copy,
// and writeConfig pushes it back. The functions handed to the base class answer its questions by
// comparing the copy with the default and with the value last read or written.
VelPropertySkeletonItem::VelPropertySkeletonItem(QObject *object, const QByteArray &propertyName,
                                                 const QVariant &defaultValue)
    : VelConfigSkeletonItem(*new VelPropertySkeletonItemPrivate(object, propertyName, defaultValue))
{
    setIsDefaultImpl([this] {
        Q_D(const VelPropertySkeletonItem);
        return d->value == d->defaultValue;
    });
    // Both values start out invalid, so a new item needs no saving.
    setIsSaveNeededImpl([this] {
        Q_D(const VelPropertySkeletonItem);
        return d->value != d->loadedValue;
    });
    setGetDefaultImpl([this] {
        Q_D(const VelPropertySkeletonItem);
        return d->defaultValue;
    });
}

QVariant VelPropertySkeletonItem::property() const
{
    Q_D(const VelPropertySkeletonItem);
    return d->value;
}

void VelPropertySkeletonItem::setProperty(const QVariant &p)
{
    Q_D(VelPropertySkeletonItem);
    if (d->value == p)
        return;
    d->value = p;
    if (d->notifyFunction)
        d->notifyFunction();
}

bool VelPropertySkeletonItem::isEqual(const QVariant &p) const
{
    Q_D(const VelPropertySkeletonItem);
    return d->value == p;
}

// Goes through setProperty so that a changed property also calls the notify function.
void VelPropertySkeletonItem::readConfig(VelConfig *)
{
    Q_D(VelPropertySkeletonItem);
    setProperty(d->object->property(d->propertyName.constData()));
    d->loadedValue = d->value;
}

void VelPropertySkeletonItem::writeConfig(VelConfig *)
{
    Q_D(VelPropertySkeletonItem);
    d->object->setProperty(d->propertyName.constData(), d->value);
    d->loadedValue = d->value;
}

// Uses the constant copy, because swapDefault can leave another value in defaultValue.
void VelPropertySkeletonItem::readDefault(VelConfig *)
{
    Q_D(VelPropertySkeletonItem);
    setProperty(d->constDefaultValue);
}

void VelPropertySkeletonItem::setDefault()
{
    Q_D(VelPropertySkeletonItem);
    setProperty(d->defaultValue);
}

// With value 3 and default 5, the first call leaves value 5 and default 3, and a second call
// restores both.
void VelPropertySkeletonItem::swapDefault()
{
    Q_D(VelPropertySkeletonItem);
    if (d->value == d->defaultValue)
        return;
    std::swap(d->value, d->defaultValue);
    if (d->notifyFunction)
        d->notifyFunction();
}

void VelPropertySkeletonItem::setNotifyFunction(const std::function<void()> &impl)
{
    Q_D(VelPropertySkeletonItem);
    d->notifyFunction = impl;
}
