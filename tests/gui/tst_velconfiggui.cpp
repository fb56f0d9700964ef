// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The session configuration and the library's translation catalogue.

#include <veltestutil.h>

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velconfiggui.h>
#include <velconfigguitranslations_p.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>

// Checks the session configuration and the translation catalogues inside a running GUI
// application. The session tests share one global configuration, and Qt Test runs the slots in
// declaration order, so the test for "no session yet" has to stay ahead of the first
// setSessionConfig(). The catalogue tests judge the library by the translators that are children
// of the application object and by the text they give. Behaviour at process exit and loading after
// start-up are tested through helper processes. main() prepares locale and data paths before the
// application object exists, because the catalogue is chosen when that object is made.
class tst_VelConfigGui : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void noSessionConfig();
    void setSessionConfig();
    void replacedSessionConfigIsWritten();
    void sessionIdStaysInSessionDirectory();
    void sessionConfigWrittenAtExit();
    void catalogueInstalled();
    void languageChangeWithSameLocale();
    void reloadReplacesTranslators();
    void lookupOrder_data();
    void loadedLaterFromAnotherThread();
    void lookupOrder();

private:
    static QString sessionFile(const QString &name);
    static QList<QTranslator *> translators();
};

QString tst_VelConfigGui::sessionFile(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/session/") + name;
}

QList<QTranslator *> tst_VelConfigGui::translators()
{
    // Looks at direct children only, so a translator owned by some other object is not counted.
    return qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly);
}

void tst_VelConfigGui::initTestCase()
{
    // The application name becomes the first part of the session file name: "app" with "a" and "b"
    // gives "app_a_b".
    QCoreApplication::setApplicationName(QStringLiteral("app"));
    // The catalogue tests expect German text, so a machine that does not provide the locale set in
    // main() fails here with a clear cause.
    QCOMPARE(QLocale::system().name(), QStringLiteral("de_DE"));
}

void tst_VelConfigGui::noSessionConfig()
{
    QVERIFY(!qApp->isSessionRestored());
    QVERIFY(!VelConfigGui::sessionConfig());
    // Asked after sessionConfig(), which shows that a mere request does not create a
    // configuration.
    QVERIFY(!VelConfigGui::hasSessionConfig());
}

void tst_VelConfigGui::setSessionConfig()
{
    // Identifier and key are joined with underscores after the application name, hence the file
    // "app_a_b" checked below.
    VelConfigGui::setSessionConfig(QStringLiteral("a"), QStringLiteral("b"));
    QVERIFY(VelConfigGui::hasSessionConfig());
    VelConfig *config = VelConfigGui::sessionConfig();
    QVERIFY(config);
    QCOMPARE(config->openFlags(), VelConfig::SimpleConfig);
    QCOMPARE(config->locationType(), QStandardPaths::GenericConfigLocation);

    VelConfigGroup group(config, QStringLiteral("Window"));
    group.writeEntry("Geometry", QStringLiteral("1,2,3,4"));
    QVERIFY(config->sync());
    QCOMPARE(VelTest::readFile(sessionFile(QStringLiteral("app_a_b"))), QByteArray("[Window]\nGeometry=1,2,3,4\n"));
    // A repeated request has to give the same object, so the handle created above still refers to
    // the current configuration.
    QCOMPARE(VelConfigGui::sessionConfig(), config);
}

void tst_VelConfigGui::replacedSessionConfigIsWritten()
{
    VelConfigGui::setSessionConfig(QStringLiteral("first"), QStringLiteral("1"));
    // The entry is left unsynced on purpose, so it exists in memory only when the next call
    // replaces the configuration.
    VelConfigGroup(VelConfigGui::sessionConfig(), QStringLiteral("S")).writeEntry("Pending", QStringLiteral("yes"));
    VelConfigGui::setSessionConfig(QStringLiteral("second"), QStringLiteral("2"));
    // Read straight after the replacement: the old configuration must have been written by then,
    // not at some later point.
    QCOMPARE(VelTest::readFile(sessionFile(QStringLiteral("app_first_1"))), QByteArray("[S]\nPending=yes\n"));

    // A fresh object looks at the second session and must find no groups, so the pending entry
    // went to the first file and was not carried over.
    VelConfig reread(QStringLiteral("session/app_second_2"), VelConfig::SimpleConfig,
                     QStandardPaths::GenericConfigLocation);
    QVERIFY(reread.groupList().isEmpty());
}

