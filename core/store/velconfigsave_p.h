// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGSAVE_P_H
#define VELCONFIGSAVE_P_H

#include "velconfigcore_export_p.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace VelConfigSave {
// Replaces the file at path by contents, so that a reader sees, and any
// failure (a full disk, a file size limit, a kill at any moment) leaves,
// either the whole old or the whole new contents.
//
// A missing file is created with the creation permissions (0600, 0644
// under /etc/xdg/); an existing file keeps its owner, group and mode. The
// new contents go to a temporary file next to the target that replaces it
// by a rename; a file owned by another user gets that user's ownership
// before the rename where the process may give it (as root). Where it may
// not, the file is rewritten in place, with its space reserved first and a
// recovery copy of the old contents next to it until the new contents are
// complete (readers take the recovery copy while it exists). A private
// file (0600) whose new contents are empty is removed instead.
//
// Returns false, with the old contents in place, on failure. Must be
// called with the file's lock held: leftover temporary files of earlier,
// killed writers are removed after a successful commit.
bool commitFile(const QString &path, const QByteArray &contents);

// Takes the new contents piece by piece, in order; false when a piece could
// not be written.
using ContentSink = std::function<bool(QByteArrayView piece)>;
// Hands the whole new contents to the sink (and returns what the sink last
// returned, or false when it gave up).
using ContentProducer = std::function<bool(const ContentSink &sink)>;

// The same with the contents made while they are written: produce is
// called once, and its pieces go straight into the temporary file where
// that is the way the file is replaced (otherwise they are collected
// first). expectedSize is what the contents will probably take, for
// reserving the space.
VELCONFIGCORE_TESTS_EXPORT bool commitFile(const QString &path, qint64 expectedSize, const ContentProducer &produce);

// The recovery copy of path that readers must take instead of path, or an
// empty string when there is none (the usual case).
QString recoveryCopy(const QString &path);

// Whether a writer may follow the symbolic links on the way to path: a link
// is followed only when it belongs to the writing user or to root, or when
// nobody else can write the directory it lies in (so nobody else could
// have planted it). Warns and returns false otherwise.
bool mayFollowLinksForWriting(const QString &path);

#ifdef Q_OS_UNIX
// Writes all of data to fd at offset, resuming after interruptions; false
// on any error or a short write that cannot go on (a full disk).
bool writeAllAt(int fd, const QByteArray &data, qint64 offset);
#endif
} // namespace VelConfigSave

#endif
