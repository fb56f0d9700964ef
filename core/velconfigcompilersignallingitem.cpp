/*
 * Wraps another skeleton item and calls a member function of a given object when the wrapped
 * item's value changes. Values, defaults, limits and the group all live in the wrapped item, to
 * which the calls are forwarded. Operations that may change the value compare it before and after,
 * and notify only on a difference; reading the default does not notify. Write flags can be set on
 * the wrapper's base class as well as through its own setter, so the last forwarded state is
 * remembered and differences are passed on before writing.
 */
#include "velconfigcompilersignallingitem.h"

#include "velconfigskeletonitem_p.h"

#include <velconfiggroup.h>

class VelConfigCompilerSignallingItemPrivate : public VelConfigSkeletonItemPrivate
{
public:
    VelConfigCompilerSignallingItemPrivate(VelConfigSkeletonItem *item, QObject *object,
                                           VelConfigCompilerSignallingItem::NotifyFunction targetFunction,
                                           quint64 userData)
        : item(item)
        , targetFunction(targetFunction)
        , object(object)
        , userData(userData)
    {
    }

    // The wrapper owns the wrapped item: it must be allocated with new and not be deleted
    // elsewhere.
    ~VelConfigCompilerSignallingItemPrivate() override
    {
        delete item;
    }

    VelConfigSkeletonItem *item;
    VelConfigCompilerSignallingItem::NotifyFunction targetFunction;
    // Not owned. It must still exist whenever a change is notified.
    QObject *object;
    quint64 userData;
    // The wrapper's own (base class) write flags as last handed to the
    // wrapped item. A difference means they were set through the base
    // class since, and the wrapped item must take them over.
    VelConfigBase::WriteConfigFlags forwardedFlags = VelConfigBase::Normal;
};

// The item must not be null, as its group and key are read here for the base class. Both are taken
// once; setGroup() later changes only the wrapped item.
VelConfigCompilerSignallingItem::VelConfigCompilerSignallingItem(VelConfigSkeletonItem *item, QObject *object,
                                                                 NotifyFunction targetFunction, quint64 userData)
    : VelConfigSkeletonItem(*new VelConfigCompilerSignallingItemPrivate(item, object, targetFunction, userData),
                            item->group(), item->key())
{
    Q_D(VelConfigCompilerSignallingItem);
    // Starting with equal flags means nothing is pending, so the wrapped item keeps its own flags
    // until someone sets others through the base class. The call is qualified because the override
    // would return the wrapped item's flags.
    d->forwardedFlags = VelConfigSkeletonItem::writeFlags();
    // The three callbacks ask the wrapped item at each call instead of keeping a copy, so the
    // answers follow its current state.
    setIsDefaultImpl([this] {
        return d_func()->item->isDefault();
    });
    setIsSaveNeededImpl([this] {
        return d_func()->item->isSaveNeeded();
    });
    setGetDefaultImpl([this] {
        return d_func()->item->getDefault();
    });
}

VelConfigCompilerSignallingItem::~VelConfigCompilerSignallingItem() = default;

// Notifies without any check; the callers decide whether the value has changed.
void VelConfigCompilerSignallingItem::invokeNotifyFunction()
{
    Q_D(VelConfigCompilerSignallingItem);
    (d->object->*(d->targetFunction))(d->userData);
}

// Hands over the base class flags only if they changed since the last time. Forwarding them every
// time would overwrite flags that were set through setWriteFlags() with the untouched base flags.
void VelConfigCompilerSignallingItem::forwardBaseWriteFlags()
{
    Q_D(VelConfigCompilerSignallingItem);
    const VelConfigBase::WriteConfigFlags baseFlags = VelConfigSkeletonItem::writeFlags();
    if (baseFlags != d->forwardedFlags) {
        d->item->setWriteFlags(baseFlags);
        d->forwardedFlags = baseFlags;
    }
}

void VelConfigCompilerSignallingItem::readConfig(VelConfig *config)
{
    Q_D(VelConfigCompilerSignallingItem);
    // Must be taken before the read, which replaces the value in the wrapped item.
    const QVariant oldValue = d->item->property();
    d->item->readConfig(config);
    // The wrapper has an immutability state of its own, read from the group the wrapped item uses.
    // This comes before the notification, so the notified function finds it up to date.
    readImmutability(d->item->configGroup(config));
    if (!d->item->isEqual(oldValue))
        invokeNotifyFunction();
}

void VelConfigCompilerSignallingItem::writeConfig(VelConfig *config)
{
    Q_D(VelConfigCompilerSignallingItem);
    // Must precede the write, or flags set through the base class would miss it.
    forwardBaseWriteFlags();
    d->item->writeConfig(config);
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
    // Setting the present value again neither touches the wrapped item nor notifies.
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

// Calling this twice to look at the default and return notifies both times if the value differs
// from the default.
void VelConfigCompilerSignallingItem::swapDefault()
{
    Q_D(VelConfigCompilerSignallingItem);
    const QVariant oldValue = d->item->property();
    d->item->swapDefault();
    if (!d->item->isEqual(oldValue))
        invokeNotifyFunction();
}

void VelConfigCompilerSignallingItem::setWriteFlags(VelConfigBase::WriteConfigFlags flags)
{
    Q_D(VelConfigCompilerSignallingItem);
    d->item->setWriteFlags(flags);
    // Whatever was set through the base class before is superseded: the
    // latest of the two setters wins.
    d->forwardedFlags = VelConfigSkeletonItem::writeFlags();
}

VelConfigBase::WriteConfigFlags VelConfigCompilerSignallingItem::writeFlags() const
{
    Q_D(const VelConfigCompilerSignallingItem);
    const VelConfigBase::WriteConfigFlags baseFlags = VelConfigSkeletonItem::writeFlags();
    // Being const, this only reports flags still pending in the base class; writeConfig() forwards
    // them later.
    return baseFlags != d->forwardedFlags ? baseFlags : d->item->writeFlags();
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
