/*
 * Runs the store's trash and completed-task operations against the fixture's local service,
 * checking the answers, the store's state and the requests sent. Each test gets a fresh fixture,
 * signed in by init. Most tests first fill the trash with trashTasks, which bypasses the store's
 * operations and then clears the request log, so the requests recorded later come from the
 * operation under test. Failures and slow answers are made by adding faults to the service before
 * the operation starts.
 */
#include "AppTrashRecord.h"
#include "ArchiveOperations.h"
#include "KelvraAPI.h"
#include "KelvraTaskRecord.h"
#include "KelvraTasksAPI.h"
#include "SeedTasks.h"
#include "StoreFailure.h"
#include "StoreFixture.h"
#include "TaskOperations.h"
#include "TaskReads.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

// The trash read, restores, deletions, the purge and the deletion of completed tasks.
class ArchiveOperationsTest : public StoreFixtureTest
{
    Q_OBJECT

private:
    // The task of that id in the store's archive list.
    std::optional<TodayTask> archived(const QString &id)
    {
        // A missing archive list reads as an empty one. value_or returns the list by value and the
        // loop keeps that temporary alive, so the task found is returned as a copy.
        for (const TodayTask &task :
             store().taskReads().archiveRemoteTasks().value_or(QList<TodayTask>())) {
            if (task.id() == id)
                return task;
        }
        return std::nullopt;
    }

