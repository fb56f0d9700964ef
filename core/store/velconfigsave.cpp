// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigsave_p.h"

#include "velconfigcore_log_p.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
constexpr QFileDevice::Permissions ownerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool isContentUri(const QString &path)
{
    return path.startsWith(QLatin1String("content://"));
}

bool warnWriteFailed(const QString &path)
{
    qCWarning(lcVelConfigCore) << "Couldn't write" << path << ". Disk full?";
    return false;
}

// Writes through an atomic save file: the new contents replace the file
// only once they are complete. The portable path, and the one for document
// URIs, which the save file writes directly.
bool writeWithSaveFile(const QString &path, const QByteArray &contents)
{
    const QFileInfo info(path);
    const bool existed = info.exists();
    QFileDevice::Permissions permissions = ownerReadWrite;
    if (existed)
        permissions = info.permissions();
    else if (path.startsWith(QLatin1String("/etc/xdg/")))
        permissions = ownerReadWrite | QFileDevice::ReadGroup | QFileDevice::ReadOther;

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
    if (!file.commit() || !flushed)
        return warnWriteFailed(path);
    QFile::setPermissions(path, permissions);
    return true;
}

// The new contents of a file: given whole, or made while they are written.
class NewContents
{
public:
    virtual ~NewContents() = default;
    // The size, or -1 while the contents are not made yet.
    virtual qint64 knownSize() const = 0;
    // The whole contents in memory.
    virtual bool collect(QByteArray *contents) = 0;
#ifdef Q_OS_UNIX
    // Writes the contents into the new file fd from its start, with their
    // space reserved first; *size gets what was written.
    virtual bool writeTo(int fd, qint64 *size) = 0;
#endif
};

#ifdef Q_OS_UNIX
// Writes all of data to fd at offset, resuming after interruptions; false
// on any error or a short write that cannot go on (a full disk).
bool writeBytesAt(int fd, QByteArrayView data, qint64 offset)
{
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.data() + done, size_t(data.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

qint64 fileSizeLimit();
bool reserveSpace(int fd, qint64 offset, qint64 length);
#endif

class GivenContents : public NewContents
{
public:
    explicit GivenContents(const QByteArray &contents)
        : m_contents(contents)
    { }
    qint64 knownSize() const override { return m_contents.size(); }
    bool collect(QByteArray *contents) override
    {
        *contents = m_contents;
        return true;
    }
#ifdef Q_OS_UNIX
    bool writeTo(int fd, qint64 *size) override
    {
        *size = m_contents.size();
        return reserveSpace(fd, 0, m_contents.size()) && writeBytesAt(fd, m_contents, 0);
    }
#endif

private:
    const QByteArray &m_contents;
};

class ProducedContents : public NewContents
{
public:
    ProducedContents(qint64 expectedSize, const VelConfigSave::ContentProducer &produce)
        : m_expectedSize(qMax<qint64>(0, expectedSize)),
          m_produce(produce)
    { }
    qint64 knownSize() const override { return -1; }
    bool collect(QByteArray *contents) override
    {
        Q_ASSERT(!m_used);
        m_used = true;
        contents->clear();
        contents->reserve(m_expectedSize);
        return m_produce([contents](QByteArrayView piece) {
            contents->append(piece);
            return true;
        });
    }
#ifdef Q_OS_UNIX
    bool writeTo(int fd, qint64 *size) override
    {
        Q_ASSERT(!m_used);
        m_used = true;
        qint64 offset = 0;
        qint64 reserved = 0;
        bool failed = false;
        const qint64 limit = fileSizeLimit();
        const auto exceedsLimit = [limit](qint64 size) { return limit >= 0 && size > limit; };
        const bool produced = m_produce([&](QByteArrayView piece) {
            const qint64 end = offset + piece.size();
            // Before the kernel cuts a write short.
            if (failed || exceedsLimit(end)) {
                failed = true;
                return false;
            }
            if (end > reserved) {
                // Space is reserved ahead, for the size expected and then in
                // steps; where that much is not free, for this piece alone.
                const qint64 ahead = qMax(qMax(end, m_expectedSize), reserved + m_expectedSize / 8 + (1 << 20));
                if (!exceedsLimit(ahead) && reserveSpace(fd, reserved, ahead - reserved)) {
                    reserved = ahead;
                } else if (reserveSpace(fd, reserved, end - reserved)) {
                    reserved = end;
                } else {
                    failed = true;
                    return false;
                }
            }
            if (!writeBytesAt(fd, piece, offset)) {
                failed = true;
                return false;
            }
            offset = end;
            return true;
        });
        *size = offset;
        // The reservation may reach past the end of what was written.
        return produced && !failed && (reserved <= offset || ::ftruncate(fd, offset) == 0);
    }
#endif

private:
    const qint64 m_expectedSize;
    const VelConfigSave::ContentProducer &m_produce;
    bool m_used = false;
};

// The save file's way, for contents collected first.
bool writeWithSaveFile(const QString &path, NewContents &contents)
{
    QByteArray all;
    return contents.collect(&all) ? writeWithSaveFile(path, all) : warnWriteFailed(path);
}

#ifdef Q_OS_UNIX
using VelConfigSave::writeAllAt;

// Temporary files are named after the file, so that the leftovers of a
// killed writer can be told apart from everything else in the directory.
const char saveInfix[] = ".velsave-";
const char recoverySuffix[] = ".velrecover";

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

QByteArray directoryOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// A write of size bytes would pass the process's file size limit: the
// kernel would end the process with SIGXFSZ (or fail with EFBIG when the
// signal is ignored) part of the way through.
// The process's file size limit, or -1 for none.
qint64 fileSizeLimit()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > LLONG_MAX)
        return -1;
    return qint64(limit.rlim_cur);
}

