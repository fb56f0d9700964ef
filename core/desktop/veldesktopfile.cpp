// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veldesktopfile.h"
#include "veldesktopfile_p.h"

#include "velauthorized.h"
#include "velconfigcore_log_p.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
// Appends the identifier unchanged to a fixed prefix, so "Print" gives "Desktop Action Print".
// actionGroup() and hasActionGroup() both build the name here and therefore agree on it.
QString actionGroupName(const QString &group)
{
    return QLatin1String("Desktop Action ") + group;
}

// Whether path names something below directory: the directory followed by
// a separator, so that a sibling such as "<dir>-other" does not count.
bool isInside(const QString &path, const QString &directory)
{
    // An empty directory would otherwise become the prefix "/" below and match every absolute
    // path.
    if (directory.isEmpty() || path.isEmpty())
        return false;
    // The root directory already ends in a slash; with a second one added, ordinary paths below it
    // would fail the test.
    if (directory.endsWith(QLatin1Char('/')))
        return path.startsWith(directory);
    return path.startsWith(directory + QLatin1Char('/'));
}

// The canonical paths of the existing directories among the locations.
QStringList existingDirectories(QStandardPaths::StandardLocation type)
{
    QStringList result;
    const QStringList locations = QStandardPaths::standardLocations(type);
    for (const QString &location : locations) {
        const QFileInfo info(location);
        // canonicalFilePath() gives an empty string for a missing path, so absent locations are
        // dropped first. The resolved form is needed because callers compare these directories
        // with a file's own canonical path.
        if (info.exists() && info.isDir())
            result << info.canonicalFilePath();
    }
    return result;
}
} // namespace

// The name is set here so that it is in place when the public constructor calls
// reparseConfiguration().
VelDesktopFilePrivate::VelDesktopFilePrivate(QStandardPaths::StandardLocation type, const QString &fileName)
    : VelConfigPrivate(VelConfig::NoGlobals, type)
{
    changeFileName(fileName);
}

// The private object is created first and handed to the base class, then the entries are read, and
// only then is the group handle made. Keep this order: the handle is merely default-constructed
// until the last step, and the read methods all go through it.
VelDesktopFile::VelDesktopFile(QStandardPaths::StandardLocation type, const QString &fileName)
    : VelConfig(*new VelDesktopFilePrivate(type, fileName))
{
    Q_D(VelDesktopFile);
    reparseConfiguration();
    d->desktopGroup = VelConfigGroup(this, QStringLiteral("Desktop Entry"));
}

VelDesktopFile::VelDesktopFile(const QString &fileName)
    : VelDesktopFile(QStandardPaths::ApplicationsLocation, fileName)
{ }

VelDesktopFile::~VelDesktopFile() = default;

VelConfigGroup VelDesktopFile::desktopGroup() const
{
    Q_D(const VelDesktopFile);
    return d->desktopGroup;
}

QString VelDesktopFile::fileName() const
{
    return name();
}

QString VelDesktopFile::readType() const
{
    Q_D(const VelDesktopFile);
    return d->desktopGroup.readEntry("Type", QString());
}

QString VelDesktopFile::readIcon() const
{
    Q_D(const VelDesktopFile);
    return d->desktopGroup.readEntry("Icon", QString());
}

QString VelDesktopFile::readName() const
{
    Q_D(const VelDesktopFile);
    return d->desktopGroup.readEntry("Name", QString());
}

QString VelDesktopFile::readComment() const
{
    Q_D(const VelDesktopFile);
    return d->desktopGroup.readEntry("Comment", QString());
}

QString VelDesktopFile::readGenericName() const
{
    Q_D(const VelDesktopFile);
    return d->desktopGroup.readEntry("GenericName", QString());
}

QString VelDesktopFile::readPath() const
{
    Q_D(const VelDesktopFile);
    return d->desktopGroup.readEntry("Path", QString());
}

QString VelDesktopFile::readDocPath() const
{
    Q_D(const VelDesktopFile);
    return d->desktopGroup.readPathEntry("X-DocPath", QString());
}

QString VelDesktopFile::readUrl() const
{
    Q_D(const VelDesktopFile);
    // A device entry is answered from its mount point alone; "URL" is not used as a fallback when
    // that key is absent.
    if (hasDeviceType())
        return d->desktopGroup.readEntry("MountPoint", QString());

    const QString url = d->desktopGroup.readEntry("URL", QString());
    // Relative paths include everything with a scheme, such as web addresses.
    if (url.isEmpty() || QDir::isRelativePath(url))
        return url;
    return QUrl::fromLocalFile(url).toString();
}

