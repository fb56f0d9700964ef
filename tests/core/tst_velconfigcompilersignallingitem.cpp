// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Tests of VelConfigCompilerSignallingItem: change notification around a
// wrapped item.

#include <velconfigcompilersignallingitem.h>
#include <velconfiggroup.h>
#include <velcoreconfigskeleton.h>

#include "veltestutil.h"

#include <QStandardPaths>
#include <QTest>

namespace {
// Records the user data of each notification in arrival order, so a test can check how many came
// and what they carried.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<quint64> calls;

public Q_SLOTS:
    void changed(quint64 userData) { calls.append(userData); }
};

// An int item that reports its own destruction through a caller's bool, which must outlive it.
// This is how a test sees that the wrapper has deleted the item it was given.
class TrackedInt : public VelCoreConfigSkeleton::ItemInt
{
public:
    TrackedInt(const QString &group, const QString &key, int &reference, int defaultValue, bool *deleted)
        : ItemInt(group, key, reference, defaultValue),
          m_deleted(deleted)
    { }
    ~TrackedInt() override { *m_deleted = true; }

private:
    bool *m_deleted;
};

// The cast turns the slot's member pointer into the wrapper's own function type, so the object
// passed along with it has to be a Receiver.
const auto notifyChanged = static_cast<VelConfigCompilerSignallingItem::NotifyFunction>(&Receiver::changed);

} // namespace

// Checks that the wrapper passes calls on to the wrapped item, and that its receiver is called
// only when the value really changes.
class tst_VelConfigCompilerSignallingItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forwarding();
    void loadNotifiesOnChange();
    void setPropertyAndDefaults();
    void baseWriteFlagsReachWrappedItem();
};

void tst_VelConfigCompilerSignallingItem::forwarding()
{
    Receiver receiver;
    int value = 0;
    bool deleted = false;
    auto *wrapped = new TrackedInt(QStringLiteral("G"), QStringLiteral("K"), value, 3, &deleted);
    // Only a minimum is set: the wrapper must pass it on and still report the absent maximum as an
    // invalid QVariant.
    wrapped->setMinValue(1);
    {
        // The inner block ends the wrapper's life before the test does. Its destructor deletes the
        // wrapped item, so the item is created with new and must not be used after the block.
        VelConfigCompilerSignallingItem item(wrapped, &receiver, notifyChanged, 42);
        QCOMPARE(item.group(), QStringLiteral("G"));
        QCOMPARE(item.key(), QStringLiteral("K"));
        QCOMPARE(item.minValue(), QVariant(1));
        QVERIFY(!item.maxValue().isValid());
        QCOMPARE(item.getDefault(), QVariant(3));
        item.setWriteFlags(VelConfigBase::Global | VelConfigBase::Persistent);
        QCOMPARE(wrapped->writeFlags(), VelConfigBase::Global | VelConfigBase::Persistent);
        QCOMPARE(item.writeFlags(), VelConfigBase::Global | VelConfigBase::Persistent);
    }
    QVERIFY(deleted);
    // Reading attributes, setting write flags and destroying the wrapper are not value changes, so
    // nothing may have been sent.
    QVERIFY(receiver.calls.isEmpty());
}

void tst_VelConfigCompilerSignallingItem::loadNotifiesOnChange()
{
    const QString name = QStringLiteral("signallingrc");
    // The file has to exist before the skeleton reads it. Stored and held value are both 5 while
    // the default is 1, so falling back to the default would show as a change.
    QVERIFY(VelTest::writeFile(VelTest::userConfigDir() + QLatin1Char('/') + name, "[G]\nK=5\n"));
    Receiver receiver;
    int value = 5;
    VelCoreConfigSkeleton skeleton(name);
    auto *wrapped = new VelCoreConfigSkeleton::ItemInt(QStringLiteral("G"), QStringLiteral("K"), value, 1);
    auto *item = new VelConfigCompilerSignallingItem(wrapped, &receiver, notifyChanged, 7);
    skeleton.addItem(item, QStringLiteral("K"));
    QCOMPARE(value, 5);
    QVERIFY(!item->isImmutable());
    // Drops whatever adding the item recorded, so the counts below start with the first load().
    receiver.calls.clear();

    skeleton.load(); // 5 stored, 5 held: no change
    QVERIFY(receiver.calls.isEmpty());

    // Changes the file behind the skeleton. The next load() must go back to disk, find 8 where 5
    // is held, and send one call with the user data 7.
    QVERIFY(VelTest::writeFile(VelTest::userConfigDir() + QLatin1Char('/') + name, "[G]\nK=8\n"));
    skeleton.load();
    QCOMPARE(value, 8);
    QCOMPARE(receiver.calls, QList<quint64>{7});
    // 8 is now both stored and held, so the count stays at 1.
    skeleton.load();
    QCOMPARE(receiver.calls.size(), 1);
}

