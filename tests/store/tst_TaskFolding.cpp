#include "AnswerWith.h"
#include "SeedTasks.h"
#include "SessionWatches.h"
#include "StoreFixture.h"
#include "FixedClock.h"
#include "TaskFolder.h"
#include "TaskIdIndex.h"
#include "TaskReads.h"

#include "ProjectPerson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QtTest>

namespace {

const QString liuId = QStringLiteral("m-liu");

QDateTime shanghaiTime(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second),
                     QTimeZone("Asia/Shanghai"));
}

QStringList idsOf(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &task : tasks)
        ids << task.id();
    return ids;
}

struct TaskSpec
{
    QString id;
    QString phase;
    QString project;
    QString assignee; // first assignee id
    std::optional<QDateTime> due;
};

TodayTask makeTask(const TaskSpec &spec)
{
    TodayTask task;
    task.id() = spec.id;
    task.phase() = spec.phase;
    task.project() = spec.project;
    task.projectIds() = {};
    if (!spec.assignee.isEmpty())
        task.assigneeIds() = {spec.assignee};
    task.dueDate() = spec.due;
    task.note() = spec.id;
    return task;
}

// Liu's task due at 18:00 on 18 March 2026, linked to the project `projectId`.
TodayTask dueTodayIn(const QString &id, const QString &phase, const QString &project,
                     const QString &projectId)
{
    TodayTask task = makeTask({id, phase, project, liuId, shanghaiTime(2026, 3, 18, 18)});
    task.projectIds() = {projectId};
    return task;
}

// The same project as the service sends it; the producer by name and, for a member, by id.
QJsonObject projectOnService(const QString &id, const QString &name, const QString &status,
                             const QString &producer = QStringLiteral("周明"))
{
    QJsonObject record = projectRecord(id, name, status);
    record.insert("producer", producer);
    const QHash<QString, QString> members {{QStringLiteral("周明"), QStringLiteral("m-zhou")},
                                           {QStringLiteral("刘佳"), liuId}};
    if (members.contains(producer))
        record.insert("producerId", members.value(producer));
    return record;
}

QStringList childIds(const TodayTask &folded)
{
    return idsOf(folded.children());
}

QStringList trimmedChildIds(const TodayTask &folded)
{
    QStringList ids;
    for (const TodayTask &child : folded.children())
        ids << child.id().trimmed();
    return ids;
}

} // namespace

// Task folding, the derived caches of the home page and the read-only lookups over them.
class TestTaskFolding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void foldGroups_data();
    void foldGroups();
    void foldOrder();
    void groupsByKeyInCodeUnits_data();
    void groupsByKeyInCodeUnits();
    void parentsWithoutStageLeaveTheFold();
    void subsetFoldsAsItsOwnList_data();
    void subsetFoldsAsItsOwnList();
    void earlierRowsOnlyForUnchangedGroups_data();
    void earlierRowsOnlyForUnchangedGroups();
    void rowsOfAnotherDayAreMadeAgain();
    void projectDecorationReadsAsFromTheRows();
    void homeCachesOfAMember();
    void browseableRowsOfAMember();
    void endedProjectLeavesHome();
    void endedItemsFoldOnlyTheirRowsAgain();
    void dispatchHoldUntilReview();
    void todoCountsFollowTheDay();
    void signedOutCachesAreEmpty();
    void superAdminBrowsesEveryTask();
    void mergedHomeProjectsPreferRemoteProducer();
    void refreshRebuildsOnce();
    void lookups();
    void pickerPeopleAreUnique();
    void sampleOrganisationFolds();
    void todoCountsAgreeWithTheTaskTest();
    void endedProjectItemsAgreeWithTheTaskTest_data();
    void endedProjectItemsAgreeWithTheTaskTest();

private:
    SessionStoreEnvironment environmentFor(const QUrl &baseURL);
    // A store over the sample organisation, signed in as its super admin and refreshed once;
    // null when a step fails. The service must outlive the store.
    std::unique_ptr<SessionStore> refreshedSampleStore(LocalService &service);

    // Signs the store in as 刘佳 (or as `memberId`) against a service of the sample studio
    // without its tasks and projects; the cases put theirs there.
    void serveAsLiu(const QString &memberId = liuId);
    // The service's tasks become `tasks` and its projects `projects`; the store reads them.
    void publish(const QList<TodayTask> &tasks, const QList<QJsonObject> &projects = {});
    // The rows a store signed in as 刘佳 folds when its service holds `tasks` and `projects`
    // alone.
    QList<TodayTask> foldedAlone(const QList<TodayTask> &tasks,
                                 const QList<QJsonObject> &projects = {});

    // A service of the sample studio without its tasks and projects; a store signed in to it.
    struct Served
    {
        std::unique_ptr<LocalService> service;
        std::unique_ptr<SessionStore> store;

        // The store goes first: it talks to the service.
        void reset()
        {
            store.reset();
            service.reset();
        }
    };
    Served serve(const QString &memberId);
    // Empties the service and has the store, signed in again if need be, read it.
    void clear(LocalService &service, SessionStore &store, const QString &memberId);

    std::unique_ptr<FixedClock> m_clock;
    MemoryVault m_vault;
    // 刘佳's cases share one service and store, the stores made anew only for another member;
    // foldedAlone has its own pair.
    std::unique_ptr<LocalService> m_service;
    std::unique_ptr<SessionStore> m_store;
    QString m_servedMember;
    Served m_alone;
};

void TestTaskFolding::initTestCase()
{
    // Saved sessions go to a test location.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests-task-folding"));
    m_clock = std::make_unique<FixedClock>(shanghaiTime(2026, 3, 18, 10, 30));
}

void TestTaskFolding::init()
{
    m_clock->set(shanghaiTime(2026, 3, 18, 10, 30));
}

SessionStoreEnvironment TestTaskFolding::environmentFor(const QUrl &baseURL)
{
    SessionStoreEnvironment environment;
    environment.baseURL = baseURL;
    environment.clock = m_clock.get();
    environment.tokenVault = &m_vault;
    // Inactive, so that no collaboration poll loads the directory into one store and not yet
    // into the other: both show the names the task answers carry.
    environment.hasActiveWindow = [] { return false; };
    return environment;
}

std::unique_ptr<SessionStore> TestTaskFolding::refreshedSampleStore(LocalService &service)
{
    service.state().clock().set(m_clock->now());
    service.state().reset();
    if (!service.listenOnLoopback())
        return nullptr;
    auto store = std::make_unique<SessionStore>(environmentFor(service.baseURL()));
    if (!signInWithToken(*store, SampleOrganisation::tokenFor(SampleOrganisation::superAdminId))
        || !awaitOutcome(store->requestRefresh(true, false)).succeeded)
        return nullptr;
    return store;
}

