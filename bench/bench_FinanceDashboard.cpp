// The finance page's dashboard with 10,000 records over three years (a third allocated monthly,
// some planned instalments, some with withheld amounts), offscreen at 1280 × 840: building the
// page with the dashboard shown to its first paint (the reads it sends as it shows are answered
// after that paint, outside the timing); a change of the dashboard period through the
// dashboard data, the composition and both charts' series to the next paint; one chart switch
// toggled to the next paint.
//
// Each figure runs a fixed number of rounds; the first is reported as cold, the mean of the
// others as warm, and every round is set against the paint of an empty window of the same size
// timed right before it (the yardstick).

#include "AllocatorTuning.h"
#include "BenchFinanceSession.h"
#include "BenchScreenshot.h"
#include "BenchTiming.h"
#include "FinanceDashboardData.h"
#include "FinanceDashboardModel.h"
#include "FinanceDashboardSwitches.h"
#include "FinanceDashboardView.h"
#include "FinanceMonthKey.h"
#include "FinancePage.h"
#include "FinancePageModel.h"
#include "KelvraStyle.h"
#include "Motion.h"
#include "ServiceState.h"

#include <QApplication>
#include <QJsonObject>
#include <QStandardPaths>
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
        const QDateTime occurred = now.addMSecs(-qint64(i % 1095) * day + (i % 24) * 3600000);
        QJsonObject record {
            {"id", QStringLiteral("bd-%1").arg(i)},
            {"number", QStringLiteral("CW-%1").arg(i, 5, 10, QLatin1Char('0'))},
            {"occurredOn", occurred.toMSecsSinceEpoch()},
            {"note", QStringLiteral("流水%1").arg(i)},
            {"projectId", QStringLiteral("bp-%1").arg(project)},
            {"project", QStringLiteral("项目%1").arg(project)},
            {"settled", i % 4 != 0},
            {"direction", i % 3 == 0 ? "expense" : "income"},
            {"category", categories.at(i % categories.size())},
            {"counterparty", QStringLiteral("客户%1").arg(i % 57)},
            {"paymentMethod", "银行转账"},
            {"version", 1},
            {"derived", i % 29 == 0},
            {"allocationMethod", "cash"},
            {"allocationStartMonth", ""},
            {"allocationEndMonth", ""},
        };
        // Some unallocated amounts of the oldest half-year are withheld from the member, so the
        // whole history reads as incomplete while the later years draw their charts.
        if (i % 97 != 0 || i % 1095 < 900 || i % 3 == 1)
            record.insert("amountCents", qint64(1000 + (i * 7919) % 5000000));
        if (i % 3 == 1) {
            const QDateTime first = occurred.addMonths(-(i % 6));
            record.insert("allocationMethod", "monthly");
            record.insert("allocationStartMonth", financeMonthKey(first));
            record.insert("allocationEndMonth", financeMonthKey(first.addMonths(i % 12)));
        }
        ledger.put(record);
    }
}

} // namespace

int main(int argc, char **argv)
{
    AllocatorTuning::keepFreedMemoryUntilTrimmed(); // as the client does
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-bench"));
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
    std::printf("%lld records loaded, %lld months on the dashboard\n",
                qlonglong(model.rows().size()), qlonglong(model.dashboard()->data().months.size()));

    std::unique_ptr<FinancePage> page;
    report("page built, dashboard shown, painted",
           measure(&yardstick,
                   [&] {
                       page = std::make_unique<FinancePage>(&model);
                       page->resize(windowSize);
                       page->show();
                       paintNow(page.get());
                   },
                   {21, [&] { finance.holdReads(); }, [&] { finance.releaseReads(); }}));
    waitForLoads();
    BenchScreenshot::save(page.get(), "finance-dashboard-10000");

    // Two complete years in turn: each change builds the data, the parts and both charts' series
    // anew.
    FinanceReportSelection years[2];
    years[0].unit = years[1].unit = FinanceReportUnit::Year;
    years[0].year = 2024;
    years[1].year = 2025;
    int shown = 0;
    report("dashboard data alone", measure(&yardstick, [&] {
               shown = 1 - shown;
               const FinanceDashboardData data = FinanceDashboardData::buildFromHistory(
                   model.rows(), years[shown].clampedInterval(model.historyStart(), now),
                   model.historyStart(), now, FinanceBasis::Allocated);
               if (data.months.isEmpty())
                   std::abort();
           }));
    report("period change without the paint", measure(&yardstick, [&] {
               shown = 1 - shown;
               model.applyCalendarSelection(years[shown]);
               QCoreApplication::sendPostedEvents();
           }));
    paintNow(page.get());
    report("period change: data, parts, charts, paint", measure(&yardstick, [&] {
               shown = 1 - shown;
               model.applyCalendarSelection(years[shown]);
               paintNow(page.get());
           }));
    std::printf("%lld composition parts, %lld months, figures %s\n",
                qlonglong(model.dashboard()->slices().size()),
                qlonglong(model.dashboard()->data().months.size()),
                model.dashboard()->showsFigures() ? "shown" : "withheld");
    BenchScreenshot::save(page.get(), "finance-dashboard-10000-year");

    bool on = model.dashboard()->switches().isOn(FinanceDashboardSwitches::Switch::ExpenseTrend);
    report("switch toggled and paint", measure(&yardstick, [&] {
               on = !on;
               model.dashboard()->switches().set(FinanceDashboardSwitches::Switch::ExpenseTrend,
                                                 on);
               paintNow(page.get());
           }));
    report("paint alone", measure(&yardstick, [&] { paintNow(page.get()); }));
    page.reset();
    return 0;
}
