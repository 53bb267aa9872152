/*
 * Checks how tasks and screen notices become notice items, how those items are ordered, grouped,
 * signed and digested, and what their titles, details and relative times read. Some tests put
 * tasks and projects into a NoticeTestStore and build notices from its store, while others hand
 * tasks, projects and a fixed clock straight to the model functions, so no service takes part.
 * Times hang on one fixed moment, so day limits don't depend on when the tests run. Two sorts and
 * a digest are also compared with the plainer comparison or signature they must agree with. Most
 * texts are compared in their Chinese key form, through a localizer that gives back the key.
 */
#include "AccountProject.h"
#include "AnswerWith.h"
#include "AppLanguage.h"
#include "HandleNotices.h"
#include "InterfaceLanguage.h"
#include "NoticeFixtures.h"
#include "NoticeModel.h"
#include "NoticeTexts.h"
#include "PrivateSettings.h"
#include "ScreenNotice.h"

#include <QtTest>

#include <functional>

namespace {

// The fixed present for the tests: 10:00 in Shanghai on 16 December 2026. "Yesterday" in the rows
// is thus the 15th and "the day after tomorrow" the 18th, counted in Shanghai days. Moving it
// breaks the rows that spell out their dates.
const QDateTime now = shanghai(2026, 12, 16, 10, 0);
// Marks a row without a due date in the int columns of day offsets. It must stay a number no row
// uses as a real offset, since 0 and negative offsets are meaningful there.
constexpr int noDue = 999;

// Joins the raw kinds in list order, so a comparison checks both which notices were raised and
// their order. An empty list gives an empty string, which is why rows expecting no notice use
// QString().
QString kindList(const QList<NoticeItem> &items)
{
    QStringList kinds;
    for (const NoticeItem &item : items)
        kinds << rawValue(item.kind);
    return kinds.join(QLatin1Char(','));
}

// Gives the ids in list order. As an id is the server id and the kind, such as "recSame01:临期", one
// comparison covers task, kind and position.
QStringList idList(const QList<NoticeItem> &items)
{
    QStringList ids;
    for (const NoticeItem &item : items)
        ids << item.id();
    return ids;
}

// Hands each key back as its own text, so expectations are the Chinese formats with their
// placeholders filled: "%lld条待%@" with 5 and 剪辑 reads "5条待剪辑".
NoticeLocalizer keys()
{
    return [](const QString &key) { return key; };
}

// For the tests that pass a project list directly to HandleNotices. The producer's name is made
// from the id, so "u1" gives "制片u1", a name that differs for each producer id.
AccountProject project(const QString &id, const QString &name, const QString &producerId)
{
    AccountProject value;
    value.id = id;
    value.name = name;
    value.producerId = producerId;
    value.producer = QStringLiteral("制片") + producerId;
    return value;
}

// The same project as the service sends it.
QJsonObject projectOnService(const QString &id, const QString &name, const QString &producerId,
                             const QString &producer = QString())
{
    // A producer name passed in replaces the default made from the id but leaves producerId alone.
    // That lets a row match the assignee by name while the ids differ.
    QJsonObject record = projectRecord(id, name, QStringLiteral("合作中"), producerId);
    record.insert("producer", producer.isEmpty() ? QStringLiteral("制片") + producerId : producer);
    return record;
}

} // namespace

// Qt Test runs a slot whose name ends in _data first, then the slot of the same name once for each
// row. Renaming one of such a pair without the other leaves the test without its rows.
class tst_NoticeModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePrivateSettings("tst_NoticeModel"); }
    void cleanupTestCase() { dropPrivateSettings(); }
    void overdueDaysTakeTheirPluralForm_data();
    void overdueDaysTakeTheirPluralForm();
    void taskNoticeKinds_data();
    void taskNoticeKinds();
    void repeatedServerIdRaisesEachKindOnce();
    void repeatsAreTheServerIdAndKind();
    void dueSoonBounds_data();
    void dueSoonBounds();
    void accountsNotSignedInHaveNoTaskNotices();
    void screenNoticeBecomesReviewDoneNotice();
    void noticeOrder();
    void signatureIgnoresChildOrderAndFollowsChanges();
    void signatureDigestFollowsTheSignature_data();
    void signatureDigestFollowsTheSignature();
    void accountKeyAndProjectPrefix_data();
    void accountKeyAndProjectPrefix();
    void handleKind_data();
    void handleKind();
    void handleGroupKeys_data();
    void handleGroupKeys();
    void handleVisibilityAndFolding();
    void handleOrder();
    void uniqueScriptLinks();
    void titlesAndDetails_data();
    void titlesAndDetails();
    void workItemLinesOfGroup();
    void formatsKeepPlaceholderLikeData();
    void formatsAreLookedUpBeforeFilling();
    void relativeTime_data();
    void relativeTime();
};

// Each row describes one task and the kinds it should raise, joined by commas. The expected text
// also fixes the order within one task: the new-task kind stands before the due or overdue one.
void tst_NoticeModel::taskNoticeKinds_data()
{
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("terminated");
    QTest::addColumn<bool>("assigned");
    QTest::addColumn<bool>("hold");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("review");
    QTest::addColumn<int>("dueDays");
    QTest::addColumn<bool>("dispatched");
    // "id": the producer's id is an assignee; "name": only the producer's name is the assignee's.
    QTest::addColumn<QString>("producer");
    QTest::addColumn<QString>("expected");

    const QString shoot = QStringLiteral("拍摄");
    // Two rules apply at once: the task was dispatched an hour ago, and its due time was 18:00 on
    // the 13th, more than a day back.
    QTest::newRow("dispatched and overdue")
        << false << false << true << false << QString() << shoot << QString() << -3 << true
        << QString() << QStringLiteral("新任务,逾期");
    QTest::newRow("due today") << false << false << true << false << QString() << shoot << QString()
                               << 0 << false << QString() << QStringLiteral("临期");
    QTest::newRow("due tomorrow") << false << false << true << false << QString() << shoot
                                  << QString() << 1 << false << QString() << QStringLiteral("临期");
    // Due at 18:00 on the 15th, the task is already late at 10:00 on the 16th, yet it counts
    // neither as due soon nor as overdue. Overdue starts one Shanghai day later.
    QTest::newRow("due yesterday: grace day")
        << false << false << true << false << QString() << shoot << QString() << -1 << false
        << QString() << QString();
    QTest::newRow("due in two days") << false << false << true << false << QString() << shoot
                                     << QString() << 2 << false << QString() << QString();
    // Due today and dispatched an hour ago, this task would raise two notices if it were open. The
    // same holds for the next rows that expect nothing, so the silence comes from the one state
    // each names.
    QTest::newRow("completed") << true << false << true << false << QString() << shoot << QString()
                               << 0 << true << QString() << QString();
    QTest::newRow("terminated") << false << true << true << false << QString() << shoot << QString()
                                << 0 << true << QString() << QString();
    QTest::newRow("somebody else's") << false << false << false << false << QString() << shoot
                                     << QString() << 0 << true << QString() << QString();
    QTest::newRow("held for dispatch") << false << false << true << true << QString() << shoot
                                       << QString() << 0 << true << QString() << QString();
    QTest::newRow("next step review") << false << false << true << true << QStringLiteral("审核")
                                      << shoot << QString() << 0 << true << QString() << QString();
    QTest::newRow("next step publish") << false << false << true << true << QStringLiteral("发布")
                                       << shoot << QString() << 0 << true << QString() << QString();
    // An editing task waiting for its review is out of the assignee's hands, so neither its
    // dispatch nor its due date raises a notice.
    QTest::newRow("editing awaiting review")
        << false << false << true << false << QString() << QStringLiteral("剪辑")
        << QStringLiteral("待审核") << 0 << true << QString() << QString();
    // A producer who is also the assignee gets no new-task notice for shooting that has no date
    // yet. The next row adds a due date to the same task, and both notices come.
    QTest::newRow("producer's own shooting without due date")
        << false << false << true << false << QString() << shoot << QString() << noDue << true
        << QStringLiteral("id") << QString();
    QTest::newRow("producer's own shooting with due date")
        << false << false << true << false << QString() << shoot << QString() << 0 << true
        << QStringLiteral("id") << QStringLiteral("新任务,临期");
    // Here the project's producer has the id u7, so only the name can show that producer and
    // assignee are the same person.
    QTest::newRow("producer's own shooting, named as the assignee")
        << false << false << true << false << QString() << shoot << QString() << noDue << true
        << QStringLiteral("name") << QString();
    // The counterpart of the producer rows: with somebody else as producer, the missing due date
    // doesn't hold back the new-task notice.
    QTest::newRow("without due date, other producer")
        << false << false << true << false << QString() << shoot << QString() << noDue << true
        << QString() << QStringLiteral("新任务");
}

