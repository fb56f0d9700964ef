// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELEMAILSETTINGS_H
#define VELEMAILSETTINGS_H

#include <velconfigcore_export.h>

#include <QString>
#include <QStringList>

#include <memory>

class VelEMailSettingsPrivate;

/**
 * The user's e-mail identity and preferred mail program, kept per named
 * profile in the configuration "emaildefaults" that all applications share.
 *
 * Each handle opens its own (unshared) configuration, so two handles in one
 * process do not see each other's unsynced writes. The constructor settles
 * the default profile (creating and writing it when the file names none or
 * names a profile that does not exist) and makes it current. Not a QObject;
 * use a handle from one thread at a time.
 */
class VELCONFIGCORE_EXPORT VelEMailSettings
{
public:
    /**
     * The settings of a profile. The type is int, so any integer is a
     * valid value: one that names no setting reads as empty and is not
     * written.
     */
    enum Setting : int {
        EmailClient = 0,
        TerminalClient = 1,
        FullName = 2,
        EmailAddress = 3,
        ReplyAddr = 4,
        Organization = 5,
    };

    VelEMailSettings();
    /** Deletes the configuration object, which writes pending changes. */
    ~VelEMailSettings();

    VelEMailSettings(const VelEMailSettings &) = delete;
    VelEMailSettings &operator=(const VelEMailSettings &) = delete;

    /**
     * Profile names known to this handle: those found at construction, in
     * the order of the file's groups, plus those created by setProfile().
     */
    QStringList profiles() const;
    /** The name of the default profile (the "Profile" entry of the group "Defaults"; see setDefault()). */
    QString defaultProfileName() const;

    /** Makes profile the default and writes it at once (syncs). */
    void setDefault(const QString &profile);
    /**
     * Makes profile current; creates its group in memory if needed (it
     * reaches the file at the next sync). Does not sync.
     */
    void setProfile(const QString &profile);

    /**
     * A value of the current profile. TerminalClient gives "true" or
     * "false"; a value outside the enum gives an empty string.
     */
    QString getSetting(Setting setting) const;
    /**
     * Writes a value of the current profile and syncs. TerminalClient
     * counts only the exact text "true" as true; a value outside the enum
     * writes nothing (the sync still happens).
     */
    void setSetting(Setting setting, const QString &value);

private:
    std::unique_ptr<VelEMailSettingsPrivate> d;
};

#endif
