/*
 * Feeds tables of rectangles to the static geometry functions of WindowPlacement and RootModel,
 * and compares the frames and size limits they return. Qt Test calls each slot ending in _data
 * first, then runs the slot of the same name once per row, where QFETCH reads the columns by name
 * and type. A screen is a pair of plain rectangles, the whole area and the available one, so no
 * display is needed. A screen index of -1 means that no screen was found.
 */
#include "RootModel.h"
#include "WindowPlacement.h"

#include <QtTest>

using Screen = WindowPlacement::Screen;

namespace {

// One 1920 by 1200 screen with a 40-point panel at the top.
const QList<Screen> oneScreen {{QRectF(0, 0, 1920, 1200), QRectF(0, 40, 1920, 1160)}};
// A 1366 by 800 screen whose available area is 760 high.
const QList<Screen> smallScreen {{QRectF(0, 0, 1366, 800), QRectF(0, 40, 1366, 760)}};
// Two screens side by side.
const QList<Screen> twoScreens {{QRectF(0, 0, 1920, 1200), QRectF(0, 0, 1920, 1160)},
                                {QRectF(1920, 0, 1280, 1024), QRectF(1920, 0, 1280, 1024)}};

} // namespace

// Lets a list of screens be a test column. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Screen>)

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placeWindow_data();
    void placeWindow();
    void limitsOfEachMode_data();
    void limitsOfEachMode();
    void fitWindowToScreen_data();
    void fitWindowToScreen();
    void modeChange_data();
    void modeChange();
    void chosenScreen_data();
    void chosenScreen();
    void rootFrameLimits_data();
    void rootFrameLimits();
};

void TestWindowPlacement::placeWindow_data()
{
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<QList<Screen>>("screens");
    QTest::addColumn<int>("windowScreen");
    QTest::addColumn<bool>("canPlace");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QRectF>("expected"); // null: left alone

    // The two first rows bracket the tolerance: a width off by 0.5 returns no frame, a width off
    // by 1 is corrected.
    QTest::newRow("sign-in: half a point off is left")
        << true << oneScreen << 0 << true << QRectF(100, 100, 860.5, 680) << QRectF();
    // The centre is 100 + 861 / 2 = 530.5, so the new left edge is 530.5 - 430 = 100.5.
    QTest::newRow("sign-in: one point too wide, resized around its centre")
        << true << oneScreen << 0 << true << QRectF(100, 100, 861, 680)
        << QRectF(100.5, 100, 860, 680);
    // Resizing around the centre (1935, 1345) would give the origin (1505, 1005). It is pulled
    // back to 1920 - 860 = 1060 and 1200 - 680 = 520, the last origin that fits.
    QTest::newRow("sign-in: kept inside the visible frame")
        << true << oneScreen << 0 << true << QRectF(1500, 1000, 870, 690)
        << QRectF(1060, 520, 860, 680);
    // Centred in the available area, below the panel: x = (1920 - 860) / 2 = 530, y = 40 + (1160 -
    // 680) / 2 = 280.
    QTest::newRow("sign-in: off every screen, centred on the visible frame")
        << true << oneScreen << -1 << true << QRectF(5000, 5000, 860, 680)
        << QRectF(530, 280, 860, 680);
    // Resizing around the centre and keeping the result inside would give (0, 50). The expected
    // origin is the centred one, so a visible strip of 40 points does not count as being on the
    // screen.
    QTest::newRow("sign-in: 40 points wide counts as off screen")
        << true << oneScreen << 0 << true << QRectF(10, 50, 40, 680) << QRectF(530, 280, 860, 680);
    QTest::newRow("sign-in: centred on a small screen")
        << true << smallScreen << 0 << true << QRectF(0, 0, 10, 10) << QRectF(253, 80, 860, 680);
    QTest::newRow("sign-in: a screen smaller than the window bounds the size")
        << true << QList<Screen> {{QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600)}} << 0 << true
        << QRectF(0, 0, 10, 10) << QRectF(0, 0, 800, 600);
    // With canPlace false the origin stays at (100, 100) and only the size changes; there is no
    // centring and no pull back inside.
    QTest::newRow("sign-in on Wayland: size only")
        << true << oneScreen << 0 << false << QRectF(100, 100, 900, 700)
        << QRectF(100, 100, 860, 680);
    // Under the main size of 1280 by 840, yet left alone: placeWindow rescues only unusable main
    // windows, while fitWindowToScreen also grows merely small ones.
    QTest::newRow("main: 700 by 500 overlapping a screen is left")
        << false << oneScreen << 0 << true << QRectF(50, 50, 700, 500) << QRectF();
    // 600 is below the 640 that limitsOfEachMode expects as the rescue minimum; the 700 by 500 of
    // the row above is over it both ways.
    QTest::newRow("main: 600 by 500 grows and is centred")
        << false << oneScreen << 0 << true << QRectF(50, 50, 600, 500)
        << QRectF(320, 200, 1280, 840);
    // The width of 1600 is kept rather than reset to 1280; the height of 1300 is cut to the 1160
    // available, which puts y at 40.
    QTest::newRow("main: a large window off every screen keeps its size, bounded")
        << false << oneScreen << -1 << true << QRectF(-5000, -5000, 1600, 1300)
        << QRectF(160, 40, 1600, 1160);
    QTest::newRow("main: the visible frame bounds the rescue")
        << false << smallScreen << 0 << true << QRectF(0, 0, 300, 200) << QRectF(43, 40, 1280, 760);
    QTest::newRow("main on Wayland: size only")
        << false << oneScreen << 0 << false << QRectF(50, 60, 600, 500)
        << QRectF(50, 60, 1280, 840);
    // Centring is relative to the chosen screen: x = 1920 + (1280 - 1280) / 2 and y = (1024 - 840)
    // / 2 = 92.
    QTest::newRow("main: on the second screen")
        << false << twoScreens << 1 << true << QRectF(5000, 0, 300, 300)
        << QRectF(1920, 92, 1280, 840);
}

