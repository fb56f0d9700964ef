// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef INIPARSER_P_H
#define INIPARSER_P_H

#include "entrymap_p.h"
#include "velconfigcore_export_p.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFlags>
#include <QString>

// The reader of the INI dialect: bytes in, records out. It never touches
// the disk; the backend reads the file and hands its bytes over.
namespace VelConfigIni {
enum ParseOption {
    ParseGlobal = 1, // records read are global
    ParseDefaults = 2, // records read are default copies
    ParseExpansions = 4, // the "e" option letter is honoured
};
Q_DECLARE_FLAGS(ParseOptions, ParseOption)

enum ParseInfo {
    ParseOk = 0,
    ParseImmutable = 1, // the file carries the file-wide "[$i]" marker
    ParseOpenError = 2, // only the backend reports this
};

// Receives what the reader finds in a file. The reader calls it only when
// it has a finding, never once per line, so a sink costs nothing on a clean
// file.
class VELCONFIGCORE_TESTS_EXPORT IniDiagnostics
{
public:
    virtual ~IniDiagnostics();

    // A line or an escape the reader could not take as it stands; message
    // is the text after the prolog, such as "Invalid entry (empty key)".
    // The reader goes on with the next line (or the next character).
    virtual void warning(const QString &filePath, int line, const QString &message) = 0;

    // The key stands a second time in the same group of one file (under
    // the same locale tag). Only reported when the parse context asks for
    // it. group is the full group name, key the key as unescaped, followed
    // by its locale tag in brackets if it has one.
    virtual void duplicateKey(const QString &filePath, int line, int firstLine, const QString &group,
                              QByteArrayView key);

    // An entry the reader took, with the line it stands on; only reported
    // when the parse context asks for it. key is the key as stored (for a
    // line of another locale kept when merging, its raw text with the
    // locale tag; options then hold EntryRawKey), value the unescaped
    // value. Deletion markers are not reported.
    virtual void entry(const QString &filePath, int line, const QString &group, QByteArrayView key,
                       QByteArrayView value, EntryMap::EntryOptions options);
};

// The sink of every read that names none: each warning goes to the category
// "lumo.config.core", after the prolog of warningProlog().
VELCONFIGCORE_TESTS_EXPORT IniDiagnostics &defaultIniDiagnostics();

// How to read one file.
struct IniParseContext
{
    // The current locale, such as "de_DE": it decides which locale tags
    // are taken.
    QByteArray locale;
    ParseOptions options;
    // Keeps lines of other locales as raw keys (the writer's re-read of its
    // file) instead of skipping them.
    bool merging = false;
    // Ignores every "$i" marker (file, group and entry). The store sets it
    // from the process-wide lockdown switch.
    bool ignoreImmutableMarkers = false;
    // Looks for keys given twice in one group; costs a lookup per entry.
    bool findDuplicateKeys = false;
    // Tells the sink every entry with its line (a linter checking values).
    bool reportEntries = false;
    // Where findings go; null means defaultIniDiagnostics().
    IniDiagnostics *diagnostics = nullptr;
};

// Parses a whole file's bytes into map. The buffer is unescaped in place
// (it is detached first if shared), and the keys and values stored in the
// map share its storage, which lives as long as any of them. filePath only
// names the file in findings. A bad line is reported and skipped.
VELCONFIGCORE_TESTS_EXPORT ParseInfo parseIniData(QByteArray &buffer, const QString &filePath, EntryMap &map,
                                                  const IniParseContext &context);

// The same for a caller that follows the process-wide lockdown switch
// (orvo_kiosk_exception, read once per call) and logs its findings.
VELCONFIGCORE_TESTS_EXPORT ParseInfo parseIniData(QByteArray &buffer, const QString &filePath, const QByteArray &locale,
                                                  EntryMap &map, ParseOptions options, bool merging);

// "VelConfigIni: In file <path>, line <n>:"
VELCONFIGCORE_TESTS_EXPORT QString warningProlog(const QString &filePath, int line);

// Decodes the escapes of the dialect in place; the text only shrinks.
VELCONFIGCORE_TESTS_EXPORT void printableToString(QByteArray &text, const QString &filePath, int line);

// Two hex digits to one byte; "x" (with a warning) when one is not a digit.
VELCONFIGCORE_TESTS_EXPORT char charFromHex(const char *twoChars, const QString &filePath, int line);
} // namespace VelConfigIni

Q_DECLARE_OPERATORS_FOR_FLAGS(VelConfigIni::ParseOptions)

#endif