// Builds one task from the row, puts it with its project into the store, and reads the kinds back
// through the overload that takes the store. The account, the clock and the projects thus come
// from the fixture.
void tst_NoticeModel::taskNoticeKinds()
{
    QFETCH(bool, completed);
    QFETCH(bool, terminated);
    QFETCH(bool, assigned);
    QFETCH(bool, hold);
    QFETCH(QString, next);
    QFETCH(QString, phase);
    QFETCH(QString, review);
    QFETCH(int, dueDays);
    QFETCH(bool, dispatched);
    QFETCH(QString, producer);
    QFETCH(QString, expected);

    NoticeTestStore fixture(now);
    TodayTask task = ownTask(QStringLiteral("recTask01"));
    task.completedFlag() = completed;
    task.terminated() = terminated;
    // Replaces the assignee that ownTask gave the task. Without this step the task stays the
    // account's own.
    if (!assigned)
        task.assigneeIds() = {QStringLiteral("u2")};
    task.dispatchHold() = hold;
    task.dispatchNext() = next;
    task.phase() = phase;
    // Set only when the row names a status, so the other rows keep the status ownTask gives. The
    // same pattern returns in the later tests.
    if (!review.isEmpty())
        task.reviewStatus() = review;
    // Offsets count from 18:00 on the 16th, eight hours after the present. With 0 the due time is
    // still ahead, with -1 it is 18:00 on the 15th, and with -3 it is 18:00 on the 13th.
    if (dueDays != noDue)
        task.dueDate() = shanghai(2026, 12, 16, 18, 0).addDays(dueDays);
    if (dispatched)
        task.setDispatchedAt(now.addSecs(-3600));
    // The producer comes from the task's project.
    task.projectIds() = {QStringLiteral("p1")};
    // The assignee is called 小王 while the project's producer is stored as " 小王 ". The names must
    // therefore match with the blanks around them ignored.
    if (producer == QStringLiteral("name"))
        task.assigneeName() = QStringLiteral("小王");
    fixture.setProjects({projectOnService(
        QStringLiteral("p1"), QStringLiteral("星河"),
        producer == QStringLiteral("id") ? QStringLiteral("u1") : QStringLiteral("u7"),
        producer == QStringLiteral("name") ? QStringLiteral(" 小王 ") : QString())});
    fixture.setTasks({task});

    QCOMPARE(kindList(NoticeModel::buildTaskNotices(*fixture.store)), expected);
}

// Follows a repeated record through a full refresh, so it covers the store's own merging of copies
// and not only the notice rules.
void tst_NoticeModel::repeatedServerIdRaisesEachKindOnce()
{
    NoticeTestStore fixture(now);
    TodayTask first = ownTask(QStringLiteral("recSame01"), QStringLiteral("第一条"));
    first.dueDate() = now;
    TodayTask second = first;
    second.note() = QStringLiteral("第二条");
    // Only the second copy has a dispatch time. If the store kept that copy, a new-task notice
    // would appear beside the due-soon one, and the kinds compared below would differ.
    second.setDispatchedAt(now);
    // A service that sends one record twice in one answer.
    const QJsonObject answer {{"items", QJsonArray {taskRecord(first), taskRecord(second)}},
                              {"aliveIds", QJsonArray {first.recordId()}},
                              {"cursor", 7},
                              {"hasMore", false}};
    // The answer has to be in place before the refresh is requested. The refresh is awaited,
    // because the store's tasks are compared right after it.
    answerWith(fixture.service, QStringLiteral("/app/tasks"), 200,
               QJsonDocument(answer).toJson(QJsonDocument::Compact));
    QVERIFY(awaitOutcome(fixture.store->requestFullRefresh()).succeeded);

    // The task is held once: its notice is raised once, from the first copy.
    QCOMPARE(fixture.store->remoteTasks().size(), 1);
    const QList<NoticeItem> notices = NoticeModel::buildTaskNotices(*fixture.store);
    QCOMPARE(kindList(notices), QStringLiteral("临期"));
    QCOMPARE(notices.at(0).task.note(), QStringLiteral("第一条"));
    QCOMPARE(notices.at(0).id(), QStringLiteral("recSame01:临期"));
}

// Uses the overload that takes a plain list, since the store would already have merged tasks of
// one server id before the notice rules saw them.
void tst_NoticeModel::repeatsAreTheServerIdAndKind()
{
    // Tasks of one server id (the record id trimmed, else the id) raise each kind once, from the
    // first task that raises it; another server id, or a server id that only begins alike, is
    // another notice.
    const auto task = [](const QString &id, const QString &recordId, int dueDays, bool fresh) {
        TodayTask made = ownTask(recordId);
        made.id() = id;
        made.recordId() = recordId;
        made.dueDate() = now.addDays(dueDays);
        if (fresh)
            made.setDispatchedAt(now.addSecs(-3600));
        // The note carries the local id, so a notice shows which task it was made from even when
        // several tasks share the server id rec7.
        made.note() = id;
        return made;
    };
    const QList<TodayTask> tasks {
        task(QStringLiteral("local1"), QStringLiteral(" rec7 "), -2, true), // new, overdue
        task(QStringLiteral("rec7"), QString(), -2, true), // repeats both
        task(QStringLiteral("local2"), QStringLiteral("rec7"), 0, false), // due soon: new kind
        task(QStringLiteral("rec7:"), QString(), -2, false), // another id
        task(QStringLiteral("rec8"), QString(), -2, true),
    };
    // The open id is all this overload needs here to recognise the tasks as the account's own. The
    // account is passed by pointer and has to outlive the call.
    KelvraAccount account;
    account.openId = QStringLiteral("u1");
    const FixedClock clock(now);
    const QList<NoticeItem> notices = NoticeModel::buildTaskNotices(tasks, &account, clock);
    // The result follows the order of the tasks, not the display order: rec7's due-soon notice
    // comes after its overdue one because local2 comes later in the list. "rec7::逾期" has two
    // colons as that server id itself ends in one.
    QCOMPARE(idList(notices),
             QStringList({QStringLiteral("rec7:新任务"), QStringLiteral("rec7:逾期"),
                          QStringLiteral("rec7:临期"), QStringLiteral("rec7::逾期"),
                          QStringLiteral("rec8:新任务"), QStringLiteral("rec8:逾期")}));
    QStringList from;
    for (const NoticeItem &notice : notices)
        from << notice.task.note();
    // The second task appears nowhere: local1 came first with both of its kinds. local2 still
    // supplies the due-soon notice, because a repeat is judged by server id and kind together.
    QCOMPARE(
        from,
        QStringList({QStringLiteral("local1"), QStringLiteral("local1"), QStringLiteral("local2"),
                     QStringLiteral("rec7:"), QStringLiteral("rec8"), QStringLiteral("rec8")}));
}

