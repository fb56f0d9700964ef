// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"

#include <velconfigwatcher.h>
#include <velsharedconfig.h>
#include <velstandardactions.h>
#include <velstandardshortcut.h>

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>

using Keys = QList<QKeySequence>;
using Changes = QHash<QString, QByteArrayList>;
using VelStandardActions::StandardAction;

// Stands in for the action collection class of another library: the factory
// knows it only by its class name and its method's name.
class VelActionCollection : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Q_INVOKABLE lets the method be called by name through the meta-object, which the factory
    // depends on because it does not know this type. The parameter types are part of that lookup.
    Q_INVOKABLE void addAction(const QString &name, QAction *action)
    {
        names.append(name);
        actions.append(action);
    }
    // Runs parallel to actions: the same index in both lists belongs to one addAction() call, in
    // call order.
    QStringList names;
    QList<QAction *> actions;
};

// Has another class name of its own but inherits the expected one, so it shows that the factory
// accepts subclasses too.
class DerivedActionCollection : public VelActionCollection
{
    Q_OBJECT
public:
    using VelActionCollection::VelActionCollection;
};

// Has the method but not the class name: not an action collection.
class OtherCollection : public QObject
{
    Q_OBJECT
public:
    // Counts calls only, so that the test can prove that there were none.
    Q_INVOKABLE void addAction(const QString &, QAction *) { ++calls; }
    int calls = 0;
};

namespace {
// Plays the part of a change notification for the "Shortcuts" group, with names listing the
// changed entries. Returns false if the watcher has no matching method to invoke, so callers wrap
// it in QVERIFY.
bool notifyShortcuts(const QByteArrayList &names)
{
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(VelSharedConfig::openConfig());
    // The direct connection runs the handler before this call returns, so a test may compare
    // shortcuts right afterwards without an event loop. The argument type is spelt out in full
    // because the method is matched by type name, and the alias Changes is local to this test.
    return QMetaObject::invokeMethod(
        watcher.data(), "onConfigChangeNotification", Qt::DirectConnection,
        QArgument<Changes>("QHash<QString,QByteArrayList>", Changes{{QStringLiteral("Shortcuts"), names}}));
}

// Gives an empty list both when the property is missing and when it holds an empty list. Tests
// that need to tell these apart look at isValid() on the property as well.
Keys defaultShortcutsOf(const QAction *action)
{
    return action->property("defaultShortcuts").value<Keys>();
}
} // namespace

// Tests the factory for standard actions through the actions it returns. The icon theme and the
// application name are set up once in initTestCase(), while init() resets locale and layout
// direction before each test and each data row. Most tests give their actions a local parent,
// which deletes them when the test ends. Shortcuts, display name and translator are also global,
// so the tests that change those put them back themselves.
class tst_VelStandardActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void actionIdsInTableOrder();
    void table_data();
    void table();
    void fileQuit();
    void withoutShortcut();
    void unknownId();
    void rightToLeftIcons_data();
    void rightToLeftIcons();
    void donateIconFollowsCurrency();
    void labelsWithApplicationName();
    void actionCollection();
    void otherParentIsNotOffered();
    void shortcutsFollowChanges();
    void germanCatalogue();

private:
    void makeIconTheme();
    // Lives as long as the test object, because icons are looked up in this directory throughout
    // the run. QTemporaryDir deletes it on destruction.
    QTemporaryDir m_themeRoot;
};

// A small icon theme holding every icon the actions may ask for, so that
// the theme lookup finds them and the icons keep their names.
void tst_VelStandardActions::makeIconTheme()
{
    const QString themeDir = m_themeRoot.filePath(QStringLiteral("veltest"));
    // The directory named in the index has to match both the path made in initTestCase() and the
    // one the images are saved to, or the lookup finds no icons.
    QVERIFY(VelTest::writeFile(themeDir + QStringLiteral("/index.theme"),
                               "[Icon Theme]\nName=veltest\nDirectories=16x16/actions\n\n"
                               "[16x16/actions]\nSize=16\nType=Fixed\n"));
    // The picture itself is never compared. A theme icon needs an existing image file to be found,
    // so one red square serves for all names.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // Each piece of the literal ends in a space so that joined pieces do not run two names
    // together; the last space would give an empty name, which SkipEmptyParts drops. An icon newly
    // expected by a test has to be added here as well.
    const QStringList names =
        QStringLiteral("application-exit application-menu bookmark-new bookmarks-organize configure "
                       "configure-shortcuts configure-toolbars document-close document-new document-open "
                       "document-open-recent document-print document-print-preview document-revert document-save "
                       "document-save-as edit-clear edit-copy edit-cut edit-delete edit-find edit-find-replace "
                       "edit-paste edit-redo edit-rename edit-select-all edit-select-none edit-undo go-down-search "
                       "go-first-view-page go-home go-jump go-last-view-page go-next go-next-view-page go-previous "
                       "go-previous-view-page go-up go-up-search help-contents help-contextual help-donate "
                       "help-donate-eur help-donate-usd mail-send orvo preferences-desktop-locale "
                       "preferences-desktop-notification show-menu tools-check-spelling tools-report-bug "
                       "trash-empty view-fullscreen view-refresh zoom zoom-fit-height zoom-fit-page zoom-fit-width "
                       "zoom-in zoom-original zoom-out ")
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &name : names)
        QVERIFY(image.save(themeDir + QStringLiteral("/16x16/actions/") + name + QStringLiteral(".png")));
    // Replaces the search paths instead of adding to them, so a theme of the same name installed
    // on the machine in one of the usual places is not picked up.
    QIcon::setThemeSearchPaths({m_themeRoot.path()});
    QIcon::setThemeName(QStringLiteral("veltest"));
}

