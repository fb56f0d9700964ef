// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Opening a configuration: name resolution, the file cascade, locale,
// immutability, access modes, and the group queries and maintenance.

#include "velconfig_p.h"
#include "velconfiggroup.h"
#include "velexternalprograms_p.h"
#include "veltestutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>
#include <utime.h>

namespace {
// Joins the levels of a nested group into one name: "a" + sep + "b" is the group written [a][b] in
// a file.
const QChar sep(0x1D);

// Gives the tests the entry map, the backend and canWriteEntry(), which the public class doesn't
// offer in this form.
VelConfigPrivate *dptr(VelConfig &config)
{
    return VelConfigPrivate::get(&config);
}

// With the default left out, a missing entry comes back as a null string. The tests rely on this:
// isNull() on the result means the entry was not read at all, which an empty value would not show.
QString read(const VelConfig &config, const QString &group, const char *key, const QString &def = QString())
{
    return config.group(group).readEntry(key, def);
}

// Goes through a temporary group handle, so the change lands in the entry map of config itself.
// Nothing reaches the disk until sync() or a reparse.
void write(VelConfig &config, const QString &group, const QByteArray &key, const QByteArray &value,
           VelConfigBase::WriteConfigFlags flags = VelConfigBase::Normal)
{
    VelConfigGroup handle = config.group(group);
    // Null and empty differ here: QByteArray() deletes the entry, while "" is not null and writes
    // an empty value.
    if (value.isNull())
        handle.deleteEntry(key.constData(), flags);
    else
        handle.writeEntry(key.constData(), value, flags);
}

// Tells whether the map holds a default copy of the key, apart from its current value. A key set
// in the user's file alone has a current value and no default copy.
bool isDefaultCopy(const VelConfig &config, const QString &group, const char *key)
{
    // The reference matters: the iterator found and end() must come from the same map to be
    // comparable.
    const EntryMap &map = VelConfigPrivate::get(&config)->entryMap;
    return map.findExactEntry(group, key, EntryMap::SearchDefaults) != map.end();
}

// A stand-in for an outside program: records its arguments, one a line.
QString writeRecorderScript(const QString &path, const QString &argsFile, const QString &extra = QString())
{
    // The doubled backslash leaves \n for the shell's printf to expand. Output is appended, so a
    // second run adds to the first, and without arguments the loop body never runs and no file
    // appears. Tests can therefore take a missing file as proof that the program was not started
    // with arguments. Both paths stand in single quotes and must not contain one.
    const QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + argsFile.toUtf8()
        + "'; done\n" + extra.toUtf8() + "\n";
    VelTest::writeFile(path, script);
    // The script is started as a program, so it needs the execute bit. The call replaces the whole
    // permission set, leaving nothing for group and others.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}
} // namespace

// A configuration subclass with its own private data, as desktop files
// and similar readers build theirs.
class DerivedConfigPrivate : public VelConfigPrivate
{
public:
    // Flags and location are fixed here because the subclass constructor passes no others: the
    // user's file alone, looked up in the generic configuration directory.
    DerivedConfigPrivate()
        : VelConfigPrivate(VelConfig::SimpleConfig, QStandardPaths::GenericConfigLocation)
    { }
    QString extra = QStringLiteral("derived");
};

// Shows the two-step opening open to subclasses: the base takes the private object without a file,
// then the subclass names the file and asks for the parse.
class DerivedConfig : public VelConfig
{
public:
    // The private object is made on the heap and handed to the base by reference; it is held in
    // d_ptr from then on, so nothing here deletes it.
    explicit DerivedConfig(const QString &file)
        : VelConfig(*new DerivedConfigPrivate)
    {
        QVERIFY(name().isEmpty()); // nothing resolved or read yet
        // The name must be set before the parse, since reparseConfiguration() reads whatever file
        // is named at that moment.
        d_ptr->changeFileName(file);
        reparseConfiguration();
    }
    // The static cast holds because the one constructor always installs a DerivedConfigPrivate.
    QString extra() const { return static_cast<const DerivedConfigPrivate *>(d_ptr.get())->extra; }
};

// Qt Test calls the private slots in the order declared: initTestCase() once at the start,
// cleanup() after each test and each data row. A slot ending in _data fills the table for the test
// of the same name. The tests share the process, its environment variables and the main
// configuration name, so a test that changes one of these puts it back or leaves it to cleanup().
class tst_VelConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void anonymous();
    void backendConstructorAndSubclass();
    void emptyNameNames_data();
    void emptyNameNames();
    void mainConfigNameFromArguments_data();
    void mainConfigNameFromArguments();
    void setMainConfigName();
    void relativeAndAbsoluteNames();
    void accessModes();
    void notARegularFile();
    void cascadeOrder();
    void additionalSources();
    void globalFiles();
    void globalFileImmutableStopsGlobalCascade();
    void fileImmutableStopsCascade();
    void groupAndEntryImmutability();
    void localeAndSetLocale();
    void reparseSeesOtherWriters();
    void globalParseCacheNotStale();
    void groupQueries();
    void deleteGroup();
    void deleteGroupImmutable();
    void entryMapExport();
    void copyTo();
    void markAsClean();
    void checkUpdate();
    void isConfigWritable();

private:
    // Top directory of the isolated home. cleanup() empties just the two configuration
    // directories, so files put directly below this one outlive their test and need names of their
    // own.
    QString m_root;
};

// Must run before any configuration is opened, since from here on the configuration directories
// lie below m_root.
void tst_VelConfig::initTestCase()
{
    m_root = VelTest::isolateHome();
    // A value inherited from the calling environment would decide which update tool is found;
    // checkUpdate() sets its own.
    qunsetenv("VELCONF_UPDATE_PATH");
}

// Runs after failed tests too, so files left by one test can't leak into the cascade of the next.
void tst_VelConfig::cleanup()
{
    // Each test starts from empty configuration directories.
    QDir(VelTest::userConfigDir()).removeRecursively();
    // Both directories are made again at once, because tests such as notARegularFile() create
    // files in them with plain system calls that make no parent directories.
    QDir(VelTest::systemConfigDir()).removeRecursively();
    QDir().mkpath(VelTest::userConfigDir());
    QDir().mkpath(VelTest::systemConfigDir());
    // The name is shared by the whole process. A null name brings back the one derived from the
    // application, which setMainConfigName() expects to find when it starts.
    VelConfig::setMainConfigName(QString());
}

