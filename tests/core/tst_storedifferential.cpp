// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Replays recorded sessions against the store and compares, byte for byte,
// what they leave behind: the files written, what the public API reads back
// (groups, keys, values, marks) and every warning logged on the way.
//
// Each case is a file tests/data/storedifferential/<name>.case with sections
// ("--- user", "--- system", "--- globals", "--- systemglobals", "--- ops")
// that give the user's file, the system-wide copy under it, the user's and
// the system-wide global file, and the operations to run. The outcome of the
// case is compared with <name>.expected, recorded once from a reader and a
// writer known to be right. With VELCONFIG_RECORD_DIFFERENTIAL set to a
// directory the test writes the outcomes there instead of comparing them.
//
// Operations, one a line, fields separated by TAB; "\t", "\n", "\\", "\g"
// (the group separator U+001D) and "\xNN" are decoded in every field:
//   open <Full|Simple|Cascade|Globals>     (re)open the configuration "diffrc"
//   locale <locale>                        setLocale
//   write <group> <key> <value> [flags]    flags: letters P G L N, or 0
//   delete <group> <key> [flags]
//   revert <group> <key> [flags]
//   deletegroup <group> [flags]
//   sync | reparse | markclean | close     close destroys the object
//   other <group> <key> <value>            another writer changes the file
//   copyto <name>                          copyTo(name), synced and dropped
//   dump                                   what the public API reads now

#include "veltestutil.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
// Filled by collectMessages() during a replay, emptied before the operations start, and appended
// to the outcome at the end.
QByteArray s_log;
// Resolved path of the temporary directory. It differs from run to run, so it is replaced by
// "<root>" wherever it would reach the outcome.
QString s_root;

// Message handler that keeps everything except debug output, one "category: text" entry per
// message. It has to be a plain function for qInstallMessageHandler, which is why the log is a
// file-level variable.
void collectMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg)
        return;
    QString text = message;
    // Replacing an empty string would insert the placeholder all over the text, so the root has to
    // be known first.
    if (!s_root.isEmpty())
        text.replace(s_root, QStringLiteral("<root>"));
    s_log += QByteArray(context.category ? context.category : "default") + ": " + text.toUtf8() + '\n';
}

// Decodes one field in a single pass, so the result of an escape is not decoded again. A backslash
// at the very end has nothing to escape and is kept.
QByteArray decodeField(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c != '\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const char next = field.at(++i);
        switch (next) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'g':
            out += '\x1d';
            break;
        case 'x':
            // Reads up to two hex digits after the "x": "\x1d" gives byte 29. Text that is not hex
            // gives a zero byte, because toInt returns 0 on failure. The index then skips both
            // digits.
            out += char(field.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
            break;
        // Covers the doubled backslash, and lets any other escaped character stand for itself.
        default:
            out += next;
            break;
        }
    }
    return out;
}

// A missing field means Normal, whereas "0" matches no letter and gives an empty set of flags.
// Letters combine, so "PG" is Persistent and Global.
VelConfigBase::WriteConfigFlags flagsOf(const QList<QByteArray> &fields, qsizetype index)
{
    if (fields.size() <= index)
        return VelConfigBase::Normal;
    VelConfigBase::WriteConfigFlags flags;
    for (char c : fields.at(index)) {
        if (c == 'P')
            flags |= VelConfigBase::Persistent;
        else if (c == 'G')
            flags |= VelConfigBase::Global;
        else if (c == 'L')
            flags |= VelConfigBase::Localized;
        else if (c == 'N')
            flags |= VelConfigBase::Notify;
    }
    return flags;
}

