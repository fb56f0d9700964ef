// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_COMPILER_OPTIONS_H
#define VELCONFIG_COMPILER_OPTIONS_H

#include <QString>

// The options file: one "Key=Value" per line, "#" comments, blank lines.
//
//   File=appsettings          base name of the generated .h and .cpp
//   ClassName=AppSettings     the generated class
//   Namespace=App::Config     optional, "::" for nested namespaces
//   Singleton=false           true: a self() accessor, no public constructor
//   SetterSignals=true        setters emit the change signal of their entry
//   BaseClass=core            core: VelCoreConfigSkeleton, gui: VelConfigSkeleton
//   ConfigName=apprc          optional configuration name; without it the
//                             constructor takes a shared configuration
//                             (singleton: the main configuration)
struct CompilerOptions
{
    QString fileName;
    QString className;
    QString nameSpace;
    bool singleton = false;
    bool setterSignals = true;
    bool guiBase = false;
    QString configName;
    bool hasConfigName = false;
};

bool readOptions(const QString &path, CompilerOptions *options, QString *error);

#endif
