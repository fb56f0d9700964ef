// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The hand-written type description qml/VelConfigQml.qmltypes against what
// the module orvo.config registers: the same components, exports and
// members, so that tooling never sees a module other than the engine's.

#include "velconfigpropertymap.h"
#include "velconfigqmlforeign_p.h"
#include "velconfigqmlmodule.h"
#include "veltestutil.h"
#include "velwindowstatesaverquick_p.h"

#include <QFile>
#include <QMetaClassInfo>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqml.h>

namespace {
// Used twice in components(): to build the expected exports string and to ask the engine for the
// type, so both checks name the same module.
const char moduleUri[] = "orvo.config";
constexpr int moduleMajorVersion = 254;

// The text of a .qmltypes file as a tree of objects ("Component { ... }")
// with their bindings ("name: value"); values are kept as written, lists
// as their items.
struct QmlObject
{
    QString type;
    QMap<QString, QStringList> bindings;
    QList<QmlObject> children;

    // Returns the first item of a binding, and an empty string when the binding is missing.
    // Callers that must tell a missing binding from an empty one look at bindings directly.
    QString value(const QString &name) const { return bindings.value(name).value(0); }
    // Looks at direct children only and returns copies in file order, so a Parameter nested in a
    // Method is found through the Method and not through its Component.
    QList<QmlObject> childrenOf(const QString &childType) const
    {
        QList<QmlObject> result;
        for (const QmlObject &child : children) {
            if (child.type == childType)
                result.append(child);
        }
        return result;
    }
};

// Splits the whole text into tokens in the constructor, then read() walks them by recursive
// descent with m_position as the only cursor. An instance serves for one read(), because the
// cursor is not reset.
class QmlTypesReader
{
public:
    explicit QmlTypesReader(const QString &text)
    {
        // The order of the alternatives matters. Matching runs from left to right, so a "//"
        // inside a quoted string is taken with the string and not as a comment. Dots belong to
        // names and numbers, which makes a dotted module name or a version such as 1.2 one token.
        // Characters that fit no alternative, such as white space, are skipped.
        static const QRegularExpression token(
            QStringLiteral("//[^\\n]*|\"(?:[^\"\\\\]|\\\\.)*\"|[A-Za-z_][A-Za-z0-9_.]*|-?[0-9][0-9.]*|[{}\\[\\]:;,]"));
        for (auto it = token.globalMatch(text); it.hasNext();) {
            const QString t = it.next().captured();
            if (!t.startsWith(QLatin1String("//")))
                m_tokens.append(t);
        }
    }

    // The root object, after the imports; ok is false on a syntax error.
    QmlObject read(bool *ok)
    {
        // Each import is taken as exactly three tokens; an import with an alias would leave tokens
        // over and make the parse fail.
        while (peek() == QLatin1String("import")) {
            take();
            take(); // module
            take(); // version
        }
        QmlObject root;
        *ok = readObject(&root) && m_position == m_tokens.size();
        // The root is returned even when ok is false and may then be only partly filled, so
        // callers check ok first.
        return root;
    }

private:
    // An empty string means the end of the input. No token can be mistaken for it, since each
    // pattern matches at least one character and strings keep their quotes until unquoted(): an
    // empty string in the file is a token of two quotes.
    QString peek() const { return m_position < m_tokens.size() ? m_tokens.at(m_position) : QString(); }
    QString take() { return m_position < m_tokens.size() ? m_tokens.at(m_position++) : QString(); }

    // Removes only the surrounding quotes; escape sequences inside stay as written.
    static QString unquoted(const QString &t) { return t.startsWith(QLatin1Char('"')) ? t.mid(1, t.size() - 2) : t; }

