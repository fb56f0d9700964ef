// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"

#include "velconfig_p.h"

#include <velconfiggroup.h>
#include <velconfigwatcher.h>
#include <velsharedconfig.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using Changes = QHash<QString, QByteArrayList>;

namespace {
QString configPath(const QString &name)
{
    return VelTest::userConfigFile(name);
}

// Invokes the notification slot by name, as an outside transport does.
bool deliver(VelConfigWatcher *watcher, const Changes &changes)
{
    // A direct connection runs the slot inside this call, so callers can check their spies on the
    // next line. The argument type is spelled out because the local alias Changes is not a name
    // the slot's signature carries. invokeMethod() returns false when no slot matches, so a
    // renamed slot or a changed parameter fails every test that goes through here.
    return QMetaObject::invokeMethod(watcher, "onConfigChangeNotification", Qt::DirectConnection,
                                     QArgument<Changes>("QHash<QString,QByteArrayList>", changes));
}

// Runs the second writer process to completion.
bool runWriter(const QString &file, const QString &group, const QString &key, const QString &value)
{
    QProcess writer;
    // waitForFinished() blocks without running the test's event loop. A watcher therefore cannot
    // react while the writer runs, but only later, when the test waits in qWait() or QTRY_COMPARE.
    // The result is false if the writer does not start, takes longer than 20 seconds, crashes or
    // exits with a nonzero code.
    writer.start(QStringLiteral(VELCONFIGWATCHER_WRITER), {file, group, key, value});
    return writer.waitForFinished(20000) && writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0;
}

// Returns the names from the outermost group to the given one. The parameter is taken by value
// because the loop reassigns it while climbing.
QStringList groupPath(VelConfigGroup group)
{
    QStringList names;
    // The climb ends at an invalid group or at the one named "<default>", which must not appear in
    // the result. For the nested group Child in Top, the loop prepends "Child", then "Top", and
    // yields {"Top", "Child"}.
    for (; group.isValid() && group.name() != QLatin1String("<default>"); group = group.parent())
        names.prepend(group.name());
    return names;
}
} // namespace

// Exercises the two triggers of configChanged: a notification handed to the slot by deliver(), and
// file watching, which a test has to switch on and then provoke with runWriter(). Each test opens
// a configuration name of its own, so a file left by one test cannot change the outcome of
// another. Keep that when adding tests.
class tst_VelConfigWatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void sameWatcherPerConfiguration();
    void newWatcherAfterLastReferenceDropped();
    void otherThreadGetsOtherWatcher();
    void absolutePathWarnsOncePerWatcher();
    void slotDeliversChange();
    void slotGroupPaths_data();
    void slotGroupPaths();
    void slotEmitsPerEntryWithoutChecks();
    void nothingWithoutNotification();
    void notifyWriteKeepsMark();

    void fileWatchingOffByDefault();
    void fileWatchingSeesSecondProcess();
    void fileWatchingSeesDeletion();
    void fileWatchingIgnoresOwnWrites();
    void fileWatchingDefersWhileDirty();
    void fileWatchingStops();
    void fileWatchingAbsolutePath();
};

void tst_VelConfigWatcher::initTestCase()
{
    // Many tests below start this helper program. Checking for it here gives one clear failure,
    // since Qt Test runs no test function after initTestCase() has failed.
    QVERIFY(QFile::exists(QStringLiteral(VELCONFIGWATCHER_WRITER)));
}

void tst_VelConfigWatcher::sameWatcherPerConfiguration()
{
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("samewatcherrc"));
    const VelConfigWatcher::Ptr first = VelConfigWatcher::create(config);
    const VelConfigWatcher::Ptr second = VelConfigWatcher::create(config);
    QVERIFY(first);
    // Raw pointers are compared to show object identity: both handles must refer to one watcher,
    // not to two equal ones.
    QCOMPARE(first.data(), second.data());
    QCOMPARE(first->config().data(), config.data());
    // A QObject parent would delete the watcher no matter who still holds a handle. Without one,
    // the Ptr handles alone decide how long it lives, which the next test depends on.
    QVERIFY(!first->parent());

    const VelSharedConfig::Ptr other = VelSharedConfig::openConfig(QStringLiteral("otherwatcherrc"));
    QVERIFY(VelConfigWatcher::create(other).data() != first.data());
}

