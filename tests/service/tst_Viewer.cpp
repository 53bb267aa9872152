/*
 * Checks how JSON becomes a KelvraViewer, then checks the three KelvraAPI reads behind /app/me,
 * /app/collab and /app/people. The parsing tests feed literal objects to fromJson and compare one
 * field per row as text. The other tests start from a LocalService that init() creates anew: they
 * change its state, give it a fixed answer or add a fault, then wait for one fetch and compare its
 * value or its error text. Expected values of the plain reads come from the service's own state,
 * so the test and the service work from the same data.
 */
#include "AnswerWith.h"
#include "UnreadableAnswers.h"
#include "AwaitServiceOutcome.h"
#include "JsonLiteral.h"
#include "KelvraAPI.h"
#include "KelvraPerson.h"
#include "KelvraViewer.h"
#include "LocalService.h"
#include "SampleOrganisation.h"
#include "ServiceFixture.h"

#include <QtTest>

namespace {

// The service answers this token with the viewer of SampleOrganisation::superAdminId, which
// refreshReadsFromTheService() relies on. The raw text is also compared with the Authorization
// header in refreshReadRequests().
const QString linToken = QStringLiteral("local-token-lin");

// The viewer's fields by name, as text; an absent optional is "-".
QString field(const KelvraViewer &viewer, const QString &name)
{
    // Both outcomes have to end up as one type: the literal "false" is converted to QString to
    // match the other branch.
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : "false"; };
    if (name == "accountId")
        return viewer.accountId;
    if (name == "openId")
        return viewer.openId;
    if (name == "name")
        return viewer.name;
    // A stored empty text and a missing avatar stay apart here: the first gives "", the second
    // "-".
    if (name == "avatarUrl")
        return viewer.avatarUrl.value_or("-");
    if (name == "title")
        return viewer.title;
    if (name == "department")
        return viewer.department;
    if (name == "isSuper")
        return flag(viewer.isSuper);
    if (name == "ledger")
        return viewer.ledger;
    if (name == "importedData")
        return flag(viewer.importedData);
    if (name == "needsOrg")
        return flag(viewer.needsOrg);
    if (name == "awaitingAllow")
        return flag(viewer.awaitingAllow);
    if (name == "joinCode")
        return viewer.joinCode;
    if (name == "email")
        return viewer.email;
    if (name == "phone")
        return viewer.phone;
    if (name == "needsPhone")
        return flag(viewer.needsPhone);
    if (name == "avatarColor")
        return viewer.avatarColor;
    if (name == "organizationCreatedAt") {
        // Milliseconds since the epoch do not depend on the time zone, so the rows can hold plain
        // numbers.
        return viewer.organizationCreatedAt
            ? QString::number(viewer.organizationCreatedAt->toMSecsSinceEpoch())
            : QStringLiteral("-");
    }
    if (name == "finance")
        return flag(viewer.permissions.finance);
    if (name == "customerPhone")
        return flag(viewer.permissions.showsField(PermissionField::CustomerPhone));
    // A misspelt field name in a data row ends the whole run here instead of comparing as an empty
    // text. qFatal does not return, which is why no return statement follows.
    qFatal("unknown field %s", qPrintable(name));
}

// Joins without blanks and keeps the list order, so a comparison checks order as well as content.
// An empty list gives "", which the rows of peopleAnswers_data() use for "nobody".
QString names(const QList<KelvraPerson> &people)
{
    QStringList result;
    for (const KelvraPerson &person : people)
        result << person.name;
    return result.join(',');
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row, with init() before and
// cleanup() after each row.
class TestViewer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reading_data();
    void reading();
    void onlyRequiredKeys();
    void equality();

    void refreshReadsFromTheService();
    void refreshReadRequests_data();
    void refreshReadRequests();
    void viewerAnswers_data();
    void viewerAnswers();
    void collabAnswers_data();
    void collabAnswers();
    void peopleAnswers_data();
    void peopleAnswers();
    void refreshReadFailures_data();
    void refreshReadFailures();

private:
    // Replaced for every test and row, so that a fault, a fixed answer or a changed task from one
    // cannot reach the next. References taken from it, such as state(), must not outlive the test.
    std::unique_ptr<LocalService> m_service;
};

