// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The table of standard actions, in the order actionIds() reports.

#include "velstandardactions_p.h"

#include <QtGlobal>

namespace VelStandardActions {
namespace {
// One row per action, kept on one line each.
// clang-format off
const StandardActionInfo table[] = {
    {FileNew, VelStandardShortcut::New, u"file_new", QT_TRANSLATE_NOOP("VelStandardActions", "&New"), QT_TRANSLATE_NOOP("VelStandardActions", "Create new document"), u"document-new"},
    {FileOpen, VelStandardShortcut::Open, u"file_open", QT_TRANSLATE_NOOP("VelStandardActions", "&Open…"), QT_TRANSLATE_NOOP("VelStandardActions", "Open an existing document"), u"document-open"},
    {FileOpenRecent, VelStandardShortcut::NoStandardShortcut, u"file_open_recent", QT_TRANSLATE_NOOP("VelStandardActions", "Open &Recent"), QT_TRANSLATE_NOOP("VelStandardActions", "Open a document which was recently opened"), u"document-open-recent"},
    {FileSave, VelStandardShortcut::Save, u"file_save", QT_TRANSLATE_NOOP("VelStandardActions", "&Save"), QT_TRANSLATE_NOOP("VelStandardActions", "Save document"), u"document-save"},
    {FileSaveAs, VelStandardShortcut::SaveAs, u"file_save_as", QT_TRANSLATE_NOOP("VelStandardActions", "Save &As…"), QT_TRANSLATE_NOOP("VelStandardActions", "Save document under a new name"), u"document-save-as"},
    {FileRevert, VelStandardShortcut::Revert, u"file_revert", QT_TRANSLATE_NOOP("VelStandardActions", "Re&vert"), QT_TRANSLATE_NOOP("VelStandardActions", "Revert unsaved changes made to document"), u"document-revert"},
    {FileClose, VelStandardShortcut::Close, u"file_close", QT_TRANSLATE_NOOP("VelStandardActions", "&Close"), QT_TRANSLATE_NOOP("VelStandardActions", "Close document"), u"document-close"},
    {FilePrint, VelStandardShortcut::Print, u"file_print", QT_TRANSLATE_NOOP("VelStandardActions", "&Print…"), QT_TRANSLATE_NOOP("VelStandardActions", "Print document"), u"document-print"},
    {FilePrintPreview, VelStandardShortcut::PrintPreview, u"file_print_preview", QT_TRANSLATE_NOOP("VelStandardActions", "Print Previe&w"), QT_TRANSLATE_NOOP("VelStandardActions", "Show a print preview of document"), u"document-print-preview"},
    {FileMail, VelStandardShortcut::Mail, u"file_mail", QT_TRANSLATE_NOOP("VelStandardActions", "&Mail…"), QT_TRANSLATE_NOOP("VelStandardActions", "Send document by mail"), u"mail-send"},
    {FileQuit, VelStandardShortcut::Quit, u"file_quit", QT_TRANSLATE_NOOP("VelStandardActions", "&Quit"), QT_TRANSLATE_NOOP("VelStandardActions", "Quit application"), u"application-exit"},
    {EditUndo, VelStandardShortcut::Undo, u"edit_undo", QT_TRANSLATE_NOOP("VelStandardActions", "&Undo"), QT_TRANSLATE_NOOP("VelStandardActions", "Undo last action"), u"edit-undo"},
    {EditRedo, VelStandardShortcut::Redo, u"edit_redo", QT_TRANSLATE_NOOP("VelStandardActions", "Re&do"), QT_TRANSLATE_NOOP("VelStandardActions", "Redo last undone action"), u"edit-redo"},
    {EditCut, VelStandardShortcut::Cut, u"edit_cut", QT_TRANSLATE_NOOP("VelStandardActions", "Cu&t"), QT_TRANSLATE_NOOP("VelStandardActions", "Cut selection to clipboard"), u"edit-cut"},
    {EditCopy, VelStandardShortcut::Copy, u"edit_copy", QT_TRANSLATE_NOOP("VelStandardActions", "&Copy"), QT_TRANSLATE_NOOP("VelStandardActions", "Copy selection to clipboard"), u"edit-copy"},
    {EditPaste, VelStandardShortcut::Paste, u"edit_paste", QT_TRANSLATE_NOOP("VelStandardActions", "&Paste"), QT_TRANSLATE_NOOP("VelStandardActions", "Paste clipboard content"), u"edit-paste"},
    {EditClear, VelStandardShortcut::Clear, u"edit_clear", QT_TRANSLATE_NOOP("VelStandardActions", "C&lear"), nullptr, u"edit-clear"},
    {EditSelectAll, VelStandardShortcut::SelectAll, u"edit_select_all", QT_TRANSLATE_NOOP("VelStandardActions", "Select &All"), nullptr, u"edit-select-all"},
    {EditDeselect, VelStandardShortcut::Deselect, u"edit_deselect", QT_TRANSLATE_NOOP("VelStandardActions", "Dese&lect"), nullptr, u"edit-select-none"},
    {EditFind, VelStandardShortcut::Find, u"edit_find", QT_TRANSLATE_NOOP("VelStandardActions", "&Find…"), nullptr, u"edit-find"},
    {EditFindNext, VelStandardShortcut::FindNext, u"edit_find_next", QT_TRANSLATE_NOOP("VelStandardActions", "Find &Next"), nullptr, u"go-down-search"},
    {EditFindPrev, VelStandardShortcut::FindPrev, u"edit_find_prev", QT_TRANSLATE_NOOP("VelStandardActions", "Find Pre&vious"), nullptr, u"go-up-search"},
    {EditReplace, VelStandardShortcut::Replace, u"edit_replace", QT_TRANSLATE_NOOP("VelStandardActions", "&Replace…"), nullptr, u"edit-find-replace"},
    {ViewActualSize, VelStandardShortcut::ActualSize, u"view_actual_size", QT_TRANSLATE_NOOP("VelStandardActions", "Zoom to &Actual Size"), QT_TRANSLATE_NOOP("VelStandardActions", "View document at its actual size"), u"zoom-original"},
    {ViewFitToPage, VelStandardShortcut::FitToPage, u"view_fit_to_page", QT_TRANSLATE_NOOP("VelStandardActions", "&Fit to Page"), QT_TRANSLATE_NOOP("VelStandardActions", "Zoom to fit page in window"), u"zoom-fit-page"},
    {ViewFitToWidth, VelStandardShortcut::FitToWidth, u"view_fit_to_width", QT_TRANSLATE_NOOP("VelStandardActions", "Fit to Page &Width"), QT_TRANSLATE_NOOP("VelStandardActions", "Zoom to fit page width in window"), u"zoom-fit-width"},
    {ViewFitToHeight, VelStandardShortcut::FitToHeight, u"view_fit_to_height", QT_TRANSLATE_NOOP("VelStandardActions", "Fit to Page &Height"), QT_TRANSLATE_NOOP("VelStandardActions", "Zoom to fit page height in window"), u"zoom-fit-height"},
    {ViewZoomIn, VelStandardShortcut::ZoomIn, u"view_zoom_in", QT_TRANSLATE_NOOP("VelStandardActions", "Zoom &In"), nullptr, u"zoom-in"},
    {ViewZoomOut, VelStandardShortcut::ZoomOut, u"view_zoom_out", QT_TRANSLATE_NOOP("VelStandardActions", "Zoom &Out"), nullptr, u"zoom-out"},
    {ViewZoom, VelStandardShortcut::Zoom, u"view_zoom", QT_TRANSLATE_NOOP("VelStandardActions", "&Zoom…"), QT_TRANSLATE_NOOP("VelStandardActions", "Select zoom level"), u"zoom"},
    {ViewRedisplay, VelStandardShortcut::Reload, u"view_redisplay", QT_TRANSLATE_NOOP("VelStandardActions", "&Refresh"), QT_TRANSLATE_NOOP("VelStandardActions", "Refresh document"), u"view-refresh"},
    {GoUp, VelStandardShortcut::Up, u"go_up", QT_TRANSLATE_NOOP("VelStandardActions", "&Up"), QT_TRANSLATE_NOOP("VelStandardActions", "Go up"), u"go-up"},
    {GoBack, VelStandardShortcut::Back, u"go_back", nullptr, nullptr, u"go-previous"},
    {GoForward, VelStandardShortcut::Forward, u"go_forward", nullptr, nullptr, u"go-next"},
    {GoHome, VelStandardShortcut::Home, u"go_home", nullptr, nullptr, u"go-home"},
    {GoPrevious, VelStandardShortcut::Prior, u"go_previous", QT_TRANSLATE_NOOP("VelStandardActions", "&Previous Page"), QT_TRANSLATE_NOOP("VelStandardActions", "Go to previous page"), u"go-previous-view-page"},
    {GoNext, VelStandardShortcut::Next, u"go_next", QT_TRANSLATE_NOOP("VelStandardActions", "&Next Page"), QT_TRANSLATE_NOOP("VelStandardActions", "Go to next page"), u"go-next-view-page"},
    {GoGoto, VelStandardShortcut::Goto, u"go_goto", QT_TRANSLATE_NOOP("VelStandardActions", "&Go To…"), nullptr, nullptr},
    {GoGotoPage, VelStandardShortcut::GotoPage, u"go_goto_page", QT_TRANSLATE_NOOP("VelStandardActions", "&Go to Page…"), nullptr, u"go-jump"},
    {GoGotoLine, VelStandardShortcut::GotoLine, u"go_goto_line", QT_TRANSLATE_NOOP("VelStandardActions", "&Go to Line…"), nullptr, nullptr},
    {GoFirst, VelStandardShortcut::Begin, u"go_first", QT_TRANSLATE_NOOP("VelStandardActions", "&First Page"), QT_TRANSLATE_NOOP("VelStandardActions", "Go to first page"), u"go-first-view-page"},
    {GoLast, VelStandardShortcut::End, u"go_last", QT_TRANSLATE_NOOP("VelStandardActions", "&Last Page"), QT_TRANSLATE_NOOP("VelStandardActions", "Go to last page"), u"go-last-view-page"},
    {GoDocumentBack, VelStandardShortcut::DocumentBack, u"go_document_back", QT_TRANSLATE_NOOP("VelStandardActions", "&Back"), QT_TRANSLATE_NOOP("VelStandardActions", "Go back in document"), u"go-previous"},
    {GoDocumentForward, VelStandardShortcut::DocumentForward, u"go_document_forward", QT_TRANSLATE_NOOP("VelStandardActions", "&Forward"), QT_TRANSLATE_NOOP("VelStandardActions", "Go forward in document"), u"go-next"},
    {BookmarkAdd, VelStandardShortcut::AddBookmark, u"bookmark_add", QT_TRANSLATE_NOOP("VelStandardActions", "&Add Bookmark"), nullptr, u"bookmark-new"},
    {BookmarkEdit, VelStandardShortcut::EditBookmarks, u"bookmark_edit", QT_TRANSLATE_NOOP("VelStandardActions", "&Edit Bookmarks…"), nullptr, u"bookmarks-organize"},
    {ToolsSpelling, VelStandardShortcut::Spelling, u"tools_spelling", QT_TRANSLATE_NOOP("VelStandardActions", "&Spelling…"), QT_TRANSLATE_NOOP("VelStandardActions", "Check spelling in document"), u"tools-check-spelling"},
    {OptionsShowMenubar, VelStandardShortcut::ShowMenubar, u"options_show_menubar", QT_TRANSLATE_NOOP("VelStandardActions", "Show &Menubar"), QT_TRANSLATE_NOOP("VelStandardActions", "Show or hide menubar"), u"show-menu"},
    {OptionsShowToolbar, VelStandardShortcut::ShowToolbar, u"options_show_toolbar", QT_TRANSLATE_NOOP("VelStandardActions", "Show &Toolbar"), QT_TRANSLATE_NOOP("VelStandardActions", "Show or hide toolbar"), nullptr},
    {OptionsShowStatusbar, VelStandardShortcut::ShowStatusbar, u"options_show_statusbar", QT_TRANSLATE_NOOP("VelStandardActions", "Show St&atusbar"), QT_TRANSLATE_NOOP("VelStandardActions", "Show or hide statusbar"), nullptr},
    {FullScreen, VelStandardShortcut::FullScreen, u"fullscreen", QT_TRANSLATE_NOOP("VelStandardActions", "F&ull Screen Mode"), nullptr, u"view-fullscreen"},
    {OptionsConfigureKeybinding, VelStandardShortcut::KeyBindings, u"options_configure_keybinding", QT_TRANSLATE_NOOP("VelStandardActions", "Configure Keyboard S&hortcuts…"), nullptr, u"configure-shortcuts"},
    {OptionsConfigure, VelStandardShortcut::Preferences, u"options_configure", QT_TRANSLATE_NOOP("VelStandardActions", "&Configure %1…"), nullptr, u"configure"},
    {OptionsConfigureToolbars, VelStandardShortcut::ConfigureToolbars, u"options_configure_toolbars", QT_TRANSLATE_NOOP("VelStandardActions", "Configure Tool&bars…"), nullptr, u"configure-toolbars"},
    {OptionsConfigureNotifications, VelStandardShortcut::ConfigureNotifications, u"options_configure_notifications", QT_TRANSLATE_NOOP("VelStandardActions", "Configure &Notifications…"), nullptr, u"preferences-desktop-notification"},
    {HelpContents, VelStandardShortcut::Help, u"help_contents", QT_TRANSLATE_NOOP("VelStandardActions", "%1 &Handbook"), nullptr, u"help-contents"},
    {HelpWhatsThis, VelStandardShortcut::WhatsThis, u"help_whats_this", QT_TRANSLATE_NOOP("VelStandardActions", "What's &This?"), nullptr, u"help-contextual"},
    {HelpReportBug, VelStandardShortcut::ReportBug, u"help_report_bug", QT_TRANSLATE_NOOP("VelStandardActions", "&Report Bug…"), nullptr, u"tools-report-bug"},
    {SwitchApplicationLanguage, VelStandardShortcut::SwitchApplicationLanguage, u"switch_application_language", QT_TRANSLATE_NOOP("VelStandardActions", "Configure &Language…"), nullptr, u"preferences-desktop-locale"},
    {HelpAboutApp, VelStandardShortcut::NoStandardShortcut, u"help_about_app", QT_TRANSLATE_NOOP("VelStandardActions", "&About %1"), nullptr, nullptr},
    {HelpAboutOrvo, VelStandardShortcut::NoStandardShortcut, u"help_about_orvo", QT_TRANSLATE_NOOP("VelStandardActions", "About &ORVO"), nullptr, u"orvo"},
    {DeleteFile, VelStandardShortcut::DeleteFile, u"deletefile", QT_TRANSLATE_NOOP("VelStandardActions", "&Delete"), nullptr, u"edit-delete"},
    {RenameFile, VelStandardShortcut::RenameFile, u"renamefile", QT_TRANSLATE_NOOP("VelStandardActions", "&Rename…"), nullptr, u"edit-rename"},
    {MoveToTrash, VelStandardShortcut::MoveToTrash, u"movetotrash", QT_TRANSLATE_NOOP("VelStandardActions", "&Move to Trash"), nullptr, u"trash-empty"},
    {HelpDonate, VelStandardShortcut::Donate, u"help_donate", QT_TRANSLATE_NOOP("VelStandardActions", "&Donate"), nullptr, u"help-donate"},
    {HamburgerMenu, VelStandardShortcut::OpenMainMenu, u"hamburger_menu", QT_TRANSLATE_NOOP("VelStandardActions", "Open &Menu"), nullptr, u"application-menu"},
};
// clang-format on
constexpr int tableSize = int(sizeof(table) / sizeof(table[0]));
// Counts the rows at compile time by dividing the array's size by that of one row. The enum has 66
// ids besides NoStandardAction, numbered 1 to 66, and each has exactly one row. A new action
// therefore needs an enum value, a row and a higher number here. The check sees the count alone:
// replacing one row by a second copy of another would still give 66 and compile. It also cannot
// see swapped columns, since label and toolTip have the same type and are filled by position.
static_assert(tableSize == 66, "one row per standard action");
} // namespace

// Gives access to the whole table, which has internal linkage and cannot be named from other
// source files. The caller gets a pointer to static, constant rows: nothing is copied or
// allocated, nothing may be freed, and the pointer stays valid while the program runs. count is
// written without a test, so it must point to an int. With 66 rows the valid indexes are 0,
// FileNew, to 65, HamburgerMenu. actionIds() uses the count both to reserve its list and to end
// its loop.
const StandardActionInfo *actionTable(int *count)
{
    *count = tableSize;
    // The array decays to a pointer to its first row and loses its length, which is why count
    // travels with it. The index is not the id: EditClear has id 60 but sits at index 16, between
    // EditPaste (16) and EditSelectAll (17). Moving a row changes the order that actionIds()
    // reports, but not what infoPtr() finds. Readers must expect null in three columns: label for
    // GoBack, GoForward and GoHome, toolTip in many rows, and iconName for example in GoGoto and
    // HelpAboutApp. The name column is filled in every row.
    return table;
}

// Maps an id to its row and is the shared lookup behind shortcutForActionId(), name() and
// _velgui_createInternal(). The enum's underlying type is int, so a caller may pass a number that
// names no action; the search accepts it without using it as an index, and no range check is
// needed. The result points into the table itself, is read-only and must not be freed. It can be
// null, so each of those callers tests it before reading a field.
const StandardActionInfo *infoPtr(StandardAction id)
{
    // The loop variable has to be a reference: its address is returned, and the address of a copy
    // would dangle once the loop ended. The array type is still visible in this file, so the range
    // loop knows its bounds without tableSize. The search is linear because rows are not sorted by
    // id; a binary search or direct indexing would need another order. The cost is at most 66
    // integer comparisons, reached for HamburgerMenu in the last row and for any id that is
    // absent.
    for (const StandardActionInfo &info : table) {
        // Stops at the first match. For EditClear, id 60, the sixteen rows from FileNew to
        // EditPaste fail the test and the seventeenth matches, so the address of index 16 is
        // returned. As ids are unique today, the order of rows does not affect the result. If an
        // id were entered twice, the later row would never be returned from here, although
        // actionIds() would list the id twice; its name, keys and texts would then have no effect
        // on created actions.
        if (info.id == id)
            return &info;
    }
    // Reached for NoStandardAction, which has value 0 and no row, for negative numbers and for
    // values above 66. The callers turn null into their own neutral result: shortcutForActionId()
    // gives NoStandardShortcut, name() gives an empty string, and _velgui_createInternal() returns
    // an action without text, icon or keys. No warning is printed, unlike guardedShortcutInfo()
    // for shortcut ids, which logs and substitutes a placeholder row. A new caller must therefore
    // handle null itself.
    return nullptr;
}
} // namespace VelStandardActions
