// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The velconfig tool as a user runs it: a process on a temporary cascade.

#include "veltestutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// Runs the velconfig program as a child process and checks its exit code, its two output streams
// and the files it leaves. init() sets up a new user and system directory, the write helpers put
// configuration files there, and start() points the child at them through its environment; run()
// adds the waiting and collects a Result. The checks share one scale of exit codes: 0 for success,
// 1 for something absent or a lint finding, 2 for a refused or failed command. Several tests of
// refused writes also compare the file's bytes with what was there before.
class tst_VelConfigTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void get_data();
    void get();
    void setIsVisibleToAnotherProcess();
    void setTypes_data();
    void setTypes();
    void refusedWritesLeaveTheFileAlone_data();
    void refusedWritesLeaveTheFileAlone();
    void deleteAndRevert();
    void groupsAndKeys();
    void dumpJson();
    void explainLockedEntry();
    void explainOverride();
    void lint();
    void lintDuplicateKeys_data();
    void lintDuplicateKeys();
    void badInput_data();
    void badInput();
    void localeThatIsNoTag_data();
    void localeThatIsNoTag();
    void concurrentSetsLoseNothing();
    void asAUserMeetsIt_data();
    void asAUserMeetsIt();
    void explicitFileDoesNotCreateDirectories();
    void failedWriteSaysSoOnce();
    void explainJson();
    void lintSchema_data();
    void lintSchema();
    void lintSchemaRefusesBadSchema();
    void bashCompletion_data();
    void bashCompletion();
    void lockOfStoppedProcessWaitedForOnce();

private:
    // exitCode stays -1 unless the program ended by itself within the time limit, so a crash or a
    // hang matches none of the expected codes 0, 1 and 2.
    struct Result
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Result run(const QStringList &arguments);
    QProcess *start(const QStringList &arguments);
    void writeSystem(const QString &name, const QByteArray &contents);
    void writeUser(const QString &name, const QByteArray &contents);
    QString userPath(const QString &name) const { return m_user + QLatin1Char('/') + name; }

    // Holds the directories of all rounds and removes them together when the test object goes
    // away.
    QTemporaryDir m_root;
    // This path and m_system change with each data row, so the _data functions cannot put them
    // into their rows; asAUserMeetsIt_data() writes @USER@ instead.
    QString m_user;
    QString m_system;
};

void tst_VelConfigTool::initTestCase()
{
    VelTest::isolateHome();
    QVERIFY(m_root.isValid());
}

// Qt Test calls this before each data row as well, so a row does not meet the files of the row
// before. setTypes() relies on that when it checks that a refused set left no file. The counter
// gives /t1, /t2 and so on below m_root.
void tst_VelConfigTool::init()
{
    // A fresh cascade for every test function.
    static int round = 0;
    const QString base = m_root.path() + QStringLiteral("/t%1").arg(++round);
    m_user = base + QStringLiteral("/home/.config");
    m_system = base + QStringLiteral("/etc/xdg");
    QDir().mkpath(m_user);
    QDir().mkpath(m_system);
}

// Returns without waiting, which lets concurrentSetsLoseNothing() have several tools under way at
// once. The test object is the parent of the process: a caller may delete it sooner, as run()
// does, and one left behind is deleted with the test object.
QProcess *tst_VelConfigTool::start(const QStringList &arguments)
{
    auto *process = new QProcess(this);
    // Starts from the test's own environment, so a variable set with qputenv() reaches the tool.
    // lockOfStoppedProcessWaitedForOnce() passes its timeout that way.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The parent of .config, so that HOME and XDG_CONFIG_HOME agree: for /t1/home/.config it is
    // /t1/home.
    env.insert(QStringLiteral("HOME"), QFileInfo(m_user).absolutePath());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_user);
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_system);
    env.insert(QStringLiteral("ORVO_SKIP_ORVORC"), QStringLiteral("1"));
    // With a fixed locale the row "untranslated" in get_data() reads Name and not Name[de],
    // whatever language the machine is set to.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(VELCONFIG_TOOL_PATH), arguments);
    return process;
}

tst_VelConfigTool::Result tst_VelConfigTool::run(const QStringList &arguments)
{
    QProcess *process = start(arguments);
    Result result;
    // Also false when the program could not be started. The Result then goes back with exit code
    // -1 and empty texts, and the process is left to its parent for deletion.
    if (!process->waitForFinished(60000)) {
        process->kill();
        return result;
    }
    // exitCode() is not valid after a crash, hence the look at exitStatus() first.
    result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    result.out = QString::fromUtf8(process->readAllStandardOutput());
    result.err = QString::fromUtf8(process->readAllStandardError());
    delete process;
    return result;
}

void tst_VelConfigTool::writeSystem(const QString &name, const QByteArray &contents)
{
    QVERIFY(VelTest::writeFile(m_system + QLatin1Char('/') + name, contents));
}

void tst_VelConfigTool::writeUser(const QString &name, const QByteArray &contents)
{
    QVERIFY(VelTest::writeFile(userPath(name), contents));
}

