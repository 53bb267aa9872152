/*
 * Checks the functions that turn dashboard data into what the screen shows: composition parts,
 * shares and colours, tile faces, chart scales, label spacing and chart width. They are called
 * directly with hand-made data, without a page or a store; one test goes through build() to show
 * that parts follow the period's reported amounts and not the records' own. Amounts go in as
 * cents, while chart tops and bottoms come out in yuan. Sums and differences that would leave the
 * 64-bit range are expected to stop at its bounds.
 */
#include "FinanceDashboardRules.h"
#include "FinanceMoney.h"
#include "FinanceSamples.h"

#include <QtTest>

#include <limits>

using Slices = QList<FinanceCompositionSlice>;
using Records = QList<AppReceiptRecord>;
using Months = QList<FinanceMonthPoint>;
// Lets these types be used as columns of test tables. A QList of a declared type is known to the
// meta-type system by itself, so Slices and Months need no declaration of their own.
Q_DECLARE_METATYPE(FinanceCompositionSlice)
Q_DECLARE_METATYPE(FinanceChartSwitches)
Q_DECLARE_METATYPE(FinanceMonthPoint)

namespace {

// An income record with amount 0; the amount that counts is handed to reported(). A missing
// project id or name (nullopt) is kept apart from an empty string, because the part's key can
// differ between them.
AppReceiptRecord incomeFor(const QString &id, std::optional<QString> projectId,
                           std::optional<QString> project)
{
    AppReceiptRecord record = financeRecord(id, 0, shanghaiAt(2025, 3, 1));
    record.projectId = std::move(projectId);
    record.project = std::move(project);
    return record;
}

// The expense counterpart, grouped by category instead of project. Its own amount is 0 as well, so
// a rule that read the record instead of the reported amount would show at once.
AppReceiptRecord expenseIn(const QString &id, const QString &category)
{
    AppReceiptRecord record
        = financeRecord(id, 0, shanghaiAt(2025, 3, 1), QStringLiteral("expense"));
    record.category = category;
    return record;
}

// Data whose reported amounts are given per record, in the order of the records.
FinanceDashboardData reported(const Records &records, const QList<qint64> &cents)
{
    FinanceDashboardData data;
    data.amountsVisible = true;
    data.selectedRows = records;
    // Stops at the shorter list, so giving fewer amounts than records leaves the last records
    // selected but without a reported amount. One table row below makes use of this.
    for (qsizetype i = 0; i < records.size() && i < cents.size(); ++i)
        data.reportedAmounts.insert(records[i].id, cents[i]);
    return data;
}

// A point for a month of 2025, with both amounts in cents.
FinanceMonthPoint month(int number, qint64 income, qint64 expense)
{
    return {shanghaiAt(2025, number, 1), income, expense};
}

// Sets the four series the scale and spacing rules are tried with; the profit switch between them
// is always on.
FinanceChartSwitches switches(bool incomeBars, bool expenseBars, bool incomeTrend,
                              bool expenseTrend)
{
    // The values are matched to the struct's fields by position, so reordering those fields would
    // change the meaning of the tests without a compile error.
    return {incomeBars, expenseBars, true, incomeTrend, expenseTrend};
}

} // namespace

class tst_FinanceDashboardRules : public QObject
{
    Q_OBJECT

private slots:
    // Expected texts such as ¥1,234.56 contain grouped digits, so the locale is fixed first.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("zh_CN"))); }

