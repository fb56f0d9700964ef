// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "writefailure.h"

#include <velconfig.h>

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

namespace {

QStringList *heldWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void holdLibraryWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (heldWarnings && context.category && qstrcmp(context.category, "lumo.config.core") == 0) {
        if (type == QtWarningMsg || type == QtCriticalMsg) {
            if (!heldWarnings->contains(message))
                heldWarnings->append(message);
        }
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

QString filePath(const VelConfig &config)
{
    const QString name = config.name();
    if (QDir::isAbsolutePath(name))
        return name;
    return QStandardPaths::writableLocation(config.locationType()) + QLatin1Char('/') + name;
}

} // namespace

bool syncQuietly(VelConfig &config, QString *reason)
{
    QStringList warnings;
    heldWarnings = &warnings;
    previousHandler = qInstallMessageHandler(holdLibraryWarning);
    const bool written = config.sync();
    qInstallMessageHandler(previousHandler);
    heldWarnings = nullptr;
    if (written)
        return true;
    // Reported here once: the configuration must not try (and warn) again
    // when it is destroyed.
    config.markAsClean();

    // The library says "couldn't lock local file" for any lock it could not
    // take; the user needs to know which file that is.
    QStringList reasons;
    for (const QString &warning : std::as_const(warnings)) {
        if (warning.contains(QLatin1String("lock"), Qt::CaseInsensitive))
            reasons.append(QStringLiteral("the lock file %1.lock could not be taken").arg(filePath(config)));
        else
            reasons.append(warning);
    }
    reasons.removeDuplicates();
    *reason = reasons.join(QStringLiteral("; "));
    return false;
}
