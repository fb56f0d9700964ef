// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigconversion_p.h"

#include "utf8text_p.h"
#include "velconfigcore_log_p.h"

#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTime>
#include <QUrl>
#include <QUuid>

#include <cmath>
#include <limits>

namespace VelConfigConversion {

namespace {

// Reports text that could not be read as the type of defaultValue. Callers pass expected and found
// only when the number of items is wrong; the default of -1 marks a value with the right shape but
// an unusable content, such as the date "2024,2,30", and leaves the counts out of the message.
void warnConversionFailed(const char *key, const QByteArray &value, const QVariant &defaultValue,
                          qsizetype expected = -1, qsizetype found = 0)
{
    // The three texts are substituted in a single arg() call, so a "%1" or "%2" that happens to
    // occur in the key or value stays literal.
    const QString message =
        QStringLiteral("\"%1\" - conversion of \"%3\" to %2 failed")
            .arg(QLatin1StringView(key), QLatin1StringView(defaultValue.typeName()), QLatin1StringView(value));
    if (expected < 0) {
        qCWarning(lcVelConfigCore).noquote() << message;
    } else {
        qCWarning(lcVelConfigCore).noquote()
            << message << QStringLiteral(" (wrong format: expected %1 items, got %2)").arg(expected).arg(found);
    }
}

// Numeric items are split at every comma without escapes: numbers never
// contain one. An item that does not parse (or, for integers, does not
// fit in 32 bits) counts as 0.
QList<int> intItems(const QByteArray &value)
{
    // Positions are kept: "10,,x" gives 10, 0, 0, and "3.7,4" gives 0, 4. Empty text splits into
    // one empty part and so gives a single 0, which the callers' item counts then reject.
    QList<int> items;
    const QList<QByteArray> parts = value.split(',');
    items.reserve(parts.size());
    for (const QByteArray &part : parts)
        items.append(part.toInt(nullptr, 10));
    return items;
}

QList<double> doubleItems(const QByteArray &value)
{
    QList<double> items;
    const QList<QByteArray> parts = value.split(',');
    items.reserve(parts.size());
    for (const QByteArray &part : parts)
        items.append(part.toDouble());
    return items;
}

// Truncates toward zero; false for NaN and values outside int, whose
// conversion would be undefined.
bool truncateToInt(double value, int *result)
{
    // The bounds lie one outside the int range and are exclusive, so 2147483647.9 passes and
    // becomes 2147483647, while 2147483648.0 is refused. On failure *result is left unset and must
    // not be read.
    if (!(value > double(std::numeric_limits<int>::min()) - 1.0
          && value < double(std::numeric_limits<int>::max()) + 1.0))
        return false;
    *result = int(value);
    return true;
}

QByteArray numberList(std::initializer_list<QVariant> items)
{
    // Each number becomes text through its QVariant, so integers and doubles can be mixed in one
    // call: 10 and 2.5 give "10,2.5".
    return joinList(QVariantList(items));
}

QByteArray escapeElement(QByteArray element)
{
    // Backslashes must be doubled first; in the other order the backslashes added for the commas
    // would be doubled as well. The element a,b\c becomes a\,b\\c.
    element.replace('\\', QByteArrayLiteral("\\\\"));
    element.replace(',', QByteArrayLiteral("\\,"));
    return element;
}

} // namespace

QByteArray joinList(const QList<QByteArray> &elements)
{
    if (elements.isEmpty())
        return QByteArray();
    QByteArray result;
    // The separator goes before every element except the first, so two empty elements give "," and
    // stay two when read. Only a single empty element can leave the result empty here. A real
    // element made of a backslash and a zero has its backslash doubled, so it cannot be confused
    // with the marker below.
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i)
            result += ',';
        result += escapeElement(elements.at(i));
    }
    // One empty element must not read back as the empty list.
    if (result.isEmpty())
        return QByteArrayLiteral("\\0");
    return result;
}

QByteArray joinList(const QStringList &elements)
{
    QList<QByteArray> bytes;
    bytes.reserve(elements.size());
    for (const QString &element : elements)
        bytes.append(element.toUtf8());
    return joinList(bytes);
}

QByteArray joinList(const QVariantList &elements)
{
    QList<QByteArray> bytes;
    bytes.reserve(elements.size());
    for (const QVariant &element : elements) {
        // Byte arrays bypass toString(), which would decode them as UTF-8 and replace invalid
        // bytes. An element with no string form becomes an empty element, so the others keep their
        // positions.
        if (element.metaType().id() == QMetaType::QByteArray)
            bytes.append(element.toByteArray());
        else
            bytes.append(element.toString().toUtf8());
    }
    return joinList(bytes);
}

