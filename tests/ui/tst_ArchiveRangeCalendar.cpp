/*
 * Checks the month calendar used to pick an archive date range, first its layout functions and
 * then the widget. ArchiveCalendarGrid splits a month into week rows, finds the columns a range
 * covers in a row and turns them into a rectangle. The widget tests click day buttons, found by
 * object name, and read the resulting ArchiveDateSpan from the signal or the calendar. Months,
 * days and today are read in Shanghai time, with today coming from the clock handed to the
 * calendar.
 */
#include "ArchiveCalendarDayButton.h"
#include "ArchiveCalendarGrid.h"
#include "ArchiveDateSpan.h"
#include "ArchiveRangeCalendar.h"
#include "Localizer.h"
#include "FixedClock.h"
#include "Palette.h"
#include "PlainTextButton.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace {

const QTimeZone shanghai("Asia/Shanghai");

QDateTime day(int y, int m, int d)
{
    return QDate(y, m, d).startOfDay(shanghai);
}

} // namespace

class tst_ArchiveRangeCalendar : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void monthGrids_data();
    void monthGrids();
    void splitKeepsSevenCellsPerRow();
    void bandsFollowTheRangeAcrossRows();
    void singleDayBandIsCellMinusEight();
    void monthTitlesAndSteps_data();
    void monthTitlesAndSteps();
    void weekdayTitleOfSunday_data();
    void weekdayTitleOfSunday();

    void tapsPickDaysAndReportTheSpan();
    void rangeCompletesAfterPagingMonths();
    void allDatesEmptiesTheSpan();
    void dayMarksAndLabels();

private:
    FixedClock m_clock {QDateTime(QDate(2025, 3, 12), QTime(10, 0), QTimeZone("Asia/Shanghai"))};
};

// Runs before each test and puts the clock back to 12 March 2025. dayMarksAndLabels moves it on by
// a day, which must not reach a test that runs after it.
void tst_ArchiveRangeCalendar::init()
{
    m_clock.set(QDateTime(QDate(2025, 3, 12), QTime(10, 0), shanghai));
}

// Weeks start on Monday, so the leading blanks are the days from Monday to the 1st. The rows are
// blanks plus days, divided by 7 and rounded up: March 2020 has 6 + 31 = 37 cells, hence 6 rows.
// In the last row 17:00 UTC is 01:00 on 1 April, so April's 30 days are expected.
void tst_ArchiveRangeCalendar::monthGrids_data()
{
    QTest::addColumn<QDateTime>("month");
    QTest::addColumn<int>("leadingBlanks");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("rows");

    QTest::newRow("March 2021 starts on a Monday") << day(2021, 3, 17) << 0 << 31 << 5;
    QTest::newRow("February 2021 fills four rows") << day(2021, 2, 1) << 0 << 28 << 4;
    QTest::newRow("March 2020 starts on a Sunday") << day(2020, 3, 1) << 6 << 31 << 6;
    QTest::newRow("leap February 2024") << day(2024, 2, 10) << 3 << 29 << 5;
    // 2100 is divisible by 100 but not by 400, so February has 28 days. Starting on a Monday, it
    // fills exactly 4 rows.
    QTest::newRow("February 2100 is not leap") << day(2100, 2, 1) << 0 << 28 << 4;
    // Shanghai kept local mean time then, not a whole eight hours ahead of UTC. Cells still have
    // to fall on local midnight, which a fixed offset would miss.
    QTest::newRow("1900 before standard time") << day(1900, 1, 1) << 0 << 31 << 5;
    // Late on the 31st in UTC is already April in Shanghai.
    QTest::newRow("instant read in Shanghai")
        << QDateTime(QDate(2025, 3, 31), QTime(17, 0), QTimeZone::utc()) << 1 << 30 << 5;
}

