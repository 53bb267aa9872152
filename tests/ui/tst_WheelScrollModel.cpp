/*
 * Drives the scroll model directly, then through the column widget that owns one, and checks where
 * the column comes to rest. Movement changes the offset at once, a settle follows after a pause
 * and picks the nearest row, and `settled` reports that row. Rows are 36 high and the first begins
 * at y 72 of the document, so row r is centred at offset r * 36. Model tests call settle() or
 * advance a manual clock, while the widget tests wait in real time.
 */
#include "ManualScheduler.h"
#include "Motion.h"
#include "WheelScrollColumn.h"
#include "WheelScrollModel.h"

#include <QSignalSpy>
#include <QTest>

class tst_WheelScrollModel : public QObject
{
    Q_OBJECT

private slots:
    // Motion is reduced for the whole class, so a snap ends within the call that starts it and
    // `settled` can be counted straight away. Tests that need the animation switch this off and
    // back on, because the setting outlives a single test.
    void initTestCase() { Motion::overrideReduceMotion(true); }

    void selectionIsClamped_data();
    void selectionIsClamped();
    void settlesOnNearestRow_data();
    void settlesOnNearestRow();
    void settleWaitsForTheDebounce();
    void rowsUnderClicks_data();
    void rowsUnderClicks();
    void clickOnCentredRowReportsIt();
    void selectionIsHeldWhileScrolling();
    void noRowsDoNothing();
    void animatedSnapFinishesOnTheRow();

    void columnClickInTheMarginsDoesNothing();
    void columnWheelNotchesAndPixels();
};

void tst_WheelScrollModel::selectionIsClamped_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("placed");
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("inside") << 4 << 4;
    // With 10 rows the last index is 9, so 40 is placed at 9 and the offset becomes 9 * 36 = 324.
    QTest::newRow("past the end") << 40 << 9;
}

void tst_WheelScrollModel::selectionIsClamped()
{
    QFETCH(int, selected);
    QFETCH(int, placed);
    WheelScrollModel model;
    model.update(10, selected);
    QCOMPARE(model.highlighted(), placed);
    QCOMPARE(model.centered(), placed);
    QCOMPARE(model.offset(), placed * 36.0);
}

void tst_WheelScrollModel::settlesOnNearestRow_data()
{
    QTest::addColumn<double>("pixels");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("moved");

    QTest::newRow("1.47 rows") << 53.0 << 1 << true;
    // 54 / 36 is exactly 1.5, which goes to row 2; 53 / 36 = 1.47 in the row above goes back to
    // row 1.
    QTest::newRow("1.5 rows, half away from zero") << 54.0 << 2 << true;
    // Row 2 is centred at 72, so 72.4 is within the half point that counts as already there.
    QTest::newRow("0.4 from row 2 settles in place") << 72.4 << 2 << false;
    // The last row is centred at 324; 600 lies beyond it, and the nearest row is held at 9 rather
    // than 600 / 36, about 17.
    QTest::newRow("past the last row while rubber-banding") << 600.0 << 9 << true;
    QTest::newRow("above the first row") << -30.0 << 0 << true;
}

void tst_WheelScrollModel::settlesOnNearestRow()
{
    QFETCH(double, pixels);
    QFETCH(int, row);
    QFETCH(bool, moved);

    // With the animation on, a snap is still running when settle() returns. That is what separates
    // the count of 0 for a moved column from the 1 for a column already in place.
    Motion::overrideReduceMotion(false);
    WheelScrollModel model;
    model.update(10, 0);
    QSignalSpy settled(&model, &WheelScrollModel::settled);
    model.scrollByPixels(pixels);
    QVERIFY(model.isInteracting());
    QVERIFY(model.isSettlePending());
    model.settle();
    // A column already within half a point of its row reports at once; others snap first.
    QCOMPARE(settled.count(), moved ? 0 : 1);
    QTRY_COMPARE(settled.count(), 1);
    Motion::overrideReduceMotion(true);
    QCOMPARE(settled.first().first().toInt(), row);
    // Not an exact comparison, because a column that settles in place may keep its small
    // remainder, such as 72.4 against 72.
    QVERIFY(qAbs(model.offset() - row * 36.0) < 0.5);
    QVERIFY(!model.isInteracting());
    QCOMPARE(model.centered(), row);
}

