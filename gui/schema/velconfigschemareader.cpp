// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigschemareader_p.h"

#include <QDateTime>
#include <QIODevice>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QUrl>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Turns a schema XML document into groups and typed entries in the caller's VelConfigSchema.
// SchemaReader pulls tokens in read(): start tags store attributes in member state, end tags file
// the collected text, and an entry's end tag makes finishEntry() check that state, convert bounds
// and default, and append the result. Problems pass through report(), which in strict mode also
// sets m_stopped; bound() and defaultValue() return only a value, so finishEntry() tests that flag
// after them. The state spans many tokens, so resetEntry() runs after each entry, even a rejected
// one.
bool isName(QStringView name, const char *expected)
{
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// The reader follows the document the way the run-time loader always has:
// the texts of an entry are collected until its end tag, wherever they
// stand, and the state is reset only after an entry. Strict mode adds the
// checks a compiler wants on top of that, never different rules.
class SchemaReader
{
public:
    SchemaReader(VelConfigSchemaMode mode, VelConfigSchema *schema, const VelConfigSchemaDiagnostics &diagnostics)
        : m_strict(mode == VelConfigSchemaMode::Strict),
          m_schema(schema),
          m_diagnostics(diagnostics)
    { }

    bool read(QIODevice *device);

private:
    // Keeps the raw text with its own line, so that finishEntry() can convert it after looking up
    // the type and still report where the bound stands.
    struct Bound
    {
        QString text;
        bool given = false;
        int line = 0;
    };

    // Reports a problem; false when reading must stop (strict mode).
    bool report(int line, const QString &message);
    void resetEntry();
    void startElement(const QXmlStreamReader &xml);
    void endElement(const QXmlStreamReader &xml);
    void finishEntry();
    QVariant bound(const VelConfigSchemaEntry &entry, const Bound &bound);
    QVariant defaultValue(const VelConfigSchemaEntry &entry);

    const bool m_strict;
    VelConfigSchema *const m_schema;
    // Held by reference, so the callback must outlive the reader.
    const VelConfigSchemaDiagnostics &m_diagnostics;
    bool m_stopped = false;

    QString m_group;
    bool m_inGroup = false;
    // Number of open entry elements: above 0 a group or another entry is a problem, at 0 a choice
    // is.
    int m_entryDepth = 0;

    QString m_name;
    QString m_key;
    QString m_type;
    QString m_label;
    QString m_toolTip;
    QString m_whatsThis;
    QString m_default;
    bool m_hasDefault = false;
    Bound m_min;
    Bound m_max;
    QList<VelConfigSchemaChoice> m_choices;
    VelConfigSchemaChoice m_choice;
    bool m_inChoice = false;
    int m_entryLine = 0;
    QString m_text;
};

bool SchemaReader::report(int line, const QString &message)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (m_diagnostics)
        m_diagnostics(line, message);
    if (m_strict)
        m_stopped = true;
    return !m_strict;
}

// The group members are left alone because the group applies to all entries up to the next group
// element. m_choice needs no reset either: each choice start tag renews it.
void SchemaReader::resetEntry()
{
    m_name.clear();
    m_key.clear();
    m_type.clear();
    m_label.clear();
    m_toolTip.clear();
    m_whatsThis.clear();
    m_default.clear();
    m_hasDefault = false;
    m_min = Bound();
    m_max = Bound();
    m_choices.clear();
    m_inChoice = false;
}

bool SchemaReader::read(QIODevice *device)
{
    resetEntry();
    QXmlStreamReader xml(device);
    QXmlStreamReader::TokenType token = QXmlStreamReader::NoToken;
    while (!xml.atEnd() && !m_stopped) {
        token = xml.readNext();
        if (xml.hasError())
            break;
        switch (token) {
        case QXmlStreamReader::Characters:
            // Whitespace between tags is dropped, but a chunk with content is appended untrimmed,
            // since one text can arrive in several pieces and the spaces at their joints count.
            if (!xml.isWhitespace() && !xml.text().trimmed().isEmpty())
                m_text += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            startElement(xml);
            break;
        case QXmlStreamReader::EndElement:
            endElement(xml);
            break;
        default:
            break;
        }
    }
    // An XML error fails the read in both modes, so the result of report() is not needed here.
    if (xml.hasError()) {
        report(int(xml.lineNumber()), xml.errorString());
        return false;
    }
    return !m_stopped && token == QXmlStreamReader::EndDocument;
}

