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
    /// Options of every write operation. Normal is the default.
    enum WriteConfigFlag {
        Persistent = 0x01, ///< written at the next sync
        Global = 0x02, ///< goes to the user's global file
        Localized = 0x04, ///< stored for the configuration's current locale
        Notify = 0x08 | Persistent, ///< also marked for change notification
        Normal = Persistent,
    };
    Q_DECLARE_FLAGS(WriteConfigFlags, WriteConfigFlag)

    /// Access to the configuration's own file.
    enum AccessMode {
        NoAccess,
        ReadOnly,
        ReadWrite,
    };

    virtual ~VelConfigBase();

    /// Names of the groups (a configuration: top-level groups; a group: its
    /// direct subgroups), in no particular order.
    virtual QStringList groupList() const = 0;

    /// Writes pending changes. Returns true when nothing is left unwritten.
    virtual bool sync() = 0;

    /// Forgets pending changes without touching the files.
    virtual void markAsClean() = 0;

    virtual AccessMode accessMode() const = 0;

    virtual bool isImmutable() const = 0;

    bool hasGroup(const QString &group) const;
    VelConfigGroup group(const QString &group);
    const VelConfigGroup group(const QString &group) const;
    void deleteGroup(const QString &group, WriteConfigFlags flags = Normal);
    bool isGroupImmutable(const QString &group) const;

protected:
    VelConfigBase();

    virtual bool hasGroupImpl(const QString &group) const = 0;
    virtual VelConfigGroup groupImpl(const QString &group) = 0;
    virtual const VelConfigGroup groupImpl(const QString &group) const = 0;
    virtual void deleteGroupImpl(const QString &group, WriteConfigFlags flags = Normal) = 0;
    virtual bool isGroupImmutableImpl(const QString &group) const = 0;

    /// Reserved for extensions; does nothing.
    virtual void virtual_hook(int id, void *data);

private:
    friend class VelConfigGroup;
    Q_DISABLE_COPY(VelConfigBase)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VelConfigBase::WriteConfigFlags)

#endif
