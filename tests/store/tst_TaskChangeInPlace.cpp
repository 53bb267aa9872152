#include "AnswerWith.h"
#include "DerivedTaskLists.h"
#include "ListEdits.h"
#include "ServiceState.h"
#include "SessionWatches.h"
#include "StoreTestSupport.h"
#include "TaskDetailDraft.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "TaskStageOperations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

using namespace StoreTest;

namespace {

// Today's rows as a reader sees them that kept `rows` at `revision` and follows the store's log
// of splices: the rows the splices leave are its own, the rows they bring are read from the
// store. Callers check QTest::currentTestFailed() after it.
QList<TodayTask> followedTodayRows(const SessionStore &store, QList<TodayTask> rows,
                                   quint64 revision)
{
    const std::optional<QList<ListEdits::Splice>> splices
        = store.taskReads().todayEdits().since(revision);
    if (!splices) {
        QTest::qFail("the store's log does not reach back to the reader's revision", __FILE__,
                     __LINE__);
        return {};
    }
    QList<bool> brought(rows.size(), false);
    for (const ListEdits::Splice &splice : *splices) {
        if (splice.position + splice.removed > rows.size()) {
            QTest::qFail("a splice falls outside the rows", __FILE__, __LINE__);
            return {};
        }
        rows.remove(splice.position, splice.removed);
        brought.remove(splice.position, splice.removed);
        rows.insert(splice.position, splice.inserted, TodayTask());
        brought.insert(splice.position, splice.inserted, true);
    }
    const TaskRows &now = store.taskReads().todayTasks();
    for (qsizetype i = 0; i < std::min(rows.size(), now.size()); ++i) {
        if (brought.at(i))
            rows[i] = now.at(i);
    }
    return rows;
}

} // namespace

// One task read again (as after a write, or when a page asks for it) changes that task and the
// rows it leaves and joins; every list the store derives reads as a rebuild of all of them from
// the same tasks would make it.
class TestTaskChangeInPlace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneTaskChangeAgreesWithARebuild_data();
    void oneTaskChangeAgreesWithARebuild();
    void changesInARowStayInStep();
    void newTaskAgreesWithARebuild_data();
    void newTaskAgreesWithARebuild();
    void completionUnderAParentAgreesWithARebuild_data();
    void completionUnderAParentAgreesWithARebuild();
    void draftSaveUnderAParentKeepsItsListsTrue();
    void writesUnderAParentAgreeWithAFreshRead_data();
    void writesUnderAParentAgreeWithAFreshRead();
    void groupHeldWholeThenInPartAndBack_data();
    void groupHeldWholeThenInPartAndBack();
    void fullRunWithFewChangesAgreesWithARebuild_data();
    void fullRunWithFewChangesAgreesWithARebuild();
    void fewChangesAndANewArchiveReadTheDirectory();
    void fewChangesTwiceLinkAsARebuild();
    void itemsSwappedUnderTheSameAliveIdsBuildEverything();
    void repeatedProjectsAnswerBuildsAsAFreshRead_data();
    void repeatedProjectsAnswerBuildsAsAFreshRead();

private:
    std::unique_ptr<SessionStore> loadedStore(const QString &memberId, bool activeWindow = false);
    // The service's own answer to a GET of `path` with `token`; nothing when none came in time.
    std::optional<QByteArray> serviceAnswer(const QString &path, const QString &token) const;
    void changeOnService(const QString &id, const QJsonObject &changes);
    void readAgainInBoth(SessionStore &changed, SessionStore &rebuilt, const QStringList &ids);

    std::unique_ptr<LocalService> m_service;
    std::unique_ptr<FixedClock> m_clock;
    // The projects answer the stores loaded: the service's figures follow its tasks, the
    // stores' projects stay as they were read.
    QByteArray m_projectsAnswer;
    // The stores' watches wait on it; it is never advanced.
    ManualScheduler m_scheduler;
    MemoryVault m_vault;
};

void TestTaskChangeInPlace::initTestCase()
{
    isolateSettings(QStringLiteral("task-change-in-place"));
}

void TestTaskChangeInPlace::init()
{
    const QDateTime now = shanghaiTime(2026, 3, 18, 10, 30);
    m_service = std::make_unique<LocalService>();
    m_service->state().clock().set(now);
    m_service->state().reset();
    QVERIFY(m_service->listenOnLoopback());
    m_clock = std::make_unique<FixedClock>(now);
}

void TestTaskChangeInPlace::cleanup()
{
    m_service.reset();
}

std::unique_ptr<SessionStore> TestTaskChangeInPlace::loadedStore(const QString &memberId,
                                                                 bool activeWindow)
{
    SessionStoreEnvironment environment;
    environment.baseURL = m_service->baseURL();
    environment.clock = m_clock.get();
    environment.scheduler = &m_scheduler;
    environment.tokenVault = &m_vault;
    environment.hasActiveWindow = [activeWindow] { return activeWindow; };
    auto store = std::make_unique<SessionStore>(environment);
    if (!signIn(*store, memberId) || !awaitOutcome(store->requestRefresh(true, false)).succeeded)
        return nullptr;
    const std::optional<QByteArray> projects
        = serviceAnswer(QStringLiteral("app/projects"), SampleOrganisation::tokenFor(memberId));
    if (!projects)
        return nullptr;
    m_projectsAnswer = *projects;
    return store;
}