void tst_VelConfigTool::get_data()
{
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");

    // Size is in both files, so 12 as the answer shows the user's file winning. OnlySystem and the
    // nested Deep are just in this one, so reading them needs the cascade.
    const QByteArray system = "[General]\nName=System\nName[de]=System-DE\nSize=10\nOnlySystem=yes\n"
                              "[Outer][Inner]\nDeep=down\n";
    // The list in the file is a,b\,c,d: the escaped comma belongs to its element, so the row
    // "list" expects the three lines a and b,c and d.
    const QByteArray user = "[General]\nSize=12\nHome[$e]=$HOME/x\nList=a,b\\,c,d\n";
    QTest::newRow("user-overrides-system")
        << system << user << QStringList{"get", "apprc", "--group", "General", "Size"} << 0 << "12\n";
    QTest::newRow("from-system-file") << system << user
                                      << QStringList{"get", "apprc", "--group", "General", "OnlySystem"} << 0
                                      << "yes\n";
    // There is no Name[de_DE], so the lookup has to fall back to the language alone, Name[de].
    QTest::newRow("locale") << system << user
                            << QStringList{"get", "apprc", "--group", "General", "Name", "--locale", "de_DE"} << 0
                            << "System-DE\n";
    QTest::newRow("untranslated") << system << user << QStringList{"get", "apprc", "--group", "General", "Name"} << 0
                                  << "System\n";
    QTest::newRow("nested-groups") << system << user
                                   << QStringList{"get", "apprc", "--group", "Outer", "--group", "Inner", "Deep"} << 0
                                   << "down\n";
    QTest::newRow("nested-path") << system << user << QStringList{"get", "apprc", "--path", "Outer/Inner", "Deep"} << 0
                                 << "down\n";
    // An absent entry gives exit code 1 and nothing on standard output. The next row makes the
    // same request with --default and turns it into a success.
    QTest::newRow("absent") << system << user << QStringList{"get", "apprc", "--group", "General", "Nope"} << 1 << "";
    QTest::newRow("absent-with-default") << system << user << QStringList{"get",  "apprc",     "--group", "General",
                                                                          "Nope", "--default", "dflt"}
                                         << 0 << "dflt\n";
    // Leaves the system file out, so the entry that the row "from-system-file" finds is absent
    // here.
    QTest::newRow("no-cascade") << system << user
                                << QStringList{"get", "apprc", "--no-cascade", "--group", "General", "OnlySystem"} << 1
                                << "";
    // The stored text is yes, so true in the output shows that --type converts the value and does
    // not just echo it.
    QTest::newRow("bool") << system << user
                          << QStringList{"get", "apprc", "--group", "General", "OnlySystem", "--type", "bool"} << 0
                          << "true\n";
    QTest::newRow("int") << system << user << QStringList{"get", "apprc", "--group", "General", "Size", "--type", "int"}
                         << 0 << "12\n";
    QTest::newRow("list") << system << user
                          << QStringList{"get", "apprc", "--group", "General", "List", "--type", "list"} << 0
                          << "a\nb,c\nd\n";
}

void tst_VelConfigTool::get()
{
    QFETCH(QByteArray, system);
    QFETCH(QByteArray, user);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    writeSystem(QStringLiteral("apprc"), system);
    writeUser(QStringLiteral("apprc"), user);
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, out);
    // The rows fix standard output exactly; for a failure they leave the wording open, and the
    // check asks just for some message on standard error.
    if (exitCode != 0)
        QVERIFY(!result.err.isEmpty());
}

void tst_VelConfigTool::setIsVisibleToAnotherProcess()
{
    writeUser(QStringLiteral("apprc"), "[General]\nKeep=me\n");
    QCOMPARE(run({"set", "apprc", "--group", "General", "Color", "dark blue"}).exitCode, 0);
    // A second process shares no memory with the first, so its answer has to come from what set
    // wrote to the disk.
    const Result read = run({"get", "apprc", "--group", "General", "Color"});
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.out, QStringLiteral("dark blue\n"));
    // The raw bytes show that the blank in the value is stored as it is, and that set kept the
    // entry it was not asked about.
    const QByteArray file = VelTest::readFile(userPath(QStringLiteral("apprc")));
    QVERIFY(file.contains("Keep=me\n"));
    QVERIFY(file.contains("Color=dark blue\n"));
}

void tst_VelConfigTool::setTypes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stored");
    // Stored in one spelling: yes becomes true before it reaches the file.
    QTest::newRow("bool") << QStringList{"--type", "bool", "K", "yes"} << 0 << QByteArray("K=true\n");
    QTest::newRow("bad-bool") << QStringList{"--type", "bool", "K", "maybe"} << 2 << QByteArray();
    // The -- ends the options, as otherwise -42 would be read as one.
    QTest::newRow("int-negative") << QStringList{"--type", "int", "--", "K", "-42"} << 0 << QByteArray("K=-42\n");
    QTest::newRow("bad-int") << QStringList{"--type", "int", "K", "4x"} << 2 << QByteArray();
    // The file holds two backslashes, K=a,b\\,c: the list form puts one before a comma inside an
    // element, and the file format writes a backslash as two.
    QTest::newRow("list") << QStringList{"--type", "list", "K", "a", "b,c"} << 0 << QByteArray("K=a,b\\\\,c\n");
    // More than one value makes sense just for a list, so without --type list the command is
    // refused instead of dropping or joining values.
    QTest::newRow("two-values-no-list") << QStringList{"K", "a", "b"} << 2 << QByteArray();
}

void tst_VelConfigTool::setTypes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, stored);
    const QString path = userPath(QStringLiteral("typed.ini"));
    // The path does not exist yet, so an accepted set has to create the file. A rejected one has
    // to leave it absent, which means that the value is checked before anything is written.
    const Result result = run(QStringList{"set", "--file", path} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    if (exitCode == 0)
        QVERIFY2(VelTest::readFile(path).contains(stored), VelTest::readFile(path).constData());
    else
        QVERIFY(!QFile::exists(path));
}

void tst_VelConfigTool::refusedWritesLeaveTheFileAlone_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The locks are in the system file: on a single entry for Locked, and on the whole group for
    // Kiosk, where Any has no mark of its own and is locked all the same.
    QTest::newRow("locked-entry") << QStringList{"set", "apprc", "--group", "General", "Locked", "x"};
    QTest::newRow("locked-group") << QStringList{"set", "apprc", "--group", "Kiosk", "Any", "x"};
    QTest::newRow("delete-locked") << QStringList{"delete", "apprc", "--group", "General", "Locked"};
    // The two options contradict each other. The command has to be refused and must not fall back
    // to writing G into the user's apprc.
    QTest::newRow("global-without-globals")
        << QStringList{"set", "apprc", "--no-globals", "--global", "--group", "General", "G", "x"};
}

void tst_VelConfigTool::refusedWritesLeaveTheFileAlone()
{
    QFETCH(QStringList, arguments);
    writeSystem(QStringLiteral("apprc"), "[General]\nLocked[$i]=system\n[Kiosk][$i]\nAny=fixed\n");
    const QByteArray user = "[General]\nOther=1\n";
    writeUser(QStringLiteral("apprc"), user);
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(!result.err.isEmpty());
    // Compared byte for byte, so a file rewritten with the same entries in another layout would
    // fail too.
    QCOMPARE(VelTest::readFile(userPath(QStringLiteral("apprc"))), user);
}

