// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "entrymaptestutil.h"
#include "iniparser_p.h"
#include "velkiosk.h"
#include "veltestutil.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace VelConfigIni;

// Feeds byte strings to an INI parser and compares the EntryMap it fills, mostly as the text that
// VelTest::describeMap() makes of it, with a list of expected lines. Most tests come in pairs: a
// _data function fills a table, and the slot of the same name fetches a row, parses it into a
// fresh map and compares. init() turns an unexpected warning into a failure, so a test that
// provokes warnings has to announce them, send them to a recording sink or replace the message
// handler. Two tests switch the global orvo_kiosk_exception on and must put it back before their
// checks run.
Q_DECLARE_METATYPE(VelConfigIni::ParseOptions)

namespace {
// This name ends up in the reported texts, so it has to agree with the "test.ini" spelled out in
// prolog() and in the at() helper of duplicateKeys_data().
const QString testFile = QStringLiteral("test.ini");

// Takes the bytes by value because the parser decodes escapes inside the buffer it is given; the
// caller's array stays as it was. The map is filled by reference, so several calls on one map
// behave like several files read one after the other. With the default locale de_DE, tags such as
// [de] and [de_DE] count as translations and [fr] does not.
ParseInfo parse(QByteArray data, EntryMap &map, const QByteArray &locale = "de_DE", ParseOptions options = {},
                bool merging = false)
{
    return parseIniData(data, testFile, locale, map, options, merging);
}

// Spells the prefix out instead of calling warningProlog(), so a change to that function shows up
// as a failure. It ends with a blank, and the message text is appended directly.
QString prolog(int line)
{
    return QStringLiteral("VelConfigIni: In file test.ini, line %1: ").arg(line);
}

// Installed by hostileInput() in place of QTest's own handler, which keeps its warnings away from
// the pattern set in init().
void swallowMessages(QtMsgType, const QMessageLogContext &, const QString &)
{ }

// Writes each finding down as text, the way the default sink would log it.
class RecordingDiagnostics : public IniDiagnostics
{
public:
    // warningProlog() ends at the colon, so the blank is added here. The result equals prolog()
    // plus the message, which lets one table serve both the logged and the recorded warnings.
    void warning(const QString &filePath, int line, const QString &message) override
    {
        findings.append(warningProlog(filePath, line) + QLatin1Char(' ') + message);
    }
    // The text starts with the file name and not with "VelConfigIni:". duplicateKeys() relies on
    // that difference to tell these findings from warnings.
    void duplicateKey(const QString &filePath, int line, int firstLine, const QString &group,
                      QByteArrayView key) override
    {
        QString name = group;
        // The parts of a nested group name are joined by the byte 0x1d; a slash makes them
        // readable, so a, b becomes "a/b".
        name.replace(QChar(0x1d), QLatin1Char('/'));
        findings.append(QStringLiteral("%1:%2: %3 in %4, first at %5")
                            .arg(filePath)
                            .arg(line)
                            .arg(QString::fromUtf8(key), name)
                            .arg(firstLine));
    }

    // Both kinds of finding go into one list in the order they are reported, so comparing the list
    // checks order and number as well as text.
    QStringList findings;
};
} // namespace

// QTest runs the private slots as tests and pairs a slot with the one named like it plus _data.
// The slots build their own maps, so none depends on what another has parsed.
class tst_IniParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { VelTest::isolateHome(); }
    // The pattern "." matches a warning with at least one character. It is set again before each
    // test because QTest keeps such patterns for one test function only. Messages announced with
    // ignoreMessage() are still accepted.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    void values_data();
    void values();
    void records_data();
    void records();
    void warnings_data();
    void warnings();
    // Using the same rows proves that a sink receives exactly the texts that would otherwise be
    // logged.
    void warningsGoToTheGivenSink_data() { warnings_data(); }
    void warningsGoToTheGivenSink();
    void duplicateKeys_data();
    void duplicateKeys();
    void reportsEntriesWithLines();
    void contextIgnoresImmutableMarkers();
    void locales_data();
    void locales();
    void groupNames_data();
    void groupNames();
    void prologText();
    void printableToStringInPlace();
    void charFromHexDigits();
    void kioskException();
    void lockedGroupSurvivesLaterFiles();
    void lockedEntrySurvivesLaterFiles();
    void laterUntranslatedBeatsTranslated();
    void defaultsCascade();
    void byteOrderMarkIsPartOfTheKey();
    void stringsShareTheFileBuffer();
    void hostileInput();
};

