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

#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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
    void lockOfStoppedProcessWaitedForOnce();

private:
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

    QTemporaryDir m_root;
    QString m_user;
    QString m_system;
};

void tst_VelConfigTool::initTestCase()
{
    VelTest::isolateHome();
    QVERIFY(m_root.isValid());
}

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

QProcess *tst_VelConfigTool::start(const QStringList &arguments)
{
    auto *process = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QFileInfo(m_user).absolutePath());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_user);
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_system);
    env.insert(QStringLiteral("ORVO_SKIP_ORVORC"), QStringLiteral("1"));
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
    if (!process->waitForFinished(60000)) {
        process->kill();
        return result;
    }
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

    const QByteArray system = "[General]\nName=System\nName[de]=System-DE\nSize=10\nOnlySystem=yes\n"
                              "[Outer][Inner]\nDeep=down\n";
    const QByteArray user = "[General]\nSize=12\nHome[$e]=$HOME/x\nList=a,b\\,c,d\n";
    QTest::newRow("user-overrides-system")
        << system << user << QStringList{"get", "apprc", "--group", "General", "Size"} << 0 << "12\n";
    QTest::newRow("from-system-file") << system << user
                                      << QStringList{"get", "apprc", "--group", "General", "OnlySystem"} << 0
                                      << "yes\n";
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
    QTest::newRow("absent") << system << user << QStringList{"get", "apprc", "--group", "General", "Nope"} << 1 << "";
    QTest::newRow("absent-with-default") << system << user << QStringList{"get",  "apprc",     "--group", "General",
                                                                          "Nope", "--default", "dflt"}
                                         << 0 << "dflt\n";
    QTest::newRow("no-cascade") << system << user
                                << QStringList{"get", "apprc", "--no-cascade", "--group", "General", "OnlySystem"} << 1
                                << "";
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
    if (exitCode != 0)
        QVERIFY(!result.err.isEmpty());
}

void tst_VelConfigTool::setIsVisibleToAnotherProcess()
{
    writeUser(QStringLiteral("apprc"), "[General]\nKeep=me\n");
    QCOMPARE(run({"set", "apprc", "--group", "General", "Color", "dark blue"}).exitCode, 0);
    const Result read = run({"get", "apprc", "--group", "General", "Color"});
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.out, QStringLiteral("dark blue\n"));
    const QByteArray file = VelTest::readFile(userPath(QStringLiteral("apprc")));
    QVERIFY(file.contains("Keep=me\n"));
    QVERIFY(file.contains("Color=dark blue\n"));
}

void tst_VelConfigTool::setTypes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("bool") << QStringList{"--type", "bool", "K", "yes"} << 0 << QByteArray("K=true\n");
    QTest::newRow("bad-bool") << QStringList{"--type", "bool", "K", "maybe"} << 2 << QByteArray();
    QTest::newRow("int-negative") << QStringList{"--type", "int", "--", "K", "-42"} << 0 << QByteArray("K=-42\n");
    QTest::newRow("bad-int") << QStringList{"--type", "int", "K", "4x"} << 2 << QByteArray();
    QTest::newRow("list") << QStringList{"--type", "list", "K", "a", "b,c"} << 0 << QByteArray("K=a,b\\\\,c\n");
    QTest::newRow("two-values-no-list") << QStringList{"K", "a", "b"} << 2 << QByteArray();
}

void tst_VelConfigTool::setTypes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, stored);
    const QString path = userPath(QStringLiteral("typed.ini"));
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
    QTest::newRow("locked-entry") << QStringList{"set", "apprc", "--group", "General", "Locked", "x"};
    QTest::newRow("locked-group") << QStringList{"set", "apprc", "--group", "Kiosk", "Any", "x"};
    QTest::newRow("delete-locked") << QStringList{"delete", "apprc", "--group", "General", "Locked"};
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
    QCOMPARE(VelTest::readFile(userPath(QStringLiteral("apprc"))), user);
}

void tst_VelConfigTool::deleteAndRevert()
{
    writeSystem(QStringLiteral("apprc"), "[General]\nSize=10\n");
    writeUser(QStringLiteral("apprc"), "[General]\nSize=12\nGone=soon\n");
    QCOMPARE(run({"delete", "apprc", "--group", "General", "Gone"}).exitCode, 0);
    QCOMPARE(run({"get", "apprc", "--group", "General", "Gone"}).exitCode, 1);
    QCOMPARE(run({"delete", "apprc", "--group", "General", "Gone"}).exitCode, 1);
    QCOMPARE(run({"revert", "apprc", "--group", "General", "Size"}).exitCode, 0);
    QCOMPARE(run({"get", "apprc", "--group", "General", "Size"}).out, QStringLiteral("10\n"));
    QVERIFY(!VelTest::readFile(userPath(QStringLiteral("apprc"))).contains("Size"));
}

