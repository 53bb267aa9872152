/*
 * Tests the finance ledger's list: which records it shows, in what order, and how its filters,
 * selection and panels react to each other. A small sample ledger is loaded into a
 * FinanceLedgerModel through LedgerFixture, the setters are called, and the ids of the visible
 * rows are compared. The main table test checks each result twice: against a hand-written id list,
 * and against recomputed(), which runs the FinanceLedgerRules functions from scratch on the same
 * rows. The other tests cover filter options, reloads, bulk selection, popovers and the limits put
 * on a date span. Time is pinned to ledgerNow and the locale to Chinese, so expected texts and
 * dates stay the same from run to run.
 */
#include "DateTexts.h"
#include "FinanceLedgerChain.h"
#include "FinanceLedgerModel.h"
#include "FinanceLedgerRules.h"
#include "FinanceMonthKey.h"
#include "FinanceSamples.h"
#include "FixedClock.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"

#include <QtTest>

#include <algorithm>

namespace {

// Stands in for the current time throughout, 15:00 on 10 March 2025 in Shanghai. Spans that reach
// past this day are cut to it, so moving it changes the expected dates in periodMovesTheDaySpan.
const QDateTime ledgerNow = shanghaiAt(2025, 3, 10, 15);

AccountProject project(const QString &id, const QString &name, const QString &customer)
{
    AccountProject value;
    value.id = id;
    value.name = name;
    value.customer = customer;
    return value;
}

QList<AccountProject> sampleProjects()
{
    // p1 and p3 share a title but not a customer, so the title alone does not settle whose project
    // it is. The customer search expects r9, linked to p1, under 星河传媒. The customer of p2 is only
    // spaces.
    return {project("p1", "星河 Vlog", "星河传媒"), project("p2", "美食探店", "  "),
            project("p3", "星河 Vlog", "另一客户")};
}

// A ledger of the kinds the filters tell apart: both directions, open and settled, undated,
// derived, allocated, withheld, with and without projects, on equal dates.
QList<AppReceiptRecord> sampleRows()
{
    QList<AppReceiptRecord> rows;
    // Amounts are in hundredths: 123450 is found by searching for 1234.5 or ¥1,234.50.
    AppReceiptRecord a = financeRecord("r9", 123450, shanghaiAt(2025, 3, 5, 9));
    a.projectId = "p1";
    a.project = "星河 Vlog";
    a.note = "房租";
    a.category = "办公";
    rows << a;
    // Carries the same instant as r9, so only the id can decide between the two in the ledger
    // order.
    AppReceiptRecord b = financeRecord("r10", 500, shanghaiAt(2025, 3, 5, 9), "income", false);
    b.note = "定金";
    rows << b;
    AppReceiptRecord c = financeRecord("r2", 999, shanghaiAt(2025, 2, 1), "expense");
    c.category = "场地费";
    c.projectId = "p2";
    c.counterparty = "ACME Studio";
    rows << c;
    AppReceiptRecord d = financeRecord("r3", 700, shanghaiAt(2025, 1, 20), "expense", false);
    // A project text shaped like a record id, with no projectId beside it. The option list shows
    // it as 无 but still keys it by the raw text.
    d.project = "recABCDEFGH1";
    d.category = "办公";
    rows << d;
    // Without a date this row sorts last and falls out of any day span, yet it stays listed while
    // no period is set.
    rows << financeRecord("r4", 300, std::nullopt, "income", false);
    // Dated before the history start of 1 June 2024, which is r8's date. The pane still lists it;
    // the sidebar leaves it out unless the open status is picked.
    AppReceiptRecord derived = financeRecord("r5", 400, shanghaiAt(2024, 1, 1), "income", false);
    derived.derived = true;
    derived.projectId = "p1";
    rows << derived;
    // Paid on 2 January but spread over January to March. A March period therefore lists it in the
    // allocated view and not in the cash view.
    AppReceiptRecord allocated = allocatedRecord("r6", 90000, "2025-01", "2025-03");
    allocated.occurredOn = shanghaiAt(2025, 1, 2);
    allocated.taskTitle = "拍摄 第三期";
    rows << allocated;
    AppReceiptRecord hidden = financeRecord("r7", 800, shanghaiAt(2025, 3, 1), "income");
    // With the amount withheld, the row is found by the word 无权限.
    hidden.amountVisible = false;
    hidden.project = "外部项目";
    rows << hidden;
    AppReceiptRecord old = financeRecord("r8", 200, shanghaiAt(2024, 6, 1), "expense");
    old.paymentMethod = "微信";
    rows << old;
    return rows;
}

// The context carries what the rows themselves lack: projects for titles and customers, the
// locale, the viewer's right to amounts, and today as a Shanghai date, here 10 March 2025.
FinanceLedgerChain::Context sampleContext(bool amountRight = true)
{
    return {sampleProjects(), QLocale(QLocale::Chinese, QLocale::China), amountRight,
            ShanghaiCalendar::localDate(ledgerNow)};
}

QStringList idsOf(const QList<AppReceiptRecord> &rows)
{
    QStringList ids;
    for (const AppReceiptRecord &row : rows)
        ids << row.id;
    return ids;
}

// The Part's chain, step by step, with nothing kept between reads.
QStringList recomputed(const QList<AppReceiptRecord> &rows, const FinanceLedgerFilters &filters,
                       const FinanceReportSelection &period)
{
    // The allocated view depends on more than the basis: an open status or the pane turns it back
    // into the cash view, so the rules are asked and filters.basis is not read directly.
    const bool allocated = FinanceLedgerRules::isAllocatedView(filters);
    // Stays empty in the cash view. In the allocated view it holds the amounts reported per record
    // for the period, cut to the history start and to ledgerNow, and the row test below reads it.
    QHash<QString, qint64> reported;
    if (allocated) {
        reported = FinanceDashboardData::build(
                       rows, period.clampedInterval(filters.historyStart, ledgerNow), std::nullopt,
                       ledgerNow, FinanceBasis::Allocated)
                       .reportedAmounts;
    }
    QList<AppReceiptRecord> kept;
    for (const AppReceiptRecord &row : rows) {
        if (FinanceLedgerRules::passesRowTest(row, filters, allocated, reported))
            kept << row;
    }
    // Sorting before the later filters is enough, since they only leave rows out and never move
    // them.
    std::stable_sort(kept.begin(), kept.end(), FinanceLedgerRules::ledgerOrder);
    const FinanceLedgerChain::Context context = sampleContext();
    // The query is normalized once, outside the loop. "  待收 " loses its spaces, and both "ACME"
    // and "acme studio" find "ACME Studio". An empty result switches the search off.
    const QString query = FinanceLedgerRules::searchQuery(filters.query);
    QStringList ids;
    for (const AppReceiptRecord &row : std::as_const(kept)) {
        if (!FinanceLedgerRules::keepsStatus(row, filters.status, allocated))
            continue;
        const QString title
            = FinanceLedgerRules::projectTitle(row, context.projects, context.locale);
        // The search text is built from what the reader sees: customer, title, short date and
        // amount. The fixed clock keeps the date text independent of the day the test runs, and
        // the amount counts as visible only if both the row and the context allow it.
        const QString text = FinanceLedgerRules::searchText(
            row, FinanceLedgerRules::customerName(row, title, context.projects), title,
            row.occurredOn
                ? DateTexts::shortDateText(*row.occurredOn, context.locale, FixedClock(ledgerNow))
                : QString(),
            row.amountVisible && context.amountRight);
        if (!query.isEmpty() && !text.contains(query))
            continue;
        // Projects are compared by key, such as "id:p1" or "unassigned", not by title, so two
        // projects with one name stay apart.
        if (!filters.project.isEmpty() && row.projectKey() != filters.project)
            continue;
        ids << row.id;
    }
    return ids;
}

// Owns a model loaded the way the tests need it. Pass standalone as true for the sidebar, which is
// held to the history start, and false for the pane.
struct LedgerFixture
{
    FinanceLedgerModel ledger;
    explicit LedgerFixture(bool standalone = true, QList<AppReceiptRecord> rows = sampleRows())
        : ledger(standalone)
    {
        // The history start is worked out from the same rows that are loaded last, so a test with
        // its own rows also gets its own start. Rows without dates give the sidebar nothing to
        // start from.
        ledger.setHistory(financeHistoryStart(rows, std::nullopt), ledgerNow);
        ledger.reset();
        ledger.setContext(sampleContext());
        ledger.setRows(rows);
    }
    QStringList shown() const { return idsOf(ledger.visibleRows()); }
};

} // namespace

