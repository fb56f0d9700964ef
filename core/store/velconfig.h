// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_H
#define VELCONFIG_H

#include <velconfigbase.h>
#include <velconfigcore_export.h>

#include <QMap>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <memory>

class VelConfigGroup;
class VelConfigPrivate;

/**
 * One named configuration file together with its cascade: system-wide
 * copies of the file, built-in defaults (":/velconfig/<name>"), additional
 * sources and the global files "orvoglobals".
 *
 * The whole cascade is read at construction. Changes stay in memory until
 * sync(), which re-reads the file under its lock file, merges and replaces
 * the file atomically. A dirty configuration is synced when destroyed.
 *
 * A configuration belongs to one thread at a time; it is not synchronised,
 * not even for reading: a read may sort or index the records in memory.
 */
class VELCONFIGCORE_EXPORT VelConfig : public VelConfigBase
{
public:
    /** Which files of the cascade a configuration reads. */
    enum OpenFlag {
        IncludeGlobals = 0x01, ///< also read the global files
        CascadeConfig = 0x02, ///< also read system-wide copies and built-in defaults
        SimpleConfig = 0x00, ///< only the one file
        NoCascade = IncludeGlobals,
        NoGlobals = CascadeConfig,
        FullConfig = IncludeGlobals | CascadeConfig,
    };
    /** A combination of OpenFlag values. */
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    /**
     * Opens a configuration. A relative file name lives in the writable
     * location of type; an empty name opens the program's main
     * configuration with CascadeConfig, the global file with IncludeGlobals
     * alone, and an anonymous in-memory configuration with SimpleConfig.
     */
    explicit VelConfig(const QString &file = QString(), OpenFlags mode = FullConfig,
                       QStandardPaths::StandardLocation type = QStandardPaths::GenericConfigLocation);
    /** The same as the first constructor with SimpleConfig; backend is ignored. */
    VelConfig(const QString &file, const QString &backend,
              QStandardPaths::StandardLocation type = QStandardPaths::GenericConfigLocation);
    ~VelConfig() override;

    /** The kind of standard location in which a relative file name is looked up. */
    QStandardPaths::StandardLocation locationType() const;
    /** The file name as resolved; empty for an anonymous configuration. */
    QString name() const;
    /** The flags the configuration was opened with. */
    OpenFlags openFlags() const;

    /**
     * Writes pending changes; false when the configuration is immutable or
     * anonymous, or when something could not be written (it stays dirty).
     */
    bool sync() override;
    /** Whether there are changes that sync() has not written yet. */
    bool isDirty() const;
    void markAsClean() override;
    /** Whether the configuration's own file can be read and written (see AccessMode). */
    AccessMode accessMode() const override;

    /**
     * Whether the file can be written; with warnUser a dialog tells the user
     * when it cannot. Updates accessMode().
     */
    bool isConfigWritable(bool warnUser);

    /**
     * Copies every entry into the configuration config (a new anonymous
     * one owned by the caller when null) resolved to file; the copy is
     * dirty and written at its next sync.
     */
    VelConfig *copyTo(const QString &file, VelConfig *config = nullptr) const;

    /**
     * Runs the update tool for updateFile unless "updateFile:id" is
     * already recorded in the group "$Version", then reads the
     * configuration again.
     */
    void checkUpdate(const QString &id, const QString &updateFile);

    /**
     * Drops everything in memory (pending changes are synced first) and
     * reads the cascade again.
     */
    void reparseConfiguration();

    /** Adds files that are weaker than every file of the normal cascade. */
    void addConfigSources(const QStringList &sources);
    /** The files added with addConfigSources(), weakest first. */
    QStringList additionalConfigSources() const;

    /** The value set with setLocale(). */
    QString locale() const;
    /**
     * Returns whether the locale changed (the cascade is then read again).
     * A locale is a tag in the file ("key[de_DE]"), so it may hold only
     * ASCII letters, digits, "_", "-", "." and "@": any other locale is
     * refused with a warning, and false is returned.
     */
    bool setLocale(const QString &locale);

    /** With b true, reads return the default copies (the values of the system-wide files) instead of the effective
     * values. */
    void setReadDefaults(bool b);
    /** Whether reads return the default copies (see setReadDefaults()). */
    bool readDefaults() const;

    bool isImmutable() const override;
    QStringList groupList() const override;

    /**
     * Key to value of one group (empty name: "<default>"); expandable
     * values are expanded.
     */
    QMap<QString, QString> entryMap(const QString &group = QString()) const;

    /**
     * The name the main configuration uses: the argument after "--config",
     * else the name set here, else the application name followed by "rc".
     */
    static void setMainConfigName(const QString &name);
    /** The value set with setMainConfigName(). */
    static QString mainConfigName();

protected:
    bool hasGroupImpl(const QString &group) const override;
    VelConfigGroup groupImpl(const QString &group) override;
    const VelConfigGroup groupImpl(const QString &group) const override;
    void deleteGroupImpl(const QString &group, WriteConfigFlags flags = Normal) override;
    bool isGroupImmutableImpl(const QString &group) const override;
    void virtual_hook(int id, void *data) override;

    /** Adopts private data made by a subclass; resolves and reads nothing. */
    VelConfig(VelConfigPrivate &dd);

    /** The private data. */
    std::unique_ptr<VelConfigPrivate> d_ptr;

private:
    friend class VelConfigGroup;
    friend class VelConfigGroupPrivate;
    Q_DISABLE_COPY(VelConfig)
    Q_DECLARE_PRIVATE(VelConfig)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VelConfig::OpenFlags)

#endif
