/*
 * Talks to the local HTTP service over loopback with real requests and checks its answers, its
 * request log, its injected faults and its task and project data. The tests send through start or
 * send, collect waits for the reply and turns it into an Answer, and the result is then held
 * against the service's state, which tests read and change directly through state(). Qt Test runs
 * init before and cleanup after each test function and each data row, so faults, log entries and
 * state changes never carry over. The project figures are also checked on their own, without a
 * request, from small task lists given as JSON.
 */
#include "LocalService.h"
#include "ProjectFigures.h"
#include "SampleOrganisation.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimeZone>
#include <QUrlQuery>
#include <QtTest>

namespace {

// What is kept of a reply after it has been released. When finished is false the wait ran out, and
// the other fields still hold their defaults and say nothing about the service.
struct Answer
{
    bool finished = false;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    // Gives an empty object for a body that is no JSON or has an array at the top, so value() on
    // it finds nothing instead of failing. A test that must tell such bodies apart compares body
    // itself.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Takes both shapes found in the answers: objects, from which "id" is read, and plain texts as in
// "aliveIds". Order and duplicates are kept, and an element of another kind leaves an empty text:
// [{"id":"a"}, "b", 3] gives "a", "b", "".
QStringList idsOf(const QJsonArray &array)
{
    QStringList result;
    for (const QJsonValue &value : array)
        result.append(value.isObject() ? value.toObject().value("id").toString()
                                       : value.toString());
    return result;
}

} // namespace

// Qt Test runs the private slots as tests and takes one ending in _data as the table for the slot
// it is named after. The helpers must therefore stay out of the slots section.
class TestLocalService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusesRequestsWithoutSession_data();
    void refusesRequestsWithoutSession();
    void unknownPathsAndMethods();
    void recordsEveryRequest();
    void onlyWritesAreReportedForSaving();

    void faultAnswers_data();
    void faultAnswers();
    void faultsAreConsumedInOrder();
    void delayDoesNotBlockOtherRequests();
    void delayOutlivesItsClient();
    void dropEndsTheExchange_data();
    void dropEndsTheExchange();

    void viewerAndCapabilities();
    void collabAndPeople();
    void fullTaskLoadIsPaged();
    void invalidPageTokenIsRefused();
    void incrementalSyncSendsChangesOnly();
    void finishingWritesMoveTasksToTheArchive_data();
    void finishingWritesMoveTasksToTheArchive();
    void changeDuringPagingReachesNextSync();
    void projectsFollowVisibility();
    void openTasksOfProjects_data();
    void openTasksOfProjects();
    void sampleDataIsRelativeToTheClock();

private:
    // Blocks until the reply is in or collect gives up. The super admin is the default sender;
    // with a timeout of 0 the request sets none of its own.
    Answer send(const QByteArray &method, const QString &pathAndQuery,
                const QString &token
                = SampleOrganisation::tokenFor(SampleOrganisation::superAdminId),
                const QByteArray &body = {}, int transferTimeoutMs = 0);
    Answer get(const QString &pathAndQuery, const QString &token)
    {
        return send("GET", pathAndQuery, token);
    }
    // Returns at once, for a test that needs one request under way while it makes another. The
    // reply should end up in collect, which reads and releases it.
    QNetworkReply *start(const QByteArray &method, const QString &pathAndQuery,
                         const QString &token, const QByteArray &body = {});
    static Answer collect(QNetworkReply *reply);

    // Declared before the manager, so the manager is destroyed first even where cleanup did not
    // run.
    std::unique_ptr<LocalService> m_service;
    std::unique_ptr<QNetworkAccessManager> m_network;
    // The token comes from the sample organisation and not from a running service, so the same
    // value fits each new service that init creates.
    const QString m_lin = SampleOrganisation::tokenFor(SampleOrganisation::superAdminId);
};

void TestLocalService::init()
{
    m_service = std::make_unique<LocalService>();
    // A failure here keeps Qt Test from running the test function, so no test goes on to wait for
    // a service that is not listening.
    QVERIFY(m_service->listenOnLoopback());
    m_network = std::make_unique<QNetworkAccessManager>();
}

void TestLocalService::cleanup()
{
    // The client side goes first and takes its open replies with it, so no request is left waiting
    // on a service that is gone.
    m_network.reset();
    m_service.reset();
}

QNetworkReply *TestLocalService::start(const QByteArray &method, const QString &pathAndQuery,
                                       const QString &token, const QByteArray &body)
{
    // The address is joined as text before it is parsed, so an escape in the path such as %2F goes
    // out as written.
    QNetworkRequest request(QUrl(m_service->baseURL().toString() + pathAndQuery));
    // Null and empty differ here: a null token leaves the header out, an empty one sends "Bearer "
    // with nothing behind it.
    if (!token.isNull())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The method is passed as text, so GET, POST, PATCH and DELETE all take this one way.
    return m_network->sendCustomRequest(request, method, body);
}

// Turns a reply into an Answer by running the event loop until it has finished, for ten seconds at
// most. After a timeout the reply is not released here; the manager still owns it and destroys it
// in cleanup.
Answer TestLocalService::collect(QNetworkReply *reply)
{
    Answer answer;
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has finished does not emit the signal again, so waiting for it would use up the
    // full ten seconds. This happens when another request ran the event loop in between.
    if (!reply->isFinished() && !finished.wait(10000))
        return answer;
    answer.finished = true;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.error = reply->error();
    // An aborted reply is already closed, and a closed device cannot be read.
    answer.body = reply->isOpen() ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return answer;
}

// Builds the request as start does, with the transfer timeout as its one addition, and hands the
// reply straight to collect.
Answer TestLocalService::send(const QByteArray &method, const QString &pathAndQuery,
                              const QString &token, const QByteArray &body, int transferTimeoutMs)
{
    QNetworkRequest request(QUrl(m_service->baseURL().toString() + pathAndQuery));
    if (!token.isNull())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // When this time runs out, the reply ends with OperationCanceledError, which
    // delayOutlivesItsClient looks for.
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    return collect(m_network->sendCustomRequest(request, method, body));
}

