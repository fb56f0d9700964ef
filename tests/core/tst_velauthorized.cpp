// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"

#include <velauthorized.h>
#include <velconfig.h>
#include <velconfiggroup.h>
#include <velkiosk.h>
#include <velsharedconfig.h>

#include <QCoreApplication>
#include <QDir>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <memory>

// Lockdown decides once per process whether action restrictions apply, so
// the cases that need another start run this program again with
// "--scenario <name>"; it then prints one "query=result" line per query.

namespace {
// Shared by both ends: otherProcess() passes it to the child and main() looks for it. If the two
// texts differed, the child would fall through to QTest::qExec() instead of running its scenario.
const char scenarioArgument[] = "--scenario";

// Takes a bare file name such as "orvoglobals" and leaves it to userConfigFile() to place it in
// the user's configuration, so the scenarios need no paths of their own.
void writeUserFile(const QString &name, const QByteArray &contents)
{
    VelTest::writeFile(VelTest::userConfigFile(name), contents);
}

// Body of the child process: prepares the files and flags for one scenario, asks its queries in a
// fixed order and prints the answers. Nothing is judged here; otherProcess() compares the printed
// lines, order included, with the expected ones. Returns 0 after printing and 2 for an unknown
// name.
int runScenario(const QString &name)
{
    QStringList lines;
    // Only collects the line. Output is written once at the end, so a scenario name that is not
    // known leaves standard output empty.
    const auto report = [&lines](const char *query, bool result) {
        lines << QString::fromLatin1(query) + (result ? QLatin1String("=true") : QLatin1String("=false"));
    };
    // Asks for the same restriction by string and by enumerator, for a general key and for an
    // action, so a difference between the overloads would show up as two unequal lines. The
    // control module query comes last because its answer follows other rules than the first four.
    const auto standardQueries = [&]() {
        report("authorize(shell_access)", VelAuthorized::authorize(QStringLiteral("shell_access")));
        report("authorize(SHELL_ACCESS)", VelAuthorized::authorize(VelAuthorized::SHELL_ACCESS));
        report("authorizeAction(open_with)", VelAuthorized::authorizeAction(QStringLiteral("open_with")));
        report("authorizeAction(OPEN_WITH)", VelAuthorized::authorizeAction(VelAuthorized::OPEN_WITH));
        report("authorizeControlModule(kcm_x)", VelAuthorized::authorizeControlModule(QStringLiteral("kcm_x")));
    };
    // Denies all five standard queries: one entry answers both forms of shell_access, one both
    // forms of open_with and one kcm_x. A "true" printed after this text was loaded therefore
    // means that the restriction was not applied, not that it was absent.
    const QByteArray restrictive = "[ORVO Action Restrictions]\nshell_access=false\naction/open_with=false\n"
                                   "[ORVO Control Module Restrictions]\nkcm_x=false\n";

    if (name == QLatin1String("no-group")) {
        // The same denials under a group name that does not count as action restrictions. The four
        // action queries are expected to be allowed, while kcm_x stays denied: the control module
        // group is honoured even when the action group is missing.
        writeUserFile(QStringLiteral("orvoglobals"),
                      "[Other Restrictions]\nshell_access=false\naction/open_with=false\n"
                      "[ORVO Control Module Restrictions]\nkcm_x=false\n");
        standardQueries();
    } else if (name == QLatin1String("empty-group")) {
        // Both group headers without any entry. Nothing is denied, so all five answers are
        // expected to be true.
        writeUserFile(QStringLiteral("orvoglobals"),
                      "[ORVO Action Restrictions]\n[ORVO Control Module Restrictions]\n");
        standardQueries();
    } else if (name == QLatin1String("kiosk-exception")) {
        writeUserFile(QStringLiteral("orvoglobals"), restrictive);
        // Set before the first query, so the decision made by that query already takes the
        // exception into account. All five answers become true although the file denies them.
        orvo_kiosk_exception = true;
        standardQueries();
    } else if (name == QLatin1String("kiosk-exception-late")) {
        writeUserFile(QStringLiteral("orvoglobals"), restrictive);
        // The first query fixes the decision for the whole process. It has to come before the flag
        // is changed, otherwise this scenario would be the same as "kiosk-exception".
        report("before", VelAuthorized::authorize(QStringLiteral("shell_access")));
        // Too late for actions, which stay denied by the decision already made, but still in time
        // for control modules: the expected list ends with kcm_x=true.
        orvo_kiosk_exception = true;
        standardQueries();
    } else if (name == QLatin1String("group-added-later")) {
        writeUserFile(QStringLiteral("orvoglobals"), "[General]\nx=1\n");
        // No action restriction group exists yet, so this query settles that action restrictions
        // do not apply and prints "before=true".
        report("before", VelAuthorized::authorize(QStringLiteral("shell_access")));
        writeUserFile(QStringLiteral("orvoglobals"), restrictive);
        // The shared configuration may already be in memory from the first query, so the new file
        // contents have to be read in explicitly. The expected kcm_x=false shows that they
        // arrived; the four action answers that stay true therefore come from the decision kept
        // since the first query.
        VelSharedConfig::openConfig()->reparseConfiguration();
        standardQueries();
    } else if (name == QLatin1String("allow-before-first-query")) {
        // Must be the first use of the URL rules in the process. The expected answers show what an
        // exception added at this point means: it stands alone, and the default rules, which would
        // allow any "open" and any "list", are not in force.
        VelAuthorizedInternal::allowUrlAction(QStringLiteral("open"), QUrl(QStringLiteral("http://a.example/")),
                                              QUrl(QStringLiteral("http://b.example/dir/")));
        // Both URLs lie below the ones given in the exception: "/x" is below "/" and "/dir/y" is
        // below "/dir/". Expected to be granted.
        report("open-granted",
               VelAuthorizedInternal::authorizeUrlAction(
                   QStringLiteral("open"), QUrl(QStringLiteral("http://a.example/x")),
                   QUrl(QStringLiteral("http://b.example/dir/y")), QString(), QString()));
        // Same action and base, but host c.example instead of b.example, so the exception does not
        // match. With the default rules in force this "open" would be allowed; the expected answer
        // is false.
        report(
            "open-other",
            VelAuthorizedInternal::authorizeUrlAction(QStringLiteral("open"), QUrl(QStringLiteral("http://a.example/")),
                                                      QUrl(QStringLiteral("http://c.example/")), QString(), QString()));
        // An action the exception does not mention. A default rule list allows it, as the row
        // "2-list-anything" shows, so the expected false tells the two states apart.
        report("list-default",
               VelAuthorizedInternal::authorizeUrlAction(QStringLiteral("list"), QUrl(QStringLiteral("file:///a")),
                                                         QUrl(QStringLiteral("file:///b")), QStringLiteral(":local"),
                                                         QStringLiteral(":local")));
    } else {
        // Any code but 0 makes otherProcess() fail at its exit code check, so a misspelt scenario
        // name cannot pass as an empty result.
        return 2;
    }
    // Every line, the last one too, ends in a newline. The parent splits at newlines and skips the
    // empty piece after the last one.
    std::fputs(qPrintable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    return 0;
}

// A rule entry line: "rule_<n>=<eight comma-separated items>".
using RuleLines = QByteArray;
} // namespace

// Qt Test runs the slots in the order of their declaration, and the slots share state: the
// configuration files written by initTestCase(), the process-wide decision about action
// restrictions and the process-wide list of URL rules. The tests up to otherProcess() work on the
// default configuration; those after it replace the URL rules through loadRules() or add to them,
// so each one loads the rules it needs before its first query.
class tst_VelAuthorized : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Called by Qt Test before any other slot, so the files are in place when the first query
    // opens the default configuration.
    void initTestCase();

    // URL rules loaded on demand from the default shared configuration;
    // must run before anything replaces the rule list.
    void urlRulesLoadedOnDemand();

    // A slot whose name ends in "_data" is not a test itself: Qt Test calls it to fill the table
    // and then runs the slot of the plain name once for each row.
    void actionRestrictions_data();
    void actionRestrictions();
    void genericNames_data();
    void genericNames();
    void invalidGenericValues();
    void entriesReadAfresh();
    void controlModules_data();
    void controlModules();
    void metaObject();
    void otherProcess_data();
    void otherProcess();

    void defaultUrlRules_data();
    void defaultUrlRules();
    void configuredUrlRules_data();
    void configuredUrlRules();
    void homeAndTempInRulePaths_data();
    void homeAndTempInRulePaths();
    void allowUrlAction();
    void reloadDropsExceptions();
    void hugeRuleCount();
    void concurrentQueries();

private:
    // Replaces the URL rules of the process by the built-in ones followed by the given entries. An
    // empty argument gives the built-in rules alone.
    void loadRules(const QByteArray &entries);

    // Holds the rule file written by loadRules(). Created in initTestCase() and kept until the
    // test object goes away, when the directory is removed with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_VelAuthorized::initTestCase()
{
    // Separate from the configuration directories used below, so the rule file of loadRules() is
    // no part of the default configuration.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The list of standard locations runs from the highest priority, the user's writable one, to
    // the lowest, so its last entry serves as the system-wide directory.
    const QString system = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).last();
    // With a single location the user's files would overwrite the system-wide ones, and the rows
    // about overriding and immutable entries would test nothing.
    QVERIFY(home != system);
    // The program's own file is named after the application, here "tst_velauthorizedrc", which is
    // why main() sets the application name explicitly before any test runs.
    const QString appFile = QCoreApplication::applicationName() + QLatin1String("rc");

