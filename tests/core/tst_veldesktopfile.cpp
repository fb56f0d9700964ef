// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"

#include <velauthorized.h>
#include <velconfiggroup.h>
#include <veldesktopfile.h>
#include <veldesktopfileaction.h>
#include <velsharedconfig.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using ActionList = QList<QStringList>; // key, name, icon, exec

// Checks VelDesktopFile and VelDesktopFileAction against shipped sample files and against small
// files written on the fly. Most checks are table driven: a slot ending in _data fills the rows,
// and Qt Test then calls the slot of the same name once for each row. Two directories are in play:
// m_root is set up once in initTestCase and holds the fake home and system locations, while m_dir
// is replaced before each run. State put into m_root, the environment or the shared configuration
// therefore outlives a test, and the tests that put it there take it back at their end.
class tst_VelDesktopFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the data slots too, so those may already ask QStandardPaths for the
    // isolated locations. If it fails, Qt Test runs none of the other tests.
    void initTestCase();
    // Runs before each test slot and again before each data row, but after the data slot of that
    // test. Data slots must therefore not use m_dir; rows that need a temporary path hold only its
    // tail and the test body adds the base.
    void init();

    void realFiles_data();
    void realFiles();
    void realFilesLocalized_data();
    void realFilesLocalized();
    void realFilesAreValid();

    void types_data();
    void types();
    void actions();
    void actionGroups();
    void pathAndDocPath();
    void urls_data();
    void urls();
    void noDisplay_data();
    void noDisplay();
    void missingFile();
    void damagedFiles_data();
    void damagedFiles();
    void relativeNameInLocation();
    void copyTo();
    void actionValue();

    void tryExec_data();
    void tryExec();

    void isDesktopFile_data();
    void isDesktopFile();
    void locateLocal_data();
    void locateLocal();
    void locateLocalNestedConfigLocations_data();
    void locateLocalNestedConfigLocations();

    void authorizedDesktopFile_data();
    void authorizedDesktopFile();
    void authorizedDesktopFileRestricted();
    void authorizedDesktopFileLinkedDirectory();

private:
    // Gives back the full path of the new file, or a null string when writing failed.
    QString writeDesktop(const QString &name, const QByteArray &contents);
    // An invalid QVariant means "no entry at all", which is different from an entry with the value
    // true or false.
    void setRestriction(const char *key, const QVariant &value);

    // The tree below it mirrors a real system: tests use /home/.local/share, /home/.config,
    // /usr/share and /etc/xdg beneath it. Files written there stay visible to later tests until
    // they are removed.
    QString m_root;
    // Held by pointer because a QTemporaryDir cannot be pointed at a new directory; init replaces
    // the whole object instead.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// The macro has to be a string literal, since it is joined to its neighbour at compile time. An
// empty name gives the directory itself with a trailing slash, which realFilesAreValid uses for
// its listing.
QString dataFile(const QString &name)
{
    return QStringLiteral(VELCONFIG_TEST_DATA_DIR "/desktop/") + name;
}

// Flattens the actions to plain string lists so that they can be compared with a data column in
// one step. The order within an entry is key, name, icon, exec, as in the ActionList rows. The
// path of the desktop file is left out and has to be compared separately.
ActionList actionList(const VelDesktopFile &file)
{
    ActionList result;
    const QList<VelDesktopFileAction> actions = file.actions();
    for (const VelDesktopFileAction &action : actions)
        result << QStringList{action.actionsKey(), action.name(), action.icon(), action.exec()};
    return result;
}

// Makes a file belong to an ordinary user; needs root.
bool giveToNobody(const QString &path)
{
    // The result is false when the process lacks the privilege to change owners. Callers then
    // skip, because a file still owned by root would be judged by another rule than the one under
    // test.
    return ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}
} // namespace

void tst_VelDesktopFile::initTestCase()
{
    // Has to come first: the path of the globals file below is derived from the locations that
    // this call sets up.
    m_root = VelTest::isolateHome();
    // Lockdown decides at its first query whether action restrictions
    // exist at all, so the group must be there from the start.
    QVERIFY(VelTest::writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                   + QStringLiteral("/orvoglobals"),
                               "[ORVO Action Restrictions]\n"
                               "user/root=false\n"
                               "user/admin=false\n"
                               "open_terminal=false\n"
                               "[Desktop Entry]\n"
                               "X-From-Globals=true\n"));
    // This is the first lockdown query of the process, so it settles that restrictions exist while
    // the group is already on disk. It also proves that the file was found and read; without that,
    // the denied rows of tryExec would have nothing to rest on.
    QVERIFY(!VelAuthorized::authorize(QStringLiteral("user/root")));
}

void tst_VelDesktopFile::init()
{
    // Assigning the new directory destroys the previous one, and QTemporaryDir removes its files
    // with it. That is why tests can reuse short names such as t.desktop and need no cleanup for
    // anything inside m_dir.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString tst_VelDesktopFile::writeDesktop(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir->filePath(name);
    if (!VelTest::writeFile(path, contents))
        return QString();
    return path;
}

void tst_VelDesktopFile::setRestriction(const char *key, const QVariant &value)
{
    // Goes through the shared configuration instead of editing the file, so the change is seen by
    // VelAuthorized in the running process without a restart. The entry stays until it is deleted,
    // so each caller has to undo its own restriction.
    VelConfigGroup group = VelSharedConfig::openConfig()->group(QStringLiteral("ORVO Action Restrictions"));
    if (value.isValid())
        group.writeEntry(key, value.toString());
    else
        group.deleteEntry(key);
}