// A configuration without a name and without the cascade has no file behind it and lives in memory
// alone: entries can be written and read back, but not saved.
void tst_VelConfig::anonymous()
{
    VelConfig config(QString(), VelConfig::SimpleConfig);
    QVERIFY(config.name().isEmpty());
    QCOMPARE(config.openFlags(), VelConfig::OpenFlags(VelConfig::SimpleConfig));
    QCOMPARE(config.accessMode(), VelConfigBase::NoAccess);
    write(config, QStringLiteral("G"), "k", "v");
    QCOMPARE(read(config, QStringLiteral("G"), "k"), QStringLiteral("v"));
    QVERIFY(config.isDirty());
    // There is no file to write to, so the sync reports failure, and the check below confirms that
    // no file was made under some other name.
    QVERIFY(!config.sync());
    QVERIFY(QDir(VelTest::userConfigDir()).entryList(QDir::Files).isEmpty());
}

void tst_VelConfig::backendConstructorAndSubclass()
{
    // The key in the system file is a probe: a simple configuration must not see it, so reading it
    // has to give null.
    VelTest::writeFile(VelTest::systemConfigDir() + QStringLiteral("/ctorrc"), "[G]\nsys=1\n");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/ctorrc"), "[G]\nk=v\n");
    // The backend name is ignored; the configuration is a simple one.
    VelConfig config(QStringLiteral("ctorrc"), QStringLiteral("anything"));
    QCOMPARE(config.openFlags(), VelConfig::OpenFlags(VelConfig::SimpleConfig));
    QCOMPARE(read(config, QStringLiteral("G"), "k"), QStringLiteral("v"));
    QVERIFY(read(config, QStringLiteral("G"), "sys").isNull());

    // The same file through the subclass: it gives the same entry, and the added private member is
    // reachable beside it.
    DerivedConfig derived(QStringLiteral("ctorrc"));
    QCOMPARE(derived.name(), QStringLiteral("ctorrc"));
    QCOMPARE(derived.extra(), QStringLiteral("derived"));
    QCOMPARE(read(derived, QStringLiteral("G"), "k"), QStringLiteral("v"));
}

// The flags travel as int, a type the test table knows already, and are turned back into OpenFlags
// in the test. The name column also picks the branch of checks there.
void tst_VelConfig::emptyNameNames_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("seesGlobalAsGlobal");
    QTest::newRow("full") << int(VelConfig::FullConfig) << QStringLiteral("tst_velconfigrc") << true;
    QTest::newRow("no-globals") << int(VelConfig::NoGlobals) << QStringLiteral("tst_velconfigrc") << false;
    // Without the flag for the global files, but with the one that includes them, an empty name
    // means the global file itself. Its entries are then ordinary ones, hence false in the last
    // column.
    QTest::newRow("no-cascade-is-global-file") << int(VelConfig::NoCascade) << QStringLiteral("orvoglobals") << false;
}

// Opens an empty name with each set of flags and checks which file it stands for and whether the
// entries of the global file are marked as global.
void tst_VelConfig::emptyNameNames()
{
    QFETCH(int, flags);
    QFETCH(QString, name);
    QFETCH(bool, seesGlobalAsGlobal);
    // Each file has a key of its own, so a key that can be read tells which file was parsed.
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/orvoglobals"), "[G]\nglobalKey=g\n");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/tst_velconfigrc"), "[G]\nmainKey=m\n");

    // The application location is asked for on purpose: the global file has to override it with
    // the generic one, while the main configuration keeps it.
    VelConfig config(QString(), VelConfig::OpenFlags(flags), QStandardPaths::AppConfigLocation);
    QCOMPARE(config.name(), name);
    const VelConfigPrivate *d = dptr(config);
    if (name == QLatin1String("orvoglobals")) {
        // The global file itself: read once, as the configuration's own file.
        QCOMPARE(config.locationType(), QStandardPaths::GenericConfigLocation);
        // Set so that the file isn't parsed a second time as a global source, which would mark its
        // entries as global.
        QVERIFY(d->bSuppressGlobal);
        QCOMPARE(read(config, QStringLiteral("G"), "globalKey"), QStringLiteral("g"));
        QVERIFY(!d->entryMap.getEntryOption(QStringLiteral("G"), "globalKey", {}, EntryMap::EntryGlobal));
        QCOMPARE(d->backend->filePath(), VelTest::userConfigDir() + QStringLiteral("/orvoglobals"));
    } else {
        QCOMPARE(d->backend->filePath(),
                 QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') + name);
        // Both sides are negative: for "full" the value is "g", so isNull() is false and equals
        // !true; for "no-globals" it is null, so true equals !false.
        QCOMPARE(read(config, QStringLiteral("G"), "globalKey").isNull(), !seesGlobalAsGlobal);
        if (seesGlobalAsGlobal)
            QVERIFY(d->entryMap.getEntryOption(QStringLiteral("G"), "globalKey", {}, EntryMap::EntryGlobal));
    }
}

void tst_VelConfig::mainConfigNameFromArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // The first argument is for the helper; the pair after it is what the name is taken from.
    QTest::newRow("config-argument") << QStringList{QStringLiteral("mainname"), QStringLiteral("--config"),
                                                    QStringLiteral("other.cfg")}
                                     << QStringLiteral("other.cfg");
    // An option at the very end has no value to take, so the name falls back to the application
    // name plus "rc".
    QTest::newRow("config-without-value") << QStringList{QStringLiteral("mainname"), QStringLiteral("--config")}
                                          << QStringLiteral("velconfigwriter_helperrc");
    QTest::newRow("no-argument") << QStringList{QStringLiteral("mainname")}
                                 << QStringLiteral("velconfigwriter_helperrc");
}

