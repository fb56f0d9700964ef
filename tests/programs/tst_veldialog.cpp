// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veldialogbox.h"
#include "veltestutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// Tests the message box program at three levels: the parsing of its arguments, the box built from
// a request, and the finished program as a child process. The first two call
// parseVelDialogArguments() and createVelDialogBox() directly, so titles, labels and buttons can
// be inspected. The process test covers only runs that print something and exit, since a displayed
// box would wait for a user. All of them depend on the environment that main() sets before the
// application object exists, which child processes inherit.
class tst_VelDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arguments_data();
    void arguments();
    void boxShowsTitleAndText();
    void enterClosesTheBox();
    void program_data();
    void program();
};

// The title and text columns matter only in rows that expect Show. The other rows leave them
// empty, and arguments() does not compare them.
void tst_VelDialog::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const int show = int(VelDialogParse::Show);
    const int usage = int(VelDialogParse::UsageError);
    QTest::newRow("library-order") << QStringList{"--title", "app", "--msgbox", "text"} << show << "app"
                                   << "text";
    QTest::newRow("text-first") << QStringList{"--msgbox", "text", "--title", "app"} << show << "app"
                                << "text";
    // Only the first equals sign separates option and value, so --msgbox=a=b gives the text "a=b".
    QTest::newRow("inline-values") << QStringList{"--title=app", "--msgbox=a=b"} << show << "app"
                                   << "a=b";
    // An empty title is accepted while a missing one is an error, as the row no-title shows. The
    // parser cannot treat an empty string as "not given".
    QTest::newRow("empty-title") << QStringList{"--title", "", "--msgbox", "text"} << show << ""
                                 << "text";
    // The argument after an option is its value whatever it looks like. The title becomes
    // "--msgbox" and the text "--title".
    QTest::newRow("value-looks-like-option")
        << QStringList{"--title", "--msgbox", "--msgbox", "--title"} << show << "--msgbox"
        << "--title";
    QTest::newRow("help") << QStringList{"--help"} << int(VelDialogParse::Help) << ""
                          << "";
    QTest::newRow("version") << QStringList{"--version"} << int(VelDialogParse::Version) << ""
                             << "";
    QTest::newRow("nothing") << QStringList() << usage << ""
                             << "";
    QTest::newRow("no-title") << QStringList{"--msgbox", "text"} << usage << ""
                              << "";
    QTest::newRow("no-text") << QStringList{"--title", "app"} << usage << ""
                             << "";
    QTest::newRow("missing-value") << QStringList{"--title", "app", "--msgbox"} << usage << ""
                                   << "";
    QTest::newRow("unknown-option") << QStringList{"--title", "a", "--msgbox", "t", "--yesno", "q"} << usage << ""
                                    << "";
    QTest::newRow("stray-argument") << QStringList{"--title", "a", "--msgbox", "t", "extra"} << usage << ""
                                    << "";
    QTest::newRow("twice") << QStringList{"--title", "a", "--title", "b", "--msgbox", "t"} << usage << ""
                           << "";
}

void tst_VelDialog::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, result);
    QFETCH(QString, title);
    QFETCH(QString, text);

    VelDialogRequest request;
    QString error;
    QCOMPARE(int(parseVelDialogArguments(arguments, &request, &error)), result);
    // An error message has to be present for a usage error and absent for each other result.
    QCOMPARE(error.isEmpty(), result != int(VelDialogParse::UsageError));
    if (result == int(VelDialogParse::Show)) {
        QCOMPARE(request.title, title);
        QCOMPARE(request.text, text);
    }
}

void tst_VelDialog::boxShowsTitleAndText()
{
    const QString message = QStringLiteral("Configuration file \"/x/<b>apprc</b>\" not writable.\n"
                                           "Please contact your system administrator.");
    const std::unique_ptr<QMessageBox> box(createVelDialogBox({QStringLiteral("My App"), message}));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->windowTitle(), QStringLiteral("My App"));
    QCOMPARE(box->text(), message);
    // Shown as typed, not as markup.
    bool found = false;
    // text() returns the string as it was set, whatever the display does with it. Only the visible
    // label tells whether the <b> in the message is shown literally.
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        found = found || (label->isVisible() && label->text() == message && label->textFormat() == Qt::PlainText);
    QVERIFY(found);
    const QList<QAbstractButton *> buttons = box->buttons();
    QCOMPARE(buttons.size(), 1);
    // Compared with the translated text, not a fixed "OK", because main() sets a German locale.
    QCOMPARE(buttons.first()->text(), QCoreApplication::translate("VelDialog", "OK"));
    QCOMPARE(box->defaultButton(), buttons.first());
}

void tst_VelDialog::enterClosesTheBox()
{
    // The program runs the box with exec(): press Enter once it is up and
    // see exec() return.
    const std::unique_ptr<QMessageBox> box(createVelDialogBox({QStringLiteral("t"), QStringLiteral("m")}));
    bool pressed = false;
    // exec() blocks, so the key press is queued beforehand and runs inside its event loop. A
    // failed QVERIFY leaves only the lambda; pressed then stays false and the check after exec()
    // reports it.
    QTimer::singleShot(0, box.get(), [&box, &pressed] {
        QVERIFY(QTest::qWaitForWindowActive(box.get()));
        QTest::keyClick(box.get(), Qt::Key_Return);
        pressed = true;
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Only guards against a box that ignores Enter hanging the suite.
    QObject::connect(&watchdog, &QTimer::timeout, box.get(), &QMessageBox::reject);
    watchdog.start(60000);
    box->exec();
    QVERIFY(pressed);
    // A single-shot timer is inactive once it has fired. Still being active means that the box was
    // closed by Enter and not by the watchdog.
    QVERIFY(watchdog.isActive());
    QVERIFY(!box->isVisible());
    QCOMPARE(box->clickedButton(), box->buttons().first());
}

void tst_VelDialog::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");

    // The system language is German (main()), so the texts come from the
    // German catalogue of the build tree.
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Aufruf: veldialog --title TITEL --msgbox TEXT";
    QTest::newRow("missing-text") << QStringList{"--title", "app"} << 2 << "Die Option --msgbox fehlt.";
    QTest::newRow("unknown") << QStringList{"--title", "a", "--msgbox", "b", "--x"} << 2 << "Unbekanntes Argument: --x";
}

// Runs the installed command line as a user would, with the locale and platform inherited from
// main().
void tst_VelDialog::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    QProcess process;
    process.start(QStringLiteral(VELDIALOG_PATH), arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // Both streams are joined, so the rows need not say whether a text goes to standard output or
    // standard error.
    const QString printed = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    QVERIFY2(printed.contains(output), qPrintable(printed));
}

// Written out by hand because the variables must be set before QApplication is constructed, which
// reads the platform and the locale at that point. The data path leads to the build tree, where
// the German catalogue is.
int main(int argc, char *argv[])
{
    VelTest::isolateHome();
    qputenv("XDG_DATA_DIRS", VELCONFIG_BINARY_DIR "/share");
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    qputenv("LANGUAGE", "de");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tst_VelDialog tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_veldialog.moc"
