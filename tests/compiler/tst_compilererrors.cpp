// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// velconfig_compiler on malformed schemas and options: exit code 1, the file
// and line in the message, and no half-written output.

#include "veltestutil.h"

#include <QDir>
#include <QProcess>
#include <QTest>

// Runs the velconfig_compiler binary as a child process and judges it from outside, by its exit
// code, its output streams and the files it leaves behind. The tests rejects and informs take
// their rows from the matching _data functions, which Qt Test pairs with them by name, while
// acceptsAndWritesBothFiles feeds in the two good inputs. A rejecting row spoils one input and
// takes the other from goodSchema or goodOptions, so the expected message points to the spoilt
// one. Inputs and outputs live in a temporary directory that goes away with the locals of the test
// function.
class tst_CompilerErrors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { VelTest::isolateHome(); }
    void rejects_data();
    void rejects();
    void acceptsAndWritesBothFiles();
    void informs_data();
    void informs();
};

namespace {
// Both good inputs must stay acceptable, or the rejecting rows would fail for the wrong reason. No
// BaseClass is set here, and the row color-needs-gui relies on that.
const QByteArray goodOptions = "File=out\nClassName=Out\n";
const QByteArray goodSchema = "<s><group name=\"G\"><entry name=\"A\" type=\"int\"/></group></s>\n";
} // namespace

void tst_CompilerErrors::rejects_data()
{
    QTest::addColumn<QByteArray>("schema");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QString>("where"); // "schema" or "options"
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("not-well-formed") << QByteArray("<s>\n<group name=\"G\">\n<entry name=\"A\" type=\"int\">\n</s>\n")
                                     << goodOptions << "schema" << 4 << "";
    QTest::newRow("unknown-type") << QByteArray("<s>\n<entry name=\"A\" type=\"colour\"/>\n</s>\n") << goodOptions
                                  << "schema" << 2 << "unknown type";
    QTest::newRow("empty-type") << QByteArray("<s>\n\n<entry name=\"A\"/>\n</s>\n") << goodOptions << "schema" << 3
                                << "unknown type";
    QTest::newRow("no-name-no-key") << QByteArray("<s>\n<entry type=\"int\"/>\n</s>\n") << goodOptions << "schema" << 2
                                    << "without name and key";
    QTest::newRow("bad-default") << QByteArray(
        "<s>\n<entry name=\"A\" type=\"int\"><default>twelve</default></entry>\n</s>\n")
                                 << goodOptions << "schema" << 2 << "not a valid int";
    QTest::newRow("bad-bound") << QByteArray("<s>\n<entry name=\"A\" type=\"int\">\n<min>0.5</min></entry>\n</s>\n")
                               << goodOptions << "schema" << 3 << "not an integer";
    QTest::newRow("bounds-on-string") << QByteArray(
        "<s>\n<entry name=\"A\" type=\"string\"><max>3</max></entry>\n</s>\n")
                                      << goodOptions << "schema" << 2 << "takes no bounds";
    QTest::newRow("enum-without-choices") << QByteArray("<s>\n<entry name=\"A\" type=\"enum\"/>\n</s>\n") << goodOptions
                                          << "schema" << 2 << "without choices";
    // Names that differ in case alone count as duplicates here: entry A already yields the
    // property a. The line reported is that of the later entry.
    QTest::newRow("duplicate-name") << QByteArray(
        "<s>\n<entry name=\"A\" type=\"int\"/>\n<entry name=\"a\" type=\"bool\"/>\n</s>\n")
                                    << goodOptions << "schema" << 3 << "second entry";
    QTest::newRow("color-needs-gui") << QByteArray("<s>\n<entry name=\"A\" type=\"color\"/>\n</s>\n") << goodOptions
                                     << "schema" << 2 << "BaseClass=gui";
    QTest::newRow("options-no-equals") << goodSchema << QByteArray("File=out\nClassName Out\n") << "options" << 2
                                       << "Key=Value";
    QTest::newRow("options-unknown") << goodSchema << QByteArray("ClassName=Out\n# fine\nColour=blue\n") << "options"
                                     << 3 << "unknown option";
    QTest::newRow("options-bad-class") << goodSchema << QByteArray("ClassName=Not A Name\n") << "options" << 1
                                       << "identifier";
    QTest::newRow("options-bad-bool") << goodSchema << QByteArray("ClassName=Out\nSingleton=perhaps\n") << "options"
                                      << 2 << "true or false";
    QTest::newRow("options-bad-base") << goodSchema << QByteArray("ClassName=Out\nBaseClass=widgets\n") << "options"
                                      << 2 << "core or gui";
    QTest::newRow("options-file-path") << goodSchema << QByteArray("ClassName=Out\nFile=../escape\n") << "options" << 2
                                       << "plain file name";
}

