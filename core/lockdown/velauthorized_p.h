// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELAUTHORIZED_P_H
#define VELAUTHORIZED_P_H

#include <QByteArray>
#include <QList>
#include <QRecursiveMutex>
#include <QString>

// One URL action rule. The texts are stored without their markers ("!",
// "*", "="); the mode bits say how each one is compared.
class UrlActionRule
{
public:
    // Builds a rule from the eight texts of its configured form.
    UrlActionRule(const QByteArray &action, const QString &baseProtocol, const QString &baseHost,
                  const QString &basePath, const QString &destProtocol, const QString &destHost,
                  const QString &destPath, bool permission);

    // Scheme, host and path of a URL, fully decoded, path cleaned.
    struct Place
    {
        QString protocol;
        QString host;
        QString path;
        QString protocolClass;
    };

    bool baseMatch(const Place &base) const;
    bool destMatch(const Place &dest, const Place &base) const;

    QByteArray action;
    QString baseProtocol;
    QString baseHost;
    QString basePath;
    QString destProtocol;
    QString destHost;
    QString destPath;
    bool permission;
    bool baseProtocolPrefix : 1; // otherwise exact
    bool baseHostSuffix : 1; // otherwise exact
    bool basePathPrefix : 1; // otherwise exact
    bool destProtocolPrefix : 1;
    bool destHostSuffix : 1;
    bool destPathPrefix : 1;
    bool destProtocolSameAsBase : 1;
    bool destHostSameAsBase : 1;
};

// Process-wide lockdown state, made at the first query and kept for the
// life of the process.
class LockdownState
{
public:
    static LockdownState &instance();

    bool actionRestrictions = false;
    bool blockEverything = false;
    QList<UrlActionRule> urlActionRestrictions; // guarded by mutex
    QRecursiveMutex mutex;

private:
    LockdownState();
    Q_DISABLE_COPY(LockdownState)
};

#endif
