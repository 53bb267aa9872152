/*
 * Runs a store's task operations against a local service and checks what the store holds
 * afterwards, which text a failure carries and which requests were sent. Each test makes its own
 * fixture, and nearly all sign in first; faults are set before the operation they should hit. An
 * operation is either awaited to its end or started and left in flight, so that the account or the
 * clock can move before the reply. Timers run on a scheduler the tests advance by hand, while
 * requests are real exchanges, hence the polling checks. Changing the service's state directly
 * makes it differ from the store until the next pull.
 */
#include "StoreFailure.h"
#include "StoreFixture.h"
#include "TaskDetailDraft.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "TaskStageOperations.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Ends in a quarter of a second, so the equality checks on due dates also fail if fractions of a
// second get lost between store and service.
const QDateTime deadline = QDateTime::fromMSecsSinceEpoch(1798700400250, Qt::UTC);

// Field names at the top level of a request body, sorted to compare with a literal list. Comparing
// the whole list means an unexpected field fails the test just as a missing one does.
QStringList keysOf(const RecordedRequest &request)
{
    QStringList keys = bodyOf(request).keys();
    keys.sort();
    return keys;
}

// The single task of the store that is not among `before`.
std::optional<TodayTask> newTask(const SessionStore &store, const QSet<QString> &before)
{
    std::optional<TodayTask> found;
    for (const TodayTask &task : store.remoteTasks()) {
        if (!before.contains(task.id())) {
            // A second unknown task makes the answer empty, the same as finding none. A test that
            // gets a value has therefore shown that exactly one task was added.
            if (found)
                return std::nullopt;
            found = task;
        }
    }
    return found;
}

// Snapshot to take before an operation and hand to newTask() afterwards.
QSet<QString> idsOf(const SessionStore &store)
{
    QSet<QString> ids;
    for (const TodayTask &task : store.remoteTasks())
        ids.insert(task.id());
    return ids;
}

QString lastId(const SessionStore &store)
{
    return store.remoteTasks().isEmpty() ? QString() : store.remoteTasks().last().id();
}

// A creation that must hand no task to its caller.
QCoro::Task<void> nothingCreated(QCoro::Task<QList<TodayTask>> creation)
{
    // Turns a creation, which yields a list, into a task without a value, so that it can share the
    // Running<void> type with the other operations of the account change test.
    const QList<TodayTask> created = co_await std::move(creation);
    // The exception makes the run end as a failure, so a check for normal success also proves that
    // the list was empty.
    if (!created.isEmpty())
        throw std::runtime_error("created tasks handed to the caller");
}

} // namespace

class TaskStagesTest : public QObject
{
    Q_OBJECT

private slots:
    // Topic, script, shoot, edit, review, dispatch and publication, each merged at once.
    void topicToPublication()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;

        // Taken again before each later step that should add a task; with the old snapshot,
        // newTask() would see two new tasks and return nothing.
        QSet<QString> before = idsOf(store);
        auto outcome = awaitOutcome(
            store.taskStages().completeTopic(QStringLiteral("t-01"), {}, deadline, {}, {},
                                             {QStringLiteral("脚本：明前龙井")}, true));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(f.task("t-01")->completedFlag(), std::optional<bool>(true));
        QCOMPARE(f.task("t-01")->status(), QStringLiteral("已完成"));
        const auto script = newTask(store, before);
        QVERIFY(script);
        // The follow-up is appended to the store's list, not sorted in.
        QCOMPARE(script->id(), lastId(store));
        QCOMPARE(script->phase(), QStringLiteral("脚本"));
        QCOMPARE(script->note(), QStringLiteral("脚本：明前龙井"));
        QCOMPARE(script->project(), f.task("t-01")->project());
        // A deadline is passed as well, yet these three fields are all the body holds. value(0)
        // gives a default entry when no request was made, so that case fails the comparison
        // instead of reading past the end.
        QCOMPARE(keysOf(f.requestsTo("/app/tasks/t-01/complete-topic").value(0)),
                 (QStringList {"handoff", "itemIds", "titles"}));

