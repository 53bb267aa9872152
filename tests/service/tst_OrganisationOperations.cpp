/*
 * Exercises the organisation calls of the client against an in-process service, one call at a
 * time, plus the JSON readers behind them. The table-driven tests send a named operation through
 * runOperation, which throws its result away, so they judge the recorded request or the error;
 * tests that need the returned value call KelvraOrganisationAPI directly. Some tests script the
 * service's answer or fault first, and others let it answer from its own sample state and read
 * writes back. The reader tests pass JSON literals straight to the fromJson functions and send no
 * request. Each test run gets a freshly started service through m_service, so no write carries
 * over into another test.
 */
#include "AnswerWith.h"
#include "UnreadableAnswers.h"
#include "AppCompany.h"
#include "AppDepartment.h"
#include "AppInvite.h"
#include "AppLeavePreview.h"
#include "AppStaffRecord.h"
#include "AwaitServiceOutcome.h"
#include "CompanyReply.h"
#include "JsonLiteral.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraOrganisationAPI.h"
#include "LocalService.h"
#include "PermissionModule.h"
#include "SampleOrganisation.h"
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Appears in the expected authorization header in requests() as "Bearer local-token-lin", so the
// two change together. The sample service accepts organisation writes under it, while the token
// used for the refusal at the end of writesAreReadBack is turned down.
const QString adminToken = QStringLiteral("local-token-lin");

// Fills just what updateDepartment needs: the id goes into the path, name and permissions into the
// body. Parent and lead stay unset.
AppDepartment department(const QString &id, const QString &name)
{
    AppDepartment result;
    result.id = id;
    result.name = name;
    result.permissions = StaffPermissions::defaults();
    return result;
}

// Runs one operation by name with fixed arguments; `id` goes where the operation takes an id.
QCoro::Task<void> runOperation(KelvraAPI api, QString operation, QString id)
{
    // The parameters are taken by value because a coroutine keeps its own copies of them across
    // each co_await; references could outlive the caller's temporaries. Results are discarded, so
    // with a void task a caller sees completion or an error and no value.
    if (operation == "fetchCompany")
        co_await KelvraOrganisationAPI::fetchCompany(api, adminToken);
    else if (operation == "renameCompany")
        co_await KelvraOrganisationAPI::renameCompany(api, adminToken,
                                                      QStringLiteral(" 星河影像 "));
    else if (operation == "renewJoinCode")
        co_await KelvraOrganisationAPI::renewJoinCode(api, adminToken);
    else if (operation == "inviteByPhone")
        co_await KelvraOrganisationAPI::inviteByPhone(api, adminToken, "13900000077", "d-post",
                                                      QStringLiteral("剪辑助理"));
    else if (operation == "inviteByPhoneNoTitle")
        co_await KelvraOrganisationAPI::inviteByPhone(api, adminToken, "13900000077", "d-post");
    else if (operation == "revokeInvite")
        co_await KelvraOrganisationAPI::revokeInvite(api, adminToken, "INV-7Q2M");
    else if (operation == "updateDepartment")
        co_await KelvraOrganisationAPI::updateDepartment(
            api, adminToken, department(id, QStringLiteral("后期中心")));
    else if (operation == "createDepartment")
        co_await KelvraOrganisationAPI::createDepartment(api, adminToken, QStringLiteral("调色组"),
                                                         QStringLiteral("d-post"));
    else if (operation == "createDepartmentTopLevel")
        co_await KelvraOrganisationAPI::createDepartment(api, adminToken, QStringLiteral("调色组"));
    else if (operation == "deleteDepartment")
        co_await KelvraOrganisationAPI::deleteDepartment(api, adminToken, id);
    else if (operation == "fetchStaff")
        co_await KelvraOrganisationAPI::fetchStaff(api, adminToken);
    else if (operation == "fetchLeavePreview")
        co_await KelvraOrganisationAPI::fetchLeavePreview(api, adminToken, id);
    else
        qFatal("unknown operation");
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot named x_data with x, running x once per
// row. A renamed test must take its data slot along, or QFETCH finds no column to read.
class TestOrganisationOperations : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these two around each test function, and for table-driven tests around each
    // row, so every row starts with an empty request list and unchanged sample data.
    void init();
    void cleanup();

    // These four run operations by name and look at the traffic or the error, not at the value
    // returned.
    void requests_data();
    void requests();
    void refusesUnsafeIds_data();
    void refusesUnsafeIds();
    void partialAnswers_data();
    void partialAnswers();
    void failuresPassThrough_data();
    void failuresPassThrough();

    // Readers of the company reply, of invitations answered by the service and of the leave
    // preview.
    void companyReading_data();
    void companyReading();
    void companyLists();
    void renamedNameIsTakenAsSent();
    void invitationAnswer_data();
    void invitationAnswer();
    void leavePreviewReading();

    // Record readers, fed with literals and independent of what the service holds.
    void staffReading_data();
    void staffReading();
    void staffPermissions();
    void departmentReading_data();
    void departmentReading();
    void inviteReading_data();
    void inviteReading();
    void roleDefaults();

    // These run against the service's own sample data, so they depend on its names, ids and codes.
    void writesAreReadBack();
    void departmentWritesAreReadBack();
    void leavePreviewOfTheSampleStudio();

private:
    // Filled by init() before a test body runs. The tests dereference it without a check.
    std::unique_ptr<LocalService> m_service;
};

void TestOrganisationOperations::init()
{
    // A failed check in init() makes Qt Test skip the test body, so no test goes on to use a
    // service that did not start.
    QVERIFY(startLocalService(m_service));
}

void TestOrganisationOperations::cleanup()
{
    stopLocalService(m_service);
}