    void compositionParts_data()
    {
        QTest::addColumn<FinanceDashboardData>("data");
        QTest::addColumn<bool>("expense");
        QTest::addColumn<Slices>("slices");

        // Spaces, tabs and line ends around a category are cut before grouping: the first two
        // records give 100 + 250 = 350. An empty category and one of white space alone both go to
        // 其它, giving 70 + 30 = 100.
        QTest::newRow("categories differing by spaces form one part, empty joins 其它") << reported(
            {expenseIn("a", QStringLiteral(" 设备 ")), expenseIn("b", QStringLiteral("设备\n")),
             expenseIn("c", QString()), expenseIn("d", QStringLiteral(" \t"))},
            {100, 250, 70, 30}) << true << Slices {{"设备", "设备", 350}, {"其它", "其它", 100}};
        // The id decides which part a record belongs to, so renaming a project does not split it:
        // 100 + 200 = 300 under one key, titled by the first record met.
        QTest::newRow("one project id under two names keeps the first title")
            << reported({incomeFor("a", QStringLiteral("p1"), QStringLiteral("甲方")),
                         incomeFor("b", QStringLiteral("p1"), QStringLiteral("甲方改名"))},
                        {100, 200})
            << false << Slices {{"id:p1", "甲方", 300}};
        // An empty project id counts as none, and the key is then made from the name with its
        // spaces, while the title is trimmed. A name of two spaces and a missing name therefore
        // share the title 公共收支 but stay two parts. Both are 100, so they are ordered by key.
        QTest::newRow("names untrimmed in the key, no project is 公共收支")
            << reported({incomeFor("a", QString(), QStringLiteral(" 乙方 ")),
                         incomeFor("b", std::nullopt, std::nullopt),
                         incomeFor("c", std::nullopt, QStringLiteral("  "))},
                        {500, 100, 100})
            << false
            << Slices {{"name: 乙方 ", "乙方", 500},
                       {"name:  ", "公共收支", 100},
                       {"unassigned", "公共收支", 100}};
        AppReceiptRecord derived = expenseIn("d", QStringLiteral("房租"));
        derived.derived = true;
        AppReceiptRecord otherDirection = incomeFor("r", std::nullopt, QStringLiteral("退款"));
        otherDirection.direction = QStringLiteral("refund");
        // Three amounts for five records: the derived record's 900 is ignored, 0 and -50 are not
        // positive, and the last two have no amount at all. No part may appear, not even one of
        // zero size.
        QTest::newRow("derived, unreported, zero and negative amounts add nothing") << reported(
            {derived, expenseIn("z", QStringLiteral("零")), expenseIn("n", QStringLiteral("负")),
             expenseIn("u", QStringLiteral("无")), expenseIn("k", QStringLiteral("房租"))},
            {900, 0, -50}) << true << Slices {};
        // The record's direction is neither income nor expense. The test is for expense alone, so
        // this one lands on the income side and the other is left out.
        QTest::newRow("any direction but expense is income")
            << reported({otherDirection, expenseIn("e", QStringLiteral("房租"))}, {40, 60}) << false
            << Slices {{"name:退款", "退款", 40}};
        // Both b and d are 30000. The key settles their order, so equal parts do not change
        // places, and with them their colours, from one call to the next.
        QTest::newRow("largest first, equal amounts by key")
            << reported({expenseIn("a", QStringLiteral("b")), expenseIn("b", QStringLiteral("c")),
                         expenseIn("c", QStringLiteral("a")), expenseIn("d", QStringLiteral("d"))},
                        {30000, 50000, 20000, 30000})
            << true
            << Slices {{"c", "c", 50000}, {"b", "b", 30000}, {"d", "d", 30000}, {"a", "a", 20000}};
        // The reported amount of 100 is present, but one flag for the whole period withholds it.
        FinanceDashboardData withheld = reported({expenseIn("a", QStringLiteral("设备"))}, {100});
        withheld.amountsVisible = false;
        QTest::newRow("withheld amounts give no parts") << withheld << true << Slices {};
        // Adding 5 to the largest 64-bit value would overflow, which is undefined for signed
        // integers in C++; the sum stays at the bound instead.
        QTest::newRow("sums held at the 64-bit bound")
            << reported({expenseIn("a", QStringLiteral("x")), expenseIn("b", QStringLiteral("x"))},
                        {std::numeric_limits<qint64>::max(), 5})
            << true << Slices {{"x", "x", std::numeric_limits<qint64>::max()}};
    }
    void compositionParts()
    {
        QFETCH(FinanceDashboardData, data);
        QFETCH(bool, expense);
        QFETCH(Slices, slices);
        QCOMPARE(FinanceDashboardRules::compositionSlices(data, expense), slices);
    }

