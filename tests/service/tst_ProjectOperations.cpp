/*
 * Drives the project, customer, video and option calls of KelvraProjectsAPI against a LocalService
 * and checks both what goes out and what comes back. The table-driven tests mostly pick a call by
 * name through runOperation, which drops the returned value so that calls with different result
 * types share one outcome shape, and then compare the recorded requests or the error text. The
 * later tests call the API directly because they need the returned records, and confirm a write by
 * a second read or by looking into the service's state. A fixture starts and stops the service
 * around every data row, and the exact request counts rely on each row beginning with none
 * recorded.
 */
#include "AnswerWith.h"
#include "UnreadableAnswers.h"
#include "AppCustomerRecord.h"
#include "AwaitServiceOutcome.h"
#include "CustomerRequest.h"
#include "JsonLiteral.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraProjectRecord.h"
#include "KelvraProjectsAPI.h"
#include "KelvraVideoRecord.h"
#include "LocalService.h"
#include "ProjectOptionRequest.h"
#include "ProjectOptions.h"
#include "ProjectRequest.h"
#include "ProjectsReply.h"
#include "SampleOrganisation.h"
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

namespace {

// The token most calls act with. requests() compares the authorization header with a literal that
// repeats this value, so the two have to change together.
const QString adminToken = QStringLiteral("local-token-lin");

// The values here are repeated as JSON in requests_data(), where the "save project" and "update
// project" rows compare whole bodies. Changing one side alone breaks both rows.
ProjectRequest sampleProject()
{
    ProjectRequest request;
    request.name = QStringLiteral("云杉文旅");
    request.status = QStringLiteral("待合作");
    request.producerId = QStringLiteral("m-lin");
    request.operationMode = QStringLiteral("agency");
    request.quotaCount = 6;
    // Assigned although it is empty: the expected body carries "customerId":"". Fields left
    // untouched here, such as projectCategoryId or expectedVersion, must not appear in the body at
    // all.
    request.customerId = QString();
    return request;
}

// Revision 1 has to be the service's starting revision, because optionEditsRaiseTheRevision()
// sends this request first and expects 2 back.
ProjectOptionRequest sampleOption()
{
    return {.kind = QStringLiteral("categories"), .revision = 1, .name = QStringLiteral("年度")};
}

// Create and edit fill different optional fields, so the two bodies in requests_data() also show
// that the field left out is not sent: phone is missing from the edit, projectIds from the create.
CustomerRequest sampleCustomer(bool edit)
{
    CustomerRequest request {.name = QStringLiteral("茶隐茶业"),
                             .kind = QStringLiteral("品牌客户")};
    if (edit)
        request.projectIds = QStringList {QStringLiteral("p-chayin")};
    else
        request.phone = QStringLiteral("13800000000");
    return request;
}

// Runs one operation by name, keeping only whether and how it failed. The argument is the id of
// the operations that take one; requests are built outside the coroutine.
QCoro::Task<void> runOperation(KelvraAPI api, QString operation, QString argument)
{
    // The parameters come by value, so the coroutine frame owns them while a call is suspended; a
    // reference to a caller's temporary could dangle by then. Operations without an id ignore the
    // argument, whatever a row puts there. A name that is not listed ends in qFatal, so a typing
    // error in a table aborts the run and cannot pass as an operation that did nothing.
    if (operation == "saveProject")
        co_await KelvraProjectsAPI::saveProject(api, adminToken, sampleProject());
    else if (operation == "updateProject")
        co_await KelvraProjectsAPI::updateProject(api, adminToken, argument, sampleProject());
    else if (operation == "trashProject")
        co_await KelvraProjectsAPI::trashProject(api, adminToken, argument);
    else if (operation == "saveProjectOptions")
        co_await KelvraProjectsAPI::saveProjectOptions(api, adminToken, sampleOption());
    else if (operation == "createCustomer")
        co_await KelvraProjectsAPI::createCustomer(api, adminToken, sampleCustomer(false));
    else if (operation == "updateCustomer")
        co_await KelvraProjectsAPI::updateCustomer(api, adminToken, argument, sampleCustomer(true));
    else if (operation == "giftVideo")
        co_await KelvraProjectsAPI::updateVideoGift(api, adminToken, argument, true);
    else if (operation == "trashVideo")
        co_await KelvraProjectsAPI::trashVideo(api, adminToken, argument);
    else if (operation == "fetchVideos")
        co_await KelvraProjectsAPI::fetchVideos(api, adminToken);
    else if (operation == "fetchCustomers")
        co_await KelvraProjectsAPI::fetchCustomers(api, adminToken);
    else if (operation == "trashCustomer")
        co_await KelvraProjectsAPI::trashCustomer(api, adminToken, argument);
    else
        qFatal("unknown operation");
}

// A body that is not a JSON object comes back as an empty object, which then fails the comparison
// with a non-empty expectation. Comparing objects also makes the order of keys irrelevant.
QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named like another with _data added fills
// that test's table. Such a pair must keep matching names, or the test runs without its rows.
class TestProjectOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requests_data();
    void requests();
    void videoFilters_data();
    void videoFilters();
    void partialAnswers_data();
    void partialAnswers();
    void failuresPassThrough_data();
    void failuresPassThrough();
    void trashNeedsCapability_data();
    void trashNeedsCapability();
    void trashRefusesUnsafeIds_data();
    void trashRefusesUnsafeIds();