    // The restrictions come from every file of the default configuration's
    // cascade: the system-wide and the user's global files and the
    // system-wide and the user's copies of the program's own file.
    QVERIFY(VelTest::writeFile(system + QStringLiteral("/orvoglobals"),
                               "[ORVO Action Restrictions]\n"
                               "lineedit_reveal_password[$i]=false\n"
                               "[ORVO Control Module Restrictions]\n"
                               "kcm_system=false\n"));
    // Repeats lineedit_reveal_password with the opposite value. The system-wide file marks its
    // entry with [$i], so this later "true" must have no effect and the key stays denied.
    QVERIFY(VelTest::writeFile(home + QStringLiteral("/orvoglobals"),
                               "[ORVO Action Restrictions]\n"
                               "shell_access=false\n"
                               "action/open_with=false\n"
                               "lineedit_reveal_password=true\n"
                               "[ORVO Control Module Restrictions]\n"
                               "kcm_denied=false\n"
                               "kcm_allowed=true\n"));
    // Two system-wide denials: "trove" is left alone by the user's file and stays denied,
    // "run_desktop_files" is set to true there and becomes allowed.
    QVERIFY(VelTest::writeFile(system + QLatin1Char('/') + appFile,
                               "[ORVO Action Restrictions]\n"
                               "trove=false\n"
                               "run_desktop_files=false\n"));
    // Mixes valid entries with ones that must not count: "garbage" is no boolean, and the entries
    // below [Other Group] sit outside both restriction groups. The bytes after "utf8/gr" are the
    // UTF-8 form of two non-ASCII letters. The last group holds the two URL rules that
    // urlRulesLoadedOnDemand() expects to find without loading them itself.
    QVERIFY(VelTest::writeFile(home + QLatin1Char('/') + appFile,
                               "[ORVO Action Restrictions]\n"
                               "movable_toolbars=false\n"
                               "run_desktop_files=true\n"
                               "action/bookmarks=false\n"
                               "action/options_show_toolbar=TRUE\n"
                               "lineedit_text_completion=garbage\n"
                               "custom/thing=false\n"
                               "utf8/gr\xc3\xbc\xc3\x9f=false\n"
                               "[Other Group]\n"
                               "action/editfiletype=false\n"
                               "kcm_other=false\n"
                               "[ORVO URL Restrictions]\n"
                               "rule_count=2\n"
                               "rule_1=open,,,,ftp!,,,false\n"
                               "rule_2=list,,,,,,,false\n"));
}

// Makes no call to load the rules: the first query has to fetch them from the default
// configuration. A call of loadRules() or allowUrlAction() before this test would change the rule
// list, and the answers below would no longer prove anything about loading on demand.
void tst_VelAuthorized::urlRulesLoadedOnDemand()
{
    using VelAuthorizedInternal::authorizeUrlAction;
    const QUrl base(QStringLiteral("http://example.org/"));
    // Decided by rule_1: the action is "open" and the destination scheme is exactly "ftp".
    QVERIFY(!authorizeUrlAction(QStringLiteral("open"), base, QUrl(QStringLiteral("ftp://h/f")), {}, {}));
    // The "!" in "ftp!" asks for the exact scheme. Without it "ftp" would be a prefix, "ftps"
    // would match too and this query would be denied.
    QVERIFY(authorizeUrlAction(QStringLiteral("open"), base, QUrl(QStringLiteral("ftps://h/f")), {}, {}));
    // Decided by rule_2, whose URL items are all empty and so match any base and any destination.
    QVERIFY(!authorizeUrlAction(QStringLiteral("list"), base, QUrl(QStringLiteral("http://h/")), {}, {}));
    // Neither configured rule is about "redirect", so the answer comes from the built-in rules:
    // they stay in force next to the configured ones.
    QVERIFY(authorizeUrlAction(QStringLiteral("redirect"), base, QUrl(QStringLiteral("mailto:a@b")), {}, {}));
}

// Each row relies on one entry written by initTestCase(), or on its absence. A key without an
// entry is allowed, so the rows that expect false are the ones proving that a file was read, while
// several rows that expect true prove that an entry elsewhere was not taken for this key.
void tst_VelAuthorized::actionRestrictions_data()
{
    QTest::addColumn<QString>("query"); // "resource" or "action"
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("expected");

    QTest::newRow("denied-in-user-globals") << "resource"
                                            << "shell_access" << false;
    // The file denies "shell_access" in lower case. The string is looked up as given, so the
    // upper-case text finds no entry and is allowed. The enumerator of the same name behaves
    // differently, see genericNames().
    QTest::newRow("key-is-case-sensitive") << "resource"
                                           << "SHELL_ACCESS" << true;
    QTest::newRow("denied-in-system-app-file") << "resource"
                                               << "trove" << false;
    QTest::newRow("denied-in-user-app-file") << "resource"
                                             << "movable_toolbars" << false;
    // The system-wide program file says false, the user's says true. Without an immutable mark the
    // user's file has the last word.
    QTest::newRow("user-file-overrides-system") << "resource"
                                                << "run_desktop_files" << true;
    // Same order of files as for an ordinary override, but the system-wide entry carries [$i], so
    // the user's "true" is ignored.
    QTest::newRow("immutable-system-entry-wins") << "resource"
                                                 << "lineedit_reveal_password" << false;
    // The entry exists with the value "garbage". A value that cannot be read as a boolean falls
    // back to the default, which is to allow.
    QTest::newRow("unreadable-boolean-default-true") << "resource"
                                                     << "lineedit_text_completion" << true;
    QTest::newRow("free-form-key") << "resource"
                                   << "custom/thing" << false;
    // The key is written to the file as UTF-8 bytes and asked for as a QString, so the lookup must
    // convert between the two without loss.
    QTest::newRow("utf8-key") << "resource" << QStringLiteral("utf8/grüß") << false;
    QTest::newRow("absent-key-allowed") << "resource"
                                        << "something_else" << true;
    QTest::newRow("empty-resource-key") << "resource"
                                        << "" << true;
    // An action is stored as "action/" plus its name in the same group as the other keys, so
    // asking for the full key gives the same answer as authorizeAction("open_with") in the next
    // row.
    QTest::newRow("action-prefix-is-resource-key") << "resource"
                                                   << "action/open_with" << false;
    QTest::newRow("action-denied-in-globals") << "action"
                                              << "open_with" << false;
    QTest::newRow("action-denied-in-app-file") << "action"
                                               << "bookmarks" << false;
    QTest::newRow("action-true-any-case") << "action"
                                          << "options_show_toolbar" << true;
    // The entry that denies "editfiletype" lies in [Other Group], so it does not reach the action
    // restrictions.
    QTest::newRow("action-in-other-group-ignored") << "action"
                                                   << "editfiletype" << true;
    // authorizeAction() looks up "action/shell_access", which has no entry, and does not fall back
    // to the denied plain key "shell_access".
    QTest::newRow("action-without-prefix-not-resource") << "action"
                                                        << "shell_access" << true;
    QTest::newRow("empty-action-allowed") << "action"
                                          << "" << true;
    QTest::newRow("absent-action-allowed") << "action"
                                           << "unknown" << true;
}

// Runs one row through the string overloads. The column "query" picks the function; every other
// word than "action" would be treated as a resource key.
void tst_VelAuthorized::actionRestrictions()
{
    QFETCH(QString, query);
    QFETCH(QString, key);
    QFETCH(bool, expected);

    const bool result =
        query == QLatin1String("action") ? VelAuthorized::authorizeAction(key) : VelAuthorized::authorize(key);
    QCOMPARE(result, expected);
}

// Each row fills one of two columns and puts 0 in the other. Zero can mark the unused column
// because the value 0 counts as invalid in both enumerations, as invalidGenericValues() shows. The
// expected answers follow from the same files as in actionRestrictions_data().
void tst_VelAuthorized::genericNames_data()
{
    QTest::addColumn<int>("restriction");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("expected");

    QTest::newRow("SHELL_ACCESS") << int(VelAuthorized::SHELL_ACCESS) << 0 << false;
    QTest::newRow("TROVE") << int(VelAuthorized::TROVE) << 0 << false;
    QTest::newRow("LINEEDIT_REVEAL_PASSWORD") << int(VelAuthorized::LINEEDIT_REVEAL_PASSWORD) << 0 << false;
    QTest::newRow("LINEEDIT_TEXT_COMPLETION") << int(VelAuthorized::LINEEDIT_TEXT_COMPLETION) << 0 << true;
    QTest::newRow("MOVABLE_TOOLBARS") << int(VelAuthorized::MOVABLE_TOOLBARS) << 0 << false;
    QTest::newRow("RUN_DESKTOP_FILES") << int(VelAuthorized::RUN_DESKTOP_FILES) << 0 << true;
    QTest::newRow("OPEN_WITH") << 0 << int(VelAuthorized::OPEN_WITH) << false;
    QTest::newRow("EDITFILETYPE") << 0 << int(VelAuthorized::EDITFILETYPE) << true;
    QTest::newRow("OPTIONS_SHOW_TOOLBAR") << 0 << int(VelAuthorized::OPTIONS_SHOW_TOOLBAR) << true;
    QTest::newRow("SWITCH_APPLICATION_LANGUAGE") << 0 << int(VelAuthorized::SWITCH_APPLICATION_LANGUAGE) << true;
    QTest::newRow("BOOKMARKS") << 0 << int(VelAuthorized::BOOKMARKS) << false;
}

