/*
 * Runs the organisation operations against the fixture's local service and checks the value or
 * error they return, the JSON body they sent and whether they set off a refresh. Each test starts
 * from a new fixture signed in as the super admin, acts through store() and then looks at the
 * recorded requests or the service's state. The tests of late answers delay a response, start the
 * operation without waiting, switch the account and expect Unauthorized.
 */
#include "AppDepartment.h"
#include "AppStaffRecord.h"
#include "OrganisationOperations.h"
#include "SampleOrganisation.h"
#include "StaffPermissions.h"
#include "StoreFailure.h"
#include "StoreFixture.h"

#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Builds the record handed to updateStaff(). It is marked allowed each time, yet that value
// reaches the request only if the caller passes true for the last argument, as the memberBody()
// rows show.
AppStaffRecord staffRecord(const QString &id, const QString &title,
                           std::optional<QString> departmentId)
{
    AppStaffRecord record;
    record.id = id;
    record.title = title;
    // Without a department the request still names the field, with null as its value.
    record.departmentId = departmentId;
    record.allowed = true;
    return record;
}

} // namespace

// Company, departments, members and the hand-over of a leaving member.
class OrganisationWritesTest : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    // Has to run before init() builds the first fixture, which should already find the test
    // settings.
    void initTestCase() { useTestSettings(); }

    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn(linToken));
    }

    void cleanup() { m_fixture.reset(); }

    void renameCompany()
    {
        // Blanks and a line break count as no name. The refusal comes before anything is sent, so
        // the list of requests stays empty.
        auto renamed = awaitOutcome(store().organisation().renameCompany(" \n "));
        QCOMPARE(renamed.errorText(), QStringLiteral("先写下公司名"));
        QVERIFY(service().requests().isEmpty());

        renamed = awaitOutcome(store().organisation().renameCompany("  星河影像  "));
        // The two blanks on either side are gone both from the returned name and from the body
        // that was sent.
        QCOMPARE(renamed.value, std::optional<QString>("星河影像"));
        QCOMPARE(lastBody(*m_fixture, "/app/company"), QJsonObject({{"name", "星河影像"}}));

        // The session is checked before the name: the same kind of blank name that gave a text
        // above now gives Unauthorized.
        store().clearSession();
        renamed = awaitOutcome(store().organisation().renameCompany(" "));
        QCOMPARE(renamed.error->kind(), StoreFailure::Kind::Unauthorized);
    }

    void createDepartment()
    {
        auto created
            = awaitOutcome(store().organisation().createDepartment("运营部", std::nullopt));
        QVERIFY2(created.value, qPrintable(created.errorText()));
        QCOMPARE(created.value->name, QStringLiteral("运营部"));
        // Without a parent the key is left out altogether, and not sent as null like a member's
        // missing departmentId.
        QCOMPARE(lastBody(*m_fixture, "/app/departments"), QJsonObject({{"name", "运营部"}}));

        created = awaitOutcome(
            store().organisation().createDepartment("短视频组", QStringLiteral("d-content")));
        QCOMPARE(created.value->parentId, std::optional<QString>("d-content"));
        QCOMPARE(lastBody(*m_fixture, "/app/departments"),
                 QJsonObject({{"name", "短视频组"}, {"parentId", "d-content"}}));
        // Neither creation sets off a refresh, whereas editing a department does, as
        // updateDepartmentRefreshes() checks.
        QVERIFY(!refreshed());
    }

    void departmentAnswerAfterAccountChangeIsDropped()
    {
        // The delay leaves time to switch the account while the answer is still on its way.
        service().addFault(
            {.path = "/app/departments", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        // Starts the operation and returns at once. Waiting for it here would let the answer
        // arrive before the switch.
        const auto running
            = startRunning(store().organisation().createDepartment("迟到部", std::nullopt));
        m_fixture->switchAccount(zhouToken);
        QVERIFY(waitUntilFinished(running));
        // The service did answer, but for the earlier session, so the caller gets an error and no
        // department.
        QCOMPARE(running.outcome->error->kind(), StoreFailure::Kind::Unauthorized);
    }

    void staffListCountsForTheSessionThatAsked()
    {
        const auto staff = awaitOutcome(store().organisation().loadStaff());
        QVERIFY(staff.value);
        QVERIFY(std::any_of(staff.value->cbegin(), staff.value->cend(), [](const auto &member) {
            return member.id == SampleOrganisation::superAdminId && member.isSuper;
        }));
        // A successful load also fills the list that staff() returns, and both must agree.
        QCOMPARE(store().organisation().staff(), *staff.value);

        service().addFault({.path = "/app/staff", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running = startRunning(store().organisation().loadStaff());
        m_fixture->switchAccount(zhouToken);
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->error->kind(), StoreFailure::Kind::Unauthorized);
    }

    void updateDepartmentRefreshes()
    {
        AppDepartment department;
        department.id = QStringLiteral("d-post");
        department.name = QStringLiteral("后期制作部");
        department.permissions = store().account()->permissions;
        const auto updated = awaitOutcome(store().organisation().updateDepartment(department));
        QVERIFY2(updated.value, qPrintable(updated.errorText()));
        QCOMPARE(updated.value->name, QStringLiteral("后期制作部"));
        const QJsonObject body = lastBody(*m_fixture, "/app/departments/d-post");
        // QJsonObject returns its keys sorted, so this order is alphabetical and not that of
        // sending. The id goes into the path and must not appear in the body.
        QCOMPARE(body.keys(), QStringList({"name", "permissions"}));
        QVERIFY(refreshed());
    }

    void memberBody_data()
    {
        QTest::addColumn<bool>("sendAllowed");
        QTest::addColumn<bool>("withDepartment");
        QTest::addColumn<bool>("withExtras");
        // Holds the body without permissions; memberBody() adds those for the row with extras.
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("title only, no department")
            << false << false << false << QByteArray(R"({"title":"摄像","departmentId":null})");
        QTest::newRow("allowed asked for")
            << true << true << false
            << QByteArray(R"({"allowed":true,"title":"摄像","departmentId":"d-shoot"})");
        QTest::newRow("login e-mail and the permissions' own form")
            << false << true << true
            << QByteArray(
                   R"({"title":"摄像","departmentId":"d-shoot","loginEmail":"wang@example.com"})");
    }

    void memberBody()
    {
        QFETCH(bool, sendAllowed);
        QFETCH(bool, withDepartment);
        QFETCH(bool, withExtras);
        QFETCH(QByteArray, expected);
        const AppStaffRecord record
            = staffRecord(SampleOrganisation::cameraId, "摄像",
                          withDepartment ? std::optional<QString>("d-shoot") : std::nullopt);
        std::optional<QString> email;
        std::optional<StaffPermissions> permissions;
        QJsonObject expectedBody = QJsonDocument::fromJson(expected).object();
        if (withExtras) {
            // The service takes a registered e-mail only for a member not yet bound.
            QJsonObject camera = service().state().member(SampleOrganisation::cameraId);
            // With the phone emptied the service sees the member as not yet bound. This must
            // happen before the update, or the e-mail would be refused.
            camera.insert("phone", QString());
            service().state().putMember(camera);
            email = QStringLiteral("wang@example.com");
            permissions = StaffPermissions::defaults();
            permissions->finance = true;
            // Taken from the object's own JSON form, so the test settles where the permissions go
            // in the body and not how they are laid out.
            expectedBody.insert("permissions", permissions->jsonObject());
        }
        const auto updated = awaitOutcome(
            store().organisation().updateStaff(record, email, permissions, sendAllowed));
        QVERIFY2(updated.value, qPrintable(updated.errorText()));
        QCOMPARE(updated.value->title, QStringLiteral("摄像"));
        // The objects are compared whole: key order does not matter, but a surplus key fails, so
        // the rows also prove that allowed is absent unless asked for.
        QCOMPARE(lastBody(*m_fixture, "/app/staff/m-wang"), expectedBody);
        QVERIFY(!refreshed()); // another member's entry
    }

    void ownEntryRefreshes()
    {
        const auto updated = awaitOutcome(store().organisation().updateStaff(
            staffRecord(SampleOrganisation::superAdminId, "老板", "d-mgmt"), std::nullopt,
            std::nullopt, false));
        QVERIFY2(updated.value, qPrintable(updated.errorText()));
        // The edited entry belongs to the signed-in member, so the account has to be read again
        // and its title follows.
        QVERIFY(refreshed());
        QCOMPARE(store().account()->title, QStringLiteral("老板"));
    }

    void memberFailures_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: a refusal by status
        QTest::addColumn<QString>("message");
        QTest::newRow("not a member record") << QByteArray(R"({"ok":true})") << "权限没写下";
        QTest::newRow("refused") << QByteArray() << "没有人事管理权限";
    }

    void memberFailures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        // An empty answer means signing in as a member without the right to edit staff. Otherwise
        // the super admin stays signed in and gets an answer that holds no member record.
        if (answer.isEmpty())
            QVERIFY(m_fixture->signIn(QStringLiteral("local-token-wang")));
        else
            service().addFault(
                {.path = "/app/staff/m-liu", .kind = LocalFault::Kind::Body, .body = answer});
        const auto updated = awaitOutcome(store().organisation().updateStaff(
            staffRecord(SampleOrganisation::editorId, "剪辑", "d-post"), {}, {}, false));
        QCOMPARE(updated.errorText(), message);
        QVERIFY(!refreshed());
    }

    void leaveHandOver()
    {
        // Stands in for the service on the first leave, which therefore only tests the body: with
        // no assignee and no tasks it is an empty object.
        service().addFault({.path = "/app/staff/m-wang/leave",
                            .kind = LocalFault::Kind::Body,
                            .body = R"({"ok":true})"});
        auto left = awaitOutcome(
            store().organisation().submitStaffLeave(SampleOrganisation::cameraId, {}, {}, {}));
        QVERIFY(left.succeeded);
        QCOMPARE(lastBody(*m_fixture, "/app/staff/m-wang/leave"), QJsonObject());
        QVERIFY(refreshed());

        // This second call reaches the service itself, whose state shows the member as left
        // afterwards. Single tasks go out as a map from task id to new assignee, here t-none to
        // m-chen, beside the general assignee.
        left = awaitOutcome(store().organisation().submitStaffLeave(
            SampleOrganisation::cameraId, SampleOrganisation::editorId,
            {{"t-none", SampleOrganisation::directorId}}, {}));
        QVERIFY2(left.succeeded, qPrintable(left.errorText()));
        QCOMPARE(lastBody(*m_fixture, "/app/staff/m-wang/leave"),
                 QJsonObject({{"assigneeId", "m-liu"},
                              {"taskAssignees", QJsonObject({{"t-none", "m-chen"}})}}));
        QVERIFY(service().state().member(SampleOrganisation::cameraId).value("left").toBool());
    }
};

QTEST_MAIN(OrganisationWritesTest)
#include "tst_OrganisationWrites.moc"