    void customerReading_data();
    void customerReading();
    void customerList();

    void createdProjectIsRead();
    void staleProjectVersionConflicts();
    void trashedProjectLeavesTheList();
    void optionEditsRaiseTheRevision();
    void trashedCustomerLeavesTheList();
    void videosOfTheSampleStudio();

private:
    // Owned by the fixture: filled by init() and handed to stopLocalService() in cleanup(). Tests
    // dereference it without a check.
    std::unique_ptr<LocalService> m_service;
};

// Runs before each data row, not once per test function. When the QVERIFY fails, Qt Test skips the
// test body, which is why the tests need not check m_service themselves.
void TestProjectOperations::init()
{
    QVERIFY(startLocalService(m_service));
}

// Also runs after a row whose QCOMPARE or QVERIFY returned early, so a failed row does not leave
// its service to the next one.
void TestProjectOperations::cleanup()
{
    stopLocalService(m_service);
}

// Fixes the method, path and body of each operation. The trash rows list two requests, since the
// client asks /app/me before it sends the DELETE; the order in the list is the order expected from
// the service's record.
void TestProjectOperations::requests_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("sent"); // "METHOD /path" per request, in order
    QTest::addColumn<QByteArray>("body"); // the last request's JSON body; empty for none

    // Two adjacent raw literals that the compiler joins into one JSON object. It serves both the
    // create and the edit row, which differ in method and path only.
    const QByteArray project = R"({"name":"云杉文旅","status":"待合作","producerId":"m-lin",)"
                               R"("operationMode":"agency","quotaCount":6,"customerId":""})";
    QTest::newRow("save project") << "saveProject" << QString()
                                  << QStringList {"POST /app/projects"} << project;
    QTest::newRow("update project")
        << "updateProject"
        << "p-chayin" << QStringList {"PATCH /app/projects/p-chayin"} << project;
    // The slash in the id has to travel as %2F. Sent raw, "p/1" would become two path segments and
    // address something else.
    QTest::newRow("trash project")
        << "trashProject"
        << "p/1" << QStringList {"GET /app/me", "DELETE /app/projects/p%2F1/trash"} << QByteArray();
    const QByteArray option = R"({"kind":"categories","name":"年度","revision":1})";
    QTest::newRow("save option") << "saveProjectOptions" << QString()
                                 << QStringList {"POST /app/project-options"} << option;
    QTest::newRow("create customer")
        << "createCustomer" << QString() << QStringList {"POST /app/customers"}
        << QByteArray(R"({"name":"茶隐茶业","kind":"品牌客户","phone":"13800000000"})");
    QTest::newRow("update customer")
        << "updateCustomer"
        << "c-1" << QStringList {"PATCH /app/customers/c-1"}
        << QByteArray(R"({"name":"茶隐茶业","kind":"品牌客户","projectIds":["p-chayin"]})");
    // The boolean true given by runOperation() goes out as the text "是", and the space in "v 1" as
    // %20.
    QTest::newRow("gift video") << "giftVideo"
                                << "v 1" << QStringList {"PATCH /app/videos/v%201"}
                                << QByteArray(R"({"gift":"是"})");
    QTest::newRow("trash video") << "trashVideo"
                                 << "v-1"
                                 << QStringList {"GET /app/me", "DELETE /app/videos/v-1/trash"}
                                 << QByteArray();
    QTest::newRow("videos") << "fetchVideos" << QString() << QStringList {"GET /app/videos"}
                            << QByteArray();
    QTest::newRow("customers") << "fetchCustomers" << QString()
                               << QStringList {"GET /app/customers"} << QByteArray();
    QTest::newRow("trash customer")
        << "trashCustomer"
        << "c-1" << QStringList {"GET /app/me", "DELETE /app/customers/c-1/trash"} << QByteArray();
    // Covers both characters that would change the shape of the URL: "c/1?x" must become
    // c%2F1%3Fx. A raw question mark would end the path and start a query, which requests() also
    // rules out.
    QTest::newRow("trash customer, id as one segment")
        << "trashCustomer"
        << "c/1?x" << QStringList {"GET /app/me", "DELETE /app/customers/c%2F1%3Fx/trash"}
        << QByteArray();
}

