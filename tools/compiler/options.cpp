// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "options.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Ignores case, so "Yes" and "TRUE" are accepted. For other text, including an empty one, it
// returns false and leaves *value unchanged.
bool parseBool(const QString &text, bool *value)
{
    const QString lower = text.toLower();
    if (lower == QLatin1String("true") || lower == QLatin1String("yes") || lower == QLatin1String("1")) {
        *value = true;
        return true;
    }
    if (lower == QLatin1String("false") || lower == QLatin1String("no") || lower == QLatin1String("0")) {
        *value = false;
        return true;
    }
    return false;
}

// Only ASCII letters, digits and underscores match, with no digit in front. An empty text fails
// because the first character is required.
bool isIdentifier(const QString &text)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(text).hasMatch();
}

} // namespace

// Overwrites only the fields whose keys appear, so the others keep the values the caller passed
// in. A repeated key replaces the earlier value. On failure, the lines before the bad one have
// already been stored in *options.
bool readOptions(const QString &path, CompilerOptions *options, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + QStringLiteral(": cannot open the options: ") + file.errorString();
        return false;
    }
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message carries the line being read at the time of
    // the call. It returns false so that it can be used directly in a return statement.
    const auto fail = [&](const QString &message) {
        *error = path + QLatin1Char(':') + QString::number(lineNumber) + QStringLiteral(": ") + message;
        return false;
    };
    while (!file.atEnd()) {
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // the file.
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Covers both a line without "=" (-1) and one with nothing before it (0).
        if (equals <= 0)
            return fail(QStringLiteral("expected Key=Value"));
        const QString key = line.left(equals).trimmed();
        // Only the first "=" separates, so "ConfigName=a=b" gives "a=b". A "#" after the value is
        // not a comment but part of the value.
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("File")) {
            // Allows no slash and no leading dot or dash, so main() can append the name to the
            // output directory without leaving it.
            static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
            if (!fileName.match(value).hasMatch())
                return fail(QStringLiteral("File must be a plain file name"));
            options->fileName = value;
        } else if (key == QLatin1String("ClassName")) {
            if (!isIdentifier(value))
                return fail(QStringLiteral("ClassName must be a C++ identifier"));
            options->className = value;
        } else if (key == QLatin1String("Namespace")) {
            // split() keeps empty parts, so "A::", "::A" and an empty value are all refused.
            for (const QString &part : value.split(QStringLiteral("::"))) {
                if (!isIdentifier(part))
                    return fail(QStringLiteral("Namespace must be C++ identifiers joined by ::"));
            }
            options->nameSpace = value;
        } else if (key == QLatin1String("Singleton")) {
            if (!parseBool(value, &options->singleton))
                return fail(QStringLiteral("Singleton must be true or false"));
        } else if (key == QLatin1String("SetterSignals")) {
            if (!parseBool(value, &options->setterSignals))
                return fail(QStringLiteral("SetterSignals must be true or false"));
        } else if (key == QLatin1String("BaseClass")) {
            if (value == QLatin1String("core"))
                options->guiBase = false;
            else if (value == QLatin1String("gui"))
                options->guiBase = true;
            else
                return fail(QStringLiteral("BaseClass must be core or gui"));
        } else if (key == QLatin1String("ConfigName")) {
            options->configName = value;
            // Records that the key was present, which an empty configName alone could not show.
            options->hasConfigName = true;
        } else {
            return fail(QStringLiteral("unknown option \"%1\"").arg(key));
        }
    }
    lineNumber = 0;
    if (options->className.isEmpty())
        return fail(QStringLiteral("ClassName is missing"));
    // Done after the loop because File and ClassName may come in either order. "AppSettings"
    // becomes "appsettings".
    if (options->fileName.isEmpty())
        options->fileName = options->className.toLower();
    return true;
}