QStringList splitList(const QString &text)
{
    // Tested before the loop, which would otherwise take the backslash as an escape and return the
    // one element "0".
    if (text == QLatin1StringView("\\0"))
        return QStringList(QString());
    if (text.isEmpty())
        return QStringList();
    QStringList result;
    QString current;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            // A backslash at the very end has nothing to escape: dropped.
            if (++i < size)
                current += text.at(i);
        } else if (c == QLatin1Char(',')) {
            // Reached only for an unescaped comma, because the branch above has already consumed
            // the character after a backslash. The text a\,b,c therefore gives "a,b" and "c".
            result.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The tail is appended even when empty: "a," is two elements, the second one empty. This
    // differs from splitXdgList, where the separator ends an element.
    result.append(current);
    return result;
}

QString joinXdgList(const QStringList &elements)
{
    QString result;
    // The element is copied on purpose, since it is escaped in place. As in escapeElement,
    // backslashes come first.
    for (QString element : elements) {
        element.replace(QLatin1Char('\\'), QLatin1StringView("\\\\"));
        element.replace(QLatin1Char(';'), QLatin1StringView("\\;"));
        // Every element is terminated, so no marker is needed for a single empty one: it gives
        // ";", while the empty list gives an empty string. The elements "a" and "b;c" give a;b\;c;
        // as text.
        result += element + QLatin1Char(';');
    }
    return result;
}

QStringList splitXdgList(const QString &text)
{
    QStringList result;
    QString current;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            if (++i < size)
                current += text.at(i);
        } else if (c == QLatin1Char(';')) {
            // Empty elements in the middle are kept: "a;;b" gives "a", "" and "b".
            result.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The list is ";"-terminated: only a non-empty tail is an element.
    if (!current.isEmpty())
        result.append(current);
    return result;
}

