// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGGROUPGUIHOOKS_H
#define VELCONFIGGROUPGUIHOOKS_H

#include <velconfiggroup.h>
#include <velconfiggui_export.h>

#include <QColor>
#include <QFont>

/**
 * Installs the colour and font conversions of the GUI library into
 * VelConfigGroup's typed reads and writes, for every library and program of
 * the process. The GUI library already does this when it is loaded; calling
 * it again stores the same hooks. Returns 42.
 *
 * Stored forms: a valid colour as "r,g,b" (opaque) or "r,g,b,a", an invalid
 * one as "invalid"; reads also accept "#" hexadecimal forms and colour
 * names. A font is stored as QFont::toString().
 */
VELCONFIGGUI_EXPORT int initVelConfigGroupGui();

/** Typed reads and writes of colours and fonts, compiled into the GUI library. */
template<>
VELCONFIGGUI_EXPORT QColor VelConfigGroup::readEntry<QColor>(const char *key, const QColor &defaultValue) const;
/** @overload */
template<>
VELCONFIGGUI_EXPORT QFont VelConfigGroup::readEntry<QFont>(const char *key, const QFont &defaultValue) const;
/** @overload */
template<>
VELCONFIGGUI_EXPORT void VelConfigGroup::writeEntry<QColor>(const char *key, const QColor &value,
                                                            WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGGUI_EXPORT void VelConfigGroup::writeEntry<QFont>(const char *key, const QFont &value, WriteConfigFlags flags);

#endif
