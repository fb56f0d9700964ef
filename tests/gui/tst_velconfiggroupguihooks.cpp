// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Colours and fonts stored through group handles with the GUI library loaded.

#include <veltestutil.h>

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velconfiggroupguihooks.h>

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Checks that colours and fonts written through a group handle reach the file in the expected text
// form and come back equal while the GUI hooks are in place. The write tests sync in an inner
// scope and then build a second VelConfig on the same path, so the value they read has gone
// through the file. The read tests skip the writer and put raw bytes in the file first, which lets
// them try text the writer would not produce. A counter raised by init() goes into the file name,
// so no test or data row sees the file of an earlier one.
class tst_VelConfigGroupGuiHooks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void installed();
    void writeColor_data();
    void writeColor();
    void readColor_data();
    void readColor();
    void colorStringKey();
    void writeFont_data();
    void writeFont();
    void readFontDefault();
    void otherTypesLeftToCore();

private:
    QString filePath() const;
    QByteArray storedValue(const QString &key) const;

    QTemporaryDir m_dir;
    int m_counter = 0;
};

void tst_VelConfigGroupGuiHooks::initTestCase()
{
    // If this fails, Qt Test runs none of the test functions, so they may rely on a usable
    // directory.
    QVERIFY(m_dir.isValid());
}

void tst_VelConfigGroupGuiHooks::init()
{
    // Qt Test calls init() before each data row as well as before each test function, so a row
    // starts with no file on its path.
    ++m_counter;
}

// The path depends on the counter alone: it stays the same within one row, so writer and reader
// meet on it, and changes with the next init().
QString tst_VelConfigGroupGuiHooks::filePath() const
{
    return m_dir.filePath(QStringLiteral("colors%1rc").arg(m_counter));
}

// The value of key in group "Colors" as it stands in the file.
QByteArray tst_VelConfigGroupGuiHooks::storedValue(const QString &key) const
{
    // Scans the raw lines without looking at group headers, so the answer is right as long as the
    // key stands in one group of the file.
    const QList<QByteArray> lines = VelTest::readFile(filePath()).split('\n');
    // The equals sign is part of the prefix, so "Color" does not match a line such as "Colors=1".
    const QByteArray prefix = key.toUtf8() + '=';
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    // A marker rather than an empty array, because an entry stored as "Color=" gives an empty
    // array too and the two cases must stay apart.
    return QByteArray("<missing>");
}

void tst_VelConfigGroupGuiHooks::installed()
{
    // The call is made twice to show that repeating the installation gives the same result as the
    // first time.
    QCOMPARE(initVelConfigGroupGui(), 42);
    QCOMPARE(initVelConfigGroupGui(), 42);
}

void tst_VelConfigGroupGuiHooks::writeColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QByteArray>("stored");

    // An alpha of 255 is left out of the text, which gives three numbers; the next two rows show
    // that another alpha, 0 included, adds a fourth.
    QTest::newRow("opaque") << QColor(255, 128, 0) << QByteArray("255,128,0");
    QTest::newRow("alpha-10") << QColor(255, 128, 0, 10) << QByteArray("255,128,0,10");
    QTest::newRow("alpha-0") << QColor(1, 2, 3, 0) << QByteArray("1,2,3,0");
    QTest::newRow("black") << QColor(Qt::black) << QByteArray("0,0,0");
    // An invalid colour has the components 0,0,0, so written as numbers it would look like the
    // "black" row; the word keeps the two apart.
    QTest::newRow("invalid") << QColor() << QByteArray("invalid");
}