bool exceedsFileSizeLimit(qint64 size)
{
    const qint64 limit = fileSizeLimit();
    return limit >= 0 && size > limit;
}

// Reserves the blocks of [offset, offset + length) so that a full disk
// shows before anything is overwritten. File systems without reservation
// are accepted; their short writes are still caught.
bool reserveSpace(int fd, qint64 offset, qint64 length)
{
    if (length <= 0)
        return true;
    const int error = ::posix_fallocate(fd, offset, length);
    return error == 0 || error == EINVAL || error == EOPNOTSUPP;
}

bool readAll(int fd, qint64 size, QByteArray *data)
{
    data->resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data->data() + done, size_t(size - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += n;
    }
    data->resize(done);
    return true;
}

// A new temporary file next to path, owner-only; -1 on failure.
int createTemporary(const QByteArray &path, QByteArray *name)
{
    *name = path + saveInfix + "XXXXXX";
    return ::mkostemp(name->data(), O_CLOEXEC);
}

// Writes data to a new temporary file next to path, reserved, complete and
// on disk; returns its descriptor (-1 on failure, nothing left behind).
int writeTemporary(const QByteArray &path, const QByteArray &data, QByteArray *name)
{
    const int fd = createTemporary(path, name);
    if (fd < 0)
        return -1;
    if (!reserveSpace(fd, 0, data.size()) || !writeAllAt(fd, data, 0) || ::fdatasync(fd) != 0) {
        ::close(fd);
        ::unlink(name->constData());
        return -1;
    }
    return fd;
}