std::optional<QByteArray> TestTaskChangeInPlace::serviceAnswer(const QString &path,
                                                               const QString &token) const
{
    QNetworkAccessManager network;
    QNetworkRequest request(m_service->baseURL().resolved(QUrl(path)));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply *reply = network.get(request);
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000))
        return std::nullopt;
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}

// The service's record of the task takes the changes (its version moves on). An archived task
// comes back to the live list first. A task the changes finish stays in the live list: the
// store that reads it alone holds it there until its next sync, and the rebuild it is
// compared with reads the same list.
void TestTaskChangeInPlace::changeOnService(const QString &id, const QJsonObject &changes)
{
    ServiceState &state = m_service->state();
    if (state.task(id).isEmpty()) {
        const std::optional<QJsonObject> archived = state.takeArchivedTask(id);
        QVERIFY(archived);
        state.putTask(*archived);
    }
    QJsonObject record = state.task(id);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    if (!ServiceState::isFinished(record)) {
        QVERIFY(state.updateTask(id, changes));
        return;
    }
    record.insert("version", record.value("version").toInteger() + 1);
    state.putTask(record);
}

// Both stores read the tasks again, one by one. `changed` takes each as a change of one task;
// `rebuilt` then refreshes, and as its tasks changed since its last run, the run builds every
// derived list anew. The two then read alike.
void TestTaskChangeInPlace::readAgainInBoth(SessionStore &changed, SessionStore &rebuilt,
                                            const QStringList &ids)
{
    for (const QString &id : ids) {
        QCOMPARE(awaitOutcome(changed.tasks().reloadTask(id)).value, std::optional<bool>(true));
        QCOMPARE(awaitOutcome(rebuilt.tasks().reloadTask(id)).value, std::optional<bool>(true));
    }
    const quint64 read = rebuilt.taskCacheRevision();
    answerWith(*m_service, "/app/projects", 200, m_projectsAnswer);
    QVERIFY(awaitOutcome(rebuilt.requestRefresh(true, false)).succeeded);
    QVERIFY(rebuilt.taskCacheRevision() != read);
    compareDerivedLists(changed, rebuilt, false);
}

void TestTaskChangeInPlace::oneTaskChangeAgreesWithARebuild_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QJsonObject>("changes");

    const auto at = [](int day, int hour) {
        return shanghaiTime(2026, 3, 18 + day, hour).toMSecsSinceEpoch();
    };
    const QJsonObject toDirector {{"assignees",
                                   QJsonArray {QJsonObject {{"id", SampleOrganisation::directorId},
                                                            {"name", QStringLiteral("陈导")}}}}};
    const QJsonObject toCamera {{"assignees",
                                 QJsonArray {QJsonObject {{"id", SampleOrganisation::cameraId},
                                                          {"name", QStringLiteral("王摄")}}}}};
    struct Change
    {
        const char *name;
        const char *task;
        QJsonObject changes;
    };
    const QList<Change> changes {
        {"title edited", "t-05", {{"title", QStringLiteral("悦鹿：改过的标题")}}},
        {"moved to another day", "t-05", {{"dueAt", at(3, 10)}}},
        {"leaves its group of two", "t-07", {{"dueAt", at(4, 20)}}},
        {"joins a group", "t-21", {{"dueAt", at(0, 15)}}},
        {"another project",
         "t-05",
         {{"project", QStringLiteral("山野户外")}, {"projectIds", QJsonArray {"p-shanye"}}}},
        {"another stage", "t-05", {{"kind", QStringLiteral("拍摄")}}},
        {"completed", "t-05", {{"completed", true}, {"completedAt", at(0, 10)}}},
        {"terminated", "t-06", {{"terminated", true}, {"terminatedReason", "停"}}},
        {"reopened", "t-13", {{"completed", false}}},
        {"sent for review", "t-08", {{"reviewStatus", QStringLiteral("待审核")}}},
        {"given to the director", "t-06", toDirector},
        {"taken from the director", "t-05", toCamera},
        {"the super admin's own task completed", "t-34", {{"completed", true}}},
        {"the super admin's own task moved ahead", "t-34", {{"dueAt", at(3, 10)}}},
        {"the super admin's own task moved to yesterday", "t-34", {{"dueAt", at(-1, 10)}}},
        {"a task under a parent", "t-01", {{"title", QStringLiteral("子任务改名")}}},
        {"a parent", "t-pack-chayin", {{"title", QStringLiteral("选题包改名")}}},
        {"put under a parent", "t-05", {{"parentIds", QJsonArray {"t-04"}}}},
        {"named by a record id", "t-05", {{"project", "t-04"}, {"projectIds", QJsonArray()}}},
    };
    for (const QString &member :
         {SampleOrganisation::superAdminId, SampleOrganisation::directorId}) {
        for (const Change &change : changes) {
            QTest::addRow("%s, %s", change.name, qPrintable(member))
                << member << QString::fromLatin1(change.task) << change.changes;
        }
    }
}

