// The home page over a large organisation, offscreen at 1280 × 840: building the page, a task
// filter change, a search keystroke and a store change that touches one task, each through to
// the next paint, against the paint of an empty window of the same size.
//
// Each figure runs a fixed number of iterations: the first is reported as cold, the mean of the
// others as warm, and each ratio sets the time against the yardstick (that empty paint) timed
// right before every iteration. The one-task change is the task read again by the store after
// the service changed it: it is timed from the moment the local service has answered (the
// request's way there and the service's own work are left out) to the next paint. It is also
// timed without a page, which is the store's own part of it.
//
// With --write-state DIR TASKS it only saves such an organisation, due around the present, as
// the local service's state in DIR (see bench/home-rss, which reads the client's memory). With
// --touch-state DIR it changes every live task of the state saved there (its remark), so that the
// next sync of a client brings every task changed (see bench/client-at-scale).
// With KELVRA_SCREENSHOT_DIR set, the built page is saved there at each size.

#include "AllocatorTuning.h"
#include "AwaitOutcome.h"
#include "BenchOrganisation.h"
#include "BenchScreenshot.h"
#include "BenchSession.h"
#include "FixedClock.h"
#include "HomeListInputs.h"
#include "HomeLists.h"
#include "HomeListsCache.h"
#include "HomePage.h"
#include "HomePageModel.h"
#include "KelvraStyle.h"
#include "LocalService.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "SampleOrganisation.h"
#include "ServiceState.h"
#include "ServiceStateFile.h"
#include "SessionStore.h"
#include "TaskOperations.h"
#include "TaskTile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int projectCount = 300;
const QSize windowSize(1280, 840);

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096 / (1024.0 * 1024.0) : 0;
}

// The time of the last paint of settleAndPaint, which Timing reports apart.
double lastPaintMs = 0;

// Lets layouts and posted updates run, then paints the window as the next frame would.
void settleAndPaint(QWidget *window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QElapsedTimer paint;
    paint.start();
    window->repaint();
    lastPaintMs = paint.nsecsElapsed() / 1e6;
}

// The viewer owns every task, and each task is a row of its own on the home page (tasks of one
// day, project, stage and person would fold into one row).
void seedHomeOrganisation(ServiceState &state, int homeTasks, const QDateTime &now)
{
    BenchOrganisation::seed(state, homeTasks * 2, projectCount, now);
    const QJsonObject owner = state.person(SampleOrganisation::superAdminId);
    for (QJsonObject task : state.tasks()) {
        task.insert("assignees", QJsonArray {owner});
        task.insert("project", task.value("project").toString() + task.value("id").toString());
        state.putTask(task);
    }
}

// An organisation of twice `homeTasks` generated tasks, of which about half are open and due
// by today and so listed on the home page.
struct Organisation
{
    std::unique_ptr<BenchSession> session;
    SessionStore *store = nullptr;
    FixedClock *clock = nullptr;
    std::unique_ptr<MainWindowModel> mainModel;
    std::unique_ptr<HomePageModel> model;
    int homeTasks;
    double residentBeforePage = 0;

    explicit Organisation(int tasks)
        : homeTasks(tasks)
    {
        const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
        session = std::make_unique<BenchSession>(
            now, [&](ServiceState &state) { seedHomeOrganisation(state, tasks, now); }, true);
        store = &session->store();
        clock = &session->clock();
        mainModel = std::make_unique<MainWindowModel>(store, *clock);
        model = std::make_unique<HomePageModel>(mainModel->pageContext());
        residentBeforePage = residentMegabytes();
    }

    qsizetype listed() const
    {
        const HomeListInputs inputs = model->homeListInputs();
        return HomeLists(inputs, *clock).searchResults().size();
    }
};

std::unique_ptr<Organisation> current;

Organisation &organisation(int homeTasks)
{
    if (!current || current->homeTasks != homeTasks) {
        current.reset();
        current = std::make_unique<Organisation>(homeTasks);
    }
    return *current;
}

std::unique_ptr<HomePage> showPage(Organisation &org)
{
    auto page = std::make_unique<HomePage>(org.model.get());
    page->resize(windowSize);
    page->show();
    settleAndPaint(page.get());
    return page;
}

