#include "DerivedTaskLists.h"
#include "KelvraTaskRecord.h"
#include "ProjectsReply.h"
#include "SessionStoreTestAccess.h"
#include "SessionWatches.h"
#include "StoreTestSupport.h"
#include "SyncMerge.h"
#include "TaskIdIndex.h"
#include "TaskReads.h"

#include "KelvraTaskRecord.h"
#include "KelvraViewer.h"
#include "KnownSyncPage.h"
#include "SessionRefresh.h"
#include "StoreFailure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

using namespace StoreTest;

namespace {

// The token and the viewer in place, the list not read yet.
bool signInUnloaded(SessionStore &store, const LocalService &service, const QString &memberId)
{
    const QString token = SampleOrganisation::tokenFor(memberId);
    const auto viewer = KelvraViewer::fromJson(service.state().viewer(memberId));
    if (!viewer)
        return false;
    SessionStoreTestAccess(store).setSessionToken(token);
    SessionStoreTestAccess(store).setSource(SessionSource::Account);
    SessionStoreTestAccess(store).applyViewer(*viewer);
    return true;
}

QByteArray pageBody(const QList<QJsonObject> &items, qint64 cursor, bool hasMore,
                    const std::optional<QString> &pageToken)
{
    QJsonArray records;
    QJsonArray alive;
    for (const QJsonObject &item : items) {
        records.append(item);
        alive.append(item.value("id"));
    }
    QJsonObject page {
        {"items", records}, {"aliveIds", alive}, {"cursor", cursor}, {"hasMore", hasMore}};
    if (pageToken)
        page.insert("pageToken", *pageToken);
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

} // namespace

// The refresh pipeline against the local service over real HTTP.
class TestRefreshPipeline : public QObject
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

private:
    void makeStore();
    QCoro::Task<void> refresh(bool silent = true, bool related = false)
    {
        return m_store->requestRefresh(silent, related);
    }

    std::unique_ptr<LocalService> m_service;
    std::unique_ptr<FixedClock> m_clock;
    MemoryVault m_vault;
    std::unique_ptr<SessionStore> m_store;
};

void TestRefreshPipeline::initTestCase()
{
    isolateSettings(QStringLiteral("refresh-pipeline"));
}

void TestRefreshPipeline::init()
{
    QSettings().remove(StoredSession::settingsKey());
    const QDateTime now = shanghaiTime(2026, 3, 18, 10, 30);
    m_service = std::make_unique<LocalService>();
    m_service->state().clock().set(now);
    m_service->state().reset();
    m_service->state().setTaskPageSize(100); // one page unless a test asks for more
    QVERIFY(m_service->listenOnLoopback());
    m_clock = std::make_unique<FixedClock>(now);
    m_vault = MemoryVault();
    makeStore();
    QVERIFY(signInUnloaded(*m_store, *m_service, SampleOrganisation::superAdminId));
    m_service->clearRequests();
}

void TestRefreshPipeline::cleanup()
{
    m_store.reset();
    m_service.reset();
}

void TestRefreshPipeline::makeStore()
{
    SessionStoreEnvironment environment;
    environment.baseURL = m_service->baseURL();
    environment.clock = m_clock.get();
    environment.tokenVault = &m_vault;
    environment.hasActiveWindow = [] { return true; };
    m_store = std::make_unique<SessionStore>(environment);
}