void tst_VelAuthorized::genericNames()
{
    QFETCH(int, restriction);
    QFETCH(int, action);
    QFETCH(bool, expected);

    // The non-zero column selects the overload under test; a row with 0 in both columns would end
    // in the action branch with an invalid value.
    if (restriction) {
        const auto value = VelAuthorized::GenericRestriction(restriction);
        // The enumerator is mapped to a lower-case key: SHELL_ACCESS is denied through the entry
        // "shell_access=false", although the string "SHELL_ACCESS" is allowed.
        QCOMPARE(VelAuthorized::authorize(value), expected);
        // The same as asking for the lower-cased name.
        const QString key =
            QString::fromLatin1(QMetaEnum::fromType<VelAuthorized::GenericRestriction>().valueToKey(value));
        // Takes the enumerator's name from the meta object instead of a second table, so a row
        // cannot pair a value with the wrong key.
        QCOMPARE(VelAuthorized::authorize(key.toLower()), expected);
    } else {
        const auto value = VelAuthorized::GenericAction(action);
        QCOMPARE(VelAuthorized::authorizeAction(value), expected);
        const QString key = QString::fromLatin1(QMetaEnum::fromType<VelAuthorized::GenericAction>().valueToKey(value));
        // Asks the general function for the full key. For OPEN_WITH that is "action/open_with",
        // which must give the same false as the enumerator did.
        QCOMPARE(VelAuthorized::authorize(QLatin1String("action/") + key.toLower()), expected);
    }
}

// Two kinds of values without an enumerator are told apart: 0 is refused with a warning, any other
// one is treated as a key without an entry.
void tst_VelAuthorized::invalidGenericValues()
{
    // Has to be announced before the call that prints the warning. It also acts as a check, since
    // Qt Test fails the function if an announced message does not appear by its end.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Invalid GenericRestriction requested ")));
    QVERIFY(!VelAuthorized::authorize(VelAuthorized::GenericRestriction(0)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Invalid GenericAction requested ")));
    QVERIFY(!VelAuthorized::authorizeAction(VelAuthorized::GenericAction(0)));

    // A number that names no enumerator reads the empty key: allowed here.
    QVERIFY(VelAuthorized::authorize(VelAuthorized::GenericRestriction(99)));
    // No warning is announced for this call and the answer is true, unlike the 0 case above.
    QVERIFY(VelAuthorized::authorizeAction(VelAuthorized::GenericAction(99)));
}

// The one-time decision covers only whether restrictions apply at all; the single entries are
// looked up on every query. The group exists from the start here, so restrictions are in force and
// a changed entry must show at once.
void tst_VelAuthorized::entriesReadAfresh()
{
    VelConfigGroup group = VelSharedConfig::openConfig()->group(QStringLiteral("ORVO Action Restrictions"));
    QVERIFY(VelAuthorized::authorize(QStringLiteral("late_key")));
    // Changes the shared configuration object in memory. No sync or reparse follows, so the next
    // query can see the entry only if it reads through the same shared object and keeps no answer
    // from the query above.
    group.writeEntry("late_key", false);
    QVERIFY(!VelAuthorized::authorize(QStringLiteral("late_key")));
    // Deleting the entry must bring back the default. The key is asked for three times with the
    // answers true, false, true, which a remembered result could not produce.
    group.deleteEntry("late_key");
    QVERIFY(VelAuthorized::authorize(QStringLiteral("late_key")));
    // The shared object outlives this test, so it is not left marked as changed for the tests that
    // follow.
    VelSharedConfig::openConfig()->markAsClean();
}

// Control modules have a group of their own. The rows with keys from other groups expect true:
// neither an action restriction nor an entry below [Other Group] may deny a module.
void tst_VelAuthorized::controlModules_data()
{
    QTest::addColumn<QString>("pluginId");
    QTest::addColumn<bool>("expected");

    QTest::newRow("denied-in-user-globals") << "kcm_denied" << false;
    // Only the system-wide global file has this entry. The user's file has the same group without
    // the key, so the two groups must be merged rather than one replacing the other.
    QTest::newRow("denied-in-system-globals") << "kcm_system" << false;
    QTest::newRow("explicitly-allowed") << "kcm_allowed" << true;
    QTest::newRow("absent") << "kcm_unknown" << true;
    QTest::newRow("other-group-ignored") << "kcm_other" << true;
    // The same text is denied as an action key, which must not matter here.
    QTest::newRow("action-group-ignored") << "shell_access" << true;
    QTest::newRow("empty-id") << "" << true;
}

void tst_VelAuthorized::controlModules()
{
    QFETCH(QString, pluginId);
    QFETCH(bool, expected);
    QCOMPARE(VelAuthorized::authorizeControlModule(pluginId), expected);
}

// Pins the part of the class that is visible through the meta object: names, order and types of
// the methods and the enumerations. Code that calls by name, as invokeMethod() does below, depends
// on it.
void tst_VelAuthorized::metaObject()
{
    const QMetaObject &meta = VelAuthorized::staticMetaObject;
    QCOMPARE(meta.className(), "VelAuthorized");
    // Subtracting the offset leaves out what is inherited from QObject, so the number covers the
    // methods of the class itself.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 5);
    // The meta object lists methods in the order of their declaration, so the list has to follow
    // that order. Enumeration types appear with the class name in front.
    const QList<QByteArray> signatures{"authorize(QString)", "authorize(VelAuthorized::GenericRestriction)",
                                       "authorizeAction(QString)", "authorizeAction(VelAuthorized::GenericAction)",
                                       "authorizeControlModule(QString)"};
    for (int i = 0; i < signatures.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), signatures.at(i));
        // The type "Method" means a plain invokable function, neither a signal nor a slot.
        QCOMPARE(method.methodType(), QMetaMethod::Method);
        QCOMPARE(method.returnType(), int(QMetaType::Bool));
        // Parameter names belong to the meta object too. Index 4 is authorizeControlModule(),
        // whose parameter is called "pluginId"; the four before it use "action".
        QCOMPARE(method.parameterNames(), QList<QByteArray>{i == 4 ? QByteArray("pluginId") : QByteArray("action")});
    }
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), 0);
    QCOMPARE(meta.enumeratorCount() - meta.enumeratorOffset(), 2);
    // Registered as a plain enumeration: the values are single choices and not bits to be
    // combined.
    QVERIFY(!QMetaEnum::fromType<VelAuthorized::GenericRestriction>().isFlag());
    // Matches the five action rows in genericNames_data(). An enumerator added later needs a new
    // row there and a new number here.
    QCOMPARE(QMetaEnum::fromType<VelAuthorized::GenericAction>().keyCount(), 5);
    // Needs a constructor that can be called without arguments. Dynamic calls need an object,
    // although the functions are called without one everywhere else in these tests.
    VelAuthorized instance;
    QVERIFY(QMetaType::fromName("VelAuthorized::GenericRestriction").isValid());
    QVERIFY(QMetaType::fromName("VelAuthorized::GenericAction").isValid());
    QVERIFY(!instance.parent());
    // Starts as the opposite of the expected answer, so a call that leaves the result untouched is
    // caught. The same holds for the two calls below: false is set before an expected true, and
    // that true is still there before the last expected false.
    bool result = true;
    // The name "authorize" alone is ambiguous; the type given in Q_ARG selects the QString
    // overload.
    QVERIFY(QMetaObject::invokeMethod(&instance, "authorize", Q_RETURN_ARG(bool, result),
                                      Q_ARG(QString, QStringLiteral("shell_access"))));
    QVERIFY(!result);
    result = false;
    // The enumeration type in Q_ARG must be spelled with its class, as in the registered
    // signature, or the overload would not be found.
    QVERIFY(QMetaObject::invokeMethod(&instance, "authorizeAction", Q_RETURN_ARG(bool, result),
                                      Q_ARG(VelAuthorized::GenericAction, VelAuthorized::EDITFILETYPE)));
    QVERIFY(result);
    QVERIFY(QMetaObject::invokeMethod(&instance, "authorizeControlModule", Q_RETURN_ARG(bool, result),
                                      Q_ARG(QString, QStringLiteral("kcm_denied"))));
    QVERIFY(!result);
}