// Times each iteration with a wall clock and sets it against the yardstick, the paint of an
// empty window of the same size taken right before it. The first iteration is reported apart
// as the cold figure.
class Timing
{
public:
    explicit Timing(QWidget *empty)
        : m_empty(empty)
    { }

    // What the iteration spent so far is left out of its time (called at most once by it).
    void startHere() { m_excludedMs = m_timer.nsecsElapsed() / 1e6; }

    template<typename Work> void run(benchmark::State &state, Work &&work)
    {
        for (auto _ : state) {
            QElapsedTimer yard;
            yard.start();
            m_empty->repaint();
            const double yardMs = yard.nsecsElapsed() / 1e6;
            lastPaintMs = 0;
            m_excludedMs = 0;
            m_timer.start();
            work();
            const double ms = m_timer.nsecsElapsed() / 1e6 - m_excludedMs;
            state.SetIterationTime(ms / 1000);
            if (m_count == 0) {
                m_coldMs = ms;
                m_coldYard = yardMs;
                m_coldPaint = lastPaintMs;
            } else {
                m_warmMs += ms;
                m_warmYard += yardMs;
                m_warmPaint += lastPaintMs;
            }
            ++m_count;
        }
        state.counters["cold_ms"] = m_coldMs;
        state.counters["cold_ratio"] = m_coldYard > 0 ? m_coldMs / m_coldYard : 0;
        state.counters["cold_paint_ms"] = m_coldPaint;
        if (m_count > 1) {
            state.counters["warm_ms"] = m_warmMs / (m_count - 1);
            state.counters["warm_ratio"] = m_warmYard > 0 ? m_warmMs / m_warmYard : 0;
            state.counters["warm_paint_ms"] = m_warmPaint / (m_count - 1);
        }
    }

private:
    QWidget *m_empty;
    QElapsedTimer m_timer;
    double m_excludedMs = 0;
    int m_count = 0;
    double m_coldMs = 0;
    double m_coldYard = 0;
    double m_warmMs = 0;
    double m_warmYard = 0;
    // The full repaint at the end of each iteration, part of the time above.
    double m_coldPaint = 0;
    double m_warmPaint = 0;
};

std::unique_ptr<QWidget> emptyWindow()
{
    auto empty = std::make_unique<QWidget>();
    empty->resize(windowSize);
    empty->show();
    QCoreApplication::processEvents();
    return empty;
}

void BM_EmptyPaint(benchmark::State &state)
{
    auto empty = emptyWindow();
    for (auto _ : state)
        empty->repaint();
}

void BM_BuildHomePage(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    auto empty = emptyWindow();
    Timing(empty.get()).run(state, [&] { benchmark::DoNotOptimize(showPage(org)); });
    auto page = showPage(org);
    BenchScreenshot::save(page.get(), state.range(0) == 1000 ? "home-page-1k" : "home-page-10k");
    state.counters["tasks"] = double(org.listed());
    state.counters["rss_mb"] = residentMegabytes();
    state.counters["page_rss_mb"] = residentMegabytes() - org.residentBeforePage;
}

void BM_TaskFilterChange(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    auto page = showPage(org);
    auto empty = emptyWindow();
    bool narrow = false;
    Timing(empty.get()).run(state, [&] {
        narrow = !narrow;
        org.model->setTaskFilter(narrow ? QStringLiteral("剪辑") : HomeLists::allFilter);
        settleAndPaint(page.get());
    });
    org.model->setTaskFilter(HomeLists::allFilter);
}

// One more character in the search field and back: "项目1" to "项目12".
void BM_SearchKeystroke(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    auto page = showPage(org);
    org.model->setSearchText(QStringLiteral("项目1"));
    settleAndPaint(page.get());
    auto empty = emptyWindow();
    bool typed = false;
    Timing(empty.get()).run(state, [&] {
        typed = !typed;
        org.model->setSearchText(typed ? QStringLiteral("项目12") : QStringLiteral("项目1"));
        settleAndPaint(page.get());
    });
    org.model->setSearchText(QString());
}

