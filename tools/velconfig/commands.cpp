// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "commands.h"
#include "groupnames.h"
#include "toolcontext.h"
#include "writefailure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// The key is the first positional argument, so the argument list must not be empty when this runs.
// It is converted to UTF-8 because the group's methods take keys as char pointers.
QByteArray keyArgument(const ToolContext &context)
{
    return context.arguments.first().toUtf8();
}

// The marks an application could observe for one entry, through the public
// reads: the typed read returns the stored text without expansion, the
// untranslated read the text of the key itself.
struct EntryMarks
{
    bool immutable = false;
    bool expandable = false;
    bool localized = false;
};

// Works out the marks by comparing three reads of the same key. With stored text "$HOME/x" that
// reads as "/home/u/x", the expanded and stored texts differ, so the entry is expandable. The
// marks describe a value that exists, so both callers test hasKey() first.
EntryMarks marksOf(const VelConfigGroup &group, const char *key)
{
    EntryMarks marks;
    marks.immutable = group.isEntryImmutable(key);
    const QString stored = group.readEntry(key, QVariant(QString())).toString();
    const QString expanded = group.readEntry(key, QString());
    // This default stands for "no untranslated value". A key that has only a translation then
    // still differs from its stored text and is marked localized.
    static const QString absent = QStringLiteral("\x01absent\x01");
    const QString untranslated = group.readEntryUntranslated(key, absent);
    marks.localized = untranslated != stored;
    marks.expandable = expanded != stored;
    return marks;
}

// The checks run from the whole configuration down to the single entry, so the message names the
// widest lock that applies. Callers test the result as a condition, which relies on ExitOk being
// zero and on fail() handing back a nonzero code.
int refuseIfLocked(ToolContext &context, VelConfigGroup &group, const QByteArray &key)
{
    if (context.global && !(context.config->openFlags() & VelConfig::IncludeGlobals))
        return fail(ExitError,
                    QStringLiteral("%1: --global needs the global files, but the configuration is opened without them")
                        .arg(context.configName));
    if (context.config->isImmutable())
        return fail(ExitError, QStringLiteral("%1: the configuration is immutable").arg(context.configName));
    // Tested before the entry, so that a locked group is reported as such and not as one locked
    // key.
    if (group.isImmutable())
        return fail(ExitError, QStringLiteral("%1: the group is immutable").arg(context.describeGroup()));
    if (group.isEntryImmutable(key.constData()))
        return fail(
            ExitError,
            QStringLiteral("%1: the entry \"%2\" is immutable").arg(context.describeGroup(), QString::fromUtf8(key)));
    if (!context.config->isConfigWritable(false))
        return fail(ExitError, QStringLiteral("%1: the configuration file cannot be written").arg(context.configName));
    return ExitOk;
}

// Both options can be set together. Deleting and reverting use these flags as well as setting, so
// an option selects the same layer for all three.
VelConfigBase::WriteConfigFlags writeFlags(const ToolContext &context)
{
    VelConfigBase::WriteConfigFlags flags = VelConfigBase::Normal;
    if (context.global)
        flags |= VelConfigBase::Global;
    if (context.localized)
        flags |= VelConfigBase::Localized;
    return flags;
}