// Due soon runs from the start of today up to, but not including, the start of the day after
// tomorrow: from 00:00 on the 16th to before 00:00 on the 18th, Shanghai time. The rows stand on
// both sides of each limit.
void tst_NoticeModel::dueSoonBounds_data()
{
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QString>("kinds");

    QTest::newRow("start of today") << shanghai(2026, 12, 16, 0, 0) << QStringLiteral("临期");
    QTest::newRow("now") << now << QStringLiteral("临期");
    // The last millisecond inside the range. The next row is one millisecond later and already
    // raises nothing.
    QTest::newRow("last second of tomorrow")
        << shanghai(2026, 12, 17, 23, 59).addSecs(59).addMSecs(999) << QStringLiteral("临期");
    QTest::newRow("start of the day after tomorrow") << shanghai(2026, 12, 18, 0, 0) << QString();
    // The whole of yesterday is the grace day, up to its last second. Only a due time on the 14th
    // or before is overdue.
    QTest::newRow("last second of yesterday: grace day")
        << shanghai(2026, 12, 15, 23, 59).addSecs(59) << QString();
    QTest::newRow("the day before yesterday")
        << shanghai(2026, 12, 14, 23, 0) << QStringLiteral("逾期");
    // 15:30 UTC is 23:30 in Shanghai on the 17th, so still tomorrow. The next such row, 16:00 UTC,
    // is 00:00 on the 18th and falls outside. Both have the same UTC date, so a day taken without
    // converting would get one of them wrong.
    QTest::newRow("tomorrow, written in UTC")
        << QDateTime(QDate(2026, 12, 17), QTime(15, 30), Qt::UTC) << QStringLiteral("临期");
    QTest::newRow("the day after tomorrow, written in UTC")
        << QDateTime(QDate(2026, 12, 17), QTime(16, 0), Qt::UTC) << QString();
    // A date near the end of the four-digit years must pass through the day arithmetic and raise
    // nothing.
    QTest::newRow("far ahead") << QDateTime(QDate(9999, 12, 31), QTime(12, 0), Qt::UTC)
                               << QString();
    QTest::newRow("not a date") << QDateTime() << QString();
}

// A pass over many tasks works the days out once; each task's notices are what the rules for
// that one task give.
void tst_NoticeModel::dueSoonBounds()
{
    QFETCH(QDateTime, due);
    QFETCH(QString, kinds);

    TodayTask task = ownTask(QStringLiteral("recDue001"));
    // For the last row this stores an invalid date, which is not the same as having no due date:
    // the field is filled, and the rules must still treat it as raising nothing.
    task.dueDate() = due;
    const FixedClock clock(now);
    // Works as an exact test both ways: overdue and empty rows must give false, not merely a
    // different kind.
    QCOMPARE(NoticeModel::isDueSoon(task, clock), kinds == QStringLiteral("临期"));
    QStringList single;
    for (const NoticeKind kind : NoticeModel::noticeKinds(task, clock))
        single << rawValue(kind);
    QCOMPARE(single.join(QLatin1Char(',')), kinds);
    KelvraAccount account;
    account.openId = QStringLiteral("u1");
    // The same task goes through the list pass, whose result must equal the one found task by task
    // above. A change to one of the two ways of working out the days fails here if the other isn't
    // changed with it.
    QCOMPARE(kindList(NoticeModel::buildTaskNotices({task}, &account, clock)), kinds);
}

// Goes through three states of one store: signed in, signed in without a phone, and signed out.
// The task stays due today, so the account alone decides.
void tst_NoticeModel::accountsNotSignedInHaveNoTaskNotices()
{
    NoticeTestStore fixture(now);
    TodayTask task = ownTask(QStringLiteral("recTask01"));
    task.dueDate() = now;
    fixture.setTasks({task});
    // Shows first that the task does raise a notice. Without this check the empty lists below
    // could have come from the task itself.
    QCOMPARE(NoticeModel::buildTaskNotices(*fixture.store).size(), 1);
    // An account whose phone is not yet bound is not signed in fully.
    QJsonObject member = fixture.service.state().member(QStringLiteral("u1"));
    member.insert("phone", QString());
    fixture.service.state().putMember(member);
    // The changed member record reaches the store's account through a new sign-in. The check on
    // needsPhone confirms that it arrived before the notices are looked at.
    fixture.signIn(QStringLiteral("u1"));
    QVERIFY(fixture.store->account()->needsPhone);
    QVERIFY(NoticeModel::buildTaskNotices(*fixture.store).isEmpty());
    fixture.store->clearSession();
    QVERIFY(NoticeModel::buildTaskNotices(*fixture.store).isEmpty());
}

// A screen notice holds only an id, names and a time. The item takes the record id, parent and
// project from the task when the store has it, and falls back on the notice's own fields when it
// doesn't.
void tst_NoticeModel::screenNoticeBecomesReviewDoneNotice()
{
    NoticeTestStore fixture(now);
    fixture.setProjects(
        {projectOnService(QStringLiteral("p1"), QStringLiteral("星河"), QStringLiteral("u1"))});
    TodayTask parent = ownTask(QStringLiteral("recParent1"));
    TodayTask matching = ownTask(QStringLiteral("recEdit001"));
    matching.projectIds() = {QStringLiteral("p1")};
    matching.parentId() = parent.recordId();
    fixture.setTasks({parent, matching});

    // The project name in the notice, 旧名, is out of date on purpose. The item must show 星河, the
    // name of the project the task belongs to.
    const ScreenNotice known {QStringLiteral("n1"), matching.id(), QStringLiteral("旧名"),
                              QStringLiteral("第3条成片"), now.addSecs(-60)};
    const NoticeItem item = NoticeModel::screenNoticeItem(known, *fixture.store);
    QCOMPARE(item.kind, NoticeKind::ReviewDone);
    QCOMPARE(item.task.id(), matching.id());
    QCOMPARE(item.task.recordId(), QStringLiteral("recEdit001"));
    QCOMPARE(item.id(), QStringLiteral("recEdit001:审核完成"));
    QCOMPARE(item.task.project(), QStringLiteral("星河"));
    QCOMPARE(item.task.parentId(), matching.parentId());
    // The stage is 剪辑 whatever the task itself says, and the note is the notice's text. The
    // dispatch time and the mark both take the notice's time, a minute before the present.
    QCOMPARE(item.task.phase(), QStringLiteral("剪辑"));
    QCOMPARE(item.task.note(), QStringLiteral("第3条成片"));
    QCOMPARE(item.task.dispatchedAt(), known.at);
    QCOMPARE(item.markedAt, known.at);

    // No task has the id t9, so the record id stays empty and the notice id is built from t9
    // itself. The project name comes from the notice with its blanks trimmed, and no project id is
    // made up.
    const ScreenNotice unknown {QStringLiteral("n2"), QStringLiteral("t9"),
                                QStringLiteral(" 客户B "), QStringLiteral("成片"), now};
    const NoticeItem orphan = NoticeModel::screenNoticeItem(unknown, *fixture.store);
    QCOMPARE(orphan.task.recordId(), QString());
    QCOMPARE(orphan.id(), QStringLiteral("t9:审核完成"));
    QCOMPARE(orphan.task.project(), QStringLiteral("客户B"));
    QVERIFY(orphan.task.projectIds().isEmpty());
}

