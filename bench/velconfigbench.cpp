// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Benchmarks of opening, lookups, one-key writes and memory, side by side
// with QSettings (IniFormat) and GLib's GKeyFile, on the same generated files.
//
//   velconfig_bench [--short] [--sizes 1000,10000] [--reps N] [--lookups N] [--json FILE]
//
// Prints a table of medians and the ratios to each peer and to the floor
// (one read of the file into memory and a memchr line count).

#include "inigenerator.h"
#include "peers.h"

#include <velconfig.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Times opening, listing, lookups and one-key writes for each library on the same generated file,
// and measures memory in child processes. main() sets up a temporary directory and the options,
// then Bench::run() goes through the sizes and stores each figure with add(). printTable() and
// toJson() only read those results, so they come after run(). The operation and library names are
// the link between them: find() compares the strings, so a name changed in run() must change in
// printTable() too.
const PeerKind allPeers[] = {PeerKind::VelSimple, PeerKind::VelCascade, PeerKind::QSettingsIni, PeerKind::GLibKeyFile};

// Takes the list by value, so sorting leaves the caller's order alone. An even count averages the
// two middle samples: 1, 2, 3, 10 gives 2.5. No samples give 0.
double medianOf(QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const qsizetype n = samples.size();
    if (n == 0)
        return 0;
    return n % 2 ? samples.at(n / 2) : (samples.at(n / 2 - 1) + samples.at(n / 2)) / 2;
}

// Median wall time in milliseconds of `reps` runs of `work`; `setup` runs
// before each and is not timed.
double timeMedian(int reps, const std::function<void()> &work, const std::function<void()> &setup = {})
{
    QList<double> samples;
    for (int i = 0; i < reps; ++i) {
        if (setup)
            setup();
        // Started after setup() has returned, which is what keeps the preparation out of the
        // sample.
        QElapsedTimer timer;
        timer.start();
        work();
        samples.append(double(timer.nsecsElapsed()) / 1e6);
    }
    return medianOf(samples);
}

// Returns the number of newline characters, so a last line without one is not counted: "a\nb"
// gives 1. A file that cannot be opened gives 0.
qsizetype floorRead(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray data = file.readAll();
    qsizetype lines = 0;
    const char *p = data.constData();
    const char *end = p + data.size();
    while (p < end) {
        const void *hit = memchr(p, '\n', size_t(end - p));
        if (!hit)
            break;
        ++lines;
        // Goes on just behind the newline found, otherwise memchr() would find the same one again.
        p = static_cast<const char *>(hit) + 1;
    }
    return lines;
}

// The floor of a rewrite: read, write a new file, flush it to disk, rename.
void floorRewrite(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = in.readAll();
    in.close();
    // QSaveFile writes to a temporary file, and only commit() puts it in place of the old one.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(data);
        out.commit();
    }
}

