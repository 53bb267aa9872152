/*
 * Exercises the date arithmetic behind finance reports: turning a selection into an interval,
 * labelling it, reading month keys, spreading a receipt over months and finding where the history
 * begins. Intervals are half-open throughout, so an expected end is the midnight after the last
 * day included. Expected instants are built with shanghaiAt, so they are Shanghai dates and do not
 * shift with the zone of the machine. Each slot ending in _data supplies rows to the slot of the
 * same name, which runs once per row. Settings are set up before the first test and dropped after
 * the last, because the language test writes to them.
 */
#include "AppLanguage.h"
#include "AppReceiptRecord.h"
#include "FinanceMonthKey.h"
#include "FinanceReportSelection.h"
#include "FinanceSamples.h"
#include "PrivateSettings.h"

#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

using Unit = FinanceReportUnit;

namespace {

// Month and day default to 1 and the end fields to unset, so a row spells out only the parts that
// matter to its unit. An end month or day can be given only after an end year, if need be as
// std::nullopt.
FinanceReportSelection period(Unit unit, int year, int month = 1, int day = 1,
                              std::optional<int> endYear = std::nullopt,
                              std::optional<int> endMonth = std::nullopt,
                              std::optional<int> endDay = std::nullopt)
{
    FinanceReportSelection selection;
    selection.unit = unit;
    selection.year = year;
    selection.month = month;
    selection.day = day;
    selection.endYear = endYear;
    selection.endMonth = endMonth;
    selection.endDay = endDay;
    return selection;
}

} // namespace

// QTest carries row values as QVariant, so these types must be declared as metatypes before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(FinanceReportSelection)
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(AppLanguage)

