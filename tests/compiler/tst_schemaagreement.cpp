// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// One table of schema documents read by both consumers of the schema
// format: velconfig_compiler must accept exactly the documents on which the
// run-time loader has nothing to say, and refuse the others with the same
// line and message the loader warns with.

#include "veltestutil.h"

#include "velconfigsettingtypes_p.h"

#include <velconfigloader.h>
#include <velconfigskeleton.h>

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Feeds the same schema text to velconfig_compiler as a child process and to VelConfigLoader in
// this process, then compares what the two say. The loader reports problems as Qt warnings, so
// sameVerdict installs collectLoaderWarning for the time of the load and gathers them through the
// file-wide pointer loaderWarnings. The second half of the tests is driven by the
// VELCONFIG_SETTING_TYPES macro, which is expanded once into compile-time checks and once into the
// rows of everyTypeOfTheTable. A type added to that table is therefore covered without any change
// here.
class tst_SchemaAgreement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameVerdict_data();
    void sameVerdict();
    void everyTypeOfTheTable_data();
    void everyTypeOfTheTable();
};

namespace {

// A Qt message handler is a plain function and cannot carry state, so the list to fill is passed
// through this pointer. It is null whenever nothing is being collected.
QStringList *loaderWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

// Takes only warnings that start with the loader's prefix. Everything else goes on to the handler
// that was installed before, so Qt Test still sees the other messages; previousHandler must be set
// for that.
void collectLoaderWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (loaderWarnings && type == QtWarningMsg && message.startsWith(QLatin1String("VelConfigLoader: "))) {
        loaderWarnings->append(message);
        return;
    }
    previousHandler(type, context, message);
}

QByteArray document(const QByteArray &entries)
{
    return "<settings>\n<group name=\"G\">\n" + entries + "\n</group>\n</settings>\n";
}

} // namespace

void tst_SchemaAgreement::sameVerdict_data()
{
    QTest::addColumn<QByteArray>("schema");
    QTest::addColumn<QString>("problem"); // empty: both accept
    QTest::addColumn<int>("line");

    // Entries start on line 3 of the document.
    QTest::newRow("int-with-bounds") << document("<entry name=\"A\" type=\"int\"><min>0</min><max>9</max></entry>")
                                     << QString() << 0;
    QTest::newRow("double-fractional-bounds")
        << document("<entry name=\"A\" type=\"double\"><default>1.5</default><min>0.5</min><max>2.5</max></entry>")
        << QString() << 0;
    QTest::newRow("texts") << document("<entry name=\"A\" type=\"string\"><label>L</label><tooltip>T</tooltip>"
                                       "<whatsthis>W</whatsthis></entry>")
                           << QString() << 0;
    // The default may give a choice's name even where the choice has a value of its own: it says
    // Y, not y.
    QTest::newRow("enum-default-by-name")
        << document("<entry name=\"A\" type=\"enum\"><choices><choice name=\"X\"/><choice name=\"Y\" value=\"y\"/>"
                    "</choices><default>Y</default></entry>")
        << QString() << 0;
    // An entry without a name is found by its key with the blank removed, as Ab, which is why
    // sameVerdict looks for both names.
    QTest::newRow("key-only") << document("<entry key=\"A b\" type=\"bool\"><default>true</default></entry>")
                              << QString() << 0;
    QTest::newRow("type-in-capitals") << document("<ENTRY NAME=\"A\" TYPE=\"ULongLong\"><MAX>7</MAX></ENTRY>")
                                      << QString() << 0;

    QTest::newRow("unknown-type") << document("<entry name=\"A\" type=\"colour\"/>") << "unknown type \"colour\"" << 3;
    QTest::newRow("no-type") << document("<entry name=\"A\"/>") << "unknown type \"\"" << 3;
    QTest::newRow("no-name-no-key") << document("<entry type=\"int\"/>") << "an entry without name and key" << 3;
    QTest::newRow("int-default-not-a-number")
        << document("<entry name=\"A\" type=\"int\"><default>twelve</default></entry>")
        << "the default \"twelve\" is not a valid int" << 3;
    QTest::newRow("int-bound-fractional") << document("<entry name=\"A\" type=\"int\">\n<min>0.5</min></entry>")
                                          << "the bound \"0.5\" is not an integer" << 4;
    // Here -1 is a proper integer but outside the unsigned range, which gives a different message
    // from a malformed bound.
    QTest::newRow("uint-bound-negative") << document("<entry name=\"A\" type=\"uint\"><min>-1</min></entry>")
                                         << "the bound -1 does not fit the uint type" << 3;
    QTest::newRow("double-bound-not-a-number") << document("<entry name=\"A\" type=\"double\"><max>lots</max></entry>")
                                               << "the bound \"lots\" is not a number" << 3;
    QTest::newRow("bounds-on-string") << document("<entry name=\"A\" type=\"string\"><max>3</max></entry>")
                                      << "a string entry takes no bounds" << 3;
    // Each bound is valid alone; it is the pair, 2.5 above 0.5, that is refused.
    QTest::newRow("minimum-above-maximum")
        << document("<entry name=\"A\" type=\"double\"><min>2.5</min><max>0.5</max></entry>")
        << "the minimum is above the maximum" << 3;
    QTest::newRow("enum-without-choices")
        << document("<entry name=\"A\" type=\"enum\"/>") << "an enum without choices" << 3;
    QTest::newRow("enum-default-names-nothing")
        << document("<entry name=\"A\" type=\"enum\"><choice name=\"X\"/><default>Z</default></entry>")
        << "the default \"Z\" names no choice" << 3;
    QTest::newRow("choice-without-name") << document("<entry name=\"A\" type=\"enum\">\n<choice/></entry>")
                                         << "a choice without a name" << 4;
    QTest::newRow("choice-outside-entry") << document("<choice name=\"X\"/>") << "a choice outside an entry" << 3;
    QTest::newRow("entry-inside-entry") << document("<entry name=\"A\" type=\"int\">\n<entry name=\"B\" type=\"int\"/>"
                                                    "</entry>")
                                        << "an entry inside an entry" << 4;
    QTest::newRow("not-well-formed") << QByteArray("<settings>\n<group name=\"G\">\n</settings>\n")
                                     << "Opening and ending tag mismatch." << 3;
}

