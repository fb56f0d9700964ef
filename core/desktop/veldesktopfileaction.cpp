// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veldesktopfileaction.h"

#include <QSharedData>

// The record behind the public class. QSharedData supplies the reference count that lets copies of
// an action share it.
class VelDesktopFileActionPrivate : public QSharedData
{
public:
    VelDesktopFileActionPrivate() = default;
    VelDesktopFileActionPrivate(const QString &actionsKey, const QString &name, const QString &icon,
                                const QString &exec, const QString &desktopFilePath)
        : actionsKey(actionsKey),
          name(name),
          icon(icon),
          exec(exec),
          desktopFilePath(desktopFilePath)
    { }

    QString actionsKey;
    QString name;
    QString icon;
    QString exec;
    QString desktopFilePath;
};

// Allocates a record even for an empty action, because the accessors dereference d without a null
// test.
VelDesktopFileAction::VelDesktopFileAction()
    : d(new VelDesktopFileActionPrivate)
{ }

VelDesktopFileAction::VelDesktopFileAction(const QString &actionsKey, const QString &name, const QString &icon,
                                           const QString &exec, const QString &desktopFilePath)
    : d(new VelDesktopFileActionPrivate(actionsKey, name, icon, exec, desktopFilePath))
{ }

// The copy, move and destruction members are defaulted here and not in the header, because
// QSharedDataPointer needs the complete private class to copy or delete the record. A copy only
// raises the reference count.
VelDesktopFileAction::VelDesktopFileAction(const VelDesktopFileAction &other) = default;
// The source gives up its record, so afterwards only assign to it or destroy it.
VelDesktopFileAction::VelDesktopFileAction(VelDesktopFileAction &&other) noexcept = default;
VelDesktopFileAction &VelDesktopFileAction::operator=(const VelDesktopFileAction &other) = default;
VelDesktopFileAction &VelDesktopFileAction::operator=(VelDesktopFileAction &&other) noexcept = default;
VelDesktopFileAction::~VelDesktopFileAction() = default;

QString VelDesktopFileAction::actionsKey() const
{
    // In these const accessors d-> gives read-only access and does not detach, so reading never
    // duplicates a shared record.
    return d->actionsKey;
}

QString VelDesktopFileAction::name() const
{
    return d->name;
}

QString VelDesktopFileAction::icon() const
{
    return d->icon;
}

QString VelDesktopFileAction::exec() const
{
    return d->exec;
}

QString VelDesktopFileAction::desktopFilePath() const
{
    return d->desktopFilePath;
}

bool VelDesktopFileAction::isSeparator() const
{
    // Only the identifier decides; the other fields are not looked at.
    return d->actionsKey == QLatin1String("_SEPARATOR_");
}