void tst_VelConfigGroupGuiHooks::writeColor()
{
    QFETCH(QColor, color);
    QFETCH(QByteArray, stored);

    {
        VelConfig config(filePath(), VelConfig::SimpleConfig);
        VelConfigGroup group(&config, QStringLiteral("Colors"));
        // The writer lives in its own scope and is gone before the file is inspected, and sync()
        // is checked here so that a failed write is reported as such.
        group.writeEntry("Color", color);
        QVERIFY(config.sync());
    }
    QCOMPARE(storedValue(QStringLiteral("Color")), stored);

    VelConfig config(filePath(), VelConfig::SimpleConfig);
    const VelConfigGroup group(&config, QStringLiteral("Colors"));
    // Green occurs in no row, so a read that fell back to the default would differ from the colour
    // written.
    const QColor read = group.readEntry("Color", QColor(Qt::green));
    // Validity is compared first, and an invalid colour ends there because its components carry no
    // meaning.
    QCOMPARE(read.isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(read, color);
}

// Unreadable text ends in one of two ways. A single word or hex text that names no colour gives an
// invalid colour, while text with commas that cannot be converted gives the caller's default, here
// green. Both come with a message; empty text and the word "invalid" give an invalid colour
// silently.
void tst_VelConfigGroupGuiHooks::readColor_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<QString>("message");

    const QColor fallback(Qt::green);
    const QString conversion = QStringLiteral("\"Color\" - conversion from \"%1\" to QColor failed");
    // The placeholder for the entry's text is still open after the join, so the rows fill it first
    // and the item count second.
    const QString format = conversion + QStringLiteral("  (wrong format: expected '3' or '4' items, read '%2')");
    const QString bounds = conversion + QStringLiteral("  (bounds error: %2 component %3)");

    QTest::newRow("rgb") << QByteArray("255,128,0") << QColor(255, 128, 0) << QString();
    QTest::newRow("rgba") << QByteArray("255,128,0,10") << QColor(255, 128, 0, 10) << QString();
    QTest::newRow("hex") << QByteArray("#ff8000") << QColor(255, 128, 0) << QString();
    // Eight hex digits put alpha first: 80 is 128, and ff8000 is 255,128,0.
    QTest::newRow("hex-alpha") << QByteArray("#80ff8000") << QColor(255, 128, 0, 128) << QString();
    QTest::newRow("svg-name") << QByteArray("cornflowerblue") << QColor(100, 149, 237) << QString();
    QTest::newRow("unknown-name") << QByteArray("nocolour") << QColor() << conversion.arg(QStringLiteral("nocolour"));
    QTest::newRow("bad-hex") << QByteArray("#12") << QColor() << conversion.arg(QStringLiteral("#12"));
    // The file then holds "Color=" with nothing after it. The entry exists, so the result is an
    // invalid colour and not the default.
    QTest::newRow("empty") << QByteArray("") << QColor() << QString();
    QTest::newRow("invalid") << QByteArray("invalid") << QColor() << QString();
    QTest::newRow("two-items") << QByteArray("1,2") << fallback << format.arg(QStringLiteral("1,2")).arg(2);
    QTest::newRow("five-items") << QByteArray("1,2,3,4,5") << fallback
                                << format.arg(QStringLiteral("1,2,3,4,5")).arg(5);
    // Three items pass the count check, so the failure comes from converting "x".
    QTest::newRow("not-integer") << QByteArray("1,x,3") << fallback
                                 << conversion.arg(QStringLiteral("1,x,3"))
            + QStringLiteral("  (integer conversion failed)");
    QTest::newRow("green-too-big") << QByteArray("1,300,3") << fallback
                                   << bounds.arg(QStringLiteral("1,300,3"), QStringLiteral("green"),
                                                 QStringLiteral("> 255"));
    QTest::newRow("red-negative") << QByteArray("-1,0,0") << fallback
                                  << bounds.arg(QStringLiteral("-1,0,0"), QStringLiteral("red"), QStringLiteral("< 0"));
    // 256 is the first value past the upper limit, and it shows that the fourth item is
    // range-checked like the other three.
    QTest::newRow("alpha-too-big") << QByteArray("1,2,3,256") << fallback
                                   << bounds.arg(QStringLiteral("1,2,3,256"), QStringLiteral("alpha"),
                                                 QStringLiteral("> 255"));
}

