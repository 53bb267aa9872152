/*
 * Runs the task calls of the API client against a local service and checks both directions of the
 * traffic. A call is chosen by a short name: one helper turns the name into a client call with
 * fixed arguments, another gives the path it must reach, and overloads reduce each result type to
 * a line of text. That lets the same names drive the tests of request bodies, answers, failures,
 * time-outs and stale versions. The remaining tests call the client directly to check id escaping
 * and the state that a chain of real writes leaves behind.
 */
#include "AnswerWith.h"
#include "AwaitServiceOutcome.h"
#include "EditSubmissionReply.h"
#include "JsonLiteral.h"
#include "KelvraAPI.h"
#include "KelvraPerson.h"
#include "KelvraTaskRecord.h"
#include "KelvraTasksAPI.h"
#include "LocalService.h"
#include "ServiceFixture.h"
#include "StageCompletionRequest.h"
#include "TaskCompletionReply.h"
#include "TaskCreationRequest.h"
#include "TaskDetailDraft.h"
#include "TaskPatchReply.h"
#include "TaskSyncResult.h"
#include "TaskTextsRequest.h"
#include "UnreadableAnswers.h"

#include <QtTest>

namespace {

const QString linToken = QStringLiteral("local-token-lin");
const QDateTime deadline = QDateTime::fromMSecsSinceEpoch(1767225600123, Qt::UTC);
const QDateTime secondDeadline = QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC);

// An empty list gives an empty text, so a summary that ends in "items=" means that no follow-up
// record was read.
QString idsText(const QList<KelvraTaskRecord> &records)
{
    QStringList ids;
    for (const KelvraTaskRecord &record : records)
        ids << record.id;
    return ids.join(',');
}

// The common form for calls that finish one task and may create others: the finished task first,
// then the ids of the follow-ups in the order received.
QString completionText(const TaskCompletionReply &reply)
{
    return QStringLiteral("task=%1 items=%2").arg(reply.task.id, idsText(reply.items));
}

// The result of a call as text. Arguments are built outside coroutines: GCC 12 miscompiles
// braced lists of literals inside them.
QCoro::Task<QString> summarised(QCoro::Task<std::optional<KelvraPerson>> task)
{
    // The task is a by-value parameter and so lives in this coroutine's frame until the wait is
    // over. An exception from the call passes through to whoever awaits the summary, which is how
    // the tests get at error texts.
    const auto person = co_await std::move(task);
    // A person without an id shows as "?", so it cannot be confused with "none", the result when
    // no person was read at all.
    co_return person ? person->id.value_or("?") + "/" + person->name : QStringLiteral("none");
}

QCoro::Task<QString> summarised(QCoro::Task<QDateTime> task)
{
    // Milliseconds since the epoch do not depend on the time zone of the machine or of the
    // returned date, so the expected texts hold everywhere.
    co_return QString::number((co_await std::move(task)).toMSecsSinceEpoch());
}

QCoro::Task<QString> summarised(QCoro::Task<TaskCompletionReply> task)
{
    co_return completionText(co_await std::move(task));
}

QCoro::Task<QString> summarised(QCoro::Task<EditSubmissionReply> task)
{
    const EditSubmissionReply reply = co_await std::move(task);
    // Reuses the common summary by building a completion reply from the two matching fields, then
    // adds the status that this reply type has on top.
    co_return completionText({reply.task, reply.items}) + " status=" + reply.reviewStatus;
}

QCoro::Task<QString> summarised(QCoro::Task<KelvraTaskRecord> task)
{
    co_return (co_await std::move(task)).id;
}

QCoro::Task<QString> summarised(QCoro::Task<QList<KelvraTaskRecord>> task)
{
    co_return idsText(co_await std::move(task));
}

QCoro::Task<QString> summarised(QCoro::Task<void> task)
{
    co_await std::move(task);
    // A call without a result still needs a text, so that its success can be told from an error in
    // the same column.
    co_return QStringLiteral("done");
}

QCoro::Task<QString> summarised(QCoro::Task<QStringList> task)
{
    // Joined with a bar because a history entry can itself contain a line break between the person
    // and what was done.
    co_return (co_await std::move(task)).join('|');
}

QCoro::Task<QString> summarised(QCoro::Task<TaskPatchReply> task)
{
    const TaskPatchReply reply = co_await std::move(task);
    // Absent fields are spelled out as "none", so that a missing version differs from 0 and a
    // missing title from an empty one.
    co_return QStringLiteral("version=%1 title=%2")
        .arg(reply.version ? QString::number(*reply.version) : QStringLiteral("none"),
             reply.title.value_or(QStringLiteral("none")));
}

// With links, one is deliberately set to an empty text. The matching request row expects scriptUrl
// and parentId but no publishUrl, which shows that the client drops an empty link rather than
// sending it.
TaskCreationRequest creation(bool links)
{
    TaskCreationRequest request {.kind = "选题",
                                 .projectId = "p-chayin",
                                 .assigneeId = "m-liu",
                                 .dueAt = deadline,
                                 .titles = {"春茶"},
                                 .remark = "备注"};
    if (links) {
        request.scriptUrl = "https://s/1";
        request.publishUrl = "";
        request.parentId = "t-01";
    }
    return request;
}

// Fills in people, titles and dates for every variant, even on a hand-off. What may be sent
// depends on the stage and the hand-off flag, and that choice is left to the request, so the rows
// can show what it drops.
StageCompletionRequest stageCompletion(const QString &call)
{
    StageCompletionRequest request {.itemIds = {"t-03a"},
                                    .titles = {"一"},
                                    .assigneeIds = {"m-liu"},
                                    .dueAt = deadline,
                                    .dueAts = {secondDeadline},
                                    .handoff = call.endsWith("handoff")};
    // Both "script" and "script handoff" begin this way; all other names keep the default stage,
    // which the topic rows rely on.
    if (call.startsWith("script")) {
        request.stage = StageCompletionRequest::Stage::Script;
        request.scriptUrl = "https://s/2";
    }
    return request;
}

