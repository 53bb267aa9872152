/*
 * Moves focus by Tab, mouse and code through sample controls and checks where the keyboard focus
 * ring stands and which pixels it paints. The outline table asks KeyboardFocusRing directly about
 * controls that are never shown. The tests of a live ring build a Bench, show it, and then scroll,
 * cover or delete what the ring belongs to. They find the ring by its object name, and ringPaints
 * tells its pixels from the rest by grabbing the window with and without it.
 */
#include "FixedClock.h"
#include "KelvraStyle.h"
#include "KeyboardFocusRing.h"
#include "MacFilterTab.h"
#include "MacSwitch.h"
#include "Motion.h"
#include "PressScaleButton.h"
#include "SectionHeading.h"
#include "TaskTile.h"
#include "ToggleControlLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The sorts of control in the outline table. SmallButton and LargeButton are built alike; only the
// size their rows give them sets them apart.
enum class Kind {
    SmallButton,
    TabButton,
    LargeButton,
    QtPushButton,
    QtCheckBox,
    TextField,
    Switch,
    Tile,
    PlainWidget,
    NamedRow,
    InsetCapsule
};

// Builds a control without a parent, so the caller owns it. The clock is used by the tile alone;
// the test declares it before the control, so it is destroyed after it.
QWidget *make(Kind kind, const Clock &clock)
{
    switch (kind) {
    case Kind::SmallButton:
    case Kind::LargeButton:
        return new PressScaleButton(PressScaleButton::Style::TaskButtonStyle);
    case Kind::TabButton:
        return new MacFilterTab(QStringLiteral("全部"));
    case Kind::QtPushButton:
        return new QPushButton(QStringLiteral("好"));
    case Kind::QtCheckBox:
        return new QCheckBox(QStringLiteral("记住"));
    case Kind::TextField:
        return new QLineEdit;
    case Kind::Switch:
        return new MacSwitch;
    case Kind::Tile:
        return new TaskTile(clock);
    case Kind::PlainWidget:
        return new QWidget;
    case Kind::NamedRow: {
        auto *row = new QWidget;
        KeyboardFocusRing::setOutline(row, 20);
        return row;
    }
    case Kind::InsetCapsule: {
        auto *picker = new PressScaleButton(PressScaleButton::Style::PrimaryActionStyle);
        // The third argument draws the outline in on every side, and capsuleRadius stands for half
        // the height that is left, not half the control's own height.
        KeyboardFocusRing::setOutline(picker, KeyboardFocusRing::capsuleRadius, 8);
        return picker;
    }
    }
    // Reached only by a value outside the enum; each named kind has returned above.
    return nullptr;
}

// A row that takes focus from the keyboard and names its outline, as the kit's rows do.
QWidget *focusableRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    // A plain QWidget has no focus policy by default, and Tab would pass the row by.
    row->setFocusPolicy(Qt::TabFocus);
    row->setFixedSize(160, 40);
    KeyboardFocusRing::setOutline(row, 12);
    return row;
}

// Gives null both when there is no ring and when it is hidden. isVisible() needs a shown window,
// and it stays true for a ring that is covered or scrolled away; ringPaints is the check for
// those.
QWidget *ringIn(QWidget *window)
{
    QWidget *ring = window->findChild<QWidget *>(QStringLiteral("keyboardFocusRing"));
    return ring && ring->isVisible() ? ring : nullptr;
}

// Whether the pixel at `point` (window coordinates) is the ring's: it changes when the ring hides.
bool ringPaints(QWidget *window, QPoint point)
{
    QWidget *ring = ringIn(window);
    if (!ring)
        return false;
    const QImage with = window->grab().toImage();
    // grab() renders the window at once, so hiding takes effect without a turn of the event loop.
    // The ring is shown again before the return, or the next check would find none.
    ring->hide();
    const QImage without = window->grab().toImage();
    ring->show();
    // Points come in logical pixels, the grabs are in device pixels.
    const QPoint device = point * with.devicePixelRatio();
    return with.pixel(device) != without.pixel(device);
}

