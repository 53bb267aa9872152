/*
 * Checks how a record's amount is placed into months and how the dashboard's figures are built
 * from a list of records. Table tests feed single records through periodAmounts() on either basis
 * and compare the cents, remainders included. The later tests pass whole lists to build() with a
 * fixed current time and check month points, selected rows, period totals and open balances
 * together. Ranges are half-open throughout, with the end instant outside, and amounts are whole
 * cents.
 */
#include "FinanceDashboardData.h"
#include "FinanceMonthKey.h"
#include "FinanceSamples.h"

#include <QtTest>

#include <numeric>

using Amounts = QList<qint64>;
// Needed for a record to be a column of a test table. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(AppReceiptRecord)

namespace {

// Drops the dates and keeps the cents in their given order, so a table row can state its expected
// months as a plain list.
Amounts centsOf(const QList<std::pair<QDateTime, qint64>> &pairs)
{
    Amounts cents;
    for (const auto &pair : pairs)
        cents << pair.second;
    return cents;
}

// A range of whole months, from the first instant of the first month to that of the month after
// the last: months(2025, 1, 3) runs from 1 January up to, not including, 1 April.
FinanceInterval months(int year, int month, int count)
{
    // Counting on from a QDate carries into the next year by itself: November plus three months is
    // February of the year after.
    const QDate first(year, month, 1);
    return {shanghaiAt(year, month, 1),
            shanghaiAt(first.addMonths(count).year(), first.addMonths(count).month(), 1)};
}

} // namespace

class tst_FinanceDashboardData : public QObject
{
    Q_OBJECT

private slots:
    void machineZoneIsTheOneRequested()
    {
        // The expected figures depend on where a day begins, so the zone is checked on its own. On
        // failure the message names the zone in use, which explains the date failures likely to
        // follow.
        QVERIFY2(financeZoneFollowsEnvironment(), qPrintable(QTimeZone::systemTimeZoneId()));
    }

