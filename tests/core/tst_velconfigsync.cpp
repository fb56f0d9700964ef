// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Writing a configuration back: the merge under the lock file, the file
// layout, permissions, the global file, every failure of a write, and
// several processes writing one file.

#include "velconfig_p.h"
#include "velconfiggroup.h"
#include "veltestutil.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTest>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString userFile(const char *name)
{
    return VelTest::userConfigFile(QLatin1String(name));
}

// Gives the tests the private object, for the dirty flag of single entries and for the plain key
// list.
VelConfigPrivate *dptr(VelConfig &config)
{
    return VelConfigPrivate::get(&config);
}

// A missing entry gives def, which is a null string unless the caller passes one, so isNull() on
// the result tests for absence.
QString read(const VelConfig &config, const QString &group, const char *key, const QString &def = QString())
{
    return config.group(group).readEntry(key, def);
}

// A null value deletes the entry, while an empty but non-null one is written as an empty value.
// Callers pass QByteArray() to delete.
void write(VelConfig &config, const QString &group, const QByteArray &key, const QByteArray &value,
           VelConfigBase::WriteConfigFlags flags = VelConfigBase::Normal)
{
    VelConfigGroup handle = config.group(group);
    if (value.isNull())
        handle.deleteEntry(key.constData(), flags);
    else
        handle.writeEntry(key.constData(), value, flags);
}

// Differs from deleting: afterwards the value of a lower layer, such as the system-wide file, can
// show again.
void revert(VelConfig &config, const QString &group, const QByteArray &key)
{
    config.group(group).revertToDefault(key.constData());
}

// Keeps the owner, group and other bits. QFileInfo also reports ReadUser, WriteUser and ExeUser
// for the current user, which would break a comparison with a plain mode.
QFileDevice::Permissions permissionBits(const QString &path)
{
    return QFileInfo(path).permissions()
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
           | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
           | QFileDevice::ExeOther);
}

// The path of the helper program comes from the build as a macro. Its "holdlock" command takes the
// lock file it is given, prints "locked" and keeps the lock until its standard input is closed;
// "write", "delete" and "revert" change entries from another process.
QString helper()
{
    return QStringLiteral(VELCONFIG_WRITER_HELPER);
}

// Caps the size of files this process may write, so a save file's commit
// fails as on a full disk.
class FileSizeLimit
{
public:
    // The signal has to be ignored before the limit drops: by default SIGXFSZ ends the process,
    // but once ignored, the write fails with an error that the code under test can handle. The
    // destructor needs the old limit and handler saved here.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_old;
        // Lowers the soft limit and leaves the hard one, so the destructor may raise it again
        // without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Lifts the limit first and then restores the handler, so the default handler is not in force
    // while the low limit still applies.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old;
    void (*m_oldHandler)(int);
};
} // namespace

// Most tests follow one pattern: put a file in place, open a VelConfig on it, change entries in
// memory, call sync() and compare the file byte for byte. Tests of failures also check that the
// object stays dirty and that a second sync() succeeds once the obstacle is gone. File names stand
// for files in the user's configuration directory, which cleanup() empties, so no test sees the
// files of an earlier one.
class tst_VelConfigSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void layout_data();
    void layout();
    void localeTagWritten();
    void emptyFileRemoval();
    void permissionsOfNewFiles();
    void untranslatedWriteRemovesTranslation();
    void deletedAndRevertedEntries();
    void globalEntries();
    void newGlobalGroupNotLocked();
    void globalEntriesWithoutGlobalsWarn();
    void mergeWithOtherConfiguration();
    void changeBetweenReadAndSyncIsMerged_data();
    void changeBetweenReadAndSyncIsMerged();
    void linesSkippedAtReadWarnAtSync_data();
    void linesSkippedAtReadWarnAtSync();
    void destructorSyncs();
    void setLocaleWritesWithOldTag();
    void reparseKeepsUnwrittenChanges();

    void failLockHeldByOtherProcess();
    void staleLockIsTakenOver();
    void failGlobalLock();
    void failSaveFileCannotBeCreated();
    void failCommitKeepsEverythingDirty();
    void failFileTurnedImmutable();
    void failFileTurnedUnreadable();
    void fileOfAnotherUserKeepsOwnerAndMode();

    void concurrentWriterProcesses();
    void deletionByOtherProcessSurvives_data();
    void deletionByOtherProcessSurvives();

private:
    // The directory returned by isolateHome(); failSaveFileCannotBeCreated() puts its blocker file
    // there.
    QString m_root;
};

void tst_VelConfigSync::initTestCase()
{
    // Has to come before the tests build any path.
    m_root = VelTest::isolateHome();
    // Long enough that a slow machine does not fail the ordinary tests; tests that expect a lock
    // failure lower it to 300.
    VelConfigIniBackend::setLockTimeout(30000);
}

// Qt Test runs this after each test function and each data row, also after a failed one. Both
// directories are made anew because a leftover orvoglobals or system-wide file would flow into
// later configurations that read those layers.
void tst_VelConfigSync::cleanup()
{
    QDir(VelTest::userConfigDir()).removeRecursively();
    QDir(VelTest::systemConfigDir()).removeRecursively();
    QDir().mkpath(VelTest::userConfigDir());
    QDir().mkpath(VelTest::systemConfigDir());
    // Set again here, not in the tests that lower it, because a failed QVERIFY leaves a test
    // function early.
    VelConfigIniBackend::setLockTimeout(30000);
}