// The input is mixed so that each rule of the order has something to move: kind first, then the
// due date within a kind.
void tst_NoticeModel::noticeOrder()
{
    auto item = [](const QString &id, NoticeKind kind, std::optional<int> dueDays) {
        TodayTask task = ownTask(id);
        if (dueDays)
            task.dueDate() = now.addDays(*dueDays);
        return NoticeItem {task, kind, std::nullopt};
    };
    QList<NoticeItem> items {
        item(QStringLiteral("a"), NoticeKind::ReviewDone, std::nullopt),
        item(QStringLiteral("b"), NoticeKind::Overdue, -5),
        item(QStringLiteral("c"), NoticeKind::DueSoon, 1),
        item(QStringLiteral("d"), NoticeKind::Fresh, std::nullopt),
        item(QStringLiteral("e"), NoticeKind::DueSoon, 0),
        item(QStringLiteral("f"), NoticeKind::ReviewDone, std::nullopt),
        item(QStringLiteral("g"), NoticeKind::Fresh, 3),
    };
    QList<NoticeItem> sorted = items;
    NoticeModel::sortNotices(sorted);
    // Items a and f compare as equal, so only a stable sort keeps them in input order. With
    // std::sort their places would be left open and the comparison with the model's own sort could
    // fail.
    std::stable_sort(items.begin(), items.end(), NoticeModel::noticeOrder);
    // Fresh first (a dated one before one without), review-done in input order, due soon by
    // date, overdue last; the list sort (keys worked out once) agrees with the comparison.
    QCOMPARE(idList(items),
             (QStringList {"g:新任务", "d:新任务", "a:审核完成", "f:审核完成", "e:临期", "c:临期",
                           "b:逾期"}));
    QCOMPARE(idList(sorted), idList(items));
}

// The signature is compared letter by letter, so a change in its form, even a harmless-looking
// one, fails here.
void tst_NoticeModel::signatureIgnoresChildOrderAndFollowsChanges()
{
    TodayTask single = ownTask(QStringLiteral("recOne0001"));
    // The odd 123 milliseconds show that the due time enters the signature in full, not cut to
    // seconds.
    single.dueDate() = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    single.setReviewFeedback({QStringLiteral("第1次退回：重剪")});
    const NoticeItem alone {single, NoticeKind::DueSoon, std::nullopt};
    // A task without children stands in as its own single entry. Read from the left: the id and
    // kind, 0 for no mark, then stage 拍摄, an empty next step, 0 for no dispatch, the due time, and
    // 1 for one review return.
    QCOMPARE(alone.signature(),
             QStringLiteral("recOne0001:临期|0|recOne0001:拍摄::0:1700000000123:1"));

    TodayTask group = ownTask(QStringLiteral("recGroup01"));
    TodayTask childA = ownTask(QStringLiteral("recChildA1"));
    TodayTask childB = ownTask(QStringLiteral("recChildB1"));
    childB.setDispatchedAt(now);
    group.children() = {childA, childB};
    NoticeItem grouped {group, NoticeKind::Dispatch, now};
    const QString signature = grouped.signature();
    // The stored form: children in text order, each "id:stage:next:dispatched:due:returns".
    const QString at = QString::number(now.toMSecsSinceEpoch());
    QCOMPARE(signature,
             QStringLiteral("recGroup01:") + rawValue(NoticeKind::Dispatch) + QLatin1Char('|') + at
                 + QStringLiteral("|recChildA1:拍摄::0:0:0;recChildB1:拍摄::") + at
                 + QStringLiteral(":0:0"));
    // Swapping the children must not change the signature, as the entries are put in text order
    // before they are joined.
    grouped.task.children() = {childB, childA};
    QCOMPARE(grouped.signature(), signature);

    // After the swap, index 0 is recChildB1. Its stage changes from 拍摄 to 剪辑, which must show in
    // the signature.
    grouped.task.children()[0].phase() = QStringLiteral("剪辑");
    QVERIFY(grouped.signature() != signature);
    // Puts the unchanged children back first, so that the later mark is the only difference the
    // next check can see.
    grouped.task.children() = {childB, childA};
    grouped.markedAt = now.addSecs(1);
    QVERIFY(grouped.signature() != signature);
}

void tst_NoticeModel::signatureDigestFollowsTheSignature_data()
{
    // Each row changes a copy of one grouped notice; the digest must tell the copy apart
    // exactly when the signature does.
    using Change = std::function<void(NoticeItem &)>;
    // The column holds functions, so a row can make a change that plain values couldn't describe.
    // QFETCH checks the column's type, so the alias here and in the test must name the same one.
    QTest::addColumn<Change>("change");
    // Gives a function that finds a child inside the item handed to it. The written return type
    // matters: without the reference a copy would be returned, the change would be lost, and the
    // row would test nothing.
    const auto child = [](int index) {
        return [index](NoticeItem &item) -> TodayTask & { return item.task.children()[index]; };
    };
    QTest::newRow("nothing") << Change([](NoticeItem &) {});
    QTest::newRow("children in another order") << Change([](NoticeItem &item) {
        std::reverse(item.task.children().begin(), item.task.children().end());
    });
    QTest::newRow("a child's stage")
        << Change([child](NoticeItem &item) { child(0)(item).phase() = QStringLiteral("剪辑"); });
    QTest::newRow("a child's next station") << Change(
        [child](NoticeItem &item) { child(1)(item).dispatchNext() = QStringLiteral("审核"); });
    QTest::newRow("a child's due date") << Change([child](NoticeItem &item) {
        child(0)(item).dueDate() = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    });
    // A due time of 0 milliseconds and a missing one are both written as 0, so the signature can't
    // tell them apart. The digest must treat them as equal too.
    QTest::newRow("a child's due date at 1970 reads as none") << Change([child](NoticeItem &item) {
        child(0)(item).dueDate() = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    });
    QTest::newRow("a child's review returns") << Change([child](NoticeItem &item) {
        child(1)(item).setReviewFeedback({QStringLiteral("第1次退回：重剪")});
    });
    QTest::newRow("a child less") << Change(
        [](NoticeItem &item) { item.task.children().removeLast(); });
    // One millisecond is the smallest step the mark can take, and it already makes another
    // signature.
    QTest::newRow("the first-seen time")
        << Change([](NoticeItem &item) { item.markedAt = item.markedAt->addMSecs(1); });
    QTest::newRow("the kind") << Change([](NoticeItem &item) { item.kind = NoticeKind::Publish; });
    QTest::newRow("the server id")
        << Change([](NoticeItem &item) { item.task.recordId() = QStringLiteral("recGroup02"); });
    // A row where something does change but the signature stays the same, so a digest taken over
    // the whole task would fail here.
    QTest::newRow("the note alone, which the signature leaves out")
        << Change([](NoticeItem &item) { item.task.note() = QStringLiteral("另一个备注"); });
}

