// The refresh at 1,000, 10,000 and 50,000 tasks, each figure set against a bare QJsonDocument
// parse of the same answer bytes timed in the same run:
// - cold: the first apply into a fresh, empty store, with the heap trimmed before each repetition
//   so that the store's memory comes from the system again, as in a freshly started client;
//   then the same into memory the process keeps (no trim), which tells the two costs apart;
//   beside it, the cost of one page fault on fresh memory measured in the same run, and the cold
//   row less its faults at that cost;
// - warm: a full refresh applied to a store that holds the same organisation already;
// - nothing new: an incremental run that finds no task, with the viewer and the projects answer
//   read and applied as the pipeline does; once from the answers' bytes in memory, once as the
//   whole run over loopback HTTP;
// - one-task change: a write's reply of one task merged into the store, its caches made again;
// - idle poll: the collaboration poll over loopback HTTP when the stamp and cursor are the same
//   (the local service runs on a thread of its own, so only the client's CPU is counted).
// Each measure runs in pairs, the yardstick parse right before the work, so that the load of a
// shared machine weighs on both alike. Repetition rule: at least 7 pairs (5 for cold ones) and at
// least one second of measured work, at most 400 pairs; the table gives medians over the pairs
// and the ratio's interquartile range, which says how stable the figure is. CPU time of the
// measuring thread throughout. The store's heap is mallinfo2's allocated bytes after a first
// refresh less those before the store was made; "faults" is the median of the work's page faults
// (memory the system hands out anew). For a profiler: "--cold" runs the cold rows alone, "--kept"
// the first apply into memory the process holds alone, "--warm" the warm full refresh alone.

#include "AllocatorTuning.h"
#include "AwaitOutcome.h"
#include "BenchOrganisation.h"
#include "BenchVault.h"
#include "FixedClock.h"
#include "JsonTree.h"
#include "KelvraAPI.h"
#include "KelvraTaskRecord.h"
#include "KelvraViewer.h"
#include "LocalService.h"
#include "ProjectsReply.h"
#include "SampleOrganisation.h"
#include "SessionRefresh.h"
#include "SessionStore.h"
#include "SessionStoreTestAccess.h"
#include "SessionWatches.h"
#include "StoreTimings.h"
#include "TaskSyncPages.h"
#include "TaskSyncResult.h"
#include "ViewerReply.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QThread>
#include <QTimeZone>
#include <QUrlQuery>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int projectCount = 300;
constexpr int pageSize = 1000;
const QString token = SampleOrganisation::tokenFor(SampleOrganisation::superAdminId);
// A large organisation takes longer than the tests' guard time; the awaited work must end
// before its event loop goes.
constexpr int guardMilliseconds = 30 * 60 * 1000;

QDateTime benchNow()
{
    return QDateTime(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
}

// CPU time of this thread, in seconds.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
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

Q_NEVER_INLINE void parseAll(const QList<QByteArray> &answers)
{
    for (const QByteArray &answer : answers)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(answer));
}

// One organisation of `taskCount` tasks and 300 projects, served by the local service, with
// the answer bytes of one full refresh, of an incremental sync that finds nothing, of the viewer
// and of the collaboration stamp.
struct Organisation
{
    std::unique_ptr<QThread> serviceThread;
    std::unique_ptr<LocalService> service;
    std::unique_ptr<FixedClock> clock;
    BenchVault vault;
    QUrl base;
    KelvraViewer viewer;
    std::unique_ptr<SessionStore> store;
    QList<QByteArray> taskPages;
    QByteArray projects;
    QByteArray nothingNew;
    QByteArray viewerAnswer;
    QByteArray stampAnswer;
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
        base = service->baseURL();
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
        viewerAnswer = fetch(network, base.resolved(QUrl(QStringLiteral("app/me"))));
        stampAnswer = fetch(network, base.resolved(QUrl(QStringLiteral("app/collab"))));
        viewer = *KelvraViewer::fromJson(
            QJsonDocument::fromJson(viewerAnswer).object().value("viewer").toObject());

        // From here on the service answers on its own thread.
        serviceThread = std::make_unique<QThread>();
        service->moveToThread(serviceThread.get());
        serviceThread->start();