// The rows set the key k in the group "<default>", sometimes in an escaped spelling, and give the
// value that must come back. None may cause a warning, or init() makes the row fail.
void tst_IniParser::values_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("trimmed") << QByteArray("k = v \n") << QStringLiteral("v");
    QTest::newRow("tabs-trimmed") << QByteArray("\tk\t=\tv\t") << QStringLiteral("v");
    QTest::newRow("no-eol") << QByteArray("k=v") << QStringLiteral("v");
    QTest::newRow("crlf") << QByteArray("k=v\r\n") << QStringLiteral("v");
    // Built from "" to give a string that is empty but not null; values() checks that an entry
    // without text comes back that way too.
    QTest::newRow("empty-value") << QByteArray("k=") << QString(QLatin1String(""));
    QTest::newRow("first-equals-splits") << QByteArray("k=a=b") << QStringLiteral("a=b");
    // Blanks around a value are trimmed before escapes are decoded, so writing \s is the way to
    // keep an outer blank.
    QTest::newRow("escaped-s") << QByteArray("k=\\sx\\s") << QStringLiteral(" x ");
    QTest::newRow("escaped-t") << QByteArray("k=a\\tb") << QStringLiteral("a\tb");
    QTest::newRow("escaped-n") << QByteArray("k=a\\nb") << QStringLiteral("a\nb");
    QTest::newRow("escaped-r") << QByteArray("k=a\\rb") << QStringLiteral("a\rb");
    QTest::newRow("escaped-backslash") << QByteArray("k=a\\\\b") << QStringLiteral("a\\b");
    // For \; and \, the backslash stays in the value: a\;b comes back as four characters. Code
    // that reads the value still sees which separators were escaped.
    QTest::newRow("escaped-semicolon-kept") << QByteArray("k=a\\;b") << QStringLiteral("a\\;b");
    QTest::newRow("escaped-comma-kept") << QByteArray("k=a\\,b") << QStringLiteral("a\\,b");
    QTest::newRow("hex-lower") << QByteArray("k=\\x41\\x6a") << QStringLiteral("Aj");
    QTest::newRow("hex-upper") << QByteArray("k=\\x4A") << QStringLiteral("J");
    // The length 3 is needed because the string would otherwise end at the NUL; the value is a,
    // NUL, b.
    QTest::newRow("hex-nul") << QByteArray("k=a\\x00b") << QString(QLatin1String("a\0b", 3));
    QTest::newRow("hex-utf8-bytes") << QByteArray("k=caf\\xc3\\xa9") << QStringLiteral("café");
    // With fewer than two characters left after \x there is nothing to decode. An x takes the
    // place of the sequence, the lone 4 is gone as well, and no warning is given, unlike for a
    // wrong digit.
    QTest::newRow("hex-too-short") << QByteArray("k=a\\x4") << QStringLiteral("ax");
    QTest::newRow("hex-nothing-after") << QByteArray("k=a\\x") << QStringLiteral("ax");
    // A backslash with nothing after it stands for itself.
    QTest::newRow("trailing-backslash") << QByteArray("k=a\\") << QStringLiteral("a\\");
    QTest::newRow("utf8") << QByteArray("k=caf\xc3\xa9") << QStringLiteral("café");
    // The first line is an ordinary entry whose key is ";k", so looking up k finds the second
    // line.
    QTest::newRow("semicolon-is-no-comment") << QByteArray(";k=v\nk=w") << QStringLiteral("w");
    QTest::newRow("comment-skipped") << QByteArray("#k=x\nk=v") << QStringLiteral("v");
    QTest::newRow("indented-comment-skipped") << QByteArray("k=v\n  #k=x") << QStringLiteral("v");
    QTest::newRow("later-line-wins") << QByteArray("k=v\nk=w") << QStringLiteral("w");
    // 0x6b is the letter k: keys are decoded before they are stored, so the lookup uses the plain
    // name.
    QTest::newRow("escaped-key") << QByteArray("\\x6b=v") << QStringLiteral("v");
}

void tst_IniParser::values()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    EntryMap map;
    QCOMPARE(parse(input, map), ParseOk);
    // The fallback "<absent>" tells a missing entry from one with an empty value; without it the
    // empty-value row would pass even if nothing had been stored.
    const QString value = map.getEntry(u"<default>", "k", QStringLiteral("<absent>"));
    QCOMPARE(value, expected);
    // QCOMPARE treats a null and an empty QString as equal, so this needs a check of its own.
    QCOMPARE(value.isNull(), false);
}

