// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velstandardshortcutwatcher.h"

#include "velstandardshortcut_p.h"

#include <velconfiggroup.h>
#include <velconfigwatcher.h>
#include <velsharedconfig.h>

#include <memory>

namespace VelStandardShortcut {
// Carries shortcut changes from the configuration into the shared table and announces them. The
// public object's constructor subscribes to a configuration watcher; each notice is narrowed to
// the "Shortcuts" group, its entry names are turned into ids, and each matching row is read again
// before its signal goes out. Because the table has no lock, notices must be handled on the thread
// that uses it.
class StandardShortcutWatcherPrivate
{
public:
    // Signals belong to the public object, so it is passed in as q to emit them. For the group
    // "Shortcuts" and the names "Copy" and "Foo", the Copy row is reloaded and announced once, and
    // "Foo" is passed over.
    void onConfigChanged(StandardShortcutWatcher *q, const VelConfigGroup &group, const QByteArrayList &names)
    {
        // Other groups may hold entries with the same names, such as "Open", which say nothing
        // about shortcuts.
        if (group.name() != QLatin1String("Shortcuts"))
            return;
        for (const QByteArray &name : names) {
            const StandardShortcut id = findByName(QString::fromUtf8(name));
            // An unknown name gives 0, the empty row, which must be neither loaded nor announced.
            // The loop goes on, since later names may still match.
            if (id == NoStandardShortcut)
                continue;
            // Calling shortcut() alone would return the list already cached in a loaded row, so
            // the reread is forced first. Receivers then see the new list, also when they call
            // shortcut() themselves.
            loadShortcut(guardedShortcutInfo(id));
            // Sent even when the reread list equals the old one, as the two aren't compared.
            Q_EMIT q->shortcutChanged(id, shortcut(id));
        }
    }

    VelConfigWatcher::Ptr configWatcher;
};

StandardShortcutWatcher::StandardShortcutWatcher(QObject *parent)
    : QObject(parent),
      d(new StandardShortcutWatcherPrivate)
{
    // Registered before connecting, so that shortcutChanged can pass the id through queued
    // connections.
    qRegisterMetaType<StandardShortcut>();
    d->configWatcher = VelConfigWatcher::create(VelSharedConfig::openConfig());
    // With this as the context object, the connection ends when the watcher is destroyed, so the
    // lambda can't be called with a dangling pointer.
    connect(
        d->configWatcher.data(), &VelConfigWatcher::configChanged, this,
        [this](const VelConfigGroup &group, const QByteArrayList &names) { d->onConfigChanged(this, group, names); });
}

StandardShortcutWatcher::~StandardShortcutWatcher() = default;

// Reloading starts only once a watcher exists, so a process that never creates one keeps the lists
// it first read. The object belongs to the thread of the first caller, which should therefore be
// the GUI thread; callers must not delete it.
StandardShortcutWatcher *shortcutWatcher()
{
    // Created on first use (thread-safe), destroyed with the library's
    // static data at process exit.
    static const std::unique_ptr<StandardShortcutWatcher> instance(new StandardShortcutWatcher);
    return instance.get();
}
} // namespace VelStandardShortcut
