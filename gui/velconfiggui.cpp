// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfiggui.h"

#include <velconfig.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {
VelConfig *s_sessionConfig = nullptr;

// Deleting the configuration writes its pending changes.
void destroySessionConfig()
{
    delete s_sessionConfig;
    s_sessionConfig = nullptr;
}

// The session manager hands out the id and the key; they become part of a
// file name, so a separator in them must not lead out of "session/".
QString fileNamePart(const QString &text)
{
    QString part = text;
    part.replace(QLatin1Char('%'), QLatin1String("%25"));
    part.replace(QLatin1Char('/'), QLatin1String("%2F"));
    return part;
}

void makeSessionConfig(const QString &id, const QString &key)
{
    const QString name = QStringLiteral("session/%1_%2_%3")
                             .arg(QCoreApplication::applicationName(), fileNamePart(id), fileNamePart(key));
    s_sessionConfig = new VelConfig(name, VelConfig::SimpleConfig, QStandardPaths::GenericConfigLocation);
    // Nothing else destroys the configuration, and changes that were never
    // synced would be lost at exit. The application object runs its post
    // routines once and forgets them, so register again for every object.
    qRemovePostRoutine(destroySessionConfig);
    qAddPostRoutine(destroySessionConfig);
}
} // namespace

VelConfig *VelConfigGui::sessionConfig()
{
#ifndef QT_NO_SESSIONMANAGER
    if (!s_sessionConfig) {
        const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (app && app->isSessionRestored())
            makeSessionConfig(app->sessionId(), app->sessionKey());
    }
#endif
    return s_sessionConfig;
}

bool VelConfigGui::hasSessionConfig()
{
    return s_sessionConfig != nullptr;
}

void VelConfigGui::setSessionConfig(const QString &id, const QString &key)
{
    destroySessionConfig();
    makeSessionConfig(id, key);
}