// The expected lines use the notation of describeMap(): "group:" for the group itself and
// "group:key=value" for an entry. After the key, [L] marks a translation, [D] a default and [R] a
// raw key; after the value, letters such as $i, $e and $d show the options set. The lines come in
// the map's sort order, not in file order.
void tst_IniParser::records_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<ParseOptions>("options");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("result");

    const ParseOptions none;
    // Name[fr] is missing from the result because the locale is de_DE, while Name[de] is kept
    // beside the untranslated Name and sorts before it. The lock on General/Sub is passed on to
    // its entry A and leaves the parent group General alone.
    QTest::newRow("example") << QByteArray("Key=Value\n"
                                           "[General]\n"
                                           "Name=Plain\n"
                                           "Name[de]=Deutsch\n"
                                           "Name[fr]=Francais\n"
                                           "Path[$e]=$HOME/x\n"
                                           "Locked[$i]=yes\n"
                                           "[General][Sub][$i]\n"
                                           "A=\\sx\\s\n")
                             << ParseOptions(ParseExpansions)
                             << QStringList{QStringLiteral("<default>:"),
                                            QStringLiteral("<default>:Key=Value"),
                                            QStringLiteral("General:"),
                                            QStringLiteral("General:Locked=yes $i"),
                                            QStringLiteral("General:Name[L]=Deutsch"),
                                            QStringLiteral("General:Name=Plain"),
                                            QStringLiteral("General:Path=$HOME/x $e"),
                                            QStringLiteral("General/Sub: $i"),
                                            QStringLiteral("General/Sub:A= x  $i")}
                             << int(ParseOk);
    // Without ParseExpansions the [$e] suffix is still taken off the key, but the option is not
    // set.
    QTest::newRow("expand-ignored-without-option")
        << QByteArray("k[$e]=$HOME") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=$HOME")} << int(ParseOk);
    QTest::newRow("two-letters") << QByteArray("k[$ie]=v") << ParseOptions(ParseExpansions)
                                 << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=v $ie")}
                                 << int(ParseOk);
    // Options from separate suffixes add up, so this gives the same record as [$ie].
    QTest::newRow("two-suffixes") << QByteArray("k[$i][$e]=v") << ParseOptions(ParseExpansions)
                                  << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=v $ie")}
                                  << int(ParseOk);
    // Letters without a meaning, and a $ with no letter at all, are dropped without a warning; the
    // key remains usable.
    QTest::newRow("unknown-letters-ignored")
        << QByteArray("k[$xyz]=v\nl[$]=w") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=v"), QStringLiteral("<default>:l=w")}
        << int(ParseOk);
    // A deletion marker is the one case where a line may lack the '='. The record stays in the map
    // with a null value, which differs from the empty value of "k=".
    QTest::newRow("deleted-without-equals")
        << QByteArray("k[$d]") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=<null> $d")} << int(ParseOk);
    QTest::newRow("deleted-ignores-value")
        << QByteArray("k[$d]=v") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=<null> $d")} << int(ParseOk);
    // What stands before a deletion marker is taken as the key as it is. [de] therefore becomes
    // part of the name and does not make this a translation.
    QTest::newRow("deleted-keeps-inner-brackets")
        << QByteArray("key[de][$d]") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:key[de]=<null> $d")} << int(ParseOk);
    // Here and in the next row the two letters come in either order and must give the same record,
    // both deleted and locked.
    QTest::newRow("deleted-and-locked-di-regression")
        << QByteArray("k[$di]") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=<null> $id")} << int(ParseOk);
    QTest::newRow("deleted-and-locked-id-regression")
        << QByteArray("k[$id]") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=<null> $id")} << int(ParseOk);
    // The earlier [$i] is part of the key name here and locks nothing, in contrast to [$di], where
    // both letters share one pair of brackets.
    QTest::newRow("deleted-stops-before-earlier-suffixes")
        << QByteArray("k[$i][$d]") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k[$i]=<null> $d")} << int(ParseOk);
    // Whatever follows the marker, be it a locale tag or a value, has no effect.
    QTest::newRow("deleted-drops-later-locale")
        << QByteArray("k[$d][de]=v") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=<null> $d")} << int(ParseOk);
    QTest::newRow("deleted-unescapes-key")
        << QByteArray("a\\sb[$d]") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:a b=<null> $d")} << int(ParseOk);
    QTest::newRow("text-after-suffix-dropped")
        << QByteArray("a[de]junk=v") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:a[L]=v")} << int(ParseOk);
    // Trimming works on the whole text before the '='. The blank in front of the bracket is inside
    // that text, so the stored key is "Name " with its blank.
    QTest::newRow("key-not-trimmed-after-suffix")
        << QByteArray("Name [de]=v") << none
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:Name [L]=v")} << int(ParseOk);
    QTest::newRow("locked-group") << QByteArray("[G][$i]\nk=v") << none
                                  << QStringList{QStringLiteral("G: $i"), QStringLiteral("G:k=v $i")} << int(ParseOk);
    // A header that is just [$i] starts the group with the empty name and locks groups that follow
    // it, here G. What was read before it stays open, and so does the entry k directly below it.
    // This is the one row of the table that returns ParseImmutable.
    QTest::newRow("file-marker-alone") << QByteArray("a=1\n[$i]\nk=v\n[G]\nx=y") << none
                                       << QStringList{QStringLiteral(":"),          QStringLiteral(":k=v"),
                                                      QStringLiteral("<default>:"), QStringLiteral("<default>:a=1"),
                                                      QStringLiteral("G: $i"),      QStringLiteral("G:x=y $i")}
                                       << int(ParseImmutable);
    // The group with the empty name was locked only while no other group
    // followed it: its hash was taken from the map's initial cache state.
    QTest::newRow("empty-name-group-lock-regression")
        << QByteArray("[][$i]\nafter=1\n\n[G]\nx=1\n") << none
        << QStringList{QStringLiteral(": $i"), QStringLiteral(":after=1 $i"), QStringLiteral("G:"),
                       QStringLiteral("G:x=1")}
        << int(ParseOk);
    // [$i] is a marker only as the last part of a header; in the middle it is a subgroup called
    // "$i" and locks nothing.
    QTest::newRow("marker-not-last-is-a-name")
        << QByteArray("[a][$i][b]\nk=v") << none << QStringList{QStringLiteral("a/$i/b:"), QStringLiteral("a/$i/b:k=v")}
        << int(ParseOk);
    // The option is put on the entry, not on the record of the group.
    QTest::newRow("global") << QByteArray("k=v") << ParseOptions(ParseGlobal)
                            << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=v $g")}
                            << int(ParseOk);
    // The value is stored once as the current one and once as the default, so that a later file
    // can replace the first and leave the second. defaultsCascade() builds on this.
    QTest::newRow("defaults-make-two-records")
        << QByteArray("k=v") << ParseOptions(ParseDefaults)
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=v"),
                       QStringLiteral("<default>:k[D]=v")}
        << int(ParseOk);
    // The separator byte 0x1d sorts before '!' (0x21), so a/x comes directly after its parent a
    // and ahead of a!. Group b is first in the file but last in the map.
    QTest::newRow("nested-and-order") << QByteArray("[b]\nk=1\n[a][x]\nk=2\n[a]\nz=3\nk=4\n[a!]\nk=5") << none
                                      << QStringList{QStringLiteral("a:"),      QStringLiteral("a:k=4"),
                                                     QStringLiteral("a:z=3"),   QStringLiteral("a/x:"),
                                                     QStringLiteral("a/x:k=2"), QStringLiteral("a!:"),
                                                     QStringLiteral("a!:k=5"),  QStringLiteral("b:"),
                                                     QStringLiteral("b:k=1")}
                                      << int(ParseOk);
    // The reader stores the records of a file sorted; a key's lines must
    // still act in the order of the file, wherever its group comes again.
    QTest::newRow("one-keys-lines-act-in-file-order")
        << QByteArray("[g]\nb=1\nName=x\n[h]\nq=1\n[g]\nName[de]=y\na=2\nName=z\nb=3\n") << none
        << QStringList{QStringLiteral("g:"),    QStringLiteral("g:Name=z"), QStringLiteral("g:a=2"),
                       QStringLiteral("g:b=3"), QStringLiteral("h:"),       QStringLiteral("h:q=1")}
        << int(ParseOk);
    // Reverse order of the case above: the untranslated line comes first, so it does not remove
    // the translation and both records remain.
    QTest::newRow("translation-after-the-untranslated-value-stays")
        << QByteArray("[g]\nz=0\nName=x\nName[de_DE]=y\n") << none
        << QStringList{QStringLiteral("g:"), QStringLiteral("g:Name[L]=y $c"), QStringLiteral("g:Name=x"),
                       QStringLiteral("g:z=0")}
        << int(ParseOk);
    // The last line of a key decides in both directions: k had a value and ends up deleted, m was
    // deleted and comes back without a trace of $d.
    QTest::newRow("deletion-and-revival-in-file-order")
        << QByteArray("[g]\nk=v\nz=1\nk[$d]\n[g]\nm[$d]\nm=w\n") << none
        << QStringList{QStringLiteral("g:"), QStringLiteral("g:k=<null> $d"), QStringLiteral("g:m=w"),
                       QStringLiteral("g:z=1")}
        << int(ParseOk);
}