// The version is the same in every draft made here, so two such drafts differ in their title alone
// and a patch built from them should hold one changed field plus the version.
TaskDetailDraft draftWithTitle(const QString &title)
{
    TaskDetailDraft draft;
    draft.title = title;
    draft.version = 4;
    return draft;
}

// Runs one named call with fixed arguments; the api must outlive the task.
QCoro::Task<QString> perform(const KelvraAPI &api, const QString &call)
{
    const QString token = linToken;
    // Three forms of the version: unset, 0 and 5. The request rows expect the first two to give
    // the same body, so 0 counts as no version for this call.
    if (call == "assignee" || call == "assignee v0" || call == "assignee v5") {
        const std::optional<qint64> version = call == "assignee v0" ? std::optional<qint64>(0)
            : call == "assignee v5"                                 ? std::optional<qint64>(5)
                                                                    : std::nullopt;
        return summarised(
            KelvraTasksAPI::updateTaskAssignee(api, token, "t-05", "m-wang", version));
    }
    if (call == "due" || call == "due v7") {
        const auto version = call == "due v7" ? std::optional<qint64>(7) : std::nullopt;
        return summarised(KelvraTasksAPI::updateTaskDueAt(api, token, "t-05", deadline, version));
    }
    // Covers four names. "shoot handoff" and "shoot titles" both hand off and still pass people
    // and dates, which the expected bodies do not contain; "shoot no dates" passes empty lists
    // without a hand-off and expects them to be sent as [].
    if (call.startsWith("shoot")) {
        const bool handoff = call == "shoot handoff" || call == "shoot titles";
        const QStringList titles
            = call == "shoot titles" ? QStringList {"剪辑一", "剪辑二"} : QStringList();
        const QStringList assignees
            = call == "shoot no dates" ? QStringList() : QStringList {"m-liu", "m-chen"};
        const QList<QDateTime> dueAts
            = call == "shoot no dates" ? QList<QDateTime>() : QList {deadline, secondDeadline};
        return summarised(KelvraTasksAPI::completeShoot(
            api, token, "t-06", assignees, {"t-06a", "t-06b"}, dueAts, titles, handoff));
    }
    if (call == "edit") {
        return summarised(KelvraTasksAPI::submitEdit(api, token, "t-08", {"t-08a"}, deadline,
                                                     QList {secondDeadline}, {"https://c/1.jpg"},
                                                     {"文案"}, true));
    }
    // The lower limit of the call: no items, no date, empty lists and no hand-off. Everything
    // optional should vanish from the body, leaving itemIds and handoff.
    if (call == "edit bare") {
        return summarised(KelvraTasksAPI::submitEdit(api, token, "t-08", {}, std::nullopt,
                                                     QList<QDateTime>(), {}, {}, false));
    }
    if (call == "pass" || call == "pass v3") {
        const auto version = call == "pass v3" ? std::optional<qint64>(3) : std::nullopt;
        return summarised(KelvraTasksAPI::passScreen(api, token, "t-10", version));
    }
    if (call == "dispatch")
        return summarised(
            KelvraTasksAPI::dispatchTask(api, token, "t-26", "m-liu", deadline, {"t-26", "t-28"}));
    if (call == "fetch")
        return summarised(KelvraTasksAPI::fetchTask(api, token, "t-05"));
    // Unlike the assignee call, a version of 0 is not the same as none here: the row for "publish
    // v0" expects both a direct flag and expectedVersion 0, and the plain row expects neither.
    if (call == "publish" || call == "publish v0") {
        const auto version = call == "publish v0" ? std::optional<qint64>(0) : std::nullopt;
        const QList<QMap<QString, QString>> items {{{"id", "t-09"},
                                                    {"url", "https://v.douyin.com/abc/"},
                                                    {"caption", "拉花"},
                                                    {"cover", ""}}};
        return summarised(KelvraTasksAPI::publishTask(api, token, "t-09", items, version));
    }
    if (call == "restore")
        return summarised(KelvraTasksAPI::restoreTask(api, token, "t-16"));
    if (call == "trash")
        return summarised(KelvraTasksAPI::trashTask(api, token, "t-05"));
    if (call == "history")
        return summarised(KelvraTasksAPI::fetchTaskHistory(api, token, "t-05"));
    if (call == "create" || call == "create links")
        return summarised(KelvraTasksAPI::createTask(api, token, creation(call == "create links")));
    if (call == "terminate")
        return summarised(KelvraTasksAPI::terminateTask(api, token, "t-05", "客户取消"));
    // Has to match by prefix, because the hand-off variants carry a second word that
    // stageCompletion reads.
    if (call.startsWith("topic") || call.startsWith("script"))
        return summarised(KelvraTasksAPI::completeStage(api, token, "t-03", stageCompletion(call)));
    if (call == "return")
        return summarised(KelvraTasksAPI::returnScreen(api, token, "t-10", "重剪", 3));
    // The new draft comes first and the one it is compared with second. Swapped, the request would
    // carry the old title.
    if (call == "draft")
        return summarised(KelvraTasksAPI::patchTaskDraft(api, token, "t-05", draftWithTitle("新题"),
                                                         draftWithTitle("旧题")));
    if (call == "texts")
        return summarised(KelvraTasksAPI::patchTaskTexts(
            api, token, "t-05",
            TaskTextsRequest {.caption = "文案", .remark = "", .expectedVersion = 2}));
    // Ends the whole program, so a misspelt name in a data row cannot pass as an ordinary failed
    // call. It also means the function needs no return value at this point.
    qFatal("unknown call %s", qPrintable(call));
}