void TestViewer::init()
{
    // A failed check in init() makes Qt Test leave out the test function, so the tests can use
    // m_service without checking it.
    QVERIFY(startLocalService(m_service));
}

void TestViewer::cleanup()
{
    // Runs after a failed test as well, since QVERIFY and QCOMPARE merely return from the test
    // function.
    stopLocalService(m_service);
}

void TestViewer::reading_data()
{
    // Each row names one field to look at. An empty name turns the row into a rejection test, in
    // which the expected text is not used.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name"); // empty: no viewer
    QTest::addColumn<QString>("expected");

    // Holds the two required keys without braces, so that a row can add one more key. For the
    // title row, with() yields {"openId":"ou_1","name":"林晓","title":"创始人"}.
    const QByteArray base = R"("openId":"ou_1","name":"林晓")";
    const auto with = [&base](const char *extra) { return "{" + base + "," + extra + "}"; };

    QTest::newRow("empty object") << QByteArray("{}") << ""
                                  << "";
    QTest::newRow("no openId") << QByteArray(R"({"name":"林晓"})") << ""
                               << "";
    // A required key of the wrong kind counts as missing: the number 7 is not turned into the text
    // "7".
    QTest::newRow("numeric openId") << QByteArray(R"({"openId":7,"name":"林晓"})") << ""
                                    << "";
    QTest::newRow("no name") << QByteArray(R"({"openId":"ou_1"})") << ""
                             << "";
    QTest::newRow("null name") << QByteArray(R"({"openId":"ou_1","name":null})") << ""
                               << "";
    // What counts is that openId is there as text, not that it says something. The empty name in
    // onlyRequiredKeys() is accepted in the same way.
    QTest::newRow("empty openId accepted")
        << QByteArray(R"({"openId":"","name":"林晓"})") << "openId"
        << "";
    QTest::newRow("name not trimmed")
        << QByteArray(R"({"openId":"ou_1","name":" 林晓 "})") << "name"
        << " 林晓 ";
    QTest::newRow("accountId") << with(R"("accountId":"acc-1")") << "accountId"
                               << "acc-1";
    // An optional key of the wrong kind falls back to the field's empty value and does not cost
    // the whole viewer.
    QTest::newRow("numeric accountId") << with(R"("accountId":12)") << "accountId"
                                       << "";
    QTest::newRow("avatar taken unchanged")
        << with(R"("avatarUrl":" http://a/b.png ")") << "avatarUrl"
        << " http://a/b.png ";
    // The avatar is an optional, so a wrong kind leaves it absent ("-") rather than empty as with
    // accountId.
    QTest::newRow("avatar of another kind") << with(R"("avatarUrl":1)") << "avatarUrl"
                                            << "-";
    QTest::newRow("title") << with(R"("title":"创始人")") << "title"
                           << "创始人";
    QTest::newRow("department") << with(R"("department":"管理层")") << "department"
                                << "管理层";
    QTest::newRow("isSuper true") << with(R"("isSuper":true)") << "isSuper"
                                  << "true";
    // Flags accept the numbers 1 and 0 besides JSON booleans, but not the text "true" in the next
    // row.
    QTest::newRow("isSuper 1") << with(R"("isSuper":1)") << "isSuper"
                               << "true";
    QTest::newRow("isSuper as text") << with(R"("isSuper":"true")") << "isSuper"
                                     << "false";
    QTest::newRow("ledger") << with(R"("ledger":"cents")") << "ledger"
                            << "cents";
    QTest::newRow("importedData") << with(R"("importedData":true)") << "importedData"
                                  << "true";
    QTest::newRow("needsOrg") << with(R"("needsOrg":true)") << "needsOrg"
                              << "true";
    QTest::newRow("needsOrg 0") << with(R"("needsOrg":0)") << "needsOrg"
                                << "false";
    QTest::newRow("awaitingAllow") << with(R"("awaitingAllow":true)") << "awaitingAllow"
                                   << "true";
    QTest::newRow("joinCode") << with(R"("joinCode":"XH2024")") << "joinCode"
                              << "XH2024";
    // The raw string keeps the backslash, so the JSON parser is what turns \n into a line break.
    // Email loses the blanks at both ends, while name, avatarUrl and phone keep theirs.
    QTest::newRow("email trimmed") << with(R"("email":"  lin@xinghe.example\n")") << "email"
                                   << "lin@xinghe.example";
    QTest::newRow("phone kept with blanks") << with(R"("phone":" 13800000001 ")") << "phone"
                                            << " 13800000001 ";
    // A number is not converted, even though its digits would make a plausible phone.
    QTest::newRow("numeric phone") << with(R"("phone":13800000001)") << "phone"
                                   << "";
    QTest::newRow("needsPhone") << with(R"("needsPhone":true)") << "needsPhone"
                                << "true";
    QTest::newRow("avatarColor") << with(R"("avatarColor":"#FF8800")") << "avatarColor"
                                 << "#FF8800";
    // The value goes in and comes out as the same count of milliseconds; reading it as seconds
    // would give a different number.
    QTest::newRow("orgCreatedAt in ms")
        << with(R"("orgCreatedAt":1700000000000)") << "organizationCreatedAt"
        << "1700000000000";
    QTest::newRow("orgCreatedAt as date text")
        << with(R"("orgCreatedAt":"2024-01-01")") << "organizationCreatedAt"
        << "-";
    // Digits inside quotes are not parsed as a time, though the same digits as a number are.
    QTest::newRow("orgCreatedAt as digits text")
        << with(R"("orgCreatedAt":"1700000000000")") << "organizationCreatedAt"
        << "-";
    // Zero means "no date" and leaves the optional empty, instead of giving the first moment of
    // 1970.
    QTest::newRow("orgCreatedAt zero") << with(R"("orgCreatedAt":0)") << "organizationCreatedAt"
                                       << "-";
    QTest::newRow("permissions read") << with(R"("permissions":{"finance":true})") << "finance"
                                      << "true";
    // The array is not searched for an object: permissions of the wrong kind grant no finance.
    QTest::newRow("permissions of another kind")
        << with(R"("permissions":[{"finance":true}])") << "finance"
        << "false";
}

void TestViewer::reading()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    const auto viewer = KelvraViewer::fromJson(jsonObjectLiteral(json));
    // The number of checks depends on the row: a rejected object ends here, and only a viewer that
    // exists is dereferenced below.
    QCOMPARE(viewer.has_value(), !name.isEmpty());
    if (viewer)
        QCOMPARE(field(*viewer, name), expected);
}

void TestViewer::onlyRequiredKeys()
{
    // Covers the smallest accepted object. Each key left out must give the same value as a newly
    // constructed KelvraViewer.
    const auto viewer = KelvraViewer::fromJson(jsonObjectLiteral(R"({"openId":"ou_1","name":""})"));
    QVERIFY(viewer);
    KelvraViewer expected;
    expected.openId = "ou_1";
    // Permissions are the exception: the expected value is built by reading an empty object, since
    // that is what a viewer without the key is compared with.
    expected.permissions = StaffPermissions::fromJSON(QJsonObject());
    QCOMPARE(*viewer, expected);
    QVERIFY(!viewer->permissions.showsField(PermissionField::CustomerPhone));
    // A missing permissions key, an empty object and nullopt must all lead to equal permissions.
    QCOMPARE(viewer->permissions, StaffPermissions::fromJSON(std::nullopt));
}

void TestViewer::equality()
{
    const QJsonObject json = jsonObjectLiteral(
        R"({"openId":"ou_1","name":"林晓","isSuper":true,"permissions":{"finance":true}})");
    // Two separate parses of the same object, so equality has to come from the contents.
    const auto first = KelvraViewer::fromJson(json);
    QCOMPARE(first, KelvraViewer::fromJson(json));
    QJsonObject changed = json;
    // insert() replaces the value of the existing key, and the copy leaves json untouched. The two
    // objects now differ in one nested flag alone.
    changed.insert("permissions", QJsonObject {{"finance", false}});
    // Fails if the comparison ignores permissions. It also fails if neither object could be
    // parsed, a case in which the comparison above would pass on two empty optionals.
    QVERIFY(first != KelvraViewer::fromJson(changed));
}

void TestViewer::refreshReadsFromTheService()
{
    // A reference to the data the service answers from, so a change made through it shows up in
    // the next fetch.
    ServiceState &state = m_service->state();
    const KelvraAPI api(m_service->baseURL());

    const auto viewer = awaitOutcome(api.fetchViewer(linToken));
    QVERIFY2(viewer.value, qPrintable(viewer.errorText()));
    // Both sides pass through fromJson, so a parsing mistake would hide on both. The checks after
    // this one therefore look at single fields.
    QCOMPARE(viewer.value, KelvraViewer::fromJson(state.viewer(SampleOrganisation::superAdminId)));
    QCOMPARE(viewer.value->openId, SampleOrganisation::superAdminId);
    QVERIFY(viewer.value->isSuper);
    QVERIFY(!viewer.value->needsOrg);
    // Has to come before the next comparison, which dereferences the optional; a failed QVERIFY
    // returns from the test.
    QVERIFY(viewer.value->organizationCreatedAt);
    QCOMPARE(viewer.value->organizationCreatedAt->toMSecsSinceEpoch(),
             state.company().value("createdAt").toInteger());

    // A second account with fewer rights shows that the answer follows the token and is not the
    // same viewer for everyone.
    const auto intern
        = awaitOutcome(api.fetchViewer(SampleOrganisation::tokenFor(SampleOrganisation::internId)));
    QVERIFY2(intern.value, qPrintable(intern.errorText()));
    QVERIFY(!intern.value->isSuper);
    QVERIFY(!intern.value->permissions.finance);

    const auto stamp = awaitOutcome(api.fetchCollabStamp(linToken));
    // The pair holds the stamp first and the task cursor second. It must be read before the update
    // below, as it is the baseline for both comparisons.
    QCOMPARE(stamp.value, std::optional(std::pair(state.collabStamp(), state.taskCursor())));
    // Changes the task directly in the service's state. One edited title has to raise the stamp
    // and the cursor alike.
    QVERIFY(state.updateTask("t-05", {{"title", "改"}}));
    const auto moved = awaitOutcome(api.fetchCollabStamp(linToken));
    QVERIFY(moved.value->first > stamp.value->first);
    QVERIFY(moved.value->second > stamp.value->second);

    const auto people = awaitOutcome(api.fetchPeople(linToken));
    QVERIFY2(people.value, qPrintable(people.errorText()));
    // Current members are in first and those who have left in second; mixing them up would show in
    // the sizes or in the ids below.
    QCOMPARE(people.value->first.size(), state.members().size());
    QCOMPARE(people.value->second.size(), state.leftMembers().size());
    QCOMPARE(people.value->first.first().id, std::optional(SampleOrganisation::superAdminId));
    QCOMPARE(people.value->second.first().id, std::optional(SampleOrganisation::leftMemberId));
}

void TestViewer::refreshReadRequests_data()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("path");
    // The time-out expected for the path, in unscaled seconds.
    QTest::addColumn<int>("seconds");

    QTest::newRow("viewer") << "viewer"
                            << "/app/me" << 20;
    QTest::newRow("collab") << "collab"
                            << "/app/collab" << 15;
    QTest::newRow("people") << "people"
                            << "/app/people" << 20;
}

