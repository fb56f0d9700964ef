// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigcompilersignallingitem.h"

#include "velconfigskeletonitem_p.h"

#include <velconfiggroup.h>

// Decorates a setting item so that a callback on a QObject runs when the item's value changes. The
// wrapper keeps no value of its own: reads, writes, comparisons and bounds go to the wrapped item,
// held in the private object beside the callback, its target and its argument. readConfig(),
// setProperty(), setDefault() and swapDefault() compare values to decide whether to call
// invokeNotifyFunction(), while readDefault() stays silent. Texts, name and lock state live in the
// wrapper, because the base class answers for them without a virtual call.
class VelConfigCompilerSignallingItemPrivate : public VelConfigSkeletonItemPrivate
{
public:
    VelConfigCompilerSignallingItemPrivate(VelConfigSkeletonItem *item, QObject *object,
                                           VelConfigCompilerSignallingItem::NotifyFunction targetFunction,
                                           quint64 userData)
        : item(item),
          targetFunction(targetFunction),
          object(object),
          userData(userData)
    { }

    // Runs through the virtual destructor of the base private class when the wrapper's d_ptr goes,
    // so nothing else may delete the wrapped item.
    ~VelConfigCompilerSignallingItemPrivate() override { delete item; }

    VelConfigSkeletonItem *item;
    VelConfigCompilerSignallingItem::NotifyFunction targetFunction;
    QObject *object;
    quint64 userData;
};

// item is dereferenced here, so it must not be null. Group, key and texts are copied once; later
// changes to them on the wrapped item do not reach the wrapper.
VelConfigCompilerSignallingItem::VelConfigCompilerSignallingItem(VelConfigSkeletonItem *item, QObject *object,
                                                                 NotifyFunction targetFunction, quint64 userData)
    : VelConfigSkeletonItem(*new VelConfigCompilerSignallingItemPrivate(item, object, targetFunction, userData),
                            item->group(), item->key())
{
    // Callers see the wrapper, not the wrapped item: a settings dialog
    // built from a skeleton's items shows the wrapper's texts.
    setLabel(item->label());
    setToolTip(item->toolTip());
    setWhatsThis(item->whatsThis());
    // The base queries are not virtual and call these stored functions; an empty std::function
    // would throw std::bad_function_call.
    setIsDefaultImpl([this] { return d_func()->item->isDefault(); });
    setIsSaveNeededImpl([this] { return d_func()->item->isSaveNeeded(); });
    setGetDefaultImpl([this] { return d_func()->item->getDefault(); });
}

VelConfigCompilerSignallingItem::~VelConfigCompilerSignallingItem() = default;

// A direct call on a raw pointer, without a signal connection: it runs in the caller's thread,
// before the operation returns.
void VelConfigCompilerSignallingItem::invokeNotifyFunction()
{
    Q_D(VelConfigCompilerSignallingItem);
    (d->object->*(d->targetFunction))(d->userData);
}

// With the variable at 5, reading an entry of 8 notifies once, and reading 8 again does not.
void VelConfigCompilerSignallingItem::readConfig(VelConfig *config)
{
    Q_D(VelConfigCompilerSignallingItem);
    const QVariant oldValue = d->item->property();
    d->item->readConfig(config);
    // Refreshes the wrapper's own lock flag, which isImmutable() returns, before the notification,
    // so the callback sees the new state.
    readImmutability(d->item->configGroup(config));
    if (!d->item->isEqual(oldValue))
        invokeNotifyFunction();
}

void VelConfigCompilerSignallingItem::writeConfig(VelConfig *config)
{
    Q_D(VelConfigCompilerSignallingItem);
    // Callers that know only the base class (a property map asking for
    // notification, say) set their flags on the wrapper. They add to the
    // wrapped item's own flags for this write; Normal, the initial value,
    // adds nothing, and the wrapped item's own flags are kept as they were.
    const VelConfigBase::WriteConfigFlags baseFlags = VelConfigSkeletonItem::writeFlags();
    const VelConfigBase::WriteConfigFlags ownFlags = d->item->writeFlags();
    // No change of flags is needed when the union adds no bit: own flags 0x3 with 0x2 from the
    // wrapper are still 0x3.
    if (baseFlags == VelConfigBase::Normal || (ownFlags | baseFlags) == ownFlags) {
        d->item->writeConfig(config);
        return;
    }
    // A generic item passes its own flags to the entry, so the union is installed for one write
    // and then undone: own 0x1 and 0x2 from the wrapper write with 0x3, and 0x1 is put back.
    d->item->setWriteFlags(ownFlags | baseFlags);
    d->item->writeConfig(config);
    d->item->setWriteFlags(ownFlags);
}

void VelConfigCompilerSignallingItem::readDefault(VelConfig *config)
{
    Q_D(VelConfigCompilerSignallingItem);
    d->item->readDefault(config);
    readImmutability(d->item->configGroup(config));
}

void VelConfigCompilerSignallingItem::setProperty(const QVariant &p)
{
    Q_D(VelConfigCompilerSignallingItem);
    if (d->item->isEqual(p))
        return;
    d->item->setProperty(p);
    invokeNotifyFunction();
}

bool VelConfigCompilerSignallingItem::isEqual(const QVariant &p) const
{
    Q_D(const VelConfigCompilerSignallingItem);
    return d->item->isEqual(p);
}

QVariant VelConfigCompilerSignallingItem::property() const
{
    Q_D(const VelConfigCompilerSignallingItem);
    return d->item->property();
}

// Without this the base version would report no bound even when the wrapped item has one.
QVariant VelConfigCompilerSignallingItem::minValue() const
{
    Q_D(const VelConfigCompilerSignallingItem);
    return d->item->minValue();
}

QVariant VelConfigCompilerSignallingItem::maxValue() const
{
    Q_D(const VelConfigCompilerSignallingItem);
    return d->item->maxValue();
}

void VelConfigCompilerSignallingItem::setDefault()
{
    Q_D(VelConfigCompilerSignallingItem);
    const QVariant oldValue = d->item->property();
    d->item->setDefault();
    if (!d->item->isEqual(oldValue))
        invokeNotifyFunction();
}

// With variable 3 and default 7 the swap notifies; with both at 7 it does not.
void VelConfigCompilerSignallingItem::swapDefault()
{
    Q_D(VelConfigCompilerSignallingItem);
    const QVariant oldValue = d->item->property();
    d->item->swapDefault();
    if (!d->item->isEqual(oldValue))
        invokeNotifyFunction();
}

// Hides the base method rather than overriding it: a call through a VelConfigSkeletonItem pointer
// sets the wrapper's own flags instead, which writeConfig() merges in.
void VelConfigCompilerSignallingItem::setWriteFlags(VelConfigBase::WriteConfigFlags flags)
{
    Q_D(VelConfigCompilerSignallingItem);
    d->item->setWriteFlags(flags);
}

VelConfigBase::WriteConfigFlags VelConfigCompilerSignallingItem::writeFlags() const
{
    Q_D(const VelConfigCompilerSignallingItem);
    return d->item->writeFlags();
}

void VelConfigCompilerSignallingItem::setGroup(const VelConfigGroup &cg)
{
    Q_D(VelConfigCompilerSignallingItem);
    d->item->setGroup(cg);
}

VelConfigGroup VelConfigCompilerSignallingItem::configGroup(VelConfig *config) const
{
    Q_D(const VelConfigCompilerSignallingItem);
    return d->item->configGroup(config);
}
