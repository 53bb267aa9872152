/*
 * Drives account deletion, registration consent and push registration of a SessionStore against a
 * LocalService on loopback. init() signs in as the sample super admin and then clears the recorded
 * requests, so request lists hold only what a test itself causes. The deletion tests load a plan,
 * build a choice from the plan the store now holds, submit it, and compare the outcome with the
 * session state and the recorded requests. The reader and validity tests feed literal JSON to free
 * functions and need no service answer. Faults queued on the service delay or replace answers,
 * which is how calls are made to overlap or finish late.
 */
#include "StoreTestSupport.h"

#include "AccountDeletionChoice.h"
#include "AccountDeletionRequirement.h"
#include "AccountOperations.h"
#include "CancelSource.h"
#include "RegistrationConsent.h"
#include "StoreFailure.h"

#include <QJsonDocument>
#include <QtTest>

using namespace StoreTest;

namespace {

// The two reader messages separate a body whose shape cannot be read, such as a missing list, from
// an entry that lacks usable fields. The tests compare the full text, so a change of wording in
// the store must be repeated here.
const QString unreadable = QStringLiteral("无法读取组织交接要求，请刷新重试");
const QString incomplete = QStringLiteral("组织交接资料不完整，请刷新重试");
// Expected in each row of refusedDeletionsSendNothing, so the text alone does not tell which check
// refused.
const QString recheck = QStringLiteral("请重新核对组织处理方式后再注销");

// Malformed JSON or a top-level array comes out as an empty object, so a typo in a literal looks
// like the "empty object" row and not like a parse error.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Turns success and failure into one comparable string: empty when nothing was thrown, "?" when
// something was thrown that storeFailureOf does not recognise, and otherwise the failure's
// description.
QString readFailure(const QJsonObject &answer)
{
    try {
        readDeletionRequirements(answer);
    } catch (...) {
        // std::current_exception() is null outside a handler, so the conversion has to happen
        // inside the catch block.
        const std::optional<StoreFailure> failure = storeFailureOf(std::current_exception());
        return failure ? failure->errorDescription() : QStringLiteral("?");
    }
    return {};
}

} // namespace

// The account deletion plan over the local service, its reader and validity rule, and the
// registration consent with the token change rule that voids both.
class TestAccountDeletionPlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readerRefusesBrokenPlans_data();
    void readerRefusesBrokenPlans();
    void readerDefaultsAndCandidates();
    void choicesValidity_data();
    void choicesValidity();
    void loadAndDelete();
    void newerLoadDropsTheOlderAnswer();
    void refusedDeletionsSendNothing_data();
    void refusedDeletionsSendNothing();
    void failedDeletionKeepsPlanAndSession();
    void secondDeletionWhileOneRunsSendsNothing();
    void lateSuccessAfterSignOutDoesNotSignOutAgain();
    void tokenChangeRule();
    void consentRequests();
    void consentCancelledCaller();
    void pushRegistration();

private:
    // Adds up both paths, so an expected 0 rules out a deletion sent to either. The HTTP method is
    // not looked at: any request to "/app/account" would count.
    int deletions() const
    {
        return requestsTo(*m_service, "/app/account/delete").size()
            + requestsTo(*m_service, "/app/account").size();
    }
    AccountDeletionChoice handoverTo(const QString &successor) const;

    std::unique_ptr<LocalService> m_service;
    // init() replaces the service and the store but not this object, so what one test leaves in
    // the vault may still be there when the next store is built.
    MemoryVault m_vault;
    std::unique_ptr<SessionStore> m_store;
};

void TestAccountDeletionPlan::initTestCase()
{
    // Runs once before the first init(), so it takes effect before any SessionStore exists.
    isolateSettings(QStringLiteral("account-deletion"));
}

