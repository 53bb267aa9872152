#include "AccountOperations.h"
#include "AnswerWith.h"
#include "DerivedTaskLists.h"
#include "SessionWatches.h"
#include "StoreTestSupport.h"
#include "TaskIdIndex.h"
#include "TaskOperations.h"
#include "TaskReads.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

using namespace StoreTest;

namespace {

QByteArray pageBody(const QList<QJsonObject> &items, qint64 cursor, bool hasMore,
                    const std::optional<QString> &pageToken,
                    const std::optional<QStringList> &aliveIds = std::nullopt)
{
    QJsonArray records;
    QJsonArray alive;
    for (const QJsonObject &item : items) {
        records.append(item);
        alive.append(item.value("id"));
    }
    if (aliveIds)
        alive = QJsonArray::fromStringList(*aliveIds);
    QJsonObject page {
        {"items", records}, {"aliveIds", alive}, {"cursor", cursor}, {"hasMore", hasMore}};
    if (pageToken)
        page.insert("pageToken", *pageToken);
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

LocalFault held(const QString &path)
{
    return {.path = path, .kind = LocalFault::Kind::Hold};
}

} // namespace

// The refresh pipeline against the local service over real HTTP. Requests are held on the
// service where a test acts while a run waits; the store's watches wait on a manual scheduler
// that is never advanced.
class TestRefreshPipeline : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fullLoadFollowsPagesAndSaves();
    void incrementalSyncMergesInPlace();
    void pageFailureAppliesNothing_data();
    void pageFailureAppliesNothing();
    void staleResultsAreDropped_data();
    void staleResultsAreDropped();
    void unauthorizedSignsOutOnlyWhileCurrent_data();
    void unauthorizedSignsOutOnlyWhileCurrent();
    void requestsWhileRunningAreCoalesced();
    void writeDuringSyncQueuesSilentRerun();
    void runningWriteHoldsBackTheRun();
    void oneChangeSignalPerRefresh();
    void runWithNothingNew_data();
    void runWithNothingNew();
    void projectReplies_data();
    void projectReplies();
    void viewerFailureKeepsAccount();
    void repeatedAnswersDateUndatedNoticesAgain();
    void repeatedViewerRestoresAnAccountChangedHere();
    void syncedTasksAreLinkedToProjects();
    void catalogueAndChoicesTakeTheItemsDecoration();
    void signOutDuringRunLeavesOneRunAtATime();
    void fullRunOverTheSameTasksBuildsInPlace_data();
    void fullRunOverTheSameTasksBuildsInPlace();
    void fullRunRepeatingTheRecords_data();
    void fullRunRepeatingTheRecords();
    void fewChangedTasksStayFilled();

private:
    QCoro::Task<void> refresh(bool silent = true, bool related = false)
    {
        return store().requestRefresh(silent, related);
    }
    // Signs in as the sign-in pages do and waits for the list the sign-in loads.
    bool signIn(const QString &token = linToken)
    {
        const bool loaded = signInWithToken(store(), service(), token);
        service().clearRequests();
        return loaded && store().lastRefreshedAt().has_value();
    }
    // A run the user waits for that reads the list from its start: the sign-in's own load, as
    // when the session signs in again with the token it holds.
    bool loudFullRun() { return signInWithToken(store(), service(), *store().sessionToken()); }
    QList<RecordedRequest> requestsTo(const QString &path) const
    {
        return m_fixture->requestsTo(path);
    }
    FixedClock &clock() { return m_fixture->clock; }
    // Another store of the same service, clock and scheduler, signed in with `token`, that has
    // read everything once.
    std::unique_ptr<SessionStore> loadedStore(const QString &token = linToken);

    MemoryVault m_otherVault;
};

void TestRefreshPipeline::initTestCase()
{
    isolateSettings(QStringLiteral("refresh-pipeline"));
}

void TestRefreshPipeline::init()
{
    QSettings().remove(StoredSession::settingsKey());
    const QDateTime now = shanghaiTime(2026, 3, 18, 10, 30);
    m_fixture = std::make_unique<StoreFixture>(SessionSource::Guest, now);
    m_fixture->activeWindow = true;
    ServiceState &state = service().state();
    state.clock().set(now);
    state.reset();
    state.setTaskPageSize(100); // one page unless a test asks for more
}

void TestRefreshPipeline::cleanup()
{
    m_fixture.reset();
}

std::unique_ptr<SessionStore> TestRefreshPipeline::loadedStore(const QString &token)
{
    SessionStoreEnvironment environment;
    environment.baseURL = service().baseURL();
    environment.clock = &m_fixture->clock;
    environment.scheduler = &m_fixture->scheduler;
    environment.tokenVault = &m_otherVault;
    environment.hasActiveWindow = [] { return false; };
    auto other = std::make_unique<SessionStore>(environment);
    if (!signInWithToken(*other, service(), token))
        return nullptr;
    return other;
}

void TestRefreshPipeline::fullLoadFollowsPagesAndSaves()
{
    ServiceState &state = service().state();
    state.setTaskPageSize(5);
    const QStringList live = idsOf(state.tasks());
    QVERIFY(live.size() > 10);

    // The sign-in's load reads the list from its start.
    QVERIFY(signInWithToken(store(), service(), linToken));

    QCOMPARE(idsOf(store().remoteTasks()), live);
    QCOMPARE(store().taskCursor(), std::optional<qint64>(state.taskCursor()));
    QCOMPARE(store().lastRefreshedAt(), std::optional<QDateTime>(clock().now()));
    QVERIFY(store().taskReads().archiveRemoteTasks());
    QCOMPARE(idsOf(*store().taskReads().archiveRemoteTasks()), idsOf(state.archivedTasks()));
    QCOMPARE(store().screenNotices().size(), state.screenNotices().size());
    QVERIFY(!store().remoteProjects().isEmpty());
    QVERIFY(!store().isLoadingTasks());
    QCOMPARE(store().errorMessage(), std::nullopt);

    const QList<RecordedRequest> pages = requestsTo("/app/tasks");
    QCOMPARE(pages.size(), (live.size() + 4) / 5);
    QCOMPARE(pages.first().query, QString());
    QVERIFY(QUrlQuery(pages.last().query).hasQueryItem("pageToken"));
    // The projects are read once, compact, while the sync runs.
    const QList<RecordedRequest> projects = requestsTo("/app/projects");
    QCOMPARE(projects.size(), 1);
    QVERIFY(!QUrlQuery(projects.first().query).hasQueryItem("related"));

    // The saved session carries the cursor; the token stays in the keychain only.
    const auto entry = savedEntry();
    QVERIFY(entry);
    QCOMPARE(entry->value("taskCursor"), QString::number(state.taskCursor()));
    QVERIFY(!entry->contains("token"));
    QCOMPARE(m_fixture->vault.token, std::optional<QString>(linToken));
}

