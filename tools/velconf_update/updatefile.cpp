// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Update files are read with the library's INI reader, so they have its
// escapes and its warnings. The reader keeps records sorted by group and
// key, while an update's steps run in the order of their lines and may
// repeat a key; so the file is read twice: once whole, to collect the
// reader's warnings with their line numbers, and once line by line, each
// line handed to the reader on its own, to keep order and line numbers.

#include "updatefile.h"

#include "entrymap_p.h"
#include "iniformat_p.h"
#include "iniparser_p.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using VelConfigIni::defaultGroupName;
using VelConfigIni::groupSeparator;

namespace {

// --- the reader's findings ---

// Collects the reader's warnings as "FILE:LINE: message".
class CollectingDiagnostics : public VelConfigIni::IniDiagnostics
{
public:
    // errors may be null, which drops the warnings. The list is not owned and has to outlive this
    // object.
    explicit CollectingDiagnostics(QStringList *errors)
        : m_errors(errors)
    { }
    void warning(const QString &filePath, int line, const QString &message) override
    {
        if (m_errors)
            m_errors->append(filePath + QLatin1Char(':') + QString::number(line) + QLatin1String(": ") + message);
    }

private:
    QStringList *m_errors;
};

// Runs the reader on bytes; its warnings go to warnings when given and are
// dropped otherwise. "$i" markers are read as written, whatever the
// lockdown switch says, so that they can be refused.
VelConfigIni::ParseInfo readBytes(QByteArray bytes, const QString &path, EntryMap &map, QStringList *warnings)
{
    // The context holds a plain pointer to this local object, so both have to live until
    // parseIniData() returns.
    CollectingDiagnostics diagnostics(warnings);
    VelConfigIni::IniParseContext context;
    context.locale = "C";
    context.diagnostics = &diagnostics;
    return VelConfigIni::parseIniData(bytes, path, map, context);
}

// Lines are split at '\n' alone, so a file with CRLF endings leaves a '\r' here to remove:
// "\tFile=a \r" becomes "File=a". A line of blanks gives an empty array, because the second loop
// stops where the first one did.
QByteArray trimmedLine(const QByteArray &line)
{
    // The reader trims blanks, tabs and carriage returns, nothing else.
    qsizetype begin = 0;
    qsizetype end = line.size();
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (begin < end && isBlank(line.at(begin)))
        ++begin;
    while (end > begin && isBlank(line.at(end - 1)))
        --end;
    return line.mid(begin, end - begin);
}

// The one record the reader made of a line, if any.
const std::pair<const EntryKey, Entry> *onlyRecord(const EntryMap &map)
{
    // Points into map, so the result is valid only while the map lives and is not changed.
    const std::pair<const EntryKey, Entry> *found = nullptr;
    for (const auto &record : map) {
        // A record with a null key holds no key and value, so it does not count as the line's
        // entry.
        if (record.first.key.isNull())
            continue;
        // Two candidates are treated like none, since the caller could not tell which one the line
        // meant.
        if (found)
            return nullptr;
        found = &record;
    }
    return found;
}

// --- arguments ---

// The list syntax of typed entries: a comma separates elements, a
// backslash takes the character after it literally.
QList<QByteArray> splitArguments(const QByteArray &text)
{
    QList<QByteArray> elements;
    // No text means no arguments, not one empty argument, so the count checks in parseOperation()
    // refuse it.
    if (text.isEmpty())
        return elements;
    QByteArray current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\\') {
            // Steps over the backslash and takes the next character as it is, so "a\,b,c" gives
            // "a,b" and "c". A backslash at the very end has nothing after it and is dropped.
            if (++i < text.size())
                current.append(text.at(i));
        } else if (c == ',') {
            elements.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // The last element has no comma behind it. After a closing comma it is empty: "a," gives "a"
    // and "".
    elements.append(current);
    return elements;
}

// The outcome of parsePath(), in the form the operations store: nested group names joined by the
// group separator.
struct Path
{
    QString group; // full name
    QByteArray key; // empty for a group path
};

// "[a][b]key", "[a][b]" or "key" (a key of "<default>").
bool parsePath(const QByteArray &text, Path *path, QString *error)
{
    // Takes bracketed parts off the front until another character or the end comes; the rest is
    // the key. "[a][b]key" gives the parts a and b and the key "key", while "[a][b]" leaves the
    // key empty.
    QStringList parts;
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos) == '[') {
        const qsizetype close = text.indexOf(']', pos);
        if (close < 0) {
            *error = QStringLiteral("missing ']' in \"%1\"").arg(QString::fromUtf8(text));
            return false;
        }
        const QString part = QString::fromUtf8(text.mid(pos + 1, close - pos - 1));
        if (part.isEmpty()) {
            *error = QStringLiteral("empty group name in \"%1\"").arg(QString::fromUtf8(text));
            return false;
        }
        parts.append(part);
        pos = close + 1;
    }
    path->key = text.mid(pos);
    // Brackets are group syntax at the front only, so "key[de]" or "[a]key[b]" is refused here.
    if (path->key.contains('[') || path->key.contains(']')) {
        *error = QStringLiteral("a key name cannot hold '[' or ']': \"%1\"").arg(QString::fromUtf8(text));
        return false;
    }
    // Without brackets the path means the default group, even for an empty text. Callers that need
    // a key or a group written out go through parseKeyPath() or parseGroupPath().
    path->group = parts.isEmpty() ? defaultGroupName() : parts.join(groupSeparator);
    // Looks at the outermost group, so "[$Version][a]" is refused too. value(0) gives an empty
    // string when there are no parts, where indexing would be out of range.
    if (parts.value(0) == QLatin1String("$Version")) {
        *error = QStringLiteral("the group [$Version] belongs to the update records");
        return false;
    }
    return true;
}

