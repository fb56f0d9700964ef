// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Full and failing disks: sync() fails with a warning, the old file stays as
// it was, the changes stay pending, and a later sync() writes all of them.

#include "otheruser.h"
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

// Makes writes run out of room in two ways, on a filled 512 KiB tmpfs and under a file size limit,
// each tried from this process and from a separate writer program. The in-process cases hand
// checkFailedThenRetried() a callback that makes room again, and it runs between the failing and
// the succeeding sync() of one VelConfig object; the writer cases start the program twice instead.
// Order matters: the old file has to be written, and handed to its owner, before the space is
// taken away. Cases that need a mount or another user are skipped where the system does not permit
// them.
class tst_FullDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fullFilesystem_data();
    void fullFilesystem();
    void fullFilesystemUnprivilegedWriter();
    void fileSizeLimit();
    void fileSizeLimitInWriterProcess_data();
    void fileSizeLimitInWriterProcess();

private:
    void checkFailedThenRetried(const QString &path, const std::function<void()> &freeSpace);
    bool mountSmallFilesystem(const QString &mountPoint, const char *size);
    void fillFilesystem(const QString &mountPoint);
};

void tst_FullDisk::initTestCase()
{
    VelTest::isolateHome();
}

namespace {
// A file of about 1 KiB: 100 keys in [Old] that no failed write may lose.
QByteArray oldContents()
{
    // 37 bytes up to and including [Old], then 10 lines of 6 bytes and 90 of 8, so 817 in all.
    // That is below the 2048 used in fileSizeLimitInWriterProcess(), where the new value has to be
    // what goes over the limit.
    QByteArray contents = "[General]\nKeep=kept\nSmall=old\n\n[Old]\n";
    for (int i = 0; i < 100; ++i)
        contents += "k" + QByteArray::number(i) + "=v" + QByteArray::number(i) + "\n";
    return contents;
}

// Opens the file anew, so it sees what is on disk and not the pending state of another VelConfig.
// The count catches lost or extra keys, and k99, the last line of oldContents(), catches a cut-off
// tail.
void checkOldEntries(const QString &path)
{
    VelConfig config(path, VelConfig::SimpleConfig);
    const VelConfigGroup old = config.group(QStringLiteral("Old"));
    QCOMPARE(old.keyList().size(), 100);
    QCOMPARE(old.readEntry("k99", QString()), QStringLiteral("v99"));
}

// Returns the writer's own exit code, or -1 when it could not start, ran for more than 60 seconds
// or was ended by a signal. Callers compare with 1 for a refused write, so a killed writer cannot
// pass for one.
int runWriter(const QStringList &arguments)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(RELIABILITY_WRITER_PATH), arguments);
    if (!writer.waitForFinished(60000) || writer.exitStatus() != QProcess::NormalExit)
        return -1;
    return writer.exitCode();
}
} // namespace

// Returns false when mount cannot be started as well as when it refuses, since QProcess::execute()
// gives a negative number for a program that does not start. Callers skip the test then.
bool tst_FullDisk::mountSmallFilesystem(const QString &mountPoint, const char *size)
{
    QDir().mkpath(mountPoint);
    return QProcess::execute(QStringLiteral("mount"),
                             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                              QStringLiteral("size=") + QLatin1String(size), QStringLiteral("tmpfs"), mountPoint})
        == 0;
}

