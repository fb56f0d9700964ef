// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Tests of VelPropertySkeletonItem: a setting held by a QObject property.

#include <velcoreconfigskeleton.h>
#include <velpropertyskeletonitem.h>

#include "veltestutil.h"

#include <QTest>

// Drives a property skeleton item through reading, changing, writing and swapping its default,
// with a dynamic property "level" on a plain QObject as the storage. Values reach the item through
// readConfig() and go back through writeConfig(), while a counter in the notify function shows
// which steps really changed the value. The last test puts the item into a skeleton and checks
// that useDefaults() is silent when value and default agree.
class tst_VelPropertySkeletonItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readWrite();
    void defaults();
    void useDefaultsAtDefaultChangesNothing();
};

void tst_VelPropertySkeletonItem::readWrite()
{
    QObject object;
    object.setProperty("level", 4);
    int notified = 0;
    VelPropertySkeletonItem item(&object, "level", QVariant(1));
    item.setNotifyFunction([&] { ++notified; });
    QVERIFY(!item.isImmutable());
    QVERIFY(item.key().isEmpty());
    // The constructor does not fetch the property; the value stays invalid until readConfig().
    QVERIFY(!item.property().isValid());

    // The value comes from the object, so no configuration is needed. Going from invalid to 4
    // counts as a change and notifies once.
    item.readConfig(nullptr);
    QCOMPARE(item.property(), QVariant(4));
    QCOMPARE(notified, 1);
    QVERIFY(!item.isSaveNeeded());
    item.readConfig(nullptr);
    QCOMPARE(notified, 1);

    item.setProperty(QVariant(9));
    QCOMPARE(notified, 2);
    QVERIFY(item.isSaveNeeded());
    QVERIFY(item.isEqual(QVariant(9)));
    item.setProperty(QVariant(9));
    QCOMPARE(notified, 2);

    // Stores 9 in the object and makes it the saved value, so no save is pending afterwards.
    item.writeConfig(nullptr);
    QCOMPARE(object.property("level"), QVariant(9));
    QVERIFY(!item.isSaveNeeded());
    QVERIFY(!item.isImmutable());
}

void tst_VelPropertySkeletonItem::defaults()
{
    QObject object;
    object.setProperty("level", 4);
    int notified = 0;
    VelPropertySkeletonItem item(&object, "level", QVariant(1));
    item.setNotifyFunction([&] { ++notified; });
    item.readConfig(nullptr);
    QCOMPARE(item.getDefault(), QVariant(1));
    QVERIFY(!item.isDefault());

    item.swapDefault();
    QCOMPARE(item.property(), QVariant(1));
    QCOMPARE(item.getDefault(), QVariant(4));
    // One notification came from readConfig(), the other from the swap.
    QCOMPARE(notified, 2);

    // readDefault restores the constructor's default whatever was swapped.
    item.readDefault(nullptr);
    QCOMPARE(item.property(), QVariant(1));
    // The swap left 4 as the current default, and readDefault() did not alter that, so this moves
    // the value from 1 to 4.
    item.setDefault();
    QCOMPARE(item.property(), QVariant(4));
    item.swapDefault();
    QCOMPARE(item.property(), QVariant(4)); // value equals default: nothing
}

void tst_VelPropertySkeletonItem::useDefaultsAtDefaultChangesNothing()
{
    QObject object;
    object.setProperty("level", 1);
    int notified = 0;
    VelCoreConfigSkeleton skeleton(QStringLiteral("propertyrc"));
    auto *item = new VelPropertySkeletonItem(&object, "level", QVariant(1));
    skeleton.addItem(item, QStringLiteral("level"));
    // Installed after addItem(), so that only a change made by useDefaults() would be counted.
    item->setNotifyFunction([&] { ++notified; });
    QCOMPARE(item->property(), QVariant(1));
    skeleton.useDefaults(true);
    QCOMPARE(notified, 0);
    QCOMPARE(item->property(), QVariant(1));
}

VELTEST_ISOLATED_MAIN(tst_VelPropertySkeletonItem)

#include "tst_velpropertyskeletonitem.moc"