void tst_VelConfigSync::layout_data()
{
    QTest::addColumn<QStringList>("writes"); // group|key|value, "\x1d" separates nested groups
    QTest::addColumn<QByteArray>("expected");
    // The group name "<default>" stands for entries without a group, which have to come before the
    // first header. The rest is sorted by group and then by key, whatever the order of the writes:
    // A before B, and a before z.
    QTest::newRow("ungrouped-first") << QStringList{QStringLiteral("B|k|1"), QStringLiteral("<default>|top|t"),
                                                    QStringLiteral("A|z|2"), QStringLiteral("A|a|3")}
                                     << QByteArray("top=t\n\n[A]\na=3\nz=2\n\n[B]\nk=1\n");
    // The literal is split after \x1d because a hex escape takes in every hex digit that follows,
    // and the b of "b|k|v" is one. The separator (0x1d) sorts below '-' (0x2d), which fits [a][b]
    // standing before [a-b].
    QTest::newRow("nested-after-parent") << QStringList{QStringLiteral("a\x1d"
                                                                       "b|k|v"),
                                                        QStringLiteral("a|k|v"), QStringLiteral("a-b|k|v")}
                                         << QByteArray("[a]\nk=v\n\n[a][b]\nk=v\n\n[a-b]\nk=v\n");
    // Written plainly, a group named $i would look like the [$i] mark that locks a file, so its
    // dollar sign becomes \x24. $Version cannot be mistaken for that mark and stays readable.
    QTest::newRow("dollar-group-names") << QStringList{QStringLiteral("$i|k|v"), QStringLiteral("$Version|k|v")}
                                        << QByteArray("[$Version]\nk=v\n\n[\\x24i]\nk=v\n");
    // Brackets would end the group header early and '=' would end the key, so they become hex
    // escapes. The spaces around x turn into \s, since plain ones at the ends of a value could be
    // lost when it is read.
    QTest::newRow("escapes") << QStringList{QStringLiteral("g[1]|a=b| x ")}
                             << QByteArray("[g\\x5b1\\x5d]\na\\x3db=\\sx\\s\n");
}

void tst_VelConfigSync::layout()
{
    QFETCH(QStringList, writes);
    QFETCH(QByteArray, expected);
    VelConfig config(QStringLiteral("layoutrc"), VelConfig::SimpleConfig);
    for (const QString &line : std::as_const(writes)) {
        // Each row entry needs exactly two '|' characters, as parts 0, 1 and 2 are used without a
        // check.
        const QStringList parts = line.split(QLatin1Char('|'));
        write(config, parts.at(0), parts.at(1).toUtf8(), parts.at(2).toUtf8());
    }
    QVERIFY(config.sync());
    QVERIFY(!config.isDirty());
    QCOMPARE(VelTest::readFile(userFile("layoutrc")), expected);
}

void tst_VelConfigSync::localeTagWritten()
{
    VelTest::writeFile(userFile("localerc"), "[G]\nName=plain\nName[de]=alt\nName[fr]=francais\n");
    VelConfig config(QStringLiteral("localerc"), VelConfig::SimpleConfig);
    config.setLocale(QStringLiteral("de_DE"));
    // With the Localized flag the line gets the full tag de_DE. It also replaces the [de] line,
    // which this locale had been reading until now.
    write(config, QStringLiteral("G"), "Name", "neu", VelConfigBase::Normal | VelConfigBase::Localized);
    QVERIFY(config.sync());
    // The current locale is the tag; other locales' lines stay as they were.
    QCOMPARE(VelTest::readFile(userFile("localerc")),
             QByteArray("[G]\nName[de_DE]=neu\nName=plain\nName[fr]=francais\n"));

    // For the C locale the test does not look at how the line is tagged, just that the same locale
    // gets the value back.
    VelConfig c(QStringLiteral("clocalerc"), VelConfig::SimpleConfig);
    c.setLocale(QStringLiteral("C"));
    write(c, QStringLiteral("G"), "Name", "c", VelConfigBase::Normal | VelConfigBase::Localized);
    QVERIFY(c.sync());
    // A second object has to read the file, so the value cannot come from the memory of the first.
    VelConfig readBack(QStringLiteral("clocalerc"), VelConfig::SimpleConfig);
    readBack.setLocale(QStringLiteral("C"));
    QCOMPARE(read(readBack, QStringLiteral("G"), "Name"), QStringLiteral("c"));
}