// Expected untranslated contents of the six sample files. A null genericName or icon column means
// that the key yields nothing, and an empty ActionList means that the file offers no actions. The
// values have to follow the order of the addColumn calls.
void tst_VelDesktopFile::realFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("genericName");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QStringList>("mimeTypes");
    QTest::addColumn<ActionList>("actions");

    QTest::newRow("gnome-calculator") << "org.gnome.Calculator.desktop"
                                      << "Calculator" << QString()
                                      << "Perform arithmetic, scientific or financial calculations"
                                      << "org.gnome.Calculator" << QStringList() << ActionList();
    QTest::newRow("gnome-text-editor") << "org.gnome.TextEditor.desktop"
                                       << "Text Editor"
                                       << "Text Editor"
                                       << "View and edit text files"
                                       << "org.gnome.TextEditor" << QStringList{"text/plain"} << ActionList();
    QTest::newRow("mousepad") << "org.xfce.mousepad.desktop"
                              << "Mousepad"
                              << "Text Editor"
                              << "Simple Text Editor"
                              << "org.xfce.mousepad" << QStringList{"text/plain"}
                              << ActionList{
                                     {"preferences", "Mousepad Preferences", QString(), "mousepad --preferences"}};
    QTest::newRow("ristretto") << "org.xfce.ristretto.desktop"
                               << "Ristretto Image Viewer"
                               << "Image Viewer"
                               << "Look at your images easily"
                               << "org.xfce.ristretto"
                               << QStringList{"image/png",      "image/gif",  "image/jpeg",    "image/bmp",
                                              "image/x-pixmap", "image/tiff", "image/svg+xml", "image/x-xpixmap"}
                               << ActionList();
    // The Exec text is expected word for word: field codes such as %U are neither expanded nor
    // removed on reading. The three actions also pin the order, which has to be the one of the
    // Actions key.
    QTest::newRow("thunar") << "thunar.desktop"
                            << "Thunar File Manager"
                            << "File Manager"
                            << "Browse the filesystem with the file manager"
                            << "org.xfce.thunar" << QStringList{"inode/directory"}
                            << ActionList{{"open-home", "Home", QString(), "thunar %U"},
                                          {"open-computer", "Computer", QString(), "thunar computer:///"},
                                          {"open-trash", "Trash", QString(), "thunar trash:///"}};
    QTest::newRow("xfce4-terminal") << "xfce4-terminal.desktop"
                                    << "Xfce Terminal"
                                    << "Terminal Emulator"
                                    << "Terminal Emulator"
                                    << "org.xfce.terminal" << QStringList()
                                    << ActionList{{"preferences", "Terminal Preferences", QString(),
                                                   "xfce4-terminal --preferences"}};
}

void tst_VelDesktopFile::realFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, genericName);
    QFETCH(QString, comment);
    QFETCH(QString, icon);
    QFETCH(QStringList, mimeTypes);
    QFETCH(ActionList, actions);

    VelDesktopFile desktop(dataFile(file));
    // Without a fixed locale the test would read whatever translation the environment asks for,
    // and the English expectations would fail on a translated desktop. It has to be set before the
    // first value is read.
    desktop.setLocale(QStringLiteral("C"));
    // The expected name is the canonical one, so the comparison also holds when the data directory
    // is reached through a symbolic link.
    QCOMPARE(desktop.fileName(), QFileInfo(dataFile(file)).canonicalFilePath());
    QCOMPARE(desktop.readType(), QStringLiteral("Application"));
    QVERIFY(desktop.hasApplicationType());
    QVERIFY(!desktop.hasLinkType());
    QVERIFY(!desktop.hasDeviceType());
    QCOMPARE(desktop.readName(), name);
    QCOMPARE(desktop.readGenericName(), genericName);
    QCOMPARE(desktop.readComment(), comment);
    QCOMPARE(desktop.readIcon(), icon);
    QCOMPARE(desktop.readMimeTypes(), mimeTypes);
    QVERIFY(!desktop.noDisplay());
    QCOMPARE(desktop.readPath(), QString());
    QCOMPARE(desktop.readUrl(), QString());
    QCOMPARE(actionList(desktop), actions);
    // Collects the keys from the expected actions to check that readActions, hasActionGroup and
    // actions agree with one another. For thunar this gives open-home, open-computer, open-trash,
    // in that order.
    QStringList keys;
    for (const QStringList &action : std::as_const(actions)) {
        keys << action.first();
        QVERIFY(desktop.hasActionGroup(action.first()));
    }
    QCOMPARE(desktop.readActions(), keys);
    // Each action has to remember the file it came from; actionList drops that path, so it is
    // checked here.
    for (const VelDesktopFileAction &action : desktop.actions())
        QCOMPARE(action.desktopFilePath(), desktop.fileName());
    // None of them asks for a program check or for authorization.
    QVERIFY(desktop.tryExec());
}

// Rows pair a sample file with a locale. Locales with a country, such as fr_FR and de_DE, have to
// reach the French and German texts, and texts without a translation have to come back in their
// untranslated form. firstActionName is null for files without actions.
void tst_VelDesktopFile::realFilesLocalized_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("genericName");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("firstActionName");

    QTest::newRow("calculator-ast") << "org.gnome.Calculator.desktop"
                                    << "ast"
                                    << "Calculadora" << QString()
                                    << "Fai cálculos aritméticos, científicos o financieros" << QString();
    QTest::newRow("calculator-ja") << "org.gnome.Calculator.desktop"
                                   << "ja"
                                   << "電卓" << QString() << "算術/科学/財務の計算を行います" << QString();
    QTest::newRow("text-editor-fr") << "org.gnome.TextEditor.desktop"
                                    << "fr_FR"
                                    << "Éditeur de texte"
                                    << "Éditeur de texte"
                                    << "Voir et modifier des fichiers texte" << QString();
    // No Asturian text is expected here, although the calculator row above has one for the same
    // locale: the expected values equal the untranslated ones in realFiles_data. A missing
    // translation must give the plain text and not an empty string.
    QTest::newRow("text-editor-ast-falls-back") << "org.gnome.TextEditor.desktop"
                                                << "ast"
                                                << "Text Editor"
                                                << "Text Editor"
                                                << "View and edit text files" << QString();
    QTest::newRow("mousepad-de-action") << "org.xfce.mousepad.desktop"
                                        << "de_DE"
                                        << "Mousepad"
                                        << "Textbearbeitung"
                                        << "Einfache Textbearbeitung"
                                        << "Mousepad-Einstellungen";
    // The fallback works key by key and not file by file. The generic name and the comment are
    // translated, while the action name in the same file stays "Mousepad Preferences".
    QTest::newRow("mousepad-ast-action-falls-back") << "org.xfce.mousepad.desktop"
                                                    << "ast"
                                                    << "Mousepad"
                                                    << "Editor de testu"
                                                    << "Editor de testu simple"
                                                    << "Mousepad Preferences";
    QTest::newRow("ristretto-hye") << "org.xfce.ristretto.desktop"
                                   << "hye"
                                   << "Ristretto պատկերի դիտակ"
                                   << "Պատկերի դիտակ"
                                   << "Դիտել նկարները հեշտաւրէն" << QString();
    QTest::newRow("thunar-de") << "thunar.desktop"
                               << "de"
                               << "Thunar-Dateiverwaltung"
                               << "Dateiverwaltung"
                               << "Das Dateisystem in der Dateiverwaltung anzeigen"
                               << "Persönlicher Ordner";
    QTest::newRow("terminal-ja") << "xfce4-terminal.desktop"
                                 << "ja_JP"
                                 << "Xfce Terminal"
                                 << "ターミナルエミュレーター"
                                 << "ターミナルエミュレーター"
                                 << "ターミナルの設定";
}

