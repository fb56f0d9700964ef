// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The table of standard shortcuts, indexed by id.

#include "velstandardshortcut_p.h"

#include <QtGlobal>

namespace VelStandardShortcut {
namespace {
// Qt's modifier bits, combined with a key code into one key combination.
constexpr int CTRL = 0x04000000;
// The modifier bits lie above Qt's key codes, which end at 0x01ffffff, so OR-ing a modifier with a
// key keeps both intact. Redo's CTRL | SHIFT | Qt::Key_Z, for example, is 0x04000000 | 0x02000000
// | 0x5a = 0x0600005a. Non-printing keys already use the bit just below SHIFT: SHIFT |
// Qt::Key_Delete is 0x02000000 | 0x01000007 = 0x03000007.
constexpr int SHIFT = 0x02000000;
// The order of modifiers in a row doesn't matter, since OR gives the same number either way.
// DocumentBack's ALT | SHIFT | Qt::Key_Left is 0x0a000000 | 0x01000012 = 0x0b000012, while Back,
// without SHIFT, is 0x09000012, so the two stay distinct although they share a key. The constants
// are plain ints to match the int fields primaryDefault and alternateDefault; the Qt::Key
// enumerator converts to int in the same expression.
constexpr int ALT = 0x08000000;
// With all four modifiers set, the largest combination is 0x1e000000 | 0x01ffffff = 0x1fffffff,
// which still fits a positive int. A row that names a key can therefore never come out as 0, which
// leaves 0 free to mean that there is no key combination, as in both key fields of OpenRecent. On
// macOS, Qt by default takes the Control modifier to be the Command key and the Meta modifier to
// be the Control key, so the CTRL rows below follow that platform's habit without rows of their
// own.
constexpr int META = 0x10000000;
// The four values are written out as literals, so this check ties them to Qt's enumerators. If one
// differed, the rows would still compile, but their shortcuts would carry the wrong modifier with
// no message at run time; here the build stops instead. The int casts put both sides of each
// comparison in the type the rows store. A modifier constant added above needs its own term here,
// because only the listed ones are compared.
static_assert(CTRL == int(Qt::ControlModifier) && SHIFT == int(Qt::ShiftModifier) && ALT == int(Qt::AltModifier)
              && META == int(Qt::MetaModifier));

// One row per shortcut, kept on one line each.
// clang-format off
StandardShortcutInfo table[] = {
    {NoStandardShortcut, nullptr, {nullptr, nullptr}, 0, 0, NoCategory, {}, false},
    {Open, "Open", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Open", "@action"), CTRL | Qt::Key_O, 0, FileCategory, {}, false},
    {New, "New", QT_TRANSLATE_NOOP3("VelStandardShortcut", "New", "@action"), CTRL | Qt::Key_N, 0, FileCategory, {}, false},
    {Close, "Close", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Close", "@action"), CTRL | Qt::Key_W, CTRL | Qt::Key_Escape, FileCategory, {}, false},
    {Save, "Save", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Save", "@action"), CTRL | Qt::Key_S, 0, FileCategory, {}, false},
    {Print, "Print", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Print", "@action"), CTRL | Qt::Key_P, 0, FileCategory, {}, false},
    {Quit, "Quit", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Quit", "@action"), CTRL | Qt::Key_Q, 0, NavigationCategory, {}, false},
    {Undo, "Undo", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Undo", "@action"), CTRL | Qt::Key_Z, 0, EditCategory, {}, false},
    {Redo, "Redo", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Redo", "@action"), CTRL | SHIFT | Qt::Key_Z, 0, EditCategory, {}, false},
    {Cut, "Cut", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Cut", "@action"), CTRL | Qt::Key_X, SHIFT | Qt::Key_Delete, EditCategory, {}, false},
    {Copy, "Copy", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Copy", "@action"), CTRL | Qt::Key_C, CTRL | Qt::Key_Insert, EditCategory, {}, false},
    {Paste, "Paste", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Paste", "@action"), CTRL | Qt::Key_V, SHIFT | Qt::Key_Insert, EditCategory, {}, false},
    {PasteSelection, "Paste Selection", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Paste Selection", "@action"), CTRL | SHIFT | Qt::Key_Insert, 0, EditCategory, {}, false},
    {SelectAll, "SelectAll", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Select All", "@action"), CTRL | Qt::Key_A, 0, EditCategory, {}, false},
    {Deselect, "Deselect", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Deselect", "@action"), CTRL | SHIFT | Qt::Key_A, 0, EditCategory, {}, false},
    {DeleteWordBack, "DeleteWordBack", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Delete Word Backwards", "@action"), CTRL | Qt::Key_Backspace, 0, EditCategory, {}, false},
    {DeleteWordForward, "DeleteWordForward", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Delete Word Forward", "@action"), CTRL | Qt::Key_Delete, 0, EditCategory, {}, false},
    {Find, "Find", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Find", "@action"), CTRL | Qt::Key_F, 0, EditCategory, {}, false},
    {FindNext, "FindNext", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Find Next", "@action"), Qt::Key_F3, 0, EditCategory, {}, false},
    {FindPrev, "FindPrev", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Find Prev", "@action"), SHIFT | Qt::Key_F3, 0, EditCategory, {}, false},
    {Replace, "Replace", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Replace", "@action"), CTRL | Qt::Key_R, 0, EditCategory, {}, false},
    {Home, "Home", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Home", "@action Go to main page"), ALT | Qt::Key_Home, Qt::Key_HomePage, NavigationCategory, {}, false},
    {Begin, "Begin", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Begin", "@action Beginning of document"), CTRL | Qt::Key_Home, 0, NavigationCategory, {}, false},
    {End, "End", QT_TRANSLATE_NOOP3("VelStandardShortcut", "End", "@action End of document"), CTRL | Qt::Key_End, 0, NavigationCategory, {}, false},
    {Prior, "Prior", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Prior", "@action"), Qt::Key_PageUp, 0, NavigationCategory, {}, false},
    {Next, "Next", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Next", "@action Opposite to Prior"), Qt::Key_PageDown, 0, NavigationCategory, {}, false},
    {Up, "Up", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Up", "@action"), ALT | Qt::Key_Up, 0, NavigationCategory, {}, false},
    {Back, "Back", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Back", "@action"), ALT | Qt::Key_Left, Qt::Key_Back, NavigationCategory, {}, false},
    {Forward, "Forward", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Forward", "@action"), ALT | Qt::Key_Right, Qt::Key_Forward, NavigationCategory, {}, false},
    {Reload, "Reload", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Reload", "@action"), Qt::Key_F5, Qt::Key_Refresh, NavigationCategory, {}, false},
    {BeginningOfLine, "BeginningOfLine", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Beginning of Line", "@action"), Qt::Key_Home, 0, NavigationCategory, {}, false},
    {EndOfLine, "EndOfLine", QT_TRANSLATE_NOOP3("VelStandardShortcut", "End of Line", "@action"), Qt::Key_End, 0, NavigationCategory, {}, false},
    {GotoLine, "GotoLine", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Go to Line", "@action"), CTRL | Qt::Key_G, 0, NavigationCategory, {}, false},
    {BackwardWord, "BackwardWord", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Backward Word", "@action"), CTRL | Qt::Key_Left, 0, NavigationCategory, {}, false},
    {ForwardWord, "ForwardWord", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Forward Word", "@action"), CTRL | Qt::Key_Right, 0, NavigationCategory, {}, false},
    {AddBookmark, "AddBookmark", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Add Bookmark", "@action"), CTRL | Qt::Key_B, 0, NavigationCategory, {}, false},
    {ZoomIn, "ZoomIn", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Zoom In", "@action"), CTRL | Qt::Key_Plus, CTRL | Qt::Key_Equal, ViewCategory, {}, false},
    {ZoomOut, "ZoomOut", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Zoom Out", "@action"), CTRL | Qt::Key_Minus, 0, ViewCategory, {}, false},
    {FullScreen, "FullScreen", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Full Screen Mode", "@action"), CTRL | SHIFT | Qt::Key_F, 0, ViewCategory, {}, false},
    {ShowMenubar, "ShowMenubar", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Show Menu Bar", "@action"), CTRL | Qt::Key_M, 0, ViewCategory, {}, false},
    {TabNext, "Activate Next Tab", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Activate Next Tab", "@action"), CTRL | Qt::Key_PageDown, CTRL | Qt::Key_BracketRight, NavigationCategory, {}, false},
    {TabPrev, "Activate Previous Tab", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Activate Previous Tab", "@action"), CTRL | Qt::Key_PageUp, CTRL | Qt::Key_BracketLeft, NavigationCategory, {}, false},
    {Help, "Help", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Help", "@action"), Qt::Key_F1, 0, HelpCategory, {}, false},
    {WhatsThis, "WhatsThis", QT_TRANSLATE_NOOP3("VelStandardShortcut", "What's This", "@action"), SHIFT | Qt::Key_F1, 0, HelpCategory, {}, false},
    {TextCompletion, "TextCompletion", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Text Completion", "@action"), CTRL | Qt::Key_E, 0, EditCategory, {}, false},
    {PrevCompletion, "PrevCompletion", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Previous Completion Match", "@action"), CTRL | Qt::Key_Up, 0, EditCategory, {}, false},
    {NextCompletion, "NextCompletion", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Next Completion Match", "@action"), CTRL | Qt::Key_Down, 0, EditCategory, {}, false},
    {SubstringCompletion, "SubstringCompletion", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Substring Completion", "@action"), CTRL | Qt::Key_T, 0, EditCategory, {}, false},
    {RotateUp, "RotateUp", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Previous Item in List", "@action"), Qt::Key_Up, 0, NavigationCategory, {}, false},
    {RotateDown, "RotateDown", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Next Item in List", "@action"), Qt::Key_Down, 0, NavigationCategory, {}, false},
    {OpenRecent, "OpenRecent", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Open Recent", "@action"), 0, 0, FileCategory, {}, false},
    {SaveAs, "SaveAs", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Save As", "@action"), CTRL | SHIFT | Qt::Key_S, 0, FileCategory, {}, false},
    {Revert, "Revert", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Revert", "@action"), 0, 0, EditCategory, {}, false},
    {PrintPreview, "PrintPreview", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Print Preview", "@action"), 0, 0, FileCategory, {}, false},
    {Mail, "Mail", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Mail", "@action"), 0, 0, HelpCategory, {}, false},
    {Clear, "Clear", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Clear", "@action"), 0, 0, EditCategory, {}, false},
    {ActualSize, "ActualSize", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Zoom to Actual Size", "@action"), CTRL | Qt::Key_0, 0, ViewCategory, {}, false},
    {FitToPage, "FitToPage", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Fit To Page", "@action"), 0, 0, ViewCategory, {}, false},
    {FitToWidth, "FitToWidth", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Fit To Width", "@action"), 0, 0, ViewCategory, {}, false},
    {FitToHeight, "FitToHeight", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Fit To Height", "@action"), 0, 0, ViewCategory, {}, false},
    {Zoom, "Zoom", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Zoom", "@action"), 0, 0, ViewCategory, {}, false},
    {Goto, "Goto", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Goto", "@action"), 0, 0, NavigationCategory, {}, false},
    {GotoPage, "GotoPage", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Goto Page", "@action"), 0, 0, NavigationCategory, {}, false},
    {DocumentBack, "DocumentBack", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Document Back", "@action"), ALT | SHIFT | Qt::Key_Left, 0, NavigationCategory, {}, false},
    {DocumentForward, "DocumentForward", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Document Forward", "@action"), ALT | SHIFT | Qt::Key_Right, 0, NavigationCategory, {}, false},
    {EditBookmarks, "EditBookmarks", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Edit Bookmarks", "@action"), 0, 0, NavigationCategory, {}, false},
    {Spelling, "Spelling", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Spelling", "@action"), 0, 0, EditCategory, {}, false},
    {ShowToolbar, "ShowToolbar", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Show Toolbar", "@action"), 0, 0, ViewCategory, {}, false},
    {ShowStatusbar, "ShowStatusbar", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Show Statusbar", "@action"), 0, 0, ViewCategory, {}, false},
    {KeyBindings, "KeyBindings", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Key Bindings", "@action"), CTRL | ALT | Qt::Key_Comma, 0, SettingsCategory, {}, false},
    {Preferences, "Preferences", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Configure Application", "@action"), CTRL | SHIFT | Qt::Key_Comma, 0, SettingsCategory, {}, false},
    {ConfigureToolbars, "ConfigureToolbars", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Configure Toolbars", "@action"), 0, 0, SettingsCategory, {}, false},
    {ConfigureNotifications, "ConfigureNotifications", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Configure Notifications", "@action"), 0, 0, SettingsCategory, {}, false},
    {ReportBug, "ReportBug", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Report Bug", "@action"), 0, 0, HelpCategory, {}, false},
    {SwitchApplicationLanguage, "SwitchApplicationLanguage", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Configure Language…", "@action"), 0, 0, SettingsCategory, {}, false},
    {AboutApp, "AboutApp", QT_TRANSLATE_NOOP3("VelStandardShortcut", "About Application", "@action"), 0, 0, HelpCategory, {}, false},
    {AboutORVO, "AboutORVO", QT_TRANSLATE_NOOP3("VelStandardShortcut", "About ORVO", "@action"), 0, 0, HelpCategory, {}, false},
    {DeleteFile, "DeleteFile", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Delete", "@action"), SHIFT | Qt::Key_Delete, 0, FileCategory, {}, false},
    {RenameFile, "RenameFile", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Rename", "@action"), Qt::Key_F2, 0, FileCategory, {}, false},
    {MoveToTrash, "MoveToTrash", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Move to Trash", "@action"), Qt::Key_Delete, 0, FileCategory, {}, false},
    {Donate, "Donate", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Donate", "@action"), 0, 0, HelpCategory, {}, false},
    {ShowHideHiddenFiles, "ShowHideHiddenFiles", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Show/Hide Hidden Files", "@action"), CTRL | Qt::Key_H, ALT | Qt::Key_Period, ViewCategory, {}, false},
    {CreateFolder, "CreateFolder", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Create Folder", "@action"), CTRL | SHIFT | Qt::Key_N, 0, FileCategory, {}, false},
    {OpenMainMenu, "OpenMainMenu", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Open Main Menu", "@action referring to the menu bar or a hamburger menu"), Qt::Key_F10, 0, ViewCategory, {}, false},
    {OpenContextMenu, "OpenContextMenu", QT_TRANSLATE_NOOP3("VelStandardShortcut", "Open Context Menu", "@action"), Qt::Key_Menu, SHIFT | Qt::Key_F10, ViewCategory, {}, false},
    // Not a command: marks the number of ids.
    {NoStandardShortcut, nullptr, {nullptr, nullptr}, 0, 0, NoCategory, {}, false},
};
// clang-format on
static_assert(sizeof(table) / sizeof(table[0]) == ShortcutIdCount + 1, "one row per id");
} // namespace

// Gives access to the one table that the lookups share. A row is found by using its id as the
// index, so rows must stand in the order of the enum: Redo is 8, and table[8] is the Redo row. The
// assertion on the table's size catches a missing or surplus row, but not two rows that have
// changed places. The name field is the key under which users' choices are stored and needn't
// match the enumerator (PasteSelection uses "Paste Selection"); changing it would leave existing
// choices unread. Labels are source texts, marked for extraction here and translated when looked
// up.
StandardShortcutInfo *shortcutTable()
{
    // The array decays to a pointer to row 0, so the length is lost: valid indexes run from 0 to
    // ShortcutIdCount, and an id that may lie outside them belongs in guardedShortcutInfo. Every
    // call gives the same static storage, so writes to current and loaded are seen by all users,
    // and the caller must not free it. Row order also decides ties in a search by key: SHIFT |
    // Qt::Key_Delete is built in for both Cut and DeleteFile, and with both at their defaults the
    // earlier row, Cut, is found.
    return table;
}
} // namespace VelStandardShortcut