// Needs a second process, because the name depends on the command line of the running program and
// this one has its own. The helper prints the name it arrived at.
void tst_VelConfig::mainConfigNameFromArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QProcess helper;
    helper.start(QStringLiteral(VELCONFIG_WRITER_HELPER), arguments);
    // False both when the helper can't be started and when it runs longer than 20 seconds, so a
    // hanging helper can't stall the run.
    QVERIFY(helper.waitForFinished(20000));
    QCOMPARE(helper.exitCode(), 0);
    // The trimming drops the line end after the printed name.
    QCOMPARE(QString::fromUtf8(helper.readAllStandardOutput()).trimmed(), expected);
}

void tst_VelConfig::setMainConfigName()
{
    // The default is the application name plus "rc". It is checked before the name is set, and
    // holds only because cleanup() resets it after each test.
    QCOMPARE(VelConfig::mainConfigName(), QStringLiteral("tst_velconfigrc"));
    VelConfig::setMainConfigName(QStringLiteral("mainrc"));
    QCOMPARE(VelConfig::mainConfigName(), QStringLiteral("mainrc"));
    // NoGlobals still cascades, which is what makes an empty name stand for the main
    // configuration.
    VelConfig cascaded(QString(), VelConfig::NoGlobals);
    QCOMPARE(cascaded.name(), QStringLiteral("mainrc"));
    // Without CascadeConfig an empty name is not the main configuration.
    VelConfig simple(QString(), VelConfig::SimpleConfig);
    QVERIFY(simple.name().isEmpty());
}

// Checks how a name turns into a path: relative ones below the user's directory, missing absolute
// ones unchanged, existing ones through their canonical path.
void tst_VelConfig::relativeAndAbsoluteNames()
{
    // The subdirectory doesn't exist; the name and the path are settled without it.
    VelConfig relative(QStringLiteral("sub/relrc"), VelConfig::SimpleConfig);
    QCOMPARE(relative.name(), QStringLiteral("sub/relrc"));
    QCOMPARE(dptr(relative)->backend->filePath(), VelTest::userConfigDir() + QStringLiteral("/sub/relrc"));

    // An absolute name of a missing file stays as given.
    const QString missing = m_root + QStringLiteral("/nowhere/deeper/absrc");
    VelConfig absent(missing, VelConfig::SimpleConfig);
    QCOMPARE(absent.name(), missing);
    // Neither the file nor its two parent directories exist. The nearest one that does is m_root,
    // which is writable, so the file counts as one that can be created.
    QCOMPARE(absent.accessMode(), VelConfigBase::ReadWrite);

    // An existing file is named by its canonical path.
    const QString real = m_root + QStringLiteral("/real/absrc");
    VelTest::writeFile(real, "[G]\nk=v\n");
    const QString link = m_root + QStringLiteral("/linkdir");
    // The link is to the directory and not to the file, so the whole path has to be resolved, not
    // just its last part.
    QVERIFY(QFile::link(m_root + QStringLiteral("/real"), link));
    VelConfig viaLink(link + QStringLiteral("/absrc"), VelConfig::SimpleConfig);
    // The canonical name equals this path only if m_root itself holds no symbolic links.
    QCOMPARE(viaLink.name(), real);
    QCOMPARE(read(viaLink, QStringLiteral("G"), "k"), QStringLiteral("v"));
    // Removes the link alone; the directory it points to stays.
    QFile::remove(link);
}

void tst_VelConfig::accessModes()
{
    // The deepest existing ancestor decides for a missing file: a regular
    // file there means the path can never be created.
    const QString blocker = m_root + QStringLiteral("/blockfile");
    VelTest::writeFile(blocker, "x");
    // For "blockfile/sub/rc" the search goes up past the missing "sub" and stops at "blockfile",
    // which exists but is no directory.
    VelConfig blocked(blocker + QStringLiteral("/sub/rc"), VelConfig::SimpleConfig);
    QCOMPARE(blocked.accessMode(), VelConfigBase::ReadOnly);
    // The argument false asks for the answer without a message to the user.
    QVERIFY(!blocked.isConfigWritable(false));

    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/existingrc"), "a=b\n");
    VelConfig existing(QStringLiteral("existingrc"), VelConfig::SimpleConfig);
    QCOMPARE(existing.accessMode(), VelConfigBase::ReadWrite);
}

// Puts something other than a file at the expected path and checks that the configuration opens
// empty and without access rather than failing or hanging.
void tst_VelConfig::notARegularFile()
{
    // A directory or a FIFO where the file should be is unreadable: never
    // opened, so the FIFO cannot block the program.
    QDir().mkpath(VelTest::userConfigDir() + QStringLiteral("/dirrc"));
    VelConfig directory(QStringLiteral("dirrc"), VelConfig::SimpleConfig);
    QCOMPARE(directory.accessMode(), VelConfigBase::NoAccess);

    const QByteArray fifo = QFile::encodeName(VelTest::userConfigDir() + QStringLiteral("/fiforc"));
    // Mode 0600 lets the owner read and write, so the missing access below comes from the kind of
    // file and not from its permissions.
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    VelConfig pipe(QStringLiteral("fiforc"), VelConfig::SimpleConfig);
    QCOMPARE(pipe.accessMode(), VelConfigBase::NoAccess);
    QVERIFY(dptr(pipe)->entryMap.isEmpty());
    QFile::remove(QFile::decodeName(fifo));
}