void tst_VelConfigGui::sessionIdStaysInSessionDirectory()
{
    // Both parts contain slashes, which would otherwise act as directory separators in the file
    // name.
    VelConfigGui::setSessionConfig(QStringLiteral("../../escape"), QStringLiteral("k/x"));
    VelConfigGroup(VelConfigGui::sessionConfig(), QStringLiteral("S")).writeEntry("Key", QStringLiteral("v"));
    QVERIFY(VelConfigGui::sessionConfig()->sync());
    // Each slash is stored as %2F, so "../../escape" becomes "..%2F..%2Fescape" and the whole
    // stays one file name inside the session directory.
    QVERIFY(QFile::exists(sessionFile(QStringLiteral("app_..%2F..%2Fescape_k%2Fx"))));
    QVERIFY(!QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QLatin1String("/../escape_k")));
}

void tst_VelConfigGui::sessionConfigWrittenAtExit()
{
    QProcess helper;
    // A second process is needed because the write under test happens as the process ends. The
    // arguments are the session identifier, the key and the value to store.
    helper.start(QStringLiteral(VELCONFIGGUI_HELPER),
                 {QStringLiteral("id"), QStringLiteral("key"), QStringLiteral("kept")});
    QVERIFY(helper.waitForFinished(20000));
    // Checked before the exit code, which has a meaning only after a normal exit.
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    QCOMPARE(VelTest::readFile(sessionFile(QStringLiteral("helperapp_id_key"))), QByteArray("[Session]\nValue=kept\n"));
}

void tst_VelConfigGui::catalogueInstalled()
{
    // Installed by the library when the application object was made.
    QCOMPARE(QCoreApplication::translate("VelEMailSettings", "Default"), QStringLiteral("Standard"));
    QCOMPARE(QCoreApplication::translate("VelConfig", "Please contact your system administrator."),
             QStringLiteral("Bitte wenden Sie sich an Ihren Systemverwalter."));
    // The placeholder is part of the text that is looked up, so the path is filled in after
    // translation and not before.
    QCOMPARE(QCoreApplication::translate("VelConfigIniBackend", "Configuration file \"%1\" not writable.\n")
                 .arg(QStringLiteral("/x")),
             QStringLiteral("Die Einstellungsdatei „/x“ ist nicht schreibbar.\n"));
    // One translator, although several contexts were looked up: they come from the same catalogue.
    QCOMPARE(translators().size(), 1);
}

void tst_VelConfigGui::languageChangeWithSameLocale()
{
    const QList<QTranslator *> before = translators();
    QVERIFY(!before.isEmpty());
    QEvent event(QEvent::LanguageChange);
    // Sent directly, so it has been handled by the time the call returns. The locale is still the
    // same, and the comparison of pointers shows that the translators were kept and not rebuilt.
    QCoreApplication::sendEvent(qApp, &event);
    QCOMPARE(translators(), before);
}

void tst_VelConfigGui::reloadReplacesTranslators()
{
    // A QPointer turns null when its object is deleted, which tells a deleted translator from one
    // that was merely uninstalled.
    const QPointer<QTranslator> first = translators().value(0);
    QVERIFY(first);
    // Several rounds make leftovers visible: if old translators stayed, one plus three reloads
    // would leave four.
    for (int i = 0; i < 3; ++i)
        VelConfigGuiPrivate::loadCatalogues();
    QVERIFY(!first);
    QCOMPARE(translators().size(), 1);
    QCOMPARE(QCoreApplication::translate("VelEMailSettings", "Default"), QStringLiteral("Standard"));
}

