// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The lock file of a configuration: its mode, lock files left by power
// losses and dead processes, and holders that stopped.

#include "velconfig.h"
#include "velconfiggroup.h"
#include "velconfigini_p.h"
#include "velconfiglock_p.h"
#include "veltestutil.h"

#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

class tst_VelConfigLockFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void createdOwnerOnly();
    void staleLockFileTakenOver_data();
    void staleLockFileTakenOver();
    void youngEmptyLockFileWaitedFor();
    void stoppedHolderNamed();
    void uncreatableLockFileFailsAtOnce();
    void heldAgainstQLockFile();
    void threadsOfOneProcessExcluded();

private:
    QTemporaryDir m_dir;
};

namespace {
// Sets the file's modification time ageSeconds into the past.
bool age(const QString &path, int ageSeconds)
{
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= ageSeconds;
    times[1] = times[0];
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

// The id of a process that has ended.
qint64 deadPid()
{
    QProcess process;
    process.start(QStringLiteral("true"));
    process.waitForFinished();
    return process.processId() > 0 ? process.processId() : 999999;
}
} // namespace

void tst_VelConfigLockFile::initTestCase()
{
    VelTest::isolateHome();
    QVERIFY(m_dir.isValid());
}

void tst_VelConfigLockFile::cleanup()
{
    VelConfigIniBackend::setLockTimeout(60000);
}

void tst_VelConfigLockFile::createdOwnerOnly()
{
    const mode_t oldMask = ::umask(0);
    const auto restore = qScopeGuard([&] { ::umask(oldMask); });
    VelConfigIniBackend backend;
    backend.setFilePath(m_dir.filePath(QStringLiteral("moderc")));
    QVERIFY(backend.lock());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(backend.lockFilePath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    backend.unlock();
    QVERIFY(!QFile::exists(backend.lockFilePath()));
}

void tst_VelConfigLockFile::staleLockFileTakenOver_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("ageSeconds");
    QTest::newRow("empty, left by a power loss") << QByteArray() << 5;
    QTest::newRow("garbage") << QByteArray("\x01\x02garbage\n") << 5;
    QTest::newRow("naming a dead process")
        << (QByteArray::number(deadPid()) + "\nwriter\n" + QSysInfo::machineHostName().toUtf8() + "\n") << 0;
    QTest::newRow("naming a dead process, old")
        << (QByteArray::number(deadPid()) + "\nwriter\n" + QSysInfo::machineHostName().toUtf8() + "\n") << 3600;
}

void tst_VelConfigLockFile::staleLockFileTakenOver()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, ageSeconds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stalerc"));
    const QString lockPath = path + QStringLiteral(".lock");
    QVERIFY(VelTest::writeFile(lockPath, contents));
    QVERIFY(age(lockPath, ageSeconds));

    // Far below the wait of a lock file facility that only trusts its age.
    VelConfigIniBackend::setLockTimeout(500);
    VelConfig config(path, VelConfig::SimpleConfig);
    config.group(QStringLiteral("G")).writeEntry("k", "v");
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nk=v\n"));
    QVERIFY(!QFile::exists(lockPath));
}

void tst_VelConfigLockFile::youngEmptyLockFileWaitedFor()
{
    // An empty lock file of this moment may belong to a writer that has not
    // written its name yet: it is left alone for a moment, then taken over.
    const QString path = m_dir.filePath(QStringLiteral("youngrc"));
    const QString lockPath = path + QStringLiteral(".lock");
    QVERIFY(VelTest::writeFile(lockPath, QByteArray()));
    VelConfigIniBackend::setLockTimeout(200);
    VelConfigIniBackend backend;
    backend.setFilePath(path);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty or unreadable")));
    QVERIFY(!backend.lock());
    QVERIFY(QFile::exists(lockPath));
    VelConfigIniBackend::setLockTimeout(10000);
    QVERIFY(backend.lock());
    backend.unlock();
}