void TestAccountDeletionPlan::init()
{
    m_service = std::make_unique<LocalService>();
    // The service must be listening before its base URL is handed to the store below.
    QVERIFY(m_service->listenOnLoopback());
    SessionStoreEnvironment environment;
    environment.baseURL = m_service->baseURL();
    environment.tokenVault = &m_vault;
    // No window exists in this GUI-less test, so the environment answers the question itself.
    environment.hasActiveWindow = [] { return true; };
    m_store = std::make_unique<SessionStore>(environment);
    QVERIFY(signIn(*m_store, SampleOrganisation::superAdminId));
    // Signing in produces requests of its own. Without this, checks for an empty list, as in
    // pushRegistration, would see them.
    m_service->clearRequests();
}

void TestAccountDeletionPlan::cleanup()
{
    // The store goes first, while the service whose address it was given still exists.
    m_store.reset();
    m_service.reset();
}

// Copies the organisation and revision from the store's current plan, so a test varies only the
// successor. Call it only after loadDeletionPlan() has succeeded with at least one requirement: it
// dereferences the plan and takes the first entry without checking either.
AccountDeletionChoice TestAccountDeletionPlan::handoverTo(const QString &successor) const
{
    const AccountDeletionRequirement &requirement
        = m_store->profile().preparedDeletionPlan()->requirements.first();
    return AccountDeletionChoice(requirement.orgId, requirement.revision,
                                 AccountDeletionChoice::handover, successor);
}

// An empty message means that the reader accepts the plan; see the last row.
void TestAccountDeletionPlan::readerRefusesBrokenPlans_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    // Complete by itself, so the rows built from it fail through what they add: a bare 5, or the
    // same orgId a second time.
    const QByteArray good = R"({"orgId":"o1","revision":"r1","candidates":[]})";
    QTest::newRow("empty object") << QByteArray("{}") << unreadable;
    QTest::newRow("requirements null") << QByteArray(R"({"requirements":null})") << unreadable;
    // The bad element follows a good one, so a reader that looked only at the first would miss it.
    QTest::newRow("element not an object")
        << QByteArray(R"({"requirements":[)" + good + R"(,5]})") << unreadable;
    QTest::newRow("repeated orgId")
        << QByteArray(R"({"requirements":[)" + good + "," + good + "]}") << incomplete;
    QTest::newRow("empty orgId") << QByteArray(
        R"({"requirements":[{"orgId":"","revision":"r","candidates":[]}]})")
                                 << incomplete;
    // Numbers are not converted: revision 3 is refused, not read as "3".
    QTest::newRow("numeric revision")
        << QByteArray(R"({"requirements":[{"orgId":"o","revision":3,"candidates":[]}]})")
        << incomplete;
    // A missing candidate list is refused, whereas an empty one is fine, as o2 in
    // choicesValidity() shows.
    QTest::newRow("no candidates")
        << QByteArray(R"({"requirements":[{"orgId":"o","revision":"r"}]})") << incomplete;
    // A non-object here gives the incomplete message, while a non-object directly in
    // "requirements" gives the unreadable one.
    QTest::newRow("candidate not an object")
        << QByteArray(R"({"requirements":[{"orgId":"o","revision":"r","candidates":[1]}]})")
        << incomplete;
    // An empty list is a real answer, meaning that no organisation needs handling, and must not be
    // confused with the missing or null list above.
    QTest::newRow("empty plan") << QByteArray(R"({"requirements":[]})") << QString();
}

void TestAccountDeletionPlan::readerRefusesBrokenPlans()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QCOMPARE(readFailure(parse(json)), message);
}

