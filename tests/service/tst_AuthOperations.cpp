/*
 * Drives the KelvraAuthAPI operations over HTTP against a LocalService that is started anew for
 * each test row, and checks both what was sent and how the answer was read. An operation is a
 * coroutine; awaitOutcome runs it to its end and gives back a value or an error, which the tests
 * then compare. Some tests let the service answer from its own sample accounts, others plant an
 * answer or a fault first with answerWith or addFault, which must happen before the operation
 * starts. The service holds the state the steps of one test share: accounts, sessions and the list
 * of recorded requests. Error texts are compared literally, so a reworded message fails here.
 */
#include "AnswerWith.h"
#include "AuthenticationAnswer.h"
#include "AwaitServiceOutcome.h"
#include "JoinOffer.h"
#include "JsonLiteral.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraAuthAPI.h"
#include "LocalService.h"
#include "PhoneLookupResult.h"
#include "SampleOrganisation.h"
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using Kind = KelvraAPIError::Kind;

namespace {

// This token belongs to a sample session the service knows from the start, so tests can use it
// without signing in. The expected headers in requestSent_data spell it out again, so a change
// here needs a change there too.
const QString linToken = QStringLiteral("local-token-lin");
// The code the local service accepts for phones. Request tables and the registration body repeat
// it as a literal, so the two must be kept equal.
const QString smsCode = QStringLiteral("246810");
const QString emailCode = QStringLiteral("135790");
const QString inlineAvatar = QStringLiteral("data:image/png;base64,AAAA");

// Runs one operation by name with fixed arguments; the result is dropped.
QCoro::Task<void> runOperation(KelvraAPI api, QString name)
{
    // Both parameters are taken by value, so the coroutine frame holds its own copies while it is
    // suspended. A name that matches no branch ends the program through qFatal, so a mistyped
    // table row cannot pass by doing nothing. The names with a suffix, such as "submitPhoneCode
    // bind", call the same function with arguments that lead to another path.
    if (name == "login")
        co_await KelvraAuthAPI::login(api, "13800000001", "local-pass-lin");
    else if (name == "lookupAccount")
        co_await KelvraAuthAPI::lookupAccount(api, "someone@example.com");
    else if (name == "sendPhoneCode")
        co_await KelvraAuthAPI::sendPhoneCode(api, "13900000000", "captcha-1");
    else if (name == "lookupPhone")
        co_await KelvraAuthAPI::lookupPhone(api, "13800000002");
    else if (name == "submitPhoneCode")
        co_await KelvraAuthAPI::submitPhoneCode(api, "13800000008", smsCode, std::nullopt);
    else if (name == "submitPhoneCode bind")
        co_await KelvraAuthAPI::submitPhoneCode(api, "13900000001", smsCode,
                                                QStringLiteral("local-token-sun"));
    else if (name == "lookupEmail")
        co_await KelvraAuthAPI::lookupEmail(api, "zhou@xinghe-studio.example");
    else if (name == "submitPhonePassword")
        co_await KelvraAuthAPI::submitPhonePassword(api, "13800000002", "local-pass-zhou", "");
    else if (name == "submitPhonePassword set")
        co_await KelvraAuthAPI::submitPhonePassword(api, "13800000008", "new-pass-sun", smsCode);
    else if (name == "sendEmailCode")
        co_await KelvraAuthAPI::sendEmailCode(api, "new@example.com");
    else if (name == "checkPhoneChangeCode")
        co_await KelvraAuthAPI::checkPhoneChangeCode(api, linToken, smsCode);
    else if (name == "createOrganization")
        co_await KelvraAuthAPI::createOrganization(api, linToken, "新工作室", "",
                                                   "https://cdn.example/a.png");
    else if (name == "createOrganization person")
        co_await KelvraAuthAPI::createOrganization(api, linToken, "", "  ", inlineAvatar);
    else if (name == "fetchJoinOffers")
        co_await KelvraAuthAPI::fetchJoinOffers(api, "invitee@xinghe-studio.example", emailCode);
    else if (name == "joinOrganization")
        co_await KelvraAuthAPI::joinOrganization(api, linToken, "org-xinghe", "小王", "");
    else if (name == "joinOrganizationWithCode")
        co_await KelvraAuthAPI::joinOrganizationWithCode(api, linToken, "XH8K2Q", "", inlineAvatar);
    else
        qFatal("unknown operation %s", qPrintable(name));
}

// A body that is not a JSON object reads as an empty object instead of failing, so a comparison
// with a filled object also proves that the body could be parsed.
QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a twin ending in _data once for each
// row that the twin adds. The rows are independent of one another because none of them inherits
// sessions, accounts or recorded requests from the row before.
class TestAuthOperations : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row, not once for the whole class, which is what lets tests count requests
    // from zero.
    void init();
    void cleanup();

    void requestSent_data();
    void requestSent();
    void timeouts_data();
    void timeouts();

    void signInEndToEnd_data();
    void signInEndToEnd();
    void registrationByPhoneAndJoining();
    void registrationByEmail();
    void passwordSetThenSignIn();
    void organisationCreationByNewAccount();
    void phoneBinding();
    void logoutEndsSession();

    void strictAnswer_data();
    void strictAnswer();
    void organisationAnswer_data();
    void organisationAnswer();
    void joinAnswer_data();
    void joinAnswer();

    void signInStatuses_data();
    void signInStatuses();

    void accountProbe_data();
    void accountProbe();
    void probeSuccessSignsOut_data();
    void probeSuccessSignsOut();

    void phoneLookup_data();
    void phoneLookup();
    void emailLookup_data();
    void emailLookup();

    void joinOffers_data();
    void joinOffers();
    void joinOffersFromService();

private:
    // Owned here and filled by init(). The tests dereference it without a check, relying on Qt
    // Test to skip a test whose init() has failed.
    std::unique_ptr<LocalService> m_service;
};

void TestAuthOperations::init()
{
    // The QVERIFY matters: with a failed start the test body is not run, so it never reaches an
    // absent service.
    QVERIFY(startLocalService(m_service));
}

void TestAuthOperations::cleanup()
{
    stopLocalService(m_service);
}

