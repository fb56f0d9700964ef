// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigpropertymap.h"

#include <velcoreconfigskeleton.h>

#include <QJSValue>
#include <QPointer>

class VelConfigPropertyMapPrivate
{
public:
    explicit VelConfigPropertyMapPrivate(VelConfigPropertyMap *map, VelCoreConfigSkeleton *config)
        : q(map),
          config(config)
    { }

    enum LoadMode { Silent, EmitChanges };
    void loadConfig(LoadMode mode);
    void writeConfigValue(const QString &key, const QVariant &value);
    VelConfigSkeletonItem *lockedItem(const QString &property) const;
    VelConfigBase::WriteConfigFlags writeFlags() const
    {
        return notify ? VelConfigBase::Notify : VelConfigBase::Normal;
    }

    VelConfigPropertyMap *const q;
    QPointer<VelCoreConfigSkeleton> config;
    // Set while a value from QML goes into an item, so that the item's
    // write does not reload the map underneath the assignment.
    bool updating = false;
    bool notify = false;
};

void VelConfigPropertyMapPrivate::loadConfig(LoadMode mode)
{
    if (!config) {
        return;
    }
    const auto items = config->items();
    for (VelConfigSkeletonItem *item : items) {
        const QString key = item->key();
        q->insert(key + QLatin1String("Default"), item->getDefault());
        const QVariant value = item->property();
        q->insert(key, value);
        if (mode == EmitChanges) {
            Q_EMIT q->valueChanged(key, value);
        }
    }
}

void VelConfigPropertyMapPrivate::writeConfigValue(const QString &key, const QVariant &value)
{
    if (!config) {
        return;
    }
    // Properties are named by item keys but looked up by item name, so only
    // items whose name equals their key take the value at once; the others
    // get it at the next writeConfig().
    VelConfigSkeletonItem *item = config->findItem(key);
    if (!item) {
        return;
    }
    updating = true;
    item->setWriteFlags(writeFlags());
    item->setProperty(value);
    updating = false;
}

// The immutable item that a property of the map stands for, or null: the
// item shown under that key, or the one reached by that name.
VelConfigSkeletonItem *VelConfigPropertyMapPrivate::lockedItem(const QString &property) const
{
    if (!config) {
        return nullptr;
    }
    const auto items = config->items();
    for (VelConfigSkeletonItem *item : items) {
        if ((item->key() == property || item->name() == property) && item->isImmutable()) {
            return item;
        }
    }
    return nullptr;
}

VelConfigPropertyMap::VelConfigPropertyMap(VelCoreConfigSkeleton *config, QObject *parent)
    : QQmlPropertyMap(this, parent),
      d(new VelConfigPropertyMapPrivate(this, config))
{
    if (config) {
        connect(config, &VelCoreConfigSkeleton::configChanged, this, [this]() {
            if (!d->updating) {
                d->loadConfig(VelConfigPropertyMapPrivate::EmitChanges);
            }
        });
    }
    connect(this, &QQmlPropertyMap::valueChanged, this,
            [this](const QString &key, const QVariant &value) { d->writeConfigValue(key, value); });
    d->loadConfig(VelConfigPropertyMapPrivate::Silent);
}

VelConfigPropertyMap::~VelConfigPropertyMap() = default;

bool VelConfigPropertyMap::isNotify() const
{
    return d->notify;
}

void VelConfigPropertyMap::setNotify(bool notify)
{
    d->notify = notify;
}

bool VelConfigPropertyMap::isImmutable(const QString &key) const
{
    if (!d->config) {
        return false;
    }
    const VelConfigSkeletonItem *item = d->config->findItem(key);
    return item && item->isImmutable();
}

void VelConfigPropertyMap::writeConfig()
{
    if (!d->config) {
        return;
    }
    const auto items = d->config->items();
    for (VelConfigSkeletonItem *item : items) {
        // An item added to the skeleton after the last load has no property
        // yet; handing it an invalid value would reset its setting to an
        // empty value and save that.
        if (!contains(item->key())) {
            continue;
        }
        // A locked item keeps its value, and the map goes back to it should
        // it show another one (the entry may have been locked since).
        if (item->isImmutable()) {
            const QVariant inEffect = item->property();
            if (value(item->key()) != inEffect) {
                insert(item->key(), inEffect);
                Q_EMIT valueChanged(item->key(), inEffect);
            }
            continue;
        }
        item->setWriteFlags(d->writeFlags());
        item->setProperty(value(item->key()));
    }
    // Saving emits configChanged when something was written, which reloads
    // the map with change signals.
    d->config->save();
}

QVariant VelConfigPropertyMap::updateValue(const QString &key, const QVariant &input)
{
    // An assignment to a locked entry is answered with the value in effect:
    // QQmlPropertyMap stores what this returns and then announces it (the
    // property's change signal and valueChanged), so the map, the item and
    // every binding go on showing the setting that is really in effect.
    if (const VelConfigSkeletonItem *item = d->lockedItem(key)) {
        return item->property();
    }
    if (input.userType() == qMetaTypeId<QJSValue>()) {
        return input.value<QJSValue>().toVariant();
    }
    return input;
}