void tst_NoticeModel::signatureDigestFollowsTheSignature()
{
    using Change = std::function<void(NoticeItem &)>;
    QFETCH(Change, change);
    TodayTask group = ownTask(QStringLiteral("recGroup01"));
    TodayTask childA = ownTask(QStringLiteral("recChildA1"));
    TodayTask childB = ownTask(QStringLiteral("recChildB1"));
    childB.setDispatchedAt(now);
    group.children() = {childA, childB};
    const NoticeItem base {group, NoticeKind::Dispatch, now};
    // The change is made on a copy, and base stays as the reference for both comparisons.
    NoticeItem changed = base;
    change(changed);
    // Compares two yes-or-no answers rather than two digests, so one line serves the rows that
    // change the signature and those that don't.
    QCOMPARE(changed.signatureDigest() == base.signatureDigest(),
             changed.signature() == base.signature());
    // A list digests its items in order.
    const NoticeItem single {ownTask(QStringLiteral("recOne0001")), NoticeKind::Fresh, now};
    // The same leading item stands in both lists, so the list digests may differ only because of
    // the second item.
    QCOMPARE(NoticeItem::listDigest({single, changed}) == NoticeItem::listDigest({single, base}),
             changed.signature() == base.signature());
    // Unlike the children inside one item, the items of a list count in their order. The empty
    // list must also have a digest of its own, apart from that of a list with one item.
    QVERIFY(NoticeItem::listDigest({single, base}) != NoticeItem::listDigest({base, single}));
    QVERIFY(NoticeItem::listDigest({}) != NoticeItem::listDigest({base}));
}

// Rows for the text put before a note: a trimmed project name and a blank, or nothing when the
// name is empty, is 无, or looks like a bare record id.
void tst_NoticeModel::accountKeyAndProjectPrefix_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named project") << QStringLiteral(" 星河 ") << QStringLiteral("星河 成片");
    QTest::newRow("none") << QString() << QStringLiteral("成片");
    QTest::newRow("padded 无") << QStringLiteral("  无 ") << QStringLiteral("成片");
    // "rec" followed by five letters or digits is taken for an id and left out, while the next
    // row, with three, is kept as a name.
    QTest::newRow("bare record id") << QStringLiteral("recAb3De") << QStringLiteral("成片");
    QTest::newRow("rec with three characters")
        << QStringLiteral("recAb3") << QStringLiteral("recAb3 成片");
}

void tst_NoticeModel::accountKeyAndProjectPrefix()
{
    QFETCH(QString, project);
    QFETCH(QString, expected);
    TodayTask task;
    task.project() = QStringLiteral("任务自己的项目");
    // The project passed in wins over the task's own, even when it is empty: the row "none"
    // expects 成片 alone, not the task's project before it. The call without that argument, below,
    // uses the task's project.
    QCOMPARE(NoticeModel::projectPrefixedText(task, QStringLiteral("成片"), project), expected);
    task.project() = project;
    QCOMPARE(NoticeModel::projectPrefixedText(task, QStringLiteral("成片")), expected);

    // A blank account id becomes "_", so a key built from it is never empty. Other ids are
    // trimmed, line breaks included.
    QCOMPARE(NoticeModel::noticeAccountKey(QStringLiteral("   ")), QStringLiteral("_"));
    QCOMPARE(NoticeModel::noticeAccountKey(QStringLiteral(" u1\n")), QStringLiteral("u1"));
    // The same rule reached through the store, whose account has an id of two blanks.
    NoticeTestStore fixture(now, QStringLiteral("  "));
    QCOMPARE(NoticeModel::noticeAccountKey(*fixture.store), QStringLiteral("_"));
}

// An empty expectation means that the task needs no handling. The rows cover the next step, the
// hold, and the owner's editing without a due date.
void tst_NoticeModel::handleKind_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("hold");
    QTest::addColumn<QString>("review");
    QTest::addColumn<bool>("due");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("next step review") << QStringLiteral("拍摄") << QStringLiteral("审核") << false
                                      << QString() << true << false << QStringLiteral("待审核");
    QTest::newRow("completed review") << QStringLiteral("拍摄") << QStringLiteral("审核") << false
                                      << QString() << true << true << QString();
    QTest::newRow("next step publish") << QStringLiteral("拍摄") << QStringLiteral("发布") << false
                                       << QString() << true << false << QStringLiteral("待发布");
    // A hold alone doesn't settle the kind: in the stage 待发布 it waits to be published, and in 脚本,
    // in the next row, it waits to be dispatched.
    QTest::newRow("held in publish stage")
        << QStringLiteral("待发布") << QString() << true << QString() << true << false
        << QStringLiteral("待发布");
    QTest::newRow("held in another stage")
        << QStringLiteral("脚本") << QString() << true << QString() << true << false
        << QStringLiteral("待派单");
    // Editing without a date still has to be dispatched. The rows after it change one thing at a
    // time: under review it needs nothing, awaiting review it becomes a review, and with a due
    // date it drops out.
    QTest::newRow("owner's editing without due date")
        << QStringLiteral("剪辑") << QString() << false << QString() << false << false
        << QStringLiteral("待派单");
    QTest::newRow("owner's editing being reviewed")
        << QStringLiteral("剪辑") << QString() << false << QStringLiteral("审核中") << false
        << false << QString();
    QTest::newRow("owner's editing awaiting review")
        << QStringLiteral("剪辑") << QString() << false << QStringLiteral("待审核") << false
        << false << QStringLiteral("待审核");
    // The stage must be exactly 剪辑. A test for the text merely being contained would wrongly raise
    // a dispatch notice here.
    QTest::newRow("longer phase merely containing 剪辑")
        << QStringLiteral("剪辑中") << QString() << false << QString() << false << false
        << QString();
    QTest::newRow("with due date")
        << QStringLiteral("剪辑") << QString() << false << QString() << true << false << QString();
}

void tst_NoticeModel::handleKind()
{
    QFETCH(QString, phase);
    QFETCH(QString, next);
    QFETCH(bool, hold);
    QFETCH(QString, review);
    QFETCH(bool, due);
    QFETCH(bool, completed);
    QFETCH(QString, expected);
    TodayTask task = ownTask(QStringLiteral("recHandle1"));
    task.phase() = phase;
    task.dispatchNext() = next;
    task.dispatchHold() = hold;
    if (!review.isEmpty())
        task.reviewStatus() = review;
    if (due)
        task.dueDate() = now;
    task.completedFlag() = completed;
    // The owner id has blanks around it, and the rows for the owner's editing expect their kinds
    // all the same.
    task.setTaskOwnerId(QStringLiteral(" u1 "));
    const auto kind = HandleNotices::handleKind(task);
    // handleKind gives an optional, and an empty one is turned into an empty string so that it can
    // be compared with the row.
    QCOMPARE(kind ? rawValue(*kind) : QString(), expected);
}