// Reads one number from Linux's /proc/self/status. For the field "VmRSS:" a line "VmRSS:   1234
// kB" is cut to "1234 kB" and gives 1234. The field must include its colon. Without the file or
// the field the result is -1.
long readStatusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void writeFile(const QString &path, const QByteArray &contents)
{
    // Creates the missing parent directories, since the user and system directories do not exist
    // before the first write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

// Sets the file's modification time an hour back.
void ageFile(const QString &path)
{
    // Opened for reading and writing because WriteOnly alone would truncate the file. The contents
    // must be written before this call, as a later write would set the time to now again.
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

// The file as the library writes it after one change: generated, loaded,
// changed and synced once.
QByteArray writtenByLibrary(const QString &path, const QByteArray &generated, const QByteArray &group,
                            const QByteArray &key)
{
    writeFile(path, generated);
    ageFile(path);
    {
        std::unique_ptr<Peer> peer(createPeer(PeerKind::VelSimple));
        peer->load(path);
        peer->changeAndWrite(group, key, "changed value");
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : generated;
}

// Child mode: load one file with one library and report the memory it took.
int childRss(const QString &kindName, const QString &path)
{
    // The parent passes the enum value as a number, so both sides rely on the same order of
    // PeerKind. They do, being the same executable.
    const PeerKind kind = PeerKind(kindName.toInt());
    std::unique_ptr<Peer> peer(createPeer(kind));
    // Load and drop a small file first, so that what the library sets up
    // once per process (locale, paths, logging) is not counted per entry.
    const QString warmup = QFileInfo(path).absolutePath() + QStringLiteral("/warmup%1rc").arg(kindName);
    writeFile(warmup, generateIni(10, IniDialect::Common).contents);
    peer->load(warmup);
    peer->unload();
    // Taken after the unload, so memory the process still holds from the warm-up is in the base
    // value and drops out of the difference.
    const long before = readStatusKilobytes("VmRSS:");
    peer->load(path);
    const long after = readStatusKilobytes("VmRSS:");
    // VmHWM is the highest resident size since the process started, so unlike the first number it
    // is not relative to the base.
    const long peak = readStatusKilobytes("VmHWM:");
    // The status file counts in units of 1024 bytes: 20000 before and 21000 after give 1024000
    // bytes.
    std::printf("%ld %ld\n", (after - before) * 1024, peak * 1024);
    return 0;
}

// One result. Operation, library and entries together identify it for Bench::find().
struct Measurement
{
    QString operation;
    QString library;
    qsizetype entries = 0;
    double value = 0; // milliseconds, or bytes per entry for memory
    QString unit;
};

// Holds the settings, which main() may overwrite before run(), and the results in the order they
// were measured.
class Bench
{
public:
    bool shortMode = false;
    QList<qsizetype> sizes = {1000, 10000, 100000, 1000000};
    int reps = 7;
    int lookups = 1000000;
    QList<Measurement> results;

    void run(const QString &root);
    void printTable() const;
    QJsonObject toJson() const;

private:
    // Stores a result and prints it at once, so that a long run shows its progress.
    void add(const QString &operation, const QString &library, qsizetype entries, double value, const QString &unit)
    {
        results.append({operation, library, entries, value, unit});
        std::printf("  %-8s %-22s %9lld entries: %12.3f %s\n", qPrintable(operation), qPrintable(library),
                    static_cast<long long>(entries), value, qPrintable(unit));
        // Without the flush, output to a pipe or a file would stay in the buffer until much later.
        std::fflush(stdout);
    }
    double find(const QString &operation, const QString &library, qsizetype entries) const;
};

void Bench::run(const QString &root)
{
    const QString userDir = root + QStringLiteral("/user");
    const QString systemDir = root + QStringLiteral("/system");
    for (qsizetype entries : std::as_const(sizes)) {
        const QString fileName = QStringLiteral("bench%1rc").arg(entries);
        const QString userPath = userDir + QLatin1Char('/') + fileName;
        const GeneratedIni ini = generateIni(entries, IniDialect::Common);
        writeFile(userPath, ini.contents);
        writeFile(systemDir + QLatin1Char('/') + fileName, ini.contents);
        std::printf("%lld entries, %lld bytes\n", static_cast<long long>(entries),
                    static_cast<long long>(ini.contents.size()));

        const int repsHere = entries >= 1000000 ? qMax(3, reps / 2) : reps;
        add(QStringLiteral("open"), QStringLiteral("floor"), entries,
            timeMedian(repsHere, [&] { floorRead(userPath); }), QStringLiteral("ms"));
        for (PeerKind kind : allPeers) {
            std::unique_ptr<Peer> peer(createPeer(kind));
            add(QStringLiteral("open"), QLatin1String(peer->name()), entries,
                timeMedian(
                    repsHere, [&] { peer->load(userPath); }, [&] { peer->unload(); }),
                QStringLiteral("ms"));
        }

        // Listing every group's keys, after the open (which is timed above).
        for (PeerKind kind : allPeers) {
            if (kind == PeerKind::VelCascade)
                continue;
            std::unique_ptr<Peer> peer(createPeer(kind));
            add(QStringLiteral("list"), QLatin1String(peer->name()), entries,
                timeMedian(
                    repsHere, [&] { peer->list(); },
                    [&] {
                        peer->unload();
                        peer->load(userPath);
                    }),
                QStringLiteral("ms"));
            peer->unload();
        }

        // Random lookups of existing keys.
        QList<int> order;
        order.reserve(lookups);
        QRandomGenerator random(7);
        for (int i = 0; i < lookups; ++i)
            order.append(int(random.bounded(quint32(ini.keys.size()))));
        for (PeerKind kind : allPeers) {
            if (kind == PeerKind::VelCascade)
                continue;
            std::unique_ptr<Peer> peer(createPeer(kind));
            peer->load(userPath);
            peer->lookup(ini.groups, ini.keys, order.mid(0, 1000)); // warm caches and handles
            const double ms = timeMedian(qMin(repsHere, 3), [&] { peer->lookup(ini.groups, ini.keys, order); });
            add(QStringLiteral("lookup"), QLatin1String(peer->name()), entries, ms * 1e3 / lookups,
                QStringLiteral("us/lookup"));
        }

        // One changed key, written back.
        const QByteArray group = ini.groups.at(ini.groups.size() / 2);
        const QByteArray key = ini.keys.at(ini.keys.size() / 2);
        const int writeReps = entries >= 1000000 ? 3 : qMin(reps, 5);
        add(QStringLiteral("write"), QStringLiteral("floor"), entries,
            timeMedian(
                writeReps, [&] { floorRewrite(userPath); }, [&] { writeFile(userPath, ini.contents); }),
            QStringLiteral("ms"));
        for (PeerKind kind : allPeers) {
            if (kind == PeerKind::VelCascade)
                continue;
            // Applications open files written long before: the file gets an
            // old modification time. (VelConfig trusts a file's identity to
            // tell that nobody changed it only when its times are older than
            // the file system's timestamp granularity.)
            for (bool aged : {true, false}) {
                if (!aged && kind != PeerKind::VelSimple)
                    continue;
                std::unique_ptr<Peer> peer(createPeer(kind));
                int round = 0;
                const double ms = timeMedian(
                    writeReps, [&] { peer->changeAndWrite(group, key, "changed value " + QByteArray::number(round)); },
                    [&] {
                        peer->unload();
                        writeFile(userPath, ini.contents);
                        if (aged)
                            ageFile(userPath);
                        peer->load(userPath);
                        ++round;
                    });
                peer->unload();
                add(aged ? QStringLiteral("write") : QStringLiteral("write, file just written"),
                    QLatin1String(peer->name()), entries, ms, QStringLiteral("ms"));
            }
        }
        {
            // The usual case of a configuration's own file: one the library
            // wrote itself (sorted, as the writer writes its lines), aged.
            const QByteArray written = writtenByLibrary(userPath, ini.contents, group, key);
            std::unique_ptr<Peer> peer(createPeer(PeerKind::VelSimple));
            int round = 0;
            const double ms = timeMedian(
                writeReps, [&] { peer->changeAndWrite(group, key, "changed value " + QByteArray::number(round)); },
                [&] {
                    peer->unload();
                    writeFile(userPath, written);
                    ageFile(userPath);
                    peer->load(userPath);
                    ++round;
                });
            peer->unload();
            add(QStringLiteral("write, file written by the library"), QLatin1String(peer->name()), entries, ms,
                QStringLiteral("ms"));
        }
        writeFile(userPath, ini.contents);

        // Memory, each library in a process of its own.
        for (PeerKind kind : allPeers) {
            if (kind == PeerKind::VelCascade)
                continue;
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--child-rss"), QString::number(int(kind)), userPath});
            child.waitForFinished(-1);
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
            const double delta = fields.value(0).toDouble();
            add(QStringLiteral("memory"), QLatin1String(peerName(kind)), entries, delta / double(entries),
                QStringLiteral("bytes/entry"));
        }

        // The format's own constructs, which only this library reads.
        const GeneratedIni native = generateIni(entries, IniDialect::Native);
        const QString nativePath = root + QStringLiteral("/native%1rc").arg(entries);
        writeFile(nativePath, native.contents);
        std::unique_ptr<Peer> peer(createPeer(PeerKind::VelSimple));
        add(QStringLiteral("open"), QStringLiteral("VelConfig (native)"), entries,
            timeMedian(
                repsHere, [&] { peer->load(nativePath); }, [&] { peer->unload(); }),
            QStringLiteral("ms"));
    }
}

// Returns 0 for a result that was not measured, and callers test for that before they divide.
// "open+list" is not stored but added up here, and is 0 when either part is missing.
double Bench::find(const QString &operation, const QString &library, qsizetype entries) const
{
    if (operation == QLatin1String("open+list")) {
        const double open = find(QStringLiteral("open"), library, entries);
        const double list = find(QStringLiteral("list"), library, entries);
        return open > 0 && list > 0 ? open + list : 0;
    }
    // The first match wins, so for a size given twice the table shows the first measurement both
    // times.
    for (const Measurement &m : results) {
        if (m.operation == operation && m.library == library && m.entries == entries)
            return m.value;
    }
    return 0;
}

void Bench::printTable() const
{
    const QString vel = QStringLiteral("VelConfig");
    const QString qs = QStringLiteral("QSettings");
    const QString glib = QStringLiteral("GLib GKeyFile");
    std::printf("\n| entries | operation | VelConfig | QSettings | GLib | QSettings/Vel | GLib/Vel | Vel/floor |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|---:|\n");
    for (qsizetype entries : sizes) {
        for (const QString &operation : {QStringLiteral("open"), QStringLiteral("list"), QStringLiteral("open+list"),
                                         QStringLiteral("lookup"), QStringLiteral("write"), QStringLiteral("memory")}) {
            const double v = find(operation, vel, entries);
            const double q = find(operation, qs, entries);
            const double g = find(operation, glib, entries);
            const double f = find(operation, QStringLiteral("floor"), entries);
            std::printf("| %lld | %s | %.4g | %.4g | %.4g | %.2fx | %.2fx | %s |\n", static_cast<long long>(entries),
                        qPrintable(operation), v, q, g, v > 0 ? q / v : 0.0, v > 0 ? g / v : 0.0,
                        f > 0 ? qPrintable(QString::number(v / f, 'f', 2) + QLatin1Char('x')) : "");
        }
        const double cascade = find(QStringLiteral("open"), QStringLiteral("VelConfig (cascade)"), entries);
        const double single = find(QStringLiteral("open"), vel, entries);
        std::printf("| %lld | open, cascade of two | %.4g | | | | | %s of one |\n", static_cast<long long>(entries),
                    cascade,
                    single > 0 ? qPrintable(QString::number(cascade / single, 'f', 2) + QLatin1Char('x')) : "");
        std::printf("| %lld | open, native constructs | %.4g | | | | | |\n", static_cast<long long>(entries),
                    find(QStringLiteral("open"), QStringLiteral("VelConfig (native)"), entries));
        const double fresh = find(QStringLiteral("write, file just written"), vel, entries);
        const double writeFloor = find(QStringLiteral("write"), QStringLiteral("floor"), entries);
        std::printf("| %lld | write, file just written | %.4g | | | | | %s |\n", static_cast<long long>(entries), fresh,
                    writeFloor > 0 ? qPrintable(QString::number(fresh / writeFloor, 'f', 2) + QLatin1Char('x')) : "");
        const double own = find(QStringLiteral("write, file written by the library"), vel, entries);
        const double glibWrite = find(QStringLiteral("write"), glib, entries);
        std::printf("| %lld | write, file written by the library | %.4g | | | | %s | %s |\n",
                    static_cast<long long>(entries), own,
                    own > 0 && glibWrite > 0 ? qPrintable(QString::number(glibWrite / own, 'f', 2) + QLatin1Char('x'))
                                             : "",
                    writeFloor > 0 ? qPrintable(QString::number(own / writeFloor, 'f', 2) + QLatin1Char('x')) : "");
    }
    std::printf("\nUnits: open, list (every group's keys, after the open) and write in ms, lookup in us per lookup, "
                "memory in resident bytes per entry.\n");
}

// Writes the raw results without the ratios. The value of reps is the requested number, while
// large files and some operations use fewer or more runs.
QJsonObject Bench::toJson() const
{
    QJsonArray list;
    for (const Measurement &m : results) {
        list.append(QJsonObject{{QStringLiteral("operation"), m.operation},
                                {QStringLiteral("library"), m.library},
                                {QStringLiteral("entries"), double(m.entries)},
                                {QStringLiteral("value"), m.value},
                                {QStringLiteral("unit"), m.unit}});
    }
    return QJsonObject{
        {QStringLiteral("reps"), reps}, {QStringLiteral("lookups"), lookups}, {QStringLiteral("results"), list}};
}

} // namespace

int main(int argc, char *argv[])
{
    // Keep the benchmark away from the real home and system files: the
    // cascade row finds its two copies through these directories.
    QTemporaryDir root;
    // The variables are set before the application object and the peers exist, so that no library
    // can read the real paths first. Child processes inherit them but then set their own.
    qputenv("HOME", QFile::encodeName(root.path() + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/user")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root.path() + QStringLiteral("/system")));
    qputenv("ORVO_SKIP_ORVORC", "1");
    QCoreApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    // Checked before the options, which would reject --child-rss. The child makes a temporary
    // directory of its own too, but the path it gets points into the parent's.
    if (args.size() == 4 && args.at(1) == QLatin1String("--child-rss"))
        return childRss(args.at(2), args.at(3));

    Bench bench;
    QString jsonPath;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Options apply from left to right, so --short belongs first: "--short --reps 9" does 9
        // runs, "--reps 9 --short" does 3.
        if (arg == QLatin1String("--short")) {
            bench.shortMode = true;
            bench.sizes = {1000, 10000};
            bench.reps = 3;
            bench.lookups = 100000;
        } else if (arg == QLatin1String("--sizes") && i + 1 < args.size()) {
            // The given sizes replace the defaults instead of adding to them.
            bench.sizes.clear();
            for (const QString &size : args.at(++i).split(QLatin1Char(',')))
                bench.sizes.append(size.toLongLong());
        } else if (arg == QLatin1String("--reps") && i + 1 < args.size()) {
            // Text that is not a number reads as 0 and becomes 1, so there is at least one sample.
            bench.reps = qMax(1, args.at(++i).toInt());
        } else if (arg == QLatin1String("--lookups") && i + 1 < args.size()) {
            // At least 1, because the time per lookup is divided by this number.
            bench.lookups = qMax(1, args.at(++i).toInt());
        } else if (arg == QLatin1String("--json") && i + 1 < args.size()) {
            jsonPath = args.at(++i);
        } else {
            // Also reached when an option that needs a value is the last argument.
            std::fprintf(stderr,
                         "usage: velconfig_bench [--short] [--sizes N,N] [--reps N] [--lookups N] [--json FILE]\n");
            return 2;
        }
    }
    bench.run(root.path());
    bench.printTable();
    // The table is already printed by now, so a JSON file that cannot be opened costs only the
    // exit status and not the results.
    if (!jsonPath.isEmpty()) {
        QFile out(jsonPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 2;
        out.write(QJsonDocument(bench.toJson()).toJson());
    }
    return 0;
}
