/*
 * Runs the client's account calls against a local service on loopback: checking a profile e-mail
 * code, registering a push device and deleting the account. A new service is started for each data
 * row and stopped after it, so a row sees just its own requests, faults and members. A test may
 * set up a canned answer or a fault before the call, then awaits the outcome and compares its
 * value or error with the expected one. Some tests also read back what the service recorded, or
 * its state after the call.
 */
#include "AccountDeletionChoice.h"
#include "AnswerWith.h"
#include "AuthenticationAnswer.h"
#include "AwaitServiceOutcome.h"
#include "JsonLiteral.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraAccountAPI.h"
#include "KelvraAuthAPI.h"
#include "LocalService.h"
#include "SampleOrganisation.h"
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using Kind = KelvraAPIError::Kind;

namespace {

// The rows without a canned answer rely on the local service knowing this session and accepting
// this code.
const QString linToken = QStringLiteral("local-token-lin");
const QString emailCode = QStringLiteral("135790");
const QString deviceToken = QStringLiteral("0a1b2c3d4e5f");

QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Revision 1 is the one a fresh sample organisation accepts; the row with 0 is refused as stale.
// setAction has to come before setSuccessorId because it clears the successor.
AccountDeletionChoice handover(const QString &successorId)
{
    AccountDeletionChoice choice("org-xinghe", "1");
    choice.setAction(AccountDeletionChoice::handover);
    choice.setSuccessorId(successorId);
    return choice;
}

AccountDeletionChoice dissolution(bool confirmed)
{
    AccountDeletionChoice choice("org-xinghe", "1");
    choice.setAction(AccountDeletionChoice::dissolve);
    choice.setConfirmDissolution(confirmed);
    return choice;
}

} // namespace

class TestAccountOperations : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each row of a table, not once per test function.
    // The checks that expect exactly one recorded request depend on this.
    void init();
    void cleanup();

    void emailCheck_data();
    void emailCheck();
    void emailCheckTimeout();

    void pushRegistrationRequest();
    void pushAnswers_data();
    void pushAnswers();
    void pushAnswerNotRead();
    void pushRefused();

    void deletionChoice();
    void deletionRequests_data();
    void deletionRequests();
    void deletionAnswers_data();
    void deletionAnswers();
    void deletionTimeout();
    void deletionEndToEnd_data();
    void deletionEndToEnd();

private:
    std::unique_ptr<LocalService> m_service;
};

void TestAccountOperations::init()
{
    // A service that cannot listen fails the row here, and Qt Test then skips the test function
    // itself.
    QVERIFY(startLocalService(m_service));
}

void TestAccountOperations::cleanup()
{
    // Runs after a failed row too, so a shortened timeout scale does not outlive the test that set
    // it.
    stopLocalService(m_service);
}

void TestAccountOperations::emailCheck_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("answer"); // "": the local service's own
    QTest::addColumn<QString>("text"); // "": accepted

    QTest::newRow("right code") << linToken << emailCode << QByteArray() << "";
    // In this row and the next a 200 alone means that the code was accepted: neither {} nor an ok
    // of false in the body changes it.
    QTest::newRow("empty answer counts as accepted") << linToken << "" << QByteArray("{}") << "";
    QTest::newRow("answer not read") << linToken << "1" << QByteArray(R"({"ok":false})") << "";
    QTest::newRow("wrong code") << linToken << "000000" << QByteArray() << "验证码错误";
    // The client does not judge the code itself: an empty one is sent too, and the refusal comes
    // from the service.
    QTest::newRow("empty code sent as it is") << linToken << "" << QByteArray() << "验证码错误";
    QTest::newRow("unknown session") << "nope" << emailCode << QByteArray() << "请先登录";
}