// Shows which fields are lenient: a missing name, a mistyped count or a mistyped flag falls back
// to a default, where a bad orgId, revision or candidate list fails the whole plan.
void TestAccountDeletionPlan::readerDefaultsAndCandidates()
{
    const QList<AccountDeletionRequirement> plan = readDeletionRequirements(parse(R"({
        "requirements": [{"orgId": "o1", "revision": "r1", "memberCount": "12",
                          "canDissolve": "true",
                          "candidates": [{"id": "a", "name": "甲"}, {"id": "a", "name": "乙"},
                                         {"name": "无号"}, {"id": "b"}]},
                         {"orgId": "o2", "revision": "r2", "memberCount": 7.5, "orgName": "二",
                          "canDissolve": true, "candidates": [{"id": "a", "name": ""}]}]})"));
    QCOMPARE(plan.size(), 2);
    QCOMPARE(plan.at(0).orgName, QStringLiteral("组织"));
    // The count was the string "12", which is not parsed. The 7.5 in the second entry also becomes
    // 0, since it is not a whole number.
    QCOMPARE(plan.at(0).memberCount, 0);
    // The string "true" does not count as true. Dissolving stays off unless the service sends a
    // real boolean.
    QVERIFY(!plan.at(0).canDissolve);
    // Four candidates become two: the second "a" is dropped and the first name kept, the one
    // without an id is skipped, and "b" receives the default name.
    QCOMPARE(plan.at(0).candidates,
             QList<AccountSuccessor>({{"a", "甲"}, {"b", QStringLiteral("成员")}}));
    QCOMPARE(plan.at(1).memberCount, 0);
    QVERIFY(plan.at(1).canDissolve);
    // An empty name is kept, since only an absent one gets the default. The id "a" also appears
    // under o1, so duplicates are judged within one organisation.
    QCOMPARE(plan.at(1).candidates, QList<AccountSuccessor>({{"a", ""}}));
}

// The rows are judged against the plan in choicesValidity(): o1 at r1 offers only "a" and cannot
// be dissolved, while o2 at r2 can be dissolved and offers nobody.
void TestAccountDeletionPlan::choicesValidity_data()
{
    QTest::addColumn<QList<AccountDeletionChoice>>("choices");
    QTest::addColumn<bool>("valid");

    using C = AccountDeletionChoice;
    const QString h = C::handover;
    const QString d = C::dissolve;
    QTest::newRow("handover and dissolve")
        << QList<C>({C("o1", "r1", h, "a"), C("o2", "r2", d, "", true)}) << true;
    // Differs from the valid row only in the last argument, so the right to dissolve is not enough
    // without explicit consent.
    QTest::newRow("dissolve without consent")
        << QList<C>({C("o1", "r1", h, "a"), C("o2", "r2", d)}) << false;
    // Consent does not help for o1, whose plan entry has no canDissolve and so defaults to false.
    QTest::newRow("dissolve not allowed")
        << QList<C>({C("o1", "r1", d, "", true), C("o2", "r2", d, "", true)}) << false;
    QTest::newRow("successor not a candidate")
        << QList<C>({C("o1", "r1", h, "z"), C("o2", "r2", d, "", true)}) << false;
    QTest::newRow("empty successor")
        << QList<C>({C("o1", "r1", h, ""), C("o2", "r2", d, "", true)}) << false;
    QTest::newRow("other revision")
        << QList<C>({C("o1", "r0", h, "a"), C("o2", "r2", d, "", true)}) << false;
    // Two choices for two requirements, so comparing the counts would not be enough: o2 is left
    // undecided.
    QTest::newRow("one organisation twice")
        << QList<C>({C("o1", "r1", h, "a"), C("o1", "r1", h, "a")}) << false;
    QTest::newRow("a choice short") << QList<C>({C("o1", "r1", h, "a")}) << false;
    // A choice built without an action is not a decision, even though its organisation and
    // revision match.
    QTest::newRow("nothing chosen")
        << QList<C>({C("o1", "r1"), C("o2", "r2", d, "", true)}) << false;
}

