// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELWINDOWCONFIG_H
#define VELWINDOWCONFIG_H

#include <velconfiggroup.h>
#include <velconfiggui_export.h>

class QScreen;
class QWindow;

/**
 * Saving and restoring the size, maximized state, position and screen of a
 * top-level window in a configuration group.
 *
 * Every value is stored under a key that carries the current screen
 * arrangement ("1920x1080 screen: Width" with one screen, "2 screens: Width"
 * otherwise), so different monitor set-ups keep separate geometries. The
 * screen the window was on is stored under a key made of the names of all
 * screens, sorted and joined by spaces.
 *
 * All functions must be called on the GUI thread. A null window, or a window
 * without a screen, is ignored. Missing entries change nothing. On the
 * "wayland" platform positions are neither saved nor restored.
 */
namespace VelWindowConfig {
/**
 * Writes width, height and maximized state. A maximized window only gets
 * its maximized flag written; a window still at the size it had before its
 * first restoreWindowSize() on an unchanged screen gets no width or height.
 */
VELCONFIGGUI_EXPORT void saveWindowSize(const QWindow *window, VelConfigGroup &config,
                                        VelConfigBase::WriteConfigFlags options = VelConfigBase::Normal);

/**
 * Whether a width, height or maximized flag is stored for the current
 * screen arrangement.
 */
VELCONFIGGUI_EXPORT bool hasSavedWindowSize(VelConfigGroup &config);

/**
 * Resizes the window to the stored size (when both sides are at least 1)
 * and maximizes it when the stored flag says so. The first call on a window
 * records its current size as the reference for saveWindowSize().
 */
VELCONFIGGUI_EXPORT void restoreWindowSize(QWindow *window, const VelConfigGroup &config);

/**
 * Writes the position and the name of the window's screen; does nothing for
 * a maximized window.
 */
VELCONFIGGUI_EXPORT void saveWindowPosition(const QWindow *window, VelConfigGroup &config,
                                            VelConfigBase::WriteConfigFlags options = VelConfigBase::Normal);

/** Whether a position or screen name is stored for the current arrangement. */
VELCONFIGGUI_EXPORT bool hasSavedWindowPosition(VelConfigGroup &config);

/**
 * Maximizes the window when it was stored maximized; otherwise moves it to
 * the stored screen (if that screen still exists) and to the stored position.
 */
VELCONFIGGUI_EXPORT void restoreWindowPosition(QWindow *window, const VelConfigGroup &config);

/**
 * Applies the stored position only; a stored -1 in either coordinate counts
 * as no position. `screen` is not used.
 */
VELCONFIGGUI_EXPORT void restoreWindowScreenPosition(QWindow *window, const QScreen *screen,
                                                     const VelConfigGroup &config);
} // namespace VelWindowConfig

#endif