void tst_IniParser::records()
{
    QFETCH(QByteArray, input);
    QFETCH(ParseOptions, options);
    QFETCH(QStringList, expected);
    QFETCH(int, result);
    EntryMap map;
    // A row with an unplanned warning fails here too, through the pattern set in init().
    QCOMPARE(int(parse(input, map, "de_DE", options)), result);
    QCOMPARE(VelTest::describeMap(map), expected);
}

// The messages are listed in the order of their lines, and expected is the map that must remain: a
// bad line is reported and skipped, and the lines after it are still read.
void tst_IniParser::warnings_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("expected");

    // One unclosed part makes the whole header invalid. Group A is not opened either, and k goes
    // to the group that was current before.
    QTest::newRow("group-header-unclosed")
        << QByteArray("[A][\nk=v") << QStringList{prolog(1) + QStringLiteral("Invalid group header.")}
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=v")};
    QTest::newRow("group-header-keeps-previous")
        << QByteArray("[G]\n[broken\nk=v") << QStringList{prolog(2) + QStringLiteral("Invalid group header.")}
        << QStringList{QStringLiteral("G:"), QStringLiteral("G:k=v")};
    QTest::newRow("empty-key") << QByteArray("=v\nk=w")
                               << QStringList{prolog(1) + QStringLiteral("Invalid entry (empty key)")}
                               << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=w")};
    QTest::newRow("missing-bracket") << QByteArray("a[b=v\nk=w")
                                     << QStringList{prolog(1) + QStringLiteral("Invalid entry (missing ']')")}
                                     << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=w")};
    // Nothing at all is expected because the record of "<default>" appears only once an entry is
    // stored in it.
    QTest::newRow("second-locale") << QByteArray("a[de][de]=v")
                                   << QStringList{prolog(1) + QStringLiteral("Invalid entry (second locale!?)")}
                                   << QStringList();
    QTest::newRow("missing-equals") << QByteArray("\n# comment\n\nabc\nk=w")
                                    << QStringList{prolog(4) + QStringLiteral("Invalid entry (missing '=')")}
                                    << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=w")};
    // With the three bytes in front, the line does not begin with '[' and is read as an entry
    // instead of a header. It has no '=', so it is dropped and k lands in "<default>".
    QTest::newRow("bom") << QByteArray("\xef\xbb\xbf[G]\nk=v")
                         << QStringList{prolog(1) + QStringLiteral("Invalid entry (missing '=')")}
                         << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=v")};
    // The backslash is kept and the unknown letter is not: a\qb becomes a\b.
    QTest::newRow("unknown-escape") << QByteArray("k=a\\qb")
                                    << QStringList{prolog(1) + QStringLiteral("Invalid escape sequence: «\\q»")}
                                    << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=a\\b")};
    // The two characters after \x are consumed even if they are no digits, and an x takes their
    // place. The next row shows that reading goes on right behind them, at the '!', and that the
    // message names the character at fault.
    QTest::newRow("bad-hex")
        << QByteArray("k=a\\xg1")
        << QStringList{prolog(1) + QStringLiteral("Invalid hex character g in \\x<nn>-type escape sequence \"\\xg1\".")}
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=ax")};
    QTest::newRow("bad-second-hex")
        << QByteArray("k=\\x4z!")
        << QStringList{prolog(1) + QStringLiteral("Invalid hex character z in \\x<nn>-type escape sequence \"\\x4z\".")}
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:k=x!")};
    QTest::newRow("bad-line-does-not-stop-the-file")
        << QByteArray("a=1\n=x\nb[=2\nc[x][y]=3\nd\n[e\nf=6")
        << QStringList{prolog(2) + QStringLiteral("Invalid entry (empty key)"),
                       prolog(3) + QStringLiteral("Invalid entry (missing ']')"),
                       prolog(4) + QStringLiteral("Invalid entry (second locale!?)"),
                       prolog(5) + QStringLiteral("Invalid entry (missing '=')"),
                       prolog(6) + QStringLiteral("Invalid group header.")}
        << QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:a=1"), QStringLiteral("<default>:f=6")};
}

void tst_IniParser::warnings()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, expected);
    // Must come before the parse. An announced message is let through despite init(), and QTest
    // fails the test if it never arrives, so missing warnings are found as well.
    for (const QString &message : std::as_const(messages))
        QTest::ignoreMessage(QtWarningMsg, message.toUtf8().constData());
    EntryMap map;
    QCOMPARE(parse(input, map), ParseOk);
    QCOMPARE(VelTest::describeMap(map), expected);
}

void tst_IniParser::warningsGoToTheGivenSink()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, expected);
    // Nothing is logged (init() fails the test on any warning).
    RecordingDiagnostics sink;
    // The context carries what parse() passes as separate arguments; locale and options otherwise
    // match it, so the same maps can be expected.
    IniParseContext context;
    context.locale = "de_DE";
    context.diagnostics = &sink;
    EntryMap map;
    QCOMPARE(parseIniData(input, testFile, map, context), ParseOk);
    // Comparing whole lists also catches a warning that is reported twice or in the wrong order.
    QCOMPARE(sink.findings, messages);
    QCOMPARE(VelTest::describeMap(map), expected);
}

