// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigqml_log_p.h"

Q_LOGGING_CATEGORY(lcVelConfigQml, "lumo.config.qml", QtInfoMsg)