void TestLocalService::refusesRequestsWithoutSession_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("token"); // a null text sends no header
    QTest::addColumn<int>("status");

    QTest::newRow("no header") << "/app/me" << QString() << 401;
    QTest::newRow("unknown token") << "/app/tasks"
                                   << "local-token-nobody" << 401;
    // The header is there but holds no token, which must be refused just like a missing header.
    QTest::newRow("empty bearer") << "/app/collab"
                                  << "" << 401;
    // The session is checked before the path is looked up, so a caller without one gets 401 and
    // does not learn whether the path exists. The last row shows the exception: below /app/auth/
    // the same kind of path gives 404.
    QTest::newRow("unknown path needs a session too") << "/app/nowhere" << QString() << 401;
    QTest::newRow("known token") << "/app/me" << SampleOrganisation::tokenFor("m-sun") << 200;
    QTest::newRow("auth paths need none") << "/app/auth/nowhere" << QString() << 404;
}

void TestLocalService::refusesRequestsWithoutSession()
{
    QFETCH(QString, path);
    QFETCH(QString, token);
    QFETCH(int, status);

    const Answer answer = get(path, token);
    QVERIFY(answer.finished);
    QCOMPARE(answer.status, status);
    // The whole object is compared, so a refusal carries this message and no other field.
    if (status == 401)
        QCOMPARE(answer.json(), QJsonObject({{"message", "请先登录"}}));

    // A removed session is refused from then on.
    m_service->state().removeSession(m_lin);
    QCOMPARE(get("/app/me", m_lin).status, 401);
}

void TestLocalService::unknownPathsAndMethods()
{
    Answer answer = get("/app/unknown", m_lin);
    QCOMPARE(answer.status, 404);
    QVERIFY(!answer.json().value("message").toString().isEmpty());

    // A trailing slash makes a different path; it is not trimmed to reach /app/me.
    QCOMPARE(get("/app/me/", m_lin).status, 404);
    // Outside /app/ this request is not asked for a session: without a header it gets 404, not
    // 401.
    QCOMPARE(get("/elsewhere", QString()).status, 404);

    // The path exists but not for this method, which gives 405, so a client can tell it from a
    // wrong address.
    answer = send("DELETE", "/app/me", m_lin);
    QCOMPARE(answer.status, 405);
    QVERIFY(answer.json().contains("message"));
}

void TestLocalService::recordsEveryRequest()
{
    // Counted next to the log, so that each stored request is matched by one signal.
    QSignalSpy recorded(m_service.get(), &LocalService::requestRecorded);
    // The fault supplies the answer, so the path needs no route and the test looks at the
    // recording alone.
    m_service->addFault({.path = "/app/x%2Fy", .kind = LocalFault::Kind::Status, .status = 503});
    // Path and query must be logged with their escapes. Decoding %2F would turn one path segment
    // into two, and a decoded "&" or "=" in a value could no longer be told from a separator.
    QCOMPARE(send("PATCH", "/app/x%2Fy?a=1&b=%E4%B8%AD", m_lin, R"({"k":"值"})").status, 503);
    // Refused requests are logged too: this one and the last are among the four counted below.
    QCOMPARE(get("/app/me", "bad").status, 401);
    QCOMPARE(get("/app/tasks?since=5", m_lin).status, 200);
    QCOMPARE(get("/app/me", "").status, 401);

    const QList<RecordedRequest> requests = m_service->requests();
    QCOMPARE(requests.size(), 4);
    QCOMPARE(recorded.size(), 4);
    const RecordedRequest &patch = requests.at(0);
    QCOMPARE(patch.method, QByteArray("PATCH"));
    QCOMPARE(patch.path, QStringLiteral("/app/x%2Fy"));
    QCOMPARE(patch.query, QStringLiteral("a=1&b=%E4%B8%AD"));
    // The log is asked with lower-case names although the request was given "Authorization", so a
    // lookup does not depend on how a client writes them.
    QCOMPARE(patch.headers.value("authorization"), "Bearer " + m_lin.toUtf8());
    QCOMPARE(patch.headers.value("content-type"), QByteArray("application/json"));
    // The body is kept as UTF-8 bytes and only decoded here for the comparison.
    QCOMPARE(QString::fromUtf8(patch.body), QStringLiteral(R"({"k":"值"})"));
    QCOMPARE(requests.at(1).headers.value("authorization"), QByteArray("Bearer bad"));
    QCOMPARE(requests.at(2).method, QByteArray("GET"));
    QCOMPARE(requests.at(2).query, QStringLiteral("since=5"));
    QVERIFY(requests.at(2).body.isEmpty());
    // Header values are kept as sent, trailing blanks included.
    QCOMPARE(requests.at(3).headers.value("authorization"), QByteArray("Bearer "));

    m_service->clearRequests();
    QVERIFY(m_service->requests().isEmpty());
}

