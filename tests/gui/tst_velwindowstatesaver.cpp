// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"

#include <velconfiggroup.h>
#include <velsharedconfig.h>
#include <velwindowstatesaver.h>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {
// Checks an object that restores a window's saved state and writes later changes back after a
// short delay. Tests change a window, let the event loop run so that the saver's timer can fire,
// and then look at the bytes of the config file. The saver is given its window directly, as a
// widget, or through a callback that may have no window to report until a show event arrives. It
// normally lives as a child of the window, widget or holder, which is why tests create it with new
// and do not delete it.
const QString configName = QStringLiteral("savertestrc");

QString configPath()
{
    return VelTest::userConfigFile(configName);
}

QString stateConfigPath()
{
    return VelTest::stateConfigFile();
}

// The key prefix of the running screen arrangement.
QString prefix()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // A single screen is identified by its size and several by their number: one screen of
    // 1920x1080 gives "1920x1080 screen: ", two screens give "2 screens: ".
    if (screens.size() == 1) {
        const QRect geometry = screens.first()->geometry();
        return QStringLiteral("%1x%2 screen: ").arg(geometry.width()).arg(geometry.height());
    }
    return QStringLiteral("%1 screens: ").arg(screens.size());
}

// On one 800x600 screen, entry("Width", 640) gives "800x600 screen: Width=640" and a newline. The
// newline lets entries be joined into a fixture and keeps a search for 50 from matching 500.
QByteArray entry(const char *baseKey, int value)
{
    return (prefix() + QLatin1String(baseKey) + QLatin1Char('=') + QString::number(value) + QLatin1Char('\n')).toUtf8();
}

// A fresh shared configuration each time: the file is re-read from disk.
VelConfigGroup windowGroup()
{
    return VelConfigGroup(VelSharedConfig::openConfig(configName, VelConfig::SimpleConfig), QStringLiteral("Window"));
}

// Counts the timer events a saver receives: each one is one save.
class TimerEventCounter : public QObject
{
public:
    int count = 0;

protected:
    // Sees events before the saver does and passes them on. Returning true for the timer event
    // would swallow it, and the save being counted would not happen.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            // The count rises before the saver handles the event, but both belong to one delivery,
            // so a test that sees the new count finds the handling finished.
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

class tst_VelWindowStateSaver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void restoresInConstructor();
    void burstOfChangesSavesOnce();
    void nameConstructorUsesStateFile();
    void maximizedWindowSavesOnlyTheFlag();
    void nullWindowIsInert();
    void destroyedBeforeSaveLosesChange();
    void callbackWindowKnownAtOnce();
    void callbackWindowAtFirstShow();
    void emptyCallbackStaysInactive();
    void nativeWindowDestroyedWhileSavePending();
    void hiddenWidgetRestoresWhenShown();
    void realWindowRoundTrip();
};

// A leftover file would be restored by the next saver and change the sizes the tests start from.
void tst_VelWindowStateSaver::init()
{
    QFile::remove(configPath());
    QFile::remove(stateConfigPath());
}

void tst_VelWindowStateSaver::restoresInConstructor()
{
    QVERIFY(VelTest::writeFile(configPath(), "[Window]\n" + entry("Width", 640) + entry("Height", 480)));
    QWindow window;
    window.resize(300, 200);
    new VelWindowStateSaver(&window, windowGroup());
    // Compared without running the event loop, so the restore has to happen inside the
    // constructor.
    QCOMPARE(window.size(), QSize(640, 480));
}

void tst_VelWindowStateSaver::burstOfChangesSavesOnce()
{
    QWindow window;
    window.resize(300, 200);
    auto saver = new VelWindowStateSaver(&window, windowGroup());
    TimerEventCounter saves;
    saver->installEventFilter(&saves);

    // The loop makes twenty changes without returning to the event loop. The last step leaves
    // 310x210 at 10,20, the values looked for in the file.
    for (int step = 1; step <= 10; ++step) {
        window.resize(300 + step, 200 + step);
        window.setPosition(step, 2 * step);
    }
    // Runs the event loop until the count arrives. The file must be read after this, since before
    // it nothing has been saved.
    QTRY_COMPARE(saves.count, 1);
    const QByteArray file = VelTest::readFile(configPath());
    QVERIFY2(file.contains(entry("Width", 310)), file.constData());
    QVERIFY2(file.contains(entry("Height", 210)), file.constData());
    QVERIFY2(file.contains(entry("XPosition", 10)), file.constData());
    QVERIFY2(file.contains(entry("YPosition", 20)), file.constData());

    // Nothing else is pending...
    QTest::qWait(600);
    // A repeating timer, or one timer for each change, would have raised the count during the
    // wait.
    QCOMPARE(saves.count, 1);

    // ...and a later change starts a new save.
    window.resize(500, 400);
    QTRY_COMPARE(saves.count, 2);
    QVERIFY(VelTest::readFile(configPath()).contains(entry("Width", 500)));
}