// The path a call must reach, used both to place prepared answers and faults and to check the
// request. The ids have to agree with those in perform: if they differ, the fault or answer waits
// on a path nobody asks for.
QString pathOf(const QString &call)
{
    static const QHash<QString, QString> paths {
        {"assignee", "/app/tasks/t-05"},
        {"due", "/app/tasks/t-05"},
        {"shoot", "/app/tasks/t-06/complete-shoot"},
        {"edit", "/app/tasks/t-08/submit-edit"},
        {"pass", "/app/tasks/t-10/pass-screen"},
        {"dispatch", "/app/tasks/t-26/dispatch"},
        {"fetch", "/app/tasks/t-05"},
        {"publish", "/app/tasks/t-09/publish"},
        {"restore", "/app/tasks/t-16/restore"},
        {"trash", "/app/tasks/t-05/trash"},
        {"history", "/app/tasks/t-05/history"},
        {"create", "/app/tasks"},
        {"terminate", "/app/tasks/t-05/terminate"},
        {"topic", "/app/tasks/t-03/complete-topic"},
        {"script", "/app/tasks/t-03/complete-script"},
        {"return", "/app/tasks/t-10/return-screen"},
        {"draft", "/app/tasks/t-05"},
        {"texts", "/app/tasks/t-05"},
    };
    // Only the first word counts, so "shoot no dates" and "shoot titles" both look up "shoot". A
    // name that is not in the table gives an empty path.
    return paths.value(call.section(' ', 0, 0));
}

} // namespace

// Each data row runs between init and cleanup with a service of its own. Rows can therefore
// replace answers, add faults or write to tasks without an effect on the rows after them, and
// every row starts from the seeded tasks.
class TestTaskOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requests_data();
    void requests();
    void answers_data();
    void answers();
    void failures_data();
    void failures();
    void timeouts_data();
    void timeouts();
    void unsafeIds_data();
    void unsafeIds();

    void writesReachTheService();
    void staleVersionConflicts_data();
    void staleVersionConflicts();
    void unknownTask();

private:
    // Held through a pointer so that a new service can be put in place before each row. The tests
    // use its recorded requests and its state, so neither may be read after cleanup.
    std::unique_ptr<LocalService> m_service;
};

void TestTaskOperations::init()
{
    QVERIFY(startLocalService(m_service));
}

void TestTaskOperations::cleanup()
{
    stopLocalService(m_service);
}

void TestTaskOperations::requests_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body"); // empty: no body

    // This row and the next expect the same body for no version and for version 0; only the third,
    // with version 5, gains expectedVersion.
    QTest::newRow("assignee without version")
        << "assignee" << QByteArray("PATCH") << QByteArray(R"({"assigneeId":"m-wang"})");
    QTest::newRow("assignee with version 0")
        << "assignee v0" << QByteArray("PATCH") << QByteArray(R"({"assigneeId":"m-wang"})");
    QTest::newRow("assignee with version 5")
        << "assignee v5" << QByteArray("PATCH")
        << QByteArray(R"({"assigneeId":"m-wang","expectedVersion":5})");
    QTest::newRow("due date") << "due" << QByteArray("PATCH")
                              << QByteArray(R"({"dueAt":1767225600123})");
    QTest::newRow("due date with version")
        << "due v7" << QByteArray("PATCH")
        << QByteArray(R"({"dueAt":1767225600123,"expectedVersion":7})");
    // Without a hand-off the people and dates go out in full, including the date before 1970 as
    // -1500.
    QTest::newRow("complete shoot") << "shoot" << QByteArray("POST")
                                    << QByteArray(R"({"itemIds":["t-06a","t-06b"],"handoff":false,
                                       "assigneeIds":["m-liu","m-chen"],
                                       "dueAts":[1767225600123,-1500]})");
    QTest::newRow("complete shoot, hand-off")
        << "shoot handoff" << QByteArray("POST")
        << QByteArray(R"({"itemIds":["t-06a","t-06b"],"handoff":true})");
    QTest::newRow("complete shoot, hand-off with titles")
        << "shoot titles" << QByteArray("POST")
        << QByteArray(
               R"({"itemIds":["t-06a","t-06b"],"handoff":true,"titles":["剪辑一","剪辑二"]})");
    QTest::newRow("complete shoot, no people or dates")
        << "shoot no dates" << QByteArray("POST")
        << QByteArray(
               R"({"itemIds":["t-06a","t-06b"],"handoff":false,"assigneeIds":[],"dueAts":[]})");
    // A hand-off does not drop the dates here, as it does when a shoot is completed: handoff is
    // true and both dueAt and dueAts are expected.
    QTest::newRow("submit edit") << "edit" << QByteArray("POST")
                                 << QByteArray(R"({"itemIds":["t-08a"],"handoff":true,
                                    "dueAt":1767225600123,"dueAts":[-1500],
                                    "covers":["https://c/1.jpg"],"captions":["文案"]})");
    QTest::newRow("submit edit, bare")
        << "edit bare" << QByteArray("POST") << QByteArray(R"({"itemIds":[],"handoff":false})");
    // A missing version is sent as 0 rather than left out. The three version rules in this table,
    // left out, sent as 0, and sent only when given, belong to different calls and must not be
    // unified.
    QTest::newRow("pass review without version")
        << "pass" << QByteArray("POST") << QByteArray(R"({"expectedVersion":0})");
    QTest::newRow("pass review with version")
        << "pass v3" << QByteArray("POST") << QByteArray(R"({"expectedVersion":3})");
    QTest::newRow("dispatch") << "dispatch" << QByteArray("POST")
                              << QByteArray(R"({"assigneeId":"m-liu","dueAt":1767225600123,
                                 "itemIds":["t-26","t-28"]})");
    QTest::newRow("fetch") << "fetch" << QByteArray("GET") << QByteArray();
    QTest::newRow("publish without version")
        << "publish" << QByteArray("POST")
        << QByteArray(R"({"items":[{"id":"t-09","url":"https://v.douyin.com/abc/",
                        "caption":"拉花","cover":""}]})");
    QTest::newRow("publish with version 0")
        << "publish v0" << QByteArray("POST")
        << QByteArray(R"({"items":[{"id":"t-09","url":"https://v.douyin.com/abc/",
                        "caption":"拉花","cover":""}],"direct":true,"expectedVersion":0})");
    // The POST has an empty object as its body and so needs a content type; the DELETE in the next
    // row has no body and must not have one.
    QTest::newRow("restore") << "restore" << QByteArray("POST") << QByteArray("{}");
    QTest::newRow("trash") << "trash" << QByteArray("DELETE") << QByteArray();
    QTest::newRow("history") << "history" << QByteArray("GET") << QByteArray();
    QTest::newRow("create") << "create" << QByteArray("POST")
                            << QByteArray(R"({"kind":"选题","projectId":"p-chayin",
                               "assigneeId":"m-liu","dueAt":1767225600123,"titles":["春茶"],
                               "remark":"备注"})");
    QTest::newRow("create, links: an empty one is left out")
        << "create links" << QByteArray("POST")
        << QByteArray(R"({"kind":"选题","projectId":"p-chayin","assigneeId":"m-liu",
                      "dueAt":1767225600123,"titles":["春茶"],"remark":"备注",
                      "scriptUrl":"https://s/1","parentId":"t-01"})");
    QTest::newRow("terminate") << "terminate" << QByteArray("POST")
                               << QByteArray(R"({"reason":"客户取消"})");
    QTest::newRow("complete topic")
        << "topic" << QByteArray("POST")
        << QByteArray(R"({"itemIds":["t-03a"],"titles":["一"],"handoff":false,
                      "dueAt":1767225600123,"dueAts":[-1500],"assigneeIds":["m-liu"]})");
    // Compare with the script stage below: on a hand-off the topic stage drops only the dates and
    // keeps the assignees, while the script stage drops both.
    QTest::newRow("complete topic, hand-off keeps people, drops dates")
        << "topic handoff" << QByteArray("POST")
        << QByteArray(
               R"({"itemIds":["t-03a"],"titles":["一"],"handoff":true,"assigneeIds":["m-liu"]})");
    QTest::newRow("complete script")
        << "script" << QByteArray("POST")
        << QByteArray(R"({"itemIds":["t-03a"],"scriptUrl":"https://s/2","handoff":false,
                      "assigneeIds":["m-liu"],"dueAt":1767225600123,"dueAts":[-1500],
                      "titles":["一"]})");
    QTest::newRow("complete script, hand-off drops people and dates")
        << "script handoff" << QByteArray("POST")
        << QByteArray(R"({"itemIds":["t-03a"],"scriptUrl":"https://s/2","handoff":true,
                      "titles":["一"]})");
    QTest::newRow("return review")
        << "return" << QByteArray("POST") << QByteArray(R"({"reason":"重剪","expectedVersion":3})");
    // The two drafts differ in their title, which travels under the key "content". Unchanged
    // fields must not appear, since sending them could overwrite what others have written.
    QTest::newRow("draft: changed fields and version")
        << "draft" << QByteArray("PATCH")
        << QByteArray(R"({"content":"新题","expectedVersion":4})");
    QTest::newRow("texts: given ones only")
        << "texts" << QByteArray("PATCH")
        << QByteArray(R"({"caption":"文案","remark":"","expectedVersion":2})");
}