// Removes what killed writers of path left: temporary save files (the
// lock is held, so no live writer owns one) and a recovery copy, once the
// new contents are complete.
void removeLeftovers(const QByteArray &path)
{
    const QByteArray directory = directoryOf(path);
    const QByteArray fileName = path.mid(path.lastIndexOf('/') + 1);
    const QByteArray prefix = fileName + saveInfix;
    // Lock files are made under a temporary name too; one that old was
    // left by a writer killed while taking the lock.
    const QByteArray lockPrefix = fileName + ".lock.new-";
    const time_t lockCutoff = ::time(nullptr) - 60;
    DIR *dir = ::opendir(directory.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const bool saveFile = name.size() == prefix.size() + 6 && name.startsWith(prefix);
        const bool lockFile = name.size() == lockPrefix.size() + 6 && name.startsWith(lockPrefix);
        if (!saveFile && !lockFile)
            continue;
        const QByteArray leftover = directory + '/' + name;
        struct stat st;
        if (::lstat(leftover.constData(), &st) == 0 && S_ISREG(st.st_mode) && (saveFile || st.st_mtime < lockCutoff))
            ::unlink(leftover.constData());
    }
    ::closedir(dir);
}

void removeRecoveryCopy(const QByteArray &path)
{
    const QByteArray copy = path + recoverySuffix;
    struct stat st;
    if (::lstat(copy.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(copy.constData());
}

mode_t creationMode(const QString &path)
{
    return path.startsWith(QLatin1String("/etc/xdg/")) ? 0644 : 0600;
}

// Somebody else's file that we may write but not give back to its owner:
// rewrite it in place, with a recovery copy of the old contents next to it
// until the new contents are complete. Readers take the recovery copy while
// it exists, and the next write starts from it, so whatever happens the
// file (or its copy) holds the whole old or the whole new contents.
bool writeInPlace(const QString &path, const QByteArray &native, const QByteArray &contents)
{
    const int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0)
        return warnWriteFailed(path);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return warnWriteFailed(path);
    }
    if (exceedsFileSizeLimit(qMax<qint64>(contents.size(), st.st_size))) {
        ::close(fd);
        return warnWriteFailed(path); // before the kernel cuts the write short
    }

    // A recovery copy left by an interrupted write is the file's real
    // contents (the file itself may be torn): keep it until this write is
    // complete.
    const QByteArray copyPath = native + recoverySuffix;
    QByteArray old;
    const bool haveCopy = !VelConfigSave::recoveryCopy(QFile::decodeName(native)).isEmpty();
    if (!haveCopy) {
        QByteArray temporary;
        int copy = -1;
        if (readAll(fd, st.st_size, &old))
            copy = writeTemporary(native, old, &temporary);
        if (copy < 0) {
            ::close(fd);
            qCWarning(lcVelConfigCore) << "Couldn't write" << path
                                       << ". No room for a recovery copy of its contents next to it.";
            return false;
        }
        ::close(copy);
        if (::rename(temporary.constData(), copyPath.constData()) != 0) {
            ::unlink(temporary.constData());
            ::close(fd);
            return warnWriteFailed(path);
        }
        // The copy's name must reach the disk before the file is overwritten.
        const int directory = ::open(directoryOf(native).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory >= 0) {
            ::fsync(directory);
            ::close(directory);
        }
    }

    const qint64 oldSize = st.st_size;
    if (!reserveSpace(fd, oldSize, contents.size() - oldSize)) {
        ::close(fd);
        if (!haveCopy)
            ::unlink(copyPath.constData());
        return warnWriteFailed(path);
    }
    const bool written = writeAllAt(fd, contents, 0) && ::ftruncate(fd, contents.size()) == 0 && ::fdatasync(fd) == 0;
    if (!written) {
        // Put the old contents back (their space is still reserved); the
        // recovery copy stays if even that fails.
        if (!haveCopy && writeAllAt(fd, old, 0) && ::ftruncate(fd, old.size()) == 0 && ::fdatasync(fd) == 0)
            ::unlink(copyPath.constData());
        ::close(fd);
        return warnWriteFailed(path);
    }
    ::close(fd);
    ::unlink(copyPath.constData());
    removeLeftovers(native);
    return true;
}