void TestTaskFolding::cleanup()
{
    // A failed case may leave anything behind; the next one starts afresh.
    if (QTest::currentTestFailed())
        cleanupTestCase();
}

void TestTaskFolding::cleanupTestCase()
{
    m_store.reset();
    m_service.reset();
    m_alone.reset();
}

TestTaskFolding::Served TestTaskFolding::serve(const QString &memberId)
{
    Served served;
    served.service = std::make_unique<LocalService>();
    if (!served.service->listenOnLoopback())
        return {};
    served.store = std::make_unique<SessionStore>(environmentFor(served.service->baseURL()));
    clear(*served.service, *served.store, memberId);
    return served;
}

void TestTaskFolding::clear(LocalService &service, SessionStore &store, const QString &memberId)
{
    ServiceState &state = service.state();
    state.clock().set(m_clock->now());
    state.reset();
    replaceServiceTasks(state, {});
    replaceServiceProjects(state, {});
    service.clearFaults();
    service.clearRequests();
    if (store.isSignedIn())
        QVERIFY(awaitOutcome(store.requestFullRefresh()).succeeded);
    else
        QVERIFY(signInWithToken(store, service, SampleOrganisation::tokenFor(memberId)));
}

void TestTaskFolding::serveAsLiu(const QString &memberId)
{
    if (m_store && m_servedMember == memberId) {
        clear(*m_service, *m_store, memberId);
        return;
    }
    m_store.reset();
    Served served = serve(memberId);
    m_service = std::move(served.service);
    m_store = std::move(served.store);
    QVERIFY(m_store && m_store->isSignedIn());
    m_servedMember = memberId;
}

void TestTaskFolding::publish(const QList<TodayTask> &tasks, const QList<QJsonObject> &projects)
{
    QVERIFY(seedTasks(*m_store, *m_service, tasks, projects));
}

QList<TodayTask> TestTaskFolding::foldedAlone(const QList<TodayTask> &tasks,
                                              const QList<QJsonObject> &projects)
{
    if (!m_alone.store)
        m_alone = serve(liuId);
    if (!m_alone.store)
        return {};
    // Emptied first: the store converts a record over the copy it held before.
    m_alone.service->state().clock().set(m_clock->now());
    if (!seedTasks(*m_alone.store, *m_alone.service, {}, QList<QJsonObject>())
        || !seedTasks(*m_alone.store, *m_alone.service, tasks, projects))
        return {};
    return m_alone.store->taskReads().foldedTasks();
}

void TestTaskFolding::foldGroups_data()
{
    QTest::addColumn<TaskSpec>("second");
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("rows");

    const QDateTime due = shanghaiTime(2026, 3, 20, 18);
    QTest::newRow("same day, project, stage and assignee")
        << TaskSpec {"b", "剪辑", "茶隐", liuId, shanghaiTime(2026, 3, 20, 9)} << true << 1;
    QTest::newRow("another first assignee, split")
        << TaskSpec {"b", "剪辑", "茶隐", "m-wang", due} << true << 2;
    QTest::newRow("another first assignee, not split")
        << TaskSpec {"b", "剪辑", "茶隐", "m-wang", due} << false << 1;
    QTest::newRow("another stage") << TaskSpec {"b", "拍摄", "茶隐", liuId, due} << true << 2;
    QTest::newRow("another project") << TaskSpec {"b", "剪辑", "悦鹿", liuId, due} << true << 2;
    QTest::newRow("the same day a year later")
        << TaskSpec {"b", "剪辑", "茶隐", liuId, shanghaiTime(2027, 3, 20, 18)} << true << 2;
    QTest::newRow("the same day a year earlier")
        << TaskSpec {"b", "剪辑", "茶隐", liuId, shanghaiTime(2025, 3, 20, 18)} << false << 2;
}

void TestTaskFolding::foldGroups()
{
    QFETCH(TaskSpec, second);
    QFETCH(bool, split);
    QFETCH(int, rows);

    const TodayTask first = makeTask({"a", "剪辑", "茶隐", liuId, shanghaiTime(2026, 3, 20, 18)});
    serveAsLiu();
    publish({first, makeTask(second)});
    // Split by assignee: the store's fold; unsplit: the row a lookup of both ids makes.
    TodayTask row;
    if (split) {
        const QList<TodayTask> &folded = m_store->taskReads().foldedTasks();
        QCOMPARE(folded.size(), rows);
        row = folded.first();
    } else {
        const std::optional<TodayTask> found = m_store->taskReads().foldedTask({"a", "b"});
        QVERIFY(found);
        QCOMPARE(found->children().size(), rows == 1 ? 2 : 1);
        row = *found;
    }
    if (rows == 1) {
        QCOMPARE(childIds(row), QStringList({"a", "b"}));
        QCOMPARE(row.quantity(), 2);
        QCOMPARE(row.recordId(), QStringLiteral("a"));
        QCOMPARE(row.dueDate(), std::min(std::optional<QDateTime>(first.dueDate()), second.due));
    }
}

void TestTaskFolding::foldOrder()
{
    TodayTask completed = makeTask({"c", "剪辑", "茶隐", liuId, shanghaiTime(2026, 1, 1, 9)});
    completed.completedFlag() = true;
    TodayTask terminated = makeTask({"t", "剪辑", "茶隐", liuId, shanghaiTime(2026, 1, 1, 9)});
    terminated.terminated() = true;
    TodayTask review = makeTask({"r", "剪辑", "茶隐", liuId, shanghaiTime(2026, 1, 1, 9)});
    review.dispatchHold() = true;
    review.dispatchNext() = QStringLiteral("审核");
    const TodayTask publishing
        = makeTask({"p", "发布", "茶隐", liuId, shanghaiTime(2026, 1, 1, 9)});
    const TodayTask undated = makeTask({"u", "剪辑", "茶隐", liuId, std::nullopt});
    const TodayTask nextYear = makeTask({"n", "剪辑", "茶隐", liuId, shanghaiTime(2027, 1, 2, 9)});
    const TodayTask march = makeTask({"m", "剪辑", "茶隐", liuId, shanghaiTime(2026, 3, 20, 9)});

    serveAsLiu();
    publish({terminated, completed, review, publishing, undated, nextYear, march});
    QStringList order;
    for (const TodayTask &task : m_store->taskReads().foldedTasks())
        order << task.children().first().id();
    // Dated rows by date, then undated, then completed, publish, review and terminated tasks.
    QCOMPARE(order, QStringList({"m", "n", "u", "c", "p", "r", "t"}));
}