void tst_VelDesktopFile::realFilesLocalized()
{
    QFETCH(QString, file);
    QFETCH(QString, locale);
    QFETCH(QString, name);
    QFETCH(QString, genericName);
    QFETCH(QString, comment);
    QFETCH(QString, firstActionName);

    VelDesktopFile desktop(dataFile(file));
    // Replaces the locale after the file was opened, so this also checks that a later change of
    // locale takes effect on the values read afterwards, those in the action groups included.
    desktop.setLocale(locale);
    QCOMPARE(desktop.readName(), name);
    QCOMPARE(desktop.readGenericName(), genericName);
    QCOMPARE(desktop.readComment(), comment);
    const QList<VelDesktopFileAction> actions = desktop.actions();
    // Calling first() on an empty list is not allowed, so files without actions are mapped to a
    // null string, which is what their rows expect.
    QCOMPARE(actions.isEmpty() ? QString() : actions.first().name(), firstActionName);
}

// Hands the sample files to the external validator, so that the reader is tested on input that
// keeps to the desktop entry format. It skips where the tool is not installed.
void tst_VelDesktopFile::realFilesAreValid()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    const QStringList files = QDir(dataFile(QString())).entryList({QStringLiteral("*.desktop")}, QDir::Files);
    // Guards against a wrong or empty data directory, with which the loop would run zero times and
    // the test would pass without checking anything. The number has to change when a sample file
    // is added or removed.
    QCOMPARE(files.size(), 6);
    for (const QString &file : files) {
        QProcess process;
        process.start(validator, {dataFile(file)});
        // Also false when the program could not be started, so the exit code is looked at only
        // after a real run.
        QVERIFY(process.waitForFinished());
        // The message carries the file name and the output of the validator, because the exit code
        // alone would not tell which sample was rejected or why.
        QVERIFY2(process.exitCode() == 0,
                 qPrintable(file + QLatin1Char(' ') + QString::fromLocal8Bit(process.readAll())));
    }
}

// At most one of the three flags is true in a row. The match is exact and case-sensitive:
// "Application" counts and "application" does not, and an unknown type such as "Service" sets no
// flag.
void tst_VelDesktopFile::types_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("application");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("device");

    QTest::newRow("application") << QByteArray("Application") << true << false << false;
    QTest::newRow("link") << QByteArray("Link") << false << true << false;
    QTest::newRow("device") << QByteArray("FSDevice") << false << false << true;
    QTest::newRow("lower-case-is-none") << QByteArray("application") << false << false << false;
    QTest::newRow("service-is-none") << QByteArray("Service") << false << false << false;
    QTest::newRow("empty") << QByteArray() << false << false << false;
}

void tst_VelDesktopFile::types()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, application);
    QFETCH(bool, link);
    QFETCH(bool, device);

    const VelDesktopFile desktop(writeDesktop(QStringLiteral("t.desktop"), "[Desktop Entry]\nType=" + type + "\n"));
    // The raw text comes back even when it is not a known type; only the three has...Type queries
    // interpret it.
    QCOMPARE(desktop.readType(), QString::fromUtf8(type));
    QCOMPARE(desktop.hasApplicationType(), application);
    QCOMPARE(desktop.hasLinkType(), link);
    QCOMPARE(desktop.hasDeviceType(), device);
}

// Covers a separator between two real actions. The separator takes a place in the list, so
// "new;_SEPARATOR_;open;" gives three entries with open at index 2, and the trailing semicolon
// adds no fourth.
void tst_VelDesktopFile::actions()
{
    const VelDesktopFile desktop(writeDesktop(QStringLiteral("a.desktop"),
                                              "[Desktop Entry]\n"
                                              "Type=Application\n"
                                              "Actions=new;_SEPARATOR_;open;\n"
                                              "[Desktop Action new]\n"
                                              "Name=New Window\n"
                                              "Icon=window-new\n"
                                              "Exec=app --new\n"
                                              "[Desktop Action open]\n"
                                              "Name=Open\n"
                                              "Exec=app --open %f\n"));
    const QList<VelDesktopFileAction> actions = desktop.actions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0).actionsKey(), QStringLiteral("new"));
    QCOMPARE(actions.at(0).name(), QStringLiteral("New Window"));
    QCOMPARE(actions.at(0).icon(), QStringLiteral("window-new"));
    QCOMPARE(actions.at(0).exec(), QStringLiteral("app --new"));
    QVERIFY(!actions.at(0).isSeparator());

    // A separator has no group of its own in the file, so its name, icon and exec stay null.
    QVERIFY(actions.at(1).isSeparator());
    QCOMPARE(actions.at(1).name(), QString());
    QCOMPARE(actions.at(1).icon(), QString());
    QCOMPARE(actions.at(1).exec(), QString());
    // QCOMPARE holds a null and an empty QString to be equal, so the comparisons above cannot tell
    // them apart. This line pins the null form.
    QVERIFY(actions.at(1).name().isNull());

    QCOMPARE(actions.at(2).actionsKey(), QStringLiteral("open"));
    QCOMPARE(actions.at(2).exec(), QStringLiteral("app --open %f"));
    // The group of this action has no Icon key. The lack must show as a null icon and must not
    // take over the icon of an earlier action.
    QVERIFY(actions.at(2).icon().isNull());
    for (const VelDesktopFileAction &action : actions)
        QCOMPARE(action.desktopFilePath(), desktop.fileName());
}

// An action key maps to the group "Desktop Action " followed by the key, and the lookup is
// case-sensitive: edit is found, Edit is not. The test also writes through a group obtained from a
// const object.
void tst_VelDesktopFile::actionGroups()
{
    VelDesktopFile desktop(writeDesktop(QStringLiteral("g.desktop"),
                                        "[Desktop Entry]\nName=App\nActions=edit;\n"
                                        "[Desktop Action edit]\nName=Edit\n"));
    QVERIFY(desktop.hasActionGroup(QStringLiteral("edit")));
    QVERIFY(!desktop.hasActionGroup(QStringLiteral("Edit")));
    QVERIFY(!desktop.hasActionGroup(QStringLiteral("missing")));
    QCOMPARE(desktop.desktopGroup().name(), QStringLiteral("Desktop Entry"));
    QCOMPARE(desktop.desktopGroup().readEntry("Name", QString()), QStringLiteral("App"));

    const VelDesktopFile &constDesktop = desktop;
    VelConfigGroup group = constDesktop.actionGroup(QStringLiteral("edit"));
    QCOMPARE(group.name(), QStringLiteral("Desktop Action edit"));
    QCOMPARE(group.readEntry("Name", QString()), QStringLiteral("Edit"));
    // The const form is not read-only.
    group.writeEntry("Icon", QStringLiteral("document-edit"));
    // The new icon shows up at once, before anything was written to disk, because actions() reads
    // the entries held in memory.
    QCOMPARE(desktop.actions().first().icon(), QStringLiteral("document-edit"));
    // Drops the pending change, so that the destructor does not write the icon back to the file.
    desktop.markAsClean();
}

