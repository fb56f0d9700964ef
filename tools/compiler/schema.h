// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_COMPILER_SCHEMA_H
#define VELCONFIG_COMPILER_SCHEMA_H

#include <QList>
#include <QString>
#include <QStringList>

// The settings described by a schema document, as the compiler needs them.
struct SchemaChoice
{
    QString name;
    QString label;
    QString whatsThis;
    QString value;
};

struct SchemaEntry
{
    QString group; // full group name as the skeleton stores it
    QString name; // item name, spaces removed
    QString key; // configuration key
    QString type; // lower case: string, int, enum, ...
    QString label;
    QString whatsThis;
    QString defaultText;
    bool hasDefault = false;
    bool hasMin = false;
    bool hasMax = false;
    qint64 minimum = 0;
    qint64 maximum = 0;
    QList<SchemaChoice> choices;
    int line = 0; // line of the entry element, for messages
};

struct Schema
{
    QList<SchemaEntry> entries;
};

// Reads a schema document. Stricter than the run-time loader: anything it
// would silently skip is an error here, reported as "FILE:LINE: message".
bool readSchema(const QString &path, Schema *schema, QString *error);

// The types the compiler knows, in the schema's lower-case spelling.
const QStringList &knownTypes();
bool typeNeedsGui(const QString &type);
bool typeHasBounds(const QString &type);

#endif
