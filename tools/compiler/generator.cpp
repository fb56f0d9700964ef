// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "generator.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace {

// The Qt header a value type needs ("QList<int>" needs <QList>), or empty.
QString headerOf(const VelConfigSettingType *type)
{
    const QString cppType = QLatin1String(type->cppType);
    if (!cppType.startsWith(QLatin1Char('Q')))
        return QString();
    return cppType.left(cppType.indexOf(QLatin1Char('<')));
}

// A QStringLiteral for any text: non-ASCII characters as universal character
// names, control characters as octal escapes, so the generated file is plain
// ASCII whatever the compiler's source encoding.
QString stringLiteral(const QString &text)
{
    QString out = QStringLiteral("QStringLiteral(\"");
    const QList<uint> codePoints = text.toUcs4();
    for (uint c : codePoints) {
        if (c == '\\' || c == '"') {
            out += QLatin1Char('\\') + QChar(c);
        } else if (c == '?') {
            out += QStringLiteral("\\?"); // no trigraphs
        } else if (c < 0x20 || c == 0x7f) {
            out += QStringLiteral("\\%1").arg(c, 3, 8, QLatin1Char('0'));
        } else if (c < 0x80) {
            out += QChar(c);
        } else if (c <= 0xffff) {
            out += QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\U%1").arg(c, 8, 16, QLatin1Char('0'));
        }
    }
    return out + QStringLiteral("\")");
}

// A C string literal of the UTF-8 bytes of a text (for translate()).
QString cStringLiteral(const QString &text)
{
    QString out = QStringLiteral("\"");
    const QByteArray utf8 = text.toUtf8();
    for (char ch : utf8) {
        const uchar c = uchar(ch);
        if (c == '\\' || c == '"')
            out += QLatin1Char('\\') + QLatin1Char(ch);
        else if (c == '?')
            out += QStringLiteral("\\?");
        else if (c < 0x20 || c >= 0x7f)
            out += QStringLiteral("\\%1").arg(uint(c), 3, 8, QLatin1Char('0'));
        else
            out += QLatin1Char(ch);
    }
    return out + QLatin1Char('"');
}

QString identifierFrom(const QString &name)
{
    QString id;
    for (QChar c : name) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('_');
        id += ok ? c : QLatin1Char('_');
    }
    if (id.isEmpty() || id.at(0).isDigit())
        id.prepend(QLatin1Char('_'));
    return id;
}

QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