    // Talks to the service through an API object of its own, not through the store's operations. A
    // failed QVERIFY in here returns from this helper alone; the calling test runs on, already
    // marked as failed.
    void trashTasks(const QStringList &ids)
    {
        for (const QString &id : ids)
            QVERIFY(awaitOutcome(KelvraTasksAPI::trashTask(KelvraAPI(store().serviceBaseURL()),
                                                           linToken, id))
                        .succeeded);
        // The tests read requests by position and count, so the trashing itself must not be in the
        // log.
        service().clearRequests();
    }

private slots:
    void initTestCase() { useTestSettings(); }

    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn(linToken));
    }

    // Destroying the fixture after every test keeps trashed tasks and added faults from reaching
    // the next one.
    void cleanup() { m_fixture.reset(); }

    void trashRead()
    {
        trashTasks({"t-05"});
        const auto read = awaitOutcome(store().archive().loadTrash());
        QVERIFY2(read.value, qPrintable(read.errorText()));
        QCOMPARE(read.value->size(), 1);
        QCOMPARE(read.value->first().id, QStringLiteral("t-05"));

        // With the capability off, the read must fail with this message instead of giving an empty
        // trash.
        service().state().setTrashCapability(false);
        const auto refused = awaitOutcome(store().archive().loadTrash());
        QCOMPARE(refused.errorText(), QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
    }

    void restoreSendsNoProbeAndRefreshes()
    {
        trashTasks({"t-05", "t-02"});
        const auto restored
            = awaitOutcome(store().archive().restoreTrashItems({"t-05", "", "t-05", "t-02"}));
        QVERIFY2(restored.succeeded, qPrintable(restored.errorText()));
        const QStringList sent = exchanges(service().requests());
        // The list passed in holds a blank id and t-05 twice, and two requests remain. They are
        // compared as a set, so this test does not fix their order; a probe sent first would break
        // the comparison.
        const QStringList first = sent.mid(0, 2);
        QCOMPARE(QSet<QString>(first.cbegin(), first.cend()),
                 QSet<QString>({"POST /app/trash/t-05/restore", "POST /app/trash/t-02/restore"}));
        QVERIFY(sent.contains("GET /app/tasks"));
        QVERIFY(!service().state().task("t-05").isEmpty());
        QVERIFY(!store().writeError());
        QCOMPARE(store().writeBusyCount(), 0);
        // Holds for a body of {} and for no body at all, since a document that cannot be parsed
        // also gives an empty object.
        QCOMPARE(QJsonDocument::fromJson(service().requests().first().body).object(),
                 QJsonObject());
    }

    // A restored task is back in work as soon as its answer comes, before the refresh that
    // follows lists it.
    void restoredTaskShowsBeforeTheRefresh()
    {
        // The completed t-15 is in the archive alone.
        QVERIFY(!m_fixture->task("t-15"));
        // The starting point: completed and in the archive, so that a later change can only come
        // from the restore.
        QVERIFY(archived("t-15") && archived("t-15")->isCompleted());
        // Holds the answer to the refresh until releaseHeld, which leaves a stretch in which the
        // restore has been answered and the list has not.
        service().addFault({.path = "/app/tasks", .kind = LocalFault::Kind::Hold});
        const auto running = startRunning(store().tasks().restoreTasks({"t-15"}));
        // Once the refresh has asked for the list, the restore's answer has been handled, and the
        // store can be examined without the new list.
        QTRY_VERIFY(!m_fixture->requestsTo("/app/tasks").isEmpty());
        QVERIFY(!m_fixture->requestsTo("/app/tasks/t-15/restore").isEmpty());
        QVERIFY(m_fixture->task("t-15"));
        QVERIFY(!m_fixture->task("t-15")->isCompleted());
        QVERIFY(!m_fixture->task("t-15")->terminated());
        QVERIFY(!archived("t-15"));
        QVERIFY(service().releaseHeld());
        QVERIFY(waitUntilFinished(running));
        // Checked again after the refresh, whose list must not undo what the restore put in place.
        QVERIFY(m_fixture->task("t-15") && !m_fixture->task("t-15")->isCompleted());
        QVERIFY(!archived("t-15"));
    }

    void deleteProbesBeforeEveryItem()
    {
        trashTasks({"t-05", "t-02"});
        const auto deleted = awaitOutcome(store().archive().deleteTrashItems({"t-05", "t-02"}));
        QVERIFY2(deleted.succeeded, qPrintable(deleted.errorText()));
        // Two pairs of probe and deletion. Only these four are read, as the refresh requests come
        // after them.
        const QStringList sent = exchanges(service().requests()).mid(0, 4);
        QCOMPARE(sent[0], QStringLiteral("GET /app/me"));
        QCOMPARE(sent[2], QStringLiteral("GET /app/me"));
        // The prefix fits both ids, so the order of the two deletions is left open; the empty
        // trash at the end shows that both were carried out.
        QVERIFY(sent[1].startsWith("DELETE /app/trash/t-0"));
        QVERIFY(sent[3].startsWith("DELETE /app/trash/t-0"));
        QVERIFY(service().state().taskTrash().entries().isEmpty());
    }

    void purge()
    {
        trashTasks({"t-05", "t-02"});
        // std::nullopt stands for the whole trash: one probe and one purge request, however many
        // entries there are.
        const auto purged = awaitOutcome(store().archive().deleteTrashPermanently(std::nullopt));
        QVERIFY2(purged.succeeded, qPrintable(purged.errorText()));
        const QStringList sent = exchanges(service().requests());
        QCOMPARE(sent.mid(0, 2), QStringList({"GET /app/me", "POST /app/trash/purge"}));
        QVERIFY(sent.contains("GET /app/tasks"));
        QVERIFY(service().state().taskTrash().entries().isEmpty());

        // One item: the deletion of that item.
        trashTasks({"t-03"});
        QVERIFY(awaitOutcome(store().archive().deleteTrashPermanently(QStringLiteral("t-03")))
                    .succeeded);
        QCOMPARE(m_fixture->requestCount("DELETE", "/app/trash/t-03"), 1);
    }

    void emptyListsSendNothing()
    {
        // Blank ids are dropped, which leaves nothing to restore. An empty list counts as success,
        // not as an error.
        QVERIFY(awaitOutcome(store().archive().restoreTrashItems({"", ""})).succeeded);
        QVERIFY(awaitOutcome(store().archive().deleteTrashItems({})).succeeded);
        QVERIFY(service().requests().isEmpty());
        QCOMPARE(store().writeBusyCount(), 0);
    }

    // A failed restore or deletion refreshes while the account holds; a failed purge does not.
    void failures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failingPath");
        QTest::addColumn<QString>("message");
        // Whether the task list is read again after the failure.
        QTest::addColumn<bool>("refreshes");
        // Whether the failure leaves a writeError in the store, beyond the error the caller gets.
        QTest::addColumn<bool>("uncertain");
        QTest::newRow("restore, busy service") << "restore"
                                               << "/app/trash/t-05/restore"
                                               << "服务器忙，请稍后重试" << true << true;
        QTest::newRow("delete, refused") << "delete"
                                         << "/app/trash/t-05"
                                         << "没有删除权限" << true << false;
        QTest::newRow("purge, busy service") << "purge"
                                             << "/app/trash/purge"
                                             << "服务器忙，请稍后重试" << false << true;
    }

    void failures()
    {
        QFETCH(QString, operation);
        QFETCH(QString, failingPath);
        QFETCH(QString, message);
        QFETCH(bool, refreshes);
        QFETCH(bool, uncertain);
        trashTasks({"t-05"});
        // The fault names the operation's own path, so the probe before a deletion or purge is
        // still answered normally and the operation itself is what fails.
        service().addFault({.path = failingPath, .status = 503, .message = message});
        AwaitOutcome<void> outcome;
        if (operation == "restore")
            outcome = awaitOutcome(store().archive().restoreTrashItems({"t-05"}));
        else if (operation == "delete")
            outcome = awaitOutcome(store().archive().deleteTrashItems({"t-05"}));
        else
            outcome = awaitOutcome(store().archive().deleteTrashPermanently(std::nullopt));
        QCOMPARE(outcome.errorText(), message);
        // Only whether a refresh took place is compared, not how many list requests it made.
        QCOMPARE(m_fixture->requestCount("GET", "/app/tasks") > 0, refreshes);
        QCOMPARE(store().writeError().has_value(), uncertain);
        // The busy count must return to zero on the failing path too, or the store would go on
        // looking as if a write were running.
        QCOMPARE(store().writeBusyCount(), 0);
    }

    void signedOutFailsEveryOperation()
    {
        store().clearSession();
        service().clearRequests();
        // An operation that succeeds gives false here, as does one that fails for another reason.
        const auto unauthorized = [](const AwaitOutcome<void> &outcome) {
            return outcome.error && outcome.error->kind() == StoreFailure::Kind::Unauthorized;
        };
        QVERIFY(unauthorized(awaitOutcome(store().archive().restoreTrashItems({"t-05"}))));
        QVERIFY(unauthorized(awaitOutcome(store().archive().deleteTrashItems({"t-05"}))));
        QVERIFY(unauthorized(awaitOutcome(store().archive().deleteTrashPermanently(std::nullopt))));
        QVERIFY(unauthorized(awaitOutcome(store().archive().deleteCompletedTasks({"t-15"}))));
        // The read has a value type of its own, so it cannot go through the lambda, which takes
        // outcomes without a value.
        QCOMPARE(awaitOutcome(store().archive().loadTrash()).error->kind(),
                 StoreFailure::Kind::Unauthorized);
        QVERIFY(service().requests().isEmpty());
        QCOMPARE(store().writeBusyCount(), 0);
    }

    // A sign-out in the middle of a batch stops it with the old token, without refresh.
    void batchStopsAtAccountChange()
    {
        trashTasks({"t-05", "t-02"});
        // Keeps the first answer away for 300 ms, long enough for the sign-out below to fall
        // inside the batch.
        service().addFault({.kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running = startRunning(store().archive().restoreTrashItems({"t-05", "t-02"}));
        // Signing out before the first request is seen would test an operation that never started.
        QVERIFY(QTest::qWaitFor([&] { return !service().requests().isEmpty(); }));
        store().clearSession();
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->error->kind(), StoreFailure::Kind::Unauthorized);
        // Only the first item was sent, and the sign-out's own request follows it.
        QCOMPARE(exchanges(service().requests()),
                 (QStringList {"POST /app/trash/t-05/restore", "POST /app/auth/logout"}));
        QCOMPARE(store().writeBusyCount(), 0);
    }

    void completedTasksRemovedByServerId()
    {
        // The store reads the archived t-15 under a padded id; the service keeps it as t-15.
        ServiceState &state = service().state();
        const QJsonObject record = state.archivedTask("t-15");
        QVERIFY(!record.isEmpty());
        // A copy differing only in the spaces around its id; the untouched record is kept to be
        // put back later.
        QJsonObject padded = record;
        padded.insert("id", " t-15 ");
        QVERIFY(state.takeArchivedTask("t-15"));
        state.putArchivedTask(padded);
        // The store has to load the padded record before the service swaps it back; from here on
        // the two sides know the task by different ids.
        QVERIFY(awaitOutcome(store().requestFullRefresh()).succeeded);
        QVERIFY(archived(" t-15 ") && !archived("t-15"));
        // The service gets its own record again, without a refresh, so the store still lists "
        // t-15 ".
        QVERIFY(state.takeArchivedTask(" t-15 "));
        state.putArchivedTask(record);
        service().clearRequests();
        const auto deleted = awaitOutcome(store().archive().deleteCompletedTasks({"t-15"}));
        QVERIFY2(deleted.succeeded, qPrintable(deleted.errorText()));
        // The id asked for was "t-15", so the store must find its padded entry by the id the
        // service uses.
        QVERIFY(!archived(" t-15 "));
        QVERIFY(service().state().taskTrash().contains("t-15"));
        QCOMPARE(QJsonDocument::fromJson(
                     m_fixture->requestsTo("/app/tasks/delete-completed").first().body)
                     .object(),
                 QJsonObject({{"taskIds", QJsonArray {"t-15"}}}));
        QCOMPARE(store().writeBusyCount(), 0);
    }
};

QTEST_MAIN(ArchiveOperationsTest)
#include "tst_ArchiveOperations.moc"