void TestRefreshPipeline::incrementalSyncMergesInPlace()
{
    QVERIFY(signIn());
    ServiceState &state = service().state();
    const qint64 cursor = state.taskCursor();
    QStringList expected = idsOf(store().remoteTasks());

    QVERIFY(state.updateTask("t-05", {{"title", "悦鹿：宝宝睡眠小妙招（改）"}}));
    QVERIFY(state.removeTask("t-06"));
    QJsonObject fresh = state.task("t-07");
    fresh.insert("id", "t-new");
    state.putTask(fresh);

    QVERIFY(awaitOutcome(refresh()).succeeded);
    const QList<RecordedRequest> syncs = requestsTo("/app/tasks");
    QCOMPARE(syncs.size(), 1);
    QCOMPARE(QUrlQuery(syncs.first().query).queryItemValue("since"), QString::number(cursor));

    expected.removeOne("t-06");
    expected << "t-new";
    QCOMPARE(idsOf(store().remoteTasks()), expected);
    QCOMPARE(store().taskReads().remoteById().value("t-05").note(),
             QStringLiteral("悦鹿：宝宝睡眠小妙招（改）"));
    QCOMPARE(store().taskCursor(), std::optional<qint64>(state.taskCursor()));
    // The same account saved again with the run's new cursor.
    QVERIFY(state.taskCursor() != cursor);
    QCOMPARE(savedEntry()->value("taskCursor"), QString::number(state.taskCursor()));

    // A list read empty keeps the run's cursor, yet with no task held the cursor is not sent:
    // the next run is a full load.
    m_fixture->signOut();
    const QList<QJsonObject> live = state.tasks();
    for (const QJsonObject &task : live)
        QVERIFY(state.removeTask(task.value("id").toString()));
    QVERIFY(signIn());
    QVERIFY(store().remoteTasks().isEmpty());
    QVERIFY(store().taskCursor());
    for (const QJsonObject &task : live)
        state.putTask(task);
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(requestsTo("/app/tasks").first().query, QString());
    QCOMPARE(idsOf(store().remoteTasks()), idsOf(state.tasks()));
}

void TestRefreshPipeline::pageFailureAppliesNothing_data()
{
    QTest::addColumn<int>("secondPageStatus");
    QTest::addColumn<bool>("repeatToken");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("message");

    const QString incomplete = QStringLiteral("任务分页读取不完整，请重新刷新");
    QTest::newRow("second page fails") << 500 << false << false << QStringLiteral("服务暂时不可用");
    QTest::newRow("page token repeats") << 200 << true << false << incomplete;
    QTest::newRow("page token missing") << 200 << false << false << incomplete;
    QTest::newRow("silent run shows nothing") << 500 << false << true << QString();
}

// A full load over pages applies nothing of a run whose pages do not end as they should.
void TestRefreshPipeline::pageFailureAppliesNothing()
{
    QFETCH(int, secondPageStatus);
    QFETCH(bool, repeatToken);
    QFETCH(bool, silent);
    QFETCH(QString, message);

    ServiceState &state = service().state();
    QVERIFY(signIn());
    const QStringList before = idsOf(store().remoteTasks());
    const std::optional<QDateTime> refreshedAt = store().lastRefreshedAt();
    clock().advance(60000);

    const QList<QJsonObject> tasks = state.tasks();
    const qint64 cursor = state.taskCursor() + 7;
    service().addFault({.path = "/app/tasks",
                        .kind = LocalFault::Kind::Body,
                        .body = pageBody(tasks.mid(0, 3), cursor, true, QStringLiteral("p.3.1"))});
    if (secondPageStatus == 200) {
        const std::optional<QString> token
            = repeatToken ? std::optional<QString>(QStringLiteral("p.3.1")) : std::nullopt;
        service().addFault({.path = "/app/tasks",
                            .kind = LocalFault::Kind::Body,
                            .body = pageBody(tasks.mid(3, 3), cursor, true, token)});
    } else {
        service().addFault({.path = "/app/tasks",
                            .status = secondPageStatus,
                            .message = QStringLiteral("服务暂时不可用")});
    }
    // Both kinds of full run start without a cursor.
    if (silent)
        QVERIFY(awaitOutcome(store().requestFullRefresh()).succeeded);
    else
        QVERIFY(loudFullRun());

    QCOMPARE(requestsTo("/app/tasks").size(), 2);
    QCOMPARE(idsOf(store().remoteTasks()), before);
    QCOMPARE(store().taskCursor(), std::nullopt);
    QCOMPARE(store().lastRefreshedAt(), refreshedAt);
    QCOMPARE(store().errorMessage().value_or(QString()), message);
    QVERIFY(!store().isLoadingTasks());
    QCOMPARE(store().source(), SessionSource::Account);
}

void TestRefreshPipeline::staleResultsAreDropped_data()
{
    QTest::addColumn<QString>("heldPath");
    QTest::addColumn<QString>("accountName");
    // The name Lin's account shows when Zhou signs in: the viewer answer of the run is applied
    // while its token is current.
    QTest::newRow("viewer") << "/app/me"
                            << "林晓";
    QTest::newRow("task sync") << "/app/tasks"
                               << "林晓（新）";
    QTest::newRow("projects") << "/app/projects"
                              << "林晓（新）";
}