void TestTaskChangeInPlace::oneTaskChangeAgreesWithARebuild()
{
    QFETCH(QString, member);
    QFETCH(QString, task);
    QFETCH(QJsonObject, changes);
    // A finished task to reopen is in both stores' live lists, as a store holds it between the
    // answer of the write that finished it and its next sync.
    if (const std::optional<QJsonObject> archived = m_service->state().takeArchivedTask(task))
        m_service->state().putTask(*archived);
    const std::unique_ptr<SessionStore> changed = loadedStore(member);
    const std::unique_ptr<SessionStore> rebuilt = loadedStore(member);
    QVERIFY(changed && rebuilt);
    changeOnService(task, changes);
    const QList<TodayTask> today = changed->taskReads().todayTasks().toList();
    const quint64 revision = changed->taskReads().todayEdits().revision();

    QSignalSpy announced(changed.get(), &SessionStore::changed);
    readAgainInBoth(*changed, *rebuilt, {task});
    QCOMPARE(announced.size(), 1);
    if (QTest::currentTestFailed())
        return;
    // A reader of today's rows that follows the log reads them as they are.
    QCOMPARE(followedTodayRows(*changed, today, revision),
             changed->taskReads().todayTasks().toList());
    if (QTest::currentTestFailed())
        return;
    // And a rebuild of the changed store itself (its next run, after the change) finds nothing
    // to change.
    answerWith(*m_service, "/app/projects", 200, m_projectsAnswer);
    QVERIFY(awaitOutcome(changed->requestRefresh(true, false)).succeeded);
    compareDerivedLists(*changed, *rebuilt);
}

void TestTaskChangeInPlace::newTaskAgreesWithARebuild_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QJsonObject>("changes");

    const auto at = [](int day, int hour) {
        return shanghaiTime(2026, 3, 18 + day, hour).toMSecsSinceEpoch();
    };
    struct Change
    {
        const char *name;
        QJsonObject changes;
        QString copied = QStringLiteral("t-05");
    };
    // A copy of a task (t-05 unless named) under a new id, changed so.
    const QList<Change> changes {
        {"joins its copy's group", {}},
        // The pack is the parent of three topics: the fold leaves it out of the group the copy
        // joins.
        {"beside a parent in its group", {}, QStringLiteral("t-pack-chayin")},
        {"a group of its own", {{"dueAt", at(5, 9)}}},
        {"the director's",
         {{"assignees",
           QJsonArray {QJsonObject {{"id", SampleOrganisation::directorId},
                                    {"name", QStringLiteral("陈导")}}}}}},
        {"another project",
         {{"project", QStringLiteral("山野户外")}, {"projectIds", QJsonArray {"p-shanye"}}}},
        {"under a parent", {{"parentIds", QJsonArray {"t-04"}}}},
        {"named by a record id", {{"project", "t-04"}, {"projectIds", QJsonArray()}}},
    };
    for (const QString &member :
         {SampleOrganisation::superAdminId, SampleOrganisation::directorId}) {
        for (const Change &change : changes) {
            QTest::addRow("%s, %s", change.name, qPrintable(member))
                << member << change.copied << change.changes;
        }
    }
}

// A task the store did not hold (a write's follow-up, a task made on the service) comes after
// the held ones; the lists read as a rebuild of them all makes them.
void TestTaskChangeInPlace::newTaskAgreesWithARebuild()
{
    QFETCH(QString, member);
    QFETCH(QString, copied);
    QFETCH(QJsonObject, changes);
    const std::unique_ptr<SessionStore> changed = loadedStore(member);
    const std::unique_ptr<SessionStore> rebuilt = loadedStore(member);
    QVERIFY(changed && rebuilt);
    QJsonObject record = m_service->state().task(copied);
    QVERIFY(!record.isEmpty());
    record.insert("id", QStringLiteral("t-new"));
    record.insert("title", QStringLiteral("悦鹿：新来的任务"));
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    m_service->state().putTask(record);
    const QList<TodayTask> today = changed->taskReads().todayTasks().toList();
    const quint64 revision = changed->taskReads().todayEdits().revision();
    const qsizetype held = changed->remoteTasks().size();

    QSignalSpy announced(changed.get(), &SessionStore::changed);
    readAgainInBoth(*changed, *rebuilt, {QStringLiteral("t-new")});
    QCOMPARE(announced.size(), 1);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(changed->remoteTasks().size(), held + 1);
    QCOMPARE(changed->remoteTasks().last().id(), QStringLiteral("t-new"));
    QCOMPARE(followedTodayRows(*changed, today, revision),
             changed->taskReads().todayTasks().toList());
    if (QTest::currentTestFailed())
        return;
    // A later change of the new task is taken where it stands.
    changeOnService(QStringLiteral("t-new"), {{"title", QStringLiteral("悦鹿：又改了")}});
    readAgainInBoth(*changed, *rebuilt, {QStringLiteral("t-new")});
}

