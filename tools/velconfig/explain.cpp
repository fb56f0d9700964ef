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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Builds the list of files that may hold the key, asks each one in isolation, folds the answers
// into an Explanation and prints that as text or JSON. The fold walks from the weakest file to the
// strongest, so a later value replaces an earlier one until some file locks the key. The effective
// value itself is read from the opened configuration and not worked out from the walk. The
// Explanation keeps bare pointers into the list runExplain owns, so that list has to stay alive
// and unchanged until printing is done.
struct CascadeFile
{
    QString path;
    QString role;
};

// QStandardPaths::locateAll gives the highest priority directory first; reversing puts the
// strongest file last, which is the order explain folds in.
QStringList locateReversed(QStandardPaths::StandardLocation type, const QString &name)
{
    QStringList files = QStandardPaths::locateAll(type, name);
    std::reverse(files.begin(), files.end());
    return files;
}

// Only composes the path and does not check that the file exists, so a user file that was never
// written can still be listed.
QString writablePath(QStandardPaths::StandardLocation type, const QString &name)
{
    return QStandardPaths::writableLocation(type) + QLatin1Char('/') + name;
}

// The order of the returned list is the result that matters: explain lets a later file win over an
// earlier one. Global files come first, then the configuration's own.
QList<CascadeFile> cascadeFiles(const ToolContext &context)
{
    QList<CascadeFile> files;
    const VelConfig::OpenFlags flags = context.openFlags();
    const QString userGlobal = writablePath(QStandardPaths::GenericConfigLocation, QStringLiteral("orvoglobals"));
    if (flags & VelConfig::IncludeGlobals) {
        // The variable counts as set even when its value is empty, so exporting it with no value
        // also leaves this file out.
        if (!qEnvironmentVariableIsSet("ORVO_SKIP_ORVORC") && QFileInfo(QStringLiteral("/etc/orvo5rc")).isReadable())
            files.append({QStringLiteral("/etc/orvo5rc"), QStringLiteral("system rc file")});
        for (const QString &path :
             locateReversed(QStandardPaths::GenericConfigLocation, QStringLiteral("system.orvoglobals")))
            files.append({path, QStringLiteral("system global file")});
        // The user's global file comes out of this same lookup, last after the reversal, so the
        // comparison only picks its role text. When it does not exist it is not listed at all,
        // unlike the user file below.
        for (const QString &path : locateReversed(QStandardPaths::GenericConfigLocation, QStringLiteral("orvoglobals")))
            files.append({path,
                          QFileInfo(path) == QFileInfo(userGlobal) ? QStringLiteral("user global file")
                                                                   : QStringLiteral("global file")});
    }
    const QString name = context.config->name();
    // A configuration given as a file or by absolute path has no directories to search: only the
    // globals can stand below it. A relative name is resolved against the current directory.
    if (context.useFile || QDir::isAbsolutePath(name)) {
        files.append({QFileInfo(name).absoluteFilePath(), QStringLiteral("configuration file")});
        return files;
    }
    const QString userFile = writablePath(context.config->locationType(), name);
    if (flags & VelConfig::CascadeConfig) {
        for (const QString &path : context.config->additionalConfigSources())
            files.append({path, QStringLiteral("additional source")});
        for (const QString &path : locateReversed(context.config->locationType(), name)) {
            // The lookup also finds the user's own copy when there is one. It is appended last
            // under its own role, and without this test it would be listed twice and appear to
            // override itself.
            if (QFileInfo(path) != QFileInfo(userFile))
                files.append({path, QStringLiteral("system file")});
        }
    }
    // Added without an existence test, so the output can show it as absent.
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

// What one file says about the key, with no other file mixed in: SimpleConfig opens it without
// globals or cascade. A missing path or a directory gives the default answer, with exists false.
FileAnswer askFile(const ToolContext &context, const QString &path, const QByteArray &key)
{
    FileAnswer answer;
    if (!QFileInfo(path).isFile())
        return answer;
    answer.exists = true;
    VelConfig single(path, VelConfig::SimpleConfig);
    if (!context.locale.isEmpty())
        single.setLocale(context.locale);
    // An empty path means the unnamed group; otherwise the walk goes down one nested group per
    // part, starting from the first.
    VelConfigGroup group =
        context.groupPath.isEmpty() ? single.group(QString()) : single.group(context.groupPath.first());
    for (qsizetype i = 1; i < context.groupPath.size(); ++i)
        group = group.group(context.groupPath.at(i));
    answer.fileLocked = single.isImmutable();
    answer.hasValue = group.hasKey(key.constData());
    if (answer.hasValue)
        answer.value = group.readEntry(key.constData(), QString());
    // Tested from the widest lock to the narrowest, because only one kind is kept: a locked file
    // is reported as such whatever its group or entry says.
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

// The quotes make an empty value visible as "", distinct from the text "no value".
QString quoted(const QString &value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// What explain finds out, before it is printed as text or as JSON.
struct Explanation
{
    struct File
    {
        CascadeFile file;
        FileAnswer answer;
        const CascadeFile *lockedBy = nullptr; // an earlier file that locks the key
    };
    bool present = false;
    QString value;
    QList<File> files;
    // Points into the list passed to explain, not into files above, whose elements may move while
    // it grows.
    const CascadeFile *winner = nullptr;
    QList<QPair<const CascadeFile *, QString>> overridden; // files and the values they lost with
    const CascadeFile *lockedBy = nullptr;
    QString lockKind;
};

// With A holding "1", B holding "2" and locking, and C holding "3", the winner is B, A is
// overridden with "1", and C is recorded as locked by B without changing the winner.
void explain(ToolContext &context, const QByteArray &key, const QList<CascadeFile> &files, Explanation *result)
{
    VelConfigGroup group = context.group();
    result->present = group.hasKey(key.constData());
    if (result->present)
        result->value = group.readEntry(key.constData(), QString());
    QString winnerValue;
    for (const CascadeFile &file : files) {
        // lockedBy is copied before this file's own lock is looked at, so a locking file is never
        // shown as locked by itself.
        Explanation::File entry{file, askFile(context, file.path, key), result->lockedBy};
        result->files.append(entry);
        if (!entry.answer.exists || result->lockedBy)
            continue;
        if (entry.answer.hasValue) {
            if (result->winner)
                result->overridden.append({result->winner, winnerValue});
            // The loop variable must stay a reference: this address has to be that of the list
            // element, which outlives the loop.
            result->winner = &file;
            winnerValue = entry.answer.value;
        }
        // Checked after the value, so the locking file's own value still wins. A file may lock
        // without holding a value; the winner is then an earlier file, or none.
        if (entry.answer.locks) {
            result->lockedBy = &file;
            result->lockKind = entry.answer.lockKind;
        }
    }
    // When the configuration as a whole has no such key, no supplier is named, even if a single
    // file held a value. The overridden files and the lock are kept.
    if (!result->present)
        result->winner = nullptr;
}

QString describeFile(const CascadeFile &file)
{
    return file.path + QStringLiteral(" (") + file.role + QLatin1Char(')');
}

void printText(const ToolContext &context, const QByteArray &key, const Explanation &explanation)
{
    // For the path {"a/b", "C"} the prefix is "[a\/b/C] "; without a group there is no prefix.
    const QString where = context.groupPath.isEmpty()
        ? QString()
        : QLatin1Char('[') + GroupNames::join(context.groupPath) + QStringLiteral("] ");
    if (explanation.present)
        printLine(where + QString::fromUtf8(key) + QStringLiteral(" = ") + quoted(explanation.value));
    else
        printLine(where + QString::fromUtf8(key) + QStringLiteral(" is not set"));
    printLine(QStringLiteral("cascade, weakest first:"));
    for (const Explanation::File &entry : explanation.files) {
        const FileAnswer &answer = entry.answer;
        QString line = QStringLiteral("  ") + describeFile(entry.file) + QStringLiteral(": ");
        // Tested before the lock, so a missing file that comes after a locking one reads as
        // absent.
        if (!answer.exists) {
            printLine(line + QStringLiteral("absent"));
            continue;
        }
        if (entry.lockedBy) {
            if (answer.hasValue)
                line += quoted(answer.value) + QStringLiteral(", ignored: locked by ") + entry.lockedBy->path;
            else
                line += QStringLiteral("not read for this key: locked by ") + entry.lockedBy->path;
            printLine(line);
            continue;
        }
        line += answer.hasValue ? quoted(answer.value) : QStringLiteral("no value");
        if (answer.locks)
            line += QStringLiteral(" [locks: ") + answer.lockKind + QLatin1Char(']');
        printLine(line);
    }
    if (explanation.winner)
        printLine(QStringLiteral("supplied by: ") + describeFile(*explanation.winner));
    for (const auto &overridden : explanation.overridden)
        printLine(QStringLiteral("overrides: ") + describeFile(*overridden.first) + QStringLiteral(" = ")
                  + quoted(overridden.second));
    if (explanation.lockedBy)
        printLine(QStringLiteral("locked by: ") + describeFile(*explanation.lockedBy) + QStringLiteral(": ")
                  + explanation.lockKind);
}

QJsonObject fileToJson(const CascadeFile &file)
{
    return QJsonObject{{QStringLiteral("path"), file.path}, {QStringLiteral("role"), file.role}};
}

// Facts that do not apply are left out and not written as null: value, suppliedBy, overrides and
// lockedBy appear only when there is something to say.
void printJson(const ToolContext &context, const QByteArray &key, const Explanation &explanation)
{
    QJsonObject root;
    root.insert(QStringLiteral("group"), QJsonArray::fromStringList(context.groupPath));
    root.insert(QStringLiteral("key"), QString::fromUtf8(key));
    root.insert(QStringLiteral("set"), explanation.present);
    if (explanation.present)
        root.insert(QStringLiteral("value"), explanation.value);
    QJsonArray cascade;
    for (const Explanation::File &entry : explanation.files) {
        QJsonObject file = fileToJson(entry.file);
        file.insert(QStringLiteral("exists"), entry.answer.exists);
        if (entry.answer.hasValue)
            file.insert(QStringLiteral("value"), entry.answer.value);
        // Existence is not tested here, so a missing file after the lock carries both exists =
        // false and this field, where the text output says just "absent".
        if (entry.lockedBy)
            file.insert(QStringLiteral("ignoredBecauseLockedBy"), entry.lockedBy->path);
        else if (entry.answer.locks)
            file.insert(QStringLiteral("locks"), entry.answer.lockKind);
        cascade.append(file);
    }
    root.insert(QStringLiteral("cascade"), cascade);
    if (explanation.winner)
        root.insert(QStringLiteral("suppliedBy"), fileToJson(*explanation.winner));
    QJsonArray overrides;
    for (const auto &overridden : explanation.overridden) {
        QJsonObject file = fileToJson(*overridden.first);
        file.insert(QStringLiteral("value"), overridden.second);
        overrides.append(file);
    }
    if (!overrides.isEmpty())
        root.insert(QStringLiteral("overrides"), overrides);
    if (explanation.lockedBy) {
        QJsonObject lock = fileToJson(*explanation.lockedBy);
        lock.insert(QStringLiteral("kind"), explanation.lockKind);
        root.insert(QStringLiteral("lockedBy"), lock);
    }
    // Indented JSON ends with a newline, which is trimmed before the text goes to printLine.
    printLine(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
}

} // namespace

// Needs at least one argument, since first() may not be called on an empty list.
int runExplain(ToolContext &context)
{
    const QByteArray key = context.arguments.first().toUtf8();
    const QList<CascadeFile> files = cascadeFiles(context);
    Explanation explanation;
    explain(context, key, files, &explanation);
    // A missing configuration is a failure only when the key has no value either; a value that
    // comes from elsewhere in the cascade is still explained.
    if (!explanation.present && !context.configurationExists())
        return context.failMissingConfiguration();
    if (context.json)
        printJson(context, key, explanation);
    else
        printText(context, key, explanation);
    return explanation.present ? ExitOk : ExitAbsent;
}
