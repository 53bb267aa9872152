/*
 * Drives a real finance page against a fixture's store, service and clock, and reads the outcome
 * back from widgets and from the page's model. A test signs in, builds the page and waits for its
 * rows, then clicks or types and compares what shows with the model's own data. The fixture owns
 * what the model's context points to, and the page holds a pointer to the model, so construction
 * runs fixture, model, page and teardown runs the other way. Chart and composition switches live
 * in QSettings, which outlasts a page, so they are cleared before a test begins.
 */
#include "EmptyValueMark.h"
#include "SettingsWrites.h"
#include "FinanceChartArea.h"
#include "FinanceCompositionCard.h"
#include "FinanceCompositionPie.h"
#include "FinanceDashboardModel.h"
#include "FinanceDashboardRules.h"
#include "FinanceDashboardSwitches.h"
#include "FinanceDashboardView.h"
#include "FinanceLedgerModel.h"
#include "FinanceMoney.h"
#include "FinanceMonthlyChart.h"
#include "FinancePage.h"
#include "FinancePageModel.h"
#include "FinanceTotalsTile.h"
#include "LocalFault.h"
#include "MacSegmentedControl.h"
#include "MacSwitch.h"
#include "SampleOrganisation.h"
#include "StoreFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QSettings>
#include <QtTest>

namespace {

// The legend's rows that show (rows scrolled far out of view wait hidden).
qsizetype legendRowCount(FinanceCompositionCard *card)
{
    // Visibility is asked relative to the legend's inner widget, so a row counts when nothing
    // between it and that widget hides it, even if the window itself is not on screen.
    qsizetype shown = 0;
    QWidget *rows = card->legend()->widget();
    for (QWidget *row : rows->findChildren<QWidget *>("financeCompositionRow"))
        shown += row->isVisibleTo(rows) ? 1 : 0;
    return shown;
}

} // namespace

class tst_FinanceDashboard : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<FinancePageModel> m_model;
    // Declared after the model so that it is destroyed before it; the page was given a raw pointer
    // to that model.
    std::unique_ptr<FinancePage> m_page;
    PageContext m_context;

    // Builds a new model and page on the current fixture, replacing those of an earlier call. The
    // result is true once loading has ended with at least one row; an empty ledger or a load that
    // never ends gives false after 15 seconds. Callers must have signed in first and must wrap the
    // call in QVERIFY, or the test would go on without data.
    bool makePage()
    {
        // The old page goes before the old model, since it still refers to it. Widget pointers
        // taken from the old page dangle from here on.
        m_page.reset();
        m_model.reset();
        m_context.store = &store();
        m_context.clock = &m_fixture->clock;
        m_model.reset(new FinancePageModel(m_context));
        m_page = std::make_unique<FinancePage>(m_model.get());
        m_page->resize(1280, 840);
        m_page->show();
        // Both conditions are needed: the end of loading alone would also accept a load that
        // brought nothing.
        return QTest::qWaitFor([&] { return !m_model->isLoading() && !m_model->rows().isEmpty(); },
                               15000);
    }

    // Looks the view up afresh at each call, so it stays right after makePage() has replaced the
    // page. It is null when the page has no such child, which is why the first test checks it.
    FinanceDashboardView *view() const { return m_page->findChild<FinanceDashboardView *>(); }
    FinanceDashboardModel &dashboard() const { return *m_model->dashboard(); }
    // Finds a widget by its object name and type. A renamed widget or a different class gives
    // null, so callers that keep the pointer verify it before use.
    template<class T> T *child(const char *name) const
    {
        return m_page->findChild<T *>(QLatin1String(name));
    }

    static void clearSwitches()
    {
        // Lets switches set by the test before have their writes done.
        QCoreApplication::processEvents();
        // The flush has to come before the removals; a write still waiting could otherwise put a
        // key back after it was removed, and the next page would start with the last test's
        // choice.
        SettingsWrites::flush();
        QSettings settings;
        for (const auto which : {FinanceDashboardSwitches::Switch::IncomeBars,
                                 FinanceDashboardSwitches::Switch::ExpenseBars,
                                 FinanceDashboardSwitches::Switch::Profit,
                                 FinanceDashboardSwitches::Switch::IncomeTrend,
                                 FinanceDashboardSwitches::Switch::ExpenseTrend})
            settings.remove(QLatin1String(FinanceDashboardSwitches::settingsKey(which)));
    }

