/*
 * Checks the archive's pure rules on tasks and records built in memory, with no window or service.
 * They cover filtering by project, query, day and phase, the phase counts, which ids a batch
 * sends, who may restore or purge, and the texts of the rows. Small builders make the input, and
 * idsOf and statsText reduce results to ids or one line of text, so a failure shows order and
 * content at once. Times are built in the Shanghai calendar's zone and the texts use a fixed
 * clock, so the results do not depend on the day of the run.
 */
#include "AppTrashRecord.h"
#include "ArchiveDateSpan.h"
#include "ArchiveRules.h"
#include "FixedClock.h"
#include "KelvraAccount.h"
#include "KelvraPerson.h"
#include "PermissionModule.h"
#include "ShanghaiCalendar.h"
#include "TodayTask.h"

#include <QtTest>

namespace {

// Noon by default, well away from midnight; tests about day limits pass the hour themselves.
QDateTime shanghai(int month, int day, int hour = 12)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0), ShanghaiCalendar::timeZone());
}

// Sets no record id, note or children; tests that need them add them to the result.
TodayTask task(const QString &id, const QString &phase, const QString &project,
               const QString &assignee, std::optional<QDateTime> completedAt = std::nullopt)
{
    TodayTask made;
    made.id() = id;
    made.phase() = phase;
    made.project() = project;
    made.assigneeName() = assignee;
    made.setCompletedAt(completedAt);
    return made;
}

// A child needs only its two ids, as the batch rules are tested on nothing else.
TodayTask child(const QString &id, const QString &recordId = QString())
{
    TodayTask made;
    made.id() = id;
    made.recordId() = recordId;
    return made;
}

QStringList idsOf(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &one : tasks)
        ids << one.id();
    return ids;
}

// Joins the counts in the order given, for example 剪辑:1 无:1, so comparing the text also checks the
// sorting.
QString statsText(const QList<ArchiveTypeStat> &stats)
{
    QStringList parts;
    for (const ArchiveTypeStat &stat : stats)
        parts << stat.id + QLatin1Char(':') + QString::number(stat.count);
    return parts.join(QLatin1Char(' '));
}

// Four completed tasks of two projects, one without a completion time, one blank phase.
QList<TodayTask> sampleTasks()
{
    // The variations are deliberate input: t1 and t3 share a project once blanks are trimmed and
    // have assignees differing in case, t2 has a blank phase, t3 has no completion time and t4 no
    // project.
    return {task("t1", "剪辑", " 茶隐 ", "Lin Xiao", shanghai(3, 5)),
            task("t2", "  ", "山野", "王浩", shanghai(3, 20)),
            task("t3", "复盘", "茶隐", "lin xiaoming", std::nullopt),
            task("t4", "选题", "", "周明", shanghai(4, 1))};
}

} // namespace

class tst_ArchiveRules : public QObject
{
    Q_OBJECT

private slots:
    void projectOptionsAreDistinctTrimmedAndOrdered()
    {
        // 全部 comes first, then each project once. The two spellings of 茶隐 merge, the blank project
        // of t4 gives no option, and 山野 precedes 茶隐 although 茶隐 occurs first in the sample.
        QCOMPARE(ArchiveRules::projectOptions(sampleTasks()),
                 QStringList({"全部", "山野", "茶隐"}));
        // Without tasks the option for everything remains, so the list is never empty.
        QCOMPARE(ArchiveRules::projectOptions({}), QStringList({"全部"}));
    }

