// The refresh at 1,000, 10,000 and 50,000 tasks (other sizes as arguments), driven through the
// store's public face against the local service over loopback HTTP (the service runs on a thread
// of its own, so only the client's CPU is counted). Every figure is given net of the bare
// exchanges of the same requests (a plain GET of each, its body read, nothing parsed), timed in
// the same pair and shown apart as "http ms", per task in microseconds, and against two
// yardsticks: simdjson's DOM parse of the same answer bytes, timed in the same pair, and Qt's
// QJsonDocument parse of them in a fresh process (a heap no store has used). The rows:
// - every task changed, 1% of tasks changed: a full run over a store that holds the
//   organisation, the service's answers alternating between it and one with the titles of every
//   task, or of one task in a hundred, edited;
// - first apply, heap kept: the sign-in's first load into a fresh, empty store, in memory the
//   process keeps;
// - cold first apply: the same with the heap trimmed before each repetition, so that the
//   store's memory comes from the system again as in a freshly started client; beside it, the
//   cost of one page fault on fresh memory measured in the same run, and the row less its
//   faults at that cost;
// - identical answers: a full run whose answers repeat the last ones byte for byte, which the
//   store finds equal and builds nothing for;
// - nothing new: an incremental run that finds no task;
// - one-task change: one task read again, its title changed on the service since;
// - idle poll: the collaboration poll when the stamp and cursor are the same;
// then Qt's parse in this process after all those runs against a fresh process's, the two timed
// in turn three times, before and after the trim the client makes when the store is quiet, and
// the store's heap (mallinfo2's allocated bytes and the task pools' blocks, with the store of a
// cold first apply less those once it is gone), per task. Each measure runs in pairs, the simdjson
// parse right before the work, so that the load of a shared machine weighs on both alike.
// Repetition rule: at least 7 pairs (5 for first applies) and at least one second of measured work,
// at most 400 pairs; the table gives medians over the pairs and the simdjson ratio's interquartile
// range. CPU time of the measuring thread throughout; "faults" is the median of the work's page
// faults. For a profiler: "--changed" runs the changed rows alone,
// "--cold" the cold rows, "--kept" the first load into memory the process holds, "--warm" the
// identical-answer run.

#include "OffThread.h"
#include "AllocatorTuning.h"
#include "AwaitOutcome.h"
#include "BenchOrganisation.h"
#include "BenchVault.h"
#include "BlockPool.h"
#include "FixedClock.h"
#include "JsonDomReader.h"
#include "KelvraViewer.h"
#include "LocalService.h"
#include "ManualScheduler.h"
#include "SampleOrganisation.h"
#include "SessionStore.h"
#include "SessionWatches.h"
#include "SignInOperations.h"
#include "TaskOperations.h"
#include "TaskPageScan.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QTimeZone>
#include <QUrlQuery>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <pthread.h>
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

