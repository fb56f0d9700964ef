// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfiglock_p.h"

#include <QLockFile>

VelConfigLockFile::VelConfigLockFile(const QString &path)
    : m_path(path),
      m_lockFile(std::make_unique<QLockFile>(path))
{ }

VelConfigLockFile::~VelConfigLockFile() = default;

bool VelConfigLockFile::tryLock(int timeout)
{
    return m_lockFile->tryLock(timeout);
}

void VelConfigLockFile::unlock()
{
    m_lockFile->unlock();
}

bool VelConfigLockFile::isLocked() const
{
    return m_lockFile->isLocked();
}