void tst_IniParser::duplicateKeys_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("merging");
    QTest::addColumn<QStringList>("expected");

    // Builds the text that RecordingDiagnostics::duplicateKey() writes. line is where the key is
    // repeated, first is where it was seen first.
    const auto at = [](int line, const char *key, const char *group, int first) {
        return QStringLiteral("test.ini:%1: %2 in %3, first at %4")
            .arg(line)
            .arg(QLatin1String(key), QLatin1String(group))
            .arg(first);
    };
    // The key a occurs twice, but in different groups, which is no duplicate.
    QTest::newRow("none") << QByteArray("a=1\nb=2\n[G]\na=3\n") << false << QStringList();
    QTest::newRow("default-group") << QByteArray("a=1\na=2\na=3\n") << false
                                   << QStringList{at(2, "a", "<default>", 1), at(3, "a", "<default>", 1)};
    QTest::newRow("group-under-two-headers")
        << QByteArray("[G]\na=1\n[H]\na=2\n[G]\na=3\n") << false << QStringList{at(6, "a", "G", 2)};
    // Names are compared after decoding: "a b" and "a\sb" are one group.
    QTest::newRow("escaped-group-name") << QByteArray("[a b]\nk=1\n[a\\sb]\nk=2\n") << false
                                        << QStringList{at(4, "k", "a b", 2)};
    QTest::newRow("nested-group") << QByteArray("[a][b]\nk=1\n[a][b\\x5d]\nk=1\n[a][b]\nk=2\n") << false
                                  << QStringList{at(6, "k", "a/b", 2)};
    QTest::newRow("escaped-key") << QByteArray("a\\x3db=1\na=b=2\na\\x3db=3\n") << false
                                 << QStringList{at(3, "a=b", "<default>", 1)};
    // Suffixes with options are not part of the name, so all three lines concern k, the deletion
    // included.
    QTest::newRow("option-suffixes-do-not-count")
        << QByteArray("k[$i]=1\nk[$e]=2\nk[$d]\n") << false
        << QStringList{at(2, "k", "<default>", 1), at(3, "k", "<default>", 1)};
    QTest::newRow("locale-tags-count") << QByteArray("k=1\nk[de]=2\nk[de][$i]=3\n") << false
                                       << QStringList{at(3, "k[de]", "<default>", 2)};
    // A line of another locale is not stored and so not compared. When merging, as in the next
    // row, it is kept and does count.
    QTest::newRow("other-locale-skipped") << QByteArray("k[fr]=1\nk[fr]=2\n") << false << QStringList();
    QTest::newRow("other-locale-merging")
        << QByteArray("k[fr]=1\nk[fr]=2\n") << true << QStringList{at(2, "k[fr]", "<default>", 1)};
    QTest::newRow("bad-lines-do-not-count") << QByteArray("k\nk=1\nk[=2\n") << false << QStringList();
}

// Parses the same bytes twice, first without and then with the search for duplicates, to show that
// the search has to be asked for and changes nothing but the extra findings.
void tst_IniParser::duplicateKeys()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, merging);
    QFETCH(QStringList, expected);
    const auto duplicatesOf = [](const QStringList &findings) {
        QStringList duplicates; // without the warnings about bad lines
        for (const QString &finding : findings) {
            if (!finding.startsWith(QLatin1String("VelConfigIni:")))
                duplicates.append(finding);
        }
        return duplicates;
    };
    RecordingDiagnostics sink;
    IniParseContext context;
    context.locale = "de_DE";
    context.merging = merging;
    context.diagnostics = &sink;
    EntryMap map;
    // Parsing rewrites the buffer, so the first run gets its own copy and input is still unread
    // for the second.
    QByteArray copy = input;
    parseIniData(copy, testFile, map, context);
    QCOMPARE(duplicatesOf(sink.findings), QStringList()); // only when asked for

    RecordingDiagnostics asked;
    context.diagnostics = &asked;
    context.findDuplicateKeys = true;
    EntryMap again;
    parseIniData(input, testFile, again, context);
    QCOMPARE(duplicatesOf(asked.findings), expected);
    // What is left after taking off the duplicates must be as many warnings as before. In the row
    // with bad lines that is 2 - 0 on one side and 2 on the other.
    QCOMPARE(asked.findings.size() - expected.size(), sink.findings.size());
    QCOMPARE(VelTest::describeMap(again), VelTest::describeMap(map));
}

namespace {
// Notes each entry as "line: group key=value", with " raw" added if the key is handed over
// undecoded. Warnings are ignored.
class EntryRecorder : public IniDiagnostics
{
public:
    void warning(const QString &, int, const QString &) override { }
    void entry(const QString &, int line, const QString &group, QByteArrayView key, QByteArrayView value,
               EntryMap::EntryOptions options) override
    {
        QString name = group;
        name.replace(QChar(0x1d), QLatin1Char('/'));
        // EntryRawKey is set for lines of other locales kept while merging; their key still
        // contains its tag, as in "b[fr]".
        entries.append(QStringLiteral("%1: %2 %3=%4%5")
                           .arg(line)
                           .arg(name, QString::fromUtf8(key), QString::fromUtf8(value),
                                (options & EntryMap::EntryRawKey) ? QStringLiteral(" raw") : QString()));
    }
    QStringList entries;
};
} // namespace

void tst_IniParser::reportsEntriesWithLines()
{
    QByteArray data("top=1\n\n[G]\na=x\\ty\nb[fr]=autre\nc[$d]\n[G][H]\nd=2\n");
    IniParseContext context;
    context.locale = "de_DE";
    // Without merging the line b[fr] would be skipped and there would be no raw key to see.
    context.merging = true;
    EntryRecorder quiet;
    context.diagnostics = &quiet;
    EntryMap map;
    // The second run needs the bytes with their escapes intact, so this run works on a copy.
    QByteArray copy = data;
    parseIniData(copy, testFile, map, context);
    QCOMPARE(quiet.entries, QStringList()); // only when asked for

    EntryRecorder sink;
    context.diagnostics = &sink;
    // The one difference from the first run, so the new entries in the sink, and any change in the
    // map, would be due to it.
    context.reportEntries = true;
    EntryMap again;
    parseIniData(data, testFile, again, context);
    // Values unescaped; a line of another locale with its raw key; no
    // deletion markers.
    QCOMPARE(sink.entries,
             (QStringList{QStringLiteral("1: <default> top=1"), QStringLiteral("4: G a=x\ty"),
                          QStringLiteral("5: G b[fr]=autre raw"), QStringLiteral("8: G/H d=2")}));
    QCOMPARE(VelTest::describeMap(again), VelTest::describeMap(map));
}