// Follows one value through the cascade, weakest source first: built-in resource, second system
// directory, first system directory, user's file. The key names say where the surviving value
// should come from.
void tst_VelConfig::cascadeOrder()
{
    // Two system directories (the first is the more specific) and the
    // built-in default ":/velconfig/cascaderc".
    const QString system1 = m_root + QStringLiteral("/sys1");
    const QString system2 = m_root + QStringLiteral("/sys2");
    // Kept for the end of the test, since the variable applies to the whole process and later
    // tests use the usual system directory.
    const QByteArray oldDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system1 + QLatin1Char(':') + system2));
    // "fromUser" is set at three levels: it is first system2, then system1, then user.
    // "fromSystem1" stops at system1, and "fromSystem" is set here and in no stronger file.
    VelTest::writeFile(system2 + QStringLiteral("/cascaderc"),
                       "[Cascade]\nfromSystem=system2\nfromSystem1=system2\nfromUser=system2\n");
    VelTest::writeFile(system1 + QStringLiteral("/cascaderc"), "[Cascade]\nfromSystem1=system1\nfromUser=system1\n");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/cascaderc"),
                       "[Cascade]\nfromUser=user\nuserOnly=user\n");

    VelConfig config(QStringLiteral("cascaderc"), VelConfig::NoGlobals);
    const QString g = QStringLiteral("Cascade");
    // None of the files written above has this key, so its value proves that the built-in resource
    // was read.
    QCOMPARE(read(config, g, "onlyResource"), QStringLiteral("resource"));
    QCOMPARE(read(config, g, "fromResource"), QStringLiteral("resource"));
    QCOMPARE(read(config, g, "fromSystem"), QStringLiteral("system2"));
    QCOMPARE(read(config, g, "fromSystem1"), QStringLiteral("system1"));
    QCOMPARE(read(config, g, "fromUser"), QStringLiteral("user"));
    // Everything but the user's own file also exists as default copy.
    QVERIFY(isDefaultCopy(config, g, "fromUser"));
    // The default copy keeps what the key held before the user's file was read: system1, the
    // strongest of the weaker sources, and not system2 or the resource.
    QCOMPARE(VelConfigPrivate::get(&config)->entryMap.getEntry(g, "fromUser", QString(), EntryMap::SearchDefaults),
             QStringLiteral("system1"));
    // No weaker source sets this key, so there is nothing it could fall back to.
    QVERIFY(!isDefaultCopy(config, g, "userOnly"));

    // Without the cascade only the user's file is read.
    VelConfig simple(QStringLiteral("cascaderc"), VelConfig::SimpleConfig);
    QVERIFY(read(simple, g, "onlyResource").isNull());
    QCOMPARE(read(simple, g, "fromSystem1"), QString());
    QCOMPARE(read(simple, g, "fromUser"), QStringLiteral("user"));

    qputenv("XDG_CONFIG_DIRS", oldDirs);
    QDir(system1).removeRecursively();
    QDir(system2).removeRecursively();
}

// Added sources rank below every file of the cascade. The keys overlap in pairs, so each
// comparison has one winner.
void tst_VelConfig::additionalSources()
{
    const QString extra1 = m_root + QStringLiteral("/extra1");
    const QString extra2 = m_root + QStringLiteral("/extra2");
    VelTest::writeFile(extra1, "[G]\na=extra1\nb=extra1\n");
    VelTest::writeFile(extra2, "[G]\nb=extra2\nc=extra2\n");
    VelTest::writeFile(VelTest::systemConfigDir() + QStringLiteral("/extrarc"), "[G]\nc=system\n");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/extrarc"), "[G]\nd=user\n");

    VelConfig config(QStringLiteral("extrarc"), VelConfig::NoGlobals);
    // The configuration is already parsed at this point, so the call has to bring in the new
    // sources itself; the reads below follow without a reparse.
    config.addConfigSources({extra1, extra2});
    QCOMPARE(config.additionalConfigSources(), (QStringList{extra1, extra2}));
    const QString g = QStringLiteral("G");
    QCOMPARE(read(config, g, "a"), QStringLiteral("extra1"));
    QCOMPARE(read(config, g, "b"), QStringLiteral("extra2")); // later added is stronger
    QCOMPARE(read(config, g, "c"), QStringLiteral("system")); // every cascade file beats them
    QCOMPARE(read(config, g, "d"), QStringLiteral("user"));

    VelConfig simple(QStringLiteral("extrarc"), VelConfig::SimpleConfig);
    simple.addConfigSources({extra1});
    // A simple configuration doesn't cascade, and added sources count as part of the cascade, so
    // the entry stays missing.
    QVERIFY(read(simple, g, "a").isNull());
}

// Four layers, weakest first: system.orvoglobals, the system's orvoglobals, the user's
// orvoglobals, then the configuration's own file. Each key checks one boundary between neighbours;
// "both", for one, goes from systemglobals to systemorvo.
void tst_VelConfig::globalFiles()
{
    VelTest::writeFile(VelTest::systemConfigDir() + QStringLiteral("/system.orvoglobals"),
                       "[G]\ns=systemglobals\nboth=systemglobals\n");
    VelTest::writeFile(VelTest::systemConfigDir() + QStringLiteral("/orvoglobals"),
                       "[G]\nboth=systemorvo\nsys=systemorvo\n");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/orvoglobals"), "[G]\nsys=user\nown=userglobal\n");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/globalsrc"), "[G]\nown=own\n");

    VelConfig config(QStringLiteral("globalsrc"));
    const QString g = QStringLiteral("G");
    QCOMPARE(read(config, g, "s"), QStringLiteral("systemglobals"));
    QCOMPARE(read(config, g, "both"), QStringLiteral("systemorvo"));
    QCOMPARE(read(config, g, "sys"), QStringLiteral("user"));
    QCOMPARE(read(config, g, "own"), QStringLiteral("own"));
    const EntryMap &map = dptr(config)->entryMap;
    QVERIFY(map.getEntryOption(g, "s", {}, EntryMap::EntryGlobal));
    // The value from the own file replaces the global one and loses the global mark with it,
    // though the key is also in the user's global file.
    QVERIFY(!map.getEntryOption(g, "own", {}, EntryMap::EntryGlobal));
    // The user's global file gives no default copies, the system ones do.
    QVERIFY(isDefaultCopy(config, g, "both"));
    // The current value is "user", from the user's global file, while the default stays at what
    // the system files gave.
    QCOMPARE(map.getEntry(g, "sys", QString(), EntryMap::SearchDefaults), QStringLiteral("systemorvo"));

    VelConfig withoutGlobals(QStringLiteral("globalsrc"), VelConfig::NoGlobals);
    QVERIFY(read(withoutGlobals, g, "s").isNull());
}

