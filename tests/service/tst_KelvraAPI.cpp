/*
 * Drives a KelvraAPI client against servers on the loopback interface and compares what it sends,
 * returns and reports as errors. Most exchanges run against a LocalService that records requests
 * and plays faults queued by path; where a test must control single bytes, closing or TLS, it
 * starts its own QTcpServer or QSslServer. A typical test queues an answer or fault, awaits the
 * task with awaitOutcome(), checks value, error or cancellation, then reads the recorded requests.
 * Connection counts show whether a connection was used again. Three tests call static mapping or
 * URL functions without any exchange.
 */
#include "AnswerWith.h"
#include "AwaitServiceOutcome.h"
#include "CancelSource.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "LocalService.h"
#include "RefusingPort.h"
#include "ServiceBaseURL.h"
#include "ServiceFixture.h"
#include "TaskSyncResult.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

#include <functional>
#include <memory>

using Kind = KelvraAPIError::Kind;

namespace {

// Answers each request a connection to `server` brings, through `answer`, once the request's
// head has come whole; `connections` counts the connections the server took.
void answerEachRequest(QTcpServer &server, int &connections,
                       std::function<void(QTcpSocket *socket)> answer)
{
    // The caller's counter is captured by reference and must outlive the event handling that
    // follows, while `answer` is copied into the handler and from there into each socket's own.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, &connections,
                                                                     answer] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++connections;
            // One buffer per connection, held by the readyRead handler, so a head split over
            // several reads is joined. It goes away when the socket, and with it the handler, is
            // destroyed.
            auto pending = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, pending, answer] {
                *pending += socket->readAll();
                if (!pending->contains("\r\n\r\n"))
                    return;
                // Emptied before answering so that the next request on the same connection starts
                // from nothing. Whatever followed the blank line is dropped with it, which suits
                // the GETs sent through here; a request body arriving later would be taken for the
                // start of the next head.
                pending->clear();
                answer(socket);
            });
        }
    });
}

// Three GETs in a row to `server`, which starts listening here; each must be answered, and the
// answers' bodies are added to `answers`.
void getThreeTimes(QTcpServer &server, QList<QJsonObject> &answers)
{
    // A failing QVERIFY leaves only this helper, not the test that called it. That is why the
    // callers look at QTest::currentTestFailed() right after and return, instead of going on to
    // read answers that may not be there.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // One client serves all three requests, so it has the chance to keep its connection. Each
    // request is awaited before the next starts, so the caller's count is 1 if the connection was
    // kept throughout and 3 if it was given up after each answer.
    KelvraAPI api(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())));
    for (int i = 0; i < 3; ++i) {
        const auto outcome = awaitOutcome(api.get("app/me", "tok", {}, 20));
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        answers << *outcome.value;
    }
}

} // namespace

// QtTest finds the private slots by name: a slot ending in _data fills the table for the slot
// without that ending, which then runs once per row. init() and cleanup() wrap each of those runs,
// so the exact request and connection counts checked below depend on a service that has seen
// nothing from an earlier row.
class TestKelvraAPI : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestForms_data();
    void requestForms();
    void queryEncoding();
    void pathSegments_data();
    void pathSegments();
    void refusesUnsafePathIds();

    void answers_data();
    void answers();
    void statusMapping_data();
    void statusMapping();
    void transportMapping_data();
    void transportMapping();
    void transportOverHttp_data();
    void transportOverHttp();
    void dropOnKeptConnection_data();
    void dropOnKeptConnection();
    void keptConnectionCarriesTheNextRequest();
    void bodyArrivingInPieces_data();
    void bodyArrivingInPieces();
    void answerInOneWrite_data();
    void answerInOneWrite();
    void answerSizeLimit_data();
    void answerSizeLimit();
    void redirects_data();
    void redirects();
    void tls_data();
    void tls();
    void unreachableServer();
    void cancellation();
    void wholeExchangeLimit();

    void capabilityProbe_data();
    void capabilityProbe();

    void baseURL_data();
    void baseURL();

private:
    // Filled by init() and taken down by cleanup(). The clients are local to the test slots and so
    // are already gone when cleanup() runs; a client kept as a member would outlive the service it
    // talks to.
    std::unique_ptr<LocalService> m_service;
};

void TestKelvraAPI::init()
{
    // When this check fails, QtTest skips the test slot for that row, so the slots may use
    // m_service without testing it for null.
    QVERIFY(startLocalService(m_service));
}

void TestKelvraAPI::cleanup()
{
    stopLocalService(m_service);
}

void TestKelvraAPI::requestForms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("authorization"); // "-" = header absent
    QTest::addColumn<bool>("hasJSONBody");
    QTest::addColumn<int>("timeoutSeconds");

    QTest::newRow("get") << "get" << QByteArray("GET") << QByteArray("Bearer tok") << false << 30;
    // An empty token is still a token: the header goes out as "Bearer " with its trailing space,
    // and the comparison is exact.
    QTest::newRow("get, empty token")
        << "get-empty" << QByteArray("GET") << QByteArray("Bearer ") << false << 15;
    QTest::newRow("post with token")
        << "post" << QByteArray("POST") << QByteArray("Bearer tok") << true << 60;
    QTest::newRow("post without token")
        << "post-none" << QByteArray("POST") << QByteArray("-") << true << 20;
    // QString() makes an optional that holds an empty string, unlike std::nullopt in the row
    // before. The first sends the header with nothing after "Bearer ", the second sends no header.
    QTest::newRow("post with empty token")
        << "post-empty" << QByteArray("POST") << QByteArray("Bearer ") << true << 20;
    // The callers of patchRequest() and deleteRequest() pass no time-out, so 45 and 15 are values
    // the builders set themselves. The GET and POST rows instead expect the number handed in by
    // requestForms().
    QTest::newRow("patch") << "patch" << QByteArray("PATCH") << QByteArray("Bearer tok") << true
                           << 45;
    QTest::newRow("delete") << "delete" << QByteArray("DELETE") << QByteArray("Bearer tok") << false
                            << 15;
}

