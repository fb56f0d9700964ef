// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGCORE_LOG_P_H
#define VELCONFIGCORE_LOG_P_H

#include <QLoggingCategory>

// Category "lumo.config.core": informational messages and above are on,
// debug messages are off unless enabled through QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcVelConfigCore)

#endif