// Turns a failed sync into the exit code and message shared by set, delete and revert. The colon
// is part of the optional reason, so without a reason the message simply ends after
// "configuration".
int syncOrFail(ToolContext &context)
{
    QString reason;
    if (!syncQuietly(*context.config, &reason))
        return fail(ExitError,
                    QStringLiteral("%1: could not write the configuration%2")
                        .arg(context.configName, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    return ExitOk;
}

// Case and surrounding blanks are ignored, so " Yes " becomes "yes" and gives true. For any other
// word the result is false and *value is left untouched. Both set and get go through here, so they
// agree on which words are booleans.
bool parseBool(const QString &text, bool *value)
{
    const QString lower = text.trimmed().toLower();
    if (lower == QLatin1String("true") || lower == QLatin1String("yes") || lower == QLatin1String("on")
        || lower == QLatin1String("1")) {
        *value = true;
        return true;
    }
    if (lower == QLatin1String("false") || lower == QLatin1String("no") || lower == QLatin1String("off")
        || lower == QLatin1String("0")) {
        *value = false;
        return true;
    }
    return false;
}

// All groups, nested ones included, as lists of names from the outermost in.
void collectGroups(const VelConfigGroup &group, QStringList path, QList<QStringList> *into)
{
    // A group is added before its children, which gives an outermost-first order: A holding B,
    // followed by C, yields [A], [A, B], [C]. The path is passed by value, so siblings do not see
    // each other's names.
    into->append(path);
    QStringList children = group.groupList();
    // Sorting makes the output independent of the order in which the library lists groups.
    std::sort(children.begin(), children.end());
    for (const QString &child : std::as_const(children))
        collectGroups(group.group(child), path + QStringList{child}, into);
}

QList<QStringList> allGroups(VelConfig &config)
{
    QList<QStringList> groups;
    QStringList top = config.groupList();
    std::sort(top.begin(), top.end());
    for (const QString &name : std::as_const(top))
        collectGroups(config.group(name), QStringList{name}, &groups);
    return groups;
}

// The path needs at least one name, which holds for each path built by allGroups(). Going down one
// name at a time means no joined name has to be split again.
VelConfigGroup groupAt(VelConfig &config, const QStringList &path)
{
    VelConfigGroup group = config.group(path.first());
    for (qsizetype i = 1; i < path.size(); ++i)
        group = group.group(path.at(i));
    return group;
}

// Calls itself for each subgroup, so the JSON nests as the groups do. "entries" is always present,
// even when empty; "marks", "immutable" and "groups" appear only when they have something to say.
QJsonObject groupToJson(const VelConfigGroup &group)
{
    QJsonObject object;
    QJsonObject entries;
    QJsonObject marks;
    QStringList keys = group.keyList();
    for (const QString &key : std::as_const(keys)) {
        const QByteArray utf8 = key.toUtf8();
        // A listed key may still have no value to read. Skipping it keeps the dump in line with
        // runGet(), which treats such a key as absent.
        if (!group.hasKey(utf8.constData()))
            continue;
        // This is the value after expansion; the "expandable" mark tells a reader that the stored
        // text is different.
        entries.insert(key, group.readEntry(utf8.constData(), QString()));
        const EntryMarks entryMarks = marksOf(group, utf8.constData());
        QJsonArray list;
        if (entryMarks.immutable)
            list.append(QStringLiteral("immutable"));
        if (entryMarks.expandable)
            list.append(QStringLiteral("expandable"));
        if (entryMarks.localized)
            list.append(QStringLiteral("localized"));
        if (!list.isEmpty())
            marks.insert(key, list);
    }
    object.insert(QStringLiteral("entries"), entries);
    if (!marks.isEmpty())
        object.insert(QStringLiteral("marks"), marks);
    if (group.isImmutable())
        object.insert(QStringLiteral("immutable"), true);
    QJsonObject children;
    QStringList names = group.groupList();
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names))
        children.insert(name, groupToJson(group.group(name)));
    if (!children.isEmpty())
        object.insert(QStringLiteral("groups"), children);
    return object;
}

// The entries as the file would write them, locks included: "Key[$i]=value"
// for an entry that is locked (as --json's "immutable" mark) in a group
// that is not locked as a whole.
void printEntries(const VelConfigGroup &group)
{
    // Under a locked group the header already carries "[$i]", so the marker is left off the single
    // entries.
    const bool groupLocked = group.isImmutable();
    const QStringList keys = group.keyList();
    for (const QString &key : keys) {
        const QByteArray utf8 = key.toUtf8();
        if (!group.hasKey(utf8.constData()))
            continue;
        const QString lock =
            !groupLocked && group.isEntryImmutable(utf8.constData()) ? QStringLiteral("[$i]") : QString();
        printLine(key + lock + QLatin1Char('=') + group.readEntry(utf8.constData(), QString()));
    }
}

// "[Outer/Inner]", with "[$i]" after it when the group is locked.
QString groupHeaderLine(const VelConfigGroup &group, const QStringList &path)
{
    return QLatin1Char('[') + GroupNames::join(path) + QLatin1Char(']')
        + (group.isImmutable() ? QStringLiteral("[$i]") : QString());
}

