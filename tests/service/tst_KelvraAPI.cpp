#include "AwaitOutcome.h"
#include "CancelSource.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "LocalService.h"
#include "ServiceBaseURL.h"
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest>

using Kind = KelvraAPIError::Kind;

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
    void unreachableServer();
    void cancellation();
    void wholeExchangeLimit();

    void capabilityProbe_data();
    void capabilityProbe();

    void baseURL_data();
    void baseURL();

private:
    std::unique_ptr<LocalService> m_service;
};

void TestKelvraAPI::init()
{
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
    QTest::newRow("get, empty token")
        << "get-empty" << QByteArray("GET") << QByteArray("Bearer ") << false << 15;
    QTest::newRow("post with token")
        << "post" << QByteArray("POST") << QByteArray("Bearer tok") << true << 60;
    QTest::newRow("post without token")
        << "post-none" << QByteArray("POST") << QByteArray("-") << true << 20;
    QTest::newRow("post with empty token")
        << "post-empty" << QByteArray("POST") << QByteArray("Bearer ") << true << 20;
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
    QCOMPARE(request.timeoutSeconds, timeoutSeconds);

    m_service->addFault({.path = "/app/echo", .kind = LocalFault::Kind::Body, .body = "{}"});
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
    m_service->addFault(
        {.path = "/app/echo", .kind = LocalFault::Kind::Body, .body = "{}", .times = 2});
    auto outcome = awaitOutcome(api.get("app/echo", "tok", {}, 20));
    QVERIFY(outcome.value);
    outcome = awaitOutcome(
        api.get("app/echo", "tok", {{"pageToken", "a+b&c=d 中"}, {"since", "12"}}, 20));
    QVERIFY(outcome.value);

    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests.at(0).query.isEmpty());
    const QUrlQuery query(requests.at(1).query);
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(query.queryItemValue("pageToken", QUrl::FullyDecoded), QStringLiteral("a+b&c=d 中"));
    QCOMPARE(query.queryItemValue("since", QUrl::FullyDecoded), QStringLiteral("12"));
}

void TestKelvraAPI::pathSegments_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("sentPath");

    QTest::newRow("plain") << "rec123"
                           << "/app/tasks/rec123/restore";
    QTest::newRow("slash") << "a/b"
                           << "/app/tasks/a%2Fb/restore";
    QTest::newRow("query and fragment marks") << "x?y#z"
                                              << "/app/tasks/x%3Fy%23z/restore";
    QTest::newRow("percent") << "50%"
                             << "/app/tasks/50%25/restore";
    QTest::newRow("dots inside") << "..a"
                                 << "/app/tasks/..a/restore";
}

void TestKelvraAPI::pathSegments()
{
    QFETCH(QString, id);
    QFETCH(QString, sentPath);

    m_service->addFault({.kind = LocalFault::Kind::Body, .body = "{}"});
    KelvraAPI api(m_service->baseURL());
    const QString path = "app/tasks/" + KelvraAPI::pathSegment(id) + "/restore";
    const auto outcome = awaitOutcome(api.postJSON(path, {}, QStringLiteral("tok"), 20));
    QVERIFY(outcome.value);
    QCOMPARE(m_service->requests().value(0).path, sentPath);
}

void TestKelvraAPI::refusesUnsafePathIds()
{
    for (const QString &id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        try {
            KelvraAPI::pathSegment(id);
            QFAIL("an unsafe id was accepted");
        } catch (const KelvraAPIError &error) {
            QCOMPARE(error.kind(), Kind::Unavailable);
            QVERIFY(!error.errorDescription().isEmpty());
        }
    }
}