    void periodAmounts_data()
    {
        QTest::addColumn<AppReceiptRecord>("record");
        // The basis travels as an int and is cast back in the test, so the enum needs no metatype
        // of its own.
        QTest::addColumn<int>("basis");
        QTest::addColumn<FinanceInterval>("range");
        QTest::addColumn<Amounts>("amounts");
        const int allocated = int(FinanceBasis::Allocated);
        const int cash = int(FinanceBasis::Cash);
        const FinanceInterval q1 = months(2025, 1, 3);
        // 100 cents over three months are 33 each with 1 left over, and the first month takes it.
        QTest::newRow("100 over three months") << allocatedRecord("a", 100, "2025-01", "2025-03")
                                               << allocated << q1 << Amounts {34, 33, 33};
        // The split is made on 100 and the sign put back afterwards, so the extra cent again falls
        // in the first month, as -34.
        QTest::newRow("negative splits on the magnitude")
            << allocatedRecord("a", -100, "2025-01", "2025-03") << allocated << q1
            << Amounts {-34, -33, -33};
        // One cent cannot be halved: January gets it, and February is still listed with 0. March
        // lies in the range but not in the allocation, so it has no entry.
        QTest::newRow("odd cents over two months")
            << allocatedRecord("a", 1, "2025-01", "2025-02") << allocated << q1 << Amounts {1, 0};
        // January's share is 33334. February's 33333 over 28 days is 1190 a day with 13 left over,
        // so the first 13 days get 1191, and ten of them make 11910. The range ends at the start
        // of 11 February, so the 10th counts in full.
        QTest::newRow("a 1000-yuan quarter up to 10 February")
            << allocatedRecord("a", 100000, "2025-01", "2025-03") << allocated
            << FinanceInterval {shanghaiAt(2024, 1, 1), shanghaiAt(2025, 2, 11)}
            << Amounts {33334, 11910};
        // The share depends on the month's place in the allocation, not in the range: February is
        // second and gets 33333, even when it is the only month asked for.
        QTest::newRow("February alone, seen later")
            << allocatedRecord("a", 100000, "2025-01", "2025-03") << allocated << months(2025, 2, 1)
            << Amounts {33333};
        QTest::newRow("leap February by days")
            // 2900 cents over 29 days is 100 a day; days 1 to 10 are 1000.
            << allocatedRecord("a", 2900, "2024-02", "2024-02") << allocated
            << FinanceInterval {shanghaiAt(2024, 2, 1), shanghaiAt(2024, 2, 11)} << Amounts {1000};
        // The range covers 29 February alone, so the divisor must be 29 days and the day itself
        // must exist.
        QTest::newRow("leap day alone")
            << allocatedRecord("a", 2900, "2024-02", "2024-02") << allocated
            << FinanceInterval {shanghaiAt(2024, 2, 29), shanghaiAt(2024, 3, 1)} << Amounts {100};
        QTest::newRow("the first days take the remainder")
            // 33 cents over 31 days: the first two days get 2 cents, the others 1.
            << allocatedRecord("a", 33, "2025-01", "2025-01") << allocated
            << FinanceInterval {shanghaiAt(2025, 1, 1), shanghaiAt(2025, 1, 3)} << Amounts {4};
        // The two spare cents went to days 1 and 2, so day 31 has the plain share of 1.
        QTest::newRow("the last day of a month")
            << allocatedRecord("a", 33, "2025-01", "2025-01") << allocated
            << FinanceInterval {shanghaiAt(2025, 1, 31), shanghaiAt(2025, 2, 1)} << Amounts {1};
        // The last argument marks the record as not settled. On the allocated basis that makes no
        // difference, unlike the open record on the cash basis further down.
        QTest::newRow("unsettled allocation still counts")
            << allocatedRecord("a", 300, "2025-01", "2025-03", "income", false) << allocated << q1
            << Amounts {100, 100, 100};
        // On the cash basis the allocation months place nothing: a record that would give 100 a
        // month on the other basis comes back with an empty list.
        QTest::newRow("allocation on the cash basis is by date")
            << allocatedRecord("a", 300, "2025-01", "2025-03") << cash << q1 << Amounts {};
        // One minute before February still belongs to January, and the amount is taken whole, not
        // by days.
        QTest::newRow("settled in range on cash")
            << financeRecord("c", 500, shanghaiAt(2025, 1, 31, 23, 59)) << cash << q1
            << Amounts {500};
        QTest::newRow("open in range adds nothing")
            << financeRecord("c", 500, shanghaiAt(2025, 1, 31), "income", false) << cash << q1
            << Amounts {};
        // Midnight on 1 April is exactly the end of the quarter, which is excluded, so nothing is
        // counted twice by two adjoining quarters.
        QTest::newRow("settled at the range end is outside")
            << financeRecord("c", 500, shanghaiAt(2025, 4, 1)) << cash << q1 << Amounts {};
        // A record without allocation months falls back to its date on the allocated basis and
        // gives its full amount in that month.
        QTest::newRow("settled cash record on the allocated basis")
            << financeRecord("c", 500, shanghaiAt(2025, 2, 1)) << allocated << q1 << Amounts {500};
        // 1200 over six months, November to April, is 200 a month; the three that fall in the
        // quarter are returned. Those outside are dropped and not moved onto the others.
        QTest::newRow("months outside the range are left out")
            << allocatedRecord("a", 1200, "2024-11", "2025-04") << allocated << q1
            << Amounts {200, 200, 200};
        AppReceiptRecord derived = financeRecord("d", 500, shanghaiAt(2025, 2, 1));
        // Without this flag the record would count 500, being settled and in range.
        derived.derived = true;
        QTest::newRow("derived contributes nothing") << derived << cash << q1 << Amounts {};
    }
    void periodAmounts()
    {
        QFETCH(AppReceiptRecord, record);
        QFETCH(int, basis);
        QFETCH(FinanceInterval, range);
        QFETCH(Amounts, amounts);
        const auto pairs = FinanceDashboardData::periodAmounts(record, FinanceBasis(basis), range);
        QCOMPARE(centsOf(pairs), amounts);
        // A month key has seven characters, as in 2025-01, so a month that could not be formed
        // would show here.
        for (const auto &[month, cents] : pairs)
            QCOMPARE(financeMonthKey(month).size(), 7);
    }