void TestWindowPlacement::placeWindow()
{
    QFETCH(bool, signIn);
    QFETCH(QList<Screen>, screens);
    QFETCH(int, windowScreen);
    QFETCH(bool, canPlace);
    QFETCH(QRectF, frame);
    QFETCH(QRectF, expected);

    const WindowPlacement::Outcome outcome
        = WindowPlacement::placeWindow(signIn, frame, screens, windowScreen, 0, canPlace);
    // A null rectangle in the table stands for an outcome without a frame. Returning here keeps
    // the empty optional from being dereferenced below.
    if (expected.isNull()) {
        QVERIFY(!outcome.frame);
        return;
    }
    QVERIFY(outcome.frame);
    QCOMPARE(*outcome.frame, expected);
}

void TestWindowPlacement::limitsOfEachMode_data()
{
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<QList<Screen>>("screens");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QSizeF>("minimum");
    QTest::addColumn<QSizeF>("maximum"); // empty: not set

    // Equal minimum and maximum are what make the sign-in window impossible to resize.
    QTest::newRow("sign-in fixes the size")
        << true << oneScreen << QRectF(0, 40, 860, 680) << QSizeF(860, 680) << QSizeF(860, 680);
    QTest::newRow("sign-in limits clamped to a low screen")
        << true << QList<Screen> {{QRectF(0, 0, 1024, 640), QRectF(0, 30, 1024, 610)}}
        << QRectF(0, 30, 860, 610) << QSizeF(860, 610) << QSizeF(860, 610);
    QTest::newRow("a rescued main window") << false << oneScreen << QRectF(0, 40, 100, 100)
                                           << QSizeF(640, 480) << QSizeF(10000, 10000);
    // Only the minimum follows the small screen, from 640 by 480 down to 600 by 400; the maximum
    // stays at 10000.
    QTest::newRow("rescue minimum clamped")
        << false << QList<Screen> {{QRectF(0, 0, 600, 400), QRectF(0, 0, 600, 400)}}
        << QRectF(0, 0, 100, 100) << QSizeF(600, 400) << QSizeF(10000, 10000);
    QTest::newRow("a main window left alone keeps its limits")
        << false << oneScreen << QRectF(0, 40, 1280, 840) << QSizeF() << QSizeF();
}