void tst_IniParser::contextIgnoresImmutableMarkers()
{
    // The context decides, not the process-wide switch.
    QVERIFY(!orvo_kiosk_exception);
    IniParseContext context;
    context.locale = "de_DE";
    context.ignoreImmutableMarkers = true;
    QByteArray data("[$i]\n[G][$i]\na[$i]=1\nb[$di]");
    EntryMap map;
    // Outside such a context the lone [$i] would make the result ParseImmutable; ParseOk shows
    // that it was passed over.
    QCOMPARE(parseIniData(data, testFile, map, context), ParseOk);
    // Only the locks disappear. The b[$di] line still deletes, and G and a are stored as if they
    // had no marker.
    QCOMPARE(VelTest::describeMap(map),
             (QStringList{QStringLiteral("G:"), QStringLiteral("G:a=1"), QStringLiteral("G:b=<null> $d")}));

    // Now the other way round: the global switch is on, the context does not ask to ignore
    // markers, and the lock must hold.
    orvo_kiosk_exception = true;
    context.ignoreImmutableMarkers = false;
    QByteArray locked("[G][$i]\na=1");
    EntryMap lockedMap;
    parseIniData(locked, testFile, lockedMap, context);
    // Reset before the check, because a failing QVERIFY leaves the function at once and the switch
    // would stay on for the tests that follow.
    orvo_kiosk_exception = false;
    QVERIFY(lockedMap.getEntryOption(QStringLiteral("G"), "a", {}, EntryMap::EntryImmutable));
}

// The rows pair a locale tag with the current locale. An empty expected list means that the line
// was skipped and left no trace in the map.
void tst_IniParser::locales_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<bool>("merging");
    QTest::addColumn<QStringList>("expected");

    const QString marker = QStringLiteral("<default>:");
    // $c marks a translation whose tag names the country too. A match on the language alone, as in
    // the next row, goes without it.
    QTest::newRow("country-tag") << QByteArray("Name[de_DE]=v") << QByteArray("de_DE") << false
                                 << QStringList{marker, QStringLiteral("<default>:Name[L]=v $c")};
    QTest::newRow("language-tag") << QByteArray("Name[de]=v") << QByteArray("de_DE") << false
                                  << QStringList{marker, QStringLiteral("<default>:Name[L]=v")};
    // The tag equals the locale, yet $c is not set, since there is no country in either.
    QTest::newRow("language-only-locale") << QByteArray("Name[de]=v") << QByteArray("de") << false
                                          << QStringList{marker, QStringLiteral("<default>:Name[L]=v")};
    QTest::newRow("other-language-skipped")
        << QByteArray("Name[fr]=v") << QByteArray("de_DE") << false << QStringList();
    QTest::newRow("other-country-skipped")
        << QByteArray("Name[de_AT]=v") << QByteArray("de_DE") << false << QStringList();
    QTest::newRow("C-skipped") << QByteArray("Name[C]=v") << QByteArray("de_DE") << false << QStringList();
    // C is accepted as a translation under en_US and under C itself, but skipped under de_DE.
    QTest::newRow("C-under-en_US") << QByteArray("Name[C]=v") << QByteArray("en_US") << false
                                   << QStringList{marker, QStringLiteral("<default>:Name[L]=v")};
    QTest::newRow("C-under-C") << QByteArray("Name[C]=v") << QByteArray("C") << false
                               << QStringList{marker, QStringLiteral("<default>:Name[L]=v")};
    QTest::newRow("C-prefix-under-en_US") << QByteArray("Name[Cx]=v") << QByteArray("en_US") << false
                                          << QStringList{marker, QStringLiteral("<default>:Name[L]=v")};
    QTest::newRow("empty-tag") << QByteArray("Name[]=v") << QByteArray("fr") << false
                               << QStringList{marker, QStringLiteral("<default>:Name[L]=v")};
    // The more exact tag wins whichever comes first: here the later [de] line must not replace the
    // [de_DE] value, and in the next row [de_DE] replaces [de].
    QTest::newRow("country-beats-language") << QByteArray("Name[de_DE]=a\nName[de]=b") << QByteArray("de_DE") << false
                                            << QStringList{marker, QStringLiteral("<default>:Name[L]=a $c")};
    QTest::newRow("language-replaced-by-country")
        << QByteArray("Name[de]=b\nName[de_DE]=a") << QByteArray("de_DE") << false
        << QStringList{marker, QStringLiteral("<default>:Name[L]=a $c")};
    // Merging keeps what would otherwise be skipped, with the tag left in the key so that the
    // locale is not lost.
    QTest::newRow("merging-keeps-other-locale-raw")
        << QByteArray("Name[fr]=v") << QByteArray("de_DE") << true
        << QStringList{marker, QStringLiteral("<default>:Name[fr][L][R]=v")};
    // The key keeps its escape and its locale tag as written, while the option suffix is taken off
    // and becomes $i. The value is decoded as usual, and the country in the tag gives $c.
    QTest::newRow("merging-raw-key-verbatim")
        << QByteArray("Na\\sme[fr_FR][$i]=a\\sb") << QByteArray("de_DE") << true
        << QStringList{marker, QStringLiteral("<default>:Na\\sme[fr_FR][L][R]=a b $ic")};
    QTest::newRow("merging-current-locale-not-raw") << QByteArray("Name[de]=v") << QByteArray("de_DE") << true
                                                    << QStringList{marker, QStringLiteral("<default>:Name[L]=v")};
}

void tst_IniParser::locales()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, locale);
    QFETCH(bool, merging);
    QFETCH(QStringList, expected);
    EntryMap map;
    QCOMPARE(parse(input, map, locale, {}, merging), ParseOk);
    QCOMPARE(VelTest::describeMap(map), expected);
}

