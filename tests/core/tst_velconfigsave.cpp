// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Committing new contents: symbolic links planted by other users, what
// killed writers leave behind, and the recovery copy of an interrupted
// in-place write.

#include "velconfig.h"
#include "velconfiggroup.h"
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

VELTEST_ISOLATED_MAIN(tst_VelConfigSave)
#include "tst_velconfigsave.moc"
