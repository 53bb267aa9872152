// The handle centre over a large organisation, offscreen at 1280 × 840: a change of the handle
// tab and the minute's redraw of the rows' ages, each through to the next paint, against the
// paint of an empty window of the same size.
//
// Each figure runs a fixed number of iterations: the first is reported as cold, the mean of the
// others as warm, and each ratio sets the time against the yardstick (that empty paint) timed
// right before every iteration. Arguments: the task counts (default 10000).

#include "AllocatorTuning.h"
#include "BenchOrganisation.h"
#include "BenchScreenshot.h"
#include "BenchSession.h"
#include "FixedClock.h"
#include "HandleListFlow.h"
#include "Motion.h"
#include "NoticeBoard.h"
#include "NoticeKind.h"
#include "NoticePage.h"
#include "NoticePageModel.h"
#include "ServiceState.h"
#include "SessionStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimeZone>

#include <cstdio>
#include <memory>

namespace {

constexpr int iterations = 41;
const QSize windowSize(1280, 840);

double paintMs(QWidget *window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QElapsedTimer paint;
    paint.start();
    window->repaint();
    return paint.nsecsElapsed() / 1e6;
}

struct Figure
{
    double coldMs = 0;
    double warmMs = 0;
    double coldRatio = 0;
    double warmRatio = 0;
};

// Times `step` through to the paint, `iterations` times, each against the empty paint just
// before it.
template<typename Step> Figure measure(QWidget *page, QWidget *yardstick, Step step)
{
    Figure figure;
    double warmTotal = 0;
    double warmRatios = 0;
    for (int index = 0; index < iterations; ++index) {
        const double empty = std::max(paintMs(yardstick), 1e-3);
        QElapsedTimer timer;
        timer.start();
        step(index);
        // The layouts the step asked for, then the frame's one paint: the forced repaint also
        // paints what the step left dirty, so the update it posted finds nothing left to do.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page->repaint();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (index == 0) {
            figure.coldMs = ms;
            figure.coldRatio = ms / empty;
        } else {
            warmTotal += ms;
            warmRatios += ms / empty;
        }
    }
    figure.warmMs = warmTotal / (iterations - 1);
    figure.warmRatio = warmRatios / (iterations - 1);
    return figure;
}

void run(int taskCount)
{
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
    BenchSession session(
        now, [&](ServiceState &state) { BenchOrganisation::seed(state, taskCount, 300, now); },
        false);
    SessionStore &store = session.store();
    FixedClock &clock = session.clock();

    NoticeBoard board(clock);
    QWidget holder;
    auto *model = new NoticePageModel(
        store, clock, board, nullptr, [](const TodayTask &) {}, &holder);
    NoticePage page(model);
    page.resize(windowSize);
    page.show();
    QWidget yardstick;
    yardstick.resize(windowSize);
    yardstick.show();
    paintMs(&page);
    BenchScreenshot::save(&page, "notice-page-start");

    const qsizetype items = model->list()->handleItems(QStringLiteral("全部")).size();
    const QStringList tabs = handleTabs();
    const Figure tab = measure(&page, &yardstick, [&](int index) {
        model->list()->setHandleTab(tabs.at((index + 1) % tabs.size()));
    });
    model->list()->setHandleTab(QStringLiteral("全部"));
    paintMs(&page);
    const Figure minute = measure(&page, &yardstick, [&](int) {
        clock.set(clock.now().addSecs(60));
        page.refreshAges();
    });
    // The same frame with nothing changed: what the paint of the grid costs by itself.
    const Figure still = measure(&page, &yardstick, [](int) {});
    BenchScreenshot::save(&page, "notice-page-end");
    std::printf("%8d tasks, %6lld handle items\n", taskCount, qlonglong(items));
    std::printf("  unchanged frame cold %7.2f ms (%6.1f x empty paint)  warm %7.2f ms (%6.1f x)\n",
                still.coldMs, still.coldRatio, still.warmMs, still.warmRatio);
    std::printf("  tab change      cold %7.2f ms (%6.1f x empty paint)  warm %7.2f ms (%6.1f x)\n",
                tab.coldMs, tab.coldRatio, tab.warmMs, tab.warmRatio);
    std::printf("  minute redraw   cold %7.2f ms (%6.1f x empty paint)  warm %7.2f ms (%6.1f x)\n",
                minute.coldMs, minute.coldRatio, minute.warmMs, minute.warmRatio);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    AllocatorTuning::keepFreedMemoryUntilTrimmed(); // as the client does
    QApplication application(argc, argv);
    Motion::overrideReduceMotion(true);
    QList<int> counts;
    for (int index = 1; index < argc; ++index)
        counts << QByteArray(argv[index]).toInt();
    if (counts.isEmpty())
        counts << 10000;
    std::printf("handle centre, %d iterations each, first cold, the rest warm\n", iterations);
    for (int count : counts)
        run(count);
    return 0;
}
