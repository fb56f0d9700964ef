// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Committing new contents: symbolic links planted by other users, what
// killed writers leave behind, the recovery copy of an interrupted
// in-place write, and contents made while they are written.

#include "velconfig.h"
#include "velconfiggroup.h"
#include "velconfigsave_p.h"
#include "veltestutil.h"

#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

class tst_VelConfigSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void plantedLinks_data();
    void plantedLinks();
    void leftoversRemoved();
    void recoveryCopyStandsForTheFile();
    void contentsMadeWhileWritten_data();
    void contentsMadeWhileWritten();
};

namespace {
constexpr uint nobody = 65534;

QString directoryOnly(const QTemporaryDir &dir, const char *name, mode_t mode)
{
    const QString path = dir.filePath(QLatin1String(name));
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

bool plantLink(const QString &target, const QString &link, uint owner)
{
    const QByteArray native = QFile::encodeName(link);
    return ::symlink(QFile::encodeName(target).constData(), native.constData()) == 0
        && ::lchown(native.constData(), owner, owner) == 0;
}

bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}
} // namespace

void tst_VelConfigSave::initTestCase()
{
    VelTest::isolateHome();
}

void tst_VelConfigSave::plantedLinks_data()
{
    // Which link is planted (the configuration file's or its lock file's),
    // who owns the link, whether its directory is shared (world-writable
    // and sticky, like /tmp) or only the writer's, and whether the write
    // goes through.
    QTest::addColumn<bool>("lockLink");
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("followed");
    QTest::newRow("another user's link in a shared directory") << false << nobody << true << false;
    QTest::newRow("another user's lock file link in a shared directory") << true << nobody << true << false;
    QTest::newRow("the writer's own link in a shared directory") << false << uint(::geteuid()) << true << true;
    QTest::newRow("another user's link in the writer's directory") << false << nobody << false << true;
}

void tst_VelConfigSave::plantedLinks()
{
    QFETCH(bool, lockLink);
    QFETCH(uint, linkOwner);
    QFETCH(bool, shared);
    QFETCH(bool, followed);
    if (::geteuid() != 0)
        QSKIP("needs root to plant a link owned by another user");
    QTemporaryDir dir;
    const QString place = directoryOnly(dir, "place", shared ? 01777 : 0755);
    const QString protectedDir = directoryOnly(dir, "protected", 0700);
    const QString victim = protectedDir + QStringLiteral("/victim");
    const QByteArray victimContents = "[Secret]\nkey=root's\n";
    QVERIFY(VelTest::writeFile(victim, victimContents));

    const QString path = place + QStringLiteral("/apprc");
    if (lockLink) {
        QVERIFY(VelTest::writeFile(path, "[G]\nold=1\n"));
        QVERIFY(plantLink(victim, path + QStringLiteral(".lock"), linkOwner));
    } else {
        QVERIFY(plantLink(victim, path, linkOwner));
    }

    VelConfig config(path, VelConfig::SimpleConfig);
    config.group(QStringLiteral("G")).writeEntry("k", "v");
    if (followed) {
        QVERIFY(config.sync());
        QVERIFY(isLink(path));
        QCOMPARE(VelTest::readFile(victim), "[G]\nk=v\n\n" + victimContents);
        return;
    }
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Refusing to write through the symbolic link")));
    QTest::ignoreMessage(QtWarningMsg, "couldn't lock local file");
    QVERIFY(!config.sync());
    config.markAsClean();
    QCOMPARE(VelTest::readFile(victim), victimContents);
    QVERIFY(isLink(lockLink ? path + QStringLiteral(".lock") : path));
    if (lockLink)
        QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nold=1\n"));
    QCOMPARE(QDir(protectedDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("victim")});
}