void tst_VelConfigWatcher::newWatcherAfterLastReferenceDropped()
{
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("droppedrc"));
    VelConfigWatcher::Ptr first = VelConfigWatcher::create(config);
    VelConfigWatcher::Ptr second = VelConfigWatcher::create(config);
    // QPointer does not keep the object alive and turns null when it is destroyed, so it can
    // observe the moment of deletion.
    QPointer<VelConfigWatcher> old = first.data();
    first.reset();
    QVERIFY(old);
    // This drops the last handle. No event loop runs before the next check, so the watcher has to
    // be destroyed right here and not through a delayed deletion.
    second.reset();
    QVERIFY(!old);
    // create() must not hand out the destroyed watcher from its cache. The new address is not
    // compared with the old one, because a new object may reuse the freed memory.
    const VelConfigWatcher::Ptr third = VelConfigWatcher::create(config);
    QVERIFY(third);
    QCOMPARE(third->config().data(), config.data());
    // The watcher holds the configuration: it survives its other handles.
    const QPointer<VelConfigWatcher> alive = third.data();
    QVERIFY(alive);
}

void tst_VelConfigWatcher::otherThreadGetsOtherWatcher()
{
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("threadwatcherrc"));
    const VelConfigWatcher::Ptr here = VelConfigWatcher::create(config);
    VelConfigWatcher *there = nullptr;
    VelConfigWatcher *thereAgain = nullptr;
    // Capturing locals by reference works because the test waits for the thread before it reads
    // them or returns. Both handles stay alive together inside the lambda, so the second create()
    // has a live watcher to find.
    QThread *thread = QThread::create([&] {
        const VelConfigWatcher::Ptr a = VelConfigWatcher::create(config);
        const VelConfigWatcher::Ptr b = VelConfigWatcher::create(config);
        there = a.data();
        thereAgain = b.data();
    });
    thread->start();
    QVERIFY(thread->wait(20000));
    delete thread;
    // The handles died with the lambda, so these pointers may only be compared, not dereferenced.
    // The watcher in "here" was alive the whole time, so the other thread's watcher could not have
    // received the same address by reuse.
    QVERIFY(there);
    QCOMPARE(there, thereAgain);
    QVERIFY(there != here.data());
}

void tst_VelConfigWatcher::absolutePathWarnsOncePerWatcher()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absolute.conf"));
    QVERIFY(VelTest::writeFile(path, "[G]\nk=v\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(path, VelConfig::SimpleConfig);
    QCOMPARE(config->name().isEmpty(), false);
    const QRegularExpression warning(QStringLiteral("^Watching absolute paths is not supported"));
    // ignoreMessage() accounts for one matching message and fails the test if it does not arrive,
    // so it must be set up before the create() call that warns.
    QTest::ignoreMessage(QtWarningMsg, warning);
    VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    QVERIFY(watcher);
    VelConfigWatcher::create(config); // cached: no second warning
    // Releasing the only handle destroys the watcher, which forces the next create() to build a
    // new one instead of returning the cached one.
    watcher.reset();

    // A new watcher warns again, and still works through its slot.
    QTest::ignoreMessage(QtWarningMsg, warning);
    watcher = VelConfigWatcher::create(config);
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);
    QVERIFY(deliver(watcher.data(), {{QStringLiteral("G"), {"k"}}}));
    QCOMPARE(spy.count(), 1);
}

void tst_VelConfigWatcher::slotDeliversChange()
{
    const QString path = configPath(QStringLiteral("slotrc"));
    QVERIFY(VelTest::writeFile(path, "[Shortcuts]\nCopy=Ctrl+C\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("slotrc"));
    // Reading the entry now proves that the configuration holds the old value in memory. Without
    // this check, Ctrl+K further down could come from a first read instead of a second one.
    QCOMPARE(config->group(QStringLiteral("Shortcuts")).readEntry("Copy", QString()), QStringLiteral("Ctrl+C"));

    // Another program changes the file; the transport tells the watcher.
    QVERIFY(VelTest::writeFile(path, "[Shortcuts]\nCopy=Ctrl+K\n"));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);
    QVERIFY(deliver(watcher.data(), {{QStringLiteral("Shortcuts"), {"Copy"}}}));

    QCOMPARE(spy.count(), 1);
    // Each spy record is a list of the signal's arguments: index 0 is the changed group, index 1
    // the list of changed keys.
    const VelConfigGroup group = spy.at(0).at(0).value<VelConfigGroup>();
    QCOMPARE(group.name(), QStringLiteral("Shortcuts"));
    QCOMPARE(spy.at(0).at(1).value<QByteArrayList>(), QByteArrayList{"Copy"});
    // The configuration was read again before the signal.
    QCOMPARE(group.readEntry("Copy", QString()), QStringLiteral("Ctrl+K"));
    // The group in the signal must belong to the very configuration being watched, not to a copy.
    // The cast brings both sides of the comparison to the same pointer type.
    QCOMPARE(group.config(), static_cast<VelConfig *>(config.data()));
}

void tst_VelConfigWatcher::slotGroupPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expectedPath");
    QTest::newRow("top-level") << "General" << QStringList{"General"};
    // The group names are joined by the character 0x1d. The literal is split because a hex escape
    // takes every hex digit that follows: written in one piece, the C of Child would become part
    // of the escape. The b and c in the next row have the same problem.
    QTest::newRow("nested") << QStringLiteral("Top\x1d"
                                              "Child")
                            << QStringList{"Top", "Child"};
    QTest::newRow("three-deep") << QStringLiteral("a\x1d"
                                                  "b\x1d"
                                                  "c")
                                << QStringList{"a", "b", "c"};
    // The group need not exist in the file. The slot still reports it under the name it was given.
    QTest::newRow("missing-group") << "DoesNotExist" << QStringList{"DoesNotExist"};
}