void TestProjectOperations::requests()
{
    QFETCH(QString, operation);
    QFETCH(QString, argument);
    QFETCH(QStringList, sent);
    QFETCH(QByteArray, body);

    KelvraAPI api(m_service->baseURL());
    // The outcome is dropped, because these rows are about what was sent; they hold even if the
    // service refuses an id it does not know.
    awaitOutcome(runOperation(api, operation, argument));
    const auto requests = m_service->requests();
    // Comparing the counts first keeps sent.at(i) in range below. As each row lists at least one
    // request, it also guarantees that last() has an element.
    QCOMPARE(requests.size(), sent.size());
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const RecordedRequest &request = requests.at(i);
        // The recorded path is compared in its percent-encoded form, which is how the escaping of
        // ids becomes visible.
        QCOMPARE(request.method + ' ' + request.path.toUtf8(), sent.at(i).toUtf8());
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer local-token-lin"));
        QVERIFY(request.query.isEmpty());
    }
    const RecordedRequest &last = requests.last();
    // Only the final request's body is examined; in the trash rows that is the DELETE, not the
    // probe. A request without a body must not announce a content type either.
    if (body.isEmpty()) {
        QVERIFY(last.body.isEmpty());
        QVERIFY(!last.headers.contains("content-type"));
    } else {
        QCOMPARE(last.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(bodyOf(last), jsonObjectLiteral(body));
    }
}

// An absent filter and an empty one must both leave the parameter out, so "neither" and "both
// empty" expect the same empty query. The expected pairs are written in alphabetical order because
// videoFilters() sorts what it finds.
void TestProjectOperations::videoFilters_data()
{
    QTest::addColumn<std::optional<QString>>("projectId");
    QTest::addColumn<std::optional<QString>>("gift");
    QTest::addColumn<QString>("query"); // decoded "name=value" pairs joined by '&'

    const std::optional<QString> none;
    QTest::newRow("neither") << none << none << QString();
    QTest::newRow("both empty") << std::optional<QString>("") << std::optional<QString>("")
                                << QString();
    QTest::newRow("project only") << std::optional<QString>("p-xiaoman") << none
                                  << "projectId=p-xiaoman";
    QTest::newRow("gift only, project empty")
        << std::optional<QString>("") << std::optional<QString>("是") << "gift=是";
    // The ampersand inside the project id must arrive escaped. Sent raw, the query would split
    // into "projectId=p 1" and an extra "x=", and the joined text would end in "x=" instead of
    // "x".
    QTest::newRow("both") << std::optional<QString>("p 1&x") << std::optional<QString>("否")
                          << "gift=否&projectId=p 1&x";
}

void TestProjectOperations::videoFilters()
{
    QFETCH(std::optional<QString>, projectId);
    QFETCH(std::optional<QString>, gift);
    QFETCH(QString, query);

    KelvraAPI api(m_service->baseURL());
    // Called directly, since runOperation() passes no filters to fetchVideos.
    const auto outcome
        = awaitOutcome(KelvraProjectsAPI::fetchVideos(api, adminToken, projectId, gift));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 1);
    QStringList pairs;
    // queryItems splits the query before it decodes, so an escaped ampersand stays inside its
    // value.
    for (const auto &[name, value] :
         QUrlQuery(requests.first().query).queryItems(QUrl::FullyDecoded))
        pairs << name + '=' + value;
    // Sorting makes the check independent of the order in which the client adds its parameters.
    pairs.sort();
    QCOMPARE(pairs.join('&'), query);
}