        clock = std::make_unique<FixedClock>(now);
        store = newStore();
        // The organisation is loaded once, as before any refresh of a running client.
        awaitOutcome(store->requestRefresh(true, false), guardMilliseconds);
    }

    ~Organisation()
    {
        store.reset();
        QMetaObject::invokeMethod(
            service.get(), [this] { service.reset(); }, Qt::BlockingQueuedConnection);
        serviceThread->quit();
        serviceThread->wait();
    }

    std::unique_ptr<SessionStore> newStore()
    {
        SessionStoreEnvironment environment;
        environment.baseURL = base;
        environment.clock = clock.get();
        environment.tokenVault = &vault;
        environment.hasActiveWindow = [] { return true; };
        auto made = std::make_unique<SessionStore>(environment);
        SessionStoreTestAccess(*made).setSessionToken(token);
        SessionStoreTestAccess(*made).setSource(SessionSource::Account);
        SessionStoreTestAccess(*made).applyViewer(viewer);
        return made;
    }

    QList<QByteArray> fullAnswers() const { return taskPages + QList<QByteArray> {projects}; }

    // The task pages with the title of every `step`-th task edited.
    QList<QByteArray> pagesWithEditedTitles(int step) const
    {
        QList<QByteArray> edited;
        int position = 0;
        for (const QByteArray &page : taskPages) {
            QJsonObject object = QJsonDocument::fromJson(page).object();
            QJsonArray items = object.value("items").toArray();
            for (qsizetype i = 0; i < items.size(); ++i, ++position) {
                if (position % step != 0)
                    continue;
                QJsonObject item = items.at(i).toObject();
                item.insert("title", item.value("title").toString() + QStringLiteral("（改）"));
                items.replace(i, item);
            }
            object.insert("items", items);
            edited << QJsonDocument(object).toJson(QJsonDocument::Compact);
        }
        return edited;
    }
    QList<QByteArray> nothingNewAnswers() const { return {viewerAnswer, nothingNew, projects}; }

    // What the client does with one full refresh's answers, in the pipeline's order.
    Q_NEVER_INLINE void applyFullRefresh(SessionStore &target) const
    {
        applyFullRefresh(target, taskPages);
    }
    Q_NEVER_INLINE void applyFullRefresh(SessionStore &target,
                                         const QList<QByteArray> &answerPages) const
    {
        // The pages' trees go before the store builds anything, as they go when the exchange
        // hands the result on.
        TaskSyncResult sync = [&] {
            TaskSyncPages pages(false, *clock);
            for (const QByteArray &page : answerPages)
                pages.addPage(JsonTree::fromJson(page));
            return pages.result();
        }();
        // A full run reads the projects answer whatever the store knows.
        const ProjectsReply reply = ProjectsReply::fromAnswer(projects, {});
        SessionStoreTestAccess(target).applyRefreshAnswers(std::move(sync), &reply, false);
    }

    // An incremental run that finds nothing: the viewer, the empty sync page and the whole
    // projects answer, read and applied as the pipeline reads and applies them, each compared
    // with what the store's refresh kept from the run before.
    Q_NEVER_INLINE void applyNothingNew() const
    {
        SessionRefresh &refresh = SessionStoreTestAccess(*store).refresh();
        refresh.applyViewerReply(
            ViewerReply::fromAnswer(viewerAnswer, refresh.knownViewerAnswer()));
        TaskSyncPages pages(true, *clock, refresh.knownSyncPage());
        pages.addPage(nothingNew);
        const TaskSyncResult sync = pages.result();
        refresh.keepSyncPage(sync);
        const ProjectsReply reply
            = ProjectsReply::fromAnswer(projects, refresh.knownProjectsAnswer());
        SessionStoreTestAccess(*store).applyRefreshAnswers(sync, &reply, true);
    }
};

// Page faults of this thread so far: memory the system hands out for the first time.
long threadPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Thread CPU time, in microseconds, of one page fault on memory fresh from the system: a mapping
// of `pages` small pages, each touched once. Median of five mappings.
double freshPageFaultMicroseconds(size_t pages)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = pages * page;
    std::vector<double> costs;
    for (int run = 0; run < 5; ++run) {
        void *memory
            = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return 0;
        // Small pages, as the heap gets them.
        madvise(memory, bytes, MADV_NOHUGEPAGE);
        auto *bytesAt = static_cast<volatile char *>(memory);
        const long faultsBefore = threadPageFaults();
        const double before = threadSeconds();
        for (size_t offset = 0; offset < bytes; offset += page)
            bytesAt[offset] = 1;
        const double spent = threadSeconds() - before;
        const long faults = threadPageFaults() - faultsBefore;
        munmap(memory, bytes);
        if (faults > 0)
            costs.push_back(spent / double(faults) * 1e6);
    }
    if (costs.empty())
        return 0;
    std::sort(costs.begin(), costs.end());
    return costs.at(costs.size() / 2);
}

struct Figures
{
    double parseMs = 0;
    double workMs = 0;
    double ratio = 0;
    double ratioLow = 0;
    double ratioHigh = 0;
    int pairs = 0;
    double faults = 0;
};

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const size_t low = size_t(at);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

