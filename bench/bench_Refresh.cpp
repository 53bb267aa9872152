// The refresh at 1,000, 10,000 and 50,000 tasks, driven through the store's public face against
// the local service over loopback HTTP (the service runs on a thread of its own, so only the
// client's CPU is counted). Every run goes over HTTP: each figure is given net of the bare
// exchanges of the same requests (a plain GET of each, its body read, nothing parsed), timed in
// the same pair and shown apart as "http ms", and set against a bare QJsonDocument parse of the
// same answer bytes timed in the same run:
// - cold: the sign-in's first load into a fresh, empty store, with the heap trimmed before each
//   repetition so that the store's memory comes from the system again, as in a freshly started
//   client; then the same into memory the process keeps (no trim), which tells the two costs
//   apart; beside it, the cost of one page fault on fresh memory measured in the same run, and
//   the cold row less its faults at that cost;
// - warm: a full run over a store that holds the same organisation already (the sign-in's load
//   made again over the session, which reads the list from its start);
// - nothing new: an incremental run that finds no task, the viewer and the projects answer read
//   and compared as the pipeline does;
// - one-task change: one task read again, its title changed on the service since, merged into
//   the store and its caches made again; net of the bare GET of that task;
// - idle poll: the collaboration poll when the stamp and cursor are the same.
// Each measure runs in pairs, the yardstick parse right before the work, so that the load of a
// shared machine weighs on both alike. Repetition rule: at least 7 pairs (5 for cold ones) and at
// least one second of measured work, at most 400 pairs; the table gives medians over the pairs
// and the ratio's interquartile range, which says how stable the figure is. CPU time of the
// measuring thread throughout. The store's heap is mallinfo2's allocated bytes after a sign-in's
// load less those before the store was made; "faults" is the median of the work's page faults
// (memory the system hands out anew). For a profiler: "--cold" runs the cold rows alone, "--kept"
// the first load into memory the process holds alone, "--warm" the warm full run alone.

#include "AllocatorTuning.h"
#include "AwaitOutcome.h"
#include "BenchOrganisation.h"
#include "BenchVault.h"
#include "FixedClock.h"
#include "KelvraViewer.h"
#include "LocalService.h"
#include "ManualScheduler.h"
#include "SampleOrganisation.h"
#include "SessionStore.h"
#include "SessionWatches.h"
#include "SignInOperations.h"
#include "TaskOperations.h"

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
// Longer than the collaboration poll's interval: each poll of the idle row reads the stamp.
constexpr qint64 pollGapMilliseconds = 60 * 1000;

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

