// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velconfiggroupgui.h>

#include "veltestutil.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QUrl>
#include <QUuid>

#include <cmath>
#include <limits>

// The text forms of typed entries, path entries and ";" lists, seen
// through VelConfigGroup.
class tst_VelConfigConversion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void roundTripThroughFile_data();
    void roundTripThroughFile();
    void storedForm_data();
    void storedForm();
    void booleanSpellings_data();
    void booleanSpellings();
    void malformedText_data();
    void malformedText();
    void dateTimeMillisecondsRounded_data();
    void dateTimeMillisecondsRounded();
    void hostileTextNeverCrashes();
    void lists_data();
    void lists();
    void templates();
    void unhandledTypesWriteEmptyValue_data();
    void unhandledTypesWriteEmptyValue();
    void guiHooksAreCalled();

    void pathEntries_data();
    void pathEntries();
    void pathEntryNullAndEmpty();
    void pathListExpandedAsWhole();
    void xdgListRoundTrip();
    void xdgListParsing_data();
    void xdgListParsing();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Replaced by init() before every test function and data row, which also removes the previous
    // directory. Each row can therefore use the name "rc" without seeing keys from another.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// 250 milliseconds are a quarter of a second, so the seconds item of the stored text is 5.25.
const QDateTime sampleDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 250));

// Converting and conversion-error texts as the group logs them.
QString conversionError(const char *key, const char *value, const char *type)
{
    // All three texts go into one arg() call, so a percent sign and digit inside the value would
    // not be taken for another placeholder.
    return QStringLiteral("\"%1\" - conversion of \"%2\" to %3 failed")
        .arg(QLatin1StringView(key), QLatin1StringView(value), QLatin1StringView(type));
}

// Extends the plain conversion message with the item counts. Reading "1,2,3" as a QRect, for
// example, ends in "expected 4 items, got 3".
QString formatError(const char *key, const char *value, const char *type, int expected, int found)
{
    return conversionError(key, value, type)
        + QStringLiteral("  (wrong format: expected %1 items, got %2)").arg(expected).arg(found);
}

// Stricter than comparing two QVariants, so a result of the wrong type fails even if its value
// would match.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // QVariant's own comparison may convert between numeric types, so int 1 and double 1.0 could
    // pass as equal without this check.
    if (a.metaType() != b.metaType())
        return false;
    // NaN is unequal to itself, so a correctly read NaN would fail the plain comparison. Here NaN
    // matches NaN and nothing else.
    if (a.metaType().id() == QMetaType::Double && std::isnan(a.toDouble()))
        return std::isnan(b.toDouble());
    return a == b;
}

} // namespace

void tst_VelConfigConversion::initTestCase()
{
    VelTest::isolateHome();
}

void tst_VelConfigConversion::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure in init() makes Qt Test skip the test function, so no row runs without a usable
    // directory.
    QVERIFY(m_dir->isValid());
}

void tst_VelConfigConversion::roundTripThroughFile_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("defaultValue");

    // The type of the default selects the conversion on reading, so value and default share one
    // C++ type in each row; hence the qint64(1), 1u and 1.0f below. They also differ in value, so
    // a read that falls back to the default is noticed.
    const auto row = [](const char *name, const QVariant &value, const QVariant &defaultValue) {
        QTest::newRow(name) << value << defaultValue;
    };
    row("bool-true", true, false);
    row("bool-false", false, true);
    row("int-max", std::numeric_limits<int>::max(), 1);
    row("int-min", std::numeric_limits<int>::min(), 1);
    row("uint-max", std::numeric_limits<uint>::max(), 1u);
    row("longlong-max", std::numeric_limits<qint64>::max(), qint64(1));
    row("longlong-min", std::numeric_limits<qint64>::min(), qint64(1));
    row("ulonglong-max", std::numeric_limits<quint64>::max(), quint64(1));
    row("double-tenth", 0.1, 1.0);
    row("double-negative-zero", -0.0, 1.0);
    row("double-max", std::numeric_limits<double>::max(), 1.0);
    row("double-lowest", std::numeric_limits<double>::lowest(), 1.0);
    // The smallest positive double: the text form must keep enough digits and exponent range, or
    // it comes back as 0.
    row("double-denormal", std::numeric_limits<double>::denorm_min(), 1.0);
    row("double-nan", std::numeric_limits<double>::quiet_NaN(), 1.0);
    row("double-infinity", std::numeric_limits<double>::infinity(), 1.0);
    row("double-minus-infinity", -std::numeric_limits<double>::infinity(), 1.0);
    row("float-max", std::numeric_limits<float>::max(), 1.0f);
    row("float-tenth", 0.1f, 1.0f);
    // Empty but not null. It must come back as empty and not be replaced by "def", as an absent
    // entry would be.
    row("string-empty", QString(QLatin1StringView("")), QStringLiteral("def"));
    row("string-non-ascii", QStringLiteral("Größe ∑ 日本 \U0001F600"), QString());
    row("string-separators", QStringLiteral("a,b\\c;d=e[f]#g"), QString());
    row("string-very-long", QString(70000, QLatin1Char('y')), QString());
    // Mixes a control byte, a byte that is not valid UTF-8 and the separators of both list forms.
    // The bytes must survive the file unchanged.
    row("bytes-binary", QByteArray("\x01\xff,\\;\x7f", 6), QByteArray("def"));
    // The length is given because the literal would otherwise end at the NUL byte.
    row("bytes-with-nul", QByteArray("a\0b", 3), QByteArray("def"));
    row("url", QUrl(QStringLiteral("https://example.org/path?q=a,b#frag")), QUrl());
    row("url-local-file", QUrl::fromLocalFile(QStringLiteral("/tmp/a b,c")), QUrl());
    row("uuid", QUuid::fromString(QLatin1StringView("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}")), QUuid());
    row("point", QPoint(-3, 7), QPoint());
    row("point-extremes", QPoint(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), QPoint());
    row("pointf", QPointF(1.5, -2.25), QPointF());
    row("size", QSize(640, 480), QSize());
    // Zero is a legal extent for a size, unlike for a rectangle, where malformedText expects a
    // zero width to be refused.
    row("size-zero", QSize(0, 0), QSize());
    row("size-max", QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()), QSize());
    row("sizef", QSizeF(0.5, 1e10), QSizeF());
    row("rect", QRect(-100, -200, 10, 20), QRect());
    // Built from two corners: the left edge is the largest int minus 9 and the right edge the
    // largest int, so the width is 10. Left + width - 1 just fits, and the range check on reading
    // must accept it.
    row("rect-far-corner-at-limit",
        QRect(QPoint(std::numeric_limits<int>::max() - 9, 0), QPoint(std::numeric_limits<int>::max(), 0)), QRect());
    // The widest rectangle whose width is still an int: the right edge is -2147483648 + 2147483647
    // - 1 = -2.
    row("rect-widest", QRect(std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max(), 1), QRect());
    row("rectf", QRectF(0.25, -0.5, 3.75, 1e-3), QRectF());
    row("date", QDate(2024, 2, 29), QDate());
    row("date-first", QDate(1, 1, 1), QDate());
    row("date-last", QDate(9999, 12, 31), QDate());
    row("datetime-millis", sampleDateTime, QDateTime());
    row("datetime-whole-second", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), QDateTime());
    // The text has 0.999 as its seconds item, which has no exact binary form. Getting 999
    // milliseconds back depends on the rounding checked in dateTimeMillisecondsRounded.
    row("datetime-999ms", QDateTime(QDate(2000, 6, 15), QTime(12, 0, 0, 999)), QDateTime());
}