// The two keys treat variables differently. Path is returned as written unless the entry carries
// the [$e] mark, while X-DocPath is expanded without a mark.
void tst_VelDesktopFile::pathAndDocPath()
{
    const QString home = QDir::homePath();
    const VelDesktopFile plain(writeDesktop(QStringLiteral("p.desktop"),
                                            "[Desktop Entry]\nPath=$HOME/work\nX-DocPath=$HOME/doc/index.html\n"));
    // With a home of /home/u, Path would still read $HOME/work, while the X-DocPath of the same
    // file becomes /home/u/doc/index.html.
    QCOMPARE(plain.readPath(), QStringLiteral("$HOME/work"));
    QCOMPARE(plain.readDocPath(), home + QStringLiteral("/doc/index.html"));

    const VelDesktopFile marked(writeDesktop(QStringLiteral("e.desktop"), "[Desktop Entry]\nPath[$e]=$HOME/work\n"));
    QCOMPARE(marked.readPath(), home + QStringLiteral("/work"));
    QCOMPARE(marked.readDocPath(), QString());
}

void tst_VelDesktopFile::urls_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("url");

    QTest::newRow("absolute-path") << QByteArray("Type=Link\nURL=/tmp/a\n") << "file:///tmp/a";
    QTest::newRow("absolute-path-with-blank") << QByteArray("Type=Link\nURL=/tmp/a b\n") << "file:///tmp/a b";
    QTest::newRow("web-address") << QByteArray("Type=Link\nURL=https://example.org/x?y=1\n")
                                 << "https://example.org/x?y=1";
    QTest::newRow("relative") << QByteArray("Type=Link\nURL=docs/readme\n") << "docs/readme";
    QTest::newRow("empty") << QByteArray("Type=Link\nURL=\n") << "";
    QTest::newRow("absent") << QByteArray("Type=Link\n") << QString();
    QTest::newRow("device-mount-point") << QByteArray("Type=FSDevice\nMountPoint=/media/usb\nURL=/ignored\n")
                                        << "/media/usb";
}

void tst_VelDesktopFile::urls()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, url);

    // The rows hold only the lines below the group header, so the header is added here.
    const VelDesktopFile desktop(writeDesktop(QStringLiteral("u.desktop"), "[Desktop Entry]\n" + contents));
    QCOMPARE(desktop.readUrl(), url);
}

// The key is read as a boolean that is false only for words of denial such as false, No and 0,
// whatever their case. An absent key gives false, but unknown text such as "perhaps" counts as
// true.
void tst_VelDesktopFile::noDisplay_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("expected");

    QTest::newRow("true") << QByteArray("NoDisplay=true\n") << true;
    QTest::newRow("false") << QByteArray("NoDisplay=false\n") << false;
    QTest::newRow("absent") << QByteArray() << false;
    QTest::newRow("no") << QByteArray("NoDisplay=No\n") << false;
    QTest::newRow("zero") << QByteArray("NoDisplay=0\n") << false;
    QTest::newRow("other-text-is-true") << QByteArray("NoDisplay=perhaps\n") << true;
}

void tst_VelDesktopFile::noDisplay()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, expected);

    const VelDesktopFile desktop(writeDesktop(QStringLiteral("n.desktop"), "[Desktop Entry]\n" + line));
    QCOMPARE(desktop.noDisplay(), expected);
}

// A file that does not exist behaves like an empty one: texts are null, lists are empty, and
// nothing is thrown or created. isNull is used instead of QCOMPARE, which would also accept an
// empty string.
void tst_VelDesktopFile::missingFile()
{
    const VelDesktopFile desktop(m_dir->filePath(QStringLiteral("absent.desktop")));
    QVERIFY(desktop.readName().isNull());
    QVERIFY(desktop.readType().isNull());
    QVERIFY(desktop.readIcon().isNull());
    QVERIFY(desktop.readComment().isNull());
    QVERIFY(desktop.readGenericName().isNull());
    QVERIFY(desktop.readPath().isNull());
    QVERIFY(desktop.readDocPath().isNull());
    QVERIFY(desktop.readUrl().isNull());
    QVERIFY(desktop.readActions().isEmpty());
    QVERIFY(desktop.readMimeTypes().isEmpty());
    QVERIFY(desktop.actions().isEmpty());
    QVERIFY(!desktop.noDisplay());
    // With no TryExec key and no authorization keys there is nothing that could fail, so the
    // answer is true even though there is no file.
    QVERIFY(desktop.tryExec());
    QVERIFY(!desktop.hasApplicationType());
    // Opening and reading must leave no trace on disk.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("absent.desktop"))));
}

// Each row gives broken or unusual contents and what has to survive them. One bad line must not
// cost the good lines around it, which is why many rows also carry an Icon entry.
void tst_VelDesktopFile::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QStringList>("actions");

    // Each of the two invalid bytes becomes one replacement character, and the rest of the value
    // is kept. In the next row the bad byte sits in a key, so that line yields no name and the
    // good Name line after it is used.
    QTest::newRow("invalid-utf8-value") << QByteArray("[Desktop Entry]\nName=Bad \xff\xfe name\nIcon=ok\n")
                                        << QStringLiteral("Bad \uFFFD\uFFFD name") << "ok" << QStringList();
    QTest::newRow("invalid-utf8-key-line") << QByteArray("[Desktop Entry]\nNa\xc3me=x\nName=Good\nIcon=ok\n") << "Good"
                                           << "ok" << QStringList();
    // The last byte opens a two-byte sequence that the end of the file cuts off, and there is no
    // closing newline either. The value is still kept, with one replacement character at its end.
    QTest::newRow("truncated-utf8-at-end")
        << QByteArray("[Desktop Entry]\nIcon=ok\nName=Caf\xc3") << QStringLiteral("Caf\uFFFD") << "ok" << QStringList();
    QTest::newRow("no-desktop-group") << QByteArray("[Something Else]\nName=Other\nIcon=other\n") << QString()
                                      << QString() << QStringList();
    // An entry above the first group header belongs to no group, so it must not be taken for the
    // Name of the desktop entry; nor may the Name of the action group stand in for it.
    QTest::newRow("entries-before-any-group")
        << QByteArray("Name=Loose\n[Desktop Action x]\nName=X\n") << QString() << QString() << QStringList();
    QTest::newRow("duplicate-key-last-wins")
        << QByteArray("[Desktop Entry]\nName=First\nName=Second\nIcon=i\n") << "Second"
        << "i" << QStringList();
    // Two groups of the same name are read as one: Name comes from the first part, Icon and
    // Actions from the second, although another group lies between them.
    QTest::newRow("duplicate-group-merged")
        << QByteArray("[Desktop Entry]\nName=App\n[Other]\nx=1\n[Desktop Entry]\nIcon=merged\nActions=a;\n") << "App"
        << "merged" << QStringList{"a"};
    // The key is listed although its group is absent. damagedFiles expects actions() to have the
    // same length as readActions(), so such an action is not dropped.
    QTest::newRow("action-group-missing")
        << QByteArray("[Desktop Entry]\nName=A\nActions=gone;\n") << "A" << QString() << QStringList{"gone"};
    // The first header lacks its closing bracket and opens no group, so the Name after it is lost.
    // The correct header further down starts the group, and its Icon is read as usual.
    QTest::newRow("garbage-lines") << QByteArray(
        "[Desktop Entry\nName=A\n=novalue\n[]\n\x01\x02\n[Desktop Entry]\nIcon=i\n")
                                   << QString() << "i" << QStringList();
    QTest::newRow("empty-file") << QByteArray() << QString() << QString() << QStringList();
    QTest::newRow("nul-bytes") << QByteArray("[Desktop Entry]\nName=A\0B\nIcon=i\n", 32) << QString::fromUtf8("A\0B", 3)
                               << "i" << QStringList();
}