void SchemaReader::startElement(const QXmlStreamReader &xml)
{
    const QStringView element = xml.name();
    const QXmlStreamAttributes attributes = xml.attributes();
    const int line = int(xml.lineNumber());
    if (isName(element, "group")) {
        // In lenient mode the new group also applies to the entry around it, because finishEntry()
        // reads m_group only at the entry's end tag.
        if (m_entryDepth > 0 && !report(line, QStringLiteral("a group inside an entry")))
            return;
        QString group;
        for (const QXmlStreamAttribute &attribute : attributes) {
            // XML forbids repeating an attribute, but names that differ only in case, such as name
            // and Name, can stand together and both match.
            if (isName(attribute.name(), "name"))
                group = attribute.value().toString(); // the last occurrence wins
        }
        // An unnamed group is not listed, yet it still ends the previous group: entries after it
        // get an empty group with inGroup set. Repeated names are listed each time.
        if (!group.isEmpty())
            m_schema->groups.append(group);
        m_group = group;
        m_inGroup = true;
    } else if (isName(element, "entry")) {
        if (m_entryDepth > 0 && !report(line, QStringLiteral("an entry inside an entry")))
            return;
        ++m_entryDepth;
        m_entryLine = line;
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringView name = attribute.name();
            if (isName(name, "name"))
                m_name = attribute.value().trimmed().toString();
            else if (isName(name, "key"))
                m_key = attribute.value().trimmed().toString();
            else if (isName(name, "type"))
                m_type = attribute.value().toString().toLower();
        }
    } else if (isName(element, "choice")) {
        // In lenient mode a stray choice goes on to m_choices, which is cleared only after an
        // entry, so it ends up with the next entry.
        if (m_entryDepth == 0 && !report(line, QStringLiteral("a choice outside an entry")))
            return;
        m_choice = VelConfigSchemaChoice();
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (isName(attribute.name(), "name"))
                m_choice.name = attribute.value().toString();
            else if (isName(attribute.name(), "value"))
                m_choice.value = attribute.value().toString();
        }
        m_inChoice = true;
    }
}

void SchemaReader::endElement(const QXmlStreamReader &xml)
{
    const QStringView element = xml.name();
    // Any end tag, even of an unknown element, takes the text gathered since the previous end tag.
    // Clearing it here keeps it from leaking into the next element.
    const QString text = m_text.trimmed();
    m_text.clear();
    if (isName(element, "entry")) {
        m_entryDepth = qMax(0, m_entryDepth - 1);
        finishEntry();
        resetEntry();
    } else if (isName(element, "label")) {
        (m_inChoice ? m_choice.label : m_label) = text;
    } else if (isName(element, "tooltip")) {
        (m_inChoice ? m_choice.toolTip : m_toolTip) = text;
    } else if (isName(element, "whatsthis")) {
        (m_inChoice ? m_choice.whatsThis : m_whatsThis) = text;
    } else if (isName(element, "default")) {
        m_default = text;
        // Tells an empty default element from a missing one, as both leave the text empty.
        // Bound::given does the same for min and max.
        m_hasDefault = true;
    } else if (isName(element, "min") || isName(element, "max")) {
        Bound &bound = isName(element, "min") ? m_min : m_max;
        bound.text = text;
        bound.given = true;
        bound.line = int(xml.lineNumber());
    } else if (isName(element, "choice")) {
        // The name is only tested trimmed; it is stored as written. Lenient mode keeps the
        // nameless choice, so the indexes of the choices after it do not shift.
        if (m_choice.name.trimmed().isEmpty()
            && !report(int(xml.lineNumber()), QStringLiteral("entry \"%1\": a choice without a name").arg(m_name)))
            return;
        m_choices.append(m_choice);
        m_inChoice = false;
    }
}