void tst_VelConfigTool::deleteAndRevert()
{
    writeSystem(QStringLiteral("apprc"), "[General]\nSize=10\n");
    writeUser(QStringLiteral("apprc"), "[General]\nSize=12\nGone=soon\n");
    QCOMPARE(run({"delete", "apprc", "--group", "General", "Gone"}).exitCode, 0);
    QCOMPARE(run({"get", "apprc", "--group", "General", "Gone"}).exitCode, 1);
    // The first delete took the entry out, so there is nothing left to delete. That counts as
    // absent, 1, and not as a failed command, 2.
    QCOMPARE(run({"delete", "apprc", "--group", "General", "Gone"}).exitCode, 1);
    // Takes the user's 12 away, so the system file's 10 shows through again. The check on the file
    // further down makes sure that this is a real removal and not a 10 copied into the user's
    // file.
    QCOMPARE(run({"revert", "apprc", "--group", "General", "Size"}).exitCode, 0);
    QCOMPARE(run({"get", "apprc", "--group", "General", "Size"}).out, QStringLiteral("10\n"));
    QVERIFY(!VelTest::readFile(userPath(QStringLiteral("apprc"))).contains("Size"));
}

void tst_VelConfigTool::groupsAndKeys()
{
    // B stands before A and z before a, so the expected lists show that the tool sorts its output
    // and does not follow the file.
    writeUser(QStringLiteral("apprc"), "[B]\nk=1\n[A]\nz=1\na=2\n[A][Sub]\nx=1\n[With/Slash]\ny=1\n");
    const Result groups = run({"groups", "apprc"});
    QCOMPARE(groups.exitCode, 0);
    // A slash joins the levels of a nested group, so a slash inside a name is printed as \/ to
    // tell the two apart. The keys command below takes the same spelling back through --path.
    QCOMPARE(groups.out, QStringLiteral("A\nA/Sub\nB\nWith\\/Slash\n"));
    QCOMPARE(run({"keys", "apprc", "--group", "A"}).out, QStringLiteral("a\nz\n"));
    QCOMPARE(run({"keys", "apprc", "--path", "With\\/Slash"}).out, QStringLiteral("y\n"));
    QCOMPARE(run({"keys", "apprc", "--group", "Missing"}).exitCode, 1);
}

void tst_VelConfigTool::dumpJson()
{
    writeSystem(QStringLiteral("apprc"), "[General]\nLocked[$i]=fixed\n");
    writeUser(QStringLiteral("apprc"), "top=level\n[General]\nPath[$e]=$HOME/x\nName=plain\n[General][Sub]\ndeep=1\n");
    const Result result = run({"dump", "apprc", "--json"});
    QCOMPARE(result.exitCode, 0);
    QJsonParseError error;
    // An absent member reads as an empty object or string, so a wrong level in the tree ends in a
    // failed comparison and not in a crash.
    const QJsonObject root = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(root.value("entries").toObject().value("top").toString(), QStringLiteral("level"));
    const QJsonObject general = root.value("groups").toObject().value("General").toObject();
    QCOMPARE(general.value("entries").toObject().value("Name").toString(), QStringLiteral("plain"));
    // The tool has expanded $HOME, whose value changes with each round. So the ending is checked,
    // and the next line makes sure that no dollar sign is left.
    QVERIFY(general.value("entries").toObject().value("Path").toString().endsWith(QLatin1String("/x")));
    QVERIFY(!general.value("entries").toObject().value("Path").toString().contains(QLatin1Char('$')));
    // Marks stand apart from the values: entries holds plain strings, and marks has a list under
    // the same key.
    const QJsonObject marks = general.value("marks").toObject();
    QCOMPARE(marks.value("Locked").toArray().first().toString(), QStringLiteral("immutable"));
    QCOMPARE(marks.value("Path").toArray().first().toString(), QStringLiteral("expandable"));
    QCOMPARE(
        general.value("groups").toObject().value("Sub").toObject().value("entries").toObject().value("deep").toString(),
        QStringLiteral("1"));
}

void tst_VelConfigTool::explainLockedEntry()
{
    writeSystem(QStringLiteral("apprc"), "[General]\nEditor[$i]=nano\n");
    writeUser(QStringLiteral("apprc"), "[General]\nEditor=vim\n");
    const Result result = run({"explain", "apprc", "--group", "General", "Editor"});
    QCOMPARE(result.exitCode, 0);
    // The effective value comes first, and it is nano, because the lock in the system file beats
    // the user's vim. The last check of this test wants vim to be listed all the same, with the
    // reason why it has no effect.
    QVERIFY2(result.out.startsWith(QLatin1String("[General] Editor = \"nano\"\n")), qPrintable(result.out));
    QVERIFY2(result.out.contains(QLatin1String("supplied by: ") + m_system + QLatin1String("/apprc (system file)")),
             qPrintable(result.out));
    QVERIFY2(result.out.contains(QLatin1String("locked by: ") + m_system + QLatin1String("/apprc")),
             qPrintable(result.out));
    QVERIFY2(result.out.contains(QLatin1String("\"vim\", ignored: locked by")), qPrintable(result.out));
}

void tst_VelConfigTool::explainOverride()
{
    writeSystem(QStringLiteral("apprc"), "[General]\nSize=10\n");
    writeUser(QStringLiteral("apprc"), "[General]\nSize=12\n");
    const Result result = run({"explain", "apprc", "--group", "General", "Size"});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(QLatin1String("supplied by: ") + userPath(QStringLiteral("apprc"))
                                 + QLatin1String(" (user file)")),
             qPrintable(result.out));
    // Without a lock the user's 12 wins, and the system's 10 is reported as overridden, not as
    // ignored as in explainLockedEntry().
    QVERIFY2(
        result.out.contains(QLatin1String("overrides: ") + m_system + QLatin1String("/apprc (system file) = \"10\"")),
        qPrintable(result.out));
    QCOMPARE(run({"explain", "apprc", "--group", "General", "Missing"}).exitCode, 1);
}

void tst_VelConfigTool::lint()
{
    const QString bad = userPath(QStringLiteral("bad.ini"));
    QVERIFY(VelTest::writeFile(bad, "# comment\n[Group]\nnoequals\nk=1\nName[fr]=autre\n=empty\nk=2\n[Broken\n"));
    const Result result = run({"lint", bad});
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), bad + QStringLiteral(":3: Invalid entry (missing '=')"));
    QCOMPARE(lines.at(1), bad + QStringLiteral(":6: Invalid entry (empty key)"));
    QVERIFY2(lines.at(2).startsWith(bad + QStringLiteral(":7: Duplicate key \"k\"")), qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), bad + QStringLiteral(":8: Invalid group header."));

    const QString good = userPath(QStringLiteral("good.ini"));
    // A comment, a translation next to its plain key and a locked entry are valid, so lint prints
    // nothing and returns 0.
    QVERIFY(VelTest::writeFile(good, "# fine\n[G]\na=1\na[de]=2\nb[$i]=3\n"));
    const Result clean = run({"lint", good});
    QCOMPARE(clean.exitCode, 0);
    QCOMPARE(clean.out, QString());
}