void TestTaskOperations::requests()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);

    const QString path = pathOf(call);
    // The answer is a bare object, too little for many of the calls to accept. That is harmless
    // here, because this test looks only at what was sent and requires the call to finish, not to
    // succeed.
    answerWith(*m_service, path, 200, "{}");
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(perform(api, call));
    QVERIFY(outcome.finished);

    const RecordedRequest request = m_service->requests().last();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    // No call may put anything in the query; its arguments belong in the path or the body.
    QCOMPARE(request.query, QString());
    QCOMPARE(request.headers.value("authorization"), "Bearer " + linToken.toUtf8());
    // An empty expected body means that no body may be sent at all, which is stricter than an
    // empty object, written as "{}" in the table.
    if (body.isEmpty()) {
        QVERIFY(request.body.isEmpty());
        QVERIFY(!request.headers.contains("content-type"));
    } else {
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        // Parsing first makes key order and spacing irrelevant, so the expected literals can be
        // wrapped over several lines.
        QCOMPARE(QJsonDocument::fromJson(request.body).object(), jsonObjectLiteral(body));
    }
}

void TestTaskOperations::answers_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expected"); // the result's summary, or the error text

    // The second entry has no name and must not disturb the reading of the first, which is the
    // only one returned.
    QTest::newRow("assignee: first person")
        << "assignee" << QByteArray(R"({"assignees":[{"id":"m-wang","name":"王浩"},{"id":"x"}]})")
        << "m-wang/王浩";
    QTest::newRow("assignee: one object")
        << "assignee" << QByteArray(R"({"assignees":{"id":"m-wang","name":"王浩"}})")
        << "m-wang/王浩";
    QTest::newRow("assignee: none") << "assignee" << QByteArray("{}") << "none";
    QTest::newRow("due: answered")
        << "due" << QByteArray(R"({"dueAt":1700000000000})") << "1700000000000";
    // A date of 0 is a real answer. Testing the value for truth instead of presence would wrongly
    // fall back to the date that was sent.
    QTest::newRow("due: answered 0") << "due" << QByteArray(R"({"dueAt":0})") << "0";
    QTest::newRow("due: answered negative")
        << "due" << QByteArray(R"({"dueAt":-60000})") << "-60000";
    // A number in quotes is not accepted as a date, so the result is the date passed to the call,
    // 1767225600123, and not the 1700000000000 in the answer.
    QTest::newRow("due: digits as text give the sent date")
        << "due" << QByteArray(R"({"dueAt":"1700000000000"})") << "1767225600123";
    QTest::newRow("due: missing gives the sent date")
        << "due" << QByteArray("{}") << "1767225600123";

    // The middle entry has a number as its id and is skipped by itself, leaving e1 and e2.
    QTest::newRow("shoot: full")
        << "shoot"
        << QByteArray(R"({"completed":{"id":"t-06"},"edits":[{"id":"e1"},{"id":2},{"id":"e2"}]})")
        << "task=t-06 items=e1,e2";
    // An entry that is not an object at all spoils the whole list, so e1 is lost as well. The task
    // itself is still read and the call succeeds.
    QTest::newRow("shoot: edits with a string")
        << "shoot" << QByteArray(R"({"completed":{"id":"t-06"},"edits":[{"id":"e1"},"e2"]})")
        << "task=t-06 items=";
    // The completed task is the proof that the write took place. Without a readable one the call
    // fails, even if follow-ups are listed.
    QTest::newRow("shoot: no completed")
        << "shoot" << QByteArray(R"({"edits":[{"id":"e1"}]})") << "拍摄完成未确认";
    QTest::newRow("shoot: completed without id")
        << "shoot" << QByteArray(R"({"completed":{"title":"拍摄"}})") << "拍摄完成未确认";
    QTest::newRow("shoot: completed as text")
        << "shoot" << QByteArray(R"({"completed":"t-06"})") << "拍摄完成未确认";

    QTest::newRow("edit: full")
        << "edit"
        << QByteArray(
               R"({"submitted":{"id":"t-08"},"items":[{"id":"t-08a"}],"reviewStatus":"待审核"})")
        << "task=t-08 items=t-08a status=待审核";
    // A status of the wrong type falls back to the default text instead of failing the call, since
    // the submitted task is there. The missing items give an empty list.
    QTest::newRow("edit: numeric review status")
        << "edit" << QByteArray(R"({"submitted":{"id":"t-08"},"reviewStatus":3})")
        << "task=t-08 items= status=审核中";
    QTest::newRow("edit: no submitted")
        << "edit" << QByteArray(R"({"items":[{"id":"t-08a"}]})") << "交片未确认";
    QTest::newRow("edit: empty answer") << "edit" << QByteArray("{}") << "交片未确认";
    // A stage write whose success cannot be read has an unknown outcome, not a missing
    // confirmation.
    QTest::newRow("edit: not JSON") << "edit" << QByteArray("OK") << "操作结果尚未确认，请刷新核对";
    // An empty body ends like "{}": the answer can be read but lacks the submitted task, so the
    // error is the missing confirmation and not the unknown outcome of the row above.
    QTest::newRow("edit: empty body") << "edit" << QByteArray() << "交片未确认";

    QTest::newRow("pass: full") << "pass"
                                << QByteArray(
                                       R"({"completed":{"id":"t-10"},"items":[{"id":"p1"}]})")
                                << "task=t-10 items=p1";
    QTest::newRow("pass: empty completed")
        << "pass" << QByteArray(R"({"completed":{}})") << "审核没有写上";

    QTest::newRow("dispatch: full")
        << "dispatch" << QByteArray(R"({"completed":{"id":"t-26"},"items":[{"id":"t-28"}]})")
        << "task=t-26 items=t-28";
    QTest::newRow("dispatch: no items")
        << "dispatch" << QByteArray(R"({"completed":{"id":"t-26"}})") << "task=t-26 items=";
    // A numeric id makes the completed task unreadable, and the valid follow-up beside it does not
    // save the call.
    QTest::newRow("dispatch: numeric id")
        << "dispatch" << QByteArray(R"({"completed":{"id":26},"items":[{"id":"t-28"}]})")
        << "派单未确认";

    QTest::newRow("fetch: the answer is the task")
        << "fetch" << QByteArray(R"({"id":"t-05"})") << "t-05";
    // This call expects the task itself at the top level; a wrapper around it counts as no task.
    QTest::newRow("fetch: wrapped task")
        << "fetch" << QByteArray(R"({"task":{"id":"t-05"}})") << "找不到这条任务";

    QTest::newRow("publish: full")
        << "publish" << QByteArray(R"({"published":[{"id":"t-09"},{"id":"t-09b"}]})")
        << "t-09,t-09b";
    QTest::newRow("publish: empty list")
        << "publish" << QByteArray(R"({"published":[]})") << "发布未确认";
    // Unreadable records are skipped, and a list that has none left is treated like an empty one:
    // at least one published record is needed as confirmation.
    QTest::newRow("publish: nothing readable")
        << "publish" << QByteArray(R"({"published":[{"id":9}]})") << "发布未确认";
    QTest::newRow("publish: missing") << "publish" << QByteArray("{}") << "发布未确认";

    QTest::newRow("restore: the answer is the task")
        << "restore" << QByteArray(R"({"id":"t-16","terminated":false})") << "t-16";
    QTest::newRow("restore: no task") << "restore" << QByteArray(R"({"ok":true})") << "恢复未确认";

    // A success whose body is neither empty nor JSON proves nothing.
    QTest::newRow("trash: answer that is not JSON")
        << "trash" << QByteArray("not json") << "操作结果尚未确认，请刷新核对";
    // Nothing is expected back from a deletion, so an empty success is enough, whereas text that
    // is not JSON is refused in the row above.
    QTest::newRow("trash: empty answer") << "trash" << QByteArray() << "done";

    // The first entry is described by its action, the second, which has none, by the name of the
    // field found under "after". The bar separates entries and the line break parts the person
    // from the deed.
    QTest::newRow("history: lines")
        << "history" << QByteArray(R"({"items":[{"actorName":"林晓","action":"pass_screen"},
                       {"actorName":"王浩","after":{"负责人":"m-wang"}}]})")
        << "林晓\n审核通过|王浩\n修改了负责人";
    QTest::newRow("history: missing items") << "history" << QByteArray("{}") << "";
    QTest::newRow("history: not JSON")
        << "history" << QByteArray("<html></html>") << "服务器的回复无法读取，请稍后重试";
    // As with follow-ups, one entry that is not an object empties the whole list, here without an
    // error.
    QTest::newRow("history: items with a string")
        << "history" << QByteArray(R"({"items":[{"actorName":"林晓"},"x"]})") << "";

    QTest::newRow("create: items")
        << "create" << QByteArray(R"({"items":[{"id":"t-90"}]})") << "t-90";
    QTest::newRow("create: no items") << "create" << QByteArray(R"({"items":[]})") << "添加未确认";
    QTest::newRow("terminate: the answer is the task")
        << "terminate" << QByteArray(R"({"id":"t-05","terminated":true})") << "t-05";
    QTest::newRow("terminate: no task") << "terminate" << QByteArray("{}") << "终止未确认";
    QTest::newRow("topic: follow-ups under items")
        << "topic" << QByteArray(R"({"completed":{"id":"t-03"},"items":[{"id":"s1"}]})")
        << "task=t-03 items=s1";
    QTest::newRow("topic: no completed") << "topic" << QByteArray("{}") << "选题完成未确认";
    // The script stage takes its follow-ups from "shoots" and ignores "items", while the topic
    // stage reads "items". The answer holds both, so reading the wrong key would show x instead of
    // h1.
    QTest::newRow("script: follow-ups under shoots")
        << "script"
        << QByteArray(R"({"completed":{"id":"t-03"},"shoots":[{"id":"h1"}],"items":[{"id":"x"}]})")
        << "task=t-03 items=h1";
    QTest::newRow("script: no completed") << "script" << QByteArray("{}") << "脚本完成未确认";
    QTest::newRow("return: completed record")
        << "return" << QByteArray(R"({"completed":{"id":"t-10"}})") << "t-10";
    // The same shape that terminate and restore accept is refused here: a returned task has to
    // come under "completed". The error speaks of an unknown outcome, because the write may well
    // have happened.
    QTest::newRow("return: the task at the top level")
        << "return" << QByteArray(R"({"id":"t-10"})") << "退回结果尚未确认，请刷新核对";
    QTest::newRow("texts: version and title")
        << "texts" << QByteArray(R"({"version":3,"title":"新"})") << "version=3 title=新";
    // A patch does not depend on anything in its answer. The version given as text is ignored, and
    // both fields are reported absent rather than as an error.
    QTest::newRow("draft: nothing readable")
        << "draft" << QByteArray(R"({"version":"3"})") << "version=none title=none";
}