        before = idsOf(store);
        outcome = awaitOutcome(store.taskStages().completeScript(
            script->id(), {}, {}, deadline, {}, QStringLiteral("https://docs.example/s1"),
            {QStringLiteral("拍摄：茶山")}, true));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(f.task(script->id())->scriptUrl(),
                 std::optional<QString>(QStringLiteral("https://docs.example/s1")));
        const auto shoot = newTask(store, before);
        QVERIFY(shoot);
        QCOMPARE(shoot->phase(), QStringLiteral("拍摄"));

        // The same pattern continues from here: the task found by one step is the input of the
        // next, so a failure early in the chain stops all that follows.
        before = idsOf(store);
        outcome = awaitOutcome(store.taskStages().completeShoot(
            shoot->id(), {}, {}, {}, {QStringLiteral("剪辑：茶山")}, true));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QVERIFY(f.task(shoot->id())->isCompleted());
        const auto edit = newTask(store, before);
        QVERIFY(edit);
        QCOMPARE(edit->phase(), QStringLiteral("剪辑"));

        outcome = awaitOutcome(store.taskStages().submitEdit(
            edit->id(), {}, std::nullopt, std::nullopt,
            {QStringLiteral("https://img.example/c.jpg")}, {QStringLiteral("文案")}, true));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        // The submitted edit waits for review: held, shown as in review, not workable.
        const TodayTask submitted = *f.task(edit->id());
        // These fields must agree with each other after one merge: the review state, the hold with
        // its next stage, and the status text that is shown.
        QCOMPARE(submitted.reviewStatus(), std::optional<QString>(QStringLiteral("待审核")));
        QVERIFY(submitted.isInReview());
        QVERIFY(submitted.dispatchHold());
        QCOMPARE(submitted.dispatchNext(), QStringLiteral("审核"));
        QCOMPARE(submitted.status(), QStringLiteral("审核中"));
        QVERIFY(!store.taskReads().canWorkOnTask(submitted));

        // Returned for revision: back in work with the reason, then submitted again.
        outcome = awaitOutcome(store.taskStages().returnScreen(
            edit->id(), QStringLiteral("节奏太慢"), submitted.version()));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        const TodayTask returned = *f.task(edit->id());
        QVERIFY(!returned.isInReview());
        // The reason is stored with a count in front: "节奏太慢" comes back as the first return,
        // "第1次退回：节奏太慢".
        QCOMPARE(returned.reviewFeedback(), QStringList {QStringLiteral("第1次退回：节奏太慢")});
        QCOMPARE(returned.lastReviewReturnedByID(),
                 std::optional<QString>(QStringLiteral("m-lin")));
        QVERIFY(returned.lastReviewReturnedAt());
        // Sent without cover or captions this time; being back in review does not depend on giving
        // them again.
        outcome = awaitOutcome(store.taskStages().submitEdit(edit->id(), {}, std::nullopt,
                                                             std::nullopt, {}, {}, true));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        const TodayTask resubmitted = *f.task(edit->id());
        QVERIFY(resubmitted.isInReview());
        QCOMPARE(submitted.coverURL(),
                 std::optional<QString>(QStringLiteral("https://img.example/c.jpg")));

        before = idsOf(store);
        outcome
            = awaitOutcome(store.taskStages().passScreen(edit->id(), resubmitted.version(), false));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        // The body is exactly the expected version; the false in the last argument adds no field.
        // The version has to be read after the second submission, since the return and the new
        // submission lie between it and the first.
        QCOMPARE(bodyOf(f.requestsTo("/app/tasks/" + edit->id() + "/pass-screen").value(0)),
                 QJsonObject({{"expectedVersion", resubmitted.version()}}));
        QVERIFY(f.task(edit->id())->isCompleted());
        // Passing the edit completes it and adds a publication task, which starts out held until
        // somebody is assigned through a dispatch.
        const auto publish = newTask(store, before);
        QVERIFY(publish);
        QVERIFY(publish->dispatchHold());
        QCOMPARE(publish->dispatchNext(), QStringLiteral("发布"));

