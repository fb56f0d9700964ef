// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELSTANDARDSHORTCUT_H
#define VELSTANDARDSHORTCUT_H

#include <velconfiggui_export.h>

#include <QKeySequence>
#include <QList>
#include <QMetaType>
#include <QString>

/**
 * The process-wide table of standard keyboard shortcuts: for each standard
 * command an id, a stable name, a translatable label, a category and up to
 * two built-in key combinations.
 *
 * The user's choices override the built-in ones; they are read through the
 * default shared configuration (its whole cascade) from the group
 * "Shortcuts" and saved into that group of the global file "orvoglobals",
 * so every application sees them. A command's shortcut is read once, on
 * first use, and again only when the shortcut watcher reports a change.
 *
 * The table has no lock: call these functions from the GUI thread only.
 */
namespace VelStandardShortcut {
Q_NAMESPACE_EXPORT(VELCONFIGGUI_EXPORT)

/**
 * The standard commands. The type is int, so any integer is a valid
 * value: one outside the table warns and selects the empty entry.
 */
enum StandardShortcut : int {
    NoStandardShortcut = 0,
    Open,
    New,
    Close,
    Save,
    Print,
    Quit,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    PasteSelection,
    SelectAll,
    Deselect,
    DeleteWordBack,
    DeleteWordForward,
    Find,
    FindNext,
    FindPrev,
    Replace,
    Home,
    Begin,
    End,
    Prior,
    Next,
    Up,
    Back,
    Forward,
    Reload,
    BeginningOfLine,
    EndOfLine,
    GotoLine,
    BackwardWord,
    ForwardWord,
    AddBookmark,
    ZoomIn,
    ZoomOut,
    FullScreen,
    ShowMenubar,
    TabNext,
    TabPrev,
    Help,
    WhatsThis,
    TextCompletion,
    PrevCompletion,
    NextCompletion,
    SubstringCompletion,
    RotateUp,
    RotateDown,
    OpenRecent,
    SaveAs,
    Revert,
    PrintPreview,
    Mail,
    Clear,
    ActualSize,
    FitToPage,
    FitToWidth,
    FitToHeight,
    Zoom,
    Goto,
    GotoPage,
    DocumentBack,
    DocumentForward,
    EditBookmarks,
    Spelling,
    ShowToolbar,
    ShowStatusbar,
    KeyBindings,
    Preferences,
    ConfigureToolbars,
    ConfigureNotifications,
    ReportBug,
    SwitchApplicationLanguage,
    AboutApp,
    AboutORVO,
    DeleteFile,
    RenameFile,
    MoveToTrash,
    Donate,
    ShowHideHiddenFiles,
    CreateFolder,
    OpenMainMenu,
    OpenContextMenu,
    ShortcutIdCount, ///< number of ids, not a command
};
Q_ENUM_NS(StandardShortcut)

/** The group of commands a shortcut belongs to, as a shortcut editor lists them. */
enum ShortcutCategory {
    NoCategory = -1,
    FileCategory = 0,
    EditCategory,
    NavigationCategory,
    ViewCategory,
    SettingsCategory,
    HelpCategory,
};
Q_ENUM_NS(ShortcutCategory)

/** Reports changes made elsewhere; see velstandardshortcutwatcher.h. */
class StandardShortcutWatcher;

/**
 * The current shortcut list of id, read from configuration on first use:
 * the stored list (repeated sequences kept once; "none" or an empty value
 * mean no shortcut), else the built-in one. The reference stays valid for
 * the life of the process. An id outside the table logs a warning and
 * gives the empty list of NoStandardShortcut.
 */
VELCONFIGGUI_EXPORT const QList<QKeySequence> &shortcut(StandardShortcut id);

/**
 * The built-in list: the primary combination, then the alternate one (an
 * empty sequence stands in for a missing primary, so the alternate is
 * always at position 1).
 */
VELCONFIGGUI_EXPORT QList<QKeySequence> hardcodedDefaultShortcut(StandardShortcut id);

/**
 * Makes newShortcut the current list of id and stores it in the group
 * "Shortcuts" of the global file, with change notification marked; a list
 * equal to the built-in one removes the stored override instead. An empty
 * list is stored as "none", so it reads back as empty in every process.
 * Does nothing for NoStandardShortcut, ShortcutIdCount and unknown ids.
 */
VELCONFIGGUI_EXPORT void saveShortcut(StandardShortcut id, const QList<QKeySequence> &newShortcut);

/**
 * The first id (in table order) whose current list holds keySeq; 0 for an
 * empty sequence or when none does. Loads every entry not yet loaded.
 */
VELCONFIGGUI_EXPORT StandardShortcut find(const QKeySequence &keySeq);
/** The id whose name equals name exactly (case-sensitive); 0 if none. */
VELCONFIGGUI_EXPORT StandardShortcut findByName(const QString &name);

/** The configuration key of id; empty for ids without one. */
VELCONFIGGUI_EXPORT QString name(StandardShortcut id);
/** The translated label (translation context "VelStandardShortcut"). */
VELCONFIGGUI_EXPORT QString label(StandardShortcut id);
/** Always an empty string. */
VELCONFIGGUI_EXPORT QString whatsThis(StandardShortcut id);
/** The category of id; NoCategory for ids outside the table. */
VELCONFIGGUI_EXPORT ShortcutCategory category(StandardShortcut id);

/** The process-wide watcher, created on first call (thread-safely). */
VELCONFIGGUI_EXPORT StandardShortcutWatcher *shortcutWatcher();

/**
 * @name Shortcuts of the standard commands
 * Each returns shortcut(id) for the command it is named after.
 * @{
 */
/** shortcut(id) of the named command. */
VELCONFIGGUI_EXPORT const QList<QKeySequence> &open();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &openNew();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &close();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &save();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &print();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &quit();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &undo();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &redo();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &cut();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &copy();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &paste();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &pasteSelection();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &selectAll();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &deleteWordBack();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &deleteWordForward();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &find();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &findNext();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &findPrev();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &replace();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &home();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &begin();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &end();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &prior();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &next();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &up();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &back();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &forward();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &reload();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &beginningOfLine();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &endOfLine();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &gotoLine();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &backwardWord();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &forwardWord();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &addBookmark();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &zoomIn();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &zoomOut();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &fullScreen();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &showMenubar();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &tabNext();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &tabPrev();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &help();
/** @overload */
VELCONFIGGUI_EXPORT const QList<QKeySequence> &whatsThis();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &completion();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &prevCompletion();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &nextCompletion();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &substringCompletion();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &rotateUp();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &rotateDown();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &preferences();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &deleteFile();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &renameFile();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &moveToTrash();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &showHideHiddenFiles();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &createFolder();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &openMainMenu();
VELCONFIGGUI_EXPORT const QList<QKeySequence> &openContextMenu();
/** @} */
} // namespace VelStandardShortcut

#endif