void TestAccountOperations::emailCheck()
{
    QFETCH(QString, token);
    QFETCH(QString, code);
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);

    if (!answer.isEmpty())
        answerWith(*m_service, QString(), 200, answer);
    // The temporary KelvraAPI lives until the end of the full statement, so it is still there
    // while awaitOutcome waits. Splitting the call from the wait would need a named one.
    const auto outcome = awaitOutcome(
        KelvraAccountAPI::checkProfileEmailCode(KelvraAPI(m_service->baseURL()), token, code));
    QVERIFY(outcome.finished);
    if (text.isEmpty())
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
    else
        QCOMPARE(outcome.errorText(), text);

    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QByteArray("POST"));
    QCOMPARE(requests.first().path, QStringLiteral("/app/auth/profile-email/check"));
    QCOMPARE(requests.first().headers.value("authorization"), "Bearer " + token.toUtf8());
    QCOMPARE(requests.first().headers.value("content-type"), QByteArray("application/json"));
    QCOMPARE(bodyOf(requests.first()), QJsonObject({{"oldCode", code}}));
}

// 30 seconds shortened 100 times: 300 ms. An answer 200 ms late still arrives; one 500 ms late
// is a write whose outcome is unconfirmed.
void TestAccountOperations::emailCheckTimeout()
{
    KelvraAPI::setTimeoutScale(0.01);
    KelvraAPI api(m_service->baseURL());
    m_service->addFault({.kind = LocalFault::Kind::Delay, .delayMs = 200});
    QVERIFY(
        awaitOutcome(KelvraAccountAPI::checkProfileEmailCode(api, linToken, emailCode)).succeeded);
    m_service->addFault({.kind = LocalFault::Kind::Delay, .delayMs = 500});
    const auto late
        = awaitOutcome(KelvraAccountAPI::checkProfileEmailCode(api, linToken, emailCode));
    // The service may already have acted on a request whose answer comes too late, so the text
    // asks for a refresh instead of reporting a failure.
    QCOMPARE(late.errorText(), QStringLiteral("请求超时，操作结果尚未确认，请刷新核对"));
}

void TestAccountOperations::pushRegistrationRequest()
{
    KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(
        KelvraAccountAPI::registerPushDevice(api, "local-token-wang", deviceToken, "production"));
    // There are two levels: value is present when an answer was read, and the bool inside says
    // whether the device counts as registered. Checking just the first would let a false answer
    // pass.
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QVERIFY(*outcome.value);

    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 1);
    const RecordedRequest &sent = requests.first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.path, QStringLiteral("/app/push/apple/devices"));
    QCOMPARE(sent.headers.value("authorization"), QByteArray("Bearer local-token-wang"));
    QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
    QCOMPARE(bodyOf(sent),
             QJsonObject({{"deviceToken", deviceToken}, {"environment", "production"}}));
    // The service keeps environment and token as one text, here production:0a1b2c3d4e5f.
    QCOMPARE(m_service->state().accounts().byId(SampleOrganisation::cameraId)->pushDevices,
             QStringList {"production:" + deviceToken});
}

void TestAccountOperations::pushAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("registered");

    // Both ready and registered have to be true, and the number 1 counts as true. A missing key,
    // false or the text "true" makes the result false, which is still a value and not an error.
    QTest::newRow("both true") << QByteArray(R"({"ready":true,"registered":true})") << true;
    QTest::newRow("both 1") << QByteArray(R"({"ready":1,"registered":1})") << true;
    QTest::newRow("ready, no registered") << QByteArray(R"({"ready":true})") << false;
    QTest::newRow("not ready") << QByteArray(R"({"ready":false,"registered":true})") << false;
    QTest::newRow("registered false")
        << QByteArray(R"({"ready":true,"registered":false})") << false;
    QTest::newRow("texts") << QByteArray(R"({"ready":"true","registered":"true"})") << false;
    QTest::newRow("registered alone") << QByteArray(R"({"registered":true})") << false;
    QTest::newRow("empty object") << QByteArray("{}") << false;
    // An empty body is taken like {}, unlike the unreadable text in pushAnswerNotRead, which ends
    // in an error.
    QTest::newRow("empty body") << QByteArray() << false;
}

void TestAccountOperations::pushAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, registered);

    answerWith(*m_service, QString(), 200, answer);
    const auto outcome = awaitOutcome(KelvraAccountAPI::registerPushDevice(
        KelvraAPI(m_service->baseURL()), linToken, deviceToken, "development"));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(*outcome.value, registered);
}

void TestAccountOperations::pushAnswerNotRead()
{
    // A registration whose answer cannot be read is not known to have happened.
    answerWith(*m_service, QString(), 200, "ok");
    const auto outcome = awaitOutcome(KelvraAccountAPI::registerPushDevice(
        KelvraAPI(m_service->baseURL()), linToken, deviceToken, "development"));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), Kind::Unconfirmed);
}