// Fills the filesystem, keeping a little room back so the lock file still
// fits: the new contents are what must run out of space.
void tst_FullDisk::fillFilesystem(const QString &mountPoint)
{
    const QString reserve = mountPoint + QStringLiteral("/reserve");
    QVERIFY(VelTest::writeFile(reserve, QByteArray(32 * 1024, 'r')));
    QFile fill(mountPoint + QStringLiteral("/filler"));
    QVERIFY(fill.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    // write() may just fill QFile's buffer, so each block is flushed to learn at once whether it
    // fitted.
    while (fill.write(block) == block.size() && fill.flush()) { }
    // Leaves about 32 KiB free, far less than the 300 KiB that the tests then try to write.
    QVERIFY(QFile::remove(reserve));
}

// Needs a non-empty file with Keep=kept in [General], and a state in which 300 KiB no longer fit;
// freeSpace has to lift that state. No entry is set again before the second sync(), so the new
// values in the reread file come from the changes kept pending.
void tst_FullDisk::checkFailedThenRetried(const QString &path, const std::function<void()> &freeSpace)
{
    const QByteArray before = VelTest::readFile(path);
    QVERIFY(!before.isEmpty());
    VelConfig config(path, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("General"));
    // More than the 32 KiB left by fillFilesystem() and the 64 KiB of fileSizeLimit(), yet it fits
    // into 512 KiB once the filler is gone.
    group.writeEntry("Big", QString(300 * 1024, QLatin1Char('b')));
    group.writeEntry("Small", QStringLiteral("changed"));
    config.group(QStringLiteral("Other")).writeEntry("New", 42);

    // Has to come before sync(): it announces the warning, and the test fails if none arrives. The
    // pattern admits a failure at either step, creating the new file or writing it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Couldn't (write|create a new file)")));
    QVERIFY(!config.sync());
    QCOMPARE(VelTest::readFile(path), before);
    QVERIFY(config.isDirty());
    QCOMPARE(group.readEntry("Small", QString()), QStringLiteral("changed"));

    freeSpace();
    QVERIFY(config.sync());
    // A second object reads from the disk, while config could answer from memory.
    VelConfig reread(path, VelConfig::SimpleConfig);
    QCOMPARE(reread.group(QStringLiteral("General")).readEntry("Big", QString()).size(), 300 * 1024);
    QCOMPARE(reread.group(QStringLiteral("General")).readEntry("Small", QString()), QStringLiteral("changed"));
    QCOMPARE(reread.group(QStringLiteral("General")).readEntry("Keep", QString()), QStringLiteral("kept"));
    QCOMPARE(reread.group(QStringLiteral("Other")).readEntry("New", 0), 42);
}

void tst_FullDisk::fullFilesystem_data()
{
    QTest::addColumn<bool>("otherUsers");
    QTest::newRow("own-file") << false;
    QTest::newRow("other-users-file") << true;
}

void tst_FullDisk::fullFilesystem()
{
    QFETCH(bool, otherUsers);
    if (otherUsers && !OtherUser::canHandOver())
        QSKIP("needs root to hand the file to another user");
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    if (!mountSmallFilesystem(mountPoint, "512k"))
        QSKIP("mounting a small tmpfs needs root; the file size limit case covers the failing write");
    // Declared after dir and so run before its destructor: the mount has to be gone when
    // QTemporaryDir removes the directory beneath it.
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint}); });

    const QString path = mountPoint + QStringLiteral("/apprc");
    QVERIFY(VelTest::writeFile(path, oldContents()));
    if (otherUsers)
        QVERIFY(OtherUser::handOver(path, OtherUser::nobody, 0640));
    // Compared again after the retry, since putting a new file in place of the old one could
    // change its owner or mode.
    const OtherUser::Owner owner = OtherUser::ownerOf(path);
    fillFilesystem(mountPoint);
    checkFailedThenRetried(path, [&] { QVERIFY(QFile::remove(mountPoint + QStringLiteral("/filler"))); });
    checkOldEntries(path);
    QVERIFY(OtherUser::ownerOf(path) == owner);
    // Neither the filler nor a lock or temporary file may be left, hidden ones included.
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("apprc")});
}