void tst_VelConfigSync::emptyFileRemoval()
{
    // Nothing to write and no file: nothing is created.
    {
        VelConfig config(QStringLiteral("neverrc"), VelConfig::SimpleConfig);
        write(config, QStringLiteral("G"), "k", "v");
        // Deleting the group cancels the pending entry, so sync() has no content to write and must
        // not leave an empty file behind.
        config.deleteGroup(QStringLiteral("G"));
        QVERIFY(config.sync());
        QVERIFY(!QFile::exists(userFile("neverrc")));
    }
    // A private file that becomes empty is removed...
    VelTest::writeFile(userFile("privaterc"), "[G]\nk=v\n");
    // Set explicitly, because the mode of a file made by writeFile() may depend on the umask, and
    // the mode decides here between removing and keeping.
    QFile::setPermissions(userFile("privaterc"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        VelConfig config(QStringLiteral("privaterc"), VelConfig::SimpleConfig);
        config.deleteGroup(QStringLiteral("G"));
        QVERIFY(config.sync());
    }
    QVERIFY(!QFile::exists(userFile("privaterc")));
    // ...one readable by others is kept, empty.
    const QFileDevice::Permissions shared =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    VelTest::writeFile(userFile("sharedrc"), "[G]\nk=v\n");
    QFile::setPermissions(userFile("sharedrc"), shared);
    {
        VelConfig config(QStringLiteral("sharedrc"), VelConfig::SimpleConfig);
        config.deleteGroup(QStringLiteral("G"));
        QVERIFY(config.sync());
    }
    QVERIFY(QFile::exists(userFile("sharedrc")));
    // The file has lost its content but, as the next check shows, not its mode.
    QCOMPARE(VelTest::readFile(userFile("sharedrc")), QByteArray());
    QCOMPARE(permissionBits(userFile("sharedrc")), shared);
}

void tst_VelConfigSync::permissionsOfNewFiles()
{
    VelConfig config(QStringLiteral("newrc"), VelConfig::SimpleConfig);
    write(config, QStringLiteral("G"), "k", "v");
    QVERIFY(config.sync());
    // A new file is private to its owner, mode 0600.
    QCOMPARE(permissionBits(userFile("newrc")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // An existing file of ours keeps its permissions.
    const QFileDevice::Permissions groupWritable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Changed behind the back of the same object, so the second sync() must go by the mode the
    // file has now, 0660, and not by the one it created.
    QFile::setPermissions(userFile("newrc"), groupWritable);
    write(config, QStringLiteral("G"), "k", "w");
    QVERIFY(config.sync());
    QCOMPARE(permissionBits(userFile("newrc")), groupWritable);
}

void tst_VelConfigSync::untranslatedWriteRemovesTranslation()
{
    VelTest::writeFile(userFile("transrc"), "[G]\nName=plain\nName[de]=alt\nName[fr]=francais\n");
    VelConfig config(QStringLiteral("transrc"), VelConfig::SimpleConfig);
    config.setLocale(QStringLiteral("de_DE"));
    // Shows the starting point: de_DE falls back to the [de] line and prefers it to the plain one.
    QCOMPARE(read(config, QStringLiteral("G"), "Name"), QStringLiteral("alt"));
    // Without the Localized flag the plain line is written. The [de] line has to go as well, or
    // the reader would go on preferring "alt" to the new value. The French line does not affect
    // this locale and stays.
    write(config, QStringLiteral("G"), "Name", "neu");
    QCOMPARE(read(config, QStringLiteral("G"), "Name"), QStringLiteral("neu"));
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(userFile("transrc")), QByteArray("[G]\nName=neu\nName[fr]=francais\n"));
    // Drops the state in memory, so the next read shows what the file alone gives.
    config.reparseConfiguration();
    QCOMPARE(read(config, QStringLiteral("G"), "Name"), QStringLiteral("neu"));

    // The same untranslated value again still removes the translation.
    VelTest::writeFile(userFile("samerc"), "[G]\nName=plain\nName[de]=alt\n");
    VelConfig same(QStringLiteral("samerc"), VelConfig::SimpleConfig);
    same.setLocale(QStringLiteral("de_DE"));
    // The value equals the plain line, but the entry reads as "alt" in this locale. Taking the
    // write for no change would leave "alt" in force.
    write(same, QStringLiteral("G"), "Name", "plain");
    QCOMPARE(read(same, QStringLiteral("G"), "Name"), QStringLiteral("plain"));
    QVERIFY(same.sync());
    QCOMPARE(VelTest::readFile(userFile("samerc")), QByteArray("[G]\nName=plain\n"));

    // A key that exists only translated is deleted for good.
    VelTest::writeFile(userFile("onlytransrc"), "[G]\nName[de]=nur\nOther=x\n");
    VelConfig only(QStringLiteral("onlytransrc"), VelConfig::SimpleConfig);
    only.setLocale(QStringLiteral("de_DE"));
    // The null value makes write() delete the entry. There is no plain line to fall back on, so
    // the key must read as missing both now and after the file is read again.
    write(only, QStringLiteral("G"), "Name", QByteArray());
    QVERIFY(read(only, QStringLiteral("G"), "Name").isNull());
    QVERIFY(only.sync());
    only.reparseConfiguration();
    QVERIFY(read(only, QStringLiteral("G"), "Name").isNull());
    QCOMPARE(VelTest::readFile(userFile("onlytransrc")), QByteArray("[G]\nOther=x\n"));
}

void tst_VelConfigSync::deletedAndRevertedEntries()
{
    // Three layers take part: the system-wide file, the global file and the user's own file. Each
    // key covers a different mix of them.
    VelTest::writeFile(VelTest::systemConfigDir() + QStringLiteral("/delrc"),
                       "[G]\nwithDefault=sys\nlocked=sys\nreverted=sys\n");
    VelTest::writeFile(userFile("orvoglobals"), "[G]\nglobal=g\n");
    VelTest::writeFile(userFile("delrc"), "[G]\nwithDefault=user\nplain=user\nreverted=user\n");
    // Opened without SimpleConfig, so that the system-wide and global files are read below the
    // user's file.
    VelConfig config(QStringLiteral("delrc"));
    // Removing the user's line alone would bring "sys" back, so a deletion over a lower value has
    // to leave a [$d] mark in the file.
    write(config, QStringLiteral("G"), "withDefault", QByteArray());
    // No lower layer has this key, so its line can go without a mark.
    write(config, QStringLiteral("G"), "plain", QByteArray());
    revert(config, QStringLiteral("G"), "reverted");
    QCOMPARE(read(config, QStringLiteral("G"), "reverted"), QStringLiteral("sys"));
    // A local value over a global one, then reverted: the file must keep
    // hiding the global value.
    write(config, QStringLiteral("G"), "global", "local");
    revert(config, QStringLiteral("G"), "global");
    QVERIFY(config.sync());
    // The line of "reverted" is gone without a mark, because there the system value is meant to
    // show through. "locked" was never changed and so does not appear in the user's file.
    QCOMPARE(VelTest::readFile(userFile("delrc")), QByteArray("[G]\nglobal[$d]\nwithDefault[$d]\n"));
    QCOMPARE(VelTest::readFile(userFile("orvoglobals")), QByteArray("[G]\nglobal=g\n"));
}

void tst_VelConfigSync::globalEntries()
{
    VelConfig config(QStringLiteral("globalwriterc"));
    // The Global flag sends this entry to orvoglobals, while the next one goes to the
    // configuration's own file. A single sync() writes both.
    write(config, QStringLiteral("G"), "shared", "everyone", VelConfigBase::Normal | VelConfigBase::Global);
    write(config, QStringLiteral("G"), "own", "mine");
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(userFile("orvoglobals")), QByteArray("[G]\nshared=everyone\n"));
    QCOMPARE(VelTest::readFile(userFile("globalwriterc")), QByteArray("[G]\nown=mine\n"));

    // A configuration of another name, opened in the default mode, reads the global file as well
    // and so sees the shared entry.
    VelConfig other(QStringLiteral("otherrc"));
    QCOMPARE(read(other, QStringLiteral("G"), "shared"), QStringLiteral("everyone"));
}

void tst_VelConfigSync::newGlobalGroupNotLocked()
{
    // The global file's locked group must not pass its lock on to a group
    // that is new in the file.
    VelTest::writeFile(userFile("orvoglobals"), "[A][$i]\na=1\n");
    VelConfig config(QStringLiteral("newglobalrc"));
    write(config, QStringLiteral("B"), "k", "v", VelConfigBase::Normal | VelConfigBase::Global);
    QVERIFY(config.sync());
    // The rewritten file repeats the lock of group A on its key a, while B has no mark in its
    // header or on its key.
    QCOMPARE(VelTest::readFile(userFile("orvoglobals")), QByteArray("[A][$i]\na[$i]=1\n\n[B]\nk=v\n"));
}

void tst_VelConfigSync::globalEntriesWithoutGlobalsWarn()
{
    VelConfig config(QStringLiteral("noglobalsrc"), VelConfig::SimpleConfig);
    write(config, QStringLiteral("G"), "lost", "x", VelConfigBase::Normal | VelConfigBase::Global);
    // Has to be registered before sync(), and the test fails if the warning does not come. The
    // pattern checks that the warning names the entry by group and key.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Not writing global entries.*G/lost")));
    QVERIFY(config.sync());
    // The entry has nowhere to go, but the sync still counts as done: the object is no longer
    // dirty and neither file is created.
    QVERIFY(!config.isDirty());
    QVERIFY(!QFile::exists(userFile("noglobalsrc")));
    QVERIFY(!QFile::exists(userFile("orvoglobals")));
}

void tst_VelConfigSync::mergeWithOtherConfiguration()
{
    VelTest::writeFile(userFile("mergerc"), "[G]\na=0\nb=0\n");
    // Both objects read the file before either writes, so the second still holds a=0 when it
    // syncs.
    VelConfig first(QStringLiteral("mergerc"), VelConfig::SimpleConfig);
    VelConfig second(QStringLiteral("mergerc"), VelConfig::SimpleConfig);
    write(first, QStringLiteral("G"), "a", "first");
    write(second, QStringLiteral("G"), "b", "second");
    write(second, QStringLiteral("H"), "new", "second");
    QVERIFY(first.sync());
    // Merges into the file as it is now and writes just the changed entries over it. Writing the
    // whole of its memory would put a=0 back over the value of the first object.
    QVERIFY(second.sync());
    QCOMPARE(VelTest::readFile(userFile("mergerc")), QByteArray("[G]\na=first\nb=second\n\n[H]\nnew=second\n"));
}

namespace {
// Sets the modification time of a file (the change time follows the clock).
void setModificationTime(const QString &path, const struct timespec &when)
{
    // utimensat() takes the access time first and the modification time second; both get the same
    // value.
    const struct timespec times[2] = {when, when};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

struct timespec modificationTime(const QString &path)
{
    struct stat st;
    ::stat(QFile::encodeName(path).constData(), &st);
    // The full timespec is kept, because a time restored in whole seconds could differ from the
    // original and give the change away.
    return st.st_mtim;
}
} // namespace

void tst_VelConfigSync::changeBetweenReadAndSyncIsMerged_data()
{
    // How the other writer changes the file: always to the same size, and
    // with the modification time put back where it was, so that only the
    // rest of the file's identity tells the change.
    QTest::addColumn<QString>("how");
    // Whether the file was old (its times trustworthy) when it was read.
    QTest::addColumn<bool>("oldFile");
    // Whether this object had written the file itself before the change.
    QTest::addColumn<bool>("ownWriteFirst");
    // Three ways to change the file, two ages and two histories make 12 rows, with names such as
    // "rename-old-afterread".
    for (const char *how : {"inplace", "rename", "config"}) {
        for (bool oldFile : {false, true}) {
            for (bool ownWriteFirst : {false, true}) {
                QTest::addRow("%s-%s-%s", how, oldFile ? "old" : "fresh", ownWriteFirst ? "afterownsync" : "afterread")
                    << QString::fromLatin1(how) << oldFile << ownWriteFirst;
            }
        }
    }
}

void tst_VelConfigSync::changeBetweenReadAndSyncIsMerged()
{
    QFETCH(QString, how);
    QFETCH(bool, oldFile);
    QFETCH(bool, ownWriteFirst);
    const QString path = userFile("identityrc");
    VelTest::writeFile(path, "[G]\nmine=0\ntheirs=aaaa\n");
    if (oldFile)
        setModificationTime(path, {::time(nullptr) - 3600, 0});

    VelConfig config(QStringLiteral("identityrc"), VelConfig::SimpleConfig);
    // With this step the object's last contact with the file is its own write and not the first
    // read, so what it remembers about the file must be right after a sync too.
    if (ownWriteFirst) {
        write(config, QStringLiteral("G"), "mine", "1");
        QVERIFY(config.sync());
        // The sync has just given the file a new time, so it has to be aged again.
        if (oldFile)
            setModificationTime(path, {::time(nullptr) - 3600, 0});
    }
    // Taken after the optional sync, so the other writer starts from mine=1 in those rows and from
    // mine=0 in the rest.
    const QByteArray before = VelTest::readFile(path);
    const struct timespec mtime = modificationTime(path);

    const QByteArray changed = QByteArray(before).replace("theirs=aaaa", "theirs=bbbb");
    // Guards the test itself: a different size would make the change easy to notice and the row
    // worthless.
    QCOMPARE(changed.size(), before.size());
    // Writing in place keeps the same inode with new content. The QSaveFile branch renames a new
    // file over the old one, which gives another inode. The last branch changes the file through
    // the library itself.
    if (how == QLatin1String("inplace")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(changed), changed.size());
        file.close();
    } else if (how == QLatin1String("rename")) {
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(changed);
        QVERIFY(file.commit());
    } else {
        VelConfig other(QStringLiteral("identityrc"), VelConfig::SimpleConfig);
        write(other, QStringLiteral("G"), "theirs", "bbbb");
        QVERIFY(other.sync());
    }
    // Puts the time back after the change, so that neither size nor modification time differs from
    // what the object last saw.
    setModificationTime(path, mtime);
    QCOMPARE(VelTest::readFile(path), changed);

    write(config, QStringLiteral("G"), "mine", "2");
    // If the object took the file for unchanged and wrote from memory, "aaaa" would come back. The
    // expected text has its own new value next to the other writer's "bbbb".
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nmine=2\ntheirs=bbbb\n"));
}

void tst_VelConfigSync::linesSkippedAtReadWarnAtSync_data()
{
    QTest::addColumn<QByteArray>("systemText");
    QTest::addColumn<QByteArray>("userText");
    QTest::addColumn<QByteArray>("written");
    // A line of another locale is skipped when the file is read and kept
    // when the file is written back; a group locked by the system-wide copy
    // keeps the user's lines out of memory but in the file. (The value
    // "a\qb" reads as "a\b" and is written as "a\\b".)
    QTest::newRow("other locale") << QByteArray() << QByteArray("[G]\nName[fr]=a\\qb\nk=1\n")
                                  << QByteArray("[G]\nName[fr]=a\\\\b\nk=2\n");
    // The written [L] header also carries [$i]. That mark comes from the system-wide copy, as the
    // user's text has none.
    QTest::newRow("locked group") << QByteArray("[L][$i]\nx=1\n") << QByteArray("[G]\nk=1\n\n[L]\nx=a\\qb\n")
                                  << QByteArray("[G]\nk=2\n\n[L][$i]\nx=a\\\\b\n");
}

void tst_VelConfigSync::linesSkippedAtReadWarnAtSync()
{
    // The reader does not look at those lines, so reading the file gives no
    // warning about them; writing it back reads them, and warns, also when
    // the file has not changed since it was read.
    QFETCH(QByteArray, systemText);
    QFETCH(QByteArray, userText);
    QFETCH(QByteArray, written);
    const QString path = userFile("skippedrc");
    const QString systemPath = VelTest::systemConfigFile(QStringLiteral("skippedrc"));
    VelTest::writeFile(path, userText);
    if (!systemText.isEmpty())
        VelTest::writeFile(systemPath, systemText);
    // An hour old, so the times of the file can be trusted and the sync meets it as unchanged
    // since the read.
    const struct timespec old = {::time(nullptr) - 3600, 0};
    setModificationTime(path, old);

    // The cascade brings in the system-wide copy, whose lock on [L] the second row needs.
    VelConfig config(QStringLiteral("skippedrc"), VelConfig::CascadeConfig);
    // Makes the [fr] line one of another locale.
    config.setLocale(QStringLiteral("de"));
    write(config, QStringLiteral("G"), "k", "2");
    // Registered after the configuration has been opened and its locale set, so the message
    // expected here has to come from sync().
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Invalid escape sequence")));
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), written);
    QFile::remove(systemPath);
}

