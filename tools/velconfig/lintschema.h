// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_TOOL_LINTSCHEMA_H
#define VELCONFIG_TOOL_LINTSCHEMA_H

#include "velconfigschemareader_p.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <memory>

class VelConfig;
class VelConfigGroup;

// lint --schema: the entries of a configuration file checked against a
// settings schema, read by the reader the loader and the compiler use.
class SchemaLint
{
public:
    SchemaLint();
    ~SchemaLint();

    // Reads the schema strictly, as the compiler does; on failure error is
    // "SCHEMA:LINE: message".
    bool load(const QString &path, QString *error);

    // The problem with one entry of a file, or an empty string: a key the
    // schema does not know, a value that does not convert to the entry's
    // type, a value outside its bounds. group is the full group name as
    // the reader gives it, key the key without locale tag.
    QString check(const QString &group, const QString &key, const QByteArray &value);

private:
    QString convertProblem(const VelConfigSchemaEntry &entry, const QByteArray &value, QVariant *converted);

    VelConfigSchema m_schema;
    QHash<QPair<QString, QString>, const VelConfigSchemaEntry *> m_entries;
    // An in-memory configuration that values are written into and read back
    // from, so that they convert exactly as the library converts them.
    std::unique_ptr<VelConfig> m_probe;
};

#endif