void tst_VelStandardActions::initTestCase()
{
    // Comes before makeIconTheme() because QImage::save() does not create missing directories.
    QDir().mkpath(m_themeRoot.filePath(QStringLiteral("veltest/16x16/actions")));
    makeIconTheme();
    // Takes away what an earlier run may have left in this file, before the first action is made.
    // A missing file is fine, as the result is not checked.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                  + QStringLiteral("/orvoglobals"));
    // This name is part of several expected labels, such as "tst_velstandardactions &Handbook" in
    // table_data(), so the two must change together.
    QCoreApplication::setApplicationName(QStringLiteral("tst_velstandardactions"));
    // With no display name set, Qt returns the application name in its place, which is what the
    // labels in table_data() rely on.
    QGuiApplication::setApplicationDisplayName(QString());
}

void tst_VelStandardActions::init()
{
    // Needed before each test because the locale and the direction are global: rightToLeftIcons()
    // leaves the layout right to left when it returns, and a failed check in
    // donateIconFollowsCurrency() would leave a foreign locale behind. The C locale has no
    // currency, so the donate row in table_data() can expect the plain icon.
    QLocale::setDefault(QLocale::c());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void tst_VelStandardActions::actionIdsInTableOrder()
{
    // The order is that of the table, not of the numbers: 60 follows 16, 59 follows 49, 58 follows
    // 52 and 61 follows 55. Each number from 1 to 66 occurs once. Code that takes a position for
    // an id would go wrong from the seventeenth entry on.
    const QList<int> expected{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 60, 17, 18, 19, 20, 21,
                              22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                              44, 45, 46, 47, 48, 49, 59, 50, 51, 52, 58, 53, 54, 55, 61, 56, 57, 62, 63, 64, 65, 66};
    const QList<StandardAction> ids = VelStandardActions::actionIds();
    QCOMPARE(ids.size(), 66);
    QList<int> numbers;
    // Turns the ids into plain numbers so that they can be compared with the literal list above.
    for (const StandardAction id : ids)
        numbers.append(int(id));
    QCOMPARE(numbers, expected);
}

// One row for each action id, in the order of actionIds(). The rows repeat the expected values as
// literals and do not ask the library for them, so a changed label, icon or id shows up as a
// failure in table().
void tst_VelStandardActions::table_data()
{
    // Index into actionIds(), kept apart from the id because the two drift: file_new is at 0 with
    // id 1, edit_clear at 16 with id 60, and edit_select_all at 17 with id 17.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    // May be left empty, in which case table() does not compare the tool tip.
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("iconName");
    // Number of the matching VelStandardShortcut entry. It follows neither position nor id:
    // file_new has 2 and file_open has 1. Zero is NoStandardShortcut, as withoutShortcut()
    // confirms for FileOpenRecent.
    QTest::addColumn<int>("shortcutId");
    QTest::newRow("file_new") << 0 << 1 << "file_new" << QString::fromUtf8("&New")
                              << QStringLiteral("Create new document") << QStringLiteral("document-new") << 2;
    // The label ends in a single ellipsis character, not three dots. It takes several bytes in
    // UTF-8, hence fromUtf8() for the label column.
    QTest::newRow("file_open") << 1 << 2 << "file_open" << QString::fromUtf8("&Open…")
                               << QStringLiteral("Open an existing document") << QStringLiteral("document-open") << 1;
    QTest::newRow("file_open_recent") << 2 << 3 << "file_open_recent" << QString::fromUtf8("Open &Recent")
                                      << QStringLiteral("Open a document which was recently opened")
                                      << QStringLiteral("document-open-recent") << 0;
    QTest::newRow("file_save") << 3 << 4 << "file_save" << QString::fromUtf8("&Save") << QStringLiteral("Save document")
                               << QStringLiteral("document-save") << 4;
    QTest::newRow("file_save_as") << 4 << 5 << "file_save_as" << QString::fromUtf8("Save &As…")
                                  << QStringLiteral("Save document under a new name")
                                  << QStringLiteral("document-save-as") << 51;
    QTest::newRow("file_revert") << 5 << 6 << "file_revert" << QString::fromUtf8("Re&vert")
                                 << QStringLiteral("Revert unsaved changes made to document")
                                 << QStringLiteral("document-revert") << 52;
    QTest::newRow("file_close") << 6 << 7 << "file_close" << QString::fromUtf8("&Close")
                                << QStringLiteral("Close document") << QStringLiteral("document-close") << 3;
    QTest::newRow("file_print") << 7 << 8 << "file_print" << QString::fromUtf8("&Print…")
                                << QStringLiteral("Print document") << QStringLiteral("document-print") << 5;
    QTest::newRow("file_print_preview") << 8 << 9 << "file_print_preview" << QString::fromUtf8("Print Previe&w")
                                        << QStringLiteral("Show a print preview of document")
                                        << QStringLiteral("document-print-preview") << 53;
    QTest::newRow("file_mail") << 9 << 10 << "file_mail" << QString::fromUtf8("&Mail…")
                               << QStringLiteral("Send document by mail") << QStringLiteral("mail-send") << 54;
    QTest::newRow("file_quit") << 10 << 11 << "file_quit" << QString::fromUtf8("&Quit")
                               << QStringLiteral("Quit application") << QStringLiteral("application-exit") << 6;
    QTest::newRow("edit_undo") << 11 << 12 << "edit_undo" << QString::fromUtf8("&Undo")
                               << QStringLiteral("Undo last action") << QStringLiteral("edit-undo") << 7;
    QTest::newRow("edit_redo") << 12 << 13 << "edit_redo" << QString::fromUtf8("Re&do")
                               << QStringLiteral("Redo last undone action") << QStringLiteral("edit-redo") << 8;
    QTest::newRow("edit_cut") << 13 << 14 << "edit_cut" << QString::fromUtf8("Cu&t")
                              << QStringLiteral("Cut selection to clipboard") << QStringLiteral("edit-cut") << 9;
    QTest::newRow("edit_copy") << 14 << 15 << "edit_copy" << QString::fromUtf8("&Copy")
                               << QStringLiteral("Copy selection to clipboard") << QStringLiteral("edit-copy") << 10;
    QTest::newRow("edit_paste") << 15 << 16 << "edit_paste" << QString::fromUtf8("&Paste")
                                << QStringLiteral("Paste clipboard content") << QStringLiteral("edit-paste") << 11;
    // The first row out of numeric order. Up to here the id is the position plus one; after it,
    // from 17 to 49, the two are equal.
    QTest::newRow("edit_clear") << 16 << 60 << "edit_clear" << QString::fromUtf8("C&lear") << QStringLiteral("")
                                << QStringLiteral("edit-clear") << 55;
    QTest::newRow("edit_select_all") << 17 << 17 << "edit_select_all" << QString::fromUtf8("Select &All")
                                     << QStringLiteral("") << QStringLiteral("edit-select-all") << 13;
    QTest::newRow("edit_deselect") << 18 << 18 << "edit_deselect" << QString::fromUtf8("Dese&lect")
                                   << QStringLiteral("") << QStringLiteral("edit-select-none") << 14;
    QTest::newRow("edit_find") << 19 << 19 << "edit_find" << QString::fromUtf8("&Find…") << QStringLiteral("")
                               << QStringLiteral("edit-find") << 17;
    QTest::newRow("edit_find_next") << 20 << 20 << "edit_find_next" << QString::fromUtf8("Find &Next")
                                    << QStringLiteral("") << QStringLiteral("go-down-search") << 18;
    QTest::newRow("edit_find_prev") << 21 << 21 << "edit_find_prev" << QString::fromUtf8("Find Pre&vious")
                                    << QStringLiteral("") << QStringLiteral("go-up-search") << 19;
    QTest::newRow("edit_replace") << 22 << 22 << "edit_replace" << QString::fromUtf8("&Replace…") << QStringLiteral("")
                                  << QStringLiteral("edit-find-replace") << 20;
    QTest::newRow("view_actual_size") << 23 << 23 << "view_actual_size" << QString::fromUtf8("Zoom to &Actual Size")
                                      << QStringLiteral("View document at its actual size")
                                      << QStringLiteral("zoom-original") << 56;
    QTest::newRow("view_fit_to_page") << 24 << 24 << "view_fit_to_page" << QString::fromUtf8("&Fit to Page")
                                      << QStringLiteral("Zoom to fit page in window") << QStringLiteral("zoom-fit-page")
                                      << 57;
    QTest::newRow("view_fit_to_width") << 25 << 25 << "view_fit_to_width" << QString::fromUtf8("Fit to Page &Width")
                                       << QStringLiteral("Zoom to fit page width in window")
                                       << QStringLiteral("zoom-fit-width") << 58;
    QTest::newRow("view_fit_to_height") << 26 << 26 << "view_fit_to_height" << QString::fromUtf8("Fit to Page &Height")
                                        << QStringLiteral("Zoom to fit page height in window")
                                        << QStringLiteral("zoom-fit-height") << 59;
    QTest::newRow("view_zoom_in") << 27 << 27 << "view_zoom_in" << QString::fromUtf8("Zoom &In") << QStringLiteral("")
                                  << QStringLiteral("zoom-in") << 36;
    QTest::newRow("view_zoom_out") << 28 << 28 << "view_zoom_out" << QString::fromUtf8("Zoom &Out")
                                   << QStringLiteral("") << QStringLiteral("zoom-out") << 37;
    QTest::newRow("view_zoom") << 29 << 29 << "view_zoom" << QString::fromUtf8("&Zoom…")
                               << QStringLiteral("Select zoom level") << QStringLiteral("zoom") << 60;
    QTest::newRow("view_redisplay") << 30 << 30 << "view_redisplay" << QString::fromUtf8("&Refresh")
                                    << QStringLiteral("Refresh document") << QStringLiteral("view-refresh") << 29;
    QTest::newRow("go_up") << 31 << 31 << "go_up" << QString::fromUtf8("&Up") << QStringLiteral("Go up")
                           << QStringLiteral("go-up") << 26;
    // This icon is for left-to-right layouts; rightToLeftIcons_data() lists what replaces it when
    // the direction is reversed.
    QTest::newRow("go_back") << 32 << 32 << "go_back" << QString::fromUtf8("&Back") << QStringLiteral("")
                             << QStringLiteral("go-previous") << 27;
    QTest::newRow("go_forward") << 33 << 33 << "go_forward" << QString::fromUtf8("&Forward") << QStringLiteral("")
                                << QStringLiteral("go-next") << 28;
    QTest::newRow("go_home") << 34 << 34 << "go_home" << QString::fromUtf8("&Home") << QStringLiteral("")
                             << QStringLiteral("go-home") << 21;
    QTest::newRow("go_previous") << 35 << 35 << "go_previous" << QString::fromUtf8("&Previous Page")
                                 << QStringLiteral("Go to previous page") << QStringLiteral("go-previous-view-page")
                                 << 24;
    QTest::newRow("go_next") << 36 << 36 << "go_next" << QString::fromUtf8("&Next Page")
                             << QStringLiteral("Go to next page") << QStringLiteral("go-next-view-page") << 25;
    QTest::newRow("go_goto") << 37 << 37 << "go_goto" << QString::fromUtf8("&Go To…") << QStringLiteral("")
                             << QStringLiteral("") << 61;
    QTest::newRow("go_goto_page") << 38 << 38 << "go_goto_page" << QString::fromUtf8("&Go to Page…")
                                  << QStringLiteral("") << QStringLiteral("go-jump") << 62;
    QTest::newRow("go_goto_line") << 39 << 39 << "go_goto_line" << QString::fromUtf8("&Go to Line…")
                                  << QStringLiteral("") << QStringLiteral("") << 32;
    QTest::newRow("go_first") << 40 << 40 << "go_first" << QString::fromUtf8("&First Page")
                              << QStringLiteral("Go to first page") << QStringLiteral("go-first-view-page") << 22;
    QTest::newRow("go_last") << 41 << 41 << "go_last" << QString::fromUtf8("&Last Page")
                             << QStringLiteral("Go to last page") << QStringLiteral("go-last-view-page") << 23;
    // Shares its label and icon with go_back, so only name, id, tool tip and shortcut tell the two
    // apart: 27 there, 63 here.
    QTest::newRow("go_document_back") << 42 << 42 << "go_document_back" << QString::fromUtf8("&Back")
                                      << QStringLiteral("Go back in document") << QStringLiteral("go-previous") << 63;
    QTest::newRow("go_document_forward") << 43 << 43 << "go_document_forward" << QString::fromUtf8("&Forward")
                                         << QStringLiteral("Go forward in document") << QStringLiteral("go-next") << 64;
    QTest::newRow("bookmark_add") << 44 << 44 << "bookmark_add" << QString::fromUtf8("&Add Bookmark")
                                  << QStringLiteral("") << QStringLiteral("bookmark-new") << 35;
    QTest::newRow("bookmark_edit") << 45 << 45 << "bookmark_edit" << QString::fromUtf8("&Edit Bookmarks…")
                                   << QStringLiteral("") << QStringLiteral("bookmarks-organize") << 65;
    QTest::newRow("tools_spelling") << 46 << 46 << "tools_spelling" << QString::fromUtf8("&Spelling…")
                                    << QStringLiteral("Check spelling in document")
                                    << QStringLiteral("tools-check-spelling") << 66;
    QTest::newRow("options_show_menubar")
        << 47 << 47 << "options_show_menubar" << QString::fromUtf8("Show &Menubar")
        << QStringLiteral("Show or hide menubar") << QStringLiteral("show-menu") << 39;
    QTest::newRow("options_show_toolbar") << 48 << 48 << "options_show_toolbar" << QString::fromUtf8("Show &Toolbar")
                                          << QStringLiteral("Show or hide toolbar") << QStringLiteral("") << 67;
    QTest::newRow("options_show_statusbar")
        << 49 << 49 << "options_show_statusbar" << QString::fromUtf8("Show St&atusbar")
        << QStringLiteral("Show or hide statusbar") << QStringLiteral("") << 68;
    // Id 59 sits between 49 and 50, so the next three rows have ids one below their positions,
    // such as 51 with id 50.
    QTest::newRow("fullscreen") << 50 << 59 << "fullscreen" << QString::fromUtf8("F&ull Screen Mode")
                                << QStringLiteral("") << QStringLiteral("view-fullscreen") << 38;
    QTest::newRow("options_configure_keybinding")
        << 51 << 50 << "options_configure_keybinding" << QString::fromUtf8("Configure Keyboard S&hortcuts…")
        << QStringLiteral("") << QStringLiteral("configure-shortcuts") << 69;
    // The application name is filled into the label. It comes from initTestCase(), and
    // labelsWithApplicationName() covers the case with a display name.
    QTest::newRow("options_configure") << 52 << 51 << "options_configure"
                                       << QString::fromUtf8("&Configure tst_velstandardactions…") << QStringLiteral("")
                                       << QStringLiteral("configure") << 70;
    QTest::newRow("options_configure_toolbars")
        << 53 << 52 << "options_configure_toolbars" << QString::fromUtf8("Configure Tool&bars…") << QStringLiteral("")
        << QStringLiteral("configure-toolbars") << 71;
    QTest::newRow("options_configure_notifications")
        << 54 << 58 << "options_configure_notifications" << QString::fromUtf8("Configure &Notifications…")
        << QStringLiteral("") << QStringLiteral("preferences-desktop-notification") << 72;
    QTest::newRow("help_contents") << 55 << 53 << "help_contents"
                                   << QString::fromUtf8("tst_velstandardactions &Handbook") << QStringLiteral("")
                                   << QStringLiteral("help-contents") << 42;
    QTest::newRow("help_whats_this") << 56 << 54 << "help_whats_this" << QString::fromUtf8("What's &This?")
                                     << QStringLiteral("") << QStringLiteral("help-contextual") << 43;
    QTest::newRow("help_report_bug") << 57 << 55 << "help_report_bug" << QString::fromUtf8("&Report Bug…")
                                     << QStringLiteral("") << QStringLiteral("tools-report-bug") << 73;
    // Id 61 stands ahead of 56 and 57, which follow it at positions 59 and 60.
    QTest::newRow("switch_application_language")
        << 58 << 61 << "switch_application_language" << QString::fromUtf8("Configure &Language…") << QStringLiteral("")
        << QStringLiteral("preferences-desktop-locale") << 74;
    QTest::newRow("help_about_app") << 59 << 56 << "help_about_app"
                                    << QString::fromUtf8("&About tst_velstandardactions") << QStringLiteral("")
                                    << QStringLiteral("") << 0;
    QTest::newRow("help_about_orvo") << 60 << 57 << "help_about_orvo" << QString::fromUtf8("About &ORVO")
                                     << QStringLiteral("") << QStringLiteral("orvo") << 0;
    // From here to the end the id is again the position plus one: 61 with 62, up to 65 with 66.
    QTest::newRow("deletefile") << 61 << 62 << "deletefile" << QString::fromUtf8("&Delete") << QStringLiteral("")
                                << QStringLiteral("edit-delete") << 77;
    QTest::newRow("renamefile") << 62 << 63 << "renamefile" << QString::fromUtf8("&Rename…") << QStringLiteral("")
                                << QStringLiteral("edit-rename") << 78;
    QTest::newRow("movetotrash") << 63 << 64 << "movetotrash" << QString::fromUtf8("&Move to Trash")
                                 << QStringLiteral("") << QStringLiteral("trash-empty") << 79;
    // The plain icon holds only without a currency, which init() arranges by choosing the C
    // locale. Other locales are tested in donateIconFollowsCurrency().
    QTest::newRow("help_donate") << 64 << 65 << "help_donate" << QString::fromUtf8("&Donate") << QStringLiteral("")
                                 << QStringLiteral("help-donate") << 80;
    QTest::newRow("hamburger_menu") << 65 << 66 << "hamburger_menu" << QString::fromUtf8("Open &Menu")
                                    << QStringLiteral("") << QStringLiteral("application-menu") << 83;
}

// Runs once per row. It first checks the lookups that need no action, then makes the action and
// compares its parent, name, text, icon, menu role and shortcuts.
void tst_VelStandardActions::table()
{
    QFETCH(int, position);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, toolTip);
    QFETCH(QString, iconName);
    QFETCH(int, shortcutId);

    const auto actionId = StandardAction(id);
    QCOMPARE(int(VelStandardActions::actionIds().at(position)), id);
    QCOMPARE(VelStandardActions::name(actionId), name);
    QCOMPARE(int(VelStandardActions::shortcutForActionId(actionId)), shortcutId);

    // Owns the action, so nothing has to be deleted even when a check fails and the function
    // returns early.
    QObject parent;
    QAction *action = VelStandardActions::_velgui_createInternal(actionId, &parent);
    QVERIFY(action);
    QCOMPARE(action->parent(), &parent);
    QCOMPARE(action->objectName(), name);
    QCOMPARE(action->text(), label);
    // When no tool tip is set, QAction derives one from its text, so comparing with an empty
    // string would fail for those rows.
    if (!toolTip.isEmpty())
        QCOMPARE(action->toolTip(), toolTip);
    QCOMPARE(action->icon().name(), iconName);
    // An empty name alone could also belong to an icon that has pixmaps but no theme name, so this
    // checks that there is no icon at all.
    if (iconName.isEmpty())
        QVERIFY(action->icon().isNull());

    // Just three actions have a special role. The others must have NoRole and not QAction's own
    // default, TextHeuristicRole, which lets Qt guess from the label on macOS and move an entry to
    // the application menu.
    QAction::MenuRole role = QAction::NoRole;
    if (actionId == VelStandardActions::FileQuit)
        role = QAction::QuitRole;
    else if (actionId == VelStandardActions::HelpAboutApp)
        role = QAction::AboutRole;
    else if (actionId == VelStandardActions::OptionsConfigure)
        role = QAction::PreferencesRole;
    QCOMPARE(action->menuRole(), role);

    // Asks the shortcut table for the expected keys, since standard keys can differ between
    // platforms. This compares the action with the table, not with fixed keys; fileQuit() does
    // that for one action.
    const Keys &keys = VelStandardShortcut::shortcut(VelStandardShortcut::StandardShortcut(shortcutId));
    QCOMPARE(action->shortcuts(), keys);
    // The property is set only if there are keys. For an action made without any it stays unset,
    // which is not the same as holding an empty list.
    if (keys.isEmpty())
        QVERIFY(!action->property("defaultShortcuts").isValid());
    else
        QCOMPARE(defaultShortcutsOf(action), keys);
}

