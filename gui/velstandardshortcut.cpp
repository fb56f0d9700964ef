// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velstandardshortcut.h"
#include "velstandardshortcut_p.h"

#include <velconfiggroup.h>
#include <velsharedconfig.h>

#include <QCoreApplication>
#include <QDebug>

namespace VelStandardShortcut {
namespace {
// Keeps the key sequences of the standard shortcuts in one mutable table and mirrors user changes
// in this configuration group. shortcut() loads a row on first use, from its entry or else from
// the built-in default, and then answers from the row. saveShortcut() updates the row and writes
// an entry only when the list differs from the default. find() searches the same rows, loading
// them as it goes. The named accessors at the end forward to shortcut(), so all share that cache.
const char shortcutsGroupName[] = "Shortcuts";
// Stored for a cleared shortcut: an empty value would read back as one
// empty key sequence.
const char clearedShortcut[] = "none";

// Registered at load time so that the id can travel in queued signals and
// be looked up by its name.
const int standardShortcutMetaTypeId = qRegisterMetaType<StandardShortcut>();

VelConfigGroup shortcutsGroup()
{
    return VelConfigGroup(VelSharedConfig::openConfig(), QLatin1String(shortcutsGroupName));
}

// Keeps the first of equal sequences.
void removeDuplicates(QList<QKeySequence> &list)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Runs backwards so that a removal shifts only entries already compared: [A, B, A] becomes
        // [A, B].
        for (qsizetype j = list.size() - 1; j > i; --j) {
            if (list.at(j) == list.at(i))
                list.removeAt(j);
        }
    }
}

bool equalLists(const QList<QKeySequence> &a, const QList<QKeySequence> &b)
{
    // Order counts, because the first sequence is the primary one: [A, B] and [B, A] differ.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i))
            return false;
    }
    return true;
}
} // namespace

StandardShortcutInfo *guardedShortcutInfo(StandardShortcut id)
{
    // The cast turns a negative id into a huge number, so one comparison covers both ends.
    // ShortcutIdCount itself passes, in line with the inclusive loops in find() and findByName().
    if (uint(id) > uint(ShortcutIdCount)) {
        qWarning() << "VelStandardShortcut: id not found!";
        // Gives a real row rather than null, so callers can dereference the result unchecked.
        return &shortcutTable()[NoStandardShortcut];
    }
    return &shortcutTable()[id];
}

void loadShortcut(StandardShortcutInfo *info)
{
    const VelConfigGroup group = shortcutsGroup();
    const char *key = info->name ? info->name : "";
    if (info->name && group.hasKey(key)) {
        const QString stored = group.readEntry(key, QString());
        // An empty value is what a cleared shortcut used to be saved as;
        // it means "no shortcut", not "one empty sequence".
        if (stored == QLatin1String(clearedShortcut) || stored.isEmpty()) {
            info->current.clear();
        } else {
            // Portable text does not depend on the interface language; "Ctrl+C; Ctrl+Ins" gives
            // two sequences.
            info->current = QKeySequence::listFromString(stored, QKeySequence::PortableText);
            removeDuplicates(info->current);
        }
    } else {
        info->current = hardcodedDefaultShortcut(info->id);
    }
    // From now on shortcut() and find() use the row and do not read the configuration again.
    info->loaded = true;
}

const QList<QKeySequence> &shortcut(StandardShortcut id)
{
    StandardShortcutInfo *info = guardedShortcutInfo(id);
    if (!info->loaded)
        loadShortcut(info);
    // Refers to the table's own list, so a later saveShortcut() changes what the caller sees; copy
    // it to keep the old keys.
    return info->current;
}

QList<QKeySequence> hardcodedDefaultShortcut(StandardShortcut id)
{
    const StandardShortcutInfo *info = guardedShortcutInfo(id);
    QList<QKeySequence> list;
    if (info->primaryDefault)
        list.append(QKeySequence(QKeyCombination::fromCombined(info->primaryDefault)));
    if (info->alternateDefault) {
        // An empty sequence holds the primary position, so a row with only an alternate gives
        // [empty, alternate].
        if (list.isEmpty())
            list.append(QKeySequence());
        list.append(QKeySequence(QKeyCombination::fromCombined(info->alternateDefault)));
    }
    return list;
}