// A name in place of a group selects the state file, with the name as the group there.
void tst_VelWindowStateSaver::nameConstructorUsesStateFile()
{
    QWindow window;
    window.resize(300, 200);
    new VelWindowStateSaver(&window, QStringLiteral("MainWindow"));
    window.resize(333, 222);
    QTRY_VERIFY(VelTest::readFile(stateConfigPath()).contains(entry("Width", 333)));
    QVERIFY(VelTest::readFile(stateConfigPath()).startsWith("[MainWindow]\n"));
    // The group-based file must stay absent, which shows that nothing was saved to both places.
    QVERIFY(!QFile::exists(configPath()));
}

void tst_VelWindowStateSaver::maximizedWindowSavesOnlyTheFlag()
{
    QWindow window;
    window.resize(300, 200);
    auto saver = new VelWindowStateSaver(&window, windowGroup());
    TimerEventCounter saves;
    saver->installEventFilter(&saves);
    // The state changes before the resize and the move, so all three fall into the same pending
    // save and the window is maximized when it runs.
    window.setWindowState(Qt::WindowMaximized);
    window.resize(350, 250);
    window.setPosition(40, 50);
    QTRY_COMPARE(saves.count, 1);
    const QByteArray file = VelTest::readFile(configPath());
    QVERIFY2(file.contains((prefix() + QStringLiteral("Window-Maximized=true\n")).toUtf8()), file.constData());
    // Matches both XPosition and YPosition.
    QVERIFY2(!file.contains("Position"), file.constData());
    QVERIFY2(!file.contains("Width"), file.constData());
}

void tst_VelWindowStateSaver::nullWindowIsInert()
{
    QVERIFY(VelTest::writeFile(configPath(), "[Window]\n" + entry("Width", 640) + entry("Height", 480)));
    const QByteArray before = VelTest::readFile(configPath());
    // The cast picks the QWindow constructor, since a bare nullptr would fit the QWidget one as
    // well. Without a window the saver has no parent to delete it, so the scoped pointer does.
    QScopedPointer<VelWindowStateSaver> saver(new VelWindowStateSaver(static_cast<QWindow *>(nullptr), windowGroup()));
    QVERIFY(!saver->parent());
    // Gives a save that was wrongly started the time to reach the file.
    QTest::qWait(300);
    QCOMPARE(VelTest::readFile(configPath()), before);
}

void tst_VelWindowStateSaver::destroyedBeforeSaveLosesChange()
{
    // A QPointer becomes null when its object is destroyed, which is how the test learns that the
    // window took the saver with it.
    QPointer<VelWindowStateSaver> saver;
    {
        QWindow window;
        window.resize(300, 200);
        saver = new VelWindowStateSaver(&window, windowGroup());
        // The block ends before the event loop runs again, so the save for this change is still
        // pending when the window is destroyed.
        window.resize(444, 333);
    }
    // The saver went away with its window and saves nothing on the way out.
    QVERIFY(saver.isNull());
    QTest::qWait(400);
    QVERIFY(!VelTest::readFile(configPath()).contains("444"));
}

void tst_VelWindowStateSaver::callbackWindowKnownAtOnce()
{
    QVERIFY(VelTest::writeFile(configPath(), "[Window]\n" + entry("Width", 640) + entry("Height", 480)));
    QObject holder;
    QWindow window;
    window.resize(300, 200);
    // Starts with no window and an empty group; initWidget() supplies the real ones. The holder
    // becomes the parent because the saver has no window to belong to.
    auto saver = new VelWindowStateSaver(static_cast<QWindow *>(nullptr), VelConfigGroup());
    saver->setParent(&holder);
    saver->initWidget(
        &holder, [&window]() { return &window; }, windowGroup());
    // The callback already returns the window, so the restore happens within initWidget() and
    // needs no show event.
    QCOMPARE(window.size(), QSize(640, 480));
    window.resize(650, 490);
    QTRY_VERIFY(VelTest::readFile(configPath()).contains(entry("Width", 650)));
}

void tst_VelWindowStateSaver::callbackWindowAtFirstShow()
{
    QVERIFY(VelTest::writeFile(configPath(), "[Window]\n" + entry("Width", 640) + entry("Height", 480)));
    QObject holder;
    QWindow window;
    window.resize(300, 200);
    QWindow *nativeWindow = nullptr; // what a hidden widget would report
    auto saver = new VelWindowStateSaver(static_cast<QWindow *>(nullptr), VelConfigGroup());
    saver->setParent(&holder);
    // The lambda captures the pointer variable by reference, so the assignment further down
    // changes what the saver gets at its next call.
    saver->initWidget(
        &holder, [&nativeWindow]() { return nativeWindow; }, windowGroup());
    QCOMPARE(window.size(), QSize(300, 200));

    nativeWindow = &window;
    QEvent show(QEvent::ShowToParent);
    // sendEvent() delivers at once, so the size can be compared on the next line without waiting.
    QCoreApplication::sendEvent(&holder, &show);
    QCOMPARE(window.size(), QSize(640, 480));

    // Restored once: a second show finds the filter gone.
    window.resize(100, 100);
    QCoreApplication::sendEvent(&holder, &show);
    // A second restore would have brought back 640x480.
    QCOMPARE(window.size(), QSize(100, 100));
}