// Groups follow the keys' code units, whatever the keys hold; members keep list order, and the
// order of the members alone is the folded rows' members, split or not.
void TestTaskFolding::groupsByKeyInCodeUnits_data()
{
    QTest::addColumn<QList<TodayTask>>("tasks");
    QTest::addColumn<QStringList>("rows"); // each row's member ids, split by assignee

    const QDateTime due = shanghaiTime(2026, 3, 20, 18);
    QTest::newRow("members of one key apart in the list") << QList<TodayTask> {
        makeTask({"a", "剪辑", "茶隐", liuId, due}), makeTask({"b", "剪辑", "悦鹿", liuId, due}),
        makeTask({"c", "剪辑", "茶隐", liuId, due}), makeTask({"d", "剪辑", "茶隐", "m-wang", due}),
        makeTask({"e", "剪辑", "茶隐", liuId, due})} << QStringList {"b", "a c e", "d"};
    // "口播|b" is "口播" and more: split by assignee, its key runs on past the separator.
    QTest::newRow("a key that starts another")
        << QList<TodayTask> {makeTask({"long", "口播|b", "茶隐", liuId, due}),
                             makeTask({"short", "口播", "茶隐", liuId, due}),
                             makeTask({"plain", "口播", "茶隐", "", due})}
        << QStringList {"plain", "long", "short"};
    // A character past U+FFFF is two code units from D800 up: before U+E000, not after.
    QTest::newRow("projects past the basic plane")
        << QList<TodayTask> {makeTask({"private", "剪辑", QString(QChar(0xE000)), liuId, due}),
                             makeTask(
                                 {"astral", "剪辑", QString::fromUcs4(U"\U00010000"), liuId, due}),
                             makeTask({"latin", "剪辑", "Z", liuId, due})}
        << QStringList {"latin", "astral", "private"};
    // Two records whose ids are the same once trimmed.
    TodayTask doneOnce = makeTask({" rec ", "剪辑", "茶隐", liuId, due});
    doneOnce.completedFlag() = true;
    TodayTask doneTwice = makeTask({"rec", "剪辑", "茶隐", liuId, due});
    doneTwice.completedFlag() = true;
    QTest::newRow("padded texts and one record twice")
        << QList<TodayTask> {makeTask({"p1", "剪辑", " 茶隐 ", liuId, due}), doneOnce,
                             makeTask({"p2", "剪辑", "茶隐", liuId, due}),
                             makeTask({"blank", " ", "", liuId, std::nullopt}), doneTwice}
        << QStringList {"p1 p2", "blank", "rec rec"};
    TodayTask child = makeTask({"child", "剪辑", "茶隐", liuId, due});
    child.parentId() = QStringLiteral("pack");
    QTest::newRow("a parent of the same key as its child")
        << QList<TodayTask> {makeTask({"pack", "口播", "茶隐", liuId, due}),
                             makeTask({"other", "口播", "茶隐", liuId, due}), child}
        << QStringList {"child", "other"};
}

void TestTaskFolding::groupsByKeyInCodeUnits()
{
    QFETCH(QList<TodayTask>, tasks);
    QFETCH(QStringList, rows);
    // The unsplit order a split fold reads from its own keys is the one worked out anew.
    const FixedClock clock(shanghaiTime(2026, 3, 20, 9));
    const TaskFolder split(tasks, true, clock, QLocale(QStringLiteral("zh_CN")));
    QCOMPARE(split.unsplitMemberOrder(), TaskFolder::memberOrder(tasks, false));
    const TaskFolder unsplit(tasks, false, clock, QLocale(QStringLiteral("zh_CN")));
    QCOMPARE(unsplit.unsplitMemberOrder(), TaskFolder::memberOrder(tasks, false));
    serveAsLiu();
    publish(tasks);
    const QList<TodayTask> &all = m_store->taskReads().foldedTasks();
    QStringList folded;
    for (qsizetype i = 0; i < all.size(); ++i) {
        folded << trimmedChildIds(all.at(i)).join(QLatin1Char(' '));
        if (i > 0)
            QVERIFY(all.at(i - 1).id() < all.at(i).id());
    }
    QCOMPARE(folded, rows);
}

void TestTaskFolding::parentsWithoutStageLeaveTheFold()
{
    const QDateTime due = shanghaiTime(2026, 3, 20, 18);
    TodayTask container = makeTask({"pack", "", "茶隐", liuId, due});
    TodayTask stageParent = makeTask({"edit", "剪辑", "茶隐", "m-wang", due});
    TodayTask underContainer = makeTask({"s1", "选题", "茶隐", liuId, due});
    underContainer.parentId() = QStringLiteral(" pack ");
    TodayTask underStage = makeTask({"s2", "剪辑", "茶隐", liuId, due});
    underStage.parentId() = QStringLiteral("edit");

    serveAsLiu();
    publish({container, stageParent, underContainer, underStage});
    QStringList members;
    for (const TodayTask &row : m_store->taskReads().foldedTasks())
        members << childIds(row);
    QCOMPARE(members.size(), 3);
    QVERIFY(!members.contains("pack"));
    QVERIFY(members.contains("edit"));
}

// 刘佳's rows read as her tasks folded on their own: whole groups are taken over, split groups
// and parents that lose their children are worked out anew. The first assignees make the
// groups; 刘佳 as a further assignee makes a task hers.
void TestTaskFolding::subsetFoldsAsItsOwnList_data()
{
    QTest::addColumn<QList<qsizetype>>("positions"); // 刘佳's tasks
    QTest::newRow("everything") << QList<qsizetype> {0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("nothing") << QList<qsizetype> {};
    QTest::newRow("a whole group") << QList<qsizetype> {0, 1};
    QTest::newRow("half a group") << QList<qsizetype> {1, 3};
    QTest::newRow("a container without its child") << QList<qsizetype> {2, 4, 6};
    QTest::newRow("a container with its child") << QList<qsizetype> {4, 5};
}

void TestTaskFolding::subsetFoldsAsItsOwnList()
{
    QFETCH(QList<qsizetype>, positions);
    const QDateTime due = shanghaiTime(2026, 3, 20, 18);
    TodayTask container = makeTask({"pack", "", "茶隐", "m-wang", due});
    TodayTask child = makeTask({"s1", "选题", "茶隐", "m-wang", due});
    child.parentId() = QStringLiteral("pack");
    TodayTask late = makeTask({"late", "剪辑", "茶隐", "m-wang", shanghaiTime(2026, 3, 10, 18)});
    late.note() = QString();
    QList<TodayTask> tasks {makeTask({"a", "剪辑", "茶隐", "m-wang", due}),
                            makeTask({"b", "剪辑", "茶隐", "m-wang", due}),
                            makeTask({"c", "拍摄", "悦鹿", "m-zhou", due}),
                            late,
                            container,
                            child,
                            makeTask({"d", "发布", "悦鹿", "m-zhou", due})};
    QList<TodayTask> own;
    for (const qsizetype position : positions) {
        tasks[position].assigneeIds() << liuId;
        own << tasks.at(position);
    }
    serveAsLiu();
    publish(tasks);
    QCOMPARE(m_store->taskReads().ownTasks().toList(), foldedAlone(own));
}

void TestTaskFolding::earlierRowsOnlyForUnchangedGroups_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("allTaken");
    QTest::newRow("nothing") << QString() << true;
    QTest::newRow("a member's note") << "note" << false;
    QTest::newRow("a member to another stage") << "stage" << false;
    QTest::newRow("a member left") << "drop" << false;
    QTest::newRow("a task added") << "add" << false;
    QTest::newRow("members in another order") << "swap" << false;
}