void SchemaReader::finishEntry()
{
    VelConfigSchemaEntry entry;
    entry.line = m_entryLine;
    // Name and key stand in for each other. Key "Auto Save" without a name gives name "AutoSave"
    // and key "Auto Save"; name "Auto Save" without a key gives "AutoSave" for both.
    entry.name = m_name.isEmpty() ? m_key : m_name;
    entry.name.remove(QLatin1Char(' '));
    if (entry.name.isEmpty()) {
        report(entry.line, QStringLiteral("an entry without name and key"));
        return;
    }
    entry.key = m_key.isEmpty() ? entry.name : m_key;
    entry.type = velConfigSettingType(m_type);
    // A missing type is an empty string, which matches no row either. Without a row nothing below
    // can convert, so both modes drop the entry.
    if (!entry.type) {
        report(entry.line, QStringLiteral("entry \"%1\": unknown type \"%2\"").arg(entry.name, m_type));
        return;
    }
    entry.group = m_group;
    entry.inGroup = m_inGroup;
    entry.label = m_label;
    entry.toolTip = m_toolTip;
    entry.whatsThis = m_whatsThis;
    entry.defaultText = m_default;
    entry.hasDefault = m_hasDefault;
    entry.choices = m_choices;

    // In lenient mode the entry stays, with both bounds left invalid.
    if ((m_min.given || m_max.given) && !entry.type->bounded) {
        if (!report(entry.line,
                    QStringLiteral("entry \"%1\": a %2 entry takes no bounds")
                        .arg(entry.name, QLatin1String(entry.type->schemaName))))
            return;
    } else {
        if (m_min.given)
            entry.minimum = bound(entry, m_min);
        // After a strict failure in the minimum the maximum is not converted, so only the first
        // problem is reported.
        if (m_max.given && !m_stopped)
            entry.maximum = bound(entry, m_max);
        if (m_stopped)
            return;
        // Both bounds come from bound() with the same type, so they compare directly. Equal bounds
        // pass; 10 and 5 are reported, and lenient mode keeps them as they are.
        if (entry.minimum.isValid() && entry.maximum.isValid()
            && QVariant::compare(entry.minimum, entry.maximum) == QPartialOrdering::Greater
            && !report(entry.line, QStringLiteral("entry \"%1\": the minimum is above the maximum").arg(entry.name)))
            return;
    }
    if (entry.type->id == VelConfigSettingTypeId::Enum && entry.choices.isEmpty()
        && !report(entry.line, QStringLiteral("entry \"%1\": an enum without choices").arg(entry.name)))
        return;
    // Has to follow the copying of the choices, because an enum default may be a choice name.
    entry.defaultValue = defaultValue(entry);
    if (m_stopped)
        return;
    m_schema->entries.append(entry);
}