void TestAccountDeletionPlan::choicesValidity()
{
    QFETCH(QList<AccountDeletionChoice>, choices);
    QFETCH(bool, valid);
    const QList<AccountDeletionRequirement> plan = readDeletionRequirements(parse(R"({
        "requirements": [{"orgId": "o1", "revision": "r1", "candidates": [{"id": "a"}]},
                         {"orgId": "o2", "revision": "r2", "canDissolve": true,
                          "candidates": []}]})"));
    QCOMPARE(deletionChoicesAreValid(plan, choices), valid);
    // With no requirements, an empty list of choices is valid, so an account without such
    // organisations can be deleted.
    QVERIFY(deletionChoicesAreValid({}, {}));
}

void TestAccountDeletionPlan::loadAndDelete()
{
    const auto loaded = awaitOutcome(m_store->profile().loadDeletionPlan());
    QVERIFY2(loaded.value, qPrintable(loaded.errorText()));
    QCOMPARE(loaded.value->size(), 1); // 林晓 is the studio's only super admin
    const AccountDeletionRequirement &studio = loaded.value->first();
    QCOMPARE(studio.orgId, QStringLiteral("org-xinghe"));
    QVERIFY(!studio.candidates.isEmpty());
    QVERIFY(m_store->profile().preparedDeletionPlan());
    // The plan remembers the token and generation it was loaded under, which ties it to this
    // session.
    QCOMPARE(m_store->profile().preparedDeletionPlan()->token, linToken);
    QCOMPARE(m_store->profile().preparedDeletionPlan()->generation,
             m_store->authenticationGeneration());

    const auto deleted = awaitOutcome(
        m_store->profile().deleteOwnAccount({handoverTo(SampleOrganisation::managerId)}));
    QVERIFY2(deleted.succeeded, qPrintable(deleted.errorText()));
    QCOMPARE(m_store->source(), SessionSource::Guest);
    QVERIFY(!m_store->profile().deletingOwnAccount());
    QCOMPARE(m_store->profile().preparedDeletionPlan(), std::nullopt);
    // Read from the service's own state: the handover was carried out there and not merely
    // reported as done.
    QVERIFY(m_service->state().member(SampleOrganisation::managerId).value("isSuper").toBool());
}

void TestAccountDeletionPlan::newerLoadDropsTheOlderAnswer()
{
    // The delay leaves the first load unanswered while the second one starts.
    m_service->addFault(
        {.path = "/app/account/deletion-plan", .kind = LocalFault::Kind::Delay, .delayMs = 200});
    auto first = m_store->profile().loadDeletionPlan();
    // Read after the first load has begun, so the increase by one belongs to the second. It shows
    // at once, before either answer is awaited.
    const quint64 revision = m_store->profile().deletionPlanRevision();
    auto second = m_store->profile().loadDeletionPlan();
    QCOMPARE(m_store->profile().deletionPlanRevision(), revision + 1);
    const auto secondOutcome = awaitOutcome(std::move(second));
    const auto firstOutcome = awaitOutcome(std::move(first));
    QVERIFY(secondOutcome.value);
    QVERIFY(firstOutcome.error);
    // The overtaken load reports Unauthorized although the second succeeds in the same session, so
    // this kind does not by itself mean that the member was signed out.
    QCOMPARE(firstOutcome.error->kind(), StoreFailure::Kind::Unauthorized);
    // Checked after both loads have ended: the dropped one did not take the plan away.
    QVERIFY(m_store->profile().preparedDeletionPlan());
}

// The strings are keys compared in the test body. A misspelt key would run an ordinary valid
// deletion and fail on the missing error.
void TestAccountDeletionPlan::refusedDeletionsSendNothing_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("no plan loaded") << "no plan";
    QTest::newRow("another member signed in since") << "other token";
    QTest::newRow("revision differs") << "revision";
    QTest::newRow("successor not offered") << "successor";
}

