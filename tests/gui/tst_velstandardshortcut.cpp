// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"

#include <velconfigwatcher.h>
#include <velsharedconfig.h>
#include <velstandardshortcut.h>
#include <velstandardshortcutwatcher.h>

#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMetaMethod>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>

using Keys = QList<QKeySequence>;
using Changes = QHash<QString, QByteArrayList>;
using VelStandardShortcut::StandardShortcut;

// QTest::addColumn() and QFETCH pass values through the meta-type system, and addColumn() refuses
// a type that is not declared to it. The macro has to stand at global scope, so it cannot move
// into the anonymous namespace below.
Q_DECLARE_METATYPE(VelStandardShortcut::ShortcutCategory)

namespace {
// Tests read, write and delete this file directly, so the path has to be the one that
// saveShortcut() and the helper process write to. If they differed, the file checks would look at
// the wrong place.
QString globalsPath()
{
    return VelTest::userConfigFile(QStringLiteral("orvoglobals"));
}

// Delivers a change notification the way an outside transport would.
bool notifyShortcuts(const QByteArrayList &names, const QString &group = QStringLiteral("Shortcuts"))
{
    // The tests expect shortcutChanged to follow from this call, so the watcher obtained here must
    // be linked to the one the shortcut code listens to. The local pointer keeps it alive during
    // the call.
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(VelSharedConfig::openConfig());
    // A direct connection runs the slot before invokeMethod() returns, so callers can check their
    // signal spy on the next line without an event loop. The argument type is spelled out because
    // the slot is matched by type name and the local alias Changes would not match. A true result
    // says that the slot was found and called, not that a shortcut changed.
    return QMetaObject::invokeMethod(watcher.data(), "onConfigChangeNotification", Qt::DirectConnection,
                                     QArgument<Changes>("QHash<QString,QByteArrayList>", Changes{{group, names}}));
}

// Runs the helper in a fresh process; returns its output lines.
QStringList runHelper(const QStringList &arguments)
{
    // A separate process starts with nothing loaded, so what it prints comes from the stored files
    // and not from lists this process already holds.
    QProcess helper;
    // The macro must expand to a string literal, since QStringLiteral() takes nothing else.
    helper.start(QStringLiteral(VELSTANDARDSHORTCUT_HELPER), arguments);
    // A helper that fails to start, runs longer than 20 seconds, crashes or exits with a non-zero
    // code gives one marker line. The "save" calls expect an empty list on success, so returning
    // an empty list here would hide a failure.
    if (!helper.waitForFinished(20000) || helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0)
        return {QStringLiteral("helper failed")};
    // Skipping empty parts drops the piece after the final newline, and so makes a silent run
    // return an empty list.
    return QString::fromUtf8(helper.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// What a fresh process reads for a shortcut: the count, then each sequence.
QStringList freshProcessShortcut(const QString &name)
{
    // The result has the same layout as asLines(), so the two can be compared directly. A failed
    // run gives the marker line from runHelper(), which matches no list because asLines() starts
    // with a number.
    return runHelper({QStringLiteral("print"), name});
}

// Builds the expected helper output. A list holding Ctrl+K becomes "1", "Ctrl+K", and an empty
// list becomes "0". The leading count is what tells an empty list from a list with one empty
// sequence, because the blank line of the latter is dropped by runHelper().
QStringList asLines(const Keys &keys)
{
    QStringList lines{QString::number(keys.size())};
    // Portable text does not depend on the language or platform, so both processes spell a key the
    // same way.
    for (const QKeySequence &key : keys)
        lines.append(key.toString(QKeySequence::PortableText));
    return lines;
}

// Translates exactly one message and only when context, source text and disambiguation all match.
// The label code must therefore pass all three correctly for the translation to appear.
class LabelTranslator : public QTranslator
{
public:
    // qstrcmp() accepts null pointers, so a lookup without a disambiguation is handled and simply
    // does not match.
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int) const override
    {
        if (qstrcmp(context, "VelStandardShortcut") == 0 && qstrcmp(sourceText, "Home") == 0
            && qstrcmp(disambiguation, "@action Go to main page") == 0)
            return QStringLiteral("Startseite");
        // A null string tells Qt that this translator has no answer, and the lookup goes on to
        // other translators and finally to the source text.
        return QString();
    }
    // A QTranslator without a loaded file reports itself as empty, and installTranslator() then
    // returns false and sends no language change event. This class translates without a file, so
    // it has to say that it is not empty.
    bool isEmpty() const override { return false; }
};
} // namespace

// Checks the table of standard shortcuts, the lookups on it, and how overrides travel between this
// process, the global config file and other processes. The tests share two pieces of state: the
// lists loaded in this process and the file at globalsPath(). Qt Test runs the slots in the order
// they are declared, and that order matters: the table checks need nothing stored, and most later
// tests put back what they changed. The last two leave Help and SelectAll overridden, so a test
// added after them does not start from the built-in lists.
class tst_VelStandardShortcut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all other slots. If it fails, Qt Test runs none of the test functions.
    void initTestCase();

    // Qt Test pairs a slot with the one of the same name plus "_data", and calls the test once for
    // each row the data slot adds.
    void table_data();
    void table();
    void rowsWithoutCommand();
    void outOfRangeIds();
    void accessors();
    void findBySequence_data();
    void findBySequence();
    void findByName_data();
    void findByName();
    void metaType();
    void labelIsTranslated();

    // From here on the tests change the stored values and the loaded lists. The lookups above
    // expect built-in lists and have to stay ahead of them.
    void loadsStoredValue_data();
    void loadsStoredValue();
    void notificationOfOtherGroupIgnored();
    void saveOverride();
    // Depends on the Undo override that saveOverride() leaves in the file, so the two must stay
    // together in this order.
    void saveDefaultRemovesOverride();
    void saveDefaultWithoutOverrideWritesNothing();
    void saveClearedShortcut();
    void saveOtherOrderIsNotDefault();
    void saveRemovesDuplicates();
    void saveIgnoresRowsWithoutCommand();
    void watcherSeesOtherProcess();
    void fileWatchingFeedsWatcher();
};

