// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_COMPILER_GENERATOR_H
#define VELCONFIG_COMPILER_GENERATOR_H

#include "options.h"
#include "velconfigschemareader_p.h"

#include <QByteArray>

struct GeneratedCode
{
    QByteArray header;
    QByteArray source;
};

// Generates the class. Fails (with a message) only for schema content the
// generated code could not express, such as two entries with one name.
bool generateCode(const VelConfigSchema &schema, const CompilerOptions &options, const QString &schemaPath,
                  GeneratedCode *code, QString *error);

#endif
