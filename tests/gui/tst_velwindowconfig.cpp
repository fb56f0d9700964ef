// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "veltestutil.h"
#include "velwindowtestscreens.h"

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velwindowconfig.h>

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

namespace {
// Checks how a window's size, position, maximized flag and screen name travel between a QWindow
// and a config group. A typical test writes a fixture to the user file, opens a config on it,
// calls a save or restore function and compares the group's entries or the window's state with
// what is expected. Keys depend on the running screen arrangement, so fixtures carry placeholders
// that are filled at run time. The tests share the user and system files on disk, which init()
// deletes first, and a fixture has to be written before the config that reads it is constructed.
const QString configName = QStringLiteral("windowtestrc");

QString userFile()
{
    return VelTest::userConfigFile(configName);
}

// Takes part only when a config is opened with CascadeConfig, as saveWindowSizeWithDefault() does
// to obtain a default value.
QString systemFile()
{
    return VelTest::systemConfigFile(configName);
}

// Fixtures and expectations name keys with %P for the arrangement prefix and
// %S for the screen-name key of the running arrangement.
QString fill(QString text)
{
    const VelWindowTest::Arrangement screens = VelWindowTest::arrangement();
    // If the prefix is "2 screens: ", the text "%PWidth=640" becomes "2 screens: Width=640". All
    // occurrences are replaced, so one call fills a whole multi-line fixture.
    text.replace(QLatin1String("%P"), screens.keyPrefix);
    text.replace(QLatin1String("%S"), screens.screenNameKey);
    return text;
}

// Goes through UTF-8 in both directions, so a screen name outside ASCII survives and the result
// can be written to a file or searched for in one.
QByteArray fillBytes(const QByteArray &text)
{
    return fill(QString::fromUtf8(text)).toUtf8();
}

QStringList fill(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines) {
        result.append(fill(line));
    }
    return result;
}

// Works on its own copy of the list. Expected lists pass through here as entries() does, so the
// order in which a row names its keys does not matter.
QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

// Every entry of the group that holds a value, as "key=value", sorted.
QStringList entries(const VelConfigGroup &group)
{
    QStringList result;
    const QStringList keys = group.keyList();
    for (const QString &key : keys) {
        // Without this test a listed key that holds no value would read as the empty fallback and
        // show up as "key=", which would break the exact list comparisons.
        if (group.hasKey(key)) {
            result.append(key + QLatin1Char('=') + group.readEntry(key, QString()));
        }
    }
    return sorted(result);
}
} // namespace

// Qt Test runs init() before each test function, and before each row where a function has a
// partner ending in _data. The column names and types set up there must match the QFETCH lines of
// the test, since they are looked up by name at run time.
class tst_VelWindowConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void keys();
    void saveWindowSize_data();
    void saveWindowSize();
    void saveWindowSizeWithDefault();
    void restoreWindowSize_data();
    void restoreWindowSize();
    void restoreRecordsInitialSizeOnce();
    void saveWindowPosition();
    void restoreWindowPosition_data();
    void restoreWindowPosition();
    void restoreMovesToStoredScreen();
    void hasSaved_data();
    void hasSaved();
    void nullWindowDoesNothing();
    void roundTripThroughFile();
};

// Keeps tests and rows independent: a file left by an earlier row would give the "nothing-stored"
// rows something to restore. A file that does not exist makes remove() return false, which is
// ignored here.
void tst_VelWindowConfig::init()
{
    QFile::remove(userFile());
    QFile::remove(systemFile());
}

void tst_VelWindowConfig::keys()
{
    // The key scheme stored files rely on, for the running arrangement.
    VelConfig config(configName, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("Window"));
    QWindow window;
    // The four numbers all differ, so a swapped axis or a mix-up of size and position shows in the
    // comparison.
    window.resize(321, 123);
    window.setPosition(12, 34);
    VelWindowConfig::saveWindowSize(&window, group);
    VelWindowConfig::saveWindowPosition(&window, group);
    const VelWindowTest::Arrangement screens = VelWindowTest::arrangement();
    // Keys are put together from the arrangement's parts and literal names, so a renamed key fails
    // here even if saving and restoring still agree with each other. The screen entry uses a key
    // of its own, without the prefix.
    QStringList expected = {
        screens.keyPrefix + QStringLiteral("Height=123"), screens.keyPrefix + QStringLiteral("Width=321"),
        screens.keyPrefix + QStringLiteral("XPosition=12"), screens.keyPrefix + QStringLiteral("YPosition=34"),
        screens.screenNameKey + QLatin1Char('=') + window.screen()->name()};
    QCOMPARE(entries(group), sorted(expected));
}