// A completion whose reply changes a task under a parent folds every list again, beside the
// GUI thread while the write waits; the lists read as those of a store that reads the same
// tasks one by one and folds them where it reads them.
void TestTaskChangeInPlace::completionUnderAParentAgreesWithARebuild_data()
{
    QTest::addColumn<QString>("member");
    QTest::newRow("super admin") << QString(SampleOrganisation::superAdminId);
    QTest::newRow("director") << QString(SampleOrganisation::directorId);
}

void TestTaskChangeInPlace::completionUnderAParentAgreesWithARebuild()
{
    QFETCH(QString, member);
    const std::unique_ptr<SessionStore> changed = loadedStore(member);
    const std::unique_ptr<SessionStore> rebuilt = loadedStore(member);
    QVERIFY(changed && rebuilt);
    const qsizetype held = changed->remoteTasks().size();
    QSignalSpy announced(changed.get(), &SessionStore::changed);
    const auto outcome = awaitOutcome(changed->taskStages().completeTopic(
        QStringLiteral("t-01"), {}, shanghaiTime(2026, 3, 20, 18), {}, {},
        {QStringLiteral("脚本：明前龙井")}, true));
    QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
    QCOMPARE(changed->remoteTasks().size(), held + 1);
    QCOMPARE(announced.size(), 1);
    const QString followUp = changed->remoteTasks().last().id();
    for (const QString &id : {QStringLiteral("t-01"), followUp})
        QCOMPARE(awaitOutcome(rebuilt->tasks().reloadTask(id)).value, std::optional<bool>(true));
    compareDerivedLists(*changed, *rebuilt, false);
}

// A draft saved for a task under a parent folds every list again beside the GUI thread too; the
// task holds what was saved, and the home lists are those its tasks make.
void TestTaskChangeInPlace::draftSaveUnderAParentKeepsItsListsTrue()
{
    const std::unique_ptr<SessionStore> changed = loadedStore(SampleOrganisation::superAdminId);
    QVERIFY(changed);
    const QList<TodayTask> before = changed->remoteTasks();
    const TodayTask task = changed->taskReads().remoteTaskById(QStringLiteral("t-01")).value();
    const TaskDetailDraft starting = TaskDetailDraft::fromTaskFields(
        {task.note(), task.taskRemark(), task.scriptUrl(), task.caption(), task.coverURL(),
         task.publishUrl(), task.assigneeIds(), task.dueDate(), task.stationCircled(),
         task.version()});
    TaskDetailDraft edited = starting;
    edited.remark = QStringLiteral("子任务的新备注");
    QSignalSpy announced(changed.get(), &SessionStore::changed);
    const auto outcome
        = awaitOutcome(changed->tasks().saveTaskDraft(QStringLiteral("t-01"), edited, starting));
    QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(changed->taskReads().remoteTaskById(QStringLiteral("t-01"))->taskRemark(),
             QStringLiteral("子任务的新备注"));
    // The other tasks stand as they were, where they were.
    QCOMPARE(changed->remoteTasks().size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before.at(i).id() != QStringLiteral("t-01"))
            QCOMPARE(changed->remoteTasks().at(i), before.at(i));
    }
    compareHomeListsWithTheirInputs(*changed, *m_clock);
}

// Every other write whose change cannot be taken where it stands (its task sits under a parent,
// or it takes one out) folds every list again beside the GUI thread while it waits; the store
// then reads as one that reads the same task again, or the same organisation afresh.
void TestTaskChangeInPlace::writesUnderAParentAgreeWithAFreshRead_data()
{
    QTest::addColumn<QString>("write");
    // A changed task is read again by the other store: a fresh read would give it the fold day
    // of its new deadline, where a task read again keeps the day its card was folded on.
    QTest::addColumn<bool>("readAgain");
    QTest::newRow("assignee") << "assign" << true;
    QTest::newRow("deadline") << "deadline" << true;
    QTest::newRow("texts") << "texts" << true;
    QTest::newRow("created under a parent") << "create" << false;
    QTest::newRow("moved to the trash") << "trash" << false;
}