// A bound of the entry's type. A bound that is no number, or does not fit,
// is reported and dropped; a negative bound of an unsigned entry becomes 0,
// since a plain conversion would make it the largest value.
QVariant SchemaReader::bound(const VelConfigSchemaEntry &entry, const Bound &bound)
{
    const QString &text = bound.text;
    const QString type = QLatin1String(entry.type->schemaName);
    bool ok = false;
    QVariant value;
    switch (entry.type->id) {
    case VelConfigSettingTypeId::Int:
        value = text.toInt(&ok);
        break;
    case VelConfigSettingTypeId::UInt:
        value = text.toUInt(&ok);
        break;
    case VelConfigSettingTypeId::LongLong:
        value = text.toLongLong(&ok);
        break;
    case VelConfigSettingTypeId::ULongLong:
        value = text.toULongLong(&ok);
        break;
    case VelConfigSettingTypeId::Double: {
        const double number = text.toDouble(&ok);
        if (!ok || !std::isfinite(number)) {
            report(bound.line, QStringLiteral("entry \"%1\": the bound \"%2\" is not a number").arg(entry.name, text));
            return QVariant();
        }
        return number;
    }
    // A further type marked as bounded in the table needs its own case here, or its bounds are
    // dropped without a report.
    default:
        return QVariant();
    }
    if (ok)
        return value;
    // The typed conversion failed; wider types now tell a number out of range from no number. For
    // uint, "5000000000" does not fit and is dropped, "-5" does not fit and becomes 0, and "abc"
    // is not an integer.
    bool isInteger = false;
    const qlonglong asLong = text.toLongLong(&isInteger);
    if (!isInteger && !text.startsWith(QLatin1Char('-')))
        text.toULongLong(&isInteger);
    if (!isInteger) {
        report(bound.line, QStringLiteral("entry \"%1\": the bound \"%2\" is not an integer").arg(entry.name, text));
        return QVariant();
    }
    report(bound.line,
           QStringLiteral("entry \"%1\": the bound %2 does not fit the %3 type").arg(entry.name, text, type));
    // asLong is 0 when its conversion failed, so only a number really read as negative gets here.
    // The literals keep the variant in the entry's own type.
    if (asLong < 0 && entry.type->id == VelConfigSettingTypeId::UInt)
        return 0u;
    if (asLong < 0 && entry.type->id == VelConfigSettingTypeId::ULongLong)
        return qulonglong(0);
    return QVariant();
}