// Every row needs a fresh process because it depends on what happens at or before the first query.
// Inside this process that moment has passed with the first test.
void tst_VelAuthorized::otherProcess_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no-group-everything-allowed")
        << "no-group"
        << QStringList{"authorize(shell_access)=true", "authorize(SHELL_ACCESS)=true",
                       "authorizeAction(open_with)=true", "authorizeAction(OPEN_WITH)=true",
                       "authorizeControlModule(kcm_x)=false"};
    QTest::newRow("empty-group-everything-allowed")
        << "empty-group"
        << QStringList{"authorize(shell_access)=true", "authorize(SHELL_ACCESS)=true",
                       "authorizeAction(open_with)=true", "authorizeAction(OPEN_WITH)=true",
                       "authorizeControlModule(kcm_x)=true"};
    QTest::newRow("kiosk-exception-first")
        << "kiosk-exception"
        << QStringList{"authorize(shell_access)=true", "authorize(SHELL_ACCESS)=true",
                       "authorizeAction(open_with)=true", "authorizeAction(OPEN_WITH)=true",
                       "authorizeControlModule(kcm_x)=true"};
    // The action answers keep the decision made by the query "before", while the control module
    // query follows the exception set afterwards. The last line is the only one that differs from
    // what the file says.
    QTest::newRow("kiosk-exception-after-first-query") << "kiosk-exception-late"
                                                       << QStringList{"before=false",
                                                                      "authorize(shell_access)=false",
                                                                      "authorize(SHELL_ACCESS)=false",
                                                                      "authorizeAction(open_with)=false",
                                                                      "authorizeAction(OPEN_WITH)=false",
                                                                      "authorizeControlModule(kcm_x)=true"};
    // The reverse case: the action answers stay allowed although the group now exists, and only
    // the control module query reflects the new file.
    QTest::newRow("group-added-after-first-query") << "group-added-later"
                                                   << QStringList{"before=true",
                                                                  "authorize(shell_access)=true",
                                                                  "authorize(SHELL_ACCESS)=true",
                                                                  "authorizeAction(open_with)=true",
                                                                  "authorizeAction(OPEN_WITH)=true",
                                                                  "authorizeControlModule(kcm_x)=false"};
    // Only the exception counts. The other "open" and the "list" would both be allowed by the
    // default rules, so the two false lines show that those were not loaded.
    QTest::newRow("allow-url-action-before-first-query")
        << "allow-before-first-query" << QStringList{"open-granted=true", "open-other=false", "list-default=false"};
}

void tst_VelAuthorized::otherProcess()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, expected);

    QProcess process;
    // Standard error of the child goes straight to that of the test, so warnings can be seen in
    // the log without mixing into the result lines on standard output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts the same binary again; main() sees the two arguments and calls runScenario() instead
    // of the test runner.
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(scenarioArgument), scenario});
    // Gives up after 20 seconds, so a child that hangs fails the row instead of blocking the run.
    QVERIFY(process.waitForFinished(20000));
    // Checked before the exit code, which has a meaning only after a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Compares the whole list, so a missing, additional or reordered line fails as well as a wrong
    // answer.
    QCOMPARE(lines, expected);
}

// Sends the entries through a real file, so the rules under test also pass through the parser with
// its escapes and encoding. The configuration object lives only until the end of the call and the
// queries come later, so the loaded rules must not depend on it.
void tst_VelAuthorized::loadRules(const QByteArray &entries)
{
    const QString path = m_dir->filePath(QStringLiteral("urlrules"));
    // The group is called "Rules", unlike the [ORVO URL Restrictions] group of the default
    // configuration, so the two rules written by initTestCase() have no part in these tests.
    QVERIFY(VelTest::writeFile(path, "[Rules]\n" + entries));
    VelConfig config(path, VelConfig::SimpleConfig);
    loadUrlActionRestrictions(config.group(QStringLiteral("Rules")));
}

// Tests the built-in rules alone. A number at the start of a tag tells which of them the row is
// about. A query without any matching rule is denied, and if several rules match, the last one
// decides. The classes are passed in by the caller and are not derived from the URLs.
void tst_VelAuthorized::defaultUrlRules_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("baseClass");
    QTest::addColumn<QString>("destClass");
    QTest::addColumn<bool>("expected");

    QTest::newRow("1-open-anything") << "open"
                                     << "http://a.example/"
                                     << "file:///etc/passwd"
                                     << ":internet"
                                     << ":local" << true;
    // An "open" needs neither a base nor classes, since its rule sets no condition on the URLs.
    QTest::newRow("1-open-without-classes") << "open"
                                            << ""
                                            << "gopher://x/"
                                            << ""
                                            << "" << true;
    QTest::newRow("2-list-anything") << "list"
                                     << "file:///"
                                     << "smb://server/share"
                                     << ":local"
                                     << ":internet" << true;
    QTest::newRow("3-link-to-internet-class") << "link"
                                              << "file:///a"
                                              << "http://b.example/"
                                              << ":local"
                                              << ":internet" << true;
    // Links are allowed only to destinations of class ":internet". With the class ":local" no rule
    // matches and the query is denied.
    QTest::newRow("3-link-to-local-class-denied") << "link"
                                                  << "http://a.example/"
                                                  << "file:///x"
                                                  << ":internet"
                                                  << ":local" << false;
    // The destination is an http URL, but its class was passed as empty. The rule asks for the
    // class, and the scheme does not stand in for it.
    QTest::newRow("3-link-class-is-not-a-scheme") << "link"
                                                  << "http://a.example/"
                                                  << "http://b.example/"
                                                  << ""
                                                  << "" << false;
    QTest::newRow("4-redirect-to-internet") << "redirect"
                                            << "http://a.example/"
                                            << "https://b.example/"
                                            << ":internet"
                                            << ":internet" << true;
    // Three rows belong together: a redirect to a file is allowed in general, as the next row
    // shows, but a base of class ":internet" meets a later rule that takes the permission back.
    QTest::newRow("6-internet-to-file-denied") << "redirect"
                                               << "http://a.example/"
                                               << "file:///etc/passwd"
                                               << ":internet"
                                               << ":local" << false;
    QTest::newRow("5-unclassed-to-file-allowed") << "redirect"
                                                 << "zip:///a"
                                                 << "file:///b"
                                                 << ""
                                                 << "" << true;
    // A local base is not caught by the denial for ":internet", so the general permission for
    // files remains.
    QTest::newRow("5-7-local-to-file-allowed") << "redirect"
                                               << "file:///a"
                                               << "file:///b"
                                               << ":local"
                                               << ":local" << true;
    QTest::newRow("7-local-to-anything") << "redirect"
                                         << "file:///a"
                                         << "smb://x/"
                                         << ":local"
                                         << "" << true;
    QTest::newRow("8-to-about") << "redirect"
                                << "https://a.example/"
                                << "about:blank"
                                << ":internet"
                                << "" << true;
    QTest::newRow("9-to-mailto") << "redirect"
                                 << "https://a.example/"
                                 << "mailto:a@example.org"
                                 << ":internet"
                                 << "" << true;
    // The schemes are equal while hosts and classes give no reason to allow the redirect.
    QTest::newRow("10-same-scheme") << "redirect"
                                    << "ftp://a.example/"
                                    << "ftp://b.example/"
                                    << ""
                                    << "" << true;
    // The schemes "sftp" and "fish" differ, but both sides have the class ":remote", which counts
    // as being the same as the base.
    QTest::newRow("10-same-class") << "redirect"
                                   << "sftp://a/"
                                   << "fish://b/"
                                   << ":remote"
                                   << ":remote" << true;
    QTest::newRow("11-from-about") << "redirect"
                                   << "about:blank"
                                   << "smb://x/"
                                   << ""
                                   << "" << true;
    // Scheme and class both differ and neither side is one of the special cases, so no rule
    // matches. For redirects that means denied.
    QTest::newRow("no-rule-matches-redirect") << "redirect"
                                              << "ftp://a/"
                                              << "smb://b/"
                                              << ":remote"
                                              << ":lan" << false;
    QTest::newRow("unknown-action-denied") << "delete"
                                           << "file:///a"
                                           << "file:///b"
                                           << ":local"
                                           << ":local" << false;
    // "open" is allowed for everything, so the false can only come from comparing the action name
    // exactly.
    QTest::newRow("action-is-case-sensitive") << "OPEN"
                                              << "file:///a"
                                              << "file:///b"
                                              << ""
                                              << "" << false;
    QTest::newRow("empty-action-denied") << ""
                                         << "file:///a"
                                         << "file:///b"
                                         << ""
                                         << "" << false;
    // The row "unknown-action-denied" refuses "delete" for a real destination. With an empty
    // destination the same action is allowed, so the answer does not depend on any rule for it.
    QTest::newRow("empty-destination-allowed") << "delete"
                                               << "file:///a"
                                               << ""
                                               << ""
                                               << "" << true;
    QTest::newRow("empty-base-and-destination") << ""
                                                << ""
                                                << ""
                                                << ""
                                                << "" << true;
    // The host part lacks its closing bracket, so the text is no valid URL. The query must still
    // return an answer.
    QTest::newRow("broken-destination-url") << "open"
                                            << "http://a/"
                                            << "http://[::1"
                                            << ""
                                            << "" << true;
    QTest::newRow("broken-destination-same-scheme") << "redirect"
                                                    << "http://a/"
                                                    << "http://[::1/%zz"
                                                    << ":internet"
                                                    << "" << true;
    // Neither text has a usable scheme or host. The rule for "open" sets no conditions, so the
    // answer is still true.
    QTest::newRow("odd-characters") << "open"
                                    << "::::"
                                    << "%%%/..%2f..%2F"
                                    << ""
                                    << "" << true;
}