// Keeps each dumped name or value on one line: control bytes, DEL and the backslash become \xNN,
// so a line feed reads "\x0a". Bytes of multi-byte UTF-8 characters pass unchanged.
QByteArray quoted(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20
        // without this conversion.
        const uchar u = uchar(c);
        if (u < 0x20 || u == 0x7f || c == '\\')
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

// Writes one group and then its subgroups, two blanks deeper per level. Values are read both with
// readEntry and through entryMap, so a disagreement between the two shows up in the dump.
void dumpGroup(const VelConfigGroup &group, int depth, QByteArray &out)
{
    const QByteArray indent(depth * 2, ' ');
    out += indent + "[" + quoted(group.name()) + "]" + (group.isImmutable() ? " immutable" : "")
        + (group.exists() ? "" : " missing") + '\n';
    const QStringList keys = group.keyList();
    for (const QString &key : keys) {
        // The default tells a listed key that has no readable value from one whose value is empty.
        out += indent + "  " + quoted(key) + " = " + quoted(group.readEntry(key, QStringLiteral("<none>")));
        if (group.isEntryImmutable(key))
            out += " immutable";
        if (group.hasDefault(key))
            out += " default";
        out += '\n';
    }
    const QMap<QString, QString> map = group.entryMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out += indent + "  map " + quoted(it.key()) + " = " + quoted(it.value()) + '\n';
    // Sorted so that the dump does not depend on the order in which the API lists groups. The keys
    // above keep the order keyList() gives them.
    QStringList groups = group.groupList();
    groups.sort();
    for (const QString &name : std::as_const(groups))
        dumpGroup(group.group(name), depth + 1, out);
}

QByteArray dumpConfig(const VelConfig &config)
{
    QByteArray out =
        "== dump" + QByteArray(config.isDirty() ? " dirty" : "") + (config.isImmutable() ? " immutable" : "") + '\n';
    QStringList groups = config.groupList();
    groups.sort();
    for (const QString &name : std::as_const(groups))
        dumpGroup(config.group(name), 0, out);
    // The default group is asked for by name and dumped last, whether or not groupList() mentions
    // it.
    dumpGroup(config.group(QStringLiteral("<default>")), 0, out);
    return out;
}

// Records directory contents byte for byte. Hidden files are included, so a leftover dot file
// would change the outcome; lock files are skipped.
QByteArray dumpFiles(const QString &dir, const QByteArray &label)
{
    QByteArray out;
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    for (const QString &name : std::as_const(names)) {
        if (name.endsWith(QLatin1String(".lock")))
            continue;
        QFile file(dir + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray contents = file.readAll();
        // The size makes a missing final newline visible, as does the end mark, which then follows
        // the last byte on the same line.
        out += "== file " + label + "/" + name.toUtf8() + " (" + QByteArray::number(contents.size()) + " bytes)\n";
        out += contents;
        out += "== end\n";
    }
    return out;
}

struct Case
{
    // A section that is present but empty differs from an absent one: the first makes an empty
    // file, the second makes no file.
    QMap<QByteArray, QByteArray> sections;
};

// Splits a case file at its "--- " lines. If the file cannot be opened the result has no sections,
// which replay() notices by the missing "ops".
Case readCase(const QString &path)
{
    Case result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QByteArray current;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.startsWith("--- ")) {
            current = line.mid(4).trimmed();
            // Indexing creates the entry, so a header with nothing under it still counts as a
            // section.
            result.sections[current];
            continue;
        }
        // Text before the first header belongs to no section and is dropped.
        if (current.isEmpty())
            continue;
        // Splitting a text that ends in a newline leaves one empty piece at the end. Without this
        // break the last section would gain a blank line.
        if (i + 1 == lines.size() && line.isEmpty())
            break;
        result.sections[current] += line + '\n';
    }
    return result;
}

// The outcome with its warnings reduced to one of each, in sorted order.
QByteArray withDistinctWarnings(const QByteArray &outcome)
{
    // Everything after this marker is treated as warnings, so replay() has to put them last in the
    // outcome.
    const QByteArray marker = "== warnings\n";
    const qsizetype at = outcome.indexOf(marker);
    if (at < 0)
        return outcome;
    QList<QByteArray> lines = outcome.mid(at + marker.size()).split('\n');
    // std::unique drops neighbours only, so equal lines have to be brought together first.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return outcome.left(at + marker.size()) + lines.join('\n');
}

// QVERIFY needs a function that returns void, so the boolean helper is wrapped here.
void writeFile(const QString &path, const QByteArray &contents)
{
    QVERIFY(VelTest::writeFile(path, contents));
}
} // namespace

class StoreDifferentialTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void replay_data();
    void replay();
    void cleanupTestCase();

private:
    QTemporaryDir m_dir;
    QString m_user;
    QString m_system;
};

void StoreDifferentialTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Symbolic links are resolved so that the text to replace matches paths which the store
    // reports in resolved form.
    s_root = QDir(m_dir.path()).canonicalPath();
    m_user = s_root + QStringLiteral("/user");
    m_system = s_root + QStringLiteral("/system");
    // These variables point the configuration lookup into the temporary directory and have to be
    // set before the first configuration is opened.
    qputenv("HOME", QFile::encodeName(s_root + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_user));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_system));
    qputenv("ORVO_SKIP_ORVORC", "1");
    qInstallMessageHandler(collectMessages);
}

