// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfiglock_p.h"

#include "velconfigsave_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

// A lock file younger than this may still be filling in (a writer that
// creates the file before writing its name into it); an older one that
// nobody holds is stale.
constexpr qint64 momentMs = 1000;

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// The program's name as QLockFile's stale check derives it from a pid.
QByteArray processName()
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    QByteArray path(buffer, int(n));
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray lockFileContents()
{
    // Everything but the process id (a forked child has its own) is the
    // same for the whole life of the process.
    static const QByteArray rest = []() -> QByteArray {
        QByteArray text = processName();
        text += '\n';
        text += QSysInfo::machineHostName().toUtf8();
        text += '\n';
        text += QSysInfo::machineUniqueId();
        text += '\n';
        text += QSysInfo::bootUniqueId();
        text += '\n';
        return text;
    }();
    return QByteArray::number(qint64(::getpid())) + '\n' + rest;
}

struct LockInfo
{
    bool readable = false;
    qint64 pid = 0;
    QByteArray name;
    QByteArray host;
    bool thisBoot = true; // false when it names another boot of this machine
};

LockInfo parseLockFile(const QByteArray &contents)
{
    LockInfo info;
    const QList<QByteArray> lines = contents.split('\n');
    if (lines.size() < 3)
        return info;
    bool ok = false;
    info.pid = lines.at(0).toLongLong(&ok);
    if (!ok || info.pid <= 0)
        return info;
    info.readable = true;
    info.name = lines.at(1);
    info.host = lines.at(2);
    if (lines.size() >= 5 && lines.at(3) == QSysInfo::machineUniqueId() && !lines.at(4).isEmpty())
        info.thisBoot = lines.at(4) == QSysInfo::bootUniqueId();
    return info;
}

bool onThisHost(const LockInfo &info)
{
    return info.host.isEmpty() || info.host == QSysInfo::machineHostName().toUtf8();
}

bool processExists(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString describe(const LockInfo &info)
{
    if (!info.readable)
        return QStringLiteral("nobody (the lock file is empty or unreadable)");
    QString text = QStringLiteral("process %1").arg(info.pid);
    if (!info.name.isEmpty())
        text += QStringLiteral(" (%1)").arg(QString::fromUtf8(info.name));
    if (!info.host.isEmpty())
        text += QStringLiteral(" on %1").arg(QString::fromUtf8(info.host));
    return text;
}

QByteArray readFd(int fd)
{
    QByteArray contents(512, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, contents.data(), contents.size(), 0);
    contents.resize(n > 0 ? int(n) : 0);
    return contents;
}

bool writeFd(int fd, const QByteArray &data)
{
    return ::ftruncate(fd, 0) == 0 && VelConfigSave::writeAllAt(fd, data, 0);
}

int setKernelLock(int fd, int command, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // the whole file
    return ::fcntl(fd, command, &lock);
}

// The kernel lock type an open file allows: a write lock needs a file
// opened for writing; a waiter that may only read the lock file still
// queues behind its holder with a read lock.
short lockTypeFor(int fd)
{
    return (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
}

// Waits for the kernel lock on fd, in the kernel's queue of waiters, for at
// most timeout ms. A blocking lock request cannot time out by itself and a
// library must not take signals for itself, so a helper thread makes the
// request on its own descriptor of the same open file (the lock belongs to
// the open file, not to the descriptor) while the caller waits with a
// timeout. A helper whose caller gave up stays queued until the lock comes
// free, then lets it go at once.
struct LockRequest
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    bool granted = false;
};

std::atomic<int> s_abandonedRequests{0};
constexpr int maxAbandonedRequests = 16;

bool waitForKernelLock(int fd, short type, int timeout)
{
    if (setKernelLock(fd, F_OFD_SETLK, type) == 0)
        return true;
    if (errno != EAGAIN && errno != EACCES)
        return false;
    if (timeout <= 0)
        return false;

    const QDeadlineTimer deadline(timeout);
    if (s_abandonedRequests.load() >= maxAbandonedRequests) {
        // Too many helpers already queue behind holders that never let go:
        // poll rather than add more.
        while (!deadline.hasExpired()) {
            QThread::msleep(qMin<qint64>(20, deadline.remainingTime()));
            if (setKernelLock(fd, F_OFD_SETLK, type) == 0)
                return true;
        }
        return false;
    }
    const int helperFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (helperFd < 0)
        return false;
    auto request = std::make_shared<LockRequest>();
    std::thread([request, helperFd, type] {
        int result;
        do {
            result = setKernelLock(helperFd, F_OFD_SETLKW, type);
        } while (result != 0 && errno == EINTR);
        bool abandoned;
        {
            std::lock_guard<std::mutex> locker(request->mutex);
            request->finished = true;
            request->granted = result == 0;
            abandoned = request->abandoned;
        }
        if (abandoned) {
            // Its caller gave up and closed its descriptor: closing this one
            // releases the lock just granted.
            ::close(helperFd);
            --s_abandonedRequests;
            return;
        }
        request->done.notify_one();
        ::close(helperFd);
    }).detach();

    std::unique_lock<std::mutex> locker(request->mutex);
    const bool finished = request->done.wait_for(locker, std::chrono::milliseconds(deadline.remainingTime()),
                                                 [&] { return request->finished; });
    if (!finished) {
        request->abandoned = true;
        ++s_abandonedRequests;
        return false;
    }
    return request->granted;
}

} // namespace

