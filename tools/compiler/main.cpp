// velconfig_compiler SCHEMA.xml OPTIONS.cfg [--output-dir DIR]
//
// Writes DIR/<File>.h and DIR/<File>.cpp: a skeleton class with one typed
// getter, setter, default, immutability query, property and change signal
// per entry of the schema. On any error it prints "FILE:LINE: message" and
// exits 1 without writing anything.

#include "generator.h"
#include "options.h"
#include "velconfigschemareader_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "velconfig_compiler: %s\n", qPrintable(message));
    return 1;
}

bool writeFile(const QString &path, const QByteArray &contents, QString *error)
{
    QSaveFile file(path);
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
    if (!complete && !reported)
        *error = path + QStringLiteral(": the schema ends before its document does");
    return complete;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QString outputDir = QDir::currentPath();
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if ((args.at(i) == QLatin1String("--output-dir") || args.at(i) == QLatin1String("-d")) && i + 1 < args.size())
            outputDir = args.at(++i);
        else if (args.at(i).startsWith(QLatin1Char('-')))
            return fail(
                QStringLiteral("unknown option %1\nusage: velconfig_compiler SCHEMA.xml OPTIONS.cfg [--output-dir DIR]")
                    .arg(args.at(i)));
        else
            positional.append(args.at(i));
    }
    if (positional.size() != 2)
        return fail(QStringLiteral("usage: velconfig_compiler SCHEMA.xml OPTIONS.cfg [--output-dir DIR]"));

    QString error;
    CompilerOptions options;
    if (!readOptions(positional.at(1), &options, &error))
        return fail(error);
    VelConfigSchema schema;
    if (!readSchema(positional.at(0), &schema, &error))
        return fail(error);
    GeneratedCode code;
    if (!generateCode(schema, options, positional.at(0), &code, &error))
        return fail(error);
    if (!QDir().mkpath(outputDir))
        return fail(outputDir + QStringLiteral(": cannot create the directory"));
    const QString base = outputDir + QLatin1Char('/') + options.fileName;
    if (!writeFile(base + QStringLiteral(".h"), code.header, &error)
        || !writeFile(base + QStringLiteral(".cpp"), code.source, &error))
        return fail(error);
    return 0;
}