// The title of `taskId` changed on the service, read again by the store; the timing starts when
// the service has answered.
void readChangedTask(Organisation &org, Timing &timing, const QString &taskId, int round)
{
    LocalService &service = org.session->service();
    service.state().updateTask(taskId, {{"title", QStringLiteral("改过的标题 %1").arg(round % 2)}});
    const QMetaObject::Connection answered = QObject::connect(
        &service, &LocalService::routeAnswered, &service, [&timing] { timing.startHere(); },
        Qt::SingleShotConnection);
    benchmark::DoNotOptimize(awaitOutcome(org.store->tasks().reloadTask(taskId)));
    QObject::disconnect(answered);
}

// The title of one task in view changes on the service and the store reads it again, as after
// an edit in the client. Besides the whole (from the service's answer to the paint), the cold and
// the warm figures are split: the store's reading and apply of the answer up to the model's change
// signal, the page's update in its handler of that signal, and the paint.
void BM_OneTaskChange(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    QElapsedTimer split;
    qint64 signalled = -1;
    qint64 updated = -1;
    // Connected around the page's own handler: the first runs before it, the second after.
    const QMetaObject::Connection first
        = QObject::connect(org.model.get(), &HomePageModel::changed, [&] {
              if (signalled < 0)
                  signalled = split.nsecsElapsed();
          });
    auto page = showPage(org);
    const QMetaObject::Connection last = QObject::connect(org.model.get(), &HomePageModel::changed,
                                                          [&] { updated = split.nsecsElapsed(); });
    auto empty = emptyWindow();
    QString taskId;
    {
        // A copy of the store's list held through the timing would make the store's first
        // change copy every task, which no page does: it is let go first.
        const QList<TodayTask> tasks = org.store->remoteTasks();
        const QList<TaskTile *> built = page->taskTiles();
        const QString shown = built.isEmpty() ? QString() : built.first()->task().id();
        qsizetype touched = 0;
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (tasks.at(i).id() == shown)
                touched = i;
        }
        taskId = tasks.at(touched).serverId();
    }
    if (org.session->service().state().task(taskId).isEmpty()) {
        state.SkipWithError("the shown task is not on the service");
        return;
    }
    // The split starts with the service's answer too.
    const QMetaObject::Connection answered = QObject::connect(
        &org.session->service(), &LocalService::routeAnswered, [&split] { split.start(); });
    int round = 0;
    int rounds = 0;
    double storeMs = 0;
    double pageMs = 0;
    double coldStoreMs = 0;
    double coldPageMs = 0;
    Timing timing(empty.get());
    timing.run(state, [&] {
        signalled = updated = -1;
        readChangedTask(org, timing, taskId, ++round);
        settleAndPaint(page.get());
        // The first round is the cold one, split apart from the warm ones.
        if (signalled >= 0 && updated >= signalled) {
            if (round == 1) {
                coldStoreMs = signalled / 1e6;
                coldPageMs = (updated - signalled) / 1e6;
            } else {
                storeMs += signalled / 1e6;
                pageMs += (updated - signalled) / 1e6;
                ++rounds;
            }
        }
    });
    QObject::disconnect(first);
    QObject::disconnect(last);
    QObject::disconnect(answered);
    state.counters["cold_store_ms"] = coldStoreMs;
    state.counters["cold_page_ms"] = coldPageMs;
    if (rounds > 0) {
        state.counters["warm_store_ms"] = storeMs / rounds;
        state.counters["warm_page_ms"] = pageMs / rounds;
    }
}

// The same title change with no page shown: the store's reading and apply of the answer and the
// home page's model.
void BM_OneTaskChangeStoreOnly(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    auto empty = emptyWindow();
    const QString taskId = org.store->remoteTasks().at(0).serverId();
    if (org.session->service().state().task(taskId).isEmpty()) {
        state.SkipWithError("the task is not on the service");
        return;
    }
    int round = 0;
    Timing timing(empty.get());
    timing.run(state, [&] {
        readChangedTask(org, timing, taskId, ++round);
        QCoreApplication::sendPostedEvents();
    });
}