// The state is saved after the routes it reports; a read must leave the state as it was, and a
// full sync of a large organisation, thousands of reads, is not a save each.
void TestLocalService::onlyWritesAreReportedForSaving()
{
    // Both signals are watched from the start: the first is expected for reads and writes alike,
    // the second only for the write at the end.
    QSignalSpy answered(m_service.get(), &LocalService::routeAnswered);
    QSignalSpy changed(m_service.get(), &LocalService::stateMayHaveChanged);
    // A copy of the state as JSON, taken before any request. Comparing it afterwards finds a read
    // that alters the state even if no signal tells of it.
    const QJsonObject before = m_service->state().toJson();
    const QStringList reads {"/app/me",
                             "/app/collab",
                             "/app/people",
                             "/app/tasks",
                             "/app/tasks?since=1",
                             "/app/tasks/t-06",
                             "/app/tasks/t-06/history",
                             "/app/projects?compact=1",
                             "/app/company",
                             "/app/staff",
                             "/app/staff/" + SampleOrganisation::internId + "/leave-preview",
                             "/app/account/deletion-plan",
                             "/app/film-studies",
                             "/app/finance/transactions",
                             "/app/finance/task-choices",
                             "/app/finance/categories",
                             "/app/videos",
                             "/app/customers",
                             "/app/trash",
                             "/app/auth/captcha",
                             "/app/auth/captcha/result",
                             "/legal/privacy",
                             "/updates/linux/latest.json"};
    // The status is left open except for 405, which would mean that the path does not take GET and
    // so does not test a read at all.
    for (const QString &path : reads) {
        const Answer answer = get(path, m_lin);
        QVERIFY2(answer.finished && answer.status != 405, qPrintable(path));
    }
    // One signal for each path also proves that the count of zero below is not due to requests
    // that never reached a route.
    QCOMPARE(answered.size(), reads.size());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_service->state().toJson(), before);

    // The counterpart: one write must raise both counts by one and leave a different state.
    // Without it the test would also pass if stateMayHaveChanged were never emitted.
    const Answer created
        = send("POST", "/app/film-studies", m_lin,
               R"({"videoUrl":"https://v.douyin.com/x/","coreTheme":"主题","explanation":"说明"})");
    QCOMPARE(created.status, 200);
    QCOMPARE(answered.size(), reads.size() + 1);
    QCOMPARE(changed.size(), 1);
    QVERIFY(m_service->state().toJson() != before);
}

void TestLocalService::faultAnswers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // null: none
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<QByteArray>("expectedBody");

    // The kinds pass through the table as int and are cast back in faultAnswers.
    const int statusKind = int(LocalFault::Kind::Status);
    const int bodyKind = int(LocalFault::Kind::Body);
    // A message is wrapped in a JSON object under "message"; the rows without one get their body
    // back byte for byte.
    QTest::newRow("status with message")
        << statusKind << 409 << "项目已更新，请刷新后重试" << QByteArray() << 409
        << QByteArray(R"({"message":"项目已更新，请刷新后重试"})");
    QTest::newRow("status with HTML")
        << statusKind << 502 << QString() << QByteArray("<html>Bad Gateway</html>") << 502
        << QByteArray("<html>Bad Gateway</html>");
    // An error status without a body stays without one, so a client can be tested against an
    // answer that explains nothing.
    QTest::newRow("status with empty body")
        << statusKind << 403 << QString() << QByteArray() << 403 << QByteArray();
    QTest::newRow("status 202") << statusKind << 202 << QString() << QByteArray("{}") << 202
                                << QByteArray("{}");
    // The 0 in the status column has no effect: a fault of this kind replaces the body and answers
    // with 200.
    QTest::newRow("body not JSON")
        << bodyKind << 0 << QString() << QByteArray("not json") << 200 << QByteArray("not json");
    QTest::newRow("body array") << bodyKind << 0 << QString() << QByteArray("[1,2]") << 200
                                << QByteArray("[1,2]");
    QTest::newRow("body empty") << bodyKind << 0 << QString() << QByteArray() << 200
                                << QByteArray();
}

void TestLocalService::faultAnswers()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QByteArray, body);
    QFETCH(int, expectedStatus);
    QFETCH(QByteArray, expectedBody);

    LocalFault fault {
        .path = "/app/me", .kind = LocalFault::Kind(kind), .status = status, .body = body};
    // A null text in the row means no message, so the field keeps its default and the body is sent
    // instead.
    if (!message.isNull())
        fault.message = message;
    m_service->addFault(fault);

    // Faults come before the session check.
    const Answer answer = get("/app/me", QString());
    QCOMPARE(answer.status, expectedStatus);
    // Compared as bytes, since some of the rows are deliberately not JSON.
    QCOMPARE(answer.body, expectedBody);

    // Used up: the next request gets the normal answer.
    const Answer normal = get("/app/me", m_lin);
    // The fault did not set times, and one request was enough to use it up.
    QCOMPARE(normal.status, 200);
    QVERIFY(normal.json().contains("viewer"));
}

void TestLocalService::faultsAreConsumedInOrder()
{
    // For each request the list is searched from the front for a fault that fits; one without a
    // path fits any. So /app/me passes over the two for /app/collab and uses up the third. The
    // next four requests then get 500 twice, 429 once, and the normal answer when nothing is left.
    m_service->addFault(
        {.path = "/app/collab", .kind = LocalFault::Kind::Status, .status = 500, .times = 2});
    m_service->addFault({.path = "/app/collab", .kind = LocalFault::Kind::Status, .status = 429});
    m_service->addFault({.kind = LocalFault::Kind::Body, .body = "{}"}); // any path

    QCOMPARE(get("/app/me", m_lin).body, QByteArray("{}")); // the catch-all is the first match here
    QCOMPARE(get("/app/collab", m_lin).status, 500);
    QCOMPARE(get("/app/collab", m_lin).status, 500);
    QCOMPARE(get("/app/collab", m_lin).status, 429);
    QVERIFY(get("/app/collab", m_lin).json().contains("stamp"));

    m_service->addFault({.path = "/app/collab", .kind = LocalFault::Kind::Status, .status = 500});
    m_service->addFault({.kind = LocalFault::Kind::Status, .status = 500, .times = 0}); // ignored
    // The fault for /app/collab is still unused at this point, so the 200 that follows comes from
    // the clearing.
    m_service->clearFaults();
    QCOMPARE(get("/app/collab", m_lin).status, 200);
    QCOMPARE(get("/app/people", m_lin).status, 200);
}

