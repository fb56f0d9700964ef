// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velcoreconfigskeleton.h"
#include "velcoreconfigskeleton_p.h"

#include <velconfiggroup.h>

// Groups setting items over one shared configuration and moves their values between program
// variables and that configuration as a unit. The add methods bind a variable to an entry, hand
// the item to the skeleton and load its value at once; reading, saving and the default operations
// then walk the item list and call a usr hook for subclasses. A separate dictionary leads from
// names to items and has to be kept in step with the list. A flag remembers values that reached
// the configuration object but not the file, so that isSaveNeeded() can still report them after a
// failed save().
VelCoreConfigSkeleton::VelCoreConfigSkeleton(const QString &configname, QObject *parent)
    : QObject(parent),
      d_ptr(new VelCoreConfigSkeletonPrivate)
{
    Q_D(VelCoreConfigSkeleton);
    d->config = VelSharedConfig::openConfig(configname, VelConfig::FullConfig, QStandardPaths::GenericConfigLocation);
}

VelCoreConfigSkeleton::VelCoreConfigSkeleton(VelSharedConfig::Ptr pConfig, QObject *parent)
    : QObject(parent),
      d_ptr(new VelCoreConfigSkeletonPrivate)
{
    Q_D(VelCoreConfigSkeleton);
    d->config = std::move(pConfig);
}

// The items go first, while the configuration is still held; only then is this reference to it
// released.
VelCoreConfigSkeleton::~VelCoreConfigSkeleton()
{
    Q_D(VelCoreConfigSkeleton);
    qDeleteAll(d->items);
    d->items.clear();
    d->itemDict.clear();
    d->config.reset();
}

// Affects only items created later by the typed add methods: each copies the name when it is
// built, so existing items stay in their group.
void VelCoreConfigSkeleton::setCurrentGroup(const QString &group)
{
    Q_D(VelCoreConfigSkeleton);
    d->currentGroup = group;
}

QString VelCoreConfigSkeleton::currentGroup() const
{
    Q_D(const VelCoreConfigSkeleton);
    return d->currentGroup;
}

VelConfig *VelCoreConfigSkeleton::config()
{
    Q_D(VelCoreConfigSkeleton);
    return d->config.data();
}

const VelConfig *VelCoreConfigSkeleton::config() const
{
    Q_D(const VelCoreConfigSkeleton);
    return d->config.data();
}

VelSharedConfig::Ptr VelCoreConfigSkeleton::sharedConfig() const
{
    Q_D(const VelCoreConfigSkeleton);
    return d->config;
}

void VelCoreConfigSkeleton::setSharedConfig(VelSharedConfig::Ptr pConfig)
{
    Q_D(VelCoreConfigSkeleton);
    d->config = std::move(pConfig);
    // The flag describes unsynced values of the previous configuration and must not carry over.
    // Program variables keep their contents until the next read() or load().
    d->syncPending = false;
}

QList<VelConfigSkeletonItem *> VelCoreConfigSkeleton::items() const
{
    Q_D(const VelCoreConfigSkeleton);
    return d->items;
}

void VelCoreConfigSkeleton::addItem(VelConfigSkeletonItem *item, const QString &name)
{
    Q_D(VelCoreConfigSkeleton);
    // An item added again must not be listed twice, or it would be deleted twice. The same name,
    // or an empty one when the item already goes by its key, changes nothing; a new name drops the
    // old dictionary entry and continues with the registration below.
    if (d->items.contains(item)) {
        if (item->name() == name || (name.isEmpty() && item->name() == item->key()))
            return;
        d->itemDict.remove(item->name());
    } else {
        d->items.append(item);
    }
    item->setName(name.isEmpty() ? item->key() : name);
    d->itemDict.insert(item->name(), item);
    // The order matters: a generic item reads its default through the program variable and leaves
    // it there, so the actual value must be read last. With 10 in the default files and a user
    // entry of 25, the item ends with default 10 and variable 25.
    item->readDefault(config());
    item->readConfig(config());
}

void VelCoreConfigSkeleton::removeItem(const QString &name)
{
    Q_D(VelCoreConfigSkeleton);
    VelConfigSkeletonItem *item = d->itemDict.value(name);
    if (!item)
        return;
    // Both containers let go of the item before the delete, and its name is read while it still
    // exists.
    d->items.removeAll(item);
    d->itemDict.remove(item->name());
    delete item;
}

void VelCoreConfigSkeleton::clearItems()
{
    Q_D(VelCoreConfigSkeleton);
    // Deletes from a copy, so the skeleton is already empty while the items are being destroyed.
    const QList<VelConfigSkeletonItem *> items = d->items;
    d->items.clear();
    d->itemDict.clear();
    qDeleteAll(items);
}

VelConfigSkeletonItem *VelCoreConfigSkeleton::findItem(const QString &name) const
{
    Q_D(const VelCoreConfigSkeleton);
    return d->itemDict.value(name);
}

bool VelCoreConfigSkeleton::isImmutable(const QString &name) const
{
    const VelConfigSkeletonItem *item = findItem(name);
    // An unknown name counts as locked rather than editable.
    return !item || item->isImmutable();
}

// Re-reads the files first; read() alone takes what the configuration object already holds.
void VelCoreConfigSkeleton::load()
{
    config()->reparseConfiguration();
    read();
}

void VelCoreConfigSkeleton::read()
{
    Q_D(VelCoreConfigSkeleton);
    for (VelConfigSkeletonItem *item : std::as_const(d->items))
        item->readConfig(config());
    // Comes after the items so that a subclass can derive its own state from fresh variables.
    usrRead();
}