// Each row gives the operation, its id and the exact request expected. The id column is empty for
// operations that take none, since runOperation ignores it there.
void TestOrganisationOperations::requests_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body"); // "-": no body at all

    // Not valid JSON, so the marker cannot be mistaken for an expected body; the same holds for
    // "*" further down.
    const QByteArray none("-");
    QTest::newRow("company") << "fetchCompany" << QString() << QByteArray("GET") << "/app/company"
                             << none;
    // The spaces around the name must reach the service: the client does not trim.
    // writesAreReadBack shows the service doing it.
    QTest::newRow("rename, name as given")
        << "renameCompany" << QString() << QByteArray("PATCH") << "/app/company"
        << QByteArray(R"({"name":" 星河影像 "})");
    // Shares method and path with the phone invitation. Only the body tells them apart, so an
    // empty object has to be sent rather than no body.
    QTest::newRow("join code") << "renewJoinCode" << QString() << QByteArray("POST")
                               << "/app/company/invites" << QByteArray("{}");
    QTest::newRow("invite with title")
        << "inviteByPhone" << QString() << QByteArray("POST") << "/app/company/invites"
        << QByteArray(R"({"phone":"13900000077","departmentId":"d-post","title":"剪辑助理"})");
    // With no title given the key is left out altogether, not sent as an empty string.
    QTest::newRow("invite without title")
        << "inviteByPhoneNoTitle" << QString() << QByteArray("POST") << "/app/company/invites"
        << QByteArray(R"({"phone":"13900000077","departmentId":"d-post"})");
    QTest::newRow("revoke") << "revokeInvite" << QString() << QByteArray("POST")
                            << "/app/company/invites/revoke"
                            << QByteArray(R"({"code":"INV-7Q2M"})");
    // The slash in the id must become %2F. Left as it is, "d/post" would make two path segments
    // and address something else.
    QTest::newRow("update department")
        << "updateDepartment"
        << "d/post" << QByteArray("PATCH") << "/app/departments/d%2Fpost"
        << QByteArray("*"); // checked below
    QTest::newRow("create department under a parent")
        << "createDepartment" << QString() << QByteArray("POST") << "/app/departments"
        << QByteArray(R"({"name":"调色组","parentId":"d-post"})");
    QTest::newRow("create top-level department")
        << "createDepartmentTopLevel" << QString() << QByteArray("POST") << "/app/departments"
        << QByteArray(R"({"name":"调色组"})");
    // The space turns into %20, and a DELETE carries neither a body nor a content type.
    QTest::newRow("delete department")
        << "deleteDepartment"
        << "d 1" << QByteArray("DELETE") << "/app/departments/d%201" << none;
    QTest::newRow("staff") << "fetchStaff" << QString() << QByteArray("GET") << "/app/staff"
                           << none;
    QTest::newRow("leave preview")
        << "fetchLeavePreview"
        << "m-liu" << QByteArray("GET") << "/app/staff/m-liu/leave-preview" << none;
    // Unencoded, "?" would start a query and "#" a fragment, cutting the path off at
    // "/app/staff/m". requests() also checks that the query is empty, which would catch the first
    // of these.
    QTest::newRow("leave preview, id encoded")
        << "fetchLeavePreview"
        << "m?liu#1" << QByteArray("GET") << "/app/staff/m%3Fliu%231/leave-preview" << none;
}

void TestOrganisationOperations::requests()
{
    QFETCH(QString, operation);
    QFETCH(QString, id);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);

    // The answer does not matter here.
    answerWith(*m_service, QString(), 200, "{}");
    KelvraAPI api(m_service->baseURL());
    // Checks that the call finished, not that it succeeded: "{}" is a failure for some operations,
    // such as renameCompany, yet their request has been sent and recorded all the same.
    QVERIFY(awaitOutcome(runOperation(api, operation, id)).finished);
    const auto requests = m_service->requests();
    // Exactly one request means no retry and no follow-up read, even where the answer was
    // unusable.
    QCOMPARE(requests.size(), 1);
    const RecordedRequest &sent = requests.first();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.path, path);
    QVERIFY(sent.query.isEmpty());
    QCOMPARE(sent.headers.value("authorization"), QByteArray("Bearer local-token-lin"));
    // A bodiless request must not announce a content type either, so both are checked before
    // leaving early.
    if (body == "-") {
        QVERIFY(sent.body.isEmpty());
        QVERIFY(!sent.headers.contains("content-type"));
        return;
    }
    QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
    // Bodies are compared as parsed objects, so key order and spacing in the sent text do not
    // matter, while an extra or missing key still fails.
    const QJsonObject sentBody = QJsonDocument::fromJson(sent.body).object();
    if (body == "*") {
        // QJsonObject::keys() is sorted, hence this order. The exact list also proves that the id
        // is not repeated in the body and that no parent or lead is sent along.
        QCOMPARE(sentBody.keys(), QStringList({"name", "permissions"}));
        QCOMPARE(sentBody.value("name").toString(), QStringLiteral("后期中心"));
        QCOMPARE(sentBody.value("permissions").toObject(),
                 StaffPermissions::defaults().jsonObject());
        // Spelled out as a literal because the comparison above takes its expected value from
        // StaffPermissions itself and would follow a changed version number without failing.
        QCOMPARE(sentBody.value("permissions").toObject().value("schemaVersion").toInt(), 2);
    } else {
        QCOMPARE(sentBody, jsonObjectLiteral(body));
    }
}

// Covers the three operations that put an id into the path, with two ids each, six rows in all.
// Percent-encoding does not help with these ids: an empty one has nothing to encode, and dots are
// left as they are, so ".." would still mean the parent path.
void TestOrganisationOperations::refusesUnsafeIds_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("id");
    for (const char *operation : {"updateDepartment", "deleteDepartment", "fetchLeavePreview"}) {
        QTest::addRow("%s, empty", operation) << operation << QString();
        QTest::addRow("%s, dot dot", operation) << operation << "..";
    }
}