void TestAccountDeletionPlan::refusedDeletionsSendNothing()
{
    QFETCH(QString, situation);
    QList<AccountDeletionChoice> choices;
    // handoverTo() needs a prepared plan, so the row without one has to write its choice out by
    // hand.
    if (situation != "no plan") {
        QVERIFY(awaitOutcome(m_store->profile().loadDeletionPlan()).value);
        choices = {handoverTo(SampleOrganisation::managerId)};
    } else {
        choices = {AccountDeletionChoice("org-xinghe", "1", AccountDeletionChoice::handover,
                                         SampleOrganisation::managerId)};
    }
    // The choices were correct for the plan loaded before. Signing in under another token voids
    // that plan, as tokenChangeRule shows, so they are now refused.
    if (situation == "other token")
        QVERIFY(signIn(*m_store, SampleOrganisation::managerId));
    if (situation == "revision")
        choices = {AccountDeletionChoice(choices.first().orgId(), "stale",
                                         AccountDeletionChoice::handover,
                                         SampleOrganisation::managerId)};
    if (situation == "successor")
        choices = {handoverTo(SampleOrganisation::leftMemberId)};

    const auto outcome = awaitOutcome(m_store->profile().deleteOwnAccount(choices));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.errorText(), recheck);
    // Counts only the deletion paths, because loading the plan and signing in do send requests.
    QCOMPARE(deletions(), 0);
    QCOMPARE(m_store->source(), SessionSource::Account);
    QVERIFY(!m_store->profile().deletingOwnAccount());
}

void TestAccountDeletionPlan::failedDeletionKeepsPlanAndSession()
{
    QVERIFY(awaitOutcome(m_store->profile().loadDeletionPlan()).value);
    // The request is answered, but the body denies the deletion, so the store has to read the body
    // before it signs out. The retry below succeeds, so this fault must not outlast one request.
    m_service->addFault({.path = "/app/account/delete",
                         .kind = LocalFault::Kind::Body,
                         .body = R"({"deleted":false})"});
    const auto outcome = awaitOutcome(
        m_store->profile().deleteOwnAccount({handoverTo(SampleOrganisation::managerId)}));
    QCOMPARE(outcome.errorText(), QStringLiteral("注销未完成，请重试"));
    QCOMPARE(m_store->source(), SessionSource::Account);
    QVERIFY(m_store->profile().preparedDeletionPlan());
    // If the flag stayed up, the retry would be taken for a second call during a running deletion,
    // which reports success without sending anything.
    QVERIFY(!m_store->profile().deletingOwnAccount());
    // The member may try again with the same plan.
    QVERIFY(awaitOutcome(
                m_store->profile().deleteOwnAccount({handoverTo(SampleOrganisation::managerId)}))
                .succeeded);
    QCOMPARE(m_store->source(), SessionSource::Guest);
}

void TestAccountDeletionPlan::secondDeletionWhileOneRunsSendsNothing()
{
    QVERIFY(awaitOutcome(m_store->profile().loadDeletionPlan()).value);
    m_service->addFault(
        {.path = "/app/account/delete", .kind = LocalFault::Kind::Delay, .delayMs = 200});
    const QList<AccountDeletionChoice> choices {handoverTo(SampleOrganisation::managerId)};
    auto first = m_store->profile().deleteOwnAccount(choices);
    // Raised by the time the call returns, before any answer is awaited. The next call depends on
    // this to notice the first.
    QVERIFY(m_store->profile().deletingOwnAccount());
    // Success for this second caller does not prove that the account is gone: it sends nothing, as
    // the count of 1 below confirms.
    QVERIFY(awaitOutcome(m_store->profile().deleteOwnAccount(choices)).succeeded);
    QVERIFY(awaitOutcome(std::move(first)).succeeded);
    QCOMPARE(deletions(), 1);
    QCOMPARE(m_store->source(), SessionSource::Guest);
}

