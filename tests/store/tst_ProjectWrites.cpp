/*
 * Exercises project creation, editing, resuming, options and trashing against the local service,
 * and follows each write into the store's project lists. Tests start signed in as a producer who
 * is not a workspace admin; those that need more rights sign in again with linToken. Conflicts are
 * provoked by sending an old version or revision, and failures by faults set on a path. Two tests
 * change the session while a request is delayed, to prove that nothing of the old session carries
 * on.
 */
#include "ProjectOperations.h"
#include "ProjectOptionRequest.h"
#include "ProjectRequest.h"
#include "SampleOrganisation.h"
#include "StoreFailure.h"
#include "StoreFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Returns a copy, so a project found before a write keeps its old values when the list is
// replaced. Callers that dereference the result at once rely on the project being present, since a
// missing id gives nullopt.
std::optional<AccountProject> findProject(const QList<AccountProject> &projects, const QString &id)
{
    for (const AccountProject &project : projects) {
        if (project.id == id)
            return project;
    }
    return std::nullopt;
}

} // namespace

// Project writes and project-level checks against the local service.
class ProjectWritesTest : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }

    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        // This account may edit projects it produces but may not manage project options, which
        // several tests below depend on.
        QVERIFY(m_fixture->signIn(zhouToken));
    }

    void cleanup() { m_fixture.reset(); }

    void createdProjectIsStored()
    {
        const auto created = awaitOutcome(store().projects().createProject(
            {.name = "新项目", .producerId = SampleOrganisation::managerId}));
        QVERIFY2(created.value, qPrintable(created.errorText()));
        QCOMPARE(created.value->name, QStringLiteral("新项目"));
        // The new project has to reach both lists without a separate reload by the caller.
        QVERIFY(findProject(store().remoteProjects(), created.value->id));
        QVERIFY(findProject(store().taskProjectChoices(), created.value->id));
    }

    // A project answered after another sign-in is not stored into the new session.
    void createdProjectAfterAccountChangeIsDropped()
    {
        // Holds the answer back long enough for the account to be switched before it arrives.
        service().addFault(
            {.path = "/app/projects", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running = startRunning(store().projects().createProject({.name = "迟到的项目"}));
        m_fixture->switchAccount(linToken);
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->error->kind(), StoreFailure::Kind::Unauthorized);
        for (const AccountProject &project : store().remoteProjects())
            QVERIFY(project.name != QStringLiteral("迟到的项目"));
        // The late answer must not disturb the new session either: its token is still the one that
        // was switched to.
        QCOMPARE(store().sessionToken(), std::optional<QString>(linToken));
    }

    void editAndConflict()
    {
        // A copy taken before the first edit. Its version goes stale once that edit succeeds,
        // which is what makes the second call a conflict.
        const AccountProject held = *findProject(store().remoteProjects(), "p-chayin");
        auto edited = awaitOutcome(store().projects().updateProject(
            "p-chayin", {.name = "茶隐·新名", .expectedVersion = held.version}));
        QVERIFY2(edited.value, qPrintable(edited.errorText()));
        QCOMPARE(findProject(store().remoteProjects(), "p-chayin")->name,
                 QStringLiteral("茶隐·新名"));

        // The same old version again is refused by the service and changes nothing.
        edited = awaitOutcome(store().projects().updateProject(
            "p-chayin", {.name = "又一个名字", .expectedVersion = held.version}));
        QCOMPARE(edited.errorText(), QStringLiteral("项目已更新，请刷新后重试"));
        QCOMPARE(findProject(store().remoteProjects(), "p-chayin")->name,
                 QStringLiteral("茶隐·新名"));

        // The answer is a readable object but holds no project, so the edit is reported as not
        // written even though ok is true.
        service().addFault({.path = "/app/projects/p-chayin",
                            .kind = LocalFault::Kind::Body,
                            .body = R"({"ok":true})"});
        edited = awaitOutcome(store().projects().updateProject("p-chayin", {.name = "x"}));
        QCOMPARE(edited.errorText(), QStringLiteral("项目没写下"));
    }

    void editWithoutSession()
    {
        store().clearSession();
        // Empties the record after signing out, so that the check below sees only what the edit
        // itself sends.
        service().clearRequests();
        const auto edited
            = awaitOutcome(store().projects().updateProject("p-chayin", {.name = "x"}));
        QCOMPARE(edited.error->kind(), StoreFailure::Kind::Unauthorized);
        QVERIFY(service().requests().isEmpty());
    }

    void editRights_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("producerId"); // empty: none
        QTest::addColumn<bool>("editable");
        QTest::newRow("producer with project rights") << zhouToken << "m-zhou" << true;
        // The right to edit projects is not enough: the same account is refused as soon as someone
        // else is the producer.
        QTest::newRow("another producer") << zhouToken << "m-he" << false;
        QTest::newRow("no producer") << zhouToken << QString() << false;
        // The super admin may edit without being the producer, even where there is none.
        QTest::newRow("super admin, no producer") << linToken << QString() << true;
        // Being the producer does not suffice either; the account also needs the right to edit
        // projects.
        QTest::newRow("producer without project edit rights")
            << QStringLiteral("local-token-wang") << "m-wang" << false;
    }

    void editRights()
    {
        QFETCH(QString, token);
        QFETCH(QString, producerId);
        QFETCH(bool, editable);
        // Replaces the session from init(), because the answer depends on the account that is
        // signed in.
        QVERIFY(m_fixture->signIn(token));
        AccountProject project;
        // The project is made up on the spot: the decision rests on its fields and the account,
        // and not on its being in a list.
        project.id = QStringLiteral("p-x");
        // An empty column leaves the field unset, which is the case of no producer, instead of
        // setting an empty id.
        if (!producerId.isEmpty())
            project.producerId = producerId;
        QCOMPARE(store().projects().canEditProject(project), editable);
    }

    void resumeCooperation()
    {
        // An id that is not known gives the same text as an outdated version does in
        // editAndConflict().
        auto resumed = awaitOutcome(store().projects().resumeProjectCooperation("p-none"));
        QCOMPARE(resumed.errorText(), QStringLiteral("项目已更新，请刷新后重试"));

        // A running project stays as it is and nothing is sent.
        resumed = awaitOutcome(store().projects().resumeProjectCooperation("p-chayin"));
        QVERIFY(resumed.succeeded);
        // Success alone would not show that the call was spared, so the requests are counted too.
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/projects/p-chayin"), 0);

        resumed = awaitOutcome(store().projects().resumeProjectCooperation("p-jinyu"));
        QVERIFY2(resumed.succeeded, qPrintable(resumed.errorText()));
        const QJsonObject body
            = QJsonDocument::fromJson(m_fixture->requestsTo("/app/projects/p-jinyu").last().body)
                  .object();
        QCOMPARE(body.value("status").toString(), QStringLiteral("合作中"));
        // JSON numbers are doubles in Qt. This proves that a version is sent, without fixing which
        // one.
        QVERIFY(body.value("expectedVersion").isDouble());
        QCOMPARE(findProject(store().remoteProjects(), "p-jinyu")->cooperationStatus,
                 QStringLiteral("合作中"));

        // The project is already running, yet this member is refused: the right to edit is checked
        // before the shortcut that succeeds without sending.
        QVERIFY(m_fixture->signIn(QStringLiteral("local-token-he")));
        resumed = awaitOutcome(store().projects().resumeProjectCooperation("p-chayin"));
        QCOMPARE(resumed.errorText(), QStringLiteral("仅项目负责人可编辑"));
    }

    void projectOptions()
    {
        auto saved = awaitOutcome(store().projects().saveProjectOption(
            {.kind = "categories", .revision = 1, .name = "新类"}));
        QCOMPARE(saved.errorText(), QStringLiteral("仅工作区管理员可管理项目选项"));
        // The refusal is made in the client, before any request goes out.
        QVERIFY(service().requests().isEmpty());

        QVERIFY(m_fixture->signIn(linToken));
        // Renaming the category whose id is "战略" renames the level of its projects.
        saved = awaitOutcome(store().projects().saveProjectOption(
            {.kind = "categories", .revision = 1, .id = "战略", .name = "战略合作"}));
        QVERIFY2(saved.succeeded, qPrintable(saved.errorText()));
        // The successful rename moves the revision from 1 to 2, so the next call, which still
        // sends 1, is outdated and refused.
        QCOMPARE(store().projectOptions().revision, 2);
        QCOMPARE(findProject(store().remoteProjects(), "p-chayin")->level,
                 QStringLiteral("战略合作"));

        saved = awaitOutcome(store().projects().saveProjectOption(
            {.kind = "categories", .revision = 1, .name = "又一类"}));
        QCOMPARE(saved.errorText(), QStringLiteral("项目选项已更新，请刷新后重试"));
    }

    void trashSendsEachIdOnce()
    {
        // Empty ids are dropped, and a list with nothing left succeeds without a request.
        QVERIFY(awaitOutcome(store().projects().moveProjectsToTrash({"", ""})).succeeded);
        QVERIFY(service().requests().isEmpty());

        QVERIFY(m_fixture->signIn(linToken));
        // Asked for before, the known projects follow the lists the trash changes (the task
        // choices in place).
        QVERIFY(findProject(store().projects().knownProjects(), "p-mimi"));
        QVERIFY(findProject(store().projects().knownProjects(), "p-shanye"));
        // Six entries shrink to three: the empty one and the second p-shanye and p-mimi fall away.
        const auto trashed = awaitOutcome(store().projects().moveProjectsToTrash(
            {"p-shanye", "", "p-mimi", "p-shanye", "p-xiaoman", "p-mimi"}));
        QVERIFY2(trashed.succeeded, qPrintable(trashed.errorText()));
        // Each id once, in the order it first came.
        QCOMPARE(exchanges(service().requests()).filter(QStringLiteral("DELETE ")),
                 (QStringList {"DELETE /app/projects/p-shanye/trash",
                               "DELETE /app/projects/p-mimi/trash",
                               "DELETE /app/projects/p-xiaoman/trash"}));
        QCOMPARE(m_fixture->requestCount("GET", "/app/me"), 3); // one probe per id
        QVERIFY(!findProject(store().remoteProjects(), "p-mimi"));
        QVERIFY(!findProject(store().catalogProjects(), "p-shanye"));
        QVERIFY(!findProject(store().taskProjectChoices(), "p-mimi"));
        for (const char *id : {"p-mimi", "p-shanye", "p-xiaoman"})
            QVERIFY2(!findProject(store().projects().knownProjects(), id), id);
    }

    // The second of three fails: the first stays trashed on the service, the lists come back
    // from a full refresh, and the error is passed on.
    void trashFailureRefreshes()
    {
        QVERIFY(m_fixture->signIn(linToken));
        // The middle id is refused, which leaves one project before it and one after it to tell
        // the two halves of the batch apart. The message becomes the text of the error.
        service().addFault(
            {.path = "/app/projects/p-shanye/trash", .status = 500, .message = "删除失败"});
        const auto trashed = awaitOutcome(
            store().projects().moveProjectsToTrash({"p-mimi", "p-shanye", "p-xiaoman"}));
        QCOMPARE(trashed.errorText(), QStringLiteral("删除失败"));
        // The projects are trashed one after another, and the first failure ends the batch before
        // the third is asked for.
        QCOMPARE(m_fixture->requestCount("DELETE", "/app/projects/p-xiaoman/trash"), 0);
        // What was trashed before the failure is not undone on the service, which is why the lists
        // must be read again.
        QVERIFY(service().state().project("p-mimi").isEmpty());
        // The refresh reads the tasks from the start, without a cursor.
        const QList<RecordedRequest> reads = m_fixture->requestsTo("/app/tasks");
        // Must come before first(), which may not be called on an empty list.
        QVERIFY(!reads.isEmpty());
        QVERIFY(!reads.first().query.contains("since"));
        QVERIFY(!findProject(store().remoteProjects(), "p-mimi"));
        // The project never reached is still listed, while the one trashed before the failure is
        // gone.
        QVERIFY(findProject(store().remoteProjects(), "p-xiaoman"));
    }

    // A sign-out in the middle of a batch stops it with the old token.
    void trashBatchStopsAtAccountChange()
    {
        QVERIFY(m_fixture->signIn(linToken));
        // Keeps the first deletion open, so that the sign-out falls between the two ids.
        service().addFault({.path = "/app/projects/p-mimi/trash",
                            .kind = LocalFault::Kind::Delay,
                            .delayMs = 300});
        const auto running
            = startRunning(store().projects().moveProjectsToTrash({"p-mimi", "p-shanye"}));
        // Waits until the service has received the first deletion. Signing out earlier could stop
        // the batch before it sent anything, and the test would no longer cover its middle.
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("DELETE", "/app/projects/p-mimi/trash") == 1; }));
        store().clearSession();
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->error->kind(), StoreFailure::Kind::Unauthorized);
        // The session is looked at again before the next id, so the second deletion is never sent
        // and its project remains on the service.
        QCOMPARE(m_fixture->requestCount("DELETE", "/app/projects/p-shanye/trash"), 0);
        QVERIFY(!service().state().project("p-shanye").isEmpty());
        QCOMPARE(m_fixture->requestCount("GET", "/app/tasks"), 0); // no refresh for the old one
    }
};

// Unlike the test of odd answers, this one runs with a GUI application object.
QTEST_MAIN(ProjectWritesTest)
#include "tst_ProjectWrites.moc"