void TestAccountOperations::pushRefused()
{
    KelvraAPI api(m_service->baseURL());
    auto outcome = awaitOutcome(
        KelvraAccountAPI::registerPushDevice(api, linToken, "NOT-HEX", "production"));
    QCOMPARE(outcome.errorText(), QStringLiteral("设备令牌无效"));
    outcome = awaitOutcome(
        KelvraAccountAPI::registerPushDevice(api, "nope", deviceToken, "production"));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), Kind::Unauthorized);
    // With the connection lost, the client cannot tell whether the device was registered, so the
    // expected text says unconfirmed and not failed.
    m_service->addFault({.kind = LocalFault::Kind::Drop});
    outcome = awaitOutcome(
        KelvraAccountAPI::registerPushDevice(api, linToken, deviceToken, "production"));
    QCOMPARE(outcome.errorText(), QStringLiteral("连接中断，操作结果尚未确认，请刷新核对"));
}

void TestAccountOperations::deletionChoice()
{
    AccountDeletionChoice choice("org-1", "r7");
    QCOMPARE(choice.orgId(), QStringLiteral("org-1"));
    QCOMPARE(choice.revision(), QStringLiteral("r7"));
    choice.setAction(AccountDeletionChoice::handover);
    choice.setSuccessorId("m-2");
    // The long form takes organisation, revision, action, successor and confirmation in that
    // order. The match also ties the constant to the text "handover".
    QCOMPARE(choice, AccountDeletionChoice("org-1", "r7", "handover", "m-2", false));
    // Choosing an action again starts without a successor.
    choice.setAction(AccountDeletionChoice::dissolve);
    QCOMPARE(choice.successorId(), QString());
    // This differs from the choice in the confirmation alone, so equality has to include it. The
    // last check does the same for the revision.
    QVERIFY(choice != AccountDeletionChoice("org-1", "r7", "dissolve", "", true));
    choice.setConfirmDissolution(true);
    QCOMPARE(choice, AccountDeletionChoice("org-1", "r7", "dissolve", "", true));
    QVERIFY(choice != AccountDeletionChoice("org-1", "r8", "dissolve", "", true));
}

void TestAccountOperations::deletionRequests_data()
{
    QTest::addColumn<QList<AccountDeletionChoice>>("choices");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    // The list decides the form of the request: empty gives DELETE with {} as its body, while one
    // choice or more gives POST to another path with confirmed and the choices.
    QTest::newRow("no choice") << QList<AccountDeletionChoice>() << QByteArray("DELETE")
                               << "/app/account" << QByteArray("{}");
    // org-b stands before org-a so that sorting the choices would be noticed. The dissolution's
    // empty revision and successor are sent as well.
    QTest::newRow("hand-over then dissolution, in order")
        << QList<AccountDeletionChoice> {AccountDeletionChoice("org-b", "2", "handover", "m-9"),
                                         AccountDeletionChoice("org-a", "", "dissolve", "", true)}
        << QByteArray("POST") << "/app/account/delete"
        << QByteArray(R"({"confirmed":true,"choices":[
            {"orgId":"org-b","revision":"2","action":"handover","successorId":"m-9","confirmDissolution":false},
            {"orgId":"org-a","revision":"","action":"dissolve","successorId":"","confirmDissolution":true}]})");
    QTest::newRow("empty texts sent as they are")
        << QList<AccountDeletionChoice> {AccountDeletionChoice("", "")} << QByteArray("POST")
        << "/app/account/delete" << QByteArray(R"({"confirmed":true,"choices":[
            {"orgId":"","revision":"","action":"","successorId":"","confirmDissolution":false}]})");
}

