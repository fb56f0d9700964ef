// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velemailsettings.h>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>

namespace {
// Names the one file that both sides of these tests meet in: cases seed or inspect it through this
// path, while VelEMailSettings opens it on its own. If the two names differed, init() would clear
// the wrong file and the checks would read nothing.
QString emailFile()
{
    return VelTest::userConfigFile(QStringLiteral("emaildefaults"));
}

// Translates the default profile's name as a German catalogue would.
class DefaultNameTranslator : public QTranslator
{
public:
    // Matches context and source text exactly and ignores the disambiguation and plural arguments,
    // so "Default" from another context stays untranslated.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "VelEMailSettings") == 0 && qstrcmp(sourceText, "Default") == 0)
            return QStringLiteral("Standard");
        // A null string means "no translation here" to Qt, which then tries the other translators
        // and finally uses the source text.
        return QString();
    }
    // A QTranslator with no catalogue loaded reports itself as empty, and installTranslator()
    // returns false for an empty one. The answers here come from code, so it must claim to have
    // content.
    bool isEmpty() const override { return false; }
};
} // namespace

// Checks VelEMailSettings from two sides: through its own getters, and through a separate
// VelConfig or the raw bytes of the file. Where a VelConfig is opened while the settings object
// still lives, it shows what was synced at once; where the inner scope has closed first, it also
// shows what was written on destruction. Each case starts without a file and seeds its own if it
// needs one.
class tst_VelEMailSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void noFileCreatesDefault();
    void profilesWithoutDefaultsGroup();
    void storedDefaultProfile();
    void storedDefaultWithoutGroupIsReset();
    void translatedDefaultName();
    void roundTrip_data();
    void roundTrip();
    void terminalClientNeedsExactTrue_data();
    void terminalClientNeedsExactTrue();
    void unknownSetting();
    void setProfileTwiceAddsOnce();
    void setDefaultWritesAtOnce();
    void mailClientUnderHomeIsStoredAsPath();
    void handlesDoNotShareUnsyncedWrites();
};

void tst_VelEMailSettings::init()
{
    // QtTest calls this before each test function and each data row. The result is ignored because
    // the file may not exist yet.
    QFile::remove(emailFile());
}

void tst_VelEMailSettings::noFileCreatesDefault()
{
    {
        // The inner scope ends this object's life before the file is opened again below, which
        // separates writes made at once from those left for later.
        VelEMailSettings settings;
        QCOMPARE(settings.defaultProfileName(), QStringLiteral("Default"));
        QCOMPARE(settings.profiles(), QStringList{QStringLiteral("Default")});
        // The default was written and synced at once; the new profile group
        // follows at the next sync.
        VelConfig file(emailFile(), VelConfig::SimpleConfig);
        QCOMPARE(file.group(QStringLiteral("Defaults")).readEntry("Profile", QString()), QStringLiteral("Default"));
        // The group exists only in memory so far. If this failed, the profile would have been
        // synced earlier than expected, and the check after the scope would no longer prove
        // anything about the later write.
        QVERIFY(!file.hasGroup(QStringLiteral("PROFILE_Default")));
    }
    // A new handle is needed here, since the one in the scope read the file before the profile
    // group was written.
    VelConfig file(emailFile(), VelConfig::SimpleConfig);
    QVERIFY(file.hasGroup(QStringLiteral("PROFILE_Default")));
    const VelConfigGroup profile = file.group(QStringLiteral("PROFILE_Default"));
    // The key must be present but empty. Reading it with the fallback "absent" tells the two cases
    // apart: a missing key would give "absent", a stored empty value gives an empty string.
    QVERIFY(profile.hasKey("ServerType"));
    QCOMPARE(profile.readEntry("ServerType", QStringLiteral("absent")), QString());
}