void TestViewer::refreshReadRequests()
{
    QFETCH(QString, read);
    QFETCH(QString, path);
    QFETCH(int, seconds);

    // One second of a time-out lasts 20 ms: an answer at half the time-out arrives, one 300 ms
    // after it does not. Wide margins keep the outcome steady on a loaded machine.
    KelvraAPI::setTimeoutScale(0.02);
    const KelvraAPI api(m_service->baseURL());
    // For the 15-second read the scaled time-out is 300 ms and the delays are 150 and 600 ms. For
    // the 20-second reads it is 400 ms, with 200 and 700 ms.
    for (const int delay : {seconds * 10, seconds * 20 + 300}) {
        // Forgets the request of the previous delay, so that the count of 1 below speaks of this
        // round alone.
        m_service->clearRequests();
        m_service->addFault({.path = path, .kind = LocalFault::Kind::Delay, .delayMs = delay});
        QString error;
        // The three fetches yield different value types, so only the error text is kept. It is
        // empty when the read succeeded.
        if (read == "viewer")
            error = awaitOutcome(api.fetchViewer(linToken)).errorText();
        else if (read == "collab")
            error = awaitOutcome(api.fetchCollabStamp(linToken)).errorText();
        else
            error = awaitOutcome(api.fetchPeople(linToken)).errorText();
        // The factor 20 is the 0.02 scale in milliseconds per second. It appears here and in the
        // delays, so all of them must change together with the scale.
        QCOMPARE(error, delay > seconds * 20 ? QStringLiteral("读取超时，请稍后重试") : QString());

        const RecordedRequest request = m_service->requests().first();
        // Also holds in the round that times out: the read gives up without sending the request
        // again.
        QCOMPARE(m_service->requests().size(), 1);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, path);
        QCOMPARE(request.query, QString());
        QVERIFY(request.body.isEmpty());
        // The header name is looked up in lower case, and the token follows "Bearer " unchanged.
        QCOMPARE(request.headers.value("authorization"), "Bearer " + linToken.toUtf8());
    }
}