    // Reads a type name, an opening brace, then bindings and child objects up to the closing
    // brace. A name alone does not tell the two apart, so the token after it decides: a brace
    // starts a child, a colon a binding. Returns false at the first token that does not fit or
    // when the input ends early.
    bool readObject(QmlObject *object)
    {
        object->type = take();
        if (take() != QLatin1String("{"))
            return false;
        while (peek() != QLatin1String("}")) {
            if (peek().isEmpty())
                return false;
            const QString name = take();
            if (peek() == QLatin1String("{")) {
                // The name already taken is the child's type, which the recursive call expects to
                // read itself, so the cursor goes back by one.
                --m_position;
                QmlObject child;
                if (!readObject(&child))
                    return false;
                object->children.append(child);
                continue;
            }
            if (take() != QLatin1String(":"))
                return false;
            QStringList values;
            if (peek() == QLatin1String("[")) {
                take();
                // The comparison is made on the raw token, so a quoted bracket among the items
                // does not end the list. Commas are optional here, and one after the last item is
                // accepted.
                while (peek() != QLatin1String("]")) {
                    if (peek().isEmpty())
                        return false;
                    values.append(unquoted(take()));
                    if (peek() == QLatin1String(","))
                        take();
                }
                take();
            } else {
                // A value is a single token. If the input ends here, an empty value is stored and
                // the check at the top of the loop then reports the failure.
                values.append(unquoted(take()));
            }
            // A binding that occurs twice in one object keeps its last value.
            object->bindings.insert(name, values);
            if (peek() == QLatin1String(";"))
                take();
        }
        take();
        return true;
    }