void tst_ArchiveRangeCalendar::monthGrids()
{
    QFETCH(QDateTime, month);
    QFETCH(int, leadingBlanks);
    QFETCH(int, days);
    QFETCH(int, rows);

    const QList<ArchiveCalendarGrid::Row> grid = ArchiveCalendarGrid::weekRows(month);
    QCOMPARE(grid.size(), rows);
    // Rows are joined into one run of cells so that day d + 1 sits at leadingBlanks + d, whatever
    // row it falls in.
    QList<ArchiveCalendarGrid::Cell> cells;
    for (const ArchiveCalendarGrid::Row &row : grid) {
        QCOMPARE(row.size(), 7);
        cells.append(row);
    }
    for (int i = 0; i < leadingBlanks; ++i)
        QVERIFY2(!cells.at(i), qPrintable(QString::number(i)));
    for (int d = 0; d < days; ++d) {
        const ArchiveCalendarGrid::Cell &cell = cells.at(leadingBlanks + d);
        QVERIFY(cell);
        // Read in Shanghai before comparing, so the check covers both the date and that the cell
        // is the start of its day.
        const QDateTime local = cell->toTimeZone(shanghai);
        QCOMPARE(local.date().day(), d + 1);
        QCOMPARE(local.time(), QTime(0, 0));
    }
    // What follows the last day has to be empty: the final row is filled up with blanks, not with
    // days of the next month.
    for (qsizetype i = leadingBlanks + days; i < cells.size(); ++i)
        QVERIFY(!cells.at(i));
}

// Ten cells make one full row and three more. Index 9 lands in the second row at column 9 - 7 = 2,
// and columns 3 to 6 are padding without a date.
void tst_ArchiveRangeCalendar::splitKeepsSevenCellsPerRow()
{
    QList<ArchiveCalendarGrid::Cell> cells(10);
    cells[9] = day(2025, 1, 1);
    const auto rows = ArchiveCalendarGrid::splitIntoWeekRows(0, 10, 7, cells);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).size(), 7);
    QVERIFY(rows.at(1).at(2));
    QVERIFY(!rows.at(1).at(3));
}

void tst_ArchiveRangeCalendar::bandsFollowTheRangeAcrossRows()
{
    // Wednesday 5 March 2025 to Tuesday 11 March 2025.
    ArchiveDateSpan span;
    span.pickDay(day(2025, 3, 5));
    span.pickDay(day(2025, 3, 11));
    const auto rows = ArchiveCalendarGrid::weekRows(day(2025, 3, 1));
    QList<std::pair<int, int>> bands;
    // A row the range does not touch yields no columns and is skipped. The 5th to the 9th are
    // Wednesday to Sunday, columns 2 to 6; the 10th and 11th open the next row, columns 0 and 1.
    for (const auto &row : rows) {
        if (const auto columns = ArchiveCalendarGrid::bandColumns(row, span))
            bands.append(*columns);
    }
    QCOMPARE(bands, (QList<std::pair<int, int>> {{2, 6}, {0, 1}}));

    // Seven columns share the width of 268, and the band is inset by 4 on each side. It starts at
    // 2 * 268 / 7 + 4, about 80.6, and ends at 264. Of the row height 36 a band of 28 remains,
    // centred at 18.
    const QRectF first = ArchiveCalendarGrid::bandRect(2, 6, 268, 36);
    QCOMPARE(first.left(), 268.0 / 7 * 2 + 4);
    QCOMPARE(first.right(), 268.0 - 4);
    QCOMPARE(first.height(), 28.0);
    QCOMPARE(first.center().y(), 18.0);
}

void tst_ArchiveRangeCalendar::singleDayBandIsCellMinusEight()
{
    QCOMPARE(ArchiveCalendarGrid::bandRect(3, 3, 268, 36).width(), 268.0 / 7 - 8);
    // A cell is only 140 / 7 = 20 wide here, and 20 - 8 would leave 12. The band keeps a width of
    // 28 instead, equal to its height in a row of 36.
    QCOMPARE(ArchiveCalendarGrid::bandRect(0, 0, 140, 36).width(), 28.0);
}