void TestRefreshPipeline::fullLoadFollowsPagesAndSaves()
{
    ServiceState &state = m_service->state();
    state.setTaskPageSize(5);
    const QStringList live = idsOf(state.tasks());
    QVERIFY(live.size() > 10);

    const auto outcome = awaitOutcome(refresh(false, false));
    QVERIFY(outcome.succeeded);

    QCOMPARE(idsOf(m_store->remoteTasks()), live);
    QCOMPARE(m_store->taskCursor(), std::optional<qint64>(state.taskCursor()));
    QCOMPARE(m_store->lastRefreshedAt(), std::optional<QDateTime>(m_clock->now()));
    QVERIFY(m_store->taskReads().archiveRemoteTasks());
    QCOMPARE(idsOf(*m_store->taskReads().archiveRemoteTasks()), idsOf(state.archivedTasks()));
    QCOMPARE(m_store->screenNotices().size(), state.screenNotices().size());
    QVERIFY(!m_store->remoteProjects().isEmpty());
    QVERIFY(!m_store->isLoadingTasks());
    QCOMPARE(m_store->errorMessage(), std::nullopt);

    const QList<RecordedRequest> pages = requestsTo(*m_service, "/app/tasks");
    QCOMPARE(pages.size(), (live.size() + 4) / 5);
    QCOMPARE(pages.first().query, QString());
    QVERIFY(QUrlQuery(pages.last().query).hasQueryItem("pageToken"));
    // The projects are read once, compact, while the sync runs.
    const QList<RecordedRequest> projects = requestsTo(*m_service, "/app/projects");
    QCOMPARE(projects.size(), 1);
    QVERIFY(!QUrlQuery(projects.first().query).hasQueryItem("related"));

    // The saved session carries the cursor; the token stays in the keychain only.
    const auto entry = savedEntry();
    QVERIFY(entry);
    QCOMPARE(entry->value("taskCursor"), QString::number(state.taskCursor()));
    QVERIFY(!entry->contains("token"));
    QCOMPARE(m_vault.token, std::optional<QString>(linToken));
}