// Pairs an operation name known to runOperation with the request it must produce. Bodies are
// compared as parsed objects, so key order and spacing are free, but an extra or missing key fails
// the row.
void TestAuthOperations::requestSent_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("authorization"); // "-": no header
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("login") << "login"
                           << "/app/auth/login" << QByteArray("-")
                           << QByteArray(
                                  R"({"account":"13800000001","password":"local-pass-lin"})");
    // Looking up an account is a sign-in attempt with a fixed password. The password is taken from
    // accountProbePassword(), so this row follows it if it changes.
    QTest::newRow("lookupAccount") << "lookupAccount"
                                   << "/app/auth/login" << QByteArray("-")
                                   << (R"({"account":"someone@example.com","password":")"
                                       + KelvraAuthAPI::accountProbePassword().toUtf8() + R"("})");
    QTest::newRow("sendPhoneCode")
        << "sendPhoneCode"
        << "/app/auth/phone/code" << QByteArray("-")
        << QByteArray(R"({"phone":"13900000000","captchaToken":"captcha-1"})");
    QTest::newRow("lookupPhone") << "lookupPhone"
                                 << "/app/auth/phone" << QByteArray("-")
                                 << QByteArray(R"({"phone":"13800000002"})");
    // The session argument picks the path: with std::nullopt the code signs in and no header is
    // sent, with a token the same phone and code go to the bind path under that session.
    QTest::newRow("submitPhoneCode without session")
        << "submitPhoneCode"
        << "/app/auth/phone/login" << QByteArray("-")
        << QByteArray(R"({"phone":"13800000008","code":"246810"})");
    QTest::newRow("submitPhoneCode binding")
        << "submitPhoneCode bind"
        << "/app/auth/phone/bind" << QByteArray("Bearer local-token-sun")
        << QByteArray(R"({"phone":"13900000001","code":"246810"})");
    QTest::newRow("lookupEmail") << "lookupEmail"
                                 << "/app/auth/email" << QByteArray("-")
                                 << QByteArray(R"({"email":"zhou@xinghe-studio.example"})");
    // Here the code picks the path. An empty code means a plain password sign-in, yet the empty
    // "code" key is still sent; the next row has a code and goes to the path that sets the
    // password.
    QTest::newRow("submitPhonePassword, empty code")
        << "submitPhonePassword"
        << "/app/auth/phone/password" << QByteArray("-")
        << QByteArray(R"({"phone":"13800000002","password":"local-pass-zhou","code":""})");
    QTest::newRow("submitPhonePassword, code")
        << "submitPhonePassword set"
        << "/app/auth/phone/password/set" << QByteArray("-")
        << QByteArray(R"({"phone":"13800000008","password":"new-pass-sun","code":"246810"})");
    QTest::newRow("sendEmailCode") << "sendEmailCode"
                                   << "/app/auth/email-code" << QByteArray("-")
                                   << QByteArray(R"({"email":"new@example.com"})");
    QTest::newRow("checkPhoneChangeCode")
        << "checkPhoneChangeCode"
        << "/app/auth/phone/change/check" << QByteArray("Bearer local-token-lin")
        << QByteArray(R"({"code":"246810"})");
    // Optional fields are left out rather than sent empty: the person name "" disappears, and so
    // does the avatar, because it is a remote address and not inline image data.
    QTest::newRow("createOrganization, empty name, remote avatar")
        << "createOrganization"
        << "/app/auth/org" << QByteArray("Bearer local-token-lin")
        << QByteArray(R"({"orgName":"新工作室"})");
    // The counterpart of the row above. A name of two spaces is not empty and is sent untrimmed,
    // the inline data: avatar is sent, and an empty orgName is still sent because that key is not
    // optional.
    QTest::newRow("createOrganization, blank name, inline avatar")
        << "createOrganization person"
        << "/app/auth/org" << QByteArray("Bearer local-token-lin")
        << QByteArray(
               R"({"orgName":"","personName":"  ","avatarUrl":"data:image/png;base64,AAAA"})");
    QTest::newRow("fetchJoinOffers")
        << "fetchJoinOffers"
        << "/app/auth/join-offers" << QByteArray("-")
        << QByteArray(R"({"email":"invitee@xinghe-studio.example","code":"135790"})");
    // Both ways of joining share one path and differ in the key that names the organisation, orgId
    // here and code in the next row. The empty avatar is left out here, the empty person name
    // there.
    QTest::newRow("joinOrganization")
        << "joinOrganization"
        << "/app/auth/join" << QByteArray("Bearer local-token-lin")
        << QByteArray(R"({"orgId":"org-xinghe","personName":"小王"})");
    QTest::newRow("joinOrganizationWithCode")
        << "joinOrganizationWithCode"
        << "/app/auth/join" << QByteArray("Bearer local-token-lin")
        << QByteArray(R"({"code":"XH8K2Q","avatarUrl":"data:image/png;base64,AAAA"})");
}

// Runs the named operation once and inspects the single request the service recorded. The outcome
// is checked first, so a failing call reports its own error text instead of a confusing mismatch
// further down.
void TestAuthOperations::requestSent()
{
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(QByteArray, authorization);
    QFETCH(QByteArray, body);

    // The answer does not matter here; a fixed one keeps each row to one exchange. The account
    // probe ends a session it is answered with, so it gets none.
    answerWith(*m_service, QString(), 200,
               operation == QLatin1String("lookupAccount")
                   ? R"({"registered":true,"token":"","viewer":{"openId":"o","name":"n"}})"
                   : R"({"registered":true,"token":"t-fixed","viewer":{"openId":"o","name":"n"}})");
    // The planted answer holds enough for each operation: registered for the lookups, token and
    // viewer for the sign-in steps. fetchJoinOffers finds no orgs in it and takes that as an empty
    // list.
    const auto outcome = awaitOutcome(runOperation(KelvraAPI(m_service->baseURL()), operation));
    QVERIFY(outcome.finished);
    QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));

    const auto requests = m_service->requests();
    // Exactly one request: a repeated call or an unexpected follow-up, such as a logout, would
    // show up here.
    QCOMPARE(requests.size(), 1);
    const RecordedRequest &sent = requests.first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.path, path);
    QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
    // "-" stands for an absent header, which differs from an empty one, so the test asks whether
    // the key exists at all.
    if (authorization == "-")
        QVERIFY(!sent.headers.contains("authorization"));
    else
        QCOMPARE(sent.headers.value("authorization"), authorization);
    // Both sides are parsed before they are compared, which is why the table can be written in any
    // key order.
    QCOMPARE(bodyOf(sent), jsonObjectLiteral(body));
}

// With every time-out shortened 50 times, an answer 450 ms late outlasts the 15-second
// operations (300 ms) but not the 30-second ones (600 ms).
void TestAuthOperations::timeouts_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("timeoutSeconds");

    // The seconds are the unscaled limit. They only select the expected result in timeouts(), so a
    // row must hold either 15 or 30.
    QTest::newRow("login") << "login" << 15;
    QTest::newRow("lookupPhone") << "lookupPhone" << 15;
    QTest::newRow("submitPhoneCode") << "submitPhoneCode" << 15;
    QTest::newRow("submitPhonePassword") << "submitPhonePassword" << 15;
    QTest::newRow("checkPhoneChangeCode") << "checkPhoneChangeCode" << 15;
    QTest::newRow("fetchJoinOffers") << "fetchJoinOffers" << 15;
    QTest::newRow("joinOrganization") << "joinOrganization" << 15;
    QTest::newRow("sendPhoneCode") << "sendPhoneCode" << 30;
    QTest::newRow("sendEmailCode") << "sendEmailCode" << 30;
}

void TestAuthOperations::timeouts()
{
    QFETCH(QString, operation);
    QFETCH(int, timeoutSeconds);

    // Set before the operation starts, so that the limit of its request is already the shortened
    // one.
    KelvraAPI::setTimeoutScale(0.02);
    // The fault only postpones the answer and leaves its content to the service. The 30-second
    // rows therefore need arguments in runOperation that the service really accepts.
    m_service->addFault({.kind = LocalFault::Kind::Delay, .delayMs = 450});
    const auto outcome = awaitOutcome(runOperation(KelvraAPI(m_service->baseURL()), operation));
    QVERIFY(outcome.finished);
    // An expired limit does not tell whether the service carried out the request, and the text
    // shown to the user says so instead of reporting a plain failure.
    if (timeoutSeconds == 15) {
        QCOMPARE(outcome.errorText(), QStringLiteral("请求超时，操作结果尚未确认，请刷新核对"));
    } else {
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
    }
}

