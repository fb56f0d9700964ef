// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGBASE_H
#define VELCONFIGBASE_H

#include <velconfigcore_export.h>

#include <QFlags>
#include <QString>
#include <QStringList>

class VelConfigGroup;

/**
 * The interface shared by configurations (VelConfig) and group handles
 * (VelConfigGroup): listing, opening, deleting and querying groups, and
 * writing pending changes.
 *
 * The non-virtual front ends (hasGroup, group, deleteGroup,
 * isGroupImmutable) forward to the protected ...Impl operations; on a group
 * handle they act on its subgroups.
 */
class VELCONFIGCORE_EXPORT VelConfigBase
{
public:
    /** Options of every write operation. Normal is the default. */
    enum WriteConfigFlag {
        Persistent = 0x01, ///< written at the next sync
        Global = 0x02, ///< goes to the user's global file
        Localized = 0x04, ///< stored for the configuration's current locale
        Notify = 0x08 | Persistent, ///< also marked for change notification
        Normal = Persistent,
    };
    /** A combination of WriteConfigFlag values. */
    Q_DECLARE_FLAGS(WriteConfigFlags, WriteConfigFlag)

    /** Access to the configuration's own file. */
    enum AccessMode {
        NoAccess,
        ReadOnly,
        ReadWrite,
    };

    /** Destroys the object. */
    virtual ~VelConfigBase();

    /**
     * Names of the groups (a configuration: top-level groups; a group: its
     * direct subgroups), in no particular order.
     */
    virtual QStringList groupList() const = 0;

    /** Writes pending changes. Returns true when nothing is left unwritten. */
    virtual bool sync() = 0;

    /** Forgets pending changes without touching the files. */
    virtual void markAsClean() = 0;

    /** Whether the configuration's own file can be read and written. */
    virtual AccessMode accessMode() const = 0;

    /** Whether an administrator locked the configuration (a configuration) or the group (a group handle) against
     * changes. */
    virtual bool isImmutable() const = 0;

    /** Whether the group (a configuration: top-level; a group handle: a subgroup) exists and holds entries or
     * subgroups. */
    bool hasGroup(const QString &group) const;
    /** A handle to the named group (a group handle: the named subgroup); the group need not exist yet. */
    VelConfigGroup group(const QString &group);
    /** @overload */
    const VelConfigGroup group(const QString &group) const;
    /** Deletes every entry of the group and of its subgroups, with flags on each deletion. */
    void deleteGroup(const QString &group, WriteConfigFlags flags = Normal);
    /** Whether the named group is locked against changes. */
    bool isGroupImmutable(const QString &group) const;

protected:
    /** Creates the base of a configuration or a group handle. */
    VelConfigBase();

    /** The implementation of hasGroup(). */
    virtual bool hasGroupImpl(const QString &group) const = 0;
    /** The implementation of group(). */
    virtual VelConfigGroup groupImpl(const QString &group) = 0;
    /** The implementation of the const group(). */
    virtual const VelConfigGroup groupImpl(const QString &group) const = 0;
    /** The implementation of deleteGroup(). */
    virtual void deleteGroupImpl(const QString &group, WriteConfigFlags flags = Normal) = 0;
    /** The implementation of isGroupImmutable(). */
    virtual bool isGroupImmutableImpl(const QString &group) const = 0;

    /** Reserved for extensions; does nothing. */
    virtual void virtual_hook(int id, void *data);

private:
    friend class VelConfigGroup;
    Q_DISABLE_COPY(VelConfigBase)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VelConfigBase::WriteConfigFlags)

#endif
