// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELSTANDARDSHORTCUT_P_H
#define VELSTANDARDSHORTCUT_P_H

#include "velstandardshortcut.h"

#include <QKeySequence>
#include <QList>

namespace VelStandardShortcut {
// A label and its translation disambiguation, as QT_TRANSLATE_NOOP3 gives
// them.
struct LabelText
{
    const char *text;
    const char *disambiguation;
};

// One row of the shortcut table. The last three fields change at run time.
struct StandardShortcutInfo
{
    StandardShortcut id;
    const char *name; // Latin-1 configuration key; null for the two empty rows
    LabelText label;
    int primaryDefault; // key combination, 0 = none
    int alternateDefault;
    ShortcutCategory category;
    QList<QKeySequence> current;
    bool loaded;
};

// The table, indexed by id (ShortcutIdCount + 1 rows).
StandardShortcutInfo *shortcutTable();

// The row of id; an id outside the table warns and gives row 0.
StandardShortcutInfo *guardedShortcutInfo(StandardShortcut id);

// Reads the row's current list from the configuration (again, if it was
// read before) and marks it loaded.
void loadShortcut(StandardShortcutInfo *info);
} // namespace VelStandardShortcut

#endif
