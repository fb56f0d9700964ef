// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_TOOL_CONTEXT_H
#define VELCONFIG_TOOL_CONTEXT_H

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QString>
#include <QStringList>

#include <memory>

// Exit codes of the tool.
enum ExitCode {
    ExitOk = 0,
    ExitAbsent = 1, // the key or group does not exist (lint: findings)
    ExitError = 2, // usage error, unreadable or unwritable file, refused write
};

// Everything one run of the tool needs: the parsed options and the open
// configuration.
struct ToolContext
{
    QString command;
    QStringList arguments; // positional arguments after CONFIG

    QString configName; // CONFIG as given, or the --file path
    bool useFile = false;
    QStringList groupPath; // from the outermost group inwards
    QString defaultValue;
    bool hasDefault = false;
    QString type;
    bool global = false;
    bool localized = false;
    bool json = false;
    QString schemaPath; // lint --schema
    bool noGlobals = false;
    bool noCascade = false;
    QString locale;

    std::unique_ptr<VelConfig> config;

    VelConfig::OpenFlags openFlags() const;
    // Opens the configuration; on failure prints a message and returns false.
    bool open();
    // Whether any file of the configuration itself exists (the global files
    // do not count): the file of --file, or a copy of CONFIG in the
    // locations the configuration reads.
    bool configurationExists() const;
    // "myapprc: no such configuration" with ExitAbsent.
    int failMissingConfiguration() const;
    // The group named by --group/--path (the default group without them).
    VelConfigGroup group();
    // "myapprc [General/Sub]" for messages.
    QString describeGroup() const;
};

// Prints "velconfig: <message>" on standard error and returns code.
int fail(int code, const QString &message);
// Prints a line on standard output (UTF-8).
void printLine(const QString &line);

#endif