// Items write into memory, then the hook may add entries or refuse, and one sync stores both.
// configChanged() is emitted only after a successful sync, not when there was nothing to store.
bool VelCoreConfigSkeleton::save()
{
    Q_D(VelCoreConfigSkeleton);
    for (VelConfigSkeletonItem *item : std::as_const(d->items))
        item->writeConfig(config());

    // Whatever stops the sync here, the values just written stay pending in
    // the configuration and must not count as saved.
    if (!usrSave()) {
        // Generic items already treat the written values as loaded and no longer ask for a save,
        // so this flag has to.
        d->syncPending = config()->isDirty();
        return false;
    }

    if (!config()->isDirty()) {
        d->syncPending = false;
        return true;
    }
    if (!config()->sync()) {
        d->syncPending = true;
        return false;
    }
    d->syncPending = false;
    Q_EMIT configChanged();
    return true;
}

// Changes program variables only; the configuration follows at the next save().
void VelCoreConfigSkeleton::setDefaults()
{
    Q_D(VelCoreConfigSkeleton);
    for (VelConfigSkeletonItem *item : std::as_const(d->items))
        item->setDefault();
    usrSetDefaults();
}

bool VelCoreConfigSkeleton::useDefaults(bool b)
{
    Q_D(VelCoreConfigSkeleton);
    // Each change of mode is one swap, so a repeated call must stop here: a second swap would
    // bring the earlier values back.
    if (b == d->useDefaults)
        return d->useDefaults;
    d->useDefaults = b;
    for (VelConfigSkeletonItem *item : std::as_const(d->items))
        item->swapDefault();
    usrUseDefaults(b);
    // Gives the mode in force before the call: starting from false, useDefaults(true) returns
    // false, and calling it again returns true by the early return.
    return !d->useDefaults;
}

bool VelCoreConfigSkeleton::isDefaults() const
{
    Q_D(const VelCoreConfigSkeleton);
    for (const VelConfigSkeletonItem *item : std::as_const(d->items)) {
        if (!item->isDefault())
            return false;
    }
    // Also reached with no items at all, so an empty skeleton counts as being at its defaults.
    return true;
}

bool VelCoreConfigSkeleton::isSaveNeeded() const
{
    Q_D(const VelCoreConfigSkeleton);
    for (const VelConfigSkeletonItem *item : std::as_const(d->items)) {
        if (item->isSaveNeeded())
            return true;
    }
    // A failed sync leaves the written values pending in the configuration;
    // they still need a save unless something else has synced them since.
    return d->syncPending && config()->isDirty();
}

void VelCoreConfigSkeleton::usrUseDefaults(bool)
{ }

void VelCoreConfigSkeleton::usrSetDefaults()
{ }

void VelCoreConfigSkeleton::usrRead()
{ }

// A subclass version that returns false makes save() stop before the sync and report failure.
bool VelCoreConfigSkeleton::usrSave()
{
    return true;
}

VelCoreConfigSkeleton::ItemString *VelCoreConfigSkeleton::addItemString(const QString &name, QString &reference,
                                                                        const QString &defaultValue, const QString &key)
{
    // An empty key falls back to the name here, whether it is null or not: name "Title" with key
    // "" is stored under "Title".
    auto *item =
        new ItemString(d_func()->currentGroup, key.isEmpty() ? name : key, reference, defaultValue, ItemString::Normal);
    addItem(item, name);
    return item;
}

// The other typed add operations use the name only for a missing (null)
// key, so an empty key given on purpose is kept.
#define VELCONFIG_ADD_ITEM(Type, ValueType, DefaultType) \
    VelCoreConfigSkeleton::Item##Type *VelCoreConfigSkeleton::addItem##Type( \
        const QString &name, ValueType &reference, DefaultType defaultValue, const QString &key) \
    { \
        auto *item = new Item##Type(d_func()->currentGroup, key.isNull() ? name : key, reference, defaultValue); \
        addItem(item, name); \
        return item; \
    }

// Each use defines one method: the Int line yields addItemInt(), which builds an ItemInt in the
// current group and registers it. The skeleton owns the item, so the returned pointer is valid
// only until the item is removed. A key of "" stays empty, while a null QString() is replaced by
// the name.
VELCONFIG_ADD_ITEM(Password, QString, const QString &)
VELCONFIG_ADD_ITEM(Path, QString, const QString &)
VELCONFIG_ADD_ITEM(Property, QVariant, const QVariant &)
VELCONFIG_ADD_ITEM(Bool, bool, bool)
VELCONFIG_ADD_ITEM(Int, int, int)
VELCONFIG_ADD_ITEM(UInt, unsigned int, unsigned int)
VELCONFIG_ADD_ITEM(LongLong, long long, long long)
VELCONFIG_ADD_ITEM(ULongLong, unsigned long long, unsigned long long)
VELCONFIG_ADD_ITEM(Double, double, double)
VELCONFIG_ADD_ITEM(Rect, QRect, const QRect &)
VELCONFIG_ADD_ITEM(RectF, QRectF, const QRectF &)
VELCONFIG_ADD_ITEM(Point, QPoint, const QPoint &)
VELCONFIG_ADD_ITEM(PointF, QPointF, const QPointF &)
VELCONFIG_ADD_ITEM(Size, QSize, const QSize &)
VELCONFIG_ADD_ITEM(SizeF, QSizeF, const QSizeF &)
VELCONFIG_ADD_ITEM(DateTime, QDateTime, const QDateTime &)
VELCONFIG_ADD_ITEM(StringList, QStringList, const QStringList &)
VELCONFIG_ADD_ITEM(IntList, QList<int>, const QList<int> &)

#undef VELCONFIG_ADD_ITEM

#include "moc_velcoreconfigskeleton.cpp"