// A group key is made of kind, project, stage and day, joined by bars. Where no group can be
// formed, the key is the task's own record id and the task stays alone.
void tst_NoticeModel::handleGroupKeys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("projectIds");
    QTest::addColumn<QString>("projectText");
    QTest::addColumn<QString>("dispatchNext");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QString>("key");

    // The start of the task's Shanghai day (2026-12-15), in seconds since 1970.
    const QString day
        = QString::number(shanghai(2026, 12, 15, 0, 0).toSecsSinceEpoch()) + QStringLiteral(".0");
    const int dispatch = int(NoticeKind::Dispatch);
    QTest::newRow("project found by id")
        << dispatch << QStringList {QStringLiteral("p1")} << QString() << QString() << true
        << QStringLiteral("待派单|p1|拍摄|") + day;
    QTest::newRow("project found by its name")
        << int(NoticeKind::Publish) << QStringList() << QStringLiteral("星河") << QString() << true
        << QStringLiteral("待发布|p1|拍摄|") + day;
    QTest::newRow("the step it waits for names the stage")
        << dispatch << QStringList {QStringLiteral("p1")} << QString() << QStringLiteral("剪辑")
        << true << QStringLiteral("待派单|p1|剪辑|") + day;
    // A single unknown id still tells projects apart, so it goes into the key as it is. With two
    // unknown ids, in the next row, the project text is used instead.
    QTest::newRow("one unknown project id")
        << dispatch << QStringList {QStringLiteral("p9")} << QString() << QString() << true
        << QStringLiteral("待派单|p9|拍摄|") + day;
    QTest::newRow("unknown ids: the project text")
        << dispatch << QStringList {QStringLiteral("p8"), QStringLiteral("p9")}
        << QStringLiteral("别处") << QString() << true << QStringLiteral("待派单|别处|拍摄|") + day;
    QTest::newRow("no project at all") << dispatch << QStringList() << QString() << QString()
                                       << true << QStringLiteral("recKey001");
    // Project and day are both known here, so it is the kind alone that keeps a review from being
    // grouped.
    QTest::newRow("review: the task alone")
        << int(NoticeKind::Review) << QStringList {QStringLiteral("p1")} << QString() << QString()
        << true << QStringLiteral("recKey001");
    QTest::newRow("no day: the task alone")
        << dispatch << QStringList {QStringLiteral("p1")} << QString() << QString() << false
        << QStringLiteral("recKey001");
}

// The key a handle notice's group is known by, which its id and the memories of cleared
// notices hold: written as it always was.
void tst_NoticeModel::handleGroupKeys()
{
    QFETCH(int, kind);
    QFETCH(QStringList, projectIds);
    QFETCH(QString, projectText);
    QFETCH(QString, dispatchNext);
    QFETCH(bool, dated);
    QFETCH(QString, key);

    // Padded on purpose: the rows that fall back on the record id expect it trimmed, as recKey001.
    TodayTask task = ownTask(QStringLiteral(" recKey001 "));
    task.projectIds() = projectIds;
    task.project() = projectText;
    task.dispatchNext() = dispatchNext;
    // 21:30 lies late in the Shanghai day, while the key holds that day's first second, so tasks
    // created at other hours of the 15th share it.
    if (dated)
        task.createdDate() = shanghai(2026, 12, 15, 21, 30);
    const QList<AccountProject> projects {
        project(QStringLiteral("p1"), QStringLiteral("星河"), QStringLiteral("u1"))};
    // The first row gives "待派单|p1|拍摄|1797264000.0": the kind, the project found by id, the task's
    // stage as no next step is set, and midnight of 15 December in Shanghai.
    QCOMPARE(HandleNotices::handleGroupKey(task, NoticeKind(kind), projects), key);
}

// Takes one set of tasks through several viewers, so what differs between the results comes from
// the viewer's id and rights, apart from the one date changed midway.
void tst_NoticeModel::handleVisibilityAndFolding()
{
    const QList<AccountProject> projects {
        project(QStringLiteral("p1"), QStringLiteral("星河"), QStringLiteral("u1")),
        project(QStringLiteral("p2"), QStringLiteral("远山"), QStringLiteral("u9"))};
    // Held in the stage 脚本, each of these is a dispatch notice. The note ends in the id's last
    // letter, so recA reads 备注A and the folded note shows the order of its parts.
    auto dispatchTask = [](const QString &id, const QString &projectId, const QDateTime &day,
                           const QDateTime &dispatched) {
        TodayTask task = ownTask(id, QStringLiteral("备注") + id.right(1));
        task.dispatchHold() = true;
        task.phase() = QStringLiteral("脚本");
        task.projectIds() = {projectId};
        task.createdDate() = day;
        task.setDispatchedAt(dispatched);
        task.dueDate() = day;
        return task;
    };
    const QDateTime day = shanghai(2026, 12, 15, 9, 0);
    // recC, recA and recB are listed out of order, and their creation times run differently from
    // their dispatch times. That shows which of the two the folded item follows.
    QList<TodayTask> tasks {
        dispatchTask(QStringLiteral("recC"), QStringLiteral("p1"), day, now.addSecs(-100)),
        dispatchTask(QStringLiteral("recA"), QStringLiteral("p1"), day.addSecs(3600),
                     now.addSecs(-300)),
        dispatchTask(QStringLiteral("recB"), QStringLiteral("p1"), day.addSecs(7200),
                     now.addSecs(-200)),
        dispatchTask(QStringLiteral("recOther"), QStringLiteral("p2"), day, now),
        dispatchTask(QStringLiteral("recNoProject"), QStringLiteral("p404"), day, now),
    };
    // Without any day to group by, a dispatch task stays an item of its own.
    TodayTask undated = dispatchTask(QStringLiteral("recUndated"), QStringLiteral("p1"), day, day);
    // The creation, dispatch and due dates are all emptied, as any one left could still give the
    // task a day to be grouped by.
    undated.createdDate().reset();
    undated.setDispatchedAt({});
    undated.dueDate().reset();
    TodayTask review = ownTask(QStringLiteral("recReview"));
    review.dispatchNext() = QStringLiteral("审核");
    review.projectIds() = {QStringLiteral("p1")};
    // The review is added twice, yet the lists below expect one review notice: the repeat is
    // dropped, not folded.
    tasks << undated << review << review;

    // The producer of p1 sees its three dated dispatch tasks folded and the undated one alone,
    // first as it has no dispatch time; review needs the right.
    QList<NoticeItem> items
        = HandleNotices::buildHandleNotices(tasks, projects, QStringLiteral(" u1 "), false, false);
    // The viewer's id is passed as " u1 " and must still match the producer of p1. The two flags
    // after it are the super admin's right and the right to review, both off in this call.
    QCOMPARE(idList(items).first(), QStringLiteral("recUndated:待派单"));
    QCOMPARE(items.first().task.quantity(), 1);
    QCOMPARE(items.size(), 2);
    const NoticeItem folded = items.last();
    QCOMPARE(folded.kind, NoticeKind::Dispatch);
    QCOMPARE(folded.task.quantity(), 3);
    // The folded item takes its record id from recA, the part dispatched first, 300 seconds before
    // the present. The children follow in dispatch order: recA, recB, recC.
    QCOMPARE(folded.task.recordId(), QStringLiteral("recA"));
    QVERIFY(folded.task.id().startsWith(QStringLiteral("handle:待派单|p1|脚本|")));
    QVERIFY(folded.task.id().endsWith(QStringLiteral(".0")));
    QCOMPARE(folded.task.children().size(), 3);
    QCOMPARE(folded.task.children().at(0).recordId(), QStringLiteral("recA"));
    QCOMPARE(folded.task.children().at(2).recordId(), QStringLiteral("recC"));
    QCOMPARE(folded.task.note(), QStringLiteral("备注A+备注B+备注C"));
    // Each part had a due date, but the group shows none. Its creation date is 9:00, the earliest
    // of 9:00, 10:00 and 11:00, and its mark is the earliest dispatch time.
    QVERIFY(!folded.task.dueDate());
    QCOMPARE(folded.task.createdDate(), day);
    QCOMPARE(folded.markedAt, now.addSecs(-300));
    QCOMPARE(folded.task.project(), QStringLiteral("星河"));
    QCOMPARE(folded.task.dispatchNext(), QStringLiteral("脚本"));

    // The same tasks on two days give two items; the reviewer sees the one review item.
    tasks[2].createdDate() = day.addDays(1);
    items = HandleNotices::buildHandleNotices(tasks, projects, QStringLiteral("u1"), false, true);
    // With recB moved to the 16th, the three dispatch notices are the undated task, recA with
    // recC, and recB alone. The review right adds the fourth.
    QCOMPARE(kindList(items), QStringLiteral("待派单,待派单,待派单,待审核"));

    // A super admin sees everything, the unmatched project too; review tasks never fold.
    items = HandleNotices::buildHandleNotices(tasks, projects, QStringLiteral("u5"), true, false);
    // Now recOther and recNoProject join the undated task, recA with recC, and recB, which makes
    // five. The review shows although the right to review is off, as a super admin doesn't need
    // it.
    QCOMPARE(kindList(items), QStringLiteral("待派单,待派单,待派单,待派单,待派单,待审核"));

    // Without a viewer's id nothing is shown, even with both rights given.
    QVERIFY(HandleNotices::buildHandleNotices(tasks, projects, QStringLiteral("  "), true, true)
                .isEmpty());
}

