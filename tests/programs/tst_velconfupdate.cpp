// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Result of one run of the tool. An exitCode still at -1 means that the run gave no result, and
// since the tests expect 0, 1 or 2, such a run fails their comparison.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

using VelTest::readFile;
using VelTest::writeFile;

} // namespace

// Runs the real update tool as a child process against files in private directories and compares
// exit codes, messages and file contents byte for byte. The usual path is a data row giving update
// steps and a starting file, writeUpdate() installing the steps, runTool() running them, and
// readFile() fetching the result. init() gives each data row fresh directories, so rows can reuse
// names such as t.upd. Two tests start QProcess themselves because they need runs that overlap,
// and checkUpdateRunsOnce() goes through VelConfig instead of the command line.
class tst_VelConfUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void operations_data();
    void operations();
    void immutableTarget_data();
    void immutableTarget();
    void brokenUpdateFile_data();
    void brokenUpdateFile();
    void missingTargetIsNotCreated();
    void dryRunChangesNothing();
    void usage_data();
    void usage();
    void installedUpdateFiles();
    void concurrentRunsApplyOnce();
    void heldLockIsWaitedFor();
    void checkUpdateRunsOnce();

private:
    Run runTool(const QStringList &arguments, const QProcessEnvironment &environment = {});
    QString writeUpdate(const QString &name, const QByteArray &body);

    // Replaced by init() before each row, which also deletes the directory of the row before.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and again for each data row, so no update record or
// lock left by one row can influence the next.
void tst_VelConfUpdate::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The data locations hold the installed update files; the user's
    // configuration location is the harness's private one.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir->filePath(QStringLiteral("share"))));
    // Stands for the system-wide configuration. It stays empty unless a test puts a file there, as
    // immutableTarget() does to lock entries from outside the user's file.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir->filePath(QStringLiteral("etc/xdg"))));
    // These locations are not inside m_dir and outlive it, so the leftovers of the previous row
    // have to be removed by hand.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).removeRecursively();
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

// Runs the tool to its end and collects its output. Entries in environment are applied last and so
// override both the inherited variables and the German locale set here.
Run tst_VelConfUpdate::runTool(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    // Read anew on each call, so the XDG paths that init() set with qputenv() reach the tool.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A German locale, so that translations of the locale are moved too.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    const QStringList keys = environment.keys();
    for (const QString &key : keys)
        env.insert(key, environment.value(key));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELCONF_UPDATE_TOOL), arguments);
    Run run;
    // A failed start, a run of more than two minutes and a crash all end here. The default Run
    // goes back with exitCode -1 and empty output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Installs an update file where the tool looks for it by name, below the XDG_DATA_DIRS entry set
// in init(). Tests may therefore pass either the returned path or the bare name to --check. The
// result is an empty string if writing fails.
QString tst_VelConfUpdate::writeUpdate(const QString &name, const QByteArray &body)
{
    const QString path = m_dir->filePath(QStringLiteral("share/velconf_update/") + name);
    return writeFile(path, body) ? path : QString();
}