// The entry read as the given type, as lines to print. False when the text
// does not convert: the library's reads would give the default, which the
// tool must not pass off as the value. The numbers are read twice with two
// different defaults, so that a stored value equal to one default is still
// told from a failed conversion; booleans must be one of the words set
// takes.
bool readTyped(const VelConfigGroup &group, const QByteArray &key, const QString &type, QStringList *lines)
{
    const char *name = key.constData();
    if (type == QLatin1String("bool")) {
        // Goes through the text instead of the library's boolean read, so an unknown word is
        // reported and not replaced by a default.
        bool value = false;
        if (!parseBool(group.readEntry(name, QString()), &value))
            return false;
        lines->append(value ? QStringLiteral("true") : QStringLiteral("false"));
    } else if (type == QLatin1String("int")) {
        const qlonglong value = group.readEntry(name, qlonglong(0));
        // For the text "abc" the reads give 0 and then 1, both defaults, so the conversion failed.
        // For a stored "0" both reads give 0 and the value is accepted. Any nonzero first result
        // settles it without a second read.
        if (value == 0 && group.readEntry(name, qlonglong(1)) == 1)
            return false;
        lines->append(QString::number(value));
    } else if (type == QLatin1String("double")) {
        const double value = group.readEntry(name, 0.0);
        // The same test as for integers. Comparing doubles exactly is right here, since a failed
        // conversion hands back the very default that was passed in.
        if (value == 0.0 && group.readEntry(name, 1.0) == 1.0)
            return false;
        // Seventeen significant digits are enough to restore any double exactly. The price is that
        // 0.1 prints as 0.10000000000000001.
        lines->append(QString::number(value, 'g', 17));
    } else if (type == QLatin1String("path")) {
        lines->append(group.readPathEntry(name, QString()));
    } else if (type == QLatin1String("list")) {
        *lines = group.readEntry(name, QStringList());
    } else {
        // Any type name not handled above is read as plain text, which cannot fail.
        lines->append(group.readEntry(name, QString()));
    }
    return true;
}

} // namespace

int runGet(ToolContext &context)
{
    VelConfigGroup group = context.group();
    const QByteArray key = keyArgument(context);
    if (!group.hasKey(key.constData())) {
        // A given default comes before the check for a missing configuration, so get succeeds even
        // when there is no file. It is printed as given, without being checked against the type.
        if (context.hasDefault) {
            printLine(context.defaultValue);
            return ExitOk;
        }
        if (!context.configurationExists())
            return context.failMissingConfiguration();
        return fail(ExitAbsent,
                    QStringLiteral("%1: no entry \"%2\"").arg(context.describeGroup(), QString::fromUtf8(key)));
    }
    // The lines are collected before anything is printed, so a failed conversion leaves no partial
    // output. A list prints one element per line, and an empty list prints nothing and still
    // succeeds.
    QStringList lines;
    // The third argument completes the article: "not an int", but "not a bool". Passing all texts
    // in one arg() call keeps a "%2" inside the value from being taken for a placeholder.
    if (!readTyped(group, key, context.type, &lines))
        return fail(ExitError,
                    QStringLiteral("get: the value \"%1\" of \"%2\" is not a%3 %4")
                        .arg(group.readEntry(key.constData(), QString()), QString::fromUtf8(key),
                             context.type == QLatin1String("int") ? QStringLiteral("n") : QString(), context.type));
    for (const QString &line : std::as_const(lines))
        printLine(line);
    return ExitOk;
}

// Needs the key and at least one value in the arguments. Every check and conversion comes before
// the write it guards, so a refused or malformed value changes nothing and never reaches the sync.
int runSet(ToolContext &context)
{
    VelConfigGroup group = context.group();
    const QByteArray key = keyArgument(context);
    if (key.isEmpty())
        return fail(ExitError, QStringLiteral("set: the key is empty"));
    const QStringList values = context.arguments.mid(1);
    if (values.size() > 1 && context.type != QLatin1String("list"))
        return fail(ExitError, QStringLiteral("set: several values need --type list"));
    // Locks are checked before the value is parsed, so a locked entry is reported as locked even
    // when the value is also malformed.
    if (const int refused = refuseIfLocked(context, group, key))
        return refused;
    const QString value = values.first();
    const VelConfigBase::WriteConfigFlags flags = writeFlags(context);
    if (context.type == QLatin1String("bool")) {
        bool parsed = false;
        if (!parseBool(value, &parsed))
            return fail(ExitError, QStringLiteral("set: \"%1\" is not a boolean").arg(value));
        // The parsed boolean is written, not the word typed, so "on" and "yes" are stored alike.
        group.writeEntry(key.constData(), parsed, flags);
    } else if (context.type == QLatin1String("int")) {
        bool ok = false;
        // Decimal only: "0x10", "12.5" and numbers outside the 64-bit range clear ok and are
        // refused.
        const qlonglong parsed = value.trimmed().toLongLong(&ok);
        if (!ok)
            return fail(ExitError, QStringLiteral("set: \"%1\" is not an integer").arg(value));
        group.writeEntry(key.constData(), parsed, flags);
    } else if (context.type == QLatin1String("double")) {
        bool ok = false;
        const double parsed = value.trimmed().toDouble(&ok);
        if (!ok)
            return fail(ExitError, QStringLiteral("set: \"%1\" is not a number").arg(value));
        group.writeEntry(key.constData(), parsed, flags);
    } else if (context.type == QLatin1String("path")) {
        group.writePathEntry(key.constData(), value, flags);
    } else if (context.type == QLatin1String("list")) {
        // Writes all the values, so a single one is stored as a list of one element.
        group.writeEntry(key.constData(), values, flags);
    } else {
        group.writeEntry(key.constData(), value, flags);
    }
    return syncOrFail(context);
}