// Each row names a route, the credentials for it and the member who must come out, so a sign-in
// that succeeds as somebody else fails too.
void TestAuthOperations::signInEndToEnd_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("openId");

    QTest::newRow("password, phone") << "password"
                                     << "13800000001"
                                     << "local-pass-lin" << SampleOrganisation::superAdminId;
    // The address is written with capitals on purpose: matching of e-mail accounts must ignore
    // case.
    QTest::newRow("password, e-mail in other case")
        << "password"
        << "Zhou@Xinghe-Studio.example"
        << "local-pass-zhou" << SampleOrganisation::managerId;
    QTest::newRow("phone and password") << "phonePassword"
                                        << "13800000006"
                                        << "local-pass-zhao" << SampleOrganisation::financeId;
    // This member has no password in the sample data, so the code is the way in;
    // passwordSetThenSignIn() shows the password route refusing the same phone.
    QTest::newRow("SMS code, member without password")
        << "code"
        << "13800000008" << smsCode << SampleOrganisation::internId;
}

// Signs in by the route of the row, then uses the new token on another path to prove that the
// service really opened a session for that member.
void TestAuthOperations::signInEndToEnd()
{
    QFETCH(QString, route);
    QFETCH(QString, account);
    QFETCH(QString, secret);
    QFETCH(QString, openId);

    KelvraAPI api(m_service->baseURL());
    // Declared before the branches because the three operations yield the same type; the checks
    // below then need not know which route was taken.
    AwaitOutcome<AuthenticationAnswer> outcome;
    if (route == "password")
        outcome = awaitOutcome(KelvraAuthAPI::login(api, account, secret));
    else if (route == "phonePassword")
        outcome = awaitOutcome(KelvraAuthAPI::submitPhonePassword(api, account, secret, ""));
    else
        outcome = awaitOutcome(KelvraAuthAPI::submitPhoneCode(api, account, secret, std::nullopt));
    // Comes before any use of the value, since a failed call leaves it empty. The failure message
    // carries the error text.
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value->viewer.openId, openId);
    QVERIFY(!outcome.value->viewer.needsOrg);

    // A fresh session, not one of the sample tokens, that the other routes accept.
    const QString token = outcome.value->token;
    QVERIFY(token.size() >= 32);
    QVERIFY(!SampleOrganisation::tokens().contains(token));
    const auto me = awaitOutcome(api.get("app/me", token, {}, 20));
    QVERIFY2(me.value, qPrintable(me.errorText()));
    // Signing in and reading the profile must name the same member, which ties the token to the
    // account and not merely to some valid session.
    QCOMPARE(me.value->value("viewer").toObject().value("openId").toString(), openId);

    // A second sign-in gets another token.
    const auto again = awaitOutcome(KelvraAuthAPI::login(api, "13800000001", "local-pass-lin"));
    // In the first row this is the same member signing in twice, so it shows that an existing
    // token is not handed out again. In the other rows the second token belongs to another member.
    QVERIFY(again.value);
    QVERIFY(again.value->token != token);
}

// Follows a phone number nobody has used through lookup, code, sign-in and joining. The order
// matters: the sign-in with a code is what creates the account, and the join needs the token from
// it.
void TestAuthOperations::registrationByPhoneAndJoining()
{
    KelvraAPI api(m_service->baseURL());
    auto lookup = awaitOutcome(KelvraAuthAPI::lookupPhone(api, "13912345678"));
    QVERIFY(lookup.value);
    // The fields are registered and passwordReady, in that order. The extra parentheses are needed
    // because the preprocessor would otherwise split the macro argument at the comma inside the
    // braces.
    QCOMPARE(*lookup.value, (PhoneLookupResult {false, false}));

    const auto sent = awaitOutcome(KelvraAuthAPI::sendPhoneCode(api, "13912345678", "captcha-ok"));
    QVERIFY2(sent.succeeded, qPrintable(sent.errorText()));
    const auto signedIn
        = awaitOutcome(KelvraAuthAPI::submitPhoneCode(api, "13912345678", smsCode, std::nullopt));
    QVERIFY2(signedIn.value, qPrintable(signedIn.errorText()));
    const KelvraViewer viewer = signedIn.value->viewer;
    // A newly created account belongs to no organisation yet, and it needs no phone because the
    // number it signed in with is already stored.
    QVERIFY(viewer.needsOrg);
    QCOMPARE(viewer.phone, QStringLiteral("13912345678"));
    QVERIFY(!viewer.needsPhone);

    lookup = awaitOutcome(KelvraAuthAPI::lookupPhone(api, "13912345678"));
    // The account exists now, but signing in with a code sets no password, so the second flag
    // stays false.
    QCOMPARE(*lookup.value, (PhoneLookupResult {true, false}));

    const QString token = signedIn.value->token;
    const auto wrongCode
        = awaitOutcome(KelvraAuthAPI::joinOrganizationWithCode(api, token, "NOPE", "", ""));
    // A refused code must leave the session usable, because the next call joins with the same
    // token.
    QCOMPARE(wrongCode.errorText(), QStringLiteral("组织码无效"));
    // The code is given in lower case here and in upper case in runOperation, so the service has
    // to match it without regard to case.
    const auto joined
        = awaitOutcome(KelvraAuthAPI::joinOrganizationWithCode(api, token, "xh8k2q", "小周", ""));
    QVERIFY2(joined.value, qPrintable(joined.errorText()));
    // Two levels of optional: the outer value tells that the call ended without an error, the
    // inner one that the answer held a readable viewer. joinAnswer() covers the case where only
    // the outer one is filled.
    QVERIFY(joined.value->has_value());
    QCOMPARE((*joined.value)->token, token);
    // Joining ends the need for an organisation at once, but the member still waits to be let in.
    // The two flags describe different stages and must not be merged.
    QVERIFY((*joined.value)->viewer.awaitingAllow);
    QVERIFY(!(*joined.value)->viewer.needsOrg);
    QCOMPARE((*joined.value)->viewer.name, QStringLiteral("小周"));

    // Reads the viewer again from the service, so the waiting state is shown to be stored there
    // and not only present in the answer to the join.
    const auto me = awaitOutcome(api.get("app/me", token, {}, 20));
    QVERIFY2(me.value, qPrintable(me.errorText()));
    QVERIFY(me.value->value("viewer").toObject().value("awaitingAllow").toBool());
}

