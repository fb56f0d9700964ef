// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELWINDOWSTATESAVER_P_H
#define VELWINDOWSTATESAVER_P_H

#include "velwindowstatesaver.h"

#include <QPointer>
#include <QWindow>

class VelWindowStateSaverPrivate
{
public:
    explicit VelWindowStateSaverPrivate(VelWindowStateSaver *q, QWindow *window, const VelConfigGroup &configGroup)
        : q_ptr(q),
          window(window),
          configGroup(configGroup)
    { }

    // Restores the stored geometry and starts watching the window.
    void startForWindow();
    // Schedules one save for the current burst of geometry changes.
    void scheduleSave();

    VelWindowStateSaver *const q_ptr;
    // Not owned. Guarded because a widget's native window can be destroyed
    // and recreated while the widget, and with it the saver, lives on.
    QPointer<QWindow> window;
    VelConfigGroup configGroup;
    std::function<QWindow *()> windowHandleCallback;
    int timerId = 0;

    Q_DECLARE_PUBLIC(VelWindowStateSaver)
};

#endif
