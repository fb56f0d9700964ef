// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A writer killed at random moments never leaves a torn file or a lock that
// blocks the next writer.

#include "otheruser.h"
#include "veltestutil.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

// Kills a looping reliability_writer 30 times and inspects the file after each kill. The test
// prepares a large file, hands it to another user where the data row asks for it, and then repeats
// the same round: start, wait for a first acknowledged sync, kill, reopen, take the lock. The
// counter the writer prints after each sync is compared with the one in the file, and it carries
// over from round to round. Torn files and slow locks are only counted in the loop and judged
// after it.
class tst_CrashSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killedWriterNeverTearsTheFile_data();
    void killedWriterNeverTearsTheFile();
};

void tst_CrashSafety::initTestCase()
{
    VelTest::isolateHome();
}

void tst_CrashSafety::killedWriterNeverTearsTheFile_data()
{
    OtherUser::addOwnerRows();
}

void tst_CrashSafety::killedWriterNeverTearsTheFile()
{
    QFETCH(int, owner);
    QFETCH(bool, unprivilegedWriter);
    // Both rows with an owner need root, including the one with owner 0, since its writer must be
    // able to switch to another user.
    if (owner >= 0 && !OtherUser::canHandOver())
        QSKIP("needs root to hand the file to another user");
    QTemporaryDir dir;
    // The unprivileged writer creates files next to the target, so it needs write access to the
    // directory as well as to the file.
    if (unprivilegedWriter && !OtherUser::makeShared(dir))
        QSKIP("the temporary directory is out of the other user's reach");
    const QString path = dir.filePath(QStringLiteral("crashrc"));
    const int dataEntries = 5000;
    {
        VelConfig config(path, VelConfig::SimpleConfig);
        VelConfigGroup data = config.group(QStringLiteral("Data"));
        for (int i = 0; i < dataEntries; ++i)
            data.writeEntry(QStringLiteral("key%1").arg(i),
                            QStringLiteral("a value long enough to make the file large %1").arg(i));
        config.group(QStringLiteral("Zend")).writeEntry("marker", true);
        // The starting point the first writer reads and counts up from. The marker above and the
        // 5000 data entries are not touched by the writers, so any change in them shows damage.
        config.group(QStringLiteral("State")).writeEntry("Counter", 0);
        QVERIFY(config.sync());
    }
    // Done after the first sync, so that the finished file gets the owner and mode 0666. ownerOf()
    // then records the state that has to survive each later write.
    if (owner >= 0)
        QVERIFY(OtherUser::handOver(path, uint(owner), 0666));
    const OtherUser::Owner fileOwner = OtherUser::ownerOf(path);
    QStringList writerArguments{QStringLiteral("loop"), path};
    // The writer reads its options before the command, so they go in front.
    if (unprivilegedWriter)
        writerArguments = QStringList{QStringLiteral("--uid"), QString::number(OtherUser::nobody)} + writerArguments;

    // A fixed seed gives the same series of delays in each run, although the point the writer has
    // reached by then still varies.
    QRandomGenerator random(20261222);
    const int kills = 30;
    int checked = 0;
    int torn = 0;
    int slowLocks = 0;
    qlonglong lastCounter = 0;
    for (int round = 0; round < kills; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(RELIABILITY_WRITER_PATH), writerArguments);
        QVERIFY(writer.waitForStarted());
        // Wait for the first completed sync, then kill at a random moment.
        QVERIFY(writer.waitForReadyRead(30000));
        // A delay of 0 to 39999 microseconds lets the kill fall into different stages of a later
        // write.
        QThread::usleep(random.bounded(40000));
        writer.kill();
        QVERIFY(writer.waitForFinished(30000));
        // Read after the process has ended, so it holds all the numbers that were printed; the
        // last one that is not empty is the last acknowledged sync.
        const QList<QByteArray> acknowledged = writer.readAllStandardOutput().split('\n');
        qlonglong lastAcknowledged = 0;
        for (const QByteArray &line : acknowledged) {
            if (!line.isEmpty())
                lastAcknowledged = line.toLongLong();
        }

        // The file parses completely and holds one whole write.
        VelConfig check(path, VelConfig::SimpleConfig);
        ++checked;
        const VelConfigGroup data = check.group(QStringLiteral("Data"));
        const VelConfigGroup state = check.group(QStringLiteral("State"));
        const qlonglong counter = state.readEntry("Counter", qlonglong(-1));
        const QString payload = state.readEntry("Payload", QString());
        // The writer can die after a sync but before printing it, so the file may be one ahead:
        // after a printed 57 it may hold 57 or 58, but not 59. Payload is written with Counter
        // before the same sync, so both must agree, and the "x" after the number keeps counter 5
        // from matching a payload of 58.
        const bool whole = data.keyList().size() == dataEntries
            && check.group(QStringLiteral("Zend")).readEntry("marker", false) && counter >= lastAcknowledged
            && counter <= lastAcknowledged + 1 && counter >= lastCounter
            && payload.startsWith(QString::number(counter) + QLatin1Char('x')) && OtherUser::ownerOf(path) == fileOwner;
        if (!whole)
            ++torn;
        lastCounter = counter;

        // A lock left by the killed process is recognised as stale: at once
        // when it names the dead process, after the lock file's stale time
        // (30 s) when the process died between creating it and writing its
        // name into it.
        QElapsedTimer timer;
        timer.start();
        QLockFile lock(path + QStringLiteral(".lock"));
        // The 40 s limit lies above the 30 s stale time, so a lock file without a name can still
        // be taken over in time.
        QVERIFY2(lock.tryLock(40000),
                 qPrintable(QStringLiteral("lock error %1, lock file holds \"%2\"")
                                .arg(int(lock.error()))
                                .arg(QString::fromUtf8(
                                    VelTest::readFile(path + QStringLiteral(".lock")).toPercentEncoding()))));
        // Released before the next round, whose writer has to sync to the same file.
        lock.unlock();
        if (timer.elapsed() > 2000)
            ++slowLocks;
    }
    qInfo("crash safety: %d kills, %d files checked, %d torn, %d slow locks, last counter %lld", kills, checked, torn,
          slowLocks, lastCounter);
    QCOMPARE(torn, 0);
    // At most 6 of the 30 rounds may have waited for the stale time.
    QVERIFY(slowLocks <= kills / 5);

    // The next successful sync removes what the killed writers left.
    int leftovers = 0;
    // Hidden files are included so that leftovers with a leading dot are counted too.
    const QDir::Filters files = QDir::Files | QDir::Hidden;
    for (const QString &name : QDir(dir.path()).entryList(files)) {
        if (name != QLatin1String("crashrc"))
            ++leftovers;
    }
    {
        VelConfig config(path, VelConfig::SimpleConfig);
        // A value different from the stored one gives this sync a real change to write.
        config.group(QStringLiteral("State")).writeEntry("Counter", lastCounter + 1);
        QVERIFY(config.sync());
    }
    qInfo("%d files left by killed writers", leftovers);
    // The lock file must be gone as well, not just temporary files.
    QCOMPARE(QDir(dir.path()).entryList(files), QStringList{QStringLiteral("crashrc")});
    // This last write came from the test process itself, so it too must keep the owner, group and
    // mode.
    QVERIFY(OtherUser::ownerOf(path) == fileOwner);
}

VELTEST_ISOLATED_MAIN(tst_CrashSafety)
#include "tst_crashsafety.moc"