// The registration request is built by the session store; here it is sent as the store does.
void TestAuthOperations::registrationByEmail()
{
    KelvraAPI api(m_service->baseURL());
    const QString email = QStringLiteral("new.member@example.com");
    auto registered = awaitOutcome(KelvraAuthAPI::lookupEmail(api, email));
    QVERIFY(registered.value);
    // The star matters: the value is an optional that holds a bool. Without it the test would ask
    // whether an answer came, not what it said.
    QVERIFY(!*registered.value);
    QVERIFY(awaitOutcome(KelvraAuthAPI::sendEmailCode(api, email)).succeeded);

    // Two codes travel in one body: code proves the e-mail address, phoneCode the phone number.
    // The username is sent empty.
    QJsonObject body {{"email", email},       {"code", emailCode}, {"password", "secret-1"},
                      {"name", "新成员"},     {"username", ""},    {"phone", "13600000000"},
                      {"phoneCode", "246810"}};
    auto answer = awaitOutcome(
        api.send(KelvraAPI::postRequest("app/auth/register", body, std::nullopt, 15)));
    QVERIFY2(answer.value, qPrintable(answer.errorText()));
    // The request was sent by hand, so its answer is a raw JSON object and has to go through the
    // same strict reading that the sign-in operations are tested for in strictAnswer().
    const AuthenticationAnswer signedIn = AuthenticationAnswer::strict(*answer.value);
    QVERIFY(signedIn.viewer.needsOrg);
    QCOMPARE(signedIn.viewer.name, QStringLiteral("新成员"));
    QCOMPARE(signedIn.viewer.email, email);

    // Sends the identical body again. Everything in it was valid a moment ago, so the refusal can
    // only come from the address now being taken.
    answer = awaitOutcome(
        api.send(KelvraAPI::postRequest("app/auth/register", body, std::nullopt, 15)));
    QCOMPARE(answer.errorText(), QStringLiteral("该邮箱已经注册"));

    // Lookup has to find the account although the address was registered in lower case and is now
    // asked for in capitals.
    registered = awaitOutcome(KelvraAuthAPI::lookupEmail(api, email.toUpper()));
    QVERIFY(*registered.value);
    // The same account must also be found by the route that infers it from a sign-in attempt.
    QVERIFY(*awaitOutcome(KelvraAuthAPI::lookupAccount(api, email)).value);
    const auto login = awaitOutcome(KelvraAuthAPI::login(api, email, "secret-1"));
    QVERIFY2(login.value, qPrintable(login.errorText()));
    QCOMPARE(login.value->viewer.openId, signedIn.viewer.openId);
    // The phone given at registration works as a second sign-in name for the same password.
    const auto byPhone
        = awaitOutcome(KelvraAuthAPI::submitPhonePassword(api, "13600000000", "secret-1", ""));
    QVERIFY2(byPhone.value, qPrintable(byPhone.errorText()));
}

// Takes the member without a password from refusal to a working password. The steps build on each
// other: the last two checks hold only once the correct code has set the password.
void TestAuthOperations::passwordSetThenSignIn()
{
    KelvraAPI api(m_service->baseURL());
    // With an empty code this is a plain sign-in, and it is refused with the same text as a wrong
    // password.
    auto refused
        = awaitOutcome(KelvraAuthAPI::submitPhonePassword(api, "13800000008", "whatever", ""));
    QCOMPARE(refused.errorText(), QStringLiteral("手机号或密码错误"));

    // A non-empty code turns the same call into setting the password. The wrong code must be
    // reported as such and must not block the attempt with the right one that follows.
    auto set = awaitOutcome(
        KelvraAuthAPI::submitPhonePassword(api, "13800000008", "new-pass-sun", "000000"));
    QCOMPARE(set.errorText(), QStringLiteral("验证码错误"));
    set = awaitOutcome(
        KelvraAuthAPI::submitPhonePassword(api, "13800000008", "new-pass-sun", smsCode));
    QVERIFY2(set.value, qPrintable(set.errorText()));
    QCOMPARE(set.value->viewer.openId, SampleOrganisation::internId);

    // passwordReady has turned true, while the phone was registered all along.
    const auto lookup = awaitOutcome(KelvraAuthAPI::lookupPhone(api, "13800000008"));
    QCOMPARE(*lookup.value, (PhoneLookupResult {true, true}));
    // The password was set through the phone but belongs to the account, so it also opens the
    // e-mail sign-in.
    const auto signedIn
        = awaitOutcome(KelvraAuthAPI::login(api, "sun@xinghe-studio.example", "new-pass-sun"));
    QVERIFY2(signedIn.value, qPrintable(signedIn.errorText()));
    QCOMPARE(signedIn.value->viewer.openId, SampleOrganisation::internId);
}

// Lets a new account found an organisation, then checks that an account already in one cannot
// found another, whether it created that organisation or is a sample member.
void TestAuthOperations::organisationCreationByNewAccount()
{
    KelvraAPI api(m_service->baseURL());
    // No code is requested first: the local service accepts its fixed code for any phone used here
    // without a preceding sendPhoneCode.
    const auto signedIn
        = awaitOutcome(KelvraAuthAPI::submitPhoneCode(api, "13700000000", smsCode, std::nullopt));
    QVERIFY2(signedIn.value, qPrintable(signedIn.errorText()));
    const QString token = signedIn.value->token;

    const auto created = awaitOutcome(
        KelvraAuthAPI::createOrganization(api, token, "晨光影像", "赵一", inlineAvatar));
    QVERIFY2(created.value, qPrintable(created.errorText()));
    // Creating the organisation changes the viewer, not the session, so the token must stay the
    // one that was sent.
    QCOMPARE(created.value->token, token);
    QVERIFY(!created.value->viewer.needsOrg);
    // The creator becomes its super administrator at once and does not wait to be let in like a
    // member who joins.
    QVERIFY(created.value->viewer.isSuper);
    QCOMPARE(created.value->viewer.name, QStringLiteral("赵一"));
    // avatarUrl can be absent, and QCOMPARE wants both sides of one type, so the expected text is
    // wrapped in an optional.
    QCOMPARE(created.value->viewer.avatarUrl, std::optional<QString>(inlineAvatar));

    const auto twice
        = awaitOutcome(KelvraAuthAPI::createOrganization(api, token, "晨光影像", "", ""));
    QCOMPARE(twice.errorText(), QStringLiteral("已加入组织"));
    const auto member
        = awaitOutcome(KelvraAuthAPI::createOrganization(api, linToken, "另一个", "", ""));
    QCOMPARE(member.errorText(), QStringLiteral("已加入组织"));
}

// Passing a session token makes submitPhoneCode bind a phone to that account instead of signing
// in. The test covers a phone held by another account, a free one and an unknown session, then the
// code check that precedes a phone change.
void TestAuthOperations::phoneBinding()
{
    KelvraAPI api(m_service->baseURL());
    // This phone is the sample manager's. The code is correct, so the refusal is about ownership
    // alone.
    const auto taken = awaitOutcome(KelvraAuthAPI::submitPhoneCode(
        api, "13800000002", smsCode, QStringLiteral("local-token-sun")));
    QCOMPARE(taken.errorText(), QStringLiteral("该手机号已绑定其他账号"));

    const auto bound = awaitOutcome(KelvraAuthAPI::submitPhoneCode(
        api, "13911112222", smsCode, QStringLiteral("local-token-sun")));
    QVERIFY2(bound.value, qPrintable(bound.errorText()));
    // Binding keeps the session it was called with; only the viewer's phone changes.
    QCOMPARE(bound.value->token, QStringLiteral("local-token-sun"));
    QCOMPARE(bound.value->viewer.phone, QStringLiteral("13911112222"));
    const auto lookup = awaitOutcome(KelvraAuthAPI::lookupPhone(api, "13911112222"));
    // The new number now leads to an account that has no password, the same one that
    // passwordSetThenSignIn() starts from.
    QCOMPARE(*lookup.value, (PhoneLookupResult {true, false}));

    // Binding needs a known session: a 401 that is not on a sign-in path.
    const auto stranger = awaitOutcome(
        KelvraAuthAPI::submitPhoneCode(api, "13911113333", smsCode, QStringLiteral("nope")));
    QVERIFY(stranger.error);
    QCOMPARE(stranger.error->kind(), Kind::Unauthorized);

    // A wrong code under a valid session shows the service's own message, unlike the unknown
    // session above, which is reported as Unauthorized.
    const auto check = awaitOutcome(KelvraAuthAPI::checkPhoneChangeCode(api, linToken, "111111"));
    QCOMPARE(check.errorText(), QStringLiteral("验证码错误"));
    QVERIFY(awaitOutcome(KelvraAuthAPI::checkPhoneChangeCode(api, linToken, smsCode)).succeeded);
}