void TestOrganisationOperations::refusesUnsafeIds()
{
    QFETCH(QString, operation);
    QFETCH(QString, id);
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(runOperation(api, operation, id));
    QVERIFY(outcome.error);
    // An error alone would not be enough, as the service could have produced it. An empty request
    // list shows that the id was refused before anything was sent.
    QVERIFY(m_service->requests().isEmpty());
}

// Every answer here comes with status 200, so a failure is the client's own verdict on the body.
// Each operation has its own text for a readable answer that lacks what it needs, and unreadable
// bodies get a shared one.
void TestOrganisationOperations::partialAnswers_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("failure"); // empty: the operation succeeds

    const QString noCompany = QStringLiteral("读不到公司");
    QTest::newRow("company: empty") << "fetchCompany" << QByteArray("{}") << noCompany;
    QTest::newRow("company: not an object")
        << "fetchCompany" << QByteArray(R"({"company":[{"id":"o","name":"n"}]})") << noCompany;
    // A number is not turned into text: id 1 counts as missing, not as "1".
    QTest::newRow("company: numeric id")
        << "fetchCompany" << QByteArray(R"({"company":{"id":1,"name":"n"}})") << noCompany;
    QTest::newRow("company: no name")
        << "fetchCompany" << QByteArray(R"({"company":{"id":"o"}})") << noCompany;
    // For the company the two fields must be strings, but may be empty. The rename below is
    // stricter and treats an empty name as not written.
    QTest::newRow("company: empty texts accepted")
        << "fetchCompany" << QByteArray(R"({"company":{"id":"","name":""}})") << QString();
    const QString noName = QStringLiteral("没写下公司名");
    QTest::newRow("rename: empty") << "renameCompany" << QByteArray("{}") << noName;
    QTest::newRow("rename: empty name")
        << "renameCompany" << QByteArray(R"({"name":""})") << noName;
    QTest::newRow("rename: number") << "renameCompany" << QByteArray(R"({"name":5})") << noName;
    // A write's success that cannot be read leaves its outcome unknown.
    const QString unconfirmed = QStringLiteral("操作结果尚未确认，请刷新核对");
    QTest::newRow("rename: not JSON") << "renameCompany" << QByteArray("ok") << unconfirmed;
    QTest::newRow("rename: name") << "renameCompany" << QByteArray(R"({"name":"星河"})")
                                  << QString();
    const QString noCode = QStringLiteral("组织码没换出来");
    QTest::newRow("join code: empty") << "renewJoinCode" << QByteArray("{}") << noCode;
    QTest::newRow("join code: empty code")
        << "renewJoinCode" << QByteArray(R"({"code":""})") << noCode;
    // A code of digits sent as a number is refused like a missing one; it has to arrive as a
    // string.
    QTest::newRow("join code: numeric code")
        << "renewJoinCode" << QByteArray(R"({"code":123456})") << noCode;
    QTest::newRow("join code: code")
        << "renewJoinCode" << QByteArray(R"({"code":"AB12CD"})") << QString();
    const QString notWritten = QStringLiteral("部门没写下");
    QTest::newRow("update department: empty")
        << "updateDepartment" << QByteArray("{}") << notWritten;
    QTest::newRow("update department: no name")
        << "updateDepartment" << QByteArray(R"({"id":"d-post"})") << notWritten;
    // The record is expected at the top level of the answer. Inside "department" it is not looked
    // for, so id and name count as missing.
    QTest::newRow("update department: wrapped")
        << "updateDepartment" << QByteArray(R"({"department":{"id":"d","name":"n"}})")
        << notWritten;
    QTest::newRow("update department: record")
        << "updateDepartment" << QByteArray(R"({"id":"d-post","name":"后期中心"})") << QString();
    const QString notCreated = QStringLiteral("部门没建上");
    QTest::newRow("create department: empty")
        << "createDepartment" << QByteArray("{}") << notCreated;
    QTest::newRow("create department: numeric id")
        << "createDepartment" << QByteArray(R"({"id":9,"name":"调色组"})") << notCreated;
    QTest::newRow("create department: record")
        << "createDepartment" << QByteArray(R"({"id":"d9","name":"调色组"})") << QString();
    // Nothing in an invitation's answer is required. invitationAnswer shows what the missing
    // fields are filled with.
    QTest::newRow("invite: empty") << "inviteByPhone" << QByteArray("{}") << QString();
    QTest::newRow("revoke: not JSON") << "revokeInvite" << QByteArray("done") << unconfirmed;
    // For operations that return nothing, an empty body is a plain success. A body that is there
    // must be a JSON object, though: "done" here and the array given to the department deletion
    // below both leave the outcome unconfirmed.
    QTest::newRow("revoke: empty body") << "revokeInvite" << QByteArray() << QString();
    QTest::newRow("delete department: array")
        << "deleteDepartment" << QByteArray("[]") << unconfirmed;
    QTest::newRow("delete department: empty body")
        << "deleteDepartment" << QByteArray() << QString();
    // An object without items is a readable answer and succeeds, unlike the two rows that follow.
    QTest::newRow("staff: no items") << "fetchStaff" << QByteArray("{}") << QString();
    // A read whose answer cannot be read fails: it never reads as no staff.
    QTest::newRow("staff: not JSON") << "fetchStaff" << QByteArray("<html></html>")
                                     << QStringLiteral("服务器的回复无法读取，请稍后重试");
    QTest::newRow("staff: empty body")
        << "fetchStaff" << QByteArray() << QStringLiteral("服务器的回复无法读取，请稍后重试");
    QTest::newRow("leave preview: empty") << "fetchLeavePreview" << QByteArray("{}") << QString();
}