void tst_FullDisk::fullFilesystemUnprivilegedWriter()
{
    // A user who may write somebody else's file, but not give a new file
    // to its owner, rewrites it in place: a full disk must still leave the
    // old contents whole.
    if (!OtherUser::canHandOver())
        QSKIP("needs root to hand the file to another user");
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    if (!mountSmallFilesystem(mountPoint, "512k"))
        QSKIP("mounting a small tmpfs is not allowed here");
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint}); });
    // The writer runs as another user and has to be able to create files here, such as a lock
    // file.
    QVERIFY(::chmod(QFile::encodeName(mountPoint).constData(), 0777) == 0);
    if (!OtherUser::makeShared(dir))
        QSKIP("the temporary directory is out of the other user's reach");

    const QString path = mountPoint + QStringLiteral("/apprc");
    QVERIFY(VelTest::writeFile(path, oldContents()));
    QVERIFY(OtherUser::handOver(path, 0, 0666));
    fillFilesystem(mountPoint);
    const QStringList asNobody{QStringLiteral("--uid"), QString::number(OtherUser::nobody)};
    const QStringList bigWrite{QStringLiteral("set"), path, QStringLiteral("General"), QStringLiteral("Big"),
                               QString::number(300 * 1024)};
    QCOMPARE(runWriter(asNobody + bigWrite), 1);
    QCOMPARE(VelTest::readFile(path), oldContents());
    // The filler is still there, hence the name filter, which would still catch a leftover such as
    // apprc.lock.
    QCOMPARE(QDir(mountPoint).entryList({QStringLiteral("apprc*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("apprc")});

    QVERIFY(QFile::remove(mountPoint + QStringLiteral("/filler")));
    QCOMPARE(runWriter(asNobody + bigWrite), 0);
    checkOldEntries(path);
    QCOMPARE(
        VelConfig(path, VelConfig::SimpleConfig).group(QStringLiteral("General")).readEntry("Big", QString()).size(),
        300 * 1024);
    QVERIFY((OtherUser::ownerOf(path) == OtherUser::Owner{0, 0, 0666}));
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
    // The hard limit stays as it is, so a process without privileges can raise the soft one again.
    limited.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Covers an early return from a failed check, after which later test functions would still run
    // under the 64 KiB limit.
    const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &original); });
    checkFailedThenRetried(path, [&] { QCOMPARE(setrlimit(RLIMIT_FSIZE, &original), 0); });
}

void tst_FullDisk::fileSizeLimitInWriterProcess_data()
{
    OtherUser::addOwnerRows();
}

void tst_FullDisk::fileSizeLimitInWriterProcess()
{
    // The file size limit with its default action: the kernel ends a
    // process that writes past it. The write must fail before that, with
    // the file whole.
    QFETCH(int, owner);
    QFETCH(bool, unprivilegedWriter);
    // A negative owner leaves the file with the user who runs the test, which needs no special
    // rights.
    if (owner >= 0 && !OtherUser::canHandOver())
        QSKIP("needs root to hand the file to another user");
    QTemporaryDir dir;
    if (unprivilegedWriter && !OtherUser::makeShared(dir))
        QSKIP("the temporary directory is out of the other user's reach");
    const QString path = dir.filePath(QStringLiteral("apprc"));
    QVERIFY(VelTest::writeFile(path, oldContents()));
    if (owner >= 0)
        QVERIFY(OtherUser::handOver(path, uint(owner), 0666));
    const OtherUser::Owner before = OtherUser::ownerOf(path);

    QStringList writer;
    if (unprivilegedWriter)
        writer << QStringLiteral("--uid") << QString::number(OtherUser::nobody);
    const QStringList bigWrite{QStringLiteral("set"), path, QStringLiteral("G"), QStringLiteral("big"),
                               QStringLiteral("3000")};
    // The old 817 bytes are below 2048 and the 3000 new characters above it, so this run has to be
    // refused. The run further down repeats it without --fsize and succeeds.
    QCOMPARE(runWriter(writer + QStringList{QStringLiteral("--fsize"), QStringLiteral("2048")} + bigWrite), 1);
    QCOMPARE(VelTest::readFile(path), oldContents());
    QVERIFY(OtherUser::ownerOf(path) == before);

    QCOMPARE(runWriter(writer + bigWrite), 0);
    checkOldEntries(path);
    QCOMPARE(VelConfig(path, VelConfig::SimpleConfig).group(QStringLiteral("G")).readEntry("big", QString()).size(),
             3000);
    QVERIFY(OtherUser::ownerOf(path) == before);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("apprc*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("apprc")});
}

VELTEST_ISOLATED_MAIN(tst_FullDisk)
#include "tst_fulldisk.moc"