        outcome = awaitOutcome(
            store.taskStages().dispatchTask({{publish->id(), QStringLiteral("m-he"), deadline}}));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        const TodayTask dispatched = *f.task(publish->id());
        // One dispatch both releases the hold and sets the assignee and the due date. The call
        // gives only the member's id, yet the merged task has the name too.
        QVERIFY(!dispatched.dispatchHold());
        QCOMPARE(dispatched.assigneeIds(), QStringList {"m-he"});
        QCOMPARE(dispatched.assigneeName(), QStringLiteral("何静"));
        QCOMPARE(dispatched.dueDate(), std::optional<QDateTime>(deadline));

        // One map for each task to publish, naming the task by its id; here it is the same task
        // the request is addressed to.
        const QList<QMap<QString, QString>> items {
            {{"id", publish->id()}, {"url", "https://v.douyin.com/abc/"}, {"caption", "上线了"}}};
        outcome
            = awaitOutcome(store.tasks().publishTask(publish->id(), items, dispatched.version()));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        const TodayTask published = *f.task(publish->id());
        QVERIFY(published.isCompleted());
        QCOMPARE(published.publishUrl(),
                 std::optional<QString>(QStringLiteral("https://v.douyin.com/abc/")));
        const QJsonObject publishBody
            = bodyOf(f.requestsTo("/app/tasks/" + publish->id() + "/publish").value(0));
        // The caller passes no such flag; the publish operation adds it to the body by itself.
        QCOMPARE(publishBody.value("direct"), QJsonValue(true));
        QCOMPARE(publishBody.value("expectedVersion").toInteger(), dispatched.version());

