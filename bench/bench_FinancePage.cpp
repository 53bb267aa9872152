// The finance page with 10,000 records (a third allocated monthly over up to 24 months, some
// planned instalments, some with withheld amounts, over 200 projects), offscreen at 1280 × 840:
// building the page with the ledger shown to its first paint (the reads it sends as it shows are
// answered after that paint, outside the timing); one keystroke of search and one
// change of the status filter, each through the ledger chain to the next paint; the dashboard
// data the ledger's allocated view reads; and a scroll of the list.
//
// Each figure runs a fixed number of rounds; the first is reported as cold, the mean of the
// others as warm, and every round is set against the paint of an empty window of the same size
// timed right before it (the yardstick).

#include "AllocatorTuning.h"
#include "BenchFinanceSession.h"
#include "BenchScreenshot.h"
#include "BenchTiming.h"
#include "FinanceDashboardData.h"
#include "FinanceLedgerCard.h"
#include "FinanceLedgerModel.h"
#include "FinanceMonthKey.h"
#include "FinancePage.h"
#include "FinancePageModel.h"
#include "KelvraStyle.h"
#include "Motion.h"
#include "ServiceState.h"

#include <QApplication>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>
#include <QTimeZone>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int recordCount = 10000;
constexpr int projectCount = 200;
const QSize windowSize(1280, 840);

using BenchTiming::measure;
using BenchTiming::paintNow;

void report(const char *name, const BenchTiming::Figure &figure)
{
    BenchTiming::report(QString(), name, 36, figure);
}

void seedLedger(ServiceState &state, const QDateTime &now)
{
    FinanceLedger &ledger = state.finance();
    ledger.clear();
    const QStringList categories {"内容制作费", "场地费", "设备租赁", "差旅", "办公", "外包剪辑"};
    const qint64 day = 86400000;
    for (int i = 0; i < recordCount; ++i) {
        const int project = i % projectCount;
        const QDateTime occurred = now.addMSecs(-qint64(i % 700) * day + (i % 24) * 3600000);
        QJsonObject record {
            {"id", QStringLiteral("bf-%1").arg(i)},
            {"number", QStringLiteral("CW-%1").arg(i, 5, 10, QLatin1Char('0'))},
            {"occurredOn", occurred.toMSecsSinceEpoch()},
            {"note", QStringLiteral("流水%1 · 项目%2").arg(i).arg(project)},
            {"projectId", QStringLiteral("bp-%1").arg(project)},
            {"project", QStringLiteral("项目%1").arg(project)},
            {"settled", i % 4 != 0},
            {"direction", i % 3 == 0 ? "expense" : "income"},
            {"category", categories.at(i % categories.size())},
            {"counterparty", QStringLiteral("客户%1").arg(i % 57)},
            {"paymentMethod", i % 2 ? "银行转账" : "微信"},
            {"version", 1},
            {"derived", i % 29 == 0},
            {"allocationMethod", "cash"},
            {"allocationStartMonth", ""},
            {"allocationEndMonth", ""},
        };
        if (i % 17 != 0)
            record.insert("amountCents", qint64(1000 + (i * 7919) % 5000000));
        if (i % 3 == 1) {
            const QDateTime first = occurred.addMonths(-(i % 6));
            record.insert("allocationMethod", "monthly");
            record.insert("allocationStartMonth", financeMonthKey(first));
            record.insert("allocationEndMonth", financeMonthKey(first.addMonths(i % 24)));
        }
        ledger.put(record);
    }
}

} // namespace

int main(int argc, char **argv)
{
    AllocatorTuning::keepFreedMemoryUntilTrimmed(); // as the client does
    QApplication app(argc, argv);
    KelvraStyle::install();
    Motion::overrideReduceMotion(true);
    QWidget yardstick;
    yardstick.resize(windowSize);
    yardstick.show();
    QCoreApplication::processEvents();

    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
    BenchFinanceSession finance(now, projectCount, seedLedger);
    FinancePageModel &model = finance.model();
    const auto waitForLoads = [&] { finance.waitForLoads(); };
    model.openLedger();
    std::printf("%lld records loaded, %lld listed\n", qlonglong(model.rows().size()),
                qlonglong(model.ledger().visibleIndices().size()));

    std::unique_ptr<FinancePage> page;
    report("page built, ledger shown, painted",
           measure(&yardstick,
                   [&] {
                       page = std::make_unique<FinancePage>(&model);
                       page->resize(windowSize);
                       page->show();
                       paintNow(page.get());
                   },
                   {21, [&] { finance.holdReads(); }, [&] { finance.releaseReads(); }}));
    waitForLoads();
    BenchScreenshot::save(page.get(), "finance-ledger-10000");

    bool longer = false;
    report("search keystroke and paint", measure(&yardstick, [&] {
               longer = !longer;
               model.ledger().setQuery(longer ? QStringLiteral("项目12") : QStringLiteral("项目1"));
               paintNow(page.get());
           }));
    model.ledger().setQuery(QString());
    bool expense = false;
    report("status filter change and paint", measure(&yardstick, [&] {
               expense = !expense;
               model.ledger().setStatus(expense ? QStringLiteral("支出") : QString());
               paintNow(page.get());
           }));
    model.ledger().setStatus(QString());

    FinanceReportSelection year;
    year.unit = FinanceReportUnit::Year;
    year.year = 2025;
    year.endYear = 2026;
    const FinanceInterval interval = year.clampedInterval(model.historyStart(), now);
    qsizetype reported = 0;
    report("dashboard data, allocated basis", measure(&yardstick, [&] {
               reported = FinanceDashboardData::buildFromHistory(model.rows(), interval,
                                                                 model.historyStart(), now,
                                                                 FinanceBasis::Allocated)
                              .reportedAmounts.size();
           }));
    std::printf("%lld records with an amount in 2025–2026\n", qlonglong(reported));

    model.ledger().setBasis(FinanceBasis::Allocated);
    model.ledger().setPeriod(year);
    report("allocated view keystroke and paint", measure(&yardstick, [&] {
               longer = !longer;
               model.ledger().setQuery(longer ? QStringLiteral("项目12") : QStringLiteral("项目1"));
               paintNow(page.get());
           }));
    model.ledger().setQuery(QString());
    model.ledger().setBasis(FinanceBasis::Cash);
    model.ledger().setPeriod(FinanceReportSelection::initial(now));

    QListView *list = page->ledgerCard()->list();
    report("scroll one screen and paint", measure(&yardstick, [&] {
               QScrollBar *bar = list->verticalScrollBar();
               bar->setValue((bar->value() + list->viewport()->height())
                             % std::max(1, bar->maximum()));
               paintNow(page.get());
           }));
    std::printf("list rows %d, widgets inside the list %lld\n", list->model()->rowCount(),
                qlonglong(list->findChildren<QWidget *>().size()));
    report("paint alone", measure(&yardstick, [&] { paintNow(page.get()); }));
    page.reset();
    return 0;
}
