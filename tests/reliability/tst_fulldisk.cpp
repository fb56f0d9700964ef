// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Full and failing disks: sync() fails with a warning, the old file stays as
// it was, the changes stay pending, and a later sync() writes all of them.

#include "veltestutil.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <QScopeGuard>

#include <csignal>
#include <functional>
#include <sys/resource.h>

class tst_FullDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fullFilesystem();
    void fileSizeLimit();

private:
    void checkFailedThenRetried(const QString &path, const std::function<void()> &freeSpace);
};

void tst_FullDisk::initTestCase()
{
    VelTest::isolateHome();
}

void tst_FullDisk::checkFailedThenRetried(const QString &path, const std::function<void()> &freeSpace)
{
    const QByteArray before = VelTest::readFile(path);
    QVERIFY(!before.isEmpty());
    VelConfig config(path, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("General"));
    group.writeEntry("Big", QString(300 * 1024, QLatin1Char('b')));
    group.writeEntry("Small", QStringLiteral("changed"));
    config.group(QStringLiteral("Other")).writeEntry("New", 42);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Couldn't (write|create a new file)")));
    QVERIFY(!config.sync());
    QCOMPARE(VelTest::readFile(path), before);
    QVERIFY(config.isDirty());
    QCOMPARE(group.readEntry("Small", QString()), QStringLiteral("changed"));

    freeSpace();
    QVERIFY(config.sync());
    VelConfig reread(path, VelConfig::SimpleConfig);
    QCOMPARE(reread.group(QStringLiteral("General")).readEntry("Big", QString()).size(), 300 * 1024);
    QCOMPARE(reread.group(QStringLiteral("General")).readEntry("Small", QString()), QStringLiteral("changed"));
    QCOMPARE(reread.group(QStringLiteral("General")).readEntry("Keep", QString()), QStringLiteral("kept"));
    QCOMPARE(reread.group(QStringLiteral("Other")).readEntry("New", 0), 42);
}

void tst_FullDisk::fullFilesystem()
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    QDir().mkpath(mountPoint);
    const int mounted = QProcess::execute(QStringLiteral("mount"),
                                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                           QStringLiteral("size=512k"), QStringLiteral("tmpfs"), mountPoint});
    if (mounted != 0)
        QSKIP("mounting a small tmpfs needs root; the file size limit case covers the failing write");
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint}); });

    const QString path = mountPoint + QStringLiteral("/apprc");
    QVERIFY(VelTest::writeFile(path, "[General]\nKeep=kept\nSmall=old\n"));
    // Fill the rest of the filesystem, but keep a little room back so the
    // lock file still fits: the save file is what must run out of space.
    const QString reserve = mountPoint + QStringLiteral("/reserve");
    QVERIFY(VelTest::writeFile(reserve, QByteArray(32 * 1024, 'r')));
    const QString filler = mountPoint + QStringLiteral("/filler");
    {
        QFile fill(filler);
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (fill.write(block) == block.size() && fill.flush()) { }
    }
    QVERIFY(QFile::remove(reserve));
    checkFailedThenRetried(path, [&] { QVERIFY(QFile::remove(filler)); });
}

void tst_FullDisk::fileSizeLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("apprc"));
    QVERIFY(VelTest::writeFile(path, "[General]\nKeep=kept\nSmall=old\n"));

    // Writes past the limit fail with EFBIG, as on a full disk; the signal
    // that would otherwise end the process is ignored.
    struct rlimit original;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = original;
    limited.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &original); });
    checkFailedThenRetried(path, [&] { QCOMPARE(setrlimit(RLIMIT_FSIZE, &original), 0); });
}

VELTEST_ISOLATED_MAIN(tst_FullDisk)
#include "tst_fulldisk.moc"