QVariant fromText(const char *key, const QByteArray &value, const QVariant &defaultValue)
{
    // The type of the default alone selects the parser. Numbers, dates and geometry fall back to
    // defaultValue when the text is unreadable; the other types accept any text in their own way,
    // and a type without a parser gives an invalid variant.
    switch (defaultValue.metaType().id()) {
    case QMetaType::UnknownType:
        return QVariant();

    case QMetaType::Bool: {
        // Whatever is not one of these words, compared without regard to case, reads as true,
        // including empty text and "00".
        static const char *const falseWords[] = {"false", "no", "off", "0"};
        for (const char *word : falseWords) {
            if (value.compare(QByteArrayView(word), Qt::CaseInsensitive) == 0)
                return false;
        }
        return true;
    }

    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        QVariant converted(value);
        // Text that does not parse as a number gives the default without a warning, unlike the
        // item lists below.
        if (!converted.convert(defaultValue.metaType()))
            return defaultValue;
        // The variant conversion parses 64 bits and truncates: a value
        // that does not fit is as unreadable as one that does not parse.
        if (defaultValue.metaType().id() == QMetaType::Int) {
            // With an int default, "3000000000" converts but lies above 2147483647, so the default
            // is returned instead of a wrapped number.
            const qint64 wide = value.toLongLong();
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
                return defaultValue;
        } else if (defaultValue.metaType().id() == QMetaType::UInt) {
            if (value.toULongLong() > std::numeric_limits<uint>::max())
                return defaultValue;
        }
        return converted;
    }

    case QMetaType::QString:
        return VelConfigIni::utf8ToString(value);
    case QMetaType::QByteArray:
        return value;

    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        // Both list types yield a QStringList: the stored text does not record the element types
        // of a variant list.
        return splitList(VelConfigIni::utf8ToString(value));

    case QMetaType::QUrl:
        // Neither QUrl nor QUuid falls back to the default: text that is not a UUID gives a null
        // QUuid.
        return QUrl(VelConfigIni::utf8ToString(value), QUrl::TolerantMode);
    case QMetaType::QUuid:
        return QUuid::fromString(QLatin1StringView(value));

    case QMetaType::QDate: {
        const QList<int> items = intItems(value);
        // Six items are accepted as well, so a stored date-time can be read as a date; the time
        // items are then ignored.
        if (items.size() != 3 && items.size() != 6) {
            warnConversionFailed(key, value, defaultValue, 3, items.size());
            return defaultValue;
        }
        const QDate date(items.at(0), items.at(1), items.at(2));
        if (!date.isValid()) {
            warnConversionFailed(key, value, defaultValue);
            return defaultValue;
        }
        return date;
    }

    case QMetaType::QDateTime: {
        // Read as doubles because the seconds carry the milliseconds as a fraction. Items after
        // the sixth are ignored.
        const QList<double> items = doubleItems(value);
        if (items.size() < 6) {
            warnConversionFailed(key, value, defaultValue, 6, items.size());
            return defaultValue;
        }
        int fields[6];
        bool inRange = true;
        // The loop stops at the first item out of range and leaves the later fields unset, so the
        // check below must return before any of them is used.
        for (int i = 0; i < 6 && inRange; ++i)
            inRange = truncateToInt(items.at(i), &fields[i]);
        if (!inRange) {
            warnConversionFailed(key, value, defaultValue);
            return defaultValue;
        }
        // Seconds of 30.25 give a fraction of 0.25 and 250 ms. Negative seconds such as -0.5 give
        // -500 ms, which makes the QTime invalid and the text rejected.
        const double fraction = items.at(5) - std::trunc(items.at(5));
        int milliseconds = int(std::round(fraction * 1000.0));
        // A fraction just below the next second rounds to 1000 ms: that is
        // the next second (which may be the next minute, day or year).
        const bool nextSecond = milliseconds == 1000;
        if (nextSecond)
            milliseconds = 0;
        const QDate date(fields[0], fields[1], fields[2]);
        const QTime time(fields[3], fields[4], fields[5], milliseconds);
        // QDateTime would take an invalid time as midnight.
        const QDateTime dateTime(date, time);
        if (!time.isValid() || !dateTime.isValid()) {
            warnConversionFailed(key, value, defaultValue);
            return defaultValue;
        }
        // The second is added only after validation, since a seconds field of 60 would be an
        // invalid QTime. For 23:59:59.9996 the fraction rounds to 1000 ms, so 23:59:59.000 is
        // built and then moved to midnight of the next day.
        return nextSecond ? dateTime.addSecs(1) : dateTime;
    }

    case QMetaType::QPoint: {
        const QList<int> items = intItems(value);
        if (items.size() != 2) {
            warnConversionFailed(key, value, defaultValue, 2, items.size());
            return defaultValue;
        }
        return QPoint(items.at(0), items.at(1));
    }
    case QMetaType::QPointF: {
        const QList<double> items = doubleItems(value);
        if (items.size() != 2) {
            warnConversionFailed(key, value, defaultValue, 2, items.size());
            return defaultValue;
        }
        return QPointF(items.at(0), items.at(1));
    }

    case QMetaType::QSize: {
        const QList<int> items = intItems(value);
        if (items.size() != 2) {
            warnConversionFailed(key, value, defaultValue, 2, items.size());
            return defaultValue;
        }
        // Zero is allowed, negative is not. A default-constructed QSize is written as "-1,-1", so
        // reading it back warns and gives the default.
        if (items.at(0) < 0 || items.at(1) < 0) {
            warnConversionFailed(key, value, defaultValue);
            return defaultValue;
        }
        return QSize(items.at(0), items.at(1));
    }
    case QMetaType::QSizeF: {
        const QList<double> items = doubleItems(value);
        if (items.size() != 2) {
            warnConversionFailed(key, value, defaultValue, 2, items.size());
            return defaultValue;
        }
        if (items.at(0) < 0 || items.at(1) < 0) {
            warnConversionFailed(key, value, defaultValue);
            return defaultValue;
        }
        return QSizeF(items.at(0), items.at(1));
    }

    case QMetaType::QRect: {
        const QList<int> items = intItems(value);
        if (items.size() != 4) {
            warnConversionFailed(key, value, defaultValue, 4, items.size());
            return defaultValue;
        }
        const int x = items.at(0);
        const int y = items.at(1);
        const int width = items.at(2);
        const int height = items.at(3);
        // The far corner is computed in 64 bits: a corner beyond the int
        // range cannot be represented and the text is rejected.
        const qint64 right = qint64(x) + width - 1;
        // QRect corners are inclusive, hence the -1: "10,20,100,50" has its far corner at 109,69.
        // With x at 2147483647 a width of 1 still fits and a width of 2 is rejected.
        const qint64 bottom = qint64(y) + height - 1;
        if (width < 1 || height < 1 || right > std::numeric_limits<int>::max()
            || bottom > std::numeric_limits<int>::max()) {
            warnConversionFailed(key, value, defaultValue);
            return defaultValue;
        }
        return QRect(QPoint(x, y), QPoint(int(right), int(bottom)));
    }
    case QMetaType::QRectF: {
        const QList<double> items = doubleItems(value);
        if (items.size() != 4) {
            warnConversionFailed(key, value, defaultValue, 4, items.size());
            return defaultValue;
        }
        // Zero width or height is rejected here, unlike for QSizeF. The negated form also rejects
        // NaN.
        if (!(items.at(2) > 0 && items.at(3) > 0)) {
            warnConversionFailed(key, value, defaultValue);
            return defaultValue;
        }
        return QRectF(items.at(0), items.at(1), items.at(2), items.at(3));
    }

    case QMetaType::QColor:
    case QMetaType::QFont:
        qCWarning(lcVelConfigCore).noquote()
            << QStringLiteral("VelConfigGroup::readEntry was passed GUI type '")
            << QLatin1StringView(defaultValue.typeName())
            << QStringLiteral("' but VelConfigGui isn't linked! If it is linked to your program, this is a "
                              "platform bug. Please inform the ORVO developers");
        // GUI types get the general warning too, and the result is an invalid variant, not
        // defaultValue.
        Q_FALLTHROUGH();
    default:
        qCWarning(lcVelConfigCore).noquote()
            << QStringLiteral("unhandled type ") << QLatin1StringView(defaultValue.typeName());
        return QVariant();
    }
}