VelConfigLockFile::VelConfigLockFile(const QString &path)
    : m_path(path)
{ }

VelConfigLockFile::~VelConfigLockFile()
{
    unlock();
}

// Creates the lock file already holding our name and the kernel lock: the
// file is made without a name (or under a temporary one) and linked into
// place, so nobody ever sees it empty. Returns false when the lock file exists (or, with
// *failed set, cannot be made at all).
bool VelConfigLockFile::createLocked(bool *failed)
{
    *failed = false;
    const QByteArray native = nativePath(m_path);
    int fd = -1;
#ifdef O_TMPFILE
    // Best made without a name at all, so that a writer killed on the way
    // leaves nothing behind.
    const int slash = native.lastIndexOf('/');
    const QByteArray directory = slash < 0 ? QByteArrayLiteral(".")
        : slash == 0                       ? QByteArrayLiteral("/")
                                           : native.left(slash);
    fd = ::open(directory.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // Owner-only whatever the umask.
        if (::fchmod(fd, 0600) != 0 || setKernelLock(fd, F_OFD_SETLK, F_WRLCK) != 0
            || !writeFd(fd, lockFileContents())) {
            ::close(fd);
            *failed = true;
            return false;
        }
        const QByteArray anonymous = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, anonymous.constData(), AT_FDCWD, native.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_fd = fd;
            return true;
        }
        const int linkError = errno;
        ::close(fd);
        if (linkError == EEXIST)
            return false;
        // No /proc, or a file system that cannot link: by name below.
    }
