// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "demosettings.h"

DemoSettings::DemoSettings(QObject *parent)
    : VelCoreConfigSkeleton(QStringLiteral("qmldemorc"), parent)
{
    // Comes first so that the items added below belong to this group.
    setCurrentGroup(QStringLiteral("Appearance"));
    addItemString(QStringLiteral("UserName"), m_userName, QStringLiteral("Guest"));
    // The last argument is the entry's default: 11 applies when none is stored, not the member's
    // initial 0.
    addItemInt(QStringLiteral("FontSize"), m_fontSize, 11);
    addItemBool(QStringLiteral("ShowToolbar"), m_showToolbar, true);
    addItemDouble(QStringLiteral("Zoom"), m_zoom, 1.0);
    addItemString(QStringLiteral("Accent"), m_accent, QStringLiteral("teal"));
}