void TestKelvraAPI::requestForms()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, authorization);
    QFETCH(bool, hasJSONBody);
    QFETCH(int, timeoutSeconds);

    const QString path = QStringLiteral("app/echo");
    // The title is outside ASCII, so comparing the parsed body also checks that the text survives
    // being encoded and read back.
    const QJsonObject body {{"title", "脚本"}, {"count", 2}};
    KelvraRequest request;
    if (form == "get")
        request = KelvraAPI::getRequest(path, "tok", {}, 30);
    else if (form == "get-empty")
        request = KelvraAPI::getRequest(path, "", {}, 15);
    else if (form == "post")
        request = KelvraAPI::postRequest(path, body, QStringLiteral("tok"), 60);
    else if (form == "post-none")
        request = KelvraAPI::postRequest(path, body, std::nullopt, 20);
    else if (form == "post-empty")
        request = KelvraAPI::postRequest(path, body, QString(), 20);
    else if (form == "patch")
        request = KelvraAPI::patchRequest(path, body, "tok");
    else
        request = KelvraAPI::deleteRequest(path, "tok");
    // Checked on the request itself, since the time-out never shows in what the service records.
    QCOMPARE(request.timeoutSeconds, timeoutSeconds);

    answerWith(*m_service, "/app/echo", 200, "{}");
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(api.send(request));
    QVERIFY(outcome.finished);
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));

    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 1);
    const RecordedRequest &sent = requests.first();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.path, QStringLiteral("/app/echo"));
    QVERIFY(sent.query.isEmpty());
    if (authorization == "-")
        QVERIFY(!sent.headers.contains("authorization"));
    else
        QCOMPARE(sent.headers.value("authorization"), authorization);
    QVERIFY(!sent.headers.contains("accept"));
    if (hasJSONBody) {
        QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
        // Compared as parsed objects, so the order of the keys does not matter. The next check
        // covers the form instead: a compact document holds no line breaks, whereas
        // QJsonDocument's indented form does.
        QCOMPARE(QJsonDocument::fromJson(sent.body).object(), body);
        QVERIFY(!sent.body.contains('\n'));
    } else {
        QVERIFY(!sent.headers.contains("content-type"));
        QVERIFY(sent.body.isEmpty());
    }
}

void TestKelvraAPI::queryEncoding()
{
    KelvraAPI api(m_service->baseURL());
    // The count of 2 matches the two GETs below, the first without query items and the second with
    // two.
    answerWith(*m_service, "/app/echo", 200, "{}", 2);
    auto outcome = awaitOutcome(api.get("app/echo", "tok", {}, 20));
    QVERIFY(outcome.value);
    outcome = awaitOutcome(
        api.get("app/echo", "tok", {{"pageToken", "a+b&c=d 中"}, {"since", "12"}}, 20));
    QVERIFY(outcome.value);

    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests.at(0).query.isEmpty());
    const QUrlQuery query(requests.at(1).query);
    // The number of items shows whether the separators inside the value were escaped. Sent raw,
    // "a+b&c=d 中" would split at its ampersand and parse as three items: pageToken with "a+b", c
    // with "d 中", and since.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(query.queryItemValue("pageToken", QUrl::FullyDecoded), QStringLiteral("a+b&c=d 中"));
    QCOMPARE(query.queryItemValue("since", QUrl::FullyDecoded), QStringLiteral("12"));
}

void TestKelvraAPI::pathSegments_data()
{
    QTest::addColumn<QString>("id");
    // The expected paths are in their percent-encoded form, as recorded from the request. A
    // percent sign must be encoded exactly once: "50%" becomes "50%25", while a second pass over
    // the finished path would give "50%2525".
    QTest::addColumn<QString>("sentPath");

    QTest::newRow("plain") << "rec123"
                           << "/app/tasks/rec123/restore";
    QTest::newRow("slash") << "a/b"
                           << "/app/tasks/a%2Fb/restore";
    QTest::newRow("query and fragment marks") << "x?y#z"
                                              << "/app/tasks/x%3Fy%23z/restore";
    QTest::newRow("percent") << "50%"
                             << "/app/tasks/50%25/restore";
    // Only a segment that is nothing but one or two dots has a meaning in a URL. "..a" is an
    // ordinary name and must pass through unchanged, unlike the ids refused in the next test.
    QTest::newRow("dots inside") << "..a"
                                 << "/app/tasks/..a/restore";
}

void TestKelvraAPI::pathSegments()
{
    QFETCH(QString, id);
    QFETCH(QString, sentPath);

    answerWith(*m_service, QString(), 200, "{}");
    KelvraAPI api(m_service->baseURL());
    const QString path = "app/tasks/" + KelvraAPI::pathSegment(id) + "/restore";
    const auto outcome = awaitOutcome(api.postJSON(path, {}, QStringLiteral("tok"), 20));
    QVERIFY(outcome.value);
    // value(0) yields an empty record when nothing was recorded, so the comparison fails with a
    // message instead of reading past the end of the list.
    QCOMPARE(m_service->requests().value(0).path, sentPath);
}

void TestKelvraAPI::refusesUnsafePathIds()
{
    // These three cannot be carried as a segment by escaping. With "..", "app/tasks/../restore"
    // resolves to "app/restore", another path altogether; "." disappears in the same way, and an
    // empty id leaves two slashes in a row.
    for (const QString &id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        try {
            KelvraAPI::pathSegment(id);
            // Reached only when pathSegment() returned instead of throwing.
            QFAIL("an unsafe id was accepted");
        } catch (const KelvraAPIError &error) {
            QCOMPARE(error.kind(), Kind::Unavailable);
            QVERIFY(!error.errorDescription().isEmpty());
        }
    }
}

