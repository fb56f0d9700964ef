// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// velconf_update: migrates users' settings between versions of a program.
// Programs install update files into a "velconf_update" folder of the
// generic data locations; VelConfig::checkUpdate() runs this tool with
// "--check FILE" the first time a configuration meets an update it has not
// recorded, and it can be run by hand for every installed update file.

#include "updatefile.h"
#include "updater.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace {

const QString updateFolder = QStringLiteral("velconf_update");

// Every installed update file, by name; a name found in several data
// locations is taken from the most specific one only.
QStringList installedUpdateFiles()
{
    QStringList paths;
    QStringList names;
    const QStringList folders =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, updateFolder, QStandardPaths::LocateDirectory);
    for (const QString &folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.upd")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo &info : files) {
            if (names.contains(info.fileName()))
                continue;
            names.append(info.fileName());
            paths.append(info.absoluteFilePath());
        }
    }
    return paths;
}

// A name as the library passes it ("myapp.upd") is looked up in the data
// locations; a path is used as it is.
QString locateUpdateFile(const QString &file)
{
    if (file.contains(QLatin1Char('/')))
        return file;
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, updateFolder + QLatin1Char('/') + file);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velconf_update"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELCONFIG_VERSION_STRING));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Applies the settings migrations of update files to the configuration files they name.\n"
                       "Without --check, every update file installed in a velconf_update folder of the\n"
                       "data directories is applied. Each update runs at most once per configuration file.\n"
                       "Exit status: 0 success, 1 errors in an update file or a file that could not be\n"
                       "written, 2 usage errors."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption checkOption(QStringLiteral("check"),
                                         QStringLiteral("Apply the update file FILE only (a name in the velconf_update "
                                                        "folders, or a path)."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption dryRunOption(QStringLiteral("dry-run"),
                                          QStringLiteral("Print, per configuration file, the changes that would be "
                                                         "made, and change nothing."));
    const QCommandLineOption debugOption(QStringLiteral("debug"),
                                         QStringLiteral("Tell which files are read and which updates are skipped or "
                                                        "applied."));
    parser.addOptions({checkOption, dryRunOption, debugOption});

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parser.parse(QCoreApplication::arguments())) {
        err << "velconf_update: " << parser.errorText() << "\nTry velconf_update --help.\n";
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out << "velconf_update " << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << "velconf_update: unexpected argument: " << parser.positionalArguments().first()
            << "\nTry velconf_update --help.\n";
        return 2;
    }
    if (parser.values(checkOption).size() > 1) {
        err << "velconf_update: --check is given more than once\n";
        return 2;
    }
    const bool debug = parser.isSet(debugOption);

    QStringList files;
    if (parser.isSet(checkOption)) {
        const QString requested = parser.value(checkOption);
        const QString path = locateUpdateFile(requested);
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            err << requested << ":0: no such update file\n";
            return 1;
        }
        files.append(path);
    } else {
        files = installedUpdateFiles();
    }

    Updater updater(out, err, parser.isSet(dryRunOption), debug);
    bool fileErrors = false;
    bool writeFailures = false;
    for (const QString &path : std::as_const(files)) {
        if (debug)
            out << "reading " << path << '\n';
        UpdateFile file;
        QStringList errors;
        if (!readUpdateFile(path, &file, &errors)) {
            // A file with errors changes nothing at all.
            for (const QString &error : std::as_const(errors))
                err << error << '\n';
            fileErrors = true;
            continue;
        }
        if (!updater.apply(file))
            writeFailures = true;
    }
    return fileErrors || writeFailures ? 1 : 0;
}
