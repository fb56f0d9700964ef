// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigini_p.h"

#include "iniformat_p.h"
#include "iniwriter_p.h"
#include "velconfigcore_log_p.h"
#include "velconfiglock_p.h"
#include "velconfigsave_p.h"
#include "velkiosk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
std::atomic<int> s_lockTimeout{60000};

bool isContentUri(const QString &path)
{
    return path.startsWith(QLatin1String("content://"));
}

#ifdef Q_OS_UNIX
VelConfigIniBackend::FileStamp stampOf(const struct stat &st)
{
    VelConfigIniBackend::FileStamp stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.inode = quint64(st.st_ino);
    stamp.device = quint64(st.st_dev);
    return stamp;
}
#endif

qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

// Reads a whole file. Anything but a regular file (a directory, a FIFO, a
// device) counts as unreadable and is never opened for reading, so a FIFO
// can not block us. Returns false when the file exists but cannot be read;
// *exists tells whether there was anything at the path. With stamp, the
// identity of the file as it was just before its bytes were read is
// stored there (stamp->exists stays false where there is none to take).
bool readWholeFile(const QString &path, QByteArray *contents, bool *exists,
                   VelConfigIniBackend::FileStamp *stamp = nullptr)
{
    *exists = false;
#ifdef Q_OS_UNIX
    if (!path.startsWith(QLatin1Char(':')) && !isContentUri(path)) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st;
        if (::stat(native.constData(), &st) != 0)
            return true; // missing (or a dangling link): not an error
        *exists = true;
        if (!S_ISREG(st.st_mode))
            return false;
        // O_NONBLOCK: the path may have been swapped for a FIFO meanwhile.
        const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return false;
        }
        if (stamp)
            *stamp = stampOf(st);
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return false;
        }
        *contents = file.readAll();
        return file.error() == QFileDevice::NoError;
    }
#endif
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    *exists = true;
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *contents = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

VelConfigIniBackend::VelConfigIniBackend() = default;

VelConfigIniBackend::~VelConfigIniBackend()
{
    if (m_lockFile)
        unlock();
}

void VelConfigIniBackend::setLockTimeout(int milliseconds)
{
    s_lockTimeout = milliseconds;
}

int VelConfigIniBackend::lockTimeout()
{
    return s_lockTimeout;
}

void VelConfigIniBackend::setFilePath(const QString &path, const QString &givenPath)
{
    m_image.reset(); // a picture of the file at the old path
    m_givenPath = givenPath.isEmpty() ? path : givenPath;
    if (path.isEmpty()) {
        m_filePath.clear();
        return;
    }
    const QFileInfo info(path);
    if (info.exists()) {
        const QString canonical = info.canonicalFilePath();
        m_filePath = canonical.isEmpty() ? path : canonical;
        return;
    }
    const QFileInfo dir(info.absolutePath());
    if (dir.exists() && dir.isDir()) {
        const QString canonicalDir = dir.canonicalFilePath();
        if (!canonicalDir.isEmpty()) {
            m_filePath = canonicalDir + QLatin1Char('/') + info.fileName();
            return;
        }
    }
    m_filePath = path;
}

QString VelConfigIniBackend::filePath() const
{
    return m_filePath;
}

bool VelConfigIniBackend::isWritable() const
{
    if (m_filePath.isEmpty())
        return false;
    QFileInfo info(m_filePath);
    if (info.exists())
        return info.isFile() && info.isWritable();
    // The deepest existing ancestor decides whether the file can be made.
    QString dir = info.absolutePath();
    for (;;) {
        const QFileInfo dirInfo(dir);
        if (dirInfo.exists())
            return dirInfo.isDir() && dirInfo.isWritable();
        const QString parent = QFileInfo(dir).absolutePath();
        if (parent == dir)
            return false;
        dir = parent;
    }
}

VelConfigBase::AccessMode VelConfigIniBackend::accessMode() const
{
    if (m_filePath.isEmpty())
        return VelConfigBase::NoAccess;
    return isWritable() ? VelConfigBase::ReadWrite : VelConfigBase::ReadOnly;
}