void tst_VelAuthorized::defaultUrlRules()
{
    QFETCH(QString, action);
    QFETCH(QString, base);
    QFETCH(QString, dest);
    QFETCH(QString, baseClass);
    QFETCH(QString, destClass);
    QFETCH(bool, expected);

    // Loads again for every row, so no row depends on the rules left by an earlier test or row.
    loadRules(QByteArray());
    QCOMPARE(VelAuthorizedInternal::authorizeUrlAction(action, QUrl(base), QUrl(dest), baseClass, destClass), expected);
}

// Each rule has eight items: action, then scheme, host and path of the base, then scheme, host and
// path of the destination, then the permission. Empty items match everything. Configured rules
// come after the built-in ones and the last match decides, so the usual pattern is to deny every
// "open" with rule_1 and to give a part of it back with rule_2; true then proves that rule_2
// matched.
void tst_VelAuthorized::configuredUrlRules_data()
{
    QTest::addColumn<RuleLines>("rules");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("baseClass");
    QTest::addColumn<QString>("destClass");
    QTest::addColumn<bool>("expected");

    // Nine is more than any row defines, so rules can be added without changing the count.
    const QByteArray denyOpen = "rule_count=9\nrule_1=open,,,,,,,false\n";
    // Already contains the first comma. A row adds the rest: with ",,,ftp,,,true" the line becomes
    // "open,,,,ftp,,,true", eight items with "ftp" as the fifth, the destination scheme.
    const QByteArray grant = "rule_2=open,";

    QTest::newRow("deny-every-open") << denyOpen << "open"
                                     << "file:///a"
                                     << "file:///b"
                                     << ":local"
                                     << ":local" << false;
    // rule_1 is about "open" only, so "list" still gets its permission from the built-in rules.
    QTest::newRow("other-actions-keep-defaults") << denyOpen << "list"
                                                 << "file:///a"
                                                 << "file:///b"
                                                 << ""
                                                 << "" << true;
    QTest::newRow("grant-one-protocol-again") << denyOpen + grant + ",,,ftp,,,true\n"
                                              << "open"
                                              << "http://a/"
                                              << "ftp://b/f"
                                              << ""
                                              << "" << true;
    // rule_2 does not match an http destination, which leaves rule_1 as the last match.
    QTest::newRow("grant-one-protocol-not-others") << denyOpen + grant + ",,,ftp,,,true\n"
                                                   << "open"
                                                   << "http://a/"
                                                   << "http://b/"
                                                   << ""
                                                   << "" << false;
    // All three rules match the file URL. rule_2 allows it and rule_3 denies it, and the later one
    // wins.
    QTest::newRow("last-matching-rule-decides") << denyOpen + grant + ",,,,,,true\nrule_3=open,,,,file,,,false\n"
                                                << "open"
                                                << ""
                                                << "file:///x"
                                                << ""
                                                << "" << false;
    // rule_3 asks for "smb" and does not match a file URL, so rule_2 remains the last match. A
    // denial counts only where its conditions hold.
    QTest::newRow("later-non-matching-rule-ignored") << denyOpen + grant + ",,,,,,true\nrule_3=open,,,,smb,,,false\n"
                                                     << "open"
                                                     << ""
                                                     << "file:///x"
                                                     << ""
                                                     << "" << true;

    // Permission item.
    QTest::newRow("permission-true-mixed-case") << denyOpen + grant + ",,,,,,TrUe\n"
                                                << "open"
                                                << ""
                                                << "file:///x"
                                                << ""
                                                << "" << true;
    // Many configuration files accept "yes" for true. The permission item does not: only the word
    // "true", in any case, grants.
    QTest::newRow("permission-yes-denies") << denyOpen + grant + ",,,,,,yes\n"
                                           << "open"
                                           << ""
                                           << "file:///x"
                                           << ""
                                           << "" << false;
    QTest::newRow("permission-1-denies") << denyOpen + grant + ",,,,,,1\n"
                                         << "open"
                                         << ""
                                         << "file:///x"
                                         << ""
                                         << "" << false;
    // The item is taken as it stands, with its leading space, and " true" is not "true".
    QTest::newRow("permission-padded-denies") << denyOpen + grant + ",,,,,, true\n"
                                              << "open"
                                              << ""
                                              << "file:///x"
                                              << ""
                                              << "" << false;

    // Destination host.
    const QByteArray suffixHost = denyOpen + grant + ",,,,*.example.com,,true\n";
    // The star is a marker for "ends with": the rest, ".example.com", is compared with the end of
    // the host. The leading dot decides the next two rows: "example.com" is too short to contain
    // it, and "evilexample.com" has another letter in its place.
    QTest::newRow("host-suffix-matches-subdomain") << suffixHost << "open"
                                                   << ""
                                                   << "http://www.example.com/"
                                                   << ""
                                                   << "" << true;
    QTest::newRow("host-suffix-not-bare-domain") << suffixHost << "open"
                                                 << ""
                                                 << "http://example.com/"
                                                 << ""
                                                 << "" << false;
    QTest::newRow("host-suffix-not-lookalike") << suffixHost << "open"
                                               << ""
                                               << "http://evilexample.com/"
                                               << ""
                                               << "" << false;
    // A suffix is matched at the end of the host, never inside it.
    const QByteArray suffixDomain = denyOpen + grant + ",,,,*example.org,,true\n";
    QTest::newRow("host-suffix-at-end") << suffixDomain << "open"
                                        << ""
                                        << "http://www.example.org/"
                                        << ""
                                        << "" << true;
    // "example.org" occurs at the start of the host but not at its end, so the suffix does not
    // match.
    QTest::newRow("host-suffix-not-inside") << suffixDomain << "open"
                                            << ""
                                            << "http://example.org.evil.net/"
                                            << ""
                                            << "" << false;
    // Without the star an empty suffix is left, and every host ends with that.
    QTest::newRow("host-star-alone-matches-all") << denyOpen + grant + ",,,,*,,true\n"
                                                 << "open"
                                                 << ""
                                                 << "http://any.where/"
                                                 << ""
                                                 << "" << true;
    const QByteArray exactHost = denyOpen + grant + ",,,,example.com,,true\n";
    QTest::newRow("host-exact-matches") << exactHost << "open"
                                        << ""
                                        << "http://example.com/x"
                                        << ""
                                        << "" << true;
    // Without a star the whole host has to be equal. Subdomains are not included.
    QTest::newRow("host-exact-not-subdomain") << exactHost << "open"
                                              << ""
                                              << "http://www.example.com/"
                                              << ""
                                              << "" << false;
    // The rule is written in lower case, and the host of the URL is compared in lower case as
    // well.
    QTest::newRow("host-compared-decoded-lower-case") << exactHost << "open"
                                                      << ""
                                                      << "http://EXAMPLE.com/"
                                                      << ""
                                                      << "" << true;
    // "=" stands for the host of the base URL. Only the host is compared: the first row below is
    // allowed although the schemes are http and ftp.
    const QByteArray sameHost = denyOpen + grant + ",,,,=,,true\n";
    QTest::newRow("host-same-as-base") << sameHost << "open"
                                       << "http://a.example/"
                                       << "ftp://a.example/"
                                       << ""
                                       << "" << true;
    QTest::newRow("host-differs-from-base") << sameHost << "open"
                                            << "http://a.example/"
                                            << "ftp://b.example/"
                                            << ""
                                            << "" << false;

    // Destination protocol.
    const QByteArray prefixProtocol = denyOpen + grant + ",,,file,,,true\n";
    QTest::newRow("protocol-prefix-exact-scheme") << prefixProtocol << "open"
                                                  << ""
                                                  << "file:///x"
                                                  << ""
                                                  << "" << true;
    // Without "!" the item is a prefix of the scheme, so "file" covers "files" as well.
    QTest::newRow("protocol-prefix-longer-scheme") << prefixProtocol << "open"
                                                   << ""
                                                   << "files://h/x"
                                                   << ""
                                                   << "" << true;
    const QByteArray exactProtocol = denyOpen + grant + ",,,file!,,,true\n";
    QTest::newRow("protocol-exact-matches") << exactProtocol << "open"
                                            << ""
                                            << "file:///x"
                                            << ""
                                            << "" << true;
    // "file!" requires the scheme to be exactly "file".
    QTest::newRow("protocol-exact-not-longer") << exactProtocol << "open"
                                               << ""
                                               << "files://h/x"
                                               << ""
                                               << "" << false;
    const QByteArray classProtocol = denyOpen + grant + ",,,:internet,,,true\n";
    // An item that starts with a colon is compared with the class passed by the caller. The scheme
    // "gopher" plays no part, as the next row shows by changing nothing but the class.
    QTest::newRow("protocol-class-matches") << classProtocol << "open"
                                            << ""
                                            << "gopher://h/"
                                            << ""
                                            << ":internet" << true;
    QTest::newRow("protocol-class-other") << classProtocol << "open"
                                          << ""
                                          << "gopher://h/"
                                          << ""
                                          << ":local" << false;
    // For the scheme, "=" is met by the same scheme as the base or by the same class. The four
    // rows cover an equal scheme, a different one, equal classes, and empty classes.
    const QByteArray sameProtocol = denyOpen + grant + ",,,=,,,true\n";
    QTest::newRow("protocol-same-as-base") << sameProtocol << "open"
                                           << "sftp://a/"
                                           << "sftp://b/"
                                           << ""
                                           << "" << true;
    QTest::newRow("protocol-differs-from-base") << sameProtocol << "open"
                                                << "sftp://a/"
                                                << "ftp://b/"
                                                << ""
                                                << "" << false;
    QTest::newRow("protocol-same-class-as-base") << sameProtocol << "open"
                                                 << "sftp://a/"
                                                 << "ftp://b/"
                                                 << ":remote"
                                                 << ":remote" << true;
    // Two empty classes mean that nothing is known about either side, so they do not count as
    // equal. Otherwise every query without classes would pass as "same".
    QTest::newRow("protocol-empty-classes-not-same") << sameProtocol << "open"
                                                     << "sftp://a/"
                                                     << "ftp://b/"
                                                     << ""
                                                     << "" << false;

    // Destination path, compared after cleaning.
    const QByteArray prefixPath = denyOpen + grant + ",,,,,/pub,true\n";
    QTest::newRow("path-prefix-below") << prefixPath << "open"
                                       << ""
                                       << "ftp://h/pub/x"
                                       << ""
                                       << "" << true;
    // A path rule ends at a segment boundary: "/pub" is not "/public".
    QTest::newRow("path-prefix-not-longer-name") << prefixPath << "open"
                                                 << ""
                                                 << "ftp://h/public"
                                                 << ""
                                                 << "" << false;
    // The rule path itself belongs to the prefix, not only what lies below it.
    QTest::newRow("path-prefix-itself") << prefixPath << "open"
                                        << ""
                                        << "ftp://h/pub"
                                        << ""
                                        << "" << true;
    QTest::newRow("path-prefix-itself-trailing-separator") << prefixPath << "open"
                                                           << ""
                                                           << "ftp://h/pub/"
                                                           << ""
                                                           << "" << true;
    // Sets a scheme and a path, and both must match. The rows below keep the scheme at "file" so
    // that the path alone decides.
    const QByteArray allowedPath = denyOpen + grant + ",,,file,,/srv/allowed,true\n";
    QTest::newRow("path-prefix-sibling-directory") << allowedPath << "open"
                                                   << ""
                                                   << "file:///srv/allowed-other/secret"
                                                   << ""
                                                   << "" << false;
    // The text "/srv/allowed" is followed directly by "secret" and not by a separator, so it is a
    // different name and does not match.
    QTest::newRow("path-prefix-glued-name") << allowedPath << "open"
                                            << ""
                                            << "file:///srv/allowedsecret"
                                            << ""
                                            << "" << false;
    QTest::newRow("path-prefix-deep-below") << allowedPath << "open"
                                            << ""
                                            << "file:///srv/allowed/a/b"
                                            << ""
                                            << "" << true;
    // A separator at the end of the rule path must neither be required twice nor weaken the
    // boundary: "/srv/allowed/x" matches and "/srv/allowedx" does not.
    const QByteArray slashPath = denyOpen + grant + ",,,file,,/srv/allowed/,true\n";
    QTest::newRow("path-prefix-with-separator-below") << slashPath << "open"
                                                      << ""
                                                      << "file:///srv/allowed/x"
                                                      << ""
                                                      << "" << true;
    QTest::newRow("path-prefix-with-separator-glued") << slashPath << "open"
                                                      << ""
                                                      << "file:///srv/allowedx"
                                                      << ""
                                                      << "" << false;
    // "/" already ends at a segment boundary, so it must cover every absolute path. Asking for
    // another separator after it would match nothing but "//".
    QTest::newRow("path-prefix-root-covers-all") << denyOpen + grant + ",,,file,,/,true\n"
                                                 << "open"
                                                 << ""
                                                 << "file:///any/where"
                                                 << ""
                                                 << "" << true;
    QTest::newRow("path-prefix-outside") << prefixPath << "open"
                                         << ""
                                         << "ftp://h/private"
                                         << ""
                                         << "" << false;
    // Starts with the allowed text, but "/pub/../private" becomes "/private" when cleaned and lies
    // outside.
    QTest::newRow("path-prefix-dot-dot-out") << prefixPath << "open"
                                             << ""
                                             << "ftp://h/pub/../private"
                                             << ""
                                             << "" << false;
    const QByteArray exactPath = denyOpen + grant + ",,,,,/pub!,true\n";
    QTest::newRow("path-exact-matches") << exactPath << "open"
                                        << ""
                                        << "ftp://h/pub"
                                        << ""
                                        << "" << true;
    // Cleaning removes the separator at the end before the comparison, so "/pub/" equals "/pub"
    // even for an exact rule.
    QTest::newRow("path-exact-trailing-separator-dropped") << exactPath << "open"
                                                           << ""
                                                           << "ftp://h/pub/"
                                                           << ""
                                                           << "" << true;
    // Runs of separators count as one: "//pub//" is cleaned to "/pub".
    QTest::newRow("path-exact-duplicate-separators") << exactPath << "open"
                                                     << ""
                                                     << "ftp://h//pub//"
                                                     << ""
                                                     << "" << true;
    QTest::newRow("path-exact-not-below") << exactPath << "open"
                                          << ""
                                          << "ftp://h/pub/x"
                                          << ""
                                          << "" << false;

    // Works the other way round: everything may be opened by the built-in rule and only "/secret"
    // is denied. Here a path that fails to match is allowed, so each different spelling of
    // "/secret" below must be brought to the same form to give false.
    const QByteArray denySecret = "rule_count=1\nrule_1=open,,,,,,/secret,false\n";
    QTest::newRow("deny-path-direct") << denySecret << "open"
                                      << ""
                                      << "file:///secret/x"
                                      << ""
                                      << "" << false;
    // "/pub/../secret/x" is cleaned to "/secret/x", which lies below the denied path.
    QTest::newRow("deny-path-via-dot-dot") << denySecret << "open"
                                           << ""
                                           << "file:///pub/../secret/x"
                                           << ""
                                           << "" << false;
    QTest::newRow("deny-path-via-dot") << denySecret << "open"
                                       << ""
                                       << "file:///./secret"
                                       << ""
                                       << "" << false;
    QTest::newRow("deny-path-via-double-separator") << denySecret << "open"
                                                    << ""
                                                    << "file:////secret"
                                                    << ""
                                                    << "" << false;
    // "%2E%2E" is decoded to ".." before the path is cleaned. In the other order the dots would
    // survive as a plain name and the rule would not match.
    QTest::newRow("deny-path-via-encoded-dots") << denySecret << "open"
                                                << ""
                                                << "file:///pub/%2E%2E/secret"
                                                << ""
                                                << "" << false;
    // "%2F" is decoded to a separator, which gives "/pub/../secret" and, after cleaning,
    // "/secret".
    QTest::newRow("deny-path-via-encoded-separator") << denySecret << "open"
                                                     << ""
                                                     << "file:///pub%2F..%2Fsecret"
                                                     << ""
                                                     << "" << false;
    // "%73" is the letter "s". The rule is compared with the decoded path.
    QTest::newRow("deny-path-via-encoded-letters") << denySecret << "open"
                                                   << ""
                                                   << "file:///%73ecret"
                                                   << ""
                                                   << "" << false;
    // Steps above the root are dropped, so "/../../secret" ends up as "/secret".
    QTest::newRow("deny-path-above-root") << denySecret << "open"
                                          << ""
                                          << "file:///../../secret"
                                          << ""
                                          << "" << false;
    // The first ".." removes "a" and the second one has nothing left to remove, which gives
    // "/secret/x".
    QTest::newRow("deny-path-dot-dot-past-root") << denySecret << "open"
                                                 << ""
                                                 << "file:///a/../../secret/x"
                                                 << ""
                                                 << "" << false;
    // Cleaned to the root itself. The root lies above the denied path, not in it.
    QTest::newRow("deny-path-root-alone-allowed") << denySecret << "open"
                                                  << ""
                                                  << "file:///.."
                                                  << ""
                                                  << "" << true;
    // The prefix is compared from the start of the path, so a directory of the same name deeper
    // down is not affected.
    QTest::newRow("deny-path-other-allowed") << denySecret << "open"
                                             << ""
                                             << "file:///public/secret"
                                             << ""
                                             << "" << true;

    // Base URL.
    const QByteArray denyFromFtp = "rule_count=1\nrule_1=list,ftp!,,,,,,false\n";
    // The rows for the base use "list", which the built-in rules allow, together with a single
    // denial. False therefore means that the base matched the rule, and true that it did not.
    QTest::newRow("base-protocol-exact") << denyFromFtp << "list"
                                         << "ftp://h/"
                                         << "file:///x"
                                         << ""
                                         << "" << false;
    QTest::newRow("base-protocol-exact-not-longer") << denyFromFtp << "list"
                                                    << "ftps://h/"
                                                    << "file:///x"
                                                    << ""
                                                    << "" << true;
    const QByteArray denyFromClass = "rule_count=1\nrule_1=list,:internet,,,,,,false\n";
    QTest::newRow("base-class-matches") << denyFromClass << "list"
                                        << "http://h/"
                                        << "file:///x"
                                        << ":internet"
                                        << "" << false;
    // The scheme is http, but the caller says ":local", and the item ":internet" looks at the
    // class only.
    QTest::newRow("base-class-other") << denyFromClass << "list"
                                      << "http://h/"
                                      << "file:///x"
                                      << ":local"
                                      << "" << true;
    const QByteArray denyFromHost = "rule_count=1\nrule_1=list,,*.bad.example,,,,,false\n";
    QTest::newRow("base-host-suffix") << denyFromHost << "list"
                                      << "http://www.bad.example/"
                                      << "file:///x"
                                      << ""
                                      << "" << false;
    // "bad.example" stands in the middle of the host. As for destinations, only the end of the
    // host counts.
    QTest::newRow("base-host-suffix-not-inside") << denyFromHost << "list"
                                                 << "http://www.bad.example.good.net/"
                                                 << "file:///x"
                                                 << ""
                                                 << "" << true;
    QTest::newRow("base-host-suffix-other") << denyFromHost << "list"
                                            << "http://good.example/"
                                            << "file:///x"
                                            << ""
                                            << "" << true;
    const QByteArray denyFromExactHost = "rule_count=1\nrule_1=list,,bad.example,,,,,false\n";
    QTest::newRow("base-host-exact") << denyFromExactHost << "list"
                                     << "http://bad.example/"
                                     << "file:///x"
                                     << ""
                                     << "" << false;
    QTest::newRow("base-host-exact-not-subdomain") << denyFromExactHost << "list"
                                                   << "http://a.bad.example/"
                                                   << "file:///x"
                                                   << ""
                                                   << "" << true;
    const QByteArray denyFromPath = "rule_count=1\nrule_1=list,,,/tmp,,,,false\n";
    // The items for the destination are empty, so the base path alone decides.
    QTest::newRow("base-path-prefix") << denyFromPath << "list"
                                      << "file:///tmp/x"
                                      << "file:///y"
                                      << ""
                                      << "" << false;
    // The segment boundary holds for the base as well: "/tmp" does not cover "/tmpfiles".
    QTest::newRow("base-path-prefix-not-longer-name") << denyFromPath << "list"
                                                      << "file:///tmpfiles/x"
                                                      << "file:///y"
                                                      << ""
                                                      << "" << true;
    // "/var/../tmp/x" is cleaned to "/tmp/x" before the comparison, the same as for destinations.
    QTest::newRow("base-path-cleaned") << denyFromPath << "list"
                                       << "file:///var/../tmp/x"
                                       << "file:///y"
                                       << ""
                                       << "" << false;
    QTest::newRow("base-path-other") << denyFromPath << "list"
                                     << "file:///var/x"
                                     << "file:///y"
                                     << ""
                                     << "" << true;
    const QByteArray denyFromExactPath = "rule_count=1\nrule_1=list,,,/tmp!,,,,false\n";
    // "/tmp/" loses its last separator and then equals "/tmp", as the "!" requires.
    QTest::newRow("base-path-exact") << denyFromExactPath << "list"
                                     << "file:///tmp/"
                                     << "file:///y"
                                     << ""
                                     << "" << false;
    QTest::newRow("base-path-exact-not-below") << denyFromExactPath << "list"
                                               << "file:///tmp/x"
                                               << "file:///y"
                                               << ""
                                               << "" << true;

    // Malformed entries.
    QTest::newRow("seven-items-skipped") << QByteArray("rule_count=1\nrule_1=open,,,,,,false\n") << "open"
                                         << ""
                                         << "file:///x"
                                         << ""
                                         << "" << true;
    // The comma after "false" adds an empty ninth item. An entry without exactly eight items is
    // skipped as a whole, so the built-in permission for "open" remains.
    QTest::newRow("nine-items-skipped") << QByteArray("rule_count=1\nrule_1=open,,,,,,,false,\n") << "open"
                                        << ""
                                        << "file:///x"
                                        << ""
                                        << "" << true;
    QTest::newRow("empty-entry-skipped") << QByteArray("rule_count=1\nrule_1=\n") << "open"
                                         << ""
                                         << "file:///x"
                                         << ""
                                         << "" << true;
    // The count is an upper limit and not a promise: rule_1 is missing, rule_2 is found and
    // applied, and the missing numbers up to 50 do no harm.
    QTest::newRow("count-beyond-rules") << QByteArray("rule_count=50\nrule_2=open,,,,,,,false\n") << "open"
                                        << ""
                                        << "file:///x"
                                        << ""
                                        << "" << false;
    // rule_2 exists but lies above the count of 1, so it is left out.
    QTest::newRow("rule-beyond-count-ignored") << QByteArray("rule_count=1\nrule_2=open,,,,,,,false\n") << "open"
                                               << ""
                                               << "file:///x"
                                               << ""
                                               << "" << true;
    // The number has to be written in its plain form; "rule_01" is not taken for rule_1.
    QTest::newRow("leading-zero-key-ignored") << QByteArray("rule_count=5\nrule_01=open,,,,,,,false\n") << "open"
                                              << ""
                                              << "file:///x"
                                              << ""
                                              << "" << true;
    // A negative count means no configured rules. The built-in ones still apply and allow the
    // query.
    QTest::newRow("negative-count") << QByteArray("rule_count=-3\nrule_1=open,,,,,,,false\n") << "open"
                                    << ""
                                    << "file:///x"
                                    << ""
                                    << "" << true;
    // Text that is no number also gives no configured rules, even though rule_1 is present and
    // valid.
    QTest::newRow("count-not-a-number") << QByteArray("rule_count=many\nrule_1=open,,,,,,,false\n") << "open"
                                        << ""
                                        << "file:///x"
                                        << ""
                                        << "" << true;
    // The file contains "/a\,b": the backslash keeps the comma inside the item, so the entry still
    // has eight items and its path is "/a,b". Split at that comma it would have nine items and
    // would be skipped, and the expected answer would be true.
    QTest::newRow("escaped-comma-in-path") << QByteArray("rule_count=1\nrule_1=open,,,,,,/a\\,b,false\n") << "open"
                                           << ""
                                           << "file:///a,b/c"
                                           << ""
                                           << "" << false;
    QTest::newRow("escaped-comma-other-path") << QByteArray("rule_count=1\nrule_1=open,,,,,,/a\\,b,false\n") << "open"
                                              << ""
                                              << "file:///a/b"
                                              << ""
                                              << "" << true;
    // Items that consist only of a marker leave an empty text behind once the marker is taken off.
    // The rule must be loaded without trouble, and with an exact but empty scheme it does not
    // match a file URL.
    QTest::newRow("markers-only-do-not-crash") << QByteArray("rule_count=1\nrule_1=open,!,*,!,!,*,!,false\n") << "open"
                                               << ""
                                               << "file:///x"
                                               << ""
                                               << "" << true;
    // Only the URL is decoded, to "/a b". The rule path keeps its "%20" as three plain characters,
    // so the two differ and the denial does not apply.
    QTest::newRow("percent-in-rule-is-literal") << QByteArray("rule_count=1\nrule_1=open,,,,,,/a%20b,false\n") << "open"
                                                << ""
                                                << "file:///a%20b"
                                                << ""
                                                << "" << true;
    // The action contains a character outside Latin-1. It simply never equals "open", so the
    // built-in rule decides.
    QTest::newRow("non-latin1-action-does-not-crash")
        << QByteArray("rule_count=1\nrule_1=\xc3\xb6\xe2\x82\xac,,,,,,,true\n") << "open"
        << ""
        << "file:///x"
        << ""
        << "" << true;
}

