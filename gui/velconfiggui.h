// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGGUI_H
#define VELCONFIGGUI_H

#include <velconfiggui_export.h>

#include <QString>

class VelConfig;

/**
 * The configuration of the window-system session: one process-wide
 * VelConfig, a single file "session/<application>_<id>_<key>" in the
 * writable generic configuration location, without cascade or global files.
 *
 * The library owns the configuration. It is written when it is replaced by
 * setSessionConfig() and when the application object is destroyed.
 * Only the GUI thread may call these functions.
 */
namespace VelConfigGui {
/**
 * The session configuration. In a program restored by the session manager
 * it is made on first use from the application's session id and key;
 * otherwise it is null until setSessionConfig() is called.
 */
VELCONFIGGUI_EXPORT VelConfig *sessionConfig();

/** Whether a session configuration exists. */
VELCONFIGGUI_EXPORT bool hasSessionConfig();

/**
 * Writes and drops the current session configuration, if any, and opens
 * the one of the session id and key (typically when the session manager
 * asks the program to save its state).
 */
VELCONFIGGUI_EXPORT void setSessionConfig(const QString &id, const QString &key);
} // namespace VelConfigGui

#endif
