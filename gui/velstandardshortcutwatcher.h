// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELSTANDARDSHORTCUTWATCHER_H
#define VELSTANDARDSHORTCUTWATCHER_H

#include <velconfiggui_export.h>
#include <velstandardshortcut.h>

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <memory>

namespace VelStandardShortcut {
class StandardShortcutWatcherPrivate;

/**
 * Reports changes of standard shortcuts made elsewhere. The only instance is
 * the one VelStandardShortcut::shortcutWatcher() returns. It learns of
 * changes from the config watcher of the default shared configuration
 * (VelConfigWatcher), so it fires only when that watcher does: through its
 * notification slot, or through its opt-in file watching. On a change of
 * the group "Shortcuts" it reads the named shortcuts again and emits
 * shortcutChanged() for each of them.
 */
class VELCONFIGGUI_EXPORT StandardShortcutWatcher : public QObject
{
    Q_OBJECT

public:
    ~StandardShortcutWatcher() override;

Q_SIGNALS:
    /** The shortcut of id changed; shortcut is its new current list. */
    void shortcutChanged(VelStandardShortcut::StandardShortcut id, const QList<QKeySequence> &shortcut);

private:
    /** Made only by shortcutWatcher(). */
    explicit StandardShortcutWatcher(QObject *parent = nullptr);
    friend class StandardShortcutWatcherPrivate;
    friend StandardShortcutWatcher *shortcutWatcher();
    std::unique_ptr<StandardShortcutWatcherPrivate> const d;
};
} // namespace VelStandardShortcut

#endif
