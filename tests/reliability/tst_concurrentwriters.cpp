// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Many processes writing distinct keys to one file and to the shared global
// file at once: every key is there at the end.

#include "veltestutil.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// Runs many reliability_writer processes against the same file and checks that no write is lost.
// Each test starts all its processes before it waits for the first, so that they compete for the
// file. It then requires a normal exit from each and opens the result afresh to count the keys.
// Writer ids are part of the key names, so writers never overwrite each other and the expected
// count is simply writers times keys.
class tst_ConcurrentWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyKeySurvives();
    void noSyncFailsUnderContention();
};

void tst_ConcurrentWriters::initTestCase()
{
    VelTest::isolateHome();
}

void tst_ConcurrentWriters::everyKeySurvives()
{
    const int writers = 8;
    const int keysEach = 1000;
    // Each process syncs 40 times along the way (1000 / 25) and once more at the end. With 8 local
    // and 8 global writers, 16 processes run at once and each of the two files must end up with
    // 8000 keys.
    const int syncEvery = 25;
    const QString own =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/sharedrc");
    const QString global =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/orvoglobals");

    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 0; w < writers; ++w) {
        const QString id = QString::number(w);
        auto local = std::make_unique<QProcess>();
        local->start(QStringLiteral(RELIABILITY_WRITER_PATH),
                     {QStringLiteral("keys"), own, id, QString::number(keysEach), QString::number(syncEvery)});
        processes.push_back(std::move(local));
        auto globalWriter = std::make_unique<QProcess>();
        // Each global writer opens a file name of its own and shares only the global file, to
        // which the trailing "global" argument directs its entries. The "g" before the id gives
        // keys such as wg3_0, distinct from the local w3_0.
        globalWriter->start(QStringLiteral(RELIABILITY_WRITER_PATH),
                            {QStringLiteral("keys"), QStringLiteral("globalwriter%1rc").arg(w),
                             QStringLiteral("g") + id, QString::number(keysEach), QString::number(syncEvery),
                             QStringLiteral("global")});
        processes.push_back(std::move(globalWriter));
    }
    for (const auto &process : processes) {
        // The limit applies to each wait, while the other processes keep running. If a check
        // fails, the QProcess destructors end those still at work.
        QVERIFY(process->waitForFinished(240000));
        // Checked before the exit code, which means something only after a normal exit.
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
    }

    const VelConfig ownConfig(own, VelConfig::SimpleConfig);
    const VelConfig globalConfig(global, VelConfig::SimpleConfig);
    const QStringList ownKeys = ownConfig.group(QStringLiteral("Writers")).keyList();
    const QStringList globalKeys = globalConfig.group(QStringLiteral("Writers")).keyList();
    QCOMPARE(ownKeys.size(), writers * keysEach);
    QCOMPARE(globalKeys.size(), writers * keysEach);
    for (int w = 0; w < writers; ++w) {
        // The sizes already show that nothing is missing; this samples the names at 0, 97, up to
        // 970, 11 for each writer, as contains() scans the whole list of 8000 keys.
        for (int i = 0; i < keysEach; i += 97) {
            QVERIFY(ownKeys.contains(QStringLiteral("w%1_%2").arg(w).arg(i)));
            QVERIFY(globalKeys.contains(QStringLiteral("wg%1_%2").arg(w).arg(i)));
        }
    }
}

void tst_ConcurrentWriters::noSyncFailsUnderContention()
{
    // 32 processes syncing after every write to one small file: waiting
    // for the lock is fair enough that no sync runs into the lock timeout.
    // (The time per sync is measured by bench/lockcontention.)
    const int writers = 32;
    // Passed as the number of keys, with a sync after each one, so the file must hold 32 * 40 =
    // 1280 keys at the end.
    const int syncs = 40;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("contendedrc"));
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 0; w < writers; ++w) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(RELIABILITY_WRITER_PATH),
                       {QStringLiteral("keys"), file, QString::number(w), QString::number(syncs), QStringLiteral("1")});
        processes.push_back(std::move(process));
    }
    int failed = 0;
    for (const auto &process : processes) {
        QVERIFY(process->waitForFinished(240000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        // Failures are counted and not checked at once, so that the summary below is printed with
        // the full number before the test fails.
        if (process->exitCode() != 0)
            ++failed;
    }
    // The time includes starting the processes: 1280 syncs in 4 s are reported as 320 per second.
    qInfo("%d writers x %d syncs: %d writers with a failed sync, %.1f syncs per second", writers, syncs, failed,
          writers * syncs / (timer.nsecsElapsed() / 1e9));
    QCOMPARE(failed, 0);
    const VelConfig config(file, VelConfig::SimpleConfig);
    QCOMPARE(config.group(QStringLiteral("Writers")).keyList().size(), writers * syncs);
}

VELTEST_ISOLATED_MAIN(tst_ConcurrentWriters)
#include "tst_concurrentwriters.moc"
