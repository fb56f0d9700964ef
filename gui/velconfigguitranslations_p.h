#ifndef VELCONFIGGUITRANSLATIONS_P_H
#define VELCONFIGGUITRANSLATIONS_P_H

#include <velconfiggui_export.h>

namespace VelConfigGuiPrivate {
/**
 * Loads the catalogues "velconfig6_qt" for "en" and the system locale,
 * replacing the translators of the previous load. Runs on the application
 * object's thread; the library calls it at startup and on language changes.
 * Exported for the tests only.
 */
VELCONFIGGUI_EXPORT void loadCatalogues();
} // namespace VelConfigGuiPrivate

#endif
