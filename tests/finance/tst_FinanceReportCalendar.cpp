/*
 * Drives FinanceReportCalendarModel against a clock fixed at 10 March 2025, 15:00, so the expected
 * years, months and days can be worked out by hand. Three helpers build the settings of its hosts:
 * the ledger picks days, the dashboard years and months, and the sheet months over a far wider
 * span. A case builds a model from a selection, sends it unit changes, picks, steps or jumps, and
 * reads back the draft, the highlight and the displayed month. Picks gather in the draft; the
 * selection changes on apply(), or at once when all dates are chosen.
 */
#include "FinanceReportCalendarModel.h"
#include "FinanceSamples.h"

#include <QtTest>

using Unit = FinanceReportUnit;
using Settings = FinanceReportCalendarModel::Settings;

namespace {

// The limits expected below follow from this moment: March 2025 is the last month the ledger and
// dashboard offer, and the 10th is the day left enabled without history.
const QDateTime calendarNow = shanghaiAt(2025, 3, 10, 15);

// The history defaults to 15 June 2024, so a case about missing history has to pass std::nullopt
// itself.
Settings ledgerSettings(std::optional<QDateTime> history = shanghaiAt(2024, 6, 15))
{
    return {history, {Unit::Day}, true, false};
}

// Year is listed before Month, yet an all-dates selection opens on Month, so the first unit of the
// list is not the fallback.
Settings dashboardSettings(std::optional<QDateTime> history = shanghaiAt(2024, 6, 15))
{
    return {history, {Unit::Year, Unit::Month}, true, false};
}

// Both closing flags are the reverse of the other hosts'. With these settings months after the
// current one may be shown, which leadingBlanks() relies on.
Settings sheetSettings()
{
    return {shanghaiAt(1900, 1, 1), {Unit::Month}, false, true};
}

// Fills the start fields and leaves the end fields at their defaults.
FinanceReportSelection daySelection(int year, int month, int day)
{
    FinanceReportSelection selection;
    selection.unit = Unit::Day;
    selection.year = year;
    selection.month = month;
    selection.day = day;
    return selection;
}

} // namespace

// Qt Test calls a slot named X_data first and then runs X once for each row it added, so the names
// and column types of a pair must stay in step.
class tst_FinanceReportCalendar : public QObject
{
    Q_OBJECT

private slots:
    // A unit the host lists is kept and comes with a draft. One it lacks falls back, to Day in the
    // ledger and Month in the dashboard, without a draft: a day selection in the dashboard opens
    // on Month with nothing drafted.
    void opensOnTheSelectionsUnit_data()
    {
        QTest::addColumn<int>("host");
        QTest::addColumn<int>("selectionUnit");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("draft");
        QTest::newRow("ledger, all") << 0 << int(Unit::All) << int(Unit::Day) << false;
        QTest::newRow("ledger, day") << 0 << int(Unit::Day) << int(Unit::Day) << true;
        QTest::newRow("dashboard, all") << 1 << int(Unit::All) << int(Unit::Month) << false;
        QTest::newRow("dashboard, year") << 1 << int(Unit::Year) << int(Unit::Year) << true;
        QTest::newRow("dashboard, day") << 1 << int(Unit::Day) << int(Unit::Month) << false;
    }
    void opensOnTheSelectionsUnit()
    {
        QFETCH(int, host);
        QFETCH(int, selectionUnit);
        QFETCH(int, unit);
        QFETCH(bool, draft);
        FinanceReportSelection selection = FinanceReportSelection::initial(calendarNow);
        selection.unit = Unit(selectionUnit);
        const FinanceReportCalendarModel calendar(
            selection, host == 0 ? ledgerSettings() : dashboardSettings(), calendarNow);
        QCOMPARE(int(calendar.unit()), unit);
        QCOMPARE(calendar.draft().has_value(), draft);
        QCOMPARE(calendar.year(), 2025);
        QCOMPARE(calendar.month(), 3);
        // This follows the selection and not the missing draft: the dashboard's day row has no
        // draft either, yet must not highlight all dates.
        QCOMPARE(calendar.allDatesHighlighted(), selectionUnit == int(Unit::All));
    }