void tst_VelEMailSettings::profilesWithoutDefaultsGroup()
{
    // Two profiles but no [Defaults] group, so no default name is stored.
    QVERIFY(VelTest::writeFile(emailFile(), "[PROFILE_Work]\nFullName=Worker\n\n[PROFILE_Home]\nFullName=Homer\n"));
    VelEMailSettings settings;
    // The stored name falls back to the translated "Default", which has no
    // group: it becomes the default (not the first profile) and is created.
    QCOMPARE(settings.defaultProfileName(), QStringLiteral("Default"));
    QStringList profiles = settings.profiles();
    // Two groups from the file plus the created one. The created profile comes last; the list is
    // sorted before the full comparison so that the test does not depend on the order of the two
    // that were read.
    QCOMPARE(profiles.size(), 3);
    QCOMPARE(profiles.last(), QStringLiteral("Default"));
    profiles.sort();
    QCOMPARE(profiles, (QStringList{QStringLiteral("Default"), QStringLiteral("Home"), QStringLiteral("Work")}));
    // The new default is also the current profile, so the name is empty rather than "Worker" or
    // "Homer".
    QCOMPARE(settings.getSetting(VelEMailSettings::FullName), QString());
}

void tst_VelEMailSettings::storedDefaultProfile()
{
    QVERIFY(VelTest::writeFile(emailFile(),
                               "[Defaults]\nProfile=Home\n\n"
                               "[PROFILE_Home]\nFullName=Homer\nEmailAddress=homer@example.org\n\n"
                               "[PROFILE_Work]\nFullName=Worker\n"));
    VelEMailSettings settings;
    QCOMPARE(settings.defaultProfileName(), QStringLiteral("Home"));
    QCOMPARE(settings.getSetting(VelEMailSettings::FullName), QStringLiteral("Homer"));
    QCOMPARE(settings.getSetting(VelEMailSettings::EmailAddress), QStringLiteral("homer@example.org"));
    // Switching the current profile changes what getSetting() reads, but not the default: FullName
    // goes from "Homer" to "Worker" while defaultProfileName() stays "Home".
    settings.setProfile(QStringLiteral("Work"));
    QCOMPARE(settings.getSetting(VelEMailSettings::FullName), QStringLiteral("Worker"));
    QCOMPARE(settings.defaultProfileName(), QStringLiteral("Home"));
    // The stored default has its group, so no extra "Default" profile is added to the two in the
    // file.
    QCOMPARE(settings.profiles().size(), 2);
}

void tst_VelEMailSettings::storedDefaultWithoutGroupIsReset()
{
    // The stored default names a profile with no [PROFILE_Gone] group.
    QVERIFY(VelTest::writeFile(emailFile(), "[Defaults]\nProfile=Gone\n\n[PROFILE_Work]\nFullName=Worker\n"));
    VelEMailSettings settings;
    QCOMPARE(settings.defaultProfileName(), QStringLiteral("Default"));
    // Opened while the settings object is alive, so the corrected name must already have replaced
    // "Gone" in the file.
    VelConfig file(emailFile(), VelConfig::SimpleConfig);
    QCOMPARE(file.group(QStringLiteral("Defaults")).readEntry("Profile", QString()), QStringLiteral("Default"));
}

void tst_VelEMailSettings::translatedDefaultName()
{
    DefaultNameTranslator translator;
    // Must come before the settings object is constructed, because the default name is chosen
    // while the file has none.
    QCoreApplication::installTranslator(&translator);
    {
        VelEMailSettings settings;
        QCOMPARE(settings.defaultProfileName(), QStringLiteral("Standard"));
        QCOMPARE(settings.profiles(), QStringList{QStringLiteral("Standard")});
    }
    // Translators apply to the whole process. If a comparison above returns early, the
    // translator's destructor removes it instead.
    QCoreApplication::removeTranslator(&translator);
    VelConfig file(emailFile(), VelConfig::SimpleConfig);
    // The translated name is what gets stored, so the language in use when the profile is created
    // decides its group name.
    QVERIFY(file.hasGroup(QStringLiteral("PROFILE_Standard")));
}