void TestLocalService::delayDoesNotBlockOtherRequests()
{
    m_service->addFault({.path = "/app/collab", .kind = LocalFault::Kind::Delay, .delayMs = 600});
    // Started before the request goes out, so the whole delay of 600 ms lies within the measured
    // time.
    QElapsedTimer elapsed;
    elapsed.start();
    QNetworkReply *slow = start("GET", "/app/collab", m_lin);
    // The delayed answer reflects the state when it is sent, not when the request arrived.
    m_service->state().bumpCollabStamp();
    const qint64 stamp = m_service->state().collabStamp();

    // Another path, so the fault does not touch it. Waiting for this reply runs the event loop, in
    // which the slow request makes its way too.
    const Answer quick = get("/app/me", m_lin);
    QCOMPARE(quick.status, 200);
    // Both checks are needed: this one shows that the slow answer is still to come, the next that
    // the quick one did not wait out the delay.
    QVERIFY(!slow->isFinished());
    QVERIFY(elapsed.elapsed() < 600);

    const Answer delayed = collect(slow);
    QVERIFY(delayed.finished);
    QVERIFY(elapsed.elapsed() >= 600);
    QCOMPARE(delayed.status, 200);
    // The stamp was read after the bump, so an answer put together from the older state would show
    // a smaller number.
    QCOMPARE(delayed.json().value("stamp").toInteger(), stamp);
}

void TestLocalService::delayOutlivesItsClient()
{
    // The delay is four times the client's timeout of 100 ms, so the client has given up well
    // before the service gets to answer.
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 400});
    QSignalSpy delayOver(m_service.get(), &LocalService::delayOver);
    const Answer timedOut = send("GET", "/app/me", m_lin, {}, 100);
    QCOMPARE(timedOut.error, QNetworkReply::OperationCanceledError);

    // The timer fires after the client went away; the service carries on.
    QVERIFY(delayOver.wait());
    QCOMPARE(get("/app/me", m_lin).status, 200);
    // The abandoned request stays in the log beside the new one, and the client did not repeat it.
    QCOMPARE(m_service->requests().size(), 2);
}

void TestLocalService::dropEndsTheExchange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("method");

    // The rows cover requests with and without a body: GET sends none, POST and PATCH send "{}".
    QTest::newRow("drop GET") << int(LocalFault::Kind::Drop) << QByteArray("GET");
    QTest::newRow("drop POST") << int(LocalFault::Kind::Drop) << QByteArray("POST");
    QTest::newRow("partial GET") << int(LocalFault::Kind::PartialDrop) << QByteArray("GET");
    QTest::newRow("partial PATCH") << int(LocalFault::Kind::PartialDrop) << QByteArray("PATCH");
}

void TestLocalService::dropEndsTheExchange()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, method);

    // Only the partial kind sends any of this; it is 12 bytes long, which the checks below build
    // on.
    const QByteArray body = R"({"items":[]})";
    m_service->addFault({.path = "/app/tasks", .kind = LocalFault::Kind(kind), .body = body});
    // One request on one connection, written by hand so that nothing sends it again.
    QTcpSocket socket;
    QByteArray received;
    // Gathers the data as it comes in, so what arrived before the connection closed is not lost.
    connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
    // Set up before connecting, so that a very early close is still recorded.
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    socket.connectToHost(QHostAddress::LocalHost, quint16(m_service->baseURL().port()));
    const QByteArray requestBody = method == "GET" ? QByteArray() : "{}";
    // Written without waiting for the connection; the socket holds the bytes until it is up.
    // Content-Length has to match the body, or the service could not tell where the request ends.
    socket.write(method + " /app/tasks HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
                 + m_lin.toUtf8() + "\r\nContent-Length: " + QByteArray::number(requestBody.size())
                 + "\r\n\r\n" + requestBody);
    // The test never closes the socket itself, so the wait succeeds only if the other side ends
    // the connection.
    QVERIFY(closed.wait(5000));
    received += socket.readAll();

    // The request is logged although its answer never arrived whole, so a test can see that a
    // write reached the service.
    QCOMPARE(m_service->requests().size(), 1);
    QCOMPARE(m_service->requests().first().method, method);
    // A plain drop sends not even a status line.
    if (LocalFault::Kind(kind) == LocalFault::Kind::Drop) {
        QVERIFY(received.isEmpty());
    } else {
        // The header promises 12 bytes but only the first 6 follow, {"item, before the connection
        // ends. A client has to notice the short body in spite of the status 200.
        QVERIFY(received.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(received.contains("Content-Length: " + QByteArray::number(body.size())));
        QVERIFY(received.endsWith(body.left(body.size() / 2)));
    }

    // The fault is spent and the service keeps serving: a new connection gets the normal answer.
    const Answer next = get("/app/tasks", m_lin);
    QCOMPARE(next.status, 200);
}

void TestLocalService::viewerAndCapabilities()
{
    // Each member uses their own token, and the "openId" that comes back proves that the token
    // decides who the viewer is.
    for (const QString &id : SampleOrganisation::memberIds()) {
        const QJsonObject reply = get("/app/me", SampleOrganisation::tokenFor(id)).json();
        const QJsonObject viewer = reply.value("viewer").toObject();
        QCOMPARE(viewer.value("openId").toString(), id);
        QVERIFY(!viewer.value("name").toString().isEmpty());
        // Exactly one member may be marked as super, so the expected value is worked out from the
        // id in each round.
        QCOMPARE(viewer.value("isSuper").toBool(), id == SampleOrganisation::superAdminId);
        QCOMPARE(viewer.value("permissions").toObject().value("schemaVersion").toInt(), 2);
        QCOMPARE(reply.value("capabilities").toArray(), QJsonArray {"trash-v1"});
    }
    const QJsonObject intern
        = get("/app/me", SampleOrganisation::tokenFor(SampleOrganisation::internId)).json();
    const QJsonObject rights = intern.value("viewer").toObject().value("permissions").toObject();
    QCOMPARE(rights.value("finance").toBool(), false);
    QCOMPARE(rights.value("tasks").toBool(), true);

    // The switch acts on the next answer without a new session, and the list is then empty, not
    // missing.
    m_service->state().setTrashCapability(false);
    QCOMPARE(get("/app/me", m_lin).json().value("capabilities").toArray(), QJsonArray());
}