    void compositionCountsOnlyWhatThePeriodReports()
    {
        // Cash basis: the unsettled income is left out. Allocated: a quarter's March share.
        AppReceiptRecord open
            = financeRecord("open", 10000, shanghaiAt(2025, 3, 5), QStringLiteral("income"), false);
        AppReceiptRecord settled = financeRecord("paid", 20000, shanghaiAt(2025, 3, 6));
        AppReceiptRecord quarter = allocatedRecord("rent", 90000, "2025-01", "2025-03");
        // Dated in January, outside the March range, so on the cash basis it plays no part
        // whatever its amount.
        quarter.occurredOn = shanghaiAt(2025, 1, 2);
        quarter.category = QStringLiteral("房租");
        const FinanceInterval march {shanghaiAt(2025, 3, 1), shanghaiAt(2025, 4, 1)};
        const QDateTime now = shanghaiAt(2025, 6, 1);
        const Records rows {open, settled, quarter};
        const FinanceDashboardData cash = FinanceDashboardData::build(
            rows, march, shanghaiAt(2024, 1, 1), now, FinanceBasis::Cash);
        // Of the two income records in March just the settled 20000 is counted. It has no project,
        // hence the key for unassigned records.
        QCOMPARE(FinanceDashboardRules::compositionSlices(cash, false),
                 (Slices {{"unassigned", "公共收支", 20000}}));
        const FinanceDashboardData allocated = FinanceDashboardData::build(
            rows, march, shanghaiAt(2024, 1, 1), now, FinanceBasis::Allocated);
        // 90000 over three months is 30000 for March, placed there by the allocation although the
        // record is dated 2 January.
        QCOMPARE(FinanceDashboardRules::compositionSlices(allocated, true),
                 (Slices {{"房租", "房租", 30000}}));
    }

    void sharesAndColours()
    {
        // The shares are taken of the sum of the slices passed in, here 100000.
        const Slices slices {{"a", "a", 50000}, {"b", "b", 30000}, {"c", "c", 20000}};
        QCOMPARE(FinanceDashboardRules::shareText(50000, slices), QStringLiteral("50%"));
        QCOMPARE(FinanceDashboardRules::shareText(30000, slices), QStringLiteral("30%"));
        QCOMPARE(FinanceDashboardRules::shareText(20000, slices), QStringLiteral("20%"));
        // Thirds round as printf rounds them.
        const Slices thirds {{"a", "a", 1}, {"b", "b", 2}};
        // 33.3 goes down to 33 and 66.7 up to 67, each rounded by itself.
        QCOMPARE(FinanceDashboardRules::shareText(1, thirds), QStringLiteral("33%"));
        QCOMPARE(FinanceDashboardRules::shareText(2, thirds), QStringLiteral("67%"));
        // Two slices of this size add up to more than 64 bits can hold, so the total must not be
        // formed in qint64; the share still has to be one half.
        const qint64 huge = std::numeric_limits<qint64>::max();
        QCOMPARE(FinanceDashboardRules::shareText(huge, {{"a", "a", huge}, {"b", "b", huge}}),
                 QStringLiteral("50%"));

        QCOMPARE(FinanceDashboardRules::compositionColor(0),
                 QColor::fromRgbF(26 / 255.0, 127 / 255.0, 1));
        QCOMPARE(FinanceDashboardRules::compositionColor(3),
                 QColor::fromRgbF(242 / 255.0, 101 / 255.0, 0));
        QCOMPARE(FinanceDashboardRules::compositionColor(11), QColor::fromRgbF(0.51, 0.48, 0.43));
        // The palette has twelve colours and starts over after index 11: 12 gives colour 0 and 25
        // = 2 × 12 + 1 gives colour 1. A thirteenth part is thus drawn in the first part's colour.
        QCOMPARE(FinanceDashboardRules::compositionColor(12),
                 FinanceDashboardRules::compositionColor(0));
        QCOMPARE(FinanceDashboardRules::compositionColor(25),
                 FinanceDashboardRules::compositionColor(1));
    }

    void tiles_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<FinanceDashboardData>("data");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("rowsEmpty");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("negative");

        FinanceDashboardData full;
        full.historyStart = shanghaiAt(2024, 1, 1);
        // By position: income, expense, receivable, payable, and whether the amounts may be shown.
        // The period has values in the first two and the open balances in the next two, so a tile
        // reading from the wrong totals would show ¥0.
        full.totals = {123456, 200000, 0, 0, true};
        full.pendingTotals = {0, 0, 5000, 70000, true};
        FinanceDashboardData partial = full;
        // Withholds the period's amounts alone; the open balances keep their own flag, which the
        // receivable row below depends on.
        partial.totals.amountsVisible = false;
        FinanceDashboardData noHistory = full;
        noHistory.historyStart.reset();
        noHistory.pendingTotals = {};
        FinanceDashboardData positive = full;
        positive.totals.expense = 23456;
        FinanceDashboardData extreme = full;
        // The smallest 64-bit income less an expense of 100 cannot be represented, so the profit
        // has to stay at the lower bound.
        extreme.totals = {std::numeric_limits<qint64>::min(), 100, 0, 0, true};