// An empty "stored" means no user file, and an invalid "resizeTo" means no resize. "expected" is
// the complete content of the group after saving, so a surplus key fails a row just as a missing
// one does.
void tst_VelWindowConfig::saveWindowSize_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("restoreFirst");
    QTest::addColumn<QSize>("resizeTo");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QStringList>("expected");

    // The window is 400x300 at this point. With no restore before the save there is no reference
    // size to compare with, so the size is written.
    QTest::newRow("never-restored") << QByteArray() << false << QSize() << false
                                    << QStringList{QStringLiteral("%PHeight=300"), QStringLiteral("%PWidth=400")};
    // The restore takes 400x300 as the reference; 500x350 differs from it and is written.
    QTest::newRow("restored-then-resized")
        << QByteArray() << true << QSize(500, 350) << false
        << QStringList{QStringLiteral("%PHeight=350"), QStringLiteral("%PWidth=500")};
    // The size still equals the reference taken by the restore, so the group stays empty instead
    // of pinning the built-in size.
    QTest::newRow("restored-size-unchanged") << QByteArray() << true << QSize() << false << QStringList();
    // An unchanged size skips width and height but not the flag: the window is no longer
    // maximized, so the stored true has to go.
    QTest::newRow("unchanged-size-removes-the-users-maximized-flag")
        << QByteArray("[Window]\n%PWindow-Maximized=true\n") << true << QSize() << false << QStringList();
    // Skipping the write must not turn into deleting: sizes that are already stored stay as they
    // are.
    QTest::newRow("unchanged-size-keeps-stored-width-and-height")
        << QByteArray("[Window]\n%PWidth=400\n%PHeight=300\n") << true << QSize() << false
        << QStringList{QStringLiteral("%PHeight=300"), QStringLiteral("%PWidth=400")};
    QTest::newRow("resize-clears-the-maximized-flag")
        << QByteArray("[Window]\n%PWindow-Maximized=true\n") << true << QSize(640, 480) << false
        << QStringList{QStringLiteral("%PHeight=480"), QStringLiteral("%PWidth=640")};
    // A maximized window's current size is not its normal size, so no width or height may appear.
    QTest::newRow("maximized-writes-only-the-flag")
        << QByteArray() << false << QSize() << true << QStringList{QStringLiteral("%PWindow-Maximized=true")};
    // The stored 700x500 has to survive next to the new flag, although the window itself is
    // 400x300 when it is saved. That keeps the normal size for the time the window is no longer
    // maximized.
    QTest::newRow("maximized-keeps-the-normal-size")
        << QByteArray("[Window]\n%PWidth=700\n%PHeight=500\n") << true << QSize() << true
        << QStringList{QStringLiteral("%PHeight=500"), QStringLiteral("%PWidth=700"),
                       QStringLiteral("%PWindow-Maximized=true")};
    // Entries under other prefixes belong to other screen setups, and saving adds its own keys
    // beside them.
    QTest::newRow("other-arrangements-are-left-alone")
        << QByteArray("[Window]\n7 screens: Width=1\n1x1 screen: Height=2\n") << false << QSize() << false
        << QStringList{QStringLiteral("%PHeight=300"), QStringLiteral("%PWidth=400"),
                       QStringLiteral("1x1 screen: Height=2"), QStringLiteral("7 screens: Width=1")};
}

