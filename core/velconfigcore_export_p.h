// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGCORE_EXPORT_P_H
#define VELCONFIGCORE_EXPORT_P_H

#include <velconfigcore_export.h>

// Marks a private class or function that the library exports only so that
// the project's own tests, benchmark and tools can reach it. No installed
// header declares such a symbol, and no other program may rely on it: it
// can change or disappear in any version.
#define VELCONFIGCORE_TESTS_EXPORT VELCONFIGCORE_EXPORT

#endif
