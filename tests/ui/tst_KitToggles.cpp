/*
 * Drives a segmented control and a switch with mouse, keyboard and accessibility actions, and
 * checks index, signals, geometry and drawn pixels. The Shown template puts a control in an
 * exposed window of its own and takes its picture, in coordinates that match the control's. Motion
 * is reduced before the first test and again after each one, so a test that turns animation on
 * can't affect the next. In the signal checks, the start state is set before a QSignalSpy is
 * attached, so the counts cover just the action under test.
 */
#include "KitMetrics.h"
#include "MacSegmentedControl.h"
#include "MacSwitch.h"
#include "Motion.h"
#include "Palette.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Lets addColumn() and QFETCH carry a layout direction, which they handle through its metatype.
Q_DECLARE_METATYPE(Qt::LayoutDirection)

namespace {

// Three segments give a middle one as well as two ends. The list of two below also serves to
// shrink a control of three.
const QStringList threeTimes {QStringLiteral("同一时间"), QStringLiteral("逐条设置"),
                              QStringLiteral("不同时间")};
const QStringList twoPeople {QStringLiteral("同一人"), QStringLiteral("不同人")};

// A control in a window of its own, light or dark, shown and exposed.
template<class Control> struct Shown
{
    // Owns the control too, as its parent widget, so both go when the Shown goes out of scope.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Not owned here: the window deletes it.
    Control *control = nullptr;

    template<class... Args> explicit Shown(bool dark, Args &&...args)
    {
        // The arguments go first and the window last, as the parent. Shown<MacSwitch>(false,
        // label, size) therefore builds MacSwitch(label, size, window), and
        // Shown<MacSwitch>(false) builds MacSwitch(window).
        control = new Control(std::forward<Args>(args)..., window.get());
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, dark ? Palette::inkFillColor() : QColor(242, 242, 242));
        window->setPalette(palette);
        auto *row = new QHBoxLayout(window.get());
        // The margins of 12 on both sides are counted on elsewhere: a window of room + 24 leaves
        // the control exactly room.
        row->setContentsMargins(12, 12, 12, 12);
        row->addWidget(control);
        window->show();
        // A missing exposure is logged and the test goes on, so its own checks decide the result.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not shown");
    }

    // The control as drawn over its window's background.
    QImage picture() const
    {
        // Grabbed from the window and not from the control, so translucent parts are mixed with
        // the background behind them. The cut at the control's geometry makes (0, 0) of the
        // picture the control's own corner, so segmentRect() and knobRect() can be used on it
        // directly.
        return window->grab(control->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

int lightness(QRgb pixel)
{
    return QColor(pixel).lightness();
}

// Where a segment shows its fill: beside its text, in the middle of its height.
QPoint besideText(const QRect &segment)
{
    // In the control's coordinates, which are those of Shown::picture() as well.
    return {segment.left() + 4, segment.center().y()};
}

QAccessible::State stateOf(QAccessibleInterface *face)
{
    // A missing interface reads as a state with no flag set, so a check for a flag that should be
    // set fails instead of crashing.
    return face ? face->state() : QAccessible::State();
}

} // namespace

// The kit's switch and segmented control, driven by mouse and keyboard offscreen, read
// through their accessible interfaces and checked in what they draw.
class TestKitToggles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }
    // Runs after each test function and each data row, even when a failed check made the test
    // return early.
    void cleanup() { Motion::overrideReduceMotion(true); }

    void clickingASegmentChoosesItOnce_data();
    void clickingASegmentChoosesItOnce();
    void aPressThatLeavesItsSegmentChoosesNothing();
    void keysMoveTheChoice_data();
    void keysMoveTheChoice();
    void disabledControlsIgnoreClicksAndKeys();
    void segmentsShowTheirWholeTexts();
    void newTextsKeepTheChoiceWhereTheyCan_data();
    void newTextsKeepTheChoiceWhereTheyCan();
    void segmentsReadAsRadioButtons();
    void theChosenSegmentStandsOut_data();
    void theChosenSegmentStandsOut();