// The time of a clock, in seconds.
double secondsOf(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// CPU time of this thread, in seconds.
double threadSeconds()
{
    return secondsOf(CLOCK_THREAD_CPUTIME_ID);
}

// The CPU clock of the thread the local service answers on, once it runs there; the client's
// figures leave it out.
clockid_t serviceClock {};
bool hasServiceClock = false;

// CPU time of the client, in seconds: every thread of the process, those that have ended
// included (each sync reads its pages on a thread of its own), less the local service's.
double clientSeconds()
{
    const double process = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
    return hasServiceClock ? process - secondsOf(serviceClock) : process;
}

// Waits until no work handed to the worker threads is left: a refresh hands on the lists it
// lets go of, to be taken apart there.
void untilWorkersIdle()
{
    while (OffThread::pending() > 0) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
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

// The answers, padded once as simdjson reads them, and the parser that reads them; its buffers
// are kept from one parse to the next as a reader's would be.
struct SimdAnswers
{
    std::vector<simdjson::padded_string> padded;
    simdjson::dom::parser parser;

    explicit SimdAnswers(const QList<QByteArray> &answers)
    {
        for (const QByteArray &answer : answers)
            padded.emplace_back(answer.constData(), size_t(answer.size()));
        parse();
    }

    Q_NEVER_INLINE void parse()
    {
        for (const simdjson::padded_string &answer : padded) {
            simdjson::dom::element root;
            if (parser.parse(answer).get(root) == simdjson::SUCCESS)
                benchmark::DoNotOptimize(root);
        }
    }
};

QString selfPath;

// Milliseconds of Qt's parse of `answers` in a fresh process (this program, run with
// "--qt-parse"): the median of its repetitions, on a heap no store has used.
double freshQtParseMs(const QList<QByteArray> &answers)
{
    QTemporaryFile file;
    if (!file.open())
        return 0;
    for (const QByteArray &answer : answers) {
        const qint64 size = answer.size();
        file.write(reinterpret_cast<const char *>(&size), sizeof size);
        file.write(answer);
    }
    file.close();
    QProcess child;
    child.start(selfPath, {QStringLiteral("--qt-parse"), file.fileName()});
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toDouble();
}

// The child's side: reads the answers, parses them repeatedly and prints the median ms.
int runQtParse(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QList<QByteArray> answers;
    while (!file.atEnd()) {
        qint64 size = 0;
        file.read(reinterpret_cast<char *>(&size), sizeof size);
        answers << file.read(size);
    }
    std::vector<double> times;
    double total = 0;
    while (times.size() < 9 || (total < 1.0 && times.size() < 200)) {
        const double before = threadSeconds();
        parseAll(answers);
        times.push_back(threadSeconds() - before);
        total += times.back();
    }
    std::sort(times.begin(), times.end());
    std::printf("%.4f\n", times.at(times.size() / 2) * 1e3);
    return 0;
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
        pthread_t serviceId {};
        QMetaObject::invokeMethod(
            service.get(), [&serviceId] { serviceId = pthread_self(); },
            Qt::BlockingQueuedConnection);
        hasServiceClock = pthread_getcpuclockid(serviceId, &serviceClock) == 0;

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
        hasServiceClock = false;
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

// Page faults of the whole process so far (the local service's thread among them).
long processPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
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
    // simdjson's parse of the answers, timed in each pair.
    double parseMs = 0;
    // Qt's parse of them in a fresh process.
    double qtFreshMs = 0;
    // The work less the bare exchange of its requests timed in the same pair.
    double workMs = 0;
    // The part of the work on the GUI thread, which stalls the window.
    double guiMs = 0;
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
// `qtFreshMs`, when given, is Qt's fresh parse of the yardstick measured already.
Figures measure(const QList<QByteArray> &yardstick, const std::function<void()> &exchange,
                const std::function<void()> &prepare, const std::function<void()> &work,
                int minimumPairs, double qtFreshMs = 0)
{
    SimdAnswers simd(yardstick);
    std::vector<double> parses;
    std::vector<double> exchanges;
    std::vector<double> works;
    std::vector<double> guis;
    std::vector<double> ratios;
    std::vector<double> faults;
    double total = 0;
    while (parses.size() < 400 && (int(parses.size()) < minimumPairs || total < 1.0)) {
        double bare = 0;
        if (exchange) {
            untilWorkersIdle();
            const double beforeExchange = clientSeconds();
            exchange();
            bare = clientSeconds() - beforeExchange;
        }
        if (prepare)
            prepare();
        const double beforeParse = threadSeconds();
        simd.parse();
        const double parse = threadSeconds() - beforeParse;
        // Whatever earlier work left to the workers is done first; what this work leaves them
        // is waited for and counted.
        untilWorkersIdle();
        const long faultsBefore = processPageFaults();
        const double beforeWork = clientSeconds();
        const double beforeGui = threadSeconds();
        work();
        const double gui = threadSeconds() - beforeGui;
        untilWorkersIdle();
        const double spent = clientSeconds() - beforeWork;
        faults.push_back(double(processPageFaults() - faultsBefore));
        parses.push_back(parse);
        exchanges.push_back(bare);
        works.push_back(spent - bare);
        guis.push_back(gui);
        ratios.push_back((spent - bare) / parse);
        total += spent;
    }
    Figures figures;
    figures.parseMs = quantile(parses, 0.5) * 1e3;
    figures.workMs = quantile(works, 0.5) * 1e3;
    figures.guiMs = quantile(guis, 0.5) * 1e3;
    figures.exchangeMs = quantile(exchanges, 0.5) * 1e3;
    figures.ratio = quantile(ratios, 0.5);
    figures.ratioLow = quantile(ratios, 0.25);
    figures.ratioHigh = quantile(ratios, 0.75);
    figures.pairs = int(parses.size());
    figures.faults = quantile(faults, 0.5);
    figures.qtFreshMs = qtFreshMs > 0 ? qtFreshMs : freshQtParseMs(yardstick);
    return figures;
}

void printRow(int tasks, const char *name, const Figures &figures, const QString &note = {})
{
    std::printf("%7d  %-34s %9.2f %8.2f %8.2f %8.2f %8.3f %7.1fx [%5.1f-%5.1f] %8.2f %6.2fx %5d "
                "%7.0f  %s\n",
                tasks, name, figures.workMs, figures.workMs * 1e3 / double(tasks), figures.guiMs,
                figures.exchangeMs, figures.parseMs, figures.ratio, figures.ratioLow,
                figures.ratioHigh, figures.qtFreshMs, figures.workMs / figures.qtFreshMs,
                figures.pairs, figures.faults, qPrintable(note));
    std::fflush(stdout);
}

// The heap in use and the task pools' blocks (their chunks lie apart from the heap), counting
// blocks rather than chunks: a store's blocks that fill room in chunks another store holds count
// as its own.
double heapBytes()
{
    return double(mallinfo2().uordblks) + double(BlockPool::blockBytesInUse());
}

void printHeap(int tasks, const char *name, double bytes)
{
    std::printf("%7d  %-34s %9.1f MB  %6.0f bytes per task\n", tasks, name, bytes / 1e6,
                bytes / double(tasks));
    std::fflush(stdout);
}

enum class Rows { All, Changed, Cold, Kept, Warm };

void runSize(int taskCount, Rows rows)
{
    Organisation org(taskCount);
    const QList<QByteArray> full = org.fullAnswers();
    qint64 fullBytes = 0;
    for (const QByteArray &answer : full)
        fullBytes += answer.size();
    const auto fullExchange = [&] { org.exchange(org.fullRequests); };
    // Qt's parse of the full answers in a fresh process, once for all the rows that read them.
    const double qtFull = freshQtParseMs(full);

    // The page faults of Qt's parse on a trimmed heap, beside those of the cold load.
    BlockPool::releaseFreeChunks();
    malloc_trim(0);
    const long faultsBeforeParse = threadPageFaults();
    parseAll(full);
    const long parseFaults = threadPageFaults() - faultsBeforeParse;

    if (rows == Rows::Warm) {
        const Figures warm = measure(
            full, fullExchange, {}, [&] { org.fullRun(*org.store); }, 7, qtFull);
        printRow(taskCount, "identical answers (nothing built)", warm);
        return;
    }

    // Refreshes that change: the service's answers alternate between the organisation and one
    // with the titles of every task, or of one task in a hundred, edited.
    if (rows == Rows::All || rows == Rows::Changed) {
        for (const auto &[step, name] :
             {std::pair {1, "every task changed"}, std::pair {100, "1% of tasks changed"}}) {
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
                [&] { org.fullRun(*org.store); }, 7, qtFull);
            printRow(taskCount, name, changed);
        }
        org.fullRun(*org.store);
        if (rows == Rows::Changed)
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
            [&] { org.fullRun(*fresh); }, 5, qtFull);
        fresh.reset();
        printRow(taskCount, "first apply, heap kept", keptHeap);
    };
    if (rows == Rows::Kept) {
        measureKeptHeap();
        return;
    }
    if (rows == Rows::All)
        measureKeptHeap();

    // Cold: a fresh, empty store signing in each time, with the freed heap given back first.
    const Figures cold = measure(
        full, fullExchange,
        [&] {
            fresh.reset();
            BlockPool::releaseFreeChunks();
            malloc_trim(0);
            fresh = org.newStore();
        },
        [&] { org.fullRun(*fresh); }, 5, qtFull);
    // What the loaded store holds: the heap with it less the heap once it is gone.
    // Lists the store let go of are taken apart on the worker threads: those are waited for.
    const auto settledHeap = [] {
        while (OffThread::pending() > 0) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        return heapBytes();
    };
    const double heapWithStore = settledHeap();
    fresh.reset();
    const double storeHeap = heapWithStore - settledHeap();
    printRow(taskCount, "cold first apply", cold,
             QStringLiteral("answers %1 MB; Qt's parse alone faults %2 pages")
                 .arg(double(fullBytes) / 1e6, 0, 'f', 2)
                 .arg(parseFaults));
    // What the system's first touch of those pages costs here, measured now: the cold row less
    // that cost is the work the client itself does.
    const double faultMicroseconds = freshPageFaultMicroseconds(16384);
    const double faultMs = cold.faults * faultMicroseconds / 1e3;
    std::printf(
        "%7d  %-34s %9.2f %8.2f %26s %7.1fx %13s %6.2fx  %s\n", taskCount, "  cold less its faults",
        cold.workMs - faultMs, (cold.workMs - faultMs) * 1e3 / double(taskCount), "",
        (cold.workMs - faultMs) / cold.parseMs, "", (cold.workMs - faultMs) / cold.qtFreshMs,
        qPrintable(QStringLiteral("a fresh page's first touch costs %1 us here: %2 ms "
                                  "of the cold row")
                       .arg(faultMicroseconds, 0, 'f', 2)
                       .arg(faultMs, 0, 'f', 1)));
    std::fflush(stdout);
    if (rows == Rows::Cold) {
        printHeap(taskCount, "store heap", storeHeap);
        return;
    }

    const Figures warm = measure(
        full, fullExchange, {}, [&] { org.fullRun(*org.store); }, 7, qtFull);
    printRow(taskCount, "identical answers (nothing built)", warm,
             QStringLiteral("the store finds the answers equal and rebuilds nothing"));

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

    // Qt's parse here, after all those refreshes, against the same in a fresh process: what
    // the store's heap leaves to the rest of the client, before and after the trim the client
    // makes once the store is quiet (HeapTrim). The two are timed in turn, three times, so that
    // the machine's drift over the run falls on both alike.
    const auto parseHereMs = [&] {
        std::vector<double> parses;
        for (int run = 0; run < 9; ++run) {
            const double before = threadSeconds();
            parseAll(full);
            parses.push_back(threadSeconds() - before);
        }
        return quantile(parses, 0.5) * 1e3;
    };
    const auto compareWithFresh = [&](const char *name, bool trimmed) {
        std::vector<double> here;
        std::vector<double> fresh;
        for (int turn = 0; turn < 3; ++turn) {
            fresh.push_back(freshQtParseMs(full));
            if (trimmed) {
                JsonDomReader::releaseKeptParser();
                TaskPageScan::releaseKeptParser();
                BlockPool::releaseFreeChunks();
                malloc_trim(0);
            }
            here.push_back(parseHereMs());
        }
        const double hereMs = quantile(here, 0.5);
        const double freshMs = quantile(fresh, 0.5);
        std::printf("%7d  %-34s %9.2f ms against %.2f ms fresh: %.2fx (by turn: %.2fx %.2fx "
                    "%.2fx)\n",
                    taskCount, name, hereMs, freshMs, hereMs / freshMs, here.at(0) / fresh.at(0),
                    here.at(1) / fresh.at(1), here.at(2) / fresh.at(2));
    };
    compareWithFresh("Qt parse after the refreshes", false);
    compareWithFresh("  the same after the quiet trim", true);
    printHeap(taskCount, "store heap", storeHeap);
}

} // namespace