// Another account signs in while the run waits: nothing of the run is applied, and the new
// account's own load goes on after it.
void TestRefreshPipeline::staleResultsAreDropped()
{
    QFETCH(QString, heldPath);
    QFETCH(QString, accountName);
    ServiceState &state = service().state();
    service().addFault(held(heldPath));
    QVERIFY(signInWithToken(store(), service(), linToken, false));
    // The service answers the sign-in's load with Lin renamed.
    QJsonObject lin = state.member(SampleOrganisation::superAdminId);
    lin.insert("name", "林晓（新）");
    state.putMember(lin);
    QTRY_COMPARE(requestsTo(heldPath).size(), 1);
    QCOMPARE(store().account()->name, accountName);

    // Zhou's load waits behind Lin's run, and is held at its viewer in turn.
    service().addFault(held("/app/me"));
    const quint64 generation = store().authenticationGeneration();
    QSignalSpy finished(&store(), &SessionStore::refreshFinished);
    QVERIFY(signInWithToken(store(), service(), zhouToken, false));
    QCOMPARE(store().authenticationGeneration(), generation + 1);
    const QString zhouName = store().account()->name;
    QVERIFY(zhouName != accountName);
    QVERIFY(service().releaseHeld());
    QTRY_COMPARE(finished.size(), 1);
    QTRY_COMPARE(requestsTo("/app/me").size(), 2);

    QCOMPARE(store().account()->name, zhouName);
    QVERIFY(store().remoteTasks().isEmpty());
    QVERIFY(store().remoteProjects().isEmpty());
    QCOMPARE(store().lastRefreshedAt(), std::nullopt);
    QCOMPARE(store().taskCursor(), std::nullopt);
    QCOMPARE(store().errorMessage(), std::nullopt);
    QVERIFY(!store().isLoadingTasks());
    QCOMPARE(store().sessionToken(), std::optional<QString>(zhouToken));

    QVERIFY(service().releaseHeld());
    QVERIFY(waitForRefreshEnd(store()));
    QCOMPARE(store().lastRefreshedAt(), std::optional<QDateTime>(clock().now()));
    QCOMPARE(store().account()->name, zhouName);
}

void TestRefreshPipeline::unauthorizedSignsOutOnlyWhileCurrent_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("tokenChanges");
    QTest::addColumn<bool>("signedOut");
    QTest::addColumn<QString>("message");

    QTest::newRow("loud run") << false << false << true << QStringLiteral("请先登录");
    QTest::newRow("silent run") << true << false << true << QString();
    QTest::newRow("token changed meanwhile") << false << true << false << QString();
}

void TestRefreshPipeline::unauthorizedSignsOutOnlyWhileCurrent()
{
    QFETCH(bool, silent);
    QFETCH(bool, tokenChanges);
    QFETCH(bool, signedOut);
    QFETCH(QString, message);

    QVERIFY(signIn());
    service().state().removeSession(linToken);
    service().addFault(held("/app/tasks"));
    auto running = refresh(silent, false);
    QTRY_COMPARE(requestsTo("/app/tasks").size(), 1);
    // Zhou signs in over the session; Zhou's load runs after the refused run.
    if (tokenChanges)
        QVERIFY(signInWithToken(store(), service(), zhouToken, false));
    QVERIFY(service().releaseHeld());
    QVERIFY(awaitOutcome(std::move(running)).succeeded);

    QCOMPARE(store().source() == SessionSource::Guest, signedOut);
    QCOMPARE(store().sessionToken().has_value(), !signedOut);
    QCOMPARE(store().errorMessage().value_or(QString()), message);
    QVERIFY(!store().isLoadingTasks());
    if (signedOut) {
        QCOMPARE(savedEntry(), std::nullopt);
        QTRY_COMPARE(requestsTo("/app/auth/logout").size(), 1);
    } else {
        QCOMPARE(store().sessionToken(), std::optional<QString>(zhouToken));
        QCOMPARE(store().lastRefreshedAt(), std::optional<QDateTime>(clock().now()));
    }
}

void TestRefreshPipeline::requestsWhileRunningAreCoalesced()
{
    QVERIFY(signIn());
    service().addFault(held("/app/me"));
    QList<bool> loadingMarks;
    connect(&store(), &SessionStore::changed, this,
            [&] { loadingMarks << store().isLoadingTasks(); });

    auto first = refresh(true, false);
    QVERIFY(store().isRefreshing());
    auto second = refresh(true, false);
    auto third = refresh(false, false);
    auto fourth = refresh(true, true);
    QTRY_COMPARE(requestsTo("/app/me").size(), 1);
    QVERIFY(service().releaseHeld());
    QVERIFY(awaitOutcome(std::move(second)).succeeded);
    QVERIFY(awaitOutcome(std::move(third)).succeeded);
    QVERIFY(awaitOutcome(std::move(fourth)).succeeded);
    QVERIFY(awaitOutcome(std::move(first)).succeeded);
    QVERIFY(!store().isRefreshing());

    // One run, then one queued run that is loud (the loading mark shows) and related.
    QCOMPARE(requestsTo("/app/me").size(), 2);
    QVERIFY(loadingMarks.contains(true));
    QVERIFY(!store().isLoadingTasks());
    QTRY_VERIFY(std::any_of(service().requests().cbegin(), service().requests().cend(),
                            [](const RecordedRequest &request) {
                                return request.path == "/app/projects"
                                    && QUrlQuery(request.query).queryItemValue("related") == "1";
                            }));
}