void tst_VelStandardShortcut::initTestCase()
{
    // A file left by an earlier run would override built-in lists and break table(). The result is
    // not checked, since a missing file is the normal case.
    QFile::remove(globalsPath());
    // Checking for the helper here gives one clear failure at the start instead of a "helper
    // failed" mismatch in each test that runs it.
    QVERIFY(QFile::exists(QStringLiteral(VELSTANDARDSHORTCUT_HELPER)));
}

// One row for each command, with the consecutive ids 1 to 84. The ids that stand for no command
// are covered by rowsWithoutCommand(), and those beyond the range by outOfRangeIds().
void tst_VelStandardShortcut::table_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("disambiguation");
    QTest::addColumn<Keys>("defaults");
    QTest::addColumn<VelStandardShortcut::ShortcutCategory>("category");

    // The values must be streamed in the order in which the columns were added, with the same
    // types, or Qt Test aborts. The name serves as both row tag and data. Labels are read as UTF-8
    // because one of them, "Configure Language…", is not plain ASCII.
    const auto row = [](int id, const char *name, const char *label, const char *disambiguation, const Keys &defaults,
                        VelStandardShortcut::ShortcutCategory category) {
        QTest::newRow(name) << id << QString::fromLatin1(name) << QString::fromUtf8(label)
                            << QString::fromUtf8(disambiguation) << defaults << category;
    };
    // Ids are written as numbers on purpose for the check: a command inserted in the middle of the
    // enumeration would shift the ids after it, and each shifted row would then fail on its name.
    row(1, "Open", "Open", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_O)}, VelStandardShortcut::FileCategory);
    row(2, "New", "New", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_N)}, VelStandardShortcut::FileCategory);
    // The order inside a list counts. QCOMPARE compares the lists element by element, so swapping
    // the two sequences would fail.
    row(3, "Close", "Close", "@action",
        Keys{QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Escape)},
        VelStandardShortcut::FileCategory);
    row(4, "Save", "Save", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_S)}, VelStandardShortcut::FileCategory);
    row(5, "Print", "Print", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_P)}, VelStandardShortcut::FileCategory);
    row(6, "Quit", "Quit", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_Q)},
        VelStandardShortcut::NavigationCategory);
    row(7, "Undo", "Undo", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_Z)}, VelStandardShortcut::EditCategory);
    row(8, "Redo", "Redo", "@action", Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        VelStandardShortcut::EditCategory);
    // Shift+Delete is also the default of DeleteFile, id 77. A lookup by sequence is expected to
    // give this row, the earlier of the two.
    row(9, "Cut", "Cut", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        VelStandardShortcut::EditCategory);
    row(10, "Copy", "Copy", "@action",
        Keys{QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        VelStandardShortcut::EditCategory);
    row(11, "Paste", "Paste", "@action",
        Keys{QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
        VelStandardShortcut::EditCategory);
    // This name contains a space, unlike the enumerator PasteSelection. The name is the text that
    // findByName() accepts, so the space is significant.
    row(12, "Paste Selection", "Paste Selection", "@action", Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert)},
        VelStandardShortcut::EditCategory);
    // Name and label differ here. findByName() accepts "SelectAll" and not "Select All", which
    // findByName_data() checks.
    row(13, "SelectAll", "Select All", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_A)},
        VelStandardShortcut::EditCategory);
    row(14, "Deselect", "Deselect", "@action", Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
        VelStandardShortcut::EditCategory);
    row(15, "DeleteWordBack", "Delete Word Backwards", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_Backspace)},
        VelStandardShortcut::EditCategory);
    row(16, "DeleteWordForward", "Delete Word Forward", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        VelStandardShortcut::EditCategory);
    row(17, "Find", "Find", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_F)}, VelStandardShortcut::EditCategory);
    row(18, "FindNext", "Find Next", "@action", Keys{QKeySequence(Qt::Key_F3)}, VelStandardShortcut::EditCategory);
    row(19, "FindPrev", "Find Prev", "@action", Keys{QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        VelStandardShortcut::EditCategory);
    row(20, "Replace", "Replace", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_R)},
        VelStandardShortcut::EditCategory);
    // LabelTranslator matches this label and disambiguation text exactly, so a change to either
    // has to be made there as well.
    row(21, "Home", "Home", "@action Go to main page",
        Keys{QKeySequence(Qt::ALT | Qt::Key_Home), QKeySequence(Qt::Key_HomePage)},
        VelStandardShortcut::NavigationCategory);
    row(22, "Begin", "Begin", "@action Beginning of document", Keys{QKeySequence(Qt::CTRL | Qt::Key_Home)},
        VelStandardShortcut::NavigationCategory);
    row(23, "End", "End", "@action End of document", Keys{QKeySequence(Qt::CTRL | Qt::Key_End)},
        VelStandardShortcut::NavigationCategory);
    row(24, "Prior", "Prior", "@action", Keys{QKeySequence(Qt::Key_PageUp)}, VelStandardShortcut::NavigationCategory);
    row(25, "Next", "Next", "@action Opposite to Prior", Keys{QKeySequence(Qt::Key_PageDown)},
        VelStandardShortcut::NavigationCategory);
    row(26, "Up", "Up", "@action", Keys{QKeySequence(Qt::ALT | Qt::Key_Up)}, VelStandardShortcut::NavigationCategory);
    row(27, "Back", "Back", "@action", Keys{QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)},
        VelStandardShortcut::NavigationCategory);
    row(28, "Forward", "Forward", "@action", Keys{QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)},
        VelStandardShortcut::NavigationCategory);
    row(29, "Reload", "Reload", "@action", Keys{QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_Refresh)},
        VelStandardShortcut::NavigationCategory);
    row(30, "BeginningOfLine", "Beginning of Line", "@action", Keys{QKeySequence(Qt::Key_Home)},
        VelStandardShortcut::NavigationCategory);
    row(31, "EndOfLine", "End of Line", "@action", Keys{QKeySequence(Qt::Key_End)},
        VelStandardShortcut::NavigationCategory);
    row(32, "GotoLine", "Go to Line", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_G)},
        VelStandardShortcut::NavigationCategory);
    row(33, "BackwardWord", "Backward Word", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_Left)},
        VelStandardShortcut::NavigationCategory);
    row(34, "ForwardWord", "Forward Word", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_Right)},
        VelStandardShortcut::NavigationCategory);
    row(35, "AddBookmark", "Add Bookmark", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_B)},
        VelStandardShortcut::NavigationCategory);
    row(36, "ZoomIn", "Zoom In", "@action",
        Keys{QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        VelStandardShortcut::ViewCategory);
    row(37, "ZoomOut", "Zoom Out", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        VelStandardShortcut::ViewCategory);
    row(38, "FullScreen", "Full Screen Mode", "@action", Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        VelStandardShortcut::ViewCategory);
    row(39, "ShowMenubar", "Show Menu Bar", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_M)},
        VelStandardShortcut::ViewCategory);
    // The enumerator for this row is TabNext, but the name is the longer text with spaces. An
    // override is stored and found by the name.
    row(40, "Activate Next Tab", "Activate Next Tab", "@action",
        Keys{QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
        VelStandardShortcut::NavigationCategory);
    row(41, "Activate Previous Tab", "Activate Previous Tab", "@action",
        Keys{QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
        VelStandardShortcut::NavigationCategory);
    row(42, "Help", "Help", "@action", Keys{QKeySequence(Qt::Key_F1)}, VelStandardShortcut::HelpCategory);
    row(43, "WhatsThis", "What's This", "@action", Keys{QKeySequence(Qt::SHIFT | Qt::Key_F1)},
        VelStandardShortcut::HelpCategory);
    row(44, "TextCompletion", "Text Completion", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_E)},
        VelStandardShortcut::EditCategory);
    row(45, "PrevCompletion", "Previous Completion Match", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_Up)},
        VelStandardShortcut::EditCategory);
    row(46, "NextCompletion", "Next Completion Match", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_Down)},
        VelStandardShortcut::EditCategory);
    row(47, "SubstringCompletion", "Substring Completion", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_T)},
        VelStandardShortcut::EditCategory);
    row(48, "RotateUp", "Previous Item in List", "@action", Keys{QKeySequence(Qt::Key_Up)},
        VelStandardShortcut::NavigationCategory);
    row(49, "RotateDown", "Next Item in List", "@action", Keys{QKeySequence(Qt::Key_Down)},
        VelStandardShortcut::NavigationCategory);
    // An empty list means that the command has no default key. It is not the same as a list with
    // one empty sequence, which would have size 1.
    row(50, "OpenRecent", "Open Recent", "@action", Keys{}, VelStandardShortcut::FileCategory);
    row(51, "SaveAs", "Save As", "@action", Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        VelStandardShortcut::FileCategory);
    row(52, "Revert", "Revert", "@action", Keys{}, VelStandardShortcut::EditCategory);
    row(53, "PrintPreview", "Print Preview", "@action", Keys{}, VelStandardShortcut::FileCategory);
    row(54, "Mail", "Mail", "@action", Keys{}, VelStandardShortcut::HelpCategory);
    row(55, "Clear", "Clear", "@action", Keys{}, VelStandardShortcut::EditCategory);
    row(56, "ActualSize", "Zoom to Actual Size", "@action", Keys{QKeySequence(Qt::CTRL | Qt::Key_0)},
        VelStandardShortcut::ViewCategory);
    row(57, "FitToPage", "Fit To Page", "@action", Keys{}, VelStandardShortcut::ViewCategory);
    row(58, "FitToWidth", "Fit To Width", "@action", Keys{}, VelStandardShortcut::ViewCategory);
    row(59, "FitToHeight", "Fit To Height", "@action", Keys{}, VelStandardShortcut::ViewCategory);
    row(60, "Zoom", "Zoom", "@action", Keys{}, VelStandardShortcut::ViewCategory);
    row(61, "Goto", "Goto", "@action", Keys{}, VelStandardShortcut::NavigationCategory);
    row(62, "GotoPage", "Goto Page", "@action", Keys{}, VelStandardShortcut::NavigationCategory);
    row(63, "DocumentBack", "Document Back", "@action", Keys{QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Left)},
        VelStandardShortcut::NavigationCategory);
    row(64, "DocumentForward", "Document Forward", "@action", Keys{QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right)},
        VelStandardShortcut::NavigationCategory);
    row(65, "EditBookmarks", "Edit Bookmarks", "@action", Keys{}, VelStandardShortcut::NavigationCategory);
    row(66, "Spelling", "Spelling", "@action", Keys{}, VelStandardShortcut::EditCategory);
    row(67, "ShowToolbar", "Show Toolbar", "@action", Keys{}, VelStandardShortcut::ViewCategory);
    row(68, "ShowStatusbar", "Show Statusbar", "@action", Keys{}, VelStandardShortcut::ViewCategory);
    row(69, "KeyBindings", "Key Bindings", "@action", Keys{QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Comma)},
        VelStandardShortcut::SettingsCategory);
    row(70, "Preferences", "Configure Application", "@action", Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma)},
        VelStandardShortcut::SettingsCategory);
    row(71, "ConfigureToolbars", "Configure Toolbars", "@action", Keys{}, VelStandardShortcut::SettingsCategory);
    row(72, "ConfigureNotifications", "Configure Notifications", "@action", Keys{},
        VelStandardShortcut::SettingsCategory);
    row(73, "ReportBug", "Report Bug", "@action", Keys{}, VelStandardShortcut::HelpCategory);
    row(74, "SwitchApplicationLanguage", "Configure Language…", "@action", Keys{},
        VelStandardShortcut::SettingsCategory);
    row(75, "AboutApp", "About Application", "@action", Keys{}, VelStandardShortcut::HelpCategory);
    row(76, "AboutORVO", "About ORVO", "@action", Keys{}, VelStandardShortcut::HelpCategory);
    // Shares Shift+Delete with Cut, so find() reaches this command only while Cut does not hold
    // that key. saveClearedShortcut() makes use of this.
    row(77, "DeleteFile", "Delete", "@action", Keys{QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        VelStandardShortcut::FileCategory);
    row(78, "RenameFile", "Rename", "@action", Keys{QKeySequence(Qt::Key_F2)}, VelStandardShortcut::FileCategory);
    row(79, "MoveToTrash", "Move to Trash", "@action", Keys{QKeySequence(Qt::Key_Delete)},
        VelStandardShortcut::FileCategory);
    row(80, "Donate", "Donate", "@action", Keys{}, VelStandardShortcut::HelpCategory);
    row(81, "ShowHideHiddenFiles", "Show/Hide Hidden Files", "@action",
        Keys{QKeySequence(Qt::CTRL | Qt::Key_H), QKeySequence(Qt::ALT | Qt::Key_Period)},
        VelStandardShortcut::ViewCategory);
    row(82, "CreateFolder", "Create Folder", "@action", Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        VelStandardShortcut::FileCategory);
    row(83, "OpenMainMenu", "Open Main Menu", "@action referring to the menu bar or a hamburger menu",
        Keys{QKeySequence(Qt::Key_F10)}, VelStandardShortcut::ViewCategory);
    // The last command. Its id 84 lies directly below ShortcutIdCount, so a new command at the end
    // needs a row here and a new count in rowsWithoutCommand().
    row(84, "OpenContextMenu", "Open Context Menu", "@action",
        Keys{QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}, VelStandardShortcut::ViewCategory);
}