void TestOrganisationOperations::partialAnswers()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, answer);
    QFETCH(QString, failure);

    answerWith(*m_service, QString(), 200, answer);
    KelvraAPI api(m_service->baseURL());
    // The same id is passed for every operation; those that take none ignore it.
    const auto outcome = awaitOutcome(runOperation(api, operation, QStringLiteral("d-post")));
    QVERIFY(outcome.finished);
    if (failure.isEmpty()) {
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
    } else {
        QVERIFY(outcome.error);
        // The expected kind is derived from the expected text, so the table needs no column for
        // it. A new failure text in the table must be one failureKindOfText can place.
        QCOMPARE(outcome.error->kind(), failureKindOfText(failure));
        QCOMPARE(outcome.errorText(), failure);
    }
    // Holds for the failing rows too: an answer that cannot be used does not make the client ask
    // again.
    QCOMPARE(m_service->requests().size(), 1);
}

// The refused rows expect the service's message word for word from all ten operations. The dropped
// connections expect a text of the client's own, which depends on whether the operation reads or
// writes.
void TestOrganisationOperations::failuresPassThrough_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("kind"); // LocalFault::Kind
    QTest::addColumn<QString>("failure");

    const int status = int(LocalFault::Kind::Status);
    const int drop = int(LocalFault::Kind::Drop);
    const QString refused = QStringLiteral("没有人事管理权限");
    for (const char *operation : {"fetchCompany", "renameCompany", "renewJoinCode", "inviteByPhone",
                                  "revokeInvite", "updateDepartment", "createDepartment",
                                  "deleteDepartment", "fetchStaff", "fetchLeavePreview"})
        QTest::addRow("%s refused", operation) << operation << status << refused;
    // Repeating a read is harmless, so its text suggests trying again. For the two writes below,
    // the service may have acted before the connection broke, so their text asks the user to
    // refresh and check instead.
    QTest::newRow("read, connection lost")
        << "fetchCompany" << drop << "连接中断，请检查网络后重试";
    QTest::newRow("patch, connection lost")
        << "updateDepartment" << drop << "连接中断，操作结果尚未确认，请刷新核对";
    QTest::newRow("delete, connection lost")
        << "deleteDepartment" << drop << "连接中断，操作结果尚未确认，请刷新核对";
}

void TestOrganisationOperations::failuresPassThrough()
{
    QFETCH(QString, operation);
    QFETCH(int, kind);
    QFETCH(QString, failure);

    // The 403 and its message are set for the dropped connections as well, where the expected text
    // contains neither. The kind column holds an int and is cast back here.
    m_service->addFault({.kind = LocalFault::Kind(kind),
                         .status = 403,
                         .message = QStringLiteral("没有人事管理权限")});
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(runOperation(api, operation, QStringLiteral("d-post")));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.errorText(), failure);
}

// All rows are valid companies; what differs is where the optional fields stand and of which type
// they are. Missing texts are expected as empty strings and a missing flag as false.
void TestOrganisationOperations::companyReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("joinCode");
    QTest::addColumn<bool>("importedData");
    QTest::addColumn<QString>("ownerOpenId");

    // The join code may stand inside the company or beside it. With both present the inner one is
    // taken: "IN", not "OUT".
    QTest::newRow("join code of the company wins")
        << QByteArray(R"({"company":{"id":"o","name":"n","joinCode":"IN","ownerOpenId":"m1"},)"
                      R"("joinCode":"OUT","importedData":true})")
        << "IN" << true << "m1";
    QTest::newRow("top-level join code")
        << QByteArray(R"({"company":{"id":"o","name":"n"},"joinCode":"OUT"})") << "OUT" << false
        << QString();
    QTest::newRow("no join code") << QByteArray(R"({"company":{"id":"o","name":"n"}})") << QString()
                                  << false << QString();
    // The inner 7 is not a string and counts as absent, so the outer "OUT" is used rather than "7"
    // or nothing.
    QTest::newRow("numeric join code falls through")
        << QByteArray(R"({"company":{"id":"o","name":"n","joinCode":7},"joinCode":"OUT"})") << "OUT"
        << false << QString();
    QTest::newRow("imported flag inside the company is not read")
        << QByteArray(R"({"company":{"id":"o","name":"n","importedData":true}})") << QString()
        << false << QString();
    // A flag may come as the number 1. Text is not accepted, so "true" in the next row reads as
    // false.
    QTest::newRow("imported flag as 1") << QByteArray(R"({"company":{"id":"o","name":"n"},)"
                                                      R"("importedData":1})")
                                        << QString() << true << QString();
    QTest::newRow("imported flag as text")
        << QByteArray(R"({"company":{"id":"o","name":"n"},"importedData":"true"})") << QString()
        << false << QString();
}

void TestOrganisationOperations::companyReading()
{
    QFETCH(QByteArray, json);
    const auto reply = CompanyReply::fromJson(jsonObjectLiteral(json));
    QVERIFY(reply);
    // QTEST compares with the column of that name in the current row, which is why only json is
    // fetched above.
    QTEST(reply->company.joinCode, "joinCode");
    QTEST(reply->company.importedData, "importedData");
    QTEST(reply->company.ownerOpenId, "ownerOpenId");
}