// Stepping always lands on the first of the month, so 31 January minus one month is 1 December and
// the 31 plays no part. The year, in two digits, appears only when the month reached is outside
// the clock's 2025.
void tst_ArchiveRangeCalendar::monthTitlesAndSteps_data()
{
    QTest::addColumn<QDateTime>("month");
    QTest::addColumn<int>("step");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<QString>("title");

    QTest::newRow("current year has no year")
        << day(2025, 3, 12) << 1 << day(2025, 4, 1) << QStringLiteral("4月");
    QTest::newRow("back from January")
        << day(2025, 1, 31) << -1 << day(2024, 12, 1) << QStringLiteral("24年12月");
    QTest::newRow("forward past December")
        << day(2025, 12, 1) << 1 << day(2026, 1, 1) << QStringLiteral("26年1月");
}

void tst_ArchiveRangeCalendar::monthTitlesAndSteps()
{
    QFETCH(QDateTime, month);
    QFETCH(int, step);
    QFETCH(QDateTime, expected);
    QFETCH(QString, title);

    const QDateTime stepped = ArchiveCalendarGrid::steppedMonth(month, step);
    QCOMPARE(stepped, expected);
    QCOMPARE(ArchiveCalendarGrid::monthTitle(stepped, QLocale(QStringLiteral("zh-Hans")), m_clock),
             title);
}

void tst_ArchiveRangeCalendar::weekdayTitleOfSunday_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("readsSun");
    QTest::newRow("en") << QStringLiteral("en") << true;
    QTest::newRow("en_GB") << QStringLiteral("en_GB") << false;
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << false;
}

void tst_ArchiveRangeCalendar::weekdayTitleOfSunday()
{
    QFETCH(QString, locale);
    QFETCH(bool, readsSun);
    // Only the plain "en" locale swaps the key; others look "日" up as it is.
    const QLocale chosen(locale);
    const QString title = ArchiveCalendarGrid::weekdayTitle(QStringLiteral("日"), chosen);
    // Both sides go through Localizer, so the test fixes which key is looked up and does not
    // depend on the wording of the translation.
    QCOMPARE(title,
             Localizer::text(readsSun ? QStringLiteral("Sun") : QStringLiteral("日"), chosen));
}

void tst_ArchiveRangeCalendar::tapsPickDaysAndReportTheSpan()
{
    ArchiveRangeCalendar calendar(m_clock);
    calendar.setMonth(day(2025, 3, 1));
    calendar.show();
    // Attached after the month is set and the calendar shown, so the two signals counted below
    // come from the two clicks.
    QSignalSpy spans(&calendar, &ArchiveRangeCalendar::spanChanged);

    auto *ninth = calendar.findChild<QAbstractButton *>(QStringLiteral("archiveCalendarDay-9"));
    auto *fifth = calendar.findChild<QAbstractButton *>(QStringLiteral("archiveCalendarDay-5"));
    QVERIFY(ninth && fifth);
    QTest::mouseClick(ninth, Qt::LeftButton);
    QTest::mouseClick(fifth, Qt::LeftButton);
    QCOMPARE(spans.count(), 2);
    // The signal's first argument carries the span. After the second click it is complete and in
    // order, although the 9th was clicked before the 5th.
    const auto span = spans.last().first().value<ArchiveDateSpan>();
    QCOMPARE(*span.start, day(2025, 3, 5));
    QCOMPARE(*span.end, day(2025, 3, 9));
    QVERIFY(!span.pickingEnd);
    // 5 … 9 March 2025 lie in one week row.
    QCOMPARE(calendar.bandRects().size(), 1);
}

void tst_ArchiveRangeCalendar::rangeCompletesAfterPagingMonths()
{
    ArchiveRangeCalendar calendar(m_clock);
    calendar.setMonth(day(2025, 3, 1));
    calendar.show();
    // Leaves the range half-picked at 30 March. Paging to April must keep that start and the wait
    // for an end.
    QTest::mouseClick(
        calendar.findChild<QAbstractButton *>(QStringLiteral("archiveCalendarDay-30")),
        Qt::LeftButton);
    QSignalSpy months(&calendar, &ArchiveRangeCalendar::monthChanged);
    calendar.stepMonth(1);
    QCOMPARE(months.count(), 1);
    QCOMPARE(calendar.month(), day(2025, 4, 1));
    // Looked up only after paging, because the button for the 2nd has to be April's, not March's.
    QTest::mouseClick(calendar.findChild<QAbstractButton *>(QStringLiteral("archiveCalendarDay-2")),
                      Qt::LeftButton);
    QCOMPARE(*calendar.span().start, day(2025, 3, 30));
    QCOMPARE(*calendar.span().end, day(2025, 4, 2));
    // April shows only its own part: the 1st and 2nd.
    QCOMPARE(calendar.bandRects().size(), 1);
}