// The order of steps matters: the restore comes while the window is 400x300, so that this becomes
// the reference size, and the row's resize and maximizing follow it, so that they count as changes
// by the user.
void tst_VelWindowConfig::saveWindowSize()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, restoreFirst);
    QFETCH(QSize, resizeTo);
    QFETCH(bool, maximized);
    QFETCH(QStringList, expected);

    if (!stored.isEmpty()) {
        // Writing comes before the config is constructed, so that the fixture is there to be read.
        QVERIFY(VelTest::writeFile(userFile(), fillBytes(stored)));
    }
    VelConfig config(configName, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("Window"));
    QWindow window;
    window.resize(400, 300);
    if (restoreFirst) {
        VelWindowConfig::restoreWindowSize(&window, group);
        // Restoring may already have resized or maximized the window; the
        // row's state is what counts at save time.
        window.setWindowState(Qt::WindowNoState);
        window.resize(400, 300);
    }
    // A default-constructed QSize is -1 by -1 and therefore invalid, which leaves the window at
    // 400x300.
    if (resizeTo.isValid()) {
        window.resize(resizeTo);
    }
    if (maximized) {
        window.setWindowState(Qt::WindowMaximized);
    }
    VelWindowConfig::saveWindowSize(&window, group);

    // Compares the group in memory, before any explicit sync; roundTripThroughFile() covers the
    // file.
    QCOMPARE(entries(group), sorted(fill(expected)));
}

void tst_VelWindowConfig::saveWindowSizeWithDefault()
{
    // With a default for the maximized flag (here from the system file), an
    // unmaximized window must store false explicitly; removing the user
    // value would bring the default back.
    QVERIFY(VelTest::writeFile(systemFile(), fillBytes("[Window]\n%PWindow-Maximized=true\n")));
    // CascadeConfig brings in the system file, whose value then acts as the default under the
    // user's own entries.
    VelConfig config(configName, VelConfig::SimpleConfig | VelConfig::CascadeConfig);
    VelConfigGroup group = config.group(QStringLiteral("Window"));
    // Guards the premise of the test: without a default, the flag would not need an explicit false
    // and the checks below would test something else.
    QVERIFY(group.hasDefault(fill(QStringLiteral("%PWindow-Maximized"))));

    QWindow window;
    window.resize(400, 300);
    VelWindowConfig::saveWindowSize(&window, group);
    // The fallback is true as well, so a missing entry cannot pass for a stored false.
    QCOMPARE(group.readEntry(fill(QStringLiteral("%PWindow-Maximized")), true), false);
    QVERIFY(config.sync());
    // The false must also reach the user file, since a value lost on writing would let the system
    // file's true win at the next start.
    QVERIFY(VelTest::readFile(userFile()).contains(fillBytes("%PWindow-Maximized=false")));
}

// The window starts at 400x300 in all rows, so an expected size of 400x300 means that the restore
// left it alone.
void tst_VelWindowConfig::restoreWindowSize_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QSize>("expectedSize");
    QTest::addColumn<bool>("expectedMaximized");

    QTest::newRow("nothing-stored") << QByteArray() << QSize(400, 300) << false;
    QTest::newRow("width-and-height") << QByteArray("[Window]\n%PWidth=640\n%PHeight=480\n") << QSize(640, 480)
                                      << false;
    // A width of 0 is no usable size. The valid height of 480 is dropped with it, because width
    // and height are applied as a pair.
    QTest::newRow("width-of-0") << QByteArray("[Window]\n%PWidth=0\n%PHeight=480\n") << QSize(400, 300) << false;
    QTest::newRow("height-missing") << QByteArray("[Window]\n%PWidth=640\n") << QSize(400, 300) << false;
    // Text that does not convert to a number counts as no width, so the height is ignored too.
    QTest::newRow("not-a-number") << QByteArray("[Window]\n%PWidth=wide\n%PHeight=480\n") << QSize(400, 300) << false;
    // Both parts are applied: the normal size of 640x480 and the maximized state.
    QTest::newRow("maximized-after-the-normal-size")
        << QByteArray("[Window]\n%PWidth=640\n%PHeight=480\n%PWindow-Maximized=true\n") << QSize(640, 480) << true;
    // Even the maximized flag is bound to its arrangement, so nothing here applies to the running
    // one.
    QTest::newRow("other-arrangement-only")
        << QByteArray("[Window]\n9 screens: Width=640\n9 screens: Height=480\n9 screens: Window-Maximized=true\n")
        << QSize(400, 300) << false;
}