// The kind's rank comes first, then the mark, then the id. The publish notice has no mark and
// still stands last, because an empty mark only leads within its rank.
void tst_NoticeModel::handleOrder()
{
    auto item = [](const QString &id, NoticeKind kind, std::optional<QDateTime> marked) {
        return NoticeItem {ownTask(id), kind, marked};
    };
    QList<NoticeItem> items {
        item(QStringLiteral("p1"), NoticeKind::Publish, std::nullopt),
        item(QStringLiteral("r1"), NoticeKind::Review, now),
        item(QStringLiteral("d2"), NoticeKind::Dispatch, now),
        item(QStringLiteral("d1"), NoticeKind::Dispatch, now),
        item(QStringLiteral("d0"), NoticeKind::Dispatch, now.addSecs(-60)),
        item(QStringLiteral("d9"), NoticeKind::Dispatch, std::nullopt),
        item(QStringLiteral("a1"), NoticeKind::Assignee, now.addSecs(-120)),
    };
    QList<NoticeItem> sorted = items;
    HandleNotices::sortHandleNotices(sorted);
    std::stable_sort(items.begin(), items.end(), HandleNotices::handleNoticeOrder);
    // a1 stands between two dispatch notices, so both kinds share one rank and are ordered by
    // time. d1 and d2 have the same time and were given as d2, d1, so the id decides between them,
    // not the input order.
    QCOMPARE(idList(items),
             (QStringList {"d9:待派单", "a1:待指定人员", "d0:待派单", "d1:待派单", "d2:待派单",
                           "r1:待审核", "p1:待发布"}));
    QCOMPARE(idList(sorted), idList(items));
}

void tst_NoticeModel::uniqueScriptLinks()
{
    TodayTask a = ownTask(QStringLiteral("recA"));
    a.setScriptUrl(QStringLiteral("docs.example.com/script/1"));
    TodayTask b = ownTask(QStringLiteral("recB"));
    b.setScriptUrl(QStringLiteral("https://docs.example.com/script/1"));
    TodayTask c = ownTask(QStringLiteral("recC"));
    c.setScriptUrl(QString());
    QCOMPARE(HandleNotices::uniqueScriptLinks({a, b, c}),
             QStringList {QStringLiteral("https://docs.example.com/script/1")});
}

// Items are made with their kind given directly, so the texts are tested apart from the rules that
// raise notices. That is why an overdue text for a task due yesterday, or even today, can be asked
// for.
void tst_NoticeModel::titlesAndDetails_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("review");
    QTest::addColumn<QStringList>("feedback");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<int>("dueDays");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");

    // The next step 剪辑中 wins over the stage 拍摄 and loses its ending, so the title says 剪辑.
    QTest::newRow("fresh, count 5, stage from next step")
        << int(NoticeKind::Fresh) << qint64(5) << QStringLiteral("拍摄") << QStringLiteral("剪辑中")
        << QString() << QStringList() << 0 << noDue << QStringLiteral("5条待剪辑")
        << QStringLiteral("成片");
    QTest::newRow("fresh, quantity 0 counts 1")
        << int(NoticeKind::Fresh) << qint64(0) << QStringLiteral("拍摄") << QString() << QString()
        << QStringList() << 0 << noDue << QStringLiteral("1条待拍摄") << QStringLiteral("成片");
    QTest::newRow("review") << int(NoticeKind::Review) << qint64(2) << QStringLiteral("剪辑")
                            << QString() << QString() << QStringList() << 0 << noDue
                            << QStringLiteral("2条待审核") << QStringLiteral("成片");
    // A returned task shows the return whatever its kind. The reason is taken from the last
    // feedback, and only what follows the full-width colon: "第2次退回：字幕有误" gives 字幕有误.
    QTest::newRow("returned, reason after the colon")
        << int(NoticeKind::Fresh) << qint64(1) << QStringLiteral("剪辑") << QString()
        << QStringLiteral("退回修改")
        << QStringList {QStringLiteral("旧意见"), QStringLiteral("第2次退回：字幕有误")} << 0
        << noDue << QStringLiteral("任务被驳回") << QStringLiteral("字幕有误");
    QTest::newRow("returned without feedback")
        << int(NoticeKind::Overdue) << qint64(1) << QStringLiteral("剪辑") << QString()
        << QStringLiteral("退回修改") << QStringList() << 0 << noDue << QStringLiteral("任务被驳回")
        << QStringLiteral("请查看任务详情");
    // No due date is set, so the 3 can only come from the elapsed days. The next two rows leave
    // those out and count from the due date: one day for yesterday, and no number at all for
    // today.
    QTest::newRow("overdue by elapsed days")
        << int(NoticeKind::Overdue) << qint64(1) << QStringLiteral("剪辑") << QString() << QString()
        << QStringList() << 3 << noDue << QStringLiteral("任务已逾期！")
        << QStringLiteral("成片已逾期3天");
    QTest::newRow("overdue, due yesterday")
        << int(NoticeKind::Overdue) << qint64(1) << QStringLiteral("剪辑") << QString() << QString()
        << QStringList() << 0 << -1 << QStringLiteral("任务已逾期！")
        << QStringLiteral("成片已逾期1天");
    QTest::newRow("overdue, due today")
        << int(NoticeKind::Overdue) << qint64(1) << QStringLiteral("剪辑") << QString() << QString()
        << QStringList() << 0 << 0 << QStringLiteral("任务已逾期！")
        << QStringLiteral("成片已逾期");
    QTest::newRow("review done") << int(NoticeKind::ReviewDone) << qint64(1)
                                 << QStringLiteral("剪辑") << QString() << QString()
                                 << QStringList() << 0 << noDue << QStringLiteral("审核完成")
                                 << QStringLiteral("成片审核已完成");
}

void tst_NoticeModel::titlesAndDetails()
{
    QFETCH(int, kind);
    QFETCH(qint64, quantity);
    QFETCH(QString, phase);
    QFETCH(QString, next);
    QFETCH(QString, review);
    QFETCH(QStringList, feedback);
    QFETCH(int, elapsed);
    QFETCH(int, dueDays);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    FixedClock clock(now);
    TodayTask task;
    // The blanks must be gone from the details, as the rows expect 成片 directly before the other
    // words.
    task.note() = QStringLiteral(" 成片 ");
    task.quantity() = quantity;
    task.phase() = phase;
    task.dispatchNext() = next;
    if (!review.isEmpty())
        task.reviewStatus() = review;
    task.setReviewFeedback(feedback);
    // A row with 0 leaves the field unset rather than storing 0, so the due date is what the count
    // is taken from.
    if (elapsed > 0)
        task.elapsedDays() = elapsed;
    if (dueDays != noDue)
        task.dueDate() = now.addDays(dueDays);
    const NoticeItem item {task, NoticeKind(kind), std::nullopt};
    QCOMPARE(NoticeTexts::notificationTitle(item, keys()), title);
    QCOMPARE(NoticeTexts::detailText(item, keys(), clock), detail);
}

