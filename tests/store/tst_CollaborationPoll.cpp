/*
 * Checks when a signed-in store asks the service whether anything changed, and what it then loads
 * again: the directory, the tasks, or nothing. A test changes the service's state or adds a fault,
 * moves the store's time on, usually through pollOnce, and compares request counts with the
 * store's state. Store time moves only when a test advances it, while network answers and worker
 * threads take real time, so settle has to run before results are read. startAt builds the
 * service, clock, scheduler and store; the store points at the other three and has to be destroyed
 * first.
 */
#include "OffThread.h"
#include "SessionWatches.h"
#include "DerivedTaskLists.h"
#include "StoreTestSupport.h"
#include "StoreTimings.h"
#include "TaskOperations.h"
#include "TaskReads.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

using namespace StoreTest;

namespace {

// The body of an /app/collab answer, for tests that need a cursor of their choosing: the stamp
// tells of directory changes, the cursor of task changes.
QByteArray collabBody(qint64 stamp, qint64 cursor)
{
    return QJsonDocument(QJsonObject {{"stamp", stamp}, {"taskCursor", cursor}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// The collaboration poll, the midnight watch and app activation, driven by a pinned clock and
// a manual scheduler; the requests go to the local service.
class TestCollaborationPoll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstPollLoadsDirectoryAndRefreshes();
    void unchangedStamp_data();
    void unchangedStamp();
    void changedStampReloadsDirectory_data();
    void changedStampReloadsDirectory();
    void directoryWithNothingNewKeepsTheTasks();
    void directoryChangeAgreesWithAFreshLoad_data();
    void directoryChangeAgreesWithAFreshLoad();
    void pollHeldBack_data();
    void pollHeldBack();
    void midnightWait_data();
    void midnightWait();
    void midnightWatchRollsTheDay_data();
    void midnightWatchRollsTheDay();
    void activation_data();
    void activation();
    void activationDuringRefreshDoesNothing();
    void watchesRestartAndStopWithSignOut();
    void reloadFromStartRetriesOnce();

private:
    // Replaces the service, clock, scheduler and store. init calls it for every test, and a test
    // that needs another time of day calls it again.
    void startAt(const QDateTime &now);
    // A store over the test's service, clock and scheduler, signed in as `memberId`.
    std::unique_ptr<SessionStore> signedInStore(const QString &memberId);
    // Fires the poll loop's next pass and waits until the poll and what it started are done.
    void pollOnce();
    // Waits until no refresh is running on m_store and no worker result is outstanding.
    void settle();
    // Requests to that path since the log was last cleared.
    int count(const QString &path) const { return requestsTo(*m_service, path).size(); }

    std::unique_ptr<LocalService> m_service;
    std::unique_ptr<FixedClock> m_clock;
    // Borrowed from m_schedulerOwner and set again whenever startAt makes a new scheduler.
    ManualScheduler *m_scheduler = nullptr;
    std::unique_ptr<ManualScheduler> m_schedulerOwner;
    MemoryVault m_vault;
    // Read through the environment's callback each time the store asks, so a test can change it
    // after the store is built.
    bool m_active = true;
    // Declared last and so destroyed first, while the service, clock, scheduler and vault it was
    // given still exist.
    std::unique_ptr<SessionStore> m_store;
};

void TestCollaborationPoll::initTestCase()
{
    isolateSettings(QStringLiteral("collaboration-poll"));
}

void TestCollaborationPoll::init()
{
    startAt(shanghaiTime(2026, 3, 18, 10, 30));
}

void TestCollaborationPoll::startAt(const QDateTime &now)
{
    // The old store goes before the objects it points at are replaced below.
    m_store.reset();
    // Cancelled sleeps end through the event loop, on the scheduler they slept on.
    QCoreApplication::processEvents();
    // A session saved by the previous store must not reach the new one.
    QSettings().remove(StoredSession::settingsKey());
    m_service = std::make_unique<LocalService>();
    // This is the service's clock and m_clock is the store's; both start at the same instant, so
    // both sides agree on the day.
    m_service->state().clock().set(now);
    m_service->state().reset();
    m_service->state().setTaskPageSize(100);
    QVERIFY(m_service->listenOnLoopback());
    m_clock = std::make_unique<FixedClock>(now);
    m_schedulerOwner = std::make_unique<ManualScheduler>();
    m_scheduler = m_schedulerOwner.get();
    m_active = true;
    m_store = signedInStore(SampleOrganisation::superAdminId);
    QVERIFY(m_store);
    // Drops the requests of the sign-in, so that the counts in the tests start at zero.
    m_service->clearRequests();
}

std::unique_ptr<SessionStore> TestCollaborationPoll::signedInStore(const QString &memberId)
{
    SessionStoreEnvironment environment;
    environment.baseURL = m_service->baseURL();
    environment.clock = m_clock.get();
    environment.scheduler = m_scheduler;
    environment.tokenVault = &m_vault;
    environment.hasActiveWindow = [this] { return m_active; };
    auto store = std::make_unique<SessionStore>(environment);
    // Gives null when the sign-in fails; callers check for it before using the store.
    if (!signIn(*store, memberId))
        return nullptr;
    return store;
}

void TestCollaborationPoll::cleanup()
{
    // The store is destroyed first and its cancelled sleeps are let run out before the service
    // goes.
    m_store.reset();
    QCoreApplication::processEvents();
    m_service.reset();
}

void TestCollaborationPoll::settle()
{
    // Network answers arrive through the event loop, and so do the answers read on the worker
    // threads (the people among them); the refresh and its re-runs end there.
    for (int pass = 0; pass < 2; ++pass) {
        // The steps follow an answer's path: the refresh, the network, the worker threads, then
        // the events they posted. A result delivered late in the first pass can start more work,
        // which the second pass waits for.
        QTRY_VERIFY(!m_store->isRefreshing());
        QVERIFY(m_service->roundTrip());
        QTRY_COMPARE(OffThread::pending(), 0);
        QCoreApplication::sendPostedEvents();
    }
    QTRY_VERIFY(!m_store->isRefreshing());
}

void TestCollaborationPoll::pollOnce()
{
    // Compared as a difference, so the log need not be empty when this is called.
    const int before = count("/app/collab");
    // The scheduler takes the clock along, so the sleep ends and the store sees that a whole
    // interval has passed.
    m_scheduler->advance(StoreTimings::pollIntervalMilliseconds, m_clock.get());
    // Expects exactly one poll. A test in which the poll should be held back cannot use pollOnce
    // and calls checkCollaborationStamp itself.
    QTRY_COMPARE(count("/app/collab"), before + 1);
    QVERIFY(m_service->roundTrip());
    settle();
}

void TestCollaborationPoll::firstPollLoadsDirectoryAndRefreshes()
{
    m_store->watches().startWatches();
    QVERIFY(m_store->collabArmed());
    // The loop sleeps before its first poll.
    m_scheduler->advance(StoreTimings::pollIntervalMilliseconds - 1, m_clock.get());
    // A poll sent too early would have arrived by the end of this round trip, which gives the zero
    // below its meaning.
    QVERIFY(m_service->roundTrip());
    QCOMPARE(count("/app/collab"), 0);

    // The last millisecond of the interval, which must set off the poll.
    m_scheduler->advance(1, m_clock.get());
    QTRY_COMPARE(count("/app/collab"), 1);
    QTRY_COMPARE(m_store->collabStamp(), std::optional<qint64>(m_service->state().collabStamp()));
    settle();

    QCOMPARE(count("/app/people"), 1);
    // The first load fills the directory without counting as a change. The generation grows from
    // the next changed stamp on.
    QCOMPARE(m_store->directoryGeneration(), 0);
    QVERIFY(!m_store->directoryPeople().isEmpty());
    QVERIFY(m_store->departedIds().contains(SampleOrganisation::leftMemberId));
    // The refresh was silent and not related.
    QVERIFY(count("/app/tasks") >= 1);
    QVERIFY(m_store->lastRefreshedAt());
    QCOMPARE(m_store->errorMessage(), std::nullopt);
    // The time of the poll is taken from the store's clock, which has not moved since the advance
    // above.
    QCOMPARE(m_store->lastCollabPollAt(), m_clock->now());
}

void TestCollaborationPoll::unchangedStamp_data()
{
    // The service's cursor against the store's, which a list answered without one leaves unset.
    QTest::addColumn<bool>("storedCursor");
    // Added to the store's cursor to get the one the service reports; a negative value puts the
    // service behind.
    QTest::addColumn<qint64>("serverAhead");
    QTest::addColumn<bool>("refreshes");

    QTest::newRow("service ahead") << true << qint64(20) << true;
    QTest::newRow("same cursor") << true << qint64(0) << false;
    QTest::newRow("service behind") << true << qint64(-10) << false;
    QTest::newRow("no stored cursor") << false << qint64(1) << true;
}

void TestCollaborationPoll::unchangedStamp()
{
    QFETCH(bool, storedCursor);
    QFETCH(qint64, serverAhead);
    QFETCH(bool, refreshes);

    // The list answered here carries no cursor, so the full refresh that reads it leaves the store
    // without one.
    if (!storedCursor) {
        const QJsonObject answer {
            {"items", QJsonArray()}, {"aliveIds", QJsonArray()}, {"hasMore", false}};
        m_service->addFault({.path = "/app/tasks",
                             .kind = LocalFault::Kind::Body,
                             .body = QJsonDocument(answer).toJson(QJsonDocument::Compact)});
        QVERIFY(awaitOutcome(m_store->requestFullRefresh()).succeeded);
        QCOMPARE(m_store->taskCursor(), std::nullopt);
    }
    m_store->watches().startWatches();
    pollOnce();
    // The first poll has stored the stamp. Answering the next one with the same stamp leaves the
    // cursor as the only possible reason to refresh.
    const qint64 stamp = *m_store->collabStamp();
    // Were the store's cursor 100, the first three rows would have the service report 120, 100 and
    // 90; only 120 calls for a refresh.
    const qint64 serverCursor = m_store->taskCursor().value_or(0) + serverAhead;
    m_service->addFault({.path = "/app/collab",
                         .kind = LocalFault::Kind::Body,
                         .body = collabBody(stamp, serverCursor)});
    m_service->clearRequests();
    // Created after the first poll, so it counts only what the second one signals.
    QSignalSpy changed(m_store.get(), &SessionStore::changed);

    pollOnce();
    // A refresh asks for /app/me, so requests to it show whether one ran.
    QCOMPARE(count("/app/me") > 0, refreshes);
    // An unchanged stamp leaves the directory alone, even when the cursor brings a refresh.
    QCOMPARE(count("/app/people"), 0);
    QCOMPARE(m_store->collabStamp(), std::optional<qint64>(stamp));
    QCOMPARE(m_store->directoryGeneration(), 0);
    // A poll that finds nothing new changes nothing.
    if (!refreshes)
        QCOMPARE(changed.size(), 0);
}

void TestCollaborationPoll::changedStampReloadsDirectory_data()
{
    QTest::addColumn<bool>("directoryFails");
    QTest::newRow("directory loads") << false;
    QTest::newRow("directory fails once") << true;
}

void TestCollaborationPoll::changedStampReloadsDirectory()
{
    QFETCH(bool, directoryFails);

    m_store->watches().startWatches();
    pollOnce();
    // Kept so that the failing row can show that the stamp did not move.
    const std::optional<qint64> firstStamp = m_store->collabStamp();
    QJsonObject chen = m_service->state().member(SampleOrganisation::directorId);
    chen.insert("name", "陈思雨（编导）");
    m_service->state().putMember(chen);
    // The poll compares stamps, so the new stamp is what makes it read the renamed member.
    m_service->state().bumpCollabStamp();
    if (directoryFails)
        m_service->addFault({.path = "/app/people", .status = 500});
    m_service->clearRequests();

    pollOnce();
    QCOMPARE(count("/app/people"), 1);
    QVERIFY(count("/app/me") > 0); // the refresh follows either way
    if (directoryFails) {
        // After a failed load the old stamp stays, so the next poll sees the difference again and
        // repeats the load. Taking the new stamp here would leave the old names in place until
        // some later change.
        QCOMPARE(m_store->collabStamp(), firstStamp);
        QCOMPARE(m_store->directoryGeneration(), 0);
        pollOnce();
        QCOMPARE(count("/app/people"), 2);
    }
    QCOMPARE(m_store->collabStamp(), std::optional<qint64>(m_service->state().collabStamp()));
    // One change counts once, whether the directory came with the first poll or with the second.
    QCOMPARE(m_store->directoryGeneration(), 1);
    const auto chenNow = std::find_if(
        m_store->directoryPeople().cbegin(), m_store->directoryPeople().cend(),
        [](const KelvraPerson &person) { return person.id == SampleOrganisation::directorId; });
    QVERIFY(chenNow != m_store->directoryPeople().cend());
    QCOMPARE(chenNow->name, QStringLiteral("陈思雨（编导）"));
}

// A changed stamp whose directory brings nothing new changes no task: the refresh that follows
// keeps what is built.
void TestCollaborationPoll::directoryWithNothingNewKeepsTheTasks()
{
    m_store->watches().startWatches();
    pollOnce();
    m_service->state().bumpCollabStamp();
    pollOnce();
    QCOMPARE(m_store->directoryGeneration(), 1);
    // The revision is taken after one changed stamp has been handled, so the second one is
    // measured against a directory that was already reloaded.
    const quint64 revision = m_store->taskCacheRevision();
    // Holding this copy keeps its buffer alive, so a list built anew could not end up at the same
    // address by chance.
    const QList<TodayTask> folded = m_store->taskReads().foldedTasks();

    m_service->state().bumpCollabStamp();
    m_service->clearRequests();
    pollOnce();
    QCOMPARE(count("/app/people"), 1);
    QVERIFY(count("/app/me") > 0);
    // The generation counts loads after a changed stamp, even those that bring the same people.
    QCOMPARE(m_store->directoryGeneration(), 2);
    QCOMPARE(m_store->taskCacheRevision(), revision);
    // Compares addresses, not contents: an equal list that had been built again would fail.
    QCOMPARE(m_store->taskReads().foldedTasks().constData(), folded.constData());
}

void TestCollaborationPoll::directoryChangeAgreesWithAFreshLoad_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("change");
    // Two members and three changes give six rows, each named after its change and member id.
    for (const QString &member : {SampleOrganisation::superAdminId, SampleOrganisation::directorId}) {
        for (const char *change : {"a member renamed", "a member left", "nothing new"})
            QTest::addRow("%s, %s", change, qPrintable(member)) << member << QString(change);
    }
}

// The directory's people are applied to the tasks and the home lists beside the GUI thread,
// and the refresh that follows over the same tasks keeps what they left: the store ends as one
// that loaded everything from the start.
void TestCollaborationPoll::directoryChangeAgreesWithAFreshLoad()
{
    QFETCH(QString, member);
    QFETCH(QString, change);
    // Replaces the store that init signed in. Its watches were never started, so it leaves no poll
    // loop on the scheduler.
    m_store = signedInStore(member);
    QVERIFY(m_store);
    m_store->watches().startWatches();
    pollOnce();
    QVERIFY(!m_store->directoryPeople().isEmpty());
    compareHomeListsWithTheirInputs(*m_store, *m_clock);
    // A failed check inside the helper returns from the helper alone, so the test has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;

    ServiceState &state = m_service->state();
    // The row "nothing new" takes neither branch and only gets the new stamp below.
    if (change == "a member renamed") {
        QJsonObject chen = state.member(SampleOrganisation::directorId);
        chen.insert("name", "陈思雨（编导）");
        state.putMember(chen);
    } else if (change == "a member left") {
        QJsonObject camera = state.member(SampleOrganisation::cameraId);
        camera.insert("left", true);
        state.putMember(camera);
    }
    state.bumpCollabStamp();
    // Taken before the poll, so that the difference covers both the directory's people and the
    // refresh after it.
    const quint64 revision = m_store->taskCacheRevision();
    pollOnce();
    QCOMPARE(m_store->collabStamp(), std::optional<qint64>(state.collabStamp()));
    // The refresh that follows brings nothing new over what the directory left: it builds
    // nothing again. The people change the tasks once at most.
    QVERIFY2(m_store->taskCacheRevision() - revision <= (change == "nothing new" ? 0 : 1),
             qPrintable(QString::number(m_store->taskCacheRevision() - revision)));
    compareHomeListsWithTheirInputs(*m_store, *m_clock);
    if (QTest::currentTestFailed())
        return;

    // Both stores' poll loops sleep on the one scheduler: the first one's is stopped, so that
    // the poll below is the fresh store's alone.
    m_store->watches().stopWatches();
    // Signed in after the change, so it loads the changed people from the start and serves as the
    // expected result.
    const std::unique_ptr<SessionStore> fresh = signedInStore(member);
    QVERIFY(fresh);
    fresh->watches().startWatches();
    pollOnce();
    // pollOnce settles on m_store, so the fresh store's own answer has to be waited for here.
    QTRY_VERIFY(fresh->collabStamp() == std::optional<qint64>(state.collabStamp()));
    settle();
    QCOMPARE(fresh->directoryProfiles(), m_store->directoryProfiles());
    compareDerivedLists(*m_store, *fresh);
}

void TestCollaborationPoll::pollHeldBack_data()
{
    QTest::addColumn<QString>("reason");
    QTest::newRow("write running") << "write";
    QTest::newRow("less than 15 s since the last poll") << "recent";
    QTest::newRow("no active window") << "background";
    QTest::newRow("signed out") << "guest";
}

void TestCollaborationPoll::pollHeldBack()
{
    QFETCH(QString, reason);

    m_store->watches().startWatches();
    pollOnce();
    // Each reason is set up after one ordinary poll, whose time must still stand at the end.
    const QDateTime lastPoll = m_store->lastCollabPollAt();
    m_service->clearRequests();
    // Only the clock moves, not the scheduler: the poll loop stays asleep and the check is called
    // directly below. A full interval has passed, so the other rows are not held back by time; the
    // "recent" row takes 5 s of it back.
    m_clock->advance(StoreTimings::pollIntervalMilliseconds);
    std::optional<Running<void>> write;
    if (reason == "write") {
        // A write waits for its answer.
        m_service->addFault({.path = "/app/tasks/t-05/terminate",
                             .kind = LocalFault::Kind::Delay,
                             .delayMs = 1500});
        write = startRunning(m_store->tasks().terminateTask("t-05", "不做了"));
        // The check must not run before the store counts the write as running.
        QTRY_COMPARE(m_store->writeBusyCount(), 1);
    } else if (reason == "recent")
        m_clock->advance(-5000);
    else if (reason == "background")
        m_active = false;
    else
        m_store->clearSession();
    m_service->clearRequests();

    // A poll held back is reported as success; it just sends nothing.
    QVERIFY(awaitOutcome(m_store->watches().checkCollaborationStamp()).succeeded);
    QCOMPARE(count("/app/collab"), 0);
    // A poll held back does not count as one, so the time of the last poll stays.
    if (reason != "guest")
        QCOMPARE(m_store->lastCollabPollAt(), lastPoll);
    // The delayed write has to end before cleanup destroys the store, and it must give its busy
    // count back.
    if (write) {
        QVERIFY(waitUntilFinished(*write));
        QCOMPARE(m_store->writeBusyCount(), 0);
    }
}

void TestCollaborationPoll::midnightWait_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("wait");

    // 200 ms are left to midnight; the floor raises them to 1000 and the 500 ms margin makes 1500.
    QTest::newRow("just before midnight: the 1-s floor")
        << shanghaiTime(2026, 3, 18, 23, 59, 59, 800) << qint64(1500);
    // 14 hours are left from 10:00, and the margin of 500 ms is added.
    QTest::newRow("morning") << shanghaiTime(2026, 3, 18, 10, 0) << qint64(14 * 3600000 + 500);
    // Midnight itself waits for the next one, a full 24 hours, and not for zero.
    QTest::newRow("at midnight") << shanghaiTime(2026, 3, 18, 0, 0) << qint64(86400000 + 500);
    // 15:00 UTC is 23:00 in Shanghai, one hour before midnight: the wait follows Shanghai's day
    // and not the zone the instant is given in.
    QTest::newRow("an instant given in UTC")
        << QDateTime(QDate(2026, 3, 18), QTime(15, 0), Qt::UTC) << qint64(3600000 + 500);
}

void TestCollaborationPoll::midnightWait()
{
    QFETCH(QDateTime, now);
    QFETCH(qint64, wait);
    QCOMPARE(SessionStore::millisecondsUntilMidnightWake(FixedClock(now)), wait);
}

void TestCollaborationPoll::midnightWatchRollsTheDay_data()
{
    QTest::addColumn<bool>("active");
    QTest::newRow("active window refreshes") << true;
    QTest::newRow("background only rolls") << false;
}

void TestCollaborationPoll::midnightWatchRollsTheDay()
{
    QFETCH(bool, active);

    startAt(shanghaiTime(2026, 3, 18, 23, 59, 59, 800));
    // Month and day are written without leading zeros.
    QCOMPARE(m_store->shanghaiDay(), QStringLiteral("2026-3-18"));
    m_active = active;
    m_store->watches().startWatches();
    QVERIFY(m_scheduler->pendingDelays().contains(1500));

    // The clock now stands at 00:00:01.299, past midnight, and the store still has the old day: it
    // changes when the watch wakes, not by itself.
    m_scheduler->advance(1499, m_clock.get());
    QCoreApplication::processEvents();
    QCOMPARE(m_store->shanghaiDay(), QStringLiteral("2026-3-18"));
    m_scheduler->advance(1, m_clock.get());
    QTRY_COMPARE(m_store->shanghaiDay(), QStringLiteral("2026-3-19"));
    settle();
    QVERIFY(m_service->roundTrip());
    // In the background the day still rolls, but nothing is sent.
    QCOMPARE(count("/app/me") > 0, active);
    if (active) {
        // Silent and related: the metrics reload follows.
        QTRY_VERIFY(std::any_of(m_service->requests().cbegin(), m_service->requests().cend(),
                                [](const RecordedRequest &request) {
                                    return QUrlQuery(request.query).queryItemValue("related")
                                        == "1";
                                }));
        QVERIFY(!m_store->errorMessage());
    }
    // The watch sleeps again until the next midnight.
    // The watch sleeps again, from 00:00:01.3 to half a second past the next midnight.
    QVERIFY(m_scheduler->pendingDelays().contains(86400000 - 1300 + 500));
}

void TestCollaborationPoll::activation_data()
{
    QTest::addColumn<qint64>("sinceRefresh");
    QTest::addColumn<bool>("newDay");
    QTest::addColumn<bool>("refreshes");

    // The two rows of the same day bracket the limit: 5 s is too soon for another refresh, 9 s is
    // enough.
    QTest::newRow("5 s after a refresh") << qint64(5000) << false << false;
    QTest::newRow("9 s after a refresh") << qint64(9000) << false << true;
    QTest::newRow("a new day, however recent") << qint64(5000) << true << true;
}

void TestCollaborationPoll::activation()
{
    QFETCH(qint64, sinceRefresh);
    QFETCH(bool, newDay);
    QFETCH(bool, refreshes);

    // Ten seconds before midnight, so even 9 s later, at 23:59:59, the day is the same and only
    // the time since the refresh decides.
    startAt(shanghaiTime(2026, 3, 18, 23, 59, 50));
    // Gives the store the refresh from which the elapsed time is measured.
    QVERIFY(awaitOutcome(m_store->requestRefresh(false, false)).succeeded);
    m_service->clearRequests();
    m_clock->advance(sinceRefresh + (newDay ? 10000 : 0));
    if (newDay)
        m_clock->advance(-sinceRefresh + 5000);

    QVERIFY(awaitOutcome(m_store->watches().handleAppActivation()).succeeded);
    settle();
    QCOMPARE(count("/app/me") > 0, refreshes);
    QCOMPARE(m_store->shanghaiDay(),
             newDay ? QStringLiteral("2026-3-19") : QStringLiteral("2026-3-18"));
    if (refreshes)
        QTRY_VERIFY(count("/app/projects") == 2); // the run's read and the related reload
}

void TestCollaborationPoll::activationDuringRefreshDoesNothing()
{
    startAt(shanghaiTime(2026, 3, 18, 23, 59, 58));
    // Keeps the refresh running for 200 ms of real time while the activation below is handled.
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 200});
    // Started and not yet awaited; it is still running when the clock passes midnight, from
    // 23:59:58 to 00:00:03.
    auto running = m_store->requestRefresh(true, false);
    m_clock->advance(5000);
    QVERIFY(awaitOutcome(m_store->watches().handleAppActivation()).succeeded);
    // With a refresh running, the activation does not even roll the day.
    QCOMPARE(m_store->shanghaiDay(), QStringLiteral("2026-3-18"));
    QVERIFY(awaitOutcome(std::move(running)).succeeded);
    // The one request is the running refresh's own; the activation added none.
    QCOMPARE(count("/app/me"), 1);
}

