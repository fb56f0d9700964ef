// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef INIPARSER_P_H
#define INIPARSER_P_H

#include "entrymap_p.h"
#include "velconfigcore_export_p.h"

#include <QByteArray>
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

// Parses a whole file's bytes into map. The buffer is unescaped in place
// (it is detached first if shared), and the keys and values stored in the
// map share its storage, which lives as long as any of them. filePath only
// names the file in warnings. locale is the current locale, such as
// "de_DE". merging keeps lines of other locales as raw keys (the writer's
// re-read of its file). A bad line is warned about and skipped.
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