void TestRefreshPipeline::incrementalSyncMergesInPlace()
{
    QVERIFY(awaitOutcome(refresh()).succeeded);
    ServiceState &state = m_service->state();
    const qint64 cursor = state.taskCursor();
    QStringList expected = idsOf(m_store->remoteTasks());

    QVERIFY(state.updateTask("t-05", {{"title", "悦鹿：宝宝睡眠小妙招（改）"}}));
    QVERIFY(state.removeTask("t-06"));
    QJsonObject fresh = state.task("t-07");
    fresh.insert("id", "t-new");
    state.putTask(fresh);
    m_service->clearRequests();

    QVERIFY(awaitOutcome(refresh()).succeeded);
    const QList<RecordedRequest> syncs = requestsTo(*m_service, "/app/tasks");
    QCOMPARE(syncs.size(), 1);
    QCOMPARE(QUrlQuery(syncs.first().query).queryItemValue("since"), QString::number(cursor));

    expected.removeOne("t-06");
    expected << "t-new";
    QCOMPARE(idsOf(m_store->remoteTasks()), expected);
    QCOMPARE(m_store->taskReads().remoteById().value("t-05").note,
             QStringLiteral("悦鹿：宝宝睡眠小妙招（改）"));
    QCOMPARE(m_store->taskCursor(), std::optional<qint64>(state.taskCursor()));
    // The same account saved again with the run's new cursor.
    QVERIFY(state.taskCursor() != cursor);
    QCOMPARE(savedEntry()->value("taskCursor"), QString::number(state.taskCursor()));

    // Without tasks the stored cursor is not sent: a full load.
    SessionStoreTestAccess(*m_store).setRemoteTasks({});
    m_service->clearRequests();
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(requestsTo(*m_service, "/app/tasks").first().query, QString());
    QCOMPARE(idsOf(m_store->remoteTasks()), idsOf(state.tasks()));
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

void TestRefreshPipeline::pageFailureAppliesNothing()
{
    QFETCH(int, secondPageStatus);
    QFETCH(bool, repeatToken);
    QFETCH(bool, silent);
    QFETCH(QString, message);

    ServiceState &state = m_service->state();
    QVERIFY(awaitOutcome(refresh()).succeeded);
    const QStringList before = idsOf(m_store->remoteTasks());
    const std::optional<QDateTime> refreshedAt = m_store->lastRefreshedAt();
    m_clock->advance(60000);
    SessionStoreTestAccess(*m_store).setTaskCursor(
        std::nullopt); // the next run is a full load over pages
    m_service->clearRequests();

    const QList<QJsonObject> tasks = state.tasks();
    const qint64 cursor = state.taskCursor() + 7;
    m_service->addFault({.path = "/app/tasks",
                         .kind = LocalFault::Kind::Body,
                         .body = pageBody(tasks.mid(0, 3), cursor, true, QStringLiteral("p.3.1"))});
    if (secondPageStatus == 200) {
        const std::optional<QString> token
            = repeatToken ? std::optional<QString>(QStringLiteral("p.3.1")) : std::nullopt;
        m_service->addFault({.path = "/app/tasks",
                             .kind = LocalFault::Kind::Body,
                             .body = pageBody(tasks.mid(3, 3), cursor, true, token)});
    } else {
        m_service->addFault({.path = "/app/tasks",
                             .status = secondPageStatus,
                             .message = QStringLiteral("服务暂时不可用")});
    }
    QVERIFY(awaitOutcome(refresh(silent, false)).succeeded);

    QCOMPARE(requestsTo(*m_service, "/app/tasks").size(), 2);
    QCOMPARE(idsOf(m_store->remoteTasks()), before);
    QCOMPARE(m_store->taskCursor(), std::nullopt);
    QCOMPARE(m_store->lastRefreshedAt(), refreshedAt);
    QCOMPARE(m_store->errorMessage().value_or(QString()), message);
    QVERIFY(!m_store->isLoadingTasks());
    QCOMPARE(m_store->source(), SessionSource::Account);
}

void TestRefreshPipeline::staleResultsAreDropped_data()
{
    QTest::addColumn<QString>("delayedPath");
    QTest::addColumn<QString>("accountName");
    // A viewer that arrived while its token was current stays applied.
    QTest::newRow("viewer") << "/app/me"
                            << "林晓";
    QTest::newRow("task sync") << "/app/tasks"
                               << "林晓（新）";
    QTest::newRow("projects") << "/app/projects"
                              << "林晓（新）";
}

// Another account's token arrives while the run waits: nothing of the run is applied.
void TestRefreshPipeline::staleResultsAreDropped()
{
    QFETCH(QString, delayedPath);
    QFETCH(QString, accountName);
    QJsonObject lin = m_service->state().member(SampleOrganisation::superAdminId);
    lin.insert("name", "林晓（新）");
    m_service->state().putMember(lin);
    m_service->addFault({.path = delayedPath, .kind = LocalFault::Kind::Delay, .delayMs = 300});

    auto running = refresh(false, false);
    QTRY_COMPARE(requestsTo(*m_service, delayedPath).size(), 1);
    const quint64 generation = m_store->authenticationGeneration();
    SessionStoreTestAccess(*m_store).setSessionToken(zhouToken);
    QCOMPARE(m_store->authenticationGeneration(), generation + 1);
    QVERIFY(awaitOutcome(std::move(running)).succeeded);

    QCOMPARE(m_store->account()->name, accountName);
    QVERIFY(m_store->remoteTasks().isEmpty());
    QVERIFY(m_store->remoteProjects().isEmpty());
    QCOMPARE(m_store->lastRefreshedAt(), std::nullopt);
    QCOMPARE(m_store->taskCursor(), std::nullopt);
    QCOMPARE(m_store->errorMessage(), std::nullopt);
    QVERIFY(!m_store->isLoadingTasks());
    QCOMPARE(m_store->sessionToken(), std::optional<QString>(zhouToken));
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

    m_service->state().removeSession(linToken);
    m_service->addFault({.path = "/app/tasks", .kind = LocalFault::Kind::Delay, .delayMs = 300});
    auto running = refresh(silent, false);
    QTRY_COMPARE(requestsTo(*m_service, "/app/tasks").size(), 1);
    if (tokenChanges)
        SessionStoreTestAccess(*m_store).setSessionToken(zhouToken);
    QVERIFY(awaitOutcome(std::move(running)).succeeded);

    QCOMPARE(m_store->source() == SessionSource::Guest, signedOut);
    QCOMPARE(m_store->sessionToken().has_value(), !signedOut);
    QCOMPARE(m_store->errorMessage().value_or(QString()), message);
    QVERIFY(!m_store->isLoadingTasks());
    if (signedOut) {
        QCOMPARE(savedEntry(), std::nullopt);
        QTRY_COMPARE(requestsTo(*m_service, "/app/auth/logout").size(), 1);
    }
}

void TestRefreshPipeline::requestsWhileRunningAreCoalesced()
{
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 300});
    QList<bool> loadingMarks;
    connect(m_store.get(), &SessionStore::changed, this,
            [&] { loadingMarks << m_store->isLoadingTasks(); });

    auto first = refresh(true, false);
    QVERIFY(m_store->isRefreshing());
    auto second = refresh(true, false);
    auto third = refresh(false, false);
    auto fourth = refresh(true, true);
    QVERIFY(awaitOutcome(std::move(second)).succeeded);
    QVERIFY(awaitOutcome(std::move(third)).succeeded);
    QVERIFY(awaitOutcome(std::move(fourth)).succeeded);
    QVERIFY(awaitOutcome(std::move(first)).succeeded);
    QVERIFY(!m_store->isRefreshing());

    // One run, then one queued run that is loud (the loading mark shows) and related.
    QCOMPARE(requestsTo(*m_service, "/app/me").size(), 2);
    QVERIFY(loadingMarks.contains(true));
    QVERIFY(!m_store->isLoadingTasks());
    QTRY_VERIFY(std::any_of(m_service->requests().cbegin(), m_service->requests().cend(),
                            [](const RecordedRequest &request) {
                                return request.path == "/app/projects"
                                    && QUrlQuery(request.query).queryItemValue("related") == "1";
                            }));
}