void TestLocalService::collabAndPeople()
{
    // The answer holds two counters of different reach: "stamp" moves with project and task
    // changes, "taskCursor" with task changes. A client that polls can thus skip the task sync
    // when only the stamp has grown.
    ServiceState &state = m_service->state();
    const QJsonObject before = get("/app/collab", m_lin).json();
    QCOMPARE(before.value("taskCursor").toInteger(), state.taskCursor());
    QCOMPARE(before.value("stamp").toInteger(), state.collabStamp());

    QVERIFY(state.updateProject("p-mimi", {{"quotaCount", 8}}));
    const QJsonObject afterProject = get("/app/collab", m_lin).json();
    QVERIFY(afterProject.value("stamp").toInteger() > before.value("stamp").toInteger());
    // A project change must leave this alone, or it would set off a needless task sync.
    QCOMPARE(afterProject.value("taskCursor"), before.value("taskCursor"));

    QVERIFY(state.updateTask("t-01", {{"title", "新标题"}}));
    const QJsonObject afterTask = get("/app/collab", m_lin).json();
    QVERIFY(afterTask.value("stamp").toInteger() > afterProject.value("stamp").toInteger());
    QVERIFY(afterTask.value("taskCursor").toInteger() > before.value("taskCursor").toInteger());

    const QJsonObject people = get("/app/people", m_lin).json();
    // Every current member, those without a session here last.
    const QStringList current = SampleOrganisation::memberIds()
        + QStringList {SampleOrganisation::waitingMemberId, SampleOrganisation::importedMemberId};
    // The order is compared as well, not just who is in the list.
    QCOMPARE(idsOf(people.value("items").toArray()), current);
    QCOMPARE(idsOf(people.value("left").toArray()), QStringList {SampleOrganisation::leftMemberId});
}

void TestLocalService::fullTaskLoadIsPaged()
{
    ServiceState &state = m_service->state();
    const int total = int(state.tasks().size());
    // With 12 tasks or fewer there would be a single page and the loop would test no paging.
    QVERIFY(total > 12);
    state.setTaskPageSize(12);

    QStringList items;
    QStringList alive;
    QSet<QString> tokens;
    QString query;
    int pages = 0;
    // -1 means that no page has been read yet.
    qint64 cursor = -1;
    for (;;) {
        const Answer page = get("/app/tasks" + query, m_lin);
        QCOMPARE(page.status, 200);
        const QJsonObject reply = page.json();
        ++pages;
        const QStringList pageItems = idsOf(reply.value("items").toArray());
        QVERIFY(pageItems.size() <= 12);
        items += pageItems;
        // The ids are spread over the pages like the items. A client must have read all the pages
        // before it may drop the tasks that are not named.
        alive += idsOf(reply.value("aliveIds").toArray());
        // The first page sets the cursor and the later ones must repeat it, so a client can keep
        // the value of any page.
        if (cursor < 0)
            cursor = reply.value("cursor").toInteger();
        QCOMPARE(reply.value("cursor").toInteger(), cursor);
        // Notices and archive are not split up: each page brings them in full.
        QCOMPARE(reply.value("screenNotices").toArray().size(), 3);
        // The sample's finished tasks, the four of its live days among them.
        QCOMPARE(reply.value("archiveItems").toArray().size(), 8);
        // The last page has no token, so a client cannot ask for a page beyond the end.
        if (!reply.value("hasMore").toBool()) {
            QVERIFY(!reply.contains("pageToken"));
            break;
        }
        const QString token = reply.value("pageToken").toString();
        QVERIFY(!token.isEmpty());
        // A token seen before would lead round the same pages again. The limit of 20 further down
        // stops the loop even if the tokens were new each time.
        QVERIFY(!tokens.contains(token));
        tokens.insert(token);
        // Encoded because a token may hold characters that mean something in a query.
        query = "?pageToken=" + QUrl::toPercentEncoding(token);
        QVERIFY(pages < 20);
    }
    // Rounds up: 30 tasks would give 41 / 12 = 3 pages, while 24 give 35 / 12 = 2 and no empty
    // third.
    QCOMPARE(pages, (total + 11) / 12);
    // An empty list, filled below in the order of the state. Comparing whole lists then finds
    // gaps, duplicates and a wrong order in one go.
    QStringList expected = idsOf(QJsonArray::fromVariantList({}));
    for (const QJsonObject &task : state.tasks())
        expected.append(task.value("id").toString());
    QCOMPARE(items, expected);
    QCOMPARE(alive, expected);
    QCOMPARE(cursor, state.taskCursor());

    // The later pages carry only "pageToken".
    const QList<RecordedRequest> requests = m_service->requests();
    QVERIFY(requests.first().query.isEmpty());
    QVERIFY(requests.last().query.startsWith("pageToken="));

    // A page size that divides the tasks evenly ends without an empty page.
    state.setTaskPageSize(total);
    const QJsonObject whole = get("/app/tasks", m_lin).json();
    QCOMPARE(whole.value("items").toArray().size(), total);
    QCOMPARE(whole.value("hasMore").toBool(), false);
}

void TestLocalService::invalidPageTokenIsRefused()
{
    // An empty token is refused as well, not taken for a missing one. Starting again at the first
    // page would hide the mistake from the client.
    for (const char *query :
         {"?pageToken=", "?pageToken=garbage", "?pageToken=p.x.1", "?since=abc"}) {
        const Answer answer = get(QStringLiteral("/app/tasks") + QString::fromUtf8(query), m_lin);
        QVERIFY2(answer.status == 400, query);
        QVERIFY(answer.json().contains("message"));
    }
}