void TestRefreshPipeline::writeDuringSyncQueuesSilentRerun()
{
    QVERIFY(signIn());
    service().addFault(held("/app/tasks"));
    auto running = refresh(false, false);
    QTRY_COMPARE(requestsTo("/app/tasks").size(), 1);
    // A write's reply changes the list meanwhile.
    const QDateTime due = shanghaiTime(2026, 3, 21, 18);
    QVERIFY(awaitOutcome(store().tasks().updateTaskDueDate("t-05", due)).succeeded);
    QSignalSpy changed(&store(), &SessionStore::changed);
    QList<bool> loadingMarks;
    connect(&store(), &SessionStore::changed, this,
            [&] { loadingMarks << store().isLoadingTasks(); });
    QVERIFY(service().releaseHeld());
    QVERIFY(awaitOutcome(std::move(running)).succeeded);

    QCOMPARE(requestsTo("/app/me").size(), 2);
    QCOMPARE(requestsTo("/app/tasks").size(), 2);
    // The re-run, silent, read the list again with the written task.
    QCOMPARE(idsOf(store().remoteTasks()), idsOf(service().state().tasks()));
    QCOMPARE(store().taskReads().remoteById().value("t-05").dueDate(),
             std::optional<QDateTime>(due));
    QCOMPARE(store().lastRefreshedAt(), std::optional<QDateTime>(clock().now()));
    QVERIFY(!changed.isEmpty());
    // The first run's loading mark ends; the re-run shows none.
    QCOMPARE(loadingMarks.count(true), 0);
}

void TestRefreshPipeline::runningWriteHoldsBackTheRun()
{
    QVERIFY(signIn());
    const QString written = QStringLiteral("/app/tasks/t-05");
    const auto refreshRequests = [this] {
        return requestsTo("/app/me").size() + requestsTo("/app/tasks").size()
            + requestsTo("/app/projects").size();
    };
    service().addFault(held(written));
    Running<void> write
        = startRunning(store().tasks().updateTaskDueDate("t-05", shanghaiTime(2026, 3, 21, 18)));
    QTRY_COMPARE(requestsTo(written).size(), 1);
    QCOMPARE(store().writeBusyCount(), 1);
    QVERIFY(awaitOutcome(refresh(false, true)).succeeded);
    QCOMPARE(refreshRequests(), 0);
    QVERIFY(!store().isRefreshing());
    QVERIFY(service().releaseHeld());
    QVERIFY(waitUntilFinished(write));
    QVERIFY(write.outcome->succeeded);

    // A write that begins while the sync runs drops the run's results.
    QVERIFY(service().state().updateTask("t-06", {{"title", "同步时改的标题"}}));
    const std::optional<QDateTime> refreshedAt = store().lastRefreshedAt();
    clock().advance(60000);
    service().clearRequests();
    service().addFault(held("/app/tasks"));
    auto running = refresh(false, false);
    QTRY_COMPARE(requestsTo("/app/tasks").size(), 1);
    service().addFault(held(written));
    Running<void> second
        = startRunning(store().tasks().updateTaskDueDate("t-05", shanghaiTime(2026, 3, 22, 18)));
    QTRY_COMPARE(requestsTo(written).size(), 1);
    QVERIFY(service().releaseHeld());
    QVERIFY(awaitOutcome(std::move(running)).succeeded);
    QVERIFY(store().taskReads().remoteById().value("t-06").note()
            != QStringLiteral("同步时改的标题"));
    QCOMPARE(store().lastRefreshedAt(), refreshedAt);
    QVERIFY(!store().isLoadingTasks());
    // Its queued re-run found the write still running and asked for nothing.
    QCOMPARE(requestsTo("/app/me").size(), 1);
    QVERIFY(service().releaseHeld());
    QVERIFY(waitUntilFinished(second));
    QVERIFY(second.outcome->succeeded);
}

void TestRefreshPipeline::oneChangeSignalPerRefresh()
{
    QVERIFY(signIn());
    QSignalSpy changed(&store(), &SessionStore::changed);
    // A run that finds nothing new changes nothing and says nothing.
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(changed.size(), 0);

    QVERIFY(service().state().updateTask("t-05", {{"title", "改"}}));
    changed.clear();
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(changed.size(), 1);
}

// An incremental run that brings no task keeps what is built, and emits no change, only while
// nothing it reads has changed: the projects answer, the local lists, the task list and the day.
void TestRefreshPipeline::runWithNothingNew_data()
{
    QTest::addColumn<QString>("change");
    // A rebuild keeps the projects list when the projects come out the same, as it keeps the
    // folded rows: over the projects answer of the last run they do, receipts and all.
    QTest::addColumn<bool>("newProjects");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<bool>("newRows");
    // Whether the store's task list is the very one it held: nothing was built again.
    QTest::addColumn<bool>("tasksKept");
    QTest::newRow("nothing") << "" << false << false << false << true;
    QTest::newRow("an archived task added on the service")
        << "archive" << false << true << false << true;
    QTest::newRow("a project renamed on the service") << "project" << true << true << true << false;
    QTest::newRow("a task removed on the service") << "removed" << true << true << true << false;
    // The project lists go back to those the run builds over the same answer.
    QTest::newRow("the project figures read after a related run")
        << "local projects" << true << true << false << true;
    QTest::newRow("a task read again") << "local tasks" << false << true << false << false;
    QTest::newRow("midnight") << "midnight" << false << true << true << false;
}