void tst_VelConfigTool::lintDuplicateKeys_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("expected"); // after "FILE:"
    QTest::newRow("default-group") << QByteArray("k=1\nk=2\n")
                                   << QStringList{"2: Duplicate key \"k\" in group <default> (first at line 1)"};
    // \s in a file stands for a blank, and the message shows the decoded name, a b.
    QTest::newRow("escaped-group-name") << QByteArray("[a\\sb]\nk=1\nk=2\n")
                                        << QStringList{"3: Duplicate key \"k\" in group [a b] (first at line 2)"};
    QTest::newRow("group-spelled-two-ways") << QByteArray("[a b]\nk=1\n[Other]\nk=2\n[a\\sb]\nk=3\n")
                                            << QStringList{"6: Duplicate key \"k\" in group [a b] (first at line 2)"};
    // \x2f is a slash inside the name b/c and not another level of nesting, so both headers mean
    // the same group.
    QTest::newRow("nested-group-with-hex-escape")
        << QByteArray("[a][b/c]\nk=1\n[a][b\\x2fc]\nk=2\n")
        << QStringList{"4: Duplicate key \"k\" in group [a][b/c] (first at line 2)"};
    // [$i] is a mark and not a part of the name, on a group header as on a key: [G][$i] is the
    // group G and not a group nested in it.
    QTest::newRow("locked-group-header") << QByteArray("[G][$i]\nk=1\n[G]\nk[$i]=2\n")
                                         << QStringList{"4: Duplicate key \"k\" in group [G] (first at line 2)"};
    QTest::newRow("key-spelled-two-ways") << QByteArray("[G]\na\\sb=1\na b=2\n")
                                          << QStringList{"3: Duplicate key \"a b\" in group [G] (first at line 2)"};
    // The locale belongs to the key but the lock mark does not, so these two lines clash. Name,
    // Name[fr] and Name[de] in the row "other-locales-are-other-keys" do not.
    QTest::newRow("same-locale-twice") << QByteArray("[G]\nName[fr]=a\nName[fr][$i]=b\n")
                                       << QStringList{"3: Duplicate key \"Name[fr]\" in group [G] (first at line 2)"};
    // A deletion mark counts as an entry for k although it carries no value.
    QTest::newRow("deleted-after-value") << QByteArray("[G]\nk=1\nk[$d]\n")
                                         << QStringList{"3: Duplicate key \"k\" in group [G] (first at line 2)"};
    QTest::newRow("other-locales-are-other-keys")
        << QByteArray("[G]\nName=a\nName[fr]=b\nName[de]=c\n") << QStringList{};
    QTest::newRow("same-key-in-other-groups") << QByteArray("k=0\n[G]\nk=1\n[G][H]\nk=2\n") << QStringList{};
    QTest::newRow("warning-before-duplicate-of-same-line")
        << QByteArray("[G]\nk=1\nk=a\\qb\n")
        << QStringList{"3: Invalid escape sequence: «\\q»", "3: Duplicate key \"k\" in group [G] (first at line 2)"};
}

void tst_VelConfigTool::lintDuplicateKeys()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, expected);
    const QString path = userPath(QStringLiteral("dup.ini"));
    QVERIFY(VelTest::writeFile(path, contents));
    const Result result = run({"lint", path});
    // The expected list decides the exit code too: an empty one means 0, otherwise it is 1.
    QCOMPARE(result.exitCode, expected.isEmpty() ? 0 : 1);
    QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The path changes with each round, so the rows leave it out. It is checked and then cut off
    // together with its colon: dup.ini:2: Duplicate... becomes 2: Duplicate...
    for (QString &line : lines) {
        QVERIFY2(line.startsWith(path + QLatin1Char(':')), qPrintable(line));
        line.remove(0, path.size() + 1);
    }
    QCOMPARE(lines, expected);
}

void tst_VelConfigTool::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Mistakes in the call share exit code 2 with input that cannot be used, which keeps both
    // apart from 1, the code for an absent entry.
    QTest::newRow("no-command") << QStringList{} << 2;
    QTest::newRow("unknown-command") << QStringList{"frobnicate", "apprc"} << 2;
    QTest::newRow("unknown-option") << QStringList{"get", "apprc", "--bogus", "k"} << 2;
    QTest::newRow("missing-key") << QStringList{"get", "apprc"} << 2;
    QTest::newRow("bad-type") << QStringList{"get", "apprc", "k", "--type", "colour"} << 2;
    QTest::newRow("lint-missing-file") << QStringList{"lint", "/nonexistent/file.ini"} << 2;
    QTest::newRow("file-is-directory") << QStringList{"get", "--file", "/", "k"} << 2;
    // Between the two slashes there would be a group with an empty name.
    QTest::newRow("bad-path") << QStringList{"get", "apprc", "--path", "a//b", "k"} << 2;
    QTest::newRow("set-empty-key") << QStringList{"set", "apprc", "", "v"} << 2;
    QTest::newRow("set-empty-key-in-group") << QStringList{"set", "apprc", "--group", "G", "", "v"} << 2;
    // Help and version are answers and not errors, so they return 0 although no command is given.
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("version") << QStringList{"--version"} << 0;
}

void tst_VelConfigTool::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    writeUser(QStringLiteral("apprc"), "k=v\n");
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    if (exitCode != 0)
        QVERIFY(!result.err.isEmpty());
    // Checked for the reading commands too: whatever is wrong with the call, the file has to stay
    // as it was.
    QCOMPARE(VelTest::readFile(userPath(QStringLiteral("apprc"))), QByteArray("k=v\n"));
}