void tst_VelStandardActions::fileQuit()
{
    // Made without a parent, so nobody else owns the action and the unique_ptr has to delete it.
    std::unique_ptr<QAction> action(VelStandardActions::_velgui_createInternal(VelStandardActions::FileQuit, nullptr));
    QVERIFY(!action->parent());
    QCOMPARE(action->text(), QStringLiteral("&Quit"));
    QCOMPARE(action->toolTip(), QStringLiteral("Quit application"));
    QCOMPARE(action->objectName(), QStringLiteral("file_quit"));
    QCOMPARE(action->icon().name(), QStringLiteral("application-exit"));
    QCOMPARE(action->menuRole(), QAction::QuitRole);
    // A literal key here, unlike in table(), so an error shared by the action and the shortcut
    // table would still be noticed.
    const Keys ctrlQ{QKeySequence(Qt::CTRL | Qt::Key_Q)};
    QCOMPARE(action->shortcuts(), ctrlQ);
    QCOMPARE(defaultShortcutsOf(action.get()), ctrlQ);
}

void tst_VelStandardActions::withoutShortcut()
{
    QObject parent;
    // These are the rows with shortcut id 0 in table_data(): no command belongs to them, so there
    // are neither keys nor the property.
    for (const StandardAction id :
         {VelStandardActions::FileOpenRecent, VelStandardActions::HelpAboutApp, VelStandardActions::HelpAboutOrvo}) {
        QCOMPARE(VelStandardActions::shortcutForActionId(id), VelStandardShortcut::NoStandardShortcut);
        QAction *action = VelStandardActions::_velgui_createInternal(id, &parent);
        QVERIFY(action->shortcuts().isEmpty());
        QVERIFY(!action->property("defaultShortcuts").isValid());
    }
    // The contrast to the loop above: EditClear starts without keys too, yet it has a command.
    // That is why it can gain keys later, as shortcutsFollowChanges() shows.
    QCOMPARE(VelStandardActions::shortcutForActionId(VelStandardActions::EditClear), VelStandardShortcut::Clear);
}