void TestAccountDeletionPlan::lateSuccessAfterSignOutDoesNotSignOutAgain()
{
    QVERIFY(awaitOutcome(m_store->profile().loadDeletionPlan()).value);
    m_service->addFault(
        {.path = "/app/account/delete", .kind = LocalFault::Kind::Delay, .delayMs = 200});
    auto deletion
        = m_store->profile().deleteOwnAccount({handoverTo(SampleOrganisation::managerId)});
    // Waits until the service has recorded the deletion, so that the sign-out below falls between
    // the request and its answer.
    QTRY_COMPARE(deletions(), 1);
    // The sign-out's logout must not end the token before the deletion is answered.
    m_service->addFault({.path = "/app/auth/logout", .kind = LocalFault::Kind::Body, .body = "{}"});
    m_store->clearSession();
    // Another member's session is now current. If the late success signed out whoever is present,
    // it would end this one.
    QVERIFY(signIn(*m_store, SampleOrganisation::managerId));
    // The caller still learns that the deletion succeeded; only its effect on the session is
    // withheld.
    QVERIFY(awaitOutcome(std::move(deletion)).succeeded);
    QCOMPARE(m_store->source(), SessionSource::Account);
    QCOMPARE(m_store->sessionToken(), std::optional<QString>(zhouToken));
    QVERIFY(!m_store->profile().deletingOwnAccount());
}

// Follows the generation through a series of changes. Starting from G, the same token keeps G,
// another token gives G+1, signing out G+2, and signing in with the first token again G+3, so a
// returning token does not bring back an old generation.
void TestAccountDeletionPlan::tokenChangeRule()
{
    QVERIFY(awaitOutcome(m_store->profile().loadDeletionPlan()).value);
    RegistrationConsent &consent = m_store->registrationConsent();
    consent.setChecked(true);
    // Checked but not confirmed, so this request is still open when the token changes.
    auto waiting = consent.request(QStringLiteral("email:new@xinghe-studio.example"));
    const quint64 generation = m_store->authenticationGeneration();
    const quint64 consentRevision = consent.revision();

    // A sign-in with the same token again changes nothing.
    QVERIFY(signInWithToken(*m_store, *m_service, linToken, false));
    QCOMPARE(m_store->authenticationGeneration(), generation);
    QVERIFY(m_store->profile().preparedDeletionPlan());
    QVERIFY(consent.isWaiting());

    QVERIFY(signInWithToken(*m_store, *m_service, zhouToken, false));
    QCOMPARE(m_store->authenticationGeneration(), generation + 1);
    QCOMPARE(m_store->profile().preparedDeletionPlan(), std::nullopt);
    QCOMPARE(consent.revision(), consentRevision + 1);
    QVERIFY(!consent.isWaiting());
    // The open request is answered with false, not left hanging and not ended with an error.
    QCOMPARE(*awaitOutcome(std::move(waiting)).value, false);

    signOutAndWait(*m_store, *m_service);
    QCOMPARE(m_store->authenticationGeneration(), generation + 2);
    QVERIFY(signInWithToken(*m_store, *m_service, linToken, false));
    QCOMPARE(m_store->authenticationGeneration(), generation + 3);
}

void TestAccountDeletionPlan::consentRequests()
{
    RegistrationConsent &consent = m_store->registrationConsent();
    const QString target = QStringLiteral("phone:13900000000");
    // An empty target is refused at once and leaves nothing waiting.
    QCOMPARE(*awaitOutcome(consent.request(QString())).value, false);
    QVERIFY(!consent.target());

    auto first = consent.request(target);
    QCOMPARE(consent.target(), std::optional<QString>(target));
    // A second request while one waits is refused; the first stays.
    QCOMPARE(*awaitOutcome(consent.request(QStringLiteral("phone:1"))).value, false);
    QCOMPARE(consent.target(), std::optional<QString>(target));

    // Confirming without the tick only sets a message. The request stays open, so ticking the box
    // and confirming again can still grant it.
    consent.confirm();
    QCOMPARE(consent.message(), QStringLiteral("请先勾选同意用户协议和隐私政策"));
    QVERIFY(consent.isWaiting());
    consent.setChecked(true);
    consent.confirm();
    QCOMPARE(*awaitOutcome(std::move(first)).value, true);
    QCOMPARE(consent.acceptedTarget(), target);
    QVERIFY(!consent.target());
    // The tick is cleared by the grant, so a later target needs its own. What was granted is
    // remembered through acceptedTarget().
    QVERIFY(!consent.checked());

    // Agreed before: granted at once. After sign-out it is asked again.
    QCOMPARE(*awaitOutcome(consent.request(target)).value, true);
    m_store->clearSession();
    QCOMPARE(consent.acceptedTarget(), QString());
    auto again = consent.request(target);
    QVERIFY(consent.isWaiting());
    consent.finish(false);
    QCOMPARE(*awaitOutcome(std::move(again)).value, false);
}