void saveShortcut(StandardShortcut id, const QList<QKeySequence> &newShortcut)
{
    StandardShortcutInfo *info = guardedShortcutInfo(id);
    // Also catches out-of-range ids, which the guard has mapped to this row.
    if (info->id == NoStandardShortcut)
        return;
    VelConfigGroup group = shortcutsGroup();
    // Shared by deletion and writing, so both act on the same scope.
    constexpr VelConfigBase::WriteConfigFlags flags =
        VelConfigBase::Persistent | VelConfigBase::Global | VelConfigBase::Notify;

    info->current = newShortcut;
    // Default keys are not stored, so the user follows the built-in default if it changes later.
    if (equalLists(newShortcut, hardcodedDefaultShortcut(id))) {
        if (group.hasKey(info->name)) {
            group.deleteEntry(info->name, flags);
            group.sync();
        }
        return;
    }
    removeDuplicates(info->current);
    // Clearing a shortcut that has default keys stores "none", which loadShortcut() reads as an
    // empty list; without an entry the default would return.
    const QString text = info->current.isEmpty()
        ? QLatin1String(clearedShortcut)
        : QKeySequence::listToString(info->current, QKeySequence::PortableText);
    group.writeEntry(info->name, text, flags);
    group.sync();
}

StandardShortcut find(const QKeySequence &keySeq)
{
    // Needed because lists may contain an empty placeholder, which an empty search key would
    // match.
    if (keySeq.isEmpty())
        return NoStandardShortcut;
    StandardShortcutInfo *table = shortcutTable();
    for (int i = 0; i <= ShortcutIdCount; ++i) {
        StandardShortcutInfo &info = table[i];
        if (info.id == NoStandardShortcut)
            continue;
        if (!info.loaded)
            loadShortcut(&info);
        // Compares whole sequences, so "Ctrl+X" does not find "Ctrl+X, Ctrl+S". If two shortcuts
        // share keys, the earlier row wins.
        if (info.current.contains(keySeq))
            return info.id;
    }
    return NoStandardShortcut;
}

StandardShortcut findByName(const QString &name)
{
    const StandardShortcutInfo *table = shortcutTable();
    for (int i = 0; i <= ShortcutIdCount; ++i) {
        // The match is exact and case-sensitive; no row needs loading, as names are fixed.
        if (QLatin1String(table[i].name) == name)
            return table[i].id;
    }
    return NoStandardShortcut;
}

QString name(StandardShortcut id)
{
    return QLatin1String(guardedShortcutInfo(id)->name);
}

QString label(StandardShortcut id)
{
    const StandardShortcutInfo *info = guardedShortcutInfo(id);
    if (!info->label.text)
        return QString();
    // The disambiguation must match the one used when the text was extracted, or the translation
    // is not found.
    return QCoreApplication::translate("VelStandardShortcut", info->label.text, info->label.disambiguation);
}

QString whatsThis(StandardShortcut id)
{
    Q_UNUSED(id)
    return QString();
}

ShortcutCategory category(StandardShortcut id)
{
    return guardedShortcutInfo(id)->category;
}