// Gives the coordinates ringPaints expects. Scrolling moves the content widget itself, so the
// result already includes it and has to be asked for again after each scroll.
QPoint inWindow(const QWidget *widget, QPoint point)
{
    return widget->mapTo(widget->window(), point);
}

// A line field, a strip of two tabs as tall as its scroll area, a round button, a switch and a
// short list whose rows scroll.
struct Bench
{
    // The window is a member by value and the parent of everything below, which it deletes with
    // the bench. A test may delete a control earlier, since a deleted child leaves its parent, but
    // the pointer to it must not be used after that.
    QWidget window;
    QLineEdit *field = nullptr;
    QScrollArea *strip = nullptr;
    MacFilterTab *firstTab = nullptr;
    MacFilterTab *secondTab = nullptr;
    PressScaleButton *round = nullptr;
    MacSwitch *toggle = nullptr;
    QScrollArea *list = nullptr;
    QWidget *row = nullptr;

    Bench()
    {
        window.resize(420, 360);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(20, 20, 20, 20);
        // Tab follows the order in which the widgets join the window: field, first tab, second
        // tab, round button, switch, row. The tests count their steps by it, so a control added in
        // between shifts them.
        field = new QLineEdit(&window);
        column->addWidget(field);

        strip = new QScrollArea(&window);
        strip->setFrameShape(QFrame::NoFrame);
        // A hidden bar still has its range and value, so the strip can be scrolled from code.
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *tabs = new QWidget;
        auto *tabRow = new QHBoxLayout(tabs);
        tabRow->setContentsMargins(0, 0, 0, 0);
        firstTab = new MacFilterTab(QStringLiteral("全部"), true);
        secondTab = new MacFilterTab(QStringLiteral("月度"));
        tabRow->addWidget(firstTab);
        tabRow->addWidget(secondTab);
        tabRow->addStretch();
        strip->setWidget(tabs);
        strip->setWidgetResizable(true);
        // No taller than a tab, which leaves no room for a ring inside the strip: it would be cut
        // off above and below, so it has to stand further out.
        strip->setFixedHeight(firstTab->sizeHint().height());
        column->addWidget(strip);

        round = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle, nullptr, &window);
        round->setFixedSize(48, 48);
        column->addWidget(round);
        toggle = new MacSwitch(&window);
        column->addWidget(toggle);

        list = new QScrollArea(&window);
        list->setFixedHeight(100);
        auto *rows = new QWidget;
        rows->setFixedSize(240, 400);
        row = focusableRow(rows);
        // The offset leaves room for the ring on the left and above, inside the scrolled content.
        row->move(20, 30);
        list->setWidget(rows);
        column->addWidget(list);
    }

    // Returns false if the window is not exposed or does not become active in time. Activation
    // matters because QApplication::focusWidget() is null without an active window. The first
    // focus is given with OtherFocusReason, so the tests start without a ring.
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.activateWindow();
        field->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitForWindowActive(&window);
    }

    // Sends the key to whatever has the focus now. There must be such a widget, which is why the
    // tests check show() first.
    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
};

} // namespace