void tst_VelConfigSync::destructorSyncs()
{
    {
        // The inner scope ends the object's life before the file is compared; nothing calls sync()
        // explicitly.
        VelConfig config(QStringLiteral("dtorrc"), VelConfig::SimpleConfig);
        write(config, QStringLiteral("G"), "k", "v");
    }
    QCOMPARE(VelTest::readFile(userFile("dtorrc")), QByteArray("[G]\nk=v\n"));
}

void tst_VelConfigSync::setLocaleWritesWithOldTag()
{
    VelConfig config(QStringLiteral("switchrc"), VelConfig::SimpleConfig);
    config.setLocale(QStringLiteral("de_DE"));
    write(config, QStringLiteral("G"), "Name", "neu", VelConfigBase::Normal | VelConfigBase::Localized);
    // Changing the locale must first write what is pending, still tagged de_DE. Writing it later
    // would file the German text under fr_FR.
    QVERIFY(config.setLocale(QStringLiteral("fr_FR")));
    QCOMPARE(VelTest::readFile(userFile("switchrc")), QByteArray("[G]\nName[de_DE]=neu\n"));
    // The file holds just the de_DE line, with no plain one, so the French locale finds nothing.
    QVERIFY(read(config, QStringLiteral("G"), "Name").isNull());
}

