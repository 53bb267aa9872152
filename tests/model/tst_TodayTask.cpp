/*
 * Checks the task value type from its parts up to whole folded rows. Small helpers build a nearly
 * empty server record, person or task; a test changes a few fields, then reads the result directly
 * or after TodayTask::fromRecord has combined the record with an optional previous copy and a
 * fixed clock. The first half covers stages, optional fields, status and fallbacks, followed by
 * identity, search, review, ownership and folding. The last tests check that copies share storage
 * until changed and still compare by value. Dates are read against one fixed moment, half past
 * midnight in Shanghai.
 */
#include "AccountProject.h"
#include "FixedClock.h"
#include "KelvraAccount.h"
#include "KelvraTaskRecord.h"
#include "ShanghaiTime.h"
#include "SharedIdLists.h"
#include "StatusPalette.h"
#include "TaskDraftFromTask.h"
#include "TodayTask.h"

#include <QLocale>
#include <QMap>
#include <QtTest>

#include <functional>

namespace {

// Now: 10 May 2026, 00:30 in Shanghai (still 9 May in UTC and Los Angeles).
const QDateTime now = shanghai(2026, 5, 10, 0, 30);

// Everything but the id is left unset, so a test sees how a missing field is treated unless it
// fills that field itself.
KelvraTaskRecord record(const QString &id = QStringLiteral("t1"))
{
    KelvraTaskRecord r;
    r.id = id;
    return r;
}

// Left without an id, a person still has a name but adds nothing to a task's assignee ids.
KelvraPerson person(const QString &name, std::optional<QString> id = std::nullopt)
{
    KelvraPerson p;
    p.name = name;
    p.id = id;
    return p;
}

// Tasks made here have the same id and record id, so tests that put several in one list and tell
// them apart set the id afterwards.
TodayTask task(const QString &phase = QStringLiteral("拍摄"))
{
    TodayTask t;
    t.id() = QStringLiteral("t");
    t.recordId() = QStringLiteral("t");
    t.phase() = phase;
    return t;
}

// One shared field: a setter taking its first or its second value, and the field read as text.
struct DetailCase
{
    // False sets the first value and true the second. The two must read back as different texts,
    // or the test could not tell a changed copy from an unchanged one.
    std::function<void(TodayTask &, bool)> set;
    // Takes a const task, because reading through a non-const one can already give it values of
    // its own and spoil a check of sharing.
    std::function<QString(const TodayTask &)> read;
};

QString text(bool second)
{
    return second ? QStringLiteral("二") : QStringLiteral("一");
}

// The two instants lie on different days, 9 and 11 May, so they also differ in a field that stands
// for a day.
QDateTime instant(bool second)
{
    return second ? shanghai(2026, 5, 11, 9) : shanghai(2026, 5, 9, 12);
}

// An absent date reads as an empty text, which keeps it apart from both instants.
QString instantText(const OptionalDateTime &value)
{
    return value ? value->toString(Qt::ISODate) : QString();
}

// An entry added here becomes a row of detailsAreSharedUntilChanged under its key, with no other
// change needed.
const QMap<QString, DetailCase> &detailCases()
{
    // Built once and returned by reference. The caller takes its begin and end iterators from
    // separate calls, which works because both calls give the same map.
    static const QMap<QString, DetailCase> cases {
        {"deliveryTime",
         {[](TodayTask &t, bool b) { t.setDeliveryTime(text(b)); },
          [](const TodayTask &t) { return t.deliveryTime(); }}},
        {"producerName",
         {[](TodayTask &t, bool b) { t.setProducerName(text(b)); },
          [](const TodayTask &t) { return t.producerName(); }}},
        {"producerAvatarColor",
         {[](TodayTask &t, bool b) { t.setProducerAvatarColor(text(b)); },
          [](const TodayTask &t) { return t.producerAvatarColor(); }}},
        {"taskOwnerId",
         {[](TodayTask &t, bool b) { t.setTaskOwnerId(text(b)); },
          [](const TodayTask &t) { return t.taskOwnerId(); }}},
        {"caption",
         {[](TodayTask &t, bool b) { t.setCaption(text(b)); },
          [](const TodayTask &t) { return t.caption().value_or(QString()); }}},
        {"terminatedReason",
         {[](TodayTask &t, bool b) { t.setTerminatedReason(text(b)); },
          [](const TodayTask &t) { return t.terminatedReason().value_or(QString()); }}},
        {"reviewFeedback",
         {[](TodayTask &t, bool b) { t.setReviewFeedback({text(b)}); },
          [](const TodayTask &t) { return t.reviewFeedback().join(QLatin1Char(',')); }}},
        {"completedAt",
         {[](TodayTask &t, bool b) { t.setCompletedAt(instant(b)); },
          [](const TodayTask &t) { return instantText(t.completedAt()); }}},
        {"foldDay",
         {[](TodayTask &t, bool b) { t.setFoldDay(instant(b)); },
          [](const TodayTask &t) { return instantText(t.foldDay()); }}},
    };
    return cases;
}

} // namespace

// The tests keep no state between them: each builds its own tasks and records, and what they share
// is constant.
class tst_TodayTask : public QObject
{
    Q_OBJECT

private slots:
    // Declared first, so it runs before the tests that depend on dates. A failure here does not
    // stop them, but it hints at why they may fail too.
    void machineZoneIsTheOneRequested() { QVERIFY(machineZoneFollowsEnvironment()); }

