// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELSTANDARDACTIONS_H
#define VELSTANDARDACTIONS_H

#include <velconfiggui_export.h>
#include <velstandardshortcut.h>

#include <QList>
#include <QString>

class QAction;
class QObject;

/**
 * The table of standard menu and toolbar commands (New, Open, Quit, Undo,
 * Zoom In, ...) and the function that makes a ready QAction from it, so that
 * every application gives a command the same object name, label, tool tip,
 * icon, menu role and shortcut.
 *
 * Actions are GUI objects: call these functions from the GUI thread only.
 */
namespace VelStandardActions {
Q_NAMESPACE_EXPORT(VELCONFIGGUI_EXPORT)

/**
 * The standard actions. The type is int, so any integer is a valid
 * value: one that names no action has no name, shortcut or label.
 */
enum StandardAction : int {
    NoStandardAction = 0,
    FileNew = 1,
    FileOpen = 2,
    FileOpenRecent = 3,
    FileSave = 4,
    FileSaveAs = 5,
    FileRevert = 6,
    FileClose = 7,
    FilePrint = 8,
    FilePrintPreview = 9,
    FileMail = 10,
    FileQuit = 11,
    EditUndo = 12,
    EditRedo = 13,
    EditCut = 14,
    EditCopy = 15,
    EditPaste = 16,
    EditSelectAll = 17,
    EditDeselect = 18,
    EditFind = 19,
    EditFindNext = 20,
    EditFindPrev = 21,
    EditReplace = 22,
    ViewActualSize = 23,
    ViewFitToPage = 24,
    ViewFitToWidth = 25,
    ViewFitToHeight = 26,
    ViewZoomIn = 27,
    ViewZoomOut = 28,
    ViewZoom = 29,
    ViewRedisplay = 30,
    GoUp = 31,
    GoBack = 32,
    GoForward = 33,
    GoHome = 34,
    GoPrevious = 35,
    GoNext = 36,
    GoGoto = 37,
    GoGotoPage = 38,
    GoGotoLine = 39,
    GoFirst = 40,
    GoLast = 41,
    GoDocumentBack = 42,
    GoDocumentForward = 43,
    BookmarkAdd = 44,
    BookmarkEdit = 45,
    ToolsSpelling = 46,
    OptionsShowMenubar = 47,
    OptionsShowToolbar = 48,
    OptionsShowStatusbar = 49,
    OptionsConfigureKeybinding = 50,
    OptionsConfigure = 51,
    OptionsConfigureToolbars = 52,
    HelpContents = 53,
    HelpWhatsThis = 54,
    HelpReportBug = 55,
    HelpAboutApp = 56,
    HelpAboutOrvo = 57,
    OptionsConfigureNotifications = 58,
    FullScreen = 59,
    EditClear = 60,
    SwitchApplicationLanguage = 61,
    DeleteFile = 62,
    RenameFile = 63,
    MoveToTrash = 64,
    HelpDonate = 65,
    HamburgerMenu = 66,
};
Q_ENUM_NS(StandardAction)

/** The ids of all table entries, in table order (not numeric order). */
VELCONFIGGUI_EXPORT QList<StandardAction> actionIds();

/**
 * The standard shortcut that gives the action its keys; NoStandardShortcut
 * for ids without an entry and for entries without a shortcut.
 */
VELCONFIGGUI_EXPORT VelStandardShortcut::StandardShortcut shortcutForActionId(StandardAction id);

/** The object name of the action; empty for ids without an entry. */
VELCONFIGGUI_EXPORT QString name(StandardAction id);

/**
 * Makes a new action owned by parent (by the caller when parent is null)
 * with the entry's translated label (translation context
 * "VelStandardActions"; labels with "%1" get the application's display name),
 * tool tip, theme icon (arrows swapped for right-to-left layouts), menu role,
 * object name and the current shortcut of its standard shortcut. The
 * shortcuts, and the dynamic property "defaultShortcuts", follow later
 * changes reported by VelStandardShortcut::shortcutWatcher() for as long as
 * the action lives.
 *
 * When parent is (or derives from) a class named "VelActionCollection", the
 * action is offered to it by invoking its method addAction(QString, QAction *)
 * by name with the action's object name; without such a method nothing is
 * added. An id without an entry gives a bare action (no text, icon or
 * shortcut, empty object name), still parented and still offered.
 */
VELCONFIGGUI_EXPORT QAction *_velgui_createInternal(StandardAction id, QObject *parent);
} // namespace VelStandardActions

#endif