void TestOrganisationOperations::companyLists()
{
    // Each list mixes usable entries with one that is not, to show what a bad entry costs: itself,
    // or the whole list.
    const auto reply = CompanyReply::fromJson(jsonObjectLiteral(
        R"({"company":{"id":"o","name":" 星河 "},)"
        R"("departments":[{"id":"d1","name":"内容部"},{"id":2,"name":"x"},{"id":"d3","name":""}],)"
        R"("staff":[{"id":"m1","name":"林晓"},{"openId":"m2","name":"  "},{"id":"m3","name":"周明"}],)"
        R"("left":[{"id":"m9","name":"吴婷","leftAt":1700000000000}, 5],)"
        R"("invites":[{"code":"A","phone":"139"},{"code":"","email":""},{"email":"x@y"}]})"));
    QVERIFY(reply);
    QCOMPARE(reply->company.name, QStringLiteral(" 星河 "));
    // Of three departments the one with the numeric id is dropped, so d3 moves up to index 1. Its
    // empty name does not matter.
    QCOMPARE(reply->departments.size(), 2);
    QCOMPARE(reply->departments.at(1).id, QStringLiteral("d3"));
    // m2 goes because its name is blank, leaving m1 and m3. Staff need a name with something in
    // it, departments do not.
    QCOMPARE(reply->staff.size(), 2);
    QCOMPARE(reply->staff.at(1).id, QStringLiteral("m3"));
    QVERIFY(reply->left.isEmpty()); // an element that is not an object empties the list
    // An invitation needs a code or an e-mail address. The middle one has both keys but both empty
    // and is dropped; the last one stays with its address alone.
    QCOMPARE(reply->invites.size(), 2);
    QCOMPARE(reply->invites.at(1).email, QStringLiteral("x@y"));
    QCOMPARE(reply->invites.at(1).code, QString());
}

// The returned name is the one in the answer, with two spaces before and one after, and not the
// argument that was sent. The client neither trims it nor falls back to its own text.
void TestOrganisationOperations::renamedNameIsTakenAsSent()
{
    answerWith(*m_service, QString(), 200, R"({"name":"  星河影像 "})");
    KelvraAPI api(m_service->baseURL());
    const auto outcome
        = awaitOutcome(KelvraOrganisationAPI::renameCompany(api, adminToken, "星河影像"));
    QVERIFY(outcome.value);
    QCOMPARE(*outcome.value, QStringLiteral("  星河影像 "));
}

// Every row is answered to an invitation of 13900000077, the number that appears wherever the
// answer has no usable phone.
void TestOrganisationOperations::invitationAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("joined");

    QTest::newRow("full") << QByteArray(R"({"code":"INV-9","phone":"139 0000 0077",)"
                                        R"("name":"小王","email":"w@x","status":"pending"})")
                          << "INV-9"
                          << "139 0000 0077"
                          << "小王"
                          << "w@x" << false;
    // The phone falls back to the number invited, while code, name and e-mail stay empty since the
    // caller gave nothing to replace them.
    QTest::newRow("only joined") << QByteArray(R"({"status":"joined"})") << QString()
                                 << "13900000077" << QString() << QString() << true;
    QTest::newRow("numeric phone falls back")
        << QByteArray(R"({"code":"C","phone":13900000001})") << "C"
        << "13900000077" << QString() << QString() << false;
    // The status is matched exactly, including case: "Joined" does not count as "joined".
    QTest::newRow("status not exact") << QByteArray(R"({"code":"C","status":"Joined"})") << "C"
                                      << "13900000077" << QString() << QString() << false;
}

void TestOrganisationOperations::invitationAnswer()
{
    QFETCH(QByteArray, answer);
    answerWith(*m_service, QString(), 200, answer);
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(
        KelvraOrganisationAPI::inviteByPhone(api, adminToken, "13900000077", "d-post"));
    QVERIFY(outcome.value);
    QTEST(outcome.value->code, "code");
    QTEST(outcome.value->phone, "phone");
    QTEST(outcome.value->name, "name");
    QTEST(outcome.value->email, "email");
    QTEST(outcome.value->joined, "joined");
}

// Tasks and projects choose their shown title differently, and entries without a string id are
// dropped from both.
void TestOrganisationOperations::leavePreviewReading()
{
    answerWith(*m_service, QString(), 200,
               R"({"tasks":[{"id":"t1"},{"id":"t2","title":"剪辑","name":"N"},{"id":3}],)"
               R"("projects":[{"id":"p1","title":"T","name":"茶隐"},{"id":"p2","title":"T2"},)"
               R"({"id":"p3"},{"title":"no id"}]})");
    KelvraAPI api(m_service->baseURL());
    const auto outcome
        = awaitOutcome(KelvraOrganisationAPI::fetchLeavePreview(api, adminToken, "m-liu"));
    QVERIFY(outcome.value);
    // A task shows its title, else its id: t2 takes its title although it has the name "N", t1 has
    // neither and shows "t1". The third, with id 3, is gone.
    const QList<AppLeaveItem> tasks {{"t1", "t1"}, {"t2", "剪辑"}};
    // For projects the name comes before the title, and the id is the last resort: p1 shows its
    // name instead of "T", p2 its title, p3 its id.
    const QList<AppLeaveItem> projects {{"p1", "茶隐"}, {"p2", "T2"}, {"p3", "p3"}};
    QCOMPARE(outcome.value->tasks, tasks);
    QCOMPARE(outcome.value->projects, projects);
}