// Adds to parsePath() the demand for a key, so that "[a]" cannot pass where a step works on a
// single entry.
bool parseKeyPath(const QByteArray &text, Path *path, QString *error)
{
    if (!parsePath(text, path, error))
        return false;
    if (path->key.isEmpty()) {
        *error = QStringLiteral("\"%1\" names no key").arg(QString::fromUtf8(text));
        return false;
    }
    return true;
}

// The bracket test comes first because parsePath() would accept an empty text as the default group
// and read a bare "Old" as a key.
bool parseGroupPath(const QByteArray &text, Path *path, QString *error)
{
    if (!text.startsWith('[')) {
        *error = QStringLiteral("\"%1\" is not a group such as [Group][Subgroup]").arg(QString::fromUtf8(text));
        return false;
    }
    if (!parsePath(text, path, error))
        return false;
    if (!path->key.isEmpty()) {
        *error = QStringLiteral("\"%1\" is not a group such as [Group][Subgroup]").arg(QString::fromUtf8(text));
        return false;
    }
    return true;
}

// The separator is part of the compared prefix, so group "ab" does not count as lying inside "a",
// while "a" followed by the separator and "b" does.
bool isSameOrInside(const QString &group, const QString &outer)
{
    return group == outer || group.startsWith(outer + groupSeparator);
}

// Maps the keyword of a line to its kind; readUpdateFile() compares it case-sensitively. A new
// operation needs a row here and a case in parseOperation().
const struct
{
    const char *name;
    UpdateOperation::Kind kind;
} operationNames[] = {
    {"RenameKey", UpdateOperation::RenameKey},
    {"MoveKey", UpdateOperation::MoveKey},
    {"CopyKey", UpdateOperation::CopyKey},
    {"DeleteKey", UpdateOperation::DeleteKey},
    {"RenameGroup", UpdateOperation::RenameGroup},
    {"MoveGroup", UpdateOperation::MoveGroup},
    {"DeleteGroup", UpdateOperation::DeleteGroup},
    {"MapValues", UpdateOperation::MapValues},
    {"ChangeDefault", UpdateOperation::ChangeDefault},
};