void TestKelvraAPI::answers_data()
{
    QTest::addColumn<QByteArray>("method"); // "POST-read": a sign-in step, read as a read
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("succeeds");
    // Kinds travel as int, so the enum need not be registered as a meta type for the table. In
    // rows that succeed, this 0 and the empty text are fillers that answers() never looks at.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QJsonObject>("object");

    const QString fallback = QStringLiteral("请求失败，请稍后重试");
    const QString unreadable = QStringLiteral("服务器的回复无法读取，请稍后重试");
    const QString unconfirmed = QStringLiteral("操作结果尚未确认，请刷新核对");
    QTest::newRow("200 object") << QByteArray("GET") << 200 << QByteArray(R"({"a":1})") << true
                                << 0 << QString() << QJsonObject {{"a", 1}};
    QTest::newRow("201 object") << QByteArray("GET") << 201 << QByteArray(R"({"b":"x"})") << true
                                << 0 << QString() << QJsonObject {{"b", "x"}};
    // The three bytes EF BB BF in front of the object are the UTF-8 byte-order mark. The reader
    // must step over them rather than treat the body as broken.
    QTest::newRow("200 object after a byte-order mark")
        << QByteArray("GET") << 200 << QByteArray("\xEF\xBB\xBF{\"a\":1}") << true << 0
        << QString() << QJsonObject {{"a", 1}};
    QTest::newRow("200 object with nested values")
        << QByteArray("GET") << 200 << QByteArray(R"({"a":"x","b":[1,2]})") << true << 0
        << QString() << QJsonObject {{"a", "x"}, {"b", QJsonArray {1, 2}}};

    // A success whose body is not one JSON object: a failure of its own, never an empty object.
    const QList<std::pair<const char *, QByteArray>> unreadableBodies {
        {"an HTML page", "<!DOCTYPE html><html><body>请先登录热点</body></html>"},
        {"an array", "[]"},
        {"a string", "\"ok\""},
        {"text that is not JSON", "{not json"},
        {"JSON cut off", R"({"items":[{"id":"t-1"},{"id")"},
        {"an object and more", R"({"a":1}{"b":2})"},
        {"invalid UTF-8", "{\"a\":\"\xFF\xFE\"}"},
        {"a number out of range", R"({"a":1e400})"},
        {"nesting deeper than the reader allows",
         "{\"a\":" + QByteArray(1100, '[') + QByteArray(1100, ']') + "}"},
    };
    // Nine bodies give 27 rows. The same bytes mean different things by request: a GET has merely
    // read nothing usable, while a POST may already have taken effect, so its caller is told to
    // check the result. A sign-in step is a POST on the wire but is reported like the GET.
    for (const auto &[name, body] : unreadableBodies) {
        QTest::addRow("read: 200 with %s", name)
            << QByteArray("GET") << 200 << body << false << int(Kind::Unreadable) << unreadable
            << QJsonObject();
        QTest::addRow("write: 200 with %s", name)
            << QByteArray("POST") << 200 << body << false << int(Kind::Unconfirmed) << unconfirmed
            << QJsonObject();
        QTest::addRow("sign-in step: 200 with %s", name)
            << QByteArray("POST-read") << 200 << body << false << int(Kind::Unreadable)
            << unreadable << QJsonObject();
    }
    // An empty body cannot say "no records"; only a write that asks for nothing more succeeds.
    QTest::newRow("read: 200 empty body") << QByteArray("GET") << 200 << QByteArray() << false
                                          << int(Kind::Unreadable) << unreadable << QJsonObject();
    QTest::newRow("read: 200 blank body") << QByteArray("GET") << 200 << QByteArray(" \r\n")
                                          << false << int(Kind::Unreadable) << unreadable
                                          << QJsonObject();
    QTest::newRow("sign-in step: 200 empty body")
        << QByteArray("POST-read") << 200 << QByteArray() << false << int(Kind::Unreadable)
        << unreadable << QJsonObject();
    // The one case where missing content counts as a success: the write yields an empty object,
    // while the same body fails for a GET and for a sign-in step.
    QTest::newRow("write: 200 empty body")
        << QByteArray("POST") << 200 << QByteArray() << true << 0 << QString() << QJsonObject();
    QTest::newRow("write: 200 blank body")
        << QByteArray("POST") << 200 << QByteArray("\n") << true << 0 << QString()
        << QJsonObject();
    QTest::newRow("write: 201 object")
        << QByteArray("POST") << 201 << QByteArray(R"({"id":"x"})") << true << 0 << QString()
        << QJsonObject {{"id", "x"}};

    // A 2xx status alone is not enough: 200 and 201 deliver an object here, while 204 and 202 are
    // failures of kind Unavailable. The 202 row shows that the body's message is then used as the
    // error text.
    QTest::newRow("204") << QByteArray("GET") << 204 << QByteArray() << false
                         << int(Kind::Unavailable) << fallback << QJsonObject();
    QTest::newRow("202 with message")
        << QByteArray("GET") << 202 << QByteArray(R"({"message":"排队中"})") << false
        << int(Kind::Unavailable) << "排队中" << QJsonObject();
    QTest::newRow("403 empty") << QByteArray("GET") << 403 << QByteArray() << false
                               << int(Kind::Forbidden) << fallback << QJsonObject();
    QTest::newRow("403 message") << QByteArray("GET") << 403
                                 << QByteArray(R"({"message":"没有权限"})") << false
                                 << int(Kind::Forbidden) << "没有权限" << QJsonObject();
    // The server's message "x" is not shown: on this path a 401 always reads as the fixed request
    // to sign in. The 403 rows differ, since there the message is kept when there is one.
    QTest::newRow("401") << QByteArray("GET") << 401 << QByteArray(R"({"message":"x"})") << false
                         << int(Kind::Unauthorized) << "请先登录" << QJsonObject();
    QTest::newRow("404") << QByteArray("GET") << 404 << QByteArray() << false
                         << int(Kind::Unavailable) << fallback << QJsonObject();
    QTest::newRow("409 message") << QByteArray("GET") << 409
                                 << QByteArray(R"({"message":"项目已更新，请刷新后重试"})")
                                 << false << int(Kind::Unavailable) << "项目已更新，请刷新后重试"
                                 << QJsonObject();
    QTest::newRow("502 html") << QByteArray("GET") << 502
                              << QByteArray("<html><body>Bad gateway</body></html>") << false
                              << int(Kind::Unavailable) << fallback << QJsonObject();
    // Only a string counts as a message. The number 5 is not turned into text, so the general
    // wording appears, just as it does for the HTML body of the 502 row.
    QTest::newRow("500 numeric message")
        << QByteArray("GET") << 500 << QByteArray(R"({"message":5})") << false
        << int(Kind::Unavailable) << fallback << QJsonObject();
    // The blanks around the text are expected back, so the message must not be trimmed on its way
    // to the user.
    QTest::newRow("500 padded message kept")
        << QByteArray("GET") << 500 << QByteArray(R"({"message":" 稍后 "})") << false
        << int(Kind::Unavailable) << " 稍后 " << QJsonObject();
}

void TestKelvraAPI::answers()
{
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, succeeds);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QJsonObject, object);

    if (status == 200)
        answerWith(*m_service, "/app/me", 200, body);
    else
        m_service->addFault(
            {.path = "/app/me", .kind = LocalFault::Kind::Status, .status = status, .body = body});
    KelvraAPI api(m_service->baseURL());
    // The method column only picks a builder; "POST-read" is never sent. Both POST forms start
    // from the same request, and readingAnswer() then changes how the answer is judged.
    KelvraRequest request = method == "GET"
        ? KelvraAPI::getRequest("app/me", "tok", {}, 20)
        : KelvraAPI::postRequest("app/me", QJsonObject(), QStringLiteral("tok"), 20);
    if (method == "POST-read")
        request = KelvraAPI::readingAnswer(request);
    const auto outcome = awaitOutcome(api.send(request));
    QVERIFY(outcome.finished);
    if (succeeds) {
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, object);
    } else {
        QVERIFY(outcome.error);
        // Kind and text are compared apart, because several rows share a kind but differ in text,
        // such as the 202 and 409 rows.
        QCOMPARE(int(outcome.error->kind()), kind);
        QCOMPARE(outcome.error->errorDescription(), text);
        // Only a write's answer leaves its outcome in doubt.
        QCOMPARE(outcome.error->isOutcomeUnknown(), kind == int(Kind::Unconfirmed));
    }
    // The tree reader of the refresh follows the same rule.
    if (status == 200) {
        // The same request is sent a second time, now through sendForTree(), so it needs an answer
        // of its own.
        answerWith(*m_service, "/app/me", 200, body);
        const auto tree = awaitOutcome(api.sendForTree(request));
        QVERIFY(tree.finished);
        // This comparison guards the two below: once it holds, a row that succeeds has a tree to
        // read, and a failing row goes on to its error.
        QCOMPARE(bool(tree.value), succeeds);
        if (succeeds)
            QCOMPARE(tree.value->root().toJsonValue().toObject(), object);
        else
            QCOMPARE(int(tree.error->kind()), kind);
    }
}

