// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A writer process for the reliability tests.
//
//   reliability_writer loop FILE            write Counter=N and a changing
//                                           value, sync, print N; forever
//   reliability_writer keys FILE ID COUNT EVERY [global]
//                                           write COUNT distinct keys,
//                                           syncing after every EVERY writes
//   reliability_writer measure FILE         open FILE and print how much the
//                                           resident memory grew, in kB
//   reliability_writer set FILE GROUP KEY LENGTH
//                                           write a value of LENGTH "x" and
//                                           sync once
//
// Options before the command: --uid N runs it as user N (and group N),
// --fsize BYTES sets the file size limit (SIGXFSZ keeps its default action,
// which ends the process).
//
// It exits 0 when all its syncs succeeded, 1 otherwise.

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int loop(const QString &file)
{
    VelConfig config(file, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("State"));
    qlonglong counter = group.readEntry("Counter", qlonglong(0));
    const QByteArray filler(2000, 'x');
    for (;;) {
        ++counter;
        group.writeEntry("Counter", counter);
        group.writeEntry("Payload", QString::fromLatin1(QByteArray::number(counter) + filler));
        if (!config.sync())
            return 1;
        std::printf("%lld\n", counter);
        std::fflush(stdout);
    }
}

int keys(const QString &file, const QString &id, int count, int every, bool global)
{
    VelConfig config(file, global ? VelConfig::FullConfig : VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("Writers"));
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("w%1_%2").arg(id).arg(i);
        group.writeEntry(key, QString::number(i),
                         global ? VelConfigBase::Global | VelConfigBase::Normal : VelConfigBase::Normal);
        if ((i + 1) % every == 0)
            ok = config.sync() && ok;
    }
    ok = config.sync() && ok;
    return ok ? 0 : 1;
}

int setOne(const QString &file, const QString &groupName, const QString &key, int length)
{
    VelConfig config(file, VelConfig::SimpleConfig);
    config.group(groupName).writeEntry(key, QString(length, QLatin1Char('x')));
    return config.sync() ? 0 : 1;
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

int measure(const QString &file)
{
    const long before = residentKilobytes();
    VelConfig config(file, VelConfig::SimpleConfig);
    const long after = residentKilobytes();
    std::printf("%ld\n", after - before);
    return config.groupList().isEmpty() ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    while (args.size() > 2 && args.at(1).startsWith(QLatin1String("--"))) {
        const QString option = args.takeAt(1);
        const QString value = args.takeAt(1);
        if (option == QLatin1String("--uid")) {
            const uint id = value.toUInt();
            if (::setgid(id) != 0 || ::setuid(id) != 0)
                return 3;
        } else if (option == QLatin1String("--fsize")) {
            struct rlimit limit;
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = value.toULongLong();
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 3;
        }
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("loop"))
        return loop(args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1String("measure"))
        return measure(args.at(2));
    if (args.size() == 6 && args.at(1) == QLatin1String("set"))
        return setOne(args.at(2), args.at(3), args.at(4), args.at(5).toInt());
    if ((args.size() == 6 || args.size() == 7) && args.at(1) == QLatin1String("keys"))
        return keys(args.at(2), args.at(3), args.at(4).toInt(), qMax(1, args.at(5).toInt()), args.size() == 7);
    std::fprintf(stderr,
                 "usage: reliability_writer [--uid N] [--fsize BYTES] loop FILE | keys FILE ID COUNT EVERY [global] | "
                 "set FILE GROUP KEY LENGTH\n");
    return 2;
}
