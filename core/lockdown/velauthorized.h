// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELAUTHORIZED_H
#define VELAUTHORIZED_H

#include <velconfigcore_export.h>

#include <QObject>
#include <QString>

class QUrl;
class VelConfigGroup;

/**
 * Lockdown queries: whether the user may use a resource, an action or a
 * control module. Administrators deny them with boolean entries in the
 * groups "ORVO Action Restrictions" and "ORVO Control Module Restrictions"
 * of the default shared configuration; anything not denied is allowed.
 *
 * All queries are static and may be called from any thread. Whether action
 * restrictions apply at all is decided once per process, at the first
 * query: a group "ORVO Action Restrictions" that appears later has no
 * effect until the next start, while the entries of an existing group are
 * read afresh on every query. Setting orvo_kiosk_exception before the
 * first query turns lockdown off for the process.
 *
 * Instances carry no state; they exist so that QML can call the same
 * queries on an object.
 */
class VELCONFIGCORE_EXPORT VelAuthorized : public QObject
{
    Q_OBJECT

public:
    /**
     * Resource restrictions; the key read is the name in lower case. The
     * type is int, so any integer is a valid value: one that names no
     * restriction reads the empty key.
     */
    enum GenericRestriction : int {
        SHELL_ACCESS = 1,
        TROVE,
        LINEEDIT_REVEAL_PASSWORD,
        LINEEDIT_TEXT_COMPLETION,
        MOVABLE_TOOLBARS,
        RUN_DESKTOP_FILES,
    };
    Q_ENUM(GenericRestriction)

    /**
     * Actions; the key read is "action/" and the name in lower case. Any
     * integer is a valid value, as for GenericRestriction.
     */
    enum GenericAction : int {
        OPEN_WITH = 1,
        EDITFILETYPE,
        OPTIONS_SHOW_TOOLBAR,
        SWITCH_APPLICATION_LANGUAGE,
        BOOKMARKS,
    };
    Q_ENUM(GenericAction)

    VelAuthorized();
    ~VelAuthorized() override;

    /** Whether the resource key action is allowed (keys are case-sensitive). */
    Q_INVOKABLE static bool authorize(const QString &action);
    /** The same for a generic restriction; 0 is invalid: a warning, and false. */
    Q_INVOKABLE static bool authorize(VelAuthorized::GenericRestriction action);
    /**
     * Whether the action is allowed: the key "action/" + action. An empty
     * name is allowed.
     */
    Q_INVOKABLE static bool authorizeAction(const QString &action);
    /** The same for a generic action; 0 is invalid: a warning, and false. */
    Q_INVOKABLE static bool authorizeAction(VelAuthorized::GenericAction action);
    /**
     * Whether the control module may be used. Ignores the process-wide
     * lockdown flags, but honours orvo_kiosk_exception on every call.
     */
    Q_INVOKABLE static bool authorizeControlModule(const QString &pluginId);

private:
    Q_DISABLE_COPY(VelAuthorized)
};

/**
 * Replaces the URL action rules with the built-in defaults followed by the
 * rules "rule_1" ... "rule_<rule_count>" of group; exceptions added with
 * VelAuthorizedInternal::allowUrlAction() are dropped. A rule's path
 * (without a trailing "!") covers that path and what lies below it, so
 * "/srv/allowed" does not cover "/srv/allowed-other"; a host with a leading
 * "*" is matched at the end of the host.
 */
VELCONFIGCORE_EXPORT void loadUrlActionRestrictions(const VelConfigGroup &group);

/**
 * URL action restrictions: whether an action ("open", "list", "link",
 * "redirect", ...) may go from one URL to another. An ordered rule list
 * decides, the last matching rule winning and no match meaning denied.
 * The rules are loaded from "ORVO URL Restrictions" of the default shared
 * configuration on the first query that finds the list empty. Both
 * functions are thread-safe.
 */
namespace VelAuthorizedInternal {
/** Appends a rule granting action from baseURL to destURL (and below them). */
VELCONFIGCORE_EXPORT void allowUrlAction(const QString &action, const QUrl &baseURL, const QUrl &destURL);

/**
 * Whether action from baseURL to destURL is allowed. baseClass and
 * destClass are the protocol classes of the two URLs (such as
 * ":internet" or ":local"), or empty.
 */
VELCONFIGCORE_EXPORT bool authorizeUrlAction(const QString &action, const QUrl &baseURL, const QUrl &destURL,
                                             const QString &baseClass, const QString &destClass);
} // namespace VelAuthorizedInternal

#endif
