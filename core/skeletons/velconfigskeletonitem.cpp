// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigskeletonitem.h"
#include "velconfigskeletonitem_p.h"

#include "velconfigcore_log_p.h"

#include <velconfig.h>
#include <velconfiggroup.h>

// Holds the descriptive data, lock state and replaceable queries that setting items share, while
// the value itself stays with the derived classes. Group, key and name are direct members; the
// rest sits in a private object that a derived class can replace with its own subclass. A derived
// constructor has to install the three queries before isDefault(), isSaveNeeded() or getDefault()
// is called. Derived reads and writes can then rely on configGroup(), readImmutability() and
// hasWritableKey().
VelConfigSkeletonItemPrivate::~VelConfigSkeletonItemPrivate() = default;

VelConfigSkeletonItem::VelConfigSkeletonItem(const QString &group, const QString &key)
    : m_group(group),
      m_key(key),
      d_ptr(new VelConfigSkeletonItemPrivate)
{ }

// Takes ownership of dd, which must therefore come from new: d_ptr deletes it with the item.
VelConfigSkeletonItem::VelConfigSkeletonItem(VelConfigSkeletonItemPrivate &dd, const QString &group, const QString &key)
    : m_group(group),
      m_key(key),
      d_ptr(&dd)
{ }

// Defined here because the header only forward-declares the private class, and unique_ptr needs
// the complete type to delete it.
VelConfigSkeletonItem::~VelConfigSkeletonItem() = default;

void VelConfigSkeletonItem::setGroup(const QString &group)
{
    m_group = group;
}

QString VelConfigSkeletonItem::group() const
{
    return m_group;
}

void VelConfigSkeletonItem::setGroup(const VelConfigGroup &cg)
{
    Q_D(VelConfigSkeletonItem);
    d->configGroup = cg;
}

VelConfigGroup VelConfigSkeletonItem::configGroup(VelConfig *config) const
{
    Q_D(const VelConfigSkeletonItem);
    if (d->configGroup.isValid())
        return d->configGroup;
    // Built anew on each call, so a changed group name takes effect at the next read or write.
    return VelConfigGroup(config, m_group);
}

void VelConfigSkeletonItem::setKey(const QString &key)
{
    m_key = key;
}

QString VelConfigSkeletonItem::key() const
{
    return m_key;
}

void VelConfigSkeletonItem::setName(const QString &name)
{
    m_name = name;
}

QString VelConfigSkeletonItem::name() const
{
    return m_name;
}

void VelConfigSkeletonItem::setLabel(const QString &label)
{
    Q_D(VelConfigSkeletonItem);
    d->label = label;
}

QString VelConfigSkeletonItem::label() const
{
    Q_D(const VelConfigSkeletonItem);
    return d->label;
}

void VelConfigSkeletonItem::setToolTip(const QString &toolTip)
{
    Q_D(VelConfigSkeletonItem);
    d->toolTip = toolTip;
}

QString VelConfigSkeletonItem::toolTip() const
{
    Q_D(const VelConfigSkeletonItem);
    return d->toolTip;
}

void VelConfigSkeletonItem::setWhatsThis(const QString &whatsThis)
{
    Q_D(VelConfigSkeletonItem);
    d->whatsThis = whatsThis;
}

QString VelConfigSkeletonItem::whatsThis() const
{
    Q_D(const VelConfigSkeletonItem);
    return d->whatsThis;
}

void VelConfigSkeletonItem::setWriteFlags(VelConfigBase::WriteConfigFlags flags)
{
    Q_D(VelConfigSkeletonItem);
    d->writeFlags = flags;
}

VelConfigBase::WriteConfigFlags VelConfigSkeletonItem::writeFlags() const
{
    Q_D(const VelConfigSkeletonItem);
    return d->writeFlags;
}

QVariant VelConfigSkeletonItem::minValue() const
{
    return QVariant();
}

QVariant VelConfigSkeletonItem::maxValue() const
{
    return QVariant();
}

// Returns a stored flag and does not ask the configuration, so a lock that changes there shows
// only after the next read.
bool VelConfigSkeletonItem::isImmutable() const
{
    Q_D(const VelConfigSkeletonItem);
    return d->isImmutable;
}

bool VelConfigSkeletonItem::isDefault() const
{
    Q_D(const VelConfigSkeletonItem);
    return d->isDefaultImpl();
}

bool VelConfigSkeletonItem::isSaveNeeded() const
{
    Q_D(const VelConfigSkeletonItem);
    return d->isSaveNeededImpl();
}

QVariant VelConfigSkeletonItem::getDefault() const
{
    Q_D(const VelConfigSkeletonItem);
    return d->getDefaultImpl();
}

// A later call replaces the earlier function, so a more derived class can install its own query
// over that of its parent.
void VelConfigSkeletonItem::setIsDefaultImpl(const std::function<bool()> &impl)
{
    Q_D(VelConfigSkeletonItem);
    d->isDefaultImpl = impl;
}

void VelConfigSkeletonItem::setIsSaveNeededImpl(const std::function<bool()> &impl)
{
    Q_D(VelConfigSkeletonItem);
    d->isSaveNeededImpl = impl;
}

void VelConfigSkeletonItem::setGetDefaultImpl(const std::function<QVariant()> &impl)
{
    Q_D(VelConfigSkeletonItem);
    d->getDefaultImpl = impl;
}

// Uses the key as it is now; after setKey() the flag still describes the old key until this runs
// again.
void VelConfigSkeletonItem::readImmutability(const VelConfigGroup &group)
{
    Q_D(VelConfigSkeletonItem);
    d->isImmutable = group.isEntryImmutable(m_key);
}

// Checks the key alone, not whether the group or entry is locked. When it refuses, a generic item
// returns before updating its loaded value, so a changed variable still counts as needing a save.
bool VelConfigSkeletonItem::hasWritableKey(const VelConfigGroup &group) const
{
    if (!m_key.isEmpty())
        return true;
    // The value is deliberately left out of the message: it may be a password.
    qCWarning(lcVelConfigCore).nospace().noquote()
        << "Not writing the item " << m_name << " with an empty key in group " << group.name()
        << ": it would replace the group's own record";
    return false;
}