void tst_VelConfigSync::reparseKeepsUnwrittenChanges()
{
    const QString path = userFile("keeprc");
    VelTest::writeFile(path, "[G]\nName=plain\nName[de]=alt\nother=1\n");
    VelConfig config(QStringLiteral("keeprc"), VelConfig::SimpleConfig);
    config.setLocale(QStringLiteral("de_DE"));
    write(config, QStringLiteral("G"), "Name", "neu");
    write(config, QStringLiteral("H"), "new", "1");

    QProcess holder;
    // The helper takes the lock that a sync of this file needs.
    holder.start(helper(), {QStringLiteral("holdlock"), path + QStringLiteral(".lock")});
    // Output from the helper means it has the lock; going on earlier would leave it to chance who
    // gets it first.
    QVERIFY(holder.waitForReadyRead(20000));
    VelConfigIniBackend::setLockTimeout(300);
    // Re-reading first tries to write the pending changes. The warning shows that this attempt ran
    // into the lock.
    QTest::ignoreMessage(QtWarningMsg, "couldn't lock local file");
    // Somebody else changes the file meanwhile; the re-read shows that, and
    // our unwritten changes stay on top.
    VelTest::writeFile(path, "[G]\nName=plain\nName[de]=alt\nother=2\n");
    config.reparseConfiguration();
    QVERIFY(config.isDirty());
    // The re-read finds "alt" in the [de] line again, and the pending untranslated write has to
    // cover it as before.
    QCOMPARE(read(config, QStringLiteral("G"), "Name"), QStringLiteral("neu"));
    QCOMPARE(read(config, QStringLiteral("G"), "other"), QStringLiteral("2"));
    QCOMPARE(read(config, QStringLiteral("H"), "new"), QStringLiteral("1"));

    // Closing its input tells the helper to release the lock and exit.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(20000));
    QVERIFY(config.sync());
    // The late sync still removes the [de] line, takes over other=2 from the file and adds the new
    // group.
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nName=neu\nother=2\n\n[H]\nnew=1\n"));
}