void tst_VelStandardActions::unknownId()
{
    // One below the first id, one above the last id, 66, and a negative number.
    for (const int id : {0, 67, -3}) {
        QCOMPARE(VelStandardActions::name(StandardAction(id)), QString());
        QCOMPARE(VelStandardActions::shortcutForActionId(StandardAction(id)), VelStandardShortcut::NoStandardShortcut);
        VelActionCollection collection;
        QAction *action = VelStandardActions::_velgui_createInternal(StandardAction(id), &collection);
        // An unknown id still gives an action, not a null pointer. It is blank, but it has the
        // parent that was passed in.
        QVERIFY(action);
        QCOMPARE(action->parent(), &collection);
        QCOMPARE(action->text(), QString());
        QVERIFY(action->icon().isNull());
        QVERIFY(action->shortcuts().isEmpty());
        QCOMPARE(action->objectName(), QString());
        // Still offered to the collection, under the empty name.
        QCOMPARE(collection.names, QStringList{QString()});
        QCOMPARE(collection.actions, QList<QAction *>{action});
    }
}

// Expected icons in a right-to-left layout. Paired actions swap theirs: GoBack has go-previous in
// table_data() and go-next here, and first page trades with last page in the same way.
void tst_VelStandardActions::rightToLeftIcons_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("iconName");
    QTest::newRow("back") << int(VelStandardActions::GoBack) << "go-next";
    QTest::newRow("forward") << int(VelStandardActions::GoForward) << "go-previous";
    QTest::newRow("previous-page") << int(VelStandardActions::GoPrevious) << "go-next-view-page";
    QTest::newRow("next-page") << int(VelStandardActions::GoNext) << "go-previous-view-page";
    QTest::newRow("first-page") << int(VelStandardActions::GoFirst) << "go-last-view-page";
    QTest::newRow("last-page") << int(VelStandardActions::GoLast) << "go-first-view-page";
    QTest::newRow("document-back") << int(VelStandardActions::GoDocumentBack) << "go-next";
    QTest::newRow("document-forward") << int(VelStandardActions::GoDocumentForward) << "go-previous";
    QTest::newRow("goto-keeps-none") << int(VelStandardActions::GoGoto) << "";
    // This row and the two after it expect the same icon as in table_data(), because they have no
    // opposite direction to swap with.
    QTest::newRow("goto-page-keeps") << int(VelStandardActions::GoGotoPage) << "go-jump";
    QTest::newRow("home-keeps") << int(VelStandardActions::GoHome) << "go-home";
    QTest::newRow("up-keeps") << int(VelStandardActions::GoUp) << "go-up";
}