void tst_VelWindowStateSaver::emptyCallbackStaysInactive()
{
    QVERIFY(VelTest::writeFile(configPath(), "[Window]\n" + entry("Width", 640) + entry("Height", 480)));
    QObject holder;
    auto saver = new VelWindowStateSaver(static_cast<QWindow *>(nullptr), VelConfigGroup());
    saver->setParent(&holder);
    // Calling an empty std::function throws std::bad_function_call, so the saver has to test it
    // before use, here and at both show events.
    saver->initWidget(&holder, std::function<QWindow *()>(), windowGroup());
    QEvent show(QEvent::ShowToParent);
    QCoreApplication::sendEvent(&holder, &show);
    QCoreApplication::sendEvent(&holder, &show);
    QTest::qWait(300);
    QCOMPARE(VelTest::readFile(configPath()), "[Window]\n" + entry("Width", 640) + entry("Height", 480));
}

void tst_VelWindowStateSaver::nativeWindowDestroyedWhileSavePending()
{
    // A widget's native window can go away while the widget, and with it
    // the saver, lives on; the pending save must then do nothing.
    QObject holder;
    auto window = new QWindow;
    window->resize(300, 200);
    auto saver = new VelWindowStateSaver(static_cast<QWindow *>(nullptr), VelConfigGroup());
    saver->setParent(&holder);
    // The lambda holds a copy of the pointer, which dangles after the delete below, so the test
    // sends no show event after that point.
    saver->initWidget(
        &holder, [window]() { return window; }, windowGroup());
    TimerEventCounter saves;
    saver->installEventFilter(&saves);
    window->resize(555, 444);
    delete window;
    // The saver belongs to the holder and still gets its timer event. Waiting for it proves that
    // the save was attempted, so the check on the file means something.
    QTRY_COMPARE(saves.count, 1);
    QVERIFY(!VelTest::readFile(configPath()).contains("555"));
}

void tst_VelWindowStateSaver::hiddenWidgetRestoresWhenShown()
{
    QVERIFY(VelTest::writeFile(configPath(), "[Window]\n" + entry("Width", 640) + entry("Height", 480)));
    QWidget widget;
    widget.resize(300, 200);
    new VelWindowStateSaver(&widget, windowGroup());
    // A top-level widget that has not been shown has no native window yet, so the constructor has
    // nothing to restore to.
    QVERIFY(!widget.windowHandle());
    QCOMPARE(widget.size(), QSize(300, 200));

    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // The restore acts on the native window, and the widget may learn its new size later through
    // an event, so the comparison retries.
    QTRY_COMPARE(widget.size(), QSize(640, 480));

    widget.resize(700, 500);
    QTRY_VERIFY(VelTest::readFile(configPath()).contains(entry("Width", 700)));
}

void tst_VelWindowStateSaver::realWindowRoundTrip()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs an X display: run under xvfb-run with QT_QPA_PLATFORM=xcb");
    }
    const QRect wanted(120, 140, 420, 330);
    {
        QWindow window;
        window.resize(300, 200);
        new VelWindowStateSaver(&window, windowGroup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(wanted);
        // An X server applies geometry asynchronously, so the test waits until the window really
        // has it before looking for the save.
        QTRY_COMPARE(window.geometry(), wanted);
        // Both entries must be on disk before the block ends, because a pending save dies with the
        // window.
        QTRY_VERIFY(VelTest::readFile(configPath()).contains(entry("XPosition", wanted.x())));
        QTRY_VERIFY(VelTest::readFile(configPath()).contains(entry("Width", wanted.width())));
        window.close();
    }

    QWindow window;
    window.resize(300, 200);
    new VelWindowStateSaver(&window, windowGroup());
    // Position and size are in place before the window is shown; the check after showing makes
    // sure that they survive the mapping.
    QCOMPARE(window.geometry(), wanted);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.geometry(), wanted);
}

// The order matters: the home directory is isolated before any config path is used, and the
// platform is chosen before the application object exists, because Qt loads its platform plugin
// while constructing it.
int main(int argc, char *argv[])
{
    VelTest::isolateHome();
    // The offscreen platform unless the caller chose one (the round trip
    // runs on a real X server).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A QApplication and not a QGuiApplication, since hiddenWidgetRestoresWhenShown() creates a
    // QWidget.
    QApplication app(argc, argv);
    tst_VelWindowStateSaver tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_velwindowstatesaver.moc"
