/*
 * Runs the store's customer, published video and film study operations against a local service,
 * checking both what was sent and what the service holds afterwards. A test queues its faults on
 * the service first, then either awaits a call to its end with awaitOutcome or leaves it in flight
 * with startRunning, so that the account or the store can change under it. Recorded requests pile
 * up until clearRequests, so a test with two phases clears them in between to keep the second
 * phase's checks apart from the first.
 */
#include "AppCustomerRecord.h"
#include "CustomerOperations.h"
#include "FilmStudyDeletion.h"
#include "FilmStudyOperations.h"
#include "FilmStudyRecord.h"
#include "FilmStudyRequest.h"
#include "FilmStudyRoutes.h"
#include "SampleOrganisation.h"
#include "StoreFailure.h"
#include "StoreFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Looks in the service's own state, not in the store, so a true result proves that the change was
// stored. An unknown project or video gives false, the same as an unmarked video.
bool isGift(const ServiceState &state, const QString &projectId, const QString &videoId)
{
    // toArray() returns an array by value, which the loop keeps alive after the temporaries before
    // it are gone.
    for (const QJsonValue &video : state.project(projectId).value("videos").toArray()) {
        if (video.toObject().value("id").toString() == videoId)
            return video.toObject().value("gift").toBool();
    }
    return false;
}

// Only the request id varies, so two bodies differ in identity and not in content. The version is
// left at its default; a test that edits an existing study has to set it.
FilmStudyRequest studyBody(const QString &requestId)
{
    return {.requestId = requestId,
            .videoUrl = "https://v.example/1",
            .coreTheme = "开头三秒",
            .explanation = "先给结果再讲过程"};
}

} // namespace