void tst_VelConfigCompilerSignallingItem::setPropertyAndDefaults()
{
    Receiver receiver;
    int value = 3;
    auto *wrapped = new VelCoreConfigSkeleton::ItemInt(QStringLiteral("G"), QStringLiteral("K"), value, 3);
    VelConfigCompilerSignallingItem item(wrapped, &receiver, notifyChanged, 1);

    // Value and default are both 3 here, so neither setting 3 nor swapping changes anything.
    item.setProperty(3);
    QVERIFY(receiver.calls.isEmpty());
    item.swapDefault(); // value equals default
    QVERIFY(receiver.calls.isEmpty());
    item.setProperty(4);
    QCOMPARE(value, 4);
    QCOMPARE(receiver.calls.size(), 1);
    // Swapping exchanges value and default: 4 and 3 become 3 and 4, then the next swap brings 4
    // and 3 back. Both change the value, which gives calls 2 and 3.
    item.swapDefault();
    QCOMPARE(value, 3);
    QCOMPARE(receiver.calls.size(), 2);
    item.swapDefault();
    QCOMPARE(receiver.calls.size(), 3);
    // Goes from 4 back to 3, which is call 4. Repeating it finds 3 already in place and sends
    // nothing.
    item.setDefault();
    QCOMPARE(value, 3);
    QCOMPARE(receiver.calls.size(), 4);
    item.setDefault();
    QCOMPARE(receiver.calls.size(), 4);
    QVERIFY(item.isDefault());
    QVERIFY(item.isEqual(3));
    QCOMPARE(item.property(), QVariant(3));
}

// Flags set through the base class, as a generic caller does, reach the
// wrapped item's writes; the wrapper's own setter called later wins again.
void tst_VelConfigCompilerSignallingItem::baseWriteFlagsReachWrappedItem()
{
    const QString name = QStringLiteral("signalflagsrc");
    Receiver receiver;
    int value = 0;
    VelCoreConfigSkeleton skeleton(name);
    auto *wrapped = new VelCoreConfigSkeleton::ItemInt(QStringLiteral("G"), QStringLiteral("K"), value, 1);
    auto *item = new VelConfigCompilerSignallingItem(wrapped, &receiver, notifyChanged, 1);
    skeleton.addItem(item, QStringLiteral("K"));

    const QString globals = VelTest::userConfigDir() + QStringLiteral("/orvoglobals");
    const QString own = VelTest::userConfigDir() + QLatin1Char('/') + name;

    // The static type matters: the flag functions reached through this pointer work on the base
    // class's flags, while those called on item work on the wrapped item's. The checks below rely
    // on the two being separate.
    VelConfigSkeletonItem *base = item;
    base->setWriteFlags(VelConfigBase::Global | VelConfigBase::Persistent);
    // The variable is changed directly so that save() has something to write. The Global flag must
    // send it to the shared file and leave the skeleton's own file without it.
    value = 11;
    QVERIFY(skeleton.save());
    QVERIFY(VelTest::readFile(globals).contains("K=11\n"));
    QVERIFY(!VelTest::readFile(own).contains("K=11"));
    // The base flags served for the write only; the item's own flags still read as Normal after
    // the save.
    QCOMPARE(item->writeFlags(), VelConfigBase::WriteConfigFlags(VelConfigBase::Normal));

    base->setWriteFlags(VelConfigBase::Normal);
    value = 12;
    QVERIFY(skeleton.save());
    QVERIFY(VelTest::readFile(own).contains("K=12\n"));

    // The wrapper's own flags are not overridden by what a generic caller
    // sets later (a property map asks for Notify on every item).
    item->setWriteFlags(VelConfigBase::Global | VelConfigBase::Persistent);
    // Both sets are now filled. The save must follow the wrapper's Global, so 13 lands in the
    // shared file, and each getter still returns what was set through its own type.
    base->setWriteFlags(VelConfigBase::Notify);
    value = 13;
    QVERIFY(skeleton.save());
    QVERIFY(VelTest::readFile(globals).contains("K=13\n"));
    QCOMPARE(wrapped->writeFlags(), VelConfigBase::Global | VelConfigBase::Persistent);
    QCOMPARE(base->writeFlags(), VelConfigBase::WriteConfigFlags(VelConfigBase::Notify));
}

VELTEST_ISOLATED_MAIN(tst_VelConfigCompilerSignallingItem)

#include "tst_velconfigcompilersignallingitem.moc"
