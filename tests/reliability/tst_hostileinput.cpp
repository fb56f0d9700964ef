// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Files no one would write by hand: the reader neither crashes nor hangs, and
// memory grows with the input, not faster.

#include "veltestutil.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>

namespace {

QByteArray manyGroups(int count)
{
    QByteArray data;
    data.reserve(count * 16);
    for (int i = 0; i < count; ++i)
        data += "[g" + QByteArray::number(i) + "]\nk=v\n";
    return data;
}

} // namespace

class tst_HostileInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void noCrash_data();
    void noCrash();
    void notARegularFile_data();
    void notARegularFile();
    void memoryGrowsLinearly();

private:
    QTemporaryDir m_dir;
};

void tst_HostileInput::initTestCase()
{
    VelTest::isolateHome();
    QVERIFY(m_dir.isValid());
    // The reader warns about each bad line; thousands of warnings would only
    // slow the run down.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.config.core.warning=false"));
}

void tst_HostileInput::noCrash_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("expectedLength");

    QTest::newRow("megabyte-line") << "[G]\nk=" + QByteArray(4 * 1024 * 1024, 'v') + '\n'
                                   << "G" << QByteArray("k") << 4 * 1024 * 1024;
    QTest::newRow("megabyte-key") << "[G]\n" + QByteArray(2 * 1024 * 1024, 'k') + "=1\nk=ok\n"
                                  << "G" << QByteArray("k") << 2;
    QTest::newRow("million-groups") << manyGroups(1000000) << "g999999" << QByteArray("k") << 1;
    QByteArray deep = "[";
    for (int i = 0; i < 100000; ++i)
        deep += "a][";
    deep += "end]\nk=deep\n";
    QTest::newRow("deep-nesting") << deep << "a" << QByteArray("none") << -1;
    static const char withNuls[] = "[G]\nk=a\0b\nn\0ul=1\n\0\0\0\nafter=ok\n";
    QTest::newRow("nul-bytes") << QByteArray(withNuls, sizeof(withNuls) - 1) << "G" << QByteArray("after") << 2;
    QTest::newRow("invalid-utf8") << QByteArray("[G\xff\xfe]\nk\xc3=\xc3\x28\xa0\xa1\n[G]\nk=fine\n") << "G"
                                  << QByteArray("k") << 4;
    QByteArray noise(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(1);
    for (char &c : noise)
        c = char(random.bounded(256));
    QTest::newRow("random-bytes") << noise << "G" << QByteArray("k") << -1;
    QTest::newRow("only-brackets") << QByteArray(100000, '[') << "G" << QByteArray("k") << -1;
    QTest::newRow("escapes-at-end") << QByteArray("[G]\nk=\\x4\nj=\\\nl=\\x\n") << "G" << QByteArray("none") << -1;
}

void tst_HostileInput::noCrash()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, group);
    QFETCH(QByteArray, key);
    QFETCH(int, expectedLength);
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".ini"));
    QVERIFY(VelTest::writeFile(path, contents));
    VelConfig config(path, VelConfig::SimpleConfig);
    const QString value = config.group(group).readEntry(key.constData(), QString());
    if (expectedLength >= 0)
        QCOMPARE(value.size(), expectedLength);
    // Whatever was read can be written back and read again.
    config.group(QStringLiteral("Written")).writeEntry("after", true);
    QVERIFY(config.sync());
    VelConfig again(path, VelConfig::SimpleConfig);
    QVERIFY(again.group(QStringLiteral("Written")).readEntry("after", false));
}

void tst_HostileInput::notARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory") << "directory";
    QTest::newRow("fifo") << "fifo";
}

void tst_HostileInput::notARegularFile()
{
    QFETCH(QString, kind);
    const QString path = m_dir.filePath(QStringLiteral("special-") + kind);
    if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(path));
    else
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // A FIFO nobody writes to would block an open() for reading forever.
    VelConfig config(path, VelConfig::SimpleConfig);
    QCOMPARE(config.groupList(), QStringList());
    QVERIFY(config.accessMode() != VelConfigBase::ReadWrite || kind == QLatin1String("fifo"));
}

void tst_HostileInput::memoryGrowsLinearly()
{
    const QString small = m_dir.filePath(QStringLiteral("small.ini"));
    const QString large = m_dir.filePath(QStringLiteral("large.ini"));
    QVERIFY(VelTest::writeFile(small, manyGroups(100000)));
    QVERIFY(VelTest::writeFile(large, manyGroups(400000)));
    // Each file is opened in a fresh process, so memory freed by earlier
    // cases cannot hide the growth.
    const auto growth = [](const QString &file) {
        QProcess reader;
        reader.start(QStringLiteral(RELIABILITY_WRITER_PATH), {QStringLiteral("measure"), file});
        if (!reader.waitForFinished(120000) || reader.exitCode() != 0)
            return -1L;
        return reader.readAllStandardOutput().trimmed().toLong();
    };
    const long smallDelta = growth(small);
    const long largeDelta = growth(large);
    QVERIFY(smallDelta > 0);
    QVERIFY(largeDelta > 0);
    qInfo("resident growth: %ld kB for 100000 groups, %ld kB for 400000 groups", smallDelta, largeDelta);
    // Four times the input may take at most about four times the memory
    // (with room for allocator noise), never a quadratic amount.
    QVERIFY(largeDelta < smallDelta * 6 + 4096);
}

VELTEST_ISOLATED_MAIN(tst_HostileInput)
#include "tst_hostileinput.moc"