void tst_VelConfigSync::failLockHeldByOtherProcess()
{
    const QString path = userFile("lockedrc");
    VelTest::writeFile(path, "[G]\nold=1\n");
    VelConfig config(QStringLiteral("lockedrc"), VelConfig::SimpleConfig);
    write(config, QStringLiteral("G"), "new", "2");

    QProcess holder;
    holder.start(helper(), {QStringLiteral("holdlock"), path + QStringLiteral(".lock")});
    QVERIFY(holder.waitForReadyRead(20000));
    // The exact line shows that the helper reports a lock it holds, not an error.
    QCOMPARE(holder.readLine(), QByteArray("locked\n"));

    VelConfigIniBackend::setLockTimeout(300);
    QTest::ignoreMessage(QtWarningMsg, "couldn't lock local file");
    // A sync that cannot get the lock must fail without touching the file, and it must keep the
    // change in memory for a later try.
    QVERIFY(!config.sync());
    QVERIFY(config.isDirty());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nold=1\n"));
    QCOMPARE(read(config, QStringLiteral("G"), "new"), QStringLiteral("2"));

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(20000));
    QCOMPARE(holder.exitCode(), 0);
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nnew=2\nold=1\n"));
    // A finished sync leaves no lock file behind.
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

void tst_VelConfigSync::staleLockIsTakenOver()
{
    // A lock file left by a process that died holding it.
    const QString path = userFile("stalerc");
    QProcess dead;
    dead.start(helper(), {QStringLiteral("holdlock"), path + QStringLiteral(".lock")});
    QVERIFY(dead.waitForReadyRead(20000));
    // Killed, the helper gets no chance to remove its lock file, unlike when its input is closed.
    dead.kill();
    // Waiting also reaps the child, so no process is left that still owns the lock.
    QVERIFY(dead.waitForFinished(20000));
    // Without this check the test could pass with no stale lock at all.
    QVERIFY(QFile::exists(path + QStringLiteral(".lock")));

    VelConfig config(QStringLiteral("stalerc"), VelConfig::SimpleConfig);
    write(config, QStringLiteral("G"), "k", "v");
    VelConfigIniBackend::setLockTimeout(20000);
    // Must succeed within the timeout although nobody will ever release this lock, and must clean
    // up the lock file afterwards.
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nk=v\n"));
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

void tst_VelConfigSync::failGlobalLock()
{
    const QString globals = userFile("orvoglobals");
    VelConfig config(QStringLiteral("globallockrc"));
    // One entry for each file, so sync() needs both locks.
    write(config, QStringLiteral("G"), "g", "1", VelConfigBase::Normal | VelConfigBase::Global);
    write(config, QStringLiteral("G"), "l", "1");

    QProcess holder;
    // Blocks the global file alone; the lock of the configuration's own file is free.
    holder.start(helper(), {QStringLiteral("holdlock"), globals + QStringLiteral(".lock")});
    QVERIFY(holder.waitForReadyRead(20000));

    VelConfigIniBackend::setLockTimeout(300);
    QTest::ignoreMessage(QtWarningMsg, "couldn't lock global file");
    QVERIFY(!config.sync());
    QVERIFY(config.isDirty());
    // Neither file may appear: when one lock is missing, the other file is not written either, and
    // both changes wait for the retry.
    QVERIFY(!QFile::exists(globals));
    QVERIFY(!QFile::exists(userFile("globallockrc")));
    // The own file's lock was released.
    QVERIFY(!QFile::exists(userFile("globallockrc") + QStringLiteral(".lock")));

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(20000));
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(globals), QByteArray("[G]\ng=1\n"));
    QCOMPARE(VelTest::readFile(userFile("globallockrc")), QByteArray("[G]\nl=1\n"));
}