void VelConfigIniBackend::createEnclosing()
{
    if (m_filePath.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
}

QString VelConfigIniBackend::lockFilePath() const
{
    if (isContentUri(m_filePath)) {
        // No file can be created next to a document URI.
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')
            + QFileInfo(m_filePath).fileName() + QLatin1String(".lock");
    }
    return m_filePath + QLatin1String(".lock");
}

bool VelConfigIniBackend::lock()
{
    // Bounded waits: a lock that never comes free (a lock path that cannot
    // be created or removed, a holder that hangs) makes sync() fail instead
    // of hanging the program. The lock file's own stale detection takes
    // over locks of dead processes, and of live ones after its stale time,
    // well within the default timeout.
    const int timeout = s_lockTimeout;
    if (!mayWrite())
        return false;
    if (!m_mutex.tryLock(timeout))
        return false;
    if (!m_lockFile)
        m_lockFile = std::make_unique<VelConfigLockFile>(lockFilePath());
    if (!m_lockFile->tryLock(timeout)) {
        if (m_lockFile->timedOut())
            qCWarning(lcVelConfigCore).nospace()
                << "Gave up waiting for the lock file " << m_lockFile->path() << " after " << timeout
                << " ms; it is held by " << qPrintable(m_lockFile->holder());
        else
            qCWarning(lcVelConfigCore).nospace()
                << "Couldn't take the lock file " << m_lockFile->path() << ": " << qPrintable(m_lockFile->failure());
        m_lockFile.reset();
        m_mutex.unlock();
        return false;
    }
    return true;
}

void VelConfigIniBackend::unlock()
{
    Q_ASSERT(m_lockFile);
    if (!m_lockFile)
        return;
    m_lockFile->unlock();
    m_lockFile.reset();
    m_mutex.unlock();
}

bool VelConfigIniBackend::mayWrite() const
{
    // The path as given may go through links that setFilePath resolved.
    return VelConfigSave::mayFollowLinksForWriting(m_givenPath) && VelConfigSave::mayFollowLinksForWriting(m_filePath)
        && VelConfigSave::mayFollowLinksForWriting(lockFilePath());
}

bool VelConfigIniBackend::isLocked() const
{
    return m_lockFile && m_lockFile->isLocked();
}

namespace {
VelConfigIni::IniParseContext parseContext(const QByteArray &locale, VelConfigIni::ParseOptions options, bool merging)
{
    VelConfigIni::IniParseContext context;
    context.locale = locale;
    context.options = options;
    context.merging = merging;
    context.ignoreImmutableMarkers = orvo_kiosk_exception;
    return context;
}
} // namespace

bool VelConfigIniBackend::readContents(QByteArray *contents, VelConfigIni::ParseInfo *result) const
{
    *result = VelConfigIni::ParseOk;
    if (m_filePath.isEmpty())
        return false;
    // An interrupted in-place write leaves the old contents in a recovery
    // copy, which stands for the file until a write completes.
    const QString recovery = VelConfigSave::recoveryCopy(m_filePath);
    bool exists = false;
    if (!readWholeFile(recovery.isEmpty() ? m_filePath : recovery, contents, &exists)) {
        *result = VelConfigIni::ParseOpenError;
        return false;
    }
    return exists;
}

VelConfigIni::ParseInfo VelConfigIniBackend::parseConfig(const QByteArray &locale, EntryMap &map,
                                                         VelConfigIni::ParseOptions options, bool merging)
{
    QByteArray contents;
    VelConfigIni::ParseInfo result;
    if (!readContents(&contents, &result))
        return result;
    return VelConfigIni::parseIniData(contents, m_filePath, map, parseContext(locale, options, merging));
}

VelConfigIni::ParseInfo VelConfigIniBackend::parseOwnFile(const QByteArray &locale, EntryMap &map,
                                                          VelConfigIni::ParseOptions options)
{
    m_image.reset();
    if (m_filePath.isEmpty())
        return VelConfigIni::ParseOk;
    // A recovery copy stands for a torn file: no picture of either.
    if (!VelConfigSave::recoveryCopy(m_filePath).isEmpty())
        return parseConfig(locale, map, options);
    auto image = std::make_unique<Image>();
    image->locale = locale;
    image->options = options;
    image->ignoreImmutableMarkers = orvo_kiosk_exception;
    image->readAtNs = nowNs();
    QByteArray contents;
    bool exists = false;
    if (!readWholeFile(m_filePath, &contents, &exists, &image->stamp))
        return VelConfigIni::ParseOpenError;
    if (!exists) {
        // Nothing to read is a picture too: a file made meanwhile shows in
        // its stamp.
        image->stamp = fileStamp(m_filePath);
        if (!image->stamp.exists) {
            image->image.complete = true;
            image->image.records.groups = {VelConfigIni::defaultGroupName()};
            image->image.records.headerStart = {0, 0};
            m_image = std::move(image);
        }
        return VelConfigIni::ParseOk;
    }
    VelConfigIni::IniParseContext context = parseContext(locale, options, false);
    context.ignoreImmutableMarkers = image->ignoreImmutableMarkers; // as the picture records it
    const bool stamped = image->stamp.exists;
    const VelConfigIni::ParseInfo info = VelConfigIni::parseIniData(contents, m_filePath, map, context, &image->image);
    if (info == VelConfigIni::ParseOk && stamped && image->image.complete)
        m_image = std::move(image);
    return info;
}

bool VelConfigIniBackend::takeImage(const QByteArray &locale, VelConfigIni::ParseOptions options,
                                    VelConfigIni::IniFileRecords &file)
{
    if (!m_image)
        return false;
    const Image &image = *m_image;
    // The picture stands for the file only while the file is the one it was
    // made from, and only when the file's times can tell: a file changed
    // within the file system's timestamp granularity after it was last
    // written can show the same times.
    if (image.locale != locale || image.options != options || image.ignoreImmutableMarkers != orvo_kiosk_exception)
        return false;
    if (image.stamp != fileStamp(m_filePath) || !VelConfigSave::recoveryCopy(m_filePath).isEmpty())
        return false;
    if (image.stamp.exists && image.stamp.mtimeNs + timestampGranularityNs > image.readAtNs)
        return false;
    // This sync replaces the file: the picture is used up.
    m_image->image.takeRecords(file);
    m_image.reset();
    return true;
}

VelConfigIni::ParseInfo VelConfigIniBackend::readRecords(const QByteArray &locale, VelConfigIni::ParseOptions options,
                                                         VelConfigIni::IniFileRecords &file)
{
    file = VelConfigIni::IniFileRecords();
    file.groups = {VelConfigIni::defaultGroupName()};
    file.headerStart = {0, 0};
    QByteArray contents;
    VelConfigIni::ParseInfo result;
    if (!readContents(&contents, &result))
        return result;
    return VelConfigIni::readIniRecords(contents, m_filePath, parseContext(locale, options, true), file);
}

bool VelConfigIniBackend::writeConfig(const QByteArray &locale, EntryMap &map, WriteOptions options)
{
    const bool writeGlobal = options.testFlag(WriteGlobal);

    // Re-read under the lock: another process may have written the file
    // since we parsed it, and its entries must survive our sync. (Unless
    // the file is still exactly the one this backend read: then the picture
    // of it kept from that read stands in.) The file's records are merged
    // with ours as they are written out, without a map of the file.
    VelConfigIni::IniFileRecords file;
    VelConfigIni::ParseOptions parseOptions = VelConfigIni::ParseExpansions;
    if (writeGlobal)
        parseOptions |= VelConfigIni::ParseGlobal;
    if (!takeImage(locale, parseOptions, file) && readRecords(locale, parseOptions, file) != VelConfigIni::ParseOk)
        return false;

    // Records whose dirty mark goes once the file is committed (until then
    // a failure keeps every change pending for the next sync), and the
    // records merged into the file, in one walk of the map.
    std::vector<EntryMap::iterator> written;
    VelConfigIni::MergeRecords merged;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->second.dirty && it->second.global == writeGlobal)
            written.push_back(it);
        if (VelConfigIni::isMergedRecord(it->first, it->second, writeGlobal))
            merged.push_back(it);
    }

    // The file is about to change: what was read of it no longer stands in.
    m_image.reset();
    if (!mayWrite())
        return false;
    // The merged contents go into the new file piece by piece as they are
    // made, without a buffer the size of the file.
    const auto produce = [&](const VelConfigSave::ContentSink &sink) {
        return VelConfigIni::writeMergedEntries(sink, locale, file, map, writeGlobal, merged);
    };
    if (!VelConfigSave::commitFile(m_filePath, file.buffer.size(), produce))
        return false;
    for (auto it : written)
        it->second.dirty = false;
    return true;
}

VelConfigIniBackend::FileStamp VelConfigIniBackend::fileStamp(const QString &path)
{
    FileStamp stamp;
#ifdef Q_OS_UNIX
    if (!path.startsWith(QLatin1Char(':'))) {
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return stamp;
        return stampOf(st);
    }
#endif
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.mtimeNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    return stamp;
}
