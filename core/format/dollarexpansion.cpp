// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "dollarexpansion_p.h"

#include <QStandardPaths>

namespace {
inline bool isNameChar(QChar c)
{
    // Letters and digits are meant in the Unicode sense, and a digit may also come first.
    return c.isLetter() || c.isDigit() || c == QLatin1Char('_');
}

QString environmentValue(const QString &name)
{
    // qgetenv stops at the first zero byte of the value, as C strings do.
    const QByteArray value = qgetenv(name.toLatin1().constData());
    // A variable that is set but empty is treated like an unset one, so the three names below
    // still get their standard directories.
    if (!value.isEmpty())
        return QString::fromLocal8Bit(value);
    if (name == QLatin1String("QT_DATA_HOME"))
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (name == QLatin1String("QT_CONFIG_HOME"))
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (name == QLatin1String("QT_CACHE_HOME"))
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QString();
}
} // namespace

// Works through the text once from left to right, replacing $NAME and ${NAME} and turning "$$"
// into "$". A single dollar at the very end stays as it is.
QString velExpandString(const QString &value)
{
    QString text = value;
    qsizetype p = text.indexOf(QLatin1Char('$'));
    while (p >= 0 && p < text.size() - 1) {
        const QChar next = text.at(p + 1);
        if (next == QLatin1Char('$')) {
            text.remove(p, 1);
            // Searching beyond the remaining dollar keeps it literal: "$$HOME" becomes "$HOME" and
            // is not expanded.
            p = text.indexOf(QLatin1Char('$'), p + 1);
            continue;
        }

        qsizetype nameStart;
        qsizetype nameLength;
        qsizetype spanLength;
        if (next == QLatin1Char('{')) {
            nameStart = p + 2;
            const qsizetype close = text.indexOf(QLatin1Char('}'), nameStart);
            // Without a closing brace the rest of the text is the name: in "a${B" the name is "B"
            // and 3 characters are replaced.
            if (close < 0) {
                nameLength = text.size() - nameStart;
                spanLength = text.size() - p;
            } else {
                nameLength = close - nameStart;
                spanLength = close + 1 - p;
            }
        } else {
            nameStart = p + 1;
            qsizetype nameEnd = nameStart;
            while (nameEnd < text.size() && isNameChar(text.at(nameEnd)))
                ++nameEnd;
            nameLength = nameEnd - nameStart;
            spanLength = nameEnd - p;
        }

        if (nameLength == 0) {
            // Also "$(": there is no command substitution, the dollar goes.
            text.remove(p, spanLength);
            // The following text has moved up to p, so the search resumes there and not one
            // further.
            p = text.indexOf(QLatin1Char('$'), p);
            continue;
        }

        const QString replacement = environmentValue(text.mid(nameStart, nameLength));
        text.replace(p, spanLength, replacement);
        // Continues behind the inserted value, so a dollar inside it is not expanded and a
        // variable that mentions itself cannot loop.
        p = text.indexOf(QLatin1Char('$'), p + replacement.size());
    }
    return text;
}
