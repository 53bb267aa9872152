/*
 * Tests the trash page's model without widgets, running its loads, restores and deletions against
 * a local service and judging them mostly by the requests that service records. start() seeds,
 * signs in and builds the model but loads nothing; archived tasks are there from the sign-in,
 * while trash records need load(). awaitOutcome() runs a flow to its end, and startRunning() with
 * a held fault stops one midway so that a test can act meanwhile. A flow that is refused or fails
 * still ends as succeeded, so hint(), the rows and the requests tell what happened.
 */
#include "AppTrashRecord.h"
#include "ArchiveDeletion.h"
#include "ArchiveRestore.h"
#include "ArchiveSelection.h"
#include "DateTexts.h"
#include "KelvraTrashAPI.h"
#include "LocalFault.h"
#include "SampleArchive.h"
#include "ShanghaiCalendar.h"
#include "StoreFixture.h"
#include "TaskReads.h"
#include "TrashPageModel.h"

#include <QJsonArray>
#include <QtTest>

namespace {

QStringList taskIds(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &task : tasks)
        ids << task.id();
    return ids;
}

QJsonArray jsonIds(const QStringList &ids)
{
    return QJsonArray::fromStringList(ids);
}

} // namespace

class tst_TrashPageModel : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<TrashPageModel> m_page;
    QList<TodayTask> m_opened;

    bool start(const QString &token = QStringLiteral("local-token-lin"))
    {
        m_fixture = std::make_unique<StoreFixture>();
        SampleArchive::seed(service().state(), service().state().clock().now());
        if (!m_fixture->signIn(token))
            return false;
        // The model keeps a pointer to the fixture's store, so it is built after the fixture and
        // dropped before it in cleanup().
        m_page = std::make_unique<TrashPageModel>(
            &store(), [this](const TodayTask &task) { m_opened << task; });
        return true;
    }

    // The rows are checked too, since a failed reload also ends as succeeded. After an earlier
    // good load this still gives true on a failure, because the old rows stay; such a test has to
    // look at hint().
    bool load()
    {
        const auto loaded = awaitOutcome(m_page->reload());
        return loaded.succeeded && !m_page->rows().isEmpty();
    }

    // Searches the store's completed tasks and then its terminated ones, not the model's filtered
    // lists, so filters set by a test have no effect here. Returns a copy that stays as it was
    // when a flow removes the task.
    std::optional<TodayTask> archived(const QString &id) const
    {
        const QList<TodayTask> tasks = m_fixture->store->taskReads().completedArchiveTasks()
            + m_fixture->store->taskReads().terminatedArchiveTasks();
        for (const TodayTask &task : tasks) {
            if (task.id() == id)
                return task;
        }
        return std::nullopt;
    }

    // Searches the loaded rows whatever the filter. An empty result is how the tests see that a
    // record has left the page, so dereference it only for an id known to be there.
    std::optional<AppTrashRecord> record(const QString &id) const
    {
        for (const AppTrashRecord &row : m_page->rows()) {
            if (row.id == id)
                return row;
        }
        return std::nullopt;
    }

    // Lists the paths in the order the service recorded them. Prefixes end in a slash, so
    // /app/trash/ picks requests on single records and not the list at /app/trash. A write without
    // the session's token is left out, and a comparison with the expected paths then comes up
    // short.
    QStringList sent(const QByteArray &method, const QString &prefix)
    {
        QStringList lines;
        for (const RecordedRequest &request : service().requests()) {
            // Every write carries the session's token.
            if (request.method == method && request.path.startsWith(prefix)
                && request.headers.value("authorization").startsWith("Bearer "))
                lines << request.path;
        }
        return lines;
    }

    bool waitIdle()
    {
        return QTest::qWaitFor([&] { return !m_page->isBusy() && !m_page->isLoading(); }, 20000);
    }