QString doubleLiteral(double value)
{
    QString text = QString::number(value, 'g', 17);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// A value of an entry's type as a C++ literal of that type.
QString numberLiteral(VelConfigSettingTypeId type, const QVariant &value)
{
    switch (type) {
    case VelConfigSettingTypeId::UInt:
        return QString::number(value.toUInt()) + QLatin1Char('u');
    case VelConfigSettingTypeId::LongLong: {
        const qlonglong number = value.toLongLong();
        return number == std::numeric_limits<qlonglong>::min() ? QStringLiteral("(-9223372036854775807LL - 1)")
                                                               : QString::number(number) + QStringLiteral("LL");
    }
    case VelConfigSettingTypeId::ULongLong:
        return QString::number(value.toULongLong()) + QStringLiteral("ULL");
    case VelConfigSettingTypeId::Double:
        return doubleLiteral(value.toDouble());
    default: {
        const int number = value.toInt();
        return number == std::numeric_limits<int>::min() ? QStringLiteral("(-2147483647 - 1)")
                                                         : QString::number(number);
    }
    }
}

// The default value as a C++ expression. The schema reader has computed it
// from the default text as the run-time loader does; colours, fonts, URLs
// and date-times are built at run time from the text by the same calls the
// loader makes.
QString defaultExpression(const VelConfigSchemaEntry &entry)
{
    const QString &text = entry.defaultText;
    const QVariant &value = entry.defaultValue;
    const auto integer = [](int v) { return QString::number(v); };
    switch (entry.type->id) {
    case VelConfigSettingTypeId::String:
    case VelConfigSettingTypeId::Password:
    case VelConfigSettingTypeId::Path:
        return stringLiteral(text);
    case VelConfigSettingTypeId::Url:
        return text.isEmpty()
            ? QStringLiteral("QUrl()")
            : QStringLiteral("QUrl::fromUserInput(%1, QString(), QUrl::DefaultResolution)").arg(stringLiteral(text));
    case VelConfigSettingTypeId::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case VelConfigSettingTypeId::Int:
    case VelConfigSettingTypeId::UInt:
    case VelConfigSettingTypeId::LongLong:
    case VelConfigSettingTypeId::ULongLong:
    case VelConfigSettingTypeId::Double:
    case VelConfigSettingTypeId::Enum:
        return numberLiteral(entry.type->id, value);
    case VelConfigSettingTypeId::Color:
        return text.isEmpty() ? QStringLiteral("QColor()")
                              : QStringLiteral("QColor::fromString(%1)").arg(stringLiteral(text));
    case VelConfigSettingTypeId::Font:
        return QStringLiteral("QFont(%1, -1, -1, false)").arg(stringLiteral(text));
    case VelConfigSettingTypeId::DateTime:
        return text.isEmpty() ? QStringLiteral("QDateTime()")
                              : QStringLiteral("QDateTime::fromString(%1, Qt::TextDate)").arg(stringLiteral(text));
    case VelConfigSettingTypeId::Point: {
        const QPoint point = value.toPoint();
        return QStringLiteral("QPoint(%1, %2)").arg(integer(point.x()), integer(point.y()));
    }
    case VelConfigSettingTypeId::PointF: {
        const QPointF point = value.toPointF();
        return QStringLiteral("QPointF(%1, %2)").arg(doubleLiteral(point.x()), doubleLiteral(point.y()));
    }
    case VelConfigSettingTypeId::Size: {
        const QSize size = value.toSize();
        return QStringLiteral("QSize(%1, %2)").arg(integer(size.width()), integer(size.height()));
    }
    case VelConfigSettingTypeId::SizeF: {
        const QSizeF size = value.toSizeF();
        return QStringLiteral("QSizeF(%1, %2)").arg(doubleLiteral(size.width()), doubleLiteral(size.height()));
    }
    case VelConfigSettingTypeId::Rect: {
        const QRect rect = value.toRect();
        if (rect.isNull())
            return QStringLiteral("QRect()");
        return QStringLiteral("QRect(QPoint(%1, %2), QPoint(%3, %4))")
            .arg(integer(rect.left()), integer(rect.top()), integer(rect.right()), integer(rect.bottom()));
    }
    case VelConfigSettingTypeId::RectF: {
        const QRectF rect = value.toRectF();
        return QStringLiteral("QRectF(%1, %2, %3, %4)")
            .arg(doubleLiteral(rect.x()), doubleLiteral(rect.y()), doubleLiteral(rect.width()),
                 doubleLiteral(rect.height()));
    }
    case VelConfigSettingTypeId::StringList: {
        QStringList items;
        for (const QString &part : value.toStringList())
            items.append(stringLiteral(part));
        return QStringLiteral("QStringList{") + items.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case VelConfigSettingTypeId::IntList: {
        QStringList items;
        for (int number : value.value<QList<int>>())
            items.append(integer(number));
        return QStringLiteral("QList<int>{") + items.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return QString();
}

struct Member
{
    const VelConfigSchemaEntry *entry;
    QString id; // FontSize
    QString property; // fontSize
    QString member; // m_fontSize
    QString storageType; // the type the item binds: "int" for a choice entry
    QString type; // the type of the accessors: the scoped enum for a choice entry
    QString defaultValue;
    QString parameterType; // "int" or "const QString &"
    bool isChoice = false;
};

bool isPlainType(const QString &cppType)
{
    return cppType == QLatin1String("bool") || cppType == QLatin1String("int")
        || cppType == QLatin1String("unsigned int") || cppType == QLatin1String("long long")
        || cppType == QLatin1String("unsigned long long") || cppType == QLatin1String("double");
}

// Whether a bound can clamp anything: a minimum at the lowest value of an
// integer type cannot, and the comparison would draw a warning.
bool boundMatters(VelConfigSettingTypeId type, const QVariant &bound, bool isMinimum)
{
    if (!bound.isValid())
        return false;
    switch (type) {
    case VelConfigSettingTypeId::Int:
        return bound.toInt() != (isMinimum ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max());
    case VelConfigSettingTypeId::UInt:
        return bound.toUInt() != (isMinimum ? 0u : std::numeric_limits<uint>::max());
    case VelConfigSettingTypeId::LongLong:
        return bound.toLongLong()
            != (isMinimum ? std::numeric_limits<qlonglong>::min() : std::numeric_limits<qlonglong>::max());
    case VelConfigSettingTypeId::ULongLong:
        return bound.toULongLong() != (isMinimum ? 0u : std::numeric_limits<qulonglong>::max());
    default:
        return true;
    }
}

QString translated(const QString &context, const QString &text)
{
    return QStringLiteral("QCoreApplication::translate(") + cStringLiteral(context) + QStringLiteral(", ")
        + cStringLiteral(text) + QLatin1Char(')');
}

} // namespace

bool generateCode(const VelConfigSchema &schema, const CompilerOptions &options, const QString &schemaPath,
                  GeneratedCode *code, QString *error)
{
    QList<Member> members;
    QSet<QString> usedIds;
    QSet<QString> headers;
    for (const VelConfigSchemaEntry &entry : schema.entries) {
        const auto fail = [&](const QString &message) {
            *error = schemaPath + QLatin1Char(':') + QString::number(entry.line) + QStringLiteral(": ") + message;
            return false;
        };
        const QString typeName = QLatin1String(entry.type->schemaName);
        if (entry.type->needsGui && !options.guiBase)
            return fail(QStringLiteral("entry \"%1\": %2 entries need BaseClass=gui").arg(entry.name, typeName));
        Member member;
        member.entry = &entry;
        member.id = upperFirst(identifierFrom(entry.name));
        member.property = lowerFirst(member.id);
        if (usedIds.contains(member.id.toLower()))
            return fail(QStringLiteral("entry \"%1\": a second entry with this name").arg(entry.name));
        usedIds.insert(member.id.toLower());
        member.member = QStringLiteral("m_") + member.property;
        member.defaultValue = defaultExpression(entry);
        member.storageType = QLatin1String(entry.type->cppType);
        member.isChoice = entry.type->id == VelConfigSettingTypeId::Enum;
        member.type = member.isChoice ? member.id + QStringLiteral("Choice") : member.storageType;
        member.parameterType = isPlainType(member.type) || member.isChoice
            ? member.type
            : QString(QStringLiteral("const ") + member.type + QStringLiteral(" &"));
        const QString header = headerOf(entry.type);
        if (!header.isEmpty())
            headers.insert(header);
        members.append(member);
    }

    const QString base =
        options.guiBase ? QStringLiteral("VelConfigSkeleton") : QStringLiteral("VelCoreConfigSkeleton");
    const QString cls = options.className;
    const QString guard = options.fileName.toUpper()
                              .replace(QLatin1Char('.'), QLatin1Char('_'))
                              .replace(QLatin1Char('-'), QLatin1Char('_'))
        + QStringLiteral("_H");
    const QStringList namespaces =
        options.nameSpace.isEmpty() ? QStringList() : options.nameSpace.split(QStringLiteral("::"));
    const QString schemaName = QFileInfo(schemaPath).fileName();
    const auto parameter = [](const Member &m) -> QString {
        return m.parameterType + (m.parameterType.endsWith(QLatin1Char('&')) ? QString() : QStringLiteral(" "))
            + QStringLiteral("value");
    };

    // ---- header
    QString h;
    QTextStream hs(&h);
    hs << "// Generated by velconfig_compiler from " << schemaName << ". Do not edit.\n\n";
    hs << "#ifndef " << guard << "\n#define " << guard << "\n\n";
    hs << "#include <" << (options.guiBase ? "velconfigskeleton.h" : "velcoreconfigskeleton.h") << ">\n";
    hs << "#include <velconfigcompilersignallingitem.h>\n#include <velsharedconfig.h>\n\n";
    QStringList sortedHeaders = headers.values();
    sortedHeaders.sort();
    for (const QString &header : std::as_const(sortedHeaders))
        hs << "#include <" << header << ">\n";
    hs << "#include <QtGlobal>\n\n";
    for (const QString &ns : namespaces)
        hs << "namespace " << ns << " {\n";
    if (!namespaces.isEmpty())
        hs << "\n";
    hs << "class " << cls << " : public " << base << "\n{\n    Q_OBJECT\n";
    for (const Member &m : std::as_const(members)) {
        hs << "    Q_PROPERTY(" << m.type << ' ' << m.property << " READ " << m.property << " WRITE set" << m.id
           << " NOTIFY " << m.property << "Changed)\n";
    }
    hs << "\npublic:\n";
    for (const Member &m : std::as_const(members)) {
        if (!m.isChoice)
            continue;
        hs << "    // The choices of " << m.entry->name << ", by position.\n";
        hs << "    enum class " << m.type << " {\n";
        for (const VelConfigSchemaChoice &choice : m.entry->choices)
            hs << "        " << upperFirst(identifierFrom(choice.name)) << ",\n";
        hs << "    };\n    Q_ENUM(" << m.type << ")\n\n";
    }
    if (options.singleton) {
        hs << "    // The one instance, created on first use.\n    static " << cls << " *self();\n";
    } else if (options.hasConfigName) {
        hs << "    explicit " << cls << "(QObject *parent = nullptr);\n";
    } else {
        hs << "    explicit " << cls
           << "(QExplicitlySharedDataPointer<VelSharedConfig> config, QObject *parent = nullptr);\n";
    }
    hs << "    ~" << cls << "() override;\n\n";
    for (const Member &m : std::as_const(members)) {
        hs << "    " << m.type << ' ' << m.property << "() const;\n";
        hs << "    void set" << m.id << '(' << parameter(m) << ");\n";
        hs << "    " << m.type << ' ' << m.property << "Default() const;\n";
        hs << "    bool is" << m.id << "Immutable() const;\n";
        hs << "    VelConfigSkeletonItem *" << m.property << "Item() const;\n\n";
    }
    hs << "Q_SIGNALS:\n";
    for (const Member &m : std::as_const(members))
        hs << "    void " << m.property << "Changed();\n";
    hs << "\nprivate:\n";
    if (options.singleton)
        hs << "    " << cls << "();\n";
    hs << "    void setupItems();\n    void itemChanged(quint64 signal);\n\n";
    for (const Member &m : std::as_const(members))
        hs << "    " << m.storageType << ' ' << m.member << "{};\n";
    for (const Member &m : std::as_const(members))
        hs << "    VelConfigCompilerSignallingItem *" << m.member << "Item = nullptr;\n";
    hs << "};\n";
    if (!namespaces.isEmpty())
        hs << "\n";
    for (qsizetype i = namespaces.size() - 1; i >= 0; --i)
        hs << "} // namespace " << namespaces.at(i) << "\n";
    hs << "\n#endif\n";
    hs.flush();

    // ---- source
    QString s;
    QTextStream ss(&s);
    ss << "// Generated by velconfig_compiler from " << schemaName << ". Do not edit.\n\n";
    ss << "#include \"" << options.fileName << ".h\"\n\n#include <QCoreApplication>\n\n#include <utility>\n\n";
    for (const QString &ns : namespaces)
        ss << "namespace " << ns << " {\n";
    if (!namespaces.isEmpty())
        ss << "\n";
    ss << "namespace {\nenum : quint64 {\n";
    for (qsizetype i = 0; i < members.size(); ++i)
        ss << "    signal" << members.at(i).id << " = " << (i + 1) << ",\n";
    ss << "};\n}\n\n";

    const QString configExpression =
        options.hasConfigName ? stringLiteral(options.configName) : QStringLiteral("QString()");
    if (options.singleton) {
        ss << cls << " *" << cls << "::self()\n{\n    static " << cls << " instance;\n    return &instance;\n}\n\n";
        ss << cls << "::" << cls << "()\n    : " << base << '(' << configExpression
           << ", nullptr)\n{\n    setupItems();\n}\n\n";
    } else if (options.hasConfigName) {
        ss << cls << "::" << cls << "(QObject *parent)\n    : " << base << '(' << configExpression
           << ", parent)\n{\n    setupItems();\n}\n\n";
    } else {
        ss << cls << "::" << cls
           << "(QExplicitlySharedDataPointer<VelSharedConfig> config, QObject *parent)\n    : " << base
           << "(std::move(config), parent)\n{\n    setupItems();\n}\n\n";
    }
    ss << cls << "::~" << cls << "() = default;\n\n";

    ss << "void " << cls << "::setupItems()\n{\n";
    ss << "    using NotifyFunction = void (QObject::*)(quint64);\n";
    if (!members.isEmpty())
        ss << "    const NotifyFunction notify = static_cast<NotifyFunction>(&" << cls << "::itemChanged);\n";
    QString currentGroup;
    bool groupSet = false;
    for (const Member &m : std::as_const(members)) {
        const VelConfigSchemaEntry &e = *m.entry;
        // Entries before any group element go where the loader puts them:
        // into the skeleton's initial group.
        const QString group = e.inGroup ? e.group : QStringLiteral("No Group");
        if (!groupSet || group != currentGroup) {
            ss << "    setCurrentGroup(" << stringLiteral(group) << ");\n";
            currentGroup = group;
            groupSet = true;
        }
        ss << "    {\n";
        const QString itemClass = QLatin1String(e.type->itemClass);
        if (m.isChoice) {
            ss << "        QList<VelCoreConfigSkeleton::ItemEnum::Choice> choices;\n";
            for (const VelConfigSchemaChoice &choice : e.choices) {
                ss << "        {\n            VelCoreConfigSkeleton::ItemEnum::Choice choice;\n";
                ss << "            choice.name = " << stringLiteral(choice.name) << ";\n";
                if (!choice.label.isEmpty())
                    ss << "            choice.label = " << translated(cls, choice.label) << ";\n";
                if (!choice.toolTip.isEmpty())
                    ss << "            choice.toolTip = " << translated(cls, choice.toolTip) << ";\n";
                if (!choice.whatsThis.isEmpty())
                    ss << "            choice.whatsThis = " << translated(cls, choice.whatsThis) << ";\n";
                if (!choice.value.isEmpty())
                    ss << "            choice.value = " << stringLiteral(choice.value) << ";\n";
                ss << "            choices.append(choice);\n        }\n";
            }
            ss << "        auto *item = new " << itemClass << "(currentGroup(), " << stringLiteral(e.key) << ", "
               << m.member << ", choices, " << m.defaultValue << ");\n";
        } else {
            ss << "        auto *item = new " << itemClass << "(currentGroup(), " << stringLiteral(e.key) << ", "
               << m.member << ", " << m.defaultValue << ");\n";
        }
        if (e.minimum.isValid())
            ss << "        item->setMinValue(" << numberLiteral(e.type->id, e.minimum) << ");\n";
        if (e.maximum.isValid())
            ss << "        item->setMaxValue(" << numberLiteral(e.type->id, e.maximum) << ");\n";
        // The texts go on the wrapped item; the signalling item takes them
        // over, and it is the item callers see.
        if (!e.label.isEmpty())
            ss << "        item->setLabel(" << translated(cls, e.label) << ");\n";
        if (!e.toolTip.isEmpty())
            ss << "        item->setToolTip(" << translated(cls, e.toolTip) << ");\n";
        if (!e.whatsThis.isEmpty())
            ss << "        item->setWhatsThis(" << translated(cls, e.whatsThis) << ");\n";
        ss << "        " << m.member << "Item = new VelConfigCompilerSignallingItem(item, this, notify, signal" << m.id
           << ");\n";
        ss << "        addItem(" << m.member << "Item, " << stringLiteral(e.name) << ");\n";
        ss << "    }\n";
    }
    ss << "}\n\n";

    ss << "void " << cls << "::itemChanged(quint64 signal)\n{\n";
    if (members.isEmpty()) {
        ss << "    Q_UNUSED(signal)\n";
    } else {
        ss << "    switch (signal) {\n";
        for (const Member &m : std::as_const(members))
            ss << "    case signal" << m.id << ":\n        Q_EMIT " << m.property << "Changed();\n        break;\n";
        ss << "    default:\n        break;\n    }\n";
    }
    ss << "}\n\n";

    for (const Member &m : std::as_const(members)) {
        const VelConfigSchemaEntry &e = *m.entry;
        const QString qualifiedType = m.isChoice ? cls + QStringLiteral("::") + m.type : m.type;
        ss << qualifiedType << ' ' << cls << "::" << m.property << "() const\n{\n    return ";
        if (m.isChoice)
            ss << "static_cast<" << m.type << ">(" << m.member << ");\n}\n\n";
        else
            ss << m.member << ";\n}\n\n";
        ss << "void " << cls << "::set" << m.id << '(' << parameter(m) << ")\n{\n";
        QString stored = QStringLiteral("value");
        if (m.isChoice) {
            ss << "    const int stored = static_cast<int>(value);\n";
            stored = QStringLiteral("stored");
        }
        const bool clampMin = boundMatters(e.type->id, e.minimum, true);
        const bool clampMax = boundMatters(e.type->id, e.maximum, false);
        if (clampMin || clampMax) {
            ss << "    " << m.storageType << " bounded = value;\n";
            if (clampMin)
                ss << "    if (bounded < " << numberLiteral(e.type->id, e.minimum)
                   << ")\n        bounded = " << numberLiteral(e.type->id, e.minimum) << ";\n";
            if (clampMax)
                ss << "    if (bounded > " << numberLiteral(e.type->id, e.maximum)
                   << ")\n        bounded = " << numberLiteral(e.type->id, e.maximum) << ";\n";
            stored = QStringLiteral("bounded");
        }
        ss << "    if (is" << m.id << "Immutable() || " << m.member << " == " << stored << ")\n        return;\n";
        ss << "    " << m.member << " = " << stored << ";\n";
        if (options.setterSignals)
            ss << "    Q_EMIT " << m.property << "Changed();\n";
        ss << "}\n\n";
        ss << qualifiedType << ' ' << cls << "::" << m.property << "Default() const\n{\n    return ";
        if (m.isChoice)
            ss << "static_cast<" << m.type << ">(" << m.member << "Item->getDefault().toInt());\n}\n\n";
        else
            ss << m.member << "Item->getDefault().value<" << m.type << ">();\n}\n\n";
        ss << "bool " << cls << "::is" << m.id << "Immutable() const\n{\n    return isImmutable("
           << stringLiteral(e.name) << ");\n}\n\n";
        ss << "VelConfigSkeletonItem *" << cls << "::" << m.property << "Item() const\n{\n    return " << m.member
           << "Item;\n}\n\n";
    }
    for (qsizetype i = namespaces.size() - 1; i >= 0; --i)
        ss << "} // namespace " << namespaces.at(i) << "\n";
    ss.flush();

    code->header = h.toUtf8();
    code->source = s.toUtf8();
    return true;
}