void tst_VelConfigTool::localeThatIsNoTag_data()
{
    QTest::addColumn<QString>("locale");
    // Put into the file as it is, this locale would make three lines out of one: k[de]=x, then the
    // locked header [Neighbour][$i], then n]=val. A set in group G would so change another group.
    QTest::newRow("injected-lines") << QStringLiteral("de]=x\n[Neighbour][$i]\nn");
    QTest::newRow("line-break") << QStringLiteral("de\nk");
    // No line break is needed to spoil a tag: this bracket would close it early and leave a second
    // one before the equals sign.
    QTest::newRow("bracket") << QStringLiteral("de]");
    QTest::newRow("blank") << QStringLiteral("de DE");
}

void tst_VelConfigTool::localeThatIsNoTag()
{
    // A locale becomes a tag in the file: one that cannot be read back as
    // the same tag is refused before anything is written.
    QFETCH(QString, locale);
    const QString path = userPath(QStringLiteral("tagrc"));
    writeUser(QStringLiteral("tagrc"), "[Neighbour]\nn=1\n");
    const Result refused = run({"set", "--file", path, "--group", "G", "--localized", "--locale", locale, "k", "val"});
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains(QStringLiteral("invalid locale")), qPrintable(refused.err));
    QCOMPARE(VelTest::readFile(path), QByteArray("[Neighbour]\nn=1\n"));

    // The part after the @ is a valid piece of a locale, so the check must not refuse it. In the
    // result [G] stands before [Neighbour] although it was added later, with a blank line between
    // the groups.
    const Result accepted =
        run({"set", "--file", path, "--group", "G", "--localized", "--locale", "sr@latin", "k", "val"});
    QCOMPARE(accepted.exitCode, 0);
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nk[sr@latin]=val\n\n[Neighbour]\nn=1\n"));
}

void tst_VelConfigTool::concurrentSetsLoseNothing()
{
    writeUser(QStringLiteral("apprc"), "[General]\nstart=1\n");
    // Five rounds of eight processes set 40 different keys in one file. If two of them worked from
    // the same old contents, the later write would drop the key of the earlier one.
    const int writers = 8;
    const int keysEach = 5;
    for (int round = 0; round < keysEach; ++round) {
        QList<QProcess *> processes;
        // The eight are started before the first wait. Waiting inside this loop would run them one
        // after another, and they would not compete for the file.
        for (int w = 0; w < writers; ++w)
            processes.append(start({"set", "apprc", "--group", "General", QStringLiteral("w%1k%2").arg(w).arg(round),
                                    QString::number(w)}));
        for (QProcess *process : std::as_const(processes)) {
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitCode(), 0);
            delete process;
        }
    }
    const QByteArray file = VelTest::readFile(userPath(QStringLiteral("apprc")));
    QVERIFY(file.contains("start=1\n"));
    for (int w = 0; w < writers; ++w) {
        // %1 occurs twice in the pattern and the first arg() fills both places: for w = 3 and
        // round = 2 the line is w3k2=3.
        for (int round = 0; round < keysEach; ++round)
            QVERIFY2(file.contains(QStringLiteral("w%1k%2=%1\n").arg(w).arg(round).toUtf8()), file.constData());
    }
}

// Each row: the arguments ("@USER@" is the user's configuration
// directory), the exit code, and text that standard output and standard
// error must contain (an empty expectation for standard error: it stays
// empty).
void tst_VelConfigTool::asAUserMeetsIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // The directory of an explicit file is not created for the user, so the message names the
    // missing directory and not the file.
    QTest::newRow("file-in-missing-directory") << QStringList{"set", "--file", "@USER@/missing/dir/x.rc", "k", "v"} << 2
                                               << QString() << "@USER@/missing/dir: no such directory";
    // An entry that exists but does not convert gives 2, unlike a missing one, which gives 1. The
    // message quotes both the stored text and the key.
    QTest::newRow("get-int-of-text") << QStringList{"get", "apprc", "--group", "General", "Name", "--type", "int"} << 2
                                     << QString() << "\"Alice\" of \"Name\" is not an int";
    QTest::newRow("get-double-of-text") << QStringList{"get", "apprc", "--group", "General", "Name", "--type", "double"}
                                        << 2 << QString() << "\"Alice\" of \"Name\" is not a double";
    QTest::newRow("get-bool-of-text") << QStringList{"get", "apprc", "--group", "General", "Name", "--type", "bool"}
                                      << 2 << QString() << "\"Alice\" of \"Name\" is not a bool";
    // A stored 0 is a number like others and must not be taken for a failed conversion, which
    // QString::toInt() answers with 0 as well.
    QTest::newRow("get-int-zero-is-a-number")
        << QStringList{"get", "apprc", "--group", "General", "Zero", "--type", "int"} << 0 << "0\n"
        << QString();
    QTest::newRow("get-int-one-is-a-number")
        << QStringList{"get", "apprc", "--group", "General", "One", "--type", "int"} << 0 << "1\n"
        << QString();
    // A missing configuration and a missing key both give 1, and the message tells them apart.
    // With --default neither counts as a failure.
    QTest::newRow("get-missing-configuration") << QStringList{"get", "nosuchrc", "--group", "General", "Name"} << 1
                                               << QString() << "nosuchrc: no such configuration";
    QTest::newRow("get-missing-key") << QStringList{"get", "apprc", "--group", "General", "Nope"} << 1 << QString()
                                     << "no entry \"Nope\"";
    QTest::newRow("get-missing-configuration-with-default")
        << QStringList{"get", "nosuchrc", "k", "--default", "d"} << 0 << "d\n"
        << QString();
    QTest::newRow("delete-in-missing-configuration")
        << QStringList{"delete", "nosuchrc", "k"} << 1 << QString() << "nosuchrc: no such configuration";
    QTest::newRow("dump-missing-configuration")
        << QStringList{"dump", "nosuchrc"} << 1 << QString() << "nosuchrc: no such configuration";
    QTest::newRow("dump-json-missing-configuration")
        << QStringList{"dump", "nosuchrc", "--json"} << 1 << QString() << "nosuchrc: no such configuration";
    QTest::newRow("keys-missing-configuration")
        << QStringList{"keys", "nosuchrc"} << 1 << QString() << "nosuchrc: no such configuration";
    QTest::newRow("groups-missing-configuration")
        << QStringList{"groups", "nosuchrc"} << 1 << QString() << "nosuchrc: no such configuration";
    QTest::newRow("explain-missing-configuration")
        << QStringList{"explain", "nosuchrc", "k"} << 1 << QString() << "nosuchrc: no such configuration";
    QTest::newRow("dump-missing-file") << QStringList{"dump", "--file", "@USER@/nothing.rc"} << 1 << QString()
                                       << "no such configuration";
    // The line breaks at both ends of the expected text pin a whole line, so Size[$i]=12 cannot
    // match as a part of a longer one.
    QTest::newRow("dump-shows-entry-lock") << QStringList{"dump", "apprc"} << 0 << "\nSize[$i]=12\n" << QString();
    QTest::newRow("dump-shows-group-lock") << QStringList{"dump", "apprc"} << 0 << "\n[Kiosk][$i]\nA=1\n" << QString();
    // [$i] on a line before the first group locks the whole file. dump shows the mark on [G] too,
    // where lockedrc itself has none.
    QTest::newRow("dump-shows-file-lock")
        << QStringList{"dump", "--file", "@USER@/lockedrc"} << 0 << "[$i]\n[G][$i]\nk=v\n"
        << QString();
    QTest::newRow("explain-takes-json") << QStringList{"explain", "apprc", "--group", "General", "Size", "--json"} << 0
                                        << "\"lockedBy\"" << QString();
    // An option that belongs to other commands is refused by name and not silently ignored. The
    // rows after this one check the same for dump, get, groups, lint and set.
    QTest::newRow("explain-refuses-default")
        << QStringList{"explain", "apprc", "--group", "General", "Size", "--default", "x"} << 2 << QString()
        << "explain does not take --default";
    QTest::newRow("dump-refuses-group") << QStringList{"dump", "apprc", "--group", "General"} << 2 << QString()
                                        << "dump does not take --group";
    QTest::newRow("get-refuses-json") << QStringList{"get", "apprc", "k", "--json"} << 2 << QString()
                                      << "get does not take --json";
    QTest::newRow("groups-refuses-type") << QStringList{"groups", "apprc", "--type", "int"} << 2 << QString()
                                         << "groups does not take --type";
    QTest::newRow("lint-refuses-file") << QStringList{"lint", "--file", "x", "y"} << 2 << QString()
                                       << "lint does not take --file";
    QTest::newRow("set-refuses-default") << QStringList{"set", "apprc", "k", "v", "--default", "d"} << 2 << QString()
                                         << "set does not take --default";
}