void TestRefreshPipeline::writeDuringSyncQueuesSilentRerun()
{
    m_service->addFault({.path = "/app/tasks", .kind = LocalFault::Kind::Delay, .delayMs = 300});
    auto running = refresh(false, false);
    QTRY_COMPARE(requestsTo(*m_service, "/app/tasks").size(), 1);
    // A write merged its record meanwhile.
    TodayTask written;
    written.id = QStringLiteral("t-written");
    SessionStoreTestAccess(*m_store).setRemoteTasks({written});
    QVERIFY(awaitOutcome(std::move(running)).succeeded);

    QCOMPARE(requestsTo(*m_service, "/app/me").size(), 2);
    QCOMPARE(requestsTo(*m_service, "/app/tasks").size(), 2);
    // The re-run saw a non-empty list without a cursor: a full load, which replaced it.
    QCOMPARE(idsOf(m_store->remoteTasks()), idsOf(m_service->state().tasks()));
    QVERIFY(m_store->lastRefreshedAt());
}

void TestRefreshPipeline::runningWriteHoldsBackTheRun()
{
    SessionStoreTestAccess(*m_store).beginWriteBusy();
    QVERIFY(awaitOutcome(refresh(false, true)).succeeded);
    QVERIFY(m_service->requests().isEmpty());
    QVERIFY(!m_store->isRefreshing());

    // A write that begins while the sync runs drops the run's results.
    SessionStoreTestAccess(*m_store).endWriteBusy();
    m_service->addFault({.path = "/app/tasks", .kind = LocalFault::Kind::Delay, .delayMs = 300});
    auto running = refresh(false, false);
    QTRY_COMPARE(requestsTo(*m_service, "/app/tasks").size(), 1);
    SessionStoreTestAccess(*m_store).beginWriteBusy();
    QVERIFY(awaitOutcome(std::move(running)).succeeded);
    QVERIFY(m_store->remoteTasks().isEmpty());
    QCOMPARE(m_store->lastRefreshedAt(), std::nullopt);
    QVERIFY(!m_store->isLoadingTasks());
    // Its queued re-run found the write still running and asked for nothing.
    QCOMPARE(requestsTo(*m_service, "/app/me").size(), 1);
    SessionStoreTestAccess(*m_store).endWriteBusy();
}

void TestRefreshPipeline::oneChangeSignalPerRefresh()
{
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QSignalSpy changed(m_store.get(), &SessionStore::changed);
    // A run that finds nothing new changes nothing and says nothing.
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(changed.size(), 0);

    QVERIFY(m_service->state().updateTask("t-05", {{"title", "改"}}));
    changed.clear();
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(changed.size(), 1);
}

// An incremental run that brings no task keeps what is built, and emits no change, only while
// nothing it reads has changed: the projects answer, the local lists, the task list and the day.
void TestRefreshPipeline::runWithNothingNew_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("rebuilt");
    QTest::addColumn<bool>("announced");
    // A rebuild takes the folded rows again when none of them comes out different.
    QTest::addColumn<bool>("newRows");
    QTest::newRow("nothing") << "" << false << false << false;
    QTest::newRow("an archived task added on the service") << "archive" << false << true << false;
    QTest::newRow("a project renamed on the service") << "project" << true << true << true;
    QTest::newRow("a task removed on the service") << "removed" << true << true << true;
    QTest::newRow("the local project list replaced") << "local projects" << true << true << false;
    QTest::newRow("the local task list replaced") << "local tasks" << true << true << false;
    QTest::newRow("midnight") << "midnight" << true << true << true;
}