    // A phase names every stage whose word it holds; only the bare word is the stage itself.
    void stageReadsThePhase_data()
    {
        // In the columns, "named" lists the stages found, joined by commas in production order,
        // and "exactly" is the one stage the phase equals, or -1 for none. The stage is stored as
        // an int so that the table needs no registered enum type.
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("named");
        QTest::addColumn<int>("exactly");
        QTest::addColumn<QString>("stageWord");

        QTest::newRow("bare word") << QStringLiteral("剪辑") << QStringLiteral("剪辑")
                                   << int(Stage::Edit) << QStringLiteral("剪辑");
        QTest::newRow("word in a longer text")
            << QStringLiteral("剪辑中") << QStringLiteral("剪辑") << -1 << QStringLiteral("剪辑");
        // 发布 comes first in the text, but the word shown is 剪辑: stages are ranked by production
        // order, not by their place in the text.
        QTest::newRow("two words, production order wins")
            << QStringLiteral("发布前剪辑") << QStringLiteral("剪辑,发布") << -1
            << QStringLiteral("剪辑");
        QTest::newRow("review is no production stage")
            << QStringLiteral("审核") << QStringLiteral("审核") << int(Stage::Review)
            << QStringLiteral("审核");
        // 审核 comes before 发布 in that order, yet 发布 is shown. Review gives way to a production
        // stage named beside it, and is shown when it stands alone, as in the row above.
        QTest::newRow("review before publish")
            << QStringLiteral("审核发布") << QStringLiteral("审核,发布") << -1
            << QStringLiteral("发布");
        // Padding is enough to stop the phase from being the stage exactly, though it still names
        // it and the word shown is trimmed.
        QTest::newRow("padded word")
            << QStringLiteral(" 拍摄\n") << QStringLiteral("拍摄") << -1 << QStringLiteral("拍摄");
        // 混剪 shares one character with 剪辑 but does not hold the whole word, so no stage is named
        // and the text itself is shown. An empty phase has nothing to show and becomes 任务.
        QTest::newRow("unknown text kept")
            << QStringLiteral("混剪") << QString() << -1 << QStringLiteral("混剪");
        QTest::newRow("empty") << QString() << QString() << -1 << QStringLiteral("任务");
        QTest::newRow("word at the end")
            << QStringLiteral("待发布") << QStringLiteral("发布") << -1 << QStringLiteral("发布");
        QTest::newRow("half a word")
            << QStringLiteral("剪") << QString() << -1 << QStringLiteral("剪");
        QTest::newRow("halves of two words")
            << QStringLiteral("辑剪") << QString() << -1 << QStringLiteral("辑剪");
    }

    // Each stage's word, read as a phase, is that stage and names it alone.
    void everyWordIsItsStage()
    {
        // With a single word, the first and the last stage named are the same. This also catches a
        // stage whose word contains another's, since then the two would differ.
        for (Stage each : {Stage::Topic, Stage::Script, Stage::Shoot, Stage::Edit, Stage::Review,
                           Stage::Publish}) {
            const TaskStage stage(TaskStage::word(each));
            QVERIFY(stage.is(each));
            QCOMPARE(stage.first(), std::optional(each));
            QCOMPARE(stage.last(), std::optional(each));
            QCOMPARE(TaskStage::fromWord(TaskStage::word(each)), std::optional(each));
        }
    }

    // Asks about the stages one at a time in production order, so the words collected come out in
    // the order the table expects.
    void stageReadsThePhase()
    {
        QFETCH(QString, phase);
        QFETCH(QString, named);
        QFETCH(int, exactly);
        QFETCH(QString, stageWord);

        TodayTask task;
        task.phase() = phase;
        const TaskStage stage = task.stage();
        QStringList words;
        for (Stage each : {Stage::Topic, Stage::Script, Stage::Shoot, Stage::Edit, Stage::Review,
                           Stage::Publish}) {
            if (stage.names(each))
                words << TaskStage::word(each);
            // Checked for the stages that should not match as well, so a phase can't equal a
            // second stage unnoticed.
            QCOMPARE(stage.is(each), int(each) == exactly);
        }
        QCOMPARE(words.join(QLatin1Char(',')), named);
        QCOMPARE(stage.namesNone(), named.isEmpty());
        QCOMPARE(TodayTask::stageWord(phase), stageWord);
    }

    // Stricter than reading a phase: 剪辑中 as a phase still names 剪辑, but 发布中 as the next station
    // gives none.
    void nextStationIsTheExactWord()
    {
        TodayTask task;
        QVERIFY(!task.nextStation());
        task.dispatchNext() = QStringLiteral("审核");
        QCOMPARE(task.nextStation(), std::optional(Stage::Review));
        task.dispatchNext() = QStringLiteral("发布");
        QCOMPARE(task.nextStation(), std::optional(Stage::Publish));
        task.dispatchNext() = QStringLiteral("发布中");
        QVERIFY(!task.nextStation());
    }

    // Shows the defaults when there is neither a field nor a previous copy to take a value from:
    // one item, in progress, no dates and no hold.
    void recordWithOnlyAnId()
    {
        const FixedClock clock(now);
        const TodayTask t = TodayTask::fromRecord(record(), nullptr, clock);
        QCOMPARE(t.id(), QStringLiteral("t1"));
        QCOMPARE(t.recordId(), QStringLiteral("t1"));
        QCOMPARE(t.phase(), QStringLiteral("任务"));
        QCOMPARE(t.note(), QString());
        QCOMPARE(t.quantity(), 1);
        QCOMPARE(t.status(), QStringLiteral("进行中"));
        QCOMPARE(t.statusColor(), StatusPalette::statusGreen());
        QVERIFY(!t.dueDate() && !t.createdDate() && !t.foldDay());
        QVERIFY(!t.stationCircled() && !t.dispatchHold());
        QCOMPARE(t.dispatchNext(), QString());
        // The flag is present and false, not absent: building from a record settles the question
        // of being late.
        QCOMPARE(t.overdueFlag(), std::optional<bool>(false));
    }

