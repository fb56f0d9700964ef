// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigsave_p.h"

#include "velconfigcore_log_p.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
constexpr QFileDevice::Permissions ownerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions permissionBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

bool isOwnedByCurrentUser(const QFileInfo &info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == ::geteuid();
#else
    Q_UNUSED(info);
    return true;
#endif
}

// Somebody else's file that we may write (an administrator's): keep its
// owner and permissions by rewriting it in place.
bool writeInPlace(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    if (file.write(contents) != contents.size() || !file.flush())
        return false;
    file.close();
    return file.error() == QFileDevice::NoError;
}

// Writes through an atomic save file: the new contents replace the file
// only once they are complete.
bool writeAtomically(const QString &path, const QByteArray &contents, bool existed,
                     QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.setDirectWriteFallback(true);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            qCWarning(lcVelConfigCore) << "Couldn't create a new file:" << path
                                       << ". Error:" << qPrintable(file.errorString());
            return false;
        }
    }
    // A short count is the only sign of a full disk or a file size limit:
    // the save file reports no error for a partial write.
    const bool complete = file.write(contents) == contents.size();

    if (contents.isEmpty() && permissions == ownerReadWrite) {
        // Nothing left: a private file is removed rather than kept empty.
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return !existed || QFile::remove(path);
    }

    // A short write (a full disk) must not be committed: the save file
    // would replace the old file by the truncated new one.
    const bool flushed = complete && file.flush() && file.error() == QFileDevice::NoError;
    if (!flushed)
        file.cancelWriting();
    if (!file.commit() || !flushed) {
        qCWarning(lcVelConfigCore) << "Couldn't write" << path << ". Disk full?";
        return false;
    }
    QFile::setPermissions(path, permissions);
    return true;
}
} // namespace

bool VelConfigSave::commitFile(const QString &path, const QByteArray &contents)
{
    const QFileInfo info(path);
    const bool existed = info.exists();
    if (existed && !isOwnedByCurrentUser(info))
        return writeInPlace(path, contents);

    QFileDevice::Permissions permissions = ownerReadWrite;
    if (existed)
        permissions = info.permissions() & permissionBits;
    else if (path.startsWith(QLatin1String("/etc/xdg/")))
        permissions = ownerReadWrite | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    return writeAtomically(path, contents, existed, permissions);
}
