// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OTHERUSER_H
#define OTHERUSER_H

// Files owned by another user, and a directory where a helper process
// running as that user can work. These cases need root to hand files over.

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace OtherUser {

constexpr uint nobody = 65534;

inline bool canHandOver()
{
    return ::geteuid() == 0;
}

inline bool handOver(const QString &path, uint user, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return ::chown(native.constData(), user, user) == 0 && ::chmod(native.constData(), mode) == 0;
}

struct Owner
{
    uint user = 0;
    uint group = 0;
    mode_t mode = 0;
    bool operator==(const Owner &other) const
    {
        return user == other.user && group == other.group && mode == other.mode;
    }
};

inline Owner ownerOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Owner{};
    return Owner{st.st_uid, st.st_gid, mode_t(st.st_mode & 07777)};
}

// A fresh directory under the system's temporary directory that every user
// may write (with the sticky bit when sticky is set); false if the user
// nobody cannot reach it.
inline bool makeShared(QTemporaryDir &dir, bool sticky = false)
{
    if (!dir.isValid())
        return false;
    const QByteArray native = QFile::encodeName(dir.path());
    if (::chmod(native.constData(), sticky ? 01777 : 0777) != 0)
        return false;
    // Every parent must let others through.
    QByteArray parent = native;
    while (parent.lastIndexOf('/') > 0) {
        parent.truncate(parent.lastIndexOf('/'));
        struct stat st;
        if (::stat(parent.constData(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return false;
    }
    return true;
}

// The rows of a test run on whose file it is ("owner": -1 for the writer's
// own, otherwise the owning user's id) and whether the writer runs as an
// ordinary user ("unprivilegedWriter": who may write the file but not give a
// new file to its owner).
inline void addOwnerRows()
{
    QTest::addColumn<int>("owner");
    QTest::addColumn<bool>("unprivilegedWriter");
    QTest::newRow("own-file") << -1 << false;
    QTest::newRow("other-users-file") << int(nobody) << false;
    QTest::newRow("other-users-file-unprivileged-writer") << 0 << true;
}

} // namespace OtherUser

#endif
