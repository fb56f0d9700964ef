// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velauthorized.h"
#include "velauthorized_p.h"

#include "velconfiggroup.h"
#include "velsharedconfig.h"

#include <QDir>
#include <QMutexLocker>
#include <QUrl>

#include <algorithm>

namespace {
// Protocols and paths: a trailing "!" asks for an exact match, anything
// else (the empty text included) is a prefix (for paths, one that ends at
// a segment boundary, see pathMatches).
bool stripExactMarker(QString &text)
{
    if (!text.isEmpty() && text.endsWith(QLatin1Char('!'))) {
        text.chop(1);
        return false;
    }
    return true;
}

// Hosts: a leading "*" asks for a suffix match, and so does the empty
// text; anything else is exact.
bool stripSuffixMarker(QString &text)
{
    if (text.isEmpty())
        return true;
    if (text.startsWith(QLatin1Char('*'))) {
        text.remove(0, 1);
        return true;
    }
    return false;
}

bool protocolMatches(const QString &rule, bool prefix, const QString &protocol, const QString &protocolClass)
{
    const bool schemeMatches = prefix ? (rule.isEmpty() || protocol.startsWith(rule)) : protocol == rule;
    return schemeMatches || (!protocolClass.isEmpty() && protocolClass == rule);
}

// A path rule in prefix mode covers the path itself and what lies below
// it: "/srv/allowed" matches "/srv/allowed" and "/srv/allowed/x", not
// "/srv/allowed-other" or "/srv/allowedx". A rule path that already ends
// with "/" (such as "/") is taken as it is. The empty rule matches every
// path.
bool pathMatches(const QString &rule, bool prefix, const QString &path)
{
    if (!prefix)
        return path == rule;
    if (!path.startsWith(rule))
        return false;
    return rule.isEmpty() || rule.endsWith(QLatin1Char('/')) || path.size() == rule.size()
        || path.at(rule.size()) == QLatin1Char('/');
}

bool hostMatches(const QString &rule, bool suffix, const QString &host)
{
    return suffix ? (rule.isEmpty() || host.endsWith(rule)) : host == rule;
}

// Duplicate separators, "." and ".." segments and a trailing separator
// removed. ".." above the root stays at the root, as it does when the path
// is resolved: "/../secret" is "/secret" and must meet the rules on it.
QString cleanUrlPath(const QString &path)
{
    QString cleaned = QDir::cleanPath(path);
    while (cleaned.startsWith(QLatin1String("/..")) && (cleaned.size() == 3 || cleaned.at(3) == QLatin1Char('/')))
        cleaned.remove(0, 3);
    if (cleaned.isEmpty() && !path.isEmpty())
        cleaned = QStringLiteral("/");
    return cleaned;
}

// A URL as the rules see it. The path is decoded before it is cleaned, so
// encoded dots and separators cannot hide a ".." segment from the rules.
UrlActionRule::Place placeOf(const QUrl &url, const QString &protocolClass)
{
    UrlActionRule::Place place;
    place.protocol = url.scheme();
    place.host = url.host(QUrl::FullyDecoded);
    place.path = cleanUrlPath(url.path(QUrl::FullyDecoded));
    place.protocolClass = protocolClass;
    return place;
}

// A leading "$HOME" or "~" stands for the home directory, then a leading
// "$TMP" for the temporary directory.
QString expandRulePath(QString path)
{
    if (path.startsWith(QLatin1String("$HOME")))
        path.replace(0, 5, QDir::homePath());
    else if (path.startsWith(QLatin1Char('~')))
        path.replace(0, 1, QDir::homePath());
    if (path.startsWith(QLatin1String("$TMP")))
        path.replace(0, 4, QDir::tempPath());
    return path;
}

void appendDefaultRules(QList<UrlActionRule> &rules)
{
    const QString any;
    const auto rule = [&](const char *action, const char *baseProtocol, const char *destProtocol, bool permission) {
        rules.append(UrlActionRule(QByteArray(action), QLatin1String(baseProtocol), any, any,
                                   QLatin1String(destProtocol), any, any, permission));
    };
    rule("open", "", "", true);
    rule("list", "", "", true);
    rule("link", "", ":internet", true);
    rule("redirect", "", ":internet", true);
    rule("redirect", "", "file", true);
    rule("redirect", ":internet", "file", false);
    rule("redirect", ":local", "", true);
    rule("redirect", "", "about", true);
    rule("redirect", "", "mailto", true);
    rule("redirect", "", "=", true);
    rule("redirect", "about", "", true);
}

// The indices i (1 <= i <= count) for which "rule_<i>" may hold a rule, in
// increasing order. A huge rule_count must not make us read billions of
// absent keys, so beyond the number of keys of the group only the keys
// that exist are considered; an absent key would be skipped anyway.
QList<qint64> ruleIndices(const VelConfigGroup &group, qint64 count)
{
    QList<qint64> indices;
    if (count <= 0)
        return indices;
    const QStringList keys = group.keyList();
    if (count <= keys.size()) {
        for (qint64 i = 1; i <= count; ++i)
            indices.append(i);
        return indices;
    }
    const QLatin1String prefix("rule_");
    for (const QString &key : keys) {
        if (!key.startsWith(prefix))
            continue;
        const QStringView digits = QStringView(key).mid(prefix.size());
        // Only the decimal form without leading zeros is ever asked for.
        if (digits.isEmpty() || digits.front() == QLatin1Char('0'))
            continue;
        if (!std::all_of(digits.begin(), digits.end(),
                         [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            continue;
        bool ok = false;
        const qint64 index = digits.toLongLong(&ok);
        if (ok && index <= count)
            indices.append(index);
    }
    std::sort(indices.begin(), indices.end());
    return indices;
}
} // namespace

UrlActionRule::UrlActionRule(const QByteArray &action, const QString &baseProtocol, const QString &baseHost,
                             const QString &basePath, const QString &destProtocol, const QString &destHost,
                             const QString &destPath, bool permission)
    : action(action),
      baseProtocol(baseProtocol),
      baseHost(baseHost),
      basePath(basePath),
      destProtocol(destProtocol),
      destHost(destHost),
      destPath(destPath),
      permission(permission)
{
    baseProtocolPrefix = stripExactMarker(this->baseProtocol);
    basePathPrefix = stripExactMarker(this->basePath);
    destProtocolPrefix = stripExactMarker(this->destProtocol);
    destPathPrefix = stripExactMarker(this->destPath);
    baseHostSuffix = stripSuffixMarker(this->baseHost);
    destHostSuffix = stripSuffixMarker(this->destHost);
    destProtocolSameAsBase = this->destProtocol == QLatin1String("=");
    destHostSameAsBase = this->destHost == QLatin1String("=");
}

bool UrlActionRule::baseMatch(const Place &base) const
{
    return protocolMatches(baseProtocol, baseProtocolPrefix, base.protocol, base.protocolClass)
        && hostMatches(baseHost, baseHostSuffix, base.host) && pathMatches(basePath, basePathPrefix, base.path);
}

bool UrlActionRule::destMatch(const Place &dest, const Place &base) const
{
    if (destProtocolSameAsBase) {
        const bool sameClass = !dest.protocolClass.isEmpty() && dest.protocolClass == base.protocolClass;
        if (dest.protocol != base.protocol && !sameClass)
            return false;
    } else if (!protocolMatches(destProtocol, destProtocolPrefix, dest.protocol, dest.protocolClass)) {
        return false;
    }

    bool hostOk;
    if (destHostSuffix)
        hostOk = destHost.isEmpty() || dest.host.endsWith(destHost);
    else if (destHostSameAsBase)
        hostOk = dest.host == base.host;
    else
        hostOk = dest.host == destHost;
    return hostOk && pathMatches(destPath, destPathPrefix, dest.path);
}

void loadUrlActionRestrictions(const VelConfigGroup &group)
{
    LockdownState &state = LockdownState::instance();
    QMutexLocker locker(&state.mutex);

    QList<UrlActionRule> &rules = state.urlActionRestrictions;
    rules.clear();
    appendDefaultRules(rules);

    const qint64 count = group.readEntry<qint64>("rule_count", 0);
    for (qint64 i : ruleIndices(group, count)) {
        const QStringList rule = group.readEntry(QStringLiteral("rule_%1").arg(i), QStringList());
        if (rule.size() != 8)
            continue;
        rules.append(UrlActionRule(rule.at(0).toLatin1(), rule.at(1), rule.at(2), expandRulePath(rule.at(3)),
                                   rule.at(4), rule.at(5), expandRulePath(rule.at(6)),
                                   rule.at(7).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0));
    }
}

void VelAuthorizedInternal::allowUrlAction(const QString &action, const QUrl &baseURL, const QUrl &destURL)
{
    LockdownState &state = LockdownState::instance();
    QMutexLocker locker(&state.mutex);

    const QString basePath = baseURL.adjusted(QUrl::StripTrailingSlash).path(QUrl::FullyDecoded);
    const QString destPath = destURL.adjusted(QUrl::StripTrailingSlash).path(QUrl::FullyDecoded);
    state.urlActionRestrictions.append(UrlActionRule(action.toLatin1(), baseURL.scheme(),
                                                     baseURL.host(QUrl::FullyDecoded), basePath, destURL.scheme(),
                                                     destURL.host(QUrl::FullyDecoded), destPath, true));
}

bool VelAuthorizedInternal::authorizeUrlAction(const QString &action, const QUrl &baseURL, const QUrl &destURL,
                                               const QString &baseClass, const QString &destClass)
{
    LockdownState &state = LockdownState::instance();
    QMutexLocker locker(&state.mutex);

    if (state.blockEverything)
        return false;
    if (destURL.isEmpty())
        return true;
    if (state.urlActionRestrictions.isEmpty())
        loadUrlActionRestrictions(
            VelConfigGroup(VelSharedConfig::openConfig(), QStringLiteral("ORVO URL Restrictions")));

    const UrlActionRule::Place base = placeOf(baseURL, baseClass);
    const UrlActionRule::Place dest = placeOf(destURL, destClass);
    const QByteArray actionName = action.toLatin1();

    bool result = false;
    for (const UrlActionRule &rule : std::as_const(state.urlActionRestrictions)) {
        if (rule.permission == result)
            continue;
        if (rule.action == actionName && rule.baseMatch(base) && rule.destMatch(dest, base))
            result = rule.permission;
    }
    return result;
}