// Each row replaces the service's answer on one path with a status 200 body, so every expected
// failure comes from reading the body and not from the status.
void TestProjectOperations::partialAnswers_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("answer");
    // The text does double duty: partialAnswers() also derives the expected error kind from it
    // through failureKindOfText().
    QTest::addColumn<QString>("failure"); // empty: the operation succeeds

    const QString notWritten = QStringLiteral("项目没写下");
    const QString incomplete = QStringLiteral("项目选项响应不完整，请刷新");
    // Only fills the argument column for saveProject, createCustomer and saveProjectOptions, which
    // ignore it. The request really sent is still the one from the sample functions.
    const QString body = QStringLiteral(R"({"name":"x"})");
    // A success that cannot be read leaves the write's outcome unknown.
    const QString unconfirmed = QStringLiteral("操作结果尚未确认，请刷新核对");
    // Two kinds of bad answer are told apart. Readable JSON without a usable record means the
    // project was not written; a body that is not JSON at all leaves the result open and asks the
    // user to refresh.
    QTest::newRow("project: empty object")
        << "saveProject" << body << "/app/projects" << QByteArray("{}") << notWritten;
    QTest::newRow("project: not JSON")
        << "saveProject" << body << "/app/projects" << QByteArray("<html>ok</html>") << unconfirmed;
    QTest::newRow("project: empty name") << "saveProject" << body << "/app/projects"
                                         << QByteArray(R"({"id":"p1","name":""})") << notWritten;
    // A numeric id is not converted to text: 7 makes the record unusable just as a missing id
    // would.
    QTest::newRow("project: numeric id") << "saveProject" << body << "/app/projects"
                                         << QByteArray(R"({"id":7,"name":"x"})") << notWritten;
    QTest::newRow("project: record") << "saveProject" << body << "/app/projects"
                                     << QByteArray(R"({"id":"p1","name":"x"})") << QString();
    QTest::newRow("project edit: empty object")
        << "updateProject"
        << "p-chayin"
        << "/app/projects/p-chayin" << QByteArray("{}") << notWritten;
    QTest::newRow("customer: no id")
        << "createCustomer" << body << "/app/customers" << QByteArray(R"({"name":"x"})")
        << QStringLiteral("客户没写下");
    QTest::newRow("customer edit: record")
        << "updateCustomer"
        << "c-1"
        << "/app/customers/c-1" << QByteArray(R"({"id":"c-1","name":"x"})") << QString();
    QTest::newRow("video gift: not JSON")
        << "giftVideo"
        << "v-1"
        << "/app/videos/v-1" << QByteArray("ok") << unconfirmed;
    QTest::newRow("video gift: empty object")
        << "giftVideo"
        << "v-1"
        << "/app/videos/v-1" << QByteArray("{}") << QStringLiteral("发布记录没写下");
    // An options answer needs a numeric revision at the top level. The text "4" does not count,
    // nor does a complete catalogue wrapped in "projectOptions", while empty lists are fine as
    // long as the revision is there.
    QTest::newRow("options: no revision")
        << "saveProjectOptions" << body << "/app/project-options"
        << QByteArray(R"({"categories":[],"contracts":[]})") << incomplete;
    QTest::newRow("options: revision as text")
        << "saveProjectOptions" << body << "/app/project-options"
        << QByteArray(R"({"revision":"4","categories":[],"contracts":[]})") << incomplete;
    QTest::newRow("options: catalogue under a key")
        << "saveProjectOptions" << body << "/app/project-options"
        << QByteArray(R"({"projectOptions":{"revision":4,"categories":[],"contracts":[]}})")
        << incomplete;
    QTest::newRow("options: empty lists")
        << "saveProjectOptions" << body << "/app/project-options"
        << QByteArray(R"({"revision":4,"categories":[],"contracts":[]})") << QString();
    // List reads are more lenient than writes: a missing "items", or one that is an object, still
    // counts as success. The rows check only that, because runOperation() discards the list.
    QTest::newRow("videos: no items")
        << "fetchVideos" << QString() << "/app/videos" << QByteArray("{}") << QString();
    QTest::newRow("customers: items not an array")
        << "fetchCustomers" << QString() << "/app/customers" << QByteArray(R"({"items":{}})")
        << QString();
    // The prepared answer covers the trash path only, so the probe to /app/me still gets the
    // service's own reply and the DELETE is reached.
    QTest::newRow("trash: body not JSON")
        << "trashCustomer"
        << "c-1"
        << "/app/customers/c-1/trash" << QByteArray("not json") << unconfirmed;
    // For trashing, an empty body is a success while unreadable text is not, so the two cases must
    // not be merged.
    QTest::newRow("trash: empty body")
        << "trashCustomer"
        << "c-1"
        << "/app/customers/c-1/trash" << QByteArray() << QString();
}

void TestProjectOperations::partialAnswers()
{
    QFETCH(QString, operation);
    QFETCH(QString, argument);
    QFETCH(QString, path);
    QFETCH(QByteArray, answer);
    QFETCH(QString, failure);

    // Has to be in place before the operation runs, as the call may send its request as soon as it
    // is awaited.
    answerWith(*m_service, path, 200, answer);
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(runOperation(api, operation, argument));
    QVERIFY(outcome.finished);
    if (failure.isEmpty()) {
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
    } else {
        QVERIFY(!outcome.succeeded);
        QVERIFY(outcome.error);
        // Kind and text are checked separately, so an error with the right wording but the wrong
        // category still fails.
        QCOMPARE(outcome.error->kind(), failureKindOfText(failure));
        QCOMPARE(outcome.errorText(), failure);
    }
}

