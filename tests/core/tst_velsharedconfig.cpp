// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Shared configurations: one object per name, flags, location type and
// thread; the main configuration's life; the state file; the warning
// about an unwritable main configuration.

#include "velconfig_p.h"
#include "velsharedconfig.h"
#include "veltestutil.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>

namespace {
// Stores a value that is never written (not persistent), to tell objects apart.
void mark(VelSharedConfig::Ptr &config, const QByteArray &value)
{
    // Empty flags leave the entry clean, so a sync has nothing to store and the mark lives and
    // dies with this one object.
    VelConfigPrivate::get(config.data())->setEntryData(QStringLiteral("Mark"), "m", value, {});
}

QString markOf(const VelSharedConfig::Ptr &config)
{
    // Gives a null string when the object has no mark; the tests use isNull() to recognise a
    // freshly read configuration.
    return VelConfigPrivate::get(config.data())->entryMap.getEntry(QStringLiteral("Mark"), "m");
}

template<typename Function>
void runInThread(Function function)
{
    std::unique_ptr<QThread> thread(QThread::create(function));
    thread->start();
    // Blocks until the thread has finished, so functions may capture the caller's locals by
    // reference and the caller may read them afterwards without a lock.
    thread->wait();
}
} // namespace

// Tests which calls to openConfig() give the same object and how long that object lives. Inside
// the process, objects are told apart by address or by a mark kept only in memory. What happens
// when an application ends or starts with an unwritable configuration is tested with a helper
// process, since it cannot be seen from within the running test.
class tst_VelSharedConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void sameObjectInOneThread();
    void otherThreadOtherObject();
    void flagsAndLocationDistinguish();
    void droppedConfigurationIsReadAgain();
    void mainConfigurationSurvives();
    void threadEndWritesItsMainConfiguration();
    void stateConfig();
    void mainWrittenWhenApplicationGoes();
    void unwritableMainWarning_data();
    void unwritableMainWarning();
    void testModeForgetsConfigurations();

private:
    QString m_root;
};

void tst_VelSharedConfig::initTestCase()
{
    // Kept because unwritableMainWarning() builds a directory tree for each of its rows below this
    // root.
    m_root = VelTest::isolateHome();
}

void tst_VelSharedConfig::sameObjectInOneThread()
{
    VelSharedConfig::Ptr first = VelSharedConfig::openConfig();
    VelSharedConfig::Ptr second = VelSharedConfig::openConfig();
    QVERIFY(first);
    QCOMPARE(first.data(), second.data());
    // Without a name, the main configuration is opened, which is named after the application with
    // "rc" added.
    QCOMPARE(first->name(), QStringLiteral("tst_velsharedconfigrc"));
    QCOMPARE(first->openFlags(), VelConfig::OpenFlags(VelConfig::FullConfig));
    // The main configuration by its resolved name is the same object too.
    QCOMPARE(VelSharedConfig::openConfig(QStringLiteral("tst_velsharedconfigrc")).data(), first.data());
}

void tst_VelSharedConfig::otherThreadOtherObject()
{
    VelSharedConfig::Ptr here = VelSharedConfig::openConfig(QStringLiteral("threadsrc"));
    mark(here, "main thread");
    QString seenThere;
    bool sameThere = false;
    // The thread only collects results. A QVERIFY inside the function would return from the
    // function alone and let the test go on.
    runInThread([&] {
        VelSharedConfig::Ptr there = VelSharedConfig::openConfig(QStringLiteral("threadsrc"));
        sameThere = VelSharedConfig::openConfig(QStringLiteral("threadsrc")).data() == there.data();
        seenThere = markOf(there);
    });
    QVERIFY(sameThere);
    // The first object is still held and marked, so a null mark shows that the thread got an
    // object of its own.
    QVERIFY(seenThere.isNull());
    QCOMPARE(markOf(here), QStringLiteral("main thread"));
}