void TestTaskOperations::answers()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, answer);
    QFETCH(QString, expected);

    answerWith(*m_service, pathOf(call), 200, answer);
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(perform(api, call));
    QVERIFY(outcome.finished);
    // Rules out exceptions of other kinds first, so that from here on the outcome is either a
    // value or a service error with a text.
    QVERIFY(!outcome.otherException);
    // The expected text decides which kind the error must have, so an error with the right wording
    // but the wrong kind still fails.
    if (outcome.error)
        QCOMPARE(outcome.error->kind(), failureKindOfText(expected));
    // One column serves for successes and errors: the summary is compared if there is a value,
    // otherwise the error text.
    QCOMPARE(outcome.value ? *outcome.value : outcome.errorText(), expected);
}

void TestTaskOperations::failures_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("faultKind");
    QTest::addColumn<QString>("text");

    // Kept as plain integers for the data column and cast back in the test, so the enumeration
    // needs no registration as a meta type.
    const int status = int(LocalFault::Kind::Status);
    const int drop = int(LocalFault::Kind::Drop);
    const QString writeDropped = QStringLiteral("连接中断，操作结果尚未确认，请刷新核对");
    const QString readDropped = QStringLiteral("连接中断，请检查网络后重试");
    // Two rows are made for each name, 34 in all, to show that every listed call reports refusals
    // and broken connections in the same way.
    for (const char *call :
         {"assignee", "due", "shoot", "edit", "pass", "dispatch", "fetch", "publish", "restore",
          "trash", "history", "create", "terminate", "topic", "script", "return", "draft"}) {
        // A read that breaks off can simply be repeated. A write may have been carried out before
        // the connection broke, so its text has to say that the outcome is unknown and ask for a
        // check.
        const bool isRead = QByteArray(call) == "fetch" || QByteArray(call) == "history";
        QTest::addRow("%s: refused", call) << call << status << "任务已更新，请刷新后重试";
        QTest::addRow("%s: dropped", call) << call << drop << (isRead ? readDropped : writeDropped);
    }
}