void TestAccountDeletionPlan::consentCancelledCaller()
{
    RegistrationConsent &consent = m_store->registrationConsent();
    CancelSource cancelled;
    cancelled.cancel();
    // A token cancelled beforehand gives false, and the request never becomes the current target.
    QCOMPARE(*awaitOutcome(consent.request("email:a@b.example", cancelled.token())).value, false);
    QVERIFY(!consent.target());

    CancelSource older;
    auto first = consent.request("email:a@b.example", older.token());
    older.cancel();
    QCOMPARE(*awaitOutcome(std::move(first)).value, false);
    QVERIFY(!consent.isWaiting());

    // An older caller's late cancellation leaves a newer request alone.
    CancelSource stale;
    auto second = consent.request("email:c@d.example", stale.token());
    // The box was not ticked in this test, so finish(true) grants directly; asking for the tick
    // belongs to confirm().
    consent.finish(true);
    QCOMPARE(*awaitOutcome(std::move(second)).value, true);
    auto third = consent.request("email:e@f.example");
    stale.cancel();
    // Gives a queued cancellation the chance to run. Without it, the next check could pass merely
    // because the cancellation had not arrived yet.
    QCoreApplication::processEvents();
    QVERIFY(consent.isWaiting());
    consent.finish(false);
    QCOMPARE(*awaitOutcome(std::move(third)).value, false);
}

void TestAccountDeletionPlan::pushRegistration()
{
    const QString device = QStringLiteral("0a1b2c3d");
    // This call has false as its last argument and the next one lacks a device. Both succeed as
    // nothing to do, without a request or a raised flag.
    QVERIFY(awaitOutcome(
                m_store->profile().registerPushDevice(device, QStringLiteral("development"), false))
                .succeeded);
    QVERIFY(!m_store->receivesRemoteNotifications());
    QVERIFY(awaitOutcome(m_store->profile().registerPushDevice(std::nullopt,
                                                               QStringLiteral("development"), true))
                .succeeded);
    QVERIFY(m_service->requests().isEmpty());

    QVERIFY(awaitOutcome(
                m_store->profile().registerPushDevice(device, QStringLiteral("development"), true))
                .succeeded);
    QVERIFY(m_store->receivesRemoteNotifications());

    // An answer that arrives after a sign-out is dropped.
    m_service->addFault(
        {.path = "/app/push/apple/devices", .kind = LocalFault::Kind::Delay, .delayMs = 200});
    QVERIFY(signIn(*m_store, SampleOrganisation::managerId));
    auto late = m_store->profile().registerPushDevice(device, QStringLiteral("development"), true);
    m_store->clearSession();
    QVERIFY(awaitOutcome(std::move(late)).succeeded);
    // The earlier registration had raised this flag. It ends up false, so the session change
    // lowers it and the late answer does not raise it again.
    QVERIFY(!m_store->receivesRemoteNotifications());
}

// Provides the QCoreApplication event loop that the asynchronous calls and QTRY_COMPARE rely on,
// without needing a display.
QTEST_GUILESS_MAIN(TestAccountDeletionPlan)
#include "tst_AccountDeletionPlan.moc"
