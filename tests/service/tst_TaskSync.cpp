/*
 * Runs KelvraAPI::fetchTasks against a LocalService listening on loopback and compares the
 * TaskSyncResult, and the requests the service recorded, with what the sync should give. Every
 * test function and data row gets a new service from init(), so queued answers, recorded requests
 * and connection counts start afresh. A test queues its pages or sets up the service's state,
 * awaits the sync, then checks both sides. The later tests chain syncs: the source or item hashes
 * of one result go into the next call, and shared list buffers show what was reused. The last test
 * feeds pages straight into TaskSyncPages, with no service calls.
 */
#include "AnswerWith.h"
#include "AwaitServiceOutcome.h"
#include "CancelSource.h"
#include "FixedClock.h"
#include "KelvraAPI.h"
#include "KnownSyncPage.h"
#include "KnownTaskItems.h"
#include "LocalService.h"
#include "SampleOrganisation.h"
#include "TaskRecordSink.h"
#include "TaskSyncPages.h"
#include "TaskSyncResult.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QUrlQuery>
#include <QtTest>

#include <numeric>

namespace {

// Keeps a copy of each page's records as the sync hands them over.
class RecordingSink final : public TaskRecordSink
{
public:
    void take(const QList<KelvraTaskRecord> &records) override
    {
        // The size is noted even for a page without records, so the number of entries equals the
        // number of calls.
        pages << records.size();
        taken << records;
    }

    // One entry per call of take(), in call order; it shows that the records came a page at a
    // time.
    QList<qsizetype> pages;
    // The records of all calls joined into one list, for comparison with the tasks of a sync that
    // keeps them.
    QList<KelvraTaskRecord> taken;
};

// Sent with the syncs made through KelvraAPI; fullLoadOverPages() checks that it reaches the
// service as a bearer header on every page request.
const QString linToken = QStringLiteral("local-token-lin");

// Joined text makes one comparison cover both ids and order, and a failure prints both sides in
// full. No records give an empty text.
QString idsText(const QList<KelvraTaskRecord> &records)
{
    QStringList ids;
    for (const KelvraTaskRecord &record : records)
        ids << record.id;
    return ids.join(',');
}

// One line per field; "-" for an absent optional.
QString summary(const TaskSyncResult &result)
{
    QStringList notices;
    for (const ScreenNotice &notice : result.screenNotices)
        notices << notice.id;
    // The texts go in through one arg() call, which fills all places in a single pass, so an id
    // containing something like "%2" is not expanded again. An absent archive reads "archive=-"
    // and an empty one "archive=", which the paging rows tell apart.
    return QStringLiteral("tasks=%1 alive=%2 cursor=%3 notices=%4 archive=%5")
        .arg(idsText(result.tasks),
             result.aliveIds ? result.aliveIds->join(',') : QStringLiteral("-"),
             result.cursor ? QString::number(*result.cursor) : QStringLiteral("-"),
             notices.join(','), result.archive ? idsText(*result.archive) : QStringLiteral("-"));
}

// Unlike idsText() this keeps the ids apart, as the known items handed to a later sync need them
// as a list.
QStringList idsOf(const QList<KelvraTaskRecord> &records)
{
    QStringList ids;
    for (const KelvraTaskRecord &record : records)
        ids << record.id;
    return ids;
}

// The ids of a result's records, those left unread included.
QStringList recordIdsOf(const TaskSyncResult &result)
{
    QStringList ids;
    // Goes by taskCount() and recordId() because result.tasks holds just the records that were
    // read; walking it would skip the others and shift the positions.
    for (qsizetype i = 0; i < result.taskCount(); ++i)
        ids << result.recordId(i);
    return ids;
}

// For the raw objects the service's state holds. An object whose id is absent or not a string
// gives an empty entry rather than being skipped.
QStringList idsOf(const QList<QJsonObject> &objects)
{
    QStringList ids;
    for (const QJsonObject &object : objects)
        ids << object.value("id").toString();
    return ids;
}

} // namespace

// Qt Test calls the private slots by name in the order declared; a slot ending in _data supplies
// the rows for the slot named without that ending.
class TestTaskSync : public QObject
{
    Q_OBJECT

private slots:
    // Called before each data row as well as before each plain test, so no row sees the requests
    // of the one before.
    void init();
    void cleanup();

    void fullLoadOverPages();
    void incrementalReadsChangesOnly();
    void pagingRules_data();
    void pagingRules();
    void pageFailureDiscardsEverything_data();
    void pageFailureDiscardsEverything();
    void cancelledWhileAPageWaits();
    void pagesFromAServiceNamedByHost();
    void theClientValueMayGoWhilePagesAreRead();
    void knownPageIsNotReadAgain_data();
    void knownPageIsNotReadAgain();
    void repeatedPageDatesNoticesAgain();
    void fullSyncIdsServeTheNextIncremental_data();
    void fullSyncIdsServeTheNextIncremental();
    void repeatedItemsAreLeftUnread_data();
    void repeatedItemsAreLeftUnread();
    void unreadablePageOverKnownItems_data();
    void unreadablePageOverKnownItems();
    void aPageWithoutItemsKeepsKnownItems();
    void firstSyncReadsAsAHeldSync_data();
    void firstSyncReadsAsAHeldSync();

private:
    // Queues the pages as answers to the task path; a test may queue more than the sync should ask
    // for, to show that the rest stay unasked.
    void addPages(const QList<QByteArray> &pages);
    // The recorded requests for tasks alone, oldest first, so that other traffic to the service
    // does not disturb the counts.
    QList<RecordedRequest> taskRequests() const;

    std::unique_ptr<LocalService> m_service;
};

void TestTaskSync::init()
{
    m_service = std::make_unique<LocalService>();
    // A failure here makes Qt Test skip the test function, which could reach no service anyway.
    QVERIFY(m_service->listenOnLoopback());
}

void TestTaskSync::cleanup()
{
    // Destroys the service together with its recorded requests and any answers still queued,
    // before the next init() makes another.
    m_service.reset();
}

void TestTaskSync::addPages(const QList<QByteArray> &pages)
{
    // The order of these calls is the order in which the sync meets the pages.
    for (const QByteArray &page : pages)
        answerWith(*m_service, "/app/tasks", 200, page);
}

QList<RecordedRequest> TestTaskSync::taskRequests() const
{
    QList<RecordedRequest> result;
    for (const RecordedRequest &request : m_service->requests()) {
        // The path is compared without its query, so first pages, page-token requests and "since"
        // requests all count.
        if (request.path == QLatin1String("/app/tasks"))
            result << request;
    }
    return result;
}