void tst_VelWindowConfig::restoreWindowSize()
{
    QFETCH(QByteArray, stored);
    QFETCH(QSize, expectedSize);
    QFETCH(bool, expectedMaximized);

    if (!stored.isEmpty()) {
        QVERIFY(VelTest::writeFile(userFile(), fillBytes(stored)));
    }
    const VelConfig config(configName, VelConfig::SimpleConfig);
    // The group is const, which shows that restoring needs read access to the configuration and no
    // more.
    const VelConfigGroup group = config.group(QStringLiteral("Window"));
    QWindow window;
    window.resize(400, 300);
    VelWindowConfig::restoreWindowSize(&window, group);
    // In the maximized row this also proves that the normal size was set, not just the state.
    QCOMPARE(window.size(), expectedSize);
    QCOMPARE(window.windowStates().testFlag(Qt::WindowMaximized), expectedMaximized);
}

void tst_VelWindowConfig::restoreRecordsInitialSizeOnce()
{
    QVERIFY(VelTest::writeFile(userFile(), fillBytes("[Window]\n%PWidth=640\n%PHeight=480\n")));
    VelConfig config(configName, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("Window"));
    QWindow window;
    window.resize(400, 300);
    VelWindowConfig::restoreWindowSize(&window, group);
    // The reference is the size before the restore, 400x300, and not the restored 640x480. It is
    // kept as a dynamic property on the window, where a later save can find it.
    QCOMPARE(window.property("_velconfig_initial_size").toSize(), QSize(400, 300));
    QCOMPARE(window.property("_velconfig_initial_screen_size").toSize(), window.screen()->geometry().size());

    // A second restore keeps the reference of the first.
    VelWindowConfig::restoreWindowSize(&window, group);
    // The window was 640x480 when the second restore began, so recording again would give that
    // size here.
    QCOMPARE(window.property("_velconfig_initial_size").toSize(), QSize(400, 300));

    // Back at the built-in size: nothing to write, the stored size stays.
    window.resize(400, 300);
    VelWindowConfig::saveWindowSize(&window, group);
    // The fallback of -1 tells a removed entry from a stored one. Writing the current size would
    // give 400 instead of 640.
    QCOMPARE(group.readEntry(fill(QStringLiteral("%PWidth")), -1), 640);
    QCOMPARE(group.readEntry(fill(QStringLiteral("%PHeight")), -1), 480);
}

void tst_VelWindowConfig::saveWindowPosition()
{
    VelConfig config(configName, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("Window"));
    QWindow window;
    window.setGeometry(30, 40, 200, 100);
    VelWindowConfig::saveWindowPosition(&window, group);
    // The comparison covers the whole group, so it also shows that saving the position writes
    // neither width nor height.
    QCOMPARE(entries(group),
             sorted(fill(QStringList{QStringLiteral("%PXPosition=30"), QStringLiteral("%PYPosition=40"),
                                     QStringLiteral("%S=") + window.screen()->name()})));

    // A maximized window's position is not worth keeping.
    VelConfig other(configName + QStringLiteral("-maximized"), VelConfig::SimpleConfig);
    // Uses a config of another name, so that the entries saved above cannot appear in the check
    // that nothing was written.
    VelConfigGroup otherGroup = other.group(QStringLiteral("Window"));
    window.setWindowState(Qt::WindowMaximized);
    VelWindowConfig::saveWindowPosition(&window, otherGroup);
    QCOMPARE(entries(otherGroup), QStringList());
}