void tst_SchemaAgreement::sameVerdict()
{
    QFETCH(QByteArray, schema);
    QFETCH(QString, problem);
    QFETCH(int, line);
    QTemporaryDir dir;
    const QString schemaPath = dir.filePath("schema.xml");
    QVERIFY(VelTest::writeFile(schemaPath, schema));
    QVERIFY(VelTest::writeFile(dir.filePath("options.cfg"), "ClassName=Out\n"));

    QProcess compiler;
    compiler.start(QStringLiteral(VELCONFIG_COMPILER_PATH),
                   {schemaPath, dir.filePath("options.cfg"), "--output-dir", dir.filePath("out")});
    QVERIFY(compiler.waitForFinished(30000));
    // The line break at the end is cut off, because the text is later compared as a whole.
    const QString compilerError = QString::fromUtf8(compiler.readAllStandardError()).trimmed();

    QStringList warnings;
    loaderWarnings = &warnings;
    // Installed only after the compiler has finished and removed right after the load, since the
    // list it fills is a local variable.
    previousHandler = qInstallMessageHandler(collectLoaderWarning);
    {
        QBuffer buffer(&schema);
        VelConfigLoader loader(QStringLiteral("agreementrc"), &buffer);
        if (problem.isEmpty()) {
            QVERIFY(loader.findItemByName(QStringLiteral("A")) || loader.findItemByName(QStringLiteral("Ab")));
        }
    }
    qInstallMessageHandler(previousHandler);
    loaderWarnings = nullptr;

    if (problem.isEmpty()) {
        QVERIFY2(compiler.exitCode() == 0, qPrintable(compilerError));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        return;
    }
    QCOMPARE(compiler.exitCode(), 1);
    QVERIFY2(!warnings.isEmpty(), "the loader said nothing");
    // The compiler stops at its first problem; the loader warns about it first.
    const QString where = QStringLiteral("line %1: ").arg(line);
    QVERIFY2(warnings.first().startsWith(QStringLiteral("VelConfigLoader: ") + where), qPrintable(warnings.first()));
    QVERIFY2(warnings.first().contains(problem), qPrintable(warnings.first()));
    const QString loaderMessage = warnings.first().mid(QStringLiteral("VelConfigLoader: ").size() + where.size());
    QCOMPARE(compilerError,
             QStringLiteral("velconfig_compiler: ") + schemaPath + QLatin1Char(':') + QString::number(line)
                 + QStringLiteral(": ") + loaderMessage);
}