void tst_VelConfigConversion::roundTripThroughFile()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, defaultValue);
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup group = config.group(QStringLiteral("Types"));
        group.writeEntry("key", value);
        // Checks the value held in memory first, so a failure here points at the conversion and
        // one after the reread at the file format.
        QVERIFY(sameValue(group.readEntry("key", defaultValue), value));
        QVERIFY(config.sync());
    }
    // The first config is gone by now; this one has only the file to read from.
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    const QVariant result = reread.group(QStringLiteral("Types")).readEntry("key", defaultValue);
    // QVERIFY prints just the expression, so the two values are logged when they differ.
    if (!sameValue(result, value))
        qWarning() << "read back" << result << "wrote" << value;
    QVERIFY(sameValue(result, value));
}

// Pins the exact text written for each type. Existing files hold these forms, so a change here
// changes the format, even if reading and writing still agree with each other.
void tst_VelConfigConversion::storedForm_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("bool") << QVariant(true) << "true";
    QTest::newRow("int") << QVariant(-5) << "-5";
    QTest::newRow("double") << QVariant(0.1) << "0.1";
    QTest::newRow("double-whole") << QVariant(5.0) << "5";
    QTest::newRow("nan") << QVariant(std::numeric_limits<double>::quiet_NaN()) << "nan";
    QTest::newRow("infinity") << QVariant(-std::numeric_limits<double>::infinity()) << "-inf";
    QTest::newRow("rect") << QVariant(QRect(0, 0, 10, 20)) << "0,0,10,20";
    QTest::newRow("rectf") << QVariant(QRectF(0.5, 1, 2, 3.25)) << "0.5,1,2,3.25";
    QTest::newRow("pointf") << QVariant(QPointF(1.5, -2)) << "1.5,-2";
    QTest::newRow("size") << QVariant(QSize(3, 4)) << "3,4";
    QTest::newRow("date") << QVariant(QDate(2024, 1, 2)) << "2024,1,2";
    QTest::newRow("datetime") << QVariant(sampleDateTime) << "2024,1,2,3,4,5.25";
    // The width is 2147483647 - (-2147483648) + 1 = 4294967296, which no int can hold, so the text
    // has to be computed in a wider type. The height is 0 - 0 + 1 = 1.
    QTest::newRow("rect-spanning-all-ints")
        << QVariant(QRect(QPoint(std::numeric_limits<int>::min(), 0), QPoint(std::numeric_limits<int>::max(), 0)))
        << "-2147483648,0,4294967296,1";
    QTest::newRow("datetime-whole") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))) << "2024,1,2,3,4,5";
    // Parsed without braces here but stored with them.
    QTest::newRow("uuid") << QVariant(QUuid::fromString(QLatin1StringView("67c8770b-44f1-410a-ab9a-f9b5446f13ee")))
                          << "{67c8770b-44f1-410a-ab9a-f9b5446f13ee}";
    QTest::newRow("url") << QVariant(QUrl(QStringLiteral("https://example.org/a b"))) << "https://example.org/a b";
    // An invalid value is stored as empty text; the test below checks that the key exists all the
    // same.
    QTest::newRow("invalid") << QVariant() << "";
    QTest::newRow("list-empty") << QVariant(QStringList()) << "";
    // An empty list and a list of one empty string would both give empty text. The second is
    // therefore marked with a backslash and a zero, while two empty strings need no mark, as their
    // comma tells them apart.
    QTest::newRow("list-one-empty") << QVariant(QStringList({""})) << "\\0";
    QTest::newRow("list-two-empty") << QVariant(QStringList({"", ""})) << ",";
    // A comma inside an element gets a backslash in front and a backslash is doubled, so only bare
    // commas separate elements.
    QTest::newRow("list-escapes") << QVariant(QStringList({"a,b", "c\\d"})) << "a\\,b,c\\\\d";
    // Each element is turned into text by itself and then escaped like a string list, so the bytes
    // "x,y" do not become two elements.
    QTest::newRow("variant-list") << QVariant(QVariantList({1, QByteArray("x,y"), 2.5})) << "1,x\\,y,2.5";
}