void TestAccountOperations::deletionRequests()
{
    QFETCH(QList<AccountDeletionChoice>, choices);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);

    // The canned success lets made-up organisations through, because the rows test what is sent
    // and not how the service judges it.
    answerWith(*m_service, QString(), 200, R"({"deleted":true})");
    const auto outcome = awaitOutcome(
        KelvraAccountAPI::deleteAccount(KelvraAPI(m_service->baseURL()), linToken, choices));
    QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));

    const auto requests = m_service->requests();
    QCOMPARE(requests.size(), 1);
    const RecordedRequest &sent = requests.first();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.path, path);
    QCOMPARE(sent.headers.value("authorization"), QByteArray("Bearer local-token-lin"));
    QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
    const QJsonDocument document = QJsonDocument::fromJson(sent.body);
    QVERIFY(document.isObject());
    // Objects compare by content, so the order of keys and the line breaks in the literal do not
    // matter, while the order within choices does. The DELETE form has no choices, so the loop
    // below then does nothing.
    QCOMPARE(document.object(), jsonObjectLiteral(body));
    // Each choice carries exactly its five keys.
    for (const QJsonValue &choice : document.object().value("choices").toArray())
        QCOMPARE(choice.toObject().size(), 5);
}

void TestAccountOperations::deletionAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("deleted");

    // As with the push answers, true and 1 count and the text "true" does not. Here, though, the
    // other answers end in an error and not in a false value.
    QTest::newRow("deleted") << QByteArray(R"({"deleted":true})") << true;
    QTest::newRow("deleted as 1") << QByteArray(R"({"deleted":1})") << true;
    QTest::newRow("deleted false") << QByteArray(R"({"deleted":false})") << false;
    QTest::newRow("deleted a text") << QByteArray(R"({"deleted":"true"})") << false;
    QTest::newRow("no deleted") << QByteArray(R"({"ok":true})") << false;
    QTest::newRow("empty object") << QByteArray("{}") << false;
    QTest::newRow("not JSON") << QByteArray("deleted") << false;
    QTest::newRow("empty body") << QByteArray() << false;
}

void TestAccountOperations::deletionAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, deleted);

    KelvraAPI api(m_service->baseURL());
    // The 2 matches the two deletions in the loop. Their lists cover both request forms, DELETE
    // without choices and POST with one.
    answerWith(*m_service, QString(), 200, answer, 2);
    const QList<QList<AccountDeletionChoice>> lists {{}, {dissolution(true)}};
    for (const auto &choices : lists) {
        const auto outcome = awaitOutcome(KelvraAccountAPI::deleteAccount(api, linToken, choices));
        QVERIFY(outcome.finished);
        if (deleted) {
            QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        } else {
            QVERIFY(outcome.error);
            // An answer that cannot be read leaves the deletion's outcome unknown.
            const bool unreadable = answer == "deleted";
            // Text that is not JSON leaves the outcome unknown. JSON without a true deleted, and
            // likewise an empty body, is reported as a deletion that did not complete and may be
            // tried again.
            QCOMPARE(outcome.error->kind(), unreadable ? Kind::Unconfirmed : Kind::Unavailable);
            QCOMPARE(outcome.errorText(), unreadable
                         ? QStringLiteral("操作结果尚未确认，请刷新核对")
                         : QStringLiteral("注销未完成，请重试"));
        }
    }
}

// 45 seconds, not the 15 of the plain DELETE form: shortened 100 times, 450 ms.
void TestAccountOperations::deletionTimeout()
{
    KelvraAPI::setTimeoutScale(0.01);
    KelvraAPI api(m_service->baseURL());
    // 250 ms lies between the two limits: it would overrun 15 seconds shortened to 150 ms but fits
    // into 450 ms, so success here depends on the longer one.
    m_service->addFault({.kind = LocalFault::Kind::Delay, .delayMs = 250});
    const auto inTime = awaitOutcome(KelvraAccountAPI::deleteAccount(api, "local-token-wang", {}));
    QVERIFY2(inTime.succeeded, qPrintable(inTime.errorText()));
    m_service->addFault({.kind = LocalFault::Kind::Delay, .delayMs = 700});
    // Another member's session is used, since the first deletion has ended the account behind the
    // wang token.
    const auto late = awaitOutcome(KelvraAccountAPI::deleteAccount(api, "local-token-liu", {}));
    QCOMPARE(late.errorText(), QStringLiteral("请求超时，操作结果尚未确认，请刷新核对"));
}