// Reads the arguments of one step; false with error set when they are wrong.
bool parseOperation(UpdateOperation *op, const QByteArray &value, QString *error)
{
    const QList<QByteArray> args = splitArguments(value);
    // Has to stand first in the conditions below: || stops at its failure, so args[0] and args[1]
    // are not read from a list that is too short.
    const auto expectCount = [&](qsizetype count, const char *form) {
        if (args.size() == count)
            return true;
        *error = QStringLiteral("expected %1").arg(QLatin1String(form));
        return false;
    };
    Path from;
    Path to;
    // The caller sets op->kind beforehand, and op must be fresh, since values are appended to it.
    switch (op->kind) {
    case UpdateOperation::RenameKey:
        if (!expectCount(2, "[Group]OldKey,NewKey") || !parseKeyPath(args[0], &from, error))
            return false;
        // The key stays in its group, so a path is not accepted as the new name.
        if (args[1].isEmpty() || args[1].contains('[') || args[1].contains(']')) {
            *error = QStringLiteral("the new name of a key is a plain key name");
            return false;
        }
        // Both groups are filled in, so a rename has the same complete source and target as a
        // move.
        op->group = op->toGroup = from.group;
        op->key = from.key;
        op->toKey = args[1];
        break;
    case UpdateOperation::MoveKey:
    case UpdateOperation::CopyKey:
        if (!expectCount(2, "[Group]Key,[OtherGroup] or [Group]Key,[OtherGroup]NewKey")
            || !parseKeyPath(args[0], &from, error) || !parsePath(args[1], &to, error))
            return false;
        op->group = from.group;
        op->key = from.key;
        op->toGroup = to.group;
        // A target without a key keeps the old name: "[A]k,[B]" ends as key k in group B.
        op->toKey = to.key.isEmpty() ? from.key : to.key;
        // Tested after the name is filled in, so "[A]k,[A]" is caught as well as "[A]k,[A]k".
        if (op->group == op->toGroup && op->key == op->toKey) {
            *error = QStringLiteral("the key would stay where it is");
            return false;
        }
        break;
    case UpdateOperation::DeleteKey:
        if (!expectCount(1, "[Group]Key") || !parseKeyPath(args[0], &from, error))
            return false;
        op->group = from.group;
        op->key = from.key;
        break;
    case UpdateOperation::RenameGroup: {
        if (!expectCount(2, "[Group][Old],New") || !parseGroupPath(args[0], &from, error))
            return false;
        if (args[1].isEmpty() || args[1].contains('[') || args[1].contains(']')) {
            *error = QStringLiteral("the new name of a group is a plain group name");
            return false;
        }
        op->group = from.group;
        const qsizetype separator = from.group.lastIndexOf(groupSeparator);
        // Only the last part of the name changes. For group a with subgroup b the separator is at
        // index 1, left(2) keeps "a" and the separator, and the new name c gives [a][c]. A
        // top-level group has no separator and takes the new name alone.
        op->toGroup = (separator < 0 ? QString() : from.group.left(separator + 1)) + QString::fromUtf8(args[1]);
        if (op->toGroup == op->group) {
            *error = QStringLiteral("the group would keep its name");
            return false;
        }
        break;
    }
    case UpdateOperation::MoveGroup:
        if (!expectCount(2, "[Group],[NewParent][Group]") || !parseGroupPath(args[0], &from, error)
            || !parseGroupPath(args[1], &to, error))
            return false;
        op->group = from.group;
        op->toGroup = to.group;
        // Checked in both directions: [a] to [a][b] would put the group inside itself, and [a][b]
        // to [a] would put it over its own parent. [a][b] to [a][c] is accepted.
        if (isSameOrInside(op->toGroup, op->group) || isSameOrInside(op->group, op->toGroup)) {
            *error = QStringLiteral("a group cannot move into itself or into a group it is part of");
            return false;
        }
        break;
    case UpdateOperation::DeleteGroup:
        if (!expectCount(1, "[Group]") || !parseGroupPath(args[0], &from, error))
            return false;
        op->group = from.group;
        break;
    case UpdateOperation::MapValues:
        // One key path plus pairs makes an odd count of at least 3. Four arguments would leave an
        // old value without its new one.
        if (args.size() < 3 || args.size() % 2 == 0) {
            *error = QStringLiteral("expected [Group]Key,old,new[,old,new...]");
            return false;
        }
        if (!parseKeyPath(args[0], &from, error))
            return false;
        op->group = from.group;
        op->key = from.key;
        // Pairs start after the path: with five arguments i takes 1 and 3, giving the pairs (1, 2)
        // and (3, 4).
        for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
            for (const auto &pair : std::as_const(op->values)) {
                // An old value may appear once, so the outcome does not depend on which of two
                // pairs is found first.
                if (pair.first == args[i]) {
                    *error = QStringLiteral("the value \"%1\" is mapped twice").arg(QString::fromUtf8(args[i]));
                    return false;
                }
            }
            op->values.append({args[i], args[i + 1]});
        }
        break;
    case UpdateOperation::ChangeDefault:
        if (!expectCount(3, "[Group]Key,OldDefault,NewDefault") || !parseKeyPath(args[0], &from, error))
            return false;
        op->group = from.group;
        op->key = from.key;
        // The old and new default share the list that MapValues uses, here as exactly one pair;
        // either may be empty.
        op->values.append({args[1], args[2]});
        break;
    }
    return true;
}

} // namespace