    void switchToggles_data();
    void switchToggles();
    void theKnobSlidesUnlessMotionIsReduced_data();
    void theKnobSlidesUnlessMotionIsReduced();
    void aSilentSetCheckedStillMovesTheKnob();
    void switchReadsAsACheckableButton();
    void theOnTrackTakesTheAccent_data();
    void theOnTrackTakesTheAccent();
};

void TestKitToggles::clickingASegmentChoosesItOnce_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("emitted");

    const auto ltr = Qt::LeftToRight;
    QTest::newRow("the other of two") << twoPeople << ltr << 0 << 1 << 1;
    QTest::newRow("back to the first") << twoPeople << ltr << 1 << 0 << 1;
    // Clicking the segment that is already chosen is not a change, so no signal is expected.
    QTest::newRow("the chosen one") << twoPeople << ltr << 1 << 1 << 0;
    QTest::newRow("the last of three") << threeTimes << ltr << 0 << 2 << 1;
    QTest::newRow("the middle of three") << threeTimes << ltr << 2 << 1 << 1;
    // Indexes follow the order of the texts and not the position on screen: index 2 is the last
    // text, drawn leftmost here.
    QTest::newRow("right to left") << threeTimes << Qt::RightToLeft << 0 << 2 << 1;
}

void TestKitToggles::clickingASegmentChoosesItOnce()
{
    QFETCH(QStringList, texts);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, start);
    QFETCH(int, clicked);
    QFETCH(int, emitted);

    Shown<MacSegmentedControl> shown(false, texts);
    MacSegmentedControl *control = shown.control;
    control->setLayoutDirection(direction);
    // Done before the spy is attached, so the signal for the start index is not counted.
    control->setCurrentIndex(start);
    QCOMPARE(control->currentIndex(), start);
    QSignalSpy changes(control, &MacSegmentedControl::currentIndexChanged);
    const QRect target = control->segmentRect(clicked);
    QVERIFY(!target.isEmpty());
    // Right to left, the first segment is the rightmost.
    if (direction == Qt::RightToLeft && clicked == texts.size() - 1)
        QVERIFY(target.left() < control->segmentRect(0).left());
    // The target comes from segmentRect(), so the same click works in both directions as long as
    // drawing and hit testing agree on the mirrored layout.
    QTest::mouseClick(control, Qt::LeftButton, {}, target.center());
    QCOMPARE(control->currentIndex(), clicked);
    QCOMPARE(changes.size(), emitted);
    // Without a signal the spy is empty, and first() on an empty list is not allowed.
    if (emitted)
        QCOMPARE(changes.first().first().toInt(), clicked);
}

void TestKitToggles::aPressThatLeavesItsSegmentChoosesNothing()
{
    Shown<MacSegmentedControl> shown(false, threeTimes);
    MacSegmentedControl *control = shown.control;
    QSignalSpy changes(control, &MacSegmentedControl::currentIndexChanged);
    // Pressed on one segment, released on another.
    QTest::mousePress(control, Qt::LeftButton, {}, control->segmentRect(1).center());
    QTest::mouseMove(control, control->segmentRect(2).center());
    QTest::mouseRelease(control, Qt::LeftButton, {}, control->segmentRect(2).center());
    // Pressed on a segment, released outside the control.
    QTest::mousePress(control, Qt::LeftButton, {}, control->segmentRect(2).center());
    // The release goes to the control that got the press, though the point lies 20 past its right
    // edge. It has to compare the release point with the pressed segment itself.
    QTest::mouseRelease(control, Qt::LeftButton, {},
                        QPoint(control->width() + 20, control->height() / 2));
    // A new control starts on segment 0, so index 0 together with no signal means that neither
    // gesture chose anything, not even for a moment.
    QCOMPARE(control->currentIndex(), 0);
    QCOMPARE(changes.size(), 0);
    // The next whole click still counts.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(2).center());
    QCOMPARE(control->currentIndex(), 2);
    QCOMPARE(changes.size(), 1);
}