void TestTaskChangeInPlace::writesUnderAParentAgreeWithAFreshRead()
{
    QFETCH(QString, write);
    QFETCH(bool, readAgain);
    const std::unique_ptr<SessionStore> changed = loadedStore(SampleOrganisation::superAdminId);
    const std::unique_ptr<SessionStore> other = loadedStore(SampleOrganisation::superAdminId);
    QVERIFY(changed && other);
    const QString id = QStringLiteral("t-01");
    const qsizetype held = changed->remoteTasks().size();
    const qint64 version = changed->taskReads().remoteTaskById(id)->version();
    const QDateTime due = shanghaiTime(2026, 3, 19, 15);
    QSignalSpy announced(changed.get(), &SessionStore::changed);
    TaskOperations &tasks = changed->tasks();
    AwaitOutcome<void> outcome;
    if (write == "assign") {
        outcome = awaitOutcome(tasks.assignTask(
            id, {QStringLiteral("王摄"), std::nullopt, SampleOrganisation::cameraId, QString()}));
    } else if (write == "deadline") {
        outcome = awaitOutcome(tasks.updateTaskDueDate(id, due));
    } else if (write == "texts") {
        outcome = awaitOutcome(tasks.updateTaskTexts(id, QStringLiteral("春茶上新：改过的标题"),
                                                     std::nullopt, std::nullopt, version));
    } else if (write == "create") {
        const auto created = awaitOutcome(tasks.createTask(
            QStringLiteral("topic"), QStringLiteral("p-chayin"), SampleOrganisation::directorId,
            due, {QStringLiteral("春茶：第四个选题")}, {}, {}, QStringLiteral("t-pack-chayin"),
            QString()));
        outcome.succeeded = created.value.has_value();
        outcome.error = created.error;
    } else if (write == "trash") {
        outcome = awaitOutcome(tasks.moveTaskToTrash(id));
    }
    QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
    QCOMPARE(announced.size(), 1);
    const std::optional<TodayTask> task = changed->taskReads().remoteTaskById(id);
    QVERIFY(task || write == "trash");
    if (write == "assign")
        QCOMPARE(task->assigneeIds(), QStringList {SampleOrganisation::cameraId});
    else if (write == "deadline")
        QCOMPARE(task->dueDate(), std::optional<QDateTime>(due));
    else if (write == "texts")
        QCOMPARE(task->note(), QStringLiteral("春茶上新：改过的标题"));
    else if (write == "create")
        QCOMPARE(changed->remoteTasks().size(), held + 1);
    else if (write == "trash")
        QVERIFY(!task && changed->remoteTasks().size() == held - 1);
    if (readAgain) {
        QCOMPARE(awaitOutcome(other->tasks().reloadTask(id)).value, std::optional<bool>(true));
        compareDerivedLists(*changed, *other, false);
    } else {
        const std::unique_ptr<SessionStore> fresh = loadedStore(SampleOrganisation::superAdminId);
        QVERIFY(fresh);
        compareDerivedLists(*changed, *fresh, false);
    }
}

// Several replies one after the other, the later ones over rows the earlier ones made.
void TestTaskChangeInPlace::changesInARowStayInStep()
{
    const std::unique_ptr<SessionStore> changed = loadedStore(SampleOrganisation::directorId);
    const std::unique_ptr<SessionStore> rebuilt = loadedStore(SampleOrganisation::directorId);
    QVERIFY(changed && rebuilt);
    const auto at = [](int day, int hour) {
        return shanghaiTime(2026, 3, 18 + day, hour).toMSecsSinceEpoch();
    };
    const QList<std::pair<QString, QJsonObject>> changes {
        {"t-05", {{"dueAt", at(1, 10)}}},
        {"t-21", {{"dueAt", at(1, 10)}}},
        {"t-05", {{"kind", QStringLiteral("拍摄")}}},
        {"t-06", {{"completed", true}}},
    };
    // A reader that last read the rows before all of them follows them in one go.
    const QList<TodayTask> today = changed->taskReads().todayTasks().toList();
    const quint64 revision = changed->taskReads().todayEdits().revision();
    for (const auto &[task, fields] : changes) {
        changeOnService(task, fields);
        readAgainInBoth(*changed, *rebuilt, {task});
        if (QTest::currentTestFailed())
            return;
    }
    // Two tasks changed on the service, read one after the other.
    changeOnService("t-07", {{"title", QStringLiteral("两条之一")}});
    changeOnService("t-22", {{"dueAt", at(0, 18)}});
    readAgainInBoth(*changed, *rebuilt, {"t-07", "t-22"});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(followedTodayRows(*changed, today, revision),
             changed->taskReads().todayTasks().toList());
}

void TestTaskChangeInPlace::groupHeldWholeThenInPartAndBack_data()
{
    QTest::addColumn<QStringList>("shared");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("probe");
    const QJsonObject cameraAlone {{"assignees",
                                    QJsonArray {QJsonObject {{"id", SampleOrganisation::cameraId},
                                                             {"name", QStringLiteral("王摄")}}}}};
    // t-06 and t-07 make the camera's group of today's shoots of 山野户外; t-20 is alone in
    // tomorrow's.
    QTest::newRow("a member no longer the director's")
        << QStringList {"t-06", "t-07"} << "t-07" << cameraAlone << "t-06";
    QTest::newRow("another's task joins the group")
        << QStringList {"t-20"} << "t-07"
        << QJsonObject {{"dueAt", shanghaiTime(2026, 3, 19, 20).toMSecsSinceEpoch()}} << "t-20";
}