// Gives back the syntax parsePath() reads: group a with subgroup b becomes "[a][b]". The default
// group becomes an empty string, so displayKey() shows its keys bare, as they are written in an
// update file.
QString displayGroup(const QString &group)
{
    if (group == defaultGroupName())
        return QString();
    return QLatin1Char('[') + QString(group).replace(groupSeparator, QLatin1String("][")) + QLatin1Char(']');
}

QString displayKey(const QString &group, const QByteArray &key)
{
    return displayGroup(group) + QString::fromUtf8(key);
}

// Goes on after an error to report as many as it can in one run. It returns false when this call
// added a message, the reader's warnings included; file may then be partly filled and must not be
// applied.
bool readUpdateFile(const QString &path, UpdateFile *file, QStringList *errors)
{
    // The caller's list may already hold messages; the result and the sorting below concern those
    // added from here on.
    const qsizetype errorsBefore = errors->size();
    file->path = path;
    file->name = QFileInfo(path).fileName();
    file->updates.clear();

    QFile device(path);
    if (!device.open(QIODevice::ReadOnly)) {
        errors->append(path + QLatin1String(":0: cannot read the file: ") + device.errorString());
        return false;
    }
    const QByteArray contents = device.readAll();

    // The reader's own findings: bad headers, bad escapes, missing "=".
    EntryMap whole;
    if (readBytes(contents, path, whole, errors) == VelConfigIni::ParseImmutable)
        errors->append(path + QLatin1String(":0: [$i] has no meaning in an update file"));

    // Writes the same "path:line: " prefix as CollectingDiagnostics; lineOf() below relies on that
    // form.
    const auto fail = [&](int line, const QString &message) {
        errors->append(path + QLatin1Char(':') + QString::number(line) + QLatin1String(": ") + message);
    };

    bool haveVersion = false;
    // The update that takes the following lines, null until a header is accepted. It points into
    // file->updates, where an append can move the elements, so it is set again right after the
    // append below.
    Update *current = nullptr;
    QSet<QString> ids;
    QSet<QString> fileKeySeen; // ids of updates whose File= was given
    const QList<QByteArray> lines = contents.split('\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // Counted from 1, and before blank lines and comments are skipped, so the number matches
        // the file.
        const int lineNumber = int(index + 1);
        const QByteArray line = trimmedLine(lines.at(index));
        if (line.isEmpty() || line.startsWith('#'))
            continue;

        if (line.startsWith('[')) {
            // A header on its own names no group for the reader; a dummy
            // entry after it does.
            EntryMap map;
            // Warnings are dropped because the pass over the whole file has already collected
            // them.
            readBytes(line + "\nx=", path, map, nullptr);
            const auto *record = onlyRecord(map);
            if (!record || record->first.group == defaultGroupName())
                continue; // the reader has warned about this line
            const QString id = record->first.group;
            if (record->second.immutable || id.isEmpty()) {
                fail(lineNumber, QStringLiteral("[$i] has no meaning in an update file"));
                current = nullptr;
                continue;
            }
            // A separator in the name means nested brackets such as [a][b].
            if (id.contains(groupSeparator)) {
                fail(lineNumber, QStringLiteral("an update's id is one name in brackets, such as [rename-font-key]"));
                current = nullptr;
                continue;
            }
            if (ids.contains(id))
                fail(lineNumber, QStringLiteral("the update id \"%1\" is used twice").arg(id));
            // A repeated id is reported, yet the update is still added, so that its lines are
            // checked as well.
            ids.insert(id);
            file->updates.append(Update());
            current = &file->updates.last();
            current->id = id;
            current->line = lineNumber;
            continue;
        }

        // Looks at the raw text before the reader can take a suffix as its own syntax. Only the
        // part before the first '=' counts, as values such as "[A]k,[B]" need their brackets.
        const qsizetype equals = line.indexOf('=');
        if (equals >= 0 && (line.left(equals).contains('[') || line.left(equals).contains(']'))) {
            fail(lineNumber, QStringLiteral("keys in an update file take no suffixes such as [$i] or [de]"));
            continue;
        }
        EntryMap map;
        readBytes(line, path, map, nullptr);
        const auto *record = onlyRecord(map);
        if (!record)
            continue; // the reader has warned about this line
        // References into map, which lives until the end of this iteration.
        const QByteArray &key = record->first.key;
        const QByteArray &value = record->second.value;

        // Version has its meaning only while no update has been read. Inside an update it falls
        // through to the operations and is reported as unknown.
        if (!current && file->updates.isEmpty() && key == "Version") {
            if (haveVersion)
                fail(lineNumber, QStringLiteral("Version is given twice"));
            else if (value != "1")
                fail(lineNumber,
                     QStringLiteral("unsupported format version \"%1\" (this tool reads Version=1)")
                         .arg(QString::fromUtf8(value)));
            // Set for an unsupported value too, so that the file is not also reported as lacking a
            // Version.
            haveVersion = true;
            continue;
        }
        if (!current) {
            if (file->updates.isEmpty())
                fail(lineNumber,
                     QStringLiteral("unknown key \"%1\" before the first update (only Version=1)")
                         .arg(QString::fromUtf8(key)));
            // Lines of a rejected header are not checked further.
            continue;
        }
        if (key == "File") {
            if (fileKeySeen.contains(current->id)) {
                fail(lineNumber, QStringLiteral("File is given twice in one update"));
                continue;
            }
            fileKeySeen.insert(current->id);
            // "File=a,b" names two files. "File=a," reports an empty name, while "File=" gives no
            // names at all and is caught by the check after the loop.
            const QList<QByteArray> names = splitArguments(value);
            for (const QByteArray &name : names) {
                if (name.isEmpty()) {
                    fail(lineNumber, QStringLiteral("empty configuration file name"));
                    continue;
                }
                current->files.append(QString::fromUtf8(name));
            }
            continue;
        }

        // A new object for each line, as parseOperation() fills only the fields its kind uses.
        UpdateOperation op;
        bool known = false;
        for (const auto &entry : operationNames) {
            if (key == entry.name) {
                op.kind = entry.kind;
                known = true;
            }
        }
        if (!known) {
            fail(lineNumber, QStringLiteral("unknown operation \"%1\"").arg(QString::fromUtf8(key)));
            continue;
        }
        op.line = lineNumber;
        QString error;
        if (!parseOperation(&op, value, &error)) {
            fail(lineNumber, QString::fromUtf8(key) + QLatin1String(": ") + error);
            continue;
        }
        current->operations.append(op);
    }

    if (!haveVersion)
        fail(1, QStringLiteral("missing Version=1 before the first update"));
    // Waits until the whole file is read because File= may stand after the operations of its
    // update.
    for (const Update &update : std::as_const(file->updates)) {
        if (update.files.isEmpty())
            fail(update.line, QStringLiteral("update \"%1\" names no configuration file (File=)").arg(update.id));
    }
    // In line order, the reader's findings among the others.
    const auto lineOf = [&path](const QString &error) {
        // Skips the path by its length, since a path may itself hold colons. For "a.upd:12: text"
        // the path has 5 characters, mid(6) gives "12: text" and the part before the colon is 12.
        const QStringView rest = QStringView(error).mid(path.size() + 1);
        return rest.left(rest.indexOf(QLatin1Char(':'))).toInt();
    };
    // Messages from before this call stay in front, untouched. The stable sort keeps the order of
    // findings on the same line, so the reader's come before those added here.
    std::stable_sort(errors->begin() + errorsBefore, errors->end(),
                     [&](const QString &a, const QString &b) { return lineOf(a) < lineOf(b); });
    return errors->size() == errorsBefore;
}
