// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// velconfig: read, change and explain configurations from the shell, through
// the same library calls an application makes.

#include "commands.h"
#include "groupnames.h"
#include "toolcontext.h"
#include "velconfigini_p.h"

#include <velconfig_version.h>

#include <QCommandLineParser>
#include <QCoreApplication>

#include <functional>

namespace {

// Turns the command line into a filled ToolContext and passes it to one function picked from a
// table. main parses the options, finds the row named by the first positional argument, refuses
// options that row's command does not take, takes off the configuration name and counts what is
// left. After that it copies the option values into the context, checking group names, type and
// locale on the way. The configuration is opened last, and just for rows that need one, so a
// mistake caught in main ends the run before open() is reached. The value returned by the row's
// function becomes the exit code.
struct Command
{
    const char *name;
    const char *synopsis;
    // When true, main fills configName from --file or the next positional argument and opens the
    // context before calling run. When false, run gets a context whose config pointer is still
    // null.
    bool needsConfig;
    // Counted after the command word and CONFIG are taken off: "get myapprc Key" leaves one
    // argument, which fits the limits 1 and 1 of get.
    int minArguments;
    int maxArguments; // -1: any number
    std::function<int(ToolContext &)> run;
};

// The order here is also the order in the help text. set has the minimum 2 for KEY and one VALUE,
// and no upper limit because further values may follow.
const Command commands[] = {
    {"get", "get CONFIG [--group G]... KEY [--default D] [--type T]", true, 1, 1, runGet},
    {"set", "set CONFIG [--group G]... KEY VALUE... [--type T] [--global] [--localized]", true, 2, -1, runSet},
    {"delete", "delete CONFIG [--group G]... KEY", true, 1, 1, runDelete},
    {"revert", "revert CONFIG [--group G]... KEY", true, 1, 1, runRevert},
    {"groups", "groups CONFIG", true, 0, 0, runGroups},
    {"keys", "keys CONFIG [--group G]...", true, 0, 0, runKeys},
    {"dump", "dump CONFIG [--json]", true, 0, 0, runDump},
    {"explain", "explain CONFIG [--group G]... KEY [--json]", true, 1, 1, runExplain},
    {"lint", "lint [--schema SCHEMA.xml] FILE...", false, 1, -1, runLint},
};

// The options each command takes, besides --locale, --no-globals and
// --no-cascade, which every command takes. Any other option is refused
// rather than silently ignored.
QStringList optionsTakenBy(const QString &command)
{
    // Rows are matched to the command table by name, so a new command needs a row here too;
    // without one it would take just the three common options. Names are long option names without
    // dashes, separated by single spaces because the result is split at each space.
    static const struct
    {
        const char *command;
        const char *options;
    } table[] = {
        {"get", "file group path default type"},
        {"set", "file group path type global localized"},
        {"delete", "file group path global localized"},
        {"revert", "file group path global localized"},
        {"groups", "file"},
        {"keys", "file group path"},
        {"dump", "file json"},
        {"explain", "file group path json"},
        {"lint", "schema"},
    };
    QString options = QStringLiteral("locale no-globals no-cascade");
    for (const auto &row : table) {
        if (command == QLatin1String(row.command))
            options += QLatin1Char(' ') + QLatin1String(row.options);
    }
    return options.split(QLatin1Char(' '));
}

// Must run after main has dealt with help and version, as those names are in no row and would be
// refused. ExitOk is 0, so the caller can test the result as a condition. For "keys myapprc
// --json" the list holds file, group and path but not json, and the run ends with ExitError.
int refuseOptionsNotTaken(const QCommandLineParser &parser, const QString &command)
{
    const QStringList taken = optionsTakenBy(command);
    const QStringList given = parser.optionNames();
    for (const QString &option : given) {
        if (!taken.contains(option))
            return fail(ExitError, QStringLiteral("%1 does not take --%2; see velconfig --help").arg(command, option));
    }
    return ExitOk;
}

QString helpDescription()
{
    QString text = QStringLiteral("Inspect and change VelConfig configurations.\n\n"
                                  "CONFIG is a configuration name as an application opens it (for example\n"
                                  "myapprc, looked up through the cascade of configuration directories), or\n"
                                  "--file PATH for one file alone. Nested groups are given with repeated\n"
                                  "--group options from the outermost inwards, or as --path Outer/Inner\n"
                                  "(a \"/\" or \"\\\" inside a group's name is written \"\\/\" or \"\\\\\").\n\n"
                                  "Commands:\n");
    // The usage lines come from the same synopsis strings that main prints on a wrong argument
    // count, so the two cannot drift apart.
    for (const Command &command : commands)
        text += QStringLiteral("  velconfig ") + QLatin1String(command.synopsis) + QLatin1Char('\n');
    text += QStringLiteral("\nTypes (--type): string (default), bool, int, double, path, list.\n"
                           "Exit codes: 0 success, 1 key, group or configuration absent (lint:\n"
                           "findings), 2 usage error (also an option the command does not take),\n"
                           "unreadable or unwritable file, refused write.");
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velconfig"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELCONFIG_VERSION_STRING));
    // How long a write waits for another writer's lock, in ms (one minute
    // unless set).
    if (const int lockTimeout = qEnvironmentVariableIntValue("VELCONFIG_LOCK_TIMEOUT"); lockTimeout > 0)
        VelConfigIniBackend::setLockTimeout(lockTimeout);

    QCommandLineParser parser;
    parser.setApplicationDescription(helpDescription());
    // Options may stand after the command and the key. A value that begins with a dash therefore
    // needs "--" before it: "set myapprc Count -- -5" passes -5 on as a value instead of reading
    // it as an option.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption fileOption(
        QStringLiteral("file"), QStringLiteral("Use the one file PATH as the configuration."), QStringLiteral("PATH"));
    const QCommandLineOption groupOption(QStringLiteral("group"),
                                         QStringLiteral("Group name; repeat for nested groups."), QStringLiteral("G"));
    const QCommandLineOption pathOption(QStringLiteral("path"), QStringLiteral("Nested group as Outer/Inner."),
                                        QStringLiteral("GROUPS"));
    const QCommandLineOption defaultOption(
        QStringLiteral("default"), QStringLiteral("get: value printed when the key is absent."), QStringLiteral("D"));
    const QCommandLineOption typeOption(QStringLiteral("type"),
                                        QStringLiteral("Value type: string, bool, int, double, path, list."),
                                        QStringLiteral("T"));
    const QCommandLineOption globalOption(QStringLiteral("global"),
                                          QStringLiteral("set/delete/revert: write to the global file."));
    const QCommandLineOption localizedOption(QStringLiteral("localized"),
                                             QStringLiteral("set/delete: the value for the current locale."));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("dump, explain: print JSON."));
    const QCommandLineOption schemaOption(QStringLiteral("schema"),
                                          QStringLiteral("lint: check keys and values against the schema."),
                                          QStringLiteral("SCHEMA.xml"));
    const QCommandLineOption localeOption(
        QStringLiteral("locale"), QStringLiteral("Locale to read with, such as de_DE."), QStringLiteral("LOCALE"));
    const QCommandLineOption noGlobalsOption(QStringLiteral("no-globals"),
                                             QStringLiteral("Do not read the global files."));
    const QCommandLineOption noCascadeOption(QStringLiteral("no-cascade"),
                                             QStringLiteral("Do not read the system-wide copies."));
    // An option declared above but left out of this list would be rejected by parse() as unknown.
    for (const QCommandLineOption &option :
         {fileOption, groupOption, pathOption, defaultOption, typeOption, globalOption, localizedOption, jsonOption,
          schemaOption, localeOption, noGlobalsOption, noCascadeOption})
        parser.addOption(option);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands above."));

    // parse() is used rather than process(), which would end the program itself with exit code 1
    // on a bad option. Here 1 means that something is absent, so usage errors have to leave with
    // 2. The price is that help and version are handled by hand below.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(ExitError, parser.errorText());
    // showVersion() prints and ends the process, so --version wins over --help and over a missing
    // command.
    if (parser.isSet(versionOption))
        parser.showVersion();
    if (parser.isSet(helpOption) || parser.positionalArguments().isEmpty()) {
        // An empty command line is an error with code 2, while --help succeeds with or without a
        // command.
        if (parser.positionalArguments().isEmpty() && !parser.isSet(helpOption)) {
            fail(ExitError, QStringLiteral("no command given; see velconfig --help"));
            return ExitError;
        }
        // showHelp() does not return either, so past this block there is at least one positional
        // argument and takeFirst() has something to take.
        parser.showHelp(ExitOk);
    }

    QStringList positional = parser.positionalArguments();
    ToolContext context;
    context.command = positional.takeFirst();
    const Command *command = nullptr;
    for (const Command &candidate : commands) {
        if (context.command == QLatin1String(candidate.name))
            command = &candidate;
    }
    if (!command)
        return fail(ExitError, QStringLiteral("unknown command \"%1\"; see velconfig --help").arg(context.command));
    if (const int refused = refuseOptionsNotTaken(parser, context.command))
        return refused;

    if (command->needsConfig) {
        // --file replaces the CONFIG argument, so nothing is taken from the positional list: in
        // "get --file a.ini Key" the word Key stays as the argument, where "get myapprc Key" first
        // gives up myapprc.
        if (parser.isSet(fileOption)) {
            context.useFile = true;
            context.configName = parser.value(fileOption);
        } else if (!positional.isEmpty()) {
            context.configName = positional.takeFirst();
        } else {
            return fail(ExitError, QStringLiteral("%1: no configuration given").arg(context.command));
        }
    }
    // "get myapprc" leaves 0 arguments, below the minimum of 1; "groups myapprc x" leaves 1, above
    // the maximum of 0. A negative maximum skips the upper test.
    if (positional.size() < command->minArguments
        || (command->maxArguments >= 0 && positional.size() > command->maxArguments))
        return fail(ExitError, QStringLiteral("usage: velconfig %1").arg(QLatin1String(command->synopsis)));
    context.arguments = positional;

    // Both ways of naming a group can be combined, and the --group names come first wherever they
    // stand on the command line: "--path B/C --group A" gives A, B, C.
    context.groupPath = parser.values(groupOption);
    if (parser.isSet(pathOption)) {
        QStringList parts;
        if (!GroupNames::split(parser.value(pathOption), &parts))
            return fail(ExitError, QStringLiteral("invalid group path \"%1\"").arg(parser.value(pathOption)));
        context.groupPath += parts;
    }
    // Covers names from both options. Without either, the list is empty, the loop does nothing and
    // ToolContext::group() falls back to the default group.
    for (const QString &group : std::as_const(context.groupPath)) {
        if (group.isEmpty())
            return fail(ExitError, QStringLiteral("empty group name"));
    }
    // Kept apart from the value because value() is empty both for a missing --default and for
    // --default "", and just the second one is a default.
    context.hasDefault = parser.isSet(defaultOption);
    context.defaultValue = parser.value(defaultOption);
    context.type = parser.isSet(typeOption) ? parser.value(typeOption) : QStringLiteral("string");
    static const QStringList types = {QStringLiteral("string"), QStringLiteral("bool"), QStringLiteral("int"),
                                      QStringLiteral("double"), QStringLiteral("path"), QStringLiteral("list")};
    // The comparison is case-sensitive, so "Int" is refused. Commands that do not take --type pass
    // with "string".
    if (!types.contains(context.type))
        return fail(ExitError, QStringLiteral("unknown type \"%1\"").arg(context.type));
    context.global = parser.isSet(globalOption);
    context.localized = parser.isSet(localizedOption);
    context.json = parser.isSet(jsonOption);
    context.schemaPath = parser.value(schemaOption);
    context.locale = parser.value(localeOption);
    // The locale becomes a tag in the file: only what reads back as the same
    // tag is taken (the library refuses the rest too).
    for (const QChar c : std::as_const(context.locale)) {
        // Plain ASCII ranges are compared because QChar::isLetter() would also accept letters such
        // as "é". "de_DE@euro" passes, "de DE" is stopped at the space, and an empty locale passes
        // untouched.
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
              || u == '.' || u == '@'))
            return fail(ExitError,
                        QStringLiteral("invalid locale \"%1\": a locale holds only ASCII letters, digits, "
                                       "\"_\", \"-\", \".\" and \"@\"")
                            .arg(context.locale));
    }
    context.noGlobals = parser.isSet(noGlobalsOption);
    context.noCascade = parser.isSet(noCascadeOption);

    // open() has already printed the reason when it returns false, so nothing more is printed
    // here.
    if (command->needsConfig && !context.open())
        return ExitError;
    return command->run(context);
}
