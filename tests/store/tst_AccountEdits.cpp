/*
 * Checks what the store shows while profile and e-mail edits run and what remains after they fail,
 * and how a fault report is sent. Each test gets a new fixture signed in as the sample manager,
 * and reaches the store and the local service through it. startRunning() leaves a call pending so
 * that the store can be inspected midway, while awaitOutcome() waits for its end. Failures surface
 * in different ways: updateProfile() succeeds and leaves a message in the store, the e-mail steps
 * answer false, and sendFaultReport() passes the error to its caller.
 */
#include "AccountOperations.h"
#include "SampleOrganisation.h"
#include "StoreFailure.h"
#include "StoreFixture.h"

#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Accepted by the local service for both the old and the new address; the tests use "000000" as
// the wrong code.
const QString emailCode = QStringLiteral("135790");
// An inline data: image is sent as it is, unlike the https address in
// failedProfileEditRollsBack_data, which does not count as an avatar.
const QString inlineAvatar = QStringLiteral("data:image/png;base64,AAAA");

} // namespace

// Profile and e-mail edits, and the fault report, against the local service.
class AccountEditsTest : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }

    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn(zhouToken));
        // Later tests rely on this member's address and stored record, so a wrong account is
        // caught here first.
        QCOMPARE(store().account()->openId, SampleOrganisation::managerId);
    }

    void cleanup() { m_fixture.reset(); }

    void nicknameShownWhileTheRequestRuns()
    {
        // Has to be a copy, since the store's account changes while the request runs.
        const KelvraAccount before = *store().account();
        // With the answer held back, the new name seen below can only come from the store's own
        // early update.
        service().addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running
            = startRunning(store().profile().updateProfile(QStringLiteral("  小周 \n"), {}));
        QCOMPARE(store().account()->name, QStringLiteral("小周"));
        // Comparing the whole account shows that the early update touches the name and nothing
        // else.
        KelvraAccount expected = before;
        expected.name = QStringLiteral("小周");
        QCOMPARE(*store().account(), expected);

        QVERIFY(waitUntilFinished(running));
        QVERIFY(running.outcome->succeeded);
        QVERIFY(!store().errorMessage());
        QCOMPARE(store().account()->name, QStringLiteral("小周"));
        QCOMPARE(service().state().member(SampleOrganisation::managerId).value("name").toString(),
                 QStringLiteral("小周"));
        const QList<RecordedRequest> sent = m_fixture->requestsTo("/app/me");
        QCOMPARE(sent.last().method, QByteArray("PATCH"));
        // The name goes out trimmed: "  小周 \n" is sent as "小周". No avatar was given, so its key is
        // left out of the body.
        QCOMPARE(bodyOf(sent.last()), QJsonObject({{"personName", "小周"}}));
    }

    void avatarSentOnlyAsInlineImage()
    {
        QVERIFY(awaitOutcome(store().profile().updateProfile({}, inlineAvatar)).succeeded);
        QCOMPARE(store().account()->avatarUrl, std::optional<QString>(inlineAvatar));
        // The reverse of the nickname case: without a nickname the body has no "personName", so
        // the edit does not ask for a change of name.
        QCOMPARE(bodyOf(m_fixture->requestsTo("/app/me").last()),
                 QJsonObject({{"avatarUrl", inlineAvatar}}));
    }

    void failedProfileEditRollsBack_data()
    {
        QTest::addColumn<QString>("nickname"); // empty: none given
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<QByteArray>("answer"); // empty: a 500 "服务器忙"
        QTest::addColumn<bool>("sends");
        QTest::addColumn<QString>("message");
        QTest::newRow("server failure")
            << "新名字" << QString() << QByteArray() << true << "服务器忙";
        // The service answers, but without a viewer there is no proof that the edit was stored, so
        // "ok" alone still counts as failure.
        QTest::newRow("answer without viewer")
            << "新名字" << QString() << QByteArray(R"({"ok":true})") << true << "没写下";
        // Without a nickname, and with a remote address that does not count, nothing is left to
        // send. The edit is refused before any request.
        QTest::newRow("remote avatar alone") << QString() << "https://cdn.example/a.png"
                                             << QByteArray() << false << "先写下昵称或头像";
    }

    void failedProfileEditRollsBack()
    {
        QFETCH(QString, nickname);
        QFETCH(QString, avatar);
        QFETCH(QByteArray, answer);
        QFETCH(bool, sends);
        QFETCH(QString, message);
        const KelvraAccount before = *store().account();
        // In the remote avatar row this fault is queued but not reached. That row's own message
        // and its count of 0 show it.
        if (answer.isEmpty())
            service().addFault({.path = "/app/me", .status = 500, .message = "服务器忙"});
        else
            service().addFault({.path = "/app/me", .kind = LocalFault::Kind::Body, .body = answer});
        // An empty cell must become an absent value. An empty string would be a blank nickname,
        // which is ignored without a message, as blankNicknameDoesNothing shows.
        std::optional<QString> givenNickname;
        std::optional<QString> givenAvatar;
        if (!nickname.isEmpty())
            givenNickname = nickname;
        if (!avatar.isEmpty())
            givenAvatar = avatar;
        // The call succeeds even though the edit fails, so a caller has to look at errorMessage()
        // to learn of it.
        QVERIFY(
            awaitOutcome(store().profile().updateProfile(givenNickname, givenAvatar)).succeeded);
        QCOMPARE(*store().account(), before);
        QCOMPARE(store().errorMessage().value_or(QString()), message);
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/me"), sends ? 1 : 0);
        QCOMPARE(store().source(), SessionSource::Account);
    }

    void blankNicknameDoesNothing()
    {
        // Set beforehand to show that a blank edit neither clears nor replaces an earlier message.
        store().setErrorMessage(QStringLiteral("之前的提示"));
        QVERIFY(
            awaitOutcome(store().profile().updateProfile(QStringLiteral(" \n "), {})).succeeded);
        QVERIFY(service().requests().isEmpty());
        QCOMPARE(store().errorMessage().value_or(QString()), QStringLiteral("之前的提示"));
    }

    // An unauthorized answer signs out only while the token that received it is current.
    void unauthorizedProfileWrite_data()
    {
        QTest::addColumn<bool>("emailWrite");
        QTest::addColumn<bool>("switchMeanwhile");
        for (bool emailWrite : {false, true}) {
            const char *write = emailWrite ? "e-mail" : "profile";
            QTest::addRow("%s, same session", write) << emailWrite << false;
            QTest::addRow("%s, account changed meanwhile", write) << emailWrite << true;
        }
    }

    void unauthorizedProfileWrite()
    {
        QFETCH(bool, emailWrite);
        QFETCH(bool, switchMeanwhile);
        // The service forgets the token while the store still holds it, so the next write is
        // answered as unauthorized.
        service().state().removeSession(zhouToken);
        service().addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        // Only one of the two is started in a row. The other stays empty and must not be waited
        // for.
        Running<void> profile;
        Running<bool> email;
        if (emailWrite)
            email = startRunning(store().profile().changeAccountEmail(
                "a@example.com", emailCode, "zhou@xinghe-studio.example", emailCode));
        else
            profile = startRunning(store().profile().updateProfile(QStringLiteral("小周"), {}));
        // Must come before the wait: the refusal has to arrive when the other token is already
        // current.
        if (switchMeanwhile)
            m_fixture->switchAccount(linToken);
        if (emailWrite)
            QVERIFY(waitUntilFinished(email));
        else
            QVERIFY(waitUntilFinished(profile));
        if (switchMeanwhile)
            QCOMPARE(store().sessionToken(), std::optional<QString>(linToken));
        else
            QVERIFY(!store().sessionToken());
    }

    // Follows the steps in order: a code to the old address, its check, a code to the new address
    // backed by the old code, and finally the change with both codes.
    void emailConversation()
    {
        auto step = awaitOutcome(store().profile().sendProfileEmailCode("old", "", ""));
        QCOMPARE(step.value, std::optional<bool>(true));
        step = awaitOutcome(store().profile().checkOldEmailCode("000000"));
        QCOMPARE(step.value, std::optional<bool>(false));
        QCOMPARE(store().errorMessage().value_or(QString()), QStringLiteral("验证码错误"));
        step = awaitOutcome(store().profile().checkOldEmailCode(emailCode));
        QCOMPARE(step.value, std::optional<bool>(true));
        // The correct code also clears the message left by the wrong attempt.
        QVERIFY(!store().errorMessage());
        step = awaitOutcome(
            store().profile().sendProfileEmailCode("new", "zhou.new@example.com", emailCode));
        QCOMPARE(step.value, std::optional<bool>(true));
        QVERIFY(!store().isLoggingIn());

        const QJsonObject sent
            = bodyOf(m_fixture->requestsTo("/app/auth/profile-email/code").last());
        QCOMPARE(
            sent,
            QJsonObject(
                {{"purpose", "new"}, {"email", "zhou.new@example.com"}, {"oldCode", emailCode}}));

        step = awaitOutcome(store().profile().changeAccountEmail(
            " Zhou.New@Example.com ", emailCode, "zhou@xinghe-studio.example", emailCode));
        QCOMPARE(step.value, std::optional<bool>(true));
        QCOMPARE(store().account()->email, QStringLiteral("zhou.new@example.com"));
        QVERIFY(service().state().accounts().byEmail("zhou.new@example.com"));
    }

    void emailChangeKeepsRequestedAddressWhenViewerHasNone()
    {
        // This viewer carries no e-mail. Taking it over as it stands would lose the new address,
        // so the store keeps the requested one, in lower case.
        service().addFault({.path = "/app/me",
                            .kind = LocalFault::Kind::Body,
                            .body = R"({"viewer":{"openId":"m-zhou","name":"周明"}})"});
        const auto changed = awaitOutcome(store().profile().changeAccountEmail(
            "Other@Example.com", emailCode, "zhou@xinghe-studio.example", emailCode));
        QCOMPARE(changed.value, std::optional<bool>(true));
        QCOMPARE(store().account()->email, QStringLiteral("other@example.com"));
    }

    void emailChangeRefused()
    {
        const auto changed = awaitOutcome(store().profile().changeAccountEmail(
            "other@example.com", "000000", "zhou@xinghe-studio.example", emailCode));
        QCOMPARE(changed.value, std::optional<bool>(false));
        QCOMPARE(store().errorMessage().value_or(QString()), QStringLiteral("验证码错误"));
        // A refused change must leave the old address in place, as the new one was not confirmed.
        QCOMPARE(store().account()->email, QStringLiteral("zhou@xinghe-studio.example"));
    }

    // The code steps share one busy flag, isLoggingIn(). While it is up, another step answers
    // false instead of queueing.
    void secondCodeStepWhileOneRuns()
    {
        service().addFault({.path = "/app/auth/profile-email/code",
                            .kind = LocalFault::Kind::Delay,
                            .delayMs = 300});
        const auto first = startRunning(store().profile().sendProfileEmailCode("old", "", ""));
        QVERIFY(store().isLoggingIn());
        const auto second = awaitOutcome(store().profile().checkOldEmailCode(emailCode));
        QCOMPARE(second.value, std::optional<bool>(false));
        // The code was correct, so the false comes from the running step. A count of 0 shows that
        // the check was not even sent.
        QCOMPARE(m_fixture->requestCount("POST", "/app/auth/profile-email/check"), 0);
        QVERIFY(waitUntilFinished(first));
        QCOMPARE(first.outcome->value, std::optional<bool>(true));
        QVERIFY(!store().isLoggingIn());
    }

    void signedOutEditsAnswerFalse()
    {
        store().clearSession();
        // Cleared after the sign-out, so that the empty list at the end speaks for the edits
        // alone.
        service().clearRequests();
        QCOMPARE(awaitOutcome(store().profile().sendProfileEmailCode("old", "", "")).value,
                 std::optional<bool>(false));
        QCOMPARE(
            awaitOutcome(store().profile().changeAccountEmail("a@b.c", "1", "d@e.f", "2")).value,
            std::optional<bool>(false));
        // This call has no boolean answer, so being signed out looks like success here; only the
        // empty request list shows that nothing was done.
        QVERIFY(awaitOutcome(store().profile().updateProfile(QStringLiteral("名"), {})).succeeded);
        QVERIFY(service().requests().isEmpty());
    }

    void accountEmailText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("email");
        QTest::newRow("trimmed, lower case") << " \tZhou@Example.COM\n"
                                             << "zhou@example.com";
        // Text without an at sign is ignored and the account keeps its address, so a phone number
        // cannot end up in the e-mail field.
        QTest::newRow("no at sign") << "13800000002"
                                    << "zhou@xinghe-studio.example";
    }

    void accountEmailText()
    {
        QFETCH(QString, text);
        QFETCH(QString, email);
        // Works on the account directly, with nothing to await, so the result can be read on the
        // next line.
        store().profile().updateAccountEmail(text);
        QCOMPARE(store().account()->email, email);
    }

    void faultReport()
    {
        const auto sent = awaitOutcome(store().profile().sendFaultReport(
            "点了保存没有反应", "13800000002", "0F8FAD5B-D9CB-469F-A165-70867728950E", "1.4.0"));
        QVERIFY2(sent.succeeded, qPrintable(sent.errorText()));
        const RecordedRequest request = m_fixture->requestsTo("/app/fault-reports").first();
        // The report goes out under the member's own token, and the body repeats each given text
        // unchanged.
        QCOMPARE(request.headers.value("authorization"), "Bearer " + zhouToken.toUtf8());
        QCOMPARE(bodyOf(request),
                 QJsonObject({{"description", "点了保存没有反应"},
                              {"contact", "13800000002"},
                              {"reportId", "0F8FAD5B-D9CB-469F-A165-70867728950E"},
                              {"version", "1.4.0"},
                              {"platform", "Linux"}}));
    }

    void faultReportFailures()
    {
        // Unlike a profile write, a report answered with 401 does not end the session; the error
        // only goes to the caller.
        service().addFault({.path = "/app/fault-reports", .status = 401, .message = "请先登录"});
        auto sent = awaitOutcome(store().profile().sendFaultReport("问题", "联系", "id-1", ""));
        QCOMPARE(sent.error->kind(), StoreFailure::Kind::Unauthorized);
        QCOMPARE(store().sessionToken(), std::optional<QString>(zhouToken)); // session kept

        store().clearSession();
        service().clearRequests();
        // Without a session the caller gets the same kind of failure, but it is raised locally: no
        // request leaves the store.
        sent = awaitOutcome(store().profile().sendFaultReport("问题", "联系", "id-1", ""));
        QCOMPARE(sent.error->kind(), StoreFailure::Kind::Unauthorized);
        QVERIFY(service().requests().isEmpty());
    }
};

// The class with Q_OBJECT lives in this .cpp file, so the generated moc file has to be included
// after it for the test slots to be found.
QTEST_MAIN(AccountEditsTest)
#include "tst_AccountEdits.moc"