private slots:
    void initTestCase() { useTestSettings(); }
    void cleanup()
    {
        m_page.reset();
        m_fixture.reset();
        m_opened.clear();
    }

    void aNewPageStartsOnCompletedTasks()
    {
        QVERIFY(start());
        QCOMPARE(m_page->kindFilter(), QStringLiteral("已完成"));
        QCOMPARE(m_page->projectFilter(), QStringLiteral("全部"));
        QVERIFY(m_page->phaseFilter().isEmpty() && m_page->nameQuery().isEmpty());
        QVERIFY(m_page->dateSpan().isEmpty());
        // The month starts at midnight in Shanghai, whatever the time zone of the machine.
        QCOMPARE(m_page->dateMonth(),
                 DateTexts::startOfMonth(store().clock().now(), ShanghaiCalendar::timeZone()));
        QCOMPARE(m_page->kindCount("已完成"), store().taskReads().completedArchiveTasks().size());
        QCOMPARE(m_page->kindCount("已终止"), store().taskReads().terminatedArchiveTasks().size());
        QVERIFY(m_page->kindCount("已完成") > 0);
        // The archive counts come from the store at once, but deleted records are counted from the
        // rows, which are empty until the first load.
        QCOMPARE(m_page->kindCount("已删除"), 0);
        QVERIFY(load());
        QCOMPARE(m_page->kindCount("已删除"), 7);
        QCOMPARE(m_fixture->requestCount("GET", "/app/trash"), 1);
        // The work-board task is listed but never selectable.
        QVERIFY(taskIds(m_page->visibleTasks()).contains("work_a-06"));
        QVERIFY(!m_page->selectableIds().contains("work_a-06"));
    }

    void changingTheKindLeavesSelectModeAndReconciles()
    {
        QVERIFY(start());
        m_page->setProjectFilter("山野户外");
        // The leading spaces are kept in the query but not used in the match: 刘 still finds tasks,
        // and the text reads back unchanged further down.
        m_page->setNameQuery("  刘");
        m_page->selection().toggleSelecting();
        m_page->selection().toggleSelectAll();
        QVERIFY(!m_page->selection().selectedIds().isEmpty());
        const QStringList phases = [&] {
            QStringList names;
            for (const ArchiveTypeStat &stat : m_page->phaseStats())
                names << stat.id;
            return names;
        }();
        // With this project and name only tasks in 剪辑 are left, so that is the one phase offered
        // and the one the change of kind must clear.
        QCOMPARE(phases, QStringList({"剪辑"}));
        m_page->setPhaseFilter("剪辑");
        m_page->setKindFilter("已终止");
        QVERIFY(!m_page->selection().isSelecting());
        QVERIFY(m_page->selection().selectedIds().isEmpty());
        QCOMPARE(m_page->nameQuery(), QStringLiteral("  刘"));
        // 山野户外 has a terminated task, but 刘佳 has none: the phase goes, the project stays.
        QCOMPARE(m_page->projectFilter(), QStringLiteral("山野户外"));
        QVERIFY(m_page->phaseFilter().isEmpty());
        QVERIFY(m_page->visibleTasks().isEmpty());
        // 小满咖啡 has completed tasks only.
        m_page->setProjectFilter("小满咖啡");
        // A project with no task of the current kind is not accepted; the filter falls back to 全部.
        QCOMPARE(m_page->projectFilter(), QStringLiteral("全部"));
    }

    void loadsAreGuarded()
    {
        QVERIFY(start());
        QVERIFY(load());
        // A failed load keeps the rows and shows the failure.
        service().addFault({.path = QStringLiteral("/app/trash"),
                            .status = 500,
                            .message = QStringLiteral("服务出错")});
        // The error goes to hint() and not to the caller, so the outcome is a success even though
        // the service answered 500.
        QVERIFY(awaitOutcome(m_page->reload()).succeeded);
        QCOMPARE(m_page->rows().size(), 7);
        QCOMPARE(m_page->hint(), QStringLiteral("服务出错"));
        // The fault was used up by the one request, so this load gets through and clears the hint.
        QVERIFY(load());
        QVERIFY(m_page->hint().isEmpty());

        // No load starts while an action runs.
        service().addFault(
            {.path = QStringLiteral("/app/trash/a-07/restore"), .kind = LocalFault::Kind::Hold});
        const Running<void> restoring
            = startRunning(m_page->restore().restoreRecord(*record("a-07")));
        QVERIFY(m_page->isBusy());
        const qsizetype loads = m_fixture->requestCount("GET", "/app/trash");
        QVERIFY(awaitOutcome(m_page->reload()).succeeded);
        QCOMPARE(m_fixture->requestCount("GET", "/app/trash"), loads);
        // The request must have arrived before releaseHeld(), or there would be nothing held to
        // release.
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("POST", "/app/trash/a-07/restore") == 1; },
            10000));
        QVERIFY(service().releaseHeld());
        QVERIFY(waitUntilFinished(restoring));

        // A load answered after an account change is dropped.
        service().addFault({.path = QStringLiteral("/app/trash"), .kind = LocalFault::Kind::Hold});
        const Running<void> held = startRunning(m_page->reload());
        QVERIFY(QTest::qWaitFor([&] { return m_page->isLoading(); }, 5000));
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("GET", "/app/trash") == loads + 1; }, 10000));
        // Switching empties the rows at once. The old answer arrives only after releaseHeld(), and
        // it must not refill them, yet it must still end the loading state, or the page would look
        // busy for good.
        QVERIFY(m_fixture->switchAccount());
        QVERIFY(m_page->rows().isEmpty());
        QVERIFY(service().releaseHeld());
        QVERIFY(waitUntilFinished(held));
        QVERIFY(m_page->rows().isEmpty());
        QVERIFY(!m_page->isLoading());
    }

    // A load whose answer was read before a purge landed does not bring the record back.
    void aLoadOverlappingAFlowIsDropped()
    {
        QVERIFY(start());
        QVERIFY(load());
        m_page->setKindFilter("已删除");
        // HoldAnswer keeps back an answer already read from the service, so the one released below
        // still lists p-trash-1 after its purge.
        service().addFault(
            {.path = QStringLiteral("/app/trash"), .kind = LocalFault::Kind::HoldAnswer});
        const qsizetype loads = m_fixture->requestCount("GET", "/app/trash");
        const Running<void> held = startRunning(m_page->reload());
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("GET", "/app/trash") == loads + 1; }, 10000));
        // A purge may run while a load is under way, though no load starts while an action runs.
        // That is why the model has to drop the older answer itself.
        QVERIFY(awaitOutcome(m_page->deletion().purgeRecord(*record("p-trash-1"))).succeeded);
        QVERIFY(!record("p-trash-1"));
        QVERIFY(service().releaseHeld());
        QVERIFY(waitUntilFinished(held));
        QVERIFY(!m_page->isLoading());
        QVERIFY(!record("p-trash-1"));
        // The next load reads the service again.
        QVERIFY(load());
        QVERIFY(!record("p-trash-1"));
    }

    void restoringARecord()
    {
        QVERIFY(start());
        QVERIFY(load());
        // Only task records, and only for a super admin.
        QVERIFY(!m_page->isRestorable(*record("c-trash-1")));
        // For a record that can't be restored the flow ends quietly, with no request and no error.
        QVERIFY(awaitOutcome(m_page->restore().restoreRecord(*record("c-trash-1"))).succeeded);
        QVERIFY(sent("POST", "/app/trash/").isEmpty());

        m_page->restore().askRestore(*record("a-07"));
        QVERIFY(m_page->restore().showsRestoreConfirmation());
        QVERIFY(awaitOutcome(m_page->restore().restoreRecord(*record("a-07"))).succeeded);
        QCOMPARE(sent("POST", "/app/trash/"), QStringList({"/app/trash/a-07/restore"}));
        QVERIFY(!record("a-07"));
        QCOMPARE(m_page->rows().size(), 6);
        QVERIFY(!m_page->restore().pendingRestore());
        QVERIFY(!m_page->restore().isRestoring());
    }

    void deletingAnArchivedTaskSendsItsServerIdsAndReloads()
    {
        QVERIFY(start());
        QVERIFY(load());
        const std::optional<TodayTask> task = archived("a-05");
        QVERIFY(task);
        TodayTask parent = *task;
        // A folded row whose parts name nothing on the service sends the row's own id.
        parent.children() = {*task, *task};
        parent.children()[0].id() = "local-a-05-1";
        parent.children()[1].id() = "look-a-05-2";
        QVERIFY(m_page->deletion().canDeleteTask(parent));
        QVERIFY(awaitOutcome(m_page->deletion().deleteArchivedTask(parent)).succeeded);
        // One id, not one per part: both parts fall back to the same row.
        QCOMPARE(lastBody(*m_fixture, "/app/tasks/delete-completed"),
                 QJsonObject({{"taskIds", jsonIds({"a-05"})}}));
        // The first request is from load(), the second from the deletion itself. That reload is
        // what brings a-05 into the trash rows and the count from 7 to 8.
        QCOMPARE(m_fixture->requestCount("GET", "/app/trash"), 2);
        QVERIFY(record("a-05"));
        QCOMPARE(m_page->kindCount("已删除"), 8);
        QVERIFY(m_page->hint().isEmpty());

        const std::optional<TodayTask> work = archived("work_a-06");
        QVERIFY(work);
        QVERIFY(!m_page->deletion().canDeleteTask(*work));
        // The flow refuses by itself what canDeleteTask() refuses, so a direct call on the
        // work-board task sends nothing and the count stays at 1.
        QVERIFY(awaitOutcome(m_page->deletion().deleteArchivedTask(*work)).succeeded);
        QCOMPARE(m_fixture->requestCount("POST", "/app/tasks/delete-completed"), 1);
    }

    void purgingOneRecord()
    {
        QVERIFY(start());
        QVERIFY(load());
        m_page->deletion().askPurge(*record("p-trash-1"));
        QVERIFY(m_page->deletion().showsPurgeConfirmation());
        QVERIFY(awaitOutcome(m_page->deletion().purgeRecord(*record("p-trash-1"))).succeeded);
        QCOMPARE(sent("DELETE", "/app/trash/"), QStringList({"/app/trash/p-trash-1"}));
        QVERIFY(!record("p-trash-1"));
        QVERIFY(!m_page->deletion().pendingPurge());
        QVERIFY(!m_page->deletion().isPurging());
    }

    void purgeAllDeletesEveryLoadedRecordWhateverTheFilter()
    {
        QVERIFY(start());
        QVERIFY(load());
        m_page->setKindFilter("已删除");
        // One day's span leaves one of the seven records visible. Had the purge followed the
        // filter, one path would be sent instead of seven.
        ArchiveDateSpan span;
        span.pickDay(store().clock().now().addDays(-3));
        m_page->setDateSpan(span);
        QCOMPARE(m_page->visibleRecords().size(), 1);
        const QStringList all = ArchiveRules::recordIds(m_page->rows());
        m_page->deletion().setPendingPurgeAll(true);
        QVERIFY(m_page->deletion().showsPurgeAllConfirmation());
        QVERIFY(awaitOutcome(m_page->deletion().purgeAll()).succeeded);
        QStringList paths;
        for (const QString &id : all)
            paths << "/app/trash/" + id;
        // Compared without sorting: the records are deleted one by one in row order.
        QCOMPARE(sent("DELETE", "/app/trash/"), paths);
        QVERIFY(m_page->rows().isEmpty());
        QVERIFY(!m_page->deletion().pendingPurgeAll());
        QVERIFY(m_page->hint().isEmpty());
    }

    void purgeAllFailingPartWayKeepsTheRows()
    {
        QVERIFY(start());
        QVERIFY(load());
        const QList<AppTrashRecord> before = m_page->rows();
        // The fault hits the second row. The first delete goes through, the second fails and the
        // other five are never sent, which gives the 2 requests counted below.
        service().addFault({.path = "/app/trash/" + before.at(1).id,
                            .method = "DELETE",
                            .status = 500,
                            .message = QStringLiteral("删除失败")});
        QVERIFY(awaitOutcome(m_page->deletion().purgeAll()).succeeded);
        QCOMPARE(sent("DELETE", "/app/trash/").size(), 2);
        // Rows are dropped only when the whole purge succeeds, so all seven stay after one good
        // delete.
        QCOMPARE(m_page->rows(), before);
        QCOMPARE(m_page->hint(), QStringLiteral("删除失败"));
        QVERIFY(!m_page->deletion().isPurging());
        // The first is gone on the service and leaves at the next load.
        QVERIFY(load());
        QCOMPARE(m_page->rows().size(), before.size() - 1);
    }

    void purgeAllStopsWhenTheAccountChanges()
    {
        QVERIFY(start());
        QVERIFY(load());
        const QString first = "/app/trash/" + m_page->rows().first().id;
        // Holding the first delete fixes the moment of the account change: after one record is
        // sent and before the next.
        service().addFault({.path = first, .method = "DELETE", .kind = LocalFault::Kind::Hold});
        const Running<void> purging = startRunning(m_page->deletion().purgeAll());
        QVERIFY(
            QTest::qWaitFor([&] { return m_fixture->requestCount("DELETE", first) == 1; }, 10000));
        QVERIFY(m_fixture->switchAccount());
        QVERIFY(service().releaseHeld());
        QVERIFY(waitUntilFinished(purging));
        // The flow notices the change when the held answer comes back, reports it in hint() and
        // sends nothing for the other six records.
        QCOMPARE(m_page->hint(), QStringLiteral("请先登录"));
        QCOMPARE(sent("DELETE", "/app/trash/"), QStringList({first}));
        QVERIFY(!m_page->deletion().isPurging());
    }

    void batchRestoreOfTasksTakesOnlySelectableIds()
    {
        QVERIFY(start());
        m_page->selection().toggleSelecting();
        // A tap on the work-board task changes nothing.
        m_page->selection().toggleSelection("work_a-06");
        QVERIFY(m_page->selection().selectedIds().isEmpty());
        m_page->selection().toggleSelection("a-01");
        m_page->selection().toggleSelection("a-05");
        QCOMPARE(m_page->selection().batchRestoreCount(), 2);
        QVERIFY(m_page->selection().canBatchRestore());
        m_page->restore().setPendingBatchRestore(true);
        QVERIFY(m_page->restore().showsBatchConfirmation());
        QVERIFY(awaitOutcome(m_page->restore().batchRestore()).succeeded);
        QStringList restored = sent("POST", "/app/tasks/");
        // The selection is a set, so the requests come in no fixed order and are sorted before the
        // comparison.
        restored.sort();
        QCOMPARE(restored, QStringList({"/app/tasks/a-01/restore", "/app/tasks/a-05/restore"}));
        QVERIFY(m_page->selection().isSelecting());
        QVERIFY(!m_page->selection().isSelected("a-01"));
        QVERIFY(!m_page->restore().pendingBatchRestore());
    }

    void batchDeleteOfTasksSendsTheSelectableIds()
    {
        QVERIFY(start());
        QVERIFY(load());
        m_page->selection().toggleSelecting();
        m_page->selection().toggleSelectAll();
        const QStringList chosen = m_page->selection().selectedSelectableIds();
        QVERIFY(!chosen.contains("work_a-06"));
        QVERIFY(m_page->selection().allSelected());
        QVERIFY(m_page->selection().showsBatchDelete());
        QVERIFY(awaitOutcome(m_page->deletion().batchDelete()).succeeded);
        // All chosen ids travel in the body of one request, unlike purged records, which take a
        // DELETE each.
        const QJsonObject body = lastBody(*m_fixture, "/app/tasks/delete-completed");
        QStringList sentIds;
        for (const QJsonValue &id : body.value("taskIds").toArray())
            sentIds << id.toString();
        QStringList expected = chosen;
        sentIds.sort();
        expected.sort();
        QCOMPARE(sentIds, expected);
        QCOMPARE(m_fixture->requestCount("GET", "/app/trash"), 2);
        QVERIFY(m_page->selection().isSelecting());
        QVERIFY(m_page->selection().selectedSelectableIds().isEmpty());
    }

    void batchActionsOnDeletedRecords()
    {
        QVERIFY(start());
        QVERIFY(load());
        m_page->setKindFilter("已删除");
        m_page->selection().toggleSelecting();
        m_page->selection().toggleSelection("a-07");
        m_page->selection().toggleSelection("c-trash-1");
        // Only the task record counts for the restore; both for the delete.
        QCOMPARE(m_page->selection().batchRestoreCount(), 1);
        QCOMPARE(m_page->selection().selectedSelectableIds().size(), 2);
        // The restore passes over c-trash-1 without an error and leaves it selected, so the delete
        // that follows works on it and on v-trash-1.
        QVERIFY(awaitOutcome(m_page->restore().batchRestore()).succeeded);
        QCOMPARE(sent("POST", "/app/trash/"), QStringList({"/app/trash/a-07/restore"}));
        QVERIFY(!record("a-07"));
        QCOMPARE(m_page->selection().selectedIds(), QSet<QString>({"c-trash-1"}));

        m_page->selection().toggleSelection("v-trash-1");
        QVERIFY(awaitOutcome(m_page->deletion().batchDelete()).succeeded);
        QStringList purged = sent("DELETE", "/app/trash/");
        purged.sort();
        QCOMPARE(purged, QStringList({"/app/trash/c-trash-1", "/app/trash/v-trash-1"}));
        QVERIFY(!record("c-trash-1") && !record("v-trash-1"));
        QVERIFY(m_page->selection().selectedIds().isEmpty());
    }

    void restoringATerminatedTask()
    {
        QVERIFY(start());
        const std::optional<TodayTask> stopped = archived("a-04");
        QVERIFY(stopped && stopped->terminated());
        m_page->restore().setPendingRestoreTask(*stopped);
        QVERIFY(m_page->restore().showsRestoreTaskConfirmation());
        QVERIFY(awaitOutcome(m_page->restore().restoreTerminatedTask(*stopped)).succeeded);
        QCOMPARE(sent("POST", "/app/tasks/"), QStringList({"/app/tasks/a-04/restore"}));
        QVERIFY(!m_page->restore().pendingRestoreTask());
        // A completed task is not restored this way.
        const std::optional<TodayTask> done = archived("a-01");
        QVERIFY(done);
        // The flow looks at the task's own state and ends without a request, so the count stays at
        // 1. Completed tasks do come back through batchRestore().
        QVERIFY(awaitOutcome(m_page->restore().restoreTerminatedTask(*done)).succeeded);
        QCOMPARE(sent("POST", "/app/tasks/").size(), 1);
    }

    void permanentDeletionNeedsItsRight_data()
    {
        // purgeable lists the records the account may delete for good; r stands for the receipt
        // record, whatever its id. purgesAll is checked apart from it: the manager may purge three
        // of the seven records but not all at once.
        QTest::addColumn<QString>("token");
        QTest::addColumn<QStringList>("purgeable");
        QTest::addColumn<bool>("purgesAll");
        QTest::newRow("super admin") << "local-token-lin"
                                     << QStringList({"a-07", "c-trash-1", "p-trash-1", "v-trash-1",
                                                     "s-trash-1", "k-trash-1", "r"})
                                     << true;
        QTest::newRow("manager: tasks, projects, publish")
            << "local-token-zhou" << QStringList({"a-07", "p-trash-1", "v-trash-1"}) << false;
        QTest::newRow("camera: none") << "local-token-wang" << QStringList() << false;
    }

    void permanentDeletionNeedsItsRight()
    {
        QFETCH(QString, token);
        QFETCH(QStringList, purgeable);
        QFETCH(bool, purgesAll);
        QVERIFY(start(token));
        QVERIFY(load());
        QStringList allowed;
        for (const AppTrashRecord &row : m_page->rows()) {
            if (m_page->deletion().mayPurge(row))
                allowed << (row.kind == "receipt" ? QStringLiteral("r") : row.id);
        }
        allowed.sort();
        purgeable.sort();
        QCOMPARE(allowed, purgeable);
        QCOMPARE(m_page->deletion().mayPurgeAll(), purgesAll);
        // The setter accepts true only from an account with the right, so for the others the flag
        // still reads false afterwards.
        m_page->deletion().setPendingPurgeAll(true);
        QCOMPARE(m_page->deletion().pendingPurgeAll(), purgesAll);
        if (purgesAll)
            return;
        // The flows refuse, and the service answers a forged request with 403.
        QVERIFY(awaitOutcome(m_page->deletion().purgeAll()).succeeded);
        // c-trash-1 is outside the lists of both remaining accounts, so the model has to refuse it
        // for the manager as well.
        QVERIFY(awaitOutcome(m_page->deletion().purgeRecord(*record("c-trash-1"))).succeeded);
        QVERIFY(sent("DELETE", "/app/trash/").isEmpty());
        // These calls pass by the model and its checks, straight to the service. The refusal
        // covers the restore of a-07 too, a record the manager may purge, so the right to purge a
        // record does not include restoring it.
        const KelvraAPI api(store().serviceBaseURL());
        const QString refused = QStringLiteral("没有删除恢复权限");
        QCOMPARE(awaitOutcome(KelvraTrashAPI::purgeTrash(api, token)).errorText(), refused);
        QCOMPARE(awaitOutcome(KelvraTrashAPI::deleteTrashItem(api, token, "c-trash-1")).errorText(),
                 refused);
        QCOMPARE(awaitOutcome(KelvraTrashAPI::restoreTrashItem(api, token, "a-07")).errorText(),
                 refused);
        QVERIFY(load());
        QCOMPARE(m_page->rows().size(), 7);
    }
};

QTEST_MAIN(tst_TrashPageModel)
#include "tst_TrashPageModel.moc"