// Signs in to get a session of its own, ends it and checks that it is refused afterwards. Using
// the sample token instead would leave no second session with which to show that the others
// survive.
void TestAuthOperations::logoutEndsSession()
{
    KelvraAPI api(m_service->baseURL());
    const auto signedIn = awaitOutcome(KelvraAuthAPI::login(api, "13800000003", "local-pass-chen"));
    QVERIFY(signedIn.value);
    const QString token = signedIn.value->token;
    QVERIFY(awaitOutcome(api.postJSON("app/auth/logout", {}, token, 15)).value);
    const auto me = awaitOutcome(api.get("app/me", token, {}, 20));
    QVERIFY(me.error);
    QCOMPARE(me.error->kind(), Kind::Unauthorized);
    // Other sessions of the member stay.
    QVERIFY(awaitOutcome(api.get("app/me", "local-token-chen", {}, 20)).value);
}

// The token column has three states. A text means signed in with that token, an invalid QVariant
// means LoginFailed, and the bool false means an answer that is no JSON object and is reported as
// Unreadable.
void TestAuthOperations::strictAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QVariant>("token"); // invalid: loginFailed

    // A fragment without outer braces; the rows wrap it and put their token in front. For example
    // the first row becomes an object with token "t-1" and this viewer.
    const QByteArray viewer = R"("viewer":{"openId":"o-1","name":"林"})";
    QTest::newRow("token and viewer") << ("{\"token\":\"t-1\"," + viewer + "}") << QVariant("t-1");
    // A blank token is no session: failed, not signed in without one.
    QTest::newRow("empty token") << ("{\"token\":\"\"," + viewer + "}") << QVariant();
    // The doubled backslash reaches the service as a JSON escape, so the token is a space and a
    // line feed. It has to count as blank, not merely as non-empty text.
    QTest::newRow("blank token") << ("{\"token\":\" \\n\"," + viewer + "}") << QVariant();
    QTest::newRow("no token") << ("{" + viewer + "}") << QVariant();
    // Values of another JSON type are not converted: 12 does not become the token "12". The same
    // holds for openId further down.
    QTest::newRow("token a number") << ("{\"token\":12," + viewer + "}") << QVariant();
    QTest::newRow("token null") << ("{\"token\":null," + viewer + "}") << QVariant();
    QTest::newRow("no viewer") << QByteArray(R"({"token":"t-1"})") << QVariant();
    QTest::newRow("viewer null") << QByteArray(R"({"token":"t-1","viewer":null})") << QVariant();
    QTest::newRow("viewer a text") << QByteArray(R"({"token":"t-1","viewer":"o-1"})") << QVariant();
    QTest::newRow("viewer without openId")
        << QByteArray(R"({"token":"t-1","viewer":{"name":"林"}})") << QVariant();
    QTest::newRow("viewer openId a number")
        << QByteArray(R"({"token":"t-1","viewer":{"openId":7,"name":"林"}})") << QVariant();
    QTest::newRow("empty object") << QByteArray("{}") << QVariant();
    // Not a refusal: an answer the step cannot read at all.
    QTest::newRow("not JSON") << QByteArray("<html>ok</html>") << QVariant(false);
    QTest::newRow("empty body") << QByteArray() << QVariant(false);
}

void TestAuthOperations::strictAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(QVariant, token);

    KelvraAPI api(m_service->baseURL());
    // The last argument matches the four calls below, so adding an operation to the list means
    // raising it as well.
    answerWith(*m_service, QString(), 200, answer, 4);
    // The operations that return a sign-in answer are held to the same rules, including the bind
    // variant, which does not fall back to the token it sent. A braced list is evaluated from left
    // to right, so the requests run one after another.
    const QList<AwaitOutcome<AuthenticationAnswer>> outcomes {
        awaitOutcome(KelvraAuthAPI::login(api, "a", "b")),
        awaitOutcome(KelvraAuthAPI::submitPhoneCode(api, "13800000001", smsCode, std::nullopt)),
        awaitOutcome(
            KelvraAuthAPI::submitPhoneCode(api, "13800000001", smsCode, QStringLiteral("tok"))),
        awaitOutcome(KelvraAuthAPI::submitPhonePassword(api, "13800000001", "p", "")),
    };
    for (const auto &outcome : outcomes) {
        QVERIFY(outcome.finished);
        // Has to come before isValid(), because QVariant(false) is valid too and would otherwise
        // be compared as a token.
        if (token.typeId() == QMetaType::Bool) {
            QVERIFY(outcome.error);
            QCOMPARE(outcome.error->kind(), Kind::Unreadable);
            QCOMPARE(outcome.errorText(), QStringLiteral("服务器的回复无法读取，请稍后重试"));
        } else if (token.isValid()) {
            QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
            QCOMPARE(outcome.value->token, token.toString());
            QCOMPARE(outcome.value->viewer.openId, QStringLiteral("o-1"));
        } else {
            QVERIFY(outcome.error);
            QCOMPARE(outcome.error->kind(), Kind::LoginFailed);
            QCOMPARE(outcome.errorText(), QStringLiteral("登录失败，请重试"));
        }
    }
}

// Unlike a sign-in, creating an organisation already has a session, so an answer without a usable
// token is no failure: the token that was sent stays in force. The viewer remains mandatory.
void TestAuthOperations::organisationAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QVariant>("token"); // invalid: loginFailed

    QTest::newRow("token and viewer")
        << QByteArray(R"({"token":"t-new","viewer":{"openId":"o","name":"n"}})")
        << QVariant("t-new");
    QTest::newRow("no token keeps the one sent")
        << QByteArray(R"({"viewer":{"openId":"o","name":"n"}})") << QVariant("sent-token");
    // The number 5 is treated as if there were no token, neither converted to text nor reported as
    // an error.
    QTest::newRow("token a number keeps the one sent")
        << QByteArray(R"({"token":5,"viewer":{"openId":"o","name":"n"}})")
        << QVariant("sent-token");
    QTest::newRow("blank token keeps the one sent")
        << QByteArray(R"({"token":" ","viewer":{"openId":"o","name":"n"}})")
        << QVariant("sent-token");
    QTest::newRow("no viewer") << QByteArray(R"({"token":"t-new"})") << QVariant();
    // The viewer has an openId but no name, and that is enough to make it unreadable. A good token
    // does not make up for it.
    QTest::newRow("unreadable viewer")
        << QByteArray(R"({"token":"t-new","viewer":{"openId":"o"}})") << QVariant();
}

