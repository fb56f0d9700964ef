// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGGUITRANSLATIONS_P_H
#define VELCONFIGGUITRANSLATIONS_P_H

#include "velconfiggui_export_p.h"

namespace VelConfigGuiPrivate {
/**
 * Loads the catalogues "velconfig6_qt" for "en" and the system locale,
 * replacing the translators of the previous load. Runs on the application
 * object's thread; the library calls it at startup and on language changes.
 * Exported for the tests only.
 */
VELCONFIGGUI_TESTS_EXPORT void loadCatalogues();
} // namespace VelConfigGuiPrivate

#endif