// Runs `prepare` untimed, the yardstick parse, then `work`, in pairs, by the repetition rule.
Figures measure(const QList<QByteArray> &yardstick, const std::function<void()> &prepare,
                const std::function<void()> &work, int minimumPairs)
{
    std::vector<double> parses;
    std::vector<double> works;
    std::vector<double> ratios;
    std::vector<double> faults;
    double total = 0;
    while (parses.size() < 400 && (int(parses.size()) < minimumPairs || total < 1.0)) {
        if (prepare)
            prepare();
        const double beforeParse = threadSeconds();
        parseAll(yardstick);
        const double parse = threadSeconds() - beforeParse;
        const long faultsBefore = threadPageFaults();
        const double beforeWork = threadSeconds();
        work();
        const double spent = threadSeconds() - beforeWork;
        faults.push_back(double(threadPageFaults() - faultsBefore));
        parses.push_back(parse);
        works.push_back(spent);
        ratios.push_back(spent / parse);
        total += spent;
    }
    Figures figures;
    figures.parseMs = quantile(parses, 0.5) * 1e3;
    figures.workMs = quantile(works, 0.5) * 1e3;
    figures.ratio = quantile(ratios, 0.5);
    figures.ratioLow = quantile(ratios, 0.25);
    figures.ratioHigh = quantile(ratios, 0.75);
    figures.pairs = int(parses.size());
    figures.faults = quantile(faults, 0.5);
    return figures;
}

void printRow(int tasks, const char *name, const Figures &figures, const QString &note = {})
{
    std::printf("%7d  %-28s %10.3f %10.3f %8.2fx  [%5.2f-%5.2f] %5d %7.0f  %s\n", tasks, name,
                figures.workMs, figures.parseMs, figures.ratio, figures.ratioLow, figures.ratioHigh,
                figures.pairs, figures.faults, qPrintable(note));
    std::fflush(stdout);
}

size_t heapBytes()
{
    return mallinfo2().uordblks;
}

void printHeap(int tasks, size_t bytes)
{
    std::printf("%7d  %-28s %10.1f MB\n", tasks, "store heap after a refresh", double(bytes) / 1e6);
    std::fflush(stdout);
}

enum class Rows { All, Cold, Kept, Warm };

