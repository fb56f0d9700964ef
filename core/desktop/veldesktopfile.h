// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELDESKTOPFILE_H
#define VELDESKTOPFILE_H

#include <velconfig.h>
#include <velconfigcore_export.h>
#include <veldesktopfileaction.h>

#include <QList>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

class VelConfigGroup;
class VelDesktopFilePrivate;

/**
 * A desktop entry file: a configuration on one file (cascading over the
 * system-wide copies of the file, without the global files) whose main
 * group is "Desktop Entry" and whose extra actions live in groups
 * "Desktop Action <name>".
 *
 * The file is read at construction. A missing file gives an object with
 * every key absent: the string reads return null strings, the lists are
 * empty, noDisplay() is false and tryExec() is true. Changes written
 * through its groups go to the user's writable copy of the file.
 */
class VELCONFIGCORE_EXPORT VelDesktopFile : public VelConfig
{
public:
    /** A relative fileName lives in the locations of type. */
    VelDesktopFile(QStandardPaths::StandardLocation type, const QString &fileName);
    /** A desktop file in the applications locations (QStandardPaths::ApplicationsLocation). */
    explicit VelDesktopFile(const QString &fileName);
    ~VelDesktopFile() override;

    /** A handle on the group "Desktop Entry". */
    VelConfigGroup desktopGroup() const;

    /** The path of the desktop file. */
    QString fileName() const;

    /** "Type" of the desktop entry ("Application", "Link", "Directory", ...). */
    QString readType() const;
    /** "Icon", the icon name or path. */
    QString readIcon() const;
    /** "Name", translated for the current locale. */
    QString readName() const;
    /** "Comment", translated for the current locale. */
    QString readComment() const;
    /** "GenericName", translated for the current locale. */
    QString readGenericName() const;
    /** "Path", expanded only when the entry is marked expandable. */
    QString readPath() const;
    /** "X-DocPath", always expanded. */
    QString readDocPath() const;
    /**
     * The "MountPoint" of a device entry; otherwise "URL", an absolute
     * path given as the URL of that local file.
     */
    QString readUrl() const;
    /** "Actions", the identifiers of the entry's actions. */
    QStringList readActions() const;
    /** "MimeType", the MIME types the application handles. */
    QStringList readMimeTypes() const;
    /** Whether the entry asks not to be shown in menus (NoDisplay=true). */
    bool noDisplay() const;

    /** Whether "Type" is "Application". */
    bool hasApplicationType() const;
    /** Whether "Type" is "Link". */
    bool hasLinkType() const;
    /** Whether "Type" is "FSDevice". */
    bool hasDeviceType() const;

    /** A handle on "Desktop Action <group>"; the const form is writable too. */
    VelConfigGroup actionGroup(const QString &group);
    /** @overload */
    const VelConfigGroup actionGroup(const QString &group) const;
    /** Whether the group "Desktop Action <group>" exists. */
    bool hasActionGroup(const QString &group) const;

    /** The actions listed in "Actions", in order, separators included. */
    QList<VelDesktopFileAction> actions() const;

    /**
     * Whether the entry may be run here: its "TryExec" program (if any) is
     * on the search path and every action it names for authorization, and
     * for "X-ORVO-SubstituteUID" the user switch, is allowed.
     */
    bool tryExec() const;

    /**
     * A new desktop file on file holding all entries of this one, dirty.
     * The caller owns it; it reaches the disk at its sync or destruction.
     */
    VelDesktopFile *copyTo(const QString &file) const;

    /**
     * Where a user's modified copy of the desktop file path belongs: below
     * the writable configuration location when path lies in a
     * configuration location (the innermost one, when they nest), else below
     * the writable data location.
     */
    static QString locateLocal(const QString &path);

    /** Whether path ends with ".desktop" (case-sensitive). */
    static bool isDesktopFile(const QString &path);

    /**
     * Whether the desktop file at path may be run: relative paths that stay
     * below the applications locations (not "../x.desktop"), files
     * inside an applications location or an autostart directory; other
     * files only when "run_desktop_files" is allowed and the file is
     * executable or owned by root. Refusals are logged.
     */
    static bool isAuthorizedDesktopFile(const QString &path);

private:
    Q_DISABLE_COPY(VelDesktopFile)
    Q_DECLARE_PRIVATE(VelDesktopFile)
};

#endif