const QList<QKeySequence> &open()
{
    return shortcut(Open);
}
// Not called new, which is a C++ keyword.
const QList<QKeySequence> &openNew()
{
    return shortcut(New);
}
const QList<QKeySequence> &close()
{
    return shortcut(Close);
}
const QList<QKeySequence> &save()
{
    return shortcut(Save);
}
const QList<QKeySequence> &print()
{
    return shortcut(Print);
}
const QList<QKeySequence> &quit()
{
    return shortcut(Quit);
}
const QList<QKeySequence> &undo()
{
    return shortcut(Undo);
}
const QList<QKeySequence> &redo()
{
    return shortcut(Redo);
}
const QList<QKeySequence> &cut()
{
    return shortcut(Cut);
}
const QList<QKeySequence> &copy()
{
    return shortcut(Copy);
}
const QList<QKeySequence> &paste()
{
    return shortcut(Paste);
}
const QList<QKeySequence> &pasteSelection()
{
    return shortcut(PasteSelection);
}
const QList<QKeySequence> &selectAll()
{
    return shortcut(SelectAll);
}
const QList<QKeySequence> &deleteWordBack()
{
    return shortcut(DeleteWordBack);
}
const QList<QKeySequence> &deleteWordForward()
{
    return shortcut(DeleteWordForward);
}
// Returns the keys of the Find command; the overload with a key sequence searches the table
// instead.
const QList<QKeySequence> &find()
{
    return shortcut(Find);
}
const QList<QKeySequence> &findNext()
{
    return shortcut(FindNext);
}
const QList<QKeySequence> &findPrev()
{
    return shortcut(FindPrev);
}
const QList<QKeySequence> &replace()
{
    return shortcut(Replace);
}
const QList<QKeySequence> &home()
{
    return shortcut(Home);
}
const QList<QKeySequence> &begin()
{
    return shortcut(Begin);
}
const QList<QKeySequence> &end()
{
    return shortcut(End);
}
const QList<QKeySequence> &prior()
{
    return shortcut(Prior);
}
const QList<QKeySequence> &next()
{
    return shortcut(Next);
}
const QList<QKeySequence> &up()
{
    return shortcut(Up);
}
const QList<QKeySequence> &back()
{
    return shortcut(Back);
}
const QList<QKeySequence> &forward()
{
    return shortcut(Forward);
}
// The ViewRedisplay action takes its keys from this same id.
const QList<QKeySequence> &reload()
{
    return shortcut(Reload);
}
const QList<QKeySequence> &beginningOfLine()
{
    return shortcut(BeginningOfLine);
}
const QList<QKeySequence> &endOfLine()
{
    return shortcut(EndOfLine);
}
const QList<QKeySequence> &gotoLine()
{
    return shortcut(GotoLine);
}
const QList<QKeySequence> &backwardWord()
{
    return shortcut(BackwardWord);
}
const QList<QKeySequence> &forwardWord()
{
    return shortcut(ForwardWord);
}
const QList<QKeySequence> &addBookmark()
{
    return shortcut(AddBookmark);
}
const QList<QKeySequence> &zoomIn()
{
    return shortcut(ZoomIn);
}
const QList<QKeySequence> &zoomOut()
{
    return shortcut(ZoomOut);
}
const QList<QKeySequence> &fullScreen()
{
    return shortcut(FullScreen);
}
const QList<QKeySequence> &showMenubar()
{
    return shortcut(ShowMenubar);
}
const QList<QKeySequence> &tabNext()
{
    return shortcut(TabNext);
}
const QList<QKeySequence> &tabPrev()
{
    return shortcut(TabPrev);
}
const QList<QKeySequence> &help()
{
    return shortcut(Help);
}
// Gives key sequences, whereas the overload with an id returns a text.
const QList<QKeySequence> &whatsThis()
{
    return shortcut(WhatsThis);
}
const QList<QKeySequence> &completion()
{
    return shortcut(TextCompletion);
}
const QList<QKeySequence> &prevCompletion()
{
    return shortcut(PrevCompletion);
}
const QList<QKeySequence> &nextCompletion()
{
    return shortcut(NextCompletion);
}
const QList<QKeySequence> &substringCompletion()
{
    return shortcut(SubstringCompletion);
}
const QList<QKeySequence> &rotateUp()
{
    return shortcut(RotateUp);
}
const QList<QKeySequence> &rotateDown()
{
    return shortcut(RotateDown);
}
// The OptionsConfigure action uses these keys.
const QList<QKeySequence> &preferences()
{
    return shortcut(Preferences);
}
const QList<QKeySequence> &deleteFile()
{
    return shortcut(DeleteFile);
}
const QList<QKeySequence> &renameFile()
{
    return shortcut(RenameFile);
}
const QList<QKeySequence> &moveToTrash()
{
    return shortcut(MoveToTrash);
}
const QList<QKeySequence> &showHideHiddenFiles()
{
    return shortcut(ShowHideHiddenFiles);
}
const QList<QKeySequence> &createFolder()
{
    return shortcut(CreateFolder);
}
const QList<QKeySequence> &openMainMenu()
{
    return shortcut(OpenMainMenu);
}
// As with the other accessors, the first call may read the configuration.
const QList<QKeySequence> &openContextMenu()
{
    return shortcut(OpenContextMenu);
}
} // namespace VelStandardShortcut
