/*
 * Runs the store's task operations against the fixture's local service and checks both ends: the
 * body a request carried and the task the store holds afterwards. The tests that touch the store
 * build their own StoreFixture and sign in first, so no state passes from one test to another.
 * awaitOutcome runs an operation to its end, while startRunning leaves it in flight so that a
 * second write, a refresh or an account switch can overlap it. Replies are bent with addFault
 * before the call they are meant for, and the service's records are changed directly through
 * state() where the two sides have to differ.
 */
#include "KelvraTaskRecord.h"
#include "SampleOrganisation.h"
#include "SeedTasks.h"
#include "SessionWatches.h"
#include "StoreFailure.h"
#include "StoreFixture.h"
#include "TaskDetailDraft.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "TaskStageOperations.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// The value ends in 250 ms on purpose of the comparisons below: a write or reply that rounded to
// whole seconds would no longer equal it, and dispatch grouping is checked to the millisecond.
const QDateTime deadline = QDateTime::fromMSecsSinceEpoch(1798700400250, Qt::UTC);

// Lets creation() compare which fields were sent without depending on the order in which they were
// put into the body.
QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Turns a stored task into the draft an editor would start from. The values are matched by
// position, so their order has to stay that of the fields fromTaskFields() takes. The task's
// version goes along, and a later save sends it as expectedVersion.
TaskDetailDraft draftOf(const TodayTask &task)
{
    return TaskDetailDraft::fromTaskFields({task.note(), task.taskRemark(), task.scriptUrl(),
                                            task.caption(), task.coverURL(), task.publishUrl(),
                                            task.assigneeIds(), task.dueDate(),
                                            task.stationCircled(), task.version()});
}

// Keeps the list's order and any repeated ids; an empty list gives an empty list.
QStringList idsOf(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &task : tasks)
        ids << task.id();
    return ids;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests, in the order
// they are declared. A slot whose name ends in _data supplies the rows for the test of the same
// name instead of being a test itself.
class TaskWritesTest : public QObject
{
    Q_OBJECT

private slots:
    // Only the changed fields travel, with the version; a removed deadline is sent as removed and
    // the service drops it too.
    void draftSave()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // A copy taken before the write, so that the version compared further down is still the
        // old one.
        const TodayTask before = *f.task("t-05");
        QVERIFY(before.dueDate());
        // The save works out what changed by comparing edited with starting, so both begin equal
        // and just one field is altered.
        const TaskDetailDraft starting = draftOf(before);
        TaskDetailDraft edited = starting;
        edited.remark = QStringLiteral("只改备注");
        auto outcome = awaitOutcome(store.tasks().saveTaskDraft("t-05", edited, starting));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        // The whole body is compared, not single keys: one unchanged field sent along would fail
        // here.
        QCOMPARE(bodyOf(f.requestsTo("/app/tasks/t-05").last()),
                 QJsonObject({{"expectedVersion", before.version()}, {"remark", "只改备注"}}));
        QCOMPARE(f.task("t-05")->taskRemark(), QStringLiteral("只改备注"));
        QCOMPARE(f.task("t-05")->version(), before.version() + 1);

        // The next save has to start from the stored task again. The write above raised the
        // version by one, and the old draft would send the number from before it.
        const TaskDetailDraft saved = draftOf(*f.task("t-05"));
        edited = saved;
        edited.dueAt.reset();
        edited.scriptUrl.clear();
        outcome = awaitOutcome(store.tasks().saveTaskDraft("t-05", edited, saved));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        const QJsonObject sent = bodyOf(f.requestsTo("/app/tasks/t-05").last());
        // An unchanged field is left out of the body, so a removal cannot be shown by a missing
        // key; it has to be an explicit null.
        QVERIFY(sent.contains("dueAt") && sent.value("dueAt").isNull());
        QCOMPARE(f.task("t-05")->dueDate(), std::nullopt);
        // JSON numbers are doubles in Qt, so this accepts both a null and a missing dueAt on the
        // service's side, but no date.
        QVERIFY(!f.service.state().task("t-05").value("dueAt").isDouble());

        // The pull after the write keeps what the service has: no deadline.
        f.scheduler.advance(1800);
        // The pull starts after the scheduler was moved forward, and its request goes out through
        // the event loop. Waiting for the request first matters: isRefreshing() could still be
        // false because nothing had begun, and the deadline would be checked before the pull had a
        // chance to bring it back.
        QTRY_COMPARE(f.requestCount("GET", "/app/me"), 1);
        QTRY_VERIFY(!store.isRefreshing());
        QCOMPARE(f.task("t-05")->dueDate(), std::nullopt);

