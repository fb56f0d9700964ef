// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velexternalprograms_p.h"

#include "velconfigcore_log_p.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifndef VELCONFIG_INSTALL_PREFIX
// Used only when the build defines no prefix. The value must be a string literal, because
// updateToolPath() joins it to the rest of the path at compile time.
#define VELCONFIG_INSTALL_PREFIX "/usr"
#endif

namespace VelExternalPrograms {
QString updateToolPath()
{
    const QString overridden = qEnvironmentVariable("VELCONF_UPDATE_PATH");
    // A variable that is set but empty counts as unset, so the installed path is used then.
    if (!overridden.isEmpty())
        return overridden;
    return QStringLiteral(VELCONFIG_INSTALL_PREFIX "/lib/libexec/lumo6/velconf_update");
}

bool runUpdateTool(const QString &updateFile)
{
    return runAndWait(updateToolPath(), {QStringLiteral("--check"), updateFile});
}

QString messageBoxProgramPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("veldialog"));
}

bool showMessageBox(const QString &title, const QString &message)
{
    const QString program = messageBoxProgramPath();
    if (program.isEmpty())
        return false;
    return runAndWait(program, {QStringLiteral("--title"), title, QStringLiteral("--msgbox"), message});
}

bool runAndWait(const QString &program, const QStringList &arguments)
{
    // A relative program name is resolved against the current directory, not the search path: a
    // bare name in VELCONF_UPDATE_PATH is found only if the file lies there. An empty path ends
    // here too, as it names no file.
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        qCDebug(lcVelConfigCore) << "not running missing program" << program;
        return false;
    }
    // Started directly with its arguments as they are: no shell sees them.
    // Output goes where ours goes; the exit status is of no interest.
    const int result = QProcess::execute(info.absoluteFilePath(), arguments);
    // QProcess::execute() returns -2 when the process cannot be started and -1 when it crashes, so
    // a crashed program still counts as started.
    if (result == -2) {
        qCDebug(lcVelConfigCore) << "could not start" << program;
        return false;
    }
    return true;
}
} // namespace VelExternalPrograms
