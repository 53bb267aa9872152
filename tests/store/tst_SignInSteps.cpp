/*
 * Drives the sign-in, registration, organisation and phone-change steps of a store against the
 * fixture's local service, and checks the token, account, message, busy mark and recorded requests
 * that each leaves. A step that stops for consent is started with startRunning, answered through
 * answerConsent and then waited for; the others are awaited directly. Each test gets a new fixture
 * with the session and the request log cleared, so counts and tokens belong to that test alone.
 * Answers that come too late are made by putting a delay on one path and switching the account
 * while it runs.
 */
#include "AuthenticationAnswer.h"
#include "JoinOffer.h"
#include "KelvraAPI.h"
#include "KelvraAuthAPI.h"
#include "RegistrationConsent.h"
#include "SampleOrganisation.h"
#include "SignInOperations.h"
#include "StoreFailure.h"
#include "StoreFixture.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The codes the tests send as correct ones; "000000" or "1" is sent where a wrong code is wanted.
const QString smsCode = QStringLiteral("246810");
const QString emailCode = QStringLiteral("135790");

// Answers the consent sheet once it shows, as the person would.
bool answerConsent(RegistrationConsent &consent, bool agree)
{
    // A set target means that the step has reached its question. The wait keeps the event loop
    // running, so that a request sent before the question can be answered, and gives up after 10
    // s.
    if (!QTest::qWaitFor([&] { return consent.target().has_value(); }, 10000))
        return false;
    if (agree) {
        // The tick comes before confirm. A refusal needs no tick and ends the question with false.
        consent.setChecked(true);
        consent.confirm();
    } else {
        consent.finish(false);
    }
    return true;
}

} // namespace

