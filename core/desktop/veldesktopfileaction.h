// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELDESKTOPFILEACTION_H
#define VELDESKTOPFILEACTION_H

#include <velconfigcore_export.h>

#include <QSharedDataPointer>
#include <QString>

class VelDesktopFileActionPrivate;

/**
 * One extra action of a desktop file: an entry of its "Actions" key with
 * the name, icon and command of the matching "Desktop Action" group.
 * A value: copies share one record.
 */
class VELCONFIGCORE_EXPORT VelDesktopFileAction
{
public:
    /// An action with all fields empty.
    VelDesktopFileAction();
    VelDesktopFileAction(const QString &actionsKey, const QString &name, const QString &icon, const QString &exec,
                         const QString &desktopFilePath);
    VelDesktopFileAction(const VelDesktopFileAction &other);
    VelDesktopFileAction(VelDesktopFileAction &&other) noexcept;
    VelDesktopFileAction &operator=(const VelDesktopFileAction &other);
    VelDesktopFileAction &operator=(VelDesktopFileAction &&other) noexcept;
    ~VelDesktopFileAction();

    /// The identifier listed in "Actions".
    QString actionsKey() const;
    QString name() const;
    QString icon() const;
    QString exec() const;
    /// The desktop file the action was read from.
    QString desktopFilePath() const;

    /// Whether this is the separator pseudo-action "_SEPARATOR_".
    bool isSeparator() const;

private:
    QSharedDataPointer<VelDesktopFileActionPrivate> d;
};

#endif
