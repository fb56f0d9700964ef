// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// velconfig explain: which file of the cascade supplies a value.
//
// The files are listed the way the library reads them, from the weakest to
// the strongest, and each one is opened alone to see what it says about the
// key; the configuration opened as a whole gives the effective value.

#include "commands.h"
#include "groupnames.h"
#include "toolcontext.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

struct CascadeFile
{
    QString path;
    QString role;
};

QStringList locateReversed(QStandardPaths::StandardLocation type, const QString &name)
{
    QStringList files = QStandardPaths::locateAll(type, name);
    std::reverse(files.begin(), files.end());
    return files;
}

QString writablePath(QStandardPaths::StandardLocation type, const QString &name)
{
    return QStandardPaths::writableLocation(type) + QLatin1Char('/') + name;
}

QList<CascadeFile> cascadeFiles(const ToolContext &context)
{
    QList<CascadeFile> files;
    const VelConfig::OpenFlags flags = context.openFlags();
    const QString userGlobal = writablePath(QStandardPaths::GenericConfigLocation, QStringLiteral("orvoglobals"));
    if (flags & VelConfig::IncludeGlobals) {
        if (!qEnvironmentVariableIsSet("ORVO_SKIP_ORVORC") && QFileInfo(QStringLiteral("/etc/orvo5rc")).isReadable())
            files.append({QStringLiteral("/etc/orvo5rc"), QStringLiteral("system rc file")});
        for (const QString &path :
             locateReversed(QStandardPaths::GenericConfigLocation, QStringLiteral("system.orvoglobals")))
            files.append({path, QStringLiteral("system global file")});
        for (const QString &path : locateReversed(QStandardPaths::GenericConfigLocation, QStringLiteral("orvoglobals")))
            files.append({path,
                          QFileInfo(path) == QFileInfo(userGlobal) ? QStringLiteral("user global file")
                                                                   : QStringLiteral("global file")});
    }
    const QString name = context.config->name();
    if (context.useFile || QDir::isAbsolutePath(name)) {
        files.append({QFileInfo(name).absoluteFilePath(), QStringLiteral("configuration file")});
        return files;
    }
    const QString userFile = writablePath(context.config->locationType(), name);
    if (flags & VelConfig::CascadeConfig) {
        for (const QString &path : context.config->additionalConfigSources())
            files.append({path, QStringLiteral("additional source")});
        for (const QString &path : locateReversed(context.config->locationType(), name)) {
            if (QFileInfo(path) != QFileInfo(userFile))
                files.append({path, QStringLiteral("system file")});
        }
    }
    files.append({userFile, QStringLiteral("user file")});
    return files;
}

struct FileAnswer
{
    bool exists = false;
    bool hasValue = false;
    QString value;
    bool locks = false;
    QString lockKind;
    bool fileLocked = false;
};

FileAnswer askFile(const ToolContext &context, const QString &path, const QByteArray &key)
{
    FileAnswer answer;
    if (!QFileInfo(path).isFile())
        return answer;
    answer.exists = true;
    VelConfig single(path, VelConfig::SimpleConfig);
    if (!context.locale.isEmpty())
        single.setLocale(context.locale);
    VelConfigGroup group =
        context.groupPath.isEmpty() ? single.group(QString()) : single.group(context.groupPath.first());
    for (qsizetype i = 1; i < context.groupPath.size(); ++i)
        group = group.group(context.groupPath.at(i));
    answer.fileLocked = single.isImmutable();
    answer.hasValue = group.hasKey(key.constData());
    if (answer.hasValue)
        answer.value = group.readEntry(key.constData(), QString());
    if (answer.fileLocked) {
        answer.locks = true;
        answer.lockKind = QStringLiteral("the whole file is locked ([$i])");
    } else if (group.isImmutable()) {
        answer.locks = true;
        answer.lockKind = QStringLiteral("the group is locked ([$i] on its header)");
    } else if (answer.hasValue && group.isEntryImmutable(key.constData())) {
        answer.locks = true;
        answer.lockKind = QStringLiteral("the entry is locked ([$i] on the key)");
    }
    return answer;
}

QString quoted(const QString &value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

int runExplain(ToolContext &context)
{
    VelConfigGroup group = context.group();
    const QByteArray key = context.arguments.first().toUtf8();
    const QString where = context.groupPath.isEmpty()
        ? QString()
        : QLatin1Char('[') + GroupNames::join(context.groupPath) + QStringLiteral("] ");

    const bool present = group.hasKey(key.constData());
    if (present)
        printLine(where + QString::fromUtf8(key) + QStringLiteral(" = ")
                  + quoted(group.readEntry(key.constData(), QString())));
    else
        printLine(where + QString::fromUtf8(key) + QStringLiteral(" is not set"));

    const QList<CascadeFile> files = cascadeFiles(context);
    printLine(QStringLiteral("cascade, weakest first:"));
    const CascadeFile *winner = nullptr;
    QString winnerValue;
    const CascadeFile *lockedBy = nullptr;
    QString lockKind;
    QStringList overridden;
    for (const CascadeFile &file : files) {
        const FileAnswer answer = askFile(context, file.path, key);
        QString line = QStringLiteral("  ") + file.path + QStringLiteral(" (") + file.role + QStringLiteral("): ");
        if (!answer.exists) {
            printLine(line + QStringLiteral("absent"));
            continue;
        }
        if (lockedBy) {
            if (answer.hasValue)
                line += quoted(answer.value) + QStringLiteral(", ignored: locked by ") + lockedBy->path;
            else
                line += QStringLiteral("not read for this key: locked by ") + lockedBy->path;
            printLine(line);
            continue;
        }
        if (answer.hasValue) {
            if (winner)
                overridden.append(winner->path + QStringLiteral(" (") + winner->role + QStringLiteral(") = ")
                                  + quoted(winnerValue));
            winner = &file;
            winnerValue = answer.value;
            line += quoted(answer.value);
        } else {
            line += QStringLiteral("no value");
        }
        if (answer.locks) {
            lockedBy = &file;
            lockKind = answer.lockKind;
            line += QStringLiteral(" [locks: ") + answer.lockKind + QLatin1Char(']');
        }
        printLine(line);
    }
    if (winner && present)
        printLine(QStringLiteral("supplied by: ") + winner->path + QStringLiteral(" (") + winner->role
                  + QLatin1Char(')'));
    for (const QString &entry : std::as_const(overridden))
        printLine(QStringLiteral("overrides: ") + entry);
    if (lockedBy)
        printLine(QStringLiteral("locked by: ") + lockedBy->path + QStringLiteral(" (") + lockedBy->role
                  + QStringLiteral("): ") + lockKind);
    return present ? ExitOk : ExitAbsent;
}