// The store folds a list read again with the rows of its earlier fold: the rows are those of a
// fold from scratch, and the earlier list itself when no group changed.
void TestTaskFolding::earlierRowsOnlyForUnchangedGroups()
{
    QFETCH(QString, change);
    QFETCH(bool, allTaken);
    const QDateTime due = shanghaiTime(2026, 3, 20, 18);
    const QList<TodayTask> before {makeTask({"a", "剪辑", "茶隐", liuId, due}),
                                   makeTask({"b", "剪辑", "茶隐", liuId, due}),
                                   makeTask({"c", "拍摄", "悦鹿", "m-wang", due}),
                                   makeTask({"d", "发布", "悦鹿", "m-wang", due})};
    QList<TodayTask> after = before;
    if (change == "note")
        after[1].note() = QStringLiteral("改过");
    else if (change == "stage")
        after[1].phase() = QStringLiteral("拍摄");
    else if (change == "drop")
        after.removeAt(0);
    else if (change == "add")
        after << makeTask({"e", "拍摄", "悦鹿", "m-wang", due});
    else if (change == "swap")
        after.swapItemsAt(0, 1);

    serveAsLiu();
    publish(before);
    const QList<TodayTask> earlier = m_store->taskReads().foldedTasks();
    publish(after);
    const QList<TodayTask> &folded = m_store->taskReads().foldedTasks();
    QCOMPARE(folded, foldedAlone(after));
    QCOMPARE(folded.constData() == earlier.constData(), allTaken);
    QList<TodayTask> own;
    for (const TodayTask &task : after) {
        if (task.assigneeIds().contains(liuId))
            own << task;
    }
    QCOMPARE(m_store->taskReads().ownTasks().toList(), foldedAlone(own));
}

// Rows made on an earlier day are not taken again: whether a task is late depends on the day.
void TestTaskFolding::rowsOfAnotherDayAreMadeAgain()
{
    serveAsLiu();
    const TodayTask task = makeTask({"a", "剪辑", "茶隐", liuId, shanghaiTime(2026, 3, 17, 18)});
    publish({task});
    QCOMPARE(m_store->taskReads().foldedTasks().constFirst().overdueFlag(),
             std::optional<bool>(false));
    m_clock->set(shanghaiTime(2026, 3, 19, 10, 30));
    QVERIFY(awaitOutcome(m_store->requestFullRefresh()).succeeded);
    QCOMPARE(m_store->taskReads().foldedTasks().constFirst().overdueFlag(),
             std::optional<bool>(true));
    QCOMPARE(m_store->taskReads().foldedTasks(), foldedAlone({task}));
}

void TestTaskFolding::homeCachesOfAMember()
{
    serveAsLiu();
    const QDateTime today = shanghaiTime(2026, 3, 18, 18);
    TodayTask own = makeTask({"own", "剪辑", "茶隐", liuId, today});
    own.projectIds() = {"p-chayin"};
    TodayTask ownTomorrow = makeTask({"own2", "剪辑", "茶隐", liuId, today.addDays(1)});
    ownTomorrow.projectIds() = {"p-chayin"};
    TodayTask byName = makeTask({"byname", "剪辑", "悦鹿", QString(), today});
    byName.assigneeName() = QStringLiteral(" 刘佳 ");
    TodayTask other = makeTask({"other", "拍摄", "山野", "m-wang", today});
    TodayTask reviewOfMine = makeTask({"rev", "剪辑", "山野", "m-wang", today});
    reviewOfMine.dispatchHold() = true;
    reviewOfMine.dispatchNext() = QStringLiteral("审核");
    reviewOfMine.setTaskOwnerId(liuId);

    publish({own, ownTomorrow, byName, other, reviewOfMine},
            {projectOnService("p-chayin", "茶隐", "合作中"),
             projectOnService("p-yuelu", "悦鹿", "合作中"),
             projectOnService("p-shanye", "山野", "合作中", "刘佳")});

    QCOMPARE(m_store->taskReads().remoteById().size(), 5);
    QStringList ownMembers;
    for (const TodayTask &row : m_store->taskReads().ownTasks())
        ownMembers << childIds(row);
    ownMembers.sort();
    QCOMPARE(ownMembers, QStringList({"byname", "own", "own2", "rev"}));
    // 刘佳 produces 山野: its tasks are browseable, not own.
    QStringList browseable;
    for (const TodayTask &row : m_store->taskReads().browseableTasks())
        browseable << childIds(row);
    QVERIFY(browseable.contains("other"));

    QStringList home;
    for (const AccountProject &project : m_store->taskReads().homeProjects())
        home << project.id;
    QCOMPARE(home, QStringList({"p-chayin", "p-yuelu", "p-shanye"}));
    QStringList today_;
    for (const TodayTask &row : m_store->taskReads().todayTasks())
        today_ << childIds(row);
    today_.sort();
    QCOMPARE(today_, QStringList({"byname", "own", "own2", "rev"}));
    QCOMPARE(m_store->taskReads().homeTodoCounts().value("p-chayin"), 1);
    QCOMPARE(m_store->taskReads().homeTodoCounts().value("p-yuelu"), 1);
    // A member's group opens with their own members only.
    QCOMPARE(m_store->taskReads()
                 .foldedById()
                 .value(m_store->taskReads().ownTasks().first().id())
                 .children()
                 .size(),
             m_store->taskReads().ownTasks().first().children().size());
}

