// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The locale of a configuration: which locales it takes (a locale becomes
// a tag in the file, so it must read back as the same tag), and what
// happens to unwritten translations when the locale changes.

#include "velconfig.h"
#include "velconfiggroup.h"
#include "veltestutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class tst_VelConfigLocale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void acceptedLocales_data();
    void acceptedLocales();
    void refusedLocales_data();
    void refusedLocales();
    void failedSyncDoesNotCarryTranslationToNewLocale();

private:
    QString m_root;
};

void tst_VelConfigLocale::initTestCase()
{
    m_root = VelTest::isolateHome();
}

void tst_VelConfigLocale::acceptedLocales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("language") << QStringLiteral("de");
    QTest::newRow("country") << QStringLiteral("de_DE");
    QTest::newRow("modifier") << QStringLiteral("sr@latin");
    QTest::newRow("codeset") << QStringLiteral("en_US.UTF-8");
    QTest::newRow("script") << QStringLiteral("zh-Hant");
    QTest::newRow("digits") << QStringLiteral("es_419");
}

void tst_VelConfigLocale::acceptedLocales()
{
    QFETCH(QString, locale);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("acceptedrc"));
    {
        VelConfig config(path, VelConfig::SimpleConfig);
        QVERIFY(config.setLocale(locale));
        QCOMPARE(config.locale(), locale);
        config.group(QStringLiteral("G"))
            .writeEntry("Name", QStringLiteral("translated"), VelConfigBase::Normal | VelConfigBase::Localized);
        QVERIFY(config.sync());
    }
    QCOMPARE(VelTest::readFile(path), "[G]\nName[" + locale.toUtf8() + "]=translated\n");
    // The tag reads back as the same locale.
    VelConfig reread(path, VelConfig::SimpleConfig);
    reread.setLocale(locale);
    QCOMPARE(reread.group(QStringLiteral("G")).readEntry("Name", QString()), QStringLiteral("translated"));
}

void tst_VelConfigLocale::refusedLocales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("injected-lines") << QStringLiteral("de]=x\n[Neighbour][$i]\nn");
    QTest::newRow("line-break") << QStringLiteral("de\nk=v");
    QTest::newRow("carriage-return") << QStringLiteral("de\r");
    QTest::newRow("closing-bracket") << QStringLiteral("de]");
    QTest::newRow("opening-bracket") << QStringLiteral("de[x");
    QTest::newRow("equals") << QStringLiteral("de=x");
    QTest::newRow("dollar") << QStringLiteral("$i");
    QTest::newRow("blank") << QStringLiteral("de DE");
    QTest::newRow("tab") << QStringLiteral("de\t");
    QTest::newRow("slash") << QStringLiteral("de/DE");
    QTest::newRow("non-ascii-letter") << QStringLiteral("d\u00e9");
    QTest::newRow("nul") << QString(QStringLiteral("de") + QChar(0));
}

void tst_VelConfigLocale::refusedLocales()
{
    QFETCH(QString, locale);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("refusedrc"));
    VelConfig config(path, VelConfig::SimpleConfig);
    QVERIFY(config.setLocale(QStringLiteral("fr")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refusing the locale ")));
    QVERIFY(!config.setLocale(locale));
    QCOMPARE(config.locale(), QStringLiteral("fr"));

    // A localized write still goes under the locale in force.
    config.group(QStringLiteral("G"))
        .writeEntry("Name", QStringLiteral("val"), VelConfigBase::Normal | VelConfigBase::Localized);
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nName[fr]=val\n"));
    VelConfig reread(path, VelConfig::SimpleConfig);
    reread.setLocale(QStringLiteral("fr"));
    QCOMPARE(reread.groupList(), QStringList{QStringLiteral("G")});
}

void tst_VelConfigLocale::failedSyncDoesNotCarryTranslationToNewLocale()
{
    // The configuration's directory turns into a regular file after it was
    // opened: nothing can be written until the directory is back.
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QVERIFY(QDir().mkpath(blocker));
    const QString path = blocker + QStringLiteral("/switchrc");

    VelConfig config(path, VelConfig::SimpleConfig);
    QCOMPARE(config.accessMode(), VelConfigBase::ReadWrite);
    QVERIFY(QDir().rmdir(blocker));
    QVERIFY(VelTest::writeFile(blocker, "not a directory"));
    QVERIFY(config.setLocale(QStringLiteral("de_DE")));
    VelConfigGroup group = config.group(QStringLiteral("G"));
    group.writeEntry("Name", QStringLiteral("Datei"), VelConfigBase::Normal | VelConfigBase::Localized);
    group.writeEntry("Other", QStringLiteral("plain"));
    QVERIFY(!config.sync());

    // The switch cannot write the German translation first; it must not
    // become the French one either.
    QVERIFY(config.setLocale(QStringLiteral("fr_FR")));
    QCOMPARE(group.readEntry("Name", QStringLiteral("absent")), QStringLiteral("absent"));
    QCOMPARE(group.readEntry("Other", QString()), QStringLiteral("plain"));
    QVERIFY(config.isDirty());

    QVERIFY(QFile::remove(blocker));
    QVERIFY(QDir().mkpath(blocker));
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nOther=plain\n"));
}

QTEST_GUILESS_MAIN(tst_VelConfigLocale)
#include "tst_velconfiglocale.moc"