class tst_FinancePeriods : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePrivateSettings("tst_FinancePeriods"); }
    void cleanupTestCase() { dropPrivateSettings(); }

    void machineZoneIsTheOneRequested()
    {
        // On failure the message prints the zone the process is really running in.
        QVERIFY2(financeZoneFollowsEnvironment(), qPrintable(QTimeZone::systemTimeZoneId()));
    }

    void initialIsAllDatesOfToday()
    {
        // 00:30 in Shanghai is still the day before in UTC and in Los Angeles.
        const QDateTime now = shanghaiAt(2025, 3, 10, 0, 30);
        const FinanceReportSelection selection = FinanceReportSelection::initial(now);
        QCOMPARE(selection.unit, Unit::All);
        QCOMPARE(selection.year, 2025);
        QCOMPARE(selection.month, 3);
        // The instant is 16:30 on 9 March in UTC, so a day taken in the wrong zone shows up here
        // as 9.
        QCOMPARE(selection.day, 10);
        QVERIFY(!selection.endYear && !selection.endMonth && !selection.endDay);
        // The year, month and day are filled in above, yet the label for Unit::All ignores them.
        QCOMPARE(selection.label(), QStringLiteral("全部日期"));
    }

    // Two limits act on every selection: the history start from below and the midnight that ends
    // today, 11 March, from above.
    void clampedInterval_data()
    {
        QTest::addColumn<FinanceReportSelection>("selection");
        QTest::addColumn<std::optional<QDateTime>>("history");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        const std::optional<QDateTime> history = shanghaiAt(2023, 6, 15);
        const std::optional<QDateTime> none;
        // Today is 10 March 2025 in every row.
        QTest::newRow("all from the history") << FinanceReportSelection() << history
                                              << shanghaiAt(2023, 6, 15) << shanghaiAt(2025, 3, 11);
        // With no history the start falls back to today, which gives one day and not an empty or
        // unbounded interval.
        QTest::newRow("all without history is today")
            << FinanceReportSelection() << none << shanghaiAt(2025, 3, 10)
            << shanghaiAt(2025, 3, 11);
        // March would run to 1 April; the upper limit cuts it to 11 March, so today itself is
        // still included.
        QTest::newRow("current month ends tomorrow")
            << period(Unit::Month, 2025, 3) << history << shanghaiAt(2025, 3, 1)
            << shanghaiAt(2025, 3, 11);
        QTest::newRow("last month is whole") << period(Unit::Month, 2025, 2) << history
                                             << shanghaiAt(2025, 2, 1) << shanghaiAt(2025, 3, 1);
        // The start year 2025 is later than the end year 2023. Put in order, the run is 1 January
        // 2023 to 1 January 2026, which the limits then cut to 15 June 2023 and 11 March 2025.
        QTest::newRow("years given latest first")
            << period(Unit::Year, 2025, 1, 1, 2023) << history << shanghaiAt(2023, 6, 15)
            << shanghaiAt(2025, 3, 11);
        // A history older than the run does not stretch it: the start stays at 1 January 2023, not
        // 2020.
        QTest::newRow("year run from before the history")
            << period(Unit::Year, 2025, 1, 1, 2023) << std::optional(shanghaiAt(2020, 1, 1))
            << shanghaiAt(2023, 1, 1) << shanghaiAt(2025, 3, 11);
        // May lies wholly past the upper limit, so both ends collapse onto 11 March and the start
        // never passes the end.
        QTest::newRow("future month is empty")
            << period(Unit::Month, 2025, 5) << history << shanghaiAt(2025, 3, 11)
            << shanghaiAt(2025, 3, 11);
        // May 2022 is over before the history begins. The empty interval sits at the month's own
        // end, 1 June 2022, not at the history start.
        QTest::newRow("before the history is empty")
            << period(Unit::Month, 2022, 5) << history << shanghaiAt(2022, 6, 1)
            << shanghaiAt(2022, 6, 1);
        QTest::newRow("straddling the history starts there")
            << period(Unit::Month, 2023, 6) << history << shanghaiAt(2023, 6, 15)
            << shanghaiAt(2023, 7, 1);
        // The end day is inclusive in the selection, so 5 March gives an interval end of 6 March.
        QTest::newRow("day run 3 to 5 March")
            << period(Unit::Day, 2025, 3, 3, 2025, 3, 5) << history << shanghaiAt(2025, 3, 3)
            << shanghaiAt(2025, 3, 6);
        QTest::newRow("day run in either order")
            << period(Unit::Day, 2025, 3, 5, 2025, 3, 3) << history << shanghaiAt(2025, 3, 3)
            << shanghaiAt(2025, 3, 6);
        QTest::newRow("leap day") << period(Unit::Day, 2024, 2, 29) << history
                                  << shanghaiAt(2024, 2, 29) << shanghaiAt(2024, 3, 1);
    }
    void clampedInterval()
    {
        QFETCH(FinanceReportSelection, selection);
        QFETCH(std::optional<QDateTime>, history);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        // At 23:30 the expected upper limit is still the coming midnight, so today counts as a
        // whole day and is not cut at the current time.
        const FinanceInterval interval
            = selection.clampedInterval(history, shanghaiAt(2025, 3, 10, 23, 30));
        QCOMPARE(interval.start, start);
        QCOMPARE(interval.end, end);
    }

    // Goes the opposite way to clampedInterval: the exclusive end of 1 April becomes the inclusive
    // day 31 March.
    void coveringAnInterval()
    {
        const FinanceReportSelection march
            = FinanceReportSelection::covering({shanghaiAt(2025, 3, 1), shanghaiAt(2025, 4, 1)});
        QCOMPARE(march, period(Unit::Day, 2025, 3, 1, 2025, 3, 31));
        // Stepping back one day from the end would give 9 March, before the start. An empty
        // interval is expected to yield its start day on both sides, so it becomes a selection of
        // one day.
        const FinanceReportSelection empty
            = FinanceReportSelection::covering({shanghaiAt(2025, 3, 10), shanghaiAt(2025, 3, 10)});
        QCOMPARE(empty, period(Unit::Day, 2025, 3, 10, 2025, 3, 10));
    }

    void labels_data()
    {
        QTest::addColumn<FinanceReportSelection>("selection");
        QTest::addColumn<QString>("label");
        QTest::newRow("all") << FinanceReportSelection() << QStringLiteral("全部日期");
        QTest::newRow("year") << period(Unit::Year, 2025) << QStringLiteral("2025年");
        QTest::newRow("month") << period(Unit::Month, 2025, 3) << QStringLiteral("2025年3月");
        QTest::newRow("month run")
            << period(Unit::Month, 2025, 3, 1, 2025, 5) << QStringLiteral("2025年3月—2025年5月");
        // A run whose two ends are the same day is written as a single date, without the dash.
        QTest::newRow("day repeating its start")
            << period(Unit::Day, 2025, 3, 5, 2025, 3, 5) << QStringLiteral("2025年3月5日");
        QTest::newRow("day run across a year") << period(Unit::Day, 2024, 12, 30, 2025, 1, 2)
                                               << QStringLiteral("2024年12月30日—2025年1月2日");
        // The end year decides whether there is an end at all; an end month on its own is ignored.
        QTest::newRow("end month without end year is not shown")
            << period(Unit::Month, 2025, 3, 1, std::nullopt, 5) << QStringLiteral("2025年3月");
    }
    void labels()
    {
        QFETCH(FinanceReportSelection, selection);
        QFETCH(QString, label);
        QCOMPARE(selection.label(), label);
    }

    // A period's label is written in the interface language's own date forms.
    void labelsFollowTheInterfaceLanguage_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<FinanceReportSelection>("selection");
        QTest::addColumn<QString>("label");
        const AppLanguage en = AppLanguage::English;
        QTest::newRow("all, en") << en << FinanceReportSelection() << QStringLiteral("All dates");
        QTest::newRow("year, en") << en << period(Unit::Year, 2025) << QStringLiteral("2025");
        QTest::newRow("month, en")
            << en << period(Unit::Month, 2025, 3) << QStringLiteral("March 2025");
        // Days in English use the short month name, while a month on its own, as in the row for
        // March 2025, uses the full one.
        QTest::newRow("day run, en") << en << period(Unit::Day, 2024, 12, 30, 2025, 1, 2)
                                     << QStringLiteral("Dec 30, 2024—Jan 2, 2025");
        QTest::newRow("month, zh-Hant")
            << AppLanguage::TraditionalChinese << period(Unit::Month, 2025, 3)
            << QStringLiteral("2025年3月");
    }
    void labelsFollowTheInterfaceLanguage()
    {
        QFETCH(AppLanguage, language);
        QFETCH(FinanceReportSelection, selection);
        QFETCH(QString, label);
        QSettings settings;
        // label() takes no language argument, so the language has to be stored before it is
        // called.
        storeAppLanguage(settings, language);
        // A failing QCOMPARE returns from the slot at once. Resetting in a scope guard keeps that
        // row's language from leaking into later rows and tests.
        const auto reset = qScopeGuard([] {
            QSettings settings;
            storeAppLanguage(settings, AppLanguage::System);
        });
        QCOMPARE(selection.label(), label);
    }

    // An invalid QDateTime in the second column marks a key that must be rejected. Accepted keys
    // are four digits, a hyphen and two digits, with years from 1900 to 2199 inclusive.
    void monthKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDateTime>("first");
        QTest::newRow("March 2025") << QStringLiteral("2025-03") << shanghaiAt(2025, 3, 1);
        QTest::newRow("earliest year") << QStringLiteral("1900-01") << shanghaiAt(1900, 1, 1);
        QTest::newRow("latest year") << QStringLiteral("2199-12") << shanghaiAt(2199, 12, 1);
        QTest::newRow("one-digit month") << QStringLiteral("2025-3") << QDateTime();
        QTest::newRow("month 13") << QStringLiteral("2025-13") << QDateTime();
        QTest::newRow("month 0") << QStringLiteral("2025-00") << QDateTime();
        QTest::newRow("1899") << QStringLiteral("1899-12") << QDateTime();
        QTest::newRow("2200") << QStringLiteral("2200-01") << QDateTime();
        QTest::newRow("no hyphen") << QStringLiteral("2025003") << QDateTime();
        QTest::newRow("slash") << QStringLiteral("2025/03") << QDateTime();
        // The length and the hyphen are right here, but number parsing such as QString::toInt
        // accepts "+3" as 3, so the characters themselves have to be checked.
        QTest::newRow("signed month") << QStringLiteral("2025-+3") << QDateTime();
        QTest::newRow("trailing letter") << QStringLiteral("202-03a") << QDateTime();
        QTest::newRow("two hyphens") << QStringLiteral("2025--3") << QDateTime();
        QTest::newRow("empty") << QString() << QDateTime();
        // QChar::isDigit is true for full-width digits too, so a check built on it alone would let
        // this key through.
        QTest::newRow("full-width digits") << QStringLiteral("２０２５-03") << QDateTime();
    }
    void monthKeys()
    {
        QFETCH(QString, key);
        QFETCH(QDateTime, first);
        const std::optional<QDateTime> read = parseFinanceMonthKey(key);
        QCOMPARE(read.has_value(), first.isValid());
        if (read) {
            QCOMPARE(*read, first);
            // Writing the parsed instant back must give the same key, so the two functions are
            // held to one format.
            QCOMPARE(financeMonthKey(*read), key);
        }
    }

    void monthKeyOfAnInstant()
    {
        QCOMPARE(financeMonthKey(shanghaiAt(2025, 3, 5, 12)), QStringLiteral("2025-03"));
        // The last minutes of February in Shanghai are still February, whatever the machine says.
        QCOMPARE(financeMonthKey(shanghaiAt(2025, 2, 28, 23, 59)), QStringLiteral("2025-02"));
        // This instant is 16:01 on 28 February in UTC, so reading the month in UTC would give
        // 2025-02.
        QCOMPARE(financeMonthKey(shanghaiAt(2025, 3, 1, 0, 1)), QStringLiteral("2025-03"));
    }

    // An invalid end marks a record that has no allocation interval. The last month is inclusive,
    // so January to March ends on 1 April.
    void allocationIntervals_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("derived");
        QTest::addColumn<QDateTime>("end");
        const QString monthly = QStringLiteral("monthly");
        QTest::newRow("one quarter")
            << monthly << QStringLiteral("2025-01") << QStringLiteral("2025-03") << false
            << shanghaiAt(2025, 4, 1);
        // January 2025 to December 2034 is ten years of twelve months, exactly the longest span
        // accepted; the next row adds one month and is refused.
        QTest::newRow("120 months") << monthly << QStringLiteral("2025-01")
                                    << QStringLiteral("2034-12") << false << shanghaiAt(2035, 1, 1);
        QTest::newRow("121 months") << monthly << QStringLiteral("2025-01")
                                    << QStringLiteral("2035-01") << false << QDateTime();
        QTest::newRow("capital letters") << QStringLiteral("Monthly") << QStringLiteral("2025-01")
                                         << QStringLiteral("2025-03") << false << QDateTime();
        QTest::newRow("end before start") << monthly << QStringLiteral("2025-03")
                                          << QStringLiteral("2025-01") << false << QDateTime();
        QTest::newRow("unreadable end") << monthly << QStringLiteral("2025-01")
                                        << QStringLiteral("2025-1") << false << QDateTime();
        // Same method and months as the first row, so the derived flag alone causes the refusal.
        QTest::newRow("derived") << monthly << QStringLiteral("2025-01")
                                 << QStringLiteral("2025-03") << true << QDateTime();
        QTest::newRow("cash") << QStringLiteral("cash") << QStringLiteral("2025-01")
                              << QStringLiteral("2025-03") << false << QDateTime();
    }
    void allocationIntervals()
    {
        QFETCH(QString, method);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, derived);
        QFETCH(QDateTime, end);
        AppReceiptRecord record = allocatedRecord(QStringLiteral("a"), 100, first, last);
        // Method and flag are overwritten after the record is built, so each row can spoil one
        // condition and leave the rest valid.
        record.allocationMethod = method;
        record.derived = derived;
        const std::optional<FinanceInterval> interval = financeAllocationInterval(record);
        QCOMPARE(interval.has_value(), end.isValid());
        if (interval) {
            // Dereferencing without a check relies on every row having a readable first month;
            // unreadable keys appear only in the last column.
            QCOMPARE(interval->start, *parseFinanceMonthKey(first));
            QCOMPARE(interval->end, end);
        }
    }

    // The rows list grows from step to step, so each check depends on the records added before it.
    void historyStart()
    {
        QList<AppReceiptRecord> rows;
        QCOMPARE(financeHistoryStart(rows, std::nullopt), std::nullopt);
        // The organisation's creation alone, taken at the start of its day.
        QCOMPARE(financeHistoryStart(rows, shanghaiAt(2024, 5, 2, 15, 30)),
                 std::optional(shanghaiAt(2024, 5, 2)));

        AppReceiptRecord derived = financeRecord(QStringLiteral("d"), 100, shanghaiAt(2020, 1, 1));
        derived.derived = true;
        rows << derived;
        // The derived record dates from 2020 and is the only one in the list, yet it gives no
        // history start.
        QCOMPARE(financeHistoryStart(rows, std::nullopt), std::nullopt);

        rows << financeRecord(QStringLiteral("a"), 100, shanghaiAt(2024, 8, 9, 10));
        rows << allocatedRecord(QStringLiteral("b"), 100, QStringLiteral("2024-07"),
                                QStringLiteral("2024-09"));
        // The candidates are 9 August from the plain receipt, 1 July from the allocation's first
        // month and 20 July from the creation; the earliest wins.
        QCOMPARE(financeHistoryStart(rows, shanghaiAt(2024, 7, 20)),
                 std::optional(shanghaiAt(2024, 7, 1)));
        // Now the creation is earliest, by one minute before July, and it is again taken back to
        // the start of its day, 30 June.
        QCOMPARE(financeHistoryStart(rows, shanghaiAt(2024, 6, 30, 23, 59)),
                 std::optional(shanghaiAt(2024, 6, 30)));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_FinancePeriods)
#include "tst_FinancePeriods.moc"