void tst_VelConfigTool::asAUserMeetsIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    writeUser(QStringLiteral("apprc"), "[General]\nName=Alice\nZero=0\nOne=1\nSize[$i]=12\n[Kiosk][$i]\nA=1\n");
    writeUser(QStringLiteral("lockedrc"), "[$i]\n[G]\nk=v\n");
    // The rows are built before init() has made the directories of this round, so the real path is
    // put in here.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("@USER@"), m_user);
    err.replace(QStringLiteral("@USER@"), m_user);
    const Result result = run(arguments);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.err));
    // An empty expectation matches whatever was printed, so the failing rows put no condition on
    // standard output.
    QVERIFY2(result.out.contains(out), qPrintable(result.out));
    if (err.isEmpty())
        QCOMPARE(result.err, QString());
    else
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
}

void tst_VelConfigTool::explicitFileDoesNotCreateDirectories()
{
    // Two levels are missing, and the check looks at the upper one, so it also notices a tool that
    // created just the first of them.
    const QString missing = m_user + QStringLiteral("/missing");
    const Result result = run({"set", "--file", missing + QStringLiteral("/dir/x.rc"), "k", "v"});
    QCOMPARE(result.exitCode, 2);
    QVERIFY(!QFileInfo::exists(missing));
    // A configuration found by name may still create its directory, as an
    // application's configuration does.
    const Result named = run({"set", "sub/apprc", "k", "v"});
    QCOMPARE(named.exitCode, 0);
    QCOMPARE(VelTest::readFile(userPath(QStringLiteral("sub/apprc"))), QByteArray("k=v\n"));
}

void tst_VelConfigTool::failedWriteSaysSoOnce()
{
    // No file can be created in /proc, not even by root: the lock file
    // cannot be taken, and the write fails at once.
    if (!QFileInfo(QStringLiteral("/proc")).isDir())
        QSKIP("no /proc");
    const QString file = QStringLiteral("/proc/velconfig-tool-test.rc");
    const Result result = run({"set", "--file", file, "k", "w"});
    QCOMPARE(result.exitCode, 2);
    const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line for one failure: neither a message from a lower layer nor a repeated attempt may
    // add a second.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("velconfig: %1: could not write the configuration: ").arg(file)),
             qPrintable(result.err));
    // The reason has to name the lock file, as that is the file that could not be created.
    QVERIFY2(lines.first().contains(file + QStringLiteral(".lock")), qPrintable(result.err));
    QCOMPARE(result.out, QString());
}

void tst_VelConfigTool::explainJson()
{
    writeSystem(QStringLiteral("apprc"), "[General]\nSize[$i]=10\n");
    writeUser(QStringLiteral("apprc"), "[General]\nSize=12\n");
    const Result result = run({"explain", "apprc", "--group", "General", "Size", "--json"});
    QCOMPARE(result.exitCode, 0);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(root.value("key").toString(), QStringLiteral("Size"));
    QCOMPARE(root.value("group").toArray(), QJsonArray{"General"});
    QCOMPARE(root.value("set").toBool(), true);
    QCOMPARE(root.value("value").toString(), QStringLiteral("10"));
    const QString systemFile = m_system + QStringLiteral("/apprc");
    // One file both supplies and locks the value: the system's 10 holds against the user's 12.
    QCOMPARE(root.value("suppliedBy").toObject().value("path").toString(), systemFile);
    QCOMPARE(root.value("lockedBy").toObject().value("path").toString(), systemFile);
    // Goes from the system file to the user file, so index 1 is the user's entry. It keeps its own
    // value 12 and names the file whose lock takes away its effect.
    const QJsonArray cascade = root.value("cascade").toArray();
    QCOMPARE(cascade.size(), 2);
    QCOMPARE(cascade.at(1).toObject().value("value").toString(), QStringLiteral("12"));
    QCOMPARE(cascade.at(1).toObject().value("ignoredBecauseLockedBy").toString(), systemFile);
}

