// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velwindowstatesaverquick_p.h"

#include "velconfigqml_log_p.h"

#include <velwindowstatesaver.h>

#include <QQuickItem>
#include <QQuickWindow>

// Takes a group name from QML and, in componentComplete, hands it with the parent item's window to
// a new VelWindowStateSaver. The name has to be set before then, since it is read just once.
VelWindowStateSaverQuick::VelWindowStateSaverQuick(QObject *parent)
    : QObject(parent)
{ }

QString VelWindowStateSaverQuick::configGroupName() const
{
    return m_configGroupName;
}

void VelWindowStateSaverQuick::setConfigGroupName(const QString &name)
{
    if (m_configGroupName == name) {
        return;
    }
    m_configGroupName = name;
    Q_EMIT configGroupNameChanged();
}

void VelWindowStateSaverQuick::classBegin()
{ }

// Neither early return is retried later: a parent that is no QQuickItem, or an item that has no
// window at this moment, means that no saver is attached.
void VelWindowStateSaverQuick::componentComplete()
{
    const auto parentItem = qobject_cast<QQuickItem *>(parent());
    if (!parentItem) {
        qCWarning(lcVelConfigQml) << "WindowStateSaver requires a parent item";
        return;
    }
    QWindow *window = parentItem->window();
    if (!window) {
        qCWarning(lcVelConfigQml) << "WindowStateSaver requires the parent to be a type that inherits QWindow";
        return;
    }
    // The saver is a child of the window and lives as long as it does.
    new VelWindowStateSaver(window, m_configGroupName);
}
