/*
 * Compares the JSON that each typed request builds with a literal of the body expected on the
 * wire. The data function builds the requests, through two helpers where many fields are needed,
 * and stores each finished object beside its literal; one test body then compares every pair. The
 * rows matter most at the borders between unset, empty and zero, because the request types do not
 * treat these alike. No service is involved.
 */
#include "CustomerRequest.h"
#include "FilmStudyRequest.h"
#include "FinanceTransactionRequest.h"
#include "JsonLiteral.h"
#include "ProjectOptionRequest.h"
#include "ProjectRequest.h"
#include "StageCompletionRequest.h"
#include "TaskCreationRequest.h"
#include "TaskTextsRequest.h"

#include <QtTest>

namespace {

// One second count with 123 ms added, so a conversion that dropped to whole seconds would be seen
// in the expected 1767225600123.
const QDateTime deadline = QDateTime::fromMSecsSinceEpoch(1767225600123, Qt::UTC);
// One and a half seconds before the epoch: a negative value has to pass through unchanged and must
// not be taken for a missing date.
const QDateTime before1970 = QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC);

// Sets every field that the full project row expects, with empty texts, a zero target and negative
// numbers among them. A serialiser that tested for truth instead of presence would lose those.
ProjectRequest fullProject()
{
    return {.name = "云杉文旅",
            .status = "待合作",
            .producerId = "m-lin",
            .operationMode = "agency",
            .publicationTarget = 0,
            .projectCategoryId = "月度",
            .level = "月度",
            .contractTypeId = "",
            .billingType = "",
            .quotaCount = 6,
            .cycleAmount = -3,
            .signedOn = -28800000,
            .customerId = "",
            .expectedVersion = 4};
}

// Dates are set whatever the flags say, so the hand-off rows show that toJson leaves them out by
// itself. Without people, titles and assigneeIds stay unset, which is not the same as set to an
// empty list.
StageCompletionRequest stage(StageCompletionRequest::Stage kind, bool handoff, bool people)
{
    StageCompletionRequest request {.stage = kind,
                                    .itemIds = {"a"},
                                    .dueAt = deadline,
                                    .dueAts = {before1970},
                                    .handoff = handoff};
    if (people) {
        request.titles = QStringList {"一"};
        request.assigneeIds = QStringList {"m-liu"};
    }
    if (kind == StageCompletionRequest::Stage::Script)
        request.scriptUrl = "https://s/1";
    return request;
}

} // namespace

// The bodies the typed requests put on the wire: which fields are left out, and the JSON type of
// each one sent.
class TestRequestBodies : public QObject
{
    Q_OBJECT

private slots:
    void bodies_data();
    void bodies();
};