void tst_VelStandardActions::rightToLeftIcons()
{
    QFETCH(int, id);
    QFETCH(QString, iconName);
    // Has to be set before the action is made, as the test reads the icon that the factory chose
    // at creation. init() restores left to right before the next row.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QObject parent;
    const QAction *action = VelStandardActions::_velgui_createInternal(StandardAction(id), &parent);
    QCOMPARE(action->icon().name(), iconName);
    if (iconName.isEmpty())
        QVERIFY(action->icon().isNull());
}

void tst_VelStandardActions::donateIconFollowsCurrency()
{
    QObject parent;
    // The factory is asked for a new action after each change of locale. The currency code ends
    // the icon name in lower case: EUR for Germany gives help-donate-eur, USD for the United
    // States gives help-donate-usd.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::HelpDonate, &parent)->icon().name(),
             QStringLiteral("help-donate-eur"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::HelpDonate, &parent)->icon().name(),
             QStringLiteral("help-donate-usd"));
    QLocale::setDefault(QLocale::c());
    // Confirms the premise of the last case: the C locale has no currency code, so the name is
    // left without a suffix.
    QVERIFY(QLocale().currencySymbol(QLocale::CurrencyIsoCode).isEmpty());
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::HelpDonate, &parent)->icon().name(),
             QStringLiteral("help-donate"));
}