void tst_VelConfigGroupGuiHooks::readColor()
{
    QFETCH(QByteArray, stored);
    QFETCH(QColor, expected);
    QFETCH(QString, message);

    QVERIFY(VelTest::writeFile(filePath(), "[Colors]\nColor=" + stored + '\n'));
    VelConfig config(filePath(), VelConfig::SimpleConfig);
    const VelConfigGroup group(&config, QStringLiteral("Colors"));

    // The core library's own "unhandled type" and "GUI type" messages must
    // never appear while the hooks are installed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("unhandled type|isn't linked")));
    // The expected message has to be registered before the read that emits it; Qt Test also fails
    // the row if the message does not come.
    if (!message.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, message.toLocal8Bit().constData());
    const QColor read = group.readEntry("Color", QColor(Qt::green));
    QCOMPARE(read.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(read, expected);
}

// Uses a key outside ASCII through both key types. The entry is written with a QString key and
// later read with a narrow literal, which finds it only if those bytes are taken as UTF-8.
void tst_VelConfigGroupGuiHooks::colorStringKey()
{
    {
        VelConfig config(filePath(), VelConfig::SimpleConfig);
        VelConfigGroup group(&config, QStringLiteral("Colors"));
        group.writeEntry(QStringLiteral("Farbe ü"), QColor(10, 20, 30));
        QVERIFY(config.sync());
    }
    VelConfig config(filePath(), VelConfig::SimpleConfig);
    const VelConfigGroup group(&config, QStringLiteral("Colors"));
    QCOMPARE(group.readEntry(QStringLiteral("Farbe ü"), QColor()), QColor(10, 20, 30));
    // This key was never written, so the default has to come back.
    QCOMPARE(group.readEntry("Fehlt", QColor(Qt::red)), QColor(Qt::red));
    // Through the variant interface, as skeletons and property maps use it.
    QCOMPARE(group.readEntry("Farbe ü", QVariant(QColor(Qt::red))).value<QColor>(), QColor(10, 20, 30));
}

void tst_VelConfigGroupGuiHooks::writeFont_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("storedStyle");

    // The base font has normal weight and the style name "Regular"; the next three fonts are
    // copies that change one property each.
    QFont regular(QStringLiteral("DejaVu Sans"), 11);
    regular.setStyleName(QStringLiteral("Regular"));
    QFont book = regular;
    book.setStyleName(QStringLiteral("Book"));
    QFont italic = regular;
    italic.setStyleName(QStringLiteral("Italic"));
    QFont bold = regular;
    // The weight no longer agrees with plain "Regular", so here the style name is expected to stay
    // in the file.
    bold.setWeight(QFont::Bold);
    // Has no style name at all, and checks that italic and underline survive without one.
    QFont plain(QStringLiteral("DejaVu Serif"), 14);
    plain.setItalic(true);
    plain.setUnderline(true);

    QTest::newRow("regular-style-dropped") << regular << QString();
    QTest::newRow("book-style-dropped") << book << QString();
    QTest::newRow("italic-style-kept") << italic << QStringLiteral("Italic");
    QTest::newRow("bold-keeps-regular") << bold << QStringLiteral("Regular");
    QTest::newRow("no-style") << plain << QString();
}

void tst_VelConfigGroupGuiHooks::writeFont()
{
    QFETCH(QFont, font);
    QFETCH(QString, storedStyle);

    QFont expected = font;
    // The expected text is that of the same font with its style name replaced by what should be
    // stored, so an empty column means the name was dropped.
    expected.setStyleName(storedStyle);
    {
        VelConfig config(filePath(), VelConfig::SimpleConfig);
        VelConfigGroup group(&config, QStringLiteral("Colors"));
        group.writeEntry("Font", font);
        QVERIFY(config.sync());
    }
    VelConfig config(filePath(), VelConfig::SimpleConfig);
    const VelConfigGroup group(&config, QStringLiteral("Colors"));
    // Reading the entry as a string gives the stored text with no font conversion, which tests the
    // written form apart from the parsing below.
    QCOMPARE(group.readEntry("Font", QString()), expected.toString());

    // No row uses the family "Other", so falling back to the default would fail the family check.
    const QFont read = group.readEntry("Font", QFont(QStringLiteral("Other")));
    QCOMPARE(read.family(), font.family());
    QCOMPARE(read.pointSize(), font.pointSize());
    QCOMPARE(read.weight(), font.weight());
    QCOMPARE(read.italic(), font.italic());
    QCOMPARE(read.underline(), font.underline());
    // Compared with the stored style and not with the font's own, since "Regular" and "Book" do
    // not come back at normal weight.
    QCOMPARE(read.styleName(), storedStyle);
}

void tst_VelConfigGroupGuiHooks::readFontDefault()
{
    // The group exists but holds another key, so the font is missing rather than unreadable.
    QVERIFY(VelTest::writeFile(filePath(), "[Colors]\nOther=1\n"));
    VelConfig config(filePath(), VelConfig::SimpleConfig);
    const VelConfigGroup group(&config, QStringLiteral("Colors"));
    const QFont fallback(QStringLiteral("DejaVu Sans Mono"), 9);
    QCOMPARE(group.readEntry("Font", fallback), fallback);
}

void tst_VelConfigGroupGuiHooks::otherTypesLeftToCore()
{
    {
        VelConfig config(filePath(), VelConfig::SimpleConfig);
        VelConfigGroup group(&config, QStringLiteral("Colors"));
        // QSize belongs to QtCore, so the hooks have to pass it by and leave the core's own "3,4"
        // form in the file.
        group.writeEntry("Size", QSize(3, 4));
        group.writeEntry("Count", 7);
        QVERIFY(config.sync());
    }
    QCOMPARE(storedValue(QStringLiteral("Size")), QByteArray("3,4"));
    VelConfig config(filePath(), VelConfig::SimpleConfig);
    const VelConfigGroup group(&config, QStringLiteral("Colors"));
    QCOMPARE(group.readEntry("Size", QSize()), QSize(3, 4));
    QCOMPARE(group.readEntry("Count", 0), 7);
}

VELTEST_ISOLATED_GUI_MAIN(tst_VelConfigGroupGuiHooks)
#include "tst_velconfiggroupguihooks.moc"
