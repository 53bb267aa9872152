// A full refresh of a large organisation from the local service: the client's own work
// (reading, mapping, merging, linking, folding, project decoration and the derived caches)
// against the bare JSON parse of the same response bytes; and the polls that find nothing new.

#include "AwaitOutcome.h"
#include "BenchOrganisation.h"
#include "FixedClock.h"
#include "HttpConnectionPool.h"
#include "JsonTree.h"
#include "KelvraAPI.h"
#include "KelvraViewer.h"
#include "LocalService.h"
#include "ProjectsReply.h"
#include "SampleOrganisation.h"
#include "SessionStore.h"
#include "SessionTokenVault.h"
#include "TaskSyncPages.h"
#include "TaskSyncResult.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

constexpr int projectCount = 300;
constexpr int pageSize = 1000;
const QString token = SampleOrganisation::tokenFor(SampleOrganisation::superAdminId);
// A large organisation takes longer than the tests' guard time; the awaited work must end
// before its event loop goes.
constexpr int guardMilliseconds = 30 * 60 * 1000;

class NoVault final : public SessionTokenVault
{
public:
    QCoro::Task<std::optional<QString>> readToken() override { co_return std::nullopt; }
    QCoro::Task<bool> writeToken(QString) override { co_return true; }
    QCoro::Task<void> removeToken() override { co_return; }
};