void tst_VelStandardActions::labelsWithApplicationName()
{
    QObject parent;
    // Takes precedence over the application name in the labels. Three actions are checked, with
    // the name at the start, at the end and before the ellipsis.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Fancy Editor"));
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::HelpContents, &parent)->text(),
             QStringLiteral("Fancy Editor &Handbook"));
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::HelpAboutApp, &parent)->text(),
             QStringLiteral("&About Fancy Editor"));
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::OptionsConfigure, &parent)->text(),
             QString::fromUtf8("&Configure Fancy Editor…"));
    // Brings back the fallback to the application name. init() does not reset the display name, so
    // leaving it set would carry it into the tests that follow.
    QGuiApplication::setApplicationDisplayName(QString());
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::HelpContents, &parent)->text(),
             QStringLiteral("tst_velstandardactions &Handbook"));
}

void tst_VelStandardActions::actionCollection()
{
    VelActionCollection collection;
    QAction *copy = VelStandardActions::_velgui_createInternal(VelStandardActions::EditCopy, &collection);
    QAction *quit = VelStandardActions::_velgui_createInternal(VelStandardActions::FileQuit, &collection);
    // Each new action is handed over once, under its standard name and in the order of creation.
    QCOMPARE(collection.names, (QStringList{QStringLiteral("edit_copy"), QStringLiteral("file_quit")}));
    QCOMPARE(collection.actions, (QList<QAction *>{copy, quit}));
    // addAction() in this class only records the action, so the parent must have been set by the
    // factory.
    QCOMPARE(copy->parent(), &collection);

    // The subclass adds no method, so the call arrives in the inherited addAction() and fills the
    // inherited lists.
    DerivedActionCollection derived;
    QAction *paste = VelStandardActions::_velgui_createInternal(VelStandardActions::EditPaste, &derived);
    QCOMPARE(derived.names, QStringList{QStringLiteral("edit_paste")});
    QCOMPARE(derived.actions, QList<QAction *>{paste});
}