// A refusal must reach the caller with the service's own message. A lost connection is worded by
// the client and depends on what was at stake: a write may have happened, so its result is
// unconfirmed, while a read can simply be tried again.
void TestProjectOperations::failuresPassThrough_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind"); // LocalFault::Kind
    QTest::addColumn<QString>("failure");

    // The enum travels through the table as an int and is cast back to LocalFault::Kind in
    // failuresPassThrough().
    const int status = int(LocalFault::Kind::Status);
    const int drop = int(LocalFault::Kind::Drop);
    QTest::newRow("save project refused") << "saveProject"
                                          << "/app/projects" << status << "项目名称重复";
    QTest::newRow("save option refused") << "saveProjectOptions"
                                         << "/app/project-options" << status << "项目名称重复";
    QTest::newRow("customers refused") << "fetchCustomers"
                                       << "/app/customers" << status << "项目名称重复";
    QTest::newRow("trash refused") << "trashCustomer"
                                   << "/app/customers/c-1/trash" << status << "项目名称重复";
    QTest::newRow("save project, connection lost")
        << "saveProject"
        << "/app/projects" << drop << "连接中断，操作结果尚未确认，请刷新核对";
    QTest::newRow("videos, connection lost")
        << "fetchVideos"
        << "/app/videos" << drop << "连接中断，请检查网络后重试";
    // Trashing is a write, yet a connection lost during the probe gives the wording of a read: the
    // DELETE has not been sent, so there is no open result to report.
    QTest::newRow("trash, probe lost") << "trashCustomer"
                                       << "/app/me" << drop << "连接中断，请检查网络后重试";
}

void TestProjectOperations::failuresPassThrough()
{
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QString, failure);

    // The status and message are filled in for the drop rows too, but the texts expected there
    // contain neither.
    m_service->addFault({.path = path,
                         .kind = LocalFault::Kind(kind),
                         .status = 409,
                         .message = QStringLiteral("项目名称重复")});
    KelvraAPI api(m_service->baseURL());
    // Only trashCustomer uses the argument here; the other operations in this table ignore the
    // JSON text.
    const QString argument
        = operation == "trashCustomer" ? QStringLiteral("c-1") : QStringLiteral(R"({"name":"x"})");
    const auto outcome = awaitOutcome(runOperation(api, operation, argument));
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.succeeded);
    QCOMPARE(outcome.errorText(), failure);
    // Nothing is retried, and a failed probe moves nothing.
    int toPath = 0;
    for (const RecordedRequest &request : m_service->requests()) {
        // Bites only in the probe row: with the fault on /app/me no DELETE may follow. For any
        // other path the second half of the condition is already true.
        QVERIFY(request.method != "DELETE" || path != "/app/me");
        toPath += request.path == path ? 1 : 0;
    }
    // Exactly one request to the faulty path: zero would mean the fault was never met, two would
    // mean a retry.
    QCOMPARE(toPath, 1);
    // Holds for every row, and matters most where trashing c-1 itself was refused: the customer
    // must still be in the service's data.
    QVERIFY(m_service->state().organisation().customer("c-1").size() > 0);
}

void TestProjectOperations::trashNeedsCapability_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("id");
    QTest::newRow("customer") << "trashCustomer"
                              << "c-1";
    QTest::newRow("project") << "trashProject"
                             << "p-mimi";
    QTest::newRow("video") << "trashVideo"
                           << "v-1";
}

// With the capability switched off, the probe still succeeds but its answer has to stop the
// client. One recorded request, to /app/me, shows that no DELETE was sent for any of the three
// kinds.
void TestProjectOperations::trashNeedsCapability()
{
    QFETCH(QString, operation);
    QFETCH(QString, id);
    m_service->state().setTrashCapability(false);
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(runOperation(api, operation, id));
    QCOMPARE(outcome.errorText(), QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().path, QStringLiteral("/app/me"));
    // Speaks for the customer row only; the project and video rows rest on the request count
    // above.
    QVERIFY(!m_service->state().organisation().customer("c-1").isEmpty());
}

// Six operations with three ids each give 18 rows. Escaping cannot protect these ids: dots are not
// percent-encoded, and URL normalisation removes dot segments, so /app/customers/../trash would
// turn into /app/trash. An empty id would leave an empty segment.
void TestProjectOperations::trashRefusesUnsafeIds_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("id");
    for (const char *operation : {"trashCustomer", "trashProject", "trashVideo", "updateProject",
                                  "updateCustomer", "giftVideo"}) {
        QTest::addRow("%s: empty", operation) << operation << QString();
        QTest::addRow("%s: dot", operation) << operation << ".";
        QTest::addRow("%s: dot dot", operation) << operation << "..";
    }
}

void TestProjectOperations::trashRefusesUnsafeIds()
{
    QFETCH(QString, operation);
    QFETCH(QString, id);
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(runOperation(api, operation, id));
    QVERIFY(outcome.error);
    // Not even the probe may go out, so for the trash operations the id has to be checked before
    // /app/me is asked.
    QVERIFY(m_service->requests().isEmpty());
}