// Each row holds the steps to append to an update with the id u, the target before the run, and
// the exact bytes expected afterwards, including the order of groups and keys.
void tst_VelConfUpdate::operations_data()
{
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // The record that a successful run leaves: name of the update file, colon, update id. It opens
    // each expected file except where entries outside any group come first or an earlier record
    // exists.
    const QByteArray record = "[$Version]\nupdate_info=t.upd:u\n\n";
    QTest::newRow("rename-key") << QByteArray("RenameKey=[General]FontSize,TextSize\n")
                                << QByteArray("[General]\nFontSize=12\nOther=1\n")
                                << record + "[General]\nOther=1\nTextSize=12\n";
    QTest::newRow("rename-key-keeps-expand-mark")
        << QByteArray("RenameKey=[Paths]Dir,Folder\n") << QByteArray("[Paths]\nDir[$e]=$HOME/x\n")
        << record + "[Paths]\nFolder[$e]=$HOME/x\n";
    // The translation is read from Title[de] but expected back as Caption[de_DE], the full name of
    // the locale. This depends on the locale that runTool() sets.
    QTest::newRow("rename-key-with-translation")
        << QByteArray("RenameKey=[General]Title,Caption\n") << QByteArray("[General]\nTitle=Hello\nTitle[de]=Hallo\n")
        << record + "[General]\nCaption[de_DE]=Hallo\nCaption=Hello\n";
    // A key without a group path means the entries before the first group header, so Old in [G]
    // must stay. The renamed entry is also written ahead of the record, since it can only stand
    // before any header.
    QTest::newRow("rename-key-of-default-group")
        << QByteArray("RenameKey=Old,New\n") << QByteArray("Old=1\n[G]\nOld=2\n")
        << "New=1\n\n" + record + "[G]\nOld=2\n";
    QTest::newRow("move-key-to-nested-group")
        << QByteArray("MoveKey=[General]Size,[Window][Main]\n") << QByteArray("[General]\nA=1\nSize=3\n")
        << record + "[General]\nA=1\n\n[Window][Main]\nSize=3\n";
    QTest::newRow("move-key-with-new-name") << QByteArray("MoveKey=[General]Size,[Window]Width\n")
                                            << QByteArray("[General]\nSize=3\n") << record + "[Window]\nWidth=3\n";
    // A value already at the destination wins: Size stays 9, the 3 is dropped, and [General]
    // disappears because it has no entries left.
    QTest::newRow("move-key-keeps-value-at-destination")
        << QByteArray("MoveKey=[General]Size,[Window]\n") << QByteArray("[General]\nSize=3\n[Window]\nSize=9\n")
        << record + "[Window]\nSize=9\n";
    QTest::newRow("copy-key") << QByteArray("CopyKey=[General]Theme,[Editor]\n")
                              << QByteArray("[General]\nTheme=dark\n")
                              << record + "[Editor]\nTheme=dark\n\n[General]\nTheme=dark\n";
    QTest::newRow("delete-key") << QByteArray("DeleteKey=[General]Obsolete\n")
                                << QByteArray("[General]\nKeep=1\nObsolete=2\n") << record + "[General]\nKeep=1\n";
    // [Colours][Dark] moves along with its parent, while [ColoursX] must not: groups are matched
    // by whole names, not by a common beginning of the text.
    QTest::newRow("rename-group-with-subgroups")
        << QByteArray("RenameGroup=[Colours],Colors\n")
        << QByteArray("[Colours]\nFg=red\n\n[Colours][Dark]\nFg=white\n\n[ColoursX]\nA=1\n")
        << record + "[Colors]\nFg=red\n\n[Colors][Dark]\nFg=white\n\n[ColoursX]\nA=1\n";
    // The new name replaces only the last part of the path, so [A][B] becomes [A][C] and not [C].
    QTest::newRow("rename-nested-group") << QByteArray("RenameGroup=[A][B],C\n") << QByteArray("[A][B]\nk=v\n")
                                         << record + "[A][C]\nk=v\n";
    QTest::newRow("move-group-into-another")
        << QByteArray("MoveGroup=[Toolbar],[MainWindow][Toolbar]\n")
        << QByteArray("[MainWindow]\nWidth=5\n\n[Toolbar]\nIcons=small\n\n[Toolbar][Sub]\nA=1\n")
        << record + "[MainWindow]\nWidth=5\n\n[MainWindow][Toolbar]\nIcons=small\n\n[MainWindow][Toolbar][Sub]\nA=1\n";
    // Groups are merged key by key. A exists in both and keeps the destination's value, while B
    // exists only in the old group and is carried over.
    QTest::newRow("move-group-keeps-values-at-destination")
        << QByteArray("MoveGroup=[Old],[New]\n") << QByteArray("[New]\nA=new\n\n[Old]\nA=old\nB=old\n")
        << record + "[New]\nA=new\nB=old\n";
    QTest::newRow("delete-group-with-subgroups")
        << QByteArray("DeleteGroup=[Old]\n") << QByteArray("[Keep]\nA=1\n\n[Old]\nA=1\n\n[Old][Sub]\nB=2\n")
        << record + "[Keep]\nA=1\n";
    // After the key come pairs of old and new value: 0 becomes list and 1 becomes icons, so Mode=1
    // ends as icons.
    QTest::newRow("map-values") << QByteArray("MapValues=[View]Mode,0,list,1,icons\n") << QByteArray("[View]\nMode=1\n")
                                << record + "[View]\nMode=icons\n";
    // Only one pair is applied to a value. a becomes b, and the second pair must not carry that b
    // on to c.
    QTest::newRow("map-values-once-not-chained") << QByteArray("MapValues=[View]Mode,a,b,b,c\n")
                                                 << QByteArray("[View]\nMode=a\n") << record + "[View]\nMode=b\n";
    QTest::newRow("map-values-no-match") << QByteArray("MapValues=[View]Mode,0,list\n")
                                         << QByteArray("[View]\nMode=7\n") << record + "[View]\nMode=7\n";
    // The arguments are the old and the new default. A stored 10 equals the old default and
    // becomes 20; the 15 in the next row differs from it and counts as the user's choice.
    QTest::newRow("change-default-old-default")
        << QByteArray("ChangeDefault=[General]Lines,10,20\n") << QByteArray("[General]\nLines=10\n")
        << record + "[General]\nLines=20\n";
    QTest::newRow("change-default-user-choice-stays")
        << QByteArray("ChangeDefault=[General]Lines,10,20\n") << QByteArray("[General]\nLines=15\n")
        << record + "[General]\nLines=15\n";
    // Each step needs the result of the one before: [G]A=1 becomes [G]B=1, then [H]B=1, then
    // [H]B=one. In another order a step would not find its key.
    QTest::newRow("steps-in-line-order") << QByteArray("RenameKey=[G]A,B\nMoveKey=[G]B,[H]\nMapValues=[H]B,1,one\n")
                                         << QByteArray("[G]\nA=1\n") << record + "[H]\nB=one\n";
    // Steps that find nothing still count as applied. The record is written, so the update is not
    // tried again on later runs.
    QTest::newRow("absent-keys-change-nothing-but-record")
        << QByteArray("RenameKey=[G]Missing,X\nDeleteGroup=[Nothing]\n") << QByteArray("[G]\nA=1\n")
        << record + "[G]\nA=1\n";
    // In the update file, \, is a comma that does not separate arguments and \s is a space. The
    // step therefore renames the key "a,b" to "c d".
    QTest::newRow("escapes-in-arguments")
        << QByteArray("RenameKey=[G]a\\,b,c\\sd\n") << QByteArray("[G]\na,b=1\n") << record + "[G]\nc d=1\n";
    // The new record is appended to the list after a comma. Losing other.upd:x would make that
    // update run a second time.
    QTest::newRow("earlier-records-kept")
        << QByteArray("DeleteKey=[G]A\n") << QByteArray("[$Version]\nupdate_info=other.upd:x\n\n[G]\nA=1\nB=2\n")
        << QByteArray("[$Version]\nupdate_info=other.upd:x,t.upd:u\n\n[G]\nB=2\n");
}