void TestRefreshPipeline::runWithNothingNew()
{
    QFETCH(QString, change);
    QFETCH(bool, rebuilt);
    QFETCH(bool, announced);
    QFETCH(bool, newRows);
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QVERIFY(awaitOutcome(refresh()).succeeded);
    ServiceState &state = m_service->state();
    const QList<AccountProject> projectsBefore = m_store->remoteProjects();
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
        QList<AccountProject> edited = projectsBefore;
        edited.first().name = QStringLiteral("本地改名");
        SessionStoreTestAccess(*m_store).setRemoteProjects(edited);
    } else if (change == "local tasks") {
        QList<TodayTask> edited = m_store->remoteTasks();
        edited.first().note = QStringLiteral("本地改动");
        SessionStoreTestAccess(*m_store).setRemoteTasks(edited);
    } else if (change == "midnight") {
        m_clock->set(shanghaiTime(2026, 3, 19, 0, 0, 1));
    }
    const QList<TodayTask> foldedBefore = m_store->taskReads().foldedTasks();
    const QList<AccountProject> projectsKept = m_store->remoteProjects();
    m_clock->advance(1000);
    QSignalSpy changed(m_store.get(), &SessionStore::changed);

    QVERIFY(awaitOutcome(refresh()).succeeded);
    // A run that changes nothing tells nobody: the pages need not render again.
    QCOMPARE(changed.size(), announced ? 1 : 0);
    QCOMPARE(m_store->lastRefreshedAt(), std::optional<QDateTime>(m_clock->now()));
    QCOMPARE(m_store->taskReads().foldedTasks().constData() != foldedBefore.constData(), newRows);
    QCOMPARE(m_store->taskReads().foldedTasks(),
             SessionStoreTestAccess(*m_store).foldTasks(m_store->remoteTasks(), true));
    QCOMPARE(m_store->remoteProjects().constData() != projectsKept.constData(), rebuilt);
    // Whatever was kept or rebuilt reads as the service has it.
    QCOMPARE(idsOf(m_store->remoteTasks()), idsOf(state.tasks()));
    QCOMPARE(m_store->remoteProjects().size(), projectsBefore.size());
    if (change == "project" || change == "local projects") {
        const auto project
            = std::find_if(m_store->remoteProjects().cbegin(), m_store->remoteProjects().cend(),
                           [&](const AccountProject &p) { return p.id == renamed.id; });
        QCOMPARE(project->name, change == "project" ? QStringLiteral("新名字") : renamed.name);
    }
    if (change == "local tasks")
        QCOMPARE(m_store->remoteTasks().first().note, QStringLiteral("本地改动"));
    QCOMPARE(
        m_store->taskReads().archiveRemoteTasks()
            && idsOf(*m_store->taskReads().archiveRemoteTasks()).contains("t-archived-elsewhere"),
        change == "archive");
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
        QVERIFY(awaitOutcome(refresh()).succeeded);
        QVERIFY(!m_store->remoteProjects().isEmpty());
        QVERIFY(!m_store->taskProjectChoices().isEmpty());
    }
    if (reply == "unavailable")
        m_service->state().setProjectsUnavailable(true);
    else
        m_service->addFault({.path = "/app/projects", .status = reply.toInt()});
    SessionStoreTestAccess(*m_store).setTaskCursor(std::nullopt);
    QVERIFY(awaitOutcome(refresh()).succeeded);

    QCOMPARE(m_store->projectsUnavailable(), unavailable);
    QCOMPARE(m_store->remoteProjects().isEmpty(), listsEmpty);
    QCOMPARE(m_store->catalogProjects().isEmpty(), listsEmpty || !loadedBefore);
    QCOMPARE(m_store->taskProjectChoices().isEmpty(), listsEmpty);
    QCOMPARE(m_store->customerTypesAvailable(), customerTypes);
    if (unavailable)
        QCOMPARE(m_store->pendingCooperationCount(), std::nullopt);
    // The tasks apply whatever the projects did.
    QCOMPARE(idsOf(m_store->remoteTasks()), idsOf(m_service->state().tasks()));
    QVERIFY(m_store->lastRefreshedAt());
}