void TestTaskSync::fullLoadOverPages()
{
    ServiceState &state = m_service->state();
    // With more than ten tasks, pages of five make at least three requests, so the run has a first
    // page, one in the middle and a last one.
    state.setTaskPageSize(5);
    const QStringList liveIds = idsOf(state.tasks());
    QVERIFY(liveIds.size() > 10);

    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(api.fetchTasks(linToken, std::nullopt));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    const TaskSyncResult &result = *outcome.value;

    // Compares order as well as content: the pages must be joined in the order they were read.
    QCOMPARE(idsText(result.tasks), liveIds.join(','));
    QCOMPARE(result.aliveIds, std::optional<QStringList>(liveIds));
    // Each record comes hashed; a result without the hashes works them out.
    QCOMPARE(result.taskHashes.size(), result.tasks.size());
    // Works on a copy, as the original result and its hashes are still needed for comparison.
    TaskSyncResult unhashed = result;
    unhashed.taskHashes.clear();
    // Changes one record after the hashes are gone. If taskHash() gave a remembered value instead
    // of hashing the record as it now stands, the last comparison in the loop would fail.
    unhashed.tasks.last().title = QStringLiteral("改");
    for (qsizetype i = 0; i < result.tasks.size(); ++i) {
        QCOMPARE(result.taskHash(i), qHash(result.tasks.at(i)));
        QCOMPARE(unhashed.taskHash(i), qHash(unhashed.tasks.at(i)));
    }
    // Guards the check above: it would prove little if the changed title left the hash as it was.
    QVERIFY(unhashed.taskHash(result.tasks.size() - 1) != result.taskHash(result.tasks.size() - 1));
    QCOMPARE(result.cursor, std::optional<qint64>(state.taskCursor()));
    QCOMPARE(result.screenNotices.size(), state.screenNotices().size());
    QVERIFY(result.archive);
    QCOMPARE(idsText(*result.archive), idsOf(state.archivedTasks()).join(','));

    // The first page asks with no query, every later one with its page token alone.
    const QList<RecordedRequest> requests = taskRequests();
    // Adding 4 before dividing by 5 rounds up: 11 tasks give 15 / 5 = 3 pages, and 15 tasks give
    // 19 / 5 = 3 as well.
    QCOMPARE(requests.size(), (liveIds.size() + 4) / 5);
    QCOMPARE(requests.first().query, QString());
    // Starts at the second request, as the first one has no query to take apart.
    for (qsizetype i = 1; i < requests.size(); ++i) {
        const QUrlQuery query(requests.at(i).query);
        QCOMPARE(query.queryItems().size(), 1);
        QVERIFY(!query.queryItemValue("pageToken").isEmpty());
    }
    for (const RecordedRequest &request : requests)
        QCOMPARE(request.headers.value("authorization"), "Bearer " + linToken.toUtf8());
    // The pages follow one another over one kept connection.
    QCOMPARE(m_service->connectionCount(), 1);

    // The sync's connection ends with it: the next one opens its own.
    QVERIFY(awaitOutcome(api.fetchTasks(linToken, std::nullopt)).value);
    QCOMPARE(m_service->connectionCount(), 2);
}

// The value a sync was asked of may go while the sync's pages are still to come: the pages are
// asked with a copy of it, and the sync ends as it would have.
void TestTaskSync::theClientValueMayGoWhilePagesAreRead()
{
    ServiceState &state = m_service->state();
    state.setTaskPageSize(5);
    const QStringList liveIds = idsOf(state.tasks());
    // Holds back the first answer, so that the client can be destroyed at a known moment: after
    // the first request and before any page has been read.
    m_service->addFault({.path = "/app/tasks", .kind = LocalFault::Kind::Hold});
    // Kept by pointer so that it can be destroyed in the middle of the sync.
    auto api = std::make_unique<KelvraAPI>(m_service->baseURL());
    // The coroutine starts running when it is called, so the first request goes out although
    // nothing awaits the task yet.
    QCoro::Task<TaskSyncResult> sync = api->fetchTasks(linToken, std::nullopt);
    // Runs the event loop until the request has arrived. Destroying the client earlier would not
    // test a sync that is under way.
    QTRY_COMPARE(taskRequests().size(), 1);
    api.reset();
    // Must follow the reset: every request after the first is then made without the client value.
    m_service->releaseHeld();
    const auto outcome = awaitOutcome(std::move(sync));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(idsText(outcome.value->tasks), liveIds.join(','));
    // All later pages were still asked for, so the sync did not end early with the pages it had.
    QCOMPARE(taskRequests().size(), (liveIds.size() + 4) / 5);
}

// A service named by its host name: the sync's thread has the name looked up and tries its
// addresses in turn (localhost may name ::1 first, where nothing listens).
void TestTaskSync::pagesFromAServiceNamedByHost()
{
    m_service->state().setTaskPageSize(5);
    QUrl url = m_service->baseURL();
    // Replaces the host alone; scheme and port stay those the service listens on.
    url.setHost(QStringLiteral("localhost"));
    KelvraAPI api(url);
    const auto outcome = awaitOutcome(api.fetchTasks(linToken, std::nullopt));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(idsText(outcome.value->tasks), idsOf(m_service->state().tasks()).join(','));
    // More than one page, so requests after the first also went to the service by its host name.
    QVERIFY(taskRequests().size() > 1);
}

// A sync cancelled while a page waits for its answer ends at once as cancelled, with nothing
// of the pages before it; the service's late answer changes nothing.
void TestTaskSync::cancelledWhileAPageWaits()
{
    // This answer serves the first request and the hold added next meets the second, so the sync
    // already has a record and a cursor when it is cancelled.
    addPages({R"({"items":[{"id":"a"}],"cursor":9,"hasMore":true,"pageToken":"p2"})"});
    m_service->addFault({.path = "/app/tasks", .kind = LocalFault::Kind::Hold});
    CancelSource source;
    int arrived = 0;
    // The connection is kept so that it can be cut by hand: the lambda refers to locals of this
    // function, while the service that emits the signal outlives them.
    const QMetaObject::Connection cancelOnSecondPage
        = connect(m_service.get(), &LocalService::requestRecorded, this, [&] {
              // The first request passes. At the second the service holds its answer, so the
              // cancel comes while the sync is waiting for it.
              if (++arrived == 2)
                  source.cancel();
          });
    KelvraAPI api(m_service->baseURL());
    QElapsedTimer elapsed;
    elapsed.start();
    const auto outcome = awaitOutcome(api.fetchTasks(linToken, std::nullopt, source.token()));
    // Cut before the service is used again below, so that further requests do not reach the
    // counter.
    disconnect(cancelOnSecondPage);
    QVERIFY(outcome.finished);
    QVERIFY(outcome.cancelled);
    // The record "a" of the first page must not come out as a partial result.
    QVERIFY(!outcome.value);
    // The page's own time-out is 45 s.
    QVERIFY(elapsed.elapsed() < 10000);
    // Lets the held answer go only after the sync has ended, then makes a round trip so that the
    // service has worked past it before the requests are counted.
    m_service->releaseHeld();
    QVERIFY(m_service->roundTrip());
    QCOMPARE(taskRequests().size(), 2);
}

void TestTaskSync::incrementalReadsChangesOnly()
{
    ServiceState &state = m_service->state();
    state.setTaskPageSize(3);
    // Taken before the two changes, so that both of them lie after the point the sync asks from.
    const qint64 cursor = state.taskCursor();
    QVERIFY(state.updateTask("t-05", {{"title", "悦鹿：宝宝睡眠（改）"}}));
    // A removed task comes with no record of its own; it shows only by its id being absent from
    // the alive ids checked below.
    QVERIFY(state.removeTask("t-06"));

    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(api.fetchTasks(linToken, cursor));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    // Just the changed task comes as a record, though the service holds many more.
    QCOMPARE(idsText(outcome.value->tasks), QStringLiteral("t-05"));
    QCOMPARE(outcome.value->tasks.first().title, QStringLiteral("悦鹿：宝宝睡眠（改）"));
    QVERIFY(outcome.value->aliveIds);
    QVERIFY(!outcome.value->aliveIds->contains("t-06"));
    // The alive ids still name every live task, which is how a receiver can tell removed tasks
    // from unchanged ones.
    QCOMPARE(outcome.value->aliveIds->size(), state.tasks().size());
    QCOMPARE(outcome.value->cursor, std::optional<qint64>(state.taskCursor()));

    const QList<RecordedRequest> requests = taskRequests();
    // One request is enough even with a page size of 3, since an incremental sync does not page.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().query, QStringLiteral("since=%1").arg(cursor));
}

