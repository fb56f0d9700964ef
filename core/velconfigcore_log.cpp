// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigcore_log_p.h"

Q_LOGGING_CATEGORY(lcVelConfigCore, "lumo.config.core", QtInfoMsg)