void TestLocalService::incrementalSyncSendsChangesOnly()
{
    ServiceState &state = m_service->state();
    const qint64 cursor = get("/app/collab", m_lin).json().value("taskCursor").toInteger();
    const int alive = int(state.tasks().size());

    // A sync from the current cursor has no items but still names all the live tasks, because a
    // removal shows only in an id that is no longer there.
    QJsonObject reply = get(QStringLiteral("/app/tasks?since=%1").arg(cursor), m_lin).json();
    QVERIFY(reply.value("items").toArray().isEmpty());
    QCOMPARE(reply.value("aliveIds").toArray().size(), alive);
    QCOMPARE(reply.value("cursor").toInteger(), cursor);
    QCOMPARE(reply.value("hasMore").toBool(), false);

    const qint64 version = state.task("t-05").value("version").toInteger();
    QVERIFY(state.updateTask("t-05", {{"remark", "改过"}}));
    QVERIFY(state.removeTask("t-06"));
    // A copy of t-07 under a new id, so the sync has to send a task that was not there before as
    // well as a changed one.
    QJsonObject added = state.task("t-07");
    added.insert("id", "t-new");
    state.putTask(added);
    // A change that completes a task takes it out of the live list into the archive.
    QVERIFY(state.updateTask("t-08", {{"completed", true}}));
    QVERIFY(state.task("t-08").isEmpty());
    // An unknown id is reported by false and not created, even when there is nothing to change.
    QVERIFY(!state.updateTask("t-missing", {}));

    reply = get(QStringLiteral("/app/tasks?since=%1").arg(cursor), m_lin).json();
    const QJsonArray items = reply.value("items").toArray();
    // Of the four changes only two are items. The removed t-06 shows by its absence from
    // "aliveIds", the completed t-08 by its place in the archive.
    QCOMPARE(idsOf(items), QStringList({"t-05", "t-new"}));
    QCOMPARE(items.at(0).toObject().value("remark").toString(), QStringLiteral("改过"));
    // One call to updateTask raises the version by exactly one.
    QCOMPARE(items.at(0).toObject().value("version").toInteger(), version + 1);
    const QStringList aliveIds = idsOf(reply.value("aliveIds").toArray());
    // Two tasks left the live list and one joined it: alive - 2 + 1.
    QCOMPARE(aliveIds.size(), alive - 1);
    QVERIFY(!aliveIds.contains("t-06"));
    QVERIFY(!aliveIds.contains("t-08"));
    QVERIFY(aliveIds.contains("t-new"));
    const QJsonArray archive = reply.value("archiveItems").toArray();
    const auto completed = std::find_if(archive.begin(), archive.end(), [](const QJsonValue &v) {
        return v.toObject().value("id").toString() == QStringLiteral("t-08");
    });
    QVERIFY(completed != archive.end());
    QVERIFY(completed->toObject().value("completed").toBool());
    const qint64 next = reply.value("cursor").toInteger();
    QVERIFY(next > cursor);

    // Nothing changed since the new cursor.
    reply = get(QStringLiteral("/app/tasks?since=%1").arg(next), m_lin).json();
    QVERIFY(reply.value("items").toArray().isEmpty());

    // A cursor from the future (another run of the service) gets every task.
    reply = get(QStringLiteral("/app/tasks?since=%1").arg(next + 1000), m_lin).json();
    // Taken at its word, such a cursor would yield no changes and the client would keep its old
    // tasks. The full list is alive - 1, as after the changes above.
    QCOMPARE(reply.value("items").toArray().size(), alive - 1);
}

void TestLocalService::finishingWritesMoveTasksToTheArchive_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("finished"); // the tasks the write finishes
    // The field that must be true on each finished task once it is in the archive.
    QTest::addColumn<QString>("flag");

    QTest::newRow("terminate") << "/app/tasks/t-06/terminate"
                               << QByteArray(R"({"reason":"客户暂停"})") << QStringList {"t-06"}
                               << "terminated";
    QTest::newRow("publish") << "/app/tasks/t-09/publish"
                             << QByteArray(
                                    R"({"items":[{"id":"t-09","url":"https://v.example/9"}]})")
                             << QStringList {"t-09"} << "completed";
    // The path names the pack and the body its items, and all three are finished by the one write.
    // The pack stands first because the test restores the first task of the row.
    QTest::newRow("a stage with its items")
        << "/app/tasks/t-pack-chayin/complete-topic"
        << QByteArray(R"({"itemIds":["t-01","t-02"],"handoff":true})")
        << QStringList {"t-pack-chayin", "t-01", "t-02"} << "completed";
}

// A task a write completes or terminates leaves the live list for the archive, which the next
// sync sends with what the archive pane reads; a restore brings it back into work.
void TestLocalService::finishingWritesMoveTasksToTheArchive()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, finished);
    QFETCH(QString, flag);
    ServiceState &state = m_service->state();
    // Taken before the write, so the syncs below must include what it did.
    const qint64 cursor = state.taskCursor();

    const Answer answer = send("POST", path, m_lin, body);
    QCOMPARE(answer.status, 200);
    for (const QString &id : finished) {
        // An id that is not among the live tasks gives an empty object, and the archive is asked
        // separately. A finished task must be in one place only.
        QVERIFY2(state.task(id).isEmpty(), qPrintable(id));
        QVERIFY2(state.archivedTask(id).value(flag).toBool(), qPrintable(id));
    }
    if (path.endsWith(QStringLiteral("complete-topic"))) {
        // The follow-ups take the titles of the items, archived by then.
        QStringList titles;
        for (const QJsonValue &made : answer.json().value("items").toArray())
            titles << made.toObject().value("title").toString();
        QCOMPARE(titles,
                 QStringList({state.archivedTask("t-01").value("title").toString(),
                              state.archivedTask("t-02").value("title").toString()}));
    }
    if (flag == QStringLiteral("terminated")) {
        // The answer is the task as the archive holds it.
        QCOMPARE(answer.json(), state.archivedTask(finished.first()));
        QCOMPARE(answer.json().value("terminatedReason").toString(), QStringLiteral("客户暂停"));
        // The time is sent as a JSON number, not as text.
        QVERIFY(answer.json().value("terminatedAt").isDouble());
    }

    const QJsonObject sync = get(QStringLiteral("/app/tasks?since=%1").arg(cursor), m_lin).json();
    const QStringList items = idsOf(sync.value("items").toArray());
    const QStringList alive = idsOf(sync.value("aliveIds").toArray());
    const QStringList archive = idsOf(sync.value("archiveItems").toArray());
    for (const QString &id : finished) {
        QVERIFY2(!items.contains(id) && !alive.contains(id), qPrintable(id));
        QVERIFY2(archive.contains(id), qPrintable(id));
    }
    // The counterpart: t-03 is finished by none of the rows, so it must still be alive. A sync
    // that lost its live list would otherwise pass.
    QVERIFY(!finished.contains(QStringLiteral("t-03")) && alive.contains("t-03"));

    // Only the first task of the row is brought back and followed from here on.
    const QString id = finished.first();
    const Answer restored = send("POST", "/app/tasks/" + id + "/restore", m_lin, "{}");
    QCOMPARE(restored.status, 200);
    // Holds both for a flag that is false and for one that was taken out.
    QVERIFY(!restored.json().value(flag).toBool());
    QVERIFY(state.archivedTask(id).isEmpty());
    QCOMPARE(state.task(id), restored.json());
    // Asked with the old cursor again: the id has to change sides, back among the live ones and
    // out of the archive.
    const QJsonObject after = get(QStringLiteral("/app/tasks?since=%1").arg(cursor), m_lin).json();
    QVERIFY(idsOf(after.value("aliveIds").toArray()).contains(id));
    QVERIFY(!idsOf(after.value("archiveItems").toArray()).contains(id));
}

