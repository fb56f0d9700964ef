// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velwindowconfig.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWindow>

namespace {
// The window's size before its first restore, and the size of the screen it
// was meant for at that time. A later save compares against these so that a
// window the user never resized does not get its default size written.
constexpr const char initialSizeProperty[] = "_velconfig_initial_size";
constexpr const char initialScreenSizeProperty[] = "_velconfig_initial_screen_size";

// Qualifies a base key with the current screen arrangement, so one monitor
// of a given resolution and each number of monitors keep their own values.
QString arrangementKey(QLatin1StringView baseKey)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() == 1) {
        const QRect geometry = QGuiApplication::primaryScreen()->geometry();
        return QString::number(geometry.width()) + QLatin1Char('x') + QString::number(geometry.height())
            + QLatin1String(" screen: ") + baseKey;
    }
    return QString::number(screens.size()) + QLatin1String(" screens: ") + baseKey;
}

QString widthKey()
{
    return arrangementKey(QLatin1StringView("Width"));
}

QString heightKey()
{
    return arrangementKey(QLatin1StringView("Height"));
}

QString maximizedKey()
{
    return arrangementKey(QLatin1StringView("Window-Maximized"));
}

QString xPositionKey()
{
    return arrangementKey(QLatin1StringView("XPosition"));
}

QString yPositionKey()
{
    return arrangementKey(QLatin1StringView("YPosition"));
}

// The key of the entry that records which screen the window was on: the
// names of all screens, sorted and joined by one space, so the entry holds
// for this exact set of monitors.
//
// A single screen without a name would give the empty key, which cannot hold
// a value (it is the group marker). Only in that case a key is used that no
// list of screen names can produce: it carries the arrangement prefix that
// the other window keys use and that a lone screen name cannot spell out by
// accident in practice. With no screen at all the key stays empty; callers
// never store or look up anything then.
QString screenNameKey()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QStringList names;
    names.reserve(screens.size());
    for (const QScreen *screen : screens) {
        names.append(screen->name());
    }
    names.sort(Qt::CaseSensitive);
    QString key = names.join(QLatin1Char(' '));
    if (key.isEmpty() && screens.size() == 1) {
        key = arrangementKey(QLatin1StringView("ScreenName"));
    }
    return key;
}

bool isWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

bool isMaximized(const QWindow *window)
{
    return window->windowStates().testFlag(Qt::WindowMaximized);
}

// The screen named `name` among the window's current screen and its virtual
// siblings; the current screen when none has that name.
QScreen *findScreenByName(const QWindow *window, const QString &name)
{
    QScreen *current = window->screen();
    if (current->name() == name) {
        return current;
    }
    const QList<QScreen *> siblings = current->virtualSiblings();
    for (QScreen *screen : siblings) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return current;
}
} // namespace

void VelWindowConfig::saveWindowSize(const QWindow *window, VelConfigGroup &config,
                                     VelConfigBase::WriteConfigFlags options)
{
    if (!window || !window->screen()) {
        return;
    }
    const QSize size = window->size();
    const QString maxKey = maximizedKey();

    if (isMaximized(window)) {
        // The normal size stays what it was, so that leaving the maximized
        // state later brings back the size the user chose.
        config.writeEntry(maxKey, true, options);
        return;
    }

    const QSize initialSize = window->property(initialSizeProperty).toSize();
    const QSize initialScreenSize = window->property(initialScreenSizeProperty).toSize();
    const bool sizeChanged = !initialSize.isValid() || !initialScreenSize.isValid() || initialSize != size
        || initialScreenSize != window->screen()->geometry().size();
    if (sizeChanged) {
        config.writeEntry(widthKey(), size.width(), options);
        config.writeEntry(heightKey(), size.height(), options);
        config.deleteEntry(maxKey, VelConfigBase::Persistent);
    }

    if (config.hasDefault(maxKey)) {
        config.writeEntry(maxKey, false, options);
    } else {
        config.revertToDefault(maxKey, VelConfigBase::WriteConfigFlags());
    }
}

bool VelWindowConfig::hasSavedWindowSize(VelConfigGroup &config)
{
    return config.hasKey(widthKey()) || config.hasKey(heightKey()) || config.hasKey(maximizedKey());
}

void VelWindowConfig::restoreWindowSize(QWindow *window, const VelConfigGroup &config)
{
    if (!window || !window->screen()) {
        return;
    }
    const QString screenName = config.readEntry(screenNameKey(), window->screen()->name());
    const int width = config.readEntry(widthKey(), -1);
    const int height = config.readEntry(heightKey(), -1);
    const bool maximized = config.readEntry(maximizedKey(), false);

    if (!window->property(initialSizeProperty).toSize().isValid()
        || !window->property(initialScreenSizeProperty).toSize().isValid()) {
        const QScreen *screen = findScreenByName(window, screenName);
        window->setProperty(initialSizeProperty, window->size());
        window->setProperty(initialScreenSizeProperty, screen->geometry().size());
    }

    if (width >= 1 && height >= 1) {
        window->resize(width, height);
    }
    if (maximized) {
        window->setWindowState(Qt::WindowMaximized);
    }
}

void VelWindowConfig::saveWindowPosition(const QWindow *window, VelConfigGroup &config,
                                         VelConfigBase::WriteConfigFlags options)
{
    if (!window || !window->screen()) {
        return;
    }
    // Wayland clients cannot place their windows; a stored position would
    // never be honoured.
    if (isWayland()) {
        return;
    }
    // A maximized window's position says nothing about where the user wants
    // the normal window.
    if (isMaximized(window)) {
        return;
    }
    const QPoint topLeft = window->geometry().topLeft();
    config.writeEntry(xPositionKey(), topLeft.x(), options);
    config.writeEntry(yPositionKey(), topLeft.y(), options);
    config.writeEntry(screenNameKey(), window->screen()->name(), options);
}

bool VelWindowConfig::hasSavedWindowPosition(VelConfigGroup &config)
{
    if (isWayland()) {
        return false;
    }
    if (config.hasKey(xPositionKey()) || config.hasKey(yPositionKey())) {
        return true;
    }
    // Without any screen the key is empty, and the empty key is the group
    // marker, not an entry.
    const QString screenKey = screenNameKey();
    return !screenKey.isEmpty() && config.hasKey(screenKey);
}

void VelWindowConfig::restoreWindowPosition(QWindow *window, const VelConfigGroup &config)
{
    if (!window || !window->screen() || isWayland()) {
        return;
    }
    if (config.readEntry(maximizedKey(), false)) {
        window->setWindowState(Qt::WindowMaximized);
        return;
    }
    const QString currentName = window->screen()->name();
    const QString screenName = config.readEntry(screenNameKey(), currentName);
    if (screenName != currentName) {
        window->setScreen(findScreenByName(window, screenName));
    }
    restoreWindowScreenPosition(window, nullptr, config);
}

void VelWindowConfig::restoreWindowScreenPosition(QWindow *window, const QScreen *screen, const VelConfigGroup &config)
{
    Q_UNUSED(screen)
    if (!window) {
        return;
    }
    const int x = config.readEntry(xPositionKey(), -1);
    const int y = config.readEntry(yPositionKey(), -1);
    if (x != -1 && y != -1) {
        window->setX(x);
        window->setY(y);
    }
}