// Applies a row's steps twice. The first run must give the expected bytes, and the second must
// find the record and leave the file as it is.
void tst_VelConfUpdate::operations()
{
    QFETCH(QByteArray, steps);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    const QString target = m_dir->filePath(QStringLiteral("targetrc"));
    QVERIFY(writeFile(target, before));
    // The full path in File= makes the tool work on this file in m_dir instead of one in the
    // configuration location.
    const QString update =
        writeUpdate(QStringLiteral("t.upd"), "Version=1\n[u]\nFile=" + QFile::encodeName(target) + "\n" + steps);
    const Run run = runTool({QStringLiteral("--check"), update});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(target), after);

    // Recorded: a second run changes nothing.
    QVERIFY(writeFile(target, readFile(target) + "\n[Late]\nA=1\n"));
    // Taken after the extra group was added, so it is the state that the second run must keep. In
    // the row map-values-once-not-chained, applying the steps again would turn the b into c and
    // show up here.
    const QByteArray second = readFile(target);
    QCOMPARE(runTool({QStringLiteral("--check"), update}).exitCode, 0);
    QCOMPARE(readFile(target), second);
}

// Each row has steps that hit something locked with [$i]. An empty systemFile means that no
// system-wide file is written, and reason is the text expected right after "t.upd:u not applied:
// ".
void tst_VelConfUpdate::immutableTarget_data()
{
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("systemFile");
    QTest::addColumn<QString>("reason");

    QTest::newRow("immutable-file") << QByteArray("DeleteKey=[G]A\n") << QByteArray("[$i]\n[G]\nA=1\n") << QByteArray()
                                    << "the file is immutable";
    QTest::newRow("immutable-entry") << QByteArray("RenameKey=[G]B,C\nDeleteKey=[G]A\n")
                                     << QByteArray("[G]\nA[$i]=1\nB=2\n") << QByteArray()
                                     << "the entry [G]A is immutable (line 9)";
    QTest::newRow("immutable-group") << QByteArray("MapValues=[G]A,1,2\n") << QByteArray("[G][$i]\nA=1\n")
                                     << QByteArray() << "the group [G] is immutable";
    // The source is free and only the destination is locked, so both ends of a move have to be
    // checked before the source is touched.
    QTest::newRow("immutable-destination-group")
        << QByteArray("MoveKey=[G]A,[Locked]\n") << QByteArray("[G]\nA=1\n\n[Locked][$i]\nB=2\n") << QByteArray()
        << "the group [Locked] is immutable";
    // Neither [G] nor its own entries are locked. The lock on a subgroup is enough to stop the
    // move of the whole tree.
    QTest::newRow("immutable-subgroup-of-moved-group")
        << QByteArray("MoveGroup=[G],[H]\n") << QByteArray("[G]\nA=1\n\n[G][Sub][$i]\nB=2\n") << QByteArray()
        << "the group [G][Sub] is immutable";
    QTest::newRow("immutable-entry-in-deleted-group")
        << QByteArray("DeleteGroup=[G]\n") << QByteArray("[G]\nA=1\nB[$i]=2\n") << QByteArray()
        << "the entry [G]B is immutable";
    // The user's file has no lock here. It comes from the file of the same name in the system
    // directory, which shows that the tool takes the whole cascade into account.
    QTest::newRow("group-locked-by-system-file") << QByteArray("RenameKey=[G]A,B\n") << QByteArray("[G]\nA=1\n")
                                                 << QByteArray("[G][$i]\nOther=1\n") << "the group [G] is immutable";
    QTest::newRow("entry-locked-by-system-file") << QByteArray("DeleteKey=[G]A\n") << QByteArray("[G]\nA=1\n")
                                                 << QByteArray("[G]\nA[$i]=admin\n") << "the entry [G]A is immutable";
}