// Runs the event loop, waiting without spinning, until the store's refresh runs have ended.
void untilRefreshEnds(const SessionStore &store)
{
    while (store.isRefreshing()) {
        QEventLoop loop;
        QObject::connect(&store, &SessionStore::refreshFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// One organisation of `taskCount` tasks and 300 projects, served by the local service, with
// the addresses and answer bytes of one full refresh, of an incremental sync that finds nothing,
// of the viewer and of the collaboration stamp.
struct Organisation
{
    std::unique_ptr<QThread> serviceThread;
    std::unique_ptr<LocalService> service;
    std::unique_ptr<FixedClock> clock;
    // The stores' watches wait on it; it is never advanced.
    ManualScheduler scheduler;
    BenchVault vault;
    QUrl base;
    KelvraViewer viewer;
    std::unique_ptr<SessionStore> store;
    QList<QByteArray> taskPages;
    QByteArray projects;
    QByteArray nothingNew;
    QByteArray viewerAnswer;
    QByteArray stampAnswer;
    // The requests of a full run and of a run that finds nothing new, in the pipeline's order.
    QList<QUrl> fullRequests;
    QList<QUrl> nothingNewRequests;
    QUrl stampRequest;
    // The bare client of the yardstick exchanges, on the measuring thread.
    std::unique_ptr<QNetworkAccessManager> bare;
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

        bare = std::make_unique<QNetworkAccessManager>();
        base = service->baseURL();
        const QUrl viewerUrl = base.resolved(QUrl(QStringLiteral("app/me")));
        fullRequests << viewerUrl;
        QString pageToken;
        for (;;) {
            QUrl url = base.resolved(QUrl(QStringLiteral("app/tasks")));
            if (!pageToken.isEmpty())
                url.setQuery(QUrlQuery {{"pageToken", pageToken}});
            fullRequests << url;
            const QByteArray page = fetch(*bare, url);
            taskPages << page;
            const QJsonObject object = QJsonDocument::fromJson(page).object();
            if (!object.value("hasMore").toBool())
                break;
            pageToken = object.value("pageToken").toString();
        }
        QUrl projectsUrl = base.resolved(QUrl(QStringLiteral("app/projects")));
        projectsUrl.setQuery(QUrlQuery {{"compact", "1"}});
        fullRequests << projectsUrl;
        projects = fetch(*bare, projectsUrl);
        QUrl sinceUrl = base.resolved(QUrl(QStringLiteral("app/tasks")));
        sinceUrl.setQuery(QUrlQuery {{"since", QString::number(state.taskCursor())}});
        nothingNewRequests = {viewerUrl, sinceUrl, projectsUrl};
        nothingNew = fetch(*bare, sinceUrl);
        viewerAnswer = fetch(*bare, viewerUrl);
        stampRequest = base.resolved(QUrl(QStringLiteral("app/collab")));
        stampAnswer = fetch(*bare, stampRequest);
        viewer = *KelvraViewer::fromJson(
            QJsonDocument::fromJson(viewerAnswer).object().value("viewer").toObject());

        // From here on the service answers on its own thread.
        serviceThread = std::make_unique<QThread>();
        service->moveToThread(serviceThread.get());
        serviceThread->start();

        clock = std::make_unique<FixedClock>(now);
        store = newStore();
        // The organisation is loaded once, as before any refresh of a running client.
        fullRun(*store);
    }

    ~Organisation()
    {
        store.reset();
        bare.reset();
        QMetaObject::invokeMethod(
            service.get(), [this] { service.reset(); }, Qt::BlockingQueuedConnection);
        serviceThread->quit();
        serviceThread->wait();
    }

    // A store not signed in yet.
    std::unique_ptr<SessionStore> newStore()
    {
        SessionStoreEnvironment environment;
        environment.baseURL = base;
        environment.clock = clock.get();
        environment.scheduler = &scheduler;
        environment.tokenVault = &vault;
        environment.hasActiveWindow = [] { return true; };
        return std::make_unique<SessionStore>(environment);
    }

    // The sign-in's load: into an empty store its first, over a session of the same token a
    // full run that reads the list from its start.
    Q_NEVER_INLINE void fullRun(SessionStore &target) const
    {
        target.signIn().applySignIn(token, viewer);
        untilRefreshEnds(target);
    }

    // Runs `work` on the service's thread and waits for it.
    void onService(const std::function<void(LocalService &)> &work) const
    {
        LocalService *local = service.get();
        QMetaObject::invokeMethod(
            local, [local, &work] { work(*local); }, Qt::BlockingQueuedConnection);
    }

    // The next full run's task pages are `pages` instead of the service's own.
    void serveTaskPages(const QList<QByteArray> &pages) const
    {
        onService([&pages](LocalService &local) {
            for (const QByteArray &page : pages)
                local.addFault(
                    {.path = "/app/tasks", .kind = LocalFault::Kind::Body, .body = page});
        });
    }

    // The client side of the requests alone: each sent, answered and its body read.
    Q_NEVER_INLINE void exchange(const QList<QUrl> &requests) const
    {
        for (const QUrl &url : requests)
            benchmark::DoNotOptimize(fetch(*bare, url));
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
    // The work less the bare exchange of its requests timed in the same pair.
    double workMs = 0;
    double exchangeMs = 0;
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

// Per pair: `exchange` (the bare requests of the work), `prepare` untimed, the yardstick parse,
// then `work`; by the repetition rule. The work's figure is net of the exchange.
Figures measure(const QList<QByteArray> &yardstick, const std::function<void()> &exchange,
                const std::function<void()> &prepare, const std::function<void()> &work,
                int minimumPairs)
{
    std::vector<double> parses;
    std::vector<double> exchanges;
    std::vector<double> works;
    std::vector<double> ratios;
    std::vector<double> faults;
    double total = 0;
    while (parses.size() < 400 && (int(parses.size()) < minimumPairs || total < 1.0)) {
        double bare = 0;
        if (exchange) {
            const double beforeExchange = threadSeconds();
            exchange();
            bare = threadSeconds() - beforeExchange;
        }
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
        exchanges.push_back(bare);
        works.push_back(spent - bare);
        ratios.push_back((spent - bare) / parse);
        total += spent;
    }
    Figures figures;
    figures.parseMs = quantile(parses, 0.5) * 1e3;
    figures.workMs = quantile(works, 0.5) * 1e3;
    figures.exchangeMs = quantile(exchanges, 0.5) * 1e3;
    figures.ratio = quantile(ratios, 0.5);
    figures.ratioLow = quantile(ratios, 0.25);
    figures.ratioHigh = quantile(ratios, 0.75);
    figures.pairs = int(parses.size());
    figures.faults = quantile(faults, 0.5);
    return figures;
}

void printRow(int tasks, const char *name, const Figures &figures, const QString &note = {})
{
    std::printf("%7d  %-28s %10.3f %9.3f %10.3f %8.2fx  [%5.2f-%5.2f] %5d %7.0f  %s\n", tasks, name,
                figures.workMs, figures.exchangeMs, figures.parseMs, figures.ratio,
                figures.ratioLow, figures.ratioHigh, figures.pairs, figures.faults,
                qPrintable(note));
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
    const auto fullExchange = [&] { org.exchange(org.fullRequests); };

    // The page faults of the yardstick on a trimmed heap, beside those of the cold load.
    malloc_trim(0);
    const long faultsBeforeParse = threadPageFaults();
    parseAll(full);
    const long parseFaults = threadPageFaults() - faultsBeforeParse;

    if (rows == Rows::Warm) {
        const Figures warm = measure(
            full, fullExchange, {}, [&] { org.fullRun(*org.store); }, 7);
        printRow(taskCount, "warm full refresh", warm);
        return;
    }

    std::unique_ptr<SessionStore> fresh;
    // The first load into memory the process holds already: what the cold row spends beyond
    // this is the system handing out memory.
    const auto measureKeptHeap = [&] {
        const Figures keptHeap = measure(
            full, fullExchange,
            [&] {
                fresh.reset();
                fresh = org.newStore();
            },
            [&] { org.fullRun(*fresh); }, 5);
        fresh.reset();
        printRow(taskCount, "first apply, heap kept", keptHeap);
    };
    if (rows == Rows::Kept) {
        measureKeptHeap();
        return;
    }

    // Cold: a fresh, empty store signing in each time, with the freed heap given back first.
    size_t heapBefore = 0;
    const Figures cold = measure(
        full, fullExchange,
        [&] {
            fresh.reset();
            malloc_trim(0);
            heapBefore = heapBytes();
            fresh = org.newStore();
        },
        [&] { org.fullRun(*fresh); }, 5);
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
    std::printf("%7d  %-28s %10.3f %9s %10s %8.2fx  %s\n", taskCount, "  cold less its faults",
                cold.workMs - faultMs, "", "", (cold.workMs - faultMs) / cold.parseMs,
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

    const Figures warm = measure(
        full, fullExchange, {}, [&] { org.fullRun(*org.store); }, 7);
    printRow(taskCount, "warm full refresh", warm);

    // The same, the service's answers alternating between the organisation and one with the
    // titles of every task, or of one task in a hundred, edited.
    for (const auto &[step, name] : {std::pair {1, "warm full, every task changed"},
                                     std::pair {100, "warm full, 1% of tasks changed"}}) {
        const QList<QByteArray> edited = org.pagesWithEditedTitles(step);
        bool editedNext = false;
        org.fullRun(*org.store);
        const Figures changed = measure(
            full, fullExchange,
            [&] {
                editedNext = !editedNext;
                if (editedNext)
                    org.serveTaskPages(edited);
            },
            [&] { org.fullRun(*org.store); }, 7);
        printRow(taskCount, name, changed);
    }
    org.fullRun(*org.store);

    // A task from the middle of the list, its title changed on the service on every
    // repetition, read again.
    const QString changedTask = QJsonDocument::fromJson(org.taskPages.constFirst())
                                    .object()
                                    .value("items")
                                    .toArray()
                                    .at(pageSize / 2)
                                    .toObject()
                                    .value("id")
                                    .toString();
    const QUrl taskUrl = org.base.resolved(QUrl(QStringLiteral("app/tasks/") + changedTask));
    int edits = 0;
    const Figures oneTask = measure(
        {org.taskPages.constFirst()}, [&] { org.exchange({taskUrl}); },
        [&] {
            const QString title = QStringLiteral("bench edit %1").arg(++edits);
            org.onService([&](LocalService &local) {
                local.state().updateTask(changedTask, {{"title", title}});
            });
        },
        [&] {
            benchmark::DoNotOptimize(
                awaitOutcome(org.store->tasks().reloadTask(changedTask), guardMilliseconds));
        },
        7);
    printRow(taskCount, "one-task change", oneTask,
             QStringLiteral("the task read again, net of its bare GET; yardstick: one task page"));

    // An incremental run as the pipeline makes it: the three exchanges, the comparisons and
    // the store's unchanged path.
    awaitOutcome(org.store->requestRefresh(true, false), guardMilliseconds);
    awaitOutcome(org.store->requestRefresh(true, false), guardMilliseconds);
    int changes = 0;
    const QMetaObject::Connection countingHttp
        = QObject::connect(org.store.get(), &SessionStore::changed, [&changes] { ++changes; });
    const Figures nothingHttp = measure(
        org.nothingNewAnswers(), [&] { org.exchange(org.nothingNewRequests); }, {},
        [&] { awaitOutcome(org.store->requestRefresh(true, false), guardMilliseconds); }, 7);
    QObject::disconnect(countingHttp);
    printRow(taskCount, "nothing new (HTTP)", nothingHttp,
             QStringLiteral("changed emitted %1 of %2").arg(changes).arg(nothingHttp.pairs));

    // The first poll loads the directory and may start a refresh.
    awaitOutcome(org.store->watches().checkCollaborationStamp(), guardMilliseconds);
    untilRefreshEnds(*org.store);
    const Figures poll = measure(
        {org.stampAnswer}, [&] { org.exchange({org.stampRequest}); },
        [&] { org.clock->advance(pollGapMilliseconds); },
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
    std::printf("%7s  %-28s %10s %9s %10s %9s  %13s %5s %7s\n", "tasks", "measure", "work ms",
                "http ms", "parse ms", "ratio", "ratio IQR", "pairs", "faults");
    std::printf("work ms: the client's CPU for the work less that of the bare exchanges of its "
                "requests (http ms), timed in the same pair; ratio: work ms over parse ms\n");
    for (const int size : std::as_const(sizes))
        runSize(size, rows);
    return 0;
}