    void allocationSumsToTheRecordOverItsMonths_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("last");
        // 100001 over twelve months is 8333 each with 5 left over. The parts are not checked, just
        // that none of those cents is lost or added.
        QTest::newRow("odd cents over a leap year") << qint64(100001) << QStringLiteral("2024-12");
        QTest::newRow("negative over 7 months") << qint64(-99999) << QStringLiteral("2024-07");
        QTest::newRow("one cent over 120 months") << qint64(1) << QStringLiteral("2033-12");
        QTest::newRow("large") << qint64(999999999999) << QStringLiteral("2025-11");
    }
    void allocationSumsToTheRecordOverItsMonths()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, last);
        const AppReceiptRecord record = allocatedRecord("a", cents, "2024-01", last);
        // The range reaches far beyond the longest allocation, 2024-01 to 2033-12, so no month is
        // cut off and the parts have to add up to the whole.
        const auto pairs = FinanceDashboardData::periodAmounts(
            record, FinanceBasis::Allocated, {shanghaiAt(2000, 1, 1), shanghaiAt(2040, 1, 1)});
        const Amounts amounts = centsOf(pairs);
        // The start value is a qint64 because std::accumulate sums in the type of that value; a
        // plain 0 would sum in int, too narrow for the large row.
        QCOMPARE(std::accumulate(amounts.cbegin(), amounts.cend(), qint64(0)), cents);
    }

    void buildOnTheAllocatedBasisUpToToday()
    {
        // Report period all, today 10 February 2025.
        const QDateTime now = shanghaiAt(2025, 2, 10, 15);
        QList<AppReceiptRecord> rows {
            allocatedRecord("a", 100000, "2025-01", "2025-03"),
            financeRecord("c", 500, shanghaiAt(2025, 1, 5)),
            financeRecord("open", 700, shanghaiAt(2025, 1, 6), "income", false),
        };
        const std::optional<QDateTime> history = financeHistoryStart(rows, std::nullopt);
        // The history begins on 1 January, before the receipts dated the 5th and 6th, as the
        // allocation starts in that month.
        QCOMPARE(history, std::optional(shanghaiAt(2025, 1, 1)));
        const FinanceInterval interval = FinanceReportSelection().clampedInterval(history, now);
        const FinanceDashboardData data = FinanceDashboardData::build(rows, interval, std::nullopt,
                                                                      now, FinanceBasis::Allocated);
        QCOMPARE(data.month, shanghaiAt(2025, 2, 1));
        QCOMPARE(data.range.start, shanghaiAt(2025, 1, 1));
        // Now is 15:00 on 10 February, yet the range runs to the start of the 11th: today counts
        // as a whole day.
        QCOMPARE(data.range.end, shanghaiAt(2025, 2, 11));
        QCOMPARE(data.months.size(), 2);
        QCOMPARE(data.months.at(0).chartLabel(), QStringLiteral("2025.01"));
        QCOMPARE(data.months.at(0).expense, qint64(33334));
        QCOMPARE(data.months.at(0).income, qint64(500));
        QCOMPARE(data.months.at(1).expense, qint64(11910));
        // The record's reported amount is the sum of its shares in the range, 33334 + 11910 =
        // 45244, not its full 100000.
        QCOMPARE(data.reportedAmounts.value("a"), qint64(45244));
        // The open record without allocation is not selected on this basis.
        QCOMPARE(data.selectedRows.size(), 2);
        QVERIFY(!data.reportedAmounts.contains("open"));
        QCOMPARE(data.totals.expense, qint64(45244));
        QCOMPARE(data.totals.income, qint64(500));
        // The open 700 is left out of the period's rows and totals but still belongs to the open
        // balances.
        QCOMPARE(data.pendingTotals.receivable, qint64(700));
        QVERIFY(data.amountsVisible);
    }

    void buildOnTheCashBasis()
    {
        const QDateTime now = shanghaiAt(2025, 4, 10);
        AppReceiptRecord derived
            = financeRecord("d", 900, shanghaiAt(2025, 1, 20), "income", false);
        // The derived record is open income inside January, so below it can be followed through
        // rows, months and balances separately.
        derived.derived = true;
        AppReceiptRecord lastYear
            = financeRecord("old", 400, shanghaiAt(2024, 3, 1), "expense", false);
        QList<AppReceiptRecord> rows {
            financeRecord("paid", 300, shanghaiAt(2025, 1, 31, 23, 59), "expense"),
            financeRecord("open", 200, shanghaiAt(2025, 1, 10), "income", false),
            derived,
            lastYear,
            financeRecord("undated", 100, std::nullopt),
        };
        const FinanceInterval january = {shanghaiAt(2025, 1, 1), shanghaiAt(2025, 2, 1)};
        const FinanceDashboardData data
            = FinanceDashboardData::build(rows, january, std::nullopt, now, FinanceBasis::Cash);
        QCOMPARE(data.months.size(), 1);
        QCOMPARE(data.months.at(0).expense, qint64(300));
        // Neither the open 200 nor the derived 900 is counted as income, although both are dated
        // in this month.
        QCOMPARE(data.months.at(0).income, qint64(0));
        QStringList selected;
        for (const AppReceiptRecord &row : data.selectedRows)
            selected << row.id;
        // Rows are selected by date, settled or not, and keep the order of the input. The record
        // from last year and the undated one drop out.
        QCOMPARE(selected, (QStringList {"paid", "open", "d"}));
        QCOMPARE(data.totals.expense, qint64(300));
        // 200 open plus 900 derived. A derived record adds nothing to the monthly amounts but does
        // count as receivable.
        QCOMPARE(data.totals.receivable, qint64(1100));
        // Open balances ignore the period: last year's open expense counts.
        QCOMPARE(data.pendingTotals.payable, qint64(400));
        QCOMPARE(data.pendingTotals.receivable, qint64(1100));
        QCOMPARE(data.undatedCount, 1);
    }

    void hiddenAmountsKeepTheirEntryButAddNothing()
    {
        const QDateTime now = shanghaiAt(2025, 4, 10);
        AppReceiptRecord hidden = financeRecord("h", 300, shanghaiAt(2025, 2, 3), "expense");
        // The record is settled and in range, so its hidden amount is the sole reason for the zero
        // month below. Its entry is kept in the reported amounts, and one such record makes the
        // whole period's amounts count as not visible.
        hidden.amountVisible = false;
        const QList<AppReceiptRecord> rows {hidden};
        const FinanceDashboardData data = FinanceDashboardData::build(
            rows, months(2025, 2, 1), std::nullopt, now, FinanceBasis::Allocated);
        QCOMPARE(data.reportedAmounts.value("h"), qint64(300));
        QCOMPARE(data.months.at(0).expense, qint64(0));
        QVERIFY(!data.amountsVisible);
    }

    void withoutHistoryNothingIsSelected()
    {
        const QDateTime now = shanghaiAt(2025, 4, 10);
        AppReceiptRecord open = financeRecord("o", 300, std::nullopt, "expense", false);
        // With no history and no rows the interval has nothing to start from, and build() must
        // cope with an empty list: no months, no rows, zero balances, and amounts reported as not
        // visible.
        const FinanceDashboardData empty = FinanceDashboardData::build(
            {}, FinanceReportSelection().clampedInterval(std::nullopt, now), std::nullopt, now,
            FinanceBasis::Cash);
        QVERIFY(empty.months.isEmpty());
        QVERIFY(empty.selectedRows.isEmpty());
        QVERIFY(!empty.amountsVisible);
        QCOMPARE(empty.pendingTotals, FinanceTotals());
        // Undated rows are counted, and open ones still make the open balances.
        const FinanceDashboardData undated = FinanceDashboardData::build(
            {open}, FinanceReportSelection().clampedInterval(std::nullopt, now), std::nullopt, now,
            FinanceBasis::Cash);
        QCOMPARE(undated.undatedCount, 1);
        QVERIFY(undated.selectedRows.isEmpty());
        // An open record needs no date to be owed, so the 300 appear here while no row is
        // selected.
        QCOMPARE(undated.pendingTotals.payable, qint64(300));
    }

    void monthPointsFollowTheRange()
    {
        const QDateTime now = shanghaiAt(2025, 4, 10);
        // The single record lies a year before the range, so the month points found below must
        // come from the range and not from the rows.
        const QList<AppReceiptRecord> rows {financeRecord("a", 1, shanghaiAt(2024, 1, 1))};
        // Starting mid-month gives that whole month; ending on the first of a month gives none.
        const FinanceDashboardData data
            = FinanceDashboardData::build(rows, {shanghaiAt(2025, 1, 15), shanghaiAt(2025, 3, 1)},
                                          std::nullopt, now, FinanceBasis::Cash);
        QCOMPARE(data.months.size(), 2);
        QCOMPARE(data.months.at(0).month, shanghaiAt(2025, 1, 1));
        QCOMPARE(data.months.at(1).month, shanghaiAt(2025, 2, 1));
    }
};

// Nothing here draws, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_FinanceDashboardData)
#include "tst_FinanceDashboardData.moc"