void TestKelvraAPI::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QJsonObject>("object");

    const QString fallback = QStringLiteral("请求失败，请稍后重试");
    QTest::newRow("200 object") << 200 << QByteArray(R"({"a":1})") << true << 0 << QString()
                                << QJsonObject {{"a", 1}};
    QTest::newRow("201 object") << 201 << QByteArray(R"({"b":"x"})") << true << 0 << QString()
                                << QJsonObject {{"b", "x"}};
    QTest::newRow("200 empty body")
        << 200 << QByteArray() << true << 0 << QString() << QJsonObject();
    QTest::newRow("200 array") << 200 << QByteArray("[]") << true << 0 << QString()
                               << QJsonObject();
    QTest::newRow("200 invalid") << 200 << QByteArray("{not json") << true << 0 << QString()
                                 << QJsonObject();
    QTest::newRow("204") << 204 << QByteArray() << false << int(Kind::Unavailable) << fallback
                         << QJsonObject();
    QTest::newRow("202 with message") << 202 << QByteArray(R"({"message":"排队中"})") << false
                                      << int(Kind::Unavailable) << "排队中" << QJsonObject();
    QTest::newRow("403 empty") << 403 << QByteArray() << false << int(Kind::Forbidden) << fallback
                               << QJsonObject();
    QTest::newRow("403 message") << 403 << QByteArray(R"({"message":"没有权限"})") << false
                                 << int(Kind::Forbidden) << "没有权限" << QJsonObject();
    QTest::newRow("401") << 401 << QByteArray(R"({"message":"x"})") << false
                         << int(Kind::Unauthorized) << "请先登录" << QJsonObject();
    QTest::newRow("404") << 404 << QByteArray() << false << int(Kind::Unavailable) << fallback
                         << QJsonObject();
    QTest::newRow("409 message") << 409 << QByteArray(R"({"message":"项目已更新，请刷新后重试"})")
                                 << false << int(Kind::Unavailable) << "项目已更新，请刷新后重试"
                                 << QJsonObject();
    QTest::newRow("502 html") << 502 << QByteArray("<html><body>Bad gateway</body></html>") << false
                              << int(Kind::Unavailable) << fallback << QJsonObject();
    QTest::newRow("500 numeric message") << 500 << QByteArray(R"({"message":5})") << false
                                         << int(Kind::Unavailable) << fallback << QJsonObject();
    QTest::newRow("500 padded message kept")
        << 500 << QByteArray(R"({"message":" 稍后 "})") << false << int(Kind::Unavailable)
        << " 稍后 " << QJsonObject();
}

void TestKelvraAPI::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, succeeds);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QJsonObject, object);

    if (status == 200)
        m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Body, .body = body});
    else
        m_service->addFault(
            {.path = "/app/me", .kind = LocalFault::Kind::Status, .status = status, .body = body});
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(api.get("app/me", "tok", {}, 20));
    QVERIFY(outcome.finished);
    if (succeeds) {
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, object);
    } else {
        QVERIFY(outcome.error);
        QCOMPARE(int(outcome.error->kind()), kind);
        QCOMPARE(outcome.error->errorDescription(), text);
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
    QTest::newRow("401 login") << 401 << "x"
                               << "/app/auth/login" << int(Kind::Unavailable) << "x";
    QTest::newRow("401 login sub-path") << 401 << "x"
                                        << "/app/auth/login/code" << int(Kind::Unavailable) << "x";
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
    QTest::newRow("404 login") << 404 << "whatever"
                               << "/app/auth/login" << int(Kind::UnknownAccount) << "账号不存在";
    QTest::newRow("404 other") << 404 << "没有"
                               << "/app/me" << int(Kind::Unavailable) << "没有";
    QTest::newRow("404 no url") << 404 << "没有"
                                << "-" << int(Kind::Unavailable) << "没有";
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

    const auto error = KelvraAPIError::fromStatus(
        status, message, path == "-" ? std::nullopt : std::optional<QString>(path));
    QCOMPARE(int(error.kind()), kind);
    QCOMPARE(error.errorDescription(), text);
}

