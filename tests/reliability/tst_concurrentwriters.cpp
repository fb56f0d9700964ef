// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Many processes writing distinct keys to one file and to the shared global
// file at once: every key is there at the end.

#include "veltestutil.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

class tst_ConcurrentWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyKeySurvives();
};

void tst_ConcurrentWriters::initTestCase()
{
    VelTest::isolateHome();
}

void tst_ConcurrentWriters::everyKeySurvives()
{
    const int writers = 8;
    const int keysEach = 1000;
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
        globalWriter->start(QStringLiteral(RELIABILITY_WRITER_PATH),
                            {QStringLiteral("keys"), QStringLiteral("globalwriter%1rc").arg(w),
                             QStringLiteral("g") + id, QString::number(keysEach), QString::number(syncEvery),
                             QStringLiteral("global")});
        processes.push_back(std::move(globalWriter));
    }
    for (const auto &process : processes) {
        QVERIFY(process->waitForFinished(240000));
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
        for (int i = 0; i < keysEach; i += 97) {
            QVERIFY(ownKeys.contains(QStringLiteral("w%1_%2").arg(w).arg(i)));
            QVERIFY(globalKeys.contains(QStringLiteral("wg%1_%2").arg(w).arg(i)));
        }
    }
}

VELTEST_ISOLATED_MAIN(tst_ConcurrentWriters)
#include "tst_concurrentwriters.moc"