void TestRefreshPipeline::viewerFailureKeepsAccount()
{
    const KelvraAccount before = *m_store->account();
    m_service->addFault({.path = "/app/me", .status = 500});
    QVERIFY(awaitOutcome(refresh(false, false)).succeeded);
    QCOMPARE(*m_store->account(), before);
    QCOMPARE(idsOf(m_store->remoteTasks()), idsOf(m_service->state().tasks()));
    QCOMPARE(m_store->errorMessage(), std::nullopt);
}

// Runs whose answers repeat the last ones read nothing again; a notice that carries no time of
// its own is still dated when it is read, so only the clock's moving changes what is shown.
void TestRefreshPipeline::repeatedAnswersDateUndatedNoticesAgain()
{
    ServiceState &state = m_service->state();
    QList<QJsonObject> notices = state.screenNotices();
    notices.append({{"id", "n-undated"}, {"taskId", "t-10"}, {"content", "没有时间的提醒"}});
    state.setScreenNotices(notices);
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QVERIFY(awaitOutcome(refresh()).succeeded);
    const auto timesShown = [this] {
        QList<QDateTime> times;
        for (const ScreenNotice &notice : m_store->screenNotices())
            times << notice.at;
        return times;
    };
    QList<QDateTime> expected;
    for (const QJsonObject &notice : std::as_const(notices))
        expected << (notice.contains("at")
                         ? QDateTime::fromMSecsSinceEpoch(notice.value("at").toInteger())
                         : m_clock->now());
    QCOMPARE(timesShown(), expected);
    SessionRefresh &refreshing = SessionStoreTestAccess(*m_store).refresh();
    const std::shared_ptr<const KnownSyncPage> page = refreshing.knownSyncPage();
    QVERIFY(page);
    const QList<TodayTask> folded = m_store->taskReads().foldedTasks();
    const QList<AccountProject> projects = m_store->remoteProjects();
    QSignalSpy changed(m_store.get(), &SessionStore::changed);
    QSignalSpy finished(m_store.get(), &SessionStore::refreshFinished);

    // The same bytes at the same time: nothing is read, rebuilt or announced but the run's end.
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(finished.size(), 1);
    QVERIFY(refreshing.knownSyncPage() == page);
    QCOMPARE(timesShown(), expected);
    QCOMPARE(m_store->taskReads().foldedTasks().constData(), folded.constData());

    // The same bytes a minute later: the undated notice takes the new time, the rest stays.
    m_clock->advance(60 * 1000);
    expected.last() = m_clock->now();
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(changed.size(), 1);
    QVERIFY(refreshing.knownSyncPage() == page);
    QCOMPARE(timesShown(), expected);
    QCOMPARE(m_store->screenNotices().last().content, QStringLiteral("没有时间的提醒"));
    QCOMPARE(m_store->taskReads().foldedTasks().constData(), folded.constData());
    QCOMPARE(m_store->remoteProjects().constData(), projects.constData());
    QCOMPARE(m_store->lastRefreshedAt(), std::optional<QDateTime>(m_clock->now()));
}

// The viewer answer is applied again, although its bytes repeat, when the account was changed
// here since: the service's account is the one kept.
void TestRefreshPipeline::repeatedViewerRestoresAnAccountChangedHere()
{
    QVERIFY(awaitOutcome(refresh()).succeeded);
    QVERIFY(awaitOutcome(refresh()).succeeded);
    const KelvraAccount served = *m_store->account();
    const auto viewer = awaitOutcome(KelvraAPI(m_service->baseURL()).fetchViewer(linToken));
    QVERIFY(viewer.value);
    KelvraViewer edited = *viewer.value;
    edited.name = QStringLiteral("本地改名");
    SessionStoreTestAccess(*m_store).applyViewer(edited);
    SessionStoreTestAccess(*m_store).saveStoredSession();
    QCOMPARE(StoredSession::readEntry(QSettings())->value("name"), QStringLiteral("本地改名"));

    QVERIFY(awaitOutcome(refresh()).succeeded);
    QCOMPARE(*m_store->account(), served);
    QCOMPARE(StoredSession::readEntry(QSettings())->value("name"), served.name);
}