void tst_VelDesktopFile::damagedFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QFETCH(QStringList, actions);

    // The reader warns about the bad lines; what matters is what is left.
    const VelDesktopFile desktop(writeDesktop(QStringLiteral("d.desktop"), contents));
    QCOMPARE(desktop.readName(), name);
    QCOMPARE(desktop.readIcon(), icon);
    QCOMPARE(desktop.readActions(), actions);
    const QList<VelDesktopFileAction> list = desktop.actions();
    // Holds also for actions whose group is missing: one key in Actions gives one entry in the
    // list.
    QCOMPARE(list.size(), actions.size());
    QVERIFY(desktop.tryExec());
}

// A bare file name is looked up in the applications directories and merged as a cascade, with the
// user's file on top. The first half has only the user's file; the second adds a system-wide one
// with the same name.
void tst_VelDesktopFile::relativeNameInLocation()
{
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QVERIFY(VelTest::writeFile(apps + QStringLiteral("/rel.desktop"), "[Desktop Entry]\nName=Relative\n"));
    const VelDesktopFile desktop(QStringLiteral("rel.desktop"));
    QCOMPARE(desktop.locationType(), QStandardPaths::ApplicationsLocation);
    QCOMPARE(desktop.openFlags(), VelConfig::NoGlobals);
    QCOMPARE(desktop.readName(), QStringLiteral("Relative"));
    // The global files are not part of a desktop file.
    QVERIFY(!desktop.desktopGroup().hasKey("X-From-Globals"));

    // A system-wide copy of the same name lies below the user's in the cascade.
    const QString systemApps = m_root + QStringLiteral("/usr/share/applications");
    QVERIFY(VelTest::writeFile(systemApps + QStringLiteral("/rel.desktop"),
                               "[Desktop Entry]\nName=System\nComment=From the system\n"));
    {
        VelDesktopFile cascaded(QStringLiteral("rel.desktop"));
        // The merge works key by key. Both files have a Name and the user's wins; only the
        // system-wide file has a Comment, so that one shows through.
        QCOMPARE(cascaded.readName(), QStringLiteral("Relative"));
        QCOMPARE(cascaded.readComment(), QStringLiteral("From the system"));
        // Changes go to the user's copy, never to the system-wide one.
        cascaded.desktopGroup().writeEntry("Icon", QStringLiteral("changed"));
        // Writes at once and reports success. The files are read back only after the block has
        // ended, when the object is gone and nothing is pending any more.
        QVERIFY(cascaded.sync());
    }
    QVERIFY(VelTest::readFile(apps + QStringLiteral("/rel.desktop")).contains("Icon=changed"));
    QVERIFY(!VelTest::readFile(systemApps + QStringLiteral("/rel.desktop")).contains("Icon"));
    // Both files lie below m_root, which all tests share, so they have to be removed by hand.
    QFile::remove(systemApps + QStringLiteral("/rel.desktop"));
    QFile::remove(apps + QStringLiteral("/rel.desktop"));
}

// A copy exists only in memory until it is written. The test checks the copy before that, then the
// file, which it opens anew to be sure that the values come from disk.
void tst_VelDesktopFile::copyTo()
{
    // The reader keeps the translations of its own locale only, so these
    // are the ones the copy carries.
    VelDesktopFile source(dataFile(QStringLiteral("thunar.desktop")));
    // Has to be set before copying, because it decides which translations are loaded and so which
    // ones end up in the copy.
    source.setLocale(QStringLiteral("de"));
    const QString target = m_dir->filePath(QStringLiteral("copy.desktop"));
    {
        // The caller owns the returned object. The inner block ends its life, and its destructor
        // writes the file.
        std::unique_ptr<VelDesktopFile> copy(source.copyTo(target));
        QVERIFY(copy);
        QCOMPARE(copy->fileName(), target);
        // The copy is marked as changed although nothing was edited. Without that mark the
        // destructor would have nothing to write and the target would never appear.
        QVERIFY(copy->isDirty());
        QCOMPARE(copy->readName(), QStringLiteral("Thunar-Dateiverwaltung"));
        QVERIFY(!QFile::exists(target));
    }
    QVERIFY(QFile::exists(target));
    VelDesktopFile reread(target);
    // Reading in the C locale shows that the untranslated texts were copied next to the German
    // ones. Had only the visible values been written, the name here would be the German one.
    reread.setLocale(QStringLiteral("C"));
    QCOMPARE(reread.readName(), QStringLiteral("Thunar File Manager"));
    QCOMPARE(reread.readActions(), (QStringList{"open-home", "open-computer", "open-trash"}));
    // Checks that the action groups were copied along with the main group.
    QCOMPARE(reread.actions().at(2).exec(), QStringLiteral("thunar trash:///"));
    QCOMPARE(reread.readComment(), QStringLiteral("Browse the filesystem with the file manager"));
    // The same object switches to German, so the translations must have been written as entries of
    // their own and not in place of the plain texts.
    reread.setLocale(QStringLiteral("de"));
    QCOMPARE(reread.readName(), QStringLiteral("Thunar-Dateiverwaltung"));
    QCOMPARE(reread.actions().at(0).name(), QStringLiteral("Persönlicher Ordner"));
}