void TestRefreshPipeline::runWithNothingNew()
{
    QFETCH(QString, change);
    QFETCH(bool, newProjects);
    QFETCH(bool, announced);
    QFETCH(bool, newRows);
    QFETCH(bool, tasksKept);
    QVERIFY(signIn());
    QVERIFY(awaitOutcome(refresh()).succeeded);
    // A store that, after the change, builds every list anew over the same tasks.
    // Its task read again, its next run cannot keep what it built.
    const std::unique_ptr<SessionStore> rebuilding = loadedStore();
    QVERIFY(rebuilding);
    QCOMPARE(awaitOutcome(rebuilding->tasks().reloadTask("t-05")).value, std::optional<bool>(true));
    QCOMPARE(awaitOutcome(rebuilding->tasks().reloadTask("t-05")).value, std::optional<bool>(true));
    ServiceState &state = service().state();
    const QList<AccountProject> projectsBefore = store().remoteProjects();
    const QList<AccountProject> homeBefore = store().taskReads().homeProjects();
    const AccountProject renamed = projectsBefore.first();
    if (change == "project") {
        QJsonObject project = state.project(renamed.id);
        project.insert("name", "新名字");
        state.putProject(project);
    } else if (change == "archive") {
        QJsonObject archived = state.tasks().first();
        archived.insert("id", "t-archived-elsewhere");
        state.putArchivedTask(archived);
    } else if (change == "removed") {
        QVERIFY(state.removeTask("t-06"));
    } else if (change == "local projects") {
        // The run finds nothing new; the figures read after it replace the project lists.
        QSignalSpy changed(&store(), &SessionStore::changed);
        QVERIFY(awaitOutcome(refresh(true, true)).succeeded);
        QTRY_VERIFY(!changed.isEmpty());
        QVERIFY(store().remoteProjects().constData() != projectsBefore.constData());
        QVERIFY(store().taskReads().homeProjects().constData() != homeBefore.constData());
    } else if (change == "local tasks") {
        const quint64 revision = store().taskCacheRevision();
        QCOMPARE(awaitOutcome(store().tasks().reloadTask("t-05")).value, std::optional<bool>(true));
        QVERIFY(store().taskCacheRevision() != revision);
    } else if (change == "midnight") {
        clock().set(shanghaiTime(2026, 3, 19, 0, 0, 1));
    }
    const QList<TodayTask> foldedBefore = store().taskReads().foldedTasks();
    const QList<AccountProject> projectsKept = store().remoteProjects();
    const QList<TodayTask> tasksBefore = store().remoteTasks();
    clock().advance(1000);
    QSignalSpy changed(&store(), &SessionStore::changed);

    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(store().remoteTasks().constData() == tasksBefore.constData(), tasksKept);
    // A run that changes nothing tells nobody: the pages need not render again.
    QCOMPARE(changed.size(), announced ? 1 : 0);
    QCOMPARE(store().lastRefreshedAt(), std::optional<QDateTime>(clock().now()));
    QCOMPARE(store().taskReads().foldedTasks().constData() != foldedBefore.constData(), newRows);
    QCOMPARE(store().remoteProjects().constData() != projectsKept.constData(), newProjects);
    // Whatever was kept or rebuilt reads as the service has it.
    QCOMPARE(idsOf(store().remoteTasks()), idsOf(state.tasks()));
    QCOMPARE(store().remoteProjects().size(), projectsBefore.size());
    if (change == "project" || change == "local projects") {
        const auto project
            = std::find_if(store().remoteProjects().cbegin(), store().remoteProjects().cend(),
                           [&](const AccountProject &p) { return p.id == renamed.id; });
        QCOMPARE(project->name, change == "project" ? QStringLiteral("新名字") : renamed.name);
    }
    QCOMPARE(
        store().taskReads().archiveRemoteTasks()
            && idsOf(*store().taskReads().archiveRemoteTasks()).contains("t-archived-elsewhere"),
        change == "archive");
    // And the rows read as those of a store that builds them all.
    QVERIFY(awaitOutcome(rebuilding->requestRefresh(true, false)).succeeded);
    QCOMPARE(store().taskReads().foldedTasks(), rebuilding->taskReads().foldedTasks());
    QCOMPARE(store().taskReads().todayTasks().toList(),
             rebuilding->taskReads().todayTasks().toList());
    // The home lists the figures replaced are taken back with the lists the run puts back.
    if (change == "local projects")
        QVERIFY(store().taskReads().homeProjects().constData() == homeBefore.constData());
}

void TestRefreshPipeline::projectReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("loadedBefore");
    QTest::addColumn<bool>("unavailable");
    QTest::addColumn<bool>("listsEmpty");
    QTest::addColumn<bool>("customerTypes");

    QTest::newRow("unavailable") << "unavailable" << true << true << true << true;
    QTest::newRow("forbidden") << "403" << true << true << true << false;
    QTest::newRow("failure keeps loaded lists") << "500" << true << false << false << true;
    QTest::newRow("failure without lists") << "500" << false << true << true << false;
}

void TestRefreshPipeline::projectReplies()
{
    QFETCH(QString, reply);
    QFETCH(bool, loadedBefore);
    QFETCH(bool, unavailable);
    QFETCH(bool, listsEmpty);
    QFETCH(bool, customerTypes);

    if (loadedBefore) {
        QVERIFY(signIn());
        QVERIFY(!store().remoteProjects().isEmpty());
        QVERIFY(!store().taskProjectChoices().isEmpty());
    }
    if (reply == "unavailable")
        service().state().setProjectsUnavailable(true);
    else
        service().addFault({.path = "/app/projects", .status = reply.toInt()});
    clock().advance(1000);
    // A run of a loaded store, or the sign-in's first load.
    if (loadedBefore)
        QVERIFY(awaitOutcome(refresh()).succeeded);
    else
        QVERIFY(signIn());

    QCOMPARE(store().projectsUnavailable(), unavailable);
    QCOMPARE(store().remoteProjects().isEmpty(), listsEmpty);
    QCOMPARE(store().catalogProjects().isEmpty(), listsEmpty || !loadedBefore);
    QCOMPARE(store().taskProjectChoices().isEmpty(), listsEmpty);
    QCOMPARE(store().customerTypesAvailable(), customerTypes);
    if (unavailable)
        QCOMPARE(store().pendingCooperationCount(), std::nullopt);
    // The tasks apply whatever the projects did.
    QCOMPARE(idsOf(store().remoteTasks()), idsOf(service().state().tasks()));
    QCOMPARE(store().lastRefreshedAt(), std::optional<QDateTime>(clock().now()));
}

void TestRefreshPipeline::viewerFailureKeepsAccount()
{
    QVERIFY(signIn());
    const KelvraAccount before = *store().account();
    service().addFault({.path = "/app/me", .status = 500});
    QVERIFY(service().state().updateTask("t-05", {{"title", "改"}}));
    QVERIFY(awaitOutcome(refresh(false, false)).succeeded);
    QCOMPARE(*store().account(), before);
    QCOMPARE(idsOf(store().remoteTasks()), idsOf(service().state().tasks()));
    QCOMPARE(store().taskReads().remoteById().value("t-05").note(), QStringLiteral("改"));
    QCOMPARE(store().errorMessage(), std::nullopt);
}

