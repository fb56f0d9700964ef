// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "generator.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace {

struct TypeInfo
{
    const char *cppType;
    const char *itemClass;
    const char *header; // Qt header the value type needs, or nullptr
};

TypeInfo typeInfo(const QString &type)
{
    static const QHash<QString, TypeInfo> table = {
        {QStringLiteral("string"), {"QString", "VelCoreConfigSkeleton::ItemString", "QString"}},
        {QStringLiteral("password"), {"QString", "VelCoreConfigSkeleton::ItemPassword", "QString"}},
        {QStringLiteral("path"), {"QString", "VelCoreConfigSkeleton::ItemPath", "QString"}},
        {QStringLiteral("url"), {"QUrl", "VelCoreConfigSkeleton::ItemUrl", "QUrl"}},
        {QStringLiteral("bool"), {"bool", "VelCoreConfigSkeleton::ItemBool", nullptr}},
        {QStringLiteral("int"), {"int", "VelCoreConfigSkeleton::ItemInt", nullptr}},
        {QStringLiteral("uint"), {"unsigned int", "VelCoreConfigSkeleton::ItemUInt", nullptr}},
        {QStringLiteral("longlong"), {"long long", "VelCoreConfigSkeleton::ItemLongLong", nullptr}},
        {QStringLiteral("ulonglong"), {"unsigned long long", "VelCoreConfigSkeleton::ItemULongLong", nullptr}},
        {QStringLiteral("double"), {"double", "VelCoreConfigSkeleton::ItemDouble", nullptr}},
        {QStringLiteral("enum"), {"int", "VelCoreConfigSkeleton::ItemEnum", nullptr}},
        {QStringLiteral("color"), {"QColor", "VelConfigSkeleton::ItemColor", "QColor"}},
        {QStringLiteral("font"), {"QFont", "VelConfigSkeleton::ItemFont", "QFont"}},
        {QStringLiteral("datetime"), {"QDateTime", "VelCoreConfigSkeleton::ItemDateTime", "QDateTime"}},
        {QStringLiteral("point"), {"QPoint", "VelCoreConfigSkeleton::ItemPoint", "QPoint"}},
        {QStringLiteral("pointf"), {"QPointF", "VelCoreConfigSkeleton::ItemPointF", "QPointF"}},
        {QStringLiteral("size"), {"QSize", "VelCoreConfigSkeleton::ItemSize", "QSize"}},
        {QStringLiteral("sizef"), {"QSizeF", "VelCoreConfigSkeleton::ItemSizeF", "QSizeF"}},
        {QStringLiteral("rect"), {"QRect", "VelCoreConfigSkeleton::ItemRect", "QRect"}},
        {QStringLiteral("rectf"), {"QRectF", "VelCoreConfigSkeleton::ItemRectF", "QRectF"}},
        {QStringLiteral("stringlist"), {"QStringList", "VelCoreConfigSkeleton::ItemStringList", "QStringList"}},
        {QStringLiteral("intlist"), {"QList<int>", "VelCoreConfigSkeleton::ItemIntList", "QList"}},
    };
    return table.value(type);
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

struct Bounds
{
    qint64 lowest;
    quint64 highest;
};

Bounds boundsOf(const QString &type)
{
    if (type == QLatin1String("int"))
        return {std::numeric_limits<int>::min(), quint64(std::numeric_limits<int>::max())};
    if (type == QLatin1String("uint"))
        return {0, std::numeric_limits<unsigned int>::max()};
    if (type == QLatin1String("longlong"))
        return {std::numeric_limits<qint64>::min(), quint64(std::numeric_limits<qint64>::max())};
    if (type == QLatin1String("ulonglong"))
        return {0, std::numeric_limits<quint64>::max()};
    return {std::numeric_limits<qint64>::min(), std::numeric_limits<quint64>::max()};
}

QString integerLiteral(const QString &type, qint64 value)
{
    if (type == QLatin1String("uint"))
        return QString::number(value) + QLatin1Char('u');
    if (type == QLatin1String("longlong"))
        return value == std::numeric_limits<qint64>::min() ? QStringLiteral("(-9223372036854775807LL - 1)")
                                                           : QString::number(value) + QStringLiteral("LL");
    if (type == QLatin1String("ulonglong"))
        return QString::number(value) + QStringLiteral("ULL");
    if (type == QLatin1String("double"))
        return doubleLiteral(double(value));
    return value == std::numeric_limits<int>::min() ? QStringLiteral("(-2147483647 - 1)") : QString::number(value);
}

// The default value as a C++ expression, computed from the default text the
// way the run-time schema loader computes it. Numbers that do not convert
// are errors here rather than a silent 0.
bool defaultExpression(const SchemaEntry &entry, QString *expression, QString *error)
{
    const QString &text = entry.defaultText;
    const QString &type = entry.type;
    const auto parts = [&](int wanted, QList<double> *values) {
        const QStringList split = text.split(QLatin1Char(','));
        if (split.size() < wanted)
            return false;
        for (int i = 0; i < wanted; ++i)
            values->append(split.at(i).trimmed().toDouble());
        return true;
    };
    const auto integer = [](double v) { return QString::number(qint64(v)); };
    if (type == QLatin1String("string") || type == QLatin1String("password") || type == QLatin1String("path")) {
        *expression = stringLiteral(text);
    } else if (type == QLatin1String("url")) {
        *expression = text.isEmpty() ? QStringLiteral("QUrl()")
                                     : QStringLiteral("QUrl::fromUserInput(%1)").arg(stringLiteral(text));
    } else if (type == QLatin1String("bool")) {
        *expression = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? QStringLiteral("true")
                                                                                    : QStringLiteral("false");
    } else if (type == QLatin1String("int") || type == QLatin1String("uint") || type == QLatin1String("longlong")
               || type == QLatin1String("ulonglong")) {
        if (text.isEmpty()) {
            *expression = integerLiteral(type, 0);
            return true;
        }
        bool ok = false;
        if (type == QLatin1String("ulonglong")) {
            const quint64 value = text.toULongLong(&ok);
            *expression = QString::number(value) + QStringLiteral("ULL");
        } else {
            const qint64 value = text.toLongLong(&ok);
            const Bounds bounds = boundsOf(type);
            ok = ok && value >= bounds.lowest && (value < 0 || quint64(value) <= bounds.highest);
            *expression = integerLiteral(type, value);
        }
        if (!ok) {
            *error = QStringLiteral("entry \"%1\": the default \"%2\" is not a valid %3").arg(entry.name, text, type);
            return false;
        }
    } else if (type == QLatin1String("double")) {
        bool ok = text.isEmpty();
        const double value = text.isEmpty() ? 0.0 : text.toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            *error = QStringLiteral("entry \"%1\": the default \"%2\" is not a finite number").arg(entry.name, text);
            return false;
        }
        *expression = doubleLiteral(value);
    } else if (type == QLatin1String("enum")) {
        int index = 0;
        bool ok = false;
        const int number = text.toInt(&ok);
        if (ok) {
            index = number;
        } else if (!text.isEmpty()) {
            index = -1;
            for (int i = 0; i < entry.choices.size(); ++i) {
                if (entry.choices.at(i).name == text) {
                    index = i;
                    break;
                }
            }
            if (index < 0) {
                *error = QStringLiteral("entry \"%1\": the default \"%2\" names no choice").arg(entry.name, text);
                return false;
            }
        }
        *expression = QString::number(index);
    } else if (type == QLatin1String("color")) {
        *expression = text.isEmpty() ? QStringLiteral("QColor()")
                                     : QStringLiteral("QColor::fromString(%1)").arg(stringLiteral(text));
    } else if (type == QLatin1String("font")) {
        *expression = QStringLiteral("QFont(%1, -1, -1, false)").arg(stringLiteral(text));
    } else if (type == QLatin1String("datetime")) {
        *expression = text.isEmpty()
            ? QStringLiteral("QDateTime()")
            : QStringLiteral("QDateTime::fromString(%1, Qt::TextDate)").arg(stringLiteral(text));
    } else if (type == QLatin1String("point") || type == QLatin1String("size")) {
        QList<double> v;
        const bool point = type == QLatin1String("point");
        *expression = parts(2, &v)
            ? QStringLiteral("%1(%2, %3)")
                  .arg(point ? QStringLiteral("QPoint") : QStringLiteral("QSize"), integer(v[0]), integer(v[1]))
            : (point ? QStringLiteral("QPoint(0, 0)") : QStringLiteral("QSize(-1, -1)"));
    } else if (type == QLatin1String("pointf") || type == QLatin1String("sizef")) {
        QList<double> v;
        const bool point = type == QLatin1String("pointf");
        *expression = parts(2, &v)
            ? QStringLiteral("%1(%2, %3)")
                  .arg(point ? QStringLiteral("QPointF") : QStringLiteral("QSizeF"), doubleLiteral(v[0]),
                       doubleLiteral(v[1]))
            : (point ? QStringLiteral("QPointF(0.0, 0.0)") : QStringLiteral("QSizeF(-1.0, -1.0)"));
    } else if (type == QLatin1String("rect")) {
        QList<double> v;
        *expression = parts(4, &v) ? QStringLiteral("QRect(QPoint(%1, %2), QPoint(%3, %4))")
                                         .arg(integer(v[0]), integer(v[1]), integer(v[2]), integer(v[3]))
                                   : QStringLiteral("QRect()");
    } else if (type == QLatin1String("rectf")) {
        QList<double> v;
        *expression = parts(4, &v)
            ? QStringLiteral("QRectF(%1, %2, %3, %4)")
                  .arg(doubleLiteral(v[0]), doubleLiteral(v[1]), doubleLiteral(v[2] - v[0]), doubleLiteral(v[3] - v[1]))
            : QStringLiteral("QRectF(0.0, 0.0, 0.0, 0.0)");
    } else if (type == QLatin1String("stringlist")) {
        QStringList items;
        for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
            items.append(stringLiteral(part));
        *expression = QStringLiteral("QStringList{") + items.join(QStringLiteral(", ")) + QLatin1Char('}');
    } else if (type == QLatin1String("intlist")) {
        QStringList items;
        for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
            items.append(QString::number(part.trimmed().toInt()));
        *expression = QStringLiteral("QList<int>{") + items.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    return true;
}

struct Member
{
    const SchemaEntry *entry;
    TypeInfo info;
    QString id; // FontSize
    QString property; // fontSize
    QString member; // m_fontSize
    QString defaultValue;
    QString parameterType; // "int" or "const QString &"
};

bool isPlainType(const QString &cppType)
{
    return cppType == QLatin1String("bool") || cppType == QLatin1String("int")
        || cppType == QLatin1String("unsigned int") || cppType == QLatin1String("long long")
        || cppType == QLatin1String("unsigned long long") || cppType == QLatin1String("double");
}

} // namespace