void tst_WheelScrollModel::settleWaitsForTheDebounce()
{
    // Time passes only through advance(), so the debounce can be checked to the millisecond. The
    // scheduler is declared first so that it outlives the model using it.
    ManualScheduler scheduler;
    WheelScrollModel model(scheduler);
    model.update(20, 0);
    QSignalSpy settled(&model, &WheelScrollModel::settled);
    model.scrollByNotches(1);
    scheduler.advance(50);
    model.scrollByNotches(1);
    scheduler.advance(50);
    // Movements less than 0.09 s apart keep moving the settle back.
    QCOMPARE(settled.count(), 0);
    QVERIFY(model.isSettlePending());
    // 50 ms have already passed since the second notch, so this stops 1 ms short of the delay: for
    // 90 ms, 50 + 39 = 89. The next advance(1) completes it.
    scheduler.advance(WheelScrollModel::settleDelayMs - 51);
    QCOMPARE(settled.count(), 0);
    scheduler.advance(1);
    QCOMPARE(settled.count(), 1);
    // One notch moves one row, so the two notches end on row 2 and are reported together, once.
    QCOMPARE(settled.first().first().toInt(), 2);
    QVERIFY(!model.isSettlePending());
}

void tst_WheelScrollModel::rowsUnderClicks_data()
{
    QTest::addColumn<double>("documentY");
    QTest::addColumn<int>("row");
    QTest::newRow("top margin at 70") << 70.0 << -1;
    QTest::newRow("first row's top edge") << 72.0 << 0;
    // y is 154 here; (154 - 72) / 36 = 2.28, which falls in row 2. Rows include their top edge,
    // and -1 stands for either margin.
    QTest::newRow("row 2") << 72.0 + 2 * 36 + 10 << 2;
    QTest::newRow("last row") << 72.0 + 9 * 36 + 35 << 9;
    QTest::newRow("bottom margin") << 72.0 + 10 * 36 + 1 << -1;
}

void tst_WheelScrollModel::rowsUnderClicks()
{
    QFETCH(double, documentY);
    QFETCH(int, row);
    WheelScrollModel model;
    model.update(10, 0);
    QSignalSpy settled(&model, &WheelScrollModel::settled);
    QCOMPARE(model.rowAt(documentY), row);
    model.clickAt(documentY);
    // A click in a margin reports nothing. Row 0 is already centred, yet a click on it still
    // counts.
    QCOMPARE(settled.count(), row < 0 ? 0 : 1);
    if (row >= 0)
        QCOMPARE(model.highlighted(), row);
}

void tst_WheelScrollModel::clickOnCentredRowReportsIt()
{
    WheelScrollModel model;
    model.update(10, 3);
    QSignalSpy settled(&model, &WheelScrollModel::settled);
    // y 198 is the middle of row 3, the row already centred, so nothing has to move before the
    // report.
    model.clickAt(72 + 3 * 36 + 18);
    QCOMPARE(settled.count(), 1);
    QCOMPARE(settled.first().first().toInt(), 3);
}

void tst_WheelScrollModel::selectionIsHeldWhileScrolling()
{
    WheelScrollModel model;
    model.update(10, 2);
    // Goes from 72 to 102, which leaves the model interacting. The update to row 7 that follows
    // must not pull the column away from under the user.
    model.scrollByPixels(30);
    const double held = model.offset();
    model.update(10, 7);
    QCOMPARE(model.offset(), held);
    model.settle();
    // 102 / 36 = 2.83, so the scroll wins with row 3. Only after it has settled does the same
    // update take effect and move the offset to 252.
    QCOMPARE(model.highlighted(), 3);
    model.update(10, 7);
    QCOMPARE(model.offset(), 7 * 36.0);
}