void tst_VelConfigSync::failSaveFileCannotBeCreated()
{
    // The configuration's path becomes a link into a place where no file
    // can be made: neither the save file nor a direct write can be opened.
    const QString path = userFile("nocreaterc");
    // Created before the link exists, so opening the configuration meets no obstacle.
    VelConfig config(QStringLiteral("nocreaterc"), VelConfig::SimpleConfig);
    write(config, QStringLiteral("G"), "k", "v");
    const QString blocker = m_root + QStringLiteral("/blocker");
    // An ordinary file in the middle of a path makes every open below it fail, even for root, whom
    // plain directory permissions would not stop.
    VelTest::writeFile(blocker, "not a directory");
    QVERIFY(QFile::link(blocker + QStringLiteral("/sub/file"), path));

    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(
            QStringLiteral("^Couldn't create a new file: \"%1\" \\. Error: .+").arg(QRegularExpression::escape(path))));
    QVERIFY(!config.sync());
    QVERIFY(config.isDirty());
    QCOMPARE(read(config, QStringLiteral("G"), "k"), QStringLiteral("v"));
    QVERIFY(!QFile::exists(blocker + QStringLiteral("/sub/file")));

    // Removes the link and not its target, so the retry finds a free path.
    QVERIFY(QFile::remove(path));
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nk=v\n"));
}

void tst_VelConfigSync::failCommitKeepsEverythingDirty()
{
    const QString path = userFile("fullrc");
    const QByteArray old = "[G]\nold=1\n";
    VelTest::writeFile(path, old);
    VelConfig config(QStringLiteral("fullrc"), VelConfig::SimpleConfig);
    // Each of the two big values alone exceeds the limit of 200 bytes, and the complete file comes
    // to 643, so the write is sure to fail.
    const QByteArray big(300, 'x');
    write(config, QStringLiteral("A"), "first", big);
    write(config, QStringLiteral("G"), "second", big);
    write(config, QStringLiteral("Z"), "third", "3");
    {
        // The disk is "full" once the lock file is written.
        FileSizeLimit limit(200);
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(
                QStringLiteral("^Couldn't write \"%1\" \\. Disk full\\?$").arg(QRegularExpression::escape(path))));
        QVERIFY(!config.sync());
    }
    QVERIFY(config.isDirty());
    QCOMPARE(VelTest::readFile(path), old);
    // Looks at single entries, because the object would still count as dirty if just one of the
    // three changes had kept its flag. Records without a key and the unchanged "old" are left out.
    for (const auto &record : dptr(config)->entryMap) {
        if (!record.first.key.isEmpty() && record.first.key != "old")
            QVERIFY2(record.second.dirty, record.first.key.constData());
    }
    // Neither the lock file nor a half-written save file may stay next to the old file.
    QCOMPARE(QDir(VelTest::userConfigDir()).entryList(QDir::Files), QStringList{QStringLiteral("fullrc")});

    // The retry writes every change, not only those after the failure.
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), "[A]\nfirst=" + big + "\n\n[G]\nold=1\nsecond=" + big + "\n\n[Z]\nthird=3\n");
}

void tst_VelConfigSync::failFileTurnedImmutable()
{
    const QString path = userFile("turnedrc");
    VelTest::writeFile(path, "[G]\nk=1\n");
    VelConfig config(QStringLiteral("turnedrc"), VelConfig::SimpleConfig);
    write(config, QStringLiteral("G"), "k", "2");
    // The mark on the first line locks the whole file. It arrives after the object has read the
    // file, so sync() has to find it when it reads the file again for the merge.
    const QByteArray locked = "[$i]\n[G]\nk=admin\n";
    VelTest::writeFile(path, locked);
    QVERIFY(!config.sync());
    QVERIFY(config.isDirty());
    QCOMPARE(VelTest::readFile(path), locked);
    // The refused value still reads back from memory, as after the other failures.
    QCOMPARE(read(config, QStringLiteral("G"), "k"), QStringLiteral("2"));

    VelTest::writeFile(path, "[G]\nk=admin\n");
    // With the lock gone the pending 2 wins over "admin", because an entry changed here takes
    // precedence in the merge.
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nk=2\n"));
}