// In rows where read is false the columns after it are fillers, as staffReading returns before
// comparing them.
void TestOrganisationOperations::staffReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("avatarUrl");
    QTest::addColumn<QVariant>("departmentId");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("isSuper");
    QTest::addColumn<QVariant>("leftAt"); // milliseconds
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("loginBound");

    // An invalid QVariant stands for an optional field without a value, which keeps "absent" apart
    // from "present but empty".
    const QVariant none;
    // Shows the changes made while reading: name and e-mail are trimmed, the picture's http
    // address becomes https, and isSuper given as 1 counts as true. With both ids present, "id"
    // wins over "openId".
    QTest::newRow("full") << QByteArray(
        R"({"id":"m1","openId":"o1","name":" 林晓 ",)"
        R"("avatarUrl":"http://img.example/a.png","title":"创始人",)"
        R"("department":"管理层","departmentId":"d1","allowed":true,)"
        R"("isSuper":1,"leftAt":1700000000000,)"
        R"("email":" lin@x.example ","loginBound":true})")
                          << true << "m1"
                          << "林晓" << QVariant("https://img.example/a.png") << QVariant("d1")
                          << true << true << QVariant(1700000000000LL) << "lin@x.example" << true;
    QTest::newRow("open id when id is a number")
        << QByteArray(R"({"id":5,"openId":"o1","name":"周明"})") << true << "o1"
        << "周明" << none << none << false << false << none << QString() << false;
    // The fallback to openId depends on the type and not on the content: an empty string is still
    // a string and is kept as the id.
    QTest::newRow("empty id accepted")
        << QByteArray(R"({"id":"","name":"周明"})") << true << ""
        << "周明" << none << none << false << false << none << QString() << false;
    // The name is judged after trimming, so spaces and a line break amount to no name and the
    // whole record is refused.
    QTest::newRow("blank name") << QByteArray(R"({"id":"m1","name":" \n "})") << false << QString()
                                << QString() << none << none << false << false << none << QString()
                                << false;
    QTest::newRow("no id") << QByteArray(R"({"name":"x"})") << false << QString() << QString()
                           << none << none << false << false << none << QString() << false;
    // An empty department id stays a value rather than becoming absent. The flags sent as text,
    // "true" and "1", are ignored and read as false.
    QTest::newRow("empty department id kept, text flags ignored")
        << QByteArray(R"({"id":"m1","name":"x","departmentId":"","allowed":"true","isSuper":"1"})")
        << true << "m1"
        << "x" << none << QVariant("") << false << false << none << QString() << false;
    // A leaving time has to be a number above zero. Zero, a negative number and digits sent as
    // text all mean that the member has not left, and the record is still read.
    QTest::newRow("leftAt zero") << QByteArray(R"({"id":"m1","name":"x","leftAt":0})") << true
                                 << "m1"
                                 << "x" << none << none << false << false << none << QString()
                                 << false;
    QTest::newRow("leftAt negative")
        << QByteArray(R"({"id":"m1","name":"x","leftAt":-5})") << true << "m1"
        << "x" << none << none << false << false << none << QString() << false;
    QTest::newRow("leftAt as text")
        << QByteArray(R"({"id":"m1","name":"x","leftAt":"1700000000000"})") << true << "m1"
        << "x" << none << none << false << false << none << QString() << false;
    // A picture with another scheme than the web ones is dropped alone, without losing the member.
    QTest::newRow("avatar not an address")
        << QByteArray(R"({"id":"m1","name":"x","avatarUrl":"ftp://a/b"})") << true << "m1"
        << "x" << none << none << false << false << none << QString() << false;
}

void TestOrganisationOperations::staffReading()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    QFETCH(QVariant, avatarUrl);
    QFETCH(QVariant, departmentId);
    QFETCH(QVariant, leftAt);

    const auto record = AppStaffRecord::fromJson(jsonObjectLiteral(json));
    QCOMPARE(record.has_value(), read);
    if (!read)
        return;
    QTEST(record->id, "id");
    QTEST(record->name, "name");
    QCOMPARE(optionalVariant(record->avatarUrl), avatarUrl);
    QCOMPARE(optionalVariant(record->departmentId), departmentId);
    QTEST(record->allowed, "allowed");
    QTEST(record->isSuper, "isSuper");
    // Compared as milliseconds, so the time zone of the machine running the test has no influence.
    QCOMPARE(record->leftAt ? QVariant(record->leftAt->toMSecsSinceEpoch()) : QVariant(), leftAt);
    QTEST(record->email, "email");
    QTEST(record->loginBound, "loginBound");
    // The reader also accepts an absent object and gives no record for it.
    QVERIFY(!AppStaffRecord::fromJson(std::nullopt));
}

// The permission object is read twice: into the resolved permissions and into permissionRaw, which
// keeps what was actually sent.
void TestOrganisationOperations::staffPermissions()
{
    const auto record = AppStaffRecord::fromJson(jsonObjectLiteral(
        R"({"id":"m1","name":"x","permissions":{"finance":true,"allowed":false,"fields":{"cycleAmount":false}}})"));
    QVERIFY(record);
    QVERIFY(record->permissions.finance);
    // Wrapped in an optional because a sent false differs from a flag that was not sent at all.
    QCOMPARE(record->permissionRaw.allowed, std::optional<bool>(false));
    QCOMPARE(record->permissionRaw.modules.value("finance"), true);
    // "allowed" of the permission object does not make the member allowed.
    QVERIFY(!record->allowed);
    // An array in place of the object is treated like an empty object, and the raw part equals a
    // default one. The member is read nevertheless.
    const auto plain = AppStaffRecord::fromJson(
        jsonObjectLiteral(R"({"id":"m1","name":"x","permissions":[1]})"));
    QVERIFY(plain);
    QCOMPARE(plain->permissions, StaffPermissions::fromJSON(QJsonObject()));
    QCOMPARE(plain->permissionRaw, PermissionRaw());
}