    // An optional text kept in a task reads back as it was given: absent, or present even when
    // empty or the null string; presence takes part in comparing tasks.
    void optionalTextReadsBackAsGiven_data()
    {
        // Presence needs a column of its own, because a null string in the text column can mean an
        // absent value or a present null one.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << false << QString();
        QTest::newRow("null string") << true << QString();
        QTest::newRow("empty string") << true << QStringLiteral("");
        QTest::newRow("text") << true << QStringLiteral("成片");
    }
    void optionalTextReadsBackAsGiven()
    {
        QFETCH(bool, present);
        QFETCH(QString, text);
        const std::optional<QString> given = present ? std::optional<QString>(text) : std::nullopt;
        TodayTask t = task();
        t.setCaption(given);
        // The same value goes into a second optional text, so that one isn't proved to work at the
        // other's expense.
        t.setLastReviewReturnedByID(given);
        QCOMPARE(t.caption().has_value(), present);
        QCOMPARE(std::optional<QString>(t.caption()), given);
        QCOMPARE(t.caption().value_or(QStringLiteral("无")), present ? text : QStringLiteral("无"));
        QVERIFY(t.caption() == given);
        const TodayTask copy = t;
        QVERIFY(copy == t);
        TodayTask other = t;
        // The other task is made to differ in presence alone: a present text is taken away, or an
        // absent one becomes a present null string. Even then the tasks must be unequal.
        if (present)
            other.setCaption({});
        else
            other.setCaption(QString());
        QVERIFY(!(other == t));
        // Copies share the text; setting one leaves the others as they were.
        TodayTask edited = t;
        edited.setCaption(QStringLiteral("改过"));
        edited.setLastReviewReturnedByID(QStringLiteral("u9"));
        QVERIFY(t.caption() == given);
        QVERIFY(t.lastReviewReturnedByID() == given);
        QCOMPARE(*edited.caption(), QStringLiteral("改过"));
        QCOMPARE(*edited.lastReviewReturnedByID(), QStringLiteral("u9"));
        // A record without the field keeps the previous copy's value, presence included.
        const FixedClock clock(now);
        // One field is filled through a setter and the other through the reference its accessor
        // returns, so both ways of holding an optional text are carried over from the previous
        // copy.
        TodayTask previous = task();
        previous.setScriptUrl(given);
        previous.reviewStatus() = given;
        const TodayTask next = TodayTask::fromRecord(record(), &previous, clock);
        QCOMPARE(next.scriptUrl().has_value(), present);
        QCOMPARE(next.reviewStatus().has_value(), present);
        QCOMPARE(next.scriptUrl().value_or(QStringLiteral("无")),
                 present ? text : QStringLiteral("无"));
    }

    void optionalDateReadsBackAsGiven()
    {
        TodayTask t = task();
        QVERIFY(!t.dueDate() && t.dueDate() == std::nullopt);
        const QDateTime due = shanghai(2026, 5, 12, 18, 30);
        t.dueDate() = due;
        QVERIFY(t.dueDate().has_value());
        QCOMPARE(std::optional<QDateTime>(t.dueDate()), std::optional<QDateTime>(due));
        // Needed beside the comparison above, because two QDateTime values are equal when they
        // mark the same instant, even in different zones.
        QCOMPARE(t.dueDate()->timeZone(), due.timeZone());
        TodayTask later = t;
        later.dueDate() = due.addSecs(60);
        QVERIFY(!(later == t));
        // Assigning an empty optional clears the date, just as assigning a date sets it; the
        // fallback in value_or is then used.
        t.dueDate() = std::optional<QDateTime>();
        QVERIFY(!t.dueDate());
        QCOMPARE(t.dueDate().value_or(due), due);
    }

    // The draft takes trimmed texts and the first of several assignees, and carries the version
    // along unchanged.
    void detailDraftFromTask()
    {
        TodayTask t;
        t.note() = QStringLiteral("  春茶选题 ");
        t.taskRemark() = QStringLiteral("备注\n");
        t.setScriptUrl(QStringLiteral(" https://docs.example.com/s "));
        t.assigneeIds() = {QStringLiteral("m-chen"), QStringLiteral("m-wang")};
        // The 45 seconds are there to be lost: the draft's due time is cut to the minute, 18:30.
        t.dueDate() = shanghai(2026, 12, 16, 18, 30, 45);
        t.stationCircled() = true;
        t.version() = 7;
        const TaskDetailDraft draft = taskDetailDraft(t);
        QCOMPARE(draft.title, QStringLiteral("春茶选题"));
        QCOMPARE(draft.remark, QStringLiteral("备注"));
        QCOMPARE(draft.scriptUrl, QStringLiteral("https://docs.example.com/s"));
        QCOMPARE(draft.assigneeId, QStringLiteral("m-chen"));
        QCOMPARE(draft.dueAt, std::optional<QDateTime>(shanghai(2026, 12, 16, 18, 30)));
        QVERIFY(draft.circled);
        QCOMPARE(draft.version, 7);
    }

    // An edit task whose review is pending is held with 审核 as its next station. The deadline of 1
    // May is nine days past, but the status is 审核中 in gray and not 逾期, since the wait for review
    // comes first.
    void editAwaitingReview()
    {
        const FixedClock clock(now);
        KelvraTaskRecord r = record();
        r.kind = QStringLiteral("剪辑");
        r.reviewStatus = QStringLiteral("待审核");
        r.dueAt = shanghai(2026, 5, 1, 10);
        TodayTask previous = task();
        previous.assigneeName() = QStringLiteral("小王");
        previous.assigneeIds() = {QStringLiteral("u7")};
        const TodayTask t = TodayTask::fromRecord(r, &previous, clock);
        QVERIFY(t.dispatchHold());
        QCOMPARE(t.dispatchNext(), QStringLiteral("审核"));
        QCOMPARE(t.status(), QStringLiteral("审核中"));
        QCOMPARE(t.statusColor(), StatusPalette::statusGray());
        QCOMPARE(t.dueDate(), r.dueAt); // kept although on hold
        // No owner in the record: the previous assignee reviews.
        QCOMPARE(t.taskOwnerName(), QStringLiteral("小王"));
        QCOMPARE(t.taskOwnerId(), QStringLiteral("u7"));
    }

    // Once the review has passed, the task waits to be sent on to 发布. The deadline and dispatch
    // time of the previous copy belonged to the finished step, so they are dropped instead of
    // being carried over as other missing fields are.
    void approvedAwaitingDispatch()
    {
        const FixedClock clock(now);
        KelvraTaskRecord r = record();
        r.kind = QStringLiteral("剪辑");
        r.reviewStatus = QStringLiteral("审核通过");
        TodayTask previous = task();
        previous.dueDate() = shanghai(2026, 5, 12);
        previous.setDispatchedAt(shanghai(2026, 5, 2));
        const TodayTask t = TodayTask::fromRecord(r, &previous, clock);
        QVERIFY(t.dispatchHold());
        QCOMPARE(t.dispatchNext(), QStringLiteral("发布"));
        QVERIFY(!t.dueDate());
        QVERIFY(!t.dispatchedAt());
    }