// A lock on a whole global file ends the reading of further global files, but it doesn't reach the
// configuration that includes them.
void tst_VelConfig::globalFileImmutableStopsGlobalCascade()
{
    VelTest::writeFile(VelTest::systemConfigDir() + QStringLiteral("/orvoglobals"), "[$i]\n[G]\nk=locked\n");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/orvoglobals"), "[G]\nk=user\nother=user\n");
    VelConfig config(QStringLiteral("lockedglobalsrc"));
    QCOMPARE(read(config, QStringLiteral("G"), "k"), QStringLiteral("locked"));
    // The key is in the user's global file alone, so null shows that the file was skipped
    // altogether and not just outvoted on "k".
    QVERIFY(read(config, QStringLiteral("G"), "other").isNull());
    QVERIFY(!config.isImmutable());
    // Writing and saving an entry of its own proves that the configuration is still open to
    // changes.
    write(config, QStringLiteral("Own"), "x", "y");
    QVERIFY(config.sync());
}

void tst_VelConfig::fileImmutableStopsCascade()
{
    // The [$i] line comes last here and first in the test above; it locks the whole file in either
    // place.
    VelTest::writeFile(VelTest::systemConfigDir() + QStringLiteral("/immrc"), "[G]\nk=system\n[$i]\n");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/immrc"), "[G]\nk=user\nu=user\n");
    VelConfig config(QStringLiteral("immrc"), VelConfig::NoGlobals);
    QVERIFY(config.isImmutable());
    QCOMPARE(read(config, QStringLiteral("G"), "k"), QStringLiteral("system"));
    // As this key has no rival in the system file, its absence shows that the user's file was not
    // read.
    QVERIFY(read(config, QStringLiteral("G"), "u").isNull());
    QVERIFY(!dptr(config)->canWriteEntry(QStringLiteral("G"), "k"));
    // The third argument asks about the default copy, which the lock doesn't cover.
    QVERIFY(dptr(config)->canWriteEntry(QStringLiteral("G"), "k", true));
    QVERIFY(config.isGroupImmutable(QStringLiteral("G")));
    // Fails because of the lock, and the user's file must come out byte for byte as it was, even
    // though its entries were never loaded.
    QVERIFY(!config.sync());
    QCOMPARE(VelTest::readFile(VelTest::userConfigDir() + QStringLiteral("/immrc")),
             QByteArray("[G]\nk=user\nu=user\n"));
}

// Locks on a smaller scale: a locked group refuses changed and new entries of later files, while a
// locked entry leaves its neighbours in the group open.
void tst_VelConfig::groupAndEntryImmutability()
{
    VelTest::writeFile(VelTest::systemConfigDir() + QStringLiteral("/lockrc"),
                       "[Locked][$i]\nk=system\n[Open]\ne[$i]=system\nf=system\n");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/lockrc"),
                       "[Locked]\nk=user\nnew=user\n[Open]\ne=user\nf=user\n");
    VelConfig config(QStringLiteral("lockrc"), VelConfig::NoGlobals);
    QVERIFY(!config.isImmutable());
    QVERIFY(config.isGroupImmutable(QStringLiteral("Locked")));
    QVERIFY(!config.isGroupImmutable(QStringLiteral("Open")));
    QCOMPARE(read(config, QStringLiteral("Locked"), "k"), QStringLiteral("system"));
    // The group lock also keeps out keys that the system file doesn't have.
    QVERIFY(read(config, QStringLiteral("Locked"), "new").isNull());
    QCOMPARE(read(config, QStringLiteral("Open"), "e"), QStringLiteral("system"));
    QCOMPARE(read(config, QStringLiteral("Open"), "f"), QStringLiteral("user"));
    // A locked entry refuses every write but that of its default copy.
    QVERIFY(!dptr(config)->canWriteEntry(QStringLiteral("Open"), "e"));
    QVERIFY(dptr(config)->canWriteEntry(QStringLiteral("Open"), "e", true));
    QVERIFY(dptr(config)->canWriteEntry(QStringLiteral("Open"), "f"));
    // An entry that doesn't exist yet can be written, since the group it would join is not locked.
    QVERIFY(dptr(config)->canWriteEntry(QStringLiteral("Open"), "absent"));

    // Both writes are dropped without an error. The checks below show it in two ways: the values
    // stay, and the configuration doesn't become dirty.
    write(config, QStringLiteral("Open"), "e", "changed");
    write(config, QStringLiteral("Locked"), "k", "changed");
    QCOMPARE(read(config, QStringLiteral("Open"), "e"), QStringLiteral("system"));
    QCOMPARE(read(config, QStringLiteral("Locked"), "k"), QStringLiteral("system"));
    QVERIFY(!config.isDirty());
}

void tst_VelConfig::localeAndSetLocale()
{
    // "Other[de_DE]" stands before the plain "Other", so the later plain line must not replace the
    // translated one.
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/localerc"),
                       "[G]\nName=plain\nName[de]=deutsch\nName[fr]=francais\nOther[de_DE]=land\nOther=plain\n");
    VelConfig config(QStringLiteral("localerc"), VelConfig::SimpleConfig);
    QVERIFY(!config.setLocale(config.locale()));
    // For de_DE, "Name" has no entry for the country and falls back to [de], while "Other" matches
    // in full.
    QVERIFY(config.setLocale(QStringLiteral("de_DE")));
    QCOMPARE(config.locale(), QStringLiteral("de_DE"));
    QCOMPARE(read(config, QStringLiteral("G"), "Name"), QStringLiteral("deutsch"));
    QCOMPARE(read(config, QStringLiteral("G"), "Other"), QStringLiteral("land"));
    QVERIFY(config.setLocale(QStringLiteral("fr_FR")));
    QCOMPARE(read(config, QStringLiteral("G"), "Name"), QStringLiteral("francais"));
    // There is no French "Other", so the plain value is used, and nothing remains of the German
    // one from the parse before.
    QCOMPARE(read(config, QStringLiteral("G"), "Other"), QStringLiteral("plain"));

    // The same locale again reads nothing: a change on disk stays unseen.
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/localerc"), "[G]\nName=changed\n");
    QVERIFY(!config.setLocale(QStringLiteral("fr_FR")));
    QCOMPARE(read(config, QStringLiteral("G"), "Name"), QStringLiteral("francais"));
}