void TestViewer::viewerAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expected"); // the viewer's openId, or the error text

    // The text expected when the JSON is readable but holds no usable viewer, which asks the user
    // to log in again.
    const QString again = QStringLiteral("请重新登录");
    QTest::newRow("viewer") << QByteArray(R"({"viewer":{"openId":"ou_9","name":"周明"}})")
                            << "ou_9";
    // A complete viewer outside the "viewer" key is not picked up; the wrapper is required.
    QTest::newRow("viewer at the top level")
        << QByteArray(R"({"openId":"ou_9","name":"周明"})") << again;
    QTest::newRow("viewer as text") << QByteArray(R"({"viewer":"ou_9"})") << again;
    QTest::newRow("viewer without openId") << QByteArray(R"({"viewer":{"name":"周明"}})") << again;
    QTest::newRow("numeric openId")
        << QByteArray(R"({"viewer":{"openId":9,"name":"周明"}})") << again;
    QTest::newRow("empty viewer") << QByteArray(R"({"viewer":{}})") << again;
    // An answer that cannot be read is a failed read of its own, not a missing viewer.
    QTest::newRow("not JSON") << QByteArray("<html></html>") << unreadableText;
    QTest::newRow("empty body") << QByteArray() << unreadableText;
}

void TestViewer::viewerAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, expected);

    // The status is 200 in every row, so a failure can come only from the body.
    answerWith(*m_service, "/app/me", 200, answer);
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(api.fetchViewer(linToken));
    QVERIFY(outcome.finished);
    // One column serves both outcomes: a row expects either an openId or an error text, and
    // whichever the read produced is compared with it.
    QCOMPARE(outcome.value ? outcome.value->openId : outcome.errorText(), expected);
    // The kind is derived from the expected text, which ties the two together without another
    // column.
    if (outcome.error)
        QCOMPARE(outcome.error->kind(), failureKindOfText(expected));
}