// A department is allowed unless told otherwise, the reverse of a staff record, which starts as
// not allowed. The flag in the permission object is looked at first, then the record's own, then
// true is assumed.
void TestOrganisationOperations::departmentReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QVariant>("parentId");
    QTest::addColumn<QVariant>("leadOpenId");
    QTest::addColumn<bool>("allowed");

    const QVariant none;
    QTest::newRow("full") << QByteArray(R"({"id":"d1","name":" 拍摄组 ","parentId":"d0",)"
                                        R"("leadOpenId":"m1"})")
                          << true << QVariant("d0") << QVariant("m1") << true;
    QTest::newRow("permission object's allowed wins")
        << QByteArray(R"({"id":"d1","name":"n","allowed":true,"permissions":{"allowed":false}})")
        << true << none << none << false;
    // A numeric 0 counts as false, whereas the text "false" in the next row is ignored and leaves
    // the default of true.
    QTest::newRow("record's allowed")
        << QByteArray(R"({"id":"d1","name":"n","allowed":0})") << true << none << none << false;
    QTest::newRow("allowed as text ignored")
        << QByteArray(R"({"id":"d1","name":"n","allowed":"false"})") << true << none << none
        << true;
    // A parent of the wrong type is dropped and the department kept. A wrong id, as in the row
    // further down, loses the whole record.
    QTest::newRow("numeric parent")
        << QByteArray(R"({"id":"d1","name":"n","parentId":3})") << true << none << none << true;
    QTest::newRow("empty name accepted")
        << QByteArray(R"({"id":"d1","name":""})") << true << none << none << true;
    QTest::newRow("numeric id") << QByteArray(R"({"id":1,"name":"n"})") << false << none << none
                                << true;
    QTest::newRow("no name") << QByteArray(R"({"id":"d1"})") << false << none << none << true;
}

void TestOrganisationOperations::departmentReading()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    QFETCH(QVariant, parentId);
    QFETCH(QVariant, leadOpenId);

    const QJsonObject object = jsonObjectLiteral(json);
    const auto department = AppDepartment::fromJson(object);
    QCOMPARE(department.has_value(), read);
    if (!read)
        return;
    // Compared with the text as sent, so the spaces around the first row's name must survive,
    // unlike those of a staff name.
    QCOMPARE(department->name, object.value("name").toString());
    QCOMPARE(optionalVariant(department->parentId), parentId);
    QCOMPARE(optionalVariant(department->leadOpenId), leadOpenId);
    QTEST(department->allowed, "allowed");
    // The expected value comes from the same permission reader, so this checks that the right
    // object is handed to it, with a missing one taken as empty. It does not check the reader's
    // own rules.
    QCOMPARE(department->permissions,
             StaffPermissions::fromJSON(object.value("permissions").toObject()));
}

// A phone number alone does not make an invitation readable, and a code sent as the number 5
// counts as no code.
void TestOrganisationOperations::inviteReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("joined");

    QTest::newRow("code") << QByteArray(R"({"code":"A","status":"joined"})") << true << true;
    QTest::newRow("only e-mail") << QByteArray(R"({"email":"a@b"})") << true << false;
    QTest::newRow("neither") << QByteArray(R"({"code":"","email":"","phone":"139"})") << false
                             << false;
    QTest::newRow("numeric code") << QByteArray(R"({"code":5,"phone":"139"})") << false << false;
}

void TestOrganisationOperations::inviteReading()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    const auto invite = AppInvite::fromJson(jsonObjectLiteral(json));
    QCOMPARE(invite.has_value(), read);
    // A refused invitation has no value to look into, so joined is compared just for the rows that
    // were read.
    if (read)
        QTEST(invite->joined, "joined");
}

void TestOrganisationOperations::roleDefaults()
{
    QVERIFY(AppCompany::roleDefaultsFromJson(jsonLiteral(R"(["editor"])")).isEmpty());
    QVERIFY(AppCompany::roleDefaultsFromJson(jsonLiteral("")).isEmpty());
    // A role whose value is not an object is kept, with the permissions of an empty object,
    // instead of being dropped: "none" and null both leave their role in the result.
    const auto roles = AppCompany::roleDefaultsFromJson(
        jsonLiteral(R"({"editor":{"projects":true},"intern":"none","finance":null})"));
    // The expected order is alphabetical and not that of the JSON, where "intern" comes before
    // "finance".
    QCOMPARE(roles.keys(), QStringList({"editor", "finance", "intern"}));
    QVERIFY(roles.value("editor").projects);
    QCOMPARE(roles.value("intern"), StaffPermissions::fromJSON(QJsonObject()));
    QCOMPARE(roles.value("finance"), StaffPermissions::fromJSON(QJsonObject()));
}

// The steps build on each other: a first read fixes the starting point, four writes follow, and a
// second read must show them all. No answer is scripted, so the service's own state replies.
void TestOrganisationOperations::writesAreReadBack()
{
    KelvraAPI api(m_service->baseURL());
    const auto initial = awaitOutcome(KelvraOrganisationAPI::fetchCompany(api, adminToken));
    // The check has to come before the value is used: QVERIFY2 leaves the function on failure, so
    // the lines below do not dereference an empty result.
    QVERIFY2(initial.value, qPrintable(initial.errorText()));
    QCOMPARE(initial.value->company.name, QStringLiteral("星河短视频工作室"));
    QCOMPARE(initial.value->company.joinCode, QStringLiteral("XH8K2Q"));
    QCOMPARE(initial.value->staff.size(), m_service->state().members().size());
    QCOMPARE(initial.value->left.size(), 1);
    QVERIFY(initial.value->left.first().leftAt.has_value());
    QVERIFY(initial.value->staff.first().allowed);
    // The pending phone invitation and the one taken up.
    QCOMPARE(initial.value->invites.size(), 2);

    const auto renamed
        = awaitOutcome(KelvraOrganisationAPI::renameCompany(api, adminToken, " 星河影像 "));
    QVERIFY(renamed.value);
    // The name was sent with spaces around it and comes back without them, trimmed by the service.
    // This is why the client has to return the answer's name and not its own argument.
    QCOMPARE(*renamed.value, QStringLiteral("星河影像"));
    const auto code = awaitOutcome(KelvraOrganisationAPI::renewJoinCode(api, adminToken));
    QVERIFY(code.value);
    QVERIFY(code.value->code != QStringLiteral("XH8K2Q"));
    const auto invited = awaitOutcome(KelvraOrganisationAPI::inviteByPhone(
        api, adminToken, "13900000077", "d-post", QStringLiteral("剪辑助理")));
    QVERIFY(invited.value);
    QVERIFY(!invited.value->code.isEmpty());
    const auto revoked
        = awaitOutcome(KelvraOrganisationAPI::revokeInvite(api, adminToken, "INV-7Q2M"));
    QVERIFY2(revoked.succeeded, qPrintable(revoked.errorText()));

    const auto after = awaitOutcome(KelvraOrganisationAPI::fetchCompany(api, adminToken));
    QVERIFY(after.value);
    QCOMPARE(after.value->company.name, QStringLiteral("星河影像"));
    QCOMPARE(after.value->company.joinCode, code.value->code);
    // Two at the start, one added and one revoked leaves two again, so the count alone would prove
    // nothing. The next two lines identify the new one, which stands last.
    QCOMPARE(after.value->invites.size(), 2);
    QCOMPARE(after.value->invites.last().code, invited.value->code);
    QCOMPARE(after.value->invites.last().phone, QStringLiteral("13900000077"));

    // Revoking twice, and writes by a member without the right, are refused with the
    // service's text.
    const auto again
        = awaitOutcome(KelvraOrganisationAPI::revokeInvite(api, adminToken, "INV-7Q2M"));
    QVERIFY(again.error);
    // A different member's token on the same call; the service refuses it by the member's rights,
    // and its text arrives unchanged.
    const auto intern
        = awaitOutcome(KelvraOrganisationAPI::renameCompany(api, "local-token-sun", "x"));
    QCOMPARE(intern.errorText(), QStringLiteral("没有人事管理权限"));
}

