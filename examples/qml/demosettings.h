// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef DEMOSETTINGS_H
#define DEMOSETTINGS_H

#include <velcoreconfigskeleton.h>

// The demo's settings, kept in "qmldemorc": a few typed entries of the
// group "Appearance".
class DemoSettings : public VelCoreConfigSkeleton
{
    Q_OBJECT

public:
    explicit DemoSettings(QObject *parent = nullptr);

private:
    QString m_userName;
    int m_fontSize = 0;
    bool m_showToolbar = false;
    double m_zoom = 0.0;
    QString m_accent;
};

#endif