// A task shared by the camera and the director is the director's own: the director's row of a
// group of such tasks is the full fold's row, a row of its own while the group holds a task of
// the camera alone, and the full fold's again after.
void TestTaskChangeInPlace::groupHeldWholeThenInPartAndBack()
{
    QFETCH(QStringList, shared);
    QFETCH(QString, task);
    QFETCH(QJsonObject, changes);
    QFETCH(QString, probe);
    const std::unique_ptr<SessionStore> changed = loadedStore(SampleOrganisation::directorId);
    const std::unique_ptr<SessionStore> rebuilt = loadedStore(SampleOrganisation::directorId);
    QVERIFY(changed && rebuilt);
    const QJsonObject withDirector {
        {"assignees",
         QJsonArray {
             QJsonObject {{"id", SampleOrganisation::cameraId}, {"name", QStringLiteral("王摄")}},
             QJsonObject {{"id", SampleOrganisation::directorId},
                          {"name", QStringLiteral("陈导")}}}}};
    for (const QString &id : std::as_const(shared))
        changeOnService(id, withDirector);
    readAgainInBoth(*changed, *rebuilt, shared);
    if (QTest::currentTestFailed())
        return;
    // Whether the own row holding the probe is the full fold's row, and how many tasks it holds.
    const auto ownRow = [&] {
        const TaskRows &own = changed->taskReads().ownTasks();
        for (qsizetype i = 0; i < own.size(); ++i) {
            for (const TodayTask &child : own.at(i).children()) {
                if (child.id() == probe)
                    return std::pair(own.isBaseRow(i), own.at(i).children().size());
            }
        }
        return std::pair(false, qsizetype(0));
    };
    const auto whole = std::pair(true, qsizetype(shared.size()));
    QCOMPARE(ownRow(), whole);
    const QList<TodayTask> today = changed->taskReads().todayTasks().toList();
    const quint64 revision = changed->taskReads().todayEdits().revision();

    const QJsonObject before = m_service->state().task(task);
    changeOnService(task, changes);
    readAgainInBoth(*changed, *rebuilt, {task});
    if (QTest::currentTestFailed())
        return;
    // The row holds the director's tasks alone.
    QCOMPARE(ownRow(), std::pair(false, qsizetype(1)));
    // The task as it was, its version moved on.
    QJsonObject back;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        back.insert(it.key(), before.value(it.key()));
    changeOnService(task, back);
    readAgainInBoth(*changed, *rebuilt, {task});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ownRow(), whole);
    QCOMPARE(changed->taskReads().ownTasks().ownRows().size(),
             rebuilt->taskReads().ownTasks().ownRows().size());
    QCOMPARE(followedTodayRows(*changed, today, revision),
             changed->taskReads().todayTasks().toList());
}

// A full run that repeats the last one's records but for a few (the service changed them in the
// meantime) leaves every list as the same run does when it rebuilds them all.
void TestTaskChangeInPlace::fullRunWithFewChangesAgreesWithARebuild_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QJsonObject>("changes");
    // A task whose record names another by its record id from the start; empty: none.
    QTest::addColumn<QString>("namesRecord");

    const auto at = [](int day, int hour) {
        return shanghaiTime(2026, 3, 18 + day, hour).toMSecsSinceEpoch();
    };
    const QJsonObject toDirector {{"assignees",
                                   QJsonArray {QJsonObject {{"id", SampleOrganisation::directorId},
                                                            {"name", QStringLiteral("陈导")}}}}};
    struct Change
    {
        const char *name;
        QStringList tasks;
        QJsonObject changes;
        QString namesRecord {};
    };
    const QList<Change> changes {
        {"a title", {"t-05"}, {{"title", QStringLiteral("悦鹿：改过的标题")}}},
        {"two titles", {"t-07", "t-22"}, {{"title", QStringLiteral("两条都改")}}},
        {"a note", {"t-06"}, {{"note", QStringLiteral("新的备注")}}},
        {"moved to another day", {"t-05"}, {{"dueAt", at(3, 10)}}},
        {"completed", {"t-05"}, {{"completed", true}, {"completedAt", at(0, 10)}}},
        {"given to the director", {"t-06"}, toDirector},
        {"another project",
         {"t-05"},
         {{"project", QStringLiteral("山野户外")}, {"projectIds", QJsonArray {"p-shanye"}}}},
        {"a task under a parent", {"t-01"}, {{"title", QStringLiteral("子任务改名")}}},
        {"named by a record id", {"t-05"}, {{"project", "t-04"}, {"projectIds", QJsonArray()}}},
        {"the project of a task another names by its record id",
         {"t-04"},
         {{"project", QStringLiteral("山野户外")}, {"projectIds", QJsonArray {"p-shanye"}}},
         QStringLiteral("t-05")},
    };
    for (const QString &member :
         {SampleOrganisation::superAdminId, SampleOrganisation::directorId}) {
        for (const Change &change : changes) {
            QTest::addRow("%s, %s", change.name, qPrintable(member))
                << member << change.tasks << change.changes << change.namesRecord;
        }
    }
}