// Tests the action as a plain value: default construction, copy, move and assignment.
void tst_VelDesktopFile::actionValue()
{
    const VelDesktopFileAction empty;
    QVERIFY(empty.actionsKey().isEmpty());
    QVERIFY(empty.name().isEmpty());
    QVERIFY(empty.desktopFilePath().isEmpty());
    // An empty key is not a separator; only the special key makes one.
    QVERIFY(!empty.isSeparator());

    VelDesktopFileAction action(QStringLiteral("k"), QStringLiteral("n"), QStringLiteral("i"), QStringLiteral("e"),
                                QStringLiteral("/p.desktop"));
    const VelDesktopFileAction copy = action;
    QCOMPARE(copy.actionsKey(), QStringLiteral("k"));
    QCOMPARE(copy.name(), QStringLiteral("n"));
    QCOMPARE(copy.icon(), QStringLiteral("i"));
    QCOMPARE(copy.exec(), QStringLiteral("e"));
    QCOMPARE(copy.desktopFilePath(), QStringLiteral("/p.desktop"));

    // The source of the move is not read again, since its state is no longer of interest.
    VelDesktopFileAction moved = std::move(action);
    QCOMPARE(moved.name(), QStringLiteral("n"));
    moved = VelDesktopFileAction(QStringLiteral("_SEPARATOR_"), {}, {}, {}, {});
    QVERIFY(moved.isSeparator());
    // The earlier copy keeps its name after its original was moved away and the moved-to object
    // was overwritten, so copies do not influence one another.
    QCOMPARE(copy.name(), QStringLiteral("n"));
}

// tryExec combines three checks, and one failure is enough for false: the program must be found,
// each listed action must be allowed, and so must the user to switch to. The restrictions come
// from initTestCase, which denies user/root, user/admin and open_terminal; actions without an
// entry there are allowed.
void tst_VelDesktopFile::tryExec_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("adminAccount");
    QTest::addColumn<bool>("expected");

    QTest::newRow("no-keys") << QByteArray() << QByteArray() << true;
    // An empty value counts as no program check at all; it is not searched for and reported as
    // missing.
    QTest::newRow("empty-tryexec-ignored") << QByteArray("TryExec=\n") << QByteArray() << true;
    QTest::newRow("program-on-path") << QByteArray("TryExec=sh\n") << QByteArray() << true;
    QTest::newRow("absolute-program") << QByteArray("TryExec=/bin/sh\n") << QByteArray() << true;
    QTest::newRow("program-missing") << QByteArray("TryExec=no-such-program-velconfig\n") << QByteArray() << false;
    QTest::newRow("authorized-actions") << QByteArray("X-ORVO-AuthorizeAction=shell_access, movable_toolbars\n")
                                        << QByteArray() << true;
    // The second name has blanks on both sides. They must be trimmed, since " open_terminal " with
    // its blanks would match no restriction and be allowed. The first name is allowed, so the row
    // also shows that one denied action decides the result.
    QTest::newRow("one-denied-action") << QByteArray("X-ORVO-AuthorizeAction=shell_access,  open_terminal \n")
                                       << QByteArray() << false;
    // The named user goes before the admin account. The variable names root, for which user/root
    // is denied, so the row can only be true when alice is the one checked.
    QTest::newRow("substitute-named-user-allowed")
        << QByteArray("X-ORVO-SubstituteUID=true\nX-ORVO-Username=alice\n") << QByteArray("root") << true;
    QTest::newRow("substitute-named-user-denied")
        << QByteArray("X-ORVO-SubstituteUID=true\nX-ORVO-Username=root\n") << QByteArray() << false;
    // Without a user name in the file the account comes from ADMIN_ACCOUNT: "admin" leads to
    // user/admin, which is denied. The next row uses "operator", which has no entry and is
    // allowed.
    QTest::newRow("substitute-admin-account-denied")
        << QByteArray("X-ORVO-SubstituteUID=true\n") << QByteArray("admin") << false;
    QTest::newRow("substitute-admin-account-allowed")
        << QByteArray("X-ORVO-SubstituteUID=true\n") << QByteArray("operator") << true;
    // Root would be denied, but the user name is looked at only when the substitution is switched
    // on.
    QTest::newRow("substitute-off") << QByteArray("X-ORVO-SubstituteUID=false\nX-ORVO-Username=root\n") << QByteArray()
                                    << true;
}

void tst_VelDesktopFile::tryExec()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, adminAccount);
    QFETCH(bool, expected);

    // An empty column means that the variable is to be absent. It is removed explicitly, so that
    // neither an earlier row nor the environment of the caller can change the result.
    if (adminAccount.isEmpty())
        qunsetenv("ADMIN_ACCOUNT");
    else
        qputenv("ADMIN_ACCOUNT", adminAccount);
    const VelDesktopFile desktop(writeDesktop(QStringLiteral("x.desktop"), "[Desktop Entry]\n" + contents));
    QCOMPARE(desktop.tryExec(), expected);
    qunsetenv("ADMIN_ACCOUNT");
}

// The check goes by the name alone. The text must end in ".desktop" with the dot and in lower
// case, so "desktop" and "a.DESKTOP" both fail, and a further suffix as in a.desktop.bak fails
// too.
void tst_VelDesktopFile::isDesktopFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("expected");

    QTest::newRow("desktop") << "/usr/share/applications/a.desktop" << true;
    QTest::newRow("bare-name") << "a.desktop" << true;
    QTest::newRow("upper-case") << "a.DESKTOP" << false;
    QTest::newRow("backup") << "a.desktop.bak" << false;
    QTest::newRow("no-suffix") << "desktop" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_VelDesktopFile::isDesktopFile()
{
    QFETCH(QString, path);
    QFETCH(bool, expected);
    QCOMPARE(VelDesktopFile::isDesktopFile(path), expected);
}

// Maps a file to the place where the user's own version of it belongs. The part below the matching
// data or configuration location is kept; a file outside these locations keeps only its name and
// goes directly below the user's data directory.
void tst_VelDesktopFile::locateLocal_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // standardLocations lists the user's own directory first, so the last entry is a system-wide
    // one as long as the list has more than one.
    const QString systemData = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).last();
    const QString systemConfig = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).last();

    QTest::newRow("user-data") << dataHome + "/applications/a.desktop" << dataHome + "/applications/a.desktop";
    // The subdirectories are kept: applications/vendor/b.desktop is moved as a whole from the
    // system location to the user's.
    QTest::newRow("system-data") << systemData + "/applications/vendor/b.desktop"
                                 << dataHome + "/applications/vendor/b.desktop";
    QTest::newRow("system-config") << systemConfig + "/autostart/c.desktop" << configHome + "/autostart/c.desktop";
    QTest::newRow("user-config") << configHome + "/autostart/d.desktop" << configHome + "/autostart/d.desktop";
    QTest::newRow("elsewhere") << "/opt/app/share/e.desktop" << dataHome + "/e.desktop";
    // The path begins with the same characters as a data location but lies beside it. The
    // comparison has to end at a path separator; otherwise "/usr/share-other/f.desktop" would be
    // taken as lying in "/usr/share".
    QTest::newRow("sibling-of-data-location") << systemData + "-other/f.desktop" << dataHome + "/f.desktop";
    QTest::newRow("bare-name") << "g.desktop" << dataHome + "/g.desktop";
}