void TestKitToggles::keysMoveTheChoice_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("start");
    // The keys are pressed one after another, and the emitted column lists the index signalled by
    // each real change, in order.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QList<int>>("emitted");

    const auto ltr = Qt::LeftToRight;
    QTest::newRow("right, right") << ltr << 0 << QList<int> {Qt::Key_Right, Qt::Key_Right} << 2
                                  << QList<int> {1, 2};
    // The choice does not wrap around: at the last segment the key is ignored and nothing is
    // signalled.
    QTest::newRow("right at the end does nothing")
        << ltr << 2 << QList<int> {Qt::Key_Right} << 2 << QList<int> {};
    // Starting at 2, Left goes to 1 and Home to 0, hence the signals 1 and 0.
    QTest::newRow("left, then home")
        << ltr << 2 << QList<int> {Qt::Key_Left, Qt::Key_Home} << 0 << QList<int> {1, 0};
    QTest::newRow("end") << ltr << 0 << QList<int> {Qt::Key_End} << 2 << QList<int> {2};
    // Arrow keys follow the screen. With the first segment on the right, Left leads to the next
    // index, from 0 to 1.
    QTest::newRow("right to left: left steps forward")
        << Qt::RightToLeft << 0 << QList<int> {Qt::Key_Left} << 1 << QList<int> {1};
    QTest::newRow("space chooses nothing")
        << ltr << 1 << QList<int> {Qt::Key_Space} << 1 << QList<int> {};
}

void TestKitToggles::keysMoveTheChoice()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(int, chosen);
    QFETCH(QList<int>, emitted);

    Shown<MacSegmentedControl> shown(false, threeTimes);
    MacSegmentedControl *control = shown.control;
    control->setLayoutDirection(direction);
    control->setCurrentIndex(start);
    // StrongFocus means that the control takes focus by Tab as well as by a click; keyboard users
    // depend on the first.
    QCOMPARE(control->focusPolicy(), Qt::StrongFocus);
    QSignalSpy changes(control, &MacSegmentedControl::currentIndexChanged);
    // as_const keeps the loop from detaching the shared list.
    for (const int key : std::as_const(keys))
        QTest::keyClick(control, Qt::Key(key));
    QCOMPARE(control->currentIndex(), chosen);
    // The whole sequence is compared, so a step that is signalled twice or skipped shows up even
    // when the final index is right.
    QList<int> seen;
    for (const QList<QVariant> &change : std::as_const(changes))
        seen << change.first().toInt();
    QCOMPARE(seen, emitted);
}

void TestKitToggles::disabledControlsIgnoreClicksAndKeys()
{
    Shown<MacSegmentedControl> segmented(false, twoPeople);
    // Disabled before the spy and the input, so the click and the key both meet a disabled
    // control.
    segmented.control->setEnabled(false);
    QSignalSpy changes(segmented.control, &MacSegmentedControl::currentIndexChanged);
    QTest::mouseClick(segmented.control, Qt::LeftButton, {},
                      segmented.control->segmentRect(1).center());
    QTest::keyClick(segmented.control, Qt::Key_Right);
    QCOMPARE(segmented.control->currentIndex(), 0);
    QCOMPARE(changes.size(), 0);

    Shown<MacSwitch> toggle(false);
    toggle.control->setEnabled(false);
    QSignalSpy toggled(toggle.control, &QAbstractButton::toggled);
    QTest::mouseClick(toggle.control, Qt::LeftButton);
    QTest::keyClick(toggle.control, Qt::Key_Space);
    QVERIFY(!toggle.control->isChecked());
    QCOMPARE(toggled.size(), 0);

    // Both look faded: their pictures differ from enabled ones.
    Shown<MacSwitch> enabledSwitch(false);
    // Both switches are off here, and both segmented controls below stand on index 0, so the
    // difference asked for does not come from their values.
    QVERIFY(toggle.picture() != enabledSwitch.picture());
    Shown<MacSegmentedControl> enabledSegmented(false, twoPeople);
    QVERIFY(segmented.picture() != enabledSegmented.picture());
}

