// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGQMLMODULE_H
#define VELCONFIGQMLMODULE_H

#include <velconfigqml_export.h>

/**
 * Registers the types of the QML module orvo.config (version 254, every
 * minor version). The QML engine calls it on the first import of the module;
 * loading the library is enough for that, so applications rarely call it.
 */
VELCONFIGQML_EXPORT void qml_register_types_orvo_config();

#endif