// Runs whose answers repeat the last ones read nothing again; a notice that carries no time of
// its own is still dated when it is read, so only the clock's moving changes what is shown.
void TestRefreshPipeline::repeatedAnswersDateUndatedNoticesAgain()
{
    ServiceState &state = service().state();
    QList<QJsonObject> notices = state.screenNotices();
    notices.append({{"id", "n-undated"}, {"taskId", "t-10"}, {"content", "没有时间的提醒"}});
    state.setScreenNotices(notices);
    QVERIFY(signIn());
    QVERIFY(awaitOutcome(refresh()).succeeded);
    const auto timesShown = [this] {
        QList<QDateTime> times;
        for (const ScreenNotice &notice : store().screenNotices())
            times << notice.at;
        return times;
    };
    QList<QDateTime> expected;
    for (const QJsonObject &notice : std::as_const(notices))
        expected << (notice.contains("at")
                         ? QDateTime::fromMSecsSinceEpoch(notice.value("at").toInteger())
                         : clock().now());
    QCOMPARE(timesShown(), expected);
    const QList<TodayTask> folded = store().taskReads().foldedTasks();
    const QList<AccountProject> projects = store().remoteProjects();
    QSignalSpy changed(&store(), &SessionStore::changed);
    QSignalSpy finished(&store(), &SessionStore::refreshFinished);

    // The same bytes at the same time: nothing is rebuilt or announced but the run's end.
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(timesShown(), expected);
    QCOMPARE(store().taskReads().foldedTasks().constData(), folded.constData());

    // The same bytes a minute later: the undated notice takes the new time, the rest stays.
    clock().advance(60 * 1000);
    expected.last() = clock().now();
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(timesShown(), expected);
    QCOMPARE(store().screenNotices().last().content, QStringLiteral("没有时间的提醒"));
    QCOMPARE(store().taskReads().foldedTasks().constData(), folded.constData());
    QCOMPARE(store().remoteProjects().constData(), projects.constData());
    QCOMPARE(store().lastRefreshedAt(), std::optional<QDateTime>(clock().now()));
}

// The viewer answer is applied again, although its bytes repeat, when the account was changed
// here since: the service's account is the one kept.
void TestRefreshPipeline::repeatedViewerRestoresAnAccountChangedHere()
{
    QVERIFY(signIn());
    QVERIFY(awaitOutcome(refresh()).succeeded);
    const KelvraAccount served = *store().account();
    // An address typed at an e-mail sign-in is kept as the account's, here only.
    const QString typed = QStringLiteral("lin.typed@example.com");
    QVERIFY(served.email != typed);
    store().profile().updateAccountEmail(QStringLiteral(" Lin.Typed@Example.com "));
    QCOMPARE(store().account()->email, typed);
    QCOMPARE(savedEntry()->value("email"), typed);

    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(*store().account(), served);
    QCOMPARE(savedEntry()->value("email"), served.email);
}

void TestRefreshPipeline::syncedTasksAreLinkedToProjects()
{
    QVERIFY(signIn());
    ServiceState &state = service().state();
    QJsonObject byId = state.task("t-05");
    byId.insert("id", "t-by-id");
    byId.insert("project", "");
    byId.insert("projectIds", QJsonArray {"p-yuelu"});
    state.putTask(byId);
    QJsonObject subtask = state.task("t-05");
    subtask.insert("id", "t-sub");
    subtask.insert("project", "");
    subtask.insert("projectIds", QJsonArray());
    subtask.insert("parentIds", QJsonArray {"t-by-id"});
    state.putTask(subtask);

    QVERIFY(awaitOutcome(refresh()).succeeded);
    const QString name = state.project("p-yuelu").value("name").toString();
    QVERIFY(!name.isEmpty());
    QCOMPARE(store().taskReads().remoteById().value("t-by-id").project(), name);
    QCOMPARE(store().taskReads().remoteById().value("t-sub").project(), name);
    QCOMPARE(store().taskReads().remoteById().value("t-sub").projectIds(),
             QStringList({"p-yuelu"}));
}

// The catalogue and the choices repeat the items' projects as decorated; a project the items
// lack is decorated on its own. A super admin's reply has no catalogue of its own.
void TestRefreshPipeline::catalogueAndChoicesTakeTheItemsDecoration()
{
    const auto check = [this](bool catalogueIsItems) {
        // The first poll loads the people directory, which decoration reads, and refreshes.
        store().watches().startWatches();
        awaitOutcome(store().watches().checkCollaborationStamp());
        QTRY_VERIFY(!store().isRefreshing());
        QVERIFY(awaitOutcome(refresh()).succeeded);
        const QList<AccountProject> &items = store().remoteProjects();
        QVERIFY(!items.isEmpty());
        QHash<QString, AccountProject> itemsById;
        for (const AccountProject &project : items)
            itemsById.insert(project.id, project);
        const QSet<QString> employed = items.constFirst().employedStaffIds;
        QVERIFY(!employed.isEmpty());
        qsizetype ownCatalogueEntries = 0;
        for (const AccountProject &project : store().catalogProjects()) {
            if (itemsById.contains(project.id)) {
                QCOMPARE(project, itemsById.value(project.id));
            } else {
                ++ownCatalogueEntries;
                QCOMPARE(project.employedStaffIds, employed);
            }
        }
        if (catalogueIsItems)
            QCOMPARE(store().catalogProjects(), items);
        else
            QVERIFY(ownCatalogueEntries > 0);
        QVERIFY(!store().taskProjectChoices().isEmpty());
        for (const AccountProject &project : store().taskProjectChoices()) {
            QVERIFY(!QStringList({"已结束", "结束", "已终止"}).contains(project.cooperationStatus));
            if (itemsById.contains(project.id))
                QCOMPARE(project, itemsById.value(project.id));
            else
                QCOMPARE(project.employedStaffIds, employed);
        }
    };
    QVERIFY(signIn());
    check(true);
    if (QTest::currentTestFailed())
        return;

    m_fixture->signOut();
    QVERIFY(signIn(SampleOrganisation::tokenFor(SampleOrganisation::internId)));
    check(false);
}

