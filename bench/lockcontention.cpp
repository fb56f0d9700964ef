// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Many processes syncing their own keys to one small file at once: how many
// syncs fail, how long the slowest one takes, how many complete per second.
//
//   velconfig_lockcontention [WRITERS [SYNCS]]     (default 32 writers x 40)
//   velconfig_lockcontention --worker FILE ID SYNCS   one writer (internal)

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Measures contention on one file by running many copies of this program against it. run() starts
// the writers with --worker, and each worker() stores a new number under its own key, syncs, and
// times the sync alone. A worker reports by printing one line with its failure count and its
// slowest sync in microseconds, which run() reads back, so both sides must agree on that format. A
// worker exits with 0 even when syncs failed; only the printed count tells.
int worker(const QString &file, const QString &id, int syncs)
{
    VelConfig config(file, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("Writers"));
    int failures = 0;
    qint64 slowest = 0;
    for (int i = 0; i < syncs; ++i) {
        group.writeEntry(QStringLiteral("w%1").arg(id), i);
        QElapsedTimer timer;
        timer.start();
        if (!config.sync())
            ++failures;
        slowest = qMax(slowest, timer.nsecsElapsed());
    }
    std::printf("%d %lld\n", failures, slowest / 1000);
    return 0;
}

int run(int writers, int syncs)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("contendedrc"));
    std::vector<std::unique_ptr<QProcess>> processes;
    QElapsedTimer wall;
    wall.start();
    for (int w = 0; w < writers; ++w) {
        auto process = std::make_unique<QProcess>();
        // Warnings from the writers go straight to our stderr, which keeps them out of the stdout
        // line parsed below.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--worker"), file, QString::number(w), QString::number(syncs)});
        // QProcess can be neither copied nor moved, so the vector holds pointers.
        processes.push_back(std::move(process));
    }
    int failures = 0;
    qint64 slowest = 0;
    for (const auto &process : processes) {
        // Waits without a time limit. The writers all run already, so the order of waiting does
        // not slow them down.
        process->waitForFinished(-1);
        const QList<QByteArray> fields = process->readAllStandardOutput().trimmed().split(' ');
        // A writer that crashed or never started leaves no two-number line. It counts as one
        // failure, however many syncs it was to do.
        if (fields.size() != 2) {
            ++failures;
            continue;
        }
        failures += fields.at(0).toInt();
        slowest = qMax(slowest, fields.at(1).toLongLong());
    }
    // The wall time includes starting the processes, so the rate is lower than that of the syncs
    // alone.
    const double seconds = wall.nsecsElapsed() / 1e9;
    std::printf("%d writers x %d syncs: %d failed, slowest sync %.3f s, %.1f syncs per second (%.2f s in all)\n",
                writers, syncs, failures, slowest / 1e6, writers * syncs / seconds, seconds);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--worker"))
        return worker(args.at(2), args.at(3), args.at(4).toInt());
    const int writers = args.size() > 1 ? args.at(1).toInt() : 32;
    const int syncs = args.size() > 2 ? args.at(2).toInt() : 40;
    // toInt() gives 0 for text that is not a number, which is raised to 1 here.
    return run(qMax(1, writers), qMax(1, syncs));
}