// In the rows with read set to false the remaining columns are placeholders; customerReading()
// returns before it compares them.
void TestProjectOperations::customerReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QStringList>("projectIds");
    QTest::addColumn<QStringList>("projects");

    QTest::newRow("full") << QByteArray(R"({"id":"c1","name":"茶隐茶业","kind":"品牌客户",)"
                                        R"("phone":"13900000001","projectIds":["p1","p2"],)"
                                        R"("projects":["茶隐","茶隐二期"]})")
                          << true << "c1"
                          << "茶隐茶业"
                          << "品牌客户"
                          << "13900000001" << QStringList {"p1", "p2"}
                          << QStringList {"茶隐", "茶隐二期"};
    // Only the name is trimmed. The id is an opaque key that is sent back in paths, so " c2 " has
    // to keep its spaces.
    QTest::newRow("name trimmed, id kept as sent")
        << QByteArray(R"({"id":" c2 ","name":"\n 悦鹿 \t"})") << true << " c2 "
        << "悦鹿" << QString() << QString() << QStringList() << QStringList();
    // The reader is more tolerant than the operations: a customer with an empty id can be listed,
    // but trashCustomer and updateCustomer refuse that id.
    QTest::newRow("empty id accepted")
        << QByteArray(R"({"id":"","name":"x"})") << true << ""
        << "x" << QString() << QString() << QStringList() << QStringList();
    QTest::newRow("no name") << QByteArray(R"({"id":"c3"})") << false << QString() << QString()
                             << QString() << QString() << QStringList() << QStringList();
    QTest::newRow("blank name") << QByteArray(R"({"id":"c3","name":"  "})") << false << QString()
                                << QString() << QString() << QString() << QStringList()
                                << QStringList();
    // A wrong type in the id rejects the whole record, whereas in kind or phone, as the next row
    // shows, it only leaves that field empty.
    QTest::newRow("numeric id") << QByteArray(R"({"id":3,"name":"x"})") << false << QString()
                                << QString() << QString() << QString() << QStringList()
                                << QStringList();
    QTest::newRow("kind and phone as numbers")
        << QByteArray(R"({"id":"c4","name":"x","kind":2,"phone":13900000001})") << true << "c4"
        << "x" << QString() << QString() << QStringList() << QStringList();
    // One element that is not a string empties its list: ["茶隐",3] reads as no projects, not as
    // one. The lists are judged apart, so projectIds keeps "p1".
    QTest::newRow("projects with a number, ids by the id-list rule")
        << QByteArray(R"({"id":"c5","name":"x","projectIds":["p1"],"projects":["茶隐",3]})") << true
        << "c5"
        << "x" << QString() << QString() << QStringList {"p1"} << QStringList();
    QTest::newRow("null values") << QByteArray(R"({"id":"c6","name":"x","kind":null,)"
                                               R"("phone":null,"projects":null})")
                                 << true << "c6"
                                 << "x" << QString() << QString() << QStringList() << QStringList();
}

void TestProjectOperations::customerReading()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);

    const auto record = AppCustomerRecord::fromJson(jsonObjectLiteral(json));
    QCOMPARE(record.has_value(), read);
    // Needed before the lines below, which dereference the optional. For a rejected record the
    // comparison above is the whole test.
    if (!read)
        return;
    // QTEST fetches the expected value from the named column of the current row, so these columns
    // need no QFETCH.
    QTEST(record->id, "id");
    QTEST(record->name, "name");
    QTEST(record->kind, "kind");
    QTEST(record->phone, "phone");
    QTEST(record->projectIds, "projectIds");
    QTEST(record->projects, "projects");
}

void TestProjectOperations::customerList()
{
    // Three items go in and two come out: "a" has no name and is skipped without failing the list,
    // and "b" arrives with its name trimmed.
    answerWith(*m_service, "/app/customers", 200,
               R"({"items":[{"id":"a"},{"id":"b","name":"  乙方  "},)"
               R"({"id":"c","name":"丙"}]})");
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(KelvraProjectsAPI::fetchCustomers(api, adminToken));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->size(), 2);
    QCOMPARE(outcome.value->at(0).name, QStringLiteral("乙方"));
    QCOMPARE(outcome.value->at(1).id, QStringLiteral("c"));

    // An element that is not an object empties the whole list.
    answerWith(*m_service, "/app/customers", 200, R"({"items":[{"id":"c","name":"丙"},"d"]})");
    // The fetch itself still succeeds, but "c", readable on its own, is lost along with the stray
    // "d". That is harsher than the nameless object above, which costs only itself.
    const auto mixed = awaitOutcome(KelvraProjectsAPI::fetchCustomers(api, adminToken));
    QVERIFY(mixed.value);
    QVERIFY(mixed.value->isEmpty());
}