void TestKelvraAPI::statusMapping_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("path"); // "-" = the request had no URL
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    const QString wrong = QStringLiteral("手机号或密码错误");
    QTest::newRow("403") << 403 << "m"
                         << "/app/me" << int(Kind::Forbidden) << "m";
    // For a sign-in path a 401 means the details entered were refused, not that a session ran out,
    // so the server's text is kept and the kind is Unavailable instead of Unauthorized. Paths
    // below the login path are treated alike.
    QTest::newRow("401 login") << 401 << "x"
                               << "/app/auth/login" << int(Kind::Unavailable) << "x";
    QTest::newRow("401 login sub-path") << 401 << "x"
                                        << "/app/auth/login/code" << int(Kind::Unavailable) << "x";
    // This path is narrower than the login one in two ways: the message must be exactly the
    // wrong-password text, and the path must match whole. "过期" on the same path, or the right text
    // on ".../password/set", falls back to the request to sign in.
    QTest::newRow("401 phone password, wrong")
        << 401 << wrong << "/app/auth/phone/password" << int(Kind::Unavailable) << wrong;
    QTest::newRow("401 phone password, other")
        << 401 << "过期"
        << "/app/auth/phone/password" << int(Kind::Unauthorized) << "请先登录";
    QTest::newRow("401 password set is not equal")
        << 401 << wrong << "/app/auth/phone/password/set" << int(Kind::Unauthorized) << "请先登录";
    QTest::newRow("401 other") << 401 << "x"
                               << "/app/me" << int(Kind::Unauthorized) << "请先登录";
    QTest::newRow("401 no url") << 401 << "x"
                                << "-" << int(Kind::Unauthorized) << "请先登录";
    // The server's "whatever" is replaced by a fixed text and the error gets a kind of its own, so
    // a caller can tell an unknown account from any other 404, which stays Unavailable with its
    // message.
    QTest::newRow("404 login") << 404 << "whatever"
                               << "/app/auth/login" << int(Kind::UnknownAccount) << "账号不存在";
    QTest::newRow("404 other") << 404 << "没有"
                               << "/app/me" << int(Kind::Unavailable) << "没有";
    QTest::newRow("404 no url") << 404 << "没有"
                                << "-" << int(Kind::Unavailable) << "没有";
    // Status codes without a rule of their own, here 0, 302 and 429, end as Unavailable with the
    // message unchanged.
    QTest::newRow("0") << 0 << "m"
                       << "/app/me" << int(Kind::Unavailable) << "m";
    QTest::newRow("302") << 302 << "m"
                         << "/app/me" << int(Kind::Unavailable) << "m";
    QTest::newRow("429") << 429 << "m"
                         << "/app/me" << int(Kind::Unavailable) << "m";
}

void TestKelvraAPI::statusMapping()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QString, text);

    // The path is optional because an error may arise for a request without a URL. None of the
    // path rules can then apply, so 401 and 404 take their general form.
    const auto error = KelvraAPIError::fromStatus(
        status, message, path == "-" ? std::nullopt : std::optional<QString>(path));
    QCOMPARE(int(error.kind()), kind);
    QCOMPARE(error.errorDescription(), text);
}

void TestKelvraAPI::transportMapping_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("readText");
    QTest::addColumn<QString>("writeText");

    const QString unreachable = QStringLiteral("暂时无法连接服务器，请检查网络后重试");
    const QString tls = QStringLiteral("安全连接失败，请检查设备时间和网络");
    const QString offline = QStringLiteral("网络未连接，请检查网络后重试");
    const QString other = QStringLiteral("暂时无法连接服务器，请稍后重试");
    using F = TransportFailure;
    // Time-out and lost connection are the two failures whose text depends on the request. By then
    // the request may have reached the server, so a write must be reported as unconfirmed, while a
    // read can simply be tried again.
    QTest::newRow("time-out") << int(F::TimedOut) << "读取超时，请稍后重试"
                              << "请求超时，操作结果尚未确认，请刷新核对";
    QTest::newRow("connection lost") << int(F::ConnectionLost) << "连接中断，请检查网络后重试"
                                     << "连接中断，操作结果尚未确认，请刷新核对";
    // The remaining failures use one text for both columns. Without a connection, a completed TLS
    // handshake or a network, the request was never delivered, so a write leaves nothing to check.
    QTest::newRow("cannot connect") << int(F::CannotConnect) << unreachable << unreachable;
    QTest::newRow("tls") << int(F::SecureConnectionFailed) << tls << tls;
    QTest::newRow("offline") << int(F::NotConnected) << offline << offline;
    QTest::newRow("other") << int(F::Other) << other << other;
}

void TestKelvraAPI::transportMapping()
{
    QFETCH(int, failure);
    QFETCH(QString, readText);
    QFETCH(QString, writeText);

    QCOMPARE(KelvraAPIError::fromTransport(TransportFailure(failure), false).errorDescription(),
             readText);
    QCOMPARE(KelvraAPIError::fromTransport(TransportFailure(failure), true).errorDescription(),
             writeText);
    // Cancelling is not an error to show: fromTransport() throws TaskCancelled for it instead of
    // returning an error object.
    QVERIFY_THROWS_EXCEPTION(TaskCancelled,
                             KelvraAPIError::fromTransport(TransportFailure::Cancelled, true));
}

void TestKelvraAPI::transportOverHttp_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("faultKind");
    QTest::addColumn<QString>("text");

    const int delay = int(LocalFault::Kind::Delay);
    const int drop = int(LocalFault::Kind::Drop);
    QTest::newRow("GET times out") << QByteArray("GET") << delay << "读取超时，请稍后重试";
    QTest::newRow("POST times out")
        << QByteArray("POST") << delay << "请求超时，操作结果尚未确认，请刷新核对";
    QTest::newRow("PATCH times out")
        << QByteArray("PATCH") << delay << "请求超时，操作结果尚未确认，请刷新核对";
    QTest::newRow("DELETE times out")
        << QByteArray("DELETE") << delay << "请求超时，操作结果尚未确认，请刷新核对";
    QTest::newRow("GET dropped") << QByteArray("GET") << drop << "连接中断，请检查网络后重试";
    QTest::newRow("PATCH dropped")
        << QByteArray("PATCH") << drop << "连接中断，操作结果尚未确认，请刷新核对";
    QTest::newRow("POST dropped") << QByteArray("POST") << drop
                                  << "连接中断，操作结果尚未确认，请刷新核对";
    QTest::newRow("DELETE dropped")
        << QByteArray("DELETE") << drop << "连接中断，操作结果尚未确认，请刷新核对";
}