void tst_VelConfigConversion::storedForm()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("G"));
    group.writeEntry("key", value);
    // Needed for the rows with empty text: it shows that the entry was written and not left out.
    QVERIFY(group.hasKey("key"));
    // Reading with a string default returns the stored text without a typed conversion. The
    // default "absent" differs from the text in every row.
    QCOMPARE(group.readEntry("key", QStringLiteral("absent")), text);
}

// The spellings "no", "off", "false" and "0" give false, with upper case accepted. The other rows,
// empty text included, give true and not the default.
void tst_VelConfigConversion::booleanSpellings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("No") << QByteArray("No") << false;
    QTest::newRow("OFF") << QByteArray("OFF") << false;
    QTest::newRow("False") << QByteArray("False") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    // The whole text is compared, not its numeric value, so "00" is not taken for "0".
    QTest::newRow("00") << QByteArray("00") << true;
    QTest::newRow("yes") << QByteArray("yes") << true;
    QTest::newRow("1") << QByteArray("1") << true;
    // Blanks are not trimmed, so this does not match "no".
    QTest::newRow("blank-no") << QByteArray(" no") << true;
    QTest::newRow("empty") << QByteArray("") << true;
    QTest::newRow("anything") << QByteArray("maybe") << true;
}

void tst_VelConfigConversion::booleanSpellings()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, expected);
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("G"));
    group.writeEntry("key", text);
    // The default is the opposite of the expected value, so falling back to it fails the row. The
    // absent key below checks that the default is used when there is no entry.
    QCOMPARE(group.readEntry("key", !expected), expected);
    QCOMPARE(group.readEntry("absent", expected), expected);
}

