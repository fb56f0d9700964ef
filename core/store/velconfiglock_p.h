// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGLOCK_P_H
#define VELCONFIGLOCK_P_H

#include "velconfigcore_export_p.h"

#include <QString>

#include <memory>

class QLockFile;

// The cross-process lock of one configuration file: a lock file that
// exists while a writer holds it, named after the file with ".lock"
// appended, holding the holder's process id, program name and host, one a
// line (the layout QLockFile writes, so that writers using it and writers
// using this class keep each other out).
//
// On Unix the holder also keeps a kernel lock (an open file description
// lock) on the file, and waiters sleep in the kernel on that lock: they
// wake the moment it is released instead of polling, and no fsync is
// needed. A lock file nobody holds a kernel lock on is stale when it is
// empty or unreadable and older than a moment, or names a process that no
// longer exists; it is taken over at once.
class VELCONFIGCORE_EXPORT VelConfigLockFile
{
public:
    explicit VelConfigLockFile(const QString &path);
    ~VelConfigLockFile(); // releases the lock if held

    // Waits at most timeout ms for the lock.
    bool tryLock(int timeout);
    void unlock();
    bool isLocked() const;
    QString path() const { return m_path; }

    // Who held the lock when tryLock() last gave up, for messages: "process
    // 123 (velconfig) on host", or a description of an unreadable file.
    QString holder() const { return m_holder; }
    // Whether tryLock() last gave up because the timeout ran out while
    // somebody held the lock (rather than at once, on a lock file that
    // cannot be created or opened).
    bool timedOut() const { return m_timedOut; }
    // Why tryLock() last failed at once, when it did not time out.
    QString failure() const { return m_failure; }

private:
    QString m_path;
    QString m_holder;
    bool m_timedOut = false;
    QString m_failure;
#ifdef Q_OS_UNIX
    bool createLocked(bool *failed);
    int m_fd = -1;
#else
    std::unique_ptr<QLockFile> m_lockFile;
#endif
    Q_DISABLE_COPY(VelConfigLockFile)
};

#endif
