// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELWINDOWSTATESAVER_H
#define VELWINDOWSTATESAVER_H

#include <velconfiggroup.h>
#include <velconfiggui_export.h>

#include <QObject>

#include <functional>
#include <type_traits>

class QWindow;
class VelWindowStateSaverPrivate;

/**
 * Makes a window remember its size, maximized state, screen and position
 * (see VelWindowConfig) without further code in the application.
 *
 * Created for a window, the saver restores the stored geometry at once and
 * writes it back, and syncs the group, 250 ms after the first move or resize
 * of every burst of changes. It is a child of the window and goes away with
 * it; it does not save on destruction, so a change made less than 250 ms
 * before is not written.
 *
 * Widget windows often get their native window only when first shown. For
 * them the saver is constructed with the widget and a function returning the
 * widget's window (null while there is none): it waits for the first show,
 * then restores and watches as above. The template constructors do this for
 * any type with a windowHandle() member; a widget layer can also construct
 * the saver itself and call initWidget().
 *
 * GUI thread only.
 */
class VELCONFIGGUI_EXPORT VelWindowStateSaver : public QObject
{
    Q_OBJECT

public:
    /**
     * Keeps the geometry of `window` in `configGroup`. The saver becomes a
     * child of `window`. A null window makes an inert saver.
     */
    explicit VelWindowStateSaver(QWindow *window, const VelConfigGroup &configGroup);
    /**
     * As above, in the group `configGroupName` of the application's state
     * configuration (VelSharedConfig::openStateConfig()).
     */
    explicit VelWindowStateSaver(QWindow *window, const QString &configGroupName);

    /**
     * For widgets and other objects whose native window comes later: the
     * saver becomes a child of `widget` and uses widget->windowHandle().
     */
    template<typename Widget, typename = std::enable_if_t<!std::is_base_of_v<QWindow, Widget>>>
    explicit VelWindowStateSaver(Widget *widget, const VelConfigGroup &configGroup)
        : QObject(widget)
    {
        initWidget(
            widget, [widget]() { return widget->windowHandle(); }, configGroup);
    }
    /** @overload */
    template<typename Widget, typename = std::enable_if_t<!std::is_base_of_v<QWindow, Widget>>>
    explicit VelWindowStateSaver(Widget *widget, const QString &configGroupName)
        : QObject(widget)
    {
        initWidget(
            widget, [widget]() { return widget->windowHandle(); }, configGroupName);
    }

    /** Saves nothing. */
    ~VelWindowStateSaver() override;

    /**
     * Sets the saver up for `widget`: if `windowHandleCallback` already gives
     * a window, restores and watches it at once; otherwise waits until
     * `widget` is first shown and asks the callback again. If there is still
     * no window then, the saver stays inactive. Call it once, on a saver that
     * was not constructed for a window.
     */
    void initWidget(QObject *widget, const std::function<QWindow *()> &windowHandleCallback,
                    const VelConfigGroup &configGroup);
    /** @overload */
    void initWidget(QObject *widget, const std::function<QWindow *()> &windowHandleCallback,
                    const QString &configGroupName);

protected:
    /** Watches the window for moves, resizes and state changes, to save them. */
    bool eventFilter(QObject *watched, QEvent *event) override;
    /** Saves the geometry a short while after the last change. */
    void timerEvent(QTimerEvent *event) override;

private:
    /**
     * Owned; a raw pointer so that the inline widget constructors compile
     * without the private class.
     */
    VelWindowStateSaverPrivate *d_ptr = nullptr;
    Q_DECLARE_PRIVATE(VelWindowStateSaver)
};

#endif