void TestTaskSync::pagingRules_data()
{
    // Chooses between a sync with a "since" value of 3 and a full load.
    QTest::addColumn<bool>("incremental");
    QTest::addColumn<QList<QByteArray>>("pages");
    // May be lower than the number of pages queued, which shows that the sync stopped before
    // asking for the rest.
    QTest::addColumn<int>("requestCount");
    QTest::addColumn<QString>("expected"); // a summary, or the error text

    // The error shared by the rows where hasMore is true but the page token cannot lead to another
    // page.
    const QString broken = QStringLiteral("任务分页读取不完整，请重新刷新");
    using Pages = QList<QByteArray>;

    // The page claims there is more and names a token, yet one request is made and "b" does not
    // appear.
    QTest::newRow("since reads one page whatever hasMore says")
        << true
        << Pages {R"({"items":[{"id":"a"}],"hasMore":true,"pageToken":"p2","cursor":4})",
                  R"({"items":[{"id":"b"}]})"}
        << 1 << "tasks=a alive=- cursor=4 notices= archive=-";
    // Asking with "p2" again could go on for ever, so the repeat ends the sync after two requests,
    // and "a" and "b" are both discarded.
    QTest::newRow("same page token twice")
        << false
        << Pages {R"({"items":[{"id":"a"}],"hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"b"}],"hasMore":true,"pageToken":"p2"})"}
        << 2 << broken;
    // In this row and the two after it the first page already fails: a token counts only when it
    // is a string that is not empty.
    QTest::newRow("empty page token")
        << false << Pages {R"({"hasMore":true,"pageToken":""})"} << 1 << broken;
    QTest::newRow("numeric page token")
        << false << Pages {R"({"hasMore":true,"pageToken":2})"} << 1 << broken;
    QTest::newRow("missing page token") << false << Pages {R"({"hasMore":true})"} << 1 << broken;
    // Only the JSON value true asks for another page; the text "true" does not, so the sync ends
    // normally with "a".
    QTest::newRow("hasMore as text ends the sync")
        << false << Pages {R"({"items":[{"id":"a"}],"hasMore":"true","pageToken":"p2"})"} << 1
        << "tasks=a alive=- cursor=- notices= archive=-";
    // The second "a" is dropped while "b" beside it is still taken, so a repeat does not cost the
    // rest of its page.
    QTest::newRow("repeated id keeps the first page's object")
        << false
        << Pages {R"({"items":[{"id":"a","title":"一"}],"hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"a","title":"二"},{"id":"b"}]})"}
        << 2 << "tasks=a,b alive=- cursor=- notices= archive=-";
    // The first page gives 10 and the second 7; the result is 10, so the last cursor read does not
    // simply win.
    QTest::newRow("largest cursor over pages")
        << false << Pages {R"({"cursor":10,"hasMore":true,"pageToken":"p2"})", R"({"cursor":7})"}
        << 2 << "tasks= alive=- cursor=10 notices= archive=-";
    // Zero, a negative number and a number written as text all leave the cursor absent, so none of
    // them can become the point a later sync asks from.
    QTest::newRow("no positive cursor")
        << false
        << Pages {R"({"cursor":0,"hasMore":true,"pageToken":"p2"})",
                  R"({"cursor":-3,"hasMore":true,"pageToken":"p3"})", R"({"cursor":"12"})"}
        << 3 << "tasks= alive=- cursor=- notices= archive=-";
    QTest::newRow("fractional cursor truncated") << false << Pages {R"({"cursor":5.9})"} << 1
                                                 << "tasks= alive=- cursor=5 notices= archive=-";
    // The last page has no notices field at all, and that still clears the two of the first page.
    // The archive rows below behave otherwise: there an unusable field keeps what came before.
    QTest::newRow("notices of the last page only")
        << false
        << Pages {R"({"screenNotices":[{"id":"n1"},{"id":"n2"}],"hasMore":true,"pageToken":"p2"})",
                  R"({"items":[]})"}
        << 2 << "tasks= alive=- cursor=- notices= archive=-";
    // Of the second page's notices just "n2" stays: one has a blank id and one has none.
    QTest::newRow("notices replaced by the next page's")
        << false
        << Pages {R"({"screenNotices":[{"id":"n1"}],"hasMore":true,"pageToken":"p2"})",
                  R"({"screenNotices":[{"id":"n2"},{"id":" "},{"content":"无编号"}]})"}
        << 2 << "tasks= alive=- cursor=- notices=n2 archive=-";
    // The numeric id is dropped alone and "x" is kept. The second page's text is not a list, so it
    // replaces nothing.
    QTest::newRow("archive of page one only")
        << false
        << Pages {R"({"archiveItems":[{"id":"x"},{"id":7}],"hasMore":true,"pageToken":"p2"})",
                  R"({"archiveItems":"none"})"}
        << 2 << "tasks= alive=- cursor=- notices= archive=x";
    // An empty list is a real answer, unlike the text in the row above: the summary ends in
    // "archive=" and not in "archive=x" or "archive=-".
    QTest::newRow("empty archive replaces an earlier one")
        << false
        << Pages {R"({"archiveItems":[{"id":"x"}],"hasMore":true,"pageToken":"p2"})",
                  R"({"archiveItems":[]})"}
        << 2 << "tasks= alive=- cursor=- notices= archive=";
    // One entry that is not an object makes the whole list unusable, whereas an object with a bad
    // id, as two rows up, costs itself alone.
    QTest::newRow("archive with a non-object is ignored")
        << false << Pages {R"({"archiveItems":[{"id":"x"},"y"]})"} << 1
        << "tasks= alive=- cursor=- notices= archive=-";
    // "b" stands once, at its first place. The empty id is kept, hence the two commas in a row in
    // the expected text.
    QTest::newRow("alive ids across pages without repeats")
        << false
        << Pages {R"({"aliveIds":["a","b"],"hasMore":true,"pageToken":"p2"})",
                  R"({"aliveIds":["b","","c"]})"}
        << 2 << "tasks= alive=a,b,,c cursor=- notices= archive=-";
    // The number spoils the list of its own page, "b" included, but leaves the "a" gathered from
    // the page before.
    QTest::newRow("alive ids with a number add nothing")
        << false
        << Pages {R"({"aliveIds":["a"],"hasMore":true,"pageToken":"p2"})",
                  R"({"aliveIds":["b",3]})"}
        << 2 << "tasks= alive=a cursor=- notices= archive=-";
    // The alive list is read alongside the tasks it names: whatever its order, it reads as sent.
    QTest::newRow("alive ids naming the tasks in order")
        << false << Pages {R"({"items":[{"id":"a"},{"id":"b"}],"aliveIds":["a","b"]})"} << 1
        << "tasks=a,b alive=a,b cursor=- notices= archive=-";
    // The list keeps its own order and also "c", which no task on the page has.
    QTest::newRow("alive ids in another order than the tasks")
        << false << Pages {R"({"items":[{"id":"a"},{"id":"b"}],"aliveIds":["b","a","c"]})"} << 1
        << "tasks=a,b alive=b,a,c cursor=- notices= archive=-";
    QTest::newRow("alive id between the tasks")
        << false << Pages {R"({"items":[{"id":"a"},{"id":"b"}],"aliveIds":["a","x","b"]})"} << 1
        << "tasks=a,b alive=a,x,b cursor=- notices= archive=-";
    QTest::newRow("alive ids over pages with a repeated task")
        << false
        << Pages {R"({"items":[{"id":"a"}],"aliveIds":["a"],"hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"a"},{"id":"b"}],"aliveIds":["a","b"]})"}
        << 2 << "tasks=a,b alive=a,b cursor=- notices= archive=-";
    // Two tasks and two alive ids, so equal counts do not mean equal lists: the result must be "a"
    // alone and not the ids of the tasks.
    QTest::newRow("alive ids as many as the tasks, one repeated")
        << false << Pages {R"({"items":[{"id":"a"},{"id":"b"}],"aliveIds":["a","a"]})"} << 1
        << "tasks=a,b alive=a cursor=- notices= archive=-";
    QTest::newRow("alive ids naming the tasks, then one again")
        << false << Pages {R"({"items":[{"id":"a"},{"id":"b"}],"aliveIds":["a","b","a"]})"} << 1
        << "tasks=a,b alive=a,b cursor=- notices= archive=-";
    QTest::newRow("alive ids escaped otherwise than the tasks'")
        << false
        << Pages {R"({"items":[{"id":"\u0061b"},{"id":"c\u00e9"}],"aliveIds":["ab","\u0063é"]})"}
        << 1 << QStringLiteral("tasks=ab,cé alive=ab,cé cursor=- notices= archive=-");
    // A page with an unpaired surrogate is Qt's to read; an alive id keeps it though the page
    // that listed it is let go of before the list is made.
    QTest::newRow("alive id with an unpaired surrogate")
        << false
        << Pages {R"({"items":[{"id":"a"}],"aliveIds":["a","x\ud800"],)"
                  R"("hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"b"}],"aliveIds":["b"]})"}
        << 2
        << QStringLiteral("tasks=a,b alive=a,x") + QChar(0xD800)
            + QStringLiteral(",b cursor=- notices= archive=-");
    // The task is dropped because its id is the number 1, but the alive list holds the string "1"
    // and keeps it.
    QTest::newRow("alive text of a numeric task id")
        << false << Pages {R"({"items":[{"id":1},{"id":"b"}],"aliveIds":["1","b"]})"} << 1
        << "tasks=b alive=1,b cursor=- notices= archive=-";
    // Records without a string id are dropped one by one, and "b" between them stays.
    QTest::newRow("numeric task id dropped alone")
        << false << Pages {R"({"items":[{"id":1},{"id":"b"},{"title":"无编号"}]})"} << 1
        << "tasks=b alive=- cursor=- notices= archive=-";
    // A list holding anything but objects is refused as a whole, so even the well-formed "a" is
    // not taken; the sync itself still succeeds.
    QTest::newRow("items mixing objects and strings add nothing")
        << false << Pages {R"({"items":[{"id":"a"},"b"]})"} << 1
        << "tasks= alive=- cursor=- notices= archive=-";
    // Neither spaces nor letter case are evened out, so these are three different tasks.
    QTest::newRow("ids compared exactly")
        << false << Pages {R"({"items":[{"id":"a"},{"id":"a "},{"id":"A"}]})"} << 1
        << "tasks=a,a ,A alive=- cursor=- notices= archive=-";
    // A page that cannot be read fails the sync: it never reads as a page without tasks.
    const QString unreadable = QStringLiteral("服务器的回复无法读取，请稍后重试");
    QTest::newRow("a page that is not JSON fails the sync")
        << false << Pages {"<html>busy</html>"} << 1 << unreadable;
    QTest::newRow("an empty page fails the sync") << false << Pages {""} << 1 << unreadable;
    // The first page was complete, yet its record is not handed out: an unreadable page fails the
    // whole sync.
    QTest::newRow("a second page cut off fails the sync")
        << false
        << Pages {R"({"items":[{"id":"a"}],"hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"b"},{"id":"c","ti)"}
        << 2 << unreadable;
    // The byte C3 opens a two-byte UTF-8 sequence, but 28 is an ordinary "(" and cannot continue
    // it.
    QTest::newRow("a page with invalid UTF-8 fails the sync")
        << false << Pages {"{\"items\":[{\"id\":\"a\",\"title\":\"\xC3\x28\"}]}"} << 1
        << unreadable;
    // 1e400 is beyond the largest double, about 1.8e308.
    QTest::newRow("a page with a number out of range fails the sync")
        << false << Pages {R"({"items":[{"id":"a","version":1e400}]})"} << 1 << unreadable;
    // An array is valid JSON but not a page object, and it fails like text that is no JSON at all.
    QTest::newRow("an incremental page that is an array fails the sync")
        << true << Pages {"[]"} << 1 << unreadable;
}