    void baseTasks_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("no filter") << "全部"
                                   << "" << QStringList({"t1", "t2", "t3", "t4"});
        // A query of blanks and line breaks counts as no query.
        QTest::newRow("blank query") << "全部"
                                     << " \n " << QStringList({"t1", "t2", "t3", "t4"});
        // Trimmed and compared without regard to case, the query is found in the assignees of t1
        // and t3.
        QTest::newRow("case and blanks ignored") << "全部"
                                                 << "  LIN " << QStringList({"t1", "t3"});
        QTest::newRow("trimmed project") << "茶隐"
                                         << "" << QStringList({"t1", "t3"});
        // Both filters have to match: the project leaves t1 and t3, and the query then drops t1.
        QTest::newRow("project and query") << "茶隐"
                                           << "xiaoming" << QStringList({"t3"});
        // 山野 is the project of t2, yet typing it finds nothing; projects are filtered by their own
        // option.
        QTest::newRow("project text is not searched") << "全部"
                                                      << "山野" << QStringList();
        QTest::newRow("phase text is not searched") << "全部"
                                                    << "剪辑" << QStringList();
    }

    void baseTasks()
    {
        QFETCH(QString, project);
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(ArchiveRules::baseTasks(sampleTasks(), project, query)), ids);
    }

    void dateAndPhaseFilters_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("start");
        QTest::addColumn<std::optional<QDateTime>>("end");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("stats");
        const std::optional<QDateTime> none;
        // The blank phase of t2 is counted as 无, at the end.
        QTest::newRow("all dates") << none << none << "" << QStringList({"t1", "t2", "t3", "t4"})
                                   << "选题:1 剪辑:1 复盘:1 无:1";
        // The day counts and not the hour: 23:00 on 5 March picks t1, completed at noon. t3 has no
        // completion time and falls out as soon as a date is set.
        QTest::newRow("one day, no completion time left out")
            << std::optional(shanghai(3, 5, 23)) << none << "" << QStringList({"t1"}) << "剪辑:1";
        // The later day is picked first. The span must put the ends in order and include both days
        // whole: t1 on the 5th and t2 on the 20th.
        QTest::newRow("range both ends included")
            << std::optional(shanghai(3, 20, 0)) << std::optional(shanghai(3, 5, 1)) << ""
            << QStringList({"t1", "t2"}) << "剪辑:1 无:1";
        // Choosing 无 finds the task with the blank phase, while the counts still cover all four
        // tasks.
        QTest::newRow("blank phase is 无")
            << none << none << "无" << QStringList({"t2"}) << "选题:1 剪辑:1 复盘:1 无:1";
    }

    void dateAndPhaseFilters()
    {
        QFETCH(std::optional<QDateTime>, start);
        QFETCH(std::optional<QDateTime>, end);
        QFETCH(QString, phase);
        QFETCH(QStringList, ids);
        QFETCH(QString, stats);
        // Picked as the calendar picks: days, then the other end.
        ArchiveDateSpan span;
        // A single pick selects one day and a second one sets the other end. Without any pick the
        // span stays empty and no task is dropped.
        if (start)
            span.pickDay(*start);
        if (end)
            span.pickDay(*end);
        const QList<TodayTask> dated = ArchiveRules::datedTasks(sampleTasks(), span);
        QCOMPARE(idsOf(ArchiveRules::phaseTasks(dated, phase)), ids);
        // The phase list counts before the phase filter.
        QCOMPARE(statsText(ArchiveRules::phaseStats(dated)), stats);
    }

    void phaseStatsPutKnownStagesFirst()
    {
        // The input is out of order on purpose. Known stages come first in the order of the work,
        // then the unknown Alpha, and 无 last. The phase written as 无 and the blank one are counted
        // together, giving 无:2.
        const QList<TodayTask> tasks {task("a", "发布", "", ""),  task("b", "拍摄", "", ""),
                                      task("c", "无", "", ""),    task("d", "", "", ""),
                                      task("e", "Alpha", "", ""), task("f", "脚本", "", "")};
        QCOMPARE(statsText(ArchiveRules::phaseStats(tasks)),
                 QStringLiteral("脚本:1 拍摄:1 发布:1 Alpha:1 无:2"));
    }

    void recordsFilterOnTheirDeletionDay()
    {
        // The three records lie at the edges of a day: the first moment of 5 March, its last
        // second, and the first moment of 6 March, which already belongs to the next day.
        AppTrashRecord early;
        early.id = "r1";
        early.deletedAt = shanghai(3, 5, 0);
        AppTrashRecord late;
        late.id = "r2";
        late.deletedAt = shanghai(3, 6, 0).addSecs(-1);
        AppTrashRecord other;
        other.id = "r3";
        other.deletedAt = shanghai(3, 6, 0);
        ArchiveDateSpan span;
        span.pickDay(shanghai(3, 5));
        QCOMPARE(ArchiveRules::recordIds(ArchiveRules::visibleRecords({early, late, other}, span)),
                 QStringList({"r1", "r2"}));
        // An empty span lets every record through.
        QCOMPARE(ArchiveRules::recordIds(ArchiveRules::visibleRecords({early, late, other}, {})),
                 QStringList({"r1", "r2", "r3"}));
    }

    void workTasksAreNeverSelectable()
    {
        // A record id is trimmed before its start is compared, so " work_9 " is a work task.
        // Without a record id the task's own id decides, as with work_7. In rec-work_1 the text is
        // not at the start, so that task stays selectable.
        TodayTask work = task("w", "剪辑", "", "");
        work.recordId() = " work_9 ";
        TodayTask byId = task("work_7", "剪辑", "", "");
        TodayTask plain = task("p", "剪辑", "", "");
        plain.recordId() = "rec-work_1";
        QCOMPARE(ArchiveRules::selectableTaskIds({work, byId, plain}), QStringList({"p"}));
    }

    void batchServerIds_data()
    {
        QTest::addColumn<TodayTask>("task");
        QTest::addColumn<QStringList>("ids");
        TodayTask alone = task("t-9", "", "", "");
        QTest::newRow("no children: own id") << alone << QStringList({"t-9"});
        // The trimmed record id takes the place of the task's own id.
        TodayTask recorded = alone;
        recorded.recordId() = "  r-9 ";
        QTest::newRow("no children: record id") << recorded << QStringList({"r-9"});
        TodayTask parent = task("fold-1", "", "", "");
        parent.recordId() = "parent-1";
        // Of six children two ids remain: c-1 from the first and c-2 from the trimmed record id of
        // the second. local-3 and look-4 go by their prefix, the fifth repeats c-1, and the last
        // has neither id.
        parent.children() = {child("c-1"),    child("x", " c-2 "), child("local-3"),
                             child("look-4"), child("y", "c-1"),   child("", " ")};
        QTest::newRow("children: prefixed, blank and repeated ids dropped")
            << parent << QStringList({"c-1", "c-2"});
        TodayTask onlyLocal = parent;
        onlyLocal.children() = {child("local-1"), child("look-2"), child("z", "  ")};
        // Clearing the id leaves this child with nothing usable, so no child is left to send and
        // the parent's own record id has to step in.
        onlyLocal.children().last().id().clear();
        QTest::newRow("nothing left: the task's own server id")
            << onlyLocal << QStringList({"parent-1"});
        // The local- prefix rules out children only; a task without children is sent under its own
        // id even so.
        TodayTask localSelf = task("local-5", "", "", "");
        QTest::newRow("own id kept whatever its prefix") << localSelf << QStringList({"local-5"});
    }

    void batchServerIds()
    {
        QFETCH(TodayTask, task);
        QFETCH(QStringList, ids);
        // Both lists are sorted before comparing, so the test fixes which ids are sent but not
        // their order.
        QStringList got = ArchiveRules::batchServerIds(task);
        got.sort();
        ids.sort();
        QCOMPARE(got, ids);
    }

    void removingRecordsKeepsTheRestInOrder()
    {
        QList<AppTrashRecord> records;
        // b appears twice, to show that removal takes every record with a given id.
        for (const char *id : {"a", "b", "c", "b", "d"}) {
            AppTrashRecord record;
            record.id = QString::fromLatin1(id);
            records << record;
        }
        // The answer follows the records and not the set: b at index 1 comes before c at index 2.
        QCOMPARE(ArchiveRules::firstTrashRecordIndexInIdSet(records, {"c", "b"}),
                 std::optional<qsizetype>(1));
        QCOMPARE(ArchiveRules::firstTrashRecordIndexInIdSet(records, {"z"}), std::nullopt);
        // Both b records go, z matches nothing and is ignored, and the others keep their order.
        ArchiveRules::removeTrashRecordsInIdSet(records, {"b", "z"});
        QCOMPARE(ArchiveRules::recordIds(records), QStringList({"a", "c", "d"}));
    }

    void restoreAndPurgeRights()
    {
        AppTrashRecord record;
        record.kind = "task";
        KelvraAccount super;
        super.isSuper = true;
        KelvraAccount member;
        // Restoring takes a super account and a record of kind task; an ordinary member or no
        // account at all is refused.
        QVERIFY(ArchiveRules::isRestorable(record, super));
        QVERIFY(!ArchiveRules::isRestorable(record, member));
        QVERIFY(!ArchiveRules::isRestorable(record, std::nullopt));
        // The kind is compared exactly: another case, a leading blank or another kind is refused
        // even for a super account.
        for (const char *kind : {"Task", " task", "customer"}) {
            record.kind = QString::fromLatin1(kind);
            QVERIFY2(!ArchiveRules::isRestorable(record, super), kind);
        }
        QCOMPARE(ArchiveRules::purgeModule("task"), std::optional(PermissionModule::Tasks));
        QCOMPARE(ArchiveRules::purgeModule("customer"), std::optional(PermissionModule::Customers));
        QCOMPARE(ArchiveRules::purgeModule("receipt"), std::optional(PermissionModule::Finance));
        QCOMPARE(ArchiveRules::purgeModule("video"), std::optional(PermissionModule::Publish));
        QCOMPARE(ArchiveRules::purgeModule("project"), std::optional(PermissionModule::Projects));
        // An unknown kind has no module, so callers must handle the empty result.
        QCOMPARE(ArchiveRules::purgeModule("staff"), std::nullopt);
    }

    void taskRowTexts()
    {
        // The clock stands in 2026, so the March date below is written without its year.
        const FixedClock clock(shanghai(6, 1));
        const QLocale locale(QLocale::Chinese, QLocale::China);
        TodayTask done = task("t", " 剪辑 ", " 茶隐 ", " 林晓 ", shanghai(3, 5));
        QCOMPARE(ArchiveRules::taskTitle(done), QStringLiteral("剪辑"));
        bool muted = true;
        QCOMPARE(ArchiveRules::taskTimeText(done, locale, clock, &muted), QStringLiteral("3月5日"));
        QVERIFY(muted);
        // The label is compared character by character: the phase appears with its blanks, while
        // project and assignee are trimmed.
        QCOMPARE(ArchiveRules::taskAccessibilityLabel(done, locale, clock),
                 QStringLiteral(" 剪辑 ，3月5日，茶隐，林晓"));
        // A note replaces the completion date as the row's text and clears the muted flag.
        done.note() = " 客户已确认 ";
        QCOMPARE(ArchiveRules::taskTimeText(done, locale, clock, &muted),
                 QStringLiteral("客户已确认"));
        QVERIFY(!muted);
        // With no phase, completion time or note the row falls back to fixed words, and a
        // terminated task has its state added to the title.
        TodayTask stopped = task("s", "", "", "");
        stopped.terminated() = true;
        QCOMPARE(ArchiveRules::taskTitle(stopped), QStringLiteral("无 · 已终止"));
        QCOMPARE(ArchiveRules::taskTimeText(stopped, locale, clock, &muted),
                 QStringLiteral("未记录完成时间"));
        QVERIFY(muted);
    }

    void deletedRecordRow()
    {
        const FixedClock clock(shanghai(6, 1));
        const QLocale locale(QLocale::Chinese, QLocale::China);
        AppTrashRecord record;
        record.kind = "receipt";
        record.title = "  ";
        // In the year before the clock's, so the date has to show its year, as 25年.
        record.deletedAt
            = QDateTime(QDate(2025, 12, 30), QTime(9, 0), ShanghaiCalendar::timeZone());
        record.deletedBy = " 周明 ";
        // Starts as false, so the check below proves that the call sets it. A blank title makes
        // the date stand in as muted text.
        bool muted = false;
        QCOMPARE(ArchiveRules::recordTitle(record, locale, clock, &muted),
                 QStringLiteral("25年12月30日"));
        QVERIFY(muted);

        KelvraPerson zhou;
        zhou.id = "m-zhou";
        zhou.name = "周明";
        zhou.avatarUrl = "https://a.example/zhou.png";
        zhou.avatarColor = "#2F80ED";
        // The record has neither avatar nor id of its own, so both come from the person whose name
        // equals the trimmed name of the deleter.
        ArchiveDeleter found = ArchiveRules::deleter(record, {zhou});
        QCOMPARE(found, (ArchiveDeleter {"周明", zhou.avatarUrl, "#2F80ED", "m-zhou"}));
        // The record's own values are trimmed and take precedence, even though the id differs from
        // that of the person found. Only the colour still comes from the person.
        record.avatarUrl = " https://a.example/own.png ";
        record.deletedById = " m-x ";
        // Found by name, the record's own avatar and id win.
        found = ArchiveRules::deleter(record, {zhou});
        QCOMPARE(found,
                 (ArchiveDeleter {"周明", QString("https://a.example/own.png"), "#2F80ED", "m-x"}));
        // With nobody to match, the record's own name, avatar and id remain and the colour is
        // empty.
        const ArchiveDeleter unknown = ArchiveRules::deleter(record, {});
        QCOMPARE(unknown,
                 (ArchiveDeleter {"周明", QString("https://a.example/own.png"), "", "m-x"}));
        // Here the blank title is read out as 无, unlike the visible title, because the date has
        // its own place in the label.
        QCOMPARE(ArchiveRules::recordAccessibilityLabel(record, found.name, locale, clock),
                 QStringLiteral("收款，无，25年12月30日，周明"));
    }
};

QTEST_MAIN(tst_ArchiveRules)
#include "tst_ArchiveRules.moc"