void tst_VelConfigTool::groupsAndKeys()
{
    writeUser(QStringLiteral("apprc"), "[B]\nk=1\n[A]\nz=1\na=2\n[A][Sub]\nx=1\n[With/Slash]\ny=1\n");
    const Result groups = run({"groups", "apprc"});
    QCOMPARE(groups.exitCode, 0);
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
    const QJsonObject root = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(root.value("entries").toObject().value("top").toString(), QStringLiteral("level"));
    const QJsonObject general = root.value("groups").toObject().value("General").toObject();
    QCOMPARE(general.value("entries").toObject().value("Name").toString(), QStringLiteral("plain"));
    QVERIFY(general.value("entries").toObject().value("Path").toString().endsWith(QLatin1String("/x")));
    QVERIFY(!general.value("entries").toObject().value("Path").toString().contains(QLatin1Char('$')));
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
    QTest::newRow("escaped-group-name") << QByteArray("[a\\sb]\nk=1\nk=2\n")
                                        << QStringList{"3: Duplicate key \"k\" in group [a b] (first at line 2)"};
    QTest::newRow("group-spelled-two-ways") << QByteArray("[a b]\nk=1\n[Other]\nk=2\n[a\\sb]\nk=3\n")
                                            << QStringList{"6: Duplicate key \"k\" in group [a b] (first at line 2)"};
    QTest::newRow("nested-group-with-hex-escape")
        << QByteArray("[a][b/c]\nk=1\n[a][b\\x2fc]\nk=2\n")
        << QStringList{"4: Duplicate key \"k\" in group [a][b/c] (first at line 2)"};
    QTest::newRow("locked-group-header") << QByteArray("[G][$i]\nk=1\n[G]\nk[$i]=2\n")
                                         << QStringList{"4: Duplicate key \"k\" in group [G] (first at line 2)"};
    QTest::newRow("key-spelled-two-ways") << QByteArray("[G]\na\\sb=1\na b=2\n")
                                          << QStringList{"3: Duplicate key \"a b\" in group [G] (first at line 2)"};
    QTest::newRow("same-locale-twice") << QByteArray("[G]\nName[fr]=a\nName[fr][$i]=b\n")
                                       << QStringList{"3: Duplicate key \"Name[fr]\" in group [G] (first at line 2)"};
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
    QCOMPARE(result.exitCode, expected.isEmpty() ? 0 : 1);
    QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
    QTest::newRow("no-command") << QStringList{} << 2;
    QTest::newRow("unknown-command") << QStringList{"frobnicate", "apprc"} << 2;
    QTest::newRow("unknown-option") << QStringList{"get", "apprc", "--bogus", "k"} << 2;
    QTest::newRow("missing-key") << QStringList{"get", "apprc"} << 2;
    QTest::newRow("bad-type") << QStringList{"get", "apprc", "k", "--type", "colour"} << 2;
    QTest::newRow("lint-missing-file") << QStringList{"lint", "/nonexistent/file.ini"} << 2;
    QTest::newRow("file-is-directory") << QStringList{"get", "--file", "/", "k"} << 2;
    QTest::newRow("bad-path") << QStringList{"get", "apprc", "--path", "a//b", "k"} << 2;
    QTest::newRow("set-empty-key") << QStringList{"set", "apprc", "", "v"} << 2;
    QTest::newRow("set-empty-key-in-group") << QStringList{"set", "apprc", "--group", "G", "", "v"} << 2;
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
    QCOMPARE(VelTest::readFile(userPath(QStringLiteral("apprc"))), QByteArray("k=v\n"));
}

void tst_VelConfigTool::localeThatIsNoTag_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("injected-lines") << QStringLiteral("de]=x\n[Neighbour][$i]\nn");
    QTest::newRow("line-break") << QStringLiteral("de\nk");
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

    const Result accepted =
        run({"set", "--file", path, "--group", "G", "--localized", "--locale", "sr@latin", "k", "val"});
    QCOMPARE(accepted.exitCode, 0);
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nk[sr@latin]=val\n\n[Neighbour]\nn=1\n"));
}

void tst_VelConfigTool::concurrentSetsLoseNothing()
{
    writeUser(QStringLiteral("apprc"), "[General]\nstart=1\n");
    const int writers = 8;
    const int keysEach = 5;
    for (int round = 0; round < keysEach; ++round) {
        QList<QProcess *> processes;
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
        for (int round = 0; round < keysEach; ++round)
            QVERIFY2(file.contains(QStringLiteral("w%1k%2=%1\n").arg(w).arg(round).toUtf8()), file.constData());
    }
}

void tst_VelConfigTool::lockOfStoppedProcessWaitedForOnce()
{
    // A writer stopped (SIGSTOP) while it holds the lock: the tool waits
    // for it once, names it, and fails.
    writeUser(QStringLiteral("apprc"), "[General]\nstart=1\n");
    const QString lockPath = userPath(QStringLiteral("apprc")) + QStringLiteral(".lock");
    const pid_t holder = ::fork();
    QVERIFY(holder >= 0);
    if (holder == 0) {
        QLockFile lock(lockPath);
        if (lock.tryLock(0))
            ::raise(SIGSTOP);
        ::_exit(0);
    }
    const auto reap = qScopeGuard([&] {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
    });
    int status = 0;
    QCOMPARE(::waitpid(holder, &status, WUNTRACED), holder);
    QVERIFY(WIFSTOPPED(status));

    qputenv("VELCONFIG_LOCK_TIMEOUT", "300");
    const Result result = run({"set", "apprc", "--group", "General", "key", "value"});
    qunsetenv("VELCONFIG_LOCK_TIMEOUT");
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err.count(QStringLiteral("Gave up waiting for the lock file")), 1);
    QVERIFY2(result.err.contains(QStringLiteral("held by process %1 ").arg(holder)), qPrintable(result.err));
    QCOMPARE(VelTest::readFile(userPath(QStringLiteral("apprc"))), QByteArray("[General]\nstart=1\n"));
}

QTEST_GUILESS_MAIN(tst_VelConfigTool)
#include "tst_velconfigtool.moc"