void TestRefreshPipeline::syncedTasksAreLinkedToProjects()
{
    ServiceState &state = m_service->state();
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
    QCOMPARE(m_store->taskReads().remoteById().value("t-by-id").project, name);
    QCOMPARE(m_store->taskReads().remoteById().value("t-sub").project, name);
    QCOMPARE(m_store->taskReads().remoteById().value("t-sub").projectIds, QStringList({"p-yuelu"}));
}

// The catalogue and the choices repeat the items' projects as decorated; a project the items
// lack is decorated on its own. A super admin's reply has no catalogue of its own.
void TestRefreshPipeline::catalogueAndChoicesTakeTheItemsDecoration()
{
    const auto check = [this](bool catalogueIsItems) {
        // The first poll loads the people directory, which decoration reads, and refreshes.
        m_store->watches().startWatches();
        awaitOutcome(m_store->watches().checkCollaborationStamp());
        QTRY_VERIFY(!m_store->isRefreshing());
        QVERIFY(awaitOutcome(refresh()).succeeded);
        const QList<AccountProject> &items = m_store->remoteProjects();
        QVERIFY(!items.isEmpty());
        QHash<QString, AccountProject> itemsById;
        for (const AccountProject &project : items)
            itemsById.insert(project.id, project);
        const QSet<QString> employed = items.constFirst().employedStaffIds;
        QVERIFY(!employed.isEmpty());
        qsizetype ownCatalogueEntries = 0;
        for (const AccountProject &project : m_store->catalogProjects()) {
            if (itemsById.contains(project.id)) {
                QCOMPARE(project, itemsById.value(project.id));
            } else {
                ++ownCatalogueEntries;
                QCOMPARE(project.employedStaffIds, employed);
            }
        }
        if (catalogueIsItems)
            QCOMPARE(m_store->catalogProjects(), items);
        else
            QVERIFY(ownCatalogueEntries > 0);
        QVERIFY(!m_store->taskProjectChoices().isEmpty());
        for (const AccountProject &project : m_store->taskProjectChoices()) {
            QVERIFY(!QStringList({"已结束", "结束", "已终止"}).contains(project.cooperationStatus));
            if (itemsById.contains(project.id))
                QCOMPARE(project, itemsById.value(project.id));
            else
                QCOMPARE(project.employedStaffIds, employed);
        }
    };
    check(true);

    m_store->clearSession();
    QVERIFY(signInUnloaded(*m_store, *m_service, SampleOrganisation::internId));
    check(false);
}

// A run cancelled by a sign-out must not take over the queue of the next session's run.
void TestRefreshPipeline::signOutDuringRunLeavesOneRunAtATime()
{
    m_service->addFault({.path = "/app/tasks", .kind = LocalFault::Kind::Delay, .delayMs = 200});
    auto stale = refresh(false, false);
    QTRY_COMPARE(requestsTo(*m_service, "/app/tasks").size(), 1);
    m_store->clearSession();
    QVERIFY(signInUnloaded(*m_store, *m_service, SampleOrganisation::managerId));
    m_service->clearRequests();

    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 300});
    auto current = refresh(true, false);
    auto queued = refresh(true, false);
    QVERIFY(awaitOutcome(std::move(stale)).succeeded);
    QVERIFY(awaitOutcome(std::move(queued)).succeeded);
    QVERIFY(awaitOutcome(std::move(current)).succeeded);
    QTRY_VERIFY(!m_store->isRefreshing());
    QVERIFY(m_service->roundTrip());
    // Two runs of the new session, one after the other.
    const QList<RecordedRequest> viewers = requestsTo(*m_service, "/app/me");
    QCOMPARE(viewers.size(), 2);
    QCOMPARE(m_store->sessionToken(), std::optional<QString>(zhouToken));
    QVERIFY(m_store->lastRefreshedAt());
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