void tst_VelDesktopFile::locateLocal()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(VelDesktopFile::locateLocal(path), expected);
}

void tst_VelDesktopFile::locateLocalNestedConfigLocations_data()
{
    // Configuration locations below the temporary root, one inside the
    // other, in either order; the file lies in both.
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("configDirs");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // The innermost location has to win. Below /cfg/sys the rest is autostart/a.desktop, which
    // goes to /cfg/autostart/a.desktop. Matched against the outer /cfg, the path would count as
    // the user's own and come back unchanged.
    QTest::newRow("system-inside-user") << "/cfg"
                                        << "/cfg/sys"
                                        << "/cfg/sys/autostart/a.desktop"
                                        << "/cfg/autostart/a.desktop";
    // Here the user's location is the inner one, so the file is already in its place. A match
    // against /etc would give /etc/user/user/autostart/b.desktop.
    QTest::newRow("user-inside-system") << "/etc/user"
                                        << "/etc"
                                        << "/etc/user/autostart/b.desktop"
                                        << "/etc/user/autostart/b.desktop";
    // The longest location stands in the middle of the list, so taking the first or the last match
    // fails. With /x the result would be /home3/y/z/autostart/c.desktop.
    QTest::newRow("inner-of-three") << "/home3"
                                    << "/x:/x/y/z:/x/y"
                                    << "/x/y/z/autostart/c.desktop"
                                    << "/home3/autostart/c.desktop";
}

void tst_VelDesktopFile::locateLocalNestedConfigLocations()
{
    QFETCH(QString, configHome);
    QFETCH(QString, configDirs);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const QString base = m_dir->path();
    QStringList dirs = configDirs.split(QLatin1Char(':'));
    // The rows hold paths without the temporary directory, because it does not exist yet when they
    // are built. The loop changes the list in place, before it is joined again for the
    // environment.
    for (QString &dir : dirs)
        dir.prepend(base);
    for (const QString &dir : dirs + QStringList{base + configHome})
        QVERIFY(QDir().mkpath(dir));

    // The old values are kept because the variables belong to the whole process and m_root depends
    // on them.
    const QByteArray oldHome = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + configHome));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dirs.join(QLatin1Char(':'))));
    const QString located = VelDesktopFile::locateLocal(base + file);
    // The environment is restored before the comparison on purpose. QCOMPARE leaves the function
    // when it fails, and later tests would then run with the nested locations.
    qputenv("XDG_CONFIG_HOME", oldHome);
    qputenv("XDG_CONFIG_DIRS", oldDirs);
    QCOMPARE(located, base + expected);
}

// An empty where means that no file is created. Paths below the applications and autostart
// directories are accepted by their place alone; files elsewhere need the executable bit or root
// as their owner.
void tst_VelDesktopFile::authorizedDesktopFile_data()
{
    QTest::addColumn<QString>("where"); // below the temporary root
    QTest::addColumn<QString>("asked"); // the path handed over, "%1" = the root
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("rootOwned");
    QTest::addColumn<bool>("expected");

    const QString apps = QStringLiteral("/home/.local/share/applications");
    QTest::newRow("user-applications") << apps + "/a.desktop"
                                       << "%1" + apps + "/a.desktop" << false << false << true;
    QTest::newRow("system-applications") << "/usr/share/applications/b.desktop"
                                         << "%1/usr/share/applications/b.desktop" << false << false << true;
    QTest::newRow("applications-subdirectory") << apps + "/sub/c.desktop"
                                               << "%1" + apps + "/sub/c.desktop" << false << false << true;
    QTest::newRow("dot-segments-inside") << apps + "/d.desktop"
                                         << "%1" + apps + "/sub/../d.desktop" << false << false << true;
    // The path starts with the applications directory but leaves it. The two steps up go from
    // share/applications to share and then to .local, so the file meant is /home/.local/x.desktop.
    QTest::newRow("dot-dot-escape") << "/home/.local/x.desktop"
                                    << "%1" + apps + "/../../x.desktop" << false << false << false;
    QTest::newRow("sibling-directory-escape")
        << "/home/.local/share/applications-other/y.desktop"
        << "%1/home/.local/share/applications-other/y.desktop" << false << false << false;
    QTest::newRow("double-separator-inside") << apps + "/e.desktop"
                                             << "%1" + apps + "//e.desktop" << false << false << true;
    QTest::newRow("autostart") << "/home/.config/autostart/f.desktop"
                               << "%1/home/.config/autostart/f.desktop" << false << false << true;
    QTest::newRow("system-autostart") << "/etc/xdg/autostart/g.desktop"
                                      << "%1/etc/xdg/autostart/g.desktop" << false << false << true;
    QTest::newRow("autostart-sibling") << "/home/.config/autostart-x/h.desktop"
                                       << "%1/home/.config/autostart-x/h.desktop" << false << false << false;
    QTest::newRow("elsewhere-user-owned") << "/tmp/i.desktop"
                                          << "%1/tmp/i.desktop" << false << false << false;
    QTest::newRow("elsewhere-root-owned") << "/tmp/j.desktop"
                                          << "%1/tmp/j.desktop" << false << true << true;
    QTest::newRow("elsewhere-executable") << "/tmp/k.desktop"
                                          << "%1/tmp/k.desktop" << true << false << true;
    // A missing file outside the applications directories has neither an owner nor an executable
    // bit that could speak for it, so it is refused. Relative names below are accepted without a
    // file.
    QTest::newRow("missing-file") << QString() << "%1/tmp/missing.desktop" << false << false << false;
    QTest::newRow("relative") << QString() << "whatever.desktop" << false << false << true;
    // A relative path must stay below the applications directories.
    QTest::newRow("relative-subdirectory") << QString() << "vendor/app.desktop" << false << false << true;
    QTest::newRow("relative-dot-segments-inside") << QString() << "vendor/../app.desktop" << false << false << true;
    QTest::newRow("relative-climbs-out") << QString() << "../../../x.desktop" << false << false << false;
    // Counting from the applications directory, vendor/.. leads back to it and the second ..
    // leaves it. Looking only at the start of the path would miss this; the row
    // vendor/../app.desktop shows that steps up are fine as long as they stay inside.
    QTest::newRow("relative-climbs-out-later") << QString() << "vendor/../../x.desktop" << false << false << false;
    QTest::newRow("relative-parent-only") << QString() << ".." << false << false << false;
    QTest::newRow("empty") << QString() << QString() << false << false << false;
}