void tst_VelConfig::reparseSeesOtherWriters()
{
    const QString path = VelTest::userConfigDir() + QStringLiteral("/reparserc");
    VelTest::writeFile(path, "[G]\nk=old\n");
    VelConfig config(QStringLiteral("reparserc"), VelConfig::SimpleConfig);
    // Changes the file behind the back of the open configuration, which keeps showing the loaded
    // value until it is told to reparse.
    VelTest::writeFile(path, "[G]\nk=new\n");
    QCOMPARE(read(config, QStringLiteral("G"), "k"), QStringLiteral("old"));
    config.reparseConfiguration();
    QCOMPARE(read(config, QStringLiteral("G"), "k"), QStringLiteral("new"));

    // Pending changes are written before the map is dropped.
    write(config, QStringLiteral("G"), "pending", "yes");
    config.reparseConfiguration();
    QCOMPARE(read(config, QStringLiteral("G"), "pending"), QStringLiteral("yes"));
    // Checks the file as well as the map: the entry survived because it was saved, not because it
    // stayed in memory.
    QVERIFY(VelTest::readFile(path).contains("pending=yes"));
}

// The parse of the global file is cached between configurations of the process, and each section
// changes the file in a way that size and modification time don't reveal. Each configuration
// opened afterwards must see the new content.
void tst_VelConfig::globalParseCacheNotStale()
{
    const QString globals = VelTest::userConfigDir() + QStringLiteral("/orvoglobals");
    const QByteArray path = QFile::encodeName(globals);
    // Access and modification time, one fixed moment in the past used for all versions. utime()
    // can't set the change time, so that one still moves.
    const struct utimbuf old = {1000000000, 1000000000};

    // In place, same size, the time set back: only the change time and a
    // recent-parse check can tell.
    VelTest::writeFile(globals, "[G]\nk=aaaa\n");
    QCOMPARE(::utime(path.constData(), &old), 0);
    {
        VelConfig first(QStringLiteral("cacherc"));
        QCOMPARE(read(first, QStringLiteral("G"), "k"), QStringLiteral("aaaa"));
        // With nothing changed in between, a second configuration has to give the same value,
        // whether parsed afresh or taken from the cache.
        VelConfig second(QStringLiteral("cacherc"));
        QCOMPARE(read(second, QStringLiteral("G"), "k"), QStringLiteral("aaaa"));
    }
    {
        // The inner scope closes the file, which flushes the buffered bytes. That must happen
        // before utime(), or the late write would set a new modification time.
        QFile file(globals);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // "[G]\n" takes four bytes and "k=" two, so offset 6 is the first byte of the value. Four
        // bytes over four keep the size the same.
        file.seek(6);
        file.write("bbbb");
    }
    QCOMPARE(::utime(path.constData(), &old), 0);
    VelConfig third(QStringLiteral("cacherc"));
    QCOMPARE(read(third, QStringLiteral("G"), "k"), QStringLiteral("bbbb"));

    // Replaced by a new file of the same size and time.
    const QString replacement = globals + QStringLiteral(".new");
    VelTest::writeFile(replacement, "[G]\nk=cccc\n");
    QCOMPARE(::utime(QFile::encodeName(replacement).constData(), &old), 0);
    // The rename puts a different file under the same path, so size, modification time and path
    // all match the version parsed before.
    QVERIFY(::rename(QFile::encodeName(replacement).constData(), path.constData()) == 0);
    VelConfig fourth(QStringLiteral("cacherc"));
    QCOMPARE(read(fourth, QStringLiteral("G"), "k"), QStringLiteral("cccc"));

    // Rewritten right after a parse, within the time granularity.
    VelTest::writeFile(globals, "[G]\nk=dddd\n");
    VelConfig fifth(QStringLiteral("cacherc"));
    QCOMPARE(read(fifth, QStringLiteral("G"), "k"), QStringLiteral("dddd"));
    {
        QFile file(globals);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(6);
        file.write("eeee");
    }
    VelConfig sixth(QStringLiteral("cacherc"));
    QCOMPARE(read(sixth, QStringLiteral("G"), "k"), QStringLiteral("eeee"));
}

// A group counts as present when it, or a group below it, holds an entry that isn't deleted.
void tst_VelConfig::groupQueries()
{
    // "a" has no entries of its own and exists through its subgroup; "ab" and "empty" have none at
    // all, and "gone" has just a deleted one. "$Version" has an entry but is kept out of the list,
    // as is the unnamed group of "top".
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/groupsrc"),
                       "top=level\n[a][b]\nk=v\n[ab]\n[$Version]\nupdate_info=x\n[empty]\n[gone]\nk[$d]\n");
    VelConfig config(QStringLiteral("groupsrc"), VelConfig::SimpleConfig);
    QCOMPARE(config.groupList(), QStringList{QStringLiteral("a")});
    QVERIFY(config.hasGroup(QStringLiteral("a")));
    QVERIFY(config.hasGroup(QStringLiteral("a") + sep + QStringLiteral("b")));
    // Guards against matching by plain prefix: "ab" starts with "a" but is not below it.
    QVERIFY(!config.hasGroup(QStringLiteral("ab")));
    QVERIFY(!config.hasGroup(QStringLiteral("gone")));
    QVERIFY(!config.isGroupImmutable(QStringLiteral("a")));
    // Subgroups are given by their own name, "b", without the parent and separator.
    QCOMPARE(dptr(config)->groupList(QStringLiteral("a")), QStringList{QStringLiteral("b")});
    QCOMPARE(dptr(config)->keyListImpl(QStringLiteral("a") + sep + QStringLiteral("b")),
             QStringList{QStringLiteral("k")});
}