void TestTaskSync::pagingRules()
{
    QFETCH(bool, incremental);
    QFETCH(QList<QByteArray>, pages);
    QFETCH(int, requestCount);
    QFETCH(QString, expected);

    // Queued before the sync starts, so that its first request already meets the first page.
    addPages(pages);
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(
        api.fetchTasks(linToken, incremental ? std::optional<qint64>(3) : std::nullopt));
    QVERIFY(outcome.finished);
    // One column serves both outcomes: a sync that succeeds is compared by its summary, a failed
    // one by its error text. An unexpected failure therefore shows its message in place of the
    // summary.
    QCOMPARE(outcome.value ? summary(*outcome.value) : outcome.errorText(), expected);
    // The error's kind must agree with its text: unreadable content is one kind, a page sequence
    // that cannot be completed the other.
    if (outcome.error)
        QCOMPARE(outcome.error->kind(),
                 expected == QStringLiteral("服务器的回复无法读取，请稍后重试")
                     ? KelvraAPIError::Kind::Unreadable
                     : KelvraAPIError::Kind::Unavailable);

    const QList<RecordedRequest> requests = taskRequests();
    QCOMPARE(requests.size(), requestCount);
    QCOMPARE(requests.first().query, incremental ? QStringLiteral("since=3") : QString());
    // The rows name their tokens so that request i + 1 carries "p" and that number: index 1 asks
    // with p2, index 2 with p3.
    for (qsizetype i = 1; i < requests.size(); ++i)
        QCOMPARE(requests.at(i).query, QStringLiteral("pageToken=p%1").arg(i + 1));
}