QVariant SchemaReader::defaultValue(const VelConfigSchemaEntry &entry)
{
    const QString &text = entry.defaultText;
    const QString type = QLatin1String(entry.type->schemaName);
    const auto invalid = [&] {
        report(entry.line,
               QStringLiteral("entry \"%1\": the default \"%2\" is not a valid %3").arg(entry.name, text, type));
    };
    // Numbers: an empty text is 0; anything else must convert.
    const auto number = [&](auto converted, bool ok) -> QVariant {
        if (!ok && !text.isEmpty())
            invalid();
        // The zero is built in the type of the converted value, so the variant holds the entry's
        // C++ type even on failure: "12x" for a uint is reported and gives an unsigned 0.
        return QVariant::fromValue(ok ? converted : decltype(converted)(0));
    };
    const auto parts = [&](Qt::SplitBehavior behavior) { return text.split(QLatin1Char(','), behavior); };
    bool ok = false;
    switch (entry.type->id) {
    case VelConfigSettingTypeId::String:
    case VelConfigSettingTypeId::Password:
    case VelConfigSettingTypeId::Path:
    case VelConfigSettingTypeId::Color:
    case VelConfigSettingTypeId::Font:
        return text;
    case VelConfigSettingTypeId::Url:
        // Accepts what a user would type: an absolute path becomes a file URL, and a bare host
        // name gets a scheme.
        return QUrl::fromUserInput(text, QString(), QUrl::DefaultResolution);
    case VelConfigSettingTypeId::Bool:
        // Any other text, "1" and "yes" included, is false and is not reported.
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    case VelConfigSettingTypeId::Int: {
        const int value = text.toInt(&ok);
        return number(value, ok);
    }
    case VelConfigSettingTypeId::UInt: {
        const uint value = text.toUInt(&ok);
        return number(value, ok);
    }
    case VelConfigSettingTypeId::LongLong: {
        const qlonglong value = text.toLongLong(&ok);
        return number(value, ok);
    }
    case VelConfigSettingTypeId::ULongLong: {
        const qulonglong value = text.toULongLong(&ok);
        return number(value, ok);
    }
    case VelConfigSettingTypeId::Double: {
        const double value = text.toDouble(&ok);
        // number() does not fit here: a conversion can succeed with infinity or NaN, which must be
        // reported too.
        if (!text.isEmpty() && (!ok || !std::isfinite(value)))
            report(entry.line,
                   QStringLiteral("entry \"%1\": the default \"%2\" is not a finite number").arg(entry.name, text));
        return ok ? value : 0.0;
    }
    case VelConfigSettingTypeId::Enum: {
        const int index = text.toInt(&ok);
        // A number is taken as the index before names are tried, so "1" means the second choice
        // even if another is named "1". Names must match in case: with Low and High, "High" gives
        // 1, while "high" is reported and gives 0.
        if (ok)
            return index;
        for (int i = 0; i < entry.choices.size(); ++i) {
            if (entry.choices.at(i).name == text)
                return i;
        }
        if (!text.isEmpty())
            report(entry.line,
                   QStringLiteral("entry \"%1\": the default \"%2\" names no choice").arg(entry.name, text));
        return 0;
    }
    case VelConfigSettingTypeId::DateTime:
        return QDateTime::fromString(text, Qt::TextDate);
    case VelConfigSettingTypeId::Point: {
        // Empty parts are kept so that positions hold: ",5" is the point (0, 5). Parts after the
        // second are ignored.
        const QStringList values = parts(Qt::KeepEmptyParts);
        return values.size() >= 2 ? QPoint(values.at(0).toInt(), values.at(1).toInt()) : QPoint();
    }
    case VelConfigSettingTypeId::PointF: {
        const QStringList values = parts(Qt::KeepEmptyParts);
        return values.size() >= 2 ? QPointF(values.at(0).toDouble(), values.at(1).toDouble()) : QPointF();
    }
    case VelConfigSettingTypeId::Size: {
        const QStringList values = parts(Qt::KeepEmptyParts);
        // With too few parts the result is QSize(), which is -1 by -1 and invalid, not 0 by 0.
        return values.size() >= 2 ? QSize(values.at(0).toInt(), values.at(1).toInt()) : QSize();
    }
    case VelConfigSettingTypeId::SizeF: {
        const QStringList values = parts(Qt::KeepEmptyParts);
        return values.size() >= 2 ? QSizeF(values.at(0).toDouble(), values.at(1).toDouble()) : QSizeF();
    }
    case VelConfigSettingTypeId::Rect: {
        const QStringList values = parts(Qt::KeepEmptyParts);
        if (values.size() < 4)
            return QRect();
        // The four numbers are two corners, not a corner and a size. QRect counts both corner
        // pixels, so "10,20,30,40" is 21 wide and 21 high.
        return QRect(QPoint(values.at(0).toInt(), values.at(1).toInt()),
                     QPoint(values.at(2).toInt(), values.at(3).toInt()));
    }
    case VelConfigSettingTypeId::RectF: {
        const QStringList values = parts(Qt::KeepEmptyParts);
        if (values.size() < 4)
            return QRectF();
        const double x1 = values.at(0).toDouble();
        const double y1 = values.at(1).toDouble();
        // QRectF takes a size, so the second corner is turned into one: "10,20,30,40" is 20 wide
        // and 20 high.
        return QRectF(x1, y1, values.at(2).toDouble() - x1, values.at(3).toDouble() - y1);
    }
    case VelConfigSettingTypeId::StringList:
        // Skipping empty parts makes an empty text an empty list; keeping them would give a list
        // of one empty string.
        return parts(Qt::SkipEmptyParts);
    case VelConfigSettingTypeId::IntList: {
        QList<int> values;
        for (const QString &part : parts(Qt::SkipEmptyParts))
            values.append(part.toInt());
        // A QList<int> does not convert to QVariant implicitly, hence fromValue().
        return QVariant::fromValue(values);
    }
    }
    // The switch has no default label, so a compiler can warn when a new type id lacks a
    // conversion.
    return QVariant();
}

} // namespace

bool readVelConfigSchema(QIODevice *device, VelConfigSchemaMode mode, VelConfigSchema *schema,
                         const VelConfigSchemaDiagnostics &diagnostics)
{
    // One reader serves one document, as its state is never rewound. Results are appended to what
    // schema already holds.
    return SchemaReader(mode, schema, diagnostics).read(device);
}