// Checks one command from several sides. It relies on initTestCase() having removed the global
// file and on no earlier test having stored or changed a shortcut.
void tst_VelStandardShortcut::table()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(Keys, defaults);
    QFETCH(VelStandardShortcut::ShortcutCategory, category);

    const auto shortcutId = StandardShortcut(id);
    QCOMPARE(VelStandardShortcut::name(shortcutId), name);
    // Going from id to name and back must give the same id. This holds only if no earlier command
    // has the same name.
    QCOMPARE(VelStandardShortcut::findByName(name), shortcutId);
    QCOMPARE(VelStandardShortcut::label(shortcutId), label);
    QCOMPARE(VelStandardShortcut::category(shortcutId), category);
    // This overload takes an id and is expected to return an empty text for each command. The
    // overload without arguments is an accessor for the WhatsThis shortcut.
    QCOMPARE(VelStandardShortcut::whatsThis(shortcutId), QString());
    QCOMPARE(VelStandardShortcut::hardcodedDefaultShortcut(shortcutId), defaults);
    // Nothing is stored yet: the current list is the built-in one.
    QCOMPARE(VelStandardShortcut::shortcut(shortcutId), defaults);
}

// NoStandardShortcut and ShortcutIdCount are valid arguments to the lookups but stand for no
// command. They give empty texts, empty lists and NoCategory, and unlike the ids in
// outOfRangeIds() no warning is expected for them.
void tst_VelStandardShortcut::rowsWithoutCommand()
{
    for (const StandardShortcut id : {VelStandardShortcut::NoStandardShortcut, VelStandardShortcut::ShortcutIdCount}) {
        QCOMPARE(VelStandardShortcut::name(id), QString());
        QCOMPARE(VelStandardShortcut::label(id), QString());
        QCOMPARE(VelStandardShortcut::category(id), VelStandardShortcut::NoCategory);
        QVERIFY(VelStandardShortcut::shortcut(id).isEmpty());
        QVERIFY(VelStandardShortcut::hardcodedDefaultShortcut(id).isEmpty());
    }
    // The 84 commands end at id 84, so the count is 85. Adding or removing a command has to be
    // reflected here.
    QCOMPARE(int(VelStandardShortcut::ShortcutIdCount), 85);
}

