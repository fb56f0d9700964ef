// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velauthorized.h"
#include "velauthorized_p.h"

#include "velconfigcore_log_p.h"
#include "velconfiggroup.h"
#include "velkiosk.h"
#include "velsharedconfig.h"

#include <QMetaEnum>

namespace {
QString actionRestrictionsGroup()
{
    return QStringLiteral("ORVO Action Restrictions");
}

// The lower-cased enumerator name of value, or a null string when the
// request is invalid (0, or the enum is unknown to the meta-object).
template<typename Enum>
QString genericKey(Enum value, bool *valid)
{
    // Any nonzero value passes as valid, even one without an enumerator: valueToKey() then returns
    // null, so the key comes back empty while valid stays true. SHELL_ACCESS gives "shell_access".
    const QMetaEnum metaEnum = QMetaEnum::fromType<Enum>();
    *valid = metaEnum.isValid() && value != 0;
    if (!*valid)
        return QString();
    return QString::fromLatin1(metaEnum.valueToKey(value)).toLower();
}

// The enums travel in variants and through QML under their qualified names.
void registerEnumTypes()
{
    qRegisterMetaType<VelAuthorized::GenericRestriction>();
    qRegisterMetaType<VelAuthorized::GenericAction>();
}
} // namespace

LockdownState::LockdownState()
{
    // The queries are static and may run without any VelAuthorized object, so the constructor
    // there cannot be the only place that registers the types. Registering a type again just
    // yields the same id.
    registerEnumTypes();
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig();
    if (!config) {
        // actionRestrictions stays false on this path, so queries must test blockEverything first
        // or they would allow everything.
        blockEverything = true;
        return;
    }
    actionRestrictions = config->hasGroup(actionRestrictionsGroup()) && !orvo_kiosk_exception;
}

LockdownState &LockdownState::instance()
{
    // Initialisation of a local static is thread-safe: concurrent first callers wait until the one
    // constructor run has finished.
    static LockdownState state;
    return state;
}

VelAuthorized::VelAuthorized()
{
    registerEnumTypes();
}

VelAuthorized::~VelAuthorized() = default;

bool VelAuthorized::authorize(const QString &action)
{
    const LockdownState &state = LockdownState::instance();
    if (state.blockEverything)
        return false;
    if (!state.actionRestrictions)
        return true;
    const VelConfigGroup group(VelSharedConfig::openConfig(), actionRestrictionsGroup());
    // The default of true makes a missing entry mean allowed; only an entry that reads as false
    // denies.
    return group.readEntry<bool>(action.toUtf8().constData(), true);
}

bool VelAuthorized::authorize(VelAuthorized::GenericRestriction action)
{
    bool valid = false;
    const QString key = genericKey(action, &valid);
    if (!valid) {
        qCWarning(lcVelConfigCore) << "Invalid GenericRestriction requested" << action;
        return false;
    }
    return authorize(key);
}

bool VelAuthorized::authorizeAction(const QString &action)
{
    const LockdownState &state = LockdownState::instance();
    if (state.blockEverything)
        return false;
    // The empty name is caught before the prefix is added, which would otherwise look up the bare
    // key "action/". With blockEverything set, even an empty name is denied above.
    if (!state.actionRestrictions || action.isEmpty())
        return true;
    return authorize(QLatin1String("action/") + action);
}

bool VelAuthorized::authorizeAction(VelAuthorized::GenericAction action)
{
    bool valid = false;
    const QString key = genericKey(action, &valid);
    if (!valid) {
        qCWarning(lcVelConfigCore) << "Invalid GenericAction requested" << action;
        return false;
    }
    // The QString overload adds the prefix, so OPEN_WITH ends up reading "action/open_with".
    return authorizeAction(key);
}

bool VelAuthorized::authorizeControlModule(const QString &pluginId)
{
    // This query never touches LockdownState, so calling it first does not fix the process-wide
    // flags. An empty id is allowed without a lookup.
    if (pluginId.isEmpty() || orvo_kiosk_exception)
        return true;
    const VelConfigGroup group(VelSharedConfig::openConfig(), QStringLiteral("ORVO Control Module Restrictions"));
    return group.readEntry<bool>(pluginId.toUtf8().constData(), true);
}

#include "moc_velauthorized.cpp"
