// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "dollarexpansion_p.h"
#include "veltestutil.h"

#include <QStandardPaths>
#include <QTest>

// Checks velExpandString against environment variables that initTestCase sets once for the whole
// run. The expand table covers syntax: names, braces, doubled and stray dollars, and shell text
// that must stay text. The fallback tests cover the QT_*_HOME names, which yield a standard path
// when the variable is unset or empty; they change the environment themselves and unset those
// names again, so that later rows start from the unset state.
class tst_DollarExpansion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void expand_data();
    void expand();
    void fallbacks_data();
    void fallbacks();
    void setFallbackVariableWins();

private:
    QString m_home;
};

void tst_DollarExpansion::initTestCase()
{
    // Runs before HOME is read here and in expand_data, so the expected paths are built from the
    // same value that the expansion sees.
    VelTest::isolateHome();
    m_home = QString::fromLocal8Bit(qgetenv("HOME"));
    QVERIFY(!m_home.isEmpty());
    qputenv("VELTEST_DOLLAR", "$HOME");
    qputenv("VELTEST_EMPTY", "");
    qputenv("VELTEST_UTF8", "gr\xc3\xbc\xc3\x9f");
    qputenv("VELTEST_SHELL", "`id`;$(id)");
    qputenv("VELTEST_\xc3\xa9", "wrong");
    qunsetenv("VELTEST_UNSET");
}

void tst_DollarExpansion::expand_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    QTest::newRow("name") << QStringLiteral("$HOME/x") << home + QStringLiteral("/x");
    QTest::newRow("braces") << QStringLiteral("${HOME}/x") << home + QStringLiteral("/x");
    QTest::newRow("alone") << QStringLiteral("$HOME") << home;
    QTest::newRow("in-text") << QStringLiteral("a$HOME.b") << QStringLiteral("a") + home + QStringLiteral(".b");
    QTest::newRow("double-dollar") << QStringLiteral("a$$b") << QStringLiteral("a$b");
    QTest::newRow("double-dollar-not-expanded") << QStringLiteral("$$HOME") << QStringLiteral("$HOME");
    // Pairs are taken from the left: the first two dollars give one literal dollar, and the third
    // starts $HOME.
    QTest::newRow("three-dollars") << QStringLiteral("$$$HOME") << QStringLiteral("$") + home;
    QTest::newRow("unset-braces") << QStringLiteral("${VELTEST_UNSET}x") << QStringLiteral("x");
    QTest::newRow("unset-name") << QStringLiteral("a$VELTEST_UNSET/b") << QStringLiteral("a/b");
    QTest::newRow("empty-variable") << QStringLiteral("<$VELTEST_EMPTY>") << QStringLiteral("<>");
    QTest::newRow("trailing-dollar") << QStringLiteral("a$") << QStringLiteral("a$");
    // A dollar that starts no name is dropped when text follows, but kept at the end of the string
    // as in the row above.
    QTest::newRow("dollar-before-slash") << QStringLiteral("a$/b") << QStringLiteral("a/b");
    QTest::newRow("dollar-before-blank") << QStringLiteral("a$ b") << QStringLiteral("a b");
    QTest::newRow("no-command-substitution") << QStringLiteral("$(ls)") << QStringLiteral("(ls)");
    QTest::newRow("no-command-substitution-nested")
        << QStringLiteral("$(rm -rf $HOME)") << QStringLiteral("(rm -rf ") + home + QStringLiteral(")");
    QTest::newRow("backticks-stay") << QStringLiteral("`ls`") << QStringLiteral("`ls`");
    QTest::newRow("empty-braces") << QStringLiteral("a${}b") << QStringLiteral("ab");
    // Without a closing brace the name runs to the end of the string, so HOME is still looked up.
    QTest::newRow("unclosed-brace") << QStringLiteral("x${HOME") << QStringLiteral("x") + home;
    // The inserted value is not scanned again, so a variable holding $HOME gives those five
    // characters and not the home directory.
    QTest::newRow("inserted-dollar-kept") << QStringLiteral("$VELTEST_DOLLAR") << QStringLiteral("$HOME");
    QTest::newRow("inserted-shell-text-kept") << QStringLiteral("$VELTEST_SHELL") << QStringLiteral("`id`;$(id)");
    QTest::newRow("local-8bit-value") << QStringLiteral("$VELTEST_UTF8") << QStringLiteral("grüß");
    // Digits and letters continue a name, so the whole of VELTEST_UNSET2x is looked up, found
    // unset and removed, leaving the blank and y.
    QTest::newRow("name-with-digits") << QStringLiteral("$VELTEST_UNSET2x y") << QStringLiteral(" y");
    QTest::newRow("no-dollar") << QStringLiteral("plain") << QStringLiteral("plain");
    QTest::newRow("empty") << QString() << QString();
}

void tst_DollarExpansion::expand()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(velExpandString(input), expected);
}

void tst_DollarExpansion::fallbacks_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("location");

    QTest::newRow("data") << QByteArray("QT_DATA_HOME") << int(QStandardPaths::GenericDataLocation);
    QTest::newRow("config") << QByteArray("QT_CONFIG_HOME") << int(QStandardPaths::GenericConfigLocation);
    QTest::newRow("cache") << QByteArray("QT_CACHE_HOME") << int(QStandardPaths::GenericCacheLocation);
}

void tst_DollarExpansion::fallbacks()
{
    QFETCH(QByteArray, name);
    QFETCH(int, location);
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::StandardLocation(location)) + QStringLiteral("/x");
    // With an empty standard path, expected would be just /x, two characters long, and the
    // comparison would prove nothing.
    QVERIFY(expected.size() > 2);
    qunsetenv(name.constData());
    QCOMPARE(velExpandString(QLatin1Char('$') + QString::fromLatin1(name) + QStringLiteral("/x")), expected);
    // A variable that is set but empty must fall back like an unset one; the braces here cover the
    // second spelling as well.
    qputenv(name.constData(), "");
    QCOMPARE(velExpandString(QStringLiteral("${") + QString::fromLatin1(name) + QStringLiteral("}/x")), expected);
    qunsetenv(name.constData());
}

void tst_DollarExpansion::setFallbackVariableWins()
{
    qputenv("QT_DATA_HOME", "/somewhere");
    QCOMPARE(velExpandString(QStringLiteral("$QT_DATA_HOME/x")), QStringLiteral("/somewhere/x"));
    qunsetenv("QT_DATA_HOME");
}

QTEST_GUILESS_MAIN(tst_DollarExpansion)
#include "tst_dollarexpansion.moc"