void TestWindowPlacement::limitsOfEachMode()
{
    QFETCH(bool, signIn);
    QFETCH(QList<Screen>, screens);
    QFETCH(QRectF, frame);
    QFETCH(QSizeF, minimum);
    QFETCH(QSizeF, maximum);

    const WindowPlacement::Outcome outcome
        = WindowPlacement::placeWindow(signIn, frame, screens, 0, 0, true);
    // An unset limit becomes the default QSizeF, the same value that the rows use for a limit that
    // is not set.
    QCOMPARE(outcome.minimumSize.value_or(QSizeF()), minimum);
    QCOMPARE(outcome.maximumSize.value_or(QSizeF()), maximum);
}

void TestWindowPlacement::fitWindowToScreen_data()
{
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<bool>("canPlace");
    QTest::addColumn<QRectF>("expected"); // null: left alone

    QTest::newRow("sign-in: 2 points too wide is resized around its centre")
        << true << QRectF(100, 100, 862, 680) << true << QRectF(101, 100, 860, 680);
    QTest::newRow("sign-in: half a point off is left")
        << true << QRectF(100, 100, 860.5, 680) << true << QRectF();
    // The height alone is wrong: the centre y is 100 + 350 = 450, and 450 - 340 = 110. The x
    // already fits and stays.
    QTest::newRow("sign-in: right width, wrong height")
        << true << QRectF(100, 100, 860, 700) << true << QRectF(100, 110, 860, 680);
    QTest::newRow("sign-in: right size but off screen")
        << true << QRectF(9000, 9000, 860, 680) << true << QRectF(530, 280, 860, 680);
    QTest::newRow("main: larger than the target is left")
        << false << QRectF(0, 40, 1500, 1000) << true << QRectF();
    // The centre (900, 750) is kept: 900 - 640 = 260 and 750 - 420 = 330. A window still on the
    // screen is not moved to its middle.
    QTest::newRow("main: too small grows around its centre")
        << false << QRectF(400, 400, 1000, 700) << true << QRectF(260, 330, 1280, 840);
    // The size is already right, so this row shows that position alone is enough to have the
    // window moved.
    QTest::newRow("main: outside every screen, centred")
        << false << QRectF(-4000, 0, 1280, 840) << true << QRectF(320, 200, 1280, 840);
    QTest::newRow("main on Wayland: size only")
        << false << QRectF(400, 400, 1000, 700) << false << QRectF(400, 400, 1280, 840);
}

void TestWindowPlacement::fitWindowToScreen()
{
    QFETCH(bool, signIn);
    QFETCH(QRectF, frame);
    QFETCH(bool, canPlace);
    QFETCH(QRectF, expected);

    const std::optional<QRectF> fitted
        = WindowPlacement::fitWindowToScreen(signIn, frame, oneScreen, 0, 0, canPlace);
    // No result reads as a null rectangle, matching the rows that expect the window to be left
    // alone.
    QCOMPARE(fitted.value_or(QRectF()), expected);
}