void TestLocalService::changeDuringPagingReachesNextSync()
{
    ServiceState &state = m_service->state();
    // Ten a page leaves a second page to be read after the change.
    state.setTaskPageSize(10);
    const QJsonObject first = get("/app/tasks", m_lin).json();
    const QString firstId = idsOf(first.value("items").toArray()).first();
    const qint64 cursor = first.value("cursor").toInteger();

    // A task of the first page changes while the second page is being read.
    QVERIFY(state.updateTask(firstId, {{"remark", "改了"}}));
    const QJsonObject second
        = get("/app/tasks?pageToken=" + first.value("pageToken").toString(), m_lin).json();
    // The second page keeps the older cursor although the state has moved on. With the new one the
    // client would sync from after the change and never receive it.
    QCOMPARE(second.value("cursor").toInteger(), cursor);
    // The change does not move the task into the page being read; it waits for the next sync.
    QVERIFY(!idsOf(second.value("items").toArray()).contains(firstId));

    const QJsonObject later = get(QStringLiteral("/app/tasks?since=%1").arg(cursor), m_lin).json();
    // The sync from that cursor brings the changed task and nothing else, as the rest has not
    // changed since paging began.
    QCOMPARE(idsOf(later.value("items").toArray()), QStringList {firstId});
}

void TestLocalService::projectsFollowVisibility()
{
    const QJsonObject all = get("/app/projects?compact=1", m_lin).json();
    const QJsonArray items = all.value("items").toArray();
    QCOMPARE(items.size(), m_service->state().projects().size());
    // This viewer already has all the projects as items. The intern further down, who does not,
    // gets the catalogue.
    QVERIFY(!all.contains("catalog"));
    QCOMPARE(all.value("pendingCooperationCount").toInt(), 1);
    QCOMPARE(all.value("projectOptions").toObject().value("revision").toInt(), 1);
    // The ended project is no choice for new tasks.
    const QStringList choices = idsOf(all.value("choices").toArray());
    QVERIFY(!choices.contains("p-jinyu"));
    QVERIFY(choices.contains("p-chayin"));

    // Looked up by id, so the figures below do not depend on the order of the items.
    QHash<QString, QJsonObject> byId;
    for (const QJsonValue &value : items)
        byId.insert(value.toObject().value("id").toString(), value.toObject());
    const QJsonObject chayin = byId.value("p-chayin");
    QCOMPARE(chayin.value("doneCount").toInt(), 10);
    QCOMPARE(chayin.value("currentCycleDone").toInt(), 2);
    QCOMPARE(chayin.value("collected").toInt(), 48000);
    QVERIFY(chayin.value("openTaskCount").toInt() > 0);
    QCOMPARE(byId.value("p-yuelu").value("currentCycleDone").toInt(), 4);
    // A project without a quota leaves the field out. It is asked with contains because toInt
    // would read a missing value as 0.
    QVERIFY(!byId.value("p-xiaoman").contains("quotaCount"));

    // The intern sees the projects they work on, and the catalogue of all.
    const QJsonObject own
        = get("/app/projects?compact=1", SampleOrganisation::tokenFor(SampleOrganisation::internId))
              .json();
    QCOMPARE(idsOf(own.value("items").toArray()),
             QStringList({"p-yuelu", "p-qingcheng", "p-studio"}));
    // The catalogue names as many projects as the super admin sees, though only three are the
    // intern's own.
    QCOMPARE(own.value("catalog").toArray().size(), items.size());

    // The answer then says so and has no "items" at all, so a client can tell "not known" from "no
    // projects".
    m_service->state().setProjectsUnavailable(true);
    const QJsonObject unavailable = get("/app/projects", m_lin).json();
    QCOMPARE(unavailable.value("unavailable").toBool(), true);
    QVERIFY(!unavailable.contains("items"));
}

void TestLocalService::openTasksOfProjects_data()
{
    QTest::addColumn<QByteArray>("tasks"); // JSON list
    QTest::addColumn<int>("openA");
    QTest::addColumn<qint64>("nextA"); // -1: none
    QTest::addColumn<int>("openB");

    // "now" is 1000.
    QTest::newRow("open task") << QByteArray(R"([{"projectIds":["p-a"],"dueAt":2000}])") << 1
                               << qint64(2000) << 0;
    // Neither kind counts, and their due time of 2000, though still ahead, does not become the
    // next one.
    QTest::newRow("completed and terminated are not open")
        << QByteArray(R"([{"projectIds":["p-a"],"dueAt":2000,"completed":true},
                          {"projectIds":["p-a"],"dueAt":2000,"terminated":true}])")
        << 0 << qint64(-1) << 0;
    QTest::newRow("a project named twice counts once")
        << QByteArray(R"([{"projectIds":["p-a","p-a"],"dueAt":3000}])") << 1 << qint64(3000) << 0;
    // p-b has both tasks. p-a has only the first, so its next due time is 3000 and not the 1500 of
    // a task that is not its own.
    QTest::newRow("a task of two projects counts for both")
        << QByteArray(R"([{"projectIds":["p-b","p-a"],"dueAt":3000},
                          {"projectIds":["p-b"],"dueAt":1500}])")
        << 1 << qint64(3000) << 2;
    // All four count as open, the one without a due time too. 500 lies before now and is passed
    // over; of 4000 and 1000 the earlier wins, and since 1000 is now itself, a task due at this
    // very moment is still next.
    QTest::newRow("past due counts but is not next")
        << QByteArray(R"([{"projectIds":["p-a"],"dueAt":500},{"projectIds":["p-a"],"dueAt":4000},
                          {"projectIds":["p-a"],"dueAt":1000},{"projectIds":["p-a"]}])")
        << 4 << qint64(1000) << 0;
    // An id counts only as a text inside a list: the number, the null and the object are skipped,
    // and so is "p-a" given without a list.
    QTest::newRow("ids that are no text are no project")
        << QByteArray(R"([{"projectIds":[1,null,{"id":"p-a"}],"dueAt":2000},
                          {"projectIds":"p-a","dueAt":2000}])")
        << 0 << qint64(-1) << 0;
}