void tst_VelConfigConversion::malformedText_data()
{
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QStringList>("warnings");

    const QRect rect(1, 1, 5, 5);
    const QSize size(7, 7);
    const QDate date(2000, 1, 1);
    const QDateTime dateTime(date, QTime(1, 2, 3));
    // Rows without warnings leave the list empty. Failed plain numbers give the default with no
    // message expected, while rectangles, sizes, dates and other multi-part values name the key,
    // text and type.
    const auto row = [](const char *name, const QVariant &defaultValue, const char *text, const QVariant &expected,
                        const QStringList &warnings = QStringList()) {
        QTest::newRow(name) << defaultValue << QByteArray(text) << expected << warnings;
    };

    row("int-trailing-junk", 7, "12abc", 7);
    row("int-empty", 7, "", 7);
    row("int-too-large", 7, "99999999999", 7);
    // One below the smallest int is refused, and the next row, exactly the smallest int, is read.
    // The uint rows check the upper limit the same way.
    row("int-too-small", 7, "-2147483649", 7);
    row("int-min", 7, "-2147483648", std::numeric_limits<int>::min());
    row("uint-too-large", 7u, "4294967296", 7u);
    row("uint-max", 7u, "4294967295", std::numeric_limits<uint>::max());
    row("uint-negative", 7u, "-1", 7u);
    row("double-junk", 2.5, "abc", 2.5);
    row("longlong-too-large", qint64(3), "99999999999999999999", qint64(3));

    // Four items are present, so the message has no counts; the zero width makes the rectangle
    // invalid. A wrong number of items, as in the next two rows, adds expected and found counts.
    row("rect-zero-width", rect, "0,0,0,5", rect, {conversionError("key", "0,0,0,5", "QRect")});
    row("rect-three-items", rect, "1,2,3", rect, {formatError("key", "1,2,3", "QRect", 4, 3)});
    row("rect-five-items", rect, "1,2,3,4,5", rect, {formatError("key", "1,2,3,4,5", "QRect", 4, 5)});
    row("rect-not-numbers", rect, "x,y,w,h", rect, {conversionError("key", "x,y,w,h", "QRect")});
    // The right edge would be 2147483647 + 2 - 1 = 2147483648, one more than an int holds. Each
    // number fits by itself, so the sum has to be checked as well.
    row("rect-far-corner-overflows", rect, "2147483647,0,2,1", rect,
        {conversionError("key", "2147483647,0,2,1", "QRect")});
    // The same check for the bottom edge: 2000000000 + 2000000000 - 1 = 3999999999.
    row("rect-bottom-overflows", rect, "0,2000000000,1,2000000000", rect,
        {conversionError("key", "0,2000000000,1,2000000000", "QRect")});
    // 4294967297 is 2^32 + 1. Cut to 32 bits it would be 1 and give a plausible rectangle, so the
    // range must be checked before narrowing.
    row("rect-item-beyond-int", rect, "0,0,4294967297,1", rect, {conversionError("key", "0,0,4294967297,1", "QRect")});
    // The counterpart of the overflow above: with width 1 the right edge is 2147483647 + 1 - 1,
    // which still fits.
    row("rect-far-corner-fits", rect, "2147483647,0,1,1",
        QRect(QPoint(std::numeric_limits<int>::max(), 0), QPoint(std::numeric_limits<int>::max(), 0)));
    row("rectf-zero-height", QRectF(rect), "0,0,1,0", QRectF(rect), {conversionError("key", "0,0,1,0", "QRectF")});
    // Ordered comparisons with NaN are false, so a test such as "width <= 0" would let it through.
    // It has to be refused like a zero extent.
    row("rectf-nan", QRectF(rect), "0,0,nan,1", QRectF(rect), {conversionError("key", "0,0,nan,1", "QRectF")});
    row("rectf-two-items", QRectF(rect), "1,2", QRectF(rect), {formatError("key", "1,2", "QRectF", 4, 2)});

    row("size-negative", size, "-1,5", size, {conversionError("key", "-1,5", "QSize")});
    row("size-one-item", size, "5", size, {formatError("key", "5", "QSize", 2, 1)});
    row("sizef-negative", QSizeF(size), "-0.5,1", QSizeF(size), {conversionError("key", "-0.5,1", "QSizeF")});
    row("point-three-items", QPoint(1, 1), "1,2,3", QPoint(1, 1), {formatError("key", "1,2,3", "QPoint", 2, 3)});
    // Unlike a rectangle, a QPointF takes items that are no numbers as 0. The result is therefore
    // (0, 0) and not the default (1, 1), and no message is expected.
    row("pointf-not-numbers", QPointF(1, 1), "a,b", QPointF(0, 0));

    // 2024 is a leap year, but its February ends on the 29th. The item count is right, so the
    // calendar check is what refuses it.
    row("date-invalid", date, "2024,2,30", date, {conversionError("key", "2024,2,30", "QDate")});
    row("date-two-items", date, "2024,1", date, {formatError("key", "2024,1", "QDate", 3, 2)});
    // A date needs at least three items and ignores the rest, so an entry written as a date and
    // time can still be read as a date.
    row("date-from-datetime", date, "2024,1,2,3,4,5.25", QDate(2024, 1, 2));
    row("datetime-five-items", dateTime, "2024,1,2,3,4", dateTime,
        {formatError("key", "2024,1,2,3,4", "QDateTime", 6, 5)});
    row("datetime-bad-month", dateTime, "2024,13,1,0,0,0", dateTime,
        {conversionError("key", "2024,13,1,0,0,0", "QDateTime")});
    row("datetime-bad-hour", dateTime, "2024,1,2,25,0,0", dateTime,
        {conversionError("key", "2024,1,2,25,0,0", "QDateTime")});
    // The number parses as a double but lies far outside int. Converting it without a range check
    // would be undefined behaviour in C++.
    row("datetime-huge-year", dateTime, "1e300,1,1,0,0,0", dateTime,
        {conversionError("key", "1e300,1,1,0,0,0", "QDateTime")});
    row("datetime-nan", dateTime, "2024,1,1,nan,0,0", dateTime,
        {conversionError("key", "2024,1,1,nan,0,0", "QDateTime")});
    // Six items are required and the seventh is ignored, so the 99 has no effect.
    row("datetime-extra-items", dateTime, "2024,1,2,3,4,5.25,99", QVariant(sampleDateTime));
    // The first five items lose their fractions: 2024.9 becomes 2024 and 3.7 becomes 3. The
    // seconds keep theirs as milliseconds, but 0.0004 s is 0.4 ms, which rounds to 0.
    row("datetime-truncated-items", dateTime, "2024.9,1,2,3.7,4,5.0004",
        QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))));

    // Text that is no UUID gives a null one and not the default. The default is random so that the
    // two cannot be confused.
    row("uuid-garbage", QUuid::createUuid(), "not a uuid", QUuid());
    row("url-tolerant", QUrl(), "http://example.org/a b", QUrl(QStringLiteral("http://example.org/a%20b")));
    // For a type without a conversion the result is an invalid QVariant, not the default. The two
    // blanks in the message are part of the text that must match.
    row("time-unhandled", QTime(1, 2), "01:02", QVariant(), {QStringLiteral("unhandled type  QTime")});
    row("invalid-default", QVariant(), "text", QVariant());
    // A GUI type first draws the message about the missing hook and then the one for an unhandled
    // type. Both are expected, so the row holds only while no GUI hook is installed.
    row("color-without-gui", QColor(Qt::red), "255,0,0", QVariant(),
        {QStringLiteral("VelConfigGroup::readEntry was passed GUI type ' QColor ' but VelConfigGui isn't linked! "
                        "If it is linked to your program, this is a platform bug. Please inform the ORVO developers"),
         QStringLiteral("unhandled type  QColor")});
}

void tst_VelConfigConversion::malformedText()
{
    QFETCH(QVariant, defaultValue);
    QFETCH(QByteArray, text);
    QFETCH(QVariant, expected);
    QFETCH(QStringList, warnings);
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("G"));
    // Written as a byte array, the text is stored as it stands, without going through the
    // conversion of the type under test.
    group.writeEntry("key", text);
    // The expected messages must be registered before the read. Qt Test fails the row if one of
    // them does not arrive.
    for (const QString &warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    const QVariant result = group.readEntry("key", defaultValue);
    if (!sameValue(result, expected))
        qWarning() << "got" << result << "expected" << expected;
    QVERIFY(sameValue(result, expected));
    QVERIFY(!QTest::currentTestFailed());
}