void TestKelvraAPI::transportMapping_data()
{
    QTest::addColumn<int>("networkError");
    QTest::addColumn<bool>("hitLimit");
    QTest::addColumn<QString>("readText");
    QTest::addColumn<QString>("writeText");

    const QString offline = QStringLiteral("网络未连接，请检查网络后重试");
    const QString unreachable = QStringLiteral("暂时无法连接服务器，请检查网络后重试");
    const QString tls = QStringLiteral("安全连接失败，请检查设备时间和网络");
    const QString readTimeout = QStringLiteral("读取超时，请稍后重试");
    const QString writeTimeout = QStringLiteral("请求超时，操作结果尚未确认，请刷新核对");
    const QString readLost = QStringLiteral("连接中断，请检查网络后重试");
    const QString writeLost = QStringLiteral("连接中断，操作结果尚未确认，请刷新核对");
    const QString other = QStringLiteral("暂时无法连接服务器，请稍后重试");

    QTest::newRow("idle time-out")
        << int(QNetworkReply::OperationCanceledError) << false << readTimeout << writeTimeout;
    QTest::newRow("exchange limit")
        << int(QNetworkReply::RemoteHostClosedError) << true << readTimeout << writeTimeout;
    QTest::newRow("timeout error")
        << int(QNetworkReply::TimeoutError) << false << readTimeout << writeTimeout;
    QTest::newRow("host not found")
        << int(QNetworkReply::HostNotFoundError) << false << unreachable << unreachable;
    QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << false << unreachable
                             << unreachable;
    QTest::newRow("tls") << int(QNetworkReply::SslHandshakeFailedError) << false << tls << tls;
    QTest::newRow("network down") << int(QNetworkReply::NetworkSessionFailedError) << false
                                  << offline << offline;
    QTest::newRow("closed") << int(QNetworkReply::RemoteHostClosedError) << false << readLost
                            << writeLost;
    QTest::newRow("unknown network")
        << int(QNetworkReply::UnknownNetworkError) << false << readLost << writeLost;
    QTest::newRow("protocol failure")
        << int(QNetworkReply::ProtocolFailure) << false << readLost << writeLost;
    QTest::newRow("unknown protocol")
        << int(QNetworkReply::ProtocolUnknownError) << false << other << other;
}

void TestKelvraAPI::transportMapping()
{
    QFETCH(int, networkError);
    QFETCH(bool, hitLimit);
    QFETCH(QString, readText);
    QFETCH(QString, writeText);

    const TransportFailure failure
        = transportFailureOf(QNetworkReply::NetworkError(networkError), false, hitLimit);
    QCOMPARE(KelvraAPIError::fromTransport(failure, false).errorDescription(), readText);
    QCOMPARE(KelvraAPIError::fromTransport(failure, true).errorDescription(), writeText);

    QCOMPARE(transportFailureOf(QNetworkReply::NetworkError(networkError), true, hitLimit),
             TransportFailure::Cancelled);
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
}

void TestKelvraAPI::transportOverHttp()
{
    QFETCH(QByteArray, method);
    QFETCH(int, faultKind);
    QFETCH(QString, text);

    // 45 seconds become 450 ms and 15 seconds 150 ms.
    KelvraAPI::setTimeoutScale(0.01);
    m_service->addFault(
        {.path = "/app/slow", .kind = LocalFault::Kind(faultKind), .delayMs = 3000});
    KelvraAPI api(m_service->baseURL());
    QCoro::Task<QJsonObject> task;
    if (method == "GET")
        task = api.get("app/slow", "tok", {}, 45);
    else if (method == "POST")
        task = api.postJSON("app/slow", {}, QStringLiteral("tok"), 45);
    else if (method == "PATCH")
        task = api.patchJSON("app/slow", {}, "tok");
    else
        task = api.deleteJSON("app/slow", "tok");
    QElapsedTimer elapsed;
    elapsed.start();
    const auto outcome = awaitOutcome(std::move(task));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), Kind::Unavailable);
    QCOMPARE(outcome.error->errorDescription(), text);
}

