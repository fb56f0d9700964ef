// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The engine plug-in of the module orvo.config.
//
// It overrides nothing: the module's types are registered by VelConfigQml,
// which the plug-in links against. Taking the address of the registration
// function keeps that dependency even with --as-needed linking, so loading
// the plug-in always loads the library and with it the module registration.

#include <velconfigqmlmodule.h>

#include <QtQml/qqmlextensionplugin.h>

class orvo_configPlugin : public QQmlEngineExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit orvo_configPlugin(QObject *parent = nullptr)
        : QQmlEngineExtensionPlugin(parent)
    {
        volatile auto registration = &qml_register_types_orvo_config;
        Q_UNUSED(registration)
    }
};

#include "velconfigqmlplugin.moc"