void TestViewer::collabAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<qint64>("stamp");
    QTest::addColumn<qint64>("cursor");

    // The cursor does not fit into 32 bits, so a narrower integer anywhere on the way would break
    // this row.
    QTest::newRow("both") << QByteArray(R"({"stamp":41,"taskCursor":1700000000001})") << 41LL
                          << 1700000000001LL;
    QTest::newRow("empty") << QByteArray("{}") << 0LL << 0LL;
    // Fractions are cut towards zero: 12.7 gives 12, and -3.9 gives -3 where rounding down would
    // give -4.
    QTest::newRow("fraction truncated")
        << QByteArray(R"({"stamp":12.7,"taskCursor":-3.9})") << 12LL << -3LL;
    // Readable JSON with a missing or wrong kind of number counts as 0 and does not fail the read.
    QTest::newRow("digits as text")
        << QByteArray(R"({"stamp":"12","taskCursor":"5"})") << 0LL << 0LL;
    QTest::newRow("null and flag")
        << QByteArray(R"({"stamp":null,"taskCursor":true})") << 0LL << 0LL;
}

void TestViewer::collabAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(qint64, stamp);
    QFETCH(qint64, cursor);

    answerWith(*m_service, "/app/collab", 200, answer);
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(api.fetchCollabStamp(linToken));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value->first, stamp);
    QCOMPARE(outcome.value->second, cursor);

    // An answer that cannot be read says no stamp at all: the poll fails rather than read 0.
    answerWith(*m_service, "/app/collab", 200, "ok");
    const auto unreadable = awaitOutcome(api.fetchCollabStamp(linToken));
    QVERIFY(unreadable.error);
    // Sets this failure apart from the rows above, where a JSON object without usable numbers
    // still succeeds.
    QCOMPARE(unreadable.error->kind(), KelvraAPIError::Kind::Unreadable);
}