// The marker catalogue translates the test string to "Marker" and the German one to "Standard", so
// the text tells which file won. The count tells how many catalogues were loaded on the way.
void tst_VelConfigGui::lookupOrder_data()
{
    QTest::addColumn<QStringList>("markerLanguages");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("translatorCount");

    // The German catalogue of the build tree is found for "de" in every row.
    QTest::newRow("language-only") << QStringList() << QStringLiteral("Standard") << 1;
    // The more specific "de_DE" wins over "de", and the count of 1 shows that the search for the
    // locale stops at the first hit.
    QTest::newRow("territory-first") << QStringList{QStringLiteral("de_DE")} << QStringLiteral("Marker") << 1;
    QTest::newRow("dash-form-second") << QStringList{QStringLiteral("de-DE")} << QStringLiteral("Marker") << 1;
    // With both spellings present there is still a single translator, so the second form is not
    // loaded in addition.
    QTest::newRow("territory-before-dash")
        << QStringList{QStringLiteral("de_DE"), QStringLiteral("de-DE")} << QStringLiteral("Marker") << 1;
    // "en" is always loaded too, below the locale's catalogue.
    QTest::newRow("english-below-locale") << QStringList{QStringLiteral("en")} << QStringLiteral("Standard") << 2;
    QTest::newRow("other-language-ignored") << QStringList{QStringLiteral("fr")} << QStringLiteral("Standard") << 1;
}

void tst_VelConfigGui::lookupOrder()
{
    QFETCH(QStringList, markerLanguages);
    QFETCH(QString, translation);
    QFETCH(int, translatorCount);

    const QString localeDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String("/locale");
    // Clears what an earlier row may have left if it stopped at a failed check. QFile::copy() does
    // not overwrite, so an old marker would also make the copy below fail.
    QDir(localeDir).removeRecursively();
    for (const QString &language : markerLanguages) {
        const QString dir = localeDir + QLatin1Char('/') + language + QLatin1String("/LC_MESSAGES");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(QFile::copy(QStringLiteral(VELCONFIGGUI_MARKER_QM), dir + QLatin1String("/velconfig6_qt.qm")));
    }

    // The application already loaded its catalogues at start-up, so the files just placed take
    // effect only after this reload.
    VelConfigGuiPrivate::loadCatalogues();
    QCOMPARE(QCoreApplication::translate("VelEMailSettings", "Default"), translation);
    QCOMPARE(translators().size(), translatorCount);

    // Puts the plain German state back, since the files and translators are shared with whatever
    // runs next.
    QDir(localeDir).removeRecursively();
    VelConfigGuiPrivate::loadCatalogues();
    QCOMPARE(QCoreApplication::translate("VelEMailSettings", "Default"), QStringLiteral("Standard"));
}

void tst_VelConfigGui::loadedLaterFromAnotherThread()
{
    QProcess helper;
    // Merging the channels puts error output into the same buffer, so a failure of the helper is
    // shown with everything it printed.
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QStringLiteral(VELCONFIGGUI_LATELOAD_HELPER), QStringList());
    QVERIFY(helper.waitForFinished(20000));
    const QByteArray output = helper.readAll();
    QVERIFY2(helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0, output.constData());
}

int main(int argc, char *argv[])
{
    VelTest::isolateHome();
    // The catalogues of the build tree, and a German system locale.
    qputenv("XDG_DATA_DIRS", VELCONFIG_BINARY_DIR "/share");
    // LC_ALL takes precedence over the other locale variables, so a setting inherited from the
    // caller cannot change the language.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    qputenv("LANGUAGE", "de");
    // Lets the application start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The environment has to be complete before this line: the library installs its catalogue
    // while the application object is made.
    QGuiApplication app(argc, argv);
    tst_VelConfigGui tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_velconfiggui.moc"