// The table of setting types names the skeleton's item classes; the
// compiler writes those names into generated code. Each row must name a
// class that binds a variable of the row's C++ type, and a bounded row one
// that takes bounds of it.
namespace {
// The fallback, which says no. The specialisation below is preferred when both setMinValue and
// setMaxValue can be called with a T; otherwise its void_t fails to form and it silently drops
// out.
template<typename Item, typename T, typename = void>
struct TakesBounds : std::false_type
{ };
template<typename Item, typename T>
struct TakesBounds<Item, T,
                   std::void_t<decltype(std::declval<Item &>().setMinValue(std::declval<T>())),
                               decltype(std::declval<Item &>().setMaxValue(std::declval<T>()))>> : std::true_type
{ };

// The first assertion accepts the generic item for the row's C++ type or a class derived from it.
// The second passes at once for a row without bounds. Failures appear at compile time with the
// class and type in the text.
#define VELCONFIG_CHECK_ROW(id, schema, cpp, item, bounded, gui) \
    static_assert(std::is_base_of_v<VelConfigSkeletonGenericItem<cpp>, item>, #item " does not bind a " #cpp); \
    static_assert(!bounded || TakesBounds<item, cpp>::value, #item " takes no bounds of " #cpp);
VELCONFIG_SETTING_TYPES(VELCONFIG_CHECK_ROW)
#undef VELCONFIG_CHECK_ROW

struct ItemCheck
{
    // The item class is known only while a row's macro is expanded, whereas the test function is
    // common to all rows. A lambda without captures converts to this pointer and so carries the
    // class into the row.
    bool (*isOfItemClass)(const VelConfigSkeletonItem *);
};
} // namespace

// Lets the struct travel through a QVariant, which addColumn and QFETCH need. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(ItemCheck)

void tst_SchemaAgreement::everyTypeOfTheTable_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("itemClass");
    QTest::addColumn<bool>("bounded");
    QTest::addColumn<bool>("needsGui");
    QTest::addColumn<ItemCheck>("check");
// The schema spelling serves both as row name and as the type written into the document, and the
// item class is turned into text to be searched for in generated code.
#define VELCONFIG_ROW(id, schema, cpp, item, bounded, gui) \
    QTest::newRow(#schema) << QStringLiteral(#schema) << QByteArray(#item) << bounded << gui \
                           << ItemCheck{[](const VelConfigSkeletonItem *i) { \
                                  return dynamic_cast<const item *>(i) != nullptr; \
                              }};
    VELCONFIG_SETTING_TYPES(VELCONFIG_ROW)
#undef VELCONFIG_ROW
}

// Every type of the table, in the spelling of the table, makes an item of
// the table's class in the loader, and the compiler writes that class into
// the generated code (and asks for the GUI base class exactly when the
// table says so).
void tst_SchemaAgreement::everyTypeOfTheTable()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, itemClass);
    QFETCH(bool, bounded);
    QFETCH(bool, needsGui);
    QFETCH(ItemCheck, check);
    // Adds just what a type needs to be accepted: a choice for enum, which is refused without one,
    // and the bounds 1 and 2 for bounded types, valid for integers and doubles alike.
    QByteArray schema = document("<entry name=\"A\" type=\"" + type.toUtf8() + "\">"
                                 + QByteArray(type == QLatin1String("enum") ? "<choice name=\"X\"/>" : "")
                                 + QByteArray(bounded ? "<min>1</min><max>2</max>" : "") + "</entry>");
    QBuffer buffer(&schema);
    VelConfigLoader loader(QStringLiteral("agreementrc"), &buffer);
    const VelConfigSkeletonItem *item = loader.findItemByName(QStringLiteral("A"));
    QVERIFY(item);
    QVERIFY(check.isOfItemClass(item));
    // An item whose type takes no bounds answers with an invalid QVariant.
    QCOMPARE(item->minValue().isValid(), bounded);

    QTemporaryDir dir;
    QVERIFY(VelTest::writeFile(dir.filePath("schema.xml"), schema));
    // Each type is compiled with both base classes. A GUI type must fail with core and pass with
    // gui; any other type must pass with both.
    for (const bool gui : {false, true}) {
        QVERIFY(VelTest::writeFile(dir.filePath("options.cfg"),
                                   QByteArray("ClassName=Out\nBaseClass=") + (gui ? "gui" : "core") + '\n'));
        QProcess compiler;
        compiler.start(QStringLiteral(VELCONFIG_COMPILER_PATH),
                       {dir.filePath("schema.xml"), dir.filePath("options.cfg"), "--output-dir", dir.filePath("out")});
        QVERIFY(compiler.waitForFinished(30000));
        if (!gui && needsGui) {
            QCOMPARE(compiler.exitCode(), 1);
            continue;
        }
        QVERIFY2(compiler.exitCode() == 0, compiler.readAllStandardError().constData());
        // The opening parenthesis keeps a longer class name with the same beginning from matching.
        // Without a File option, the output is expected under the class name in lower case.
        QVERIFY(VelTest::readFile(dir.filePath("out/out.cpp")).contains(QByteArray("new " + itemClass + '(')));
    }
}

// The loader also makes the items of the GUI types in this process, hence the GUI variant of the
// main function.
VELTEST_ISOLATED_GUI_MAIN(tst_SchemaAgreement)
#include "tst_schemaagreement.moc"