void tst_CompilerErrors::rejects()
{
    QFETCH(QByteArray, schema);
    QFETCH(QByteArray, options);
    QFETCH(QString, where);
    QFETCH(int, line);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString schemaPath = dir.filePath("schema.xml");
    const QString optionsPath = dir.filePath("options.cfg");
    const QString outDir = dir.filePath("out");
    QVERIFY(VelTest::writeFile(schemaPath, schema));
    QVERIFY(VelTest::writeFile(optionsPath, options));

    QProcess compiler;
    compiler.start(QStringLiteral(VELCONFIG_COMPILER_PATH), {schemaPath, optionsPath, "--output-dir", outDir});
    QVERIFY(compiler.waitForFinished(30000));
    QCOMPARE(compiler.exitCode(), 1);
    const QString error = QString::fromUtf8(compiler.readAllStandardError());
    const QString file = where == QLatin1String("schema") ? schemaPath : optionsPath;
    QVERIFY2(error.contains(file + QLatin1Char(':') + QString::number(line) + QLatin1Char(':')), qPrintable(error));
    QVERIFY2(error.contains(message), qPrintable(error));
    // The output directory may be missing or exist empty; what counts is that no file is in it.
    QVERIFY(!QDir(outDir).exists() || QDir(outDir).entryList(QDir::Files).isEmpty());
}

void tst_CompilerErrors::acceptsAndWritesBothFiles()
{
    QTemporaryDir dir;
    QVERIFY(VelTest::writeFile(dir.filePath("schema.xml"), goodSchema));
    QVERIFY(VelTest::writeFile(dir.filePath("options.cfg"), goodOptions));
    QProcess compiler;
    compiler.start(QStringLiteral(VELCONFIG_COMPILER_PATH),
                   {dir.filePath("schema.xml"), dir.filePath("options.cfg"), "-d", dir.filePath("gen")});
    QVERIFY(compiler.waitForFinished(30000));
    QCOMPARE(compiler.exitCode(), 0);
    // The file name comes from File=out and the class name from ClassName=Out. Entry A turns into
    // the getter a, the setter setA and the signal aChanged.
    const QByteArray header = VelTest::readFile(dir.filePath("gen/out.h"));
    QVERIFY(header.contains("class Out : public VelCoreConfigSkeleton"));
    QVERIFY(header.contains("Q_PROPERTY(int a READ a WRITE setA NOTIFY aChanged)"));
    QVERIFY(VelTest::readFile(dir.filePath("gen/out.cpp")).contains("void Out::setA(int value)"));
}

void tst_CompilerErrors::informs_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--help") << "--help"
                            << "ClassName=NAME";
    QTest::newRow("-h") << "-h"
                        << "usage: velconfig_compiler SCHEMA.xml OPTIONS.cfg";
    // Without the trailing newline, a longer version number that begins with the expected one
    // would pass as well.
    QTest::newRow("--version") << "--version"
                               << "velconfig_compiler " VELCONFIG_EXPECTED_VERSION "\n";
    QTest::newRow("-v") << "-v"
                        << "velconfig_compiler " VELCONFIG_EXPECTED_VERSION "\n";
}

// --help and --version answer on standard output with exit code 0 and
// write no files, even with other arguments around them.
void tst_CompilerErrors::informs()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QProcess compiler;
    // A file written under a relative path would land in this directory, where the last check of
    // the test finds it.
    compiler.setWorkingDirectory(dir.path());
    // Neither file exists in the working directory, so exit code 0 shows that the option is
    // answered without usable inputs.
    compiler.start(QStringLiteral(VELCONFIG_COMPILER_PATH), {option, "missing.xml", "missing.cfg"});
    QVERIFY(compiler.waitForFinished(30000));
    QCOMPARE(compiler.exitCode(), 0);
    const QString output = QString::fromUtf8(compiler.readAllStandardOutput());
    QVERIFY2(output.contains(expected), qPrintable(output));
    QVERIFY(compiler.readAllStandardError().isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(tst_CompilerErrors)
#include "tst_compilererrors.moc"
