// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A process that links the core library but not the GUI library: colours and
// fonts have no text form there, and the core says so.

#include <veltestutil.h>

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velconfiggroupgui.h>

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QRegularExpression>
#include <QTest>

// Checks what the core does with QColor and QFont values when no GUI hooks are installed. The test
// for empty hooks comes first because the others depend on that condition. A read of an existing
// entry then gives an invalid variant with two warnings, while a write leaves the key in the file
// with an empty value.
class tst_VelConfigGroupNoGui : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void noHooks();
    void readRefused_data();
    void readRefused();
    void writeStoresEmpty();

private:
    QTemporaryDir m_dir;
};

void tst_VelConfigGroupNoGui::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_VelConfigGroupNoGui::noHooks()
{
    // Neither entry of the hook table may be set; with a reader or writer installed the refusals
    // tested below would not happen.
    QVERIFY(!_orvo_internal_VelConfigGroupGui.readEntryGui);
    QVERIFY(!_orvo_internal_VelConfigGroupGui.writeEntryGui);
}

void tst_VelConfigGroupNoGui::readRefused_data()
{
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QString>("typeName");

    QTest::newRow("color") << QVariant(QColor(Qt::red)) << QStringLiteral("QColor");
    QTest::newRow("font") << QVariant(QFont(QStringLiteral("Sans"))) << QStringLiteral("QFont");
}

void tst_VelConfigGroupNoGui::readRefused()
{
    QFETCH(QVariant, defaultValue);
    QFETCH(QString, typeName);

    const QString path = m_dir.filePath(QStringLiteral("nogui-read"));
    // "255,0,0" is proper colour text, so in the colour row the refusal comes from the type and
    // not from the value.
    QVERIFY(VelTest::writeFile(path, "[G]\nValue=255,0,0\n"));
    VelConfig config(path, VelConfig::SimpleConfig);
    const VelConfigGroup group(&config, QStringLiteral("G"));

    // Both warnings are registered before the read and both must arrive. The pattern allows an
    // optional blank on either side of the type name.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^VelConfigGroup::readEntry was passed GUI type ' ?%1 ?' but "
                                          "VelConfigGui isn't linked!")
                               .arg(typeName)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^unhandled type +%1$").arg(typeName)));
    // The default is valid, so an invalid result shows that a refused read does not fall back to
    // it.
    QVERIFY(!group.readEntry("Value", defaultValue).isValid());

    // A missing entry still gives the default, without a word.
    QCOMPARE(group.readEntry("Missing", defaultValue), defaultValue);
}

void tst_VelConfigGroupNoGui::writeStoresEmpty()
{
    const QString path = m_dir.filePath(QStringLiteral("nogui-write"));
    {
        VelConfig config(path, VelConfig::SimpleConfig);
        VelConfigGroup group(&config, QStringLiteral("G"));
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^VelConfigGroup::writeEntry was passed GUI type ' ?QColor ?'")));
        // The warning does not cancel the write: the entry is still stored and sync() still
        // succeeds.
        group.writeEntry("Value", QVariant(QColor(Qt::red)));
        QVERIFY(config.sync());
    }
    // Compares the whole file, so an extra line or a missing key would show as well.
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nValue=\n"));
}

VELTEST_ISOLATED_MAIN(tst_VelConfigGroupNoGui)
#include "tst_velconfiggroupnogui.moc"