void TestLocalService::openTasksOfProjects()
{
    QFETCH(QByteArray, tasks);
    QFETCH(int, openA);
    QFETCH(qint64, nextA);
    QFETCH(int, openB);

    QList<QJsonObject> list;
    for (const QJsonValue &task : QJsonDocument::fromJson(tasks).array())
        list.append(task.toObject());
    // A typing error in a row's JSON would parse to an empty list, and the rows that expect no
    // open tasks would then pass without testing anything.
    QVERIFY(!list.isEmpty());
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC);
    // Built once from the list and then asked for each project, with a fixed time so that the
    // results do not depend on when the test runs.
    const ProjectFigures figures(list, now);
    const QJsonObject a = figures.withFigures({{"id", "p-a"}});
    QCOMPARE(a.value("openTaskCount").toInt(), openA);
    // A missing "nextTaskAt" reads as -1, the value the table uses for none.
    QCOMPARE(a.value("nextTaskAt").toInteger(-1), nextA);
    QCOMPARE(figures.withFigures({{"id", "p-b"}}).value("openTaskCount").toInt(), openB);
    // One project alone gets the same figures.
    QCOMPARE(ProjectFigures::withFigures({{"id", "p-a"}}, list, now), a);
}

void TestLocalService::sampleDataIsRelativeToTheClock()
{
    // The zone is named outright, so the expected times hold on a machine set to any other.
    const QTimeZone shanghai("Asia/Shanghai");
    const QDateTime now(QDate(2025, 3, 14), QTime(9, 30), shanghai);
    ServiceState &state = m_service->state();
    // The clock has to be set before the reset, which builds the sample around the time it finds
    // there.
    state.clock().set(now);
    state.reset();
    QCOMPARE(state.clock().now(), now);

    // Tokens survive a reset.
    QCOMPARE(get("/app/me", m_lin).status, 200);

    const QList<QJsonObject> tasks = state.tasks();
    QVERIFY(tasks.size() >= 30);
    const QDateTime due
        = QDateTime::fromMSecsSinceEpoch(state.task("t-04").value("dueAt").toInteger(), shanghai);
    // t-04 is due at 18:00 on the day the clock shows, so the sample's dates move with it.
    QCOMPARE(due, QDateTime(QDate(2025, 3, 14), QTime(18, 0), shanghai));

    QSet<QString> stages;
    QSet<QString> ids;
    int completed = 0, terminated = 0, overdue = 0, subtasks = 0, inReview = 0;
    // The ids are gathered in a pass of their own, since a subtask may come before its parent in
    // the list.
    for (const QJsonObject &task : tasks)
        ids.insert(task.value("id").toString());
    for (const QJsonObject &task : tasks) {
        stages.insert(task.value("kind").toString());
        // Each flag adds 0 or 1; a missing one reads as false.
        completed += task.value("completed").toBool();
        terminated += task.value("terminated").toBool();
        overdue += task.value("overdue").toBool();
        inReview += task.value("reviewStatus").toString() == QStringLiteral("待审核");
        for (const QString &parent : idsOf(task.value("parentIds").toArray())) {
            QVERIFY(ids.contains(parent));
            ++subtasks;
        }
        // value(0) gives an empty text for a task without a project instead of failing. The two
        // names are then compared as JSON values, so one missing on one side only is noticed.
        const QString projectId = idsOf(task.value("projectIds").toArray()).value(0);
        QCOMPARE(state.project(projectId).value("name"), task.value("project"));
    }
    for (const char *stage : {"选题", "脚本", "拍摄", "剪辑", "审核", "发布"})
        QVERIFY2(stages.contains(QString::fromUtf8(stage)), stage);
    // Finished tasks are in the archive alone, some of them from the live days.
    QCOMPARE(completed + terminated, 0);
    for (const QJsonObject &task : state.archivedTasks()) {
        QVERIFY(ServiceState::isFinished(task));
        // No id may be both live and archived, or a sync would name the task in both lists.
        QVERIFY(!ids.contains(task.value("id").toString()));
        // A task with both flags is counted once, as terminated.
        completed += task.value("completed").toBool() && !task.value("terminated").toBool();
        terminated += task.value("terminated").toBool();
    }
    QVERIFY(state.archivedTask("t-16").value("terminated").toBool());
    QVERIFY(state.archivedTask("t-19").value("completed").toBool());
    // The first two counts come from the archive, the other three from the live tasks. They are
    // lower bounds, so the sample can grow without breaking this.
    QVERIFY(completed >= 2 && terminated >= 1 && overdue >= 2 && subtasks >= 3 && inReview >= 1);
    // A notice must point to a live task, not to an archived one.
    for (const QJsonObject &notice : state.screenNotices())
        QVERIFY(ids.contains(notice.value("taskId").toString()));
}

// Runs on a core application, so it needs no display but still has the event loop the network
// calls wait in.
QTEST_GUILESS_MAIN(TestLocalService)
#include "tst_LocalService.moc"