void TestKelvraAPI::transportOverHttp()
{
    QFETCH(QByteArray, method);
    QFETCH(int, faultKind);
    QFETCH(QString, text);

    // 45 seconds become 450 ms and 15 seconds 150 ms.
    KelvraAPI::setTimeoutScale(0.01);
    // The delay of 3000 ms is well beyond the longest scaled time-out of 450 ms, so the client
    // gives up first. The Drop rows fail by the closed connection instead.
    m_service->addFault(
        {.path = "/app/slow", .kind = LocalFault::Kind(faultKind), .delayMs = 3000});
    KelvraAPI api(m_service->baseURL());
    // Starts out empty and is assigned in one branch, as each method has its own call. A task can
    // be moved but not copied, hence the std::move() below.
    QCoro::Task<QJsonObject> task;
    if (method == "GET")
        task = api.get("app/slow", "tok", {}, 45);
    else if (method == "POST")
        task = api.postJSON("app/slow", {}, QStringLiteral("tok"), 45);
    else if (method == "PATCH")
        task = api.patchJSON("app/slow", {}, "tok");
    else
        task = api.deleteJSON("app/slow", "tok");
    const auto outcome = awaitOutcome(std::move(task));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), Kind::Unavailable);
    QCOMPARE(outcome.error->errorDescription(), text);

    // The request reached the service once; nothing sent it again.
    QVERIFY(m_service->roundTrip());
    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, method);
}

void TestKelvraAPI::dropOnKeptConnection_data()
{
    QTest::addColumn<QByteArray>("method");

    QTest::newRow("POST") << QByteArray("POST");
    QTest::newRow("PATCH") << QByteArray("PATCH");
    QTest::newRow("DELETE") << QByteArray("DELETE");
}

// The connection of an earlier answer is used again and dies with the write: a failure, not a
// second try on a new connection.
void TestKelvraAPI::dropOnKeptConnection()
{
    QFETCH(QByteArray, method);

    KelvraAPI api(m_service->baseURL());
    answerWith(*m_service, "/app/echo", 200, "{}");
    // This GET exists only to leave an open connection behind. Without it the write would open a
    // new one, and the test would not reach the case it is about.
    QVERIFY(awaitOutcome(api.get("app/echo", "tok", {}, 20)).value);
    m_service->addFault({.path = "/app/write", .kind = LocalFault::Kind::Drop});
    QCoro::Task<QJsonObject> task;
    if (method == "POST")
        task = api.postJSON("app/write", {{"n", 1}}, QStringLiteral("tok"), 20);
    else if (method == "PATCH")
        task = api.patchJSON("app/write", {{"n", 1}}, "tok");
    else
        task = api.deleteJSON("app/write", "tok");
    const auto outcome = awaitOutcome(std::move(task));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->errorDescription(),
             QStringLiteral("连接中断，操作结果尚未确认，请刷新核对"));

    QVERIFY(m_service->roundTrip());
    const auto requests = m_service->requests();
    // The GET and one write. An HTTP client may quietly repeat a request when a kept connection
    // turns out to be dead; for a write that could carry out the operation twice, and it would
    // show here as a third request or below as a second connection.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.last().method, method);
    QCOMPARE(requests.last().path, QStringLiteral("/app/write"));
    QCOMPARE(m_service->connectionCount(), 1);
}

void TestKelvraAPI::keptConnectionCarriesTheNextRequest()
{
    KelvraAPI api(m_service->baseURL());
    answerWith(*m_service, "/app/echo", 200, R"({"n":1})", 3);
    for (int i = 0; i < 3; ++i) {
        const auto outcome = awaitOutcome(api.postJSON("app/echo", {}, std::nullopt, 20));
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, QJsonObject({{"n", 1}}));
    }
    QCOMPARE(m_service->requests().size(), 3);
    // Three requests over one connection: the client must have read each answer to its exact end,
    // or the next one could not follow on the same connection.
    QCOMPARE(m_service->connectionCount(), 1);

    // A server that closes each connection after its answer: the closed one is not used again.
    QTcpServer closing;
    // Two counters, because they can differ: a client that first tried the closed connection and
    // then repeated the request could raise one without the other. Three of each means one fresh
    // connection per request.
    int connections = 0;
    int answered = 0;
    answerEachRequest(closing, connections, [&answered](QTcpSocket *socket) {
        ++answered;
        // The head does not announce the closing, so the client can learn of it only from the
        // connection itself. disconnectFromHost() waits for pending bytes to be written, so the
        // answer still goes out whole.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
        socket->disconnectFromHost();
    });
    QList<QJsonObject> answers;
    getThreeTimes(closing, answers);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(answered, 3);
    QCOMPARE(connections, 3);
}

void TestKelvraAPI::bodyArrivingInPieces_data()
{
    QTest::addColumn<QByteArray>("after"); // what the server sends after the answer
    QTest::addColumn<int>("connections");  // the connections three requests take

    QTest::newRow("nothing after") << QByteArray() << 1;
    // Bytes beyond the declared length belong to no answer. Kept on the connection, this
    // "HTTP/1.1" would be read as the start of the next one, so each of the three requests must
    // get a connection of its own.
    QTest::newRow("bytes after the answer") << QByteArray("HTTP/1.1") << 3;
}

// A long body that comes in pieces, the head first and the rest over several writes apart, is
// read whole; bytes past it leave the connection unused for the next request.
void TestKelvraAPI::bodyArrivingInPieces()
{
    QFETCH(QByteArray, after);
    QFETCH(int, connections);

    // The numbers 0 to 1999 with their commas and brackets make 8901 bytes. A lost or repeated
    // piece would break the JSON or change the count or the last value checked at the end.
    QByteArray body = "{\"items\":[";
    for (int i = 0; i < 2000; ++i)
        body += (i ? "," : "") + QByteArray::number(i);
    body += "]}";
    QTcpServer server;
    int accepted = 0;
    answerEachRequest(server, accepted, [body, after](QTcpSocket *socket) {
        // The first seven bytes of the body, `{"items`, go out with the head, so the client meets
        // a body that has begun but is far from its declared length.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\n\r\n" + body.first(7));
        socket->flush();
        // The rest in four pieces, 15 ms apart, the bytes after the answer with the last.
        const qsizetype step = (body.size() - 7) / 4 + 1;
        for (int piece = 0; piece < 4; ++piece) {
            // Everything is captured by value because the timers fire after this handler has
            // returned. With the socket as context, a timer whose socket is gone does nothing.
            QTimer::singleShot(15 * (piece + 1), socket, [=] {
                QByteArray bytes = body.mid(7 + piece * step, step);
                if (piece == 3)
                    bytes += after;
                socket->write(bytes);
                // Hands the piece to the system at once, so the pieces leave as separate writes
                // instead of being gathered into one.
                socket->flush();
            });
        }
    });
    QList<QJsonObject> answers;
    getThreeTimes(server, answers);
    if (QTest::currentTestFailed())
        return;
    for (const QJsonObject &answer : std::as_const(answers)) {
        QCOMPARE(answer.value("items").toArray().size(), 2000);
        QCOMPARE(answer.value("items").toArray().last().toInt(), 1999);
    }
    QCOMPARE(accepted, connections);
}

