/*
 * Checks how day selection and month layout turn Shanghai dates into weeks, ranges, grid cells,
 * highlight spans and task counts, without building a widget. Where cases come as a table, a
 * function ending in _data lists them and the test of the same name fetches one row at a time. The
 * current time enters through a FixedClock, so no expected date depends on the day the tests run.
 * In selectionSpans both halves meet: a range made by taps is laid over the cells of a month,
 * seven to a row from Monday.
 */
#include "CalendarDaySelection.h"
#include "CalendarMonthLayout.h"
#include "FixedClock.h"
#include "ShanghaiTime.h"
#include "TodayTask.h"

#include <QtTest>

using Slots = QList<std::optional<QDate>>;
using Span = CalendarMonthLayout::Span;

namespace {

// Leaves the time of day to the defaults of shanghai; cases where the hour matters call shanghai
// directly.
QDateTime day(int year, int month, int dayOfMonth)
{
    return shanghai(year, month, dayOfMonth);
}

// A task with neither date is allowed, and dayCounts needs one. The completed flag is written only
// for a closed task, so an open one keeps whatever a new TodayTask holds.
TodayTask item(std::optional<QDateTime> due, std::optional<QDateTime> created, bool open = true)
{
    TodayTask task;
    task.id() = QUuid::createUuid().toString();
    task.dueDate() = due;
    task.createdDate() = created;
    if (!open)
        task.completedFlag() = true;
    return task;
}

} // namespace

class CalendarDaysTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and skips the other tests if it fails, so a wrong zone setup does
    // not show up as a string of date mismatches.
    void initTestCase() { QVERIFY(machineZoneFollowsEnvironment()); }

    void currentWeek_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("sunday") << shanghai(2026, 12, 27, 10) << day(2026, 12, 21)
                                << day(2026, 12, 27);
        QTest::newRow("sunday just before shanghai midnight")
            << shanghai(2026, 12, 27, 23, 59) << day(2026, 12, 21) << day(2026, 12, 27);
        // 00:01 on the 28th in Shanghai is 16:01 UTC on Sunday the 27th, so a week taken from the
        // UTC date would wrongly be 21 to 27 December.
        QTest::newRow("monday just after shanghai midnight")
            << shanghai(2026, 12, 28, 0, 1) << day(2026, 12, 28) << day(2027, 1, 3);
        QTest::newRow("across the new year")
            << shanghai(2026, 12, 31, 12) << day(2026, 12, 28) << day(2027, 1, 3);
        // 29 February 2028 is a Tuesday. Its week starts on the 28th, and six days on, counting
        // the leap day, is 5 March.
        QTest::newRow("leap day") << shanghai(2028, 2, 29, 9) << day(2028, 2, 28)
                                  << day(2028, 3, 5);
    }

    void currentWeek()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const CalendarDaySelection week = CalendarDaySelection::currentWeek(FixedClock(now));
        QCOMPARE(week.start, start);
        QCOMPARE(week.end, end);
        QVERIFY(!week.isActive);
        QVERIFY(!week.isPickingEnd);
        // The moment lies between start and end, yet an inactive selection contains nothing: the
        // current week is a range to fall back on, not a choice made.
        QVERIFY(!week.contains(now));
    }

    void tap_data()
    {
        QTest::addColumn<QList<QDateTime>>("taps");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("pickingEnd");
        QTest::addColumn<bool>("active");
        const QDateTime mon = day(2026, 12, 14), wed = day(2026, 12, 16), fri = day(2026, 12, 18);
        // The first tap sets start and end to the same day and leaves the selection waiting for a
        // second one, already active.
        QTest::newRow("one day awaits its end") << QList {wed} << wed << wed << true << true;
        QTest::newRow("late hour of a day picks that day")
            << QList {shanghai(2026, 12, 16, 23, 59)} << wed << wed << true << true;
        // The second tap has another hour but the same date, so it cancels. The range returns to
        // the clock's week, 14 to 20 December, rather than staying on the 16th.
        QTest::newRow("same day again cancels") << QList {wed, shanghai(2026, 12, 16, 18)} << mon
                                                << day(2026, 12, 20) << false << false;
        QTest::newRow("forward range") << QList {wed, fri} << wed << fri << false << true;
        // Tapping the later day first must still give start before end.
        QTest::newRow("backward range") << QList {fri, wed} << wed << fri << false << true;
        QTest::newRow("range, then another day")
            << QList {wed, fri, mon} << mon << mon << true << true;
        // A finished range is not extended or cancelled by a third tap, even on its own end: that
        // day starts a new range.
        QTest::newRow("range, then its end restarts")
            << QList {wed, fri, fri} << fri << fri << true << true;
        QTest::newRow("range across months")
            << QList {day(2027, 1, 2), day(2026, 12, 30)} << day(2026, 12, 30) << day(2027, 1, 2)
            << false << true;
    }

    void tap()
    {
        QFETCH(QList<QDateTime>, taps);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, pickingEnd);
        QFETCH(bool, active);
        // A Thursday, so the current week runs from Monday 14 to Sunday 20 December, as the
        // cancelling case expects.
        const FixedClock clock(shanghai(2026, 12, 17, 12));
        CalendarDaySelection selection = CalendarDaySelection::currentWeek(clock);
        for (const QDateTime &date : taps)
            selection.tap(date, clock);
        QCOMPARE(selection.start, start);
        QCOMPARE(selection.end, end);
        QCOMPARE(selection.isPickingEnd, pickingEnd);
        QCOMPARE(selection.isActive, active);
    }

    void containsTakesWholeDaysAtBothEnds()
    {
        const FixedClock clock(shanghai(2026, 12, 17, 12));
        CalendarDaySelection selection;
        // Tapped backward, so the bounds checked below also depend on the two days having been put
        // in order.
        selection.tap(day(2026, 12, 18), clock);
        selection.tap(day(2026, 12, 16), clock);
        QVERIFY(selection.contains(shanghai(2026, 12, 16, 0, 0)));
        // The end counts as a whole day: 23:59 on the 18th is inside, and one minute later is
        // outside.
        QVERIFY(selection.contains(shanghai(2026, 12, 18, 23, 59)));
        QVERIFY(!selection.contains(shanghai(2026, 12, 19, 0, 0)));
        QVERIFY(!selection.contains(shanghai(2026, 12, 15, 23, 59)));
        QVERIFY(!selection.isSingleDay());
    }

    void monthSlots_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("leading");
        // The row count is leading blanks plus days, divided by seven and rounded up. Here 0 + 28
        // fills exactly 4 rows, while August 2026 has 5 + 31 = 36 cells to place and needs 6.
        QTest::newRow("28-day february from a monday") << QDate(2027, 2, 1) << 4 << 0;
        QTest::newRow("leap february") << QDate(2028, 2, 1) << 5 << 1;
        QTest::newRow("31 days from a saturday") << QDate(2026, 8, 1) << 6 << 5;
        QTest::newRow("31 days from a sunday") << QDate(2026, 3, 1) << 6 << 6;
        QTest::newRow("december 2026") << QDate(2026, 12, 1) << 5 << 1;
    }

    void monthSlots()
    {
        QFETCH(QDate, first);
        QFETCH(int, rows);
        QFETCH(int, leading);
        const Slots cells = CalendarMonthLayout::daySlots(first);
        QCOMPARE(CalendarMonthLayout::rowCount(first), rows);
        QCOMPARE(cells.size(), rows * 7);
        for (int i = 0; i < leading; ++i)
            QVERIFY(!cells.at(i));
        QCOMPARE(cells.at(leading), std::optional<QDate>(first));
        // For December 2026 this is 1 + 31 - 1 = 31, so of the 35 cells, 0 is blank, 1 to 31 hold
        // days and 32 to 34 are blank.
        const qsizetype last = leading + first.daysInMonth() - 1;
        QCOMPARE(cells.at(last), std::optional<QDate>(first.addDays(first.daysInMonth() - 1)));
        for (qsizetype i = last + 1; i < cells.size(); ++i)
            QVERIFY(!cells.at(i));
        // Column 0 is Monday, which Qt numbers 1. 1 December 2026 sits at index 1 and gives 2, a
        // Tuesday.
        for (qsizetype i = leading; i <= last; ++i)
            QCOMPARE(cells.at(i)->dayOfWeek(), int(i % 7) + 1);
    }

    void monthStartFollowsShanghai()
    {
        // 31 Dec 16:30 UTC is already 1 Jan in Shanghai.
        const FixedClock clock(QDateTime(QDate(2026, 12, 31), QTime(16, 30), Qt::UTC));
        QCOMPARE(CalendarMonthLayout::monthStart(0, clock), day(2027, 1, 1));
        // The shift counts from the clock's Shanghai month, January 2027 here, so -1 has to step
        // back over the year.
        QCOMPARE(CalendarMonthLayout::monthStart(-1, clock), day(2026, 12, 1));
        QCOMPARE(CalendarMonthLayout::monthStart(1, clock), day(2027, 2, 1));
    }

    void selectionSpans_data()
    {
        // A span holds the first and last selected columns of one row, both included, with Monday
        // as 0. A row the selection does not touch has no span.
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QList<std::optional<Span>>>("spans");
        // December 2026 starts on a Tuesday: rows of 1–6, 7–13, 14–20, 21–27, 28–31.
        QTest::newRow("thursday to next tuesday")
            << QDate(2026, 12, 1) << day(2026, 12, 10) << day(2026, 12, 15)
            << QList<std::optional<Span>> {std::nullopt, Span {3, 6}, Span {0, 1}, std::nullopt,
                                           std::nullopt};
        QTest::newRow("single day")
            << QDate(2026, 12, 1) << day(2026, 12, 1) << day(2026, 12, 1)
            << QList<std::optional<Span>> {Span {1, 1}, std::nullopt, std::nullopt, std::nullopt,
                                           std::nullopt};
        // 30 and 31 December are columns 2 and 3. The cells after them are blank in this grid, so
        // the span stops there although the selection runs on to 2 January.
        QTest::newRow("into the next month, earlier grid")
            << QDate(2026, 12, 1) << day(2026, 12, 30) << day(2027, 1, 2)
            << QList<std::optional<Span>> {std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                           Span {2, 3}};
        // January 2027 starts on a Friday: its first row holds 1–3 only.
        QTest::newRow("into the next month, later grid")
            << QDate(2027, 1, 1) << day(2026, 12, 30) << day(2027, 1, 2)
            << QList<std::optional<Span>> {Span {4, 5}, std::nullopt, std::nullopt, std::nullopt,
                                           std::nullopt};
    }

    void selectionSpans()
    {
        QFETCH(QDate, month);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QList<std::optional<Span>>, spans);
        const FixedClock clock(shanghai(2026, 12, 17, 12));
        CalendarDaySelection selection;
        selection.tap(from, clock);
        // A second tap on the same day would cancel the selection, so the single-day case taps
        // once and is checked while the end is still awaited.
        if (to != from)
            selection.tap(to, clock);
        const Slots cells = CalendarMonthLayout::daySlots(month);
        // Must hold before the loops, which take one expected span for each slice of seven cells.
        QCOMPARE(cells.size() / 7, spans.size());
        for (qsizetype row = 0; row < spans.size(); ++row)
            QCOMPARE(CalendarMonthLayout::selectedSpan(cells.mid(row * 7, 7), month, selection),
                     spans.at(row));
        // The dates stay in place and only the flag is cleared, which alone must remove the span
        // from each row.
        selection.isActive = false;
        for (qsizetype row = 0; row < spans.size(); ++row)
            QVERIFY(!CalendarMonthLayout::selectedSpan(cells.mid(row * 7, 7), month, selection));
    }

    void barGeometry()
    {
        // One column of a 280-point row: 40 wide, so the bar is 32 by 30, centred on the column.
        QCOMPARE(CalendarMonthLayout::barRect({2, 2}, 280, 38), QRectF(84, 4, 32, 30));
        // Four columns of 40 make 160; 4 points off each side leave 152, starting at 3 * 40 + 4 =
        // 124.
        QCOMPARE(CalendarMonthLayout::barRect({3, 6}, 280, 38), QRectF(124, 4, 152, 30));
        // A narrow row keeps the bar at 16 points.
        QCOMPARE(CalendarMonthLayout::barRect({0, 0}, 70, 38).width(), 16.0);
    }

    void dayCounts()
    {
        // The parent has no date of its own, so what is counted for the 16th comes from its
        // children. The first counts by due date and the second, lacking one, by creation date.
        // The undated and the completed child add nothing.
        TodayTask parent = item(std::nullopt, std::nullopt);
        parent.allChildren()
            = {item(day(2026, 12, 16), std::nullopt),
               item(std::nullopt, shanghai(2026, 12, 16, 23, 30)), item(std::nullopt, std::nullopt),
               item(day(2026, 12, 16), std::nullopt, false)};
        TodayTask terminated = item(day(2026, 12, 17), std::nullopt);
        terminated.terminated() = true;
        const QHash<QDate, int> counts = CalendarMonthLayout::dayCounts(
            {parent, terminated, item(shanghai(2026, 12, 17, 8), day(2026, 12, 1))});
        QCOMPARE(counts.value(QDate(2026, 12, 16)), 2);
        QCOMPARE(counts.value(QDate(2026, 12, 17)), 1);
        // This task was created on the 1st but is due on the 17th, and the due date wins. Reading
        // with value() inserts no entry, so the size below still shows that just two days were
        // counted.
        QCOMPARE(counts.value(QDate(2026, 12, 1)), 0);
        QCOMPARE(counts.size(), 2);
    }
};

// Starts a QCoreApplication without the GUI, which is enough because no widget is created here.
QTEST_GUILESS_MAIN(CalendarDaysTest)
#include "tst_CalendarDays.moc"