// A member who is not a super admin browses their own tasks and those of the projects they
// produce, by TodayTask::belongsToProject (whose cases the model's first-match table covers).
// The refresh links the tasks to the projects first: the padded name and the text that is an id
// arrive linked, and the task with two ids arrives with none, so it matches no project.
void TestTaskFolding::browseableRowsOfAMember()
{
    serveAsLiu();
    const QDateTime today = shanghaiTime(2026, 3, 18, 18);
    const TodayTask mine = makeTask({"mine", "剪辑", "悦鹿", liuId, today});
    const TodayTask byName = makeTask({"byName", "拍摄", " 山野 ", "m-wang", today});
    TodayTask byId = makeTask({"byId", "拍摄", "别的", "m-wang", today});
    byId.projectIds() = {"p-shanye"};
    const TodayTask textAsId = makeTask({"textAsId", "拍摄", "p-shanye", "m-wang", today});
    TodayTask twoIds = makeTask({"twoIds", "拍摄", "别的", "m-wang", today});
    twoIds.projectIds() = {"p-shanye", "p-yuelu"};
    TodayTask notMine = makeTask({"notMine", "拍摄", "悦鹿", "m-wang", today});
    const QList<QJsonObject> projects {projectOnService("p-yuelu", "悦鹿", "合作中"),
                                       projectOnService("p-shanye", "山野", "合作中", "刘佳")};
    const auto browsed = [this] {
        QStringList ids;
        for (const TodayTask &row : m_store->taskReads().browseableTasks())
            ids << trimmedChildIds(row);
        ids.sort();
        return ids;
    };

    // The archive's list keeps the same share of the service's archive.
    TodayTask archivedOfProduced
        = makeTask({"archivedOfProduced", "拍摄", "山野", "m-wang", today});
    archivedOfProduced.completedFlag() = true;
    TodayTask archivedOfOther = makeTask({"archivedOfOther", "拍摄", "悦鹿", "m-wang", today});
    archivedOfOther.completedFlag() = true;
    m_service->state().putArchivedTask(taskRecord(archivedOfProduced));
    m_service->state().putArchivedTask(taskRecord(archivedOfOther));

    publish({mine, byName, byId, textAsId, twoIds, notMine}, projects);
    QCOMPARE(browsed(), QStringList({"byId", "byName", "mine", "textAsId"}));
    const QStringList archived = idsOf(m_store->taskReads().archiveTaskList());
    QVERIFY2(archived.contains("archivedOfProduced"), qPrintable(archived.join(' ')));
    QVERIFY2(!archived.contains("archivedOfOther"), qPrintable(archived.join(' ')));

    // One task moved into a produced project (a later version of it): the rows follow.
    notMine.project() = QStringLiteral("山野");
    notMine.projectIds() = {"p-shanye"};
    notMine.version() = 1;
    publish({mine, byName, byId, textAsId, twoIds, notMine}, projects);
    QCOMPARE(browsed(), QStringList({"byId", "byName", "mine", "notMine", "textAsId"}));
}

void TestTaskFolding::endedProjectLeavesHome()
{
    serveAsLiu();
    const TodayTask inEnded = dueTodayIn("a", "剪辑", "茶隐", "p-chayin");
    const TodayTask inRunning = dueTodayIn("b", "剪辑", "茶隐", "p-other");
    publish({inEnded, inRunning},
            {projectOnService("p-chayin", "茶隐", "合作中"),
             projectOnService("p-other", "茶隐", "合作中")});
    QCOMPARE(m_store->taskReads().todayTasks().size(), 1);
    QCOMPARE(childIds(m_store->taskReads().todayTasks().first()), QStringList({"a", "b"}));
    // An ended project that holds none of the member's tasks leaves the rows as they are.
    const QList<TodayTask> rows = m_store->taskReads().todayTasks().toList();
    publish({inEnded, inRunning},
            {projectOnService("p-chayin", "茶隐", "合作中"),
             projectOnService("p-other", "茶隐", "合作中"),
             projectOnService("p-old", "旧项目", "已结束")});
    QCOMPARE(m_store->taskReads().homeProjects().size(), 2);
    QCOMPARE(m_store->taskReads().todayTasks().toList(), rows);

    publish({inEnded, inRunning},
            {projectOnService("p-chayin", "茶隐", " 已结束 "),
             projectOnService("p-other", "茶隐", "合作中")});
    QCOMPARE(m_store->taskReads().homeProjects().size(), 1);
    QCOMPARE(m_store->taskReads().homeProjects().first().id, QStringLiteral("p-other"));
    // The row is folded again from the member that remains.
    QCOMPARE(m_store->taskReads().todayTasks().size(), 1);
    QCOMPARE(childIds(m_store->taskReads().todayTasks().first()), QStringList({"b"}));
}

void TestTaskFolding::endedItemsFoldOnlyTheirRowsAgain()
{
    const TodayTask inEnded = dueTodayIn("a", "剪辑", "茶隐", "p-chayin");
    const TodayTask sameRow = dueTodayIn("b", "剪辑", "茶隐", "p-other");
    const TodayTask onlyEnded = dueTodayIn("c", "脚本", "茶隐", "p-chayin");
    const TodayTask untouched = dueTodayIn("d", "拍摄", "其他", "p-other");
    const QList<QJsonObject> projects {projectOnService("p-chayin", "茶隐", "已结束"),
                                       projectOnService("p-other", "茶隐", "合作中")};
    serveAsLiu();
    publish({inEnded, sameRow, onlyEnded, untouched}, projects);

    // The rows read as a fold of the items that remain.
    const QList<TodayTask> expected = foldedAlone({sameRow, untouched}, projects);
    const TaskRows &rows = m_store->taskReads().todayTasks();
    QCOMPARE(rows.toList(), expected);
    QCOMPARE(rows.size(), 2);
    const qsizetype kept = childIds(rows.at(0)) == QStringList({"d"}) ? 0 : 1;
    QCOMPARE(childIds(rows.at(kept)), QStringList({"d"}));
    QCOMPARE(childIds(rows.at(1 - kept)), QStringList({"b"}));
    // The row that lost nothing is the fold's own, its members not copied again.
    QVERIFY(rows.isBaseRow(kept));
    QVERIFY(!rows.isBaseRow(1 - kept));
    const TodayTask *folded = m_store->taskReads().foldedById().find(rows.at(kept).id());
    QVERIFY(folded);
    QCOMPARE(rows.at(kept).children().constData(), folded->children().constData());
}

void TestTaskFolding::dispatchHoldUntilReview()
{
    TodayTask held = makeTask({"held", "剪辑", "茶隐", liuId, shanghaiTime(2026, 3, 18, 18)});
    held.dispatchHold() = true;
    serveAsLiu();
    publish({held});
    QVERIFY(m_store->taskReads().todayTasks().isEmpty());
    QVERIFY(m_store->taskReads().boardTasks().isEmpty());

    held.reviewStatus() = QStringLiteral(" 待审核 ");
    publish({held});
    QCOMPARE(m_store->taskReads().todayTasks().size(), 1);
    QCOMPARE(m_store->taskReads().boardTasks().size(), 1);
}

