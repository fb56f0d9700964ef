// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// velconfig lint: the reader's warnings for each file, as FILE:LINE: message,
// and keys given twice in one group.

#include "commands.h"
#include "toolcontext.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

struct Finding
{
    int line;
    QString message;
};

QList<Finding> *currentFindings = nullptr;
QtMessageHandler previousHandler = nullptr;

// The reader prefixes each warning with "VelConfigIni: In file PATH, line N:".
void collectReaderWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static const QRegularExpression prolog(QStringLiteral("^VelConfigIni: In file (.*), line (\\d+):\\s*(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = prolog.match(message);
    if (currentFindings && type == QtWarningMsg && match.hasMatch()) {
        currentFindings->append({match.captured(2).toInt(), match.captured(3).trimmed()});
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

QByteArray trimmed(QByteArray text)
{
    // The reader trims blanks, tabs and carriage returns, nothing else.
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// The key of an entry line with its locale suffix but without option
// suffixes such as "[$i]": "Name[de][$i]" and "Name[de]" are the same key.
QByteArray keyOfLine(const QByteArray &line)
{
    const qsizetype equals = line.indexOf('=');
    QByteArray key = trimmed(equals < 0 ? line : line.left(equals));
    static const QRegularExpression options(QStringLiteral("\\[\\$[^\\]]*\\]"));
    return QString::fromUtf8(key).remove(options).toUtf8();
}

void findDuplicates(const QByteArray &contents, QList<Finding> *findings)
{
    QByteArray group = "<default>";
    QHash<QByteArray, int> seen;
    const QList<QByteArray> lines = contents.split('\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QByteArray line = trimmed(lines.at(index));
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            QByteArray header = line;
            if (header.endsWith("[$i]") && header.size() > 4)
                header.chop(4);
            group = header;
            seen.clear();
            continue;
        }
        const QByteArray key = keyOfLine(line);
        if (key.isEmpty())
            continue;
        const int lineNumber = int(index + 1);
        const auto it = seen.constFind(key);
        if (it != seen.constEnd()) {
            findings->append({lineNumber,
                              QStringLiteral("Duplicate key \"%1\" in group %2 (first at line %3)")
                                  .arg(QString::fromUtf8(key), QString::fromUtf8(group))
                                  .arg(it.value())});
        } else {
            seen.insert(key, lineNumber);
        }
    }
}

} // namespace

int runLint(ToolContext &context)
{
    bool anyFinding = false;
    bool anyError = false;
    for (const QString &path : std::as_const(context.arguments)) {
        const QFileInfo info(path);
        QFile file(path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            fail(ExitError, QStringLiteral("%1: cannot read the file").arg(path));
            anyError = true;
            continue;
        }
        const QByteArray contents = file.readAll();
        file.close();

        QList<Finding> findings;
        currentFindings = &findings;
        previousHandler = qInstallMessageHandler(collectReaderWarning);
        {
            // Reading is all it takes: the reader reports as it parses.
            VelConfig config(info.absoluteFilePath(), VelConfig::SimpleConfig);
        }
        qInstallMessageHandler(previousHandler);
        currentFindings = nullptr;

        findDuplicates(contents, &findings);
        std::stable_sort(findings.begin(), findings.end(),
                         [](const Finding &a, const Finding &b) { return a.line < b.line; });
        for (const Finding &finding : std::as_const(findings))
            printLine(path + QLatin1Char(':') + QString::number(finding.line) + QStringLiteral(": ") + finding.message);
        anyFinding = anyFinding || !findings.isEmpty();
    }
    if (anyError)
        return ExitError;
    return anyFinding ? ExitAbsent : ExitOk;
}