void tst_VelStandardActions::otherParentIsNotOffered()
{
    // Has a matching addAction() but neither the class name nor the right base class. It still
    // becomes the parent; only the hand-over is left out.
    OtherCollection lookalike;
    QAction *action = VelStandardActions::_velgui_createInternal(VelStandardActions::EditCut, &lookalike);
    QCOMPARE(action->parent(), &lookalike);
    QCOMPARE(lookalike.calls, 0);
}

// Existing actions must take on new keys when their command changes. Each round stores the keys,
// sends the notification and then compares.
void tst_VelStandardActions::shortcutsFollowChanges()
{
    QObject parent;
    // Two actions for the same command, to show that a change reaches both and not just the first
    // or the last one made.
    QAction *first = VelStandardActions::_velgui_createInternal(VelStandardActions::EditCopy, &parent);
    QAction *second = VelStandardActions::_velgui_createInternal(VelStandardActions::EditCopy, &parent);
    QAction *other = VelStandardActions::_velgui_createInternal(VelStandardActions::EditPaste, &parent);
    // Deleted before the change arrives, so the update has to cope with an action that no longer
    // exists. Deleting it also takes it out of its parent's children, so it is not deleted twice.
    QPointer<QAction> gone = VelStandardActions::_velgui_createInternal(VelStandardActions::EditCopy, &parent);
    delete gone.data();
    // Remembered before the change, to show below that a notification for Copy leaves the Paste
    // action as it was.
    const Keys pasteKeys = other->shortcuts();

    const Keys changed{QKeySequence(Qt::CTRL | Qt::Key_K)};
    // The keys are stored before the notification is sent, because the notification carries only
    // the name "Copy" and not the new keys.
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Copy, changed);
    QVERIFY(notifyShortcuts({"Copy"}));
    for (const QAction *action : {first, second}) {
        QCOMPARE(action->shortcuts(), changed);
        // The property moves along with the active shortcuts, so the changed keys also count as
        // the action's default.
        QCOMPARE(defaultShortcutsOf(action), changed);
    }
    QCOMPARE(other->shortcuts(), pasteKeys);

    // A cleared shortcut clears the action's keys and its property.
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Copy, Keys{});
    QVERIFY(notifyShortcuts({"Copy"}));
    QVERIFY(first->shortcuts().isEmpty());
    // Here the property stays and holds an empty list, unlike for an action made without keys,
    // where table() expects it to be unset. defaultShortcutsOf() returns an empty list in both
    // cases, so validity is checked first.
    QVERIFY(first->property("defaultShortcuts").isValid());
    QVERIFY(defaultShortcutsOf(first).isEmpty());

    // An action made without a shortcut gets one when its command gets one.
    QAction *recent = VelStandardActions::_velgui_createInternal(VelStandardActions::EditClear, &parent);
    // The action is EditClear, whatever the variable is called. Having no keys at creation must
    // not keep it from following its command.
    QVERIFY(recent->shortcuts().isEmpty());
    const Keys clearKeys{QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L)};
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Clear, clearKeys);
    QVERIFY(notifyShortcuts({"Clear"}));
    QCOMPARE(recent->shortcuts(), clearKeys);
    QCOMPARE(defaultShortcutsOf(recent), clearKeys);

    // Stored shortcuts outlast this test, so both commands are put back: Copy to its built-in keys
    // and Clear to none.
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Copy,
                                      VelStandardShortcut::hardcodedDefaultShortcut(VelStandardShortcut::Copy));
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Clear, Keys{});
    // One notification may name several commands; both are listed so that the live actions follow
    // the restored values.
    QVERIFY(notifyShortcuts({"Copy", "Clear"}));
    QCOMPARE(first->shortcuts(), VelStandardShortcut::hardcodedDefaultShortcut(VelStandardShortcut::Copy));
}