    // Blanks are the cells before the 1st in a week that begins on Monday, so a Monday gives 0, a
    // Saturday 5 and a Sunday 6. A week begun on Sunday would give 0 for June 2025.
    void leadingBlanks_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("blanks");
        QTest::newRow("September 2025 starts on a Monday") << 2025 << 9 << 0;
        QTest::newRow("June 2025 starts on a Sunday") << 2025 << 6 << 6;
        QTest::newRow("March 2025 starts on a Saturday") << 2025 << 3 << 5;
    }
    void leadingBlanks()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, blanks);
        FinanceReportSelection selection = daySelection(year, month, 1);
        // The sheet's settings are needed here because June and September 2025 lie after
        // calendarNow.
        FinanceReportCalendarModel calendar(selection, sheetSettings(), calendarNow);
        QCOMPARE(calendar.leadingBlanks(), blanks);
    }

    // The first pick opens a range and the second closes it, in either order; a third discards
    // both. So 2, 4, 6 leaves the 6th alone, waiting again for an end.
    void picks_data()
    {
        QTest::addColumn<QList<int>>("days"); // picked days of the displayed month, in order
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("pickingEnd");
        QTest::newRow("one day") << QList<int> {5} << QStringLiteral("2025年3月5日") << true;
        QTest::newRow("the same day twice")
            << QList<int> {5, 5} << QStringLiteral("2025年3月5日") << false;
        QTest::newRow("later first")
            << QList<int> {9, 3} << QStringLiteral("2025年3月3日—2025年3月9日") << false;
        QTest::newRow("a third pick starts anew")
            << QList<int> {2, 4, 6} << QStringLiteral("2025年3月6日") << true;
    }
    void picks()
    {
        QFETCH(QList<int>, days);
        QFETCH(QString, label);
        QFETCH(bool, pickingEnd);
        FinanceReportCalendarModel calendar(FinanceReportSelection::initial(calendarNow),
                                            ledgerSettings(), calendarNow);
        // choose() returns false as long as a pick changes just the draft. The empty year and
        // month stand for the displayed ones, March 2025.
        for (int day : days)
            QVERIFY(!calendar.choose(Unit::Day, std::nullopt, std::nullopt, day));
        // QVERIFY leaves the slot on failure, so the draft can be dereferenced below.
        QVERIFY(calendar.draft());
        QCOMPARE(calendar.draft()->label(), label);
        QCOMPARE(calendar.pickingEnd(), pickingEnd);
        // Nothing is applied before "应用".
        QCOMPARE(calendar.selection().unit, Unit::All);
        QVERIFY(calendar.apply());
        QCOMPARE(calendar.selection(), *calendar.draft());
    }

    void aRangeAcrossMonthsHighlightsBoth()
    {
        FinanceReportCalendarModel calendar(daySelection(2025, 2, 1), ledgerSettings(),
                                            calendarNow);
        // Leaving Day and coming back drops the draft that the 1 February selection brought, so
        // the 20th opens a new range.
        calendar.setUnit(Unit::Month);
        calendar.setUnit(Unit::Day);
        QVERIFY(!calendar.draft());
        calendar.choose(Unit::Day, std::nullopt, std::nullopt, 20);
        QVERIFY(calendar.canStep(1));
        // Unlike a change of unit, a step must keep the half-picked range, or 3 March would start
        // a range of its own.
        calendar.step(1);
        QCOMPARE(calendar.month(), 3);
        calendar.choose(Unit::Day, std::nullopt, std::nullopt, 3);
        QCOMPARE(calendar.draft()->label(), QStringLiteral("2025年2月20日—2025年3月3日"));
        // Each end of 20 February to 3 March is checked from outside as well: 19 February and 4
        // March are the nearest days that must stay plain.
        QVERIFY(calendar.isHighlighted(Unit::Day, 2025, 2, 28));
        QVERIFY(calendar.isHighlighted(Unit::Day, 2025, 3, 1));
        QVERIFY(!calendar.isHighlighted(Unit::Day, 2025, 2, 19));
        QVERIFY(!calendar.isHighlighted(Unit::Day, 2025, 3, 4));
        // No month after the current one may be shown.
        QVERIFY(!calendar.canStep(1));
    }

    void changingTheUnitDropsAHalfPickedRange()
    {
        FinanceReportCalendarModel calendar(FinanceReportSelection::initial(calendarNow),
                                            dashboardSettings(), calendarNow);
        calendar.choose(Unit::Month, std::nullopt, 1, 1);
        QVERIFY(calendar.pickingEnd());
        calendar.setUnit(Unit::Year);
        QVERIFY(!calendar.draft());
        QVERIFY(!calendar.pickingEnd());
        // A year is complete with one pick, so no end is awaited and the displayed year, 2025, is
        // highlighted.
        calendar.choose(Unit::Year, std::nullopt, std::nullopt, 1);
        QVERIFY(!calendar.pickingEnd());
        QVERIFY(calendar.isHighlighted(Unit::Year, 2025, 1, 1));
    }

    void allDatesAppliesAtOnce()
    {
        FinanceReportCalendarModel calendar(daySelection(2025, 3, 2), ledgerSettings(),
                                            calendarNow);
        calendar.choose(Unit::Day, std::nullopt, std::nullopt, 4);
        QVERIFY(calendar.pickingEnd());
        // Here choose() returns true: the selection is replaced without apply(), and the range
        // begun on the 4th is gone.
        QVERIFY(calendar.choose(Unit::All, std::nullopt, std::nullopt, 1));
        QCOMPARE(calendar.selection(), FinanceReportSelection::initial(calendarNow));
        QVERIFY(calendar.draft());
    }

    void dashboardMonthsBetweenHistoryAndNow()
    {
        FinanceReportCalendarModel calendar(FinanceReportSelection::initial(calendarNow),
                                            dashboardSettings(), calendarNow);
        // June 2024 to March 2025 touches two years: 2024 begins at month 6, 2025 stops at month
        // 3, and 2023 has no month to offer.
        QCOMPARE(calendar.availableYears(), (QList<int> {2024, 2025}));
        QCOMPARE(calendar.availableMonths(2024).constFirst(), 6);
        QCOMPARE(calendar.availableMonths(2025), (QList<int> {1, 2, 3}));
        QVERIFY(calendar.availableMonths(2023).isEmpty());
        calendar.jumpToYear(2024);
        // The jump lands on the last month the year offers, not on the nearest one: from March
        // 2025 it goes to December 2024.
        QCOMPARE(calendar.month(), 12);
        // In the Month unit a step covers a year. From 2024 it would reach 2023, before the
        // history; a step of one month would still have been possible.
        QVERIFY(!calendar.canStep(-1));
        calendar.jumpToYear(2025);
        QVERIFY(calendar.canStep(-1));
        QVERIFY(!calendar.canStep(1));
    }

    void yearMenuMovesToTheLastMonthAllowed()
    {
        FinanceReportSelection december = FinanceReportSelection::initial(calendarNow);
        december.unit = Unit::Month;
        december.year = 2024;
        december.month = 12;
        FinanceReportCalendarModel calendar(december, dashboardSettings(), calendarNow);
        calendar.jumpToYear(2025);
        // December 2025 is still to come, so keeping month 12 would show a month that cannot be
        // picked.
        QCOMPARE(calendar.month(), 3);
    }

    void withoutHistoryOnlyToday()
    {
        FinanceReportCalendarModel calendar(FinanceReportSelection::initial(calendarNow),
                                            ledgerSettings(std::nullopt), calendarNow);
        QCOMPARE(calendar.availableYears(), QList<int> {2025});
        // The months up to the current one stay listed without history; it is the days that are
        // cut down, to the 10th alone.
        QCOMPARE(calendar.availableMonths(2025), (QList<int> {1, 2, 3}));
        for (int day = 1; day <= 31; ++day)
            QCOMPARE(calendar.isDayEnabled(day), day == 10);
    }

    void theSheetOffersCenturiesAndTheFuture()
    {
        FinanceReportSelection months;
        months.unit = Unit::Month;
        months.year = 2025;
        months.month = 3;
        FinanceReportCalendarModel calendar(months, sheetSettings(), calendarNow);
        const QList<int> years = calendar.availableYears();
        QCOMPARE(years.constFirst(), 1900);
        // The years run ten past the clock's 2025, and the months of 2025 are not cut off at
        // March.
        QCOMPARE(years.constLast(), 2035);
        QCOMPARE(calendar.availableMonths(2025).size(), 12);
        QVERIFY(calendar.canStep(1));
    }
};

// The model needs no window, so a QCoreApplication is enough. The class is declared in this source
// file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(tst_FinanceReportCalendar)
#include "tst_FinanceReportCalendar.moc"
