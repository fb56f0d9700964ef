// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELEXTERNALPROGRAMS_P_H
#define VELEXTERNALPROGRAMS_P_H

#include "velconfigcore_export_p.h"

#include <QString>
#include <QStringList>

// The two outside programs the configuration store starts: the update
// tool "velconf_update" and the message-box program "veldialog". Both are
// started directly (never through a shell), waited for, and their results
// ignored; a program that is missing or cannot be started is skipped.
namespace VelExternalPrograms {
// The update tool: $VELCONF_UPDATE_PATH when set, otherwise
// "<install prefix>/lib/libexec/lumo6/velconf_update".
VELCONFIGCORE_TESTS_EXPORT QString updateToolPath();

// Runs the update tool with "--check" and updateFile. Returns whether it
// was started.
VELCONFIGCORE_TESTS_EXPORT bool runUpdateTool(const QString &updateFile);

// "veldialog" looked up in the executable search path; empty when absent.
VELCONFIGCORE_TESTS_EXPORT QString messageBoxProgramPath();

// Runs "veldialog --title <title> --msgbox <message>". Returns whether it
// was started.
VELCONFIGCORE_TESTS_EXPORT bool showMessageBox(const QString &title, const QString &message);

// Starts program with arguments and waits for it to end.
VELCONFIGCORE_TESTS_EXPORT bool runAndWait(const QString &program, const QStringList &arguments);
} // namespace VelExternalPrograms

#endif