// A full run over the tasks the store holds builds each over its own previous copy where it
// stands, with the same outcome as the general merge.
void TestRefreshPipeline::fullRunOverTheSameTasksBuildsInPlace()
{
    QFETCH(QStringList, recordIds);
    QFETCH(std::optional<QStringList>, alive);
    QFETCH(bool, inPlace);

    QList<TodayTask> held;
    for (const QString &id : {"a", "b", "c"}) {
        TodayTask task;
        task.id = id;
        task.recordId = id;
        task.phase = QStringLiteral("剪辑");
        task.note = QStringLiteral("旧标题 ") + id;
        task.scriptUrl = QStringLiteral("https://example.com/") + id;
        held << task;
    }
    QList<KelvraTaskRecord> records;
    for (const QString &id : std::as_const(recordIds)) {
        KelvraTaskRecord record;
        record.id = id;
        // The title comes with the record; the script address only from the held copy.
        record.title = QStringLiteral("新标题 ") + id;
        records << record;
    }
    const QList<TodayTask> merged
        = SyncMerge::mergeSyncedTasks(held, records, alive, false, *m_clock);
    QCOMPARE(SyncMerge::refreshesInOrder(held, records, alive), inPlace);
    if (!inPlace)
        return;
    QList<TodayTask> updated = held;
    SyncMerge::refreshInPlace(updated, records, *m_clock);
    QCOMPARE(updated, merged);
    QCOMPARE(updated.at(1).scriptUrl, std::optional<QString>("https://example.com/b"));
    QCOMPARE(updated.at(1).note, QStringLiteral("新标题 b"));
}

void TestRefreshPipeline::fullRunRepeatingTheRecords_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("announced");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("a title edited on the service") << "title" << true;
    QTest::newRow("a task completed on the service") << "completed" << true;
    QTest::newRow("the local task list replaced") << "local tasks" << true;
    QTest::newRow("midnight") << "midnight" << true;
}

// A full run whose records are those the store's tasks were built from keeps everything and
// tells nobody; otherwise it rebuilds, and the store reads as one that loaded from scratch.
void TestRefreshPipeline::fullRunRepeatingTheRecords()
{
    QFETCH(QString, change);
    QFETCH(bool, announced);
    const auto fullRun = [this](SessionStore &store) {
        SessionStoreTestAccess(store).setTaskCursor(std::nullopt);
        return awaitOutcome(store.requestRefresh(true, false)).succeeded;
    };
    // The same runs on a store that forgets what it applied before each, so that it builds all.
    std::unique_ptr<SessionStore> kept = std::move(m_store);
    makeStore();
    QVERIFY(signInUnloaded(*m_store, *m_service, SampleOrganisation::superAdminId));
    std::unique_ptr<SessionStore> rebuilt = std::move(m_store);
    m_store = std::move(kept);
    const auto rebuildingRun = [&] {
        SessionStoreTestAccess(*rebuilt).refresh().forgetApplied();
        return fullRun(*rebuilt);
    };
    // A first load builds over nothing; the second builds over what the first left.
    QVERIFY(fullRun(*m_store) && fullRun(*m_store));
    QVERIFY(rebuildingRun() && rebuildingRun());
    ServiceState &state = m_service->state();
    if (change == "title") {
        QVERIFY(state.updateTask("t-05", {{"title", "改过的标题"}}));
    } else if (change == "completed") {
        QVERIFY(state.updateTask("t-03", {{"completed", true}}));
    } else if (change == "local tasks") {
        QList<TodayTask> edited = m_store->remoteTasks();
        edited.first().note = QStringLiteral("本地改动");
        SessionStoreTestAccess(*m_store).setRemoteTasks(edited);
        SessionStoreTestAccess(*rebuilt).setRemoteTasks(edited);
    } else if (change == "midnight") {
        m_clock->set(shanghaiTime(2026, 3, 19, 0, 0, 1));
    }
    const QList<TodayTask> tasksBefore = m_store->remoteTasks();
    const QList<TodayTask> foldedBefore = m_store->taskReads().foldedTasks();
    m_clock->advance(1000);
    QSignalSpy changed(m_store.get(), &SessionStore::changed);

    QVERIFY(fullRun(*m_store));
    QCOMPARE(changed.size(), announced ? 1 : 0);
    QCOMPARE(m_store->lastRefreshedAt(), std::optional<QDateTime>(m_clock->now()));
    QCOMPARE(m_store->remoteTasks().constData() == tasksBefore.constData(), !announced);
    if (!announced)
        QCOMPARE(m_store->taskReads().foldedTasks().constData(), foldedBefore.constData());

    // Kept or rebuilt, the lists read as those of the store that built everything.
    QVERIFY(rebuildingRun());
    compareDerivedLists(*m_store, *rebuilt);
}

QTEST_GUILESS_MAIN(TestRefreshPipeline)
#include "tst_RefreshPipeline.moc"