void TestTaskOperations::failures()
{
    QFETCH(QString, call);
    QFETCH(int, faultKind);
    QFETCH(QString, text);

    // Status and message are filled in for both kinds of fault, but only the refused rows expect
    // the message back; a dropped connection has to give the client's own text.
    m_service->addFault({.path = pathOf(call),
                         .kind = LocalFault::Kind(faultKind),
                         .status = 409,
                         .message = QStringLiteral("任务已更新，请刷新后重试")});
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(perform(api, call));
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.value);
    QCOMPARE(outcome.errorText(), text);
}

void TestTaskOperations::timeouts_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("seconds");

    QTest::newRow("assignee") << "assignee" << 45;
    QTest::newRow("due") << "due" << 45;
    QTest::newRow("shoot") << "shoot" << 45;
    QTest::newRow("edit") << "edit" << 45;
    QTest::newRow("pass") << "pass" << 45;
    QTest::newRow("dispatch") << "dispatch" << 45;
    QTest::newRow("fetch") << "fetch" << 45;
    QTest::newRow("publish") << "publish" << 45;
    // Restoring and trashing give up after 15 seconds and history after 20, against 45 for the
    // others, so a single shared limit would fail these rows.
    QTest::newRow("restore") << "restore" << 15;
    QTest::newRow("trash") << "trash" << 15;
    QTest::newRow("history") << "history" << 20;
}

void TestTaskOperations::timeouts()
{
    QFETCH(QString, call);
    QFETCH(int, seconds);

    // One second of a time-out lasts 20 ms: an answer at half the time-out still arrives, one
    // 300 ms after it does not. Wide margins keep the outcome steady on a loaded machine.
    KelvraAPI::setTimeoutScale(0.02);
    // As with dropped connections, the text for a read only asks to try again, while the text for
    // a write leaves the outcome open.
    const QString timedOut = call == "fetch" || call == "history"
        ? QStringLiteral("读取超时，请稍后重试")
        : QStringLiteral("请求超时，操作结果尚未确认，请刷新核对");
    const KelvraAPI api(m_service->baseURL());
    // For 45 seconds the scaled limit is 900 ms and the delays are 450 and 1200 ms; for 15 seconds
    // it is 300 ms with delays of 150 and 600 ms.
    for (const int delay : {seconds * 10, seconds * 20 + 300}) {
        m_service->addFault(
            {.path = pathOf(call), .kind = LocalFault::Kind::Delay, .delayMs = delay});
        const auto outcome = awaitOutcome(perform(api, call));
        QVERIFY(outcome.finished);
        // Both sides are booleans: the first delay must not produce the time-out text, the second
        // must. The first pass does not ask for success, only for the absence of that text.
        QCOMPARE(outcome.errorText() == timedOut, delay > seconds * 20);
    }
}