void tst_VelStandardActions::germanCatalogue()
{
    QTranslator german;
    // The path is put together at compile time from the build directory, so the catalogue has to
    // be built before the test runs. If loading fails, the test stops here, before the translator
    // is installed.
    QVERIFY(german.load(QStringLiteral(VELCONFIG_BINARY_DIR "/share/locale/de/LC_MESSAGES/velconfig6_qt.qm")));
    // Must come before the actions are made, since the texts compared below are those given at
    // creation. Qt does not take ownership of the translator, so the local object has to stay
    // alive while it is installed.
    QCoreApplication::installTranslator(&german);
    QObject parent;
    const QAction *quit = VelStandardActions::_velgui_createInternal(VelStandardActions::FileQuit, &parent);
    QCOMPARE(quit->text(), QStringLiteral("&Beenden"));
    QCOMPARE(quit->toolTip(), QStringLiteral("Anwendung beenden"));
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::GoBack, &parent)->text(),
             QStringLiteral("&Zur\u00fcck"));
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::GoHome, &parent)->text(),
             QStringLiteral("&Startseite"));
    // The application name comes last in German but first in the English label, so its place is
    // decided by the translated text and not by joining fixed parts.
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::HelpContents, &parent)->text(),
             QStringLiteral("&Handbuch zu tst_velstandardactions"));
    QCOMPARE(VelStandardActions::_velgui_createInternal(VelStandardActions::FileSaveAs, &parent)->text(),
             QString::fromUtf8("Speichern &unter …"));
    // Shortcut labels come from the same catalogue as the action texts.
    QCOMPARE(VelStandardShortcut::label(VelStandardShortcut::Copy), QStringLiteral("Kopieren"));
    // The same text with another disambiguation has its own translation.
    QCOMPARE(VelStandardShortcut::label(VelStandardShortcut::Home), QStringLiteral("Startseite"));
    QCOMPARE(VelStandardShortcut::label(VelStandardShortcut::End), QStringLiteral("Dokumentende"));
    QCOMPARE(VelStandardShortcut::label(VelStandardShortcut::SwitchApplicationLanguage),
             QString::fromUtf8("Sprache einrichten …"));
    // Taken out again so that later lookups are in English. The check below shows that label()
    // translates at the time of the call and does not keep the German text.
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(VelStandardShortcut::label(VelStandardShortcut::Copy), QStringLiteral("Copy"));
}

VELTEST_ISOLATED_GUI_MAIN(tst_VelStandardActions)
#include "tst_velstandardactions.moc"