// Checks that one locked item keeps the target exactly as it was. A refused update is reported but
// is not a failure of the tool, so the exit code is 0.
void tst_VelConfUpdate::immutableTarget()
{
    QFETCH(QByteArray, steps);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, systemFile);
    QFETCH(QString, reason);

    // A relative name: the cascade of the system-wide files applies.
    const QString target =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/lockedrc");
    QVERIFY(writeFile(target, before));
    if (!systemFile.isEmpty())
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("etc/xdg/lockedrc")), systemFile));
    // [first] touches nothing locked and precedes the refused update. Since the target must stay
    // equal to before, not even the record of [first] may be written.
    const QString update = writeUpdate(QStringLiteral("t.upd"),
                                       "Version=1\n[first]\nFile=lockedrc\nDeleteKey=[Unrelated]X\n\n[u]\n"
                                       "File=lockedrc\n"
                                           + steps);
    // A recorded update would be skipped silently, so seeing the same message on the second
    // attempt proves that the refusal left no record.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Not recorded either: the next run tries again.
        const Run run = runTool({QStringLiteral("--check"), QStringLiteral("t.upd")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QLatin1String("t.upd:u not applied: ") + reason), qPrintable(run.err));
        QVERIFY2(run.err.contains(QLatin1String("nothing was changed")), qPrintable(run.err));
        QCOMPARE(readFile(target), before);
    }
}