class tst_KeyboardFocusRing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both settings hold for the whole application and are made once, before any control is
        // built.
        Motion::overrideReduceMotion(true);
        KelvraStyle::install();
    }

    void ringedControlsAndTheirOutlines_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("rings");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QRect>("outline");
        QTest::newRow("round button")
            << Kind::SmallButton << QSize(48, 48) << true << 24.0 << QRect(0, 0, 48, 48);
        // Half of 29 is 14.5, so the radius column has to be a double.
        QTest::newRow("tab is a capsule")
            << Kind::TabButton << QSize(48, 29) << true << 14.5 << QRect(0, 0, 48, 29);
        // Built like the round button above, but at this size the radius is 12 and not half the
        // height, 50.
        QTest::newRow("large button is a card")
            << Kind::LargeButton << QSize(200, 100) << true << 12.0 << QRect(0, 0, 200, 100);
        QTest::newRow("named row")
            << Kind::NamedRow << QSize(320, 52) << true << 20.0 << QRect(0, 0, 320, 52);
        // Drawn in by 8 on every side, 115 by 56 becomes 99 by 40 at (8, 8), and half of 40 gives
        // the radius 20.
        QTest::newRow("capsule inside its shadow room")
            << Kind::InsetCapsule << QSize(115, 56) << true << 20.0 << QRect(8, 8, 99, 40);
        // In the rows without a ring the radius and outline are fillers; the test returns before
        // it reads them.
        QTest::newRow("Qt's push button keeps the style's frame")
            << Kind::QtPushButton << QSize(80, 30) << false << 0.0 << QRect();
        QTest::newRow("Qt's check box keeps the style's frame")
            << Kind::QtCheckBox << QSize(80, 30) << false << 0.0 << QRect();
        QTest::newRow("text field shows its caret")
            << Kind::TextField << QSize(200, 28) << false << 0.0 << QRect();
        QTest::newRow("switch draws its own")
            << Kind::Switch << QSize(40, 24) << false << 0.0 << QRect();
        QTest::newRow("task tile shows none")
            << Kind::Tile << QSize(368, 172) << false << 0.0 << QRect();
        QTest::newRow("plain widget")
            << Kind::PlainWidget << QSize(100, 100) << false << 0.0 << QRect();
    }

    void ringedControlsAndTheirOutlines()
    {
        QFETCH(Kind, kind);
        QFETCH(QSize, size);
        QFETCH(bool, rings);
        const FixedClock clock(QDateTime(QDate(2026, 12, 31), QTime(10, 0),
                                         QTimeZone(QByteArrayLiteral("Asia/Shanghai"))));
        std::unique_ptr<QWidget> control(make(kind, clock));
        // The outline is worked out from the control's size, so the size is set before the first
        // question.
        control->setFixedSize(size);
        QCOMPARE(KeyboardFocusRing::ringsControl(control.get()), rings);
        if (!rings)
            return;
        QFETCH(double, radius);
        QFETCH(QRect, outline);
        QCOMPARE(KeyboardFocusRing::outlineRect(control.get()), outline);
        QCOMPARE(KeyboardFocusRing::outlineRadius(control.get()), radius);
        // The ring lies just outside the outline, within the reach a host leaves room for.
        const QRectF line = KeyboardFocusRing::ringLine(control.get()).boundingRect();
        QVERIFY(line.contains(QRectF(outline)));
        QVERIFY(QRectF(outline)
                    .adjusted(-KeyboardFocusRing::reach(), -KeyboardFocusRing::reach(),
                              KeyboardFocusRing::reach(), KeyboardFocusRing::reach())
                    .contains(line));
    }

    void ringFollowsTheKeyboardFromControlToControl()
    {
        Bench bench;
        QVERIFY(bench.show());
        QVERIFY(!ringIn(&bench.window));

        // Tab leaves the strip's scroll area out and lands on its first tab.
        bench.tab();
        QCOMPARE(QApplication::focusWidget(), bench.firstTab);
        QVERIFY(ringIn(&bench.window));
        const QRect tab = QRect(inWindow(bench.firstTab, QPoint()), bench.firstTab->size());
        // The tab is as tall as its strip, and its ring still shows above and below it.
        QVERIFY(ringPaints(&bench.window, QPoint(tab.center().x(), tab.top() - 2)));
        // bottom() is the last row inside, so bottom() + 2 and top() - 2 are both the second row
        // outside: for rows 0 to 28 these are 30 and -2.
        QVERIFY(ringPaints(&bench.window, QPoint(tab.center().x(), tab.bottom() + 2)));
        QVERIFY(ringPaints(&bench.window, QPoint(tab.left() - 2, tab.center().y())));
        QVERIFY(!ringPaints(&bench.window, tab.center()));
        // It follows the capsule's ends, not the tab's square corners.
        QVERIFY(!ringPaints(&bench.window, tab.topLeft() - QPoint(2, 2)));

        bench.tab();
        QCOMPARE(QApplication::focusWidget(), bench.secondTab);
        const QRect second = QRect(inWindow(bench.secondTab, QPoint()), bench.secondTab->size());
        QVERIFY(ringPaints(&bench.window, QPoint(second.center().x(), second.top() - 2)));
        // The first tab's place is read again, to see that the ring has moved and not left a copy
        // behind.
        QVERIFY(!ringPaints(&bench.window, QPoint(tab.center().x(), tab.top() - 2)));

        bench.tab();
        QCOMPARE(QApplication::focusWidget(), bench.round);
        const QRect round = QRect(inWindow(bench.round, QPoint()), bench.round->size());
        QVERIFY(ringPaints(&bench.window, QPoint(round.center().x(), round.top() - 2)));

        // The switch draws its own ring, and the field its caret.
        bench.tab();
        QCOMPARE(QApplication::focusWidget(), bench.toggle);
        QVERIFY(!ringIn(&bench.window));
        // Backtab is a keyboard reason, so the ring is missing because of what the field is, not
        // because of how it got the focus.
        bench.field->setFocus(Qt::BacktabFocusReason);
        QVERIFY(!ringIn(&bench.window));
    }

    void focusFromTheMouseShowsNoRing()
    {
        Bench bench;
        QVERIFY(bench.show());
        QTest::mouseClick(bench.round, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), bench.round);
        QVERIFY(!ringIn(&bench.window));
        // After Tab has shown it, a click puts the ring away: the focus it gives is the mouse's.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), bench.secondTab);
        QVERIFY(ringIn(&bench.window));
        QTest::mouseClick(bench.firstTab, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), bench.firstTab);
        QVERIFY(!ringIn(&bench.window));
        // The tab has the focus here, yet its own look must agree with the hidden ring.
        QVERIFY(!ToggleControlLook::showsFocusRing(bench.firstTab));
        // The next Tab brings it back.
        bench.tab();
        QCOMPARE(QApplication::focusWidget(), bench.secondTab);
        QVERIFY(ringIn(&bench.window));
    }

    void ringMovesWithTheListAndStopsAtItsEdge()
    {
        Bench bench;
        QVERIFY(bench.show());
        // Focus given in code shows the ring once the keyboard has moved focus in the window.
        bench.tab();
        bench.row->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), bench.row);
        QWidget *ring = ringIn(&bench.window);
        QVERIFY(ring);
        // The ring's widget is larger than the row by reach() on each side, so its corner lies
        // that far up and to the left; adding reach() to both coordinates must give the row's
        // corner.
        const auto aligned = [&] {
            return ring->mapTo(&bench.window, QPoint())
                + QPoint(KeyboardFocusRing::reach(), KeyboardFocusRing::reach())
                == inWindow(bench.row, QPoint());
        };
        QVERIFY(aligned());
        // The next check follows without a turn of the event loop, so the ring has to move along
        // within this call.
        bench.list->verticalScrollBar()->setValue(10);
        QVERIFY(aligned());

        // Half scrolled out, the ring is cut where the list's viewport ends.
        bench.list->verticalScrollBar()->setValue(50);
        QVERIFY(aligned());
        const QRect viewport
            = QRect(inWindow(bench.list->viewport(), QPoint()), bench.list->viewport()->size());
        const QRect row = QRect(inWindow(bench.row, QPoint()), bench.row->size());
        // Confirms the setup: the row starts at 30 in the content, so at a scroll value of 50 its
        // upper 20 of 40 pixels are out of view.
        QVERIFY(row.top() < viewport.top());
        const int x = row.center().x();
        QVERIFY(
            !ringPaints(&bench.window, QPoint(x, viewport.top() - KeyboardFocusRing::reach() - 2)));
        // Beside the row and just below the edge, the part of the ring that is still in view must
        // remain.
        QVERIFY(ringPaints(&bench.window, QPoint(row.left() - 2, viewport.top() + 4)));
    }

    void ringStopsWhereAStripScrollsItsControlOut()
    {
        Bench bench;
        // Too narrow for both tabs, so the strip has something to scroll.
        bench.strip->setFixedWidth(80);
        QVERIFY(bench.show());
        bench.tab();
        QCOMPARE(QApplication::focusWidget(), bench.firstTab);
        // The ring stands in what holds the strip, and the strip's viewport still bounds it.
        bench.strip->horizontalScrollBar()->setValue(bench.strip->horizontalScrollBar()->maximum());
        const QRect viewport
            = QRect(inWindow(bench.strip->viewport(), QPoint()), bench.strip->viewport()->size());
        const QRect tab = QRect(inWindow(bench.firstTab, QPoint()), bench.firstTab->size());
        // Confirms the setup: the tab must stick out on the left by more than reach() and still be
        // partly in view, or the two samples below would prove nothing.
        QVERIFY(tab.left() < viewport.left() - KeyboardFocusRing::reach());
        QVERIFY(tab.right() > viewport.left());
        const int above = tab.top() - 2;
        // The blank sample lies reach() and two more pixels beyond the viewport, so a cut that
        // leaves room for the ring's reach still passes.
        QVERIFY(!ringPaints(&bench.window,
                            QPoint(viewport.left() - KeyboardFocusRing::reach() - 2, above)));
        QVERIFY(ringPaints(&bench.window, QPoint(viewport.left() + 2, above)));
    }

    void ringStaysUnderWhatStandsAboveItsControl()
    {
        Bench bench;
        QVERIFY(bench.show());
        // A sheet over the window's top half, the strip and its tabs under it.
        QWidget sheet(&bench.window);
        // A plain child widget paints no background by itself, and without this the sheet would
        // cover nothing. It may live on the stack although it has a parent, because it is declared
        // after the bench and so destroyed first.
        sheet.setAutoFillBackground(true);
        sheet.setGeometry(0, 0, bench.window.width(), inWindow(bench.round, QPoint()).y());
        // A child added to a window that is already on the screen stays hidden until it is shown
        // itself.
        sheet.show();
        sheet.raise();
        bench.tab();
        QCOMPARE(QApplication::focusWidget(), bench.firstTab);
        const QRect tab = QRect(inWindow(bench.firstTab, QPoint()), bench.firstTab->size());
        // The ring may well exist here and be covered, so the pixels are checked and not ringIn().
        QVERIFY(!ringPaints(&bench.window, QPoint(tab.center().x(), tab.top() - 2)));
        // Below the sheet the ring shows as before.
        bench.tab();
        bench.tab();
        QCOMPARE(QApplication::focusWidget(), bench.round);
        const QRect round = QRect(inWindow(bench.round, QPoint()), bench.round->size());
        // The sheet ends at the button's top edge and may hide the ring there, so the lower side
        // is read.
        QVERIFY(ringPaints(&bench.window, QPoint(round.center().x(), round.bottom() + 2)));
    }

    void ringLetsGoOfAControlThatGoes()
    {
        Bench bench;
        QVERIFY(bench.show());
        bench.tab();
        QCOMPARE(QApplication::focusWidget(), bench.firstTab);
        QVERIFY(ringIn(&bench.window));
        // No ring is left where a control was: any ring there is goes round the focus now.
        const auto ringOnFocusOrNone = [&] {
            QWidget *ring = ringIn(&bench.window);
            if (!ring)
                return true;
            // Qt may pass the focus on when the focused control is deleted, so the outcome is
            // either no ring or one that fits the new focus.
            QWidget *focus = QApplication::focusWidget();
            return focus && KeyboardFocusRing::ringsControl(focus)
                && ring->mapTo(&bench.window, QPoint())
                    + QPoint(KeyboardFocusRing::reach(), KeyboardFocusRing::reach())
                == inWindow(focus, QPoint());
        };
        delete bench.firstTab;
        QVERIFY(ringOnFocusOrNone());
        // The same where the ring's host stays while its control goes.
        bench.round->setFocus(Qt::TabFocusReason);
        QVERIFY(ringIn(&bench.window));
        // The ring is not a child of the button, so deleting the button does not remove it; it has
        // to notice the loss itself.
        QVERIFY(!bench.round->isAncestorOf(ringIn(&bench.window)));
        delete bench.round;
        QVERIFY(ringOnFocusOrNone());
        // The ring's host going does not leave a stale ring behind.
        bench.row->setFocus(Qt::TabFocusReason);
        QVERIFY(ringIn(&bench.window));
        // Here the ring is a child inside the list's content and is deleted along with it, the
        // opposite of the case above.
        QVERIFY(bench.list->widget()->isAncestorOf(ringIn(&bench.window)));
        // takeWidget() gives the content to the caller, so it has to be deleted here; bench.row
        // goes with it.
        QPointer<QWidget> rows = bench.list->takeWidget();
        delete rows.data();
        QVERIFY(!ringIn(&bench.window));
        // The former ring was destroyed with its host, so a new one has to appear; a kept pointer
        // to the old one would fail here.
        bench.secondTab->setFocus(Qt::TabFocusReason);
        QVERIFY(ringIn(&bench.window));
    }

    void tabsMadeAgainStandWhereTheirHeadingDoes()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        column->addWidget(field);
        auto *heading = new SectionHeading(QStringLiteral("今日待办"),
                                           {QStringLiteral("全部"), QStringLiteral("选题")},
                                           QStringLiteral("全部"), &window);
        column->addWidget(heading);
        auto *after = new QPushButton(QStringLiteral("after"), &window);
        column->addWidget(after);
        window.resize(600, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The filters change after the button exists: the new tabs are made after it.
        heading->setFilters(
            {QStringLiteral("全部"), QStringLiteral("脚本"), QStringLiteral("剪辑")});
        field->setFocus(Qt::OtherFocusReason);
        QStringList reached;
        // Three tabs and the button make four steps; the field is where the focus starts and is
        // not counted.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // A stop that is no button is recorded as an empty string, so it shows up in the
            // comparison below.
            auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            reached << (button ? button->text() : QString());
        }
        // If the new tabs stayed at the end of the tab order, where widgets made later go, the
        // list would begin with "after".
        QCOMPARE(reached,
                 QStringList({QStringLiteral("全部"), QStringLiteral("脚本"),
                              QStringLiteral("剪辑"), QStringLiteral("after")}));
    }

    void plainScrollAreasAreNoTabStop()
    {
        Bench bench;
        QVERIFY(bench.show());
        // ClickFocus leaves the area out of the Tab order while a click can still give it focus.
        QCOMPARE(bench.strip->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(bench.list->focusPolicy(), Qt::ClickFocus);
        // A scroll area of a page's own (a carousel, a dashboard) is none either.
        class Carousel : public QScrollArea
        {
        };
        Carousel carousel;
        // The carousel is never shown, so the polishing that showing would bring is asked for
        // here.
        carousel.ensurePolished();
        QCOMPARE(carousel.focusPolicy(), Qt::ClickFocus);
        // A text area is a scroll area too, and stays a stop.
        QPlainTextEdit text;
        text.ensurePolished();
        QCOMPARE(text.focusPolicy(), Qt::StrongFocus);
        QList<QWidget *> reached;
        // The bench has six stops with the field, where the focus starts, so six steps go through
        // all of them once and end at the field again.
        for (int i = 0; i < 6; ++i) {
            bench.tab();
            reached.append(QApplication::focusWidget());
        }
        QVERIFY(!reached.contains(bench.strip));
        QVERIFY(!reached.contains(bench.list));
        QVERIFY(reached.contains(bench.row));
    }
};

QTEST_MAIN(tst_KeyboardFocusRing)
#include "tst_KeyboardFocusRing.moc"