// The page's home lists alone taking a one-task change as the store makes it: one row replaced
// where it is, and logged.
void BM_OneTaskChangeListsOnly(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    auto empty = emptyWindow();
    HomeListInputs inputs = org.model->homeListInputs();
    HomeListsCache cache(*org.clock);
    cache.update(inputs);
    // The list is changed here, not in the store: the row becomes the list's own first.
    const qsizetype touched = cache.listedRows().isEmpty() ? 0 : cache.listedRows().first();
    TodayTask row = inputs.todayTasks.at(touched);
    const QString note = row.note();
    inputs.todayTasks.setRow(touched, row);
    int round = 0;
    Timing(empty.get()).run(state, [&] {
        row.note() = note + QString::number(++round % 2);
        inputs.todayTasks.setRow(touched, row);
        inputs.todayEdits.splice(touched, 1, 1);
        cache.update(inputs);
    });
    state.counters["rows"] = double(inputs.todayTasks.size());
}

int writeState(const QString &folder, int homeTasks)
{
    LocalService service;
    ServiceState &state = service.state();
    const QDateTime now = QDateTime::currentDateTime();
    state.clock().set(now);
    state.reset();
    seedHomeOrganisation(state, homeTasks, now);
    ServiceStateFile file(state, folder);
    if (file.open(ServiceStateFile::Start::Reset).kind == ServiceStateFile::Opening::Kind::Unusable
        || !file.save()) {
        std::fprintf(stderr, "bench_HomePage: the state could not be saved in %s\n",
                     qPrintable(folder));
        return 1;
    }
    return 0;
}

int touchState(const QString &folder)
{
    LocalService service;
    ServiceState &state = service.state();
    state.clock().set(QDateTime::currentDateTime());
    ServiceStateFile file(state, folder);
    if (file.open(ServiceStateFile::Start::Load).kind != ServiceStateFile::Opening::Kind::Loaded) {
        std::fprintf(stderr, "bench_HomePage: no state to change in %s\n", qPrintable(folder));
        return 1;
    }
    // Each change adds the mark, or takes off the one the change before added: every task
    // changes, and the answers keep their size from one change to the next (the bench parses
    // the first answers for its yardstick).
    const QString mark = QStringLiteral(" (changed)");
    for (const QJsonObject &task : state.tasks()) {
        const QString id = task.value(QLatin1String("id")).toString();
        const QString remark = task.value(QLatin1String("remark")).toString();
        state.updateTask(id, {{QStringLiteral("remark"),
                               remark.endsWith(mark) ? remark.chopped(mark.size())
                                                     : remark + mark}});
    }
    return file.save() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    AllocatorTuning::keepFreedMemoryUntilTrimmed(); // as the client does
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments.at(1) == QStringLiteral("--write-state"))
        return writeState(arguments.at(2), arguments.at(3).toInt());
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("--touch-state"))
        return touchState(arguments.at(2));
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-bench"));
    KelvraStyle::install();
    Motion::overrideReduceMotion(true);
    std::printf("home page bench, offscreen 1280x840: per figure, cold = the first iteration, "
                "warm = the mean of the others; *_ratio = that time over the paint of an empty "
                "window timed before each iteration; *_paint_ms = the final full repaint, part of "
                "the time\n");
    benchmark::RegisterBenchmark("BM_EmptyPaint", BM_EmptyPaint)->Unit(benchmark::kMillisecond);
    for (const int size : {1000, 10000}) {
        const auto add = [size](const char *name, void (*run)(benchmark::State &), int iterations) {
            return benchmark::RegisterBenchmark(name, run)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(iterations);
        };
        add("BM_BuildHomePage", BM_BuildHomePage, 4);
        add("BM_TaskFilterChange", BM_TaskFilterChange, 10);
        add("BM_SearchKeystroke", BM_SearchKeystroke, 10);
        add("BM_OneTaskChange", BM_OneTaskChange, 10);
        add("BM_OneTaskChangeStoreOnly", BM_OneTaskChangeStoreOnly, 10);
        add("BM_OneTaskChangeListsOnly", BM_OneTaskChangeListsOnly, 10);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current.reset();
    return 0;
}
