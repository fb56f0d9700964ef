// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGLOCK_P_H
#define VELCONFIGLOCK_P_H

#include <QString>

#include <memory>

class QLockFile;

// The cross-process lock of one configuration file: a lock file that
// exists while a writer holds it. Other processes and other threads of
// this process are kept out alike; stale lock files of dead processes are
// taken over.
class VelConfigLockFile
{
public:
    explicit VelConfigLockFile(const QString &path);
    ~VelConfigLockFile(); // releases the lock if held

    // Waits at most timeout ms for the lock.
    bool tryLock(int timeout);
    void unlock();
    bool isLocked() const;
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lockFile;
    Q_DISABLE_COPY(VelConfigLockFile)
};

#endif
