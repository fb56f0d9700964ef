// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGSAVE_P_H
#define VELCONFIGSAVE_P_H

#include <QByteArray>
#include <QString>

namespace VelConfigSave {
// Replaces the file at path by contents, so that readers and a crash see
// either the old or the new contents. A missing file is created with the
// creation permissions (0600, 0644 under /etc/xdg/); an existing file keeps
// its permissions. A private file (0600) whose new contents are empty is
// removed instead. Returns false, with the old file in place, on failure.
bool commitFile(const QString &path, const QByteArray &contents);
} // namespace VelConfigSave

#endif