void tst_VelConfigConversion::dateTimeMillisecondsRounded_data()
{
    // The seconds item carries the milliseconds as a fraction: it is taken
    // to the nearest millisecond, never cut off, and 1000 of them make the
    // next second.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDate date(2024, 1, 2);
    QTest::newRow("exact") << QByteArray("2024,1,2,3,4,5.25") << QDateTime(date, QTime(3, 4, 5, 250));
    // 0.2506 s is 250.6 ms and becomes 251; cutting off would give 250.
    QTest::newRow("up") << QByteArray("2024,1,2,3,4,5.2506") << QDateTime(date, QTime(3, 4, 5, 251));
    QTest::newRow("up-near-next") << QByteArray("2024,1,2,3,4,5.1239") << QDateTime(date, QTime(3, 4, 5, 124));
    QTest::newRow("down") << QByteArray("2024,1,2,3,4,5.2504") << QDateTime(date, QTime(3, 4, 5, 250));
    // 0.0625 is exact in binary, so 62.5 ms is a true tie, not one blurred by representation. It
    // goes up to 63.
    QTest::newRow("half-away-from-zero") << QByteArray("2024,1,2,3,4,5.0625") << QDateTime(date, QTime(3, 4, 5, 63));
    QTest::newRow("just-below-whole") << QByteArray("2024,1,2,3,4,5.9991") << QDateTime(date, QTime(3, 4, 5, 999));
    // 999.6 ms rounds to 1000, which is not a valid millisecond field and has to be carried: 5 s
    // becomes 6 s.
    QTest::newRow("into-next-second") << QByteArray("2024,1,2,3,4,5.9996") << QDateTime(date, QTime(3, 4, 6));
    QTest::newRow("into-next-hour") << QByteArray("2024,1,2,3,59,59.9999") << QDateTime(date, QTime(4, 0, 0));
    // The carry passes through every field: 59.99996 s is rounded to 60, which ends the minute,
    // hour, day, month and year.
    QTest::newRow("into-next-year") << QByteArray("2024,12,31,23,59,59.99996")
                                    << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0));
}

void tst_VelConfigConversion::dateTimeMillisecondsRounded()
{
    QFETCH(QByteArray, text);
    QFETCH(QDateTime, expected);
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("G"));
    group.writeEntry("key", text);
    // Differs from the expected value in every row, so text that is refused cannot pass.
    const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
    QCOMPARE(group.readEntry("key", fallback), expected);
}

void tst_VelConfigConversion::hostileTextNeverCrashes()
{
    // The type of each default picks the conversion to run. QTime and QColor are included for the
    // path of types that the core does not handle.
    const QList<QVariant> defaults = {true,     1,         1u,           qint64(1),     quint64(1),     1.0,
                                      1.0f,     QString(), QByteArray(), QStringList(), QVariantList(), QUrl(),
                                      QUuid(),  QPoint(),  QPointF(),    QSize(),       QSizeF(),       QRect(),
                                      QRectF(), QDate(),   QDateTime(),  QTime(),       QColor()};
    // Combined with each default above. Null and empty data, lone escapes, infinities, numbers
    // beyond the range of int, bytes that are not UTF-8 and very long runs of separators or digits
    // are all tried on every type.
    const QList<QByteArray> texts = {
        QByteArray(),
        QByteArray(""),
        QByteArray(",,,,,,"),
        QByteArray("\\"),
        QByteArray("\\0"),
        QByteArray("1e999,-1e999,nan,-nan,inf,-inf"),
        QByteArray("0x10,010,+5,- 5, 7 "),
        QByteArray("-2147483648,-2147483648,2147483647,2147483647"),
        QByteArray("2147483647,2147483647,2147483647,2147483647"),
        QByteArray("99999999999999999999999999,1,1,1,1,1"),
        QByteArray("-1,-1,-1,-1,-1,-1"),
        QByteArray("\xff\xfe\x00\x80", 4),
        QByteArray(20000, ','),
        QByteArray(20000, '9'),
    };
    // The conversion messages are expected here; only the outcome matters.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.config.core.warning=false"));
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("H"));
    for (const QByteArray &text : texts) {
        for (const QVariant &defaultValue : defaults) {
            // Calls the conversion directly, so its result can be checked without what an entry's
            // storage might do to the text.
            const QVariant result = VelConfigGroup::convertToQVariant("key", text, defaultValue);
            // A caller may rely on the result being invalid or of the default's type. The one
            // exception is a QVariantList default, for which a QStringList is allowed.
            QVERIFY(!result.isValid() || result.metaType() == defaultValue.metaType()
                    || (defaultValue.metaType().id() == QMetaType::QVariantList
                        && result.metaType().id() == QMetaType::QStringList));
            // The same text again by way of a stored entry. The value read is not looked at; the
            // calls only have to return.
            group.writeEntry("key", text);
            group.readEntry("key", defaultValue);
        }
    }
    // Other tests wait for these very warnings, so the filter has to be lifted before they run.
    QLoggingCategory::setFilterRules(QString());
}

// Lists that are easily confused once joined with commas. Each must come back with the same number
// of elements and the same content.
void tst_VelConfigConversion::lists_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::newRow("empty") << QStringList();
    QTest::newRow("one-empty") << QStringList({""});
    QTest::newRow("two-empty") << QStringList({"", ""});
    QTest::newRow("separators") << QStringList({"a,b", "c\\d"});
    // The backslash that ends the first element stands right before the separating comma. Without
    // doubling it, the reader would take the comma for an escaped one and join two elements.
    QTest::newRow("trailing-backslash") << QStringList({"a\\", "\\", ","});
    // An element that spells the mark for a single empty string. Its backslash is doubled on
    // writing, so it stays distinct from that mark.
    QTest::newRow("backslash-zero") << QStringList({"\\0"});
    // Text that ends in a separator still has an element after it, which the reader must not drop.
    QTest::newRow("empty-last") << QStringList({"a", ""});
    QTest::newRow("non-ascii") << QStringList({"Größe", "日本,語", "\U0001F600"});
    QTest::newRow("long") << QStringList(500, QStringLiteral("element,with\\escapes"));
}