void TestTaskFolding::todoCountsFollowTheDay()
{
    const auto task = [](const QString &id, const QDateTime &due) {
        TodayTask t = makeTask({id, "剪辑", "茶隐", liuId, due});
        t.projectIds() = {"p-chayin"};
        return t;
    };
    TodayTask doneToday = task("done", shanghaiTime(2026, 3, 18, 12));
    doneToday.completedFlag() = true;
    serveAsLiu();
    publish({task("yesterday", shanghaiTime(2026, 3, 17, 18)),
             task("tomorrow", shanghaiTime(2026, 3, 19, 18)), doneToday},
            {projectOnService("p-chayin", "茶隐", "合作中")});
    QCOMPARE(m_store->taskReads().homeTodoCounts().value("p-chayin"), 1);

    // After midnight the app comes to the front: the new day recomputes the counters, and the
    // service holds back the refresh that follows, so the day alone does it.
    m_clock->set(shanghaiTime(2026, 3, 19, 0, 0, 1));
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Hold});
    const auto activation = startRunning(m_store->watches().handleAppActivation());
    QCOMPARE(m_store->shanghaiDay(), QStringLiteral("2026-3-19"));
    QCOMPARE(m_store->taskReads().homeTodoCounts().value("p-chayin"), 2);
    QVERIFY(QTest::qWaitFor([&] { return m_service->releaseHeld(); }, 5000));
    QVERIFY(waitUntilFinished(activation));
}

// A sign-out leaves the caches of a guest: no tasks, rows, projects or counters.
void TestTaskFolding::signedOutCachesAreEmpty()
{
    serveAsLiu();
    const QDateTime due = shanghaiTime(2026, 3, 18, 18);
    publish({makeTask({"a", "剪辑", "茶隐", "m-wang", due}), dueTodayIn("b", "剪辑", "茶隐", "p1")},
            {projectOnService("p1", "茶隐", "合作中")});
    QCOMPARE(m_store->taskReads().foldedTasks().size(), 2);
    QCOMPARE(m_store->taskReads().todayTasks().size(), 1);

    m_store->clearSession();
    QCOMPARE(m_store->source(), SessionSource::Guest);
    QVERIFY(!m_store->account());
    const TaskReads &reads = m_store->taskReads();
    QVERIFY(m_store->remoteTasks().isEmpty());
    QVERIFY(reads.foldedTasks().isEmpty());
    QCOMPARE(reads.foldedById().size(), 0);
    QCOMPARE(reads.remoteById().size(), 0);
    QVERIFY(reads.ownTasks().isEmpty());
    QVERIFY(reads.browseableTasks().isEmpty());
    QVERIFY(reads.todayTasks().isEmpty());
    QVERIFY(reads.homeProjects().isEmpty());
    QVERIFY(reads.homeTodoCounts().isEmpty());
}

// The super admin browses the whole fold, another member's tasks too; an ended project is not
// a home project.
void TestTaskFolding::superAdminBrowsesEveryTask()
{
    const QDateTime due = shanghaiTime(2026, 3, 20, 18);
    serveAsLiu(SampleOrganisation::superAdminId);
    publish({makeTask({"a", "剪辑", "茶隐", "m-wang", due}),
             makeTask({"b", "剪辑", "茶隐", "m-wang", due.addDays(1)})},
            {projectOnService("p1", "茶隐", "合作中"), projectOnService("p2", "悦鹿", "已终止")});
    QCOMPARE(m_store->taskReads().foldedTasks().size(), 2);
    QCOMPARE(m_store->taskReads().browseableTasks().toList(), m_store->taskReads().foldedTasks());
    QCOMPARE(m_store->taskReads().homeProjects().size(), 1);
    QCOMPARE(m_store->taskReads().homeProjects().first().id, QStringLiteral("p1"));
}

// The catalogue and the member's own list both hold p1: the home list takes the own list's
// producer and status.
void TestTaskFolding::mergedHomeProjectsPreferRemoteProducer()
{
    serveAsLiu();
    QJsonObject catalogCopy = projectOnService("p1", "茶隐", "  ", "旧制片");
    catalogCopy.insert("producerId", "m-old");
    const QJsonObject remoteCopy = projectOnService("p1", "茶隐", " 合作中 ", "刘佳");
    const QJsonObject reply {
        {"items", QJsonArray {remoteCopy, projectOnService("p2", "悦鹿", "合作中")}},
        {"catalog", QJsonArray {catalogCopy}},
        {"choices", QJsonArray {}},
        {"pendingCooperationCount", 0},
        {"customerTypesAvailable", true}};
    answerWith(*m_service, "/app/projects", 200, QJsonDocument(reply).toJson());
    QVERIFY(awaitOutcome(m_store->requestFullRefresh()).succeeded);
    QCOMPARE(m_store->remoteProjects().size(), 2);
    QCOMPARE(m_store->catalogProjects().size(), 1);
    QCOMPARE(m_store->catalogProjects().first().producer, QStringLiteral("旧制片"));

    // 刘佳 produces p1: it is a home project without any task.
    const QList<AccountProject> &home = m_store->taskReads().homeProjects();
    QCOMPARE(home.size(), 1);
    QCOMPARE(home.first().id, QStringLiteral("p1"));
    QCOMPARE(home.first().producer, QStringLiteral("刘佳"));
    QCOMPARE(home.first().producerId, std::optional<QString>(liuId));
    QCOMPARE(home.first().cooperationStatus, QStringLiteral("合作中"));
}

// A refresh that reads new tasks and projects rebuilds the task lists once, at its end.
void TestTaskFolding::refreshRebuildsOnce()
{
    serveAsLiu();
    const TodayTask mine = makeTask({"a", "剪辑", "茶隐", liuId, shanghaiTime(2026, 3, 20, 18)});
    const quint64 revision = m_store->taskCacheRevision();
    // The own rows as each change after the rebuild shows them.
    QList<qsizetype> seen;
    QObject watcher;
    connect(m_store.get(), &SessionStore::changed, &watcher, [&] {
        if (m_store->taskCacheRevision() != revision)
            seen << m_store->taskReads().ownTasks().size();
    });
    publish({mine}, {projectOnService("p1", "茶隐", "合作中")});
    QCOMPARE(m_store->taskReads().ownTasks().size(), 1);
    QCOMPARE(m_store->taskCacheRevision(), revision + 1);
    // No one saw the lists half rebuilt.
    QVERIFY(!seen.isEmpty());
    QVERIFY(!seen.contains(0));

    // An equal list read again is still a change of the task lists.
    publish({mine}, {projectOnService("p1", "茶隐", "合作中")});
    QCOMPARE(m_store->taskCacheRevision(), revision + 2);
}