void tst_VelEMailSettings::roundTrip_data()
{
    // The enum value travels as an int, which QtTest can store in a column without registering a
    // metatype.
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // The values include spaces, non-ASCII letters and a comma, which must all come back
    // unchanged.
    QTest::newRow("email-client") << int(VelEMailSettings::EmailClient) << "EmailClient"
                                  << "/usr/bin/mailer -compose"
                                  << "/usr/bin/mailer -compose";
    QTest::newRow("terminal-client") << int(VelEMailSettings::TerminalClient) << "TerminalClient"
                                     << "true"
                                     << "true";
    QTest::newRow("full-name") << int(VelEMailSettings::FullName) << "FullName" << QString::fromUtf8("Jürgen Müller")
                               << QString::fromUtf8("Jürgen Müller");
    QTest::newRow("address") << int(VelEMailSettings::EmailAddress) << "EmailAddress"
                             << "j@example.org"
                             << "j@example.org";
    QTest::newRow("reply-to") << int(VelEMailSettings::ReplyAddr) << "ReplyAddr"
                              << "reply@example.org"
                              << "reply@example.org";
    QTest::newRow("organization") << int(VelEMailSettings::Organization) << "Organization"
                                  << "Example, Inc."
                                  << "Example, Inc.";
}

void tst_VelEMailSettings::roundTrip()
{
    QFETCH(int, setting);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    {
        VelEMailSettings settings;
        // "Work" does not exist yet, so this creates it; the value then goes to a profile that is
        // not the default.
        settings.setProfile(QStringLiteral("Work"));
        settings.setSetting(VelEMailSettings::Setting(setting), value);
        // setSetting syncs: the value is in the file while the handle lives.
        VelConfig file(emailFile(), VelConfig::SimpleConfig);
        QVERIFY(file.group(QStringLiteral("PROFILE_Work")).hasKey(key));
    }
    // A second object has to read everything from the file, so the comparison cannot be met from
    // the first one's memory.
    VelEMailSettings settings;
    QVERIFY(settings.profiles().contains(QStringLiteral("Work")));
    QCOMPARE(settings.defaultProfileName(), QStringLiteral("Default"));
    settings.setProfile(QStringLiteral("Work"));
    QCOMPARE(settings.getSetting(VelEMailSettings::Setting(setting)), expected);
    // The other profile must not have received the value. TerminalClient reads as "false" when
    // nothing is stored, the other settings as an empty string.
    settings.setProfile(QStringLiteral("Default"));
    QCOMPARE(settings.getSetting(VelEMailSettings::Setting(setting)),
             setting == VelEMailSettings::TerminalClient ? QStringLiteral("false") : QString());
}

void tst_VelEMailSettings::terminalClientNeedsExactTrue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("true") << "true"
                          << "true";
    // Only the exact lower-case "true" counts: "TRUE" and "1" are both read back as "false".
    QTest::newRow("upper-case") << "TRUE"
                                << "false";
    QTest::newRow("one") << "1"
                         << "false";
    QTest::newRow("false") << "false"
                           << "false";
}

void tst_VelEMailSettings::terminalClientNeedsExactTrue()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    VelEMailSettings settings;
    settings.setProfile(QStringLiteral("Fresh"));
    // Checks the starting value first, so that a later "false" is known to be the result for the
    // given text and a later "true" to come from the write.
    QCOMPARE(settings.getSetting(VelEMailSettings::TerminalClient), QStringLiteral("false"));
    settings.setSetting(VelEMailSettings::TerminalClient, value);
    QCOMPARE(settings.getSetting(VelEMailSettings::TerminalClient), expected);
}

