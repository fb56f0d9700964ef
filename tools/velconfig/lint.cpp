// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// velconfig lint: the reader's findings for each file, as FILE:LINE: message:
// the lines it warns about and the keys given twice in one group.

#include "commands.h"
#include "iniformat_p.h"
#include "iniparser_p.h"
#include "lintschema.h"
#include "toolcontext.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

struct Finding
{
    int line;
    QString message;
};

// A group as its header reads: "[Outer][Inner]"; "<default>" for the
// entries before the first header.
QString groupHeader(const QString &group)
{
    if (group == VelConfigIni::defaultGroupName())
        return group;
    return QLatin1Char('[') + group.split(VelConfigIni::groupSeparator).join(QStringLiteral("][")) + QLatin1Char(']');
}

// Collects the findings of one file. Duplicates come after the warnings
// of the same line, whatever the order the reader met them in.
class LintDiagnostics : public VelConfigIni::IniDiagnostics
{
public:
    explicit LintDiagnostics(SchemaLint *schema = nullptr)
        : m_schema(schema)
    { }

    void warning(const QString &, int line, const QString &message) override
    {
        m_warnings.append({line, message.trimmed()});
    }
    void duplicateKey(const QString &, int line, int firstLine, const QString &group, QByteArrayView key) override
    {
        m_duplicates.append({line,
                             QStringLiteral("Duplicate key \"%1\" in group %2 (first at line %3)")
                                 .arg(QString::fromUtf8(key), groupHeader(group))
                                 .arg(firstLine)});
    }

    // With --schema: each entry checked against the schema.
    void entry(const QString &, int line, const QString &group, QByteArrayView key, QByteArrayView value,
               EntryMap::EntryOptions options) override
    {
        if (!m_schema)
            return;
        QByteArray name = key.toByteArray();
        // A line of another locale comes with its tag; it is the same key.
        if ((options & EntryMap::EntryRawKey) && name.endsWith(']') && name.contains('['))
            name.truncate(name.lastIndexOf('['));
        const QString problem = m_schema->check(group, QString::fromUtf8(name), value.toByteArray());
        if (!problem.isEmpty())
            m_warnings.append(
                {line,
                 groupHeader(group) + QLatin1Char(' ') + QString::fromUtf8(name) + QStringLiteral(": ") + problem});
    }

    // All findings, by line.
    QList<Finding> findings() const
    {
        QList<Finding> all = m_warnings + m_duplicates;
        std::stable_sort(all.begin(), all.end(), [](const Finding &a, const Finding &b) { return a.line < b.line; });
        return all;
    }

private:
    SchemaLint *const m_schema;
    QList<Finding> m_warnings;
    QList<Finding> m_duplicates;
};

} // namespace

int runLint(ToolContext &context)
{
    std::unique_ptr<SchemaLint> schema;
    if (!context.schemaPath.isEmpty()) {
        schema = std::make_unique<SchemaLint>();
        QString error;
        if (!schema->load(context.schemaPath, &error))
            return fail(ExitError, error);
    }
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
        QByteArray contents = file.readAll();
        file.close();

        // Read as a configuration reads its file, except that the lines of
        // other locales are kept (as the writer keeps them) rather than
        // skipped, so that they are checked too.
        LintDiagnostics diagnostics(schema.get());
        VelConfigIni::IniParseContext parse;
        parse.locale = QLocale().name().toUtf8();
        parse.options = VelConfigIni::ParseExpansions;
        parse.merging = true;
        parse.findDuplicateKeys = true;
        parse.reportEntries = schema != nullptr;
        parse.diagnostics = &diagnostics;
        EntryMap entries;
        VelConfigIni::parseIniData(contents, info.absoluteFilePath(), entries, parse);

        const QList<Finding> findings = diagnostics.findings();
        for (const Finding &finding : std::as_const(findings))
            printLine(path + QLatin1Char(':') + QString::number(finding.line) + QStringLiteral(": ") + finding.message);
        anyFinding = anyFinding || !findings.isEmpty();
    }
    if (anyError)
        return ExitError;
    return anyFinding ? ExitAbsent : ExitOk;
}