void TestKitToggles::segmentsShowTheirWholeTexts()
{
    Shown<MacSegmentedControl> shown(false, threeTimes);
    MacSegmentedControl *control = shown.control;
    // Laid out at its size hint; each text fits its segment in the chosen (bolder) weight.
    QCOMPARE(control->size(), control->sizeHint());
    // The chosen segment is drawn in a heavier and usually wider weight. Measuring each text that
    // way makes sure that it still fits when its segment gets chosen.
    QFont chosen = control->font();
    chosen.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(chosen);
    for (int i = 0; i < control->count(); ++i) {
        const QRect segment = control->segmentRect(i);
        QVERIFY2(segment.width() >= metrics.horizontalAdvance(control->texts().at(i)),
                 qPrintable(control->texts().at(i)));
        QVERIFY(segment.height() >= metrics.height());
        QVERIFY(control->rect().contains(segment));
    }
    QVERIFY(control->height() >= KitMetrics::segmentedHeight);

    // A longer text asks for more room, and gets it from a row that has it.
    shown.window->resize(shown.window->width() + 200, shown.window->height());
    const int before = control->width();
    control->setTexts({threeTimes.at(0), threeTimes.at(1), QStringLiteral("每一条都不同的时间")});
    // A changed size hint reaches the layout through a posted event, so the new width appears
    // after the event loop has run.
    QTRY_VERIFY(control->width() > before);
    QCOMPARE(control->size(), control->sizeHint());

    // A row too short for the texts keeps its width: the segments share what there is, each
    // inside the control, and the texts are cut rather than the row pushed past its edge.
    const int room = control->sizeHint().width() / 2;
    shown.window->setFixedWidth(room + 24);
    QTRY_COMPARE(control->width(), room);
    QCOMPARE(shown.window->width(), room + 24);
    // The layout will not shrink a control below its minimum size hint, so that hint must stay
    // small even when the texts are long.
    QVERIFY(control->minimumSizeHint().width() <= room);
    for (int i = 0; i < control->count(); ++i)
        QVERIFY(control->rect().contains(control->segmentRect(i)));
}

void TestKitToggles::newTextsKeepTheChoiceWhereTheyCan_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("emits");

    QTest::newRow("renamed, same count") << 1 << QStringList {"a", "b", "c"} << 1 << false;
    // Index 2 does not exist in a list of two, so the choice falls back to 1. The index has
    // changed, and that is signalled.
    QTest::newRow("fewer: the last one left") << 2 << twoPeople << 1 << true;
    QTest::newRow("fewer, still in range") << 0 << twoPeople << 0 << false;
    // With no segments the index is -1, the value for no choice, and going there counts as a
    // change.
    QTest::newRow("none left") << 1 << QStringList {} << -1 << true;
}

void TestKitToggles::newTextsKeepTheChoiceWhereTheyCan()
{
    QFETCH(int, start);
    QFETCH(QStringList, texts);
    QFETCH(int, chosen);
    QFETCH(bool, emits);

    // Never shown: index, signals and plate rectangle have to be right without a window.
    MacSegmentedControl control(threeTimes);
    control.setCurrentIndex(start);
    QSignalSpy changes(&control, &MacSegmentedControl::currentIndexChanged);
    control.setTexts(texts);
    QCOMPARE(control.currentIndex(), chosen);
    // Keeping the index sends nothing, even though the texts behind it are new.
    QCOMPARE(changes.size(), emits ? 1 : 0);
    // The raised segment is where the choice is, or nowhere.
    QCOMPARE(control.plateRect().isEmpty(), chosen < 0);
    // From no segments, the first new one is chosen.
    if (chosen < 0) {
        // The control must find its way back from -1 by itself, since nobody sets an index here.
        control.setTexts(twoPeople);
        QCOMPARE(control.currentIndex(), 0);
    }
}