// Writes contents to a temporary file next to path and renames it over
// path. The temporary file gets the old file's owner, group and mode
// before the rename; inPlace is set, with nothing changed, when the old
// owner cannot be given (the caller then writes the file at *target, the
// path with links resolved, in place: contents are not written then).
bool writeAtomically(const QString &path, NewContents &contents, bool *inPlace, QByteArray *target)
{
    *inPlace = false;
    QByteArray &native = *target;
    native = nativePath(path);
    struct stat st;
    bool existed = ::lstat(native.constData(), &st) == 0;
    if (existed && S_ISLNK(st.st_mode)) {
        // A link that may be followed (checked before the lock was taken):
        // the target is what gets replaced, the link stays.
        char resolved[PATH_MAX];
        if (::realpath(native.constData(), resolved)) {
            native = resolved;
        } else {
            // A dangling link: the file is made where it points.
            QByteArray target(PATH_MAX, '\0');
            const ssize_t n = ::readlink(native.constData(), target.data(), target.size());
            if (n <= 0)
                return warnWriteFailed(path);
            target.truncate(n);
            native = target.startsWith('/') ? target : directoryOf(native) + '/' + target;
        }
        existed = ::lstat(native.constData(), &st) == 0;
    }
    if (existed && !S_ISREG(st.st_mode))
        return warnWriteFailed(path);
    const bool foreign = existed && st.st_uid != ::geteuid();
    const mode_t mode = existed ? (st.st_mode & 07777) : creationMode(path);

    const auto removeFile = [&] {
        // Nothing left: a private file is removed rather than kept empty.
        if (existed && ::unlink(native.constData()) != 0)
            return warnWriteFailed(path);
        removeRecoveryCopy(native);
        removeLeftovers(native);
        return true;
    };
    const qint64 knownSize = contents.knownSize();
    if (knownSize == 0 && mode == 0600 && !foreign)
        return removeFile();
    if (knownSize >= 0 && exceedsFileSizeLimit(knownSize)) {
        return warnWriteFailed(path); // before the kernel cuts the write short
    }

    QByteArray temporary;
    const int fd = createTemporary(native, &temporary);
    if (fd < 0) {
        if (foreign) {
            *inPlace = true;
            return false;
        }
        // The directory takes no new file (a file we may write in a
        // directory we may not): the save file's direct fallback.
        return writeWithSaveFile(path, contents);
    }
    const auto discard = [&] {
        ::close(fd);
        ::unlink(temporary.constData());
    };
    if (existed && ::fchown(fd, st.st_uid, st.st_gid) != 0 && (foreign || errno != EPERM)) {
        // Only root may give a file away; a group we are not in is lost
        // on our own files, as it would be with any new file.
        discard();
        if (foreign) {
            *inPlace = true;
            return false;
        }
        return warnWriteFailed(path);
    }
    qint64 size = 0;
    if (::fchmod(fd, mode) != 0 || !contents.writeTo(fd, &size)) {
        discard();
        return warnWriteFailed(path);
    }
    if (size == 0 && knownSize < 0 && mode == 0600 && !foreign) {
        // Made empty while being written.
        discard();
        return removeFile();
    }
    if (::fdatasync(fd) != 0) {
        discard();
        return warnWriteFailed(path);
    }
    ::close(fd);
    if (::rename(temporary.constData(), native.constData()) != 0) {
        ::unlink(temporary.constData());
        return warnWriteFailed(path);
    }
    removeRecoveryCopy(native);
    removeLeftovers(native);
    return true;
}
#endif

bool commitContents(const QString &path, NewContents &contents)
{
#ifdef Q_OS_UNIX
    if (!isContentUri(path)) {
        bool inPlace = false;
        QByteArray target;
        if (writeAtomically(path, contents, &inPlace, &target))
            return true;
        if (!inPlace)
            return false;
        QByteArray all;
        return contents.collect(&all) ? writeInPlace(path, target, all) : warnWriteFailed(path);
    }
#endif
    return writeWithSaveFile(path, contents);
}
} // namespace

