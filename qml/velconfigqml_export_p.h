// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGQML_EXPORT_P_H
#define VELCONFIGQML_EXPORT_P_H

#include <velconfigqml_export.h>

// Marks a private class that the library exports only so that the
// project's own tests can reach it (its meta-object, for instance). No
// installed header declares such a symbol, and no other program may rely
// on it.
#define VELCONFIGQML_TESTS_EXPORT VELCONFIGQML_EXPORT

#endif