void tst_VelStandardShortcut::outOfRangeIds()
{
    // 86 is the first id above ShortcutIdCount, -1 lies below the range, and 1000 is far outside
    // it.
    for (const int id : {86, -1, 1000}) {
        // ignoreMessage() covers one message and fails the test if that message never comes. One
        // call is therefore needed before each lookup with a bad id.
        QTest::ignoreMessage(QtWarningMsg, "VelStandardShortcut: id not found!");
        const Keys &list = VelStandardShortcut::shortcut(StandardShortcut(id));
        // Comparing addresses shows that a bad id gets the list of the NoStandardShortcut entry
        // itself. The returned reference thus refers to a lasting entry and not to a temporary.
        QCOMPARE(&list, &VelStandardShortcut::shortcut(VelStandardShortcut::NoStandardShortcut));
        QVERIFY(list.isEmpty());
    }
    QTest::ignoreMessage(QtWarningMsg, "VelStandardShortcut: id not found!");
    QCOMPARE(VelStandardShortcut::category(StandardShortcut(86)), VelStandardShortcut::NoCategory);
    QTest::ignoreMessage(QtWarningMsg, "VelStandardShortcut: id not found!");
    QCOMPARE(VelStandardShortcut::name(StandardShortcut(86)), QString());
}

// Checks that each accessor function without arguments is tied to the right id. Not all commands
// are listed; Deselect, for example, is not.
void tst_VelStandardShortcut::accessors()
{
    using Accessor = const Keys &(*)();
    // The cast to Accessor selects the overload without arguments. This is needed for names such
    // as find and whatsThis, which also have a version that takes an argument.
    struct
    {
        Accessor accessor;
        StandardShortcut id;
    } const accessors[] = {
        {Accessor(&VelStandardShortcut::open), VelStandardShortcut::Open},
        {Accessor(&VelStandardShortcut::openNew), VelStandardShortcut::New},
        {Accessor(&VelStandardShortcut::close), VelStandardShortcut::Close},
        {Accessor(&VelStandardShortcut::save), VelStandardShortcut::Save},
        {Accessor(&VelStandardShortcut::print), VelStandardShortcut::Print},
        {Accessor(&VelStandardShortcut::quit), VelStandardShortcut::Quit},
        {Accessor(&VelStandardShortcut::undo), VelStandardShortcut::Undo},
        {Accessor(&VelStandardShortcut::redo), VelStandardShortcut::Redo},
        {Accessor(&VelStandardShortcut::cut), VelStandardShortcut::Cut},
        {Accessor(&VelStandardShortcut::copy), VelStandardShortcut::Copy},
        {Accessor(&VelStandardShortcut::paste), VelStandardShortcut::Paste},
        {Accessor(&VelStandardShortcut::pasteSelection), VelStandardShortcut::PasteSelection},
        {Accessor(&VelStandardShortcut::selectAll), VelStandardShortcut::SelectAll},
        {Accessor(&VelStandardShortcut::deleteWordBack), VelStandardShortcut::DeleteWordBack},
        {Accessor(&VelStandardShortcut::deleteWordForward), VelStandardShortcut::DeleteWordForward},
        {Accessor(&VelStandardShortcut::find), VelStandardShortcut::Find},
        {Accessor(&VelStandardShortcut::findNext), VelStandardShortcut::FindNext},
        {Accessor(&VelStandardShortcut::findPrev), VelStandardShortcut::FindPrev},
        {Accessor(&VelStandardShortcut::replace), VelStandardShortcut::Replace},
        {Accessor(&VelStandardShortcut::home), VelStandardShortcut::Home},
        {Accessor(&VelStandardShortcut::begin), VelStandardShortcut::Begin},
        {Accessor(&VelStandardShortcut::end), VelStandardShortcut::End},
        {Accessor(&VelStandardShortcut::prior), VelStandardShortcut::Prior},
        {Accessor(&VelStandardShortcut::next), VelStandardShortcut::Next},
        {Accessor(&VelStandardShortcut::up), VelStandardShortcut::Up},
        {Accessor(&VelStandardShortcut::back), VelStandardShortcut::Back},
        {Accessor(&VelStandardShortcut::forward), VelStandardShortcut::Forward},
        {Accessor(&VelStandardShortcut::reload), VelStandardShortcut::Reload},
        {Accessor(&VelStandardShortcut::beginningOfLine), VelStandardShortcut::BeginningOfLine},
        {Accessor(&VelStandardShortcut::endOfLine), VelStandardShortcut::EndOfLine},
        {Accessor(&VelStandardShortcut::gotoLine), VelStandardShortcut::GotoLine},
        {Accessor(&VelStandardShortcut::backwardWord), VelStandardShortcut::BackwardWord},
        {Accessor(&VelStandardShortcut::forwardWord), VelStandardShortcut::ForwardWord},
        {Accessor(&VelStandardShortcut::addBookmark), VelStandardShortcut::AddBookmark},
        {Accessor(&VelStandardShortcut::zoomIn), VelStandardShortcut::ZoomIn},
        {Accessor(&VelStandardShortcut::zoomOut), VelStandardShortcut::ZoomOut},
        {Accessor(&VelStandardShortcut::fullScreen), VelStandardShortcut::FullScreen},
        {Accessor(&VelStandardShortcut::showMenubar), VelStandardShortcut::ShowMenubar},
        {Accessor(&VelStandardShortcut::tabNext), VelStandardShortcut::TabNext},
        {Accessor(&VelStandardShortcut::tabPrev), VelStandardShortcut::TabPrev},
        {Accessor(&VelStandardShortcut::help), VelStandardShortcut::Help},
        {Accessor(&VelStandardShortcut::whatsThis), VelStandardShortcut::WhatsThis},
        {Accessor(&VelStandardShortcut::completion), VelStandardShortcut::TextCompletion},
        {Accessor(&VelStandardShortcut::prevCompletion), VelStandardShortcut::PrevCompletion},
        {Accessor(&VelStandardShortcut::nextCompletion), VelStandardShortcut::NextCompletion},
        {Accessor(&VelStandardShortcut::substringCompletion), VelStandardShortcut::SubstringCompletion},
        {Accessor(&VelStandardShortcut::rotateUp), VelStandardShortcut::RotateUp},
        {Accessor(&VelStandardShortcut::rotateDown), VelStandardShortcut::RotateDown},
        {Accessor(&VelStandardShortcut::preferences), VelStandardShortcut::Preferences},
        {Accessor(&VelStandardShortcut::deleteFile), VelStandardShortcut::DeleteFile},
        {Accessor(&VelStandardShortcut::renameFile), VelStandardShortcut::RenameFile},
        {Accessor(&VelStandardShortcut::moveToTrash), VelStandardShortcut::MoveToTrash},
        {Accessor(&VelStandardShortcut::showHideHiddenFiles), VelStandardShortcut::ShowHideHiddenFiles},
        {Accessor(&VelStandardShortcut::createFolder), VelStandardShortcut::CreateFolder},
        {Accessor(&VelStandardShortcut::openMainMenu), VelStandardShortcut::OpenMainMenu},
        {Accessor(&VelStandardShortcut::openContextMenu), VelStandardShortcut::OpenContextMenu},
    };
    // The fixed number makes an entry dropped from or added to the list by accident show up as a
    // failure.
    QCOMPARE(int(sizeof(accessors) / sizeof(accessors[0])), 56);
    for (const auto &entry : accessors) {
        // The accessor hands out the table's own list, not a copy.
        QCOMPARE(&entry.accessor(), &VelStandardShortcut::shortcut(entry.id));
    }
}