// Each child gives one line, a Shanghai month and day followed by its note. The day is the due
// date for the first child and the dispatch time for the second, which has no due date.
void tst_NoticeModel::workItemLinesOfGroup()
{
    TodayTask group;
    TodayTask first;
    first.note() = QStringLiteral("口播");
    first.dueDate() = shanghai(2026, 3, 7, 23, 30);
    TodayTask second;
    // 01:00 in Shanghai is still the 19th in UTC, so the expected 1120 shows that the day is taken
    // in Shanghai time. As this child has no note, the line says 任务.
    second.setDispatchedAt(shanghai(2026, 11, 20, 1, 0));
    group.children() = {first, second};
    QCOMPARE(NoticeTexts::workItemLines(group, keys()), QStringLiteral("0307 口播\n1120 任务"));
    const NoticeItem item {group, NoticeKind::Dispatch, std::nullopt};
    FixedClock clock(now);
    QCOMPARE(NoticeTexts::detailText(item, keys(), clock), QStringLiteral("0307 口播\n1120 任务"));
}

void tst_NoticeModel::formatsKeepPlaceholderLikeData()
{
    FixedClock clock(now);
    TodayTask task;
    // The note looks like a format itself. If the placeholders were replaced one after another,
    // the 2 would land in the note's own %lld. The data has to come out untouched, with the number
    // only in the format's place.
    task.note() = QStringLiteral("第%lld条%@");
    task.elapsedDays() = 2;
    task.dispatchNext() = QStringLiteral("%@待定");
    task.quantity() = 3;
    QCOMPARE(NoticeTexts::detailText({task, NoticeKind::Overdue, std::nullopt}, keys(), clock),
             QStringLiteral("第%lld条%@已逾期2天"));
    QCOMPARE(NoticeTexts::notificationTitle({task, NoticeKind::Fresh, std::nullopt}, keys()),
             QStringLiteral("3条待%@待定"));
}

void tst_NoticeModel::formatsAreLookedUpBeforeFilling()
{
    // The formats are entered with their placeholders still open, because that is the form they
    // are looked up in. A title filled first, such as "2条待剪辑", would find no entry and stay
    // Chinese.
    const QHash<QString, QString> english {
        {QStringLiteral("%lld条待%@"), QStringLiteral("%lld pending: %@")},
        {QStringLiteral("剪辑"), QStringLiteral("Editing")},
        {QStringLiteral("%@已逾期%lld天"), QStringLiteral("%@ is %lld day(s) overdue")},
        {QStringLiteral("任务"), QStringLiteral("Task")},
        {QStringLiteral("%lld小时前"), QStringLiteral("%lld h ago")},
    };
    // Holds the table by reference, so the table must outlive it. A key without an entry comes
    // back as it is.
    const NoticeLocalizer localize = [&](const QString &key) { return english.value(key, key); };
    FixedClock clock(now);
    TodayTask task;
    task.phase() = QStringLiteral("剪辑");
    task.quantity() = 2;
    task.elapsedDays() = 4;
    // Two look-ups meet here: the format, and the stage 剪辑 that is put into it. The detail below
    // does the same with 任务, the word used when a task has no note.
    QCOMPARE(NoticeTexts::notificationTitle({task, NoticeKind::Fresh, std::nullopt}, localize),
             QStringLiteral("2 pending: Editing"));
    QCOMPARE(NoticeTexts::detailText({task, NoticeKind::Overdue, std::nullopt}, localize, clock),
             QStringLiteral("Task is 4 day(s) overdue"));
    QCOMPARE(NoticeTexts::relativeTimeText(now.addSecs(-7200), now, localize),
             QStringLiteral("2 h ago"));
}

// With the interface's own look-up, the overdue detail reads the count's form: "1 day", "4 days".
void tst_NoticeModel::overdueDaysTakeTheirPluralForm_data()
{
    // The two Chinese rows keep one form for any count, and the last one also expects the
    // traditional characters.
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("days");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en, 1") << "en" << qint64(1) << QStringLiteral("Task is 1 day overdue");
    QTest::newRow("en, 4") << "en" << qint64(4) << QStringLiteral("Task is 4 days overdue");
    QTest::newRow("zh-Hans, 1") << "zh-Hans" << qint64(1) << QStringLiteral("任务已逾期1天");
    QTest::newRow("zh-Hant, 4") << "zh-Hant" << qint64(4) << QStringLiteral("任務已逾期4天");
}

void tst_NoticeModel::overdueDaysTakeTheirPluralForm()
{
    QFETCH(QString, language);
    QFETCH(qint64, days);
    QFETCH(QString, expected);
    // The result is kept under a name, so it lives until the function ends and covers the look-up
    // below. The language must be one the program knows, since the optional is read without a
    // check.
    const auto restore = useInterfaceLanguage(*appLanguageFromRawValue(language));
    FixedClock clock(now);
    TodayTask task;
    task.elapsedDays() = days;
    QCOMPARE(NoticeTexts::detailText({task, NoticeKind::Overdue, std::nullopt},
                                     NoticeTexts::appLocalizer(), clock),
             expected);
}

// The rows stand at the steps between units: 60 minutes, 1440 for a day, 43200 for a month of 30
// days, and 518400 for a year of 360 days, which is twelve such months.
void tst_NoticeModel::relativeTime_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("future") << qint64(-5) << QStringLiteral("刚刚");
    QTest::newRow("under a minute") << qint64(0) << QStringLiteral("刚刚");
    QTest::newRow("59 minutes") << qint64(59) << QStringLiteral("59分钟前");
    // Units are cut, not rounded: 90 minutes is one hour. Likewise 43199 minutes, one short of 30
    // days, is still 29 days.
    QTest::newRow("90 minutes") << qint64(90) << QStringLiteral("1小时前");
    QTest::newRow("1440 minutes") << qint64(1440) << QStringLiteral("1天前");
    QTest::newRow("43199 minutes") << qint64(43199) << QStringLiteral("29天前");
    QTest::newRow("43200 minutes") << qint64(43200) << QStringLiteral("1个月前");
    QTest::newRow("518400 minutes") << qint64(518400) << QStringLiteral("1年前");
}

void tst_NoticeModel::relativeTime()
{
    QFETCH(qint64, minutes);
    QFETCH(QString, expected);
    // Half a minute is added to the age, so 59 minutes is really 59 and a half and must still read
    // 59. For the row with -5 the time lies four and a half minutes ahead.
    QCOMPARE(NoticeTexts::relativeTimeText(now.addSecs(-minutes * 60 - 30), now, keys()), expected);
    // Without a time the text is 无, which must not be mixed up with 刚刚, the text for a time just
    // past or still ahead.
    QCOMPARE(NoticeTexts::relativeTimeText(std::nullopt, now, keys()), QStringLiteral("无"));
}

// Starts the tests with a QCoreApplication and no GUI, so nothing here may use widgets or windows.
QTEST_GUILESS_MAIN(tst_NoticeModel)
#include "tst_NoticeModel.moc"