// QtTest runs init before and cleanup after each test row, and takes the rows of a slot from the
// slot of the same name ending in _data.
class SignInStepsTest : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }

    void init()
    {
        // The order matters: clearRequests comes last, so that nothing sent while the fixture is
        // set up or the session is cleared is counted by the tests that expect no request, or
        // exactly one.
        m_fixture = std::make_unique<StoreFixture>();
        store().clearSession();
        service().clearRequests();
    }

    void cleanup() { m_fixture.reset(); }

    // An empty message means that errorMessage must hold no value at all. Both 13999999999 and the
    // password "nope" end signed out, but only the second may leave a text.
    void passwordSignIn_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("openId"); // empty: stays signed out
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");

        QTest::newRow("phone") << "13800000002"
                               << "local-pass-zhou" << SampleOrganisation::managerId
                               << "zhou@xinghe-studio.example" << QString();
        // Typed capitals find the same account, and the expected address is the lower-case one, so
        // the typed form must not be kept as the account's e-mail.
        QTest::newRow("e-mail typed with capitals")
            << "Zhou@Xinghe-Studio.example"
            << "local-pass-zhou" << SampleOrganisation::managerId << "zhou@xinghe-studio.example"
            << QString();
        QTest::newRow("unknown account shows nothing")
            << "13999999999"
            << "whatever" << QString() << QString() << QString();
        QTest::newRow("wrong password") << "13800000002"
                                        << "nope" << QString() << QString() << "账号或密码错误";
    }

    void passwordSignIn()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, openId);
        QFETCH(QString, email);
        QFETCH(QString, message);

        const auto outcome = awaitOutcome(store().signIn().loginWithPassword(account, password));
        // This holds for the refused rows too: a wrong password is told through errorMessage and
        // not as an error of the outcome, so success here does not mean signed in.
        QVERIFY(outcome.succeeded);
        QVERIFY(!store().isLoggingIn());
        if (openId.isEmpty()) {
            QCOMPARE(store().source(), SessionSource::Guest);
            QVERIFY(!store().sessionToken());
            QCOMPARE(store().errorMessage().value_or(QString()), message);
            // value_or above makes a missing message and a blank one look alike; this comparison
            // tells them apart.
            QCOMPARE(store().errorMessage().has_value(), !message.isEmpty());
            return;
        }
        QCOMPARE(store().source(), SessionSource::Account);
        QVERIFY(store().sessionToken() && !store().sessionToken()->isEmpty());
        QCOMPARE(store().account()->openId, openId);
        QCOMPARE(store().account()->email, email);
        QVERIFY(!store().isLoginPresented());
        QVERIFY(!store().errorMessage());
        // The new token is a working session of the service.
        QCOMPARE(service().state().memberForToken(*store().sessionToken()), openId);
    }

    // An answer with a blank token signs nobody in: nothing stored, the unreadable-answer text.
    void blankTokenIsAFailedSignIn()
    {
        // The fault replaces the body of the login answer. The password is right and a viewer is
        // present, so the token of two spaces is the one thing that can stop the sign-in.
        service().addFault(
            {.path = "/app/auth/login",
             .kind = LocalFault::Kind::Body,
             .body = R"({"token":"  ","viewer":{"openId":"m-zhou","name":"周岚"}})"});
        const auto outcome
            = awaitOutcome(store().signIn().loginWithPassword("13800000002", "local-pass-zhou"));
        QVERIFY(outcome.succeeded);
        QCOMPARE(store().source(), SessionSource::Guest);
        QVERIFY(!store().sessionToken());
        QVERIFY(!store().account());
        QCOMPARE(store().errorMessage().value_or(QString()), QStringLiteral("登录失败，请重试"));
    }

    // A registered number goes through without a question: no consent target is left, and the
    // login is posted exactly once.
    void phoneCodeSignInOfRegisteredNumber()
    {
        const auto outcome
            = awaitOutcome(store().signIn().loginWithPhoneCode("13800000002", smsCode, false));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(store().account()->openId, SampleOrganisation::managerId);
        QVERIFY(!store().registrationConsent().target());
        QCOMPARE(m_fixture->requestCount("POST", "/app/auth/phone/login"), 1);
    }

    // asksConsent says whether the step stops for consent before it fails. The wrong code comes
    // with a registered number, so that row runs to its end unaided; 12345 is unknown to the
    // service, so the question comes before the complaint about its format.
    void phoneCodeSignInFailures_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("asksConsent");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong code") << "13800000002"
                                    << "000000" << false << "验证码错误";
        QTest::newRow("malformed new number, after consent")
            << "12345" << smsCode << true << "手机号格式不正确";
    }

    void phoneCodeSignInFailures()
    {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(bool, asksConsent);
        QFETCH(QString, message);
        const auto running = startRunning(store().signIn().loginWithPhoneCode(phone, code, false));
        // Both directions matter: the row that asks would hang without an answer, and the row that
        // does not ask would spend 10 s waiting for a question and then fail.
        if (asksConsent)
            QVERIFY(answerConsent(store().registrationConsent(), true));
        QVERIFY(waitUntilFinished(running));
        // Unlike the password sign-in, a failed phone step hands its text to the caller as the
        // outcome's error.
        QCOMPARE(running.outcome->errorText(), message);
        QVERIFY(!store().isLoggingIn());
        QCOMPARE(store().source(), SessionSource::Guest);
    }

    // A new number registers through consent; the account then has no organisation yet.
    void phoneCodeRegistrationThroughConsent()
    {
        const auto running
            = startRunning(store().signIn().loginWithPhoneCode("13911112222", smsCode, false));
        QVERIFY(answerConsent(store().registrationConsent(), true));
        QVERIFY(waitUntilFinished(running));
        QVERIFY2(running.outcome->succeeded, qPrintable(running.outcome->errorText()));
        QCOMPARE(store().source(), SessionSource::Account);
        // An account without an organisation already has the source Account while isSignedIn is
        // still false, so one cannot be used in place of the other.
        QVERIFY(store().account()->needsOrg);
        QVERIFY(!store().isSignedIn());
        QCOMPARE(store().account()->phone, QStringLiteral("13911112222"));
    }

    // A refusal ends the step as cancelled and not as an error. The count of 0 for the login path
    // shows that the question comes before the code is used.
    void refusedConsentSendsNoSignIn()
    {
        const auto running
            = startRunning(store().signIn().loginWithPhoneCode("13911113333", smsCode, false));
        QVERIFY(store().isLoggingIn());
        QVERIFY(QTest::qWaitFor([&] { return store().registrationConsent().target().has_value(); },
                                10000));
        // A target is the kind of address, a colon and the address, so a phone number and an
        // e-mail address cannot be taken for each other.
        QCOMPARE(*store().registrationConsent().target(), QStringLiteral("phone:13911113333"));
        QVERIFY(answerConsent(store().registrationConsent(), false));
        QVERIFY(waitUntilFinished(running));
        QVERIFY(running.outcome->cancelled);
        QVERIFY(!store().isLoggingIn());
        QCOMPARE(m_fixture->requestCount("POST", "/app/auth/phone/login"), 0);
    }

    // The 300 ms delay keeps the first step open while two more are tried. Both must be turned
    // away at once with the same text, and neither may touch the first one: 13800000002 ends
    // signed in, not 13800000003.
    void secondPhoneStepWhileOneRuns()
    {
        service().addFault(
            {.path = "/app/auth/phone", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto first
            = startRunning(store().signIn().loginWithPhoneCode("13800000002", smsCode, false));
        const auto second
            = awaitOutcome(store().signIn().loginWithPhoneCode("13800000003", smsCode, false));
        QCOMPARE(second.errorText(), QStringLiteral("正在处理，请稍候"));
        // The call that was turned away must not clear the busy mark, which still belongs to the
        // first step.
        QVERIFY(store().isLoggingIn());
        const auto password = awaitOutcome(
            store().signIn().loginWithPhonePassword("13800000003", "local-pass-chen", ""));
        QCOMPARE(password.errorText(), QStringLiteral("正在处理，请稍候"));
        QVERIFY(waitUntilFinished(first));
        QVERIFY(first.outcome->succeeded);
        QCOMPARE(store().account()->openId, SampleOrganisation::managerId);
        QVERIFY(!store().isLoggingIn());
    }

    // With true as its last argument the step binds the number to the session's account. Without a
    // session it fails as Unauthorized before anything is sent, so the request log stays empty.
    void bindingNeedsASession()
    {
        const auto outcome
            = awaitOutcome(store().signIn().loginWithPhoneCode("13911114444", smsCode, true));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), StoreFailure::Kind::Unauthorized);
        QVERIFY(service().requests().isEmpty());
        QVERIFY(!store().isLoggingIn());
    }

    // The third argument picks the path. Left empty, the password is used as it stands and no
    // registration check is sent to /app/auth/phone; with a code, the password goes to the set
    // path and is the one the service holds afterwards.
    void phonePasswordSignInAndSetting()
    {
        auto outcome = awaitOutcome(
            store().signIn().loginWithPhonePassword("13800000003", "local-pass-chen", ""));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(store().account()->openId, SampleOrganisation::directorId);
        QCOMPARE(m_fixture->requestCount("POST", "/app/auth/phone"), 0);

        // Ends the session of the first half, so that the second call starts signed out as the
        // first one did.
        store().clearSession();
        outcome = awaitOutcome(
            store().signIn().loginWithPhonePassword("13800000003", "changed-pass", smsCode));
        QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
        QCOMPARE(m_fixture->requestCount("POST", "/app/auth/phone/password/set"), 1);
        QCOMPARE(service().state().accounts().byPhone("13800000003")->password,
                 QStringLiteral("changed-pass"));
    }

    // The result is an optional inside an optional. The outer one is set once the step has
    // returned; the inner one is true for a number with a password, false for one without, and
    // empty when consent was refused, as the last check shows.
    void phoneCheck()
    {
        auto outcome = awaitOutcome(store().signIn().checkPhoneRegistered("13800000008"));
        QCOMPARE(outcome.value, std::optional<std::optional<bool>>(false)); // no password
        outcome = awaitOutcome(store().signIn().checkPhoneRegistered("13800000002"));
        QCOMPARE(outcome.value, std::optional<std::optional<bool>>(true));
        QVERIFY(!store().registrationConsent().target());

        const auto running = startRunning(store().signIn().checkPhoneRegistered("13911115555"));
        QVERIFY(answerConsent(store().registrationConsent(), false));
        QVERIFY(waitUntilFinished(running));
        QVERIFY(running.outcome->value && !running.outcome->value->has_value());
    }

    void emailCheckAsksConsentForNewAddressOnly()
    {
        auto outcome
            = awaitOutcome(store().signIn().checkEmailRegistered("zhou@xinghe-studio.example"));
        QCOMPARE(outcome.value, std::optional<std::optional<bool>>(true));
        QVERIFY(!store().registrationConsent().target());

        const auto running
            = startRunning(store().signIn().checkEmailRegistered(" Fresh@Example.com"));
        QVERIFY(
            QTest::qWaitFor([&] { return store().registrationConsent().target().has_value(); }));
        QCOMPARE(*store().registrationConsent().target(),
                 QStringLiteral("email:fresh@example.com"));
        QVERIFY(answerConsent(store().registrationConsent(), true));
        QVERIFY(waitUntilFinished(running));
        // Agreeing to the consent registers nothing yet: the check still answers that the address
        // has no account.
        QCOMPARE(running.outcome->value, std::optional<std::optional<bool>>(false));
    }

    // Registration by e-mail: consent, then the account without organisation, then its own
    // organisation.
    void registrationThenOrganisation()
    {
        // The spaces and capitals are there to be followed through the step: the consent target
        // and the account show the tidied address, while the request body carries the text exactly
        // as typed.
        const QString typed = QStringLiteral("  New.Person@Example.com ");
        const auto running = startRunning(
            store().signIn().registerAccount(typed, emailCode, "secret-1", "新人", "", "", ""));
        QVERIFY(store().isLoggingIn());
        // The target is set as soon as startRunning returns, so no wait is needed. Registration
        // asks before it sends anything, whereas the phone and e-mail checks ask the service
        // first.
        QVERIFY(store().registrationConsent().target().has_value());
        QCOMPARE(*store().registrationConsent().target(),
                 QStringLiteral("email:new.person@example.com"));
        QVERIFY(answerConsent(store().registrationConsent(), true));
        QVERIFY(waitUntilFinished(running));
        QVERIFY(!store().isLoggingIn());
        QVERIFY(!store().errorMessage());
        QCOMPARE(store().source(), SessionSource::Account);
        QVERIFY(store().account()->needsOrg);
        QCOMPARE(store().account()->email, QStringLiteral("new.person@example.com"));
        const QList<RecordedRequest> sent = m_fixture->requestsTo("/app/auth/register");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(bodyOf(sent.first()).value("email").toString(), typed);
        QVERIFY(!sent.first().headers.contains("authorization"));

        // Creating the organisation goes on in the same session: the token taken here must still
        // be the store's afterwards, while needsOrg is cleared and isSuper is set.
        const QString token = *store().sessionToken();
        const auto created = awaitOutcome(
            store().signIn().createOrganization("新工作室", "", "https://cdn.example/a.png"));
        QVERIFY(created.succeeded);
        QVERIFY(!store().errorMessage());
        QVERIFY(!store().isLoggingIn());
        QCOMPARE(*store().sessionToken(), token);
        QVERIFY(!store().account()->needsOrg);
        QVERIFY(store().account()->isSuper);
        const QJsonObject body = bodyOf(m_fixture->requestsTo("/app/auth/org").first());
        // The whole body is compared, so both the empty second argument and the picture address
        // given as the third must be left out of the request.
        QCOMPARE(body, QJsonObject({{"orgName", "新工作室"}}));
    }

    // The address already has an account, yet consent is asked all the same, because registration
    // does not look the address up first. The refusal arrives with the answer and is shown as the
    // store's message.
    void registrationFailureShowsTheServiceText()
    {
        const auto running = startRunning(store().signIn().registerAccount(
            "zhou@xinghe-studio.example", emailCode, "secret-1", "", "", "", ""));
        QVERIFY(answerConsent(store().registrationConsent(), true));
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(store().errorMessage().value_or(QString()), QStringLiteral("该邮箱已经注册"));
        QVERIFY(!store().isLoggingIn());
        QCOMPARE(store().source(), SessionSource::Guest);

        // The target agreed to stays agreed until the session changes.
        const auto again = startRunning(store().signIn().registerAccount(
            "zhou@xinghe-studio.example", "000000", "secret-1", "", "", "", ""));
        // Nobody answers a question here, so this run can finish only if the earlier consent is
        // reused. The different text, now about the code, shows that a second request did go out.
        QVERIFY(waitUntilFinished(again));
        QCOMPARE(store().errorMessage().value_or(QString()), QStringLiteral("验证码错误"));
    }

    // Clearing the session must release a step that is waiting for consent. It has to end by
    // itself, take the target and the busy mark with it, and post no registration.
    void signOutWhileRegistrationWaitsForConsent()
    {
        const auto running = startRunning(store().signIn().registerAccount(
            "later@example.com", emailCode, "secret-1", "", "", "", ""));
        QVERIFY(
            QTest::qWaitFor([&] { return store().registrationConsent().target().has_value(); }));
        store().clearSession();
        QVERIFY(waitUntilFinished(running));
        QVERIFY(!store().isLoggingIn());
        QVERIFY(!store().registrationConsent().target());
        QCOMPARE(m_fixture->requestCount("POST", "/app/auth/register"), 0);
    }

    // byCode chooses the call that joins. The account ends in the same state either way; the two
    // rows differ in the message that the member sees.
    void joiningLeavesTheAccountAwaitingApproval_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("offer") << false << "已被禁止登录";
        QTest::newRow("code") << true << "这个部门还不能登录";
    }

    void joiningLeavesTheAccountAwaitingApproval()
    {
        QFETCH(bool, byCode);
        QFETCH(QString, message);
        // Registers the address that the offer is made to. The new account has needsOrg set, which
        // the join then has to clear.
        const auto running = startRunning(store().signIn().registerAccount(
            "invitee@xinghe-studio.example", emailCode, "secret-1", "小王", "", "", ""));
        QVERIFY(answerConsent(store().registrationConsent(), true));
        QVERIFY(waitUntilFinished(running));
        QVERIFY(store().account() && store().account()->needsOrg);

        const auto offers = awaitOutcome(store().signIn().loadJoinOffers());
        QCOMPARE(offers.value->size(), 1);
        QCOMPARE(offers.value->first().id(), QStringLiteral("org-xinghe"));

        const auto joined = byCode
            ? awaitOutcome(store().signIn().joinOrganizationWithCode("XH8K2Q", "", ""))
            : awaitOutcome(
                store().signIn().joinOrganization(offers.value->first().id(), "王小", ""));
        // The join succeeded although a message is set: the text tells the member why signing in
        // is not possible yet, so here a message is no sign of a failed step.
        QVERIFY(joined.succeeded);
        QVERIFY(store().account()->awaitingAllow);
        QVERIFY(!store().account()->needsOrg);
        QCOMPARE(store().errorMessage().value_or(QString()), message);
        QVERIFY(!store().isLoggingIn());
    }

    // Without a session the offers are looked up by address and code. A wrong code gives an empty
    // list and not an error, so the message alone tells it from an address without offers.
    void offersForAnEmail()
    {
        auto outcome = awaitOutcome(
            store().signIn().findJoinOffers("invitee@xinghe-studio.example", emailCode));
        QCOMPARE(outcome.value->size(), 1);
        QVERIFY(!store().errorMessage());
        outcome
            = awaitOutcome(store().signIn().findJoinOffers("invitee@xinghe-studio.example", "1"));
        QVERIFY(outcome.value->isEmpty());
        QCOMPARE(store().errorMessage().value_or(QString()), QStringLiteral("验证码错误"));
    }

    // The step texts must match the branches of organisationStepsFail: whatever is neither
    // "create" nor "join code" is run there as a join by offer.
    void organisationStepsFail_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("create: already in one") << "create"
                                                << "已加入组织";
        QTest::newRow("join: bad code") << "join code"
                                        << "组织码无效";
        QTest::newRow("join: unknown organisation") << "join offer"
                                                    << "组织不存在";
    }

    void organisationStepsFail()
    {
        QFETCH(QString, step);
        QFETCH(QString, message);
        // This account already belongs to an organisation, which is why "create" is refused. A
        // failed step must also leave its token in place, as the last check asks.
        m_fixture->switchAccount(linToken);
        AwaitOutcome<void> outcome;
        if (step == "create")
            outcome = awaitOutcome(store().signIn().createOrganization("又一个", "", ""));
        else if (step == "join code")
            outcome = awaitOutcome(store().signIn().joinOrganizationWithCode("NOPE00", "", ""));
        else
            outcome = awaitOutcome(store().signIn().joinOrganization("org-none", "", ""));
        QVERIFY(outcome.succeeded);
        QCOMPARE(store().errorMessage().value_or(QString()), message);
        QVERIFY(!store().isLoggingIn());
        QCOMPARE(*store().sessionToken(), linToken);
    }

    // Without a token nothing is sent. The join tells the member to sign in first, while
    // loadJoinOffers simply gives an empty list.
    void organisationStepsWithoutToken()
    {
        const auto outcome
            = awaitOutcome(store().signIn().joinOrganizationWithCode("XH8K2Q", "", ""));
        QVERIFY(outcome.succeeded);
        QCOMPARE(store().errorMessage().value_or(QString()), QStringLiteral("请先登录"));
        QVERIFY(service().requests().isEmpty());
        QVERIFY(awaitOutcome(store().signIn().loadJoinOffers()).value->isEmpty());
    }

    // The answer holds a token but no account. Neither may take effect: "local-token-other" must
    // not replace linToken, and the account must equal the copy taken before the call.
    void joinAnsweredWithoutAccountFails()
    {
        m_fixture->switchAccount(linToken);
        const std::optional<KelvraAccount> before = store().account();
        service().addFault({.path = "/app/auth/join",
                            .kind = LocalFault::Kind::Body,
                            .body = R"({"token":"local-token-other"})"});
        const auto outcome
            = awaitOutcome(store().signIn().joinOrganizationWithCode("XH8K2Q", "", ""));
        QVERIFY(outcome.succeeded);
        QCOMPARE(store().errorMessage().value_or(QString()),
                 QStringLiteral("加入没有完成，请再试一次"));
        QCOMPARE(*store().sessionToken(), linToken);
        QCOMPARE(store().account(), before);
        QVERIFY(!store().isLoggingIn());
    }

    // A join whose answer cannot tell is unconfirmed: the account is read again, and one that
    // shows the join went through is taken as a confirmed join leaves it.
    void unconfirmedJoinReadsTheAccountAgain_data()
    {
        // joinedMeanwhile says whether the service already holds the join when the store tries it;
        // answer is the unusable body that the store's own attempt gets back.
        QTest::addColumn<bool>("joinedMeanwhile");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("joined, answered without an account")
            << true << QByteArray(R"({"token":"x"})");
        QTest::newRow("joined, answered with a page") << true << QByteArray("<html></html>");
        QTest::newRow("not joined, answered without an account")
            << false << QByteArray(R"({"token":"x"})");
    }

    void unconfirmedJoinReadsTheAccountAgain()
    {
        QFETCH(bool, joinedMeanwhile);
        QFETCH(QByteArray, answer);
        const auto running = startRunning(store().signIn().registerAccount(
            "invitee@xinghe-studio.example", emailCode, "secret-1", "小王", "", "", ""));
        QVERIFY(answerConsent(store().registrationConsent(), true));
        QVERIFY(waitUntilFinished(running));
        QVERIFY(store().account() && store().account()->needsOrg);
        const QString token = *store().sessionToken();
        // The join is sent through the API with the store's own token but not through the store,
        // so the store still believes that the account needs an organisation.
        if (joinedMeanwhile) {
            // The service takes the join; only its answer is lost on the way.
            const KelvraAPI api(service().baseURL());
            QVERIFY(awaitOutcome(KelvraAuthAPI::joinOrganizationWithCode(api, token, "XH8K2Q", "",
                                                                         ""))
                        .value);
        }
        // Cleared here so that a request to /app/me found below can come only from the join under
        // test and not from the registration.
        service().clearRequests();
        service().addFault({.path = "/app/auth/join", .kind = LocalFault::Kind::Body, .body = answer});
        const auto joined
            = awaitOutcome(store().signIn().joinOrganizationWithCode("XH8K2Q", "", ""));
        QVERIFY(joined.succeeded);
        QVERIFY(!m_fixture->requestsTo("/app/me").isEmpty());
        QCOMPARE(*store().sessionToken(), token);
        // What the service holds decides, not what the answer said: needsOrg is gone exactly when
        // the join had really been made.
        QCOMPARE(store().account()->needsOrg, !joinedMeanwhile);
        QCOMPARE(store().errorMessage().has_value(), !joinedMeanwhile);
        QVERIFY(!store().isLoggingIn());
    }

    // A refused token signs out only while it is still the store's token.
    void unauthorizedAnswerOfAnOrganisationStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("switchMeanwhile");
        // Each step gets two rows, one where the session stays and one where another member signs
        // in while the answer is held back: six rows in all.
        for (const char *step : {"create", "join", "offers"}) {
            QTest::addRow("%s, same session", step) << step << false;
            QTest::addRow("%s, account changed meanwhile", step) << step << true;
        }
    }

    void unauthorizedAnswerOfAnOrganisationStep()
    {
        QFETCH(QString, step);
        QFETCH(bool, switchMeanwhile);
        // Signed in, then the service ends the session: the token is refused from now on.
        QVERIFY(m_fixture->signIn(linToken));
        // The store is not told. It goes on holding linToken and sends it with the next step,
        // which the service then refuses.
        service().state().removeSession(linToken);
        const QString path = step == "create" ? "/app/auth/org"
            : step == "join"                  ? "/app/auth/join"
                                              : "/app/auth/join-offers";
        // Holds the refusal back for 300 ms, which leaves time for the account to be switched
        // before it is read.
        service().addFault({.path = path, .kind = LocalFault::Kind::Delay, .delayMs = 300});
        // The offers step returns a list and the other two return nothing, so each kind needs a
        // handle of its own. Only the one that was started may be waited for.
        Running<void> voidRun;
        Running<QList<JoinOffer>> offersRun;
        if (step == "create")
            voidRun = startRunning(store().signIn().createOrganization("新工作室", "", ""));
        else if (step == "join")
            voidRun = startRunning(store().signIn().joinOrganizationWithCode("XH8K2Q", "", ""));
        else
            offersRun = startRunning(store().signIn().loadJoinOffers());
        if (switchMeanwhile)
            m_fixture->switchAccount(zhouToken);
        if (step == "offers")
            QVERIFY(waitUntilFinished(offersRun));
        else
            QVERIFY(waitUntilFinished(voidRun));
        // The refusal is about linToken. Once zhouToken is installed it must change nothing;
        // without a switch it makes the store a guest again, and quietly, with no message.
        if (switchMeanwhile) {
            QCOMPARE(store().sessionToken(), std::optional<QString>(zhouToken));
            QCOMPARE(store().source(), SessionSource::Account);
        } else {
            QVERIFY(!store().sessionToken());
            QCOMPARE(store().source(), SessionSource::Guest);
            QVERIFY(!store().errorMessage());
        }
        QVERIFY(!store().isLoggingIn());
    }

    // Organisation creation or a join answered after another sign-in installs nothing.
    void organisationResultAfterAccountChangeIsDropped_data()
    {
        QTest::addColumn<bool>("join");
        QTest::newRow("create") << false;
        QTest::newRow("join") << true;
    }

    void organisationResultAfterAccountChangeIsDropped()
    {
        QFETCH(bool, join);
        // A newly registered account has no organisation yet, so neither creating one nor joining
        // one is refused for already having one.
        const auto registered = startRunning(store().signIn().registerAccount(
            "founder@example.com", emailCode, "secret-1", "", "", "", ""));
        QVERIFY(answerConsent(store().registrationConsent(), true));
        QVERIFY(waitUntilFinished(registered));
        const QString path = join ? "/app/auth/join" : "/app/auth/org";
        service().addFault({.path = path, .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running = join
            ? startRunning(store().signIn().joinOrganizationWithCode("XH8K2Q", "", ""))
            : startRunning(store().signIn().createOrganization("晚到的工作室", "", ""));
        m_fixture->switchAccount(zhouToken);
        // The new member's account is brought up to date before it is copied. Otherwise a normal
        // refresh could change it later and look like the work of the late answer.
        QVERIFY(awaitOutcome(store().requestRefresh(true, false)).succeeded);
        const std::optional<KelvraAccount> zhou = store().account();
        QCOMPARE(zhou->openId, SampleOrganisation::managerId);
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(store().sessionToken(), std::optional<QString>(zhouToken));
        QCOMPARE(store().account(), zhou);
        QVERIFY(!store().errorMessage());
        QVERIFY(!store().isLoggingIn());
    }

    // Checking the code of the old number changes nothing by itself; changePhone then takes the
    // old number with its code, followed by the new number with its code. The token outlives the
    // change. Without a session the same check fails as Unauthorized.
    void phoneChange()
    {
        m_fixture->switchAccount(zhouToken);
        QVERIFY(awaitOutcome(store().requestRefresh(true, false)).succeeded);
        auto checked = awaitOutcome(store().signIn().checkPhoneChangeCode("000000"));
        QCOMPARE(checked.errorText(), QStringLiteral("验证码错误"));
        QVERIFY(!store().isLoggingIn());
        checked = awaitOutcome(store().signIn().checkPhoneChangeCode(smsCode));
        QVERIFY(checked.succeeded);
        const auto changed = awaitOutcome(
            store().signIn().changePhone("13800000002", smsCode, "13911116666", smsCode));
        QVERIFY2(changed.succeeded, qPrintable(changed.errorText()));
        QCOMPARE(store().account()->phone, QStringLiteral("13911116666"));
        QCOMPARE(*store().sessionToken(), zhouToken);
        QVERIFY(!store().isLoggingIn());

        store().clearSession();
        const auto signedOut = awaitOutcome(store().signIn().checkPhoneChangeCode(smsCode));
        QCOMPARE(signedOut.error->kind(), StoreFailure::Kind::Unauthorized);
    }

    // The local captcha page leads to its result address with a token that the code request
    // accepts.
    void captchaPageYieldsAToken()
    {
        // The page is fetched outside the store, because the token has to be read out of its text.
        QNetworkAccessManager manager;
        QNetworkReply *reply
            = manager.get(QNetworkRequest(service().baseURL().resolved(QUrl("/app/auth/captcha"))));
        QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
        const QString page = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        // The token stands behind the "#" and is a fixed prefix followed by hexadecimal digits and
        // hyphens. The group leaves out the address, so captured(1) is just the token that
        // sendPhoneCode needs.
        const QRegularExpressionMatch match
            = QRegularExpression("/app/auth/captcha/result#(local-captcha-[0-9a-f-]+)").match(page);
        QVERIFY(match.hasMatch());
        const auto sent
            = awaitOutcome(store().signIn().sendPhoneCode("13911117777", match.captured(1)));
        QVERIFY2(sent.succeeded, qPrintable(sent.errorText()));
    }

    // Both calls succeed as steps. An address that the service turns down shows in errorMessage
    // alone, so a caller has to look there and not at the outcome.
    void emailCodeRequest()
    {
        auto outcome = awaitOutcome(store().signIn().sendEmailCode("new@example.com"));
        QVERIFY(outcome.succeeded);
        QVERIFY(!store().errorMessage());
        outcome = awaitOutcome(store().signIn().sendEmailCode("not-an-address"));
        QVERIFY(outcome.succeeded);
        QCOMPARE(store().errorMessage().value_or(QString()), QStringLiteral("邮箱格式不正确"));
        QVERIFY(!store().isLoggingIn());
    }
};

QTEST_MAIN(SignInStepsTest)
#include "tst_SignInSteps.moc"