void TestAccountOperations::deletionEndToEnd_data()
{
    QTest::addColumn<QString>("memberId");
    QTest::addColumn<QList<AccountDeletionChoice>>("choices");
    QTest::addColumn<QString>("text"); // "": deleted

    // A member who owns no organisation may leave without choices, while the owner in the next row
    // is refused until the organisation is settled.
    QTest::newRow("member without organisation to settle")
        << SampleOrganisation::cameraId << QList<AccountDeletionChoice>() << "";
    QTest::newRow("owner without choices")
        << SampleOrganisation::superAdminId << QList<AccountDeletionChoice>()
        << "请先处理名下组织再注销";
    QTest::newRow("owner hands over") << SampleOrganisation::superAdminId
                                      << QList<AccountDeletionChoice> {handover("m-zhou")} << "";
    QTest::newRow("owner dissolves") << SampleOrganisation::superAdminId
                                     << QList<AccountDeletionChoice> {dissolution(true)} << "";
    QTest::newRow("dissolution not confirmed")
        << SampleOrganisation::superAdminId << QList<AccountDeletionChoice> {dissolution(false)}
        << "请确认解散组织";
    QTest::newRow("hand-over to oneself")
        << SampleOrganisation::superAdminId << QList<AccountDeletionChoice> {handover("m-lin")}
        << "接任人无效";
    // Built by hand because the handover helper fixes revision 1; the 0 is what makes this choice
    // stale.
    QTest::newRow("stale revision") << SampleOrganisation::superAdminId
                                    << QList<AccountDeletionChoice> {AccountDeletionChoice(
                                           "org-xinghe", "0", "handover", "m-zhou")}
                                    << "组织信息已更新，请刷新后重试";
}

void TestAccountOperations::deletionEndToEnd()
{
    QFETCH(QString, memberId);
    QFETCH(QList<AccountDeletionChoice>, choices);
    QFETCH(QString, text);

    KelvraAPI api(m_service->baseURL());
    // A reference to the service's own state, so the checks after the deletion see its effect. The
    // phone is copied out beforehand for the second sign-in attempt.
    const ServiceState &state = m_service->state();
    const QString phone = state.member(memberId).value("phone").toString();
    const QString password = SampleOrganisation::passwordFor(memberId);
    // Signing in gives a session besides the sample token, which lets the test check that a
    // deletion ends both.
    const auto signedIn = awaitOutcome(KelvraAuthAPI::login(api, phone, password));
    QVERIFY2(signedIn.value, qPrintable(signedIn.errorText()));
    const QString token = signedIn.value->token;

    const auto outcome = awaitOutcome(KelvraAccountAPI::deleteAccount(api, token, choices));
    if (!text.isEmpty()) {
        // A refused deletion must leave the user signed in, so the same token still gets an answer
        // from app/me. The rest of the function applies to a deletion that succeeded.
        QCOMPARE(outcome.errorText(), text);
        QVERIFY(awaitOutcome(api.get("app/me", token, {}, 20)).value);
        return;
    }
    QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));

    // Every session of the account ends and it can no longer sign in.
    for (const QString &old : {token, SampleOrganisation::tokenFor(memberId)}) {
        const auto me = awaitOutcome(api.get("app/me", old, {}, 20));
        QVERIFY(me.error);
        QCOMPARE(me.error->kind(), Kind::Unauthorized);
    }
    // The phone and password are the ones that worked above, yet the error is an unknown account
    // and not a wrong password.
    const auto again = awaitOutcome(KelvraAuthAPI::login(api, phone, password));
    QVERIFY(again.error);
    QCOMPARE(again.error->kind(), Kind::UnknownAccount);
    // The member's record stays in the service and is marked as left rather than removed.
    QVERIFY(state.member(memberId).value("left").toBool());

    // The member without choices gets here too, so the list is checked before first(). After a
    // hand-over the successor is a super administrator; after a dissolution the company is empty.
    if (!choices.isEmpty() && choices.first().action() == AccountDeletionChoice::handover)
        QVERIFY(state.member(choices.first().successorId()).value("isSuper").toBool());
    if (!choices.isEmpty() && choices.first().action() == AccountDeletionChoice::dissolve)
        QVERIFY(state.company().isEmpty());
}

QTEST_GUILESS_MAIN(TestAccountOperations)
#include "tst_AccountOperations.moc"