void TestAuthOperations::organisationAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(QVariant, token);

    answerWith(*m_service, QString(), 200, answer);
    // The token passed here is the fallback the table expects, so the two texts must agree.
    const auto outcome = awaitOutcome(KelvraAuthAPI::createOrganization(
        KelvraAPI(m_service->baseURL()), "sent-token", "组织", "", ""));
    if (token.isValid()) {
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->token, token.toString());
    } else {
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), Kind::LoginFailed);
    }
}

// Joining reads tokens as creating an organisation does, but it treats a missing or unreadable
// viewer differently: the call succeeds with an empty answer instead of ending in LoginFailed.
void TestAuthOperations::joinAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QVariant>("token"); // invalid: no answer, and no error

    QTest::newRow("token and viewer")
        << QByteArray(R"({"token":"t-new","viewer":{"openId":"o","name":"n"}})")
        << QVariant("t-new");
    QTest::newRow("no token keeps the one sent")
        << QByteArray(R"({"viewer":{"openId":"o","name":"n"}})") << QVariant("sent-token");
    QTest::newRow("no viewer") << QByteArray(R"({"token":"t-new"})") << QVariant();
    QTest::newRow("unreadable viewer") << QByteArray(R"({"viewer":{"name":"n"}})") << QVariant();
    QTest::newRow("empty object") << QByteArray("{}") << QVariant();
}

void TestAuthOperations::joinAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(QVariant, token);

    KelvraAPI api(m_service->baseURL());
    answerWith(*m_service, QString(), 200, answer, 2);
    // Both calls are finished before the loop body runs for the first time, which uses up the two
    // planted answers. The list compiles because both ways of joining return the same type.
    for (auto outcome :
         {awaitOutcome(KelvraAuthAPI::joinOrganization(api, "sent-token", "org-1", "", "")),
          awaitOutcome(KelvraAuthAPI::joinOrganizationWithCode(api, "sent-token", "C", "", ""))}) {
        // Checked for every row, including those without a viewer: an empty answer must still
        // arrive as a value and not as an error.
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        if (token.isValid()) {
            QVERIFY(outcome.value->has_value());
            QCOMPARE((*outcome.value)->token, token.toString());
        } else {
            // The outer optional is filled and the inner one is empty, so the caller can tell
            // "joined, but nothing readable came back" from a failure.
            QVERIFY(!outcome.value->has_value());
        }
    }
}

// Shows how the status, the path and the message together decide the kind of an error. For login a
// 401 is a wrong password and keeps its message, while elsewhere a 401 mostly means a lost session
// and gets a fixed text.
void TestAuthOperations::signInStatuses_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status"); // 0: the local service's own answer
    QTest::addColumn<QString>("message");
    // Stored as int so that the enum need not be known to Qt's type system; signInStatuses() casts
    // the actual kind the same way.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    QTest::newRow("login, wrong password, from the service")
        << "wrong password" << 0 << "" << int(Kind::Unavailable) << "账号或密码错误";
    QTest::newRow("login, unknown account, from the service")
        << "unknown account" << 0 << "" << int(Kind::UnknownAccount) << "账号不存在";
    QTest::newRow("phone password refused, from the service")
        << "phone password" << 0 << "" << int(Kind::Unavailable) << "手机号或密码错误";
    QTest::newRow("login 401 shows the message")
        << "login" << 401 << "密码已过期" << int(Kind::Unavailable) << "密码已过期";
    // For login the status alone decides: the message "not here" is dropped in favour of the fixed
    // text.
    QTest::newRow("login 404 whatever the message")
        << "login" << 404 << "not here" << int(Kind::UnknownAccount) << "账号不存在";
    QTest::newRow("phone password 401 with its message")
        << "phone password" << 401 << "手机号或密码错误" << int(Kind::Unavailable)
        << "手机号或密码错误";
    // The message here is the tail of the one in the row above, yet it must not count as a wrong
    // password. A looser match on the shorter text would turn this Unauthorized into Unavailable.
    QTest::newRow("phone password 401 with another message")
        << "phone password" << 401 << "密码错误" << int(Kind::Unauthorized) << "请先登录";
    // The same 401 and message as two rows up, but on the path that sets a password, where the
    // exception does not apply.
    QTest::newRow("password set 401 stays unauthorized")
        << "phone password set" << 401 << "手机号或密码错误" << int(Kind::Unauthorized)
        << "请先登录";
    QTest::newRow("phone code 401")
        << "phone code" << 401 << "验证码已过期" << int(Kind::Unauthorized) << "请先登录";
    // A 400 is never about the session, so the service's message reaches the user, in contrast to
    // the 401 just above.
    QTest::newRow("phone code 400 shows the message")
        << "phone code" << 400 << "验证码错误" << int(Kind::Unavailable) << "验证码错误";
}

// The operation names are scenarios of this test, not those of runOperation. Those with status 0
// rely on credentials that the service itself refuses.
void TestAuthOperations::signInStatuses()
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(int, kind);
    QFETCH(QString, text);

    // Without a fault the service judges the request on its own, so the same table checks both the
    // planted refusals and the real ones.
    if (status != 0)
        m_service->addFault({.status = status, .message = message});
    KelvraAPI api(m_service->baseURL());
    AwaitOutcome<AuthenticationAnswer> outcome;
    if (operation == "wrong password")
        outcome = awaitOutcome(KelvraAuthAPI::login(api, "lin@xinghe-studio.example", "wrong"));
    else if (operation == "unknown account")
        outcome = awaitOutcome(KelvraAuthAPI::login(api, "nobody@example.com", "x"));
    else if (operation == "login")
        outcome = awaitOutcome(KelvraAuthAPI::login(api, "13800000001", "local-pass-lin"));
    else if (operation == "phone password")
        outcome = awaitOutcome(KelvraAuthAPI::submitPhonePassword(api, "13800000001", "wrong", ""));
    else if (operation == "phone password set")
        outcome = awaitOutcome(
            KelvraAuthAPI::submitPhonePassword(api, "13800000001", "longenough", smsCode));
    else
        outcome = awaitOutcome(
            KelvraAuthAPI::submitPhoneCode(api, "13800000001", smsCode, std::nullopt));
    QVERIFY(outcome.error);
    QCOMPARE(int(outcome.error->kind()), kind);
    QCOMPARE(outcome.errorText(), text);
}

// lookupAccount has no direct answer to read: it draws its conclusion from how the sign-in attempt
// is refused. A 404 means no such account, a 401 counts as registered only if its message speaks
// of the account, and other failures are passed on.
void TestAuthOperations::accountProbe_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("status"); // 0: the local service's own answer
    QTest::addColumn<QString>("message");
    QTest::addColumn<QVariant>("registered"); // invalid: the failure is thrown
    QTest::addColumn<QString>("text");

    QTest::newRow("known account, from the service")
        << "he@xinghe-studio.example" << 0 << "" << QVariant(true) << "";
    // An account without a password refuses the attempt just like one with a wrong password, so it
    // still counts as registered.
    QTest::newRow("account without password, from the service")
        << "13800000008" << 0 << "" << QVariant(true) << "";
    QTest::newRow("unknown account, from the service")
        << "nobody@example.com" << 0 << "" << QVariant(false) << "";
    QTest::newRow("401 账号或密码") << "a" << 401 << "账号或密码不正确" << QVariant(true) << "";
    QTest::newRow("401 已经注册") << "a" << 401 << "该邮箱已经注册" << QVariant(true) << "";
    QTest::newRow("404") << "a" << 404 << "whatever" << QVariant(false) << "";
    // The default message says nothing about the account, so this 401 must not be read as
    // "registered" and is thrown with its text.
    QTest::newRow("401 with the default message")
        << "a" << 401 << "请求失败，请稍后重试" << QVariant() << "请求失败，请稍后重试";
    QTest::newRow("other refusal") << "a" << 429 << "尝试太频繁" << QVariant() << "尝试太频繁";
    QTest::newRow("forbidden") << "a" << 403 << "已封禁" << QVariant() << "已封禁";
    QTest::newRow("不存在 is not the probe's word")
        << "a" << 500 << "用户不存在" << QVariant() << "用户不存在";
}