// A run cancelled by a sign-out must not take over the queue of the next session's run.
void TestRefreshPipeline::signOutDuringRunLeavesOneRunAtATime()
{
    QVERIFY(signIn());
    service().addFault(held("/app/tasks"));
    Running<void> stale = startRunning(refresh(false, false));
    QTRY_COMPARE(requestsTo("/app/tasks").size(), 1);
    store().clearSession();
    service().clearRequests();

    // The next session's sign-in load waits at its viewer; two more requests join it.
    service().addFault(held("/app/me"));
    QVERIFY(signInWithToken(store(), service(), zhouToken, false));
    auto current = refresh(true, false);
    auto queued = refresh(true, false);
    QVERIFY(waitUntilFinished(stale));
    QVERIFY(service().roundTrip());
    // The cancelled run has ended: the sign-in's run is still the one in flight, alone.
    QVERIFY(store().isRefreshing() && requestsTo("/app/me").size() == 1);
    QVERIFY(service().releaseHeld()); // the cancelled run's sync
    QVERIFY(service().releaseHeld()); // the sign-in load's viewer
    QVERIFY(awaitOutcome(std::move(queued)).succeeded);
    QVERIFY(awaitOutcome(std::move(current)).succeeded);
    QTRY_VERIFY(!store().isRefreshing());
    QVERIFY(service().roundTrip());
    // Two runs of the new session.
    const QList<RecordedRequest> viewers = requestsTo("/app/me");
    QCOMPARE(viewers.size(), 2);
    QCOMPARE(store().sessionToken(), std::optional<QString>(zhouToken));
    QVERIFY(store().lastRefreshedAt());
}

void TestRefreshPipeline::fullRunOverTheSameTasksBuildsInPlace_data()
{
    QTest::addColumn<QStringList>("recordIds");
    QTest::addColumn<std::optional<QStringList>>("alive");
    QTest::addColumn<bool>("inPlace");

    const QStringList held {"a", "b", "c"};
    QTest::newRow("same ids in the same order") << held << std::optional<QStringList>() << true;
    QTest::newRow("all alive") << held << std::optional<QStringList>({"c", "a", "b"}) << true;
    QTest::newRow("one not alive") << held << std::optional<QStringList>({"a", "c"}) << false;
    QTest::newRow("another order")
        << QStringList {"b", "a", "c"} << std::optional<QStringList>() << false;
    QTest::newRow("an id twice") << QStringList {"a", "b", "a"} << std::optional<QStringList>()
                                 << false;
    QTest::newRow("one more") << QStringList {"a", "b", "c", "d"} << std::optional<QStringList>()
                              << false;
}

// A full run over the tasks the store holds builds each over its own previous copy (beside the
// GUI thread when it changes more than a few), with the same outcome as the general merge: a
// store holding the same tasks in another order, which merges, ends with the same tasks.
void TestRefreshPipeline::fullRunOverTheSameTasksBuildsInPlace()
{
    QFETCH(QStringList, recordIds);
    QFETCH(std::optional<QStringList>, alive);
    QFETCH(bool, inPlace);

    const auto heldTask = [](const QString &id) {
        TodayTask task;
        task.id() = id;
        task.phase() = QStringLiteral("剪辑");
        task.note() = QStringLiteral("旧标题 ") + id;
        task.setScriptUrl(QStringLiteral("https://example.com/") + id);
        return task;
    };
    const auto serving = [&](const QStringList &ids) {
        QList<TodayTask> tasks;
        for (const QString &id : ids)
            tasks << heldTask(id);
        replaceServiceTasks(service().state(), tasks);
    };
    serving({"b", "a", "c"});
    const std::unique_ptr<SessionStore> merging = loadedStore();
    QVERIFY(merging);
    serving({"a", "b", "c"});
    QVERIFY(signIn());
    QCOMPARE(idsOf(store().remoteTasks()), QStringList({"a", "b", "c"}));
    QCOMPARE(idsOf(merging->remoteTasks()), QStringList({"b", "a", "c"}));

    // The title comes with the record; the script address only from the held copy.
    QList<QJsonObject> records;
    for (const QString &id : std::as_const(recordIds))
        records << QJsonObject {{"id", id}, {"title", QStringLiteral("新标题 ") + id}};
    const QByteArray answer = pageBody(records, service().state().taskCursor() + 1, false,
                                       std::nullopt, alive.value_or(recordIds));
    for (SessionStore *run : {&store(), merging.get()}) {
        answerWith(service(), "/app/tasks", 200, answer);
        QVERIFY(awaitOutcome(run->requestFullRefresh()).succeeded);
    }
    QCOMPARE(store().remoteTasks(), merging->remoteTasks());
    if (!inPlace)
        return;
    const TodayTask b = store().taskReads().remoteById().value("b");
    QCOMPARE(b.scriptUrl(), std::optional<QString>("https://example.com/b"));
    QCOMPARE(b.note(), QStringLiteral("新标题 b"));
}

void TestRefreshPipeline::fullRunRepeatingTheRecords_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("announced");
    // Whether the run keeps the store's task list as it is, and whether the tasks it did not
    // change keep their very values (not copies rebuilt the same).
    QTest::addColumn<bool>("tasksKept");
    QTest::addColumn<bool>("othersKept");
    QTest::newRow("nothing") << "" << false << true << true;
    QTest::newRow("a title edited on the service") << "title" << true << false << true;
    // The completed topic's pack and its other topics read it.
    QTest::newRow("a task completed on the service") << "completed" << true << false << false;
    QTest::newRow("a task read again") << "local tasks" << true << false << true;
    QTest::newRow("midnight") << "midnight" << true << false << false;
    // The figures replace the project lists, which the run puts back as it would build them.
    QTest::newRow("the project figures read after a related run")
        << "local projects" << true << true << true;
    QTest::newRow("the figures read, then a title edited on the service")
        << "local projects, title" << true << false << true;
    // As a session refreshed again and again runs: each refresh changes a few tasks and has
    // the figures read after it.
    QTest::newRow("the figures read and a title edited, twice")
        << "local projects twice, title" << true << false << true;
}