void TestKelvraAPI::answerInOneWrite_data()
{
    QTest::addColumn<int>("answerBytes"); // head and body together
    QTest::addColumn<QByteArray>("after"); // what the server sends after the answer, at once
    QTest::addColumn<int>("connections");  // the connections three requests take

    // Answers ending just before, at and just after the sizes a reader takes its bytes in.
    for (const int size : {1024, 2048, 4096, 8192, 16384}) {
        for (const int offset : {-1, 0, 1}) {
            const int bytes = size + offset;
            QTest::addRow("%d bytes, bytes after the answer", bytes)
                << bytes << QByteArray("HTTP/1.1 200 OK\r\n") << 3;
        }
        QTest::addRow("%d bytes, nothing after", size) << size << QByteArray() << 1;
    }
}

// An answer that comes in one write with whatever follows it is read whole, however its end
// falls among the pieces it is read in; bytes past it leave the connection unused again.
void TestKelvraAPI::answerInOneWrite()
{
    QFETCH(int, answerBytes);
    QFETCH(QByteArray, after);
    QFETCH(int, connections);

    // The head grows with the number of digits in the length it declares: 37 bytes plus the
    // digits, so 40 for a body of 984 bytes and 41 for one of 1000.
    const auto headFor = [](qsizetype bodyBytes) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(bodyBytes)
            + "\r\n\r\n";
    };
    const QByteArray frame = "{\"pad\":\"\"}";
    qsizetype bodyBytes = answerBytes - headFor(answerBytes).size();
    // Head and body depend on each other, so the body size is corrected until the sum fits. For
    // 1024 the first guess is 1024 - 41 = 983, but its head takes only 40 bytes, which makes 1023;
    // one round gives 984 and 40 + 984 = 1024. The bound on rounds matters because some totals
    // cannot be met: 999 body bytes give 1039 and 1000 give 1041, never 1040.
    for (int round = 0; round < 3 && headFor(bodyBytes).size() + bodyBytes != answerBytes; ++round)
        bodyBytes += answerBytes - (headFor(bodyBytes).size() + bodyBytes);
    // The frame takes 10 bytes, so for an answer of 1024 bytes the padding is 984 - 10 = 974.
    const QByteArray pad(bodyBytes - frame.size(), 'x');
    const QByteArray answer = headFor(bodyBytes) + "{\"pad\":\"" + pad + "\"}";
    // Stops the row if the loop ended without reaching the size, since an answer of another length
    // would no longer end at the boundary under test.
    QCOMPARE(answer.size(), answerBytes);

    QTcpServer server;
    int accepted = 0;
    answerEachRequest(server, accepted, [answer, after](QTcpSocket *socket) {
        // Answer and extra bytes go in as one block, so the client may well find both in a single
        // read and has to separate them by the declared length.
        socket->write(answer + after);
        socket->flush();
    });
    QList<QJsonObject> answers;
    getThreeTimes(server, answers);
    if (QTest::currentTestFailed())
        return;
    for (const QJsonObject &answer : std::as_const(answers))
        QCOMPARE(answer.value("pad").toString().size(), pad.size());
    QCOMPARE(accepted, connections);
}

void TestKelvraAPI::answerSizeLimit_data()
{
    QTest::addColumn<QByteArray>("method");
    // With a declared length the client can refuse from the head alone. With chunks the total is
    // not announced, so it has to count while reading.
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<QString>("text");

    QTest::newRow("declared length, GET")
        << QByteArray("GET") << false << "连接中断，请检查网络后重试";
    QTest::newRow("chunks, GET") << QByteArray("GET") << true << "连接中断，请检查网络后重试";
    QTest::newRow("chunks, POST") << QByteArray("POST") << true
                                  << "连接中断，操作结果尚未确认，请刷新核对";
}

// An answer over the limit fails, and reading stops once the limit is passed.
void TestKelvraAPI::answerSizeLimit()
{
    QFETCH(QByteArray, method);
    QFETCH(bool, chunked);
    QFETCH(QString, text);

    const qint64 limit = KelvraAPI::answerLimitBytes;
    // One byte over the limit is enough when the length is declared. The chunked stream offers
    // four times the limit, so that stopping early and reading to the end give clearly different
    // amounts.
    m_service->addFault({.path = "/app/big",
                         .kind = LocalFault::Kind::Stream,
                         .streamBytes = chunked ? 4 * limit : limit + 1,
                         .chunked = chunked});
    KelvraAPI api(m_service->baseURL());
    QCoro::Task<QJsonObject> task;
    if (method == "GET")
        task = api.get("app/big", "tok", {}, 20);
    else
        task = api.postJSON("app/big", {}, QStringLiteral("tok"), 20);
    const auto outcome = awaitOutcome(std::move(task), 60000);
    QVERIFY(outcome.finished);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->errorDescription(), text);
    QVERIFY(m_service->roundTrip());
    QCOMPARE(m_service->requests().size(), 1);
    // What sits in the connection's buffers at most comes on top of the limit.
    const qint64 slack = 16 * 1024 * 1024;
    // The bound for a declared length leaves the limit out, as the body should hardly be read at
    // all; for chunks the client may first read up to the limit. These bounds tell something only
    // while the limit is larger than the slack: with a smaller one, the declared body would fit
    // below its bound even if read whole.
    QVERIFY2(m_service->streamedBytes() < (chunked ? limit + slack : slack),
             qPrintable(QString::number(m_service->streamedBytes())));
}

void TestKelvraAPI::redirects_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("location"); // "same:" or "other:" and a path
    // 307 and 308 keep method and body, while after 302 a POST and after 303 a DELETE go on as a
    // GET. The other-origin rows use a GET and a POST to show that neither is followed.
    QTest::addColumn<QByteArray>("followedMethod"); // empty: not followed

    QTest::newRow("307 keeps a POST")
        << 307 << QByteArray("POST") << "same:/app/target" << QByteArray("POST");
    QTest::newRow("relative location")
        << 308 << QByteArray("PATCH") << "/app/target" << QByteArray("PATCH");
    QTest::newRow("302 turns a POST into a GET")
        << 302 << QByteArray("POST") << "same:/app/target" << QByteArray("GET");
    QTest::newRow("303 turns a DELETE into a GET")
        << 303 << QByteArray("DELETE") << "same:/app/target" << QByteArray("GET");
    QTest::newRow("another origin, GET")
        << 302 << QByteArray("GET") << "other:/app/target" << QByteArray();
    QTest::newRow("another origin, POST")
        << 307 << QByteArray("POST") << "other:/app/target" << QByteArray();
}