// Each row is an update file with one mistake and the message expected for it, starting at the
// line number that follows the file's path.
void tst_VelConfUpdate::brokenUpdateFile_data()
{
    QTest::addColumn<QByteArray>("update");
    QTest::addColumn<QString>("error");

    const QByteArray head = "Version=1\n[u]\nFile=brokenrc\nDeleteKey=[G]A\n";
    QTest::newRow("unknown-operation") << head + "Frobnicate=[G]A\n"
                                       << ":5: unknown operation \"Frobnicate\"";
    QTest::newRow("missing-argument") << head + "RenameKey=[G]A\n"
                                      << ":5: RenameKey: expected [Group]OldKey,NewKey";
    QTest::newRow("bad-escape") << head + "DeleteKey=[G]A\\q\n"
                                << ":5: Invalid escape sequence";
    QTest::newRow("missing-equals") << head + "DeleteKey\n"
                                    << ":5: Invalid entry (missing '=')";
    QTest::newRow("bad-group-header") << head + "[v\nFile=x\n"
                                      << ":5: Invalid group header.";
    QTest::newRow("group-path-without-bracket") << head + "DeleteGroup=G\n"
                                                << ":5: DeleteGroup: \"G\" is not a group";
    // [A][B] lies inside [A], so the move would have its destination within the group being moved.
    QTest::newRow("move-group-into-itself") << head + "MoveGroup=[A],[A][B]\n"
                                            << ":5: MoveGroup: a group cannot move into itself";
    QTest::newRow("odd-value-pairs") << head + "MapValues=[G]A,1\n"
                                     << ":5: MapValues: expected";
    QTest::newRow("version-group-reserved") << head + "DeleteGroup=[$Version]\n"
                                            << ":5: DeleteGroup: the group [$Version] belongs to the update records";
    QTest::newRow("key-suffix") << head + "DeleteKey[$i]=[G]A\n"
                                << ":5: keys in an update file take no suffixes";
    QTest::newRow("no-version") << QByteArray("[u]\nFile=brokenrc\nDeleteKey=[G]A\n") << ":1: missing Version=1";
    QTest::newRow("future-version") << QByteArray("Version=2\n[u]\nFile=brokenrc\nDeleteKey=[G]A\n")
                                    << ":1: unsupported format version \"2\"";
    QTest::newRow("no-file") << QByteArray("Version=1\n[u]\nDeleteKey=[G]A\n")
                             << ":2: update \"u\" names no configuration file";
    // Ids have to be unique within a file because the record names only the file and the id. Two
    // updates called u could not be told apart.
    QTest::newRow("duplicate-id") << head + "[u]\nFile=brokenrc\n"
                                  << ":5: the update id \"u\" is used twice";
    QTest::newRow("nested-id") << head + "[v][w]\nFile=brokenrc\n"
                               << ":5: an update's id is one name";
}

// A file with any mistake is rejected as a whole with exit code 1. The target contains [G]A, which
// the valid step would delete, so a partly applied file would be noticed.
void tst_VelConfUpdate::brokenUpdateFile()
{
    QFETCH(QByteArray, update);
    QFETCH(QString, error);

    const QString target =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/brokenrc");
    const QByteArray before = "[G]\nA=1\n";
    QVERIFY(writeFile(target, before));
    // The tool is given only the bare name, but the message must start with this full path, so the
    // test also covers the search in the data directories.
    const QString path = writeUpdate(QStringLiteral("broken.upd"), update);
    const Run run = runTool({QStringLiteral("--check"), QStringLiteral("broken.upd")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(path + error), qPrintable(run.err));
    // Even the valid first step is not applied.
    QCOMPARE(readFile(target), before);
}

// A target that does not exist is nothing to update and no error. Neither the file itself, not
// even for a record, nor the tool's lock file may be left behind.
void tst_VelConfUpdate::missingTargetIsNotCreated()
{
    const QString target = m_dir->filePath(QStringLiteral("absentrc"));
    const QString update =
        writeUpdate(QStringLiteral("t.upd"), "Version=1\n[u]\nFile=" + QFile::encodeName(target) + "\nDeleteKey=A\n");
    const Run run = runTool({QStringLiteral("--check"), update});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(!QFileInfo::exists(target + QLatin1String(".update.lock")));
}

// A dry run prints the changes to standard output and writes nothing. The whole output is
// compared: the target's path, the rename as one delete and one set, then the record.
void tst_VelConfUpdate::dryRunChangesNothing()
{
    const QString target = m_dir->filePath(QStringLiteral("dryrc"));
    const QByteArray before = "[General]\nFontSize=12\n";
    QVERIFY(writeFile(target, before));
    const QString update =
        writeUpdate(QStringLiteral("t.upd"),
                    "Version=1\n[u]\nFile=" + QFile::encodeName(target) + "\nRenameKey=[General]FontSize,TextSize\n");
    const Run run = runTool({QStringLiteral("--dry-run"), QStringLiteral("--check"), update});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
             target
                 + QLatin1String(":\n"
                                 "  t.upd:u: delete [General]FontSize\n"
                                 "  t.upd:u: set [General]TextSize=12\n"
                                 "  record t.upd:u\n"));
    QCOMPARE(readFile(target), before);
}