void tst_VelEMailSettings::unknownSetting()
{
    {
        VelEMailSettings settings;
        settings.setProfile(QStringLiteral("Odd"));
        // No setting has the number 17, so the value is dropped, yet the call still syncs.
        settings.setSetting(VelEMailSettings::Setting(17), QStringLiteral("ignored"));
        QCOMPARE(settings.getSetting(VelEMailSettings::Setting(17)), QString());
        QCOMPARE(settings.getSetting(VelEMailSettings::Setting(-1)), QString());
        // The sync still happened: the new profile group is in the file.
        VelConfig file(emailFile(), VelConfig::SimpleConfig);
        QVERIFY(file.hasGroup(QStringLiteral("PROFILE_Odd")));
        // ServerType is the key given to a new profile, so a list with just this entry shows that
        // no key was made for the unknown setting.
        QCOMPARE(file.group(QStringLiteral("PROFILE_Odd")).keyList(), QStringList{QStringLiteral("ServerType")});
    }
    // Searches the raw bytes after the object is gone, which also covers anything written on
    // destruction and any group or key name.
    QVERIFY(!VelTest::readFile(emailFile()).contains("ignored"));
}

void tst_VelEMailSettings::setProfileTwiceAddsOnce()
{
    VelEMailSettings settings;
    settings.setProfile(QStringLiteral("New"));
    settings.setProfile(QStringLiteral("New"));
    // "Default" comes first because construction created it; "New" is appended once, and the
    // second call finds it already there.
    QCOMPARE(settings.profiles(), (QStringList{QStringLiteral("Default"), QStringLiteral("New")}));
}

void tst_VelEMailSettings::setDefaultWritesAtOnce()
{
    VelEMailSettings settings;
    settings.setProfile(QStringLiteral("Work"));
    settings.setDefault(QStringLiteral("Work"));
    QCOMPARE(settings.defaultProfileName(), QStringLiteral("Work"));
    // The settings object is still alive, so both the default name and the group of the new
    // profile must have been synced by setDefault().
    VelConfig file(emailFile(), VelConfig::SimpleConfig);
    QCOMPARE(file.group(QStringLiteral("Defaults")).readEntry("Profile", QString()), QStringLiteral("Work"));
    QVERIFY(file.hasGroup(QStringLiteral("PROFILE_Work")));

    VelEMailSettings again;
    QCOMPARE(again.defaultProfileName(), QStringLiteral("Work"));
}

void tst_VelEMailSettings::mailClientUnderHomeIsStoredAsPath()
{
    const QString client = QDir::homePath() + QStringLiteral("/bin/mailer");
    {
        VelEMailSettings settings;
        // No profile was selected, so the value goes to the default one.
        settings.setSetting(VelEMailSettings::EmailClient, client);
        QCOMPARE(settings.getSetting(VelEMailSettings::EmailClient), client);
    }
    const QByteArray contents = VelTest::readFile(emailFile());
    // The home directory is replaced by $HOME and the key is marked [$e] for expansion. With a
    // home of /tmp/h, /tmp/h/bin/mailer is stored as $HOME/bin/mailer.
    QVERIFY2(contents.contains("EmailClient[$e]=$HOME/bin/mailer"), contents.constData());
    VelEMailSettings settings;
    // Reading expands $HOME again, so callers see the full path they stored.
    QCOMPARE(settings.getSetting(VelEMailSettings::EmailClient), client);
}

void tst_VelEMailSettings::handlesDoNotShareUnsyncedWrites()
{
    VelEMailSettings first;
    // Both objects are built before the change. A profile added by setProfile() stays in the
    // memory of the first until a sync, so the second must not list it.
    VelEMailSettings second;
    first.setProfile(QStringLiteral("OnlyFirst"));
    QVERIFY(first.profiles().contains(QStringLiteral("OnlyFirst")));
    QVERIFY(!second.profiles().contains(QStringLiteral("OnlyFirst")));
}

VELTEST_ISOLATED_MAIN(tst_VelEMailSettings)
#include "tst_velemailsettings.moc"
