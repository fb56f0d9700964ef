#ifndef VELEXTERNALPROGRAMS_P_H
#define VELEXTERNALPROGRAMS_P_H

#include <velconfigcore_export.h>

#include <QString>
#include <QStringList>

// The two outside programs the configuration store starts: the update
// tool "velconf_update" and the message-box program "veldialog". Both are
// started directly (never through a shell), waited for, and their results
// ignored; a program that is missing or cannot be started is skipped.
namespace VelExternalPrograms {
// The update tool: $VELCONF_UPDATE_PATH when set, otherwise
// "<install prefix>/lib/libexec/lumo6/velconf_update".
VELCONFIGCORE_EXPORT QString updateToolPath();

// Runs the update tool with "--check" and updateFile. Returns whether it
// was started.
VELCONFIGCORE_EXPORT bool runUpdateTool(const QString &updateFile);

// "veldialog" looked up in the executable search path; empty when absent.
VELCONFIGCORE_EXPORT QString messageBoxProgramPath();

// Runs "veldialog --title <title> --msgbox <message>". Returns whether it
// was started.
VELCONFIGCORE_EXPORT bool showMessageBox(const QString &title, const QString &message);

// Starts program with arguments and waits for it to end.
VELCONFIGCORE_EXPORT bool runAndWait(const QString &program, const QStringList &arguments);
} // namespace VelExternalPrograms

#endif