void TestTaskChangeInPlace::fullRunWithFewChangesAgreesWithARebuild()
{
    QFETCH(QString, member);
    QFETCH(QStringList, tasks);
    QFETCH(QJsonObject, changes);
    QFETCH(QString, namesRecord);
    const QString token = SampleOrganisation::tokenFor(member);
    if (!namesRecord.isEmpty())
        QVERIFY(m_service->state().updateTask(namesRecord,
                                              {{"project", "t-04"}, {"projectIds", QJsonArray()}}));
    const std::unique_ptr<SessionStore> changed = loadedStore(member);
    const std::unique_ptr<SessionStore> rebuilt = loadedStore(member);
    QVERIFY(changed && rebuilt);
    // A second full run: the stores' tasks are now those built over the same records.
    for (SessionStore *store : {changed.get(), rebuilt.get()})
        QVERIFY(signInWithToken(*store, *m_service, token));
    for (const QString &task : std::as_const(tasks))
        QVERIFY(m_service->state().updateTask(task, changes));
    // One task read again makes the lists anew: the next run cannot take them as those of the
    // last run, and builds every list.
    const quint64 lastRun = rebuilt->taskCacheRevision();
    QCOMPARE(awaitOutcome(rebuilt->tasks().reloadTask(tasks.first())).value,
             std::optional<bool>(true));
    QVERIFY(rebuilt->taskCacheRevision() != lastRun);

    const QList<TodayTask> today = changed->taskReads().todayTasks().toList();
    const quint64 revision = changed->taskReads().todayEdits().revision();
    QSignalSpy announced(changed.get(), &SessionStore::changed);
    for (SessionStore *store : {changed.get(), rebuilt.get()})
        QVERIFY(signInWithToken(*store, *m_service, token));
    QVERIFY(!announced.isEmpty());
    compareDerivedLists(*changed, *rebuilt);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(followedTodayRows(*changed, today, revision),
             changed->taskReads().todayTasks().toList());
    if (QTest::currentTestFailed())
        return;
    // A run over the same answers again keeps all of it.
    QVERIFY(signInWithToken(*changed, *m_service, token));
    compareDerivedLists(*changed, *rebuilt);
}

// A page whose items come in another order than its alive ids, which are as they were: the
// records are not the tasks at their positions, and the run builds every list over them.
void TestTaskChangeInPlace::itemsSwappedUnderTheSameAliveIdsBuildEverything()
{
    const QString member = SampleOrganisation::superAdminId;
    const QString token = SampleOrganisation::tokenFor(member);
    const std::unique_ptr<SessionStore> changed = loadedStore(member);
    const std::unique_ptr<SessionStore> rebuilt = loadedStore(member);
    QVERIFY(changed && rebuilt);
    for (SessionStore *store : {changed.get(), rebuilt.get()})
        QVERIFY(signInWithToken(*store, *m_service, token));

    const std::optional<QByteArray> answer = serviceAnswer(QStringLiteral("app/tasks"), token);
    QVERIFY(answer);
    QJsonObject page = QJsonDocument::fromJson(*answer).object();
    // The first page: any further one is the service's own.
    QJsonArray items = page.value("items").toArray();
    QVERIFY(items.size() >= 4);
    // Two tasks of many, so that they are few enough to be built alone.
    QVERIFY(changed->remoteTasks().size() >= 16);
    const QJsonValue third = items.at(2);
    items[2] = items.at(3);
    items[3] = third;
    page.insert("items", items);
    const QByteArray swapped = QJsonDocument(page).toJson(QJsonDocument::Compact);
    const QStringList order {items.at(2).toObject().value("id").toString(),
                             items.at(3).toObject().value("id").toString()};

    const quint64 lastRun = rebuilt->taskCacheRevision();
    QCOMPARE(awaitOutcome(rebuilt->tasks().reloadTask(order.first())).value,
             std::optional<bool>(true));
    QVERIFY(rebuilt->taskCacheRevision() != lastRun);
    for (SessionStore *store : {changed.get(), rebuilt.get()}) {
        answerWith(*m_service, "/app/tasks", 200, swapped);
        QVERIFY(signInWithToken(*store, *m_service, token));
        QCOMPARE(QStringList({store->remoteTasks().at(2).id(), store->remoteTasks().at(3).id()}),
                 order);
    }
    compareDerivedLists(*changed, *rebuilt);
}

// The same with the directory loaded and an archive that changed since: the archive made again
// reads the directory's people as a full rebuild's does.
void TestTaskChangeInPlace::fewChangesAndANewArchiveReadTheDirectory()
{
    const QString member = SampleOrganisation::superAdminId;
    // The collaboration poll's first check reads the directory (and refreshes, as the window
    // is active).
    const std::unique_ptr<SessionStore> changed = loadedStore(member, true);
    const std::unique_ptr<SessionStore> rebuilt = loadedStore(member, true);
    QVERIFY(changed && rebuilt);
    for (SessionStore *store : {changed.get(), rebuilt.get()}) {
        awaitOutcome(store->watches().checkCollaborationStamp());
        QVERIFY(!store->directoryProfiles().isEmpty());
        QVERIFY(waitForRefreshEnd(*store));
        QVERIFY(awaitOutcome(store->requestFullRefresh()).succeeded);
    }
    QVERIFY(m_service->state().updateTask("t-05", {{"title", QStringLiteral("改过的标题")}}));
    QJsonObject archived = m_service->state().task("t-06");
    archived.insert("id", "a-09");
    archived.insert("completed", true);
    // The record's name is an old one: the directory's is shown.
    archived.insert("assignees",
                    QJsonArray {QJsonObject {{"id", SampleOrganisation::cameraId},
                                             {"name", QStringLiteral("旧名字")}}});
    m_service->state().putArchivedTask(archived);
    // The changed task read again: the next run of this store builds every list.
    const quint64 lastRun = rebuilt->taskCacheRevision();
    QCOMPARE(awaitOutcome(rebuilt->tasks().reloadTask("t-05")).value, std::optional<bool>(true));
    QVERIFY(rebuilt->taskCacheRevision() != lastRun);

    for (SessionStore *store : {changed.get(), rebuilt.get()})
        QVERIFY(awaitOutcome(store->requestFullRefresh()).succeeded);
    QVERIFY(!changed->directoryProfiles().isEmpty());
    compareDerivedLists(*changed, *rebuilt);
}