    // A held task drops its deadline, so lateness can't be worked out from the date and comes from
    // the record's elapsed days: 3 is overdue, 1 still falls within the day of grace.
    void heldForDispatchUsesServerOverdue()
    {
        const FixedClock clock(now);
        KelvraTaskRecord r = record();
        r.dispatchHold = true;
        r.dispatchNext = QStringLiteral("发布");
        r.dueAt = shanghai(2026, 4, 1);
        r.elapsedDays = 3;
        const TodayTask t = TodayTask::fromRecord(r, nullptr, clock);
        QVERIFY(!t.dueDate());
        QCOMPARE(t.status(), QStringLiteral("逾期"));
        QCOMPARE(t.overdueFlag(), std::optional<bool>(true));
        r.elapsedDays = 1;
        QCOMPARE(TodayTask::fromRecord(r, nullptr, clock).status(), QStringLiteral("进行中"));
    }

    // Termination wins over completion. The completed flag is turned off, and the status and its
    // red color say terminated, but both dates are kept as the record gave them.
    void terminatedAndCompleted()
    {
        const FixedClock clock(now);
        KelvraTaskRecord r = record();
        r.terminated = true;
        r.completed = true;
        r.completedAt = shanghai(2026, 5, 1);
        r.terminatedAt = shanghai(2026, 5, 2);
        const TodayTask t = TodayTask::fromRecord(r, nullptr, clock);
        QCOMPARE(t.completedFlag(), std::optional<bool>(false));
        QCOMPARE(t.status(), QStringLiteral("已终止"));
        QCOMPARE(t.statusColor(), StatusPalette::statusRed());
        QCOMPARE(t.completedAt(), r.completedAt);
        QCOMPARE(t.terminatedAt(), r.terminatedAt);
    }