void tst_VelConfigConversion::lists()
{
    QFETCH(QStringList, list);
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup group = config.group(QStringLiteral("Lists"));
        group.writeEntry("strings", list);
        // The same strings written as a QVariantList, to check that both list types share one text
        // form.
        QVariantList variants;
        for (const QString &element : list)
            variants << element;
        group.writeEntry("variants", variants);
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    const VelConfigGroup group = reread.group(QStringLiteral("Lists"));
    QCOMPARE(group.readEntry("strings", QStringList({"default"})), list);
    const QVariantList variants = group.readEntry("variants", QVariantList({QStringLiteral("default")}));
    QCOMPARE(variants.size(), list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        QCOMPARE(variants.at(i), QVariant(list.at(i)));
    // With the default passed as a QVariant holding a QVariantList, the result holds a
    // QStringList. This is the exception that hostileTextNeverCrashes allows for.
    QCOMPARE(group.readEntry("strings", QVariant(QVariantList())), QVariant(list));
    QCOMPARE(group.readEntry("absent", QStringList({"default"})), QStringList({"default"}));
}

void tst_VelConfigConversion::templates()
{
    // One URL holds a comma and the other a backslash, so both need escaping as list elements.
    const QList<QUrl> urls = {QUrl(QStringLiteral("https://example.org/a,b")),
                              QUrl::fromLocalFile(QStringLiteral("/x\\y"))};
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup group = config.group(QStringLiteral("T"));
        group.writeEntry("int", 42);
        // Uses the overload with a QString key; the neighbouring lines use the one for plain
        // character keys.
        group.writeEntry(QStringLiteral("longlong"), std::numeric_limits<qint64>::min());
        // Larger than the largest int, so going through a signed int on the way would show.
        group.writeEntry("uint", 4000000000u);
        group.writeEntry("double", 2.5);
        group.writeEntry("rect", QRect(1, 2, 3, 4));
        group.writeEntry("sizef", QSizeF(1.5, 2.5));
        group.writeEntry("datetime", sampleDateTime);
        group.writeEntry("ints", QList<int>({1, -2, std::numeric_limits<int>::max()}));
        group.writeEntry("urls", urls);
        // The byte 0xE9 is "é" in Latin-1 but not valid UTF-8 at this place. The read below must
        // still give "café".
        group.writeEntry("latin1", "caf\xe9");
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    const VelConfigGroup group = reread.group(QStringLiteral("T"));
    QCOMPARE(group.readEntry("int", 0), 42);
    QCOMPARE(group.readEntry(QStringLiteral("longlong"), qint64(0)), std::numeric_limits<qint64>::min());
    QCOMPARE(group.readEntry("uint", 0u), 4000000000u);
    QCOMPARE(group.readEntry("double", 0.0), 2.5);
    QCOMPARE(group.readEntry("rect", QRect()), QRect(1, 2, 3, 4));
    QCOMPARE(group.readEntry("sizef", QSizeF()), QSizeF(1.5, 2.5));
    QCOMPARE(group.readEntry("datetime", QDateTime()), sampleDateTime);
    QCOMPARE(group.readEntry("ints", QList<int>()), QList<int>({1, -2, std::numeric_limits<int>::max()}));
    QCOMPARE(group.readEntry("urls", QList<QUrl>()), urls);
    QCOMPARE(group.readEntry("latin1", QString()), QStringLiteral("café"));
    // A double read as int does not convert: the default.
    QCOMPARE(group.readEntry("double", 9), 9);
    // Missing keys give the default, lists included.
    QCOMPARE(group.readEntry("absent", QList<int>({5})), QList<int>({5}));
    QCOMPARE(group.readEntry("absent", 17), 17);
}

void tst_VelConfigConversion::unhandledTypesWriteEmptyValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("warning");
    QTest::newRow("time") << QVariant(QTime(1, 2)) << "VelConfigGroup::writeEntry - unhandled type QTime in group G";
    QTest::newRow("color") << QVariant(QColor(Qt::red))
                           << "VelConfigGroup::writeEntry was passed GUI type ' QColor ' but VelConfigGui isn't "
                              "linked! If it is linked to your program, this is a platform bug. Please inform the "
                              "ORVO developers";
    // A QPoint has no conversion to a string, so its element is written empty while the 3 is kept.
    // The stored text is ",3" and the warning tells of the loss.
    QTest::newRow("lossy-variant-list") << QVariant(QVariantList({QPoint(1, 2), 3}))
                                        << "not all types in  \"key\" can convert to QString, information will be lost";
}

void tst_VelConfigConversion::unhandledTypesWriteEmptyValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, warning);
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("G"));
    // An earlier value makes the result visible: the failed write must replace it with empty text,
    // neither keeping "previous" nor removing the key.
    group.writeEntry("key", "previous");
    QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    group.writeEntry("key", value);
    QVERIFY(group.hasKey("key"));
    if (value.metaType().id() == QMetaType::QVariantList)
        QCOMPARE(group.readEntry("key", QString()), QStringLiteral(",3"));
    else
        QCOMPARE(group.readEntry("key", QStringLiteral("absent")), QString());
}

