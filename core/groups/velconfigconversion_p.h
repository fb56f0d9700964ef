// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGCONVERSION_P_H
#define VELCONFIGCONVERSION_P_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The text forms of typed entry values. Everything here works on values
// only; the group handle stores and fetches the bytes.
namespace VelConfigConversion {

// A comma list: backslashes doubled, commas escaped, elements joined by
// ",". An empty list gives a null array; a list whose joined text is
// empty gives "\0" so that it differs from the empty list.
QByteArray joinList(const QList<QByteArray> &elements);
QByteArray joinList(const QStringList &elements);
// Elements of a variant list: byte arrays as they are, everything else as
// its text in UTF-8.
QByteArray joinList(const QVariantList &elements);
// Reads a comma list: "\0" is one empty string, the empty text no element;
// a backslash takes the next character literally.
QStringList splitList(const QString &text);

// A ";" list: each element escaped and followed by ";".
QString joinXdgList(const QStringList &elements);
// Reads a ";" list; the last element is kept only when it is not empty.
QStringList splitXdgList(const QString &text);

// The typed read: stored bytes as a variant of defaultValue's type. key is
// used for warnings only.
QVariant fromText(const char *key, const QByteArray &value, const QVariant &defaultValue);

enum class WriteStatus {
    Ok,
    GuiType, // QColor or QFont without the GUI library
    Unhandled, // no text form
};
// The typed write: the text of value, empty on failure. Warns about lossy
// variant lists itself; the other failures are reported by status.
QByteArray toText(const char *key, const QVariant &value, WriteStatus *status);

} // namespace VelConfigConversion

#endif