void tst_VelConfigWatcher::slotGroupPaths()
{
    QFETCH(QString, path);
    QFETCH(QStringList, expectedPath);
    QVERIFY(
        VelTest::writeFile(configPath(QStringLiteral("pathsrc")), "[Top][Child]\nkey=nested\n[General]\nkey=top\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("pathsrc"));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);
    QVERIFY(deliver(watcher.data(), {{path, {"key", "other"}}}));
    QCOMPARE(spy.count(), 1);
    const VelConfigGroup group = spy.at(0).at(0).value<VelConfigGroup>();
    QCOMPARE(group.name(), expectedPath.last());
    // Comparing the whole path catches a group that has the right last name but the wrong parents,
    // which the name check above would let through.
    QCOMPARE(groupPath(group), expectedPath);
    QCOMPARE(spy.at(0).at(1).value<QByteArrayList>(), (QByteArrayList{"key", "other"}));
    if (path
        == QStringLiteral("Top\x1d"
                          "Child"))
        QCOMPARE(group.readEntry("key", QString()), QStringLiteral("nested"));
}

void tst_VelConfigWatcher::slotEmitsPerEntryWithoutChecks()
{
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("manyrc"));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);
    // None of these groups was written beforehand, and "Two" even has an empty key list. The slot
    // still has to emit once per hash entry, which makes three signals.
    const Changes changes{
        {QStringLiteral("One"), {"a"}}, {QStringLiteral("Two"), {}}, {QStringLiteral("Three"), {"b", "c"}}};
    QVERIFY(deliver(watcher.data(), changes));
    QCOMPARE(spy.count(), 3);
    QStringList groups;
    for (const QList<QVariant> &signal : std::as_const(spy)) {
        const QString name = signal.at(0).value<VelConfigGroup>().name();
        groups.append(name);
        // The iteration order of a QHash is unspecified, so each signal is matched to its entry by
        // group name, and the collected names are sorted before they are compared.
        QCOMPARE(signal.at(1).value<QByteArrayList>(), changes.value(name));
    }
    groups.sort();
    QCOMPARE(groups, (QStringList{"One", "Three", "Two"}));
}

