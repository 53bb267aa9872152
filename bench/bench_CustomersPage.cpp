// The customers pane with 10,000 customers (a quarter in each cooperation state, a quarter with
// a kind of their own), offscreen at 1180 × 760: building the pane to its first paint, a change
// of filter (re-list, re-render) through to the next paint, and select all in select mode
// through to the next paint.
//
// Each figure runs a fixed number of rounds; the first is reported as cold, the mean of the
// others as warm, and every round is set against the paint of an empty window of the same size
// timed right before it (the yardstick).

#include "AllocatorTuning.h"
#include "AwaitOutcome.h"
#include "BenchScreenshot.h"
#include "BenchSession.h"
#include "BenchTiming.h"
#include "CustomersPage.h"
#include "CustomersPageModel.h"
#include "KelvraStyle.h"
#include "LocalService.h"
#include "Motion.h"
#include "OrganisationRecords.h"
#include "Scheduler.h"
#include "ServiceState.h"
#include "StateReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTimeZone>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QSize windowSize(1180, 760);

using BenchTiming::measure;
using BenchTiming::paintNow;

void report(int count, const char *name, const BenchTiming::Figure &figure)
{
    BenchTiming::report(QString::asprintf("%6d customers  ", count), name, 24, figure);
}

void seedCustomers(ServiceState &state, int count)
{
    static const QStringList kinds {QStringLiteral("待合作"), QStringLiteral("合作中"),
                                    QStringLiteral("已结束"), QStringLiteral("品牌客户")};
    QJsonArray customers;
    for (int i = 0; i < count; ++i) {
        customers.append(
            QJsonObject {{"id", QStringLiteral("c-%1").arg(i)},
                         {"name", QStringLiteral("客户 %1").arg(i)},
                         {"kind", kinds.at(i % kinds.size())},
                         {"phone", QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))},
                         {"projectIds", QJsonArray()},
                         {"projects", QJsonArray()}});
    }
    state.organisation().restore(
        StateReader(QJsonObject {{"customers", customers}, {"nextNumber", count + 1}}));
}

void run(int customerCount, QWidget *yardstick)
{
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
    BenchSession session(
        now, [&](ServiceState &state) { seedCustomers(state, customerCount); }, false);
    CustomersPageModel model(&session.store(), Scheduler::system());
    if (!awaitOutcome(model.load()).succeeded || model.rows().size() != customerCount) {
        std::printf("the customers did not load\n");
        return;
    }

    std::unique_ptr<CustomersPage> page;
    report(customerCount, "pane built and painted", measure(yardstick, [&] {
               page = std::make_unique<CustomersPage>(&model);
               page->resize(windowSize);
               page->show();
               paintNow(page.get());
           }));
    BenchScreenshot::save(page.get(), "customers-page-10000");
    bool on = false;
    report(customerCount, "filter change and paint", measure(yardstick, [&] {
               on = !on;
               model.setKindFilter(on ? QStringLiteral("合作中") : QStringLiteral("全部"));
               paintNow(page.get());
           }));
    model.setKindFilter(QStringLiteral("全部"));
    model.toggleSelecting();
    paintNow(page.get());
    report(customerCount, "select all and paint", measure(yardstick, [&] {
               model.toggleSelectAll();
               paintNow(page.get());
           }));
    report(customerCount, "paint alone", measure(yardstick, [&] { paintNow(page.get()); }));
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
    run(10000, &yardstick);
    return 0;
}