// The macro specializes a Qt template, so it has to stand outside the unnamed namespace. The
// period column of the table below carries a FinanceReportSelection as a metatype.
Q_DECLARE_METATYPE(FinanceLedgerFilters)
Q_DECLARE_METATYPE(FinanceReportSelection)

class tst_FinanceLedgerChain : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test function, so code that falls back on the default
    // locale reads Chinese on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void ledgerOrder()
    {
        LedgerFixture fixture(false);
        // Newest first; on equal dates the greater id in code-point order ("r9" > "r10");
        // undated last.
        QCOMPARE(fixture.shown(),
                 (QStringList {"r9", "r10", "r7", "r2", "r3", "r6", "r8", "r5", "r4"}));
    }

    void listedEqualsTheRecomputedChain_data()
    {
        QTest::addColumn<bool>("standalone");
        QTest::addColumn<int>("basis");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("project");
        QTest::addColumn<FinanceReportSelection>("period");
        QTest::addColumn<QStringList>("expected");
        // The basis travels through the table as an int and is cast back to FinanceBasis in the
        // test.
        const int cash = int(FinanceBasis::Cash);
        const int allocated = int(FinanceBasis::Allocated);
        // Left at its defaults, the selection sets no span, so undated records stay in the list.
        const FinanceReportSelection all;
        // Runs to 31 March although the clock stands at the 10th. The model cuts the end to today,
        // which loses none of the March rows, dated the 1st and the 5th.
        FinanceReportSelection march;
        march.unit = FinanceReportUnit::Day;
        march.year = 2025;
        march.month = 3;
        march.day = 1;
        march.endYear = 2025;
        march.endMonth = 3;
        march.endDay = 31;
        // The copy brings the end fields of march along. They must be reset, or the span would run
        // from the 5th to the end of the month.
        FinanceReportSelection fifth = march;
        fifth.day = 5;
        fifth.endYear.reset();
        fifth.endMonth.reset();
        fifth.endDay.reset();
        QTest::newRow("pane lists everything")
            << false << cash << ""
            << "全部类型"
            << ""
            << "" << all << QStringList {"r9", "r10", "r7", "r2", "r3", "r6", "r8", "r5", "r4"};
        QTest::newRow("sidebar drops derived before the history")
            << true << cash << ""
            << "全部类型"
            << ""
            << "" << all << QStringList {"r9", "r10", "r7", "r2", "r3", "r6", "r8", "r4"};
        QTest::newRow("a span hides the undated") << true << cash << ""
                                                  << "全部类型"
                                                  << ""
                                                  << "" << march << QStringList {"r9", "r10", "r7"};
        QTest::newRow("a span without an end is its day")
            << true << cash << ""
            << "全部类型"
            << ""
            << "" << fifth << QStringList {"r9", "r10"};
        QTest::newRow("received income") << true << cash << "已收"
                                         << "全部类型"
                                         << ""
                                         << "" << all << QStringList {"r9", "r7"};
        // r5 comes back here although it lies before the history start: picking the open status
        // lifts that limit in the sidebar.
        QTest::newRow("open income") << true << cash << "待收"
                                     << "全部类型"
                                     << ""
                                     << "" << all << QStringList {"r10", "r5", "r4"};
        QTest::newRow("paid expense") << true << cash << "支出"
                                      << "全部类型"
                                      << ""
                                      << "" << all << QStringList {"r2", "r6", "r8"};
        QTest::newRow("category") << true << cash << ""
                                  << "办公"
                                  << ""
                                  << "" << all << QStringList {"r9", "r3"};
        QTest::newRow("category nobody has") << true << cash << ""
                                             << "差旅"
                                             << ""
                                             << "" << all << QStringList {};
        // r6 appears for its March share although it was paid in January, while r10, dated in
        // March but still open, is left out. The order still follows the payment date, so r6 comes
        // last.
        QTest::newRow("allocated period shares") << true << allocated << ""
                                                 << "全部类型"
                                                 << ""
                                                 << "" << march << QStringList {"r9", "r7", "r6"};
        QTest::newRow("allocated income") << true << allocated << "已收"
                                          << "全部类型"
                                          << ""
                                          << "" << march << QStringList {"r9", "r7"};
        // An open record has no place in the allocated view, so this status lists by date again:
        // r10 falls in March, while r5 and the undated r4 do not.
        QTest::newRow("open status leaves the allocated view")
            << true << allocated << "待收"
            << "全部类型"
            << ""
            << "" << march << QStringList {"r10"};
        // r10 is the telling row: it is open, so it could not be listed if the pane honoured the
        // allocated basis.
        QTest::newRow("allocated view on the pane is the cash view")
            << false << allocated << ""
            << "全部类型"
            << ""
            << "" << fifth << QStringList {"r9", "r10"};
        // Searching for the word is not the same as picking the status: no status is set, so the
        // history limit still holds and r5 stays out.
        QTest::newRow("search trims and finds a status word")
            << true << cash << ""
            << "全部类型"
            << "  待收 "
            << "" << all << QStringList {"r10", "r4"};
        QTest::newRow("search ignores case") << true << cash << ""
                                             << "全部类型"
                                             << "ACME"
                                             << "" << all << QStringList {"r2"};
        QTest::newRow("search lower case finds capitals") << true << cash << ""
                                                          << "全部类型"
                                                          << "acme studio"
                                                          << "" << all << QStringList {"r2"};
        QTest::newRow("withheld amounts") << true << cash << ""
                                          << "全部类型"
                                          << "无权限"
                                          << "" << all << QStringList {"r7"};
        QTest::newRow("plain amount") << true << cash << ""
                                      << "全部类型"
                                      << "1234.5"
                                      << "" << all << QStringList {"r9"};
        QTest::newRow("grouped amount") << true << cash << ""
                                        << "全部类型"
                                        << "¥1,234.50"
                                        << "" << all << QStringList {"r9"};
        QTest::newRow("customer") << true << cash << ""
                                  << "全部类型"
                                  << "星河传媒"
                                  << "" << all << QStringList {"r9"};
        QTest::newRow("short date") << true << cash << ""
                                    << "全部类型"
                                    << "3月5日"
                                    << "" << all << QStringList {"r9", "r10"};
        QTest::newRow("dotted date") << true << cash << ""
                                     << "全部类型"
                                     << "2025.02.01"
                                     << "" << all << QStringList {"r2"};
        QTest::newRow("task title") << true << cash << ""
                                    << "全部类型"
                                    << "第三期"
                                    << "" << all << QStringList {"r6"};
        QTest::newRow("payment method") << true << cash << ""
                                        << "全部类型"
                                        << "微信"
                                        << "" << all << QStringList {"r8"};
        // 房租 is the note of r9 and 办公 its category. Both words belong to one row, but the search
        // text keeps them apart.
        QTest::newRow("a query does not run across parts") << true << cash << ""
                                                           << "全部类型"
                                                           << "房租办公"
                                                           << "" << all << QStringList {};
        // 公共收支 is the title given to records without a project. r3 is missing because it does
        // carry a project text.
        QTest::newRow("public records") << true << cash << ""
                                        << "全部类型"
                                        << "公共收支"
                                        << "" << all << QStringList {"r10", "r6", "r8", "r4"};
        // r5 belongs to p1 as well but lies before the history start.
        QTest::newRow("project") << true << cash << ""
                                 << "全部类型"
                                 << ""
                                 << "id:p1" << all << QStringList {"r9"};
        // r5 passes the status but has the key of p1, which leaves the two open records without a
        // project.
        QTest::newRow("unassigned") << true << cash << "待收"
                                    << "全部类型"
                                    << ""
                                    << "unassigned" << all << QStringList {"r10", "r4"};
    }
    void listedEqualsTheRecomputedChain()
    {
        QFETCH(bool, standalone);
        QFETCH(int, basis);
        QFETCH(QString, status);
        QFETCH(QString, category);
        QFETCH(QString, query);
        QFETCH(QString, project);
        QFETCH(FinanceReportSelection, period);
        QFETCH(QStringList, expected);
        // The filters are set after the rows are loaded, so the model has to carry each change
        // through to its list.
        LedgerFixture fixture(standalone);
        FinanceLedgerModel &ledger = fixture.ledger;
        ledger.setBasis(FinanceBasis(basis));
        ledger.setPeriod(period);
        ledger.setStatus(status);
        ledger.setCategory(category);
        ledger.setQuery(query);
        ledger.setProject(project);
        QCOMPARE(fixture.shown(), expected);
        // Catches a model that drifts from the rules, whereas the comparison above catches a
        // change in the rules themselves, since recomputed() calls the same functions.
        QCOMPARE(fixture.shown(), recomputed(sampleRows(), ledger.filters(), period));
    }

    // With no dated record there is no history start. The sidebar then lists nothing until the
    // open status is picked, which shows a. The pane lists both, b first because undated rows also
    // fall back on the greater id.
    void withoutHistoryTheSidebarListsOnlyOpenRecords()
    {
        QList<AppReceiptRecord> rows {financeRecord("a", 100, std::nullopt, "income", false),
                                      financeRecord("b", 100, std::nullopt, "expense", true)};
        LedgerFixture sidebar(true, rows);
        QVERIFY(sidebar.shown().isEmpty());
        sidebar.ledger.setStatus("待收");
        QCOMPARE(sidebar.shown(), QStringList {"a"});
        LedgerFixture pane(false, rows);
        QCOMPARE(pane.shown(), (QStringList {"b", "a"}));
    }

    void projectOptions()
    {
        LedgerFixture fixture(false);
        QList<FinanceProjectOption> options = fixture.ledger.projectFilterOptions();
        QStringList keys;
        for (const FinanceProjectOption &option : options)
            keys << option.key + "=" + option.name;
        // "公共收支" and "无" sort by the collator; equal titles by key; the record-id project
        // name reads "无".
        const QString none = Localizer::text("无", QLocale(QLocale::Chinese, QLocale::China));
        QVERIFY(keys.contains("name:recABCDEFGH1=" + none));
        QVERIFY(keys.contains("unassigned=公共收支"));
        // The nine rows fold into five keys: p1 for r9 and r5, p2 for r2, one name each for r3 and
        // r7, and unassigned for r10, r4, r6 and r8.
        QCOMPARE(options.size(), 5);

        // Equal titles: "id:" keys before "name:" keys before "unassigned".
        AppReceiptRecord one = financeRecord("x1", 1, ledgerNow);
        one.project = "同名";
        AppReceiptRecord two = financeRecord("x2", 1, ledgerNow);
        two.projectId = "p9";
        two.project = "同名";
        AppReceiptRecord three = financeRecord("x3", 1, ledgerNow);
        three.projectId = "p8";
        three.project = "旧名";
        // Shares p8 with x3, so the four rows give three options. Neither p8 nor p9 is a known
        // project, so the title comes from the records. x4 follows x3 in the rows passed in,
        // though ledger order would put it first.
        AppReceiptRecord four = financeRecord("x4", 1, ledgerNow);
        four.projectId = "p8";
        four.project = "新名";
        LedgerFixture equal(false, {one, two, three, four});
        options = equal.ledger.projectFilterOptions();
        keys.clear();
        for (const FinanceProjectOption &option : options)
            keys << option.key + "=" + option.name;
        QCOMPARE(keys.size(), 3);
        // The later record's title stands.
        QVERIFY(keys.contains("id:p8=新名"));
        QVERIFY(keys.indexOf("id:p9=同名") + 1 == keys.indexOf("name:同名=同名"));
    }

    // 办公 is carried by r9 and r3 but offered once, and rows without a category add no entry. The
    // entry for all kinds comes first.
    void categoryOptions()
    {
        LedgerFixture fixture(false);
        QCOMPARE(fixture.ledger.categoryFilterOptions(),
                 (QStringList {"全部类型", "办公", "场地费"}));
    }

    void reloadDropsAProjectNobodyCarriesButKeepsTheCategory()
    {
        LedgerFixture fixture(false);
        fixture.ledger.setProject("id:p2");
        fixture.ledger.setCategory("场地费");
        QCOMPARE(fixture.shown(), QStringList {"r2"});
        QList<AppReceiptRecord> rows = sampleRows();
        // r2 is the only row with p2 and the only one with 场地费, so removing it takes away the last
        // carrier of both filters at once.
        rows.removeIf([](const AppReceiptRecord &row) { return row.id == "r2"; });
        fixture.ledger.setRows(rows);
        QVERIFY(fixture.ledger.filters().project.isEmpty());
        QCOMPARE(fixture.ledger.filters().category, QStringLiteral("场地费"));
        // The kept category matches no remaining row, so the list is empty even though the project
        // filter is gone.
        QVERIFY(fixture.shown().isEmpty());
        QVERIFY(!fixture.ledger.categoryFilterOptions().contains("场地费"));
    }

    void filterChangesEndSelection_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("query") << 0;
        QTest::newRow("status") << 1;
        QTest::newRow("category") << 2;
        QTest::newRow("project") << 3;
        QTest::newRow("period") << 4;
    }
    void filterChangesEndSelection()
    {
        QFETCH(int, change);
        LedgerFixture fixture(false);
        FinanceLedgerModel &ledger = fixture.ledger;
        ledger.setSelecting(true);
        ledger.toggleSelection(sampleRows().at(0));
        // A pending delete refers to the ids selected at that moment, so it must end together with
        // the selection.
        ledger.setPendingBatchDelete(true);
        QCOMPARE(ledger.visibleSelectedIds(), QStringList {"r9"});
        FinanceReportSelection year;
        year.unit = FinanceReportUnit::Year;
        year.year = 2025;
        // r9 matches every one of these new filters: its note holds 房, it is received income, in
        // 办公, in p1 and dated 2025. The selection therefore ends because of the change itself, not
        // because the selected row left the list.
        switch (change) {
        case 0:
            ledger.setQuery("房");
            break;
        case 1:
            ledger.setStatus("已收");
            break;
        case 2:
            ledger.setCategory("办公");
            break;
        case 3:
            ledger.setProject("id:p1");
            break;
        default:
            ledger.setPeriod(year);
            break;
        }
        QVERIFY(!ledger.isSelecting());
        QVERIFY(ledger.visibleSelectedIds().isEmpty());
        QVERIFY(!ledger.pendingBatchDelete());
    }

    void selectAllSkipsDerivedAndHiddenRecords()
    {
        QList<AppReceiptRecord> rows = sampleRows().mid(0, 3);
        rows << sampleRows().at(5); // derived
        LedgerFixture fixture(false, rows);
        FinanceLedgerModel &ledger = fixture.ledger;
        ledger.setSelecting(true);
        ledger.toggleSelection(rows.at(0));
        ledger.toggleSelection(rows.at(1));
        // Toggling the derived row has no effect: the pane lists it, but it cannot be selected.
        ledger.toggleSelection(rows.at(3));
        QCOMPARE(ledger.visibleSelectedIds(), (QStringList {"r9", "r10"}));
        QVERIFY(!ledger.allSelectableSelected());
        // The first call completes a partial selection by adding r2; the second, with everything
        // selected, clears it.
        ledger.toggleSelectAll();
        QCOMPARE(ledger.visibleSelectedIds(), (QStringList {"r9", "r10", "r2"}));
        QVERIFY(ledger.allSelectableSelected());
        ledger.toggleSelectAll();
        QVERIFY(ledger.visibleSelectedIds().isEmpty());
        LedgerFixture derivedOnly(false, {rows.at(3)});
        derivedOnly.ledger.setSelecting(true);
        QVERIFY(!derivedOnly.ledger.hasSelectable());
        // With nothing to select the answer is false, not true by default for an empty set.
        QVERIFY(!derivedOnly.ledger.allSelectableSelected());
    }

    void panelsOpenOneAtATime()
    {
        LedgerFixture fixture(false);
        FinanceLedgerModel &ledger = fixture.ledger;
        ledger.toggleFilters();
        QVERIFY(ledger.filtersOpen());
        ledger.toggleSearch();
        QVERIFY(ledger.searchOpen() && !ledger.filtersOpen());
        ledger.toggleSearch();
        QVERIFY(!ledger.searchOpen());
        ledger.toggleCalendar();
        // Entering selection mode leaves an open calendar alone; closePopovers() is what shuts it.
        ledger.setSelecting(true);
        QVERIFY(ledger.calendarOpen());
        ledger.closePopovers();
        QVERIFY(!ledger.calendarOpen());
    }

    void clearingFiltersKeepsSearchPeriodAndBasis()
    {
        LedgerFixture fixture(true);
        FinanceLedgerModel &ledger = fixture.ledger;
        FinanceReportSelection year;
        year.unit = FinanceReportUnit::Year;
        year.year = 2025;
        ledger.setPeriod(year);
        ledger.setBasis(FinanceBasis::Allocated);
        ledger.setQuery("房");
        // The option's label differs from the stored value: 收入 is picked, 已收 is kept in the
        // filters, and statusDisplay() turns it back.
        ledger.pickStatusOption("收入");
        QCOMPARE(ledger.filters().status, QStringLiteral("已收"));
        QCOMPARE(FinanceLedgerRules::statusDisplay(ledger.filters().status),
                 QStringLiteral("收入"));
        ledger.setCategory("办公");
        QVERIFY(ledger.filtersActive());
        ledger.clearFilters();
        // Only the cleared filters count as active: the query, the period and the allocated basis
        // are all still set at this point.
        QVERIFY(!ledger.filtersActive());
        QCOMPARE(ledger.filters().query, QStringLiteral("房"));
        QCOMPARE(ledger.period(), year);
        QCOMPARE(ledger.filters().basis, FinanceBasis::Allocated);
    }

    void periodMovesTheDaySpan()
    {
        LedgerFixture fixture(true);
        FinanceLedgerModel &ledger = fixture.ledger;
        FinanceReportSelection days;
        days.unit = FinanceReportUnit::Day;
        days.year = 2025;
        days.month = 3;
        days.day = 3;
        days.endYear = 2025;
        days.endMonth = 3;
        days.endDay = 5;
        ledger.setPeriod(days);
        QCOMPARE(ledger.filters().span.start, std::optional(shanghaiAt(2025, 3, 3)));
        // The end names the last day included, not the day after. That is why a span of just 5
        // March lists records from nine o'clock that day.
        QCOMPARE(ledger.filters().span.end, std::optional(shanghaiAt(2025, 3, 5)));
        // Past today the span ends today; before the history it starts there.
        days.endMonth = 4;
        ledger.setPeriod(days);
        QCOMPARE(ledger.filters().span.end, std::optional(shanghaiAt(2025, 3, 10)));
        // 3 March 2020 moves up to 1 June 2024, the date of r8. The derived r5 is older, from
        // January 2024, but does not set the start.
        days.year = 2020;
        ledger.setPeriod(days);
        QCOMPARE(ledger.filters().span.start, std::optional(shanghaiAt(2024, 6, 1)));
        // The initial selection must give an empty span, which means no date limit, and not keep
        // the days set before.
        ledger.setPeriod(FinanceReportSelection::initial(ledgerNow));
        QVERIFY(ledger.filters().span.isEmpty());
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_FinanceLedgerChain)
#include "tst_FinanceLedgerChain.moc"