// The window starts at 5,6, so that position in a row means it was not moved.
void tst_VelWindowConfig::restoreWindowPosition_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QPoint>("expectedPosition");
    QTest::addColumn<bool>("expectedMaximized");

    QTest::newRow("nothing-stored") << QByteArray() << QPoint(5, 6) << false;
    QTest::newRow("x-and-y") << QByteArray("[Window]\n%PXPosition=70\n%PYPosition=80\n") << QPoint(70, 80) << false;
    // A coordinate of -1 is treated like a missing one, and the valid y of 80 is then not applied
    // either.
    QTest::newRow("x-of-minus-1") << QByteArray("[Window]\n%PXPosition=-1\n%PYPosition=80\n") << QPoint(5, 6) << false;
    QTest::newRow("y-missing") << QByteArray("[Window]\n%PXPosition=70\n") << QPoint(5, 6) << false;
    // With the flag set, the stored 70,80 is passed over and the window keeps 5,6.
    QTest::newRow("maximized-only-maximizes")
        << QByteArray("[Window]\n%PXPosition=70\n%PYPosition=80\n%PWindow-Maximized=true\n") << QPoint(5, 6) << true;
    // A screen name that matches no connected screen does not discard the position; the window
    // moves to 70,80 on the screen it is on.
    QTest::newRow("unknown-screen-still-restores-the-position")
        << QByteArray("[Window]\n%PXPosition=70\n%PYPosition=80\n%S=NoSuchScreen\n") << QPoint(70, 80) << false;
}

void tst_VelWindowConfig::restoreWindowPosition()
{
    QFETCH(QByteArray, stored);
    QFETCH(QPoint, expectedPosition);
    QFETCH(bool, expectedMaximized);

    if (!stored.isEmpty()) {
        QVERIFY(VelTest::writeFile(userFile(), fillBytes(stored)));
    }
    const VelConfig config(configName, VelConfig::SimpleConfig);
    const VelConfigGroup group = config.group(QStringLiteral("Window"));
    QWindow window;
    window.setGeometry(5, 6, 200, 100);
    QScreen *screenBefore = window.screen();
    VelWindowConfig::restoreWindowPosition(&window, group);
    QCOMPARE(window.position(), expectedPosition);
    QCOMPARE(window.windowStates().testFlag(Qt::WindowMaximized), expectedMaximized);
    // No row names another connected screen, so the window must stay on its own, the unknown name
    // included.
    QCOMPARE(window.screen(), screenBefore);
}

void tst_VelWindowConfig::restoreMovesToStoredScreen()
{
    // With a single screen there is no other one to move to.
    if (QGuiApplication::screens().size() < 2) {
        QSKIP("needs an arrangement of two screens");
    }
    QWindow window;
    window.resize(200, 100);
    QScreen *current = window.screen();
    QScreen *other = nullptr;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen != current) {
            other = screen;
            break;
        }
    }
    QVERIFY(other);
    // Positions are in desktop coordinates, not relative to a screen. If the other screen starts
    // at 1920,0, the stored position is 1970,60.
    const QPoint position = other->geometry().topLeft() + QPoint(50, 60);
    QVERIFY(
        VelTest::writeFile(userFile(),
                           fillBytes("[Window]\n%PXPosition=" + QByteArray::number(position.x()) + "\n%PYPosition="
                                     + QByteArray::number(position.y()) + "\n%S=" + other->name().toUtf8() + "\n")));
    const VelConfig config(configName, VelConfig::SimpleConfig);
    const VelConfigGroup group = config.group(QStringLiteral("Window"));
    VelWindowConfig::restoreWindowPosition(&window, group);
    QCOMPARE(window.screen(), other);
    QCOMPARE(window.position(), position);

    // And saving there records that screen.
    VelConfig saved(configName + QStringLiteral("-saved"), VelConfig::SimpleConfig);
    VelConfigGroup savedGroup = saved.group(QStringLiteral("Window"));
    VelWindowConfig::saveWindowPosition(&window, savedGroup);
    // The key is written out instead of taken from the arrangement, which pins its literal form.
    // The check holds for an arrangement whose screen-name key is exactly this text.
    QCOMPARE(savedGroup.readEntry(QStringLiteral("HDMI-1 eDP-1"), QString()), other->name());
}

