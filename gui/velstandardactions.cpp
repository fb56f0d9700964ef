// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velstandardactions.h"
#include "velstandardactions_p.h"

#include "velstandardshortcutwatcher.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLocale>
#include <QMetaObject>
#include <QVariant>

namespace VelStandardActions {
namespace {
// Turns rows of the constant action table into ready QAction objects. _velgui_createInternal()
// finds the row by id, lets the helpers choose label, icon and menu role, then applies the current
// keys and subscribes to their changes. Keys go through setShortcuts() both at creation and on a
// change, which keeps this property in step with the action. The object name is set before the
// action is offered to a parent collection, because the collection receives it by that name.
const char defaultShortcutsProperty[] = "defaultShortcuts";

QString translatedLabel(const StandardActionInfo &info)
{
    // The first three ids have a null label in the table, so their text and translation context
    // come from here.
    switch (info.id) {
    case GoBack:
        return QCoreApplication::translate("go back", "&Back");
    case GoForward:
        return QCoreApplication::translate("go forward", "&Forward");
    case GoHome:
        return QCoreApplication::translate("home page", "&Home");
    case OptionsConfigure:
    case HelpContents:
    case HelpAboutApp: {
        QString appName = QGuiApplication::applicationDisplayName();
        if (appName.isEmpty())
            appName = QCoreApplication::applicationName();
        // The name is inserted after translation, so translators can move the placeholder:
        // "&Configure %1…" with the name Foo becomes "&Configure Foo…".
        return QCoreApplication::translate("VelStandardActions", info.label).arg(appName);
    }
    default:
        return info.label ? QCoreApplication::translate("VelStandardActions", info.label) : QString();
    }
}

// Arrows point the other way in a right-to-left layout.
QString iconNameFor(const StandardActionInfo &info, bool rightToLeft)
{
    QString iconName = info.iconName ? QString::fromUtf16(info.iconName) : QString();
    if (rightToLeft) {
        // Only horizontal directions are swapped: GoBack turns from "go-previous" into "go-next",
        // while GoUp and GoHome reach the default and keep their icons.
        switch (info.id) {
        case GoBack:
            return QStringLiteral("go-next");
        case GoForward:
            return QStringLiteral("go-previous");
        case GoPrevious:
            return QStringLiteral("go-next-view-page");
        case GoNext:
            return QStringLiteral("go-previous-view-page");
        case GoFirst:
            return QStringLiteral("go-last-view-page");
        case GoLast:
            return QStringLiteral("go-first-view-page");
        case GoDocumentBack:
            return QStringLiteral("go-next");
        case GoDocumentForward:
            return QStringLiteral("go-previous");
        case GoGoto:
        case GoGotoPage:
        case GoGotoLine:
            return iconName;
        default:
            break;
        }
    }
    if (info.id == HelpDonate) {
        // A locale whose currency code is EUR gives "help-donate-eur"; one without a currency
        // keeps the table's "help-donate".
        const QString currency = QLocale().currencySymbol(QLocale::CurrencyIsoCode).toLower();
        if (!currency.isEmpty())
            iconName = QStringLiteral("help-donate-%1").arg(currency);
    }
    return iconName;
}

QAction::MenuRole menuRoleFor(StandardAction id)
{
    switch (id) {
    case FileQuit:
        return QAction::QuitRole;
    case HelpAboutApp:
        return QAction::AboutRole;
    case OptionsConfigure:
        return QAction::PreferencesRole;
    default:
        // Set explicitly because Qt's default, TextHeuristicRole, may move an item into the macOS
        // application menu on account of its text.
        return QAction::NoRole;
    }
}

void setShortcuts(QAction *action, const QList<QKeySequence> &shortcuts)
{
    action->setShortcuts(shortcuts);
    // Holds the standard keys apart from the active ones: a direct QAction::setShortcuts() call
    // elsewhere leaves this property unchanged.
    action->setProperty(defaultShortcutsProperty, QVariant::fromValue(shortcuts));
}
} // namespace

QList<StandardAction> actionIds()
{
    int count = 0;
    const StandardActionInfo *table = actionTable(&count);
    QList<StandardAction> ids;
    ids.reserve(count);
    for (int i = 0; i < count; ++i)
        ids.append(table[i].id);
    return ids;
}

VelStandardShortcut::StandardShortcut shortcutForActionId(StandardAction id)
{
    const StandardActionInfo *info = infoPtr(id);
    return info ? info->shortcut : VelStandardShortcut::NoStandardShortcut;
}

QString name(StandardAction id)
{
    const StandardActionInfo *info = infoPtr(id);
    return info ? QString::fromUtf16(info->name) : QString();
}

QAction *_velgui_createInternal(StandardAction id, QObject *parent)
{
    // Created before the lookup, so an unknown id still yields an action.
    QAction *action = new QAction(parent);
    if (const StandardActionInfo *info = infoPtr(id)) {
        const bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
        const QString iconName = iconNameFor(*info, rightToLeft);

        action->setText(translatedLabel(*info));
        action->setMenuRole(menuRoleFor(info->id));
        if (info->toolTip) {
            const QString toolTip = QCoreApplication::translate("VelStandardActions", info->toolTip);
            // Without an explicit tool tip, QAction derives one from its text.
            if (!toolTip.isEmpty())
                action->setToolTip(toolTip);
        }
        action->setIcon(iconName.isEmpty() ? QIcon() : QIcon::fromTheme(iconName));

        const QList<QKeySequence> &shortcuts = VelStandardShortcut::shortcut(info->shortcut);
        // With no keys, the property stays unset until a change arrives.
        if (!shortcuts.isEmpty())
            setShortcuts(action, shortcuts);

        // Every known action follows changes of its standard shortcut, also
        // one without a shortcut today; the connection ends with the action.
        const VelStandardShortcut::StandardShortcut shortcutId = info->shortcut;
        QObject::connect(
            VelStandardShortcut::shortcutWatcher(), &VelStandardShortcut::StandardShortcutWatcher::shortcutChanged,
            action,
            [action, shortcutId](VelStandardShortcut::StandardShortcut changedId, const QList<QKeySequence> &shortcut) {
                // The signal carries the id of whichever shortcut changed, so others must be
                // filtered out.
                if (changedId == shortcutId)
                    setShortcuts(action, shortcut);
            });

        action->setObjectName(QString::fromUtf16(info->name));
    }

    // The action collection belongs to another library: reach it only by
    // its class name and its method's name.
    if (parent && parent->inherits("VelActionCollection")) {
        // The result is ignored: a parent without a matching method still owns the action.
        QMetaObject::invokeMethod(parent, "addAction", Qt::AutoConnection, Q_ARG(QString, action->objectName()),
                                  Q_ARG(QAction *, action));
    }
    return action;
}
} // namespace VelStandardActions