        const int income = int(FinanceTile::Income);
        const int profit = int(FinanceTile::Profit);
        const int payable = int(FinanceTile::Payable);
        const int receivable = int(FinanceTile::Receivable);
        // The dash needs both: a load in progress and no rows yet. The reload row further down has
        // rows and keeps its amount on screen while loading.
        QTest::newRow("first load") << income << full << true << true << true << "—" << false;
        // The dash comes before the check of the right, so nothing is said about permissions until
        // the first load is done.
        QTest::newRow("first load without the right")
            << payable << full << true << true << false << "—" << false;
        QTest::newRow("reload keeps the amount")
            << income << full << true << false << true << "¥1,234.56" << false;
        QTest::newRow("income") << income << full << false << false << true << "¥1,234.56" << false;
        // 123456 - 200000 = -76544 cents. The sign stands after the currency mark, and the face
        // also reports a negative profit.
        QTest::newRow("negative profit")
            << profit << full << false << false << true << "¥-765.44" << true;
        // 123456 - 23456 = 100000 cents; whole yuan are written without decimals.
        QTest::newRow("positive profit")
            << profit << positive << false << false << true << "¥1,000" << false;
        QTest::newRow("profit saturates")
            << profit << extreme << false << false << true
            << FinanceMoney::yuanText(std::numeric_limits<qint64>::min()) << true;
        QTest::newRow("payable") << payable << full << false << false << true << "¥700" << false;
        // A missing right wins over an amount that is present, for period tiles and open balances
        // alike.
        QTest::newRow("no right on a period tile")
            << income << full << false << false << false << "无权限" << false;
        QTest::newRow("no right on an open balance")
            << receivable << full << false << false << false << "无权限" << false;
        // The member has the right, but some record in the period hides its amount, so the sum
        // would mislead and is called incomplete. That is a different text from the one for a
        // missing right.
        QTest::newRow("withheld record in the period")
            << profit << partial << false << false << true << "金额不完整" << false;
        QTest::newRow("open balances follow their own visibility")
            << receivable << partial << false << false << true << "¥50" << false;
        QTest::newRow("no history: period tile incomplete")
            << income << noHistory << false << true << true << "金额不完整" << false;
        // Unlike the period tile in the row above, an open balance does not need a history: with
        // no rows at all nothing is owed, and that is a true zero.
        QTest::newRow("no history: open balance of an empty ledger is zero")
            << payable << noHistory << false << true << true << "¥0" << false;
    }
    void tiles()
    {
        QFETCH(int, tile);
        QFETCH(FinanceDashboardData, data);
        QFETCH(bool, loading);
        QFETCH(bool, rowsEmpty);
        QFETCH(bool, right);
        QFETCH(QString, text);
        QFETCH(bool, negative);
        const FinanceTileFace face
            = FinanceDashboardRules::tile(FinanceTile(tile), data, loading, rowsEmpty, right);
        QCOMPARE(face.valueText(), text);
        QCOMPARE(face.isNegativeProfit(), negative);
    }

    void tileJumps_data()
    {
        // The row names double as data here: the test compares them with the title key, so
        // renaming a row changes what is expected.
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("passesRange");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("总收入") << int(FinanceTile::Income) << "已收" << true << "总收入";
        QTest::newRow("总支出") << int(FinanceTile::Expense) << "支出" << true << "总支出";
        // Profit has no single status in the ledger, so its jump passes the range with an empty
        // status.
        QTest::newRow("总利润") << int(FinanceTile::Profit) << "" << true
                                << "收入减支出，分摊费用计入对应月份";
        QTest::newRow("待收") << int(FinanceTile::Receivable) << "待收" << false
                              << "全部未结余额，不受日期筛选影响";
        QTest::newRow("待付") << int(FinanceTile::Payable) << "待付" << false
                              << "全部未结余额，不受日期筛选影响";
    }
    void tileJumps()
    {
        QFETCH(int, tile);
        QFETCH(QString, status);
        QFETCH(bool, passesRange);
        QFETCH(QString, tooltip);
        // Called with empty data and without the right, which shows that title, status, range flag
        // and tooltip depend on the tile alone.
        const FinanceTileFace face
            = FinanceDashboardRules::tile(FinanceTile(tile), {}, false, false, false);
        QCOMPARE(face.titleKey, QString::fromUtf8(QTest::currentDataTag()));
        QCOMPARE(face.status, status);
        QCOMPARE(face.passesRange, passesRange);
        QCOMPARE(face.tooltipKey, tooltip);
    }

    void topValues_data()
    {
        QTest::addColumn<Months>("months");
        QTest::addColumn<FinanceChartSwitches>("switches");
        QTest::addColumn<double>("profitTop");
        QTest::addColumn<double>("profitBottom");
        QTest::addColumn<double>("trendTop");
        QTest::addColumn<double>("trendBottom");
        // The default switches show both bar series and the income line, but not the expense line,
        // as the figures in the second row bear out.
        const FinanceChartSwitches defaults;
        // The tops start from a floor of 1 yuan and leave headroom of 28 percent for bars and 30
        // percent for lines, so an empty chart still has a scale above zero.
        QTest::newRow("no months") << Months {} << defaults << 1.28 << 0.0 << 1.3 << 0.0;
        // The bars are stacked, so the second month decides the top: 200 + 2000 = 2200 yuan. The
        // trend takes the larger single income, 1000, as the expense line is off.
        QTest::newRow("stack of income and expense")
            << Months {month(1, 100000, 50000), month(2, 20000, 200000)} << defaults << 2200 * 1.28
            << 0.0 << 1000 * 1.3 << 0.0;
        // Hidden series must not stretch the scale: the bars fall to the income of 1000, and the
        // trend rises to the expense of 2000.
        QTest::newRow("expense bars and line hidden, expense line on")
            << Months {month(1, 100000, 50000), month(2, 20000, 200000)}
            << switches(true, false, true, true) << 1000 * 1.28 << 0.0 << 2000 * 1.3 << 0.0;
        QTest::newRow("all series off")
            << Months {month(1, 100000, 50000)} << switches(false, false, false, false) << 1.28
            << 0.0 << 1.3 << 0.0;
        QTest::newRow("below one yuan keeps the floor of 1")
            << Months {month(1, 50, 20)} << defaults << 1.28 << 0.0 << 1.3 << 0.0;
        // The stack starts with income at -500 and the expense of 100 leads back up to -400, so
        // the lowest point is -500 and not the sum. The top comes from the second month's 300.
        QTest::newRow("a negative month reaches below zero")
            << Months {month(1, -50000, 10000), month(2, 30000, 0)}
            << switches(true, true, true, true) << 300 * 1.28 << -500 * 1.28 << 300 * 1.3
            << -500 * 1.3;
        // Here the expense of -300 leads from 100 down to -200, which gives the bottom. The
        // stack's sum is below zero, so the top rests on the floor of 1. The lines are not stacked
        // and reach 100 and -300 by themselves.
        QTest::newRow("negative expense on income")
            << Months {month(1, 10000, -30000)} << switches(true, true, true, true) << 1.28
            << -200 * 1.28 << 100 * 1.3 << -300 * 1.3;
    }
    void topValues()
    {
        QFETCH(Months, months);
        QFETCH(FinanceChartSwitches, switches);
        QFETCH(double, profitTop);
        QFETCH(double, profitBottom);
        QFETCH(double, trendTop);
        QFETCH(double, trendBottom);
        // QCOMPARE allows doubles a tiny relative difference, so the order of multiplying and
        // dividing does not matter. An expected zero has no such margin and must be met exactly.
        QCOMPARE(FinanceDashboardRules::profitTop(months, switches), profitTop);
        QCOMPARE(FinanceDashboardRules::profitBottom(months, switches), profitBottom);
        QCOMPARE(FinanceDashboardRules::trendTop(months, switches), trendTop);
        QCOMPARE(FinanceDashboardRules::trendBottom(months, switches), trendBottom);
    }

    void stacksAndPeaks()
    {
        const FinanceMonthPoint point = month(3, 30000, 12000);
        QCOMPARE(FinanceDashboardRules::profitStackCents(point, {}), 42000);
        // With the income bars off the stack is the expense alone, 12000 in place of 42000.
        QCOMPARE(FinanceDashboardRules::profitStackCents(point, switches(false, true, true, true)),
                 12000);
        // The default switches hide the expense line, so income is the peak here; in the next
        // check income is hidden and the expense takes over.
        QCOMPARE(FinanceDashboardRules::trendPeakCents(point, {}), 30000);
        QCOMPARE(FinanceDashboardRules::trendPeakCents(point, switches(true, true, false, true)),
                 12000);
        const qint64 big = std::numeric_limits<qint64>::max();
        QCOMPARE(FinanceDashboardRules::profitStackCents(month(1, big, big), {}), big);
        // One below the smallest value and, further down, one above the largest: both differences
        // must stay at the bound, since wrapping would turn a loss into a profit or the reverse.
        QCOMPARE(FinanceDashboardRules::profitCents(std::numeric_limits<qint64>::min(), 1),
                 std::numeric_limits<qint64>::min());
        QCOMPARE(FinanceDashboardRules::profitCents(big, -1), big);
        QCOMPARE(FinanceDashboardRules::profitCents(1000, 980), 20);
    }

    void trendLabelSpacing_data()
    {
        QTest::addColumn<FinanceMonthPoint>("point");
        QTest::addColumn<qint64>("peak");
        QTest::addColumn<FinanceChartSwitches>("switches");
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("expense");
        const FinanceChartSwitches both = switches(true, true, true, true);
        // Labels count as close when the two values differ by less than 12 percent of the peak:
        // 1,200 yuan for a peak of 10,000. Here the gap is 20, so the label of the larger value
        // moves from 4 to 20 and the two texts do not overlap.
        QTest::newRow("1,000 and 980 under a 10,000 peak")
            << month(1, 100000, 98000) << qint64(1000000) << both << 20.0 << 4.0;
        // With one line drawn there is no second label to collide with, so both spacings stay at
        // 4, however close the figures are.
        QTest::newRow("the same with the expense line off")
            << month(1, 100000, 98000) << qint64(1000000) << FinanceChartSwitches {} << 4.0 << 4.0;
        QTest::newRow("expense larger moves its label")
            << month(1, 98000, 100000) << qint64(1000000) << both << 4.0 << 20.0;
        // Neither value is larger, so the tie goes to income; moving both labels alike would leave
        // them on top of each other.
        QTest::newRow("equal figures move the income label")
            << month(1, 5000, 5000) << qint64(5000) << both << 20.0 << 4.0;
        // The gap of 1,200 yuan equals the threshold, and the comparison is strict.
        QTest::newRow("exactly at the threshold is not close")
            << month(1, 120000, 0) << qint64(1000000) << both << 4.0 << 4.0;
        // The peak is raised to at least 1 yuan, which makes the threshold 0.12. The gap of 0.10
        // is below it; measured against the real peak of 0.50 the limit would be 0.06 and the
        // labels would not count as close. The next row's gap of 0.20 is clear of it.
        QTest::newRow("peak below one yuan: threshold 0.12")
            << month(1, 50, 40) << qint64(50) << both << 20.0 << 4.0;
        QTest::newRow("peak below one yuan, far apart")
            << month(1, 50, 30) << qint64(50) << both << 4.0 << 4.0;
    }
    void trendLabelSpacing()
    {
        QFETCH(FinanceMonthPoint, point);
        QFETCH(qint64, peak);
        QFETCH(FinanceChartSwitches, switches);
        QFETCH(double, income);
        QFETCH(double, expense);
        // The pair comes back with income first; swapping the names would still compile, as both
        // are doubles.
        const auto [incomeSpacing, expenseSpacing]
            = FinanceDashboardRules::trendLabelSpacing(point, peak, switches);
        QCOMPARE(incomeSpacing, income);
        QCOMPARE(expenseSpacing, expense);
    }

    void barLabelsAndWidths()
    {
        QCOMPARE(FinanceDashboardRules::barLabelText(0), QString());
        // Zero and negative amounts get no label at all, whereas a single cent still gets one.
        QCOMPARE(FinanceDashboardRules::barLabelText(-500), QString());
        QCOMPARE(FinanceDashboardRules::barLabelText(1), QStringLiteral("¥0.01"));
        QCOMPARE(FinanceDashboardRules::barLabelText(1234500), QStringLiteral("¥12,345"));

        // A month needs at least 96 pixels: 13 × 96 = 1248 is wider than the 700 available, so the
        // chart grows past its area. Seven months need 672 and fill the 700 instead.
        QCOMPARE(FinanceDashboardRules::chartWidth(700, 13), 1248);
        QCOMPARE(FinanceDashboardRules::chartWidth(700, 7), 700);
        QCOMPARE(FinanceDashboardRules::chartWidth(700, 0), 700);
        // Before the layout has given any width, one month still gets its 96 pixels.
        QCOMPARE(FinanceDashboardRules::chartWidth(0, 1), 96);
    }
};

// QColor is a plain value type that works without a GUI application, so the colour checks run
// under a QCoreApplication too.
QTEST_GUILESS_MAIN(tst_FinanceDashboardRules)
#include "tst_FinanceDashboardRules.moc"