// These rows expect the built-in lists, so this test has to run before those that store overrides.
void tst_VelStandardShortcut::findBySequence_data()
{
    QTest::addColumn<QKeySequence>("sequence");
    QTest::addColumn<int>("expected");
    QTest::newRow("paste-selection") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert)
                                     << int(VelStandardShortcut::PasteSelection);
    // Both Cut, id 9, and DeleteFile, id 77, hold Shift+Delete. The lower id is expected.
    QTest::newRow("shift-delete-first-row-wins")
        << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << int(VelStandardShortcut::Cut);
    // Ctrl+Insert is the second sequence of Copy, so the search must look past the first entry of
    // each list.
    QTest::newRow("alternate") << QKeySequence(Qt::CTRL | Qt::Key_Insert) << int(VelStandardShortcut::Copy);
    QTest::newRow("home-page-key") << QKeySequence(Qt::Key_HomePage) << int(VelStandardShortcut::Home);
    QTest::newRow("context-menu-alternate")
        << QKeySequence(Qt::SHIFT | Qt::Key_F10) << int(VelStandardShortcut::OpenContextMenu);
    // The match is in row 84, the last command, so a search that stopped one row too early would
    // fail here.
    QTest::newRow("last-row") << QKeySequence(Qt::Key_Menu) << int(VelStandardShortcut::OpenContextMenu);
    // Many commands have no keys at all. An empty sequence must not be taken as a match for one of
    // them.
    QTest::newRow("empty") << QKeySequence() << int(VelStandardShortcut::NoStandardShortcut);
    QTest::newRow("unbound") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F12)
                             << int(VelStandardShortcut::NoStandardShortcut);
    // Ctrl+O alone is Open and Ctrl+N alone is New, but the two-step sequence belongs to neither.
    // Sequences have to match as a whole.
    QTest::newRow("two-step-sequence") << QKeySequence(Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::Key_N)
                                       << int(VelStandardShortcut::NoStandardShortcut);
}

