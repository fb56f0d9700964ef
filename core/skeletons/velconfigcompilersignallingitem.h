// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGCOMPILERSIGNALLINGITEM_H
#define VELCONFIGCOMPILERSIGNALLINGITEM_H

#include <velconfigcore_export.h>
#include <velconfigskeletonitem.h>

#include <QObject>

class VelConfigCompilerSignallingItemPrivate;

/**
 * Wraps another item and calls a notification method whenever an operation
 * changes the wrapped item's value: reading the configuration, setting the
 * default, swapping the default or setting the value. Writing never
 * notifies.
 *
 * The wrapper takes over the wrapped item's group, key, label, tool tip
 * and "what's this" text when it is constructed. The wrapper owns the
 * wrapped item, which must not be added to a skeleton
 * itself. The object must outlive the wrapper.
 *
 * setWriteFlags, writeFlags, setGroup(const VelConfigGroup &) and
 * configGroup act on the wrapped item. Write flags set through a
 * VelConfigSkeletonItem pointer (other than Normal) are added to the
 * wrapped item's own flags for its writes; its own flags stay unchanged.
 */
class VELCONFIGCORE_EXPORT VelConfigCompilerSignallingItem : public VelConfigSkeletonItem
{
public:
    /** The notification: called on the object with the user data. */
    typedef void (QObject::*NotifyFunction)(quint64 arg);

    /** Wraps item (taking ownership); after each change of the value, targetFunction is called on object with userData.
     */
    VelConfigCompilerSignallingItem(VelConfigSkeletonItem *item, QObject *object, NotifyFunction targetFunction,
                                    quint64 userData);
    ~VelConfigCompilerSignallingItem() override;

    void readConfig(VelConfig *config) override;
    void writeConfig(VelConfig *config) override;
    void readDefault(VelConfig *config) override;
    void setProperty(const QVariant &p) override;
    bool isEqual(const QVariant &p) const override;
    QVariant property() const override;
    QVariant minValue() const override;
    QVariant maxValue() const override;
    void setDefault() override;
    void swapDefault() override;

    /** Sets the write flags of the wrapped item. */
    void setWriteFlags(VelConfigBase::WriteConfigFlags flags);
    /** The write flags of the wrapped item. */
    VelConfigBase::WriteConfigFlags writeFlags() const;
    /** Gives the wrapped item an explicit group handle (see VelConfigSkeletonItem::setGroup()). */
    void setGroup(const VelConfigGroup &cg);
    /** The group the wrapped item reads and writes in config. */
    VelConfigGroup configGroup(VelConfig *config) const;
    using VelConfigSkeletonItem::setGroup;

private:
    void invokeNotifyFunction();

    Q_DECLARE_PRIVATE(VelConfigCompilerSignallingItem)
};

#endif