    QStringList m_tokens;
    qsizetype m_position = 0;
};

QString classInfo(const QMetaObject *meta, const char *name)
{
    // indexOfClassInfo() also searches the base classes, so an entry inherited from a base is
    // found when the class has none of its own.
    const int index = meta->indexOfClassInfo(name);
    return index < 0 ? QString() : QString::fromUtf8(meta->classInfo(index).value());
}

// A type name as the description writes it: without the class scope.
QString typeName(const QByteArray &name, const QMetaObject *meta)
{
    QString text = QString::fromUtf8(name);
    const QString scope = QString::fromUtf8(meta->className()) + QStringLiteral("::");
    // Only a leading scope is removed: in class Foo, "Foo::State" becomes "State", while a scope
    // inside a template argument stays.
    if (text.startsWith(scope))
        text.remove(0, scope.size());
    return text;
}

// Methods, signals and properties of one class (its own, not its bases'),
// written as one line each; the description's members in the same form.
QStringList membersOf(const QMetaObject *meta)
{
    QStringList members;
    // Starting at methodOffset() leaves out inherited methods. moc registers a method with default
    // arguments once more for each argument that can be omitted, so the description needs an entry
    // for each of these forms.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // Private slots are left out on this side only; one listed in the description would show
        // up as a difference.
        if (method.access() == QMetaMethod::Private || method.methodType() == QMetaMethod::Constructor)
            continue;
        QString line =
            method.methodType() == QMetaMethod::Signal ? QStringLiteral("Signal ") : QStringLiteral("Method ");
        line += QString::fromUtf8(method.name());
        // A void return is written as no type at all, matching a description entry without a
        // "type" binding.
        if (method.returnMetaType() != QMetaType::fromType<void>())
            line += QStringLiteral(" -> ") + typeName(method.typeName(), meta);
        QStringList parameters;
        for (int p = 0; p < method.parameterCount(); ++p) {
            // An unnamed parameter gives an empty name, the same text the other overload produces
            // for a Parameter without a "name" binding.
            parameters.append(QString::fromUtf8(method.parameterNames().at(p)) + QLatin1Char(' ')
                              + typeName(method.parameterTypeName(p), meta));
        }
        members.append(line + QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // The index counts from the class's own first property: with a propertyOffset() of 1,
        // meta-object property 3 is written as index 2. An attribute added to this line must be
        // added to the other overload as well, or the lists no longer match.
        QString line = QStringLiteral("Property %1 %2 index %3")
                           .arg(QString::fromUtf8(property.name()), typeName(property.typeName(), meta))
                           .arg(i - meta->propertyOffset());
        if (property.hasNotifySignal())
            line += QStringLiteral(" notify ") + QString::fromUtf8(property.notifySignal().name());
        if (property.isRequired())
            line += QStringLiteral(" required");
        members.append(line);
    }
    for (int i = meta->enumeratorOffset(); i < meta->enumeratorCount(); ++i) {
        const QMetaEnum enumerator = meta->enumerator(i);
        QStringList keys;
        for (int k = 0; k < enumerator.keyCount(); ++k)
            keys.append(QString::fromUtf8(enumerator.key(k)));
        members.append(
            QStringLiteral("Enum %1 {%2}").arg(QString::fromUtf8(enumerator.name()), keys.join(QStringLiteral(", "))));
    }
    // Sorting makes the order of entries in the file irrelevant, yet duplicates still count.
    // Property order stays checked through the index, and enum keys keep their declaration order
    // inside their line.
    members.sort();
    return members;
}

// Must produce exactly the same text as the overload for QMetaObject, down to spaces and arrows,
// because the two lists are compared as strings.
QStringList membersOf(const QmlObject &component)
{
    QStringList members;
    // The word serves both as the child type to look for and as the prefix of the line.
    for (const QString &kind : {QStringLiteral("Method"), QStringLiteral("Signal")}) {
        for (const QmlObject &method : component.childrenOf(kind)) {
            QString line = kind + QLatin1Char(' ') + method.value(QStringLiteral("name"));
            if (method.bindings.contains(QStringLiteral("type")))
                line += QStringLiteral(" -> ") + method.value(QStringLiteral("type"));
            QStringList parameters;
            for (const QmlObject &parameter : method.childrenOf(QStringLiteral("Parameter")))
                parameters.append(parameter.value(QStringLiteral("name")) + QLatin1Char(' ')
                                  + parameter.value(QStringLiteral("type")));
            members.append(line + QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
    }
    for (const QmlObject &property : component.childrenOf(QStringLiteral("Property"))) {
        QString line = QStringLiteral("Property %1 %2 index %3")
                           .arg(property.value(QStringLiteral("name")), property.value(QStringLiteral("type")),
                                property.value(QStringLiteral("index")));
        if (property.bindings.contains(QStringLiteral("notify")))
            line += QStringLiteral(" notify ") + property.value(QStringLiteral("notify"));
        // A missing isRequired binding counts as false, so only required properties need it.
        if (property.value(QStringLiteral("isRequired")) == QLatin1String("true"))
            line += QStringLiteral(" required");
        members.append(line);
    }
    for (const QmlObject &enumerator : component.childrenOf(QStringLiteral("Enum"))) {
        members.append(QStringLiteral("Enum %1 {%2}")
                           .arg(enumerator.value(QStringLiteral("name")),
                                enumerator.bindings.value(QStringLiteral("values")).join(QStringLiteral(", "))));
    }
    members.sort();
    return members;
}

// The classes qml_register_types_orvo_config() registers, by the name
// that stands between the angle brackets of its registration calls.
const QHash<QString, const QMetaObject *> &registrationCarriers()
{
    static const QHash<QString, const QMetaObject *> carriers{
        {QStringLiteral("VelAuthorizedForeign"), &VelAuthorizedForeign::staticMetaObject},
        {QStringLiteral("VelConfigPropertyMap"), &VelConfigPropertyMap::staticMetaObject},
        {QStringLiteral("VelCoreConfigSkeletonForeign"), &VelCoreConfigSkeletonForeign::staticMetaObject},
        {QStringLiteral("VelWindowStateSaverQuick"), &VelWindowStateSaverQuick::staticMetaObject},
    };
    return carriers;
}

// The class a carrier describes to QML: itself, or the class it is the
// foreign carrier of.
const QMetaObject *describedClass(const QMetaObject *carrier)
{
    const QString foreign = classInfo(carrier, "QML.Foreign");
    if (foreign.isEmpty())
        return carrier;
    // A foreign class that is not in this table gives a null pointer, which components() turns
    // into a test failure.
    static const QHash<QString, const QMetaObject *> foreignClasses{
        {QStringLiteral("VelAuthorized"), &VelAuthorized::staticMetaObject},
        {QStringLiteral("VelCoreConfigSkeleton"), &VelCoreConfigSkeleton::staticMetaObject},
    };
    return foreignClasses.value(foreign);
}
} // namespace

// Compares in both directions. initTestCase() parses the description, collects the carrier names
// from the registration source and registers the module; components() then goes from each carrier
// to its component, and everyComponentIsRegistered() goes back from the components to the
// carriers. Qt Test runs the slots in declaration order and skips them all if initTestCase()
// fails, so the later ones can rely on both lists being filled.
class tst_VelConfigQmlTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyRegisteredClassIsKnownToTheTest();
    void components_data();
    void components();
    void everyComponentIsRegistered();

private:
    QList<QmlObject> m_components;
    QStringList m_registered; // carrier names, in registration order
};

void tst_VelConfigQmlTypes::initTestCase()
{
    // VELCONFIG_SOURCE_DIR has to be a string literal, as it is joined to the path by the
    // compiler. The file is read from the source tree, so nothing needs to be installed.
    QFile file(QStringLiteral(VELCONFIG_SOURCE_DIR "/qml/VelConfigQml.qmltypes"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    bool ok = false;
    const QmlObject module = QmlTypesReader(QString::fromUtf8(file.readAll())).read(&ok);
    QVERIFY2(ok, "the .qmltypes file does not parse");
    QCOMPARE(module.type, QStringLiteral("Module"));
    m_components = module.childrenOf(QStringLiteral("Component"));
    QVERIFY(!m_components.isEmpty());

    QFile registration(QStringLiteral(VELCONFIG_SOURCE_DIR "/qml/velconfigqmlmodule.cpp"));
    QVERIFY(registration.open(QIODevice::ReadOnly));
    // The class names are taken from the source text, since the engine offers no list of the calls
    // made. The pattern accepts one plain name between the brackets, so each carrier needs a call
    // of its own without a namespace.
    static const QRegularExpression call(QStringLiteral("qmlRegisterTypesAndRevisions<\\s*(\\w+)\\s*>"));
    for (auto it = call.globalMatch(QString::fromUtf8(registration.readAll())); it.hasNext();)
        m_registered.append(it.next().captured(1));
    QVERIFY(!m_registered.isEmpty());

    // Has to run before components(), whose qmlTypeId() lookup finds only types that are already
    // registered.
    qml_register_types_orvo_config();
}

void tst_VelConfigQmlTypes::everyRegisteredClassIsKnownToTheTest()
{
    // QHash returns its keys in no fixed order, so both lists are sorted. The registered names are
    // sorted in a copy to keep registration order for the data rows, and a class registered twice
    // fails the comparison.
    QStringList known = registrationCarriers().keys();
    known.sort();
    QStringList registered = m_registered;
    registered.sort();
    QCOMPARE(registered, known);
}

void tst_VelConfigQmlTypes::components_data()
{
    QTest::addColumn<QString>("carrier");
    for (const QString &carrier : std::as_const(m_registered))
        QTest::newRow(qPrintable(carrier)) << carrier;
}

void tst_VelConfigQmlTypes::components()
{
    QFETCH(QString, carrier);
    const QMetaObject *carrierMeta = registrationCarriers().value(carrier);
    QVERIFY(carrierMeta);
    const QMetaObject *meta = describedClass(carrierMeta);
    QVERIFY2(meta, "a foreign class the test does not know");

    const QString className = QString::fromUtf8(meta->className());
    // Matched by C++ class name, which the description holds for exported and anonymous types
    // alike.
    const auto found = std::find_if(m_components.cbegin(), m_components.cend(), [&](const QmlObject &component) {
        return component.value(QStringLiteral("name")) == className;
    });
    QVERIFY2(found != m_components.cend(), qPrintable(className + QStringLiteral(" has no component")));
    const QmlObject &component = *found;

    // The base is that of the described class; what a foreign carrier itself derives from plays no
    // part.
    QCOMPARE(component.value(QStringLiteral("prototype")), QString::fromUtf8(meta->superClass()->className()));
    QCOMPARE(component.value(QStringLiteral("accessSemantics")), QStringLiteral("reference"));

    // The QML macros stand on the carrier, so the element name and the singleton flag are read
    // from it, while class name, base and members come from the class it describes.
    const QString element = classInfo(carrierMeta, "QML.Element");
    const bool exported =
        !element.isEmpty() && element != QLatin1String("anonymous") && element != QLatin1String("auto");
    const QString qmlName = element == QLatin1String("auto") ? className : element;
    const QStringList exports = component.bindings.value(QStringLiteral("exports"));
    if (exported) {
        // For a QML name Foo the only accepted entry is "orvo.config/Foo 254.0".
        QCOMPARE(
            exports,
            QStringList{QStringLiteral("%1/%2 %3.0").arg(QLatin1String(moduleUri), qmlName).arg(moduleMajorVersion)});
        // A revision holds the major version in the high byte and the minor version in the low
        // one: 254 << 8 is 65024, which stands for 254.0.
        QCOMPARE(component.bindings.value(QStringLiteral("exportMetaObjectRevisions")),
                 QStringList{QString::number(moduleMajorVersion << 8)});
        // qmlTypeId() gives -1 for an unknown type, so this checks the running engine and not just
        // the two texts.
        QVERIFY2(qmlTypeId(moduleUri, moduleMajorVersion, 0, qmlName.toUtf8().constData()) >= 0,
                 qPrintable(qmlName + QStringLiteral(" is not registered")));
    } else {
        QCOMPARE(exports, QStringList());
    }

    const bool singleton = classInfo(carrierMeta, "QML.Singleton") == QLatin1String("true");
    // A missing isSingleton binding counts as false. For a singleton, isCreatable must be written
    // out as false, because a missing binding reads as an empty string.
    QCOMPARE(component.value(QStringLiteral("isSingleton")) == QLatin1String("true"), singleton);
    if (singleton)
        QCOMPARE(component.value(QStringLiteral("isCreatable")), QStringLiteral("false"));

    QCOMPARE(membersOf(component), membersOf(meta));

    // The header named is the one that declares the class.
    const QString header = component.value(QStringLiteral("file"));
    QVERIFY(!header.isEmpty());
    // Allows an export macro between "class" and the name. The word boundary keeps VelAuthorized
    // from matching VelAuthorizedForeign.
    const QRegularExpression declaration(
        QStringLiteral("class\\s+(\\w+_EXPORT\\s+)?%1\\b").arg(QRegularExpression::escape(className)));
    bool headerFound = false;
    // The description gives no directory, so the header is tried in each of these and one match is
    // enough. A class declared elsewhere needs its directory added here.
    for (const char *dir : {"/qml/", "/core/lockdown/", "/core/skeletons/"}) {
        QFile source(QStringLiteral(VELCONFIG_SOURCE_DIR) + QLatin1String(dir) + header);
        if (source.open(QIODevice::ReadOnly))
            headerFound = headerFound || declaration.match(QString::fromUtf8(source.readAll())).hasMatch();
    }
    QVERIFY2(headerFound, qPrintable(header));
}

void tst_VelConfigQmlTypes::everyComponentIsRegistered()
{
    QStringList described;
    for (const QString &carrier : std::as_const(m_registered))
        described.append(QString::fromUtf8(describedClass(registrationCarriers().value(carrier))->className()));
    described.sort();
    QStringList components;
    for (const QmlObject &component : std::as_const(m_components))
        components.append(component.value(QStringLiteral("name")));
    components.sort();
    // Comparing whole sorted lists also catches a class described twice or two carriers for the
    // same class, which the search by name in components() would not notice.
    QCOMPARE(components, described);
}

VELTEST_ISOLATED_GUI_MAIN(tst_VelConfigQmlTypes)

#include "tst_velconfigqmltypes.moc"