// A single key is enough for a true result. The rows store one key at a time, so a lookup that
// misses one of them fails in its own row.
void tst_VelWindowConfig::hasSaved_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("hasSize");
    QTest::addColumn<bool>("hasPosition");

    QTest::newRow("nothing") << QByteArray("[Window]\nOther=1\n") << false << false;
    QTest::newRow("width") << QByteArray("[Window]\n%PWidth=1\n") << true << false;
    QTest::newRow("height") << QByteArray("[Window]\n%PHeight=1\n") << true << false;
    // The presence of the key counts, not its value: a stored false is still saved state.
    QTest::newRow("maximized") << QByteArray("[Window]\n%PWindow-Maximized=false\n") << true << false;
    QTest::newRow("x") << QByteArray("[Window]\n%PXPosition=1\n") << false << true;
    QTest::newRow("y") << QByteArray("[Window]\n%PYPosition=1\n") << false << true;
    // A screen name alone counts as a saved position, even without coordinates.
    QTest::newRow("screen-name") << QByteArray("[Window]\n%S=x\n") << false << true;
    QTest::newRow("other-arrangement") << QByteArray("[Window]\n5 screens: Width=1\n5 screens: XPosition=1\n") << false
                                       << false;
}

void tst_VelWindowConfig::hasSaved()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, hasSize);
    QFETCH(bool, hasPosition);

    QVERIFY(VelTest::writeFile(userFile(), fillBytes(stored)));
    VelConfig config(configName, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("Window"));
    QCOMPARE(VelWindowConfig::hasSavedWindowSize(group), hasSize);
    QCOMPARE(VelWindowConfig::hasSavedWindowPosition(group), hasPosition);
}

void tst_VelWindowConfig::nullWindowDoesNothing()
{
    QVERIFY(VelTest::writeFile(userFile(), fillBytes("[Window]\n%PXPosition=1\n%PWidth=5\n")));
    VelConfig config(configName, VelConfig::SimpleConfig);
    VelConfigGroup group = config.group(QStringLiteral("Window"));
    const QStringList before = entries(group);
    VelWindowConfig::saveWindowSize(nullptr, group);
    VelWindowConfig::saveWindowPosition(nullptr, group);
    VelWindowConfig::restoreWindowSize(nullptr, group);
    VelWindowConfig::restoreWindowPosition(nullptr, group);
    // Here the screen is null as well as the window, which covers this function's own guard.
    VelWindowConfig::restoreWindowScreenPosition(nullptr, nullptr, group);
    QCOMPARE(entries(group), before);
    // Writing back an equal value would leave the entries unchanged but could still mark the
    // config as modified, so the list comparison alone is not enough.
    QVERIFY(!config.isDirty());
}

// The inner block ends the life of the first window and config before the second pair is created,
// so the restored values have to come from the file.
void tst_VelWindowConfig::roundTripThroughFile()
{
    {
        VelConfig config(configName, VelConfig::SimpleConfig);
        VelConfigGroup group = config.group(QStringLiteral("Window"));
        QWindow window;
        window.setGeometry(15, 25, 420, 310);
        VelWindowConfig::saveWindowPosition(&window, group);
        VelWindowConfig::saveWindowSize(&window, group);
        QVERIFY(config.sync());
    }
    const QByteArray file = VelTest::readFile(userFile());
    // The newline belongs to the match: without it "Width=420" would also be found in
    // "Width=4200".
    QVERIFY2(file.contains(fillBytes("%PWidth=420\n")), file.constData());
    QVERIFY2(file.contains(fillBytes("%PXPosition=15\n")), file.constData());

    const VelConfig config(configName, VelConfig::SimpleConfig);
    const VelConfigGroup group = config.group(QStringLiteral("Window"));
    QWindow window;
    // Starts with a geometry that differs from the saved one in all four numbers, so a part that
    // is not restored cannot go unnoticed.
    window.setGeometry(0, 0, 100, 100);
    VelWindowConfig::restoreWindowSize(&window, group);
    VelWindowConfig::restoreWindowPosition(&window, group);
    QCOMPARE(window.geometry(), QRect(15, 25, 420, 310));
}

VELTEST_WINDOW_MAIN(tst_VelWindowConfig)

#include "tst_velwindowconfig.moc"
