// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIG_P_H
#define VELCONFIG_P_H

#include "entrymap_p.h"
#include "velconfig.h"
#include "velconfigcore_export_p.h"
#include "velconfigini_p.h"

#include <QAnyStringView>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The state of one configuration. Subclasses of VelConfig derive their
// private data from this and hand it to VelConfig's protected constructor.
class VELCONFIGCORE_TESTS_EXPORT VelConfigPrivate
{
public:
    VelConfigPrivate(VelConfig::OpenFlags flags, QStandardPaths::StandardLocation type);
    virtual ~VelConfigPrivate();

    static VelConfigPrivate *get(VelConfig *config) { return config->d_func(); }
    static const VelConfigPrivate *get(const VelConfig *config) { return config->d_func(); }

    VelConfig::OpenFlags openFlags;
    QStandardPaths::StandardLocation resourceType;
    std::shared_ptr<VelConfigIniBackend> backend; // created with us, never replaced

    bool bDirty : 1;
    bool bReadDefaults : 1;
    bool bFileImmutable : 1;
    bool bSuppressGlobal : 1;

    EntryMap entryMap;
    QStringList extraFiles; // additional sources, in the order added
    QString locale;
    QString fileName; // as resolved; empty for an anonymous configuration
    QString etc_orvorc; // "/etc/orvo5rc" while in use
    VelConfigBase::AccessMode configState;

    // Whether the entry may be written: false for immutable entries and for
    // everything of an immutable file, unless isDefault.
    bool canWriteEntry(const QString &group, QAnyStringView key, bool isDefault = false) const;
    // setEntry on the map; marks the configuration dirty when it changed.
    void setEntryData(const QString &group, const QByteArray &key, const QByteArray &value,
                      EntryMap::EntryOptions options);
    static EntryMap::EntryOptions convertToOptions(VelConfigBase::WriteConfigFlags flags);

    // Copies the records of the group source and its subgroups into
    // otherPrivate's map, renamed to destination.
    void copyGroup(const QString &source, const QString &destination, VelConfigPrivate *otherPrivate,
                   VelConfigBase::WriteConfigFlags flags) const;
    // Names of the direct subgroups of a group that hold live entries.
    QStringList groupList(const QString &fullName) const;
    // Sorted, distinct keys of a group's live entries.
    QStringList keyListImpl(const QString &fullName) const;
    bool hasNonDeletedEntries(const QString &fullName) const;
    // Whether the group or a group nested in it holds a live entry.
    bool hasGroupOrSubGroupEntries(const QString &fullName) const;
    bool isGroupOrSubGroupDirty(const QString &group) const;

    // The group and every group nested in it that has a marker.
    QStringList allSubGroups(const QString &fullName) const;
    // Keys of a group with at least one non-deleted record, in byte order.
    QList<QByteArray> liveKeys(const QString &fullName) const;

    // Changes a failed write left pending, kept across a re-read.
    struct PendingChanges
    {
        QString locale; // the locale the localized records belong to
        struct Record
        {
            EntryKey key;
            Entry entry;
            bool translationRemoved; // an untranslated change that removed the translation
        };
        std::vector<Record> records;
    };
    // Writes pending changes before the map is read again; returns what
    // could not be written.
    PendingChanges syncBeforeReparse();
    // Drops the map and reads the cascade again.
    void reread();
    // Puts unwritten changes back over a fresh map, unless the entry or its
    // group has become immutable (or a localized one belongs to a locale no
    // longer current).
    void restorePendingChanges(const PendingChanges &pending);

    // Resolves a name to the backend's path and the access mode.
    void changeFileName(const QString &name);
    void parseGlobalFiles();
    // Forgets the list of global files, so new ones are found.
    static void clearGlobalFileList();
    void parseConfigFiles();
    // Whether the global files are read (and global changes written).
    bool wantGlobals() const;
    bool wantDefaults() const;
    bool isReadOnly() const { return configState == VelConfigBase::ReadOnly; }

    // The user's writable global file, "<generic config>/orvoglobals".
    static QString globalFileName();
    // The global files, least specific first.
    QStringList globalFiles() const;

    VelConfig *q_ptr = nullptr;
    Q_DECLARE_PUBLIC(VelConfig)
};

#endif