void tst_VelConfigTool::lintSchema_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("expected"); // after "FILE:"
    // One valid value for each of eight types in the schema of lintSchema(). Among them are six
    // numbers for the datetime and, for Mode, slow, the value of the choice named Slow.
    QTest::newRow("good") << QByteArray("[General]\nSize=5\nRatio=0.75\nMode=slow\nOn=true\nWhere=1,2\n"
                                        "Names=a,b\nNumbers=1,2\nWhen=2026,1,2,3,4,5\n")
                          << QStringList();
    // The choice Fast has no value in the schema, so its name is what a file holds, and the case
    // of the letters does not matter.
    QTest::newRow("good-choice-by-name-any-case") << QByteArray("[General]\nMode=FAST\n") << QStringList();
    QTest::newRow("good-localized") << QByteArray("[General]\nTitle=x\nTitle[de]=y\n") << QStringList();
    // The schema puts Loose outside its group, and a file may have such an entry under the header
    // [No Group].
    QTest::newRow("good-entry-outside-groups") << QByteArray("[No Group]\nLoose=1\n") << QStringList();
    QTest::newRow("unknown-key") << QByteArray("[General]\nSize=1\nSzie=2\n")
                                 << QStringList{"3: [General] Szie: unknown key (the schema has no such entry in this "
                                                "group)"};
    // Keys are looked up within their group: Size is known in General, but under the misspelt
    // header it is not.
    QTest::newRow("unknown-group") << QByteArray("[Genral]\nSize=1\n")
                                   << QStringList{"2: [Genral] Size: unknown key (the schema has no such entry in "
                                                  "this group)"};
    QTest::newRow("int-of-text") << QByteArray("[General]\nSize=big\n")
                                 << QStringList{"2: [General] Size: \"big\" is not a valid int"};
    // A translated entry is held to the same type as the plain one, and the message leaves the
    // locale out.
    QTest::newRow("localized-int-of-text")
        << QByteArray("[General]\nSize[de]=gross\n") << QStringList{"2: [General] Size: \"gross\" is not a valid int"};
    QTest::newRow("above-maximum") << QByteArray("[General]\nSize=15\n")
                                   << QStringList{"2: [General] Size: 15 is above the maximum 10"};
    // As whole numbers 0.25 and 0.5 would both be 0, so this row needs the limit compared with its
    // fraction.
    QTest::newRow("below-fractional-minimum")
        << QByteArray("[General]\nRatio=0.25\n") << QStringList{"2: [General] Ratio: 0.25 is below the minimum 0.5"};
    // The message lists what a file may contain: the name Fast, as that choice has no value, but
    // the value slow and not the name Slow.
    QTest::newRow("not-a-choice") << QByteArray("[General]\nMode=medium\n")
                                  << QStringList{"2: [General] Mode: \"medium\" is none of the choices (Fast, slow)"};
    QTest::newRow("not-a-bool") << QByteArray("[General]\nOn=maybe\n")
                                << QStringList{"2: [General] On: \"maybe\" is not a valid bool"};
    QTest::newRow("point-with-one-number")
        << QByteArray("[General]\nWhere=1\n") << QStringList{"2: [General] Where: \"1\" is not a valid point"};
    QTest::newRow("intlist-with-text") << QByteArray("[General]\nNumbers=1,x\n")
                                       << QStringList{"2: [General] Numbers: \"1,x\" is not a valid intlist"};
    QTest::newRow("syntax-and-schema") << QByteArray("[General]\nnoequals\nSize=11\n")
                                       << QStringList{"2: Invalid entry (missing '=')",
                                                      "3: [General] Size: 11 is above the maximum 10"};
}

void tst_VelConfigTool::lintSchema()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, expected);
    const QString schema = userPath(QStringLiteral("schema.xml"));
    // The rows depend on these limits: Size goes from 0 to 10, and Ratio starts at 0.5 and has no
    // maximum. Changing one of them means changing the expected messages.
    QVERIFY(VelTest::writeFile(schema,
                               "<settings>\n"
                               "<entry name=\"Loose\" type=\"int\"/>\n"
                               "<group name=\"General\">\n"
                               "<entry name=\"Size\" type=\"int\"><min>0</min><max>10</max></entry>\n"
                               "<entry name=\"Ratio\" type=\"double\"><min>0.5</min></entry>\n"
                               "<entry name=\"Mode\" type=\"enum\"><choice name=\"Fast\"/>"
                               "<choice name=\"Slow\" value=\"slow\"/></entry>\n"
                               "<entry name=\"On\" type=\"bool\"/>\n"
                               "<entry name=\"Where\" type=\"point\"/>\n"
                               "<entry name=\"Names\" type=\"stringlist\"/>\n"
                               "<entry name=\"Numbers\" type=\"intlist\"/>\n"
                               "<entry name=\"When\" type=\"datetime\"/>\n"
                               "<entry name=\"Title\" type=\"string\"/>\n"
                               "</group>\n</settings>\n"));
    const QString file = userPath(QStringLiteral("checked.rc"));
    QVERIFY(VelTest::writeFile(file, contents));
    const Result result = run({"lint", "--schema", schema, file});
    QVERIFY2(result.exitCode == (expected.isEmpty() ? 0 : 1), qPrintable(result.out + result.err));
    QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines) {
        QVERIFY2(line.startsWith(file + QLatin1Char(':')), qPrintable(line));
        line.remove(0, file.size() + 1);
    }
    QCOMPARE(lines, expected);
    // Findings are results and belong on standard output, so standard error stays empty even when
    // the exit code is 1.
    QCOMPARE(result.err, QString());
}

void tst_VelConfigTool::lintSchemaRefusesBadSchema()
{
    const QString schema = userPath(QStringLiteral("schema.xml"));
    QVERIFY(VelTest::writeFile(schema, "<settings>\n<entry name=\"A\" type=\"colour\"/>\n</settings>\n"));
    writeUser(QStringLiteral("checked.rc"), "A=1\n");
    const Result result = run({"lint", "--schema", schema, userPath(QStringLiteral("checked.rc"))});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(schema + QStringLiteral(":2: entry \"A\": unknown type \"colour\"")),
             qPrintable(result.err));
}