// Customers, the gift flag and trash of published videos, and film studies.
class CustomersPublishFilmStudiesTest : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }

    void init()
    {
        // Tests change the service's state, such as its trash capability or a member's
        // permissions, so each one gets a fixture of its own. If the sign-in fails, Qt Test skips
        // the test function.
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn(linToken));
    }

    // Qt Test calls this even when a failed check has returned early from the test, so the fixture
    // never outlives its test.
    void cleanup() { m_fixture.reset(); }

    void customerBodies()
    {
        auto created = awaitOutcome(
            store().customers().createCustomer("青柠茶饮", "意向客户", std::nullopt));
        QVERIFY2(created.value, qPrintable(created.errorText()));
        // The whole object is compared, so a "phone" key sent for std::nullopt would fail here.
        QCOMPARE(lastBody(*m_fixture, "/app/customers"),
                 QJsonObject({{"name", "青柠茶饮"}, {"kind", "意向客户"}}));
        // An empty phone is not the same as none: the key is sent with an empty string. A missing
        // key would read as undefined and compare unequal.
        created = awaitOutcome(store().customers().createCustomer("橙子", "意向客户", QString()));
        QCOMPARE(lastBody(*m_fixture, "/app/customers").value("phone"), QJsonValue(QString()));

        AppCustomerRecord customer = *created.value;
        customer.name = QStringLiteral("橙子果业");
        customer.phone = QStringLiteral("13900000099");
        // With false the new phone number stays out of the body, although the record holds it; the
        // comparison of the whole object below proves that. The empty project list is sent all the
        // same.
        auto edited = awaitOutcome(store().customers().updateCustomer(customer, false));
        QVERIFY2(edited.value, qPrintable(edited.errorText()));
        const QString path = "/app/customers/" + customer.id;
        QCOMPARE(lastBody(*m_fixture, path),
                 QJsonObject(
                     {{"name", "橙子果业"}, {"kind", "意向客户"}, {"projectIds", QJsonArray()}}));
        // With true the phone goes along, and the returned record carries the new number.
        edited = awaitOutcome(store().customers().updateCustomer(customer, true));
        QCOMPARE(edited.value->phone, QStringLiteral("13900000099"));
        // None of the creations and edits above makes the store refresh.
        QVERIFY(!refreshed());

        // The reply arrives but holds no customer, so the creation has to fail with its own
        // message instead of returning an empty record.
        service().addFault(
            {.path = "/app/customers", .kind = LocalFault::Kind::Body, .body = "{}"});
        created = awaitOutcome(store().customers().createCustomer("x", "y", std::nullopt));
        QCOMPARE(created.errorText(), QStringLiteral("客户没写下"));
    }

    void giftFlag()
    {
        // Blank ids are dropped, and a batch with nothing left succeeds without sending a request.
        QVERIFY(awaitOutcome(store().customers().updatePublishedVideo({"", ""}, true)).succeeded);
        QVERIFY(service().requests().isEmpty());

        // Three entries become one PATCH: the blank one is dropped and the repeated id is sent
        // once.
        const auto marked = awaitOutcome(
            store().customers().updatePublishedVideo({"p-chayin-v01", "", "p-chayin-v01"}, true));
        QVERIFY2(marked.succeeded, qPrintable(marked.errorText()));
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/videos/p-chayin-v01"), 1);
        QCOMPARE(lastBody(*m_fixture, "/app/videos/p-chayin-v01"), QJsonObject({{"gift", "是"}}));
        QVERIFY(isGift(service().state(), "p-chayin", "p-chayin-v01"));
        QVERIFY(refreshed());

        // Clearing the flag sends an explicit "否"; the field is not simply left out.
        QVERIFY(awaitOutcome(store().customers().updatePublishedVideo({"p-chayin-v01"}, false))
                    .succeeded);
        QCOMPARE(lastBody(*m_fixture, "/app/videos/p-chayin-v01"), QJsonObject({{"gift", "否"}}));
    }

    void giftBatchStopsAtFirstFailure()
    {
        // The batch runs in order, one video at a time: v01 is stored, v02 fails, and v03 is never
        // sent.
        service().addFault(
            {.path = "/app/videos/p-chayin-v02", .status = 500, .message = "写入失败"});
        const auto marked = awaitOutcome(store().customers().updatePublishedVideo(
            {"p-chayin-v01", "p-chayin-v02", "p-chayin-v03"}, true));
        QCOMPARE(marked.errorText(), QStringLiteral("写入失败"));
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/videos/p-chayin-v02"), 1);
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/videos/p-chayin-v03"), 0);
        QVERIFY(isGift(service().state(), "p-chayin", "p-chayin-v01"));
        // The refresh happens despite the failure, because v01 has already changed on the service.
        QVERIFY(refreshed());

        service().clearRequests();
        // This reply reports success but contains no video, which counts as a failed write.
        service().addFault({.path = "/app/videos/p-chayin-v04",
                            .kind = LocalFault::Kind::Body,
                            .body = R"({"ok":true})"});
        const auto unreadable
            = awaitOutcome(store().customers().updatePublishedVideo({"p-chayin-v04"}, true));
        QCOMPARE(unreadable.errorText(), QStringLiteral("发布记录没写下"));
    }

    // An account change in the middle of a batch stops it with the old token.
    void giftBatchStopsAtAccountChange()
    {
        // The delay holds the first answer back long enough for the account to change before the
        // second video's turn.
        service().addFault(
            {.path = "/app/videos/p-chayin-v01", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running = startRunning(
            store().customers().updatePublishedVideo({"p-chayin-v01", "p-chayin-v02"}, true));
        // The switch must wait until the first PATCH has been recorded. Otherwise the batch might
        // stop before sending anything, and the missing second request would prove nothing about
        // stopping midway.
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("PATCH", "/app/videos/p-chayin-v01") == 1; }));
        m_fixture->switchAccount(zhouToken);
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->error->kind(), StoreFailure::Kind::Unauthorized);
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/videos/p-chayin-v02"), 0);
        // The refresh that follows reads the account now signed in, never with the old token.
        QVERIFY(QTest::qWaitFor([&] { return refreshed(); }));
        for (const RecordedRequest &request : m_fixture->requestsTo("/app/tasks"))
            QCOMPARE(request.headers.value("authorization"), "Bearer " + zhouToken.toUtf8());
    }

    // A failure that arrives after the store is gone is still a failure for the caller.
    void giftFailureAfterTheStoreIsGone()
    {
        service().addFault(
            {.path = "/app/videos/no-such-video", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running
            = startRunning(store().customers().updatePublishedVideo({"no-such-video"}, true));
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("PATCH", "/app/videos/no-such-video") == 1; }));
        // From here on store() must not be used. The outcome is read through running, which does
        // not depend on the store, and it still carries the specific message.
        m_fixture->store.reset();
        QVERIFY(waitUntilFinished(running));
        QVERIFY(!running.outcome->succeeded);
        QCOMPARE(running.outcome->errorText(), QStringLiteral("发布记录不存在"));
    }

    void videoTrashProbesBeforeEveryDeletion()
    {
        const auto trashed = awaitOutcome(
            store().customers().trashPublishedVideo({"p-chayin-v01", "p-chayin-v02"}));
        QVERIFY2(trashed.succeeded, qPrintable(trashed.errorText()));
        // Only the first four exchanges matter: probe, deletion, probe, deletion. Requests of the
        // refresh may come after them.
        const QStringList sent = exchanges(service().requests()).mid(0, 4);
        QCOMPARE(sent[0], QStringLiteral("GET /app/me"));
        QCOMPARE(sent[2], QStringLiteral("GET /app/me"));
        // The prefix fits both ids, so the check leaves open which video goes first.
        QVERIFY(sent[1].startsWith("DELETE /app/videos/p-chayin-v0"));
        QVERIFY(sent[3].startsWith("DELETE /app/videos/p-chayin-v0"));
        QVERIFY(refreshed());

        service().clearRequests();
        // With the capability off, the probe's answer ends the call before any DELETE is sent.
        service().state().setTrashCapability(false);
        const auto refused
            = awaitOutcome(store().customers().trashPublishedVideo({"p-chayin-v03"}));
        QCOMPARE(refused.errorText(), QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
        QCOMPARE(m_fixture->requestCount("DELETE", "/app/videos/p-chayin-v03/trash"), 0);
    }

    void filmStudyAccess_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("withoutProfilePage");
        QTest::addColumn<bool>("canUse");
        // Losing the profile page does not shut out the super admin; for the member in the last
        // row it does.
        QTest::newRow("super admin") << linToken << true << true;
        QTest::newRow("member with the profile page") << zhouToken << false << true;
        QTest::newRow("member without the profile page") << zhouToken << true << false;
    }

    void filmStudyAccess()
    {
        QFETCH(QString, token);
        QFETCH(bool, withoutProfilePage);
        QFETCH(bool, canUse);
        const QString memberId = service().state().memberForToken(token);
        if (withoutProfilePage) {
            // QJsonObject values are copies, so the changed permissions must be put back into the
            // member, and the member back into the state.
            QJsonObject member = service().state().member(memberId);
            QJsonObject permissions = member.value("permissions").toObject();
            permissions.insert("profile", false);
            member.insert("permissions", permissions);
            service().state().putMember(member);
        }
        // This second sign-in comes after the permission change, so the session starts with the
        // changed permissions.
        QVERIFY(m_fixture->signIn(token));
        QCOMPARE(store().filmStudies().canUseFilmStudies(), canUse);

        FilmStudyRecord others;
        others.creatorId = SampleOrganisation::directorId;
        others.canEdit = true;
        FilmStudyRecord own = others;
        own.creatorId = memberId;
        const bool super = token == linToken;
        // A member may edit a study only when it is their own and its canEdit is set; the super
        // admin needs neither. For the member with the profile page the three checks therefore
        // give false, true and false.
        QCOMPARE(store().filmStudies().canEditFilmStudy(others), canUse && super);
        QCOMPARE(store().filmStudies().canEditFilmStudy(own), canUse);
        own.canEdit = false;
        QCOMPARE(store().filmStudies().canEditFilmStudy(own), canUse && super);
    }

    void filmStudyRoundTrip()
    {
        const auto saved
            = awaitOutcome(store().filmStudies().saveFilmStudy(std::nullopt, studyBody("r-1")));
        QVERIFY2(saved.value, qPrintable(saved.errorText()));
        const QString id = saved.value->id;

        FilmStudyRequest edit = studyBody("r-2");
        edit.version = saved.value->version;
        const auto edited = awaitOutcome(store().filmStudies().saveFilmStudy(id, edit));
        QVERIFY2(edited.value, qPrintable(edited.errorText()));
        // The same edit again still carries the version from before the first edit, so it is a
        // conflict, even though its request id is unchanged.
        const auto conflict = awaitOutcome(store().filmStudies().saveFilmStudy(id, edit));
        QCOMPARE(conflict.errorText(), FilmStudyRoutes::conflictMessage());

        // Each step hands on the version from the answer before it: the deletion takes the edited
        // record, and the restore takes the version that the deletion returned.
        const auto deleted = awaitOutcome(store().filmStudies().deleteFilmStudy(*edited.value));
        QVERIFY2(deleted.value, qPrintable(deleted.errorText()));
        QCOMPARE(deleted.value->id, id);
        const auto restored
            = awaitOutcome(store().filmStudies().restoreFilmStudy(id, deleted.value->version));
        QVERIFY2(restored.value, qPrintable(restored.errorText()));
        const auto listed = awaitOutcome(store().filmStudies().loadFilmStudies());
        QVERIFY(std::any_of(listed.value->cbegin(), listed.value->cend(),
                            [&id](const FilmStudyRecord &study) { return study.id == id; }));
    }

    // The service stores the study; the answer arrives for a session that has ended.
    void sessionChangeDuringFilmStudySave()
    {
        service().addFault(
            {.path = "/app/film-studies", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running
            = startRunning(store().filmStudies().saveFilmStudy(std::nullopt, studyBody("r-9")));
        m_fixture->switchAccount(zhouToken);
        QVERIFY(waitUntilFinished(running));
        // The caller is told to sign in although the study was saved. The late answer leaves the
        // new account's session alone, and the request id still finds the study on the service.
        QCOMPARE(running.outcome->errorText(), QStringLiteral("请先登录"));
        QCOMPARE(store().sessionToken(), std::optional<QString>(zhouToken));
        QVERIFY(!service().state().filmStudies().studyForRequest("r-9").isEmpty());
    }
};

QTEST_MAIN(CustomersPublishFilmStudiesTest)
#include "tst_CustomersPublishFilmStudies.moc"
