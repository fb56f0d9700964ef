// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGSKELETONITEM_H
#define VELCONFIGSKELETONITEM_H

#include <velconfigbase.h>
#include <velconfigcore_export.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class VelConfig;
class VelConfigGroup;
class VelConfigSkeletonItemPrivate;

/**
 * Abstract base of every setting item of a skeleton: one program setting
 * bound to one entry (group and key) of a configuration.
 *
 * The base owns no value. Concrete items implement the pure virtual
 * operations and install the three queries (isDefault, isSaveNeeded,
 * getDefault) in their constructors; calling a query that was never
 * installed is a programming error.
 *
 * An item belongs to the thread of the configuration it is used with.
 */
class VELCONFIGCORE_EXPORT VelConfigSkeletonItem
{
public:
    VelConfigSkeletonItem(const QString &group, const QString &key);
    virtual ~VelConfigSkeletonItem();

    void setGroup(const QString &group);
    QString group() const;

    /// An explicit group handle; while it is valid, every read and write of
    /// the item uses it instead of the group name and the configuration
    /// passed in. An invalid handle brings the group name back into use.
    void setGroup(const VelConfigGroup &cg);

    /// The group the item reads and writes in config (see setGroup).
    VelConfigGroup configGroup(VelConfig *config) const;

    void setKey(const QString &key);
    QString key() const;

    /// The name under which a skeleton finds the item; set when it is added.
    void setName(const QString &name);
    QString name() const;

    void setLabel(const QString &label);
    QString label() const;

    void setToolTip(const QString &toolTip);
    QString toolTip() const;

    void setWhatsThis(const QString &whatsThis);
    QString whatsThis() const;

    /// Flags passed to every write and revert of the entry; Normal by default.
    void setWriteFlags(VelConfigBase::WriteConfigFlags flags);
    VelConfigBase::WriteConfigFlags writeFlags() const;

    /// Loads the value from config into the program variable.
    virtual void readConfig(VelConfig *config) = 0;
    /// Stores the program variable into config (in memory; sync writes it).
    virtual void writeConfig(VelConfig *config) = 0;
    /// Takes the default from the default files of config.
    virtual void readDefault(VelConfig *config) = 0;
    virtual void setProperty(const QVariant &p) = 0;
    virtual bool isEqual(const QVariant &p) const = 0;
    virtual QVariant property() const = 0;
    /// The lower bound; invalid when the item has none.
    virtual QVariant minValue() const;
    /// The upper bound; invalid when the item has none.
    virtual QVariant maxValue() const;
    virtual void setDefault() = 0;
    virtual void swapDefault() = 0;

    /// Whether the entry was locked at the last read; true before any read.
    bool isImmutable() const;

    bool isDefault() const;
    bool isSaveNeeded() const;
    QVariant getDefault() const;

    void setIsDefaultImpl(const std::function<bool()> &impl);
    void setIsSaveNeededImpl(const std::function<bool()> &impl);
    void setGetDefaultImpl(const std::function<QVariant()> &impl);

protected:
    /// Adopts private data made by a derived item.
    explicit VelConfigSkeletonItem(VelConfigSkeletonItemPrivate &dd, const QString &group = QString(),
                                   const QString &key = QString());

    /// Takes the immutability of the item's key from group; every read ends
    /// with it.
    void readImmutability(const VelConfigGroup &group);

    /**
     * Whether the item may store into group at all. An empty key addresses
     * the group's own marker record, which carries the group's lock: writing,
     * reverting or deleting through it would unlock the group and lose the
     * value, so such writes are skipped with a warning naming the group.
     */
    bool hasWritableKey(const VelConfigGroup &group) const;

    QString m_group;
    QString m_key;
    QString m_name;

    std::unique_ptr<VelConfigSkeletonItemPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(VelConfigSkeletonItem)
    Q_DISABLE_COPY(VelConfigSkeletonItem)
};

#endif
