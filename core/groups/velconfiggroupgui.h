// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGGROUPGUI_H
#define VELCONFIGGROUPGUI_H

#include <velconfigbase.h>
#include <velconfigcore_export.h>

#include <QByteArray>
#include <QVariant>

class VelConfigGroup;

/**
 * Conversion hooks through which the GUI library adds the text forms of
 * its own types (colours, fonts) to VelConfigGroup's typed reads and
 * writes. Both pointers are null until the GUI library fills them in when
 * it is loaded; the core library never sets them.
 *
 * readEntryGui gets the stored bytes, the key, the caller's default and an
 * invalid output variant. It returns true when it handled the default's
 * type, with the result in output; false leaves the read to the core.
 *
 * writeEntryGui returns true when it handled (and wrote) the value; false
 * leaves the write to the core.
 */
struct VelConfigGroupGui
{
    /** The read hook: converts the stored bytes into the type of input; returns whether it handled that type. */
    bool (*readEntryGui)(const QByteArray &data, const char *key, const QVariant &input, QVariant &output);
    /** The write hook: writes input in its text form; returns whether it handled its type. */
    bool (*writeEntryGui)(VelConfigGroup *group, const char *key, const QVariant &input,
                          VelConfigBase::WriteConfigFlags flags);
};

extern VELCONFIGCORE_EXPORT VelConfigGroupGui _orvo_internal_VelConfigGroupGui;

#endif
