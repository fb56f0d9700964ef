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
    /** Creates an item for the entry key in group. */
    VelConfigSkeletonItem(const QString &group, const QString &key);
    /** Destroys the item; the program variable stays. */
    virtual ~VelConfigSkeletonItem();

    /** Sets the name of the group the item reads and writes in. */
    void setGroup(const QString &group);
    /** The value set with setGroup(). */
    QString group() const;

    /**
     * An explicit group handle; while it is valid, every read and write of
     * the item uses it instead of the group name and the configuration
     * passed in. An invalid handle brings the group name back into use.
     */
    void setGroup(const VelConfigGroup &cg);

    /** The group the item reads and writes in config (see setGroup). */
    VelConfigGroup configGroup(VelConfig *config) const;

    /** Sets the key of the item's entry. */
    void setKey(const QString &key);
    /** The key of the item's entry. */
    QString key() const;

    /** The name under which a skeleton finds the item; set when it is added. */
    void setName(const QString &name);
    /** The value set with setName(). */
    QString name() const;

    /** Sets the text a settings dialog shows for the item. */
    void setLabel(const QString &label);
    /** The text a settings dialog shows for the item. */
    QString label() const;

    /** Sets the item's tool tip text. */
    void setToolTip(const QString &toolTip);
    /** The item's tool tip text. */
    QString toolTip() const;

    /** Sets the item's longer "What's this" help text. */
    void setWhatsThis(const QString &whatsThis);
    /** The item's longer "What's this" help text. */
    QString whatsThis() const;

    /** Flags passed to every write and revert of the entry; Normal by default. */
    void setWriteFlags(VelConfigBase::WriteConfigFlags flags);
    /** The value set with setWriteFlags(). */
    VelConfigBase::WriteConfigFlags writeFlags() const;

    /** Loads the value from config into the program variable. */
    virtual void readConfig(VelConfig *config) = 0;
    /** Stores the program variable into config (in memory; sync writes it). */
    virtual void writeConfig(VelConfig *config) = 0;
    /** Takes the default from the default files of config. */
    virtual void readDefault(VelConfig *config) = 0;
    /** Sets the program variable from a variant of the item's type. */
    virtual void setProperty(const QVariant &p) = 0;
    /** Whether the program variable equals the value in p. */
    virtual bool isEqual(const QVariant &p) const = 0;
    /** The program variable as a variant. */
    virtual QVariant property() const = 0;
    /** The lower bound; invalid when the item has none. */
    virtual QVariant minValue() const;
    /** The upper bound; invalid when the item has none. */
    virtual QVariant maxValue() const;
    /** Sets the program variable to the default value. */
    virtual void setDefault() = 0;
    /** Exchanges the program variable and the default value. */
    virtual void swapDefault() = 0;

    /** Whether the entry was locked at the last read; true before any read. */
    bool isImmutable() const;

    /** Whether the program variable holds the default value. */
    bool isDefault() const;
    /** Whether the program variable differs from the value last read or written. */
    bool isSaveNeeded() const;
    /** The default value as a variant. */
    QVariant getDefault() const;

    /** Installs the query behind isDefault(); concrete items call it in their constructors. */
    void setIsDefaultImpl(const std::function<bool()> &impl);
    /** Installs the query behind isSaveNeeded(); concrete items call it in their constructors. */
    void setIsSaveNeededImpl(const std::function<bool()> &impl);
    /** Installs the query behind getDefault(); concrete items call it in their constructors. */
    void setGetDefaultImpl(const std::function<QVariant()> &impl);

protected:
    /** Adopts private data made by a derived item. */
    explicit VelConfigSkeletonItem(VelConfigSkeletonItemPrivate &dd, const QString &group = QString(),
                                   const QString &key = QString());

    /**
     * Takes the immutability of the item's key from group; every read ends
     * with it.
     */
    void readImmutability(const VelConfigGroup &group);

    /**
     * Whether the item may store into group at all. An empty key addresses
     * the group's own marker record, which carries the group's lock: writing,
     * reverting or deleting through it would unlock the group and lose the
     * value, so such writes are skipped with a warning naming the group.
     */
    bool hasWritableKey(const VelConfigGroup &group) const;

    /** The group name given to the constructor or setGroup(). */
    QString m_group;
    /** The entry's key. */
    QString m_key;
    /** The name under which the skeleton finds the item. */
    QString m_name;

    /** The private data; derived items may supply their own. */
    std::unique_ptr<VelConfigSkeletonItemPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(VelConfigSkeletonItem)
    Q_DISABLE_COPY(VelConfigSkeletonItem)
};

#endif
