// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "toolcontext.h"
#include "groupnames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

// Opens the configuration for one run of the tool, resolves its group and tells whether it exists,
// next to the output helpers. open() reads configName, useFile, locale and the two switches behind
// openFlags(), so they must be set before it. configurationExists() and group() dereference config
// and need open() to have created it. fail() returns the code it was given, which lets a caller
// print and return in one statement.
int fail(int code, const QString &message)
{
    const QByteArray text = "velconfig: " + message.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    return code;
}

void printLine(const QString &line)
{
    const QByteArray text = line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

VelConfig::OpenFlags ToolContext::openFlags() const
{
    // One file given by path is read alone, as a file an application would
    // open with SimpleConfig.
    if (useFile)
        return VelConfig::SimpleConfig;
    // Reached without --file only, so --no-globals and --no-cascade change nothing for an explicit
    // file.
    VelConfig::OpenFlags flags = VelConfig::FullConfig;
    if (noGlobals)
        flags &= ~VelConfig::OpenFlags(VelConfig::IncludeGlobals);
    if (noCascade)
        flags &= ~VelConfig::OpenFlags(VelConfig::CascadeConfig);
    return flags;
}

namespace {

// An explicit file must be in a directory that exists: the library would
// create the whole missing chain on the first write, anywhere, which is
// never what a mistyped path meant. (A configuration found by name may
// still create its directory, as an application's would.)
bool directoryExists(const QString &filePath)
{
    // A bare "a.ini" resolves to the current directory, "sub/a.ini" to sub below it.
    const QString directory = QFileInfo(filePath).absolutePath();
    if (QFileInfo(directory).isDir())
        return true;
    fail(ExitError,
         QStringLiteral("%1: no such directory (for %2)").arg(QDir::toNativeSeparators(directory), filePath));
    return false;
}

} // namespace

bool ToolContext::open()
{
    if (configName.isEmpty()) {
        fail(ExitError, QStringLiteral("no configuration given"));
        return false;
    }
    if (useFile) {
        if (!directoryExists(configName))
            return false;
        const QFileInfo info(configName);
        // A file that does not exist yet passes, so a write can create it; a directory does not.
        if (info.exists() && !info.isFile()) {
            fail(ExitError, QStringLiteral("%1: not a regular file").arg(configName));
            return false;
        }
        if (info.exists() && !info.isReadable()) {
            fail(ExitError, QStringLiteral("%1: cannot read the file").arg(configName));
            return false;
        }
    }
    const QString name = useFile ? QFileInfo(configName).absoluteFilePath() : configName;
    config = std::make_unique<VelConfig>(name, openFlags());
    // An empty locale leaves the configuration with the one it chose itself.
    if (!locale.isEmpty())
        config->setLocale(locale);
    if (config->accessMode() == VelConfigBase::NoAccess) {
        fail(ExitError, QStringLiteral("%1: cannot read the configuration").arg(configName));
        return false;
    }
    return true;
}

bool ToolContext::configurationExists() const
{
    const QString name = config->name();
    // An absolute CONFIG counts as one file even without --file.
    if (useFile || QDir::isAbsolutePath(name))
        return QFileInfo(name).isFile();
    if (openFlags() & VelConfig::CascadeConfig) {
        if (!QStandardPaths::locateAll(config->locationType(), name).isEmpty())
            return true;
        const QStringList sources = config->additionalConfigSources();
        for (const QString &source : sources) {
            if (QFileInfo(source).isFile())
                return true;
        }
    }
    // With --no-cascade this is the sole place checked; otherwise it is the last resort.
    return QFileInfo(QStandardPaths::writableLocation(config->locationType()) + QLatin1Char('/') + name).isFile();
}

int ToolContext::failMissingConfiguration() const
{
    return fail(ExitAbsent, QStringLiteral("%1: no such configuration").arg(configName));
}

VelConfigGroup ToolContext::group()
{
    if (groupPath.isEmpty())
        return config->group(QString());
    VelConfigGroup current = config->group(groupPath.first());
    // Each group is asked for the next: A, B, C opens A, then B in A, then C in B.
    for (qsizetype i = 1; i < groupPath.size(); ++i)
        current = current.group(groupPath.at(i));
    return current;
}

QString ToolContext::describeGroup() const
{
    if (groupPath.isEmpty())
        return configName;
    return configName + QStringLiteral(" [") + GroupNames::join(groupPath) + QLatin1Char(']');
}
