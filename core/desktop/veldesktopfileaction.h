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
    /** An action with all fields empty. */
    VelDesktopFileAction();
    /** @overload */
    VelDesktopFileAction(const QString &actionsKey, const QString &name, const QString &icon, const QString &exec,
                         const QString &desktopFilePath);
    /** Creates a copy of other. */
    VelDesktopFileAction(const VelDesktopFileAction &other);
    /** Moves other into a new object; other is left empty. */
    VelDesktopFileAction(VelDesktopFileAction &&other) noexcept;
    /** Assigns a copy of other. */
    VelDesktopFileAction &operator=(const VelDesktopFileAction &other);
    /** Moves other into this object. */
    VelDesktopFileAction &operator=(VelDesktopFileAction &&other) noexcept;
    ~VelDesktopFileAction();

    /** The identifier listed in "Actions". */
    QString actionsKey() const;
    /** "Name" of the action, translated for the current locale. */
    QString name() const;
    /** "Icon" of the action. */
    QString icon() const;
    /** "Exec", the command line of the action. */
    QString exec() const;
    /** The desktop file the action was read from. */
    QString desktopFilePath() const;

    /** Whether this is the separator pseudo-action "_SEPARATOR_". */
    bool isSeparator() const;

private:
    QSharedDataPointer<VelDesktopFileActionPrivate> d;
};

#endif