void tst_IniParser::groupNames_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("group");

    QTest::newRow("plain") << QByteArray("[General]") << QStringLiteral("General");
    QTest::newRow("trailing-garbage") << QByteArray("[Group]garbage") << QStringLiteral("Group");
    // The literal is split because \x takes as many hex digits as follow: in one piece, \x1d and
    // the letter b would be read as a single number.
    QTest::newRow("nested") << QByteArray("[a][b][c]")
                            << QStringLiteral("a\x1d"
                                              "b\x1d"
                                              "c");
    // A further part must follow its predecessor directly. After the blank the rest of the line is
    // ignored like other trailing text.
    QTest::newRow("gap-ends-nesting") << QByteArray("[a] [b]") << QStringLiteral("a");
    // A name without a backslash is used as it stands. The escape in the next row sends the name
    // through decoding, which trims the outer blanks.
    QTest::newRow("blanks-kept") << QByteArray("[ a ]") << QStringLiteral(" a ");
    QTest::newRow("blanks-trimmed-with-escape") << QByteArray("[ a\\sb ]") << QStringLiteral("a b");
    QTest::newRow("escaped-brackets") << QByteArray("[a\\x5bb\\x5d]") << QStringLiteral("a[b]");
    // The check for a marker looks at the undecoded text, so \x24i is a group really called "$i".
    QTest::newRow("escaped-dollar") << QByteArray("[\\x24i]") << QStringLiteral("$i");
    QTest::newRow("dollar-name") << QByteArray("[$Version]") << QStringLiteral("$Version");
    QTest::newRow("locked-nested") << QByteArray("[a][b][$i]")
                                   << QStringLiteral("a\x1d"
                                                     "b");
    // An empty first part adds nothing, not even a separator, so the name is "b" alone.
    QTest::newRow("empty-first-part") << QByteArray("[][b]") << QStringLiteral("b");
    // Text behind the last bracket turns the would-be marker into a name. The row after it shows
    // the same for a header with a single part.
    QTest::newRow("marker-followed-by-text-is-a-name") << QByteArray("[a][$i]x")
                                                       << QStringLiteral("a\x1d"
                                                                         "$i");
    QTest::newRow("lone-marker-followed-by-text-is-a-name") << QByteArray("[$i]x") << QStringLiteral("$i");
    // Split for the same reason as the separators above: the e would be taken as another hex
    // digit.
    QTest::newRow("utf8") << QByteArray("[Gr\xc3\xbc\xc3\x9f"
                                        "e]")
                          << QStringLiteral("Grüße");
}

void tst_IniParser::groupNames()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, group);
    EntryMap map;
    // The entry makes the group visible: looking it up under the expected name fails if the header
    // was decoded differently.
    parse(input + "\nk=v", map);
    QCOMPARE(map.getEntry(group, "k"), QStringLiteral("v"));
}

void tst_IniParser::prologText()
{
    QCOMPARE(warningProlog(QStringLiteral("/etc/xdg/foorc"), 12),
             QStringLiteral("VelConfigIni: In file /etc/xdg/foorc, line 12:"));
}

void tst_IniParser::printableToStringInPlace()
{
    // The outer blanks, tab and carriage return are trimmed while the blank written as \s is kept,
    // and 0x41 is A, which leaves "a bA".
    QByteArray text(" \ta\\sb\\x41 \r");
    printableToString(text, testFile, 1);
    QCOMPARE(text, QByteArray("a bA"));
    // Without a backslash the text is not touched, so even its blanks remain.
    QByteArray plain(" a ");
    printableToString(plain, testFile, 1);
    QCOMPARE(plain, QByteArray(" a "));
}

void tst_IniParser::charFromHexDigits()
{
    QCOMPARE(charFromHex("7f", testFile, 1), '\x7f');
    // Digits of either case may be mixed, and the full range up to 0xff must fit into the char.
    QCOMPARE(charFromHex("Ff", testFile, 1), '\xff');
    QTest::ignoreMessage(
        QtWarningMsg,
        "VelConfigIni: In file test.ini, line 3: Invalid hex character - in \\x<nn>-type escape sequence \"\\x-1\".");
    // A number parser might accept the minus as a sign. Here it has to be refused as a digit, with
    // x as the replacement.
    QCOMPARE(charFromHex("-1", testFile, 3), 'x');
}

void tst_IniParser::kioskException()
{
    // Here the switch is read by the overload with separate arguments, which parse() calls; the
    // input and the result match those of contextIgnoresImmutableMarkers().
    orvo_kiosk_exception = true;
    EntryMap map;
    const ParseInfo info = parse("[$i]\n[G][$i]\na[$i]=1\nb[$di]", map);
    // Comes before the comparisons for the sake of later tests, as these return early when they
    // fail.
    orvo_kiosk_exception = false;
    QCOMPARE(info, ParseOk);
    QCOMPARE(VelTest::describeMap(map),
             (QStringList{QStringLiteral("G:"), QStringLiteral("G:a=1"), QStringLiteral("G:b=<null> $d")}));
}

void tst_IniParser::lockedGroupSurvivesLaterFiles()
{
    EntryMap map;
    parse("[G][$i]\na=1\n[H]\nh=1", map);
    // The lock on G keeps out the changed a and also the new key b. H has no lock and takes the
    // later value.
    parse("[G]\na=2\nb=3\n[H]\nh=2", map);
    QCOMPARE(VelTest::describeMap(map),
             (QStringList{QStringLiteral("G: $i"), QStringLiteral("G:a=1 $i"), QStringLiteral("H:"),
                          QStringLiteral("H:h=2")}));
}

void tst_IniParser::lockedEntrySurvivesLaterFiles()
{
    EntryMap map;
    parse("a[$i]=1\nb=1", map);
    // Neither a new value nor a deletion gets past the lock of a single entry, while b beside it
    // is replaced.
    parse("a=2\nb=2\na[$d]", map);
    QCOMPARE(VelTest::describeMap(map),
             (QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:a=1 $i"),
                          QStringLiteral("<default>:b=2")}));
}