void TestTaskOperations::unsafeIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path"); // empty: refused before sending

    QTest::newRow("empty") << ""
                           << "";
    // A dot or two dots as a path segment mean the current or the parent folder, and escaping
    // offers no way round that since dots are ordinary characters in a URL. Such ids have to be
    // refused.
    QTest::newRow("dot") << "."
                         << "";
    QTest::newRow("dot dot") << ".."
                             << "";
    // The slash must be escaped to keep the id a single segment; left as it is, it would address
    // another path.
    QTest::newRow("slash") << "a/b"
                           << "/app/tasks/a%2Fb/restore";
    QTest::newRow("query") << "t?x=1"
                           << "/app/tasks/t%3Fx%3D1/restore";
    // Characters outside ASCII are escaped byte by byte from UTF-8, three bytes for each of the
    // two here. The end reads as %20 for the space followed by the digit 1.
    QTest::newRow("unicode") << "任务 1"
                             << "/app/tasks/%E4%BB%BB%E5%8A%A1%201/restore";
}

void TestTaskOperations::unsafeIds()
{
    QFETCH(QString, id);
    QFETCH(QString, path);

    const KelvraAPI api(m_service->baseURL());
    // Both calls run before anything is checked, so a refused id has to leave the request list
    // empty for restoring and trashing alike.
    const auto restored = awaitOutcome(KelvraTasksAPI::restoreTask(api, linToken, id));
    QVERIFY(restored.finished);
    const auto trashed = awaitOutcome(KelvraTasksAPI::trashTask(api, linToken, id));
    QVERIFY(trashed.finished);
    if (path.isEmpty()) {
        QVERIFY(restored.error && trashed.error);
        QVERIFY(m_service->requests().isEmpty()); // not even the probe
        return;
    }
    // The service looked for a task with this id and found none, so the request did arrive and was
    // routed as a restore.
    QCOMPARE(restored.errorText(), QStringLiteral("任务不存在"));
    // The first request belongs to the restore, which ran before the deletion, and the expected
    // path is that of a restore.
    QCOMPARE(m_service->requests().first().path, path);
}