// Redirects are followed within the origin, with the token; never to another origin.
void TestKelvraAPI::redirects()
{
    QFETCH(int, status);
    QFETCH(QByteArray, method);
    QFETCH(QString, location);
    QFETCH(QByteArray, followedMethod);

    // A second service on the same host listens on a port of its own, and a different port is
    // enough to make a different origin.
    LocalService other;
    QVERIFY(other.listenOnLoopback());
    // A location without a prefix goes out as it stands, so the client itself must resolve it
    // against the address it asked. The prefixes are cut by their lengths, 5 for "same:" and 6 for
    // "other:".
    QString target = location;
    if (location.startsWith("same:"))
        target = m_service->baseURL().toString() + location.mid(5);
    else if (location.startsWith("other:"))
        target = other.baseURL().toString() + location.mid(6);
    m_service->addFault({.path = "/app/start",
                         .kind = LocalFault::Kind::Status,
                         .status = status,
                         .location = target.toUtf8()});
    // Both services would answer the target with a success. If the client did follow to the other
    // origin, it would get a value and the check for an error would fail, rather than the test
    // passing because nothing was there.
    const LocalFault landing {
        .path = "/app/target", .kind = LocalFault::Kind::Body, .body = R"({"landed":true})"};
    m_service->addFault(landing);
    other.addFault(landing);

    KelvraAPI api(m_service->baseURL());
    const QJsonObject body {{"a", 1}};
    KelvraRequest request = KelvraAPI::postRequest("app/start", body, QStringLiteral("tok"), 20);
    // Setting the method by hand gives every row the same request, with a JSON body also for
    // DELETE, so the 303 row can show that the body is left behind. Only GET is sent without one.
    request.method = method;
    if (method == "GET")
        request.jsonBody.reset();
    const auto outcome = awaitOutcome(api.send(request));
    QVERIFY(outcome.finished);

    if (followedMethod.isEmpty()) {
        QVERIFY(outcome.error);
        // A refused redirect is reported like a lost connection, with the doubtful wording for a
        // write.
        QCOMPARE(outcome.error->errorDescription(),
                 method == "GET" ? QStringLiteral("连接中断，请检查网络后重试")
                                 : QStringLiteral("连接中断，操作结果尚未确认，请刷新核对"));
        QVERIFY(m_service->roundTrip());
        QVERIFY(other.roundTrip());
        // No request at all means the bearer token did not go to the other origin either.
        QVERIFY(other.requests().isEmpty());
        QCOMPARE(m_service->requests().size(), 1);
        return;
    }
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(*outcome.value, QJsonObject({{"landed", true}}));
    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 2);
    const RecordedRequest &followed = requests.at(1);
    QCOMPARE(followed.method, followedMethod);
    QCOMPARE(followed.path, QStringLiteral("/app/target"));
    QCOMPARE(followed.headers.value("authorization"), QByteArray("Bearer tok"));
    // A request turned into a GET must lose its body and the header describing it; otherwise the
    // original object must arrive again in full.
    if (followedMethod == "GET") {
        QVERIFY(followed.body.isEmpty());
        QVERIFY(!followed.headers.contains("content-type"));
    } else {
        QCOMPARE(QJsonDocument::fromJson(followed.body).object(), body);
    }
}

void TestKelvraAPI::tls_data()
{
    QTest::addColumn<bool>("trusted");

    QTest::newRow("certificate of a trusted authority") << true;
    QTest::newRow("certificate of an unknown authority") << false;
}

// HTTPS with the system's authorities: an untrusted certificate ends the exchange before any
// byte of the request is sent.
void TestKelvraAPI::tls()
{
    QFETCH(bool, trusted);

    const QString dir = qEnvironmentVariable("KELVRA_TEST_DATA_DIR") + "/tls/";
    const auto authority = QSslCertificate::fromPath(dir + "ca.pem");
    const auto chain = QSslCertificate::fromPath(dir + "server.pem");
    QFile keyFile(dir + "server.key");
    // Also catches a missing data directory: with the variable unset the paths begin at "/tls/",
    // nothing is loaded and the row stops here.
    QVERIFY(authority.size() == 1 && chain.size() == 1 && keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration serverConfiguration = QSslConfiguration::defaultConfiguration();
    serverConfiguration.setLocalCertificate(chain.first());
    serverConfiguration.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
    // Only the client's check of the server is under test, so the server asks the client for no
    // certificate.
    serverConfiguration.setPeerVerifyMode(QSslSocket::VerifyNone);

    QSslServer server;
    server.setSslConfiguration(serverConfiguration);
    // Collects the decrypted bytes of all connections in order of arrival. It stays empty as long
    // as no client sends anything after a handshake.
    QByteArray received;
    // QSslServer queues a connection once its handshake is done. This signal comes when there is
    // something to take from the queue, whereas newConnection can come before that.
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            auto pending = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&received, pending, socket] {
                const QByteArray bytes = socket->readAll();
                received += bytes;
                *pending += bytes;
                if (!pending->contains("\r\n\r\n"))
                    return;
                // The blank after the path keeps longer paths and ones with a query from matching.
                // The task sync gets a page of one task marked as the last, so it ends after a
                // single request.
                const QByteArray body = pending->startsWith("GET /app/tasks ")
                    ? QByteArray(R"({"items":[{"id":"t1","title":"x"}],"hasMore":false})")
                    : QByteArray(R"({"tls":true})");
                pending->clear();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                              + "\r\n\r\n" + body);
            });
        }
    });
    QVERIFY(server.listen(QHostAddress::LocalHost));

    // The default configuration belongs to the whole process, so the test keeps a copy and adds
    // its authority only for the exchanges.
    const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
    if (trusted) {
        QSslConfiguration withAuthority = systemDefault;
        withAuthority.addCaCertificates(authority);
        QSslConfiguration::setDefaultConfiguration(withAuthority);
    }
    KelvraAPI api(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort())));
    // The order matters to the checks: `received` must begin with this request, and the sync's
    // request is looked for anywhere after it.
    const auto outcome = awaitOutcome(api.get("app/me", "tok", {}, 20));
    // The task sync's pages are asked from a thread of their own, over TLS all the same.
    const auto synced = awaitOutcome(api.fetchTasks("tok", std::nullopt));
    // Restored before the first check on purpose. A failing QVERIFY returns at once, and the added
    // authority would then stay in force for the next row, which expects the same certificate to
    // be refused.
    QSslConfiguration::setDefaultConfiguration(systemDefault);

    QVERIFY(outcome.finished);
    if (trusted) {
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, QJsonObject({{"tls", true}}));
        QVERIFY(received.startsWith("GET /app/me HTTP/1.1\r\n"));
        QVERIFY(received.contains("\r\nAuthorization: Bearer tok\r\n"));
        QVERIFY2(synced.value, qPrintable(synced.errorText()));
        QCOMPARE(synced.value->tasks.size(), 1);
        QCOMPARE(synced.value->tasks.first().id, QStringLiteral("t1"));
        QVERIFY(received.contains("GET /app/tasks HTTP/1.1\r\n"));
    } else {
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->errorDescription(),
                 QStringLiteral("安全连接失败，请检查设备时间和网络"));
        QVERIFY(synced.error);
        QCOMPARE(synced.error->errorDescription(),
                 QStringLiteral("安全连接失败，请检查设备时间和网络"));
        QVERIFY(received.isEmpty());
    }
}

