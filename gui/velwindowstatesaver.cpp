// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velwindowstatesaver.h"
#include "velwindowstatesaver_p.h"

#include "velwindowconfig.h"

#include <velsharedconfig.h>

#include <QEvent>
#include <QTimerEvent>

namespace {
// Saving waits this long after the first change of a burst, so a drag or an
// interactive resize writes the file once instead of for every step.
constexpr int saveDelayMs = 250;

VelConfigGroup stateConfigGroup(const QString &configGroupName)
{
    return VelConfigGroup(VelSharedConfig::openStateConfig(), configGroupName);
}
} // namespace

void VelWindowStateSaverPrivate::startForWindow()
{
    Q_Q(VelWindowStateSaver);
    if (!window) {
        return;
    }
    VelWindowConfig::restoreWindowSize(window, configGroup);
    VelWindowConfig::restoreWindowPosition(window, configGroup);

    const auto changed = [this]() { scheduleSave(); };
    QObject::connect(window, &QWindow::widthChanged, q, changed);
    QObject::connect(window, &QWindow::heightChanged, q, changed);
    QObject::connect(window, &QWindow::xChanged, q, changed);
    QObject::connect(window, &QWindow::yChanged, q, changed);
}

void VelWindowStateSaverPrivate::scheduleSave()
{
    Q_Q(VelWindowStateSaver);
    // Later changes of the same burst do not push the save back.
    if (timerId == 0) {
        timerId = q->startTimer(saveDelayMs, Qt::CoarseTimer);
    }
}

VelWindowStateSaver::VelWindowStateSaver(QWindow *window, const VelConfigGroup &configGroup)
    : QObject(window),
      d_ptr(new VelWindowStateSaverPrivate(this, window, configGroup))
{
    d_ptr->startForWindow();
}

VelWindowStateSaver::VelWindowStateSaver(QWindow *window, const QString &configGroupName)
    : VelWindowStateSaver(window, stateConfigGroup(configGroupName))
{ }

VelWindowStateSaver::~VelWindowStateSaver()
{
    delete d_ptr;
}

void VelWindowStateSaver::initWidget(QObject *widget, const std::function<QWindow *()> &windowHandleCallback,
                                     const VelConfigGroup &configGroup)
{
    // A saver that already watched a window lets go of it first, so that no
    // connection or timer refers to the old private record.
    if (d_ptr) {
        if (d_ptr->window) {
            disconnect(d_ptr->window, nullptr, this, nullptr);
        }
        if (d_ptr->timerId != 0) {
            killTimer(d_ptr->timerId);
        }
        delete d_ptr;
    }
    d_ptr = new VelWindowStateSaverPrivate(this, nullptr, configGroup);
    Q_D(VelWindowStateSaver);
    d->windowHandleCallback = windowHandleCallback;
    if (d->windowHandleCallback) {
        d->window = d->windowHandleCallback();
        if (d->window) {
            d->startForWindow();
            return;
        }
    }
    if (widget) {
        widget->installEventFilter(this);
    }
}

void VelWindowStateSaver::initWidget(QObject *widget, const std::function<QWindow *()> &windowHandleCallback,
                                     const QString &configGroupName)
{
    initWidget(widget, windowHandleCallback, stateConfigGroup(configGroupName));
}

bool VelWindowStateSaver::eventFilter(QObject *watched, QEvent *event)
{
    Q_D(VelWindowStateSaver);
    // The native window of a widget exists once the widget is shown; wait
    // for the first show, then restore once and stop filtering.
    if (event->type() == QEvent::ShowToParent && !d->window) {
        watched->removeEventFilter(this);
        if (d->windowHandleCallback) {
            d->window = d->windowHandleCallback();
        }
        d->startForWindow();
    }
    return QObject::eventFilter(watched, event);
}

void VelWindowStateSaver::timerEvent(QTimerEvent *event)
{
    Q_D(VelWindowStateSaver);
    killTimer(event->timerId());
    if (d->window) {
        VelWindowConfig::saveWindowPosition(d->window, d->configGroup, VelConfigBase::Persistent);
        VelWindowConfig::saveWindowSize(d->window, d->configGroup, VelConfigBase::Persistent);
        d->configGroup.sync();
    }
    d->timerId = 0;
}