void tst_VelSharedConfig::flagsAndLocationDistinguish()
{
    // All three pointers are held until the end. Comparing addresses is only meaningful while the
    // objects live, since a freed address can be used again.
    VelSharedConfig::Ptr full = VelSharedConfig::openConfig(QStringLiteral("foorc"));
    VelSharedConfig::Ptr simple = VelSharedConfig::openConfig(QStringLiteral("foorc"), VelConfig::SimpleConfig);
    VelSharedConfig::Ptr elsewhere =
        VelSharedConfig::openConfig(QStringLiteral("foorc"), VelConfig::FullConfig, QStandardPaths::AppConfigLocation);
    QVERIFY(full.data() != simple.data());
    QVERIFY(full.data() != elsewhere.data());
    QCOMPARE(VelSharedConfig::openConfig(QStringLiteral("foorc"), VelConfig::SimpleConfig).data(), simple.data());
}

void tst_VelSharedConfig::droppedConfigurationIsReadAgain()
{
    VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("droprc"));
    mark(config, "first");
    // Drops the last reference. The check below uses the mark and not the address, because a new
    // object may well land where the old one was.
    config.reset();
    VelSharedConfig::Ptr again = VelSharedConfig::openConfig(QStringLiteral("droprc"));
    QVERIFY(markOf(again).isNull());
}

void tst_VelSharedConfig::mainConfigurationSurvives()
{
    VelSharedConfig::Ptr main = VelSharedConfig::openConfig();
    mark(main, "kept");
    // Unlike "droprc" above, the main configuration outlives the caller's last pointer, so the
    // mark is still there at the next open.
    main.reset();
    QCOMPARE(markOf(VelSharedConfig::openConfig()), QStringLiteral("kept"));
}

void tst_VelSharedConfig::threadEndWritesItsMainConfiguration()
{
    // The entry is dirty but never synced here. The pointer is released when the function returns,
    // and the end of the thread has to write the file.
    runInThread([] {
        VelSharedConfig::Ptr main = VelSharedConfig::openConfig();
        VelConfigPrivate::get(main.data())
            ->setEntryData(QStringLiteral("Thread"), "k", "written", EntryMap::EntryDirty);
    });
    // Read only after the thread has been waited for; before that the file might not be written
    // yet.
    QVERIFY(VelTest::readFile(VelTest::userConfigDir() + QStringLiteral("/tst_velsharedconfigrc"))
                .contains("[Thread]\nk=written\n"));
}

void tst_VelSharedConfig::stateConfig()
{
    const QString oldName = QCoreApplication::applicationName();
    // The default state file name is built from the application name: "app" gives "appstaterc".
    QCoreApplication::setApplicationName(QStringLiteral("app"));
    VelSharedConfig::Ptr state = VelSharedConfig::openStateConfig();
    QCOMPARE(state->name(), QStringLiteral("appstaterc"));
    QCOMPARE(state->openFlags(), VelConfig::OpenFlags(VelConfig::SimpleConfig));
    QCOMPARE(state->locationType(), QStandardPaths::AppDataLocation);
    // The expected path is worked out while the name is still "app", as the application data
    // directory depends on it too.
    QCOMPARE(VelConfigPrivate::get(state.data())->backend->filePath(),
             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/appstaterc"));
    QCOMPARE(VelSharedConfig::openStateConfig().data(), state.data());
    // A name given by the caller is used as it is, with nothing added.
    QCOMPARE(VelSharedConfig::openStateConfig(QStringLiteral("otherstaterc"))->name(), QStringLiteral("otherstaterc"));
    // The application name is shared by the whole process, so it must not leak into later tests.
    QCoreApplication::setApplicationName(oldName);
}

void tst_VelSharedConfig::mainWrittenWhenApplicationGoes()
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    // The helper writes k=atexit to group G of its own main configuration and returns without a
    // sync, so the value can only reach the file as its application object goes away.
    helper.start(QStringLiteral(VELCONFIG_WRITER_HELPER),
                 {QStringLiteral("mainwrite"), QStringLiteral("G"), QStringLiteral("k"), QStringLiteral("atexit")});
    QVERIFY(helper.waitForFinished(20000));
    QCOMPARE(helper.exitCode(), 0);
    // The file is named after the helper, not this test. Comparing the full contents also rules
    // out stray entries.
    QCOMPARE(VelTest::readFile(VelTest::userConfigDir() + QStringLiteral("/velconfigwriter_helperrc")),
             QByteArray("[G]\nk=atexit\n"));
}