// Exit code 2 stands for a wrong command line and 1 for an update file that cannot be found. Help,
// version and a run with nothing installed give 0.
void tst_VelConfUpdate::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("unknown-option") << QStringList{"--frobnicate"} << 2;
    QTest::newRow("positional") << QStringList{"notes.upd"} << 2;
    QTest::newRow("check-without-file") << QStringList{"--check"} << 2;
    QTest::newRow("check-twice") << QStringList{"--check", "a.upd", "--check", "b.upd"} << 2;
    QTest::newRow("check-missing-file") << QStringList{"--check", "nowhere.upd"} << 1;
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("version") << QStringList{"--version"} << 0;
    QTest::newRow("nothing-installed") << QStringList() << 0;
}

void tst_VelConfUpdate::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QCOMPARE(runTool(arguments).exitCode, exitCode);
}

void tst_VelConfUpdate::installedUpdateFiles()
{
    // Without arguments every installed file is applied, a broken one
    // is reported and skipped, and a file of the user's data location
    // hides the system's file of the same name.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(writeFile(config + QLatin1String("/firstrc"), "A=1\n"));
    QVERIFY(writeFile(config + QLatin1String("/secondrc"), "B=1\n"));
    writeUpdate(QStringLiteral("a.upd"), "Version=1\n[u]\nFile=firstrc\nRenameKey=A,A2\n");
    // Must be hidden by the user's b.upd below. If this copy were used, the entry in secondrc
    // would end up as Wrong instead of B2.
    writeUpdate(QStringLiteral("b.upd"), "Version=1\n[u]\nFile=secondrc\nRenameKey=B,Wrong\n");
    writeUpdate(QStringLiteral("c.upd"), "Version=1\n[u]\nFile=secondrc\nNoSuchStep=B\n");
    QVERIFY(writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + QLatin1String("/velconf_update/b.upd"),
                      "Version=1\n[u]\nFile=secondrc\nRenameKey=B,B2\n"));

    const Run run = runTool({});
    // The broken c.upd alone makes the exit code 1. The two comparisons below show that the other
    // files were still applied.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QLatin1String("c.upd:4: unknown operation \"NoSuchStep\"")), qPrintable(run.err));
    QCOMPARE(readFile(config + QLatin1String("/firstrc")), QByteArray("A2=1\n\n[$Version]\nupdate_info=a.upd:u\n"));
    QCOMPARE(readFile(config + QLatin1String("/secondrc")), QByteArray("B2=1\n\n[$Version]\nupdate_info=b.upd:u\n"));
}

void tst_VelConfUpdate::concurrentRunsApplyOnce()
{
    // Runs of the tool take turns per file, so of several started at once
    // exactly one applies the update and the others find it recorded.
    // A copy followed by a mapping of the source would show a second
    // application: the copy would then see the mapped value.
    const QString target = m_dir->filePath(QStringLiteral("sharedrc"));
    QVERIFY(writeFile(target, "[G]\nCount=1\n"));
    // The mapping makes a repeated run visible: 1 becomes 2 on the first application, and a second
    // one would turn that 2 into 3.
    const QString update = writeUpdate(QStringLiteral("t.upd"),
                                       "Version=1\n[u]\nFile=" + QFile::encodeName(target)
                                           + "\nMapValues=[G]Count,1,2,2,3\nCopyKey=[G]Count,[H]\n");
    // runTool() waits for the end of each run, so the processes are started directly here and only
    // waited for once all four are running. They are held by pointer because a QProcess cannot be
    // copied or moved.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < 4; ++i) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(VELCONF_UPDATE_TOOL),
                       {QStringLiteral("--debug"), QStringLiteral("--check"), update});
        processes.push_back(std::move(process));
    }
    int applied = 0;
    for (const auto &process : processes) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitCode(), 0);
        // The message from --debug is counted over all processes. A sum of 1 means that one of
        // them applied the update, whichever came first.
        applied += QString::fromUtf8(process->readAllStandardOutput()).count(QLatin1String("t.upd:u applied"));
    }
    QCOMPARE(applied, 1);
    QCOMPARE(readFile(target), QByteArray("[$Version]\nupdate_info=t.upd:u\n\n[G]\nCount=2\n\n[H]\nCount=2\n"));
    QVERIFY(!QFileInfo::exists(target + QLatin1String(".update.lock")));
}