void tst_VelConfigWatcher::nothingWithoutNotification()
{
    const QString path = configPath(QStringLiteral("quietrc"));
    QVERIFY(VelTest::writeFile(path, "[G]\nk=1\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("quietrc"));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);
    // Two changes that must stay silent while file watching is off: one by another process, and
    // one by this program, even though it is written with the Notify flag.
    QVERIFY(runWriter(path, QStringLiteral("G"), QStringLiteral("k"), QStringLiteral("2")));
    config->group(QStringLiteral("G")).writeEntry("k", QStringLiteral("3"), VelConfigBase::Notify);
    QVERIFY(config->sync());
    // Only a running event loop could bring in a stray signal, so checking the count without this
    // wait would prove little.
    QTest::qWait(300);
    QCOMPARE(spy.count(), 0);
}

void tst_VelConfigWatcher::notifyWriteKeepsMark()
{
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("notifymarkrc"));
    VelConfigGroup group = config->group(QStringLiteral("G"));
    group.writeEntry("marked", QStringLiteral("x"), VelConfigBase::Notify);
    group.writeEntry("plain", QStringLiteral("y"));
    // The mark is looked up in the private entry map in memory, before sync(), because the public
    // interface used here offers no query for it. The file check at the end covers only the value.
    const EntryMap &map = VelConfigPrivate::get(config.data())->entryMap;
    QVERIFY(map.getEntryOption(QStringLiteral("G"), "marked", EntryMap::SearchLocalized, EntryMap::EntryNotify));
    QVERIFY(!map.getEntryOption(QStringLiteral("G"), "plain", EntryMap::SearchLocalized, EntryMap::EntryNotify));
    QVERIFY(config->sync());
    QVERIFY(VelTest::readFile(configPath(QStringLiteral("notifymarkrc"))).contains("marked=x"));
}

void tst_VelConfigWatcher::fileWatchingOffByDefault()
{
    const QString path = configPath(QStringLiteral("offrc"));
    QVERIFY(VelTest::writeFile(path, "[G]\nk=1\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("offrc"));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    QVERIFY(!watcher->isFileWatchingEnabled());
    QVERIFY(watcher->watchedPaths().isEmpty());
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);
    QVERIFY(runWriter(path, QStringLiteral("G"), QStringLiteral("k"), QStringLiteral("2")));
    QTest::qWait(300);
    QCOMPARE(spy.count(), 0);
    // The file now holds 2, but the configuration keeps the 1 it has read: without a trigger, the
    // watcher does not read the file again.
    QCOMPARE(config->group(QStringLiteral("G")).readEntry("k", QString()), QStringLiteral("1"));
}

void tst_VelConfigWatcher::fileWatchingSeesSecondProcess()
{
    const QString path = configPath(QStringLiteral("watchedrc"));
    QVERIFY(VelTest::writeFile(path, "[Colors]\nbackground=white\nforeground=black\n\n[Other]\nkey=same\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("watchedrc"));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    watcher->setFileWatchingEnabled(true);
    QVERIFY(watcher->isFileWatchingEnabled());
    QVERIFY(watcher->watchedPaths().contains(path));
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);

    // The file holds three entries and the writer changes one, so the signal must name
    // "background" alone. "foreground" and the group Other have to stay out of it.
    QVERIFY(runWriter(path, QStringLiteral("Colors"), QStringLiteral("background"), QStringLiteral("navy")));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    const VelConfigGroup group = spy.at(0).at(0).value<VelConfigGroup>();
    QCOMPARE(group.name(), QStringLiteral("Colors"));
    QCOMPARE(spy.at(0).at(1).value<QByteArrayList>(), QByteArrayList{"background"});
    QCOMPARE(group.readEntry("background", QString()), QStringLiteral("navy"));

    // The file was replaced atomically; the watch follows the new file.
    QVERIFY(runWriter(path, QStringLiteral("New"), QStringLiteral("added"), QStringLiteral("1")));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 10000);
    QCOMPARE(spy.at(1).at(0).value<VelConfigGroup>().name(), QStringLiteral("New"));
    QCOMPARE(spy.at(1).at(1).value<QByteArrayList>(), QByteArrayList{"added"});
    // A repeated signal for the same write would arrive during this wait and raise the count above
    // 2.
    QTest::qWait(300);
    QCOMPARE(spy.count(), 2);
}

void tst_VelConfigWatcher::fileWatchingSeesDeletion()
{
    const QString path = configPath(QStringLiteral("deletionrc"));
    QVERIFY(VelTest::writeFile(path, "[G]\ngone=1\nkept=2\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("deletionrc"));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    watcher->setFileWatchingEnabled(true);
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);
    // The writer receives "--delete" in place of a value, and the entry is expected to vanish. A
    // removed key is reported in the key list just like a changed one.
    QVERIFY(runWriter(path, QStringLiteral("G"), QStringLiteral("gone"), QStringLiteral("--delete")));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    QCOMPARE(spy.at(0).at(1).value<QByteArrayList>(), QByteArrayList{"gone"});
    QVERIFY(!config->group(QStringLiteral("G")).hasKey("gone"));
}

void tst_VelConfigWatcher::fileWatchingIgnoresOwnWrites()
{
    const QString path = configPath(QStringLiteral("ownwritesrc"));
    QVERIFY(VelTest::writeFile(path, "[Remote]\nkey=1\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("ownwritesrc"));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    watcher->setFileWatchingEnabled(true);
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);
    // A listener that writes back on every change must not start a loop.
    int echoes = 0;
    // The configuration is captured by value, so the lambda holds a handle of its own. The counter
    // is captured by reference, which works because the watcher is local to this test and the
    // connection ends with it.
    connect(watcher.data(), &VelConfigWatcher::configChanged, this, [config, &echoes] {
        config->group(QStringLiteral("Echo")).writeEntry("echo", QString::number(++echoes));
        config->sync();
    });
    QVERIFY(runWriter(path, QStringLiteral("Remote"), QStringLiteral("key"), QStringLiteral("2")));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);

    // The program's own writes change the file but not what it holds.
    for (int i = 0; i < 3; ++i) {
        config->group(QStringLiteral("Mine")).writeEntry("value", QString::number(i));
        QVERIFY(config->sync());
        // The pause runs the event loop after each write, so the watcher gets the chance to react
        // to every one of them rather than to the final state alone.
        QTest::qWait(150);
    }
    QTest::qWait(300);
    QCOMPARE(spy.count(), 1);
    // The listener ran once, for the other process's change. Its own write and the three writes to
    // Mine did not call it again.
    QCOMPARE(echoes, 1);
    const QByteArray contents = VelTest::readFile(path);
    QVERIFY(contents.contains("value=2"));
    QVERIFY(contents.contains("echo=1"));
}

void tst_VelConfigWatcher::fileWatchingDefersWhileDirty()
{
    const QString path = configPath(QStringLiteral("dirtyrc"));
    QVERIFY(VelTest::writeFile(path, "[G]\nremote=1\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("dirtyrc"));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    watcher->setFileWatchingEnabled(true);
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);

    // Written without sync(), so the change exists only in memory and the configuration counts as
    // dirty while the other process replaces the file.
    config->group(QStringLiteral("G")).writeEntry("local", QStringLiteral("pending"));
    QVERIFY(config->isDirty());
    QVERIFY(runWriter(path, QStringLiteral("G"), QStringLiteral("remote"), QStringLiteral("2")));
    QTest::qWait(500);
    // Nothing was re-read and nothing of ours was written behind our back.
    QCOMPARE(spy.count(), 0);
    QVERIFY(config->isDirty());
    QCOMPARE(config->group(QStringLiteral("G")).readEntry("local", QString()), QStringLiteral("pending"));
    QVERIFY(!VelTest::readFile(path).contains("local"));

    // Once the program writes its changes, the deferred check runs and
    // reports only the other program's change.
    QVERIFY(config->sync());
    // After sync() the file holds both changes. The report must still name "remote" only, since
    // "local" was already known to this configuration.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    QCOMPARE(spy.at(0).at(0).value<VelConfigGroup>().name(), QStringLiteral("G"));
    QCOMPARE(spy.at(0).at(1).value<QByteArrayList>(), QByteArrayList{"remote"});
    QCOMPARE(config->group(QStringLiteral("G")).readEntry("remote", QString()), QStringLiteral("2"));
    QCOMPARE(config->group(QStringLiteral("G")).readEntry("local", QString()), QStringLiteral("pending"));
}

void tst_VelConfigWatcher::fileWatchingStops()
{
    const QString path = configPath(QStringLiteral("stoprc"));
    QVERIFY(VelTest::writeFile(path, "[G]\nk=1\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("stoprc"));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    watcher->setFileWatchingEnabled(true);
    watcher->setFileWatchingEnabled(false);
    QVERIFY(!watcher->isFileWatchingEnabled());
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);
    QVERIFY(runWriter(path, QStringLiteral("G"), QStringLiteral("k"), QStringLiteral("2")));
    // Switching file watching off must leave no watch behind, so the write above may not produce a
    // signal even once the event loop runs.
    QTest::qWait(300);
    QCOMPARE(spy.count(), 0);
}

void tst_VelConfigWatcher::fileWatchingAbsolutePath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("elsewhere.conf"));
    QVERIFY(VelTest::writeFile(path, "[G]\nk=1\n"));
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(path, VelConfig::SimpleConfig);
    // The warning comes from create() and not from switching on file watching. It does not prevent
    // the watch: the change below is still reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Watching absolute paths is not supported")));
    const VelConfigWatcher::Ptr watcher = VelConfigWatcher::create(config);
    watcher->setFileWatchingEnabled(true);
    QSignalSpy spy(watcher.data(), &VelConfigWatcher::configChanged);
    QVERIFY(runWriter(path, QStringLiteral("G"), QStringLiteral("k"), QStringLiteral("2")));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    QCOMPARE(spy.at(0).at(1).value<QByteArrayList>(), QByteArrayList{"k"});
    QCOMPARE(config->group(QStringLiteral("G")).readEntry("k", QString()), QStringLiteral("2"));
}

// The test class uses Q_OBJECT inside a source file, so moc's output has to be included here,
// after the class definition.
VELTEST_ISOLATED_MAIN(tst_VelConfigWatcher)
#include "tst_velconfigwatcher.moc"