void tst_VelConfigLockFile::stoppedHolderNamed()
{
    const QString path = m_dir.filePath(QStringLiteral("stoppedrc"));
    const pid_t holder = ::fork();
    QVERIFY(holder >= 0);
    if (holder == 0) {
        VelConfigLockFile lock(path + QStringLiteral(".lock"));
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

    VelConfigLockFile lock(path + QStringLiteral(".lock"));
    QVERIFY(!lock.tryLock(300));
    QVERIFY2(lock.holder().startsWith(QStringLiteral("process %1 (").arg(holder)), qPrintable(lock.holder()));

    VelConfigIniBackend::setLockTimeout(300);
    VelConfig config(path, VelConfig::SimpleConfig);
    config.group(QStringLiteral("G")).writeEntry("k", "v");
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Gave up waiting for the lock file .* after 300 ms; it is "
                                                           "held by process %1 ")
                                                .arg(holder)));
    QTest::ignoreMessage(QtWarningMsg, "couldn't lock local file");
    QVERIFY(!config.sync());
    QVERIFY(config.isDirty());
    config.markAsClean();
}

void tst_VelConfigLockFile::uncreatableLockFileFailsAtOnce()
{
    // A lock file that cannot be created is no lock somebody holds: the
    // failure says so instead of claiming a wait that never happened.
    // A regular file where the directory should be: not even root can
    // make the lock file there.
    const QString notADirectory = m_dir.filePath(QStringLiteral("plainfile"));
    QFile plain(notADirectory);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = notADirectory + QStringLiteral("/dirrc");
    VelConfigLockFile lock(path + QStringLiteral(".lock"));
    QVERIFY(!lock.tryLock(60000));
    QVERIFY(!lock.timedOut());
    QVERIFY(!lock.failure().isEmpty());

    VelConfigLockFile held(m_dir.filePath(QStringLiteral("heldrc.lock")));
    QVERIFY(held.tryLock(0));
    VelConfigLockFile waiter(m_dir.filePath(QStringLiteral("heldrc.lock")));
    QVERIFY(!waiter.tryLock(50));
    QVERIFY(waiter.timedOut());
    held.unlock();
}

void tst_VelConfigLockFile::heldAgainstQLockFile()
{
    // Writers that lock with QLockFile and writers using this class keep
    // each other out, in both directions.
    const QString lockPath = m_dir.filePath(QStringLiteral("mixedrc.lock"));
    VelConfigLockFile ours(lockPath);
    QVERIFY(ours.tryLock(0));
    QLockFile theirs(lockPath);
    QVERIFY(!theirs.tryLock(100));
    ours.unlock();
    QVERIFY(theirs.tryLock(1000));
    QVERIFY(!ours.tryLock(100));
    QVERIFY(ours.holder().startsWith(QStringLiteral("process %1 ").arg(QCoreApplication::applicationPid())));
    theirs.unlock();
    QVERIFY(ours.tryLock(1000));
    ours.unlock();
}

void tst_VelConfigLockFile::threadsOfOneProcessExcluded()
{
    const QString lockPath = m_dir.filePath(QStringLiteral("threadsrc.lock"));
    VelConfigLockFile first(lockPath);
    VelConfigLockFile second(lockPath);
    QVERIFY(first.tryLock(0));
    QVERIFY(!second.tryLock(100));
    std::atomic<bool> locked{false};
    QThread *waiter = QThread::create([&] { locked = second.tryLock(10000); });
    waiter->start();
    QThread::msleep(50);
    QVERIFY(!locked);
    first.unlock();
    QVERIFY(waiter->wait(10000));
    delete waiter;
    QVERIFY(locked);
    QVERIFY(!first.tryLock(0));
    second.unlock();
}

VELTEST_ISOLATED_MAIN(tst_VelConfigLockFile)
#include "tst_velconfiglockfile.moc"