void TestKitToggles::segmentsReadAsRadioButtons()
{
    Shown<MacSegmentedControl> shown(false, threeTimes);
    MacSegmentedControl *control = shown.control;
    control->setAccessibleName(QStringLiteral("截止时间"));
    // The interface belongs to Qt's accessibility cache, so the test must not delete it. It is
    // kept across the changes below and has to report the current state each time.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Grouping);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("截止时间"));
    QCOMPARE(face->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *segment = face->child(i);
        QVERIFY(segment && segment->isValid());
        QCOMPARE(segment->role(), QAccessible::RadioButton);
        QCOMPARE(segment->text(QAccessible::Name), threeTimes.at(i));
        QVERIFY(segment->state().checkable);
        QCOMPARE(segment->state().checked, i == 0);
        // Going down to a child and back up must give the same objects, or a screen reader would
        // lose its place while walking the tree.
        QCOMPARE(face->indexOfChild(segment), i);
        QCOMPARE(segment->parent(), face);
        // Found again under its own middle.
        const QPoint middle = control->mapToGlobal(control->segmentRect(i).center());
        // childAt() takes screen coordinates, hence the mapping to global above.
        QCOMPARE(face->childAt(middle.x(), middle.y()), segment);
    }

    // The group itself reports the text of the chosen segment as its value.
    QCOMPARE(face->text(QAccessible::Value), threeTimes.at(0));

    // A click moves the checked state and the value.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(2).center());
    QVERIFY(!stateOf(face->child(0)).checked);
    QVERIFY(stateOf(face->child(2)).checked);
    QCOMPARE(face->text(QAccessible::Value), threeTimes.at(2));

    // Pressing a segment chooses it, as a click does.
    QSignalSpy changes(control, &MacSegmentedControl::currentIndexChanged);
    QAccessibleActionInterface *press = face->child(1)->actionInterface();
    QVERIFY(press);
    // Runs the same path as a real choice: the index moves from 2 to 1 and one signal is sent.
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(control->currentIndex(), 1);
    QCOMPARE(changes.size(), 1);
    QVERIFY(stateOf(face->child(1)).checked);

    // Disabled segments say so and do not press.
    control->setEnabled(false);
    QVERIFY(stateOf(face->child(0)).disabled);
    // The action is called directly, past the disabled flag that a client would respect, so the
    // segment has to refuse it. The index stays at 1.
    face->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(control->currentIndex(), 1);

    // Fewer texts: the segments read follow.
    control->setTexts(twoPeople);
    // Read through the face taken at the start, so the child count has to come from the current
    // texts and not from a stored number.
    QCOMPARE(face->childCount(), 2);
    QCOMPARE(face->child(1)->text(QAccessible::Name), twoPeople.at(1));
}

void TestKitToggles::theChosenSegmentStandsOut_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("chosen");

    QTest::newRow("light, first") << false << 0;
    QTest::newRow("light, last") << false << 2;
    QTest::newRow("dark, first") << true << 0;
    QTest::newRow("dark, middle") << true << 1;
}

void TestKitToggles::theChosenSegmentStandsOut()
{
    QFETCH(bool, dark);
    QFETCH(int, chosen);

    Shown<MacSegmentedControl> shown(dark, threeTimes);
    MacSegmentedControl *control = shown.control;
    control->setCurrentIndex(chosen);
    // Taken right after the index was set, without waiting; motion is reduced in this test, so the
    // plate must already be at its new place.
    const QImage picture = shown.picture();
    const int plate = lightness(picture.pixel(besideText(control->segmentRect(chosen))));
    for (int i = 0; i < control->count(); ++i) {
        if (i == chosen)
            continue;
        // The raised segment is clearly lighter than a plain one, on either background.
        const int plain = lightness(picture.pixel(besideText(control->segmentRect(i))));
        // The scale runs from 0 to 255. A plate at 255 would need its neighbours at 243 or darker,
        // so the message prints both values for a failing segment.
        QVERIFY2(
            plate - plain >= 12,
            qPrintable(QStringLiteral("plate %1, plain %2 at %3").arg(plate).arg(plain).arg(i)));
    }
    // On the light background of 242 the plate has to be nearly white, not just lighter than the
    // rest.
    if (!dark)
        QVERIFY(plate >= 250);
}