void TestTaskSync::pageFailureDiscardsEverything_data()
{
    // Carried as an int in the table and cast back to LocalFault::Kind by the test.
    QTest::addColumn<int>("faultKind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("requestCount");

    // Here the text shown is the message sent by the service; the two rows below use the client's
    // own texts, as no readable answer arrives.
    QTest::newRow("status") << int(LocalFault::Kind::Status) << "分页服务繁忙" << 2;
    QTest::newRow("dropped") << int(LocalFault::Kind::Drop) << "连接中断，请检查网络后重试" << 2;
    QTest::newRow("timed out") << int(LocalFault::Kind::Delay) << "读取超时，请稍后重试" << 2;
}

void TestTaskSync::pageFailureDiscardsEverything()
{
    QFETCH(int, faultKind);
    QFETCH(QString, text);
    QFETCH(int, requestCount);

    // Applies to the whole process and not to one client, so it has to be set back after the sync.
    KelvraAPI::setTimeoutScale(0.01); // 45 s become 450 ms
    addPages({R"({"items":[{"id":"a"}],"cursor":9,"hasMore":true,"pageToken":"p2"})"});
    // One description serves all three rows. In the delayed one, 1500 ms outlasts the shortened
    // time-out of 450 ms.
    m_service->addFault({.path = "/app/tasks",
                         .kind = LocalFault::Kind(faultKind),
                         .status = 503,
                         .message = QStringLiteral("分页服务繁忙"),
                         .delayMs = 1500});
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(api.fetchTasks(linToken, std::nullopt));
    // Comes before the checks because a failing check returns from the function, and the short
    // time-out would then stay in force for the tests that follow.
    KelvraAPI::setTimeoutScale(1.0);
    QVERIFY(outcome.finished);
    // The first page was read in full, with a task and cursor 9, but none of it may come out.
    QVERIFY(!outcome.value);
    QCOMPARE(outcome.errorText(), text);
    QCOMPARE(taskRequests().size(), requestCount);
    // Shows that it was the second page that failed.
    QCOMPARE(taskRequests().last().query, QStringLiteral("pageToken=p2"));
}

// An incremental sync answered with the bytes of the page read last takes what that page gave,
// unless that page brought task records (they are not kept); a page that differs is read, taking
// the known alive ids only when it lists exactly those.
void TestTaskSync::knownPageIsNotReadAgain_data()
{
    QTest::addColumn<bool>("incremental");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("sameResult"); // the known archive, not read again
    QTest::addColumn<bool>("sameIds"); // the known id list itself
    QTest::addColumn<QString>("expected");

    // This page and the next differ only in whether they bring a task, which decides whether their
    // repeat is taken over or read again.
    const QByteArray withTask
        = R"({"items":[{"id":"a","title":"一"}],"aliveIds":["a","b","c"],"cursor":7,)"
          R"("archiveItems":[{"id":"x"}]})";
    const QByteArray withoutTask
        = R"({"items":[],"aliveIds":["a","b","c"],"cursor":7,"archiveItems":[{"id":"x"}]})";
    QTest::newRow("the same bytes") << true << withoutTask << withoutTask << true << true
                                    << "tasks= alive=a,b,c cursor=7 notices= archive=x";
    // The archive is read anew together with the page, but the alive ids are still the known list.
    QTest::newRow("the same bytes, bringing a task")
        << true << withTask << withTask << false << true
        << "tasks=a alive=a,b,c cursor=7 notices= archive=x";
    // One byte of the archive differs, so the page is read; its alive ids are the same and are
    // still shared.
    QTest::newRow("the same bytes but one")
        << true << withoutTask
        << QByteArray(R"({"items":[],"aliveIds":["a","b","c"],"cursor":7,)"
                      R"("archiveItems":[{"id":"y"}]})")
        << false << true << "tasks= alive=a,b,c cursor=7 notices= archive=y";
    // The ids are shared, yet the cursor is the new page's and the archive is absent, so nothing
    // but the list carries over.
    QTest::newRow("the same ids, another cursor")
        << true << withTask << QByteArray(R"({"aliveIds":["a","b","c"],"cursor":8})") << false
        << true << "tasks= alive=a,b,c cursor=8 notices= archive=-";
    QTest::newRow("one id fewer") << true << withTask
                                  << QByteArray(R"({"aliveIds":["a","c"],"cursor":8})") << false
                                  << false << "tasks= alive=a,c cursor=8 notices= archive=-";
    QTest::newRow("the same ids in another order")
        << true << withTask << QByteArray(R"({"aliveIds":["c","b","a"]})") << false << false
        << "tasks= alive=c,b,a cursor=- notices= archive=-";
    // As many ids as the known list holds, but the last repeats the second; the result is "a,b",
    // so the length alone must not decide.
    QTest::newRow("the same ids and a repeat")
        << true << withTask << QByteArray(R"({"aliveIds":["a","b","b"]})") << false << false
        << "tasks= alive=a,b cursor=- notices= archive=-";
    QTest::newRow("an id differing in its last byte")
        << true << withoutTask << QByteArray(R"({"aliveIds":["a","b","d"]})") << false << false
        << "tasks= alive=a,b,d cursor=- notices= archive=-";
    // The list starts with exactly the known ids, but the number after them makes it unusable: the
    // alive ids are absent, not the known ones.
    QTest::newRow("the same ids among other values")
        << true << withTask << QByteArray(R"({"aliveIds":["a","b","c",4]})") << false << false
        << "tasks= alive=- cursor=- notices= archive=-";
    // The known source is passed here too, but a full load takes nothing from it, even for
    // identical bytes.
    QTest::newRow("a full load reads its page")
        << false << withoutTask << withoutTask << false << false
        << "tasks= alive=a,b,c cursor=7 notices= archive=x";
}

void TestTaskSync::knownPageIsNotReadAgain()
{
    QFETCH(bool, incremental);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, sameResult);
    QFETCH(bool, sameIds);
    QFETCH(QString, expected);

    // A clock that stands still keeps the time of reading from making a difference between the two
    // syncs.
    const FixedClock clock(
        QDateTime(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai")));
    KelvraAPI api(m_service->baseURL());
    // The first page answers the sync that becomes the known one, the second page the sync under
    // test.
    addPages({first, second});
    const auto known = awaitOutcome(api.fetchTasks(linToken, 3, {}, clock, {}));
    // The source is what the first sync hands on to the next; without it the second call would
    // have nothing to compare its page with.
    QVERIFY(known.value && known.value->source);
    const auto outcome = awaitOutcome(
        api.fetchTasks(linToken, incremental ? std::optional<qint64>(7) : std::nullopt, {}, clock,
                       known.value->source));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    const TaskSyncResult &result = *outcome.value;
    QCOMPARE(summary(result), expected);
    // Compares buffer addresses and not contents: lists that share their data have the same
    // address, while an equal list read anew has another. The known result is still alive, so its
    // address cannot have been reused.
    QCOMPARE(result.archive && result.archive->constData() == known.value->archive->constData(),
             sameResult);
    QCOMPARE(result.aliveIds && result.aliveIds->constData() == known.value->aliveIds->constData(),
             sameIds);
    // A page read again gives the same records, read anew.
    if (!result.tasks.isEmpty())
        QVERIFY(result.tasks.constData() != known.value->tasks.constData());
    // Only an incremental sync keeps its page for the next one (a full one that brought tasks
    // keeps its ids, below).
    QCOMPARE(bool(result.source), incremental);
    // The second sync did ask the service. Knowing a page saves reading it, not the request for
    // it.
    QCOMPARE(taskRequests().size(), 2);
}

// A full sync over the items of a known one leaves unread those whose bytes repeat the known
// item at their position; read, they are the records a sync without the known items reads. A
// page with few new items reads those alone, with many it is read whole.
void TestTaskSync::fullSyncIdsServeTheNextIncremental_data()
{
    QTest::addColumn<QByteArray>("incremental");
    QTest::addColumn<bool>("sameIds"); // the full sync's id list itself
    QTest::addColumn<QString>("expected");

    // The full sync gathers this list from two pages, while here it stands on one; the lists match
    // all the same and are shared.
    QTest::newRow("the same ids") << QByteArray(R"({"aliveIds":["a","b","c","d"],"cursor":9})")
                                  << true << "tasks= alive=a,b,c,d cursor=9 notices= archive=-";
    // A changed task on the page does not stop the alive ids from being shared.
    QTest::newRow("the same ids and a change")
        << QByteArray(R"({"items":[{"id":"c","title":"改"}],"aliveIds":["a","b","c","d"]})")
        << true << "tasks=c alive=a,b,c,d cursor=- notices= archive=-";
    QTest::newRow("one id fewer") << QByteArray(R"({"aliveIds":["a","b","d"]})") << false
                                  << "tasks= alive=a,b,d cursor=- notices= archive=-";
    QTest::newRow("the last id differing")
        << QByteArray(R"({"aliveIds":["a","b","c","e"]})") << false
        << "tasks= alive=a,b,c,e cursor=- notices= archive=-";
    // Run together, these ids give the same letters "abcd" as the known ones; only where each id
    // ends tells the lists apart.
    QTest::newRow("the same ids split otherwise")
        << QByteArray(R"({"aliveIds":["ab","c","d"]})") << false
        << "tasks= alive=ab,c,d cursor=- notices= archive=-";
}

// A full sync over pages keeps its alive ids for the incremental sync that follows: one that lists
// the same ids takes the full sync's list, one that lists others reads its own.
void TestTaskSync::fullSyncIdsServeTheNextIncremental()
{
    QFETCH(QByteArray, incremental);
    QFETCH(bool, sameIds);
    QFETCH(QString, expected);

    const FixedClock clock(
        QDateTime(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai")));
    KelvraAPI api(m_service->baseURL());
    // The first page lists a and b, the second c, d and b again. The repeated b is dropped, which
    // leaves a,b,c,d as the list to compare with.
    addPages({R"({"items":[{"id":"a"},{"id":"b"}],"aliveIds":["a","b"],"hasMore":true,)"
              R"("pageToken":"p2"})",
              R"({"items":[{"id":"c"},{"id":"d"}],"aliveIds":["c","d","b"],"cursor":8})",
              incremental});
    const auto full = awaitOutcome(api.fetchTasks(linToken, std::nullopt, {}, clock, {}));
    QVERIFY2(full.value, qPrintable(full.errorText()));
    QCOMPARE(summary(*full.value), QStringLiteral("tasks=a,b,c,d alive=a,b,c,d cursor=8 notices= "
                                                  "archive=-"));
    // A full load that brought tasks still yields a source, so that the next sync can compare its
    // alive ids.
    QVERIFY(full.value->source);
    // Asks from 8, the cursor the full load gave, as a sync following it would.
    const auto outcome = awaitOutcome(api.fetchTasks(linToken, 8, {}, clock, full.value->source));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(summary(*outcome.value), expected);
    QCOMPARE(outcome.value->aliveIds->constData() == full.value->aliveIds->constData(), sameIds);
}

void TestTaskSync::repeatedItemsAreLeftUnread_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("incremental");
    // Positions in the result, not on the page; the two differ as soon as a repeated item is
    // dropped.
    QTest::addColumn<QList<qsizetype>>("unread");
    QTest::addColumn<bool>("sharesAlive");

    // The items hold nested lists and objects, so finding where an item ends takes more than
    // looking for the next bracket.
    const QByteArray a = R"({"id":"a","title":"一","reviewFeedback":[{"reason":"短","at":5}]})";
    const QByteArray b = R"({"id":"b","title":"二","assignees":[{"id":"u-1","name":"林"}]})";
    const QByteArray c = R"({"id":"c","title":"三","projectIds":["p-1"]})";
    // The title has brackets, braces, a comma and an escaped quote inside a string, none of which
    // may be taken for the end of the item.
    const QByteArray d = R"({"id":"d","title":"四 ]}[{,\"","tags":[]})";
    const auto page = [](const QList<QByteArray> &items) {
        return R"({"items":[)" + items.join(',') + R"(],"aliveIds":["a","b","c","d"]})";
    };
    const QByteArray abcd = page({a, b, c, d});
    const QByteArray changedB
        = R"({"id":"b","title":"二!","assignees":[{"id":"u-1","name":"林"}]})";
    // Fills in what most rows share: the known page is a, b, c, d and the sync is a full one.
    const auto rows = [&](const char *name, const QByteArray &second, QList<qsizetype> unread,
                          bool sharesAlive = true) {
        QTest::newRow(name) << abcd << second << false << unread << sharesAlive;
    };
    // Each item equals the known one at its position, so none has to be read.
    rows("the same items", abcd, {0, 1, 2, 3});
    // Space between the items is not theirs; space inside one is.
    rows("the same items spaced otherwise",
         "{ \"items\" : [\n " + QByteArray(a).replace(",", ", ") + " ,\n" + b + "," + c + "\t,\r"
             + d + " ] }",
         {1, 2, 3}, false);
    rows("other alive ids",
         R"({"items":[)" + a + "," + b + "," + c + "," + d + R"(],"aliveIds":["a","b","d","c"]})",
         {0, 1, 2, 3}, false);
    rows("alive ids spaced otherwise",
         R"({"items":[)" + a + "," + b + "," + c + "," + d
             + R"(],"aliveIds":[ "a", "b","c","d" ]})",
         {0, 1, 2, 3});
    // Only position 1 differs, and its neighbours are still recognised.
    rows("one changed, read alone", page({a, changedB, c, d}), {0, 2, 3});
    // Both swapped items are known, but not at these positions, so 0 and 1 are read while c and d
    // stay unread.
    rows("two swapped, the page read whole", page({b, a, c, d}), {2, 3});
    // The page has five items, but the second a is dropped, so b, c and d come to stand at 1, 2
    // and 3 again, where they are known.
    rows("a repeat dropped", page({a, a, b, c, d}), {0, 1, 2, 3});
    // Without b the items c and d move up to 1 and 2, where the known items are others; just a
    // keeps its place.
    rows("one fewer", page({a, c, d}), {0});
    // The new item repeats an id: those after it are not at the known position in the result.
    rows("a new item dropped as a repeat", page({a, R"({"id":"a","title":"又"})", c, d}), {0});
    // A new first item takes the id of a later one, which is dropped as a repeat.
    rows("a new item with a later item's id", page({R"({"id":"c","title":"新"})", b, c, d}), {1});
    // simdjson refuses a text starting with U+FEFF; Qt reads it.
    rows("a new item only Qt reads",
         page({a, QStringLiteral(R"({"id":"b","title":"\ufeff二"})").toUtf8(), c, d}), {0, 2, 3});
    // The page text begins with nine characters before the opening bracket of its list; mid(9)
    // cuts them off, which puts the full list after a second "items" key. No item is left unread
    // then.
    rows("an items list written twice",
         R"({"items":[{"id":"z"}],"items":)" + page({a, b, c, d}).mid(9), {});
    QTest::newRow("an incremental sync reads all")
        << abcd << abcd << true << QList<qsizetype>() << false;

    // Many items left as bytes have their page read whole when they are read.
    QList<QByteArray> many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral(R"({"id":"m-%1","title":"第%1"})").arg(i).toUtf8();
    const QByteArray manyPage = R"({"items":[)" + many.join(',') + "]}";
    // Filled with 0 to 299, the position of every item.
    QList<qsizetype> all(300);
    std::iota(all.begin(), all.end(), 0);
    QTest::newRow("three hundred the same") << manyPage << manyPage << false << all << false;
    QList<QByteArray> manyChanged = many;
    manyChanged[7] = R"({"id":"m-7","title":"改"})";
    QList<qsizetype> allBut7 = all;
    // Takes out position 7, the one changed item, which leaves 299 positions expected to stay
    // unread.
    allBut7.removeAt(7);
    QTest::newRow("three hundred, one changed")
        << manyPage << R"({"items":[)" + manyChanged.join(',') + "]}" << false << allBut7 << false;
}

void TestTaskSync::repeatedItemsAreLeftUnread()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, incremental);
    QFETCH(QList<qsizetype>, unread);
    QFETCH(bool, sharesAlive);

    const FixedClock clock(
        QDateTime(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai")));
    KelvraAPI api(m_service->baseURL());
    // The second page is queued three times: for the two syncs that know the items and for the
    // plain one they are measured against.
    addPages({first, second, second, second});
    const auto known = awaitOutcome(api.fetchTasks(linToken, std::nullopt, {}, clock, {}));
    QVERIFY(known.value);
    QCOMPARE(known.value->itemHashes.size(), known.value->tasks.size());
    QCOMPARE(known.value->itemSizes.size(), known.value->tasks.size());
    // Known by the hashes of their items alone (the pages parsed to find them), and with the
    // sizes of their items too (found in the bytes).
    const KnownTaskItems byHashes {known.value->itemHashes,   known.value->taskHashes,
                                   idsOf(known.value->tasks), known.value->aliveIds,
                                   known.value->aliveIdsHash, {}};
    // Differs from the copy above only in its sizes, so both ways of finding the items must give
    // the same result.
    KnownTaskItems bySizes = byHashes;
    bySizes.itemSizes = known.value->itemSizes;
    const std::optional<qint64> since = incremental ? std::optional<qint64>(3) : std::nullopt;
    QList<TaskSyncResult> results;
    for (const KnownTaskItems &items : {byHashes, bySizes}) {
        const auto outcome = awaitOutcome(api.fetchTasks(
            linToken, since, {}, clock, {}, std::make_shared<const KnownTaskItems>(items)));
        QVERIFY(outcome.value);
        results << *outcome.value;
    }
    // Asked without known items, so it reads every record and shows what the others should amount
    // to.
    const auto plain = awaitOutcome(api.fetchTasks(linToken, since, {}, clock, {}));
    QVERIFY(plain.value);
    for (TaskSyncResult &result : results) {
        // Checked before anything reads the remaining records, as readUnread() below empties this
        // list.
        QCOMPARE(result.unreadPositions(), unread);
        QCOMPARE(recordIdsOf(result), idsOf(plain.value->tasks));
        // Only the read ones are made, each given at its position.
        QCOMPARE(result.taskCount(), plain.value->tasks.size());
        // With b changed, for example, four tasks less three unread leave a single record in the
        // list, though it stands at position 1 of the result.
        QCOMPARE(result.tasks.size(), result.taskCount() - unread.size());
        for (qsizetype i = 0; i < result.taskCount(); ++i) {
            // Unread positions are left out, since they have no record to give yet.
            if (!unread.contains(i))
                QCOMPARE(result.task(i), plain.value->tasks.at(i));
        }
        QCOMPARE(result.aliveIds, plain.value->aliveIds);
        // Alive ids written as the known ones were are the known list.
        QCOMPARE(result.aliveIds && known.value->aliveIds
                     && result.aliveIds->constData() == known.value->aliveIds->constData(),
                 sharesAlive);
        // The unread ones carry the hashes of the records they stand for.
        QCOMPARE(result.taskHashes, plain.value->taskHashes);
        QCOMPARE(result.itemHashes, plain.value->itemHashes);
        QCOMPARE(result.itemSizes, plain.value->itemSizes);
        // Equality with the plain result must hold even while records are unread.
        QCOMPARE(result, *plain.value);
        // Turns the remaining items into records; afterwards the list is complete and in order.
        result.readUnread();
        QVERIFY(result.unreadPositions().isEmpty());
        QCOMPARE(result.tasks, plain.value->tasks);
        // Hashes the records now read, which proves the hashes carried over from the known items
        // and not just that two lists agree.
        for (qsizetype i = 0; i < result.tasks.size(); ++i)
            QCOMPARE(qHash(result.tasks.at(i)), result.taskHashes.at(i));
    }
}

// A page without items among pages with items keeps the sync's hashes of its items, and so the
// next sync's known items.
// A full sync over known items that meets a page it cannot read fails as a read, whether the
// fault is in a new item, after the known ones or outside the items list.
void TestTaskSync::unreadablePageOverKnownItems_data()
{
    QTest::addColumn<QByteArray>("second");

    const QByteArray a = R"({"id":"a","title":"一"})";
    const QByteArray b = R"({"id":"b","title":"二"})";
    const QByteArray c = R"({"id":"c","title":"三"})";
    // The tail is what follows the items list, so a row can spoil the end of the page while its
    // items stay whole.
    const auto page = [](const QList<QByteArray> &items, const QByteArray &tail) {
        return R"({"items":[)" + items.join(',') + "]" + tail;
    };
    // The title has no value. The item differs from the known b, so it must be read, and that is
    // where the fault shows.
    QTest::newRow("a new item that is not JSON")
        << page({a, R"({"id":"b","title":})", c}, "}");
    // The byte FF does not occur in UTF-8 at all.
    QTest::newRow("a new item with invalid UTF-8")
        << page({a, "{\"id\":\"b\",\"title\":\"\xFF\"}", c}, "}");
    // Every item repeats a known one and could stay unread, but the page ends inside the alive ids
    // and must fail nevertheless.
    QTest::newRow("cut off after the known items") << page({a, b, c}, R"(,"aliveIds":["a")");
    QTest::newRow("a broken rest") << page({a, b, c}, R"(,"cursor":})");
    // Valid in form, but the number is too large for a double, so checking the syntax alone would
    // not find it.
    QTest::newRow("a number out of range in the rest") << page({a, b, c}, R"(,"cursor":1e400})");
}

void TestTaskSync::unreadablePageOverKnownItems()
{
    QFETCH(QByteArray, second);
    const FixedClock clock(
        QDateTime(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai")));
    KelvraAPI api(m_service->baseURL());
    addPages({R"({"items":[{"id":"a","title":"一"},{"id":"b","title":"二"},{"id":"c","title":"三"}]})",
              second});
    const auto known = awaitOutcome(api.fetchTasks(linToken, std::nullopt, {}, clock, {}));
    QVERIFY(known.value);
    // Given with the item sizes, so the known items are looked for in the bytes of the page; the
    // fault must not be missed on that way.
    KnownTaskItems items {known.value->itemHashes,   known.value->taskHashes,
                          idsOf(known.value->tasks), known.value->aliveIds,
                          known.value->aliveIdsHash, known.value->itemSizes};
    const auto outcome = awaitOutcome(api.fetchTasks(
        linToken, std::nullopt, {}, clock, {}, std::make_shared<const KnownTaskItems>(items)));
    // Tells a sync that ended with an error from one that did not end in the time the test waits.
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.value);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), KelvraAPIError::Kind::Unreadable);
}

