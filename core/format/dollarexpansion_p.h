// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef DOLLAREXPANSION_P_H
#define DOLLAREXPANSION_P_H

#include "velconfigcore_export_p.h"

#include <QString>

// Replaces "$NAME" and "${NAME}" by environment variables and "$$" by one
// dollar sign. QT_DATA_HOME, QT_CONFIG_HOME and QT_CACHE_HOME fall back to
// the writable generic locations. Inserted text is never expanded again and
// nothing is ever run: a dollar sign before "(" is dropped, the text stays.
VELCONFIGCORE_TESTS_EXPORT QString velExpandString(const QString &value);

#endif