namespace {

// delete and revert: both need an existing, writable entry and a sync.
int changeExistingEntry(ToolContext &context,
                        void (VelConfigGroup::*change)(const char *, VelConfigBase::WriteConfigFlags))
{
    VelConfigGroup group = context.group();
    const QByteArray key = keyArgument(context);
    // Without this check a mistyped key would not be reported as absent. A missing configuration
    // is told apart from a missing entry, as in runGet().
    if (!group.hasKey(key.constData())) {
        if (!context.configurationExists())
            return context.failMissingConfiguration();
        return fail(ExitAbsent,
                    QStringLiteral("%1: no entry \"%2\"").arg(context.describeGroup(), QString::fromUtf8(key)));
    }
    if (const int refused = refuseIfLocked(context, group, key))
        return refused;
    (group.*change)(key.constData(), writeFlags(context));
    return syncOrFail(context);
}

} // namespace

int runDelete(ToolContext &context)
{
    return changeExistingEntry(context, &VelConfigGroup::deleteEntry);
}

int runRevert(ToolContext &context)
{
    return changeExistingEntry(context, &VelConfigGroup::revertToDefault);
}

int runGroups(ToolContext &context)
{
    if (!context.configurationExists())
        return context.failMissingConfiguration();
    const QList<QStringList> groups = allGroups(*context.config);
    for (const QStringList &path : groups)
        printLine(GroupNames::join(path));
    return ExitOk;
}

int runKeys(ToolContext &context)
{
    if (!context.configurationExists())
        return context.failMissingConfiguration();
    VelConfigGroup group = context.group();
    // Only a named group can be missing. Without a group path the top level is listed, and if it
    // has no keys the command prints nothing and succeeds.
    if (!context.groupPath.isEmpty() && !group.exists())
        return fail(ExitAbsent, QStringLiteral("%1: no such group").arg(context.describeGroup()));
    QStringList keys = group.keyList();
    for (const QString &key : std::as_const(keys)) {
        if (group.hasKey(key.toUtf8().constData()))
            printLine(key);
    }
    return ExitOk;
}

int runDump(ToolContext &context)
{
    if (!context.configurationExists())
        return context.failMissingConfiguration();
    VelConfig &config = *context.config;
    const QList<QStringList> groups = allGroups(config);
    if (context.json) {
        QJsonObject root = groupToJson(config.group(QString()));
        // The top-level groups are rebuilt below from the configuration's own group list, so
        // whatever groupToJson() gathered under the unnamed group is dropped first to leave one
        // source for them.
        root.remove(QStringLiteral("groups"));
        QJsonObject top;
        QStringList names = config.groupList();
        std::sort(names.begin(), names.end());
        for (const QString &name : std::as_const(names))
            top.insert(name, groupToJson(config.group(name)));
        if (!top.isEmpty())
            root.insert(QStringLiteral("groups"), top);
        const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
        // The indented JSON ends with a newline; trimming it leaves the line end to printLine().
        printLine(QString::fromUtf8(text).trimmed());
        return ExitOk;
    }
    // A locked configuration starts with the file-wide marker.
    if (config.isImmutable())
        printLine(QStringLiteral("[$i]"));
    // Entries outside any group must come before the first header, or they would read as belonging
    // to that group.
    printEntries(config.group(QString()));
    for (const QStringList &path : groups) {
        VelConfigGroup group = groupAt(config, path);
        // A group that only holds subgroups gets no header, because each subgroup's header carries
        // the full path. An empty but locked group is still printed, since its lock would
        // otherwise be lost from the dump.
        if (group.keyList().isEmpty() && !group.isImmutable())
            continue;
        printLine(groupHeaderLine(group, path));
        printEntries(group);
    }
    return ExitOk;
}
