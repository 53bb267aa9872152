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

constexpr int rounds = 21;
const QSize windowSize(1280, 840);

void paintNow(QWidget *window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window->repaint();
}

struct Figure
{
    double coldMs = 0;
    double coldRatio = 0;
    double warmMs = 0;
    double warmRatio = 0;
};

Figure measure(QWidget *yardstick, const std::function<void()> &work)
{
    Figure figure;
    double warmMs = 0, warmYard = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        yardstick->repaint();
        const double yardMs = timer.nsecsElapsed() / 1e6;
        timer.restart();
        work();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (round == 0) {
            figure.coldMs = ms;
            figure.coldRatio = yardMs > 0 ? ms / yardMs : 0;
        } else {
            warmMs += ms;
            warmYard += yardMs;
        }
    }
    figure.warmMs = warmMs / (rounds - 1);
    figure.warmRatio = warmYard > 0 ? warmMs / warmYard : 0;
    return figure;
}

void report(int projects, const char *name, const Figure &figure)
{
    std::printf("%6d projects  %-24s cold %8.2f ms (%6.1f× yardstick)   warm %8.2f ms (%6.1f× "
                "yardstick)\n",
                projects, name, figure.coldMs, figure.coldRatio, figure.warmMs, figure.warmRatio);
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