// Follows one department through creation, change and deletion, checking each step against what
// the service then reports.
void TestOrganisationOperations::departmentWritesAreReadBack()
{
    KelvraAPI api(m_service->baseURL());
    const auto created = awaitOutcome(KelvraOrganisationAPI::createDepartment(
        api, adminToken, "调色组", QStringLiteral("d-post")));
    QVERIFY2(created.value, qPrintable(created.errorText()));
    QCOMPARE(created.value->parentId, QStringLiteral("d-post"));

    // Starts from the created record so that the id given by the service is kept; without it the
    // update would address no department.
    AppDepartment changed = *created.value;
    changed.name = QStringLiteral("调色中心");
    changed.permissions.setModuleVisible(PermissionModule::Finance, true);
    const auto updated
        = awaitOutcome(KelvraOrganisationAPI::updateDepartment(api, adminToken, changed));
    QVERIFY2(updated.value, qPrintable(updated.errorText()));
    QCOMPARE(updated.value->name, QStringLiteral("调色中心"));
    QVERIFY(updated.value->permissions.finance);

    const auto company = awaitOutcome(KelvraOrganisationAPI::fetchCompany(api, adminToken));
    QVERIFY(company.value);
    const auto found
        = std::find_if(company.value->departments.cbegin(), company.value->departments.cend(),
                       [&](const AppDepartment &d) { return d.id == changed.id; });
    QVERIFY(found != company.value->departments.cend());
    // Compares the whole record, so the answer to the update and the later company reply must
    // agree in every compared field, parent and permissions included.
    QCOMPARE(*found, *updated.value);

    // A department with members stays.
    const auto busy
        = awaitOutcome(KelvraOrganisationAPI::deleteDepartment(api, adminToken, "d-biz"));
    // The refusal depends on the sample data having members in d-biz. The department created above
    // has none and can be deleted.
    QCOMPARE(busy.errorText(), QStringLiteral("部门下还有成员，请先移走"));
    const auto deleted
        = awaitOutcome(KelvraOrganisationAPI::deleteDepartment(api, adminToken, changed.id));
    QVERIFY2(deleted.succeeded, qPrintable(deleted.errorText()));
    const auto afterDelete = awaitOutcome(KelvraOrganisationAPI::fetchCompany(api, adminToken));
    QVERIFY(afterDelete.value);
    for (const AppDepartment &department : afterDelete.value->departments)
        QVERIFY(department.id != changed.id);
}

// The manager and the editor are chosen as opposites: one leads projects that would be left
// behind, the other has tasks and no projects.
void TestOrganisationOperations::leavePreviewOfTheSampleStudio()
{
    KelvraAPI api(m_service->baseURL());
    const auto manager = awaitOutcome(
        KelvraOrganisationAPI::fetchLeavePreview(api, adminToken, SampleOrganisation::managerId));
    QVERIFY2(manager.value, qPrintable(manager.errorText()));
    QStringList projectIds;
    for (const AppLeaveItem &item : manager.value->projects)
        projectIds << item.id;
    // Compares the order as well as the ids, so a change in the order of the sample projects shows
    // up here.
    QCOMPARE(projectIds, QStringList({"p-chayin", "p-shanye", "p-jinyu"}));
    QCOMPARE(manager.value->projects.first().title, QStringLiteral("茶隐·品牌号"));

    const auto editor = awaitOutcome(
        KelvraOrganisationAPI::fetchLeavePreview(api, adminToken, SampleOrganisation::editorId));
    QVERIFY(editor.value);
    QVERIFY(!editor.value->tasks.isEmpty());
    QVERIFY(editor.value->projects.isEmpty());

    const auto staff = awaitOutcome(KelvraOrganisationAPI::fetchStaff(api, adminToken));
    QVERIFY(staff.value);
    // The count is taken from the service's state instead of a literal and so follows changes to
    // the sample members. The line after it does expect the super admin to come first.
    QCOMPARE(staff.value->size(), m_service->state().members().size());
    QCOMPARE(staff.value->first().id, SampleOrganisation::superAdminId);
    QVERIFY(staff.value->first().isSuper);
}

// Provides a main() with a core application and no GUI, enough for the event loop that the network
// calls need. The .moc include after it is required because the Q_OBJECT class is declared in a
// source file.
QTEST_GUILESS_MAIN(TestOrganisationOperations)
#include "tst_OrganisationOperations.moc"