void TestTaskFolding::lookups()
{
    const QDateTime due = shanghaiTime(2026, 3, 20, 18);
    TodayTask live = makeTask({"rec-a", "剪辑", "茶隐", liuId, due});
    live.note() = QStringLiteral("live");
    TodayTask archived = makeTask({"arch-a", "剪辑", "茶隐", liuId, due});
    archived.completedFlag() = true;
    serveAsLiu();
    m_service->state().putArchivedTask(taskRecord(archived));
    publish({live});
    // The archive's list holds the member's own share of the service's archive: the sample's
    // terminated edit of 刘佳 and the one put here.
    QCOMPARE(idsOf(m_store->taskReads().archiveTaskList()), QStringList({"t-16", "arch-a"}));

    const auto found = m_store->taskReads().foldedTask({"rec-a"});
    QVERIFY(found);
    QCOMPARE(found->children().first().note(), QStringLiteral("live"));
    QVERIFY(!m_store->taskReads().foldedTask({"nothing"}));

    const auto completedAt = [](const QString &id, std::optional<QDateTime> at) {
        TodayTask t;
        t.id() = id;
        t.setCompletedAt(at);
        return t;
    };
    QList<TodayTask> archive {
        completedAt("x1", std::nullopt), completedAt("c1", shanghaiTime(2026, 3, 1, 9)),
        completedAt("x2", std::nullopt), completedAt("c3", shanghaiTime(2026, 3, 3, 9)),
        completedAt("c2", shanghaiTime(2026, 3, 2, 9))};
    std::stable_sort(archive.begin(), archive.end(), TaskReads::archiveTaskOrder);
    QCOMPARE(idsOf(archive), QStringList({"c3", "c2", "c1", "x2", "x1"}));
}

void TestTaskFolding::pickerPeopleAreUnique()
{
    QSet<QString> seen;
    QList<ProjectPerson> people;
    KelvraPerson person;
    person.id = QStringLiteral(" m-liu ");
    person.name = QStringLiteral(" 刘佳 ");
    SessionStore::appendUniquePeople(person, seen, people);
    SessionStore::appendUniquePeople(person, seen, people);
    KelvraPerson blank;
    blank.id = QStringLiteral("  ");
    blank.name = QStringLiteral("无名");
    SessionStore::appendUniquePeople(blank, seen, people);
    QCOMPARE(people.size(), 1);
    QCOMPARE(people.first().name, QStringLiteral("刘佳"));
    QCOMPARE(people.first().id, std::optional<QString>(liuId));
}

// The sample organisation over the local service, seen by its super admin.
void TestTaskFolding::sampleOrganisationFolds()
{
    LocalService service;
    const std::unique_ptr<SessionStore> refreshed = refreshedSampleStore(service);
    QVERIFY(refreshed);
    SessionStore &store = *refreshed;
    QVERIFY(!store.remoteTasks().isEmpty());

    const auto rowHolding = [&store](const QString &id) -> std::optional<TodayTask> {
        for (const TodayTask &row : store.taskReads().foldedTasks()) {
            if (childIds(row).contains(id))
                return row;
        }
        return std::nullopt;
    };
    // Two shoots of 山野户外 for 王浩 today share a row; the topic pack's container is gone
    // and its three topics, due together, share one.
    QCOMPARE(childIds(*rowHolding("t-06")), QStringList({"t-06", "t-07"}));
    QVERIFY(!rowHolding("t-pack-chayin"));
    QCOMPARE(childIds(*rowHolding("t-01")), QStringList({"t-01", "t-02", "t-03"}));
    // Publish tasks stay alone; completed ones are in the archive, out of the fold.
    QVERIFY(!rowHolding("t-15"));
    QVERIFY(idsOf(store.taskReads().completedArchiveTasks()).contains("t-15"));
    QCOMPARE(childIds(*rowHolding("t-09")), QStringList({"t-09"}));
    QCOMPARE(store.taskReads().browseableTasks().toList(), store.taskReads().foldedTasks());
    QVERIFY(!store.taskReads().homeProjects().isEmpty());
    QVERIFY(!store.taskReads().todayTasks().isEmpty());

    // The rows hold the listed tasks' details and their children the listed tasks themselves,
    // not copies of them.
    QHash<QString, const TodayTask *> listed;
    for (const TodayTask &task : store.remoteTasks())
        listed.insert(task.id(), &task);
    for (const TodayTask &row : store.taskReads().foldedTasks()) {
        QVERIFY(row.sharesDetailsWith(row.children().constFirst()));
        for (const TodayTask &child : row.children()) {
            QVERIFY2(listed.contains(child.id()), qPrintable(child.id()));
            QVERIFY2(child.sharesValuesWith(*listed.value(child.id())), qPrintable(child.id()));
        }
    }
}

// Each home project's to-do count is the number of open work items of today's rows due by
// today that belong to it, as the task's own test tells: project texts, one id, two ids, an
// id given as text, padded ids and names.
void TestTaskFolding::todoCountsAgreeWithTheTaskTest()
{
    const QDateTime today = shanghaiTime(2026, 3, 18, 18);
    const auto task = [&](const QString &id, const QString &project, const QStringList &ids,
                          const QDateTime &due) {
        TodayTask made = makeTask({id, "剪辑", project, liuId, due});
        made.projectIds() = ids;
        return made;
    };
    TodayTask done = task("done", "茶隐", {}, today);
    done.completedFlag() = true;
    const QList<TodayTask> tasks {task("text", " 茶隐 ", {}, today),
                                  task("one", "别名", {" p1 ", " "}, today),
                                  task("two", "茶隐", {"p1", "p2"}, today),
                                  task("idtext", "p2", {}, today),
                                  task("late", "悦鹿", {}, today.addDays(-2)),
                                  task("later", "茶隐", {}, today.addDays(2)),
                                  done};
    // 刘佳 produces every project, so each is a home project.
    serveAsLiu();
    publish(tasks,
            {projectOnService("p1", "茶隐", "合作中", "刘佳"),
             projectOnService(" p2 ", "悦鹿", "合作中", "刘佳"),
             projectOnService("p3", "p1", "合作中", "刘佳"),
             projectOnService("p4", "别名", "合作中", "刘佳")});

    const TaskReads &reads = m_store->taskReads();
    QList<TodayTask> items;
    for (const TodayTask &row : reads.todayTasks()) {
        row.forEachWorkItem([&](const TodayTask &item) {
            if (item.isOpen() && (item.isDueByToday(*m_clock) || item.isOverdue(*m_clock)))
                items << item;
        });
    }
    QCOMPARE(reads.homeProjects().size(), 4);
    qint64 counted = 0;
    for (const AccountProject &project : reads.homeProjects()) {
        const qint64 expected
            = std::count_if(items.cbegin(), items.cend(), [&](const TodayTask &item) {
                  return item.belongsToProject(project.id, project.name);
              });
        QVERIFY2(reads.homeTodoCounts().value(project.id) == expected, qPrintable(project.id));
        counted += expected;
    }
    QVERIFY(counted >= 4);
}