void TestTaskSync::aPageWithoutItemsKeepsKnownItems()
{
    const FixedClock clock(
        QDateTime(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai")));
    KelvraAPI api(m_service->baseURL());
    const QByteArray items = R"({"items":[{"id":"a","title":"一"},{"id":"b","title":"二"}],)"
                             R"("hasMore":true,"pageToken":"p-2"})";
    const QByteArray last = R"({"aliveIds":["a","b"],"hasMore":false})";
    // The same two pages twice: once for the sync that becomes known, once for the one that knows
    // its items.
    addPages({items, last, items, last});
    const auto known = awaitOutcome(api.fetchTasks(linToken, std::nullopt, {}, clock, {}));
    QVERIFY(known.value);
    // Two hashes for two tasks; the last page, which has no items list, neither adds to them nor
    // discards them.
    QCOMPARE(known.value->itemHashes.size(), 2);
    const auto knownItems
        = std::make_shared<const KnownTaskItems>(KnownTaskItems {known.value->itemHashes,
                                                                 known.value->taskHashes,
                                                                 idsOf(known.value->tasks),
                                                                 known.value->aliveIds,
                                                                 known.value->aliveIdsHash,
                                                                 {}});
    const auto again
        = awaitOutcome(api.fetchTasks(linToken, std::nullopt, {}, clock, {}, knownItems));
    QVERIFY(again.value);
    // Both items are recognised, which could not happen had the second page made the first sync
    // lose its hashes.
    QCOMPARE(again.value->unreadPositions(), (QList<qsizetype> {0, 1}));
    QCOMPARE(again.value->itemHashes, known.value->itemHashes);
    QCOMPARE(*again.value, *known.value);
}

// Of a page read again only the time of the notices that carry none is taken again: they are
// dated when they are read.
void TestTaskSync::repeatedPageDatesNoticesAgain()
{
    // A day before the clock's time, so a notice's own time and the time of reading cannot be
    // confused.
    const QDateTime sent(QDate(2026, 3, 17), QTime(18, 5), QTimeZone("Asia/Shanghai"));
    FixedClock clock(QDateTime(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai")));
    // The first notice carries its time, the second has none and the third has a blank id. The
    // same bytes are sent for all three syncs.
    const QByteArray page = QStringLiteral(R"({"aliveIds":["t-1"],"screenNotices":[)"
                                           R"({"id":"n-1","taskId":"t-1","at":%1},)"
                                           R"({"id":"n-2","content":"没有时间"},{"id":" "}]})")
                                .arg(sent.toMSecsSinceEpoch())
                                .toUtf8();
    addPages({page, page, page});
    KelvraAPI api(m_service->baseURL());
    const auto first = awaitOutcome(api.fetchTasks(linToken, 3, {}, clock, {}));
    QVERIFY(first.value);
    const auto atOf = [](const TaskSyncResult &result) {
        QList<QDateTime> times;
        for (const ScreenNotice &notice : result.screenNotices)
            times << notice.at;
        return times;
    };
    // Two times for three notices: the one with the blank id is dropped, and the one without a
    // time takes the clock's.
    QCOMPARE(atOf(*first.value), (QList<QDateTime> {sent, clock.now()}));

    // The clock has not moved, so even the notice dated on reading comes out the same and the
    // whole results are equal.
    const auto same = awaitOutcome(api.fetchTasks(linToken, 3, {}, clock, first.value->source));
    QVERIFY(same.value);
    QVERIFY(*same.value == *first.value);

    // One minute, in milliseconds: the undated notice should now read 10:31 instead of 10:30.
    clock.advance(60 * 1000);
    // Takes the source from the second sync, not the first, so what is known must have been passed
    // on through a sync that read nothing new.
    const auto later = awaitOutcome(api.fetchTasks(linToken, 3, {}, clock, same.value->source));
    QVERIFY(later.value);
    QCOMPARE(atOf(*later.value), (QList<QDateTime> {sent, clock.now()}));
    QCOMPARE(later.value->screenNotices.at(1).content, QStringLiteral("没有时间"));
    // The alive ids are still the list the first sync made, two syncs later.
    QCOMPARE(later.value->aliveIds->constData(), first.value->aliveIds->constData());
}

void TestTaskSync::firstSyncReadsAsAHeldSync_data()
{
    QTest::addColumn<QList<QByteArray>>("pages");
    using Pages = QList<QByteArray>;
    // The second page repeats "a" with another title; both ways of reading have to keep the same
    // one of the two.
    QTest::newRow("repeat on a later page")
        << Pages {R"({"items":[{"id":"a","title":"一"}],"aliveIds":["a"],)"
                  R"("hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"a","title":"二"},{"id":"b"}],"aliveIds":["a","b"]})"};
    // A list of items written twice keeps the scan from taking the page apart: the page is read
    // whole (its last list counts), and its items come without the hashes of their bytes.
    QTest::newRow("later page the scan cannot split")
        << Pages {R"({"items":[{"id":"a"}],"hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"x"}],"items":[{"id":"b"}]})"};
    QTest::newRow("earlier page the scan cannot split")
        << Pages {R"({"items":[{"id":"x"}],"items":[{"id":"b"}],"hasMore":true,)"
                  R"("pageToken":"p2"})",
                  R"({"items":[{"id":"a"}]})"};
    // The archive stays from the first page while its notice gives way to that of the second. Both
    // notices carry a time, so the clock plays no part.
    QTest::newRow("archive and notices on an earlier page with tasks")
        << Pages {R"({"items":[{"id":"a"}],"archiveItems":[{"id":"x"}],)"
                  R"("screenNotices":[{"id":"n1","at":1773741900000}],)"
                  R"("hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"b"}],"screenNotices":[{"id":"n2","at":1773741900000}]})"};
    QTest::newRow("alive ids naming the tasks once")
        << Pages {R"({"items":[{"id":"a"}],"aliveIds":["a"],"hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"b"}],"aliveIds":["b"],"cursor":9})"};
    // The odd id stands on both pages, so it must also be recognised as a repeat after the first
    // page has been let go.
    QTest::newRow("alive id with an unpaired surrogate")
        << Pages {R"({"items":[{"id":"a"}],"aliveIds":["a","x\ud800"],)"
                  R"("hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"b"}],"aliveIds":["b","x\ud800"]})"};
    // Each page has one record without a usable id, so the dropped ones must not shift the records
    // or hashes that follow.
    QTest::newRow("unreadable record before a later page")
        << Pages {R"({"items":[{"id":1},{"id":"a"}],"hasMore":true,"pageToken":"p2"})",
                  R"({"items":[{"id":"b"},{"title":"无编号"}]})"};
}

