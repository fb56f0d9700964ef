// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Tests of the item base: accessors, group choice and immutability.

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velconfigskeletonitem.h>
#include <velcoreconfigskeleton.h>

#include "veltestutil.h"

#include <QTemporaryDir>
#include <QTest>

// Binds skeleton items to local variables and checks how they choose a group, report their
// attributes and follow immutability. The first two tests need no configuration file. The others
// write small files into one temporary directory, open them as VelConfig objects and call
// readConfig() or writeConfig() on the item. The item holds the variable by reference, so a read
// shows up in the variable, and a write sends out what the test last stored there.
class tst_VelConfigSkeletonItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void freshItem();
    void accessors();
    void explicitGroupWins();
    void invalidGroupFallsBack();
    void immutabilityFollowsReads();

private:
    // Returns the path of the new file, or a null string when it could not be written. The tests
    // share one directory, so each takes file names that no other test uses.
    QString writeConfigFile(const QString &name, const QByteArray &contents);
    QTemporaryDir m_dir;
};

void tst_VelConfigSkeletonItem::initTestCase()
{
    // A failure here makes Qt Test skip the other test functions, which need the directory.
    QVERIFY(m_dir.isValid());
}

QString tst_VelConfigSkeletonItem::writeConfigFile(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir.filePath(name);
    if (!VelTest::writeFile(path, contents))
        return QString();
    return path;
}

void tst_VelConfigSkeletonItem::freshItem()
{
    int value = 0;
    VelCoreConfigSkeleton::ItemInt item(QStringLiteral("G"), QStringLiteral("K"), value, 3);
    QCOMPARE(item.group(), QStringLiteral("G"));
    QCOMPARE(item.key(), QStringLiteral("K"));
    QVERIFY(item.name().isEmpty());
    QVERIFY(item.label().isEmpty());
    QVERIFY(item.toolTip().isEmpty());
    QVERIFY(item.whatsThis().isEmpty());
    QCOMPARE(item.writeFlags(), VelConfigBase::WriteConfigFlags(VelConfigBase::Normal));
    // An item that has not read a configuration yet counts as immutable;
    // immutabilityFollowsReads() shows a read clearing that.
    QVERIFY(item.isImmutable());
    QVERIFY(!item.minValue().isValid());
    QVERIFY(!item.maxValue().isValid());
    QCOMPARE(value, 0); // the variable is not touched by construction
    QCOMPARE(item.getDefault(), QVariant(3));
}

void tst_VelConfigSkeletonItem::accessors()
{
    QString value;
    VelCoreConfigSkeleton::ItemString item(QStringLiteral("G"), QStringLiteral("K"), value);
    item.setGroup(QStringLiteral("H"));
    item.setKey(QStringLiteral("L"));
    item.setName(QStringLiteral("n"));
    item.setLabel(QStringLiteral("label"));
    item.setToolTip(QStringLiteral("tip"));
    item.setWhatsThis(QStringLiteral("help"));
    item.setWriteFlags(VelConfigBase::Notify | VelConfigBase::Global);
    QCOMPARE(item.group(), QStringLiteral("H"));
    QCOMPARE(item.key(), QStringLiteral("L"));
    QCOMPARE(item.name(), QStringLiteral("n"));
    QCOMPARE(item.label(), QStringLiteral("label"));
    QCOMPARE(item.toolTip(), QStringLiteral("tip"));
    QCOMPARE(item.whatsThis(), QStringLiteral("help"));
    QCOMPARE(item.writeFlags(), VelConfigBase::Notify | VelConfigBase::Global);

    // The installed function decides the answer, so false must come back whatever the value is.
    item.setIsDefaultImpl([] { return false; });
    QVERIFY(!item.isDefault());
}

// An explicit group handle on configuration A wins over the configuration
// passed in, even after the group name changes.
void tst_VelConfigSkeletonItem::explicitGroupWins()
{
    // K is 1 in a, 2 in group G of b and 3 in group H of b, so the number read tells which
    // configuration and group were used.
    VelConfig a(writeConfigFile(QStringLiteral("a"), "[G]\nK=1\n"), VelConfig::SimpleConfig);
    VelConfig b(writeConfigFile(QStringLiteral("b"), "[G]\nK=2\n[H]\nK=3\n"), VelConfig::SimpleConfig);
    int value = 0;
    VelCoreConfigSkeleton::ItemInt item(QStringLiteral("G"), QStringLiteral("K"), value, 0);
    item.readConfig(&b);
    QCOMPARE(value, 2);

    item.setGroup(VelConfigGroup(&a, QStringLiteral("G")));
    item.readConfig(&b);
    QCOMPARE(value, 1);
    // A result of 3 would mean that the new name had replaced the handle.
    item.setGroup(QStringLiteral("H"));
    item.readConfig(&b);
    QCOMPARE(value, 1);
    QCOMPARE(item.configGroup(&b).config(), &a);

    value = 7;
    // Writing follows the handle too: the 7 goes to a, and b keeps its 2.
    item.writeConfig(&b);
    QCOMPARE(VelConfigGroup(&a, QStringLiteral("G")).readEntry("K", 0), 7);
    QCOMPARE(VelConfigGroup(&b, QStringLiteral("G")).readEntry("K", 0), 2);
}

void tst_VelConfigSkeletonItem::invalidGroupFallsBack()
{
    VelConfig a(writeConfigFile(QStringLiteral("c"), "[G]\nK=1\n"), VelConfig::SimpleConfig);
    VelConfig b(writeConfigFile(QStringLiteral("d"), "[G]\nK=2\n"), VelConfig::SimpleConfig);
    int value = 0;
    VelCoreConfigSkeleton::ItemInt item(QStringLiteral("G"), QStringLiteral("K"), value, 0);
    item.setGroup(VelConfigGroup(&a, QStringLiteral("G")));
    // A default-constructed handle is invalid and cancels the one set before, so the item goes
    // back to its group name in the configuration passed in and reads 2, not 1.
    item.setGroup(VelConfigGroup());
    item.readConfig(&b);
    QCOMPARE(value, 2);
}

void tst_VelConfigSkeletonItem::immutabilityFollowsReads()
{
    VelConfig locked(writeConfigFile(QStringLiteral("e"), "[G]\nK[$i]=1\n"), VelConfig::SimpleConfig);
    VelConfig open(writeConfigFile(QStringLiteral("f"), "[G]\nK=1\n"), VelConfig::SimpleConfig);
    int value = 0;
    VelCoreConfigSkeleton::ItemInt item(QStringLiteral("G"), QStringLiteral("K"), value, 0);
    // A fresh item is immutable anyway, so the second read matters most: it must clear the state
    // left by the [$i] mark.
    item.readConfig(&locked);
    QVERIFY(item.isImmutable());
    item.readConfig(&open);
    QVERIFY(!item.isImmutable());
}

VELTEST_ISOLATED_MAIN(tst_VelConfigSkeletonItem)

#include "tst_velconfigskeletonitem.moc"