void runSize(int taskCount, Rows rows)
{
    Organisation org(taskCount);
    const QList<QByteArray> full = org.fullAnswers();
    qint64 fullBytes = 0;
    for (const QByteArray &answer : full)
        fullBytes += answer.size();

    // The page faults of the yardstick on a trimmed heap, beside those of the cold apply.
    malloc_trim(0);
    const long faultsBeforeParse = threadPageFaults();
    parseAll(full);
    const long parseFaults = threadPageFaults() - faultsBeforeParse;

    if (rows == Rows::Warm) {
        org.applyFullRefresh(*org.store);
        const Figures warm = measure(
            full, {}, [&] { org.applyFullRefresh(*org.store); }, 7);
        printRow(taskCount, "warm full refresh", warm);
        return;
    }

    std::unique_ptr<SessionStore> fresh;
    // The first apply into memory the process holds already: what the cold row spends beyond
    // this is the system handing out memory.
    const auto measureKeptHeap = [&] {
        const Figures keptHeap = measure(
            full,
            [&] {
                fresh.reset();
                fresh = org.newStore();
            },
            [&] { org.applyFullRefresh(*fresh); }, 5);
        fresh.reset();
        printRow(taskCount, "first apply, heap kept", keptHeap);
    };
    if (rows == Rows::Kept) {
        measureKeptHeap();
        return;
    }

    // Cold: a fresh, empty store each time, with the freed heap given back first.
    size_t heapBefore = 0;
    const Figures cold = measure(
        full,
        [&] {
            fresh.reset();
            malloc_trim(0);
            heapBefore = heapBytes();
            fresh = org.newStore();
        },
        [&] { org.applyFullRefresh(*fresh); }, 5);
    const size_t storeHeap = heapBytes() - heapBefore;
    fresh.reset();
    printRow(taskCount, "cold first apply", cold,
             QStringLiteral("answers %1 MB; the parse alone faults %2 pages")
                 .arg(double(fullBytes) / 1e6, 0, 'f', 2)
                 .arg(parseFaults));
    // What the system's first touch of those pages costs here, measured now: the cold row less
    // that cost is the work the client itself does.
    const double faultMicroseconds = freshPageFaultMicroseconds(16384);
    const double faultMs = cold.faults * faultMicroseconds / 1e3;
    std::printf("%7d  %-28s %10.3f %10s %8.2fx  %s\n", taskCount, "  cold less its faults",
                cold.workMs - faultMs, "", (cold.workMs - faultMs) / cold.parseMs,
                qPrintable(QStringLiteral("a fresh page's first touch costs %1 us here: %2 ms "
                                          "of the cold row")
                               .arg(faultMicroseconds, 0, 'f', 2)
                               .arg(faultMs, 0, 'f', 1)));
    std::fflush(stdout);
    measureKeptHeap();
    if (rows == Rows::Cold) {
        printHeap(taskCount, storeHeap);
        return;
    }

    org.applyFullRefresh(*org.store);
    const Figures warm = measure(
        full, {}, [&] { org.applyFullRefresh(*org.store); }, 7);
    printRow(taskCount, "warm full refresh", warm);

    // The same, the service's answers alternating between the organisation and one with the
    // titles of every task, or of one task in a hundred, edited.
    for (const auto &[step, name] : {std::pair {1, "warm full, every task changed"},
                                     std::pair {100, "warm full, 1% of tasks changed"}}) {
        const QList<QByteArray> variants[] = {org.taskPages, org.pagesWithEditedTitles(step)};
        int next = 0;
        org.applyFullRefresh(*org.store);
        const Figures changed = measure(
            full, [&] { next = 1 - next; },
            [&] { org.applyFullRefresh(*org.store, variants[next]); }, 7);
        printRow(taskCount, name, changed);
    }

    // A task from the middle of the list, its title changed on every repetition.
    TaskSyncPages firstPage(false, *org.clock);
    firstPage.addPage(JsonTree::fromJson(org.taskPages.constFirst()));
    KelvraTaskRecord changedTask = firstPage.result().tasks.at(pageSize / 2);
    int edits = 0;
    const Figures oneTask = measure(
        {org.taskPages.constFirst()},
        [&] { changedTask.title = QStringLiteral("bench edit %1").arg(++edits); },
        [&] { SessionStoreTestAccess(*org.store).applyTaskRecords({changedTask}); }, 7);
    printRow(taskCount, "one-task change", oneTask, QStringLiteral("yardstick: one task page"));

    org.applyFullRefresh(*org.store);
    org.applyNothingNew();
    int changes = 0;
    const QMetaObject::Connection counting
        = QObject::connect(org.store.get(), &SessionStore::changed, [&changes] { ++changes; });
    const Figures nothing = measure(
        org.nothingNewAnswers(), {}, [&] { org.applyNothingNew(); }, 7);
    QObject::disconnect(counting);
    printRow(taskCount, "incremental, nothing new", nothing,
             QStringLiteral("changed emitted %1 of %2").arg(changes).arg(nothing.pairs));

    // The same run as the pipeline makes it over loopback HTTP: the client's CPU for the three
    // exchanges, the comparisons and the store's unchanged path.
    awaitOutcome(org.store->requestRefresh(true, false), guardMilliseconds);
    changes = 0;
    const QMetaObject::Connection countingHttp
        = QObject::connect(org.store.get(), &SessionStore::changed, [&changes] { ++changes; });
    const Figures nothingHttp = measure(
        org.nothingNewAnswers(), {},
        [&] { awaitOutcome(org.store->requestRefresh(true, false), guardMilliseconds); }, 7);
    QObject::disconnect(countingHttp);
    printRow(taskCount, "nothing new (HTTP)", nothingHttp,
             QStringLiteral("changed emitted %1 of %2").arg(changes).arg(nothingHttp.pairs));

    org.store->watches().startWatches();
    // The first poll loads the directory and may start a refresh.
    awaitOutcome(org.store->watches().checkCollaborationStamp(), guardMilliseconds);
    while (org.store->isRefreshing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const Figures poll = measure(
        {org.stampAnswer}, [&] { org.clock->advance(StoreTimings::pollIntervalMilliseconds); },
        [&] { awaitOutcome(org.store->watches().checkCollaborationStamp(), guardMilliseconds); },
        7);
    printRow(taskCount, "idle poll (HTTP)", poll,
             org.store->isRefreshing() ? QStringLiteral("a refresh started: not idle") : QString());
    printHeap(taskCount, storeHeap);
}

} // namespace

int main(int argc, char **argv)
{
    AllocatorTuning::keepFreedMemoryUntilTrimmed(); // as the client does
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // the saved session stays out of the user's settings
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-bench"));
    // Arguments other than "--cold", "--kept" and "--warm" are sizes.
    QList<int> sizes;
    Rows rows = Rows::All;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--cold")
            rows = Rows::Cold;
        else if (QByteArray(argv[i]) == "--kept")
            rows = Rows::Kept;
        else if (QByteArray(argv[i]) == "--warm")
            rows = Rows::Warm;
        else
            sizes << QByteArray(argv[i]).toInt();
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000, 50000};
    std::printf("%7s  %-28s %10s %10s %9s  %13s %5s %7s\n", "tasks", "measure", "work ms",
                "parse ms", "ratio", "ratio IQR", "pairs", "faults");
    for (const int size : std::as_const(sizes))
        runSize(size, rows);
    return 0;
}