QStringList VelDesktopFile::readActions() const
{
    Q_D(const VelDesktopFile);
    // The desktop entry format separates list items with semicolons, hence the XDG variant of the
    // list read here and in readMimeTypes().
    return d->desktopGroup.readXdgListEntry("Actions", QStringList());
}

QStringList VelDesktopFile::readMimeTypes() const
{
    Q_D(const VelDesktopFile);
    return d->desktopGroup.readXdgListEntry("MimeType", QStringList());
}

bool VelDesktopFile::noDisplay() const
{
    Q_D(const VelDesktopFile);
    return d->desktopGroup.readEntry<bool>("NoDisplay", false);
}

bool VelDesktopFile::hasApplicationType() const
{
    // The comparison is exact and case-sensitive, here and in the two tests below: "application"
    // does not count, and neither does a missing key.
    return readType() == QLatin1String("Application");
}

bool VelDesktopFile::hasLinkType() const
{
    return readType() == QLatin1String("Link");
}

bool VelDesktopFile::hasDeviceType() const
{
    return readType() == QLatin1String("FSDevice");
}

VelConfigGroup VelDesktopFile::actionGroup(const QString &group)
{
    return VelConfigGroup(this, actionGroupName(group));
}

const VelConfigGroup VelDesktopFile::actionGroup(const QString &group) const
{
    // The cast selects the non-const overload; without it this method would call itself without
    // end.
    return const_cast<VelDesktopFile *>(this)->actionGroup(group);
}

bool VelDesktopFile::hasActionGroup(const QString &group) const
{
    return hasGroup(actionGroupName(group));
}

QList<VelDesktopFileAction> VelDesktopFile::actions() const
{
    const QStringList keys = readActions();
    const QString path = fileName();
    QList<VelDesktopFileAction> result;
    result.reserve(keys.size());
    // Order and duplicates are kept. No identifier is checked with hasActionGroup(): one without a
    // matching group gets null strings for name, icon and command, which is how a bare
    // "_SEPARATOR_" item passes through.
    for (const QString &key : keys) {
        const VelConfigGroup group = actionGroup(key);
        result.append(VelDesktopFileAction(key, group.readEntry("Name", QString()), group.readEntry("Icon", QString()),
                                           group.readEntry("Exec", QString()), path));
    }
    return result;
}

bool VelDesktopFile::tryExec() const
{
    Q_D(const VelDesktopFile);
    const QString program = d->desktopGroup.readEntry("TryExec", QString());
    // findExecutable() searches the PATH for a bare name and checks an absolute path directly.
    // Without the key this test is skipped.
    if (!program.isEmpty() && QStandardPaths::findExecutable(program).isEmpty())
        return false;

    const QStringList authorizeActions = d->desktopGroup.readEntry("X-ORVO-AuthorizeAction", QStringList());
    // A single refused action rejects the entry, while an empty list passes. Trimming makes "
    // print" ask about "print".
    for (const QString &action : authorizeActions) {
        if (!VelAuthorized::authorize(action.trimmed()))
            return false;
    }

    // A user name given in the entry takes precedence over the environment variable. An entry
    // naming "backup" asks for the action "user/backup", and that answer is the final result.
    if (d->desktopGroup.readEntry<bool>("X-ORVO-SubstituteUID", false)) {
        QString user = d->desktopGroup.readEntry("X-ORVO-Username", QString());
        if (user.isEmpty())
            user = qEnvironmentVariable("ADMIN_ACCOUNT");
        return VelAuthorized::authorize(QLatin1String("user/") + user);
    }
    return true;
}

VelDesktopFile *VelDesktopFile::copyTo(const QString &file) const
{
    auto *copy = new VelDesktopFile(QString());
    // The copied translations are records of our locale; written under
    // another one (above all "C", which writes no suffix) they would come
    // out as untranslated keys.
    copy->setLocale(locale());
    // The qualifier is needed because the one-argument copyTo() of this class hides the base class
    // method.
    VelConfig::copyTo(file, copy);
    return copy;
}