// Checks the conclusion or the thrown text, then that it took a single request carrying the agreed
// password.
void TestAuthOperations::accountProbe()
{
    QFETCH(QString, account);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QVariant, registered);
    QFETCH(QString, text);

    if (status != 0)
        m_service->addFault({.status = status, .message = message});
    const auto outcome
        = awaitOutcome(KelvraAuthAPI::lookupAccount(KelvraAPI(m_service->baseURL()), account));
    QVERIFY(outcome.finished);
    if (registered.isValid()) {
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, registered.toBool());
    } else {
        QCOMPARE(outcome.errorText(), text);
    }
    // Also checked for the failing rows: the lookup must not repeat a refused attempt by itself.
    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(bodyOf(requests.first()).value("password").toString(),
             KelvraAuthAPI::accountProbePassword());
}

// What decides is the token alone. An answer with a token needs a logout even if it lacks a
// viewer, and one without a token, or with an empty one, has no session to end.
void TestAuthOperations::probeSuccessSignsOut_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("signsOut");

    QTest::newRow("token and viewer")
        << QByteArray(R"({"token":"probe-session","viewer":{"openId":"m-lin","name":"林晓"}})")
        << true;
    QTest::newRow("token alone") << QByteArray(R"({"token":"probe-session"})") << true;
    QTest::newRow("no token") << QByteArray(R"({"viewer":{"openId":"m-lin","name":"林晓"}})")
                              << false;
    QTest::newRow("empty token") << QByteArray(R"({"token":""})") << false;
    QTest::newRow("empty object") << QByteArray("{}") << false;
}

void TestAuthOperations::probeSuccessSignsOut()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, signsOut);

    // A service that unexpectedly lets the probe in: the session it opened must not stay.
    m_service->state().addSession("probe-session", SampleOrganisation::superAdminId);
    // Planted for the sign-in path only, so that the logout which follows reaches the service
    // itself and really removes the session added above.
    answerWith(*m_service, "/app/auth/login", 200, answer);
    const auto outcome = awaitOutcome(
        KelvraAuthAPI::lookupAccount(KelvraAPI(m_service->baseURL()), "lin@xinghe-studio.example"));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    // An attempt that was let in proves that the account exists, whatever the answer contains;
    // even an empty object gives true.
    QVERIFY(*outcome.value);

    const auto requests = m_service->requests();
    // One request for the attempt and, if it opened a session, a second one to close it.
    QCOMPARE(requests.size(), signsOut ? 2 : 1);
    if (signsOut) {
        QCOMPARE(requests.at(1).method, QByteArray("POST"));
        QCOMPARE(requests.at(1).path, QStringLiteral("/app/auth/logout"));
        QCOMPARE(requests.at(1).headers.value("authorization"), QByteArray("Bearer probe-session"));
        QCOMPARE(bodyOf(requests.at(1)), QJsonObject());
    }
    // Compares both directions at once: the session is gone in the rows that sign out and still
    // there in those that do not.
    QCOMPARE(m_service->state().memberForToken("probe-session").isEmpty(), signsOut);
}

// registered is mandatory and must be a bool or a number; passwordReady is optional and falls back
// to false when it is missing or a text.
void TestAuthOperations::phoneLookup_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("passwordReady");

    QTest::newRow("both") << QByteArray(R"({"registered":true,"passwordReady":true})") << true
                          << true << true;
    QTest::newRow("registered, no passwordReady")
        << QByteArray(R"({"registered":true})") << true << true << false;
    QTest::newRow("not registered")
        << QByteArray(R"({"registered":false,"passwordReady":"yes"})") << true << false << false;
    // The numbers 1 and 0 are read as true and false, while the text "true" in the next row makes
    // the whole answer invalid.
    QTest::newRow("flags as 1 and 0")
        << QByteArray(R"({"registered":1,"passwordReady":0})") << true << true << false;
    QTest::newRow("registered a text")
        << QByteArray(R"({"registered":"true"})") << false << false << false;
    QTest::newRow("registered null")
        << QByteArray(R"({"registered":null})") << false << false << false;
    QTest::newRow("empty object") << QByteArray("{}") << false << false << false;
}

// The last two columns have no meaning in rows that are not valid, since no result is compared
// there.
void TestAuthOperations::phoneLookup()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, valid);
    QFETCH(bool, registered);
    QFETCH(bool, passwordReady);

    answerWith(*m_service, QString(), 200, answer);
    const auto outcome
        = awaitOutcome(KelvraAuthAPI::lookupPhone(KelvraAPI(m_service->baseURL()), "13800000001"));
    if (valid) {
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, (PhoneLookupResult {registered, passwordReady}));
    } else {
        QVERIFY(outcome.error);
        // The answer was proper JSON, so this is not Unreadable as in strictAnswer(): a missing
        // flag is reported as a failed query that may be tried again.
        QCOMPARE(outcome.error->kind(), Kind::Unavailable);
        QCOMPARE(outcome.errorText(), QStringLiteral("账号查询失败，请重试"));
    }
}

// The e-mail path is asked first. If its answer lacks a usable registered flag, or its error says
// 不存在, the sign-in attempt of lookupAccount decides instead; other errors are thrown. The request
// count tells which way was taken.
void TestAuthOperations::emailLookup_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QByteArray>("emailAnswer"); // "": the service's own; a number: that status
    QTest::addColumn<QString>("firstProbeFault"); // "": none
    QTest::addColumn<QVariant>("registered"); // invalid: thrown
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("requestCount");

    const QString known = "he@xinghe-studio.example";
    const QString unknown = "nobody@example.com";
    QTest::newRow("registered, from the service")
        << known << QByteArray() << "" << QVariant(true) << "" << 1;
    QTest::newRow("not registered, from the service")
        << unknown << QByteArray() << "" << QVariant(false) << "" << 1;
    QTest::newRow("false, one request")
        << known << QByteArray(R"({"registered":false})") << "" << QVariant(false) << "" << 1;
    QTest::newRow("empty answer asks the sign-in path")
        << known << QByteArray("{}") << "" << QVariant(true) << "" << 2;
    QTest::newRow("registered a text asks the sign-in path")
        << unknown << QByteArray(R"({"registered":"yes"})") << "" << QVariant(false) << "" << 2;
    // Here 不存在 in a 404 is not taken as "not registered". The account does exist, and the second
    // request, on the sign-in path, finds it.
    QTest::newRow("不存在 asks the sign-in path")
        << known << QByteArray("404:邮箱不存在") << "" << QVariant(true) << "" << 2;
    QTest::newRow("other failure is thrown")
        << known << QByteArray("500:服务繁忙") << "" << QVariant() << "服务繁忙" << 1;
    // Three requests: the e-mail path answers {}, the first attempt fails with 用户不存在, and the
    // second meets no fault, so the service's own refusal gives true.
    QTest::newRow("probe after an empty answer says 不存在: asked once more")
        << known << QByteArray("{}") << "用户不存在" << QVariant(true) << "" << 3;
    // Same fault as in the row above, but the fallback was already caused by 不存在. It is not
    // entered a second time, so the count stays at two and the error is thrown.
    QTest::newRow("probe after 不存在 fails: thrown")
        << known << QByteArray("404:邮箱不存在") << "用户不存在" << QVariant() << "用户不存在" << 2;
    QTest::newRow("probe after an empty answer fails otherwise: thrown")
        << known << QByteArray("{}") << "服务繁忙" << QVariant() << "服务繁忙" << 2;
}