void tst_VelConfUpdate::heldLockIsWaitedFor()
{
    // While another program writes the file (and holds its lock), the tool
    // waits for its turn instead of writing beside it.
    const QString target = m_dir->filePath(QStringLiteral("busyrc"));
    QVERIFY(writeFile(target, "[G]\nA=1\n"));
    const QString update = writeUpdate(QStringLiteral("t.upd"),
                                       "Version=1\n[u]\nFile=" + QFile::encodeName(target) + "\nRenameKey=[G]A,B\n");
    QProcess holder;
    // The helper takes the .lock file next to the target, which is a different file from the
    // .update.lock with which runs of the tool take turns.
    holder.start(QStringLiteral(VELCONFIG_WRITER_HELPER),
                 {QStringLiteral("holdlock"), target + QLatin1String(".lock")});
    // The helper's line tells that the lock is held. Without waiting for it, the tool could get to
    // the file first and the test would prove nothing.
    QVERIFY(holder.waitForReadyRead(60000));
    QCOMPARE(holder.readLine(), QByteArray("locked\n"));

    QProcess tool;
    tool.start(QStringLiteral(VELCONF_UPDATE_TOOL), {QStringLiteral("--check"), update});
    // Needed before the next check, because waitForFinished() also returns false for a process
    // that never started.
    QVERIFY(tool.waitForStarted(60000));
    // Not a measure of speed: the tool cannot finish while the lock is held.
    QVERIFY(!tool.waitForFinished(300));
    QCOMPARE(readFile(target), QByteArray("[G]\nA=1\n"));

    // The end of its input is the helper's signal to exit, which frees the lock. Only then can the
    // tool go on and finish.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(60000));
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(readFile(target), QByteArray("[$Version]\nupdate_info=t.upd:u\n\n[G]\nB=1\n"));
}

// Tests VelConfig::checkUpdate(), which runs the program named in VELCONF_UPDATE_PATH if the given
// id is not recorded in the configuration. The real tool is used first, then a script that only
// leaves a marker file.
void tst_VelConfUpdate::checkUpdateRunsOnce()
{
    // What an application does on its first start after an upgrade.
    qputenv("VELCONF_UPDATE_PATH", VELCONF_UPDATE_TOOL);
    writeUpdate(QStringLiteral("app.upd"), "Version=1\n[rename-size]\nFile=apprc\nRenameKey=[General]Size,FontSize\n");
    const QString file =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/apprc");
    QVERIFY(writeFile(file, "[General]\nSize=14\n"));

    // Opened before the update runs. The checks on general therefore also prove that checkUpdate()
    // makes this object see what the tool wrote to the file.
    VelConfig config(QStringLiteral("apprc"), VelConfig::SimpleConfig);
    config.checkUpdate(QStringLiteral("rename-size"), QStringLiteral("app.upd"));
    VelConfigGroup general = config.group(QStringLiteral("General"));
    QCOMPARE(general.readEntry("FontSize", 0), 14);
    QVERIFY(!general.hasKey("Size"));
    QCOMPARE(config.group(QStringLiteral("$Version")).readEntry("update_info", QStringList()),
             QStringList{QStringLiteral("app.upd:rename-size")});

    // Recorded now: the next start runs no program at all.
    const QString marker = m_dir->filePath(QStringLiteral("started"));
    const QString script = m_dir->filePath(QStringLiteral("bin/velconf_update"));
    // Takes the place of the tool and creates the marker when it is started, so a start can be
    // detected from the file system. It has to be made executable, which writing the file does not
    // do.
    QVERIFY(writeFile(script, "#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n"));
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("VELCONF_UPDATE_PATH", QFile::encodeName(script));
    VelConfig again(QStringLiteral("apprc"), VelConfig::SimpleConfig);
    again.checkUpdate(QStringLiteral("rename-size"), QStringLiteral("app.upd"));
    QVERIFY(!QFileInfo::exists(marker));
    // The recorder does run for an id not yet recorded.
    again.checkUpdate(QStringLiteral("another"), QStringLiteral("app.upd"));
    // The counterpart to the check above: it proves that the script can be started and leaves its
    // marker, so the missing marker before really meant that no program ran.
    QVERIFY(QFileInfo::exists(marker));
    // The variable belongs to the whole process and would otherwise still point to a script in a
    // directory that is about to be deleted.
    qunsetenv("VELCONF_UPDATE_PATH");
}

VELTEST_ISOLATED_MAIN(tst_VelConfUpdate)

#include "tst_velconfupdate.moc"