void tst_IniParser::laterUntranslatedBeatsTranslated()
{
    EntryMap map;
    parse("Name=a\nName[de]=b\nOnly[de]=x", map);
    // The new Name also removes the older translation, which belonged to the replaced text. Only
    // had no untranslated value in the first file, and there the translation stays beside the new
    // one.
    parse("Name=c\nOnly=y", map);
    QCOMPARE(VelTest::describeMap(map),
             (QStringList{QStringLiteral("<default>:"), QStringLiteral("<default>:Name=c"),
                          QStringLiteral("<default>:Only[L]=x"), QStringLiteral("<default>:Only=y")}));
}

void tst_IniParser::defaultsCascade()
{
    EntryMap map;
    // ParseDefaults stores a twice, so the next call replaces the current value and SearchDefaults
    // still finds "sys". The lock from this file applies as well.
    parse("a=sys\n[G][$i]\nb=sys", map, "de_DE", ParseDefaults);
    parse("a=user", map);
    QCOMPARE(map.getEntry(u"<default>", "a"), QStringLiteral("user"));
    QCOMPARE(map.getEntry(u"<default>", "a", QString(), EntryMap::SearchDefaults), QStringLiteral("sys"));
    QVERIFY(map.getEntryOption(u"G", "b", {}, EntryMap::EntryImmutable));
}

void tst_IniParser::byteOrderMarkIsPartOfTheKey()
{
    EntryMap map;
    parse("\xef\xbb\xbfk=v", map);
    // The three bytes are not stripped, so the key is found only with them in front.
    QCOMPARE(map.getEntry(u"<default>", QUtf8StringView("\xef\xbb\xbfk")), QStringLiteral("v"));
    QVERIFY(map.findEntry(u"<default>", "k") == map.end());
}

void tst_IniParser::stringsShareTheFileBuffer()
{
    // Keys and values share the storage of the file's bytes.
    QByteArray file("[A]\nkey=same\n[B]\nkey = sa\\sme \nempty=");
    // constData() does not detach, so the address can be compared with pointers into the parsed
    // strings later.
    const char *const begin = file.constData();
    EntryMap map;
    // Called directly, since the wrapper parse() takes its data by value and the buffer would not
    // be this one.
    parseIniData(file, testFile, "de_DE", map, {}, false);
    QCOMPARE(file.constData(), begin); // parsed in place, not copied
    const auto a = map.findEntry(u"A", "key");
    const auto b = map.findEntry(u"B", "key");
    QVERIFY(a != map.end() && b != map.end());
    for (const QByteArray &text : {a->first.key, a->second.value, b->second.value}) {
        QVERIFY(text.constData() >= begin && text.constData() < begin + file.size());
        // In the file these strings are followed by '=', a line end or a blank. The parser has to
        // put a NUL there for the text to end at its size.
        QCOMPARE(text.constData()[text.size()], '\0'); // usable as C strings
    }
    QCOMPARE(b->second.value, QByteArray("sa me"));
    const QByteArray empty = map.findEntry(u"B", "empty")->second.value;
    // An empty value must differ from the null one that a deletion leaves.
    QVERIFY(!empty.isNull());
    QVERIFY(empty.isEmpty());

    // Changing a string, or the buffer, changes nothing else.
    QByteArray value = a->second.value;
    // The value shares its storage with the neighbouring strings, so growing or writing it has to
    // move it to a buffer of its own first.
    value.append("-more");
    value[0] = 'X';
    // Overwrites the whole buffer; the map must still see the old bytes.
    file.fill('#');
    QCOMPARE(map.getEntry(u"A", "key"), QStringLiteral("same"));
    QCOMPARE(map.getEntry(u"B", "key"), QStringLiteral("sa me"));
    EntryMap copy = map;
    // The strings in the copy must keep the shared storage alive after the first map has given up
    // its share.
    map.clear();
    QCOMPARE(copy.getEntry(u"A", "key"), QStringLiteral("same"));
}

void tst_IniParser::hostileInput()
{
    // None of these may crash or hang; their warnings are not the point.
    const QtMessageHandler previous = qInstallMessageHandler(swallowMessages);

    // A single line of 4 MiB, whose value must arrive at full length.
    QByteArray longLine = "k=" + QByteArray(4 * 1024 * 1024, 'v');
    EntryMap map;
    parse(longLine, map);
    QCOMPARE(map.getEntry(u"<default>", "k").size(), 4 * 1024 * 1024);

    QByteArray deep;
    // Builds 10000 header parts that are never closed properly, each ending in a backslash right
    // before the next bracket. That the call returns is all that is asked.
    for (int i = 0; i < 10000; ++i)
        deep += "[g\\x5b\\";
    parse(deep + "]\nk=v", map);

    // Holds each byte value once, line feed included, so the input below falls apart into several
    // lines, with odd bytes in keys, values and group names.
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += char(i);
    parse(allBytes + "=" + allBytes + "\n[" + allBytes + "]\n" + allBytes, map);

    // The fixed seed gives the same inputs in each run, so a crash can be repeated.
    QRandomGenerator random(42);
    // Mostly characters with a meaning to the parser, plus some non-ASCII bytes. Random text from
    // these reaches headers, suffixes and escapes far more often than evenly spread bytes would.
    const char alphabet[] = "[]$=\\xide_C#\n\r\t ;,a0\xc3\xa9\xff";
    for (int round = 0; round < 300; ++round) {
        QByteArray data;
        // bounded() excludes its limit: lengths run from 0 to 199, so empty input may occur too.
        const int length = random.bounded(200);
        // The - 1 leaves out the NUL that ends the literal.
        for (int i = 0; i < length; ++i)
            data += alphabet[random.bounded(int(sizeof(alphabet) - 1))];
        EntryMap fuzzed;
        // Odd rounds merge and even ones do not, so lines of other locales take both paths.
        parse(data, fuzzed, "de_DE", ParseExpansions, round % 2);
    }

    // Gives messages back to QTest; with the silent handler left in place, later warnings would go
    // unnoticed.
    qInstallMessageHandler(previous);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_IniParser)
#include "tst_iniparser.moc"