void tst_WheelScrollModel::noRowsDoNothing()
{
    WheelScrollModel model;
    QSignalSpy settled(&model, &WheelScrollModel::settled);
    // A selection of 5 among no rows falls back to 0, and scrolling, clicking and settling then
    // leave offset and signal untouched.
    model.update(0, 5);
    QCOMPARE(model.highlighted(), 0);
    model.scrollByPixels(40);
    model.clickAt(80);
    model.settle();
    QCOMPARE(settled.count(), 0);
    QCOMPARE(model.offset(), 0.0);
    QCOMPARE(model.nearestRow(), 0);
}

void tst_WheelScrollModel::animatedSnapFinishesOnTheRow()
{
    Motion::overrideReduceMotion(false);
    WheelScrollModel model;
    model.update(10, 0);
    QSignalSpy settled(&model, &WheelScrollModel::settled);
    // y 113 lies in row 1, so the snap runs from offset 0 to 36 and `settled` waits for its end.
    model.clickAt(72 + 36 + 5);
    QVERIFY(model.isSnapping());
    QCOMPARE(settled.count(), 0);
    QTRY_COMPARE(settled.count(), 1);
    QCOMPARE(model.offset(), 36.0);
    QVERIFY(!model.isInteracting());
    Motion::overrideReduceMotion(true);
}

void tst_WheelScrollModel::columnClickInTheMarginsDoesNothing()
{
    WheelScrollColumn column;
    column.resize(80, 180);
    column.setContent({QStringLiteral("a")}, 0);
    column.show();
    QSignalSpy settled(&column, &WheelScrollColumn::settled);
    // The only row stands in the band at y 72 … 108; above and below it lie the margins.
    QTest::mouseClick(&column, Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mouseClick(&column, Qt::LeftButton, {}, QPoint(40, 170));
    QCOMPARE(settled.count(), 0);
    column.setContent({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0);
    QCOMPARE(column.centeredRow(), 0);
    // At offset 0 the widget's y equals the document's, so 112 is 40 below the first row's top and
    // hits row 1.
    QTest::mouseClick(&column, Qt::LeftButton, {}, QPoint(40, 72 + 36 + 4));
    QCOMPARE(settled.count(), 1);
    QCOMPARE(settled.first().first().toInt(), 1);
    QCOMPARE(column.centeredRow(), 1);
}

void tst_WheelScrollModel::columnWheelNotchesAndPixels()
{
    WheelScrollColumn column;
    column.resize(80, 180);
    QStringList titles;
    for (int i = 0; i < 12; ++i)
        titles.append(QString::number(i));
    column.setContent(titles, 0);
    column.show();
    QSignalSpy settled(&column, &WheelScrollColumn::settled);

    // An angle delta of 120 is one notch, so -240 with no pixel delta moves two rows forward, to
    // 72.
    QWheelEvent notch(QPointF(40, 90), column.mapToGlobal(QPointF(40, 90)), QPoint(),
                      QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&column, &notch);
    QCOMPARE(column.model()->offset(), 72.0);
    QTRY_COMPARE(settled.count(), 1);
    QCOMPARE(settled.last().first().toInt(), 2);

    // Here a pixel delta is present and is taken as it stands: 72 + 50 = 122. The nearest row is
    // then 3, as 122 / 36 = 3.39.
    QWheelEvent pixels(QPointF(40, 90), column.mapToGlobal(QPointF(40, 90)), QPoint(0, -50),
                       QPoint(0, -50), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
    QApplication::sendEvent(&column, &pixels);
    QCOMPARE(column.model()->offset(), 122.0);
    QTRY_COMPARE(settled.count(), 2);
    QCOMPARE(settled.last().first().toInt(), 3);
}

QTEST_MAIN(tst_WheelScrollModel)
#include "tst_WheelScrollModel.moc"