QByteArray toText(const char *key, const QVariant &value, WriteStatus *status)
{
    *status = WriteStatus::Ok;
    // Callers must judge failure by status, not by an empty result: an invalid variant and an
    // empty list also give an empty array, with status Ok.
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QByteArray();

    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
    case QMetaType::QUuid:
        return value.toString().toUtf8();

    case QMetaType::QByteArray:
        return value.toByteArray();

    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        const QMetaType stringType = QMetaType::fromType<QString>();
        // This loop only warns, once at the first such element; the list is written regardless.
        // Byte arrays are exempt because joinList takes their bytes directly.
        for (const QVariant &element : list) {
            if (element.metaType().id() != QMetaType::QByteArray
                && !QMetaType::canConvert(element.metaType(), stringType)) {
                qCWarning(lcVelConfigCore).noquote() << QStringLiteral("not all types in ")
                                                     << QLatin1Char('"') + QLatin1StringView(key) + QLatin1Char('"')
                        + QLatin1StringView(" can convert to QString, information will be lost");
                break;
            }
        }
        return joinList(list);
    }
    case QMetaType::QStringList:
        return joinList(value.toStringList());

    case QMetaType::QDate: {
        const QDate date = value.toDate();
        // Numbers are not padded: 7 March 2024 is written as "2024,3,7".
        return numberList({date.year(), date.month(), date.day()});
    }
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        const QDate date = dateTime.date();
        const QTime time = dateTime.time();
        // Seconds and milliseconds share the last item, so 30 s and 250 ms become 30.25, which
        // fromText splits again. The time zone is not written; fromText takes the fields as local
        // time.
        return numberList(
            {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second() + time.msec() / 1000.0});
    }

    case QMetaType::QUrl:
        return value.toUrl().toString().toUtf8();

    case QMetaType::QRect: {
        const QRect rect = value.toRect();
        // QRect::width() overflows for rectangles spanning more than the
        // int range; such a size is written in full (and rejected on read).
        const qint64 width = qint64(rect.right()) - rect.left() + 1;
        // The inverse of the corner computation in fromText: left 10 and right 109 give a width of
        // 100. A span from -2000000000 to 2000000000 gives 4000000001, which intItems later reads
        // as 0 and the width check rejects.
        const qint64 height = qint64(rect.bottom()) - rect.top() + 1;
        return numberList({rect.x(), rect.y(), width, height});
    }
    case QMetaType::QRectF: {
        const QRectF rect = value.toRectF();
        return numberList({rect.x(), rect.y(), rect.width(), rect.height()});
    }
    case QMetaType::QSize: {
        const QSize size = value.toSize();
        return numberList({size.width(), size.height()});
    }
    case QMetaType::QSizeF: {
        const QSizeF size = value.toSizeF();
        return numberList({size.width(), size.height()});
    }
    case QMetaType::QPoint: {
        const QPoint point = value.toPoint();
        return numberList({point.x(), point.y()});
    }
    case QMetaType::QPointF: {
        const QPointF point = value.toPointF();
        return numberList({point.x(), point.y()});
    }

    case QMetaType::QColor:
    case QMetaType::QFont:
        *status = WriteStatus::GuiType;
        return QByteArray();
    default:
        *status = WriteStatus::Unhandled;
        return QByteArray();
    }
}

} // namespace VelConfigConversion