void TestKitToggles::switchToggles_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("label");

    QTest::newRow("click") << false << QString();
    QTest::newRow("space") << true << QString();
    QTest::newRow("click on the label") << false << QStringLiteral("收入");
}

void TestKitToggles::switchToggles()
{
    QFETCH(bool, byKey);
    QFETCH(QString, label);

    Shown<MacSwitch> shown(false, label, MacSwitch::Size::Small);
    MacSwitch *toggle = shown.control;
    QCOMPARE(toggle->focusPolicy(), Qt::StrongFocus);
    QSignalSpy toggled(toggle, &QAbstractButton::toggled);
    // On the label when there is one, else in the middle of the track.
    const QPoint at = label.isEmpty() ? toggle->trackRect().center().toPoint()
                                      : QPoint(2, toggle->height() / 2);
    // Makes sure that the point really misses the track; otherwise the row would repeat the plain
    // click and prove nothing about the label.
    if (!label.isEmpty())
        QVERIFY(!toggle->trackRect().contains(at));
    // Used twice, once to switch on and once to switch off, so both ways go through the same
    // input.
    const auto act = [&] {
        if (byKey)
            QTest::keyClick(toggle, Qt::Key_Space);
        else
            QTest::mouseClick(toggle, Qt::LeftButton, {}, at);
    };
    act();
    QVERIFY(toggle->isChecked());
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.first().first().toBool(), true);
    act();
    QVERIFY(!toggle->isChecked());
    QCOMPARE(toggled.size(), 2);
    QCOMPARE(toggled.last().first().toBool(), false);
}

void TestKitToggles::theKnobSlidesUnlessMotionIsReduced_data()
{
    QTest::addColumn<bool>("reduced");

    QTest::newRow("animated") << false;
    QTest::newRow("reduced motion") << true;
}

void TestKitToggles::theKnobSlidesUnlessMotionIsReduced()
{
    QFETCH(bool, reduced);

    // Set before the switch is built and clicked, because the setting decides whether the knob
    // slides or jumps.
    Motion::overrideReduceMotion(reduced);
    Shown<MacSwitch> shown(false);
    MacSwitch *toggle = shown.control;
    // Read before the click, as the place to compare with once the knob has moved.
    const QRectF off = toggle->knobRect();
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(toggle->isChecked());
    if (reduced) {
        // No waiting here: with motion reduced the knob must be at the end as soon as the click
        // returns.
        QCOMPARE(toggle->knobPosition(), 1.0);
    } else {
        // Not there yet when the click returns; there once the animation has run.
        QVERIFY(toggle->knobPosition() < 1.0);
        QTRY_COMPARE(toggle->knobPosition(), 1.0);
    }
    // At the far end of the track, inside it.
    const QRectF on = toggle->knobRect();
    QVERIFY(on.left() > off.left());
    QVERIFY(toggle->trackRect().contains(on));
    // As far from the track's end when on as from its start when off.
    QCOMPARE(toggle->trackRect().right() - on.right(), off.left() - toggle->trackRect().left());
}

void TestKitToggles::aSilentSetCheckedStillMovesTheKnob()
{
    // As the pages do when they show a stored state: with the signals blocked.
    Motion::overrideReduceMotion(false);
    Shown<MacSwitch> shown(false);
    MacSwitch *toggle = shown.control;
    QSignalSpy toggled(toggle, &QAbstractButton::toggled);
    {
        // The inner scope ends the blocking before the checks. A knob moved by the toggled signal
        // would stay at its start here, so the switch has to follow its state by another way.
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(true);
    }
    QCOMPARE(toggled.size(), 0);
    QTRY_COMPARE(toggle->knobPosition(), 1.0);

    // A switch not on screen shows its state at once.
    MacSwitch hidden;
    // Motion is still on in this test, so the jump to 1.0 comes from the switch being off screen
    // and not from the reduced setting.
    hidden.setChecked(true);
    QCOMPARE(hidden.knobPosition(), 1.0);
}

