// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lintschema.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace {

// The group an entry of the schema is stored in, as the reader of a
// configuration file names it.
QString storedGroup(const VelConfigSchemaEntry &entry)
{
    // Two different cases: an entry outside any group, and an entry in a group whose name is
    // empty. They get different names here, so they cannot collide in the lookup table.
    if (!entry.inGroup)
        return QStringLiteral("No Group");
    return entry.group.isEmpty() ? QStringLiteral("<default>") : entry.group;
}

QString describe(const QVariant &value)
{
    return value.toString();
}

// Two values of an entry's type that no conversion failure could return
// both of: the library returns the default when a text does not convert.
QPair<QVariant, QVariant> probeDefaults(VelConfigSettingTypeId type)
{
    switch (type) {
    case VelConfigSettingTypeId::Int:
        return {QVariant(0), QVariant(1)};
    case VelConfigSettingTypeId::UInt:
        return {QVariant(0u), QVariant(1u)};
    case VelConfigSettingTypeId::LongLong:
        return {QVariant(qlonglong(0)), QVariant(qlonglong(1))};
    case VelConfigSettingTypeId::ULongLong:
        return {QVariant(qulonglong(0)), QVariant(qulonglong(1))};
    case VelConfigSettingTypeId::Double:
        return {QVariant(0.0), QVariant(1.0)};
    case VelConfigSettingTypeId::DateTime:
        return {QVariant(QDateTime(QDate(2000, 1, 1), QTime(0, 0))),
                QVariant(QDateTime(QDate(2001, 1, 1), QTime(0, 0)))};
    case VelConfigSettingTypeId::Point:
        return {QVariant(QPoint(0, 0)), QVariant(QPoint(1, 1))};
    case VelConfigSettingTypeId::PointF:
        return {QVariant(QPointF(0, 0)), QVariant(QPointF(1, 1))};
    case VelConfigSettingTypeId::Size:
        return {QVariant(QSize(0, 0)), QVariant(QSize(1, 1))};
    case VelConfigSettingTypeId::SizeF:
        return {QVariant(QSizeF(0, 0)), QVariant(QSizeF(1, 1))};
    case VelConfigSettingTypeId::Rect:
        return {QVariant(QRect(0, 0, 1, 1)), QVariant(QRect(1, 1, 2, 2))};
    case VelConfigSettingTypeId::RectF:
        return {QVariant(QRectF(0, 0, 1, 1)), QVariant(QRectF(1, 1, 2, 2))};
    // The types that convertProblem settles in its own switch have no pair here.
    default:
        return {};
    }
}

// Surrounding spaces and letter case do not matter: " Yes " passes, while "2" and an empty text do
// not.
bool isBoolWord(const QString &text)
{
    static const char *const words[] = {"true", "false", "yes", "no", "on", "off", "1", "0"};
    const QString lower = text.trimmed().toLower();
    for (const char *word : words) {
        if (lower == QLatin1String(word))
            return true;
    }
    return false;
}

} // namespace

SchemaLint::SchemaLint() = default;

SchemaLint::~SchemaLint()
{
    // Nothing the probe holds may reach the disk.
    if (m_probe)
        m_probe->markAsClean();
}

// Has to succeed before check is of use: until then the table is empty and each key counts as
// unknown. The probe is created only once the schema was read in full. Success also changes the
// logging rules, which hold for the whole process and not just for this object.
bool SchemaLint::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": cannot read the schema");
        return false;
    }
    bool reported = false;
    const bool complete =
        readVelConfigSchema(&file, VelConfigSchemaMode::Strict, &m_schema, [&](int line, const QString &message) {
            // Only the first message is kept, so the caller gets one error even if the reader goes
            // on to report more.
            if (!reported)
                *error = path + QLatin1Char(':') + QString::number(line) + QStringLiteral(": ") + message;
            reported = true;
        });
    if (!complete) {
        // The reader can fail without reporting a line; error must still be filled, so it gets a
        // text without a line number.
        if (!reported)
            *error = path + QStringLiteral(": the schema ends before its document does");
        return false;
    }
    // The table stores addresses of elements of m_schema.entries, so that list must not change
    // afterwards. If two entries share group and key, the later one replaces the earlier.
    for (const VelConfigSchemaEntry &entry : std::as_const(m_schema.entries))
        m_entries.insert(qMakePair(storedGroup(entry), entry.key), &entry);

    // The probe is a configuration on a file that does not exist and is
    // never written (it is marked clean before it goes).
    m_probe = std::make_unique<VelConfig>(QDir::tempPath() + QStringLiteral("/velconfig-lint-probe/probe.rc"),
                                          VelConfig::SimpleConfig);
    // The conversions the probe makes warn on failure; the linter says it
    // in its own words.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.config.core.warning=false"));
    return true;
}