void TestKelvraAPI::unreachableServer()
{
    const RefusingPort refusing;
    QVERIFY(refusing.isValid());
    KelvraAPI api(refusing.url());
    // A write, yet the expected text does not speak of an unconfirmed result: the connection was
    // refused, so the request never left.
    const auto outcome = awaitOutcome(api.patchJSON("app/tasks/x", {}, "tok"));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->errorDescription(),
             QStringLiteral("暂时无法连接服务器，请检查网络后重试"));
}

void TestKelvraAPI::cancellation()
{
    // The answer waits until it is let go; the exchange is cancelled once the request is in.
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Hold});
    KelvraAPI api(m_service->baseURL());
    CancelSource source;
    // The cancel is tied to the service recording the request, not to a timer, so it falls in the
    // middle of the exchange however fast the machine is.
    const QMetaObject::Connection cancelOnArrival
        = connect(m_service.get(), &LocalService::requestRecorded, this,
                  [&source] { source.cancel(); });
    const auto outcome = awaitOutcome(api.get("app/me", "tok", {}, 20, source.token()));
    // The handler holds `source` by reference and would fire again for later requests, so it is
    // removed as soon as its one purpose is served.
    disconnect(cancelOnArrival);
    m_service->releaseHeld();
    QVERIFY(outcome.finished);
    // Cancelling has an outcome of its own and must not also appear as an error, or a caller would
    // show a failure the user asked for.
    QVERIFY(outcome.cancelled);
    QVERIFY(!outcome.error);

    // A token cancelled beforehand sends nothing.
    m_service->clearRequests();
    const auto early
        = awaitOutcome(api.postJSON("app/tasks", {}, QStringLiteral("tok"), 20, source.token()));
    QVERIFY(early.cancelled);
    QVERIFY(m_service->roundTrip());
    QVERIFY(m_service->requests().isEmpty());
}

void TestKelvraAPI::wholeExchangeLimit()
{
    // The request's own interval is longer than the exchange limit: the limit still ends it.
    KelvraAPI::setTimeoutScale(0.01); // the limit becomes 600 ms
    // The answer would come after 5 s and the idle time-out after 4 s, both later than the limit
    // of 600 ms, so the limit has to be what ends the exchange.
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 5000});
    KelvraRequest request = KelvraAPI::getRequest("app/me", "tok", {}, 400); // 4 s idle
    KelvraAPI api(m_service->baseURL());
    QElapsedTimer elapsed;
    elapsed.start();
    const auto outcome = awaitOutcome(api.send(request));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->errorDescription(), QStringLiteral("读取超时，请稍后重试"));
    // The error text is the same for either time-out, so the clock tells them apart: 3000 ms lies
    // between the limit and the idle interval and leaves room for a slow machine.
    QVERIFY(elapsed.elapsed() < 3000);
}

void TestKelvraAPI::capabilityProbe_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("passes");

    QTest::newRow("listed") << QByteArray(R"({"capabilities":["x","trash-v1"]})") << true;
    QTest::newRow("plain string") << QByteArray(R"({"capabilities":"trash-v1"})") << false;
    QTest::newRow("upper case") << QByteArray(R"({"capabilities":["TRASH-V1"]})") << false;
    // The wanted entry is present, but one element that is not a string makes the whole list
    // invalid. The match is also exact in case, as the row before shows.
    QTest::newRow("mixed array") << QByteArray(R"({"capabilities":["trash-v1",2]})") << false;
    QTest::newRow("missing") << QByteArray(R"({})") << false;
    QTest::newRow("null") << QByteArray(R"({"capabilities":null})") << false;
}

void TestKelvraAPI::capabilityProbe()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, passes);

    answerWith(*m_service, "/app/me", 200, body);
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(api.requireCapability("tok"));
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.succeeded, passes);
    // Whatever shape the answer has, a missing capability gives this one text, so the five failing
    // rows need no column for it.
    if (!passes)
        QCOMPARE(outcome.errorText(), QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QByteArray("GET"));
    QCOMPARE(requests.first().headers.value("authorization"), QByteArray("Bearer tok"));

    // A failing probe passes its request's failure on unchanged.
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Status, .status = 401});
    const auto expired = awaitOutcome(api.requireCapability("tok"));
    QVERIFY(expired.error);
    // The kind must remain Unauthorized, so that the caller can ask for a new sign-in. Turned into
    // the text about a server without the capability, an expired session would send the user the
    // wrong way.
    QCOMPARE(expired.error->kind(), Kind::Unauthorized);
}

void TestKelvraAPI::baseURL_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("expected"); // empty = refused

    // Taken from the code rather than written out, so the row holds for builds with another
    // default.
    const QString fallback = ServiceBaseURL::buildDefault();
    QTest::newRow("build default") << QStringList {"kelvra"} << "" << fallback;
    QTest::newRow("environment") << QStringList {"kelvra"} << "https://api.example.com"
                                 << "https://api.example.com";
    // Both sources are given, and the command line wins. Together with the two rows above, this
    // sets the order: option, then environment, then build default. The first argument stands for
    // the program name.
    QTest::newRow("option beats environment")
        << QStringList {"kelvra", "--service-url", "http://127.0.0.1:8080"}
        << "https://api.example.com"
        << "http://127.0.0.1:8080";
    QTest::newRow("option with equals")
        << QStringList {"kelvra", "--service-url=http://localhost:9"} << ""
        << "http://localhost:9";
    QTest::newRow("ipv6 loopback")
        << QStringList {"kelvra", "--service-url", "http://[::1]:8080"} << ""
        << "http://[::1]:8080";
    // Plain HTTP is accepted only for loopback hosts, as the rows above show; for any other host
    // it is refused, and the result is empty rather than the build default.
    QTest::newRow("plain http refused")
        << QStringList {"kelvra", "--service-url", "http://api.example.com"} << ""
        << "";
    QTest::newRow("other scheme refused") << QStringList {"kelvra"} << "ftp://api.example.com"
                                          << "";
    QTest::newRow("credentials refused")
        << QStringList {"kelvra"} << "https://user:pw@api.example.com"
        << "";
    // The host begins with the loopback address but is an ordinary domain name. A test on the
    // start of the text would accept it, so the host has to be compared as a whole.
    QTest::newRow("loopback lookalike refused")
        << QStringList {"kelvra"} << "http://127.0.0.1.example.com"
        << "";
}

void TestKelvraAPI::baseURL()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, expected);

    // Arguments and environment are passed in as values, so the rows need not change the process's
    // own environment.
    const auto url = ServiceBaseURL::resolve(arguments, environment);
    if (expected.isEmpty())
        QVERIFY(!url);
    else
        QCOMPARE(url.value_or(QUrl()).toString(), expected);
}

// Runs the slots with a QCoreApplication, whose event loop the sockets and timers need, and
// without a display. The .moc file is included below because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestKelvraAPI)
#include "tst_KelvraAPI.moc"