void tst_ArchiveRangeCalendar::allDatesEmptiesTheSpan()
{
    ArchiveRangeCalendar calendar(m_clock);
    calendar.setMonth(day(2025, 3, 1));
    ArchiveDateSpan span;
    span.pickDay(day(2025, 3, 3));
    // Set before the spy exists, so the one signal counted below is that of the click.
    calendar.setSpan(span);
    // The button is muted while a range narrows the dates. Once the click empties the span it
    // takes the full ink colour and is checked, so its look follows the span.
    QCOMPARE(calendar.allDatesButton()->textColor(), Palette::mutedInkColor());
    QSignalSpy spans(&calendar, &ArchiveRangeCalendar::spanChanged);
    QTest::mouseClick(calendar.allDatesButton(), Qt::LeftButton);
    QCOMPARE(spans.count(), 1);
    QVERIFY(calendar.span().isEmpty());
    QCOMPARE(calendar.allDatesButton()->textColor(), Palette::inkColor());
    QVERIFY(calendar.allDatesButton()->isChecked());
}

void tst_ArchiveRangeCalendar::dayMarksAndLabels()
{
    ArchiveRangeCalendar calendar(m_clock);
    calendar.setCalendarLocale(QLocale(QStringLiteral("zh-Hans")));
    calendar.setMonth(day(2025, 3, 1));
    ArchiveDateSpan span;
    span.pickDay(day(2025, 3, 7));
    calendar.setSpan(span);

    // One button per day of March without blanks, so the index is the day minus one: at(6) is the
    // 7th and at(11) the 12th, which is today by the clock.
    const QList<ArchiveCalendarDayButton *> days = calendar.dayButtons();
    QCOMPARE(days.size(), 31);
    const auto *seventh = days.at(6);
    QCOMPARE(seventh->objectName(), QStringLiteral("archiveCalendarDay-7"));
    QVERIFY(seventh->isInSpan());
    QCOMPARE(seventh->numberColor(), QColor(Qt::white));
    // The selection is also spoken: a chosen day has 已选 before its date, while the 13th below has
    // the date alone.
    QCOMPARE(seventh->accessibleName(), QStringLiteral("已选，3月7日"));
    const auto *today = days.at(11);
    QVERIFY(today->isToday());
    // Today lies outside the span, so it shows its own colour and a heavier weight than the Medium
    // of an ordinary day such as the 13th.
    QCOMPARE(today->numberColor(), Palette::todayColor());
    QCOMPARE(today->numberFont().weight(), QFont::DemiBold);
    QCOMPARE(days.at(12)->accessibleName(), QStringLiteral("3月13日"));
    QCOMPARE(days.at(12)->numberFont().weight(), QFont::Medium);
    QCOMPARE(calendar.width(), 292);

    // Shown again on a later day, the calendar marks the new today.
    calendar.show();
    calendar.hide();
    // Five minutes into the 13th in Shanghai, while the calendar is hidden. Showing it again has
    // to move the mark, though neither month nor span changes.
    m_clock.set(QDateTime(QDate(2025, 3, 13), QTime(0, 5), shanghai));
    calendar.show();
    // The buttons are asked for again instead of using the list from above, so the check does not
    // rely on showing having kept the same ones.
    QVERIFY(!calendar.dayButtons().at(11)->isToday());
    QVERIFY(calendar.dayButtons().at(12)->isToday());
}

// Widgets are shown and clicked here, so a full application is needed, unlike in tests that only
// compute.
QTEST_MAIN(tst_ArchiveRangeCalendar)
#include "tst_ArchiveRangeCalendar.moc"