void TestRequestBodies::bodies_data()
{
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QByteArray>("expected");

    // An update sends just what was set, so an untouched request has to give an empty object
    // rather than a set of defaults.
    QTest::newRow("project: nothing set sends nothing")
        << ProjectRequest().toJson() << QByteArray("{}");
    QTest::newRow("project: every field, empty texts and zero kept")
        << fullProject().toJson()
        << QByteArray(R"({"name":"云杉文旅","status":"待合作","producerId":"m-lin",
                      "operationMode":"agency","publicationTarget":0,"projectCategoryId":"月度",
                      "level":"月度","contractTypeId":"","billingType":"","quotaCount":6,
                      "cycleAmount":-3,"signedOn":-28800000,"customerId":"",
                      "expectedVersion":4})");
    QTest::newRow("project: an edit of one field")
        << ProjectRequest {.name = "x", .expectedVersion = 2}.toJson()
        << QByteArray(R"({"name":"x","expectedVersion":2})");

    QTest::newRow("option: added value has no id")
        << ProjectOptionRequest {.kind = "categories", .revision = 3, .name = " 年度"}.toJson()
        << QByteArray(R"({"kind":"categories","revision":3,"name":" 年度"})");
    // Both a revision of 0 and a false flag are values to send, not signs of a missing field.
    QTest::newRow("option: removal sends enabled false")
        << ProjectOptionRequest {.kind = "contracts", .revision = 0, .id = "ct-1", .enabled = false}
               .toJson()
        << QByteArray(R"({"kind":"contracts","revision":0,"id":"ct-1","enabled":false})");

    QTest::newRow("film study: new, texts as typed")
        << FilmStudyRequest {.requestId = "r-1",
                             .videoUrl = " v ",
                             .coreTheme = "",
                             .explanation = "\n"}
               .toJson()
        << QByteArray(R"({"requestId":"r-1","videoUrl":" v ","coreTheme":"","explanation":"\n"})");
    // The three texts are sent even when never set, while the version appears once it is given,
    // here as 0.
    QTest::newRow("film study: edit carries the version")
        << FilmStudyRequest {.requestId = "r-2", .version = 0}.toJson()
        << QByteArray(
               R"({"requestId":"r-2","videoUrl":"","coreTheme":"","explanation":"","version":0})");

    // The amount of 999999999999 does not fit in 32 bits, so the row also fails if the number is
    // narrowed on its way. The false flags and empty texts must be kept too.
    QTest::newRow("ledger: new record, every field")
        << FinanceTransactionRequest {.direction = "expense",
                                      .projectId = "",
                                      .taskId = "t-1",
                                      .note = "灯",
                                      .category = "灯光",
                                      .counterparty = "光影",
                                      .paymentMethod = "",
                                      .occurredOn = -1,
                                      .occurredOnExplicit = false,
                                      .settled = false,
                                      .allocationMethod = "monthly",
                                      .allocationStartMonth = "2026-01",
                                      .allocationEndMonth = "",
                                      .amountCents = 999999999999,
                                      .requestId = "r-1"}
               .toJson()
        << QByteArray(R"({"direction":"expense","projectId":"","taskId":"t-1","note":"灯",
                      "category":"灯光","counterparty":"光影","paymentMethod":"",
                      "occurredOn":-1,"occurredOnExplicit":false,"settled":false,
                      "allocationMethod":"monthly","allocationStartMonth":"2026-01",
                      "allocationEndMonth":"","amountCents":999999999999,"requestId":"r-1"})");
    QTest::newRow("ledger: edit of the settled flag")
        << FinanceTransactionRequest {.settled = true, .version = 7}.toJson()
        << QByteArray(R"({"settled":true,"version":7})");

    QTest::newRow("customer: create with a phone")
        << CustomerRequest {.name = "茶隐", .kind = "品牌客户", .phone = ""}.toJson()
        << QByteArray(R"({"name":"茶隐","kind":"品牌客户","phone":""})");
    // An empty list that was set is sent as [], which unlinks every project; the row above leaves
    // the list unset and the key is absent. Merging the two cases would make a plain edit unlink
    // projects.
    QTest::newRow("customer: edit unlinking every project")
        << CustomerRequest {.name = "茶隐", .kind = "", .projectIds = QStringList()}.toJson()
        << QByteArray(R"({"name":"茶隐","kind":"","projectIds":[]})");

    // Just the links follow the rule of leaving out empty values: scriptUrl is empty and
    // publishUrl unset, and both are missing. The empty assigneeId, remark and titles are still
    // sent.
    QTest::newRow("task creation: empty links left out")
        << TaskCreationRequest {.kind = "选题",
                                .projectId = "p-1",
                                .assigneeId = "",
                                .dueAt = before1970,
                                .titles = {},
                                .remark = "",
                                .scriptUrl = "",
                                .publishUrl = std::nullopt,
                                .parentId = "t-0"}
               .toJson()
        << QByteArray(R"({"kind":"选题","projectId":"p-1","assigneeId":"","dueAt":-1500,
                      "titles":[],"remark":"","parentId":"t-0"})");

    using Stage = StageCompletionRequest::Stage;
    // The topic stage sends titles as [] even when they were never set, but leaves out the unset
    // assigneeIds. The dates were set and are dropped because of the hand-off.
    QTest::newRow("topic: hand-off without people")
        << stage(Stage::Topic, true, false).toJson()
        << QByteArray(R"({"itemIds":["a"],"handoff":true,"titles":[]})");
    QTest::newRow("topic: dates and people")
        << stage(Stage::Topic, false, true).toJson()
        << QByteArray(R"({"itemIds":["a"],"handoff":false,"dueAt":1767225600123,
                      "dueAts":[-1500],"titles":["一"],"assigneeIds":["m-liu"]})");
    QTest::newRow("script: hand-off without titles")
        << stage(Stage::Script, true, false).toJson()
        << QByteArray(R"({"itemIds":["a"],"handoff":true,"scriptUrl":"https://s/1"})");
    // The reverse of the topic stage: unset assigneeIds become [] when there is no hand-off, and
    // unset titles are left out.
    QTest::newRow("script: people even when none are chosen")
        << stage(Stage::Script, false, false).toJson()
        << QByteArray(R"({"itemIds":["a"],"handoff":false,"dueAt":1767225600123,
                      "dueAts":[-1500],"scriptUrl":"https://s/1","assigneeIds":[]})");

    // Here 0 stands for no version and is not sent, unlike the film study and project requests,
    // which send the version they are given. The empty remark stays, so a remark can be cleared.
    QTest::newRow("texts: version 0 left out, empty remark kept")
        << TaskTextsRequest {.remark = "", .expectedVersion = 0}.toJson()
        << QByteArray(R"({"remark":""})");
}

void TestRequestBodies::bodies()
{
    QFETCH(QJsonObject, body);
    QFETCH(QByteArray, expected);
    // Objects are compared, not bytes, so key order and the line breaks in the literals do not
    // count. JSON types do: 0 and "0" differ.
    QCOMPARE(body, jsonObjectLiteral(expected));
}

QTEST_GUILESS_MAIN(TestRequestBodies)
#include "tst_RequestBodies.moc"