// Two full runs in a row with a task changed in each, over one projects answer: the second links
// its task to the projects the first one kept, as a rebuild links it. The runs are sign-in loads,
// which read no project figures after them.
void TestTaskChangeInPlace::fewChangesTwiceLinkAsARebuild()
{
    const QString member = SampleOrganisation::superAdminId;
    const QString token = SampleOrganisation::tokenFor(member);
    const std::unique_ptr<SessionStore> changed = loadedStore(member);
    const std::unique_ptr<SessionStore> rebuilt = loadedStore(member);
    QVERIFY(changed && rebuilt);
    for (SessionStore *store : {changed.get(), rebuilt.get()})
        QVERIFY(signInWithToken(*store, *m_service, token));
    for (const QString &task : {QStringLiteral("t-05"), QStringLiteral("t-07")}) {
        changeOnService(task, {{"title", QStringLiteral("改过的标题")}});
        const quint64 revision = changed->taskCacheRevision();
        QCOMPARE(awaitOutcome(rebuilt->tasks().reloadTask(task)).value, std::optional<bool>(true));
        // A task the change leaves is kept as it is, not built again from its record.
        const TodayTask untouched = *changed->taskReads().remoteById().find(QStringLiteral("t-06"));
        for (SessionStore *store : {changed.get(), rebuilt.get()})
            QVERIFY(signInWithToken(*store, *m_service, token));
        QVERIFY(changed->taskCacheRevision() != revision);
        QVERIFY(changed->taskReads()
                    .remoteById()
                    .find(QStringLiteral("t-06"))
                    ->sharesDetailsWith(untouched));
        const TodayTask *linked = changed->taskReads().remoteById().find(task);
        QVERIFY(linked);
        QVERIFY(!linked->producerName().isEmpty());
        compareDerivedLists(*changed, *rebuilt);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestTaskChangeInPlace::repeatedProjectsAnswerBuildsAsAFreshRead_data()
{
    QTest::addColumn<QString>("member");
    // One sees every project; the other sees his own and links tasks to the whole catalogue.
    QTest::newRow("super admin") << SampleOrganisation::superAdminId;
    QTest::newRow("intern") << SampleOrganisation::internId;
}

// A run that builds every task again over the bytes of the last projects answer reads them no
// more: it holds what a store reading the same bytes afresh holds, projects, catalogue, choices
// and every derived list.
void TestTaskChangeInPlace::repeatedProjectsAnswerBuildsAsAFreshRead()
{
    QFETCH(QString, member);
    const std::unique_ptr<SessionStore> repeated = loadedStore(member);
    QVERIFY(repeated);
    const QByteArray answer = m_projectsAnswer;
    // The first run reads these bytes and keeps them; the second repeats them.
    answerWith(*m_service, "/app/projects", 200, answer);
    QVERIFY(awaitOutcome(repeated->requestRefresh(true, false)).succeeded);
    changeOnService(QStringLiteral("t-05"), {{"title", QStringLiteral("改过的标题")}});
    const quint64 revision = repeated->taskCacheRevision();
    answerWith(*m_service, "/app/projects", 200, answer);
    QVERIFY(awaitOutcome(repeated->requestRefresh(true, false)).succeeded);
    QVERIFY(repeated->taskCacheRevision() != revision);

    // Every projects answer the fresh store gets is those bytes.
    answerWith(*m_service, "/app/projects", 200, answer, 10);
    const std::unique_ptr<SessionStore> fresh = loadedStore(member);
    QVERIFY(fresh);
    QVERIFY(!fresh->remoteProjects().isEmpty());
    QVERIFY(!fresh->taskProjectChoices().isEmpty());
    compareDerivedLists(*repeated, *fresh);
    QCOMPARE(comparable(repeated->catalogProjects()), comparable(fresh->catalogProjects()));
    QCOMPARE(comparable(repeated->taskProjectChoices()), comparable(fresh->taskProjectChoices()));
}

QTEST_GUILESS_MAIN(TestTaskChangeInPlace)
#include "tst_TaskChangeInPlace.moc"