// Works on the text of the path alone: the part below the matching location is kept and put below
// the writable one. Nothing is created or looked up on disk.
QString VelDesktopFile::locateLocal(const QString &path)
{
    const QStringList configLocations = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The longest location the path lies in, so that one lying inside
    // another wins whatever their order.
    qsizetype matched = -1;
    for (auto it = configLocations.crbegin(); it != configLocations.crend(); ++it) {
        // The added slash keeps "/etc/xdg-old/a.desktop" from matching the location "/etc/xdg".
        const QString prefix = *it + QLatin1Char('/');
        if (path.startsWith(prefix) && prefix.size() > matched)
            matched = prefix.size();
    }
    // With the location "/etc/xdg", the path "/etc/xdg/autostart/a.desktop" matches 9 characters,
    // and the remaining "autostart/a.desktop" goes below the writable configuration location.
    if (matched >= 0)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
            + path.mid(matched);

    QString relative;
    const QStringList dataLocations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &location : dataLocations) {
        const QString prefix = location + QLatin1Char('/');
        // The loop has no early exit, so among several matching data locations the last one in the
        // list decides.
        if (path.startsWith(prefix))
            relative = path.mid(prefix.size());
    }
    // Outside these locations only the file name is kept: "/opt/app/x.desktop" becomes
    // "x.desktop". Without a slash lastIndexOf() gives -1, and the whole path is used.
    if (relative.isEmpty())
        relative = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + relative;
}

bool VelDesktopFile::isDesktopFile(const QString &path)
{
    return path.endsWith(QLatin1String(".desktop"));
}

bool VelDesktopFile::isAuthorizedDesktopFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (QDir::isRelativePath(path)) {
        // A relative path names a file below the applications directories;
        // one that climbs out of them ("../../x.desktop") could name any file.
        const QString cleaned = QDir::cleanPath(path);
        // Cleaning folds the inner steps, so a climb that remains stands at the front:
        // "a/../b.desktop" becomes "b.desktop" and passes, "a/../../b.desktop" becomes
        // "../b.desktop" and is refused. The slash in the last test lets an ordinary name such as
        // "..b.desktop" through.
        if (cleaned == QLatin1String(".") || cleaned == QLatin1String("..")
            || cleaned.startsWith(QLatin1String("../"))) {
            qCWarning(lcVelConfigCore) << "Access to" << path
                                       << "denied: the relative path leaves the applications directories.";
            return false;
        }
        // Acceptance rests on the text of the path; whether such a file exists is not tested.
        return true;
    }

    // Links are resolved here. A missing file or a dangling link gives an empty string, so the
    // tests below deal only with files that exist.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return false;

    // Either the file itself or the link to it must lie inside an
    // applications directory. The path is compared in its lexically cleaned
    // form, since a raw text comparison would let "<apps>/../elsewhere"
    // through, and that form must name the very file the path names.
    const QString cleaned = QDir::cleanPath(path);
    // Cleaning ignores links: if "/apps/link" points to another directory,
    // "/apps/link/../x.desktop" cleans to "/apps/x.desktop", although the system looks beside the
    // link's target. Comparing canonical paths detects this, and a cleaned path that names nothing
    // gives an empty string, which cannot equal real.
    const bool cleanedIsSameFile = QFileInfo(cleaned).canonicalFilePath() == real;
    const QStringList applicationLocations = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString &location : applicationLocations) {
        const QFileInfo info(location);
        if (!info.exists() || !info.isDir())
            continue;
        const QString canonicalLocation = info.canonicalFilePath();
        if (isInside(real, canonicalLocation))
            return true;
        // Accepts a link that lies in an applications directory but points elsewhere. The location
        // is tried in both spellings because it may itself be reached through a link.
        if (cleanedIsSameFile && (isInside(cleaned, canonicalLocation) || isInside(cleaned, QDir::cleanPath(location))))
            return true;
    }

    // Only the resolved path counts here, so a link in an autostart directory to a file elsewhere
    // goes on to the tests below.
    for (const QString &location : existingDirectories(QStandardPaths::GenericConfigLocation)) {
        if (isInside(real, location + QLatin1String("/autostart")))
            return true;
    }

    // Asked only after the standard directories, so the restriction does not affect files inside
    // them.
    if (!VelAuthorized::authorize(QStringLiteral("run_desktop_files"))) {
        qCWarning(lcVelConfigCore) << "Access to" << path << "denied because of 'run_desktop_files' restriction.";
        return false;
    }

    const QFileInfo info(path);
    // Either property is enough. QFileInfo follows links, so both describe the target file.
    if (info.isExecutable() || info.ownerId() == 0)
        return true;

    qCInfo(lcVelConfigCore) << "Access to" << path << "denied, not owned by root and executable flag not set.";
    return false;
}