// A full run whose records are those the store's tasks were built from keeps everything and
// announces nothing; otherwise it rebuilds, and the store reads as one that loaded from scratch.
void TestRefreshPipeline::fullRunRepeatingTheRecords()
{
    QFETCH(QString, change);
    QFETCH(bool, announced);
    QFETCH(bool, tasksKept);
    QFETCH(bool, othersKept);
    // Full runs are the sign-in's load made again over the session. The run's own changes are
    // those it makes while its loading mark shows, beyond the mark itself.
    qsizetype announcedByRun = 0;
    const auto fullRun = [&] {
        qsizetype whileLoading = 0;
        const QMetaObject::Connection counting
            = connect(&store(), &SessionStore::changed, this, [&] {
                  if (store().isLoadingTasks())
                      ++whileLoading;
              });
        const bool loaded = loudFullRun();
        disconnect(counting);
        announcedByRun = std::max<qsizetype>(whileLoading - 1, 0);
        return loaded;
    };
    // A first load builds over nothing; the full runs after it build over what the last left.
    QVERIFY(signIn());
    QVERIFY(fullRun() && fullRun());
    ServiceState &state = service().state();
    const QList<AccountProject> homeBefore = store().taskReads().homeProjects();
    const auto readFigures = [&] {
        const QList<AccountProject> projectsBefore = store().remoteProjects();
        QVERIFY(awaitOutcome(refresh(true, true)).succeeded);
        QTRY_VERIFY(store().remoteProjects().constData() != projectsBefore.constData());
    };
    if (change.startsWith("local projects"))
        readFigures();
    if (change.startsWith("local projects twice")) {
        QVERIFY(state.updateTask("t-05", {{"title", "先改的标题"}}));
        QVERIFY(fullRun());
        readFigures();
    }
    if (change.endsWith("title")) {
        QVERIFY(state.updateTask("t-05", {{"title", "改过的标题"}}));
    } else if (change == "completed") {
        QVERIFY(state.updateTask("t-03", {{"completed", true}}));
    } else if (change == "local tasks") {
        QCOMPARE(awaitOutcome(store().tasks().reloadTask("t-05")).value, std::optional<bool>(true));
    } else if (change == "midnight") {
        clock().set(shanghaiTime(2026, 3, 19, 0, 0, 1));
    }
    const QList<TodayTask> tasksBefore = store().remoteTasks();
    // The folded rows a few changed tasks change in place, without a copy: no share of them is
    // held here, and none is left to a worker.
    const TodayTask *const foldedData = store().taskReads().foldedTasks().constData();
    const std::optional<QList<TodayTask>> foldedBefore
        = announced ? std::nullopt : std::optional(store().taskReads().foldedTasks());
    clock().advance(1000);

    QVERIFY(fullRun());
    QCOMPARE(announcedByRun, announced ? 1 : 0);
    if (change.startsWith("local projects") && change.endsWith("title"))
        QCOMPARE(store().taskReads().foldedTasks().constData(), foldedData);
    QCOMPARE(store().lastRefreshedAt(), std::optional<QDateTime>(clock().now()));
    QCOMPARE(store().remoteTasks().constData() == tasksBefore.constData(), tasksKept);
    if (foldedBefore)
        QCOMPARE(store().taskReads().foldedTasks().constData(), foldedBefore->constData());
    if (othersKept) {
        for (const TodayTask &task : tasksBefore) {
            if (task.id() != "t-05")
                QVERIFY2(store().taskReads().remoteTaskById(task.id())->sharesValuesWith(task),
                         qPrintable(task.id()));
        }
    }

    // The home lists made before the figures landed come back with the project lists the run
    // puts back; a few changed tasks then change them where they stand.
    if (change.startsWith("local projects"))
        QVERIFY(store().taskReads().homeProjects().constData() == homeBefore.constData());

    // Kept or rebuilt, the lists read as those of a store that built everything.
    const std::unique_ptr<SessionStore> loaded = loadedStore();
    QVERIFY(loaded);
    QVERIFY(awaitOutcome(loaded->requestFullRefresh()).succeeded);
    compareDerivedLists(store(), *loaded);
}

// A run that changes a few tasks fills them from the directory's people, as a full run does;
// the projects' figures that land after it apply the same people again and go through no task.
void TestRefreshPipeline::fewChangedTasksStayFilled()
{
    QVERIFY(signIn());
    // The first poll loads the people directory and refreshes.
    store().watches().startWatches();
    awaitOutcome(store().watches().checkCollaborationStamp());
    QTRY_VERIFY(!store().isRefreshing());
    QVERIFY(!store().directoryProfiles().isEmpty());
    const auto fullRefresh = [this] {
        const QList<AccountProject> projects = store().remoteProjects();
        QVERIFY(awaitOutcome(store().requestFullRefresh()).succeeded);
        QTRY_VERIFY(store().remoteProjects().constData() != projects.constData());
    };
    fullRefresh();
    fullRefresh();
    QVERIFY(service().state().updateTask("t-05", {{"title", "改过的标题"}}));
    const TodayTask other = *store().taskReads().remoteTaskById("t-03");
    clock().advance(1000);

    const QList<AccountProject> projects = store().remoteProjects();
    QVERIFY(awaitOutcome(store().requestFullRefresh()).succeeded);
    // The run changed the one task alone.
    QVERIFY(store().taskReads().remoteTaskById("t-03")->sharesValuesWith(other));
    QVERIFY(store().taskReads().remoteTaskById("t-05")->note().contains("改过的标题"));
    const QList<TodayTask> tasks = store().remoteTasks();
    QTRY_VERIFY(store().remoteProjects().constData() != projects.constData());
    // Going through the list would have copied the share held here.
    QCOMPARE(store().remoteTasks().constData(), tasks.constData());
}

QTEST_GUILESS_MAIN(TestRefreshPipeline)
#include "tst_RefreshPipeline.moc"
