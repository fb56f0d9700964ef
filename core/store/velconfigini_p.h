// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGINI_P_H
#define VELCONFIGINI_P_H

#include "entrymap_p.h"
#include "iniparser_p.h"
#include "velconfigbase.h"
#include "velconfigcore_export_p.h"

#include <QByteArray>
#include <QFlags>
#include <QMutex>
#include <QString>

#include <memory>

class VelConfigLockFile;

// The file side of one configuration file: reads it into a map, merges and
// writes changes back, and serialises writers through a lock file named
// after the file with ".lock" appended.
class VELCONFIGCORE_TESTS_EXPORT VelConfigIniBackend
{
public:
    enum WriteOption {
        WriteGlobal = 0x1, // write the global records (to the global file)
    };
    Q_DECLARE_FLAGS(WriteOptions, WriteOption)

    VelConfigIniBackend();
    ~VelConfigIniBackend();

    // Reads the file into map. A missing file (or no path) is ParseOk; an
    // existing file that is not a readable regular file is ParseOpenError.
    VelConfigIni::ParseInfo parseConfig(const QByteArray &locale, EntryMap &map, VelConfigIni::ParseOptions options,
                                        bool merging = false);

    // Reads the configuration's own file into map, as parseConfig() does,
    // and keeps a picture of the file with the file's identity, so that a
    // sync while the file is unchanged need not read it again.
    VelConfigIni::ParseInfo parseOwnFile(const QByteArray &locale, EntryMap &map, VelConfigIni::ParseOptions options);

    // Reads the file's records as the writer merges them (lines of other
    // locales kept as raw keys), without storing them in a map.
    VelConfigIni::ParseInfo readRecords(const QByteArray &locale, VelConfigIni::ParseOptions options,
                                        VelConfigIni::IniFileRecords &file);

    // Re-reads the file, merges the records of map that must be written
    // (dirty ones and group markers, of the globality WriteGlobal asks for)
    // and replaces the file. Dirty marks of map are cleared only once the
    // file has been written; on failure map is left untouched.
    bool writeConfig(const QByteArray &locale, EntryMap &map, WriteOptions options);

    // Sets the path: canonical if the file exists, else with its directory
    // made canonical when that exists, else unchanged.
    // givenPath: the path as the program gave it, when it may differ (the
    // symbolic links on its way are judged before writing).
    void setFilePath(const QString &path, const QString &givenPath = QString());
    QString filePath() const;

    // NoAccess without a path, ReadWrite when the file (or, when it does not
    // exist, its deepest existing ancestor directory) is writable.
    VelConfigBase::AccessMode accessMode() const;
    bool isWritable() const;

    // Creates the missing directories of the file's directory.
    void createEnclosing();

    // Blocks while another process or thread holds the lock; stale lock
    // files of dead processes are taken over.
    bool lock();
    void unlock(); // only while locked
    // Longest wait of lock() for the mutex and for the lock file, in ms.
    static void setLockTimeout(int milliseconds);
    static int lockTimeout();
    bool isLocked() const;
    QString lockFilePath() const;

    // What identifies one state of a file on disk, so a cached parse can
    // tell that the file was rewritten (even within the timestamp
    // granularity of the file system).
    struct FileStamp
    {
        bool exists = false;
        qint64 size = -1;
        qint64 mtimeNs = 0;
        qint64 ctimeNs = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const FileStamp &other) const
        {
            return exists == other.exists && size == other.size && mtimeNs == other.mtimeNs && ctimeNs == other.ctimeNs
                && inode == other.inode && device == other.device;
        }
        bool operator!=(const FileStamp &other) const { return !(*this == other); }
    };
    static FileStamp fileStamp(const QString &path);

    // Modification times are only as fine as the file system keeps them: a
    // file rewritten within that granularity after a read can look
    // unchanged, so a read made that close to a file's time is not trusted.
    static constexpr qint64 timestampGranularityNs = qint64(2) * 1000000000;

private:
    // The records of the file as last read by parseOwnFile() and the file's
    // identity then; dropped when the file is written.
    struct Image
    {
        VelConfigIni::IniFileImage image;
        FileStamp stamp;
        qint64 readAtNs = 0;
        QByteArray locale;
        VelConfigIni::ParseOptions options;
        bool ignoreImmutableMarkers = false;
    };
    // Reads the file's bytes, or those of the recovery copy that stands for
    // it. False when there is nothing to parse; *result then tells why
    // (ParseOk: no path or no file; ParseOpenError: it cannot be read).
    bool readContents(QByteArray *contents, VelConfigIni::ParseInfo *result) const;
    // Hands the kept records over to file when they still stand for the
    // file (same identity, old enough to tell, read the same way).
    bool takeImage(const QByteArray &locale, VelConfigIni::ParseOptions options, VelConfigIni::IniFileRecords &file);

    // Whether the links on the way to the file and its lock may be
    // followed for writing (warns when not).
    bool mayWrite() const;

    QString m_givenPath;
    QString m_filePath;
    std::unique_ptr<Image> m_image;
    std::unique_ptr<VelConfigLockFile> m_lockFile;
    QMutex m_mutex;
    Q_DISABLE_COPY(VelConfigIniBackend)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VelConfigIniBackend::WriteOptions)

#endif