bool VelConfigSave::commitFile(const QString &path, const QByteArray &contents)
{
    GivenContents given(contents);
    return commitContents(path, given);
}

bool VelConfigSave::commitFile(const QString &path, qint64 expectedSize, const ContentProducer &produce)
{
    ProducedContents produced(expectedSize, produce);
    return commitContents(path, produced);
}

#ifdef Q_OS_UNIX
namespace {
// Nobody but the writing user (and root) can create or replace entries of
// the directory.
bool onlyWriterCanChange(const QByteArray &directory)
{
    struct stat st;
    if (::stat(directory.constData(), &st) != 0)
        return false;
    return (st.st_uid == ::geteuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
} // namespace
#endif

bool VelConfigSave::mayFollowLinksForWriting(const QString &path)
{
#ifdef Q_OS_UNIX
    if (path.isEmpty() || isContentUri(path) || path.startsWith(QLatin1Char(':')))
        return true;
    // Resolve the path one component at a time, judging every link met on
    // the way by the rule the kernel applies in sticky directories.
    QByteArray pending = nativePath(QFileInfo(path).absoluteFilePath());
    QByteArray resolved;
    int links = 0;
    while (!pending.isEmpty()) {
        while (pending.startsWith('/'))
            pending.remove(0, 1);
        if (pending.isEmpty())
            break;
        const int slash = pending.indexOf('/');
        const QByteArray component = slash < 0 ? pending : pending.left(slash);
        pending = slash < 0 ? QByteArray() : pending.mid(slash);
        if (component == ".")
            continue;
        if (component == "..") {
            resolved.truncate(qMax(0, int(resolved.lastIndexOf('/'))));
            continue;
        }
        const QByteArray candidate = resolved + '/' + component;
        struct stat st;
        if (::lstat(candidate.constData(), &st) != 0)
            return true; // the rest does not exist yet: nothing to follow
        if (!S_ISLNK(st.st_mode)) {
            resolved = candidate;
            continue;
        }
        const QByteArray directory = resolved.isEmpty() ? QByteArrayLiteral("/") : resolved;
        if (st.st_uid != ::geteuid() && st.st_uid != 0 && !onlyWriterCanChange(directory)) {
            qCWarning(lcVelConfigCore) << "Refusing to write through the symbolic link" << QFile::decodeName(candidate)
                                       << ": it belongs to another user and lies in a directory others can write";
            return false;
        }
        if (++links > 40)
            return false;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(candidate.constData(), target.data(), target.size());
        if (n <= 0)
            return false;
        target.truncate(n);
        if (target.startsWith('/'))
            resolved.clear();
        pending = target + (pending.isEmpty() ? QByteArray() : pending);
        if (!target.startsWith('/'))
            pending.prepend('/');
    }
    return true;
#else
    Q_UNUSED(path);
    return true;
#endif
}

#ifdef Q_OS_UNIX
bool VelConfigSave::writeAllAt(int fd, const QByteArray &data, qint64 offset)
{
    return writeBytesAt(fd, data, offset);
}
#endif

QString VelConfigSave::recoveryCopy(const QString &path)
{
#ifdef Q_OS_UNIX
    if (path.isEmpty() || isContentUri(path) || path.startsWith(QLatin1Char(':')))
        return QString();
    const QByteArray copy = nativePath(path) + recoverySuffix;
    struct stat st;
    if (::lstat(copy.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    // Only a copy made by somebody who may write the file counts: one
    // planted by anybody else in a shared directory is ignored.
    struct stat file;
    if (::stat(nativePath(path).constData(), &file) != 0)
        return QString();
    const bool ownerFits = st.st_uid == 0 || st.st_uid == ::geteuid() || st.st_uid == file.st_uid
        || (file.st_mode & S_IWOTH) || ((file.st_mode & S_IWGRP) && st.st_gid == file.st_gid);
    return ownerFits ? QFile::decodeName(copy) : QString();
#else
    Q_UNUSED(path);
    return QString();
#endif
}