void tst_VelAuthorized::configuredUrlRules()
{
    // RuleLines is another name for QByteArray, so the type matches the column and the byte
    // strings put together in the rows.
    QFETCH(RuleLines, rules);
    QFETCH(QString, action);
    QFETCH(QString, base);
    QFETCH(QString, dest);
    QFETCH(QString, baseClass);
    QFETCH(QString, destClass);
    QFETCH(bool, expected);

    loadRules(rules);
    QCOMPARE(VelAuthorizedInternal::authorizeUrlAction(action, QUrl(base), QUrl(dest), baseClass, destClass), expected);
}

// Every row uses one rule that denies the path and leaves other paths allowed, so false means that
// the rule path was expanded to the real directory and true that it was taken literally or lies
// elsewhere.
void tst_VelAuthorized::homeAndTempInRulePaths_data()
{
    QTest::addColumn<QByteArray>("rulePath");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("expected");

    const QString home = QDir::homePath();
    const QString temp = QDir::tempPath();
    QTest::newRow("dollar-home") << QByteArray("$HOME/private") << home + "/private/x" << false;
    QTest::newRow("tilde") << QByteArray("~/private") << home + "/private/x" << false;
    // Plain text replacement without a separator in between: with a home of "/home/u" the rule
    // path becomes "/home/uprivate".
    QTest::newRow("dollar-home-glued") << QByteArray("$HOMEprivate") << home + "private" << false;
    QTest::newRow("dollar-home-other-path") << QByteArray("$HOME/private") << home + "/public" << true;
    QTest::newRow("dollar-tmp") << QByteArray("$TMP/spool") << temp + "/spool/x" << false;
    // "$HOME" is replaced only at the start of the item. Here it follows "/x" and stays as it is,
    // so the rule does not cover the home directory.
    QTest::newRow("home-not-in-middle") << QByteArray("/x$HOME") << home << true;
    QTest::newRow("lower-case-not-replaced") << QByteArray("$home/private") << home + "/private" << true;
    // The "!" at the end still works after the replacement and asks for the home directory itself.
    QTest::newRow("home-exact") << QByteArray("$HOME!") << home << false;
}

