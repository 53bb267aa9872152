// The projects board with 1,000 and with 10,000 visible projects (the sample organisation's
// projects repeated), offscreen at 1280 × 840: building the page to its first paint, and a
// change of filter chip (re-list, re-sort, re-render) through to the next paint.
//
// Each figure runs a fixed number of rounds; the first is reported as cold, the mean of the
// others as warm, and every round is set against the paint of an empty window of the same size
// timed right before it (the yardstick).

#include "AllocatorTuning.h"
#include "BenchOrganisation.h"
#include "BenchScreenshot.h"
#include "BenchSession.h"
#include "BenchTiming.h"
#include "FixedClock.h"
#include "KelvraStyle.h"
#include "Motion.h"
#include "PageContext.h"
#include "ProjectsPage.h"
#include "ProjectsPageModel.h"
#include "SessionStore.h"
#include "SheetStack.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimeZone>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QSize windowSize(1280, 840);

using BenchTiming::measure;
using BenchTiming::paintNow;

void report(int count, const char *name, const BenchTiming::Figure &figure)
{
    BenchTiming::report(QString::asprintf("%6d projects  ", count), name, 24, figure);
}

void run(int projectCount, QWidget *yardstick)
{
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
    BenchSession session(
        now, [&](ServiceState &state) { BenchOrganisation::seed(state, 200, projectCount, now); },
        false);
    SheetStack sheets;
    PageContext context;
    context.store = &session.store();
    context.clock = &session.clock();
    context.sheets = &sheets;
    ProjectsPageModel model(context);
    std::printf("%d projects: %lld visible, %lld listed\n", projectCount,
                qlonglong(model.visibleProjects().size()),
                qlonglong(model.listedProjects().size()));

    std::unique_ptr<ProjectsPage> page;
    report(projectCount, "page built and painted", measure(yardstick, [&] {
               page = std::make_unique<ProjectsPage>(&model);
               page->resize(windowSize);
               page->show();
               paintNow(page.get());
           }));
    BenchScreenshot::save(page.get(),
                          projectCount == 1000 ? "projects-page-1000" : "projects-page-10000");
    bool on = false;
    report(projectCount, "chip change and paint", measure(yardstick, [&] {
               on = !on;
               model.setSelectedFilter(on ? QStringLiteral("进行中") : QStringLiteral("全部"));
               paintNow(page.get());
           }));
    report(projectCount, "paint alone", measure(yardstick, [&] { paintNow(page.get()); }));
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
    run(1000, &yardstick);
    run(10000, &yardstick);
    return 0;
}