#endif
    QByteArray temporary = native + ".new-XXXXXX";
    // Owner-only whatever the umask.
    fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0) {
        if (setKernelLock(fd, F_OFD_SETLK, F_WRLCK) != 0 || !writeFd(fd, lockFileContents())) {
            ::close(fd);
            ::unlink(temporary.constData());
            *failed = true;
            return false;
        }
        const int linked = ::link(temporary.constData(), native.constData());
        const int linkError = errno;
        ::unlink(temporary.constData());
        if (linked == 0) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
        if (linkError == EEXIST)
            return false;
        if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != ENOSYS) {
            *failed = true;
            return false;
        }
    }
    // A file system without hard links (or a directory where only the lock
    // file itself may be made): create it in place.
    fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *failed = errno != EEXIST;
        return false;
    }
    ::fchmod(fd, 0600);
    if (setKernelLock(fd, F_OFD_SETLK, F_WRLCK) != 0 || !writeFd(fd, lockFileContents())) {
        // Somebody opened it first and holds it; it is theirs to judge.
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool VelConfigLockFile::tryLock(int timeout)
{
    if (m_fd >= 0)
        return true;
    m_holder.clear();
    m_failure.clear();
    m_timedOut = false;
    const QDeadlineTimer deadline(qMax(0, timeout));
    const QByteArray native = nativePath(m_path);
    QDeadlineTimer liveButUnlocked(QDeadlineTimer::Forever);
    for (;;) {
        bool failed = false;
        if (createLocked(&failed))
            return true;
        if (failed) {
            m_failure = QStringLiteral("it cannot be created");
            m_holder = QStringLiteral("nobody (the lock file cannot be created)");
            return false;
        }

        // Somebody's lock file is in place: queue for its kernel lock.
        int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                continue; // released meanwhile
            m_failure = QStringLiteral("it cannot be opened (%1)").arg(qt_error_string(errno));
            m_holder = QStringLiteral("nobody (the lock file cannot be opened)");
            return false;
        }
        const short type = lockTypeFor(fd);
        const int remaining = deadline.isForever() ? INT_MAX : int(deadline.remainingTime());
        if (!waitForKernelLock(fd, type, remaining)) {
            m_timedOut = true;
            m_holder = describe(parseLockFile(readFd(fd)));
            ::close(fd);
            return false;
        }

        // Nobody holds this file any more. If its holder removed it (or
        // another waiter replaced it), start over with the new one.
        struct stat held;
        struct stat current;
        if (::fstat(fd, &held) != 0 || held.st_nlink == 0 || ::lstat(native.constData(), &current) != 0
            || current.st_ino != held.st_ino || current.st_dev != held.st_dev) {
            ::close(fd);
            continue;
        }
        const LockInfo info = parseLockFile(readFd(fd));
        const qint64 ageMs = (QDateTime::currentMSecsSinceEpoch()
                              - (qint64(held.st_mtim.tv_sec) * 1000 + held.st_mtim.tv_nsec / 1000000));
        bool stale;
        if (!info.readable) {
            // Being filled in by a writer that creates the file first, or
            // left empty by a crash or a power loss.
            stale = ageMs > momentMs || ageMs < -momentMs;
        } else if (!onThisHost(info)) {
            // No way to ask about the process; with the kernel lock free
            // (locks reach across a network file system) nobody holds it.
            stale = ageMs > momentMs || ageMs < -momentMs;
        } else if (!info.thisBoot || !processExists(info.pid)) {
            stale = true;
        } else {
            // A live process that holds no kernel lock: a writer between
            // releasing and removing the file, or a dead one's reused pid.
            if (liveButUnlocked.isForever())
                liveButUnlocked = QDeadlineTimer(momentMs);
            stale = liveButUnlocked.hasExpired();
        }
        if (stale && type == F_WRLCK && writeFd(fd, lockFileContents())) {
            // Take it over: the kernel lock is ours, and now the name too.
            m_fd = fd;
            return true;
        }
        ::close(fd);
        if (deadline.hasExpired()) {
            m_timedOut = true;
            m_holder = describe(info);
            return false;
        }
        QThread::msleep(5);
    }
}

void VelConfigLockFile::unlock()
{
    if (m_fd < 0)
        return;
    // Remove the file while still holding the kernel lock, so that the
    // waiters it wakes see that it is gone and nobody removes a successor.
    const QByteArray native = nativePath(m_path);
    struct stat held;
    struct stat current;
    if (::fstat(m_fd, &held) == 0 && ::lstat(native.constData(), &current) == 0 && current.st_ino == held.st_ino
        && current.st_dev == held.st_dev)
        ::unlink(native.constData());
    ::close(m_fd);
    m_fd = -1;
}

bool VelConfigLockFile::isLocked() const
{
    return m_fd >= 0;
}

#else

VelConfigLockFile::VelConfigLockFile(const QString &path)
    : m_path(path),
      m_lockFile(std::make_unique<QLockFile>(path))
{ }

VelConfigLockFile::~VelConfigLockFile() = default;

bool VelConfigLockFile::tryLock(int timeout)
{
    m_timedOut = false;
    if (m_lockFile->tryLock(timeout))
        return true;
    m_timedOut = m_lockFile->error() == QLockFile::LockFailedError;
    if (!m_timedOut)
        m_failure = QStringLiteral("it cannot be created or opened");
    qint64 pid = 0;
    QString host;
    QString name;
    m_holder = m_lockFile->getLockInfo(&pid, &host, &name)
        ? QStringLiteral("process %1 (%2) on %3").arg(pid).arg(name, host)
        : QStringLiteral("nobody (the lock file is empty or unreadable)");
    return false;
}

void VelConfigLockFile::unlock()
{
    m_lockFile->unlock();
}

bool VelConfigLockFile::isLocked() const
{
    return m_lockFile->isLocked();
}

#endif
