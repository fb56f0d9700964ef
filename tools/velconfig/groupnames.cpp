// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "groupnames.h"

namespace GroupNames {

// Converts between a list of group names and one escaped path, where split undoes what join wrote
// as long as no name is empty.
QString join(const QStringList &parts)
{
    QStringList escaped;
    escaped.reserve(parts.size());
    for (const QString &part : parts) {
        QString text = part;
        // Backslashes go first: done second, this would also double the one added before a slash,
        // and "a/b" would split in two.
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        text.replace(QLatin1Char('/'), QLatin1String("\\/"));
        escaped.append(text);
    }
    return escaped.join(QLatin1Char('/'));
}

bool split(const QString &path, QStringList *parts)
{
    parts->clear();
    QString current;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= path.size())
                return false;
            current.append(path.at(++i));
        } else if (c == QLatin1Char('/')) {
            if (current.isEmpty())
                return false;
            parts->append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // An empty path is valid and gives no parts, while "a/" fails because nothing follows its last
    // slash.
    if (current.isEmpty())
        return path.isEmpty();
    parts->append(current);
    return true;
}

} // namespace GroupNames