namespace {

// The bytes last handed to the read hook. It is a global because the hooks are plain function
// pointers and cannot carry state of their own.
QByteArray seenBytes;

// Returning true means the hook has filled in output; false leaves the type to the core code.
bool fakeReadHook(const QByteArray &data, const char *, const QVariant &input, QVariant &output)
{
    if (input.metaType().id() != QMetaType::QColor)
        return false;
    seenBytes = data;
    // Green is neither the red that was written nor the default of the read, so a green result can
    // only come from here.
    output = QColor(Qt::green);
    return true;
}

// Stores a byte array under the same key, passing the flags on. The nested writeEntry does not
// come back here with a colour, so there is no endless recursion.
bool fakeWriteHook(VelConfigGroup *group, const char *key, const QVariant &input, VelConfigBase::WriteConfigFlags flags)
{
    if (input.metaType().id() != QMetaType::QColor)
        return false;
    group->writeEntry(key, QByteArray("hooked"), flags);
    return true;
}

} // namespace

void tst_VelConfigConversion::guiHooksAreCalled()
{
    // The hooks are one global for the whole process. They are saved and put back at the end,
    // because other tests expect the messages given when there are none.
    const VelConfigGroupGui saved = _orvo_internal_VelConfigGroupGui;
    // Makes sure that no GUI library has filled in the hooks; the rows for QColor in the other
    // tests depend on that too.
    QVERIFY(!saved.readEntryGui);
    QVERIFY(!saved.writeEntryGui);
    _orvo_internal_VelConfigGroupGui = {fakeReadHook, fakeWriteHook};

    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("G"));
    group.writeEntry("color", QColor(Qt::red));
    // Both hooks refuse an int by returning false, so this entry shows that the core conversion
    // still runs while they are installed.
    group.writeEntry("number", 3);
    // Read as a string, the entry shows the text the write hook stored. Read as a colour, the same
    // text goes to the read hook.
    QCOMPARE(group.readEntry("color", QString()), QStringLiteral("hooked"));
    QCOMPARE(group.readEntry("color", QColor()), QColor(Qt::green));
    QCOMPARE(seenBytes, QByteArray("hooked"));
    QCOMPARE(group.readEntry("number", 0), 3);
    // No entry: the default, without asking the hook.
    QCOMPARE(group.readEntry("absent", QColor(Qt::blue)), QColor(Qt::blue));

    _orvo_internal_VelConfigGroupGui = saved;
}

// A home directory at the start of a path becomes $HOME, and a dollar sign that belongs to the
// path is doubled so that it is not expanded on reading.
void tst_VelConfigConversion::pathEntries_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::newRow("below-home") << "/home/u/docs/a$b"
                                << "$HOME/docs/a$$b";
    QTest::newRow("home-itself") << "/home/u"
                                 << "$HOME";
    // Starts with the same characters as the home directory "/home/u" but lies outside it. Only a
    // whole path component may match, or this would become "$HOMEser2".
    QTest::newRow("other-user") << "/home/user2"
                                << "/home/user2";
    QTest::newRow("outside") << "/etc/$x"
                             << "/etc/$$x";
    QTest::newRow("relative") << "docs/a"
                              << "docs/a";
    // The home part is replaced inside a file URL as well. The scheme stays, but the empty host
    // does not: this reads back as "file:/home/u/x".
    QTest::newRow("file-url") << "file:///home/u/x"
                              << "file:$HOME/x";
    // A relative file URL loses its scheme and is stored as a plain relative path.
    QTest::newRow("file-url-relative") << "file:rel/x"
                                       << "rel/x";
    QTest::newRow("non-ascii") << "/home/u/Größe"
                               << "$HOME/Größe";
}

void tst_VelConfigConversion::pathEntries()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    const QByteArray savedHome = qgetenv("HOME");
    // A fixed home directory makes the expected texts independent of the machine. It must stay in
    // force until the reread, which expands $HOME again.
    qputenv("HOME", "/home/u");
    {
        // The fetched local variable path hides the member function, hence the this-> here and
        // below.
        VelConfig config(this->path("rc"), VelConfig::SimpleConfig);
        config.group(QStringLiteral("P")).writePathEntry("key", path);
        QVERIFY(config.sync());
    }
    VelConfig reread(this->path("rc"), VelConfig::SimpleConfig);
    const VelConfigGroup group = reread.group(QStringLiteral("P"));
    // Looks at the stored text before expansion; the reads that follow return it expanded.
    QCOMPARE(group.readEntryUntranslated("key", QString()), stored);
    // A plain path must come back unchanged. The two file URLs do not return in their original
    // spelling, so their results are given here.
    const QString expected = path.startsWith(QLatin1StringView("file:rel")) ? QStringLiteral("rel/x")
        : path.startsWith(QLatin1StringView("file:"))                       ? QStringLiteral("file:/home/u/x")
                                                                            : path;
    QCOMPARE(group.readPathEntry("key", QString()), expected);
    // The mark makes plain string reads expand too.
    QCOMPARE(group.readEntry("key", QString()), expected);
    // The $e mark next to the key is what asks for expansion, so it has to be in the file and not
    // only in memory.
    QVERIFY(VelTest::readFile(this->path("rc")).contains("key[$e]="));
    qputenv("HOME", savedHome);
}