    // With now at 00:30 on 10 May in Shanghai, the first deadline is one date back and still in
    // progress, the second two dates back and overdue. By UTC dates the second would be one day
    // back as well, 8 May against 9 May, so the zone matters.
    void overdueWithOneDayOfGrace_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QString>("status");
        QTest::newRow("yesterday 10:00") << shanghai(2026, 5, 9, 10) << "进行中";
        QTest::newRow("day before yesterday 23:59") << shanghai(2026, 5, 8, 23, 59) << "逾期";
    }
    void overdueWithOneDayOfGrace()
    {
        QFETCH(QDateTime, due);
        QFETCH(QString, status);
        const FixedClock clock(now);
        KelvraTaskRecord r = record();
        r.dueAt = due;
        const TodayTask t = TodayTask::fromRecord(r, nullptr, clock);
        QCOMPARE(t.status(), status);
        // The status was stored when the task was built, while isOverdue works from the clock it
        // is given; the two have to agree.
        QCOMPARE(t.isOverdue(clock), status == QStringLiteral("逾期"));
    }

    // A field missing from the record keeps the previous value, while a field that is present
    // replaces it, even when it is blank.
    void fallbacksToThePreviousCopy()
    {
        const FixedClock clock(now);
        TodayTask previous = task();
        previous.note() = QStringLiteral("旧标题");
        previous.project() = QStringLiteral("甲项目");
        previous.assigneeName() = QStringLiteral("小李");
        previous.assigneeIds() = {QStringLiteral("u1")};
        previous.setAssigneeAvatarUrl(QStringLiteral("https://a"));
        previous.setAssigneeAvatarColor(QStringLiteral("#111"));

        KelvraTaskRecord keep = record();
        // A text shaped like a record id does not count as a project name, so the earlier 甲项目
        // stays.
        keep.project = QStringLiteral("recABCDEFGH");
        const TodayTask kept = TodayTask::fromRecord(keep, &previous, clock);
        QCOMPARE(kept.note(), QStringLiteral("旧标题"));
        QCOMPARE(kept.project(), QStringLiteral("甲项目"));
        QCOMPARE(kept.assigneeName(), QStringLiteral("小李"));
        QCOMPARE(kept.assigneeIds(), QStringList {QStringLiteral("u1")});
        QCOMPARE(kept.assigneeAvatarUrl(), previous.assigneeAvatarUrl());
        QCOMPARE(kept.assigneeAvatarColor(), QStringLiteral("#111"));

        KelvraTaskRecord change = record();
        // Two spaces are still a title that was sent: it is trimmed to an empty note and the old
        // title does not come back.
        change.title = QStringLiteral("  ");
        // The new assignee has an id but no name. The old name and avatar belong to u1 and must
        // not be shown for u2, so both end up empty.
        change.assignees = {person(QString(), QStringLiteral("u2"))};
        const TodayTask changed = TodayTask::fromRecord(change, &previous, clock);
        QCOMPARE(changed.note(), QString());
        QCOMPARE(changed.assigneeName(), QString());
        QVERIFY(!changed.assigneeAvatarUrl());
    }

    // When trimming leaves nothing of the record id, the task's own id is used as it stands.
    void serverIdIsTheTrimmedRecordId_data()
    {
        QTest::addColumn<QString>("recordId");
        QTest::addColumn<QString>("serverId");
        // The padding shows that the fallback is returned untrimmed, unlike the record id.
        const QString id = QStringLiteral(" id ");
        QTest::newRow("as written") << QStringLiteral("rec123") << QStringLiteral("rec123");
        QTest::newRow("one unit") << QStringLiteral("r") << QStringLiteral("r");
        QTest::newRow("space before") << QStringLiteral(" rec") << QStringLiteral("rec");
        QTest::newRow("space after") << QStringLiteral("rec ") << QStringLiteral("rec");
        QTest::newRow("space inside") << QStringLiteral("r c") << QStringLiteral("r c");
        QTest::newRow("tab and newline") << QStringLiteral("\trec\n") << QStringLiteral("rec");
        // U+3000, the wide space of Chinese text, is trimmed like an ordinary one.
        QTest::newRow("ideographic space") << QStringLiteral("\u3000rec\u3000")
                                           << QStringLiteral("rec");
        QTest::newRow("empty") << QString() << id;
        QTest::newRow("blank") << QStringLiteral(" \t ") << id;
    }

    // Sets a padded id in each row, so a wrong fall back to it would show in the result.
    void serverIdIsTheTrimmedRecordId()
    {
        QFETCH(QString, recordId);
        QFETCH(QString, serverId);
        TodayTask t = task();
        t.id() = QStringLiteral(" id ");
        t.recordId() = recordId;
        QCOMPARE(t.serverId(), serverId);
    }

    void identityAndTexts()
    {
        TodayTask t = task(QStringLiteral(" 拍摄 "));
        t.id() = QStringLiteral(" id ");
        t.recordId() = QStringLiteral(" rec123 ");
        QCOMPARE(t.serverId(), QStringLiteral("rec123"));
        t.recordId() = QStringLiteral("  ");
        QCOMPARE(t.serverId(), QStringLiteral(" id "));

        // The first id is empty and the second is passed over, so the key is built from the
        // trimmed name with a "name:" prefix. With a blank name too, it becomes "_", so unassigned
        // tasks still have a key.
        t.assigneeIds() = {QString(), QStringLiteral("u2")};
        t.assigneeName() = QStringLiteral(" 张三 ");
        QCOMPARE(t.assigneeKey(), QStringLiteral("name:张三"));
        t.assigneeName() = QStringLiteral(" ");
        QCOMPARE(t.assigneeKey(), QStringLiteral("_"));

        t.quantity() = 5;
        t.dueDate() = shanghai(2025, 12, 9, 18);
        const QLocale simplified(QStringLiteral("zh-Hans"));
        // The title is the due month and day, the stage word and the quantity: 9 December, 拍摄 and
        // 5 give 1209拍摄（5条）. The phase is padded here, so the word has to be trimmed.
        QCOMPARE(t.displayTitle(simplified), QStringLiteral("1209拍摄（5条）"));
        // A quantity of 0 is shown as 1, and without a deadline the leading date is left out.
        t.quantity() = 0;
        t.dueDate().reset();
        QCOMPARE(t.displayTitle(simplified), QStringLiteral("拍摄（1条）"));
    }

    // An empty search matches, and letter case is ignored. The search text is not trimmed, though:
    // " abc " fails on "xabcx", which has no spaces around abc. The quantity and stage can be
    // searched as one text, as in 3条剪辑.
    void searchText()
    {
        TodayTask t = task(QStringLiteral("剪辑"));
        t.note() = QStringLiteral("xabcx");
        t.quantity() = 3;
        QVERIFY(t.matchesSearchText(QString()));
        QVERIFY(t.matchesSearchText(QStringLiteral("ABC")));
        QVERIFY(!t.matchesSearchText(QStringLiteral(" abc ")));
        QVERIFY(t.matchesSearchText(QStringLiteral("3条剪辑")));
    }

    // The account is both assignee and producer of the task, so one call has to update both sides.
    void accountAvatar()
    {
        TodayTask t = task();
        t.assigneeIds() = {QStringLiteral("me")};
        t.setProducerId(QStringLiteral("me"));
        KelvraAccount account;
        account.openId = QStringLiteral("me");
        account.name = QStringLiteral("我");
        account.avatarUrl = QStringLiteral("  ");
        // A blank avatar address and no color leave nothing to apply, so the task comes back
        // unchanged and even the missing assignee name is not filled in.
        QCOMPARE(t.applyingAccountAvatar(&account), t);
        // A color alone is enough. It is trimmed and given to assignee and producer, the name is
        // filled in as well, and the blank address still sets no avatar picture.
        account.avatarColor = QStringLiteral(" #abc ");
        const TodayTask applied = t.applyingAccountAvatar(&account);
        QCOMPARE(applied.assigneeName(), QStringLiteral("我"));
        QCOMPARE(applied.assigneeAvatarColor(), QStringLiteral("#abc"));
        QCOMPARE(applied.producerAvatarColor(), QStringLiteral("#abc"));
        QVERIFY(!applied.assigneeAvatarUrl());
        QCOMPARE(t.applyingAccountAvatar(nullptr), t);
    }

    // A blank note among others is shown as a placeholder in the language of the locale, so the
    // number of parts still matches the number of tasks. When no task has a note, the result is
    // empty instead of a row of placeholders.
    void joinedNotes()
    {
        TodayTask a = task(), b = task(), c = task();
        a.note() = QStringLiteral("A");
        b.note() = QStringLiteral(" ");
        const QLocale simplified(QStringLiteral("zh-Hans"));
        QCOMPARE(TodayTask::joinedTaskNotes({a, b}, simplified), QStringLiteral("A+无"));
        QCOMPARE(TodayTask::joinedTaskNotes({a, b}, QLocale(QStringLiteral("en"))),
                 QStringLiteral("A+None"));
        QCOMPARE(TodayTask::joinedTaskNotes({b}, simplified), QString());
        QCOMPARE(TodayTask::joinedTaskNotes({b, c, b}, simplified), QString());
        QCOMPARE(TodayTask::joinedTaskNotes({}, simplified), QString());
        a.taskRemark() = QStringLiteral(" R ");
        QCOMPARE(TodayTask::joinedTaskRemarks({b, a}, simplified), QStringLiteral("无+R"));
    }

    // Being in review is not the same as being held for it. With 审核 as next station but no hold,
    // the deadline still counts, and 1 May is overdue on 10 May.
    void reviewTests()
    {
        TodayTask t = task();
        t.dispatchNext() = QStringLiteral("审核");
        t.dueDate() = shanghai(2026, 5, 1);
        const FixedClock clock(now);
        QVERIFY(t.isInReview());
        QVERIFY(!t.isHeldForReview());
        QVERIFY(t.isOverdue(clock));

        TodayTask edit = task(QStringLiteral("剪辑"));
        // An edit task is in review by its review status alone, without a next station; the status
        // is compared trimmed.
        edit.reviewStatus() = QStringLiteral(" 待审核 ");
        QVERIFY(edit.isInReview());
        QVERIFY(!edit.isHeldForReview());
    }

    // Without a deadline the elapsed days decide, with the same day of grace: 1 is in time and 2
    // is late. A flag that is already true makes the task overdue even at 0 days.
    void overdueWithoutDeadline()
    {
        const FixedClock clock(now);
        TodayTask t = task();
        t.elapsedDays() = 1;
        QVERIFY(!t.isOverdue(clock));
        t.elapsedDays() = 2;
        QVERIFY(t.isOverdue(clock));
        t.elapsedDays() = 0;
        t.overdueFlag() = true;
        QVERIFY(t.isOverdue(clock));
    }

    // Completion ends both overdue tests, but isDueByToday looks at the date alone and stays true.
    // Choosing between these methods therefore decides whether finished tasks are counted.
    void completedPastDeadline()
    {
        const FixedClock clock(now);
        TodayTask t = task();
        t.completedFlag() = true;
        t.dueDate() = shanghai(2026, 5, 3);
        QVERIFY(!t.isOverdue(clock));
        QVERIFY(!t.isDueTodayOrOverdue(clock));
        QVERIFY(t.isDueByToday(clock));
    }

    // A task with children stands for its open children; a task without children stands for
    // itself, or for nothing once completed.
    void openWorkItemsAndCounts()
    {
        const FixedClock clock(now);
        TodayTask done = task();
        done.completedFlag() = true;
        TodayTask open = task();
        open.id() = QStringLiteral("open");
        // Late on the evening of the current day: not yet past, but it must already count as due
        // today.
        open.dueDate() = shanghai(2026, 5, 10, 23);
        TodayTask parent = task();
        parent.children() = {done, open};
        QCOMPARE(parent.openWorkItems().size(), 1);
        QCOMPARE(parent.openWorkItems().first().id(), QStringLiteral("open"));
        QVERIFY(parent.hasWorkDueByToday(clock));
        QCOMPARE(done.openWorkItems().size(), 0);
        QCOMPARE(task().openWorkItems().size(), 1);
        // The parent adds its one open child, the finished task adds nothing and the open task
        // adds itself: 1 + 0 + 1 = 2. The same open task is thus counted in both places, without a
        // check for repeated ids.
        QCOMPARE(TodayTask::countOpenWorkItems(
                     [&](const TodayTask &t) { return t.isDueTodayOrOverdue(clock); },
                     {parent, done, open}),
                 2);
    }

    void ownership()
    {
        KelvraAccount me;
        me.openId = QStringLiteral("me");
        me.name = QStringLiteral("我");
        TodayTask t = task();
        QVERIFY(!t.isAssignedTo(nullptr));
        // The task has no assignee ids, so it is matched by its trimmed name.
        t.assigneeName() = QStringLiteral(" 我 ");
        QVERIFY(t.isAssignedTo(&me));
        TodayTask parent = task();
        parent.children() = {t};
        // The parent has no assignee of its own. Asking about the tree finds the child, asking
        // about the parent alone does not.
        QVERIFY(parent.treeIsAssignedTo(&me));
        QVERIFY(!parent.isAssignedTo(&me));

        TodayTask review = task();
        // Two things make a review await this account: 审核 as next station and the account as task
        // owner. With the station cleared, ownership alone is not enough.
        review.dispatchNext() = QStringLiteral("审核");
        review.setTaskOwnerId(QStringLiteral("me"));
        QVERIFY(review.awaitsReviewBy(&me));
        review.dispatchNext().clear();
        QVERIFY(!review.awaitsReviewBy(&me));
    }

    // With two ids, neither decides: p1 under another name fails, while the name 甲 succeeds even
    // with an id the task doesn't hold. A single id, trimmed, matches whatever the name says, and
    // without ids the project text may itself be the id.
    void projectMembership()
    {
        TodayTask t = task();
        t.projectIds() = {QStringLiteral("p1"), QStringLiteral("p2")};
        t.project() = QStringLiteral("甲");
        QVERIFY(!t.belongsToProject(QStringLiteral("p1"), QStringLiteral("乙")));
        QVERIFY(t.belongsToProject(QStringLiteral("x"), QStringLiteral("甲")));
        t.projectIds() = {QStringLiteral(" p1 ")};
        QVERIFY(t.belongsToProject(QStringLiteral("p1"), QStringLiteral("乙")));
        t.projectIds().clear();
        t.project() = QStringLiteral("p9");
        QVERIFY(t.belongsToProject(QStringLiteral("p9"), QString()));
    }

    void matchingProject()
    {
        AccountProject a, b, c;
        a.id = QStringLiteral("p1");
        a.name = QStringLiteral("甲");
        // Shares its id with the project above, so the id alone can't decide and the name has to.
        // Text 乙 picks this one; text 丁 names neither and gives no project.
        b.id = QStringLiteral("p1");
        b.name = QStringLiteral("乙");
        c.id = QStringLiteral("p3");
        c.name = QStringLiteral("丙");
        TodayTask t = task();
        t.projectIds() = {QStringLiteral("p1")};
        t.project() = QStringLiteral("乙");
        QCOMPARE(t.matchingProject({a, b, c})->name, QStringLiteral("乙"));
        t.project() = QStringLiteral("丁");
        QVERIFY(!t.matchingProject({a, b, c}));
        // No id matches: a single id gives none; without ids the name decides, then the id.
        t.projectIds() = {QStringLiteral("zz")};
        t.project() = QStringLiteral("丙");
        QVERIFY(!t.matchingProject({a, b, c}));
        t.projectIds().clear();
        QCOMPARE(t.matchingProject({a, b, c})->id, QStringLiteral("p3"));
        // No project is named p3, so the text is tried as an id and finds 丙.
        t.project() = QStringLiteral("p3");
        QCOMPARE(t.matchingProject({a, b, c})->name, QStringLiteral("丙"));
    }

    // Builds a row from three tasks that differ in what they lack, then one from a single held
    // task, to show which member each of the row's values comes from.
    void foldedTask()
    {
        const FixedClock clock(now);
        TodayTask a = task();
        a.id() = QStringLiteral("a");
        a.recordId() = QStringLiteral(" ra ");
        a.note() = QStringLiteral("a");
        a.status() = QStringLiteral("进行中");
        a.statusColor() = StatusPalette::statusGreen();
        a.elapsedDays() = 1;
        a.dueDate() = shanghai(2026, 5, 9, 12);
        // This child must not come along: the members become the row's children without children
        // of their own, so a row stays one level deep.
        a.children() = {task()};
        TodayTask b = task();
        b.id() = QStringLiteral("b");
        b.note() = QString();
        TodayTask c = task();
        c.id() = QStringLiteral("c");
        c.note() = QStringLiteral(" b ");
        c.elapsedDays() = 3;
        c.dueDate() = shanghai(2026, 5, 7, 12); // two days late

        // The row takes its id from the key and its record id, trimmed, from the first member.
        // Three members of quantity 1 make 3, and the missing note becomes the placeholder in
        // a+无+b.
        const TodayTask folded = TodayTask::makeFoldedTask(QStringLiteral("key"), {a, b, c},
                                                           QStringLiteral("拍摄"), clock);
        QCOMPARE(folded.id(), QStringLiteral("key"));
        QCOMPARE(folded.recordId(), QStringLiteral("ra"));
        QCOMPARE(folded.quantity(), 3);
        QCOMPARE(folded.note(), QStringLiteral("a+无+b"));
        // The latest member decides how late the row is. Elapsed days are 1, absent and 3, giving
        // 3, and the deadline is that of 7 May. The row is therefore overdue although its first
        // member says 进行中.
        QCOMPARE(folded.elapsedDays(), std::optional<qint64>(3));
        QCOMPARE(folded.dueDate(), c.dueDate());
        QCOMPARE(folded.status(), QStringLiteral("逾期"));
        QCOMPARE(folded.overdueFlag(), std::optional<bool>(true));
        QVERIFY(folded.children().first().children().isEmpty());
        QCOMPARE(folded.allChildren(), folded.children());

        TodayTask held = task();
        // The hold keeps the row from being overdue even with a deadline of 1 April; reviewTests
        // shows that without it the same next station does not.
        held.dispatchHold() = true;
        held.dispatchNext() = QStringLiteral("审核");
        held.dueDate() = shanghai(2026, 4, 1);
        const TodayTask single
            = TodayTask::makeFoldedTask(QStringLiteral("k"), {held}, QStringLiteral("拍摄"), clock);
        QCOMPARE(single.status(), QStringLiteral("审核中"));
        QCOMPARE(single.statusColor(), StatusPalette::statusGray());
        QCOMPARE(single.overdueFlag(), std::optional<bool>(false));
        QCOMPARE(single.quantity(), 1);
    }

    // The fields a fold leaves as they are are held once: copies share them until one copy
    // changes them, a setter given the value held copies nothing, and a change of one copy
    // leaves the others.
    void detailsAreSharedUntilChanged_data()
    {
        QTest::addColumn<QString>("field");
        for (auto it = detailCases().cbegin(); it != detailCases().cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void detailsAreSharedUntilChanged()
    {
        QFETCH(QString, field);
        // The rows are made from the map's own keys, so this lookup finds a real case; an unknown
        // key would give empty functions that throw when called.
        const DetailCase detail = detailCases().value(field);
        const auto set = detail.set;
        const auto read = detail.read;
        TodayTask original = task();
        set(original, false);
        // Kept as text before the copy is changed, so that a change leaking back into the original
        // would be noticed.
        const QString firstText = read(original);
        TodayTask copy = original;
        QVERIFY(copy.sharesDetailsWith(original));
        // The value held already: nothing is copied.
        set(copy, false);
        QVERIFY(copy.sharesDetailsWith(original));
        QVERIFY(copy == original);
        // Another value: this copy alone changes.
        set(copy, true);
        QVERIFY(!copy.sharesDetailsWith(original));
        QCOMPARE(read(original), firstText);
        QVERIFY(read(copy) != firstText);
        QVERIFY(!(copy == original));
        // Equal again by value, though held apart.
        set(copy, false);
        QVERIFY(copy == original);
    }

    // The owner, the review's return and the termination are held apart from the other details,
    // in a block made once one of them is set: a task that set one and cleared it again equals
    // one that never held it, and a copy that changes one leaves the original's.
    void rareDetailsCompareByValue()
    {
        TodayTask plain = task();
        plain.setDeliveryTime(QStringLiteral("明天"));
        TodayTask owned = plain;
        owned.setTaskOwnerName(QStringLiteral("王五"));
        owned.setLastReviewReturnedAt(shanghai(2026, 4, 1));
        QVERIFY(!(owned == plain));
        // Reading the owner of a task that has no such block gives a null text.
        QVERIFY(plain.taskOwnerName().isNull());
        QCOMPARE(owned.deliveryTime(), QStringLiteral("明天"));

        TodayTask copy = owned;
        copy.setTaskOwnerName(QStringLiteral("赵六"));
        QCOMPARE(owned.taskOwnerName(), QStringLiteral("王五"));
        // Changing one rare field must bring the others of its block along: the copy has a new
        // owner but still the same return date.
        QCOMPARE(copy.lastReviewReturnedAt(), owned.lastReviewReturnedAt());

        // Both fields have to be cleared before the tasks are equal again, since a remaining
        // return date would still be a difference.
        owned.setTaskOwnerName(QString());
        owned.setLastReviewReturnedAt(std::nullopt);
        QVERIFY(owned == plain);
        QVERIFY(plain == owned);
        QVERIFY(!(copy == plain));
    }

    // A copy holds the values of the task it was copied from until it changes; reading it, or
    // giving a detail or a group member what it holds, copies nothing.
    void valuesAreSharedUntilChanged()
    {
        const TodayTask defaults;
        QCOMPARE(defaults.quantity(), 1);
        QCOMPARE(defaults.version(), 0);
        QVERIFY(defaults.id().isNull());
        QVERIFY(defaults == TodayTask());

        TodayTask original = task();
        original.setCaption(QStringLiteral("片头"));
        TodayTask copy = original;
        QVERIFY(copy.sharesValuesWith(original));
        // Read through const tasks: a non-const one makes its values its own first.
        QCOMPARE(std::as_const(copy).note(), std::as_const(original).note());
        copy.setCaption(QStringLiteral("片头"));
        // The task has no children to drop, so this too has to leave the values shared.
        TodayTask::dropChildren(copy);
        QVERIFY(copy.sharesValuesWith(original));

        // Writing through the reference gives the copy values of its own, but the details inside
        // are untouched and stay shared with the original.
        copy.note() = QStringLiteral("新的备注");
        QVERIFY(!copy.sharesValuesWith(original));
        QVERIFY(copy.sharesDetailsWith(original));
        QVERIFY(std::as_const(original).note() != std::as_const(copy).note());
        QVERIFY(!(copy == original));
        copy.note() = std::as_const(original).note();
        QVERIFY(copy == original);

        // A task moved from reads as a default one.
        TodayTask moved = std::move(copy);
        // The moved-from task is read on purpose: it is left as a default task, with a quantity of
        // 1 rather than 0, and not in an unspecified state.
        QVERIFY(moved == original);
        QVERIFY(copy == TodayTask());
        QCOMPARE(copy.quantity(), 1);
    }

    // Tasks filled in one pass share their lists of one assignee id; the tasks are those filled
    // one by one.
    void oneAssigneeListsAreSharedInAPass()
    {
        const FixedClock clock(now);
        KelvraTaskRecord first = record(QStringLiteral("a"));
        first.assignees = {person(QStringLiteral("林晓"), QStringLiteral("m-lin"))};
        KelvraTaskRecord second = record(QStringLiteral("b"));
        second.assignees = {person(QStringLiteral("林晓"), QStringLiteral("m-lin"))};
        KelvraTaskRecord two = record(QStringLiteral("c"));
        // The middle person has no id and is left out, so three assignees give the two ids m-lin
        // and m-wang in their order.
        two.assignees = {person(QStringLiteral("林晓"), QStringLiteral("m-lin")),
                         person(QStringLiteral("无号")),
                         person(QStringLiteral("王浩"), QStringLiteral("m-wang"))};
        // One object serves the whole pass: a later fill can reuse a list of ids that an earlier
        // one put there.
        SharedIdLists lists;
        for (const KelvraTaskRecord &r : {first, second, two}) {
            TodayTask shared;
            TodayTask::fillFromRecord(shared, r, nullptr, clock, &lists);
            QVERIFY(shared == TodayTask::fromRecord(r, nullptr, clock));
        }
        TodayTask a;
        TodayTask::fillFromRecord(a, first, nullptr, clock, &lists);
        TodayTask b;
        TodayTask::fillFromRecord(b, second, nullptr, clock, &lists);
        QCOMPARE(a.assigneeIds(), QStringList {QStringLiteral("m-lin")});
        // Equal addresses prove that both tasks use one stored list; comparing the contents would
        // also pass for two separate lists.
        QCOMPARE(std::as_const(a).assigneeIds().constData(),
                 std::as_const(b).assigneeIds().constData());
        TodayTask c;
        TodayTask::fillFromRecord(c, two, nullptr, clock, &lists);
        QCOMPARE(c.assigneeIds(),
                 (QStringList {QStringLiteral("m-lin"), QStringLiteral("m-wang")}));
    }

    // A null and an empty text compare equal in Qt; the setter keeps which one it was given.
    void detailTextKeepsNullOrEmpty()
    {
        TodayTask t = task();
        QVERIFY(t.deliveryTime().isNull());
        // The field holds a null text at this point, and Qt calls that equal to the empty one. A
        // setter that skipped equal values by that test alone would leave it null.
        t.setDeliveryTime(QStringLiteral(""));
        QVERIFY(!t.deliveryTime().isNull());
        QVERIFY(t.deliveryTime().isEmpty());
        t.setDeliveryTime(QString());
        QVERIFY(t.deliveryTime().isNull());
    }

    // A folded row and its children hold their members' details, not copies of them; a task
    // read again over its previous copy holds details of its own, equal where the record repeats.
    void foldSharesTheDetails()
    {
        const FixedClock clock(now);
        KelvraTaskRecord r = record();
        r.title = QStringLiteral("旧标题");
        // The card's due time is what gives the task its fold day; a record with just an id has
        // none.
        r.cardDueAt = shanghai(2026, 5, 12, 18);
        r.reviewFeedback = {QStringLiteral("第1次退回：重剪")};
        const TodayTask member = TodayTask::fromRecord(r, nullptr, clock);
        QVERIFY(member.foldDay());

        const TodayTask row = TodayTask::makeFoldedTask(QStringLiteral("k"), {member},
                                                        QStringLiteral("拍摄"), clock);
        // For a row of one member the details stay the member's own. The child goes further and
        // shares all its values, because a member without children needs no change to become one.
        QVERIFY(row.sharesDetailsWith(member));
        QVERIFY(row.children().constFirst().sharesValuesWith(member));

        r.title = QStringLiteral("新标题");
        // Reads the record again with the earlier task as previous copy. The new title is taken,
        // and the fold day and feedback, repeated in the record, come out equal.
        TodayTask rebuilt = TodayTask::fromRecord(r, &member, clock);
        QCOMPARE(rebuilt.note(), QStringLiteral("新标题"));
        QCOMPARE(rebuilt.foldDay(), member.foldDay());
        QCOMPARE(rebuilt.reviewFeedback(), member.reviewFeedback());

        // Changing the row's child leaves the member and the row as they were.
        TodayTask changedRow = row;
        // Clears the feedback two levels down. The copied row, its list of children and the
        // child's details must each become separate from what they were shared with, or the member
        // or the first row would lose its feedback too.
        changedRow.children().first().setReviewFeedback({});
        QCOMPARE(member.reviewFeedback().size(), 1);
        QCOMPARE(row.children().constFirst().reviewFeedback().size(), 1);
        QCOMPARE(changedRow.reviewFeedback().size(), 1);
        QVERIFY(changedRow.children().constFirst().reviewFeedback().isEmpty());
    }
};

// No window system is needed, as the tests use plain values. The include below supplies the
// meta-object code for the class defined above.
QTEST_GUILESS_MAIN(tst_TodayTask)
#include "tst_TodayTask.moc"