void TestAuthOperations::emailLookup()
{
    QFETCH(QString, email);
    QFETCH(QByteArray, emailAnswer);
    QFETCH(QString, firstProbeFault);
    QFETCH(QVariant, registered);
    QFETCH(QString, text);
    QFETCH(int, requestCount);

    // The opening brace has to be tested first, because a JSON answer contains colons as well and
    // would be split as a status and message.
    if (emailAnswer.startsWith('{')) {
        answerWith(*m_service, "/app/auth/email", 200, emailAnswer);
    } else if (!emailAnswer.isEmpty()) {
        // "404:邮箱不存在" becomes status 404 and that message. Only the first two parts are used, so a
        // message in the table must not contain an ASCII colon.
        const QList<QByteArray> parts = emailAnswer.split(':');
        m_service->addFault({.path = "/app/auth/email",
                             .status = parts.at(0).toInt(),
                             .message = QString::fromUtf8(parts.at(1))});
    }
    // Hits a single attempt: a row that tries the sign-in path twice gets the service's own answer
    // the second time.
    if (!firstProbeFault.isEmpty())
        m_service->addFault({.path = "/app/auth/login", .status = 500, .message = firstProbeFault});

    const auto outcome
        = awaitOutcome(KelvraAuthAPI::lookupEmail(KelvraAPI(m_service->baseURL()), email));
    QVERIFY(outcome.finished);
    if (registered.isValid()) {
        QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, registered.toBool());
    } else {
        QCOMPARE(outcome.errorText(), text);
    }
    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), requestCount);
    QCOMPARE(requests.first().path, QStringLiteral("/app/auth/email"));
    // Starts at 1 because the first request is the e-mail lookup. All later ones have to be
    // attempts with the same address, passed on unchanged.
    for (qsizetype i = 1; i < requests.size(); ++i) {
        QCOMPARE(requests.at(i).path, QStringLiteral("/app/auth/login"));
        QCOMPARE(bodyOf(requests.at(i)).value("account").toString(), email);
    }
}

// Each expected offer is written as its three fields joined by bars, so "a||" is an offer with id
// "a" and two empty names.
void TestAuthOperations::joinOffers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("offers"); // "id|name|ownerName"

    QTest::newRow("empty id dropped, defaults")
        << QByteArray(R"({"orgs":[{"id":"","name":"x"},{"id":"a"}]})") << QStringList {"a||"};
    // Neither sorted nor cleaned up: the repeated "b" appears twice, and the spaces around 甲
    // survive.
    QTest::newRow("order kept, duplicates kept") << QByteArray(
        R"({"orgs":[{"id":"b","name":"乙","ownerName":"王"},{"id":"a","name":" 甲 "},{"id":"b","name":"乙","ownerName":"王"}]})")
                                                 << QStringList {"b|乙|王", "a| 甲 |", "b|乙|王"};
    // Only a truly empty id drops an offer. A single space is kept, unlike a blank token in
    // strictAnswer_data().
    QTest::newRow("blank id counts")
        << QByteArray(R"({"orgs":[{"id":" "}]})") << QStringList {" ||"};
    QTest::newRow("id a number dropped, names of another kind empty")
        << QByteArray(R"({"orgs":[{"id":3},{"id":"c","name":5,"ownerName":null}]})")
        << QStringList {"c||"};
    QTest::newRow("orgs a text") << QByteArray(R"({"orgs":"a"})") << QStringList();
    // One element that is not an object empties the whole list, including the good offer before
    // it, whereas an object with a bad id is dropped alone.
    QTest::newRow("orgs with a non-object")
        << QByteArray(R"({"orgs":[{"id":"a"},"b"]})") << QStringList();
    QTest::newRow("orgs null") << QByteArray(R"({"orgs":null})") << QStringList();
    QTest::newRow("empty object") << QByteArray("{}") << QStringList();
}

// Reads the answer twice, once directly through JoinOffer::list and once through the operation.
// The first comparison pins down the rules, the second shows that the operation adds none of its
// own and never fails on an odd list.
void TestAuthOperations::joinOffers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, offers);

    QStringList read;
    for (const JoinOffer &offer : JoinOffer::list(jsonObjectLiteral(answer)))
        read << offer.id() + '|' + offer.name() + '|' + offer.ownerName();
    QCOMPARE(read, offers);

    answerWith(*m_service, QString(), 200, answer);
    const auto outcome = awaitOutcome(
        KelvraAuthAPI::fetchJoinOffers(KelvraAPI(m_service->baseURL()), "a@b.example", "1"));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(*outcome.value, JoinOffer::list(jsonObjectLiteral(answer)));
}

// Uses the service's own invitations, to cover what planted answers cannot: matching of the
// address and checking of the code.
void TestAuthOperations::joinOffersFromService()
{
    KelvraAPI api(m_service->baseURL());
    // The capital letter is deliberate: an invitation is found whatever the case of the address.
    auto outcome = awaitOutcome(
        KelvraAuthAPI::fetchJoinOffers(api, "Invitee@xinghe-studio.example", emailCode));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(*outcome.value,
             QList<JoinOffer> {JoinOffer("org-xinghe", "星河短视频工作室", "林晓")});

    outcome = awaitOutcome(KelvraAuthAPI::fetchJoinOffers(api, "stranger@example.com", emailCode));
    QVERIFY(outcome.value);
    // A correct code without an invitation is a normal result with no offers, to be kept apart
    // from the wrong code below, which is an error.
    QVERIFY(outcome.value->isEmpty());

    outcome = awaitOutcome(
        KelvraAuthAPI::fetchJoinOffers(api, "invitee@xinghe-studio.example", "000000"));
    QCOMPARE(outcome.errorText(), QStringLiteral("验证码错误"));

    // An empty captcha token is not stopped before sending; the refusal text is the service's.
    const auto sent = awaitOutcome(KelvraAuthAPI::sendPhoneCode(api, "13800000001", ""));
    QCOMPARE(sent.errorText(), QStringLiteral("请先完成安全验证"));
}

// The guiless main creates a QCoreApplication, which gives the coroutines and the network an event
// loop without needing a display. The include after it is required because a class with Q_OBJECT
// is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAuthOperations)
#include "tst_AuthOperations.moc"