void tst_VelDesktopFile::authorizedDesktopFile()
{
    QFETCH(QString, where);
    QFETCH(QString, asked);
    QFETCH(bool, executable);
    QFETCH(bool, rootOwned);
    QFETCH(bool, expected);

    if (!where.isEmpty()) {
        const QString path = m_root + where;
        QVERIFY(VelTest::writeFile(path, "[Desktop Entry]\nType=Application\n"));
        // The permissions are set in both cases, so that the result does not depend on the
        // defaults of the system. Without the executable column the bit is taken away, and only
        // the place and the owner can decide.
        QFile::setPermissions(path,
                              executable ? QFile::permissions(path) | QFile::ExeOwner
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        // When the tests run as root, new files belong to root and would be accepted anywhere.
        // They are given away for the rows that expect an ordinary owner.
        if (!rootOwned && QFileInfo(path).ownerId() == 0 && !giveToNobody(path))
            QSKIP("needs a file owned by an ordinary user");
        // The opposite case: only a run as root can create the file that this row needs.
        if (rootOwned && QFileInfo(path).ownerId() != 0)
            QSKIP("needs a file owned by root");
    }
    const QString path = asked.contains(QLatin1String("%1")) ? asked.arg(m_root) : asked;
    // ignoreMessage does more than silence the output: the test fails if the announced message
    // does not come. It has to be called before the check that logs it.
    if (!expected && !where.isEmpty())
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^Access to \".*\" denied, not owned by root")));
    // The empty path is excluded because isRelativePath is true for it, while no message is
    // expected. An absolute path to a missing file announces none either.
    if (!expected && where.isEmpty() && QDir::isRelativePath(path) && !path.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Access to \".*\" denied: the relative "
                                                               "path leaves the applications")));
    QCOMPARE(VelDesktopFile::isAuthorizedDesktopFile(path), expected);
    if (!where.isEmpty())
        QFile::remove(m_root + where);
}

// With run_desktop_files switched off, only the place of a file counts. The test goes through a
// direct path, a path with steps up, a neighbouring directory, a link inside and a relative name.
void tst_VelDesktopFile::authorizedDesktopFileRestricted()
{
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString outside = m_dir->filePath(QStringLiteral("outside.desktop"));
    QVERIFY(VelTest::writeFile(outside, "[Desktop Entry]\nType=Application\n"));
    // The executable bit would be enough without the restriction, as the check near the end shows
    // once the restriction is gone. So the refusals in between come from the restriction alone.
    QFile::setPermissions(outside, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString link = apps + QStringLiteral("/linked.desktop");
    // QFile::link does not replace an existing file, so a link left behind by an earlier run has
    // to go first.
    QFile::remove(link);
    QVERIFY(QFile::link(outside, link));

    setRestriction("run_desktop_files", false);
    QVERIFY(!VelAuthorized::authorize(VelAuthorized::RUN_DESKTOP_FILES));

    // Executable and root-owned does not help against the restriction...
    const QRegularExpression denied(
        QStringLiteral("^Access to \".*outside.desktop\" denied because of 'run_desktop_files' restriction\\.$"));
    QTest::ignoreMessage(QtWarningMsg, denied);
    QVERIFY(!VelDesktopFile::isAuthorizedDesktopFile(outside));
    // ...and neither do the two ways out of the applications directory.
    const QString escape = apps + QLatin1Char('/') + QDir(apps).relativeFilePath(outside);
    QVERIFY(escape.contains(QLatin1String("/../")));
    QVERIFY(QFileInfo::exists(escape));
    QTest::ignoreMessage(QtWarningMsg, denied);
    QVERIFY(!VelDesktopFile::isAuthorizedDesktopFile(escape));
    // The name of this directory begins with the full name of the applications directory, so a
    // plain comparison of prefixes would accept it.
    const QString sibling = apps + QStringLiteral("-other/outside.desktop");
    QVERIFY(VelTest::writeFile(sibling, "[Desktop Entry]\n"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Access to .* denied because of")));
    QVERIFY(!VelDesktopFile::isAuthorizedDesktopFile(sibling));

    // A link inside the applications directory still counts as inside.
    QVERIFY(VelDesktopFile::isAuthorizedDesktopFile(link));
    QVERIFY(VelDesktopFile::isAuthorizedDesktopFile(QStringLiteral("relative.desktop")));

    // Deletes the entry instead of setting it to true, which returns the shared configuration to
    // its former state for the tests that follow.
    setRestriction("run_desktop_files", QVariant());
    QVERIFY(VelDesktopFile::isAuthorizedDesktopFile(outside));
    QFile::remove(link);
    QFile::remove(sibling);
}

void tst_VelDesktopFile::authorizedDesktopFileLinkedDirectory()
{
    // "<apps>/link/../x.desktop" reads lexically as "<apps>/x.desktop", but
    // the system resolves it through the link to a file outside.
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("deep/sub"))));
    const QString outside = m_dir->filePath(QStringLiteral("deep/x.desktop"));
    QVERIFY(VelTest::writeFile(outside, "[Desktop Entry]\n"));
    // No executable bit and, after the next lines, no root owner: this leaves the place of the
    // file as the only thing that could get it accepted.
    QFile::setPermissions(outside, QFile::ReadOwner | QFile::WriteOwner);
    if (QFileInfo(outside).ownerId() == 0 && !giveToNobody(outside))
        QSKIP("needs a file owned by an ordinary user");
    const QString link = apps + QStringLiteral("/dirlink");
    QFile::remove(link);
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("deep/sub")), link));
    const QString tricky = link + QStringLiteral("/../x.desktop");
    // Confirms the premise of the test: the system resolves the .. from the target of the link,
    // deep/sub, and so reaches deep/x.desktop.
    QCOMPARE(QFileInfo(tricky).canonicalFilePath(), QFileInfo(outside).canonicalFilePath());

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("denied, not owned by root")));
    QVERIFY(!VelDesktopFile::isAuthorizedDesktopFile(tricky));
    // A real file of that name inside does not lend its place to the other one.
    QVERIFY(VelTest::writeFile(apps + QStringLiteral("/x.desktop"), "[Desktop Entry]\n"));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("denied, not owned by root")));
    QVERIFY(!VelDesktopFile::isAuthorizedDesktopFile(tricky));
    // The file inside is accepted under its own path, which shows that the refusal above belongs
    // to the way through the link and not to the name.
    QVERIFY(VelDesktopFile::isAuthorizedDesktopFile(apps + QStringLiteral("/x.desktop")));
    QFile::remove(apps + QStringLiteral("/x.desktop"));
    QFile::remove(link);
}

// The moc file has to be included at the end, because a class with Q_OBJECT that is defined in a
// source file needs its generated code in the same translation unit.
VELTEST_ISOLATED_MAIN(tst_VelDesktopFile)

#include "tst_veldesktopfile.moc"