void TestKelvraAPI::unreachableServer()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    KelvraAPI api(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    const auto outcome = awaitOutcome(api.patchJSON("app/tasks/x", {}, "tok"));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->errorDescription(),
             QStringLiteral("暂时无法连接服务器，请检查网络后重试"));
}

void TestKelvraAPI::cancellation()
{
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 2000});
    KelvraAPI api(m_service->baseURL());
    CancelSource source;
    QTimer::singleShot(50, [&source] { source.cancel(); });
    const auto outcome = awaitOutcome(api.get("app/me", "tok", {}, 20, source.token()));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.cancelled);
    QVERIFY(!outcome.error);

    // A token cancelled beforehand sends nothing.
    m_service->clearRequests();
    const auto early
        = awaitOutcome(api.postJSON("app/tasks", {}, QStringLiteral("tok"), 20, source.token()));
    QVERIFY(early.cancelled);
    QTest::qWait(50);
    QVERIFY(m_service->requests().isEmpty());
}

void TestKelvraAPI::wholeExchangeLimit()
{
    // The request's own interval is longer than the exchange limit: the limit still ends it.
    KelvraAPI::setTimeoutScale(0.01); // the limit becomes 600 ms
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 5000});
    KelvraRequest request = KelvraAPI::getRequest("app/me", "tok", {}, 400); // 4 s idle
    KelvraAPI api(m_service->baseURL());
    QElapsedTimer elapsed;
    elapsed.start();
    const auto outcome = awaitOutcome(api.send(request));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->errorDescription(), QStringLiteral("读取超时，请稍后重试"));
    QVERIFY(elapsed.elapsed() < 3000);
}

void TestKelvraAPI::capabilityProbe_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("passes");

    QTest::newRow("listed") << QByteArray(R"({"capabilities":["x","trash-v1"]})") << true;
    QTest::newRow("plain string") << QByteArray(R"({"capabilities":"trash-v1"})") << false;
    QTest::newRow("upper case") << QByteArray(R"({"capabilities":["TRASH-V1"]})") << false;
    QTest::newRow("mixed array") << QByteArray(R"({"capabilities":["trash-v1",2]})") << false;
    QTest::newRow("missing") << QByteArray(R"({})") << false;
    QTest::newRow("null") << QByteArray(R"({"capabilities":null})") << false;
}

void TestKelvraAPI::capabilityProbe()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, passes);

    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Body, .body = body});
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(api.requireCapability("tok"));
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.succeeded, passes);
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
    QCOMPARE(expired.error->kind(), Kind::Unauthorized);
}

void TestKelvraAPI::baseURL_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("expected"); // empty = refused

    const QString fallback = ServiceBaseURL::buildDefault();
    QTest::newRow("build default") << QStringList {"kelvra"} << "" << fallback;
    QTest::newRow("environment") << QStringList {"kelvra"} << "https://api.example.com"
                                 << "https://api.example.com";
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
    QTest::newRow("plain http refused")
        << QStringList {"kelvra", "--service-url", "http://api.example.com"} << ""
        << "";
    QTest::newRow("other scheme refused") << QStringList {"kelvra"} << "ftp://api.example.com"
                                          << "";
    QTest::newRow("credentials refused")
        << QStringList {"kelvra"} << "https://user:pw@api.example.com"
        << "";
    QTest::newRow("loopback lookalike refused")
        << QStringList {"kelvra"} << "http://127.0.0.1.example.com"
        << "";
}

void TestKelvraAPI::baseURL()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, expected);

    const auto url = ServiceBaseURL::resolve(arguments, environment);
    if (expected.isEmpty())
        QVERIFY(!url);
    else
        QCOMPARE(url.value_or(QUrl()).toString(), expected);
}

QTEST_GUILESS_MAIN(TestKelvraAPI)
#include "tst_KelvraAPI.moc"
