// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_TOOL_GROUPNAMES_H
#define VELCONFIG_TOOL_GROUPNAMES_H

#include <QString>
#include <QStringList>

// Readable names of nested groups: "Outer/Inner". A "/" or "\" that belongs
// to a group's own name is written with a backslash before it ("a\/b" is the
// single group "a/b"), so every listed name can be given back to --path.
namespace GroupNames {

QString join(const QStringList &parts);
// Splits a readable name back into its parts; false when it ends in a lone
// backslash or holds an empty part.
bool split(const QString &path, QStringList *parts);

} // namespace GroupNames

#endif