void TestCollaborationPoll::watchesRestartAndStopWithSignOut()
{
    m_store->watches().startWatches();
    // A second start must replace the watches of the first. Were they added, four sleeps would be
    // pending instead of two.
    m_store->watches().startWatches();
    // One midnight watch and one poll loop, each asleep.
    QTRY_COMPARE(m_scheduler->pendingCount(), 2);
    m_store->clearSession();
    // Waited for, because cancelled sleeps end through the event loop.
    QTRY_COMPARE(m_scheduler->pendingCount(), 0);
    QVERIFY(!m_store->collabArmed());
    QCOMPARE(m_store->collabStamp(), std::nullopt);
    // A poll loop that had outlived the sign-out would wake here and send its request.
    m_scheduler->advance(StoreTimings::pollIntervalMilliseconds, m_clock.get());
    QVERIFY(m_service->roundTrip());
    QCOMPARE(count("/app/collab"), 0);
}

void TestCollaborationPoll::reloadFromStartRetriesOnce()
{
    // A sign-in loads the list from its start; a failed load is tried once more a moment later.
    signOutAndWait(*m_store, *m_service);
    m_service->clearRequests();
    // The fault meets the first attempt alone; the second one is answered by the service itself.
    m_service->addFault({.path = "/app/tasks", .status = 503});
    QVERIFY(signInWithToken(*m_store, *m_service,
                            SampleOrganisation::tokenFor(SampleOrganisation::superAdminId), false));
    // The retry sleeps on the scheduler, so it cannot run before the test advances it and the
    // failed state can be examined first.
    QTRY_VERIFY(m_scheduler->pendingDelays().contains(StoreTimings::reloadRetryMilliseconds));
    // A failed load leaves neither a refresh time nor a cursor, so the second attempt starts from
    // the beginning too.
    QCOMPARE(m_store->lastRefreshedAt(), std::nullopt);
    QCOMPARE(m_store->taskCursor(), std::nullopt);
    QCOMPARE(count("/app/tasks"), 1);
    m_scheduler->advance(StoreTimings::reloadRetryMilliseconds, m_clock.get());
    QTRY_VERIFY(m_store->lastRefreshedAt());
    settle();
    QCOMPARE(count("/app/tasks"), 2);
    // The retry's success must leave no error message from the first attempt.
    QCOMPARE(m_store->errorMessage(), std::nullopt);
    // Both attempts were full loads.
    for (const RecordedRequest &request : requestsTo(*m_service, "/app/tasks"))
        QCOMPARE(request.query, QString());
}

QTEST_GUILESS_MAIN(TestCollaborationPoll)
#include "tst_CollaborationPoll.moc"