        // A service that keeps the deadline the draft removed: the store shows the kept date and
        // the save fails visibly instead of passing as saved.
        const TaskDetailDraft dated = draftOf(*f.task("t-05"));
        // The task has no deadline at this point, so one is saved first to have something to
        // remove.
        edited = dated;
        edited.dueAt = deadline;
        QVERIFY(awaitOutcome(store.tasks().saveTaskDraft("t-05", edited, dated)).succeeded);
        const TaskDetailDraft withDeadline = draftOf(*f.task("t-05"));
        edited = withDeadline;
        edited.dueAt.reset();
        // The reply names the same millisecond value that the draft has just removed, so it
        // contradicts the null that was sent.
        f.service.addFault({.path = "/app/tasks/t-05",
                            .kind = LocalFault::Kind::Body,
                            .body = QByteArray(R"({"dueAt":)")
                                + QByteArray::number(deadline.toMSecsSinceEpoch()) + "}"});
        outcome = awaitOutcome(store.tasks().saveTaskDraft("t-05", edited, withDeadline));
        QCOMPARE(outcome.errorText(), QStringLiteral("截止时间未能移除，请重试"));
        QCOMPARE(f.task("t-05")->dueDate(), std::optional<QDateTime>(deadline));
        // The failure stays with this save's outcome: the store's general write error remains
        // unset and the session is kept.
        QCOMPARE(store.writeError(), std::nullopt);
        QCOMPARE(store.sessionToken(), std::optional<QString>("local-token-lin"));
    }

    // A reply without "version" keeps the known version, so the next save still carries it.
    void replyWithoutVersionKeepsTheKnownOne()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        const TodayTask before = *f.task("t-05");
        // The title in the reply differs from the one typed below, which shows whose text ends up
        // in the store, and the reply has no version.
        f.service.addFault({.path = "/app/tasks/t-05",
                            .kind = LocalFault::Kind::Body,
                            .body = R"({"title":"服务器标题"})"});
        TaskDetailDraft starting = draftOf(before);
        TaskDetailDraft edited = starting;
        edited.title = QStringLiteral("我的标题");
        auto outcome = awaitOutcome(store.tasks().saveTaskDraft("t-05", edited, starting));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(f.task("t-05")->note(), QStringLiteral("服务器标题"));
        QCOMPARE(f.task("t-05")->version(), before.version());
        // Zero would not do as a fallback: the texts write in assigneeDueDateAndTexts() passes 0
        // and its request goes out without expectedVersion.
        QVERIFY(draftOf(*f.task("t-05")).version > 0);

        f.service.addFault(
            {.path = "/app/tasks/t-05", .kind = LocalFault::Kind::Body, .body = "{}"});
        // The three optional texts are content, caption and remark, in that order. The reply is an
        // empty object, so the caption checked below can come from nothing but the value that was
        // sent.
        outcome = awaitOutcome(store.tasks().updateTaskTexts(
            "t-05", std::nullopt, QStringLiteral("文案"), std::nullopt, before.version()));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(f.task("t-05")->version(), before.version());
        QCOMPARE(f.task("t-05")->caption(), std::optional<QString>(QStringLiteral("文案")));
    }

    // A person without an id is a choice to correct: its own text, nothing sent, no 无网络.
    void personWithoutAnId()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // The third field is the id an assignment sends, as the m-wang case in
        // assigneeDueDateAndTexts() shows. It is empty here, so a name alone does not pick a
        // person.
        const auto outcome = awaitOutcome(store.tasks().assignTask(
            "t-05", {QStringLiteral("无名"), std::nullopt, QString(), QString()}));
        QCOMPARE(outcome.errorText(), QStringLiteral("请指定负责人"));
        QCOMPARE(store.writeError(), std::nullopt);
        // Refusing the choice must not leave the store counted as busy; reloadTask(), for one,
        // gives up while a write runs.
        QCOMPARE(store.writeBusyCount(), 0);
        // Requests made by the sign-in do not show up in this list, so an entry here would come
        // from the assignment.
        QVERIFY(f.service.requests().isEmpty());
        QCOMPARE(store.sessionToken(), std::optional<QString>("local-token-lin"));
    }

    // Chains several writes on one task with no pull between them. If the task starts at version
    // v, the assignment sends v and stores v + 1, the deadline sends v + 1 and stores v + 2, and
    // the draft save then starts from v + 2.
    void assigneeDueDateAndTexts()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        const TodayTask before = *f.task("t-05");
        // The name given is shorter than the one the service has for m-wang, so the name check
        // below tells which of the two the store took.
        auto outcome = awaitOutcome(store.tasks().assignTask(
            "t-05", {QStringLiteral("王"), std::nullopt, QStringLiteral("m-wang"), QString()}));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(bodyOf(f.requestsTo("/app/tasks/t-05").last()),
                 QJsonObject({{"expectedVersion", before.version()}, {"assigneeId", "m-wang"}}));
        QCOMPARE(f.task("t-05")->assigneeName(), QStringLiteral("王浩")); // the service's name
        QCOMPARE(f.task("t-05")->assigneeIds(), QStringList {"m-wang"});

        // Each write takes the version the service answers, so the next one, sent before any
        // pull, is not refused as stale: a subtask given its person and then its deadline.
        QCOMPARE(f.task("t-05")->version(), before.version() + 1);
        outcome = awaitOutcome(store.tasks().updateTaskDueDate("t-05", deadline));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(bodyOf(f.requestsTo("/app/tasks/t-05").last()),
                 QJsonObject({{"expectedVersion", before.version() + 1},
                              {"dueAt", deadline.toMSecsSinceEpoch()}}));
        QCOMPARE(f.task("t-05")->dueDate(), std::optional<QDateTime>(deadline));
        // The display text has to be filled along with the date; its wording is not fixed here.
        QVERIFY(!f.task("t-05")->deliveryTime().isEmpty());
        QCOMPARE(f.task("t-05")->version(), before.version() + 2);
        TaskDetailDraft starting = draftOf(*f.task("t-05"));
        TaskDetailDraft edited = starting;
        edited.remark = QStringLiteral("随后保存");
        outcome = awaitOutcome(store.tasks().saveTaskDraft("t-05", edited, starting));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));

        // An answer without a version keeps the known one.
        const qint64 known = f.task("t-05")->version();
        f.service.addFault(
            {.path = "/app/tasks/t-05", .kind = LocalFault::Kind::Body, .body = "{}"});
        QVERIFY(
            awaitOutcome(store.tasks().updateTaskDueDate("t-05", deadline.addDays(1))).succeeded);
        QCOMPARE(f.task("t-05")->version(), known);
        // The reply had no dueAt, so the new date is the one that was asked for.
        QCOMPARE(f.task("t-05")->dueDate(), std::optional<QDateTime>(deadline.addDays(1)));

        // Texts: nothing given sends nothing; the service's title wins over the given content.
        f.service.clearRequests();
        // All three texts are absent, so the call succeeds without a request even though a version
        // is given.
        QVERIFY(awaitOutcome(store.tasks().updateTaskTexts("t-05", {}, {}, {}, 3)).succeeded);
        QVERIFY(f.service.requests().isEmpty());
        // With version 0 the body has no expectedVersion, and the caption, which is not given, is
        // left out as well. Content is the name the title has in the request; the store shows it
        // as note().
        outcome = awaitOutcome(store.tasks().updateTaskTexts(
            "t-05", QStringLiteral("新标题"), std::nullopt, QStringLiteral("备注"), 0));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(bodyOf(f.requestsTo("/app/tasks/t-05").last()),
                 QJsonObject({{"content", "新标题"}, {"remark", "备注"}}));
        QCOMPARE(f.task("t-05")->note(), QStringLiteral("新标题"));
        QCOMPARE(f.task("t-05")->taskRemark(), QStringLiteral("备注"));
    }

    // A task known by its server id only: the draft, due date and texts reach it, the assignee
    // write does not.
    void taskKnownByItsServerId()
    {
        // Builds a store whose record id is " t-05 " while the service answers to "t-05", to tell
        // the writes that look a task up by its server id from those that need the exact record
        // id.
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // The store reads t-05 under a padded record id; the service keeps it as t-05.
        const QJsonObject record = f.service.state().task("t-05");
        QList<TodayTask> tasks = store.remoteTasks();
        for (TodayTask &task : tasks) {
            // recordId() gives access to the field itself, so the assignment changes the task in
            // this local list. The store sees it when the list is seeded below.
            if (task.id() == "t-05")
                task.recordId() = QStringLiteral(" t-05 ");
        }
        QVERIFY(seedTasks(store, f.service, tasks));
        // Checks the setup: if the plain id were still stored, the writes below would find the
        // task directly and prove nothing.
        QVERIFY(f.task(" t-05 ") && !f.task("t-05"));
        // Seeding hands the list to the service too, padded id included. That record is removed
        // and the one saved above put back, so the two sides differ in the id.
        f.service.state().removeTask(" t-05 ");
        f.service.state().putTask(record);
        f.service.clearRequests();
        QVERIFY(awaitOutcome(store.tasks().updateTaskDueDate("t-05", deadline)).succeeded);
        QCOMPARE(f.task(" t-05 ")->dueDate(), std::optional<QDateTime>(deadline));
        QVERIFY(
            awaitOutcome(store.tasks().assignTask("t-05", {"王浩", {}, "m-wang", {}})).succeeded);
        // The request was accepted by the service, yet the stored copy keeps its old assignee,
        // because this write does not find it under the padded id.
        QVERIFY(f.task(" t-05 ")->assigneeIds() != QStringList {"m-wang"});
        // Without a stored copy under that id the writes carry no expected version.
        QVERIFY(!bodyOf(f.requestsTo("/app/tasks/t-05").last()).contains("expectedVersion"));
    }

    // Checks what a creation sends and how the reply becomes stored tasks: one request carries all
    // titles, and the tasks that come back are added at the end of the list in title order.
    void creation()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        const qsizetype count = store.remoteTasks().size();
        const auto created = awaitOutcome(
            store.tasks().createTask("topic", "p-chayin", "m-chen", deadline, {"选题一", "选题二"},
                                     QString(), std::nullopt, std::nullopt, QString()));
        QVERIFY2(created.value, qPrintable(created.errorText()));
        const QJsonObject sent = bodyOf(f.requestsTo("/app/tasks").value(0));
        // The optional values that were not given have no key at all, while the empty remark is
        // still sent.
        QCOMPARE(sortedKeys(sent),
                 (QStringList {"assigneeId", "dueAt", "kind", "projectId", "remark", "titles"}));
        QCOMPARE(created.value->size(), 2);
        QCOMPARE(created.value->at(0).note(), QStringLiteral("选题一"));
        QCOMPARE(created.value->at(1).note(), QStringLiteral("选题二"));
        QCOMPARE(created.value->at(0).projectIds(), QStringList {"p-chayin"});
        // Two titles make two tasks, so the list grows by two and its last entry is the second
        // title's task.
        QCOMPARE(store.remoteTasks().size(), count + 2);
        QCOMPARE(store.remoteTasks().last().id(), created.value->at(1).id());

        // A reply that leaves out the project: the request's project and its name fill in.
        f.service.addFault({.path = "/app/tasks",
                            .kind = LocalFault::Kind::Body,
                            .body = R"({"items":[{"id":"new-1","title":"x","projectIds":[],
                                        "project":"recAbcdefgh1"}]})"});
        // The reply above has an empty project list and a record id where the name belongs. Both
        // have to be replaced from the request's p-chayin, or the task would belong to no project
        // and show the raw id.
        const auto filled = awaitOutcome(store.tasks().createTask(
            "edit", "p-chayin", "m-liu", deadline, {"x"}, {}, {}, {"t-23"}, "r"));
        QVERIFY2(filled.value, qPrintable(filled.errorText()));
        QCOMPARE(f.task("new-1")->projectIds(), QStringList {"p-chayin"});
        const QString name = f.task("new-1")->project();
        // Whatever the project is called, the name must be neither missing nor the record id from
        // the reply.
        QVERIFY(!name.isEmpty() && !name.startsWith("rec"));
        QCOMPARE(bodyOf(f.requestsTo("/app/tasks").last()).value("parentId"), QJsonValue("t-23"));
    }

    // A creation in a project that has ended is refused by the store itself, with its own text and
    // without a request to the service.
    void creationInAnEndedProject()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // Ended projects are not among the task choices; the project list still has them.
        const QString projectId = QStringLiteral("p-ended");
        // The project is added on the service after the sign-in, so the store learns of it, and of
        // its ended state, from the refresh that follows. Without that refresh the store would not
        // know the project.
        f.service.state().putProject(
            projectRecord(projectId, QStringLiteral("已结束的项目"), QStringLiteral("已结束")));
        QVERIFY(awaitOutcome(store.requestRefresh(true, true)).succeeded);
        // Drops the refresh's requests, so that what is left was sent by the creation.
        f.service.clearRequests();
        const auto outcome = awaitOutcome(store.tasks().createTask(
            "topic", projectId, "m-chen", deadline, {"x"}, {}, {}, {}, QString()));
        QCOMPARE(outcome.errorText(), QStringLiteral("项目已结束，请重新选择所属项目"));
        QCOMPARE(store.writeBusyCount(), 0);
        QVERIFY(f.requestsTo("/app/tasks").isEmpty());
    }

    // Same person and same millisecond deadline share a request; groups go one by one and a
    // failing group stops the rest.
    void dispatchGroups()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        const QDateTime later = deadline.addSecs(60);
        // Four entries make three groups: t-26 is alone, t-28 and t-33 share person and deadline,
        // and t-30 has another person. t-33 joins the earlier group although t-30 stands between
        // them, so equal entries need not be neighbours.
        auto outcome = awaitOutcome(store.taskStages().dispatchTask({{"t-26", "m-liu", deadline},
                                                                     {"t-28", "m-liu", later},
                                                                     {"t-30", "m-wang", deadline},
                                                                     {"t-33", "m-liu", later}}));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QStringList paths;
        // Lists the dispatches as path and item ids. The path names the first task of the group,
        // and groups are sent in the order in which they first appear.
        for (const RecordedRequest &request : f.service.requests()) {
            if (request.path.endsWith("/dispatch"))
                paths << request.path + " "
                        + bodyOf(request).value("itemIds").toVariant().toStringList().join(',');
        }
        QCOMPARE(
            paths,
            (QStringList {"/app/tasks/t-26/dispatch t-26", "/app/tasks/t-28/dispatch t-28,t-33",
                          "/app/tasks/t-30/dispatch t-30"}));
        QCOMPARE(f.task("t-33")->assigneeIds(), QStringList {"m-liu"});

        // Without this the dispatch of t-30 from the first round would still be listed and the
        // check that it was not sent again would fail.
        f.service.clearRequests();
        f.service.addFault({.path = "/app/tasks/t-28/dispatch",
                            .status = 500,
                            .message = QStringLiteral("派单失败")});
        // Three different people make three groups: the first goes through, the second gets the
        // 500 and the third is not sent.
        outcome = awaitOutcome(store.taskStages().dispatchTask({{"t-26", "m-wang", deadline},
                                                                {"t-28", "m-chen", deadline},
                                                                {"t-30", "m-he", deadline}}));
        QCOMPARE(outcome.errorText(), QStringLiteral("派单失败"));
        // A group that went through before the failure stays applied; nothing is rolled back.
        QCOMPARE(f.task("t-26")->assigneeIds(), QStringList {"m-wang"});
        QVERIFY(f.requestsTo("/app/tasks/t-30/dispatch").isEmpty());

        // The task id plays no part in the match. The same person and instant match, and one
        // millisecond more is already a different group.
        QVERIFY(TaskStageOperations::dispatchGroupMatches({"a", "m", deadline},
                                                          {"b", "m", deadline.addMSecs(0)}));
        QVERIFY(!TaskStageOperations::dispatchGroupMatches({"a", "m", deadline},
                                                           {"b", "m", deadline.addMSecs(1)}));
        // An empty selection counts as done, not as an error.
        QVERIFY(awaitOutcome(store.taskStages().dispatchTask({})).succeeded);
    }

    // Restored tasks are back in work whatever the reply says, leave the archive and are applied
    // again after the refresh.
    void restore()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // The completed t-15 is in the archive, not in the live list.
        QVERIFY(!f.task("t-15"));
        const auto archived = store.taskReads().archiveRemoteTasks();
        // Confirms the starting point: the task must be found completed in the archive, or its
        // return to the live list would show nothing.
        QVERIFY(archived && std::any_of(archived->cbegin(), archived->cend(), [](const auto &t) {
                    return t.id() == QStringLiteral("t-15") && t.isCompleted();
                }));
        // The reply names the task but still calls it completed and terminated, so a store that
        // copied these fields would leave it out of work.
        f.service.addFault({.path = "/app/tasks/t-15/restore",
                            .kind = LocalFault::Kind::Body,
                            .body = R"({"id":"t-15","completed":true,"terminated":true,
                                        "terminatedReason":"x","version":9})"});
        // Empty ids are skipped and repeated ones merged, so these three entries lead to a single
        // request.
        const auto outcome = awaitOutcome(store.tasks().restoreTasks({"t-15", "", "t-15"}));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(f.requestsTo("/app/tasks/t-15/restore").size(), 1);
        const TodayTask restored = *f.task("t-15");
        QVERIFY(!restored.isCompleted());
        QVERIFY(!restored.terminated());
        QCOMPARE(restored.terminatedReason(), std::nullopt);
        QCOMPARE(f.requestCount("GET", "/app/me"), 1); // the refresh after the restore
        // With nothing left after the empty ids are dropped, the call still succeeds.
        QVERIFY(awaitOutcome(store.tasks().restoreTasks({"", ""})).succeeded);

        // Three ids, the second unconfirmed: two requests, one refresh, nothing applied.
        f.service.clearRequests();
        f.service.addFault(
            {.path = "/app/tasks/t-14/restore", .kind = LocalFault::Kind::Body, .body = "{}"});
        // The ids go one at a time: t-19 is restored, t-14 gets an empty object that does not name
        // the task and so counts as unconfirmed, and t-13 is not asked for.
        const auto failed = awaitOutcome(store.tasks().restoreTasks({"t-19", "t-14", "t-13"}));
        QCOMPARE(failed.errorText(), QStringLiteral("恢复未确认"));
        QCOMPARE(f.requestsTo("/app/tasks/t-13/restore").size(), 0);
        // The refresh runs after the failure as well. t-19 was already restored on the service,
        // and this is how the store can learn of it.
        QCOMPARE(f.requestCount("GET", "/app/me"), 1);
    }

    // Trash removes every task whose id or server id is the trashed id, from both lists.
    void trash()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // A second record whose id is t-05 padded: its server id is t-05 too.
        QList<TodayTask> tasks = store.remoteTasks();
        // Copies the stored t-05 so that the two records differ in nothing but the padding of the
        // id.
        TodayTask copy = *f.task("t-05");
        copy.recordId() = QStringLiteral(" t-05 ");
        tasks << copy;
        QVERIFY(seedTasks(store, f.service, tasks));
        // Both records must be present before the trashing, or the check that both are gone would
        // pass too easily.
        QVERIFY(f.task("t-05") && f.task(" t-05 "));
        const auto outcome = awaitOutcome(store.tasks().moveTaskToTrash("t-05"));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QVERIFY(!f.task("t-05") && !f.task(" t-05 "));
        QVERIFY(f.service.state().task("t-05").isEmpty());

        // With the capability switched off the store has to refuse with its own text: the task
        // stays in the list and no trash request is sent.
        f.service.state().setTrashCapability(false);
        const auto refused = awaitOutcome(store.tasks().moveTaskToTrash("t-06"));
        QCOMPARE(refused.errorText(), QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
        QVERIFY(f.task("t-06"));
        QVERIFY(f.requestsTo("/app/tasks/t-06/trash").isEmpty());
    }

    // Follows one reload through the cases that decide whether a fetched task is applied: its
    // version against the stored one, a running write, lists that changed during the fetch, and a
    // switch of account. The steps share one store and build on each other, so their order
    // matters.
    void reloadTaskVersions()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // The store holds a newer version than the one the service answers next.
        const qint64 version = f.task("t-05")->version();
        // Keeps the service's present record, so that it can be put back once the store has read
        // the newer one.
        const QJsonObject older = f.service.state().task("t-05");
        QJsonObject newer = older;
        newer.insert("title", QStringLiteral("本地较新"));
        newer.insert("version", version + 5);
        f.service.state().putTask(newer);
        QVERIFY(awaitOutcome(store.requestRefresh(true, false)).succeeded);
        QCOMPARE(f.task("t-05")->version(), version + 5);
        f.service.state().putTask(older);
        auto reloaded = awaitOutcome(store.tasks().reloadTask("t-05"));
        // True means that the reload was carried out, not that the task changed: the answer had
        // version v against the stored v + 5, so the newer local title stays.
        QCOMPARE(reloaded.value, std::optional<bool>(true));
        QCOMPARE(f.task("t-05")->note(), QStringLiteral("本地较新"));

        // The answer now has the same version as the stored copy, v + 5, and is applied. Only a
        // lower version is turned away.
        f.service.state().updateTask("t-05", {{"title", "服务器较新"}, {"version", version + 5}});
        reloaded = awaitOutcome(store.tasks().reloadTask("t-05"));
        QCOMPARE(reloaded.value, std::optional<bool>(true));
        QCOMPARE(f.task("t-05")->note(), QStringLiteral("服务器较新"));

        // Nothing is reloaded while a write runs.
        f.service.addFault(
            {.path = "/app/tasks/t-05", .kind = LocalFault::Kind::Delay, .delayMs = 1000});
        // The delayed reply keeps this write open while the reload below is tried.
        const auto writing = startRunning(store.tasks().updateTaskDueDate("t-05", deadline));
        // The write has to be counted as running first; otherwise the reload could slip in before
        // it and succeed.
        QTRY_COMPARE(store.writeBusyCount(), 1);
        reloaded = awaitOutcome(store.tasks().reloadTask("t-06"));
        QCOMPARE(reloaded.value, std::optional<bool>(false));
        // The write has to end before the next steps, since a reload is refused for as long as it
        // is busy.
        QVERIFY(waitUntilFinished(writing));
        QVERIFY(writing.outcome->succeeded);
        // A task the service does not know gives false, the same answer as a reload that was
        // refused.
        QCOMPARE(awaitOutcome(store.tasks().reloadTask("no-such-task")).value,
                 std::optional<bool>(false));

        // A task the store lacks is added, unless the task lists changed while it was fetched:
        // the service takes t-07 away, the store reads that, and the service has it again.
        const QJsonObject t07 = f.service.state().task("t-07");
        QVERIFY(f.service.state().removeTask("t-07"));
        // The store has to read the list while t-07 is missing, so that it drops the task; the
        // record is put back on the service afterwards.
        QVERIFY(awaitOutcome(store.requestRefresh(true, false)).succeeded);
        QVERIFY(!f.task("t-07"));
        f.service.state().putTask(t07);
        f.service.clearRequests();
        f.service.addFault(
            {.path = "/app/tasks/t-07", .kind = LocalFault::Kind::Delay, .delayMs = 400});
        const auto raced = startRunning(store.tasks().reloadTask("t-07"));
        // The fetch must already be under way when the lists change. A write that finished before
        // the reload began would not count as a change during it.
        QTRY_COMPARE(f.requestsTo("/app/tasks/t-07").size(), 1);
        // A write's reply changes the lists meanwhile.
        QVERIFY(awaitOutcome(store.tasks().updateTaskDueDate("t-06", deadline)).succeeded);
        QVERIFY(waitUntilFinished(raced));
        QCOMPARE(raced.outcome->value, std::optional<bool>(false));
        QVERIFY(!f.task("t-07"));
        // The same reload with nothing else going on does add the task, at the end of the list, so
        // the refusal above came from the changed lists.
        QCOMPARE(awaitOutcome(store.tasks().reloadTask("t-07")).value, std::optional<bool>(true));
        QCOMPARE(store.remoteTasks().last().id(), QStringLiteral("t-07"));

        // A reply that arrives for another account is not applied. The reload's reply waits
        // until the other member's sign-in has landed, and that member's task load waits until
        // the reply was handled: the list is still the one the reply would have changed.
        f.service.addFault(
            {.path = "/app/tasks/t-06", .method = "GET", .kind = LocalFault::Kind::Hold});
        // A full copy of the task, compared as a whole after the switch, so that any field taken
        // from the late reply would show.
        const TodayTask kept = *f.task("t-06");
        // Makes the service's record differ from the stored one; without a difference, applying
        // the reply could not be noticed.
        f.service.state().updateTask("t-06", {{"title", "别的账号看不到"}});
        // The due date's write above went to the same path.
        const qsizetype reads = f.requestCount("GET", "/app/tasks/t-06");
        const auto switched = startRunning(store.tasks().reloadTask("t-06"));
        // Waits until the reload has reached the service, where its reply is held. If the account
        // changed earlier, the request would not belong to the first account.
        QTRY_COMPARE(f.requestCount("GET", "/app/tasks/t-06"), reads + 1);
        const qsizetype loads = f.requestCount("GET", "/app/tasks");
        f.service.addFault({.path = "/app/tasks", .method = "GET", .kind = LocalFault::Kind::Hold});
        QVERIFY(f.switchAccount());
        // Lets the reload's reply go now that the other member is signed in. The list load has its
        // own hold, so the stored t-06 cannot have been replaced by that load when it is compared.
        QVERIFY(f.service.releaseHeld());
        QVERIFY(waitUntilFinished(switched));
        QCOMPARE(switched.outcome->value, std::optional<bool>(false));
        QCOMPARE(*f.task("t-06"), kept);
        // The other member's load then goes on and reads the list the service holds.
        QTRY_COMPARE(f.requestCount("GET", "/app/tasks"), loads + 1);
        QVERIFY(f.service.releaseHeld());
        QVERIFY(waitForRefreshEnd(store));
        // The changed title arrives with the new member's own load, which shows that it was there
        // to be read and that the earlier reply was really dropped.
        QCOMPARE(f.task("t-06")->note(), QStringLiteral("别的账号看不到"));
    }

    // Ends a task first, so that there is at least one history line to fetch and a record whose
    // terminated flag is set.
    void historyAndRecord()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        QVERIFY(awaitOutcome(store.tasks().terminateTask("t-05", "不做了")).succeeded);
        const auto lines = awaitOutcome(store.tasks().fetchTaskHistory("t-05"));
        QVERIFY2(lines.value && !lines.value->isEmpty(), qPrintable(lines.errorText()));
        const auto record = awaitOutcome(store.tasks().fetchTaskRecord("t-05"));
        QCOMPARE(record.value->terminated, std::optional<bool>(true));
        // For an unknown id the error text reaches the caller through the outcome, and there is no
        // record.
        QCOMPARE(awaitOutcome(store.tasks().fetchTaskRecord("nope")).errorText(),
                 QStringLiteral("任务不存在"));
    }

    // Checks the work right on altered local copies, then the order of the archive lists and the
    // merging of extra people into the directory. The check judges the task it is handed, so
    // nothing has to be stored for it.
    void workChecksAndLists()
    {
        StoreFixture f;
        QVERIFY(f.signIn(QStringLiteral("local-token-wang")));
        SessionStore &store = *f.store;
        TodayTask own = *f.task("t-06");
        QVERIFY(store.taskReads().canWorkOnTask(own));
        // The task was workable for this member a line earlier; giving it to someone else is
        // enough to take the right away.
        own.assigneeIds() = {QStringLiteral("m-liu")};
        QVERIFY(!store.taskReads().canWorkOnTask(own));
        TodayTask held = *f.task("t-06");
        // A fresh copy with its original assignee, so that the hold alone is what forbids the
        // work.
        held.dispatchHold() = true;
        QVERIFY(!store.taskReads().canWorkOnTask(held));

        // Signs in again on the same fixture; the task is taken anew afterwards so that it comes
        // from this account's list.
        QVERIFY(f.signIn(QStringLiteral("local-token-lin")));
        TodayTask publish = *f.task("t-09");
        QVERIFY(store.taskReads().canWorkOnTask(publish));
        publish.terminated() = true;
        QVERIFY(!store.taskReads().canWorkOnTask(publish));

        for (const TodayTask &task : store.taskReads().terminatedArchiveTasks())
            QVERIFY(task.terminated());
        const QList<TodayTask> completed = store.taskReads().completedArchiveTasks();
        // archiveTaskOrder() says whether its first task belongs before its second. Asking whether
        // a task belongs before its predecessor finds a wrong order but lets equal neighbours
        // stand.
        for (qsizetype i = 1; i < completed.size(); ++i)
            QVERIFY(!TaskReads::archiveTaskOrder(completed.at(i), completed.at(i - 1)));

        // Takes an id that is surely in the directory, or an empty one when there are no directory
        // people.
        const QString directoryId = store.directoryPeople().isEmpty()
            ? QString()
            : store.directoryPeople().first().id.value_or(QString());
        // Of the three extra people one is added: the first repeats a directory id once the spaces
        // are trimmed, the second is new, and the third has no id and is dropped. Ten directory
        // people would give eleven.
        const QList<ProjectPerson> people = store.taskReads().pickablePeople(
            {{QStringLiteral("别名"), std::nullopt, " " + directoryId + " ", QString()},
             {QStringLiteral("外援"), std::nullopt, QStringLiteral("x-1"), QString()},
             {QStringLiteral("无号"), std::nullopt, std::nullopt, QString()}});
        QCOMPARE(people.size(), store.directoryPeople().size() + 1);
        // Extra people come after those of the directory.
        QCOMPARE(people.last().name, QStringLiteral("外援"));
        QCOMPARE(idsOf({}), QStringList());
    }

    // Who may act on a task: its assignee (a directory profile id stands for the person), else
    // the producer of its project outside the publish stage; never without the task edit right.
    void workCheckByAssigneeAndProducer_data()
    {
        QTest::addColumn<QStringList>("assigneeIds");
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("editRight");
        QTest::addColumn<bool>("allowed");
        // The signed-in member is m-chen; this row names the assignee by the directory profile
        // instead, which works only if the store looks the profile up.
        QTest::newRow("assigned by profile id") << QStringList {"pf-chen"} << "p-chayin"
                                                << "拍摄" << true << true;
        QTest::newRow("someone else's, other producer") << QStringList {"m-liu"} << "p-chayin"
                                                        << "拍摄" << true << false;
        // This row and the next differ only in the stage: producing the project is enough at 拍摄
        // and not at 发布.
        QTest::newRow("producer, shoot stage") << QStringList {"m-liu"} << "p-yuelu"
                                               << "拍摄" << true << true;
        QTest::newRow("producer, publish stage") << QStringList {"m-liu"} << "p-yuelu"
                                                 << "发布" << true << false;
        // The stage limits the producer, not the assignee, who may still work at 发布.
        QTest::newRow("assigned, publish stage") << QStringList {"m-chen"} << "p-chayin"
                                                 << "发布" << true << true;
        // Set against the assigned rows above, this shows that being the assignee does not make up
        // for a missing edit right.
        QTest::newRow("assigned, no edit right") << QStringList {"m-chen"} << "p-chayin"
                                                 << "拍摄" << false << false;
    }

    // Runs once for each row, with a fixture of its own, so a right taken away in one row does not
    // reach the next.
    void workCheckByAssigneeAndProducer()
    {
        QFETCH(QStringList, assigneeIds);
        QFETCH(QString, projectId);
        QFETCH(QString, phase);
        QFETCH(bool, editRight);
        QFETCH(bool, allowed);
        StoreFixture f;
        // QJsonObject hands out copies, so each level has to be put back into the one above it:
        // edit into permissions, permissions into member, and member into the service. This comes
        // before the sign-in, so the account is read with the right already gone.
        if (!editRight) {
            QJsonObject member = f.service.state().member(SampleOrganisation::directorId);
            QJsonObject permissions = member.value("permissions").toObject();
            QJsonObject edit = permissions.value("edit").toObject();
            edit.insert("tasks", false);
            permissions.insert("edit", edit);
            member.insert("permissions", permissions);
            f.service.state().putMember(member);
        }
        QVERIFY(f.signIn(QStringLiteral("local-token-chen")));
        SessionStore &store = *f.store;
        // The rows describe an ordinary member; for a super account their expected values would
        // not test the same rules.
        QVERIFY(!store.account()->isSuper);
        // The directory comes with the collaboration poll's first check.
        f.activeWindow = true;
        // Without the directory the row that assigns by profile id could not be resolved to the
        // member, so its arrival is checked before the rule is.
        QVERIFY(awaitOutcome(store.watches().checkCollaborationStamp()).succeeded);
        QVERIFY(!store.directoryProfiles().isEmpty());
        // The task is made by hand and is not in the store, so the answer rests on the fields set
        // here together with the store's account, projects and directory.
        TodayTask task;
        task.id() = QStringLiteral("x");
        task.assigneeIds() = assigneeIds;
        task.projectIds() = {projectId};
        task.phase() = phase;
        QCOMPARE(store.taskReads().canWorkOnTask(task), allowed);
    }

    // Walks through the sources of a project name in order: the task's own name, then its
    // parent's, then the fixed text 无.
    void resolvedProjectNames()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        TodayTask orphan = *f.task("t-24");
        // With its own name and project ids gone, t-24 is left with its parent, t-23, as the
        // source.
        orphan.project().clear();
        orphan.projectIds().clear();
        QCOMPARE(store.taskReads().resolvedProjectName(orphan), f.task("t-23")->project());
        // A parent that cannot be found leaves nothing to fall back on, so the fixed text appears.
        orphan.parentId() = QStringLiteral("nowhere");
        QCOMPARE(store.taskReads().resolvedProjectName(orphan), QStringLiteral("无"));
        // The parent is still unknown, yet the task's own name is used, so it is looked at before
        // the parent.
        orphan.project() = QStringLiteral("自定义");
        QCOMPARE(store.taskReads().resolvedProjectName(orphan), QStringLiteral("自定义"));
        QVERIFY(!store.remoteProjects().isEmpty());
    }
};

// Provides a main() with a QCoreApplication: there is an event loop for the waiting macros but no
// display is needed. The .moc include below has to stay, because the Q_OBJECT class is defined in
// this source and not in a header.
QTEST_GUILESS_MAIN(TaskWritesTest)
#include "tst_TaskWrites.moc"