void tst_VelStandardShortcut::findBySequence()
{
    QFETCH(QKeySequence, sequence);
    QFETCH(int, expected);
    // The expected id travels through the data table as a plain int and is turned back into the
    // enumeration here.
    QCOMPARE(VelStandardShortcut::find(sequence), StandardShortcut(expected));
}

// The rows separate the name from the three things it could be confused with: the enumerator, the
// label, and the same word in other letter case.
void tst_VelStandardShortcut::findByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    QTest::newRow("name-with-spaces") << "Activate Next Tab" << int(VelStandardShortcut::TabNext);
    QTest::newRow("enumerator-is-not-name") << "TabNext" << int(VelStandardShortcut::NoStandardShortcut);
    QTest::newRow("case-sensitive") << "copy" << int(VelStandardShortcut::NoStandardShortcut);
    QTest::newRow("label-is-not-name") << "Select All" << int(VelStandardShortcut::NoStandardShortcut);
    QTest::newRow("name") << "SelectAll" << int(VelStandardShortcut::SelectAll);
    // Entries without a command have an empty name, yet an empty search text must give
    // NoStandardShortcut, not some other row.
    QTest::newRow("empty") << "" << int(VelStandardShortcut::NoStandardShortcut);
}

void tst_VelStandardShortcut::findByName()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    QCOMPARE(VelStandardShortcut::findByName(name), StandardShortcut(expected));
}

void tst_VelStandardShortcut::metaType()
{
    // The lookup by name gives an invalid type unless the enumeration has been registered under
    // exactly this text, with its namespace.
    const QMetaType type = QMetaType::fromName("VelStandardShortcut::StandardShortcut");
    QVERIFY(type.isValid());
    QCOMPARE(type, QMetaType::fromType<StandardShortcut>());

    const QMetaObject &meta = VelStandardShortcut::StandardShortcutWatcher::staticMetaObject;
    QCOMPARE(meta.className(), "VelStandardShortcut::StandardShortcutWatcher");
    // indexOfSignal() wants the normalized signature, with no spaces and no const reference, and
    // returns -1 if nothing matches. The enumeration must appear with its namespace for
    // string-based connections to find the signal.
    const int index = meta.indexOfSignal("shortcutChanged(VelStandardShortcut::StandardShortcut,QList<QKeySequence>)");
    QVERIFY(index >= 0);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    QCOMPARE(meta.method(index).parameterNames(), (QByteArrayList{"id", "shortcut"}));
    QVERIFY(VelStandardShortcut::shortcutWatcher());
    // Each call must return the same object. Otherwise a spy connected to one watcher would miss
    // signals sent by another.
    QCOMPARE(VelStandardShortcut::shortcutWatcher(), VelStandardShortcut::shortcutWatcher());
    // Without a parent, no other QObject deletes the watcher as its child.
    QVERIFY(!VelStandardShortcut::shortcutWatcher()->parent());
}

// Shows that the label is looked up at each call and not stored: it changes when the translator is
// installed and changes back when it is removed.
void tst_VelStandardShortcut::labelIsTranslated()
{
    // The translator lives on the stack. Should a check fail and return early, its destructor
    // still takes it out of the application.
    LabelTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCOMPARE(VelStandardShortcut::label(VelStandardShortcut::Home), QStringLiteral("Startseite"));
    // LabelTranslator has no answer for this text, so the source text comes through unchanged.
    QCOMPARE(VelStandardShortcut::label(VelStandardShortcut::Open), QStringLiteral("Open"));
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(VelStandardShortcut::label(VelStandardShortcut::Home), QStringLiteral("Home"));
}

// Each row gives the lines to put under [Shortcuts] and the list that should result. The name
// column is the key that the notification reports as changed.
void tst_VelStandardShortcut::loadsStoredValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<Keys>("expected");
    // The word "none" as the whole value stands for a cleared shortcut. Find has a default, so the
    // empty result shows that the default is not used in its place.
    QTest::newRow("none-is-empty") << "Find" << QByteArray("Find=none\n") << Keys{};
    // "None" with a capital is not the marker for a cleared list but goes to the ordinary parser.
    // The expected value comes from the same Qt parser, so the row does not depend on how Qt reads
    // that word.
    QTest::newRow("none-is-case-sensitive")
        << "Replace" << QByteArray("Replace=None\n") << QKeySequence::listFromString(QStringLiteral("None"));
    QTest::newRow("duplicate-kept-once") << "FindNext" << QByteArray("FindNext=Ctrl+K; Ctrl+K\n")
                                         << Keys{QKeySequence(Qt::CTRL | Qt::Key_K)};
    QTest::newRow("two-sequences") << "FindPrev" << QByteArray("FindPrev=Ctrl+K; Alt+K\n")
                                   << Keys{QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::ALT | Qt::Key_K)};
    // A key that is present with nothing after it gives an empty list, not the default. Compare
    // the next row, where the key is absent.
    QTest::newRow("empty-value-is-empty") << "GotoLine" << QByteArray("GotoLine=\n") << Keys{};
    // The group exists but has no entry for Print, so the built-in Ctrl+P applies. The signal is
    // expected even though the list does not change.
    QTest::newRow("absent-key-is-default")
        << "Print" << QByteArray("Other=Ctrl+K\n") << Keys{QKeySequence(Qt::CTRL | Qt::Key_P)};
}

void tst_VelStandardShortcut::loadsStoredValue()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    QFETCH(Keys, expected);
    const StandardShortcut id = VelStandardShortcut::findByName(name);
    QVERIFY(id != VelStandardShortcut::NoStandardShortcut);
    // Checks the starting point. Each row uses its own command, and nothing may have overridden it
    // yet.
    QCOMPARE(VelStandardShortcut::shortcut(id), VelStandardShortcut::hardcodedDefaultShortcut(id));

    // Writing the file does not change the list already loaded in this process; the notification
    // below makes it read the new value.
    QVERIFY(VelTest::writeFile(globalsPath(), "[Shortcuts]\n" + stored));
    QSignalSpy spy(VelStandardShortcut::shortcutWatcher(),
                   &VelStandardShortcut::StandardShortcutWatcher::shortcutChanged);
    QVERIFY(notifyShortcuts({name.toUtf8()}));
    // One name in the notification gives exactly one signal, also in the row where the new list
    // equals the old one.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<StandardShortcut>(), id);
    QCOMPARE(spy.at(0).at(1).value<Keys>(), expected);
    QCOMPARE(VelStandardShortcut::shortcut(id), expected);

    // Back to the built-in list for the tests that follow.
    QFile::remove(globalsPath());
    // Deleting the file leaves the loaded list as it was, so a second notification is needed to
    // bring the default back.
    QVERIFY(notifyShortcuts({name.toUtf8()}));
    QCOMPARE(VelStandardShortcut::shortcut(id), VelStandardShortcut::hardcodedDefaultShortcut(id));
}