QDateTime benchNow()
{
    return QDateTime(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
}

QByteArray fetch(QNetworkAccessManager &network, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

// One organisation of `taskCount` tasks and 300 projects, served by the local service, with
// the response bytes of one full refresh and of an incremental sync that finds nothing.
struct Organisation
{
    std::unique_ptr<LocalService> service;
    std::unique_ptr<FixedClock> clock;
    NoVault vault;
    std::unique_ptr<SessionStore> store;
    QList<QByteArray> taskPages;
    QByteArray projects;
    QByteArray nothingNew;
    qint64 responseBytes = 0;

    int taskCount;

    explicit Organisation(int tasks)
        : taskCount(tasks)
    {
        const QDateTime now = benchNow();
        service = std::make_unique<LocalService>();
        ServiceState &state = service->state();
        state.clock().set(now);
        state.reset();
        state.setTaskPageSize(pageSize);
        service->listenOnLoopback();

        BenchOrganisation::seed(state, taskCount, projectCount, now);

        QNetworkAccessManager network;
        const QUrl base = service->baseURL();
        QString pageToken;
        for (;;) {
            QUrl url = base.resolved(QUrl(QStringLiteral("app/tasks")));
            if (!pageToken.isEmpty())
                url.setQuery(QUrlQuery {{"pageToken", pageToken}});
            const QByteArray page = fetch(network, url);
            taskPages << page;
            const QJsonObject object = QJsonDocument::fromJson(page).object();
            if (!object.value("hasMore").toBool())
                break;
            pageToken = object.value("pageToken").toString();
        }
        QUrl projectsUrl = base.resolved(QUrl(QStringLiteral("app/projects")));
        projectsUrl.setQuery(QUrlQuery {{"compact", "1"}});
        projects = fetch(network, projectsUrl);
        QUrl sinceUrl = base.resolved(QUrl(QStringLiteral("app/tasks")));
        sinceUrl.setQuery(QUrlQuery {{"since", QString::number(state.taskCursor())}});
        nothingNew = fetch(network, sinceUrl);
        for (const QByteArray &page : std::as_const(taskPages))
            responseBytes += page.size();
        responseBytes += projects.size();

        clock = std::make_unique<FixedClock>(now);
        SessionStoreEnvironment environment;
        environment.baseURL = base;
        environment.clock = clock.get();
        environment.tokenVault = &vault;
        environment.hasActiveWindow = [] { return true; };
        store = std::make_unique<SessionStore>(environment);
        const auto viewer = awaitOutcome(KelvraAPI(base).fetchViewer(token), guardMilliseconds);
        store->setSessionToken(token);
        store->setSource(SessionSource::Account);
        store->applyViewer(*viewer.value);
        // The organisation is loaded once, as before any refresh of a running client.
        awaitOutcome(store->requestRefresh(true, false), guardMilliseconds);
    }

    // What the client does with one full refresh's answers, in the pipeline's order.
    Q_NEVER_INLINE void applyFullRefresh()
    {
        TaskSyncPages pages(false, *clock);
        for (const QByteArray &page : std::as_const(taskPages))
            pages.addPage(JsonTree::fromJson(page));
        const TaskSyncResult sync = pages.result();
        const JsonTree projectsTree = JsonTree::fromJson(projects);
        const ProjectsReply reply = ProjectsReply::fromJson(projectsTree.root());
        applyAnswers(sync, reply, false);
    }

    void applyAnswers(const TaskSyncResult &sync, const ProjectsReply &reply, bool incremental)
    {
        store->applyRefreshAnswers(sync, &reply, incremental);
    }
};

// Kept across the benchmarks of one size, which run one after another, and dropped when the next
// size starts: each size is measured in a process holding that organisation alone.
std::unique_ptr<Organisation> current;

Organisation &organisation(int taskCount)
{
    if (!current || current->taskCount != taskCount) {
        current.reset();
        current = std::make_unique<Organisation>(taskCount);
    }
    return *current;
}

// CPU time of this thread, in seconds.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

Q_NEVER_INLINE void parseAnswers(const Organisation &org)
{
    for (const QByteArray &page : std::as_const(org.taskPages))
        benchmark::DoNotOptimize(QJsonDocument::fromJson(page));
    benchmark::DoNotOptimize(QJsonDocument::fromJson(org.projects));
}

void BM_BareParse(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    for (auto _ : state)
        parseAnswers(org);
    state.SetBytesProcessed(state.iterations() * org.responseBytes);
}

// The client's work; "ratio" sets it against a bare parse timed right before it in every
// iteration, so that the load of a shared machine weighs on both alike. "best_ratio" sets the
// fastest work against the fastest parse, which a busy neighbour disturbs least.
void BM_ClientWork(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    double parseSeconds = 0;
    double workSeconds = 0;
    double bestParse = 0;
    double bestWork = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double beforeParse = threadSeconds();
        parseAnswers(org);
        const double parse = threadSeconds() - beforeParse;
        state.ResumeTiming();
        const double beforeWork = threadSeconds();
        org.applyFullRefresh();
        const double work = threadSeconds() - beforeWork;
        parseSeconds += parse;
        workSeconds += work;
        bestParse = bestParse > 0 ? std::min(bestParse, parse) : parse;
        bestWork = bestWork > 0 ? std::min(bestWork, work) : work;
    }
    state.SetBytesProcessed(state.iterations() * org.responseBytes);
    state.counters["tasks"] = double(org.store->remoteTasks().size());
    state.counters["ratio"] = parseSeconds > 0 ? workSeconds / parseSeconds : 0;
    state.counters["best_ratio"] = bestParse > 0 ? bestWork / bestParse : 0;
}

// The whole run over loopback HTTP, the local service's own work included.
void BM_RefreshOverHttp(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    for (auto _ : state) {
        org.store->setTaskCursor(std::nullopt);
        awaitOutcome(org.store->requestRefresh(true, false), guardMilliseconds);
    }
}

// An incremental run over loopback HTTP that finds no new task: the viewer, the empty sync
// page and the whole projects answer are still read.
void BM_IncrementalRefreshOverHttp(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    awaitOutcome(org.store->requestRefresh(true, false), guardMilliseconds);
    for (auto _ : state)
        awaitOutcome(org.store->requestRefresh(true, false), guardMilliseconds);
}

// The same incremental run with no connection kept from an earlier one, as after a pause.
void BM_ColdIncrementalRefreshOverHttp(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    awaitOutcome(org.store->requestRefresh(true, false), guardMilliseconds);
    for (auto _ : state) {
        state.PauseTiming();
        HttpConnectionPool::instance()->clear();
        state.ResumeTiming();
        awaitOutcome(org.store->requestRefresh(true, false), guardMilliseconds);
    }
}

// An incremental sync that brings nothing, with the same projects answer, applied as the pipeline
// applies it.
void BM_IncrementalNothingNew(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    const JsonTree projectsTree = JsonTree::fromJson(org.projects);
    const ProjectsReply reply = ProjectsReply::fromJson(projectsTree.root());
    for (auto _ : state) {
        TaskSyncPages pages(true, *org.clock);
        pages.addPage(JsonTree::fromJson(org.nothingNew));
        org.applyAnswers(pages.result(), reply, true);
    }
}

// The collaboration poll over loopback HTTP when the stamp and the cursor are unchanged.
void BM_PollNothingNew(benchmark::State &state)
{
    Organisation &org = organisation(int(state.range(0)));
    org.store->startWatches();
    awaitOutcome(org.store->checkCollaborationStamp(),
                 guardMilliseconds); // the first poll loads the directory
    while (org.store->isRefreshing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const int before = int(org.service->requests().size());
    for (auto _ : state) {
        org.clock->advance(SessionStore::pollIntervalMilliseconds);
        awaitOutcome(org.store->checkCollaborationStamp(), guardMilliseconds);
    }
    // Each poll is one stamp request and nothing else.
    if (org.store->isRefreshing()
        || org.service->requests().size() - before != qsizetype(state.iterations()))
        state.SkipWithError("the poll did more than read the stamp");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // the saved session stays out of the user's settings
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-bench"));
    // Size by size, so that every figure of one size is taken under the same conditions.
    for (const int size : {1000, 10000, 50000}) {
        const auto add
            = [size](const char *name, void (*run)(benchmark::State &), benchmark::TimeUnit unit) {
                  return benchmark::RegisterBenchmark(name, run)->Arg(size)->Unit(unit);
              };
        add("BM_BareParse", BM_BareParse, benchmark::kMillisecond);
        add("BM_ClientWork", BM_ClientWork, benchmark::kMillisecond);
        add("BM_IncrementalNothingNew", BM_IncrementalNothingNew, benchmark::kMillisecond);
        add("BM_PollNothingNew", BM_PollNothingNew, benchmark::kMicrosecond);
        add("BM_IncrementalRefreshOverHttp", BM_IncrementalRefreshOverHttp,
            benchmark::kMillisecond);
        add("BM_ColdIncrementalRefreshOverHttp", BM_ColdIncrementalRefreshOverHttp,
            benchmark::kMillisecond);
        add("BM_RefreshOverHttp", BM_RefreshOverHttp, benchmark::kMillisecond)->Iterations(2);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current.reset();
    return 0;
}