void StoreDifferentialTest::cleanupTestCase()
{
    // Passing null brings back Qt's default handler.
    qInstallMessageHandler(nullptr);
}

void StoreDifferentialTest::replay_data()
{
    QTest::addColumn<QString>("casePath");
    // Aged: the input files carry a modification time an hour back, old
    // enough for their identity to be trusted; otherwise they are fresh.
    QTest::addColumn<bool>("aged");
    QDirIterator it(QStringLiteral(VELCONFIG_TEST_DATA_DIR "/storedifferential"), {QStringLiteral("*.case")},
                    QDir::Files);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    // Directory iteration has no defined order; sorting keeps the rows in the same order on each
    // machine.
    paths.sort();
    // Without this check, a wrong data directory would leave the test with no rows to run.
    QVERIFY(!paths.isEmpty());
    for (const QString &path : std::as_const(paths)) {
        const QString name = QFileInfo(path).completeBaseName();
        QTest::newRow(qPrintable(name)) << path << false;
        QTest::newRow(qPrintable(name + QStringLiteral("-aged"))) << path << true;
    }
}

// Lays out the input files, runs the operations while collecting their results, then appends the
// files left behind and the warnings. The whole text is compared with the recorded one.
void StoreDifferentialTest::replay()
{
    QFETCH(QString, casePath);
    QFETCH(bool, aged);
    const Case input = readCase(casePath);
    QVERIFY(input.sections.contains("ops"));

    // The directories are shared by all rows, so what the previous replay left has to go first.
    QDir(m_user).removeRecursively();
    QDir(m_system).removeRecursively();
    QDir().mkpath(m_user);
    QDir().mkpath(m_system);
    const QString fileName = QStringLiteral("diffrc");
    if (input.sections.contains("user"))
        writeFile(m_user + QLatin1Char('/') + fileName, input.sections.value("user"));
    if (input.sections.contains("system"))
        writeFile(m_system + QLatin1Char('/') + fileName, input.sections.value("system"));
    if (input.sections.contains("globals"))
        writeFile(m_user + QStringLiteral("/orvoglobals"), input.sections.value("globals"));
    if (input.sections.contains("systemglobals"))
        writeFile(m_system + QStringLiteral("/orvoglobals"), input.sections.value("systemglobals"));

    if (aged) {
        // One hour is 3600 seconds. The times are set after all inputs are written, since a later
        // write would make a file fresh again.
        const struct timespec old = {::time(nullptr) - 3600, 0};
        // The first element is the access time and the second the modification time; both get the
        // same value.
        const struct timespec times[2] = {old, old};
        for (const QString &dir : {m_user, m_system}) {
            const QStringList names = QDir(dir).entryList(QDir::Files);
            for (const QString &name : names)
                QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(dir + QLatin1Char('/') + name).constData(), times, 0),
                         0);
        }
    }

    // The log starts with the operations, so messages from the setup do not enter the outcome.
    s_log.clear();
    QByteArray outcome;
    std::unique_ptr<VelConfig> config;
    const auto open = [&](const QByteArray &mode) {
        // Destroys the old object before the new one is built. Assignment alone would construct
        // the new one first, and both would exist for a moment.
        config.reset();
        // Stays in force for "Full", for an empty mode and for a mode that matches none of the
        // names below.
        VelConfig::OpenFlags flags = VelConfig::FullConfig;
        if (mode == "Simple")
            flags = VelConfig::SimpleConfig;
        else if (mode == "Cascade")
            flags = VelConfig::CascadeConfig;
        else if (mode == "Globals")
            flags = VelConfig::IncludeGlobals;
        config = std::make_unique<VelConfig>(fileName, flags);
    };
    // Walks down from the top-level group one part at a time: "a", separator, "b" becomes
    // group("a").group("b"). It needs an open configuration, which the loop ensures before calling
    // it.
    const auto groupOf = [&](const QByteArray &name) {
        const QString full = QString::fromUtf8(name);
        const QStringList parts = full.split(QChar(0x1d));
        VelConfigGroup group = config->group(parts.first());
        for (qsizetype i = 1; i < parts.size(); ++i)
            group = group.group(parts.at(i));
        return group;
    };

    const QList<QByteArray> lines = input.sections.value("ops").split('\n');
    for (const QByteArray &line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        // The line is split before the fields are decoded, so a "\t" written in a field becomes
        // data and not another separator.
        QList<QByteArray> fields = line.split('\t');
        for (QByteArray &field : fields)
            field = decodeField(field);
        const QByteArray op = fields.at(0);
        // The undecoded line is echoed, which shows in the outcome which operation produced the
        // text that follows.
        outcome += "> " + line + '\n';
        if (op == "open") {
            // value() gives an empty array for a missing field, so a short line does not read past
            // the end.
            open(fields.value(1));
            continue;
        }
        // A case may leave out the first "open", and an operation after "close" gets a new object.
        if (!config)
            open("Full");
        if (op == "locale") {
            config->setLocale(QString::fromUtf8(fields.value(1)));
        } else if (op == "write") {
            groupOf(fields.value(1))
                .writeEntry(QString::fromUtf8(fields.value(2)), QString::fromUtf8(fields.value(3)), flagsOf(fields, 4));
        } else if (op == "delete") {
            groupOf(fields.value(1)).deleteEntry(QString::fromUtf8(fields.value(2)), flagsOf(fields, 3));
        } else if (op == "revert") {
            groupOf(fields.value(1)).revertToDefault(QString::fromUtf8(fields.value(2)), flagsOf(fields, 3));
        } else if (op == "deletegroup") {
            groupOf(fields.value(1)).deleteGroup(flagsOf(fields, 2));
        } else if (op == "sync") {
            outcome += config->sync() ? "sync true\n" : "sync false\n";
        } else if (op == "reparse") {
            config->reparseConfiguration();
        } else if (op == "markclean") {
            config->markAsClean();
        } else if (op == "close") {
            config.reset();
        } else if (op == "other") {
            // A second object on the same file while the first stays open, so the next sync of the
            // first meets a file that changed underneath it.
            VelConfig other(fileName, VelConfig::SimpleConfig);
            other.group(QString::fromUtf8(fields.value(1)))
                .writeEntry(QString::fromUtf8(fields.value(2)), QString::fromUtf8(fields.value(3)));
            outcome += other.sync() ? "other sync true\n" : "other sync false\n";
        } else if (op == "copyto") {
            // The caller owns what copyTo() returns; the copy is synced here and destroyed at the
            // end of the branch.
            std::unique_ptr<VelConfig> copy(config->copyTo(QString::fromUtf8(fields.value(1))));
            outcome += copy->sync() ? "copy sync true\n" : "copy sync false\n";
        } else if (op == "dump") {
            outcome += dumpConfig(*config);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown operation ") + QString::fromUtf8(op)));
        }
    }
    // The object goes before the files are listed, so whatever its destruction writes or logs is
    // still part of the outcome.
    config.reset();
    outcome += dumpFiles(m_user, "user");
    outcome += "== warnings\n" + s_log;
    // Expanded values hold the temporary home directory.
    outcome.replace(s_root.toUtf8(), "<root>");

    // Cuts the five characters of ".case".
    const QString expectedPath = casePath.left(casePath.size() - 5) + QStringLiteral(".expected");
    const QByteArray recordDir = qgetenv("VELCONFIG_RECORD_DIFFERENTIAL");
    // Recording replaces the comparison: the outcome is written under the name of the expected
    // file and the row ends here.
    if (!recordDir.isEmpty()) {
        QFile out(QFile::decodeName(recordDir) + QLatin1Char('/') + QFileInfo(expectedPath).fileName());
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(outcome);
        return;
    }
    QFile expectedFile(expectedPath);
    QVERIFY2(expectedFile.open(QIODevice::ReadOnly), qPrintable(expectedPath));
    QByteArray expected = expectedFile.readAll();
    if (aged) {
        // A file that did not change since it was read is not read again
        // at sync, so its warnings come once instead of once per read.
        outcome = withDistinctWarnings(outcome);
        expected = withDistinctWarnings(expected);
    }
    // Finds the first differing line by hand, as the texts can be long and the comparison below
    // does not point to a line.
    if (outcome != expected) {
        const QList<QByteArray> got = outcome.split('\n');
        const QList<QByteArray> want = expected.split('\n');
        // Runs to the longer of the two lists. value() yields an empty line past the end of the
        // shorter one, so a missing tail is found as well.
        for (qsizetype i = 0; i < qMax(got.size(), want.size()); ++i) {
            if (got.value(i) != want.value(i)) {
                qWarning("first difference at line %lld:\n  got:  %s\n  want: %s", static_cast<long long>(i + 1),
                         got.value(i).constData(), want.value(i).constData());
                break;
            }
        }
    }
    QCOMPARE(outcome, expected);
}

QTEST_GUILESS_MAIN(StoreDifferentialTest)

#include "tst_storedifferential.moc"