void tst_VelStandardShortcut::notificationOfOtherGroupIgnored()
{
    // The two groups hold different keys for the same name. If the wrong group were read, the
    // result would be Ctrl+J and not Ctrl+K.
    QVERIFY(VelTest::writeFile(globalsPath(), "[Shortcuts]\nZoomIn=Ctrl+K\n\n[General]\nZoomIn=Ctrl+J\n"));
    QSignalSpy spy(VelStandardShortcut::shortcutWatcher(),
                   &VelStandardShortcut::StandardShortcutWatcher::shortcutChanged);
    QVERIFY(notifyShortcuts({"ZoomIn"}, QStringLiteral("General")));
    QCOMPARE(spy.count(), 0);
    // The file already has Ctrl+K under [Shortcuts], but a notification about another group must
    // not cause it to be read.
    QCOMPARE(VelStandardShortcut::shortcut(VelStandardShortcut::ZoomIn),
             VelStandardShortcut::hardcodedDefaultShortcut(VelStandardShortcut::ZoomIn));

    // Unknown names are skipped, known ones reported in the given order.
    QVERIFY(notifyShortcuts({"NoSuchShortcut", "ZoomIn", "ZoomOut"}));
    // Three names went in and two signals came out, because NoSuchShortcut matches no command.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<StandardShortcut>(), VelStandardShortcut::ZoomIn);
    QCOMPARE(spy.at(0).at(1).value<Keys>(), Keys{QKeySequence(Qt::CTRL | Qt::Key_K)});
    QCOMPARE(spy.at(1).at(0).value<StandardShortcut>(), VelStandardShortcut::ZoomOut);
    // ZoomOut has no entry in the file but was named in the notification, so it is reported with
    // its default.
    QCOMPARE(spy.at(1).at(1).value<Keys>(), Keys{QKeySequence(Qt::CTRL | Qt::Key_Minus)});

    QFile::remove(globalsPath());
    // ZoomIn is the only loaded list that differs from its default here, so it alone needs to be
    // read again.
    QVERIFY(notifyShortcuts({"ZoomIn"}));
}

void tst_VelStandardShortcut::saveOverride()
{
    const Keys keys{QKeySequence(Qt::CTRL | Qt::Key_K)};
    // The save takes effect in this process at once, without a notification, and also writes the
    // file.
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Undo, keys);
    QCOMPARE(VelStandardShortcut::shortcut(VelStandardShortcut::Undo), keys);
    // Saved into the global file, so every application sees it.
    const QByteArray globals = VelTest::readFile(globalsPath());
    // On failure the message shows the whole file content, which makes a wrong group or spelling
    // easy to see.
    QVERIFY2(globals.contains("[Shortcuts]\n") && globals.contains("Undo=Ctrl+K\n"), globals.constData());
    // The application's own config file, built from the generic config directory and the config
    // name. The override must not end up there, as other applications would not read it.
    const QString ownFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + VelSharedConfig::openConfig()->name();
    QVERIFY(!VelTest::readFile(ownFile).contains("Undo"));
    // The helper is expected to print "1" and "Ctrl+K". The override then stays in the file for
    // the next test.
    QCOMPARE(freshProcessShortcut(QStringLiteral("Undo")), asLines(keys));
}

void tst_VelStandardShortcut::saveDefaultRemovesOverride()
{
    // The entry comes from saveOverride(). When this test is run alone, it stops here.
    QVERIFY(VelTest::readFile(globalsPath()).contains("Undo="));
    const Keys defaults = VelStandardShortcut::hardcodedDefaultShortcut(VelStandardShortcut::Undo);
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Undo, defaults);
    QCOMPARE(VelStandardShortcut::shortcut(VelStandardShortcut::Undo), defaults);
    // Searches for the bare name, so an entry in any other form, such as a marker for a deleted
    // key, would fail too.
    QVERIFY(!VelTest::readFile(globalsPath()).contains("Undo"));
    QCOMPARE(freshProcessShortcut(QStringLiteral("Undo")), asLines(defaults));
}

void tst_VelStandardShortcut::saveDefaultWithoutOverrideWritesNothing()
{
    // The file must be gone first, since the test judges by whether the save creates it again.
    QFile::remove(globalsPath());
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Redo,
                                      VelStandardShortcut::hardcodedDefaultShortcut(VelStandardShortcut::Redo));
    QVERIFY(!QFile::exists(globalsPath()));
}

void tst_VelStandardShortcut::saveClearedShortcut()
{
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Cut, Keys{});
    QVERIFY(VelStandardShortcut::shortcut(VelStandardShortcut::Cut).isEmpty());
    // An empty list is written as the word "none", because an absent entry would mean the default.
    // This is the same marker that loadsStoredValue_data() reads back.
    QVERIFY(VelTest::readFile(globalsPath()).contains("Cut=none\n"));
    // A fresh process reads the cleared shortcut as empty too, not as one
    // empty sequence.
    QCOMPARE(freshProcessShortcut(QStringLiteral("Cut")), QStringList{QStringLiteral("0")});
    // With Cut cleared, the search goes on to DeleteFile, the next command that holds
    // Shift+Delete. find() therefore works on the current lists and not on the built-in ones.
    QCOMPARE(VelStandardShortcut::find(QKeySequence(Qt::SHIFT | Qt::Key_Delete)), VelStandardShortcut::DeleteFile);

    // The same when another process clears it and this one is told.
    QCOMPARE(runHelper({QStringLiteral("save"), QStringLiteral("Paste"), QStringLiteral("--clear")}), QStringList());
    QVERIFY(notifyShortcuts({"Paste"}));
    QVERIFY(VelStandardShortcut::shortcut(VelStandardShortcut::Paste).isEmpty());

    // Saving the built-in lists removes both overrides, so later tests find the defaults again.
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Cut,
                                      VelStandardShortcut::hardcodedDefaultShortcut(VelStandardShortcut::Cut));
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Paste,
                                      VelStandardShortcut::hardcodedDefaultShortcut(VelStandardShortcut::Paste));
    QVERIFY(!VelTest::readFile(globalsPath()).contains("Cut"));
}