void TestKitToggles::switchReadsAsACheckableButton()
{
    Shown<MacSwitch> shown(false, QStringLiteral("支出"), MacSwitch::Size::Small);
    MacSwitch *toggle = shown.control;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(toggle);
    QVERIFY(face);
    // It reads as a check box, so that clients offer on and off and not just a press.
    QCOMPARE(face->role(), QAccessible::CheckBox);
    QVERIFY(face->state().checkable);
    QVERIFY(!face->state().checked);
    // Named by its label unless given a name of its own.
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("支出"));
    toggle->setAccessibleName(QStringLiteral("趋势图支出"));
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("趋势图支出"));

    QTest::keyClick(toggle, Qt::Key_Space);
    QVERIFY(face->state().checked);
    // Its press action toggles it too.
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The key turned the switch on, and the accessible action has turned it off again.
    QVERIFY(!toggle->isChecked());
}

void TestKitToggles::theOnTrackTakesTheAccent_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    // The direction changes just the end where the knob rests; the colours expected are the same
    // in all three rows.
    QTest::newRow("light") << false << Qt::LeftToRight;
    QTest::newRow("dark") << true << Qt::LeftToRight;
    QTest::newRow("right to left") << false << Qt::RightToLeft;
}

void TestKitToggles::theOnTrackTakesTheAccent()
{
    QFETCH(bool, dark);
    QFETCH(Qt::LayoutDirection, direction);

    Shown<MacSwitch> shown(dark);
    MacSwitch *toggle = shown.control;
    toggle->setLayoutDirection(direction);
    // The knob leaves the leading end when it turns on, for the trailing one.
    const QRectF track = toggle->trackRect();
    const int y = int(track.center().y());
    // Five in from the end is a point that the resting knob covers. Right to left, the leading end
    // is the right one, so the two points swap.
    const QPoint leading(int(direction == Qt::LeftToRight ? track.left() + 5 : track.right() - 5),
                         y);
    const QPoint trailing(int(direction == Qt::LeftToRight ? track.right() - 5 : track.left() + 5),
                          y);
    QVERIFY(toggle->knobRect().contains(leading));
    // Must be taken while the switch is off: the knob is at the leading end then and leaves the
    // trailing point showing bare track.
    const QColor off(shown.picture().pixel(trailing));
    toggle->setChecked(true);
    // Checked right after setChecked(), which works because motion is reduced and the knob does
    // not travel. The leading point is bare track from here on, and its colour is read next.
    QVERIFY(toggle->knobRect().contains(trailing));
    const QColor on(shown.picture().pixel(leading));
    const QColor accent = Palette::accentColor();
    // Compared channel by channel with a margin of 6 out of 255, since the drawn colour may differ
    // slightly from the palette's.
    QVERIFY2(qAbs(on.red() - accent.red()) <= 6 && qAbs(on.green() - accent.green()) <= 6
                 && qAbs(on.blue() - accent.blue()) <= 6,
             qPrintable(on.name()));
    // Off, the track is a grey: no blue cast.
    QVERIFY2(qAbs(off.blue() - off.red()) <= 12, qPrintable(off.name()));
    // The knob is white at the other end.
    QCOMPARE(QColor(shown.picture().pixel(toggle->knobRect().center().toPoint())),
             QColor(Qt::white));
}

// The test class is declared in this .cpp, so its moc code is included right after; QTEST_MAIN
// supplies the main function and the application object that widgets need.
QTEST_MAIN(TestKitToggles)
#include "tst_KitToggles.moc"