void tst_VelSharedConfig::unwritableMainWarning_data()
{
    QTest::addColumn<QByteArray>("homeReadOnly");
    QTest::addColumn<QByteArray>("systemFile");
    QTest::addColumn<bool>("dialog");
    // A null homeReadOnly means the variable is unset, an empty one that it is set to nothing; a
    // null systemFile means no system-wide file.
    QTest::newRow("warns") << QByteArray() << QByteArray() << true;
    // QByteArray("") is empty but not null, so the variable exists with no content, which must not
    // silence the warning.
    QTest::newRow("readonly-empty-still-warns") << QByteArray("") << QByteArray() << true;
    QTest::newRow("home-readonly") << QByteArray("1") << QByteArray() << false;
    QTest::newRow("warning-switched-off")
        << QByteArray() << QByteArray("[General]\nwarn_unwritable_config=false\n") << false;
    QTest::newRow("warning-switched-on") << QByteArray() << QByteArray("[General]\nwarn_unwritable_config=true\n")
                                         << true;
}

void tst_VelSharedConfig::unwritableMainWarning()
{
    QFETCH(QByteArray, homeReadOnly);
    QFETCH(QByteArray, systemFile);
    QFETCH(bool, dialog);

    // Each row gets its own directory, so the output of one dialog cannot be found by another row.
    const QString dir = m_root + QStringLiteral("/warn/") + QString::fromLatin1(QTest::currentDataTag());
    const QString argsFile = dir + QStringLiteral("/dialog-args");
    const QString script = dir + QStringLiteral("/bin/veldialog");
    // Stands in for the dialog program and appends each argument it receives to a file, one per
    // line.
    VelTest::writeFile(script,
                       "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + argsFile.toUtf8() + "'; done\n");
    // Without the execute bit the script could not be started when looked up through PATH.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A configuration home below a regular file can never be written.
    VelTest::writeFile(dir + QStringLiteral("/blocker"), "x");
    if (!systemFile.isEmpty())
        VelTest::writeFile(dir + QStringLiteral("/xdg/velconfigwriter_helperrc"), systemFile);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/blocker/config"));
    // The switch for the warning is read from here, as the user's own directory cannot hold a file
    // in this test.
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir + QStringLiteral("/xdg"));
    // Placed in front, so that the script is found before a real veldialog.
    env.insert(QStringLiteral("PATH"), dir + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
    // Removed explicitly, because the copied environment may already contain the variable.
    // isNull() rather than isEmpty() keeps the row with an empty value distinct.
    if (homeReadOnly.isNull())
        env.remove(QStringLiteral("ORVO_HOME_READONLY"));
    else
        env.insert(QStringLiteral("ORVO_HOME_READONLY"), QString::fromUtf8(homeReadOnly));

    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(QStringLiteral(VELCONFIG_WRITER_HELPER), {QStringLiteral("openmain")});
    QVERIFY(helper.waitForFinished(20000));
    QCOMPARE(helper.exitCode(), 0);
    if (dialog) {
        // Four arguments are expected. The last one, the message, contains a line break itself, so
        // it fills two lines of the file.
        const QByteArray expected = "--title\nvelconfigwriter_helper\n--msgbox\nConfiguration file \"" + dir.toUtf8()
            + "/blocker/config/velconfigwriter_helperrc\" not writable.\nPlease contact your system administrator.\n";
        QCOMPARE(VelTest::readFile(argsFile), expected);
    } else {
        // The script creates this file when it runs with arguments, so its absence shows that no
        // dialog was started.
        QVERIFY(!QFile::exists(argsFile));
    }
}

void tst_VelSharedConfig::testModeForgetsConfigurations()
{
    VelSharedConfig::Ptr before = VelSharedConfig::openConfig(QStringLiteral("testmoderc"));
    mark(before, "normal paths");
    // Test mode changes the standard paths, so the same name now means another file. The first
    // object is still held, yet it must not be handed out again.
    QStandardPaths::setTestModeEnabled(true);
    VelSharedConfig::Ptr after = VelSharedConfig::openConfig(QStringLiteral("testmoderc"));
    QVERIFY(after.data() != before.data());
    QVERIFY(markOf(after).isNull());
    // The one still held stays usable.
    QCOMPARE(markOf(before), QStringLiteral("normal paths"));
    // Test mode holds for the whole process and is switched back for whatever runs next.
    QStandardPaths::setTestModeEnabled(false);
}

VELTEST_ISOLATED_MAIN(tst_VelSharedConfig)
#include "tst_velsharedconfig.moc"
