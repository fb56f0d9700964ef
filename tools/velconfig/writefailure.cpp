// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "writefailure.h"

#include <velconfig.h>

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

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

    // A lock waited for in vain is told in full (the file, the wait and its
    // holder). Otherwise the library says only "couldn't lock local file";
    // the user needs to know which file that is.
    QStringList reasons;
    const bool waitedInVain = std::any_of(warnings.cbegin(), warnings.cend(), [](const QString &warning) {
        return warning.startsWith(QLatin1String("Gave up waiting for the lock file"));
    });
    for (const QString &warning : std::as_const(warnings)) {
        if (warning.startsWith(QLatin1String("Gave up waiting for the lock file")))
            reasons.append(warning);
        else if (warning.contains(QLatin1String("couldn't lock"), Qt::CaseInsensitive)) {
            if (!waitedInVain)
                reasons.append(QStringLiteral("the lock file %1.lock could not be taken").arg(filePath(config)));
        } else {
            reasons.append(warning);
        }
    }
    reasons.removeDuplicates();
    *reason = reasons.join(QStringLiteral("; "));
    return false;
}