void tst_VelAuthorized::homeAndTempInRulePaths()
{
    QFETCH(QByteArray, rulePath);
    QFETCH(QString, path);
    QFETCH(bool, expected);

    // The path becomes the seventh item, the destination path. The base items are empty, so the
    // empty base URL used below matches.
    loadRules("rule_count=1\nrule_1=open,,,,,," + rulePath + ",false\n");
    QCOMPARE(
        VelAuthorizedInternal::authorizeUrlAction(QStringLiteral("open"), QUrl(), QUrl::fromLocalFile(path), {}, {}),
        expected);
}

// An exception works like a rule added behind the loaded ones. Being the last match, it wins over
// rule_1 for URLs below the given base and destination and leaves everything else denied.
// Exceptions add up, so the later, wider ones come last in this test.
void tst_VelAuthorized::allowUrlAction()
{
    using VelAuthorizedInternal::authorizeUrlAction;
    loadRules("rule_count=1\nrule_1=open,,,,,,,false\n");
    const QUrl base(QStringLiteral("http://a.example/base/"));
    const QUrl dest(QStringLiteral("http://b.example/dest/"));
    // Shows that the denial is in force before the exception is added; without it the checks below
    // could pass for another reason.
    QVERIFY(!authorizeUrlAction(QStringLiteral("open"), base, dest, {}, {}));

    VelAuthorizedInternal::allowUrlAction(QStringLiteral("open"), base, dest);
    QVERIFY(authorizeUrlAction(QStringLiteral("open"), base, dest, {}, {}));
    // Both paths lie below the ones in the exception, "/base/page" below "/base/" and
    // "/dest/sub/file" below "/dest/".
    QVERIFY(authorizeUrlAction(QStringLiteral("open"), QUrl(QStringLiteral("http://a.example/base/page")),
                               QUrl(QStringLiteral("http://b.example/dest/sub/file")), {}, {}));
    QVERIFY(!authorizeUrlAction(QStringLiteral("open"), base, QUrl(QStringLiteral("http://b.example/other")), {}, {}));
    // Cleaned to "/other", so the detour through "/dest" does not help.
    QVERIFY(!authorizeUrlAction(QStringLiteral("open"), base, QUrl(QStringLiteral("http://b.example/dest/../other")),
                                {}, {}));
    // The base has to match too: same path, other host.
    QVERIFY(!authorizeUrlAction(QStringLiteral("open"), QUrl(QStringLiteral("http://c.example/base/")), dest, {}, {}));
    // "ftp" does not start with "http", so the scheme part of the exception fails although host
    // and path are the same.
    QVERIFY(!authorizeUrlAction(QStringLiteral("open"), base, QUrl(QStringLiteral("ftp://b.example/dest/")), {}, {}));
    // The texts of the URLs are prefixes, as in a configured rule.
    QVERIFY(authorizeUrlAction(QStringLiteral("open"), base, QUrl(QStringLiteral("https://b.example/dest/")), {}, {}));
    // rule_1 and the exception are both about "open"; "list" is allowed by its built-in rule for
    // any destination.
    QVERIFY(authorizeUrlAction(QStringLiteral("list"), base, QUrl(QStringLiteral("http://b.example/x")), {}, {}));

    // Encoded parts of the URLs are compared decoded.
    VelAuthorizedInternal::allowUrlAction(QStringLiteral("open"), QUrl(),
                                          QUrl(QStringLiteral("http://c.example/with%20space")));
    QVERIFY(authorizeUrlAction(QStringLiteral("open"), QUrl(), QUrl(QStringLiteral("http://c.example/with space/x")),
                               {}, {}));

    // An exception from and to anything.
    VelAuthorizedInternal::allowUrlAction(QStringLiteral("open"), QUrl(), QUrl());
    // Neither URL has anything in common with the earlier exceptions, so only the one with two
    // empty URLs can allow this. It also ends the denial of "open" for the rest of this test, so
    // no refusal can be checked after it.
    QVERIFY(authorizeUrlAction(QStringLiteral("open"), QUrl(QStringLiteral("smb://x/")),
                               QUrl(QStringLiteral("nfs://y/z")), {}, {}));
}

