// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velemailsettings.h"

#include "velconfig.h"
#include "velconfiggroup.h"

#include <QCoreApplication>

namespace {
// Settings of a profile live in the group named by this prefix plus the profile name: profile
// "Work" is group "PROFILE_Work". The constructor strips the prefix again to build the list of
// names.
const QLatin1String profilePrefix("PROFILE_");

// Looked up on each call, so the result follows the translation in effect at that moment, and so
// does the name of a group created from it.
QString translatedDefaultName()
{
    return QCoreApplication::translate("VelEMailSettings", "Default");
}

// Returns null for a value outside the enumeration; getSetting() relies on that to answer with a
// null string.
const char *keyOf(VelEMailSettings::Setting setting)
{
    switch (setting) {
    case VelEMailSettings::EmailClient:
        return "EmailClient";
    case VelEMailSettings::TerminalClient:
        return "TerminalClient";
    case VelEMailSettings::FullName:
        return "FullName";
    case VelEMailSettings::EmailAddress:
        return "EmailAddress";
    case VelEMailSettings::ReplyAddr:
        return "ReplyAddr";
    case VelEMailSettings::Organization:
        return "Organization";
    }
    return nullptr;
}
} // namespace

class VelEMailSettingsPrivate
{
public:
    VelEMailSettingsPrivate()
        : config(QStringLiteral("emaildefaults"), VelConfig::FullConfig, QStandardPaths::GenericConfigLocation)
    { }

    // Built from currentProfile on each call, so setProfile() only has to change the name to
    // redirect later reads and writes.
    VelConfigGroup currentGroup() { return config.group(profilePrefix + currentProfile); }

    VelConfig config;
    QStringList profiles;
    QString defaultProfile;
    QString currentProfile;
};

VelEMailSettings::VelEMailSettings()
    : d(new VelEMailSettingsPrivate)
{
    const QStringList groups = d->config.groupList();
    for (const QString &group : groups) {
        if (group.startsWith(profilePrefix))
            d->profiles.append(group.mid(profilePrefix.size()));
    }

    const QString stored = d->config.group(QStringLiteral("Defaults")).readEntry("Profile", translatedDefaultName());
    if (!stored.isNull()) {
        // A stored name counts only while its group exists. With "Profile" set to "Work" but no
        // group "PROFILE_Work", the translated default name replaces it. Either way setDefault()
        // writes and syncs, so merely constructing this object touches the configuration.
        if (d->config.hasGroup(profilePrefix + stored))
            setDefault(stored);
        else
            setDefault(translatedDefaultName());
    } else if (!d->profiles.isEmpty()) {
        setDefault(d->profiles.first());
    } else {
        setDefault(translatedDefaultName());
    }

    // Must run after the profile list is filled and the default is chosen: it creates the
    // default's group if that is missing and appends the name to the list.
    setProfile(defaultProfileName());
}

VelEMailSettings::~VelEMailSettings() = default;

QStringList VelEMailSettings::profiles() const
{
    return d->profiles;
}

QString VelEMailSettings::defaultProfileName() const
{
    return d->defaultProfile;
}

// Neither checks that the profile exists nor switches to it; the current profile stays as it was.
void VelEMailSettings::setDefault(const QString &profile)
{
    VelConfigGroup defaults = d->config.group(QStringLiteral("Defaults"));
    defaults.writeEntry("Profile", profile, VelConfigBase::Persistent);
    d->config.sync();
    d->defaultProfile = profile;
}

void VelEMailSettings::setProfile(const QString &profile)
{
    d->currentProfile = profile;
    const QString groupName = profilePrefix + profile;
    // Selecting an unknown name creates it. The check also keeps a known profile from being listed
    // twice. There is no sync here, unlike in setDefault() and setSetting().
    if (!d->config.hasGroup(groupName)) {
        VelConfigGroup group = d->config.group(groupName);
        // An empty, non-null value: the group must hold an entry to exist.
        group.writeEntry("ServerType", QByteArray(""), VelConfigBase::Persistent);
        d->profiles.append(profile);
    }
}

QString VelEMailSettings::getSetting(Setting setting) const
{
    const char *key = keyOf(setting);
    if (!key)
        return QString();
    const VelConfigGroup group = d->currentGroup();
    // Read as a boolean, so a missing entry gives "false", where the other settings give a null
    // string.
    if (setting == TerminalClient)
        return group.readEntry(key, false) ? QStringLiteral("true") : QStringLiteral("false");
    return group.readEntry(key, QString());
}

void VelEMailSettings::setSetting(Setting setting, const QString &value)
{
    VelConfigGroup group = d->currentGroup();
    switch (setting) {
    case EmailClient:
        group.writePathEntry("EmailClient", value, VelConfigBase::Persistent);
        break;
    case TerminalClient:
        // Only the exact text "true" stores true; "True" or "1" stores false.
        group.writeEntry("TerminalClient", value == QLatin1String("true"), VelConfigBase::Persistent);
        break;
    case FullName:
    case EmailAddress:
    case ReplyAddr:
    case Organization:
        group.writeEntry(keyOf(setting), value, VelConfigBase::Persistent);
        break;
    }
    group.sync();
}
