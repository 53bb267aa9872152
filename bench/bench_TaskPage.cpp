// The task centre over the large organisation (10,000 tasks in 300 projects, or as many tasks as
// the first argument says), offscreen at 1280 × 840: the page's first show (its model made and
// its lists worked out, then the page built and painted), a change of stage chip, of project chip
// and a day tap, each measured twice: the page model's lists alone (board, day counts of the
// three months, project chips in their order, the four figures), then the change through to the
// next paint of the page; and a change of the store that leaves its tasks and projects as they
// were (another page's load), through to the next paint.
//
// Each figure starts from the page's defaults (every stage, no project, no day) and runs a fixed
// number of rounds that switch the one choice on and off; the first round is reported as cold
// (tiles and chips built for the first time), the mean of the others as warm, and every round is
// set against the paint of an empty window of the same size timed right before it (the
// yardstick).

#include "AllocatorTuning.h"
#include "BenchOrganisation.h"
#include "BenchScreenshot.h"
#include "BenchSession.h"
#include "BenchTiming.h"
#include "FixedClock.h"
#include "KelvraStyle.h"
#include "Motion.h"
#include "PageContext.h"
#include "ServiceState.h"
#include "SessionStore.h"
#include "SheetStack.h"
#include "TaskPage.h"
#include "TaskPageModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int defaultTaskCount = 10000;
constexpr int projectCount = 300;
constexpr int rounds = 41;
const QSize windowSize(1280, 840);

using BenchTiming::paintNow;

void report(const char *name, const BenchTiming::Figure &figure)
{
    BenchTiming::report(QString(), name, 34, figure);
}

// `reset` runs untimed before the first round and after the last.
BenchTiming::Figure measure(QWidget *yardstick, const std::function<void()> &work,
                            const std::function<void()> &reset)
{
    reset();
    const BenchTiming::Figure figure = BenchTiming::measure(yardstick, work, {rounds, {}, {}});
    reset();
    return figure;
}

// What the page draws from its model after a change, computed in full.
qsizetype computeLists(const TaskPageModel &model)
{
    const TaskPageRules &rules = model.rules();
    qsizetype sum = rules.boardRows().size();
    sum += rules.calendarDayCounts().size();
    sum += rules.projectFilterEntries().size();
    sum += rules.myTaskCount() + rules.allTaskCount() + rules.todayCount() + rules.overdueCount();
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    AllocatorTuning::keepFreedMemoryUntilTrimmed(); // as the client does
    QApplication app(argc, argv);
    const int taskCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultTaskCount;
    KelvraStyle::install();
    Motion::overrideReduceMotion(true);

    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
    BenchSession session(
        now,
        [&](ServiceState &state) { BenchOrganisation::seed(state, taskCount, projectCount, now); },
        false);
    SessionStore &store = session.store();
    FixedClock &clock = session.clock();

    SheetStack sheets;
    PageContext context;
    context.store = &store;
    context.clock = &clock;
    context.sheets = &sheets;
    QWidget yardstick;
    yardstick.resize(windowSize);
    yardstick.show();
    QCoreApplication::processEvents();

    QElapsedTimer made;
    made.start();
    TaskPageModel model(context);
    const qsizetype firstLists = computeLists(model);
    std::printf("model made and its lists worked out: %.2f ms\n", made.nsecsElapsed() / 1e6);
    const QString projectId = model.rules().projectFilterEntries().value(0).id;
    const QDateTime day = now.addDays(1);
    std::printf("board tasks %lld, project chips %lld\n",
                qlonglong(model.inputs().boardTasks.size()),
                qlonglong(model.rules().projectFilterEntries().size()));

    bool on = false;
    const std::function<void()> stage = [&] {
        on = !on;
        model.setSelectedFilter(on ? QStringLiteral("脚本") : TaskPageRules::allFilter);
    };
    const std::function<void()> project = [&] { model.toggleProject(projectId); };
    const std::function<void()> tap = [&] { model.tapDay(day); };

    qsizetype sink = firstLists;
    const std::function<void()> defaults = [&] {
        on = false;
        model.resetToDefaults();
    };
    report("stage chip: lists",
           measure(
               &yardstick,
               [&] {
                   stage();
                   sink += computeLists(model);
               },
               defaults));
    report("project chip: lists",
           measure(
               &yardstick,
               [&] {
                   project();
                   sink += computeLists(model);
               },
               defaults));
    report("day tap: lists",
           measure(
               &yardstick,
               [&] {
                   tap();
                   sink += computeLists(model);
               },
               defaults));

    QElapsedTimer firstPaint;
    firstPaint.start();
    TaskPage page(&model);
    page.resize(windowSize);
    page.show();
    paintNow(&page);
    std::printf("page built and first painted: %.2f ms\n", firstPaint.nsecsElapsed() / 1e6);
    BenchScreenshot::save(&page, "task-page-start");
    const std::function<void()> shownDefaults = [&] {
        defaults();
        paintNow(&page);
    };
    report("paint alone, nothing changed",
           measure(
               &yardstick, [&] { paintNow(&page); }, shownDefaults));
    report("stage chip: lists and paint",
           measure(
               &yardstick,
               [&] {
                   stage();
                   paintNow(&page);
               },
               shownDefaults));
    report("project chip: lists and paint",
           measure(
               &yardstick,
               [&] {
                   project();
                   paintNow(&page);
               },
               shownDefaults));
    report("day tap: lists and paint",
           measure(
               &yardstick,
               [&] {
                   tap();
                   paintNow(&page);
               },
               shownDefaults));
    // What another page's load or a write's busy mark makes the store say.
    report("store change, tasks as they were",
           measure(
               &yardstick,
               [&] {
                   emit store.changed();
                   paintNow(&page);
               },
               shownDefaults));
    tap();
    paintNow(&page);
    BenchScreenshot::save(&page, "task-page-day");
    std::printf("(checksum %lld)\n", qlonglong(sink));
    return 0;
}