void tst_VelConfigSync::failFileTurnedUnreadable()
{
    const QString path = userFile("dirrc");
    VelConfig config(QStringLiteral("dirrc"), VelConfig::SimpleConfig);
    write(config, QStringLiteral("G"), "k", "v");
    // A directory in place of the file can be neither read as a configuration nor replaced by one.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(!config.sync());
    QVERIFY(config.isDirty());
    QVERIFY(QFileInfo(path).isDir());
    // rmdir() works on an empty directory only, so this also shows that the failed sync put
    // nothing inside.
    QVERIFY(QDir().rmdir(path));
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nk=v\n"));
}

void tst_VelConfigSync::fileOfAnotherUserKeepsOwnerAndMode()
{
    // Giving a file away needs root; other users skip the test.
    if (::geteuid() != 0)
        QSKIP("needs to hand a file to another user");
    const QString path = userFile("adminrc");
    VelTest::writeFile(path, "[G]\nk=1\n");
    const QByteArray native = QFile::encodeName(path);
    QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
    // 0664 differs from the 0600 of a new file, so a replacement that did not copy the mode would
    // be noticed.
    QCOMPARE(::chmod(native.constData(), 0664), 0);
    struct stat before;
    QCOMPARE(::stat(native.constData(), &before), 0);

    VelConfig config(QStringLiteral("adminrc"), VelConfig::SimpleConfig);
    write(config, QStringLiteral("G"), "k", "2");
    QVERIFY(config.sync());
    struct stat after;
    QCOMPARE(::stat(native.constData(), &after), 0);
    // Replaced through a save file that got the old owner, group and mode
    // (an in-place rewrite could be cut short and lose the file).
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nk=2\n"));
    // The filter also matches names that merely start with adminrc, such as a leftover lock or
    // save file, and Hidden covers any that are hidden.
    QCOMPARE(QDir(VelTest::userConfigDir()).entryList({QStringLiteral("adminrc*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("adminrc")});
}

void tst_VelConfigSync::concurrentWriterProcesses()
{
    const QString path = userFile("concurrentrc");
    VelTest::writeFile(path, "[W]\nexisting=yes\n");
    constexpr int writers = 4;
    constexpr int keys = 25;
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> processes;
    // All writers are started before the first is waited for, so that their writes can overlap.
    for (int i = 0; i < writers; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // The prefix differs for each writer, for example p2k, and the number of keys follows it.
        // The loops below expect keys such as p2k0 to p2k24.
        process->start(
            helper(),
            {QStringLiteral("write"), path, QStringLiteral("W"), QStringLiteral("p%1k").arg(i), QString::number(keys)});
        processes.push_back(std::move(process));
    }
    for (auto &process : processes) {
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitCode(), 0);
    }
    VelConfig config(path, VelConfig::SimpleConfig);
    QCOMPARE(read(config, QStringLiteral("W"), "existing"), QStringLiteral("yes"));
    for (int i = 0; i < writers; ++i) {
        for (int k = 0; k < keys; ++k) {
            // For writer 1 and number 3 this gives the key p1k3 with the value "value-p1k3". A
            // missing one would mean that one process had overwritten the work of another.
            const QByteArray key = QStringLiteral("p%1k%2").arg(i).arg(k).toUtf8();
            QCOMPARE(read(config, QStringLiteral("W"), key.constData()), QString::fromUtf8("value-" + key));
        }
    }
    // 4 writers with 25 keys each and the entry that was there before make 101; more would point
    // to broken or stray lines.
    QCOMPARE(dptr(config)->keyListImpl(QStringLiteral("W")).size(), writers * keys + 1);
}

void tst_VelConfigSync::deletionByOtherProcessSurvives_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("expected");
    // Both commands lead to the same text, since no lower layer holds "theirs" and a deletion
    // needs no [$d] mark.
    QTest::newRow("delete") << QStringLiteral("delete") << QByteArray("[G]\nmine=changed\n");
    QTest::newRow("revert") << QStringLiteral("revert") << QByteArray("[G]\nmine=changed\n");
}

void tst_VelConfigSync::deletionByOtherProcessSurvives()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, expected);
    const QString path = userFile("otherdelrc");
    VelTest::writeFile(path, "[G]\nmine=1\ntheirs=1\n");
    VelConfig config(QStringLiteral("otherdelrc"), VelConfig::SimpleConfig);
    // Shows that the object holds its own copy of the entry before the other process removes it.
    QCOMPARE(read(config, QStringLiteral("G"), "theirs"), QStringLiteral("1"));

    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(helper(), {command, QStringLiteral("otherdelrc"), QStringLiteral("G"), QStringLiteral("theirs")});
    QVERIFY(other.waitForFinished(20000));
    QCOMPARE(other.exitCode(), 0);
    // Makes sure that the helper worked on this very file, though it was given just the name.
    QCOMPARE(VelTest::readFile(path), QByteArray("[G]\nmine=1\n"));

    // Our stale, unchanged copy of "theirs" does not bring it back.
    write(config, QStringLiteral("G"), "mine", "changed");
    // Only changed entries go over what the file holds now, so "theirs" must not be written from
    // memory.
    QVERIFY(config.sync());
    QCOMPARE(VelTest::readFile(path), expected);
}

// The .moc include that follows is needed because a class with Q_OBJECT is declared in a source
// file and not in a header.
VELTEST_ISOLATED_MAIN(tst_VelConfigSync)
#include "tst_velconfigsync.moc"