// Loading replaces the whole list, exceptions included; it does not add to what is there.
void tst_VelAuthorized::reloadDropsExceptions()
{
    using VelAuthorizedInternal::authorizeUrlAction;
    const QUrl dest(QStringLiteral("ftp://h/f"));
    loadRules("rule_count=1\nrule_1=open,,,,,,,false\n");
    VelAuthorizedInternal::allowUrlAction(QStringLiteral("open"), QUrl(), dest);
    QVERIFY(authorizeUrlAction(QStringLiteral("open"), QUrl(), dest, {}, {}));
    // The same text as before on purpose: the only thing that changes between the two answers is
    // that the exception is gone.
    loadRules("rule_count=1\nrule_1=open,,,,,,,false\n");
    QVERIFY(!authorizeUrlAction(QStringLiteral("open"), QUrl(), dest, {}, {}));
}

// The count is the largest 32-bit signed integer while only two numbered rules exist, so the work
// must depend on the entries present and not on the count.
void tst_VelAuthorized::hugeRuleCount()
{
    // Must not walk two thousand million absent keys.
    loadRules("rule_count=2147483647\nrule_7=open,,,,,,,false\nrule_2147483647=open,,,,ftp,,,true\n"
              "rule_x=open,,,,,,,true\n");
    // rule_7 denies every "open". The entry "rule_x" has no number and must be ignored: taken as a
    // rule, it could allow this query.
    QVERIFY(!VelAuthorizedInternal::authorizeUrlAction(QStringLiteral("open"), QUrl(),
                                                       QUrl(QStringLiteral("file:///a")), {}, {}));
    // rule_2147483647 has to come after rule_7 to win, which needs ordering by number. Ordered as
    // text, "rule_2147483647" would stand before "rule_7" and the denial would decide.
    QVERIFY(VelAuthorizedInternal::authorizeUrlAction(QStringLiteral("open"), QUrl(), QUrl(QStringLiteral("ftp://h/")),
                                                      {}, {}));
}

// Two of the four threads add exceptions while all four query, so the list is read while it grows.
// Wrong answers are counted inside the threads and checked at the end in the main thread, where a
// failed comparison can end the test function.
void tst_VelAuthorized::concurrentQueries()
{
    loadRules(QByteArray());
    QList<QThread *> threads;
    // Written from all four threads, hence atomic.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while the threads are
        // running. The counter is shared by reference.
        threads << QThread::create([t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                const QUrl dest(QStringLiteral("proto%1://h/%2").arg(t).arg(i));
                // Threads 1 and 3 add 200 exceptions each, for an action that the "open" queries
                // do not use. The expected answers therefore stay the same at every moment,
                // whatever the order of the threads.
                if (t % 2)
                    VelAuthorizedInternal::allowUrlAction(QStringLiteral("custom"), QUrl(), dest);
                // Allowed by the built-in rule for "open" at all times, so a false can only come
                // from a list seen in the middle of a change.
                if (!VelAuthorizedInternal::authorizeUrlAction(QStringLiteral("open"), QUrl(), dest, {}, {}))
                    ++wrong;
                // Goes through the configuration instead of the URL rules. The empty name has no
                // entry and must be allowed each time.
                if (!VelAuthorized::authorizeControlModule(QString()))
                    ++wrong;
            }
        });
        threads.last()->start();
    }
    for (QThread *thread : std::as_const(threads)) {
        // Waits at most 20 seconds for each thread, so a deadlock fails the test. A thread object
        // may be deleted only after its thread has finished.
        QVERIFY(thread->wait(20000));
        delete thread;
    }
    QCOMPARE(wrong.load(), 0);
    // No built-in rule knows the action "custom", so the answer is true only if the exception
    // added by thread 1 at step 5 is still in the list.
    QVERIFY(VelAuthorizedInternal::authorizeUrlAction(QStringLiteral("custom"), QUrl(),
                                                      QUrl(QStringLiteral("proto1://h/5")), {}, {}));
}

// Written by hand instead of using a Qt Test macro because the program has two roles: test runner,
// and child process for a single scenario.
int main(int argc, char *argv[])
{
    // Comes first, before the application object and any lookup of a configuration path, and in
    // the child as well, since a scenario writes files of its own.
    VelTest::isolateHome();
    QCoreApplication app(argc, argv);
    // Set explicitly so that the name of the program's own configuration file does not depend on
    // the name of the executable.
    app.setApplicationName(QStringLiteral("tst_velauthorized"));
    // Exactly three arguments count as a child run; any other command line goes to Qt Test with
    // its usual options. The scenario has to start before any test, because one query would
    // already fix the process-wide decision.
    if (argc == 3 && qstrcmp(argv[1], scenarioArgument) == 0)
        return runScenario(QString::fromLocal8Bit(argv[2]));
    tst_VelAuthorized test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_velauthorized.moc"