private slots:
    void initTestCase()
    {
        // Set before any test touches QSettings, so that reading and removing keys works on the
        // test settings.
        useTestSettings();
        // Fixes the default locale, so number formatting that follows it does not vary with the
        // machine running the test.
        QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    }
    void init()
    {
        // With the keys gone a page starts from the defaults, which the tests count on: the
        // expense trend line is off and the other checked switches are on.
        clearSwitches();
        m_fixture = std::make_unique<StoreFixture>();
    }
    void cleanup()
    {
        // QtTest also runs this after a failed check has left a test early, so the teardown order
        // holds then too: the page lets go of the model, and the model of the store and clock,
        // before the fixture that owns them is gone.
        m_page.reset();
        m_model.reset();
        m_fixture.reset();
    }

    void tilesShowThePeriodAndJumpIntoTheLedger()
    {
        QVERIFY(m_fixture->signIn());
        QVERIFY(makePage());
        QVERIFY(view() && view()->isVisible());
        // A copy taken before any click, so that the range compared after the jump is the one the
        // tiles were showing.
        const FinanceDashboardData data = m_model->dashboardData();
        QVERIFY(data.historyStart.has_value());
        QCOMPARE(view()->tile(FinanceTile::Income)->valueText(),
                 FinanceMoney::yuanText(data.totals.income));
        QCOMPARE(view()->tile(FinanceTile::Expense)->valueText(),
                 FinanceMoney::yuanText(data.totals.expense));
        // Profit is not stored in the totals; the expected text is worked out here as income less
        // expense.
        QCOMPARE(view()->tile(FinanceTile::Profit)->valueText(),
                 FinanceMoney::yuanText(data.totals.income - data.totals.expense));
        QCOMPARE(view()->tile(FinanceTile::Payable)->valueText(),
                 FinanceMoney::yuanText(data.pendingTotals.payable));
        QCOMPARE(view()->tile(FinanceTile::Profit)->toolTip(),
                 QStringLiteral("收入减支出，分摊费用计入对应月份"));

        // Remembers how many requests the service has seen by now. The same count at the end shows
        // that both jumps and the way back were served from data already loaded.
        const qsizetype sent = service().requests().size();
        QTest::mouseClick(view()->tile(FinanceTile::Income), Qt::LeftButton);
        QCOMPARE(m_model->section(), FinancePageModel::Section::Ledger);
        QCOMPARE(m_model->ledger().filters().status, QStringLiteral("已收"));
        // A period tile counts allocated shares, so its jump has to open the ledger in the
        // allocated view over the same range; otherwise the listed rows would not add up to the
        // tile.
        QVERIFY(m_model->ledger().isAllocatedView());
        QCOMPARE(m_model->ledger().period(), FinanceReportSelection::covering(data.range));

        m_model->backToDashboard();
        QTest::mouseClick(view()->tile(FinanceTile::Payable), Qt::LeftButton);
        // This second jump must also undo what the first one left behind: the open balance covers
        // all periods, so both the date range and the allocated view have to be dropped.
        QCOMPARE(m_model->ledger().filters().status, QStringLiteral("待付"));
        QCOMPARE(m_model->ledger().period().unit, FinanceReportUnit::All);
        QVERIFY(!m_model->ledger().isAllocatedView());
        // The dashboard sends nothing of its own.
        QCOMPARE(service().requests().size(), sent);
    }

    void switchesDrawAtOnceAndPersistAcrossANewPage()
    {
        QVERIFY(m_fixture->signIn());
        QVERIFY(makePage());
        auto *trendExpense = child<MacSwitch>("financeTrendExpenseSwitch");
        auto *profitIncome = child<MacSwitch>("financeProfitIncomeSwitch");
        QVERIFY(trendExpense && profitIncome);
        // Relies on init() having removed the stored keys; a value left over from another test
        // would fail here rather than further down.
        QVERIFY(!trendExpense->isChecked());
        QVERIFY(profitIncome->isChecked());
        QVERIFY(child<MacSwitch>("financeProfitExpenseSwitch")->isChecked());
        QVERIFY(child<MacSwitch>("financeProfitProfitSwitch")->isChecked());
        QCOMPARE(trendExpense->accessibleName(), QStringLiteral("趋势图支出"));

        FinanceMonthlyChart *trend = view()->trendArea()->chart();
        FinanceMonthlyChart *profit = view()->profitArea()->chart();
        // With the expense line off one series remains, and a single series gets no legend. The
        // profit chart shows two bar series and so has two entries.
        QCOMPARE(trend->chartLayout().lines.size(), 1);
        QVERIFY(trend->chartLayout().legend.isEmpty());
        QCOMPARE(profit->chartLayout().legend.size(), 2);
        // The chart has one label for each month point of the data, so a month without records
        // still takes its place on the axis.
        QCOMPARE(trend->series().labels.size(), m_model->dashboardData().months.size());

        QTest::mouseClick(trendExpense, Qt::LeftButton);
        // Written once the event loop comes round.
        QTRY_VERIFY(QSettings().value("kelvra.financeTrendShowsExpense.v1").toBool());
        QCOMPARE(trend->chartLayout().lines.size(), 2);
        QCOMPARE(trend->chartLayout().legend.size(), 2);
        QTest::mouseClick(profitIncome, Qt::LeftButton);
        // Waits for the key to exist before reading it. A missing key also reads as false through
        // toBool(), so checking the value alone would pass before anything was written.
        QTRY_VERIFY(QSettings().contains("kelvra.financeProfitShowsIncome.v1"));
        QVERIFY(!QSettings().value("kelvra.financeProfitShowsIncome.v1").toBool());
        // Switching income off leaves expense as the sole bar series, so the legend goes away, and
        // no income bar may remain among the bars.
        QVERIFY(profit->chartLayout().legend.isEmpty());
        for (const FinanceChartLayout::Bar &bar : profit->chartLayout().bars)
            QCOMPARE(bar.series, QStringLiteral("支出"));

        // Destroys the first page along with the switches and charts held above, so those pointers
        // must not be used below. The new model and page can know the two choices from the
        // settings alone.
        QVERIFY(makePage());
        QVERIFY(child<MacSwitch>("financeTrendExpenseSwitch")->isChecked());
        QVERIFY(!child<MacSwitch>("financeProfitIncomeSwitch")->isChecked());
        QVERIFY(dashboard().switches().values().expenseTrend);
        QCOMPARE(view()->trendArea()->chart()->chartLayout().lines.size(), 2);
    }

    void pickerAndSwitchesShowTheModel()
    {
        QVERIFY(m_fixture->signIn());
        QVERIFY(makePage());
        MacSegmentedControl *picker = view()->compositionCard()->picker();
        QCOMPARE(picker->texts(), (QStringList {QStringLiteral("收入"), QStringLiteral("支出")}));
        QCOMPARE(picker->currentIndex(), 0);
        QCOMPARE(picker->accessibleName(), QStringLiteral("构成类型"));
        // Two even halves.
        QCOMPARE(picker->segmentRect(0).width(), picker->segmentRect(1).width());
        // The chosen half again changes nothing; the model's own change moves the choice.
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(0).center());
        // Still income after clicking the half that was already chosen: the click must not act as
        // a toggle.
        QVERIFY(!dashboard().compositionExpense());
        dashboard().setCompositionExpense(true);
        QTRY_COMPARE(picker->currentIndex(), 1);
        // The left arrow moves from the second segment to the first, and the choice must reach the
        // model as a click would.
        QTest::keyClick(picker, Qt::Key_Left);
        QVERIFY(!dashboard().compositionExpense());

        // A switch follows a change the settings make, without writing it back.
        auto *trendExpense = child<MacSwitch>("financeTrendExpenseSwitch");
        QVERIFY(!trendExpense->isChecked());
        // The spy is attached before the setting changes, so it would catch a toggled signal
        // caused by the update. None may come, because that signal stands for a user's choice and
        // would lead back to the settings.
        QSignalSpy toggled(trendExpense, &QAbstractButton::toggled);
        dashboard().switches().set(FinanceDashboardSwitches::Switch::ExpenseTrend, true);
        QTRY_VERIFY(trendExpense->isChecked());
        QCOMPARE(toggled.size(), 0);
        // Polled separately from the checked state, as the knob may reach its end position later
        // than the button reports being checked.
        QTRY_COMPARE(trendExpense->knobPosition(), 1.0);
        // Space toggles it back from the keyboard.
        QTest::keyClick(trendExpense, Qt::Key_Space);
        QVERIFY(!dashboard().switches().isOn(FinanceDashboardSwitches::Switch::ExpenseTrend));
    }

    void compositionFollowsItsPicker()
    {
        QVERIFY(m_fixture->signIn());
        QVERIFY(makePage());
        FinanceCompositionCard *card = view()->compositionCard();
        const FinanceDashboardData data = m_model->dashboardData();
        // The expected parts come from the same rules function the dashboard relies on, so this
        // test covers the path from model to card; how records are grouped is tested with the
        // rules themselves.
        const QList<FinanceCompositionSlice> income
            = FinanceDashboardRules::compositionSlices(data, false);
        QVERIFY(!income.isEmpty());
        QCOMPARE(card->shownContent(), card->pie()->parentWidget());
        QCOMPARE(card->pie()->slices(), income);
        QCOMPARE(card->pie()->accessibleName(), QStringLiteral("项目收入构成"));
        // Each sector reads as its part's title with the amount as its value.
        QAccessibleInterface *pie = QAccessible::queryAccessibleInterface(card->pie());
        QVERIFY(pie);
        // Assistive technology sees one child per sector, in the order of the slices. The loop
        // also checks the way back, from a sector to its index and its parent, because screen
        // readers navigate in both directions.
        QCOMPARE(pie->childCount(), income.size());
        for (int i = 0; i < income.size(); ++i) {
            QAccessibleInterface *sector = pie->child(i);
            QVERIFY(sector && sector->isValid());
            QCOMPARE(sector->text(QAccessible::Name),
                     FinanceDashboardRules::sliceTitleText(income[i]));
            QCOMPARE(sector->text(QAccessible::Value), FinanceMoney::yuanText(income[i].cents));
            QCOMPARE(pie->indexOfChild(sector), i);
            QCOMPARE(sector->parent(), pie);
        }
        // Polled, since legend rows may become visible only after the layout has settled.
        QTRY_COMPARE(legendRowCount(card), income.size());

        auto *picker = card->picker();
        // Ten pixels in from the right edge falls in the second half, which is expense.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 10, 10));
        QVERIFY(dashboard().compositionExpense());
        const QList<FinanceCompositionSlice> expense
            = FinanceDashboardRules::compositionSlices(data, true);
        // Whether the sample has expenses in this period is left open: without any the card must
        // swap the pie for its empty label.
        if (expense.isEmpty()) {
            QCOMPARE(card->shownContent(), card->emptyLabel());
            QCOMPARE(card->emptyLabel()->text(), QStringLiteral("暂无支出"));
        } else {
            QCOMPARE(card->pie()->slices(), expense);
            QCOMPARE(card->pie()->accessibleName(), QStringLiteral("支出类型构成"));
            QTRY_COMPARE(legendRowCount(card), expense.size());
        }

        // A period without records: nothing to compose.
        FinanceReportSelection empty = m_model->dashboardSelection();
        // Picks the whole year before the history begins; a history starting in 2024 would give
        // 2023. No record can fall in it, so the card has nothing to draw whatever the sample
        // holds.
        empty.unit = FinanceReportUnit::Year;
        empty.year = m_model->historyStart()->date().year() - 1;
        m_model->applyCalendarSelection(empty);
        QCOMPARE(card->shownContent(), card->emptyLabel());
        // The picker still stands on expense, so the empty text names expense. After the return
        // from the ledger below, the same empty period names income.
        QCOMPARE(card->emptyLabel()->text(), QStringLiteral("暂无支出"));

        // The dashboard shown again after the ledger starts on income, as a new view does.
        m_model->openLedger();
        m_model->backToDashboard();
        QVERIFY(!dashboard().compositionExpense());
        // The card is fetched through view() again instead of using the pointer from above, which
        // may belong to a view that was replaced on the way to the ledger and back.
        QCOMPARE(view()->compositionCard()->picker()->currentIndex(), 0);
        QCOMPARE(view()->compositionCard()->emptyLabel()->text(), QStringLiteral("暂无收入"));
    }

    void aMemberWithoutTheAmountRight()
    {
        // QJsonObject values are copies, so changing the inner one alone does nothing. The edited
        // fields go back into the permissions, those into the member, and the member into the
        // service's state.
        QJsonObject member = service().state().member(SampleOrganisation::financeId);
        QJsonObject permissions = member.value("permissions").toObject();
        QJsonObject fields = permissions.value("fields").toObject();
        fields.insert("receiptAmount", false);
        permissions.insert("fields", fields);
        member.insert("permissions", permissions);
        service().state().putMember(member);
        // Signing in comes after the member was changed, and with that member's own token, so that
        // the session starts without the right.
        QVERIFY(m_fixture->signIn(SampleOrganisation::tokenFor(SampleOrganisation::financeId)));
        QVERIFY(makePage());
        // The cast relies on the five tiles being numbered 0 to 4 without gaps.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(view()->tile(FinanceTile(i))->valueText(), QStringLiteral("无权限"));
        for (FinanceChartArea *area : {view()->trendArea(), view()->profitArea()}) {
            QVERIFY(area->placeholder()->isVisible());
            QCOMPARE(area->placeholder()->text(), QStringLiteral("无"));
            // The visible mark is a single short character, so the reason is carried in the
            // accessible name, where a screen reader can find it.
            QCOMPARE(area->placeholder()->accessibleName(), QStringLiteral("无权限"));
        }
        FinanceCompositionCard *card = view()->compositionCard();
        QCOMPARE(card->shownContent(), card->withheldMark());
        QCOMPARE(card->withheldMark()->accessibleName(), QStringLiteral("无权限"));

        // Without the right the amount is withheld but the jump still works, and it sets the same
        // kind of status filter as for other members.
        QTest::mouseClick(view()->tile(FinanceTile::Expense), Qt::LeftButton);
        QCOMPARE(m_model->section(), FinancePageModel::Section::Ledger);
        QCOMPARE(m_model->ledger().filters().status, QStringLiteral("支出"));
    }

    void firstLoadShowsDashes()
    {
        QVERIFY(m_fixture->signIn());
        // Holds the transactions request so the first load stays unfinished. It has to be in place
        // before the model is made. For the same reason the page is built by hand here: makePage()
        // would wait for a load that cannot end.
        service().addFault({.path = "/app/finance/transactions", .kind = LocalFault::Kind::Hold});
        m_context.store = &store();
        m_context.clock = &m_fixture->clock;
        m_model.reset(new FinancePageModel(m_context));
        m_page = std::make_unique<FinancePage>(m_model.get());
        m_page->show();
        QVERIFY(m_model->isLoading());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(view()->tile(FinanceTile(i))->valueText(), QStringLiteral("—"));
        // Polled until something was in fact released, since the request may not have reached the
        // service when the dashes are checked.
        QVERIFY(QTest::qWaitFor([&] { return service().releaseHeld(); }));
        QTRY_VERIFY(!m_model->isLoading());
        // The yuan sign shows that an amount has taken the place of the dash; the figure itself is
        // not of interest here.
        QVERIFY(view()->tile(FinanceTile::Receivable)->valueText().startsWith(QChar(u'¥')));
    }
};

// Widgets need a full QApplication, which this macro creates. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_FinanceDashboard)
#include "tst_FinanceDashboard.moc"
