// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velkiosk.h"

bool orvo_kiosk_exception = false;