void TestWindowPlacement::modeChange_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QSizeF>("target");
    QTest::addColumn<QRectF>("visible");
    QTest::addColumn<bool>("canPlace");
    QTest::addColumn<QRectF>("expected");

    QTest::newRow("sign-in grows to main around its centre")
        << QRectF(530, 280, 860, 680) << QSizeF(1280, 840) << QRectF(0, 40, 1920, 1160) << true
        << QRectF(320, 200, 1280, 840);
    QTest::newRow("sign-out from a large window shrinks around its centre")
        << QRectF(0, 40, 1920, 1160) << QSizeF(860, 680) << QRectF(0, 40, 1920, 1160) << true
        << QRectF(530, 280, 860, 680);
    // The centre (1430, 940) would put the origin at (790, 520). The right and bottom edges must
    // stay within 1920 and 1200, which gives 640 and 360.
    QTest::newRow("growth near the edge stays inside")
        << QRectF(1000, 600, 860, 680) << QSizeF(1280, 840) << QRectF(0, 40, 1920, 1160) << true
        << QRectF(640, 360, 1280, 840);
    // The height is cut to 760 first. Around the centre (430, 380) the origin would be (-210, 0),
    // so both coordinates are then raised to the area's own corner, (0, 40).
    QTest::newRow("a low screen bounds the height")
        << QRectF(0, 40, 860, 680) << QSizeF(1280, 840) << QRectF(0, 40, 1366, 760) << true
        << QRectF(0, 40, 1280, 760);
    QTest::newRow("Wayland keeps the origin")
        << QRectF(530, 280, 860, 680) << QSizeF(1280, 840) << QRectF(0, 40, 1920, 1160) << false
        << QRectF(530, 280, 1280, 840);
}

void TestWindowPlacement::modeChange()
{
    QFETCH(QRectF, frame);
    QFETCH(QSizeF, target);
    QFETCH(QRectF, visible);
    QFETCH(bool, canPlace);
    QFETCH(QRectF, expected);
    QCOMPARE(WindowPlacement::modeChangeFrame(frame, target, visible, canPlace), expected);
}

void TestWindowPlacement::chosenScreen_data()
{
    QTest::addColumn<int>("windowScreen");
    QTest::addColumn<int>("primary");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");

    QTest::newRow("the window's screen") << 1 << 0 << 2 << 1;
    QTest::newRow("else the primary") << -1 << 1 << 2 << 1;
    QTest::newRow("else the first") << -1 << -1 << 2 << 0;
    // With a count of 0 even the fallback to index 0 would be out of range, so callers get -1 and
    // must check for it before indexing.
    QTest::newRow("no screens") << -1 << -1 << 0 << -1;
}

void TestWindowPlacement::chosenScreen()
{
    QFETCH(int, windowScreen);
    QFETCH(int, primary);
    QFETCH(int, count);
    QFETCH(int, expected);
    QCOMPARE(WindowPlacement::chosenScreen(windowScreen, primary, count), expected);
}

void TestWindowPlacement::rootFrameLimits_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QSizeF>("minimum");
    QTest::addColumn<QSizeF>("maximum");

    QTest::newRow("main window") << true << true << QSizeF(1280, 840) << QSizeF(10000, 10000);
    // While the two flags disagree, the limits span both modes: the sign-in minimum with the main
    // maximum. Both 860 by 680 and 1280 by 840 are allowed then, so the window can change size
    // between them.
    QTest::newRow("signed in, not yet revealed")
        << true << false << QSizeF(860, 680) << QSizeF(10000, 10000);
    QTest::newRow("signed out, main still up")
        << false << true << QSizeF(860, 680) << QSizeF(10000, 10000);
    // The size is fixed only when both flags are false.
    QTest::newRow("sign-in") << false << false << QSizeF(860, 680) << QSizeF(860, 680);
}

void TestWindowPlacement::rootFrameLimits()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, ready);
    QFETCH(QSizeF, minimum);
    QFETCH(QSizeF, maximum);
    const RootModel::FrameLimits limits = RootModel::frameLimits(signedIn, ready);
    QCOMPARE(limits.minimum, minimum);
    // The ideal size equals the minimum in every state, so the table needs no column for it.
    QCOMPARE(limits.ideal, minimum);
    QCOMPARE(limits.maximum, maximum);
    // The main minimum follows a screen lower than 840.
    QCOMPARE(WindowPlacement::mainMinimumSize(QRectF(0, 0, 1440, 800)), QSizeF(1280, 800));
    // Without a visible area there is nothing to bound the height, and the full 840 stands.
    QCOMPARE(WindowPlacement::mainMinimumSize(std::nullopt), QSizeF(1280, 840));
}

// Starts the tests with a QCoreApplication instead of a GUI application, so code tested here must
// not create windows or ask for real screens.
QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_WindowPlacement.moc"