void tst_VelConfig::deleteGroup()
{
    // "Name" exists in German alone, so a deletion that looked just for plain keys would miss it.
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/delrc"),
                       "[a][b]\nk=v\n[a]\nx=1\nName[de]=nur\n[keep]\nk=v\n");
    VelConfig config(QStringLiteral("delrc"), VelConfig::SimpleConfig);
    // Without a German locale the translated entry wouldn't be loaded as "Name", and the check
    // below would have nothing to delete.
    config.setLocale(QStringLiteral("de_DE"));
    QCOMPARE(read(config, QStringLiteral("a"), "Name"), QStringLiteral("nur"));
    config.deleteGroup(QStringLiteral("a"));
    QCOMPARE(config.groupList(), QStringList{QStringLiteral("keep")});
    QVERIFY(config.isDirty());
    // The markers stay; the entries, also one that existed only translated, are gone.
    const EntryMap &map = dptr(config)->entryMap;
    QVERIFY(map.findEntry(QStringLiteral("a")) != map.end());
    QVERIFY(map.findEntry(QString(QStringLiteral("a") + sep + QStringLiteral("b"))) != map.end());
    QVERIFY(read(config, QStringLiteral("a"), "Name").isNull());
    QVERIFY(config.sync());
    // The deletion takes the subgroup with it and leaves no empty group headers behind in the
    // file.
    QCOMPARE(VelTest::readFile(VelTest::userConfigDir() + QStringLiteral("/delrc")), QByteArray("[keep]\nk=v\n"));
    config.reparseConfiguration();
    // After a fresh parse the entry must still be missing, which shows that it was deleted on disk
    // and not just hidden in memory.
    QVERIFY(read(config, QStringLiteral("a"), "Name").isNull());
}

// Deleting a group passes over locked entries, so the group can outlive the call; in a locked file
// the call changes nothing.
void tst_VelConfig::deleteGroupImmutable()
{
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/delimmrc"), "[a]\nlocked[$i]=v\nfree=v\n");
    VelConfig config(QStringLiteral("delimmrc"), VelConfig::SimpleConfig);
    config.deleteGroup(QStringLiteral("a"));
    QCOMPARE(read(config, QStringLiteral("a"), "locked"), QStringLiteral("v"));
    QVERIFY(read(config, QStringLiteral("a"), "free").isNull());

    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/delimm2rc"), "[$i]\n[a]\nk=v\n");
    VelConfig immutable(QStringLiteral("delimm2rc"), VelConfig::SimpleConfig);
    QVERIFY(immutable.isImmutable());
    immutable.deleteGroup(QStringLiteral("a"));
    QCOMPARE(read(immutable, QStringLiteral("a"), "k"), QStringLiteral("v"));
    // Not being dirty shows that no entry was marked as deleted, not even one that a later sync
    // would have refused.
    QVERIFY(!immutable.isDirty());
}

// The exported map holds what a reader would see: translated, expanded, and without deleted
// entries.
void tst_VelConfig::entryMapExport()
{
    // Must be set before the export, because the [$e] entry takes its value from the environment:
    // "$STORECONFIG_TEST_VAR/p" becomes "expanded/p".
    qputenv("STORECONFIG_TEST_VAR", "expanded");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/maprc"),
                       "top=level\n[G]\nName=x\nName[de]=y\nPath[$e]=$STORECONFIG_TEST_VAR/p\nGone[$d]\n");
    VelConfig config(QStringLiteral("maprc"), VelConfig::SimpleConfig);
    config.setLocale(QStringLiteral("de_DE"));
    const QMap<QString, QString> map = config.entryMap(QStringLiteral("G"));
    QCOMPARE(map.value(QStringLiteral("Name")), QStringLiteral("y"));
    QCOMPARE(map.value(QStringLiteral("Path")), QStringLiteral("expanded/p"));
    QVERIFY(!map.contains(QStringLiteral("Gone")));
    // "Name" and its translation make one key and "Path" the other; the deleted "Gone" doesn't
    // count.
    QCOMPARE(map.size(), 2);
    // Without an argument the entries above the first group header are exported.
    QCOMPARE(config.entryMap().value(QStringLiteral("top")), QStringLiteral("level"));
    QVERIFY(config.entryMap(QStringLiteral("missing")).isEmpty());
}

// The copy takes in everything the source shows, including values from system files, because the
// target can't count on the same cascade.
void tst_VelConfig::copyTo()
{
    VelTest::writeFile(VelTest::systemConfigDir() + QStringLiteral("/copysrcrc"), "[G]\nsys=system\nchanged=system\n");
    VelTest::writeFile(VelTest::userConfigDir() + QStringLiteral("/copysrcrc"), "[G]\nchanged=user\nown=user\n");
    VelConfig source(QStringLiteral("copysrcrc"), VelConfig::NoGlobals);
    const QString target = m_root + QStringLiteral("/copies/copyrc");
    // copyTo() returns a plain pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<VelConfig> copy(source.copyTo(target));
    QVERIFY(copy);
    QVERIFY(!source.isDirty());
    QVERIFY(copy->isDirty());
    QCOMPARE(copy->name(), target);
    // Records with an empty key mark a group and carry no value, so they are left out. All others
    // must be dirty, or the sync below would not write them.
    for (const auto &record : dptr(*copy)->entryMap) {
        if (!record.first.key.isEmpty())
            QVERIFY(record.second.dirty);
    }
    QCOMPARE(read(*copy, QStringLiteral("G"), "changed"), QStringLiteral("user"));
    // The directory "copies" doesn't exist before this, so the sync has to create it along with
    // the file.
    QVERIFY(copy->sync());
    // The copy reads back what the source shows: the user's value, not the
    // system default of the same key.
    VelConfig readBack(target, VelConfig::SimpleConfig);
    QCOMPARE(read(readBack, QStringLiteral("G"), "changed"), QStringLiteral("user"));
    QCOMPARE(read(readBack, QStringLiteral("G"), "sys"), QStringLiteral("system"));
    QCOMPARE(read(readBack, QStringLiteral("G"), "own"), QStringLiteral("user"));
    // The system value "sys" is written out like the others, and the keys come in sorted order,
    // not in the order of the source files.
    QCOMPARE(VelTest::readFile(target), QByteArray("[G]\nchanged=user\nown=user\nsys=system\n"));
}