void TestViewer::peopleAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("members");
    QTest::addColumn<QString>("left");

    QTest::newRow("arrays") << QByteArray(
        R"({"items":[{"id":"m-1","name":"林晓"},{"id":"m-2","name":"周明"}],
                         "left":[{"id":"m-9","name":"吴迪"}]})")
                            << "林晓,周明"
                            << "吴迪";
    // A single object stands for a list of one, and a missing "left" for an empty list.
    QTest::newRow("one object, no left")
        << QByteArray(R"({"items":{"id":"m-1","name":"林晓"}})") << "林晓"
        << "";
    // Plain text is taken as one person of that name, with the blanks trimmed; empty text gives
    // nobody.
    QTest::newRow("name text") << QByteArray(R"({"items":" 林晓 ","left":""})") << "林晓"
                               << "";
    // A blank name without an id removes that entry alone, and the person after it is still read.
    QTest::newRow("unreadable person dropped")
        << QByteArray(R"({"items":[{"name":" "},{"id":"m-2","name":"周明"}]})") << "周明"
        << "";
    QTest::newRow("number") << QByteArray(R"({"items":5,"left":[5]})") << ""
                            << "";
    QTest::newRow("empty") << QByteArray("{}") << ""
                           << "";
}

void TestViewer::peopleAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, members);
    QFETCH(QString, left);

    answerWith(*m_service, "/app/people", 200, answer);
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(api.fetchPeople(linToken));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    // Names alone are compared, which is enough to show who was kept and in which order.
    QCOMPARE(names(outcome.value->first), members);
    QCOMPARE(names(outcome.value->second), left);
}

void TestViewer::refreshReadFailures_data()
{
    QTest::addColumn<QString>("path");
    // The enum travels through the table as an int and is cast back in the test, so it need not be
    // made known to the meta-type system.
    QTest::addColumn<int>("faultKind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    const int status = int(LocalFault::Kind::Status);
    const int drop = int(LocalFault::Kind::Drop);
    // Three failures for each of the three paths make nine rows, as all reads must report failures
    // in the same words.
    for (const char *path : {"/app/me", "/app/collab", "/app/people"}) {
        // The fault carries the message 服务维护中 in every row. For 401 the expected text is a
        // different one, so the service's message is not shown; for 503 it is.
        QTest::addRow("%s: unauthorized", path) << path << status << 401 << "请先登录";
        QTest::addRow("%s: refused", path) << path << status << 503 << "服务维护中";
        // A dropped connection brings no HTTP status, hence the 0.
        QTest::addRow("%s: dropped", path) << path << drop << 0 << "连接中断，请检查网络后重试";
    }
}

void TestViewer::refreshReadFailures()
{
    QFETCH(QString, path);
    QFETCH(int, faultKind);
    QFETCH(int, status);
    QFETCH(QString, text);

    m_service->addFault({.path = path,
                         .kind = LocalFault::Kind(faultKind),
                         .status = status,
                         .message = QStringLiteral("服务维护中")});
    const KelvraAPI api(m_service->baseURL());
    QString error;
    // The paths must match those in the data slot: anything other than the first two falls through
    // to fetchPeople.
    if (path == "/app/me")
        error = awaitOutcome(api.fetchViewer(linToken)).errorText();
    else if (path == "/app/collab")
        error = awaitOutcome(api.fetchCollabStamp(linToken)).errorText();
    else
        error = awaitOutcome(api.fetchPeople(linToken)).errorText();
    QCOMPARE(error, text);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include that follows
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestViewer)
#include "tst_Viewer.moc"
