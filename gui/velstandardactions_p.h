// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELSTANDARDACTIONS_P_H
#define VELSTANDARDACTIONS_P_H

#include "velstandardactions.h"

namespace VelStandardActions {
// One row of the action table. Labels and tool tips are untranslated
// (translation context "VelStandardActions"); a null label is built in code.
struct StandardActionInfo
{
    StandardAction id;
    VelStandardShortcut::StandardShortcut shortcut;
    const char16_t *name;
    const char *label;
    const char *toolTip;
    const char16_t *iconName;
};

// The rows in table order; count receives their number.
const StandardActionInfo *actionTable(int *count);
// The first row with id, or null.
const StandardActionInfo *infoPtr(StandardAction id);
} // namespace VelStandardActions

#endif