        QCOMPARE(store.writeError(), std::nullopt);
        // The count goes up and down with the writes, so zero here means that each write of the
        // whole chain has given its mark back.
        QCOMPARE(store.writeBusyCount(), 0);
    }

    // A stale expected version is refused by the service; the store keeps its task and shows the
    // service's text; the failure is certain, so no 无网络 and no pull.
    void staleVersionIsAConflict()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        const TodayTask before = *f.task("t-05");
        QVERIFY(before.version() > 0);
        // Changes the task in the service alone. The store still holds the earlier version, and
        // every write up to the refresh sends that one.
        f.service.state().updateTask("t-05", {{"remark", "别人改过"}});

        // A save takes two drafts: the fields as they were when editing began and the fields as
        // edited. Here they differ in the remark alone.
        TaskDetailDraft starting = TaskDetailDraft::fromTaskFields(
            {before.note(), before.taskRemark(), before.scriptUrl(), before.caption(),
             before.coverURL(), before.publishUrl(), before.assigneeIds(), before.dueDate(),
             before.stationCircled(), before.version()});
        TaskDetailDraft edited = starting;
        edited.remark = QStringLiteral("我的备注");
        auto outcome = awaitOutcome(store.tasks().saveTaskDraft("t-05", edited, starting));
        QCOMPARE(outcome.errorText(), QStringLiteral("任务已更新，请刷新后重试"));
        // Compares the whole task: a refusal brings neither the user's remark nor the one now in
        // the service into the store.
        QCOMPARE(*f.task("t-05"), before);

        outcome = awaitOutcome(store.taskStages().passScreen("t-05", before.version(), false));
        QCOMPARE(outcome.errorText(), QStringLiteral("任务已更新，请刷新后重试"));
        outcome = awaitOutcome(
            store.taskStages().returnScreen("t-05", QStringLiteral("重剪"), before.version()));
        QCOMPARE(outcome.errorText(), QStringLiteral("任务已更新，请刷新后重试"));
        const QList<QMap<QString, QString>> items {{{"id", "t-05"}, {"url", "https://v/1"}}};
        outcome = awaitOutcome(store.tasks().publishTask("t-05", items, before.version()));
        QCOMPARE(outcome.errorText(), QStringLiteral("任务已更新，请刷新后重试"));

        QCOMPARE(store.writeError(), std::nullopt);
        // Far beyond the 1800 ms after which a successful write pulls, so a pull scheduled by one
        // of the refused writes would have started by now.
        f.scheduler.advance(5000);
        // An exchange with the service before counting, so that a pull just started would be in
        // its log and the zero below is not merely an early look.
        QVERIFY(f.service.roundTrip());
        QCOMPARE(f.requestCount("GET", "/app/me"), 0);

        // With the version the store has after a refresh, the same save goes through.
        QVERIFY(awaitOutcome(store.requestRefresh(true, false)).succeeded);
        const TodayTask fresh = *f.task("t-05");
        // Only the starting draft gets the fresh version and remark. The edited one still carries
        // the old version and the save goes through, so the version that is sent comes from the
        // starting draft.
        starting.version = fresh.version();
        starting.remark = fresh.taskRemark();
        outcome = awaitOutcome(store.tasks().saveTaskDraft("t-05", edited, starting));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(f.task("t-05")->taskRemark(), QStringLiteral("我的备注"));
        // One save moves the version by exactly one, and the store takes the new number from the
        // reply without another refresh.
        QCOMPARE(f.task("t-05")->version(), fresh.version() + 1);
    }

    // The connection drops after the service may have written: 无网络, no pull; the next write's
    // pull brings the service's state and clears the mark.
    void lostAnswerThenThePull()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        f.service.addFault({.path = "/app/tasks/t-05", .kind = LocalFault::Kind::Drop});
        const TodayTask before = *f.task("t-05");
        auto outcome = awaitOutcome(store.tasks().updateTaskDueDate("t-05", deadline));
        QCOMPARE(outcome.errorText(), QStringLiteral("连接中断，操作结果尚未确认，请刷新核对"));
        // Sent once and not repeated: the service may already have written the change, so the
        // outcome is left open.
        QCOMPARE(f.requestCount("PATCH", "/app/tasks/t-05"), 1);
        QCOMPARE(store.writeError(), std::optional<QString>(QStringLiteral("无网络")));
        // The store does not show the new date on a guess; it keeps the last value the service
        // confirmed.
        QCOMPARE(f.task("t-05")->dueDate(), before.dueDate());
        f.scheduler.advance(5000);
        QVERIFY(f.service.roundTrip());
        QCOMPARE(f.requestCount("GET", "/app/me"), 0);

        // The service did record the date.
        f.service.state().updateTask("t-05", {{"dueAt", deadline.toMSecsSinceEpoch()}});
        // These two writes touch other tasks. They succeed, which clears the mark and schedules
        // the pull that will also bring the date of t-05.
        outcome = awaitOutcome(store.tasks().updateTaskTexts("t-06", QStringLiteral("新标题"),
                                                             std::nullopt, std::nullopt, 0));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        outcome = awaitOutcome(store.tasks().assignTask(
            "t-07", {QStringLiteral("王浩"), std::nullopt, QStringLiteral("m-wang"), QString()}));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(store.writeError(), std::nullopt);
        // The scheduler has not moved since the two writes, so the delay can be tested to the
        // millisecond: nothing at 1799, the pull at 1800.
        f.scheduler.advance(1799);
        QVERIFY(f.service.roundTrip());
        QCOMPARE(f.requestCount("GET", "/app/me"), 0);
        f.scheduler.advance(1);
        // Advancing the scheduler only starts the pull; its replies arrive over the connection, so
        // the date has to be polled for.
        QTRY_COMPARE(f.task("t-05")->dueDate(), std::optional<QDateTime>(deadline));
        // Both writes share a single pull rather than causing one each.
        QCOMPARE(f.requestCount("GET", "/app/me"), 1);
    }

    // A reply without a confirmation is unconfirmed: nothing merged, writeError untouched.
    void unconfirmedCompletions_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("topic, empty") << "topic" << QByteArray("{}") << "选题完成未确认";
        // Follow-up items do not confirm anything by themselves; the completed task has to be in
        // the reply.
        QTest::newRow("topic, items only")
            << "topic" << QByteArray(R"({"items":[{"id":"x1"}]})") << "选题完成未确认";
        // An object without an id does not count as a task record.
        QTest::newRow("script, not a record")
            << "script" << QByteArray(R"({"completed":{"title":"x"}})") << "脚本完成未确认";
        QTest::newRow("shoot, null")
            << "shoot" << QByteArray(R"({"completed":null})") << "拍摄完成未确认";
        // An id is not enough for this operation, although a completed topic is accepted with
        // nothing more, as the merge rows below show.
        QTest::newRow("edit") << "edit" << QByteArray(R"({"completed":{"id":"t-08"}})")
                              << "交片未确认";
        QTest::newRow("pass") << "pass" << QByteArray(R"({"completed":"ok"})") << "审核没有写上";
        QTest::newRow("return") << "return" << QByteArray(R"({"completed":null})")
                                << "退回结果尚未确认，请刷新核对";
        QTest::newRow("dispatch") << "dispatch" << QByteArray("{}") << "派单未确认";
        QTest::newRow("publish") << "publish" << QByteArray(R"({"published":[]})") << "发布未确认";
        // A created item needs an id as well; one with only a title counts as not created.
        QTest::newRow("create") << "create" << QByteArray(R"({"items":[{"title":"x"}]})")
                                << "添加未确认";
        QTest::newRow("terminate") << "terminate" << QByteArray("{}") << "终止未确认";
        QTest::newRow("restore") << "restore" << QByteArray(R"({"ok":true})") << "恢复未确认";
    }

    void unconfirmedCompletions()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        const QList<TodayTask> before = store.remoteTasks();
        // No path is given, so one fault serves whichever address the operation of the row uses.
        f.service.addFault({.kind = LocalFault::Kind::Body, .body = reply});
        AwaitOutcome<void> outcome;
        if (operation == "topic") {
            outcome = awaitOutcome(
                store.taskStages().completeTopic("t-01", {}, deadline, {}, {}, {}, true));
        } else if (operation == "script") {
            outcome = awaitOutcome(store.taskStages().completeScript("t-04", {}, {}, deadline, {},
                                                                     "https://s", {}, true));
        } else if (operation == "shoot") {
            outcome = awaitOutcome(store.taskStages().completeShoot("t-06", {}, {}, {}, {}, true));
        } else if (operation == "edit") {
            outcome = awaitOutcome(store.taskStages().submitEdit("t-08", {}, std::nullopt,
                                                                 std::nullopt, {}, {}, true));
        } else if (operation == "pass") {
            outcome = awaitOutcome(store.taskStages().passScreen("t-10", 0, false));
        } else if (operation == "return") {
            outcome = awaitOutcome(store.taskStages().returnScreen("t-10", "重剪", 0));
        } else if (operation == "dispatch") {
            outcome = awaitOutcome(store.taskStages().dispatchTask({{"t-26", "m-liu", deadline}}));
        } else if (operation == "publish") {
            outcome
                = awaitOutcome(store.tasks().publishTask("t-09", {{{"id", "t-09"}}}, std::nullopt));
        } else if (operation == "create") {
            // Creation yields a list, so its outcome has another type. Only the error is carried
            // over, which is all the shared check on the text reads.
            const auto created = awaitOutcome(store.tasks().createTask(
                "topic", "p-chayin", "m-chen", deadline, {"x"}, {}, {}, {}, QString()));
            outcome.error = created.error;
        } else if (operation == "terminate") {
            outcome = awaitOutcome(store.tasks().terminateTask("t-05", "不做了"));
        } else if (operation == "restore") {
            outcome = awaitOutcome(store.tasks().restoreTasks({"t-15"}));
        }
        QCOMPARE(outcome.errorText(), text);
        // An answer did arrive, so this is not the offline case: the text goes to the caller and
        // the store's own mark stays empty, unlike after a dropped connection.
        QCOMPARE(store.writeError(), std::nullopt);
        QCOMPARE(store.writeBusyCount(), 0);
        // The list is compared for every operation but restore, for which this test makes no
        // statement about the tasks.
        if (operation != "restore")
            QCOMPARE(store.remoteTasks(), before);
    }

    // How a confirmed reply merges: known tasks in place, new follow-ups in reply order, a new
    // completed task after them; a follow-up with the completed id wins.
    void completionReplyMerge_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // "t-01?" is not an id but a marker: it says that the ids of the list are the same as
        // before, in the same order.
        QTest::addColumn<QString>("tail"); // ids at the end of the list
        // An empty text leaves the note unchecked; it does not mean that the note should be empty.
        QTest::addColumn<QString>("t01Note");
        // The title of a reply ends up in note(), so "完成" is looked for there.
        QTest::newRow("in place, nothing added")
            << QByteArray(R"({"completed":{"id":"t-01","title":"完成"},"items":[]})") << "t-01?"
            << "完成";
        // The entry without an id is dropped alone, and f1 beside it is still added.
        QTest::newRow("one new follow-up, one without id")
            << QByteArray(R"({"completed":{"id":"t-01"},"items":[{"id":"f1"},{"title":"x"}]})")
            << "f1"
            << "";
        // The completed task is unknown to the store, so it is appended, but behind both
        // follow-ups although the reply names it first.
        QTest::newRow("new completed after the follow-ups")
            << QByteArray(R"({"completed":{"id":"c-new"},"items":[{"id":"f1"},{"id":"f2"}]})")
            << "f1,f2,c-new"
            << "";
        // Both records are for t-01, and the one in the items is the one that stays: the note ends
        // as "乙", not "甲".
        QTest::newRow("follow-up with the completed id")
            << QByteArray(R"({"completed":{"id":"t-01","title":"甲"},
                             "items":[{"id":"t-01","title":"乙"}]})")
            << "t-01?"
            << "乙";
        // The entry 3 makes the whole item list void, so f1 is not added either, while the
        // completed task is still merged. This is stricter than for an entry that merely lacks an
        // id.
        QTest::newRow("a follow-up that is not an object")
            << QByteArray(R"({"completed":{"id":"t-01","title":"丙"},"items":[{"id":"f1"},3]})")
            << "t-01?"
            << "丙";
    }

    void completionReplyMerge()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, tail);
        QFETCH(QString, t01Note);
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        QStringList before;
        for (const TodayTask &task : store.remoteTasks())
            before << task.id();
        const qsizetype position = before.indexOf("t-01");
        f.service.addFault({.kind = LocalFault::Kind::Body, .body = reply});
        const auto outcome = awaitOutcome(
            store.taskStages().completeTopic("t-01", {}, deadline, {}, {}, {}, true));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QStringList after;
        for (const TodayTask &task : store.remoteTasks())
            after << task.id();
        // Holds for every row, including the one whose reply does not mention t-01: a merge never
        // moves it.
        QCOMPARE(after.indexOf("t-01"), position);
        if (tail == "t-01?") {
            QCOMPARE(after, before);
        } else {
            const QStringList added = tail.split(',');
            // Takes everything after the former length, so a surplus task fails here as well as a
            // wrong order.
            QCOMPARE(after.mid(before.size()), added);
        }
        if (!t01Note.isEmpty())
            QCOMPARE(f.task("t-01")->note(), t01Note);
    }

    // The account changes while a reply is awaited: each operation ends as its rule says and
    // nothing reaches the new account's tasks.
    void accountChangeMidWrite_data()
    {
        QTest::addColumn<QString>("operation");
        // Has to be the address the operation really uses, because the delay is set on it;
        // otherwise the reply would not be held back while the account changes.
        QTest::addColumn<QString>("path");
        // Three endings occur: a normal return with nothing merged, a message that the account was
        // switched, and the message to sign in first. A new operation needs a row with the ending
        // its own code gives.
        QTest::addColumn<QString>("text"); // empty: a normal return
        QTest::newRow("topic") << "topic"
                               << "/app/tasks/t-01/complete-topic" << QString();
        QTest::newRow("due date") << "due"
                                  << "/app/tasks/t-05" << QString();
        QTest::newRow("assignee") << "assignee"
                                  << "/app/tasks/t-05" << QString();
        QTest::newRow("draft") << "draft"
                               << "/app/tasks/t-05"
                               << "账号已切换，请重新打开任务";
        QTest::newRow("pass") << "pass"
                              << "/app/tasks/t-10/pass-screen"
                              << "账号已切换，请重新打开任务";
        QTest::newRow("return") << "return"
                                << "/app/tasks/t-10/return-screen"
                                << "请先登录";
        QTest::newRow("dispatch") << "dispatch"
                                  << "/app/tasks/t-26/dispatch"
                                  << "账号已切换，请重新打开任务";
        QTest::newRow("terminate") << "terminate"
                                   << "/app/tasks/t-05/terminate" << QString();
        QTest::newRow("trash") << "trash"
                               << "/app/tasks/t-05/trash"
                               << "请先登录";
        QTest::newRow("texts") << "texts"
                               << "/app/tasks/t-05"
                               << "账号已切换，请重新打开任务";
        QTest::newRow("publish") << "publish"
                                 << "/app/tasks/t-05/publish" << QString();
        QTest::newRow("create") << "create"
                                << "/app/tasks" << QString();
        QTest::newRow("restore") << "restore"
                                 << "/app/tasks/t-05/restore"
                                 << "请先登录";
    }

    void accountChangeMidWrite()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, text);
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        const QList<TodayTask> before = store.remoteTasks();
        f.service.addFault({.path = path, .kind = LocalFault::Kind::Delay, .delayMs = 300});
        TaskDetailDraft starting;
        // The two drafts must differ, so that saving has a change to send.
        starting.remark = QStringLiteral("a");
        TaskDetailDraft edited;
        edited.remark = QStringLiteral("b");
        // Only the operation of the row is started. The lambda is needed because each branch makes
        // its own coroutine, which begins to run when it is handed over.
        Running<void> running = [&] {
            if (operation == "topic")
                return startRunning(
                    store.taskStages().completeTopic("t-01", {}, deadline, {}, {}, {}, true));
            if (operation == "due")
                return startRunning(store.tasks().updateTaskDueDate("t-05", deadline));
            if (operation == "assignee")
                return startRunning(store.tasks().assignTask("t-05", {"王浩", {}, "m-wang", {}}));
            if (operation == "draft")
                return startRunning(store.tasks().saveTaskDraft("t-05", edited, starting));
            if (operation == "pass")
                return startRunning(store.taskStages().passScreen("t-10", 0, true));
            if (operation == "return")
                return startRunning(store.taskStages().returnScreen("t-10", "重剪", 0));
            if (operation == "dispatch")
                return startRunning(store.taskStages().dispatchTask({{"t-26", "m-liu", deadline}}));
            if (operation == "terminate")
                return startRunning(store.tasks().terminateTask("t-05", "不做了"));
            if (operation == "texts")
                return startRunning(store.tasks().updateTaskTexts("t-05", QStringLiteral("新标题"),
                                                                  std::nullopt, std::nullopt, 0));
            if (operation == "publish")
                return startRunning(store.tasks().publishTask(
                    "t-05", {{{"id", "t-05"}, {"url", "https://v/1"}}}, std::nullopt));
            if (operation == "create")
                return startRunning(nothingCreated(store.tasks().createTask(
                    "topic", "p-chayin", "m-chen", deadline, {"x"}, {}, {}, {}, QString())));
            if (operation == "restore")
                return startRunning(store.tasks().restoreTasks({"t-05"}));
            // Reached by "trash", but also by any name that no branch above matches, so a misspelt
            // operation in a new row would run this one.
            return startRunning(store.tasks().moveTaskToTrash("t-05"));
        }();
        // The account may change only once a request has reached the service; switching earlier
        // would test an operation begun under the new account.
        QTRY_VERIFY(f.requestCount("GET", "/app/me") + f.requestsTo(path).size() > 0);
        // The new member's load, when it starts before the reply comes back, waits at its first
        // read.
        f.service.addFault({.path = "/app/me", .kind = LocalFault::Kind::Hold});
        f.switchAccount();
        // The reply delay passes without the scheduler being advanced, so no pull can come due in
        // the meantime.
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->errorText(), text);
        QCOMPARE(running.outcome->succeeded, text.isEmpty());
        // The load of the new member is held at its first read, so it cannot have replaced the
        // list yet. Any difference here would come from the late reply.
        QCOMPARE(store.remoteTasks(), before);
        QCOMPARE(store.sessionToken(), std::optional<QString>("local-token-zhou"));
        QCOMPARE(store.writeBusyCount(), 0);
        QCOMPARE(store.writeError(), std::nullopt);
        // Faults go first and the held request second; the other way round, a later read could be
        // caught by the fault again.
        f.service.clearFaults();
        f.service.releaseHeld();
        QVERIFY(waitForRefreshEnd(store));

        // A write that ended normally still schedules its pull; a failed one does not.
        f.service.clearRequests();
        f.scheduler.advance(1800);
        if (text.isEmpty())
            QTRY_COMPARE(f.requestCount("GET", "/app/me"), 1);
        // Needed for both endings: it would reveal a pull after a failed write, and a second one
        // after a write that ended normally.
        QVERIFY(f.service.roundTrip());
        QCOMPARE(f.requestCount("GET", "/app/me"), text.isEmpty() ? 1 : 0);
    }

    // A refused token signs out only while it is still the session's.
    void refusedTokenOfAnOldSession()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // The service stops accepting the token while the store still believes it is signed in.
        // The delay then keeps the refusal back until the account has changed.
        f.service.state().removeSession("local-token-lin");
        f.service.addFault({.path = "/app/tasks/t-01/complete-topic",
                            .kind = LocalFault::Kind::Delay,
                            .delayMs = 300});
        const auto running = startRunning(
            store.taskStages().completeTopic("t-01", {}, deadline, {}, {}, {}, true));
        // Makes sure the request went out with the old token before the switch.
        QTRY_COMPARE(f.requestsTo("/app/tasks/t-01/complete-topic").size(), 1);
        f.switchAccount();
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->errorText(), QStringLiteral("请先登录"));
        // The caller is told to sign in, yet the new session stays: the refusal concerns a token
        // the store no longer uses.
        QCOMPARE(store.sessionToken(), std::optional<QString>("local-token-zhou"));
        QCOMPARE(store.source(), SessionSource::Account);

        // The current token refused: signed out.
        f.service.state().removeSession("local-token-zhou");
        const auto outcome = awaitOutcome(
            store.taskStages().completeTopic("t-01", {}, deadline, {}, {}, {}, true));
        QCOMPARE(outcome.errorText(), QStringLiteral("请先登录"));
        QCOMPARE(store.sessionToken(), std::nullopt);
        QCOMPARE(store.source(), SessionSource::Guest);
    }

    // The busy mark over a real exchange, with the reveal on the injected scheduler.
    void busyMarkDuringASlowWrite()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        f.service.addFault(
            {.path = "/app/tasks/t-05/terminate", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running = startRunning(store.tasks().terminateTask("t-05", "不做了"));
        // Not the clock of the delayed reply: the 300 ms of the fault pass in the service, while
        // these steps move only the timer that reveals the mark. It stays hidden at 299 and shows
        // at 300.
        f.scheduler.advance(299);
        QVERIFY(!store.showsWriteBusy());
        f.scheduler.advance(1);
        QVERIFY(store.showsWriteBusy());
        QVERIFY(waitUntilFinished(running));
        QVERIFY(running.outcome->succeeded);
        // The mark disappears as the write ends, without another step of the scheduler.
        QVERIFY(!store.showsWriteBusy());
        QVERIFY(f.task("t-05")->terminated());
        QCOMPARE(f.task("t-05")->status(), QStringLiteral("已终止"));
        QCOMPARE(f.task("t-05")->terminatedReason(), std::optional<QString>("不做了"));
    }

    void notSignedInSendsNothing()
    {
        StoreFixture f;
        SessionStore &store = *f.store;
        // No sign-in took place, and clearing the session makes that certain whatever the fixture
        // starts with.
        store.clearSession();
        QCOMPARE(
            awaitOutcome(store.taskStages().completeTopic("t-01", {}, deadline, {}, {}, {}, true))
                .errorText(),
            QStringLiteral("请先登录"));
        QCOMPARE(awaitOutcome(store.tasks().terminateTask("t-05", "x")).errorText(),
                 QStringLiteral("请先登录"));
        // The log is empty as a whole, not just for these two addresses: the check for a session
        // comes before anything is sent.
        QVERIFY(f.service.requests().isEmpty());
        QCOMPARE(store.writeError(), std::nullopt);
    }
};

// Gives the tests an application object with an event loop, which the network exchanges and
// coroutines need, but no user interface.
QTEST_GUILESS_MAIN(TaskStagesTest)
#include "tst_TaskStages.moc"