void tst_VelConfigSave::leftoversRemoved()
{
    // A writer killed in the middle leaves its temporary save file (and,
    // killed while taking the lock, a lock file under a temporary name).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("apprc"));
    QVERIFY(VelTest::writeFile(path + QStringLiteral(".velsave-AbC123"), "[G]\nhalf"));
    QVERIFY(VelTest::writeFile(path + QStringLiteral(".lock.new-XyZ789"), "123\n"));
    struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    QCOMPARE(::utimes(QFile::encodeName(path + QStringLiteral(".lock.new-XyZ789")).constData(), old), 0);
    // Not leftovers: other files whose names start alike.
    QVERIFY(VelTest::writeFile(path + QStringLiteral(".backup"), "mine"));
    QVERIFY(VelTest::writeFile(path + QStringLiteral(".velsave-mine.txt"), "mine"));
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("otherrc.velsave-AbC123")), "not ours"));

    VelConfig config(path, VelConfig::SimpleConfig);
    config.group(QStringLiteral("G")).writeEntry("k", "v");
    QVERIFY(config.sync());
    QStringList expected{QStringLiteral("apprc"), QStringLiteral("apprc.backup"),
                         QStringLiteral("apprc.velsave-mine.txt"), QStringLiteral("otherrc.velsave-AbC123")};
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void tst_VelConfigSave::recoveryCopyStandsForTheFile()
{
    // An in-place write interrupted half-way: the file is torn, the old
    // contents wait in the recovery copy next to it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("apprc"));
    QVERIFY(VelTest::writeFile(path, "[G]\nk=ne"));
    QVERIFY(VelTest::writeFile(path + QStringLiteral(".velrecover"), "[G]\nk=old\nother=1\n"));
    VelConfig config(path, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("G"));
    QCOMPARE(group.readEntry("k", QString()), QStringLiteral("old"));
    group.writeEntry("added", "1");
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nadded=1\nk=old\nother=1\n"));
    QVERIFY(!QFile::exists(path + QStringLiteral(".velrecover")));
}

// The new contents handed over piece by piece while the temporary file is
// written: the file is replaced as with contents given whole, and a
// producer that fails leaves the old file as it was.
void tst_VelConfigSave::contentsMadeWhileWritten_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<bool>("fails"); // the producer gives up after its pieces
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("expectedSize");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<bool>("exists"); // afterwards

    const QList<QByteArray> two{"[G]\n", "k=v\n"};
    QTest::newRow("pieces") << two << false << 0600 << qint64(8) << true << true;
    QTest::newRow("more than expected") << two << false << 0600 << qint64(1) << true << true;
    QTest::newRow("less than expected") << two << false << 0600 << qint64(1 << 20) << true << true;
    QTest::newRow("one large piece") << QList<QByteArray>{QByteArray(3 << 20, 'x')} << false << 0600 << qint64(10)
                                     << true << true;
    QTest::newRow("producer fails") << two << true << 0600 << qint64(8) << false << true;
    QTest::newRow("empty private file removed") << QList<QByteArray>() << false << 0600 << qint64(8) << true << false;
    QTest::newRow("empty shared file kept") << QList<QByteArray>() << false << 0644 << qint64(8) << true << true;
}

void tst_VelConfigSave::contentsMadeWhileWritten()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, fails);
    QFETCH(int, mode);
    QFETCH(qint64, expectedSize);
    QFETCH(bool, committed);
    QFETCH(bool, exists);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("apprc"));
    const QByteArray old("[Old]\nk=1\n");
    QVERIFY(VelTest::writeFile(path, old));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

    int calls = 0;
    const auto produce = [&](const VelConfigSave::ContentSink &sink) {
        ++calls;
        for (const QByteArray &piece : std::as_const(pieces)) {
            if (!sink(piece))
                return false;
        }
        return !fails;
    };
    if (!committed)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Couldn't write")));
    QCOMPARE(VelConfigSave::commitFile(path, expectedSize, produce), committed);
    QCOMPARE(calls, 1);
    QCOMPARE(QFile::exists(path), exists);
    if (exists)
        QCOMPARE(VelTest::readFile(path), committed ? pieces.join() : old);
    if (exists && committed)
        QCOMPARE(QFileInfo(path).size(), qint64(pieces.join().size())); // nothing reserved is left over
    // No temporary file is left behind.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, exists ? QStringList{QStringLiteral("apprc")} : QStringList());
}

VELTEST_ISOLATED_MAIN(tst_VelConfigSave)
#include "tst_velconfigsave.moc"
