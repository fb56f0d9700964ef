// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Registration of the QML module orvo.config. The module registration
// object below hands qml_register_types_orvo_config to the QML engine when
// the library is loaded; the engine runs it on the first import.

#include "velconfigpropertymap.h"
#include "velconfigqmlforeign_p.h"
#include "velwindowstatesaverquick_p.h"

#include "velconfigqmlmodule.h"

#include <QQmlModuleRegistration>
#include <QQmlPropertyMap>
#include <QtQml/qqml.h>

namespace {
constexpr const char moduleUri[] = "orvo.config";
constexpr int moduleMajorVersion = 254;
} // namespace

void qml_register_types_orvo_config()
{
    qmlRegisterModule(moduleUri, moduleMajorVersion, 0);
    qmlRegisterTypesAndRevisions<VelAuthorizedForeign>(moduleUri, moduleMajorVersion);
    qmlRegisterTypesAndRevisions<VelConfigPropertyMap>(moduleUri, moduleMajorVersion);
    qmlRegisterTypesAndRevisions<VelCoreConfigSkeletonForeign>(moduleUri, moduleMajorVersion);
    qmlRegisterTypesAndRevisions<VelWindowStateSaverQuick>(moduleUri, moduleMajorVersion);
    // The property map's base class travels through QML as a pointer.
    QMetaType::fromType<QQmlPropertyMap *>().id();
    // Imports of any minor version of the module are accepted.
    qmlRegisterModule(moduleUri, moduleMajorVersion, 254);
}

static const QQmlModuleRegistration velConfigQmlModuleRegistration(moduleUri, qml_register_types_orvo_config);