void tst_VelStandardShortcut::saveOtherOrderIsNotDefault()
{
    // The same two sequences as the default of Copy, in reverse order. Comparing them as a set
    // would take this for the default and store nothing.
    const Keys reversed{QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_C)};
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Copy, reversed);
    // Insert is written as "Ins" in portable text, and the sequences are joined with a semicolon
    // and a space.
    QVERIFY(VelTest::readFile(globalsPath()).contains("Copy=Ctrl+Ins; Ctrl+C\n"));
    QCOMPARE(freshProcessShortcut(QStringLiteral("Copy")), asLines(reversed));
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Copy,
                                      VelStandardShortcut::hardcodedDefaultShortcut(VelStandardShortcut::Copy));
    QVERIFY(!VelTest::readFile(globalsPath()).contains("Copy"));
}

void tst_VelStandardShortcut::saveRemovesDuplicates()
{
    const QKeySequence k(Qt::CTRL | Qt::Key_K);
    const QKeySequence j(Qt::CTRL | Qt::Key_J);
    // Four entries become two: the first appearance of each sequence is kept, in the given order,
    // so k, j, k, j gives k, j.
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Save, Keys{k, j, k, j});
    QCOMPARE(VelStandardShortcut::shortcut(VelStandardShortcut::Save), (Keys{k, j}));
    // The other process must see the shortened list as well, with a count of 2.
    QCOMPARE(freshProcessShortcut(QStringLiteral("Save")), asLines(Keys{k, j}));
    VelStandardShortcut::saveShortcut(VelStandardShortcut::Save,
                                      VelStandardShortcut::hardcodedDefaultShortcut(VelStandardShortcut::Save));
}

void tst_VelStandardShortcut::saveIgnoresRowsWithoutCommand()
{
    QFile::remove(globalsPath());
    const Keys keys{QKeySequence(Qt::CTRL | Qt::Key_K)};
    // Saving to an entry without a command does nothing and gives no expected warning. The id 86
    // below is out of range and is expected to warn once.
    VelStandardShortcut::saveShortcut(VelStandardShortcut::NoStandardShortcut, keys);
    VelStandardShortcut::saveShortcut(VelStandardShortcut::ShortcutIdCount, keys);
    QTest::ignoreMessage(QtWarningMsg, "VelStandardShortcut: id not found!");
    VelStandardShortcut::saveShortcut(StandardShortcut(86), keys);
    QVERIFY(!QFile::exists(globalsPath()));
    // This list is also what shortcut() returns for an out-of-range id, so a save that changed it
    // would give keys to every bad id.
    QVERIFY(VelStandardShortcut::shortcut(VelStandardShortcut::NoStandardShortcut).isEmpty());
}

void tst_VelStandardShortcut::watcherSeesOtherProcess()
{
    // A copy, not a reference: shortcut() returns the table's own list, and a reference to it
    // would always equal itself in the check below.
    const Keys before = VelStandardShortcut::shortcut(VelStandardShortcut::Help);
    QCOMPARE(runHelper({QStringLiteral("save"), QStringLiteral("Help"), QStringLiteral("Ctrl+J")}), QStringList());
    // Loaded entries are kept until a notification arrives.
    QCOMPARE(VelStandardShortcut::shortcut(VelStandardShortcut::Help), before);

    QSignalSpy spy(VelStandardShortcut::shortcutWatcher(),
                   &VelStandardShortcut::StandardShortcutWatcher::shortcutChanged);
    QVERIFY(notifyShortcuts({"Help"}));
    const Keys expected{QKeySequence(Qt::CTRL | Qt::Key_J)};
    // The loaded list changes and the signal comes once, with the id and the new list, although
    // the save was made by another process.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<StandardShortcut>(), VelStandardShortcut::Help);
    QCOMPARE(spy.at(0).at(1).value<Keys>(), expected);
    QCOMPARE(VelStandardShortcut::shortcut(VelStandardShortcut::Help), expected);
}

// Covers the whole path without notifyShortcuts(): another process writes the file, file watching
// notices it, and the shortcut watcher reports the change.
void tst_VelStandardShortcut::fileWatchingFeedsWatcher()
{
    const VelConfigWatcher::Ptr configWatcher = VelConfigWatcher::create(VelSharedConfig::openConfig());
    // Watching has to be on before the helper writes, so that the write is seen as a change.
    configWatcher->setFileWatchingEnabled(true);
    // The spy must also exist before the helper runs, or a signal could be missed.
    QSignalSpy spy(VelStandardShortcut::shortcutWatcher(),
                   &VelStandardShortcut::StandardShortcutWatcher::shortcutChanged);
    QCOMPARE(runHelper({QStringLiteral("save"), QStringLiteral("SelectAll"), QStringLiteral("Ctrl+Alt+A")}),
             QStringList());
    // The change arrives through the event loop, so the check is repeated while events are
    // processed, for up to 10 seconds. The Help override from the test before is still in the
    // file, but the count of one means that just the changed key is reported.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    const Keys expected{QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)};
    QCOMPARE(spy.at(0).at(0).value<StandardShortcut>(), VelStandardShortcut::SelectAll);
    QCOMPARE(spy.at(0).at(1).value<Keys>(), expected);
    QCOMPARE(VelStandardShortcut::shortcut(VelStandardShortcut::SelectAll), expected);
    // Switches watching off again, because the config watcher may live on beyond this test through
    // other references.
    configWatcher->setFileWatchingEnabled(false);
}

// The tests delete and rewrite the global config file, so this main function must give the run a
// config location of its own. The moc file has to be included below because the class with
// Q_OBJECT is defined in a source file and not in a header.
VELTEST_ISOLATED_GUI_MAIN(tst_VelStandardShortcut)
#include "tst_velstandardshortcut.moc"