// Returns an empty string when the text fits the type. converted is set only for types that go
// through the probe at the end; for the others it stays invalid, which tells check that there are
// no bounds to compare.
QString SchemaLint::convertProblem(const VelConfigSchemaEntry &entry, const QByteArray &value, QVariant *converted)
{
    const QString text = QString::fromUtf8(value);
    const QString typeName = QLatin1String(entry.type->schemaName);
    const QString invalid = QStringLiteral("\"%1\" is not a valid %2").arg(text, typeName);
    switch (entry.type->id) {
    // Any text is accepted for these types, so there is nothing to convert.
    case VelConfigSettingTypeId::String:
    case VelConfigSettingTypeId::Password:
    case VelConfigSettingTypeId::Path:
    case VelConfigSettingTypeId::Url:
    case VelConfigSettingTypeId::StringList:
    // Colours and fonts need the GUI library, which the tool does without.
    case VelConfigSettingTypeId::Color:
    case VelConfigSettingTypeId::Font:
        return QString();
    case VelConfigSettingTypeId::Bool:
        return isBoolWord(text) ? QString() : invalid;
    case VelConfigSettingTypeId::Enum: {
        // Gathered only for the message, which lists the choices if none of them matches.
        QStringList accepted;
        for (const VelConfigSchemaChoice &choice : entry.choices) {
            // A choice is stored under its value when it has one and under its name otherwise; the
            // text has to match that stored form, ignoring case.
            const QString stored = choice.value.isEmpty() ? choice.name : choice.value;
            if (stored.compare(text, Qt::CaseInsensitive) == 0)
                return QString();
            accepted.append(stored);
        }
        // A number is read as the choice's position.
        bool isNumber = false;
        text.trimmed().toInt(&isNumber);
        if (isNumber)
            return QString();
        return QStringLiteral("\"%1\" is none of the choices (%2)").arg(text, accepted.join(QStringLiteral(", ")));
    }
    // Written as text and read back as a list of strings, so the library does the splitting and
    // each item can be tested by itself. One item that is not an integer makes the whole value
    // invalid; a list without items passes.
    case VelConfigSettingTypeId::IntList: {
        m_probe->group(QStringLiteral("Probe")).writeEntry("value", text);
        const QStringList items = m_probe->group(QStringLiteral("Probe")).readEntry("value", QStringList());
        for (const QString &item : items) {
            bool ok = false;
            item.trimmed().toInt(&ok);
            if (!ok)
                return invalid;
        }
        return QString();
    }
    default:
        break;
    }
    // Reading with two different defaults tells a failed conversion from a value that happens to
    // equal a default. For an Int, "abc" reads back as 0 and then 1, both defaults, so it is
    // invalid. "0" reads as 0 both times and "1" as 1 both times; each differs from one default,
    // so both are valid.
    const QPair<QVariant, QVariant> defaults = probeDefaults(entry.type->id);
    VelConfigGroup probe = m_probe->group(QStringLiteral("Probe"));
    // The same key is overwritten for each value, so no earlier text is left to be read back.
    probe.writeEntry("value", text);
    const QVariant first = probe.readEntry("value", defaults.first);
    const QVariant second = probe.readEntry("value", defaults.second);
    if (first == defaults.first && second == defaults.second)
        return invalid;
    *converted = first;
    return QString();
}

// Stops at the first problem, in the order unknown key, conversion, minimum, maximum, so an entry
// yields at most one message.
QString SchemaLint::check(const QString &group, const QString &key, const QByteArray &value)
{
    const VelConfigSchemaEntry *entry = m_entries.value(qMakePair(group, key));
    if (!entry)
        return QStringLiteral("unknown key (the schema has no such entry in this group)");
    QVariant converted;
    const QString problem = convertProblem(*entry, value, &converted);
    // An empty problem with an invalid converted means the value was accepted without going
    // through the probe; it then passes without a look at the bounds.
    if (!problem.isEmpty() || !converted.isValid())
        return problem;
    // A bound is invalid when the schema gives none. The bounds are inclusive: with a minimum of
    // 5, "5" passes and "4" gives "4 is below the minimum 5". Values that QVariant cannot order
    // compare as Unordered, which is neither Less nor Greater, so they pass both tests.
    if (entry->minimum.isValid() && QVariant::compare(converted, entry->minimum) == QPartialOrdering::Less)
        return QStringLiteral("%1 is below the minimum %2").arg(describe(converted), describe(entry->minimum));
    if (entry->maximum.isValid() && QVariant::compare(converted, entry->maximum) == QPartialOrdering::Greater)
        return QStringLiteral("%1 is above the maximum %2").arg(describe(converted), describe(entry->maximum));
    return QString();
}