// Follows one created project through the reply, the project list and the customer it was linked
// to, so a write that is merely echoed back would not pass.
void TestProjectOperations::createdProjectIsRead()
{
    KelvraAPI api(m_service->baseURL());
    ProjectRequest body;
    // The surrounding spaces are there to be removed: the reply must hold the name without them.
    body.name = " 云杉文旅 ";
    body.status = "待合作";
    body.producerId = SampleOrganisation::businessId;
    body.operationMode = "agency";
    body.projectCategoryId = "月度";
    body.contractTypeId = "先销后结";
    body.quotaCount = 6;
    body.customerId = "c-1";
    const auto created = awaitOutcome(KelvraProjectsAPI::saveProject(api, adminToken, body));
    QVERIFY2(created.value, qPrintable(created.errorText()));
    QCOMPARE(created.value->name, QStringLiteral("云杉文旅"));
    QCOMPARE(created.value->producerId, SampleOrganisation::businessId);
    QCOMPARE(created.value->quotaCount, 6);
    // A new project starts at version 1, the number a first edit would give as expectedVersion.
    QCOMPARE(created.value->version, 1);

    const auto projects = awaitOutcome(api.fetchProjects(adminToken, true));
    QVERIFY(projects.value);
    const auto found = std::find_if(projects.value->items.cbegin(), projects.value->items.cend(),
                                    [&](const auto &p) { return p.id == created.value->id; });
    // Searching by id avoids any assumption about where the new project stands in the list.
    QVERIFY(found != projects.value->items.cend());
    const auto customers = awaitOutcome(KelvraProjectsAPI::fetchCustomers(api, adminToken));
    QVERIFY(customers.value);
    // Reads the first customer listed, so it relies on c-1, the one named in the request, coming
    // first.
    QVERIFY(customers.value->first().projectIds.contains(created.value->id));

    // A member who may not edit projects is refused with the service's text.
    const auto refused = awaitOutcome(KelvraProjectsAPI::saveProject(api, "local-token-sun", body));
    QVERIFY(refused.error);
    QCOMPARE(refused.error->kind(), KelvraAPIError::Kind::Forbidden);
}

// The first edit matches the stored version 1 and raises it to 2. The attempts that follow must
// then be refused and leave the status as that edit set it.
void TestProjectOperations::staleProjectVersionConflicts()
{
    KelvraAPI api(m_service->baseURL());
    ProjectRequest change;
    change.status = "合作中";
    change.expectedVersion = 1;
    const auto changed
        = awaitOutcome(KelvraProjectsAPI::updateProject(api, adminToken, "p-qingcheng", change));
    QVERIFY2(changed.value, qPrintable(changed.errorText()));
    QCOMPARE(changed.value->version, 2);
    QCOMPARE(changed.value->status, QStringLiteral("合作中"));

    // A version given as text is no version; the service refuses it like a stale one.
    const QString path = "app/projects/" + KelvraAPI::pathSegment("p-qingcheng");
    // The number 1 has just become stale. The text "2" has the right digits but the wrong type; it
    // is sent through patchJSON directly, so that the loop can choose the JSON type itself.
    for (const QJsonValue &stale : {QJsonValue(1), QJsonValue("2")}) {
        const auto conflict = awaitOutcome(
            api.patchJSON(path, {{"status", "已结束"}, {"expectedVersion", stale}}, adminToken));
        QVERIFY(conflict.error);
        QCOMPARE(conflict.errorText(), QStringLiteral("项目已更新，请刷新后重试"));
    }
    // Read from the service's own state rather than from a reply, to show that neither refused
    // patch changed the status.
    QCOMPARE(m_service->state().project("p-qingcheng").value("status").toString(),
             QStringLiteral("合作中"));
}

// Trashing must take the project out of the list and also leave one trash entry that names who
// deleted it. The count of 1 relies on the trash being empty at the start.
void TestProjectOperations::trashedProjectLeavesTheList()
{
    KelvraAPI api(m_service->baseURL());
    const auto trashed = awaitOutcome(KelvraProjectsAPI::trashProject(api, adminToken, "p-mimi"));
    QVERIFY2(trashed.succeeded, qPrintable(trashed.errorText()));
    const auto projects = awaitOutcome(api.fetchProjects(adminToken, false));
    QVERIFY(projects.value);
    for (const KelvraProjectRecord &project : projects.value->items)
        QVERIFY(project.id != "p-mimi");
    const auto entries = m_service->state().organisation().trashEntries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().value("kind").toString(), QStringLiteral("project"));
    QCOMPARE(entries.first().value("deletedById").toString(), SampleOrganisation::superAdminId);
}