int main(int argc, char **argv)
{
    AllocatorTuning::keepFreedMemoryUntilTrimmed(); // as the client does
    selfPath = QString::fromLocal8Bit(argv[0]);
    if (argc == 3 && QByteArray(argv[1]) == "--qt-parse")
        return runQtParse(argv[2]);
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // the saved session stays out of the user's settings
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-bench"));
    // Arguments other than "--changed", "--cold", "--kept" and "--warm" are sizes.
    QList<int> sizes;
    Rows rows = Rows::All;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--changed")
            rows = Rows::Changed;
        else if (QByteArray(argv[i]) == "--cold")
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
    std::printf("%7s  %-34s %9s %8s %8s %8s %8s %8s %13s %8s %7s %5s %7s\n", "tasks", "measure",
                "work ms", "us/task", "GUI ms", "http ms", "simd ms", "x simd", "x simd IQR",
                "Qt ms", "x Qt", "pairs", "faults");
    std::printf("work ms: the client's CPU for the work, on every thread (the local service's "
                "left out) and until the workers are idle, less that of the bare exchanges of its "
                "requests (http ms), timed in the same pair; GUI ms: the work's part on the GUI "
                "thread; simd ms: simdjson's DOM parse of the same answers in the same pair; Qt "
                "ms: QJsonDocument::fromJson of them in a fresh process; faults: the process's "
                "page faults in the work\n");
    for (const int size : std::as_const(sizes))
        runSize(size, rows);
    return 0;
}