void tst_VelConfigTool::bashCompletion_data()
{
    QTest::addColumn<QStringList>("words"); // the last one is being completed
    QTest::addColumn<QStringList>("expected");
    // Expected words are given in sorted order, because bashCompletion() sorts the offers before
    // it compares them.
    QTest::newRow("commands") << QStringList{"velconfig", "g"} << QStringList{"get", "groups"};
    QTest::newRow("configurations") << QStringList{"velconfig", "keys", "ap"} << QStringList{"apprc"};
    QTest::newRow("options-of-the-command")
        << QStringList{"velconfig", "explain", "apprc", "--j"} << QStringList{"--json"};
    // After explain the same --j offers --json. get refuses that option, as asAUserMeetsIt()
    // checks, so it must not be offered here.
    QTest::newRow("no-options-the-command-refuses") << QStringList{"velconfig", "get", "apprc", "--j"} << QStringList();
    QTest::newRow("types") << QStringList{"velconfig", "get", "apprc", "--type", "d"} << QStringList{"double"};
    // An empty last word stands for a cursor after a blank, so the names are not narrowed down.
    // Sub is missing from the list because it is nested in General.
    QTest::newRow("top-groups") << QStringList{"velconfig", "get", "apprc", "--group", ""}
                                << QStringList{"General", "Kiosk"};
    // The second --group goes one level down from the first, so just the groups inside General
    // fit.
    QTest::newRow("nested-groups") << QStringList{"velconfig", "get", "apprc", "--group", "General", "--group", ""}
                                   << QStringList{"Sub"};
    QTest::newRow("paths") << QStringList{"velconfig", "keys", "apprc", "--path", "Gen"}
                           << QStringList{"General", "General/Sub"};
    // The keys of General itself; its nested group Sub is not a key and is not offered.
    QTest::newRow("keys") << QStringList{"velconfig", "get", "apprc", "--group", "General", ""}
                          << QStringList{"Name", "Size"};
    QTest::newRow("keys-of-a-file") << QStringList{"velconfig", "set", "--file", "@USER@/apprc", "--group", "Kiosk", ""}
                                    << QStringList{"A"};
    // With the key given, the next word is its value, for which there is nothing to offer.
    QTest::newRow("no-key-after-the-key")
        << QStringList{"velconfig", "set", "apprc", "--group", "General", "Name", ""} << QStringList();
}

void tst_VelConfigTool::bashCompletion()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
        QSKIP("no bash");
    writeUser(QStringLiteral("apprc"), "[General]\nName=Alice\nSize=1\n[General][Sub]\nX=1\n[Kiosk]\nA=1\n");
    // bash -c takes the word after the script as $0, so $1 is the completion file, and after the
    // shift the rest are the words of the command line. COMP_CWORD is the index of the last one:
    // for velconfig keys ap it is 2. Bash itself sets these two variables when Tab is pressed.
    const QString script = QStringLiteral("source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                                          "_velconfig; printf '%s\\n' \"${COMPREPLY[@]}\"");
    QStringList arguments{"-c", script, "bash", QStringLiteral(VELCONFIG_COMPLETION_PATH)};
    // word is a copy, since replace() changes the string in place and the list is read as const.
    for (QString word : std::as_const(words))
        arguments.append(word.replace(QStringLiteral("@USER@"), m_user));
    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QFileInfo(m_user).absolutePath());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_user);
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_system);
    env.insert(QStringLiteral("ORVO_SKIP_ORVORC"), QStringLiteral("1"));
    // The directory of the tool under test goes first, so a velconfig called by the completion is
    // found there before an installed one.
    env.insert(QStringLiteral("PATH"),
               QFileInfo(QStringLiteral(VELCONFIG_TOOL_PATH)).absolutePath() + QLatin1Char(':')
                   + env.value(QStringLiteral("PATH")));
    bash.setProcessEnvironment(env);
    bash.start(QStringLiteral("bash"), arguments);
    QVERIFY(bash.waitForFinished(60000));
    QCOMPARE(bash.exitCode(), 0);
    // With no offers printf still prints one empty line. SkipEmptyParts drops it, so such a row
    // compares equal to its empty list.
    QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    offered.sort();
    QCOMPARE(offered, expected);
}

void tst_VelConfigTool::lockOfStoppedProcessWaitedForOnce()
{
    // A writer stopped (SIGSTOP) while it holds the lock: the tool waits
    // for it once, names it, and fails.
    writeUser(QStringLiteral("apprc"), "[General]\nstart=1\n");
    const QString lockPath = userPath(QStringLiteral("apprc")) + QStringLiteral(".lock");
    // The holder has to be a living process of its own: QLockFile takes over a lock whose process
    // is gone, and the message is checked for the holder's number.
    const pid_t holder = ::fork();
    QVERIFY(holder >= 0);
    if (holder == 0) {
        QLockFile lock(lockPath);
        // Stops itself with the lock in hand. If it could not get the lock it exits, and the
        // WIFSTOPPED check in the parent fails. _exit() leaves out the cleanup of the test program
        // that fork() copied.
        if (lock.tryLock(0))
            ::raise(SIGSTOP);
        ::_exit(0);
    }
    // From here on a child exists, so a failed check that leaves the function early has to end it
    // too. SIGKILL works on a stopped process, and waitpid() keeps it from staying behind as a
    // zombie.
    const auto reap = qScopeGuard([&] {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
    });
    int status = 0;
    // WUNTRACED makes waitpid() return when the child stops, and without it the test would wait
    // for an end that does not come. A stopped child also means that the lock is held, so the tool
    // may be started now.
    QCOMPARE(::waitpid(holder, &status, WUNTRACED), holder);
    QVERIFY(WIFSTOPPED(status));

    // The tool gets this process's environment when run() starts it, so the variable has to be set
    // before. It is removed afterwards, or the tools of later tests would get it as well.
    qputenv("VELCONFIG_LOCK_TIMEOUT", "300");
    const Result result = run({"set", "apprc", "--group", "General", "key", "value"});
    qunsetenv("VELCONFIG_LOCK_TIMEOUT");
    QCOMPARE(result.exitCode, 2);
    // A second wait for the same lock, after a repeated attempt for example, would print this text
    // twice.
    QCOMPARE(result.err.count(QStringLiteral("Gave up waiting for the lock file")), 1);
    // The blank after the number makes it match as a whole: process 412 does not pass for 4123.
    QVERIFY2(result.err.contains(QStringLiteral("held by process %1 ").arg(holder)), qPrintable(result.err));
    QCOMPARE(VelTest::readFile(userPath(QStringLiteral("apprc"))), QByteArray("[General]\nstart=1\n"));
}

// The tests start other programs and use no widgets, so an application object without a GUI is
// enough and no display is needed.
QTEST_GUILESS_MAIN(tst_VelConfigTool)
#include "tst_velconfigtool.moc"