void tst_VelConfigConversion::pathEntryNullAndEmpty()
{
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("P"));
    group.writePathEntry("key", QStringLiteral("/x"));
    QVERIFY(group.hasKey("key"));
    // A null string removes the entry, while the empty string written next keeps it. Code that
    // turns one into the other changes whether defaults apply.
    group.writePathEntry("key", QString());
    QVERIFY(!group.hasKey("key"));
    group.writePathEntry("key", QString(QLatin1StringView("")));
    QVERIFY(group.hasKey("key"));
    // The entry exists but is empty, so the default must not be used.
    QCOMPARE(group.readPathEntry("key", QStringLiteral("def")), QString());

    group.writePathEntry("list", QStringList({"/a", "/b"}));
    QVERIFY(group.hasKey("list"));
    // An empty path list removes the entry like a null string does. writeXdgListEntry differs:
    // there the key stays.
    group.writePathEntry("list", QStringList());
    QVERIFY(!group.hasKey("list"));

    qputenv("VELTEST_DIR", "/opt/x");
    // The default is expanded like a stored path, so with the variable set to /opt/x the result is
    // /opt/x/y.
    QCOMPARE(group.readPathEntry("absent", QStringLiteral("$VELTEST_DIR/y")), QStringLiteral("/opt/x/y"));
    QCOMPARE(group.readPathEntry("absent", QStringList({"a"})), QStringList({"a"}));
}

void tst_VelConfigConversion::pathListExpandedAsWhole()
{
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", "/home/u");
    // The value holds a comma, which is what shows whether splitting comes before or after
    // expansion.
    qputenv("VELTEST_LIST", "/one,/two");
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup group = config.group(QStringLiteral("P"));
        // The comma in the first path and the dollar sign in the second belong to the names. One
        // must not split the list and the other must not start a variable.
        group.writePathEntry("paths", QStringList({"/home/u/a,b", "/srv/$c"}));
        QVERIFY(config.sync());
    }
    // Written by hand with the $e mark, because writePathEntry would double the dollar sign and
    // store it as plain text.
    QVERIFY(VelTest::writeFile(path("rc2"), "[P]\nvar[$e]=$VELTEST_LIST\n"));
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    QCOMPARE(reread.group(QStringLiteral("P")).readPathEntry("paths", QStringList()),
             QStringList({"/home/u/a,b", "/srv/$c"}));
    // Split first, the text "$VELTEST_LIST" would be one element and give "/one,/two". Expanded
    // first, it gives two paths.
    VelConfig other(path("rc2"), VelConfig::SimpleConfig);
    // The variable's value is split after expansion.
    QCOMPARE(other.group(QStringLiteral("P")).readPathEntry("var", QStringList()), QStringList({"/one", "/two"}));
    qputenv("HOME", savedHome);
}

void tst_VelConfigConversion::xdgListRoundTrip()
{
    // Covers a semicolon and a backslash, which need escaping, an empty element in the middle and
    // text beyond ASCII.
    const QStringList list = {"a;b", "c", "back\\slash", "", "Größe"};
    {
        VelConfig config(path("rc"), VelConfig::SimpleConfig);
        VelConfigGroup group = config.group(QStringLiteral("X"));
        group.writeXdgListEntry("list", QStringList({"a;b", "c"}));
        // Each element, the last one included, is ended by a semicolon, and a semicolon within an
        // element gets a backslash: "a;b" and "c" become "a\;b;c;".
        QCOMPARE(group.readEntry("list", QString()), QStringLiteral("a\\;b;c;"));
        group.writeXdgListEntry("full", list);
        group.writeXdgListEntry("empty", QStringList());
        QVERIFY(config.sync());
    }
    VelConfig reread(path("rc"), VelConfig::SimpleConfig);
    const VelConfigGroup group = reread.group(QStringLiteral("X"));
    QCOMPARE(group.readXdgListEntry("list"), QStringList({"a;b", "c"}));
    QCOMPARE(group.readXdgListEntry("full"), list);
    QVERIFY(group.hasKey("empty"));
    // An empty list is a stored value of its own and does not bring in the default; only the
    // absent key below does.
    QCOMPARE(group.readXdgListEntry("empty", QStringList({"def"})), QStringList());
    QCOMPARE(group.readXdgListEntry("absent", QStringList({"def"})), QStringList({"def"}));
}

void tst_VelConfigConversion::xdgListParsing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    // The final semicolon is optional on reading. With or without it there are two elements, so a
    // terminator at the end does not add an empty third one.
    QTest::newRow("unterminated") << QByteArray("a;b") << QStringList({"a", "b"});
    QTest::newRow("terminated") << QByteArray("a;b;") << QStringList({"a", "b"});
    QTest::newRow("empty-middle") << QByteArray("a;;b") << QStringList({"a", "", "b"});
    // One terminator ends one empty element, so this is a list of one empty string and not an
    // empty list.
    QTest::newRow("only-separator") << QByteArray(";") << QStringList({""});
    // Read from the left, backslash and semicolon give a plain semicolon, and the double backslash
    // gives one backslash. The semicolon after it is then a real separator, leaving "a;b\" and
    // "c".
    QTest::newRow("escapes") << QByteArray("a\\;b\\\\;c") << QStringList({"a;b\\", "c"});
    // A backslash with nothing after it is dropped, and the element before it is kept.
    QTest::newRow("trailing-backslash") << QByteArray("a\\") << QStringList({"a"});
}

void tst_VelConfigConversion::xdgListParsing()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    VelConfig config(path("rc"), VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("X"));
    // Stored as raw bytes, so forms that writeXdgListEntry would not produce, such as a missing
    // final semicolon, reach the parser.
    group.writeEntry("key", text);
    QCOMPARE(group.readXdgListEntry("key"), expected);
}

VELTEST_ISOLATED_MAIN(tst_VelConfigConversion)

#include "tst_velconfigconversion.moc"