// A full sync with no known items reads each page as it comes and lets it go; one with known
// items holds its pages and reads them when the result is taken. Known items that know no item
// leave every task to be read, so that both read every task: they give the same.
void TestTaskSync::firstSyncReadsAsAHeldSync()
{
    QFETCH(QList<QByteArray>, pages);
    const FixedClock clock(
        QDateTime(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai")));
    // Runs one sync by hand: all pages go in in order, and the result is taken once after the
    // last. The defaults give a sync that hashes its records and has no sink.
    const auto take = [&](std::shared_ptr<const KnownTaskItems> known, bool hashesRecords = true,
                          std::shared_ptr<TaskRecordSink> sink = {}) {
        TaskSyncPages sync(false, clock, {}, std::move(known), hashesRecords, std::move(sink));
        for (const QByteArray &page : pages)
            sync.addPage(page);
        return sync.result();
    };
    const TaskSyncResult asTheyCame = take(nullptr);
    // Known items that are present but empty, which is not the same as none: their presence makes
    // the sync hold its pages.
    const TaskSyncResult held = take(std::make_shared<const KnownTaskItems>());
    // Either way a sync told not to hash its records gives the same, its hashes worked out when
    // asked for; without known items it hashes no item either.
    const TaskSyncResult unhashedFirst = take(nullptr, false);
    const TaskSyncResult unhashedHeld = take(std::make_shared<const KnownTaskItems>(), false);
    QVERIFY(unhashedFirst.itemHashes.isEmpty());
    QVERIFY(unhashedFirst.itemSizes.isEmpty());
    // The held sync keeps its item hashes even when told not to hash the records.
    QCOMPARE(unhashedHeld.itemHashes, held.itemHashes);
    for (const TaskSyncResult &unhashed : {unhashedFirst, unhashedHeld}) {
        QVERIFY(unhashed.taskHashes.isEmpty());
        // The results count as equal although one of them has no stored record hashes.
        QCOMPARE(unhashed, asTheyCame);
        QCOMPARE(unhashed.aliveIdsHash, asTheyCame.aliveIdsHash);
        for (qsizetype i = 0; i < asTheyCame.taskCount(); ++i)
            QCOMPARE(unhashed.taskHash(i), asTheyCame.taskHash(i));
    }

    // What a sync gives besides its records and their hashes.
    const auto compareBesidesTheRecords
        = [](const TaskSyncResult &one, const TaskSyncResult &other) {
              QCOMPARE(one.aliveIds, other.aliveIds);
              QCOMPARE(one.aliveIdsHash, other.aliveIdsHash);
              QCOMPARE(one.cursor, other.cursor);
              QCOMPARE(one.archive, other.archive);
              QCOMPARE(one.screenNotices, other.screenNotices);
              QCOMPARE(bool(one.source), bool(other.source));
              if (one.source) {
                  // The ids are kept as bytes with the places where they end; both parts are
                  // compared, as the bytes alone would not show how they are divided.
                  QCOMPARE(one.source->aliveIdBytes().bytes, other.source->aliveIdBytes().bytes);
                  QCOMPARE(one.source->aliveIdBytes().ends, other.source->aliveIdBytes().ends);
              }
          };
    // A sync that hashes nothing and knows no item hands each page's records to a sink: the
    // same records in the same order, a page at a time, and only their ids kept; what the sync
    // gives besides is the same.
    const auto sink = std::make_shared<RecordingSink>();
    // Hashing off, no known items and a sink: together these make the sync pass its records on.
    const TaskSyncResult handedOver = take(nullptr, false, sink);
    QCOMPARE(handedOver.sink, sink);
    QVERIFY(handedOver.tasks.isEmpty());
    QCOMPARE(sink->taken, asTheyCame.tasks);
    // One call for each page, so the records were not saved up and handed over at the end.
    QCOMPARE(sink->pages.size(), pages.size());
    QCOMPARE(handedOver.taskCount(), asTheyCame.taskCount());
    QStringList ids;
    for (qsizetype i = 0; i < asTheyCame.taskCount(); ++i) {
        ids << asTheyCame.recordId(i);
        // With its tasks list empty the result can still name each record by position, as it kept
        // the ids.
        QCOMPARE(handedOver.recordId(i), asTheyCame.recordId(i));
    }
    QCOMPARE(handedOver.takenIds, ids);
    compareBesidesTheRecords(handedOver, asTheyCame);
    // Stops after a failed comparison in the lambda above, which by itself would let the test run
    // on.
    if (QTest::currentTestFailed())
        return;
    // A sync that hashes its records, or holds its pages for known items, keeps them.
    for (const TaskSyncResult &kept : {take(nullptr, true, std::make_shared<RecordingSink>()),
                                       take(std::make_shared<const KnownTaskItems>(), false,
                                            std::make_shared<RecordingSink>())}) {
        // An unset sink in the result tells the caller that the records are in the result and not
        // with the sink it passed.
        QVERIFY(!kept.sink);
        QVERIFY(kept.takenIds.isEmpty());
        QCOMPARE(kept.tasks, asTheyCame.tasks);
    }

    // Without a record the comparisons around this one would hold for two empty results and prove
    // nothing.
    QVERIFY(!asTheyCame.tasks.isEmpty());
    QCOMPARE(asTheyCame.tasks, held.tasks);
    QCOMPARE(asTheyCame.taskHashes, held.taskHashes);
    QCOMPARE(asTheyCame.itemHashes, held.itemHashes);
    QCOMPARE(asTheyCame.itemSizes, held.itemSizes);
    compareBesidesTheRecords(asTheyCame, held);
}

// Supplies a main() with a QCoreApplication, which gives the tests an event loop without needing a
// display. The moc output is included after it because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestTaskSync)
#include "tst_TaskSync.moc"
