// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// velconfig_compiler SCHEMA.xml OPTIONS.cfg [--output-dir DIR]
// velconfig_compiler --help | --version
//
// Writes DIR/<File>.h and DIR/<File>.cpp: a skeleton class with one typed
// getter, setter, default, immutability query, property and change signal
// per entry of the schema. On any error it prints "FILE:LINE: message" and
// exits 1 without writing anything.

#include "generator.h"
#include "options.h"
#include "velconfigschemareader_p.h"

#include <velconfig_version.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

// Prints the message to stderr and returns 1, so a caller can print and end the run in one step
// with "return fail(...)".
int fail(const QString &message)
{
    std::fprintf(stderr, "velconfig_compiler: %s\n", qPrintable(message));
    return 1;
}

// Shared by the help output, the unknown option error and the wrong argument count error, so the
// three stay the same.
const char usage[] = "usage: velconfig_compiler SCHEMA.xml OPTIONS.cfg [--output-dir DIR]";

// Kept in step with doc/compiler.md and the manual page.
const char helpText[] = "\n"
                        "Generates a settings class (a skeleton with one typed getter, setter,\n"
                        "default, immutability query, property and change signal per entry) from an\n"
                        "XML settings schema and an options file. Writes DIR/<File>.h and\n"
                        "DIR/<File>.cpp; on an error prints FILE:LINE: message, writes nothing and\n"
                        "exits 1.\n"
                        "\n"
                        "Options:\n"
                        "  -d, --output-dir DIR  where to write the files (default: the current directory)\n"
                        "  -h, --help            show this help and exit\n"
                        "  -v, --version         show the version and exit\n"
                        "\n"
                        "The options file holds Key=Value lines, # comments and blank lines:\n"
                        "  File=NAME            base name of the generated files (default: the class\n"
                        "                       name in lower case)\n"
                        "  ClassName=NAME       the generated class (required)\n"
                        "  Namespace=A::B       enclosing namespaces (optional)\n"
                        "  Singleton=BOOL       true: a self() accessor and no public constructor\n"
                        "                       (default false)\n"
                        "  SetterSignals=BOOL   setters emit the entry's change signal (default true)\n"
                        "  BaseClass=core|gui   VelCoreConfigSkeleton or VelConfigSkeleton (gui is\n"
                        "                       needed for color and font entries; default core)\n"
                        "  ConfigName=NAME      configuration to open (optional; without it the\n"
                        "                       constructor takes a shared configuration)\n";

// QSaveFile collects the data in a temporary file and puts it in place of the target only on
// commit, so a failed write leaves an existing file at this path as it was.
bool writeFile(const QString &path, const QByteArray &contents, QString *error)
{
    QSaveFile file(path);
    // The order matters: each step runs only if the one before it succeeded. Comparing with
    // contents.size() catches a short write as well as the -1 of a failed one. Without the commit,
    // QSaveFile discards the data when it is destroyed.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// Reads the schema strictly: the first problem is the error, as
// "FILE:LINE: message".
bool readSchema(const QString &path, VelConfigSchema *schema, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": cannot open the schema: ") + file.errorString();
        return false;
    }
    bool reported = false;
    const bool complete =
        readVelConfigSchema(&file, VelConfigSchemaMode::Strict, schema, [&](int line, const QString &message) {
            if (!reported)
                *error = path + QLatin1Char(':') + QString::number(line) + QStringLiteral(": ") + message;
            reported = true;
        });
    // The reader can return false without having called the callback. The error would then still
    // be empty, so this supplies a text, with no line number because none was given.
    if (!complete && !reported)
        *error = path + QStringLiteral(": the schema ends before its document does");
    return complete;
}

} // namespace

// Parses the arguments, then reads the options, reads the schema, generates both files in memory,
// and only then creates the directory and writes. Errors in the input therefore surface before
// anything on disk is touched.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QString outputDir = QDir::currentPath();
    QStringList positional;
    // Arguments take effect from left to right: "--help" after an unknown option is not reached,
    // because the unknown one has already ended the run. The output directory option consumes the
    // next argument whatever it looks like, and the last one given wins. As the final argument it
    // has no value, so it falls through to the unknown option error.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--help") || args.at(i) == QLatin1String("-h")) {
            std::printf("%s\n%s", usage, helpText);
            return 0;
        } else if (args.at(i) == QLatin1String("--version") || args.at(i) == QLatin1String("-v")) {
            std::printf("velconfig_compiler %s\n", VELCONFIG_VERSION_STRING);
            return 0;
        } else if ((args.at(i) == QLatin1String("--output-dir") || args.at(i) == QLatin1String("-d"))
                   && i + 1 < args.size())
            outputDir = args.at(++i);
        else if (args.at(i).startsWith(QLatin1Char('-')))
            return fail(QStringLiteral("unknown option %1\n%2").arg(args.at(i), QLatin1String(usage)));
        else
            positional.append(args.at(i));
    }
    // Exactly two arguments are needed and their order is fixed: the schema is at index 0, the
    // options file at index 1.
    if (positional.size() != 2)
        return fail(QLatin1String(usage));

    QString error;
    CompilerOptions options;
    // The options are read before the schema, so when both files have errors the one in the
    // options is shown.
    if (!readOptions(positional.at(1), &options, &error))
        return fail(error);
    VelConfigSchema schema;
    if (!readSchema(positional.at(0), &schema, &error))
        return fail(error);
    GeneratedCode code;
    if (!generateCode(schema, options, positional.at(0), &code, &error))
        return fail(error);
    // mkpath creates missing parent directories too and succeeds if the directory already exists.
    if (!QDir().mkpath(outputDir))
        return fail(outputDir + QStringLiteral(": cannot create the directory"));
    // readOptions has made sure that fileName is not empty and holds no slash. With "-d gen" and
    // "File=settings" the base is "gen/settings".
    const QString base = outputDir + QLatin1Char('/') + options.fileName;
    if (!writeFile(base + QStringLiteral(".h"), code.header, &error)
        || !writeFile(base + QStringLiteral(".cpp"), code.source, &error))
        return fail(error);
    return 0;
}