// The work items of ended projects leave today's rows exactly as the task's own test with each
// ended project tells; the others stay.
void TestTaskFolding::endedProjectItemsAgreeWithTheTaskTest_data()
{
    QTest::addColumn<QList<QJsonObject>>("ended");
    QTest::newRow("none") << QList<QJsonObject> {};
    QTest::newRow("by id and name") << QList<QJsonObject> {projectRecord("p1", "茶隐", "已结束")};
    QTest::newRow("padded ids") << QList<QJsonObject> {projectRecord(" p2 ", "悦鹿", "已结束"),
                                                       projectRecord("p3 ", "无关", "已结束")};
    QTest::newRow("padded name") << QList<QJsonObject> {projectRecord("p6", " 别名 ", "已结束"),
                                                        projectRecord("p3", "x", "已结束")};
    QTest::newRow("no id") << QList<QJsonObject> {projectRecord("", " 别名 ", "已结束")};
}

void TestTaskFolding::endedProjectItemsAgreeWithTheTaskTest()
{
    QFETCH(QList<QJsonObject>, ended);
    const QDateTime today = shanghaiTime(2026, 3, 18, 18);
    int next = 0;
    const auto task = [&](const QString &project, const QStringList &ids) {
        TodayTask made
            = makeTask({QStringLiteral("t%1").arg(++next), "剪辑", project, liuId, today});
        made.projectIds() = ids;
        return made;
    };
    const QList<TodayTask> tasks {
        task("茶隐", {}),
        task(" 茶隐 ", {}),
        task("p1", {}),
        task(" p2 ", {" "}),
        task("", {}),
        task("别名", {" p1 "}),
        task("茶隐", {"p9"}),
        task("茶隐", {"p1", "p2"}),
        task("p1", {"p1", "p2"}),
        task("x", {"", " p3 "}),
        task("x", {"p3 "}),
        task("", {"p2", "p2"}),
    };
    serveAsLiu();
    publish(tasks, ended);

    QList<AccountProject> endedProjects;
    for (const AccountProject &project : m_store->catalogProjects()) {
        if (project.isEnded())
            endedProjects << project;
    }
    QCOMPARE(endedProjects.size(), ended.size());
    QStringList expected;
    for (const TodayTask &held : m_store->remoteTasks()) {
        if (std::none_of(endedProjects.cbegin(), endedProjects.cend(),
                         [&](const AccountProject &p) { return held.belongsToAccountProject(p); }))
            expected << held.id();
    }
    QStringList kept;
    for (const TodayTask &row : m_store->taskReads().todayTasks())
        row.forEachWorkItem([&](const TodayTask &item) { kept << item.id(); });
    expected.sort();
    kept.sort();
    QCOMPARE(kept, expected);
    if (ended.isEmpty())
        QCOMPARE(kept.size(), tasks.size());
}

// The projects' to-do counts and people, worked out in the refresh from the unfolded tasks, read
// as from the rows of the unsplit fold, on the sample organisation with completed, terminated,
// parent and shared-row tasks added.
void TestTaskFolding::projectDecorationReadsAsFromTheRows()
{
    LocalService service;
    const std::unique_ptr<SessionStore> refreshed = refreshedSampleStore(service);
    QVERIFY(refreshed);
    SessionStore &store = *refreshed;
    QVERIFY(!store.remoteProjects().isEmpty());

    const AccountProject first = store.remoteProjects().first();
    const QDateTime due = shanghaiTime(2026, 3, 20, 18);
    TodayTask shared1 = makeTask({"x1", "剪辑", first.name, "m-wang", due});
    shared1.assigneeName() = QStringLiteral("王浩");
    TodayTask shared2 = makeTask({"x2", "剪辑", first.name, "m-liu", due});
    shared2.assigneeName() = QStringLiteral("刘佳");
    TodayTask done = makeTask({"x3", "拍摄", first.name, "m-liu", due});
    done.completedFlag() = true;
    done.assigneeName() = QStringLiteral("刘佳");
    TodayTask stopped = makeTask({"x4", "拍摄", first.name, "m-zhou", due});
    stopped.terminated() = true;
    stopped.assigneeName() = QStringLiteral("周明");
    TodayTask container = makeTask({"x5", "", first.name, "m-zhou", due});
    container.assigneeName() = QStringLiteral("周明");
    TodayTask underContainer = makeTask({"x6", "选题", first.name, "m-liu", due});
    underContainer.parentId() = QStringLiteral("x5");
    for (const TodayTask &task : {shared1, shared2, done, stopped, container, underContainer})
        service.state().putTask(taskRecord(task));
    QVERIFY(awaitOutcome(store.requestFullRefresh()).succeeded);

    // The unsplit rows: the store's fold of each group of tasks with one unsplit key, for the
    // tasks its fold keeps, in key order.
    const TaskReads &reads = store.taskReads();
    QSet<QString> kept;
    for (const TodayTask &row : reads.foldedTasks()) {
        for (const TodayTask &member : row.children())
            kept << member.id();
    }
    QVERIFY(!kept.contains("x5"));
    QHash<QString, QStringList> groups;
    for (const TodayTask &task : store.remoteTasks()) {
        if (kept.contains(task.id()))
            groups[task.foldKey(false)] << task.id();
    }
    QList<TodayTask> rows;
    for (const QStringList &ids : std::as_const(groups))
        rows << reads.foldedTask(ids).value_or(TodayTask());
    std::sort(rows.begin(), rows.end(),
              [](const TodayTask &a, const TodayTask &b) { return a.id() < b.id(); });

    for (const AccountProject &project : store.remoteProjects()) {
        QList<TodayTask> named;
        QList<TodayTask> related;
        for (const TodayTask &row : std::as_const(rows)) {
            if (!row.isCompleted() && !row.terminated()
                && row.project().trimmed() == project.name.trimmed())
                named << row;
            if (row.belongsToProjectWithSubtasks(project.id, project.name))
                related << row;
        }
        const AccountProject byRows = project.addingTaskAssignees(named, related);
        QCOMPARE(project.todoCount, byRows.todoCount);
        QCOMPARE(project.memberAvatars, byRows.memberAvatars);
        if (project.id == first.id) {
            QVERIFY(project.todoCount >= 3);
            QVERIFY(project.memberAvatars.size() >= 3);
        }
    }
}

QTEST_GUILESS_MAIN(TestTaskFolding)
#include "tst_TaskFolding.moc"