void tst_VelConfig::markAsClean()
{
    VelConfig config(QStringLiteral("cleanrc"), VelConfig::SimpleConfig);
    // The Notify flag is set so that the test can see markAsClean() take off that mark as well as
    // the dirty one.
    write(config, QStringLiteral("G"), "k", "v", VelConfigBase::Notify);
    QVERIFY(config.isDirty());
    config.markAsClean();
    QVERIFY(!config.isDirty());
    const EntryMap &map = dptr(config)->entryMap;
    QVERIFY(!map.getEntryOption(QStringLiteral("G"), "k", {}, EntryMap::EntryDirty));
    QVERIFY(!map.getEntryOption(QStringLiteral("G"), "k", {}, EntryMap::EntryNotify));
    QCOMPARE(read(config, QStringLiteral("G"), "k"), QStringLiteral("v"));
    // With nothing marked dirty the sync succeeds without writing, so the entry stays in memory
    // and no file is made.
    QVERIFY(config.sync());
    QVERIFY(!QFile::exists(VelTest::userConfigDir() + QStringLiteral("/cleanrc")));
}

// The update tool runs only if the pair of update file and id is not yet listed under update_info.
// Afterwards the configuration is reparsed to pick up what the tool changed.
void tst_VelConfig::checkUpdate()
{
    const QString argsFile = m_root + QStringLiteral("/update-args");
    const QString rc = VelTest::userConfigDir() + QStringLiteral("/updaterc");
    // The stand-in tool records its arguments and changes the file, so the
    // reparse after it shows.
    const QString script =
        writeRecorderScript(m_root + QStringLiteral("/bin/velconf_update"), argsFile,
                            QStringLiteral("printf '[G]\\nupdated=yes\\n' >> '") + rc + QLatin1Char('\''));
    // The variable names the tool directly and takes precedence over the installed path, so it has
    // to be set before the first checkUpdate().
    qputenv("VELCONF_UPDATE_PATH", QFile::encodeName(script));
    QCOMPARE(VelExternalPrograms::updateToolPath(), script);

    VelTest::writeFile(rc, "[$Version]\nupdate_info=other.upd:1,app.upd:done\n");
    VelConfig config(QStringLiteral("updaterc"), VelConfig::SimpleConfig);
    // "app.upd:done" is in the list, so the tool must not run, and its argument file must not
    // exist yet.
    config.checkUpdate(QStringLiteral("done"), QStringLiteral("app.upd"));
    QVERIFY(!QFile::exists(argsFile));

    // "app.upd" is listed, but with the id "done". The whole pair has to match, so "app.upd:new"
    // counts as missing and the tool is started.
    config.checkUpdate(QStringLiteral("new"), QStringLiteral("app.upd"));
    QCOMPARE(VelTest::readFile(argsFile), QByteArray("--check\napp.upd\n"));
    QCOMPARE(read(config, QStringLiteral("G"), "updated"), QStringLiteral("yes"));

    // A missing tool is skipped.
    qputenv("VELCONF_UPDATE_PATH", QFile::encodeName(m_root + QStringLiteral("/bin/missing")));
    // The id is again not listed, so the call gets as far as looking for the tool. Not finding it
    // leaves the entries as they were.
    config.checkUpdate(QStringLiteral("other"), QStringLiteral("app.upd"));
    QCOMPARE(read(config, QStringLiteral("G"), "updated"), QStringLiteral("yes"));
    qunsetenv("VELCONF_UPDATE_PATH");
    // With the variable gone the path falls back to the installed place; the test checks just its
    // end, as the part before depends on the installation.
    QVERIFY(VelExternalPrograms::updateToolPath().endsWith(QLatin1String("/lib/libexec/lumo6/velconf_update")));
}

// A configuration that can't be written reports so through an external dialog program, looked up
// in PATH, and only when the caller asks for a message.
void tst_VelConfig::isConfigWritable()
{
    const QString argsFile = m_root + QStringLiteral("/dialog-args");
    const QString bin = m_root + QStringLiteral("/dialogbin");
    writeRecorderScript(bin + QStringLiteral("/veldialog"), argsFile);
    const QByteArray oldPath = qgetenv("PATH");

    const QString blocker = m_root + QStringLiteral("/notadir");
    VelTest::writeFile(blocker, "x");
    // A file name with shell characters reaches the program unchanged.
    const QString path = blocker + QStringLiteral("/$(touch pwned);rc");
    VelConfig config(path, VelConfig::SimpleConfig);

    qputenv("PATH", QFile::encodeName(m_root + QStringLiteral("/nothing-here")));
    // No dialog program can be found, so the message is dropped, but the answer is still false.
    QVERIFY(!config.isConfigWritable(true));
    QVERIFY(!QFile::exists(argsFile));
    QCOMPARE(config.accessMode(), VelConfigBase::ReadOnly);

    // The directory of the recorder comes first, so it is found ahead of a dialog program that may
    // be installed.
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    QVERIFY(!config.isConfigWritable(false));
    QVERIFY(!QFile::exists(argsFile));
    // The argument file is read right after this, so the call must not return before the program
    // has finished.
    QVERIFY(!config.isConfigWritable(true));
    // One line for each argument, except that the message contains a line break of its own and
    // takes two. It is a single argument after "--msgbox".
    const QByteArray expected = "--title\n" + QCoreApplication::applicationName().toUtf8() + "\n--msgbox\n"
        + "Configuration file \"" + path.toUtf8() + "\" not writable.\n"
        + "Please contact your system administrator.\n";
    QCOMPARE(VelTest::readFile(argsFile), expected);
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    qputenv("PATH", oldPath);

    VelConfig writable(QStringLiteral("writablerc"), VelConfig::SimpleConfig);
    // The file doesn't exist yet but can be created, which counts as writable, so no message is
    // due even though one is allowed.
    QVERIFY(writable.isConfigWritable(true));
    QCOMPARE(writable.accessMode(), VelConfigBase::ReadWrite);
}

// The test class with Q_OBJECT is defined in a source file and not in a header, so its generated
// moc code has to be included here, after the class.
VELTEST_ISOLATED_MAIN(tst_VelConfig)
#include "tst_velconfig.moc"