// Every accepted edit raises the revision by one, and the next edit has to quote the new number: 1
// gives 2, 2 gives 3, and a second edit quoting 2 is refused.
void TestProjectOperations::optionEditsRaiseTheRevision()
{
    KelvraAPI api(m_service->baseURL());
    const auto added
        = awaitOutcome(KelvraProjectsAPI::saveProjectOptions(api, adminToken, sampleOption()));
    QVERIFY2(added.value, qPrintable(added.errorText()));
    QCOMPARE(added.value->revision, 2);
    // A new option is expected at the end of its list, which is why last() finds it.
    QCOMPARE(added.value->categories.last().name, QStringLiteral("年度"));

    // An existing option is addressed by id and needs no name, unlike the addition above, which
    // gives a name and no id.
    const auto disabled = awaitOutcome(KelvraProjectsAPI::saveProjectOptions(
        api, adminToken,
        {.kind = "contracts", .revision = 2, .id = "ct-monthly", .enabled = false}));
    QVERIFY2(disabled.value, qPrintable(disabled.errorText()));
    QCOMPARE(disabled.value->revision, 3);
    // Looks at the last contract, so it depends on ct-monthly standing at the end of that list.
    QVERIFY(!disabled.value->contracts.last().enabled);

    const auto stale = awaitOutcome(KelvraProjectsAPI::saveProjectOptions(
        api, adminToken, {.kind = "categories", .revision = 2, .name = "半年"}));
    QVERIFY(stale.error);
    // Quotes the current revision 3, so the refusal can only come from the missing right and not
    // from a stale number.
    const auto notAdmin = awaitOutcome(KelvraProjectsAPI::saveProjectOptions(
        api, "local-token-zhou", {.kind = "categories", .revision = 3, .name = "半年"}));
    QCOMPARE(notAdmin.errorText(), QStringLiteral("仅工作区管理员可管理项目选项"));

    const auto projects = awaitOutcome(api.fetchProjects(adminToken, false));
    QVERIFY(projects.value && projects.value->projectOptions);
    // Still 3: neither of the two refused edits raised the revision.
    QCOMPARE(projects.value->projectOptions->revision, 3);
}

void TestProjectOperations::trashedCustomerLeavesTheList()
{
    KelvraAPI api(m_service->baseURL());
    const auto before = awaitOutcome(KelvraProjectsAPI::fetchCustomers(api, adminToken));
    // The list must not be empty, because first() is called on it next.
    QVERIFY(before.value && !before.value->isEmpty());
    const AppCustomerRecord victim = before.value->first();

    const auto trashed = awaitOutcome(KelvraProjectsAPI::trashCustomer(api, adminToken, victim.id));
    QVERIFY2(trashed.succeeded, qPrintable(trashed.errorText()));
    const auto after = awaitOutcome(KelvraProjectsAPI::fetchCustomers(api, adminToken));
    QVERIFY(after.value);
    QCOMPARE(after.value->size(), before.value->size() - 1);
    // Compares whole records, so together with the size check it shows that this customer went and
    // that only one did.
    QVERIFY(!after.value->contains(victim));
    const auto entries = m_service->state().organisation().trashEntries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().value("id").toString(), victim.id);
    QCOMPARE(entries.first().value("title").toString(), victim.name);

    // Trashing it again finds nothing.
    const auto again = awaitOutcome(KelvraProjectsAPI::trashCustomer(api, adminToken, victim.id));
    // A repeated trash is an error and not a quiet success, so a caller cannot treat the operation
    // as idempotent.
    QVERIFY(again.error);
}

void TestProjectOperations::videosOfTheSampleStudio()
{
    KelvraAPI api(m_service->baseURL());
    const auto all = awaitOutcome(KelvraProjectsAPI::fetchVideos(api, adminToken));
    QVERIFY(all.value);
    // Only a lower bound, so the sample data can grow; the filtered counts below are exact and
    // have to follow any change to the videos of p-xiaoman.
    QVERIFY(all.value->size() > 20);
    const auto xiaoman = awaitOutcome(
        KelvraProjectsAPI::fetchVideos(api, adminToken, QStringLiteral("p-xiaoman")));
    QVERIFY(xiaoman.value);
    QCOMPARE(xiaoman.value->size(), 2);
    // Both filters apply together: of the project's two videos, one is left. The filter is the
    // text "是", while the record read back exposes the same fact as a boolean.
    const auto gifts = awaitOutcome(KelvraProjectsAPI::fetchVideos(
        api, adminToken, QStringLiteral("p-xiaoman"), QStringLiteral("是")));
    QVERIFY(gifts.value);
    QCOMPARE(gifts.value->size(), 1);
    QVERIFY(gifts.value->first().gift);
    QCOMPARE(gifts.value->first().projectId, QStringLiteral("p-xiaoman"));
}

// Builds main() around a QCoreApplication, which supplies the event loop that the awaited calls
// need without requiring a display.
QTEST_GUILESS_MAIN(TestProjectOperations)
#include "tst_ProjectOperations.moc"