bool generateCode(const Schema &schema, const CompilerOptions &options, const QString &schemaPath, GeneratedCode *code,
                  QString *error)
{
    QList<Member> members;
    QSet<QString> usedIds;
    QSet<QString> headers;
    for (const SchemaEntry &entry : schema.entries) {
        const auto fail = [&](const QString &message) {
            *error = schemaPath + QLatin1Char(':') + QString::number(entry.line) + QStringLiteral(": ") + message;
            return false;
        };
        if (typeNeedsGui(entry.type) && !options.guiBase)
            return fail(QStringLiteral("entry \"%1\": %2 entries need BaseClass=gui").arg(entry.name, entry.type));
        Member member;
        member.entry = &entry;
        member.info = typeInfo(entry.type);
        member.id = upperFirst(identifierFrom(entry.name));
        member.property = lowerFirst(member.id);
        if (usedIds.contains(member.id.toLower()))
            return fail(QStringLiteral("entry \"%1\": a second entry with this name").arg(entry.name));
        usedIds.insert(member.id.toLower());
        member.member = QStringLiteral("m_") + member.property;
        QString message;
        if (!defaultExpression(entry, &member.defaultValue, &message))
            return fail(message);
        if (typeHasBounds(entry.type) && entry.type != QLatin1String("double")) {
            const Bounds bounds = boundsOf(entry.type);
            const auto fits = [&](qint64 v) { return v >= bounds.lowest && (v < 0 || quint64(v) <= bounds.highest); };
            if ((entry.hasMin && !fits(entry.minimum)) || (entry.hasMax && !fits(entry.maximum)))
                return fail(
                    QStringLiteral("entry \"%1\": a bound does not fit the %2 type").arg(entry.name, entry.type));
        }
        if (entry.hasMin && entry.hasMax && entry.minimum > entry.maximum)
            return fail(QStringLiteral("entry \"%1\": the minimum is above the maximum").arg(entry.name));
        const QString cppType = QLatin1String(member.info.cppType);
        member.parameterType =
            isPlainType(cppType) ? cppType : QStringLiteral("const ") + cppType + QStringLiteral(" &");
        if (member.info.header)
            headers.insert(QLatin1String(member.info.header));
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
        hs << "    Q_PROPERTY(" << m.info.cppType << ' ' << m.property << " READ " << m.property << " WRITE set" << m.id
           << " NOTIFY " << m.property << "Changed)\n";
    }
    hs << "\npublic:\n";
    for (const Member &m : std::as_const(members)) {
        if (m.entry->type != QLatin1String("enum"))
            continue;
        hs << "    // The choices of " << m.entry->name << ", by position.\n";
        hs << "    enum class " << m.id << "Choice {\n";
        for (const SchemaChoice &choice : m.entry->choices)
            hs << "        " << upperFirst(identifierFrom(choice.name)) << ",\n";
        hs << "    };\n    Q_ENUM(" << m.id << "Choice)\n\n";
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
        hs << "    " << m.info.cppType << ' ' << m.property << "() const;\n";
        hs << "    void set" << m.id << '(' << m.parameterType
           << (m.parameterType.endsWith(QLatin1Char('&')) ? "" : " ") << "value);\n";
        hs << "    " << m.info.cppType << ' ' << m.property << "Default() const;\n";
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
        hs << "    " << m.info.cppType << ' ' << m.member << "{};\n";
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
        const SchemaEntry &e = *m.entry;
        if (!groupSet || e.group != currentGroup) {
            ss << "    setCurrentGroup(" << stringLiteral(e.group) << ");\n";
            currentGroup = e.group;
            groupSet = true;
        }
        ss << "    {\n";
        if (e.type == QLatin1String("enum")) {
            ss << "        QList<VelCoreConfigSkeleton::ItemEnum::Choice> choices;\n";
            for (const SchemaChoice &choice : e.choices) {
                ss << "        {\n            VelCoreConfigSkeleton::ItemEnum::Choice choice;\n";
                ss << "            choice.name = " << stringLiteral(choice.name) << ";\n";
                if (!choice.label.isEmpty())
                    ss << "            choice.label = QCoreApplication::translate(" << cStringLiteral(cls) << ", "
                       << cStringLiteral(choice.label) << ");\n";
                if (!choice.whatsThis.isEmpty())
                    ss << "            choice.whatsThis = QCoreApplication::translate(" << cStringLiteral(cls) << ", "
                       << cStringLiteral(choice.whatsThis) << ");\n";
                if (!choice.value.isEmpty())
                    ss << "            choice.value = " << stringLiteral(choice.value) << ";\n";
                ss << "            choices.append(choice);\n        }\n";
            }
            ss << "        auto *item = new VelCoreConfigSkeleton::ItemEnum(currentGroup(), " << stringLiteral(e.key)
               << ", " << m.member << ", choices, " << m.defaultValue << ");\n";
        } else if (e.type == QLatin1String("string")) {
            ss << "        auto *item = new " << m.info.itemClass << "(currentGroup(), " << stringLiteral(e.key) << ", "
               << m.member << ", " << m.defaultValue << ", VelCoreConfigSkeleton::ItemString::Normal);\n";
        } else {
            ss << "        auto *item = new " << m.info.itemClass << "(currentGroup(), " << stringLiteral(e.key) << ", "
               << m.member << ", " << m.defaultValue << ");\n";
        }
        if (e.hasMin)
            ss << "        item->setMinValue(" << integerLiteral(e.type, e.minimum) << ");\n";
        if (e.hasMax)
            ss << "        item->setMaxValue(" << integerLiteral(e.type, e.maximum) << ");\n";
        if (!e.label.isEmpty())
            ss << "        item->setLabel(QCoreApplication::translate(" << cStringLiteral(cls) << ", "
               << cStringLiteral(e.label) << "));\n";
        if (!e.whatsThis.isEmpty())
            ss << "        item->setWhatsThis(QCoreApplication::translate(" << cStringLiteral(cls) << ", "
               << cStringLiteral(e.whatsThis) << "));\n";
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
        const SchemaEntry &e = *m.entry;
        const QString type = QLatin1String(m.info.cppType);
        ss << type << ' ' << cls << "::" << m.property << "() const\n{\n    return " << m.member << ";\n}\n\n";
        ss << "void " << cls << "::set" << m.id << '(' << m.parameterType
           << (m.parameterType.endsWith(QLatin1Char('&')) ? "" : " ") << "value)\n{\n";
        const bool bounded = typeHasBounds(e.type) && (e.hasMin || e.hasMax);
        QString stored = QStringLiteral("value");
        if (bounded) {
            ss << "    " << type << " bounded = value;\n";
            const Bounds bounds = boundsOf(e.type);
            if (e.hasMin && (e.type == QLatin1String("double") || e.minimum > bounds.lowest))
                ss << "    if (bounded < " << integerLiteral(e.type, e.minimum)
                   << ")\n        bounded = " << integerLiteral(e.type, e.minimum) << ";\n";
            if (e.hasMax && (e.type == QLatin1String("double") || e.maximum < 0 || quint64(e.maximum) < bounds.highest))
                ss << "    if (bounded > " << integerLiteral(e.type, e.maximum)
                   << ")\n        bounded = " << integerLiteral(e.type, e.maximum) << ";\n";
            stored = QStringLiteral("bounded");
        }
        ss << "    if (is" << m.id << "Immutable() || " << m.member << " == " << stored << ")\n        return;\n";
        ss << "    " << m.member << " = " << stored << ";\n";
        if (options.setterSignals)
            ss << "    Q_EMIT " << m.property << "Changed();\n";
        ss << "}\n\n";
        ss << type << ' ' << cls << "::" << m.property << "Default() const\n{\n    return " << m.member
           << "Item->getDefault().value<" << type << ">();\n}\n\n";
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