// One chain of writes on a single service, where later steps build on earlier ones. Task t-05 goes
// from version 1 to 2 with the assignee and to 3 with the due date; moving or adding a write to it
// changes the versions and the history checked further down.
void TestTaskOperations::writesReachTheService()
{
    ServiceState &state = m_service->state();
    const KelvraAPI api(m_service->baseURL());
    // Has to be taken before the first write, or the sync at the end would miss the changes made
    // before it.
    const qint64 cursor = state.taskCursor();

    const auto assignee
        = awaitOutcome(KelvraTasksAPI::updateTaskAssignee(api, linToken, "t-05", "m-wang", 1));
    QVERIFY2(assignee.value, qPrintable(assignee.errorText()));
    QCOMPARE(assignee.value->value().id, std::optional<QString>("m-wang"));
    QCOMPARE(state.task("t-05").value("version").toInteger(), 2);

    // Passes version 2, which the assignee change has just produced; the seeded version 1 would
    // now be stale.
    const auto due
        = awaitOutcome(KelvraTasksAPI::updateTaskDueAt(api, linToken, "t-05", deadline, 2));
    QCOMPARE(due.value, std::optional(deadline));
    QCOMPARE(state.task("t-05").value("dueAt").toInteger(), deadline.toMSecsSinceEpoch());

    // One person and one date, with no item ids, should create exactly one editing task that
    // carries both.
    const auto shoot = awaitOutcome(
        KelvraTasksAPI::completeShoot(api, linToken, "t-06", {"m-liu"}, {}, {deadline}, {}, false));
    QVERIFY2(shoot.value, qPrintable(shoot.errorText()));
    QCOMPARE(shoot.value->task.completed, std::optional(true));
    QCOMPARE(shoot.value->items.size(), 1);
    QCOMPARE(shoot.value->items.first().kind, std::optional<QString>("剪辑"));
    QCOMPARE(shoot.value->items.first().dueAt, std::optional(deadline));
    QCOMPARE(shoot.value->items.first().assignees.first().id, std::optional<QString>("m-liu"));

    const auto edit = awaitOutcome(KelvraTasksAPI::submitEdit(api, linToken, "t-08", {}, deadline,
                                                              std::nullopt, {}, {"可颂"}, true));
    QVERIFY2(edit.value, qPrintable(edit.errorText()));
    QCOMPARE(edit.value->reviewStatus, QStringLiteral("审核中"));
    QCOMPARE(edit.value->task.caption, std::optional<QString>("可颂"));

    // Read from the service rather than written as a number, so the check does not depend on what
    // the task was seeded with.
    const qint64 reviewVersion = state.task("t-10").value("version").toInteger();
    const auto pass
        = awaitOutcome(KelvraTasksAPI::passScreen(api, linToken, "t-10", reviewVersion));
    QVERIFY2(pass.value, qPrintable(pass.errorText()));
    QCOMPARE(pass.value->task.completed, std::optional(true));
    QCOMPARE(pass.value->items.first().kind, std::optional<QString>("发布"));

    const auto dispatch = awaitOutcome(
        KelvraTasksAPI::dispatchTask(api, linToken, "t-26", "m-liu", deadline, {"t-26"}));
    QVERIFY2(dispatch.value, qPrintable(dispatch.errorText()));
    QCOMPARE(dispatch.value->task.assignees.first().id, std::optional<QString>("m-liu"));
    // Dispatching must also release the hold; otherwise the task would have an assignee and still
    // count as held back.
    QVERIFY(!dispatch.value->task.dispatchHold);

    const auto publish = awaitOutcome(KelvraTasksAPI::publishTask(
        api, linToken, "t-09", {{{"id", "t-09"}, {"url", "https://v.douyin.com/abc/"}}}, 1));
    QVERIFY2(publish.value, qPrintable(publish.errorText()));
    QCOMPARE(publish.value->first().publishUrl,
             std::optional<QString>("https://v.douyin.com/abc/"));

    const auto restore = awaitOutcome(KelvraTasksAPI::restoreTask(api, linToken, "t-16"));
    QVERIFY2(restore.value, qPrintable(restore.errorText()));
    QCOMPARE(restore.value->terminated, std::optional(false));

    const auto fetched = awaitOutcome(KelvraTasksAPI::fetchTask(api, linToken, "t-05"));
    QVERIFY2(fetched.value, qPrintable(fetched.errorText()));
    // Seeded as 1 and raised by the two accepted writes above. The calls on other tasks must not
    // have touched it.
    QCOMPARE(fetched.value->version, 3);

    const auto history = awaitOutcome(KelvraTasksAPI::fetchTaskHistory(api, linToken, "t-05"));
    // One entry for each of the two writes. The first is the change of assignee, made before the
    // due date, so the list runs from oldest to newest.
    QCOMPARE(history.value->size(), 2);
    QVERIFY(history.value->first().startsWith("林晓"));
    QVERIFY(history.value->first().endsWith("修改了负责人"));

    // The next incremental sync carries every changed task that is still in work, and the
    // completed ones in the archive, no longer alive.
    const auto sync = awaitOutcome(api.fetchTasks(linToken, cursor));
    QVERIFY2(sync.value, qPrintable(sync.errorText()));
    QStringList changed;
    for (const KelvraTaskRecord &record : sync.value->tasks)
        changed << record.id;
    // These were reassigned, submitted, dispatched or restored, and none of that completes a task,
    // so they come as ordinary changes.
    for (const char *id : {"t-05", "t-08", "t-26", "t-16"})
        QVERIFY2(changed.contains(id), id);
    // The editing task created by the shoot has an id given by the service, so it is taken from
    // the reply. A sync has to bring new tasks as well as changed ones.
    QVERIFY(changed.contains(shoot.value->items.first().id));
    // Both parts of the reply are optional and are dereferenced below, so their presence is
    // checked first.
    QVERIFY(sync.value->aliveIds && sync.value->archive);
    QStringList archived;
    for (const KelvraTaskRecord &record : *sync.value->archive) {
        // Only completed records are collected, so being in the archive for another reason does
        // not count as completion.
        if (record.completed == std::optional(true))
            archived << record.id;
    }
    // The shoot, the review and the publication completed these. Each must be gone from the
    // changes and from the living ids, and be found in the archive instead; a client would
    // otherwise keep showing it as open work.
    for (const char *id : {"t-06", "t-10", "t-09"}) {
        QVERIFY2(!changed.contains(id) && !sync.value->aliveIds->contains(id), id);
        QVERIFY2(archived.contains(id), id);
    }
    // Restored but never completed, so it must not turn up among the finished tasks.
    QVERIFY(!archived.contains("t-16"));
}

void TestTaskOperations::staleVersionConflicts_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("conflicts");

    // The seeded t-05 and t-10 have version 1, t-09 too.
    QTest::newRow("assignee, stale version") << "assignee v5" << true;
    QTest::newRow("assignee, no version") << "assignee" << false;
    QTest::newRow("due date, stale version") << "due v7" << true;
    QTest::newRow("pass review, stale version") << "pass v3" << true;
    // This call sends 0 when it has no version, and the service has to take that as no check at
    // all, not as a version older than 1.
    QTest::newRow("pass review, no version") << "pass" << false;
    QTest::newRow("publish, no version") << "publish" << false;
}

void TestTaskOperations::staleVersionConflicts()
{
    QFETCH(QString, call);
    QFETCH(bool, conflicts);

    // The path begins with a slash, so field 0 is empty: "/app/tasks/t-05" splits into "", "app",
    // "tasks" and "t-05", and the id is field 3. Suffixes such as "/pass-screen" come after it.
    const QString taskId = pathOf(call).section('/', 3, 3);
    const QJsonObject before = m_service->state().task(taskId);
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(perform(api, call));
    QVERIFY(outcome.finished);
    if (conflicts) {
        QCOMPARE(outcome.errorText(), QStringLiteral("任务已更新，请刷新后重试"));
        // The whole record is compared, not only its version, so a refused write that had changed
        // any field would be seen.
        QCOMPARE(m_service->state().task(taskId), before);
    } else {
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        // A pass or a publication completes the task, which the archive then holds.
        const QJsonObject live = m_service->state().task(taskId);
        // An empty object means that the task is no longer among the living ones, so its record is
        // looked up in the archive.
        const QJsonObject after = live.isEmpty() ? m_service->state().archivedTask(taskId) : live;
        // An accepted write raises the version by exactly one, also when it completes the task and
        // moves it to the archive.
        QCOMPARE(after.value("version").toInteger(), before.value("version").toInteger() + 1);
    }
}

void TestTaskOperations::unknownTask()
{
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(KelvraTasksAPI::fetchTask(api, linToken, "t-missing"));
    QCOMPARE(outcome.errorText(), QStringLiteral("任务不存在"));
    // A finished task is not an unknown one: the same call has to find it in the archive and
    // return it marked as completed.
    const auto archived = awaitOutcome(KelvraTasksAPI::fetchTask(api, linToken, "a-01"));
    QVERIFY2(archived.value, qPrintable(archived.errorText()));
    QCOMPARE(archived.value->completed, std::optional(true));
}

QTEST_GUILESS_MAIN(TestTaskOperations)
#include "tst_TaskOperations.moc"
