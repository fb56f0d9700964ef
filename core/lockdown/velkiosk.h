// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELKIOSK_H
#define VELKIOSK_H

#include <velconfigcore_export.h>

/**
 * Process-wide switch for administrators' locks.
 *
 * False unless the program sets it. While it is true, the INI reader ignores
 * every "$i" marker (file, group and entry), so nothing read afterwards is
 * immutable. It is read without synchronisation: set it before any
 * configuration is opened.
 */
extern VELCONFIGCORE_EXPORT bool orvo_kiosk_exception;

#endif
