/*
 * Checks the answers TaskPageRules gives for a task page: which tasks the board and calendar list,
 * which project a task belongs to, what the project filter offers, and the counts. A test builds
 * small tasks with the helpers below, puts them into TaskPageInputs, adds the user's Choices and a
 * fixed clock, constructs the rules and compares what they return. Rules are constructed again
 * whenever inputs, choices or time change. Only the optional Memo outlives them, and two tests
 * check that answers drawn from it stay equal to fresh ones.
 */
#include "CalendarMonthLayout.h"
#include "FixedClock.h"
#include "ShanghaiTime.h"
#include "TaskPageRules.h"

#include "ProjectEntryTexts.h"

#include <QtTest>

namespace {

AccountProject project(const QString &id, const QString &name)
{
    AccountProject p;
    p.id = id;
    p.name = name;
    return p;
}

// The id doubles as record id, and both dates are left unset. A task from here therefore has no
// day of its own until withDates gives it one.
TodayTask task(const QString &id, const QString &phase = QStringLiteral("脚本"),
               const QString &projectText = QString(), const QStringList &projectIds = {})
{
    TodayTask t;
    t.id() = id;
    t.recordId() = id;
    t.phase() = phase;
    t.project() = projectText;
    t.projectIds() = projectIds;
    return t;
}

// Works on a copy and overwrites both dates, so passing nullopt or {} leaves that date unset. The
// other fields of the task stay as they were.
TodayTask withDates(TodayTask t, std::optional<QDateTime> due, std::optional<QDateTime> created)
{
    t.dueDate() = due;
    t.createdDate() = created;
    return t;
}

// The week of 14–20 December 2026; "now" is Thursday the 17th at noon in Shanghai.
const QDateTime monday = shanghai(2026, 12, 14);
const QDateTime wednesday = shanghai(2026, 12, 16);
const QDateTime thursday = shanghai(2026, 12, 17);

// Reaches a selection by tapping, starting from the current week, which stands for "no day chosen"
// in these tests. Equal ends are tapped once, since one tap already selects a single day. The ends
// may come in reverse: weekdayIndex passes the 26th before the 22nd.
CalendarDaySelection days(const QDateTime &from, const QDateTime &to, const Clock &clock)
{
    CalendarDaySelection selection = CalendarDaySelection::currentWeek(clock);
    selection.tap(from, clock);
    if (to != from)
        selection.tap(to, clock);
    return selection;
}

} // namespace

// QtTest runs a slot ending in _data first and then its namesake once per row. The shared m_clock
// is not moved by the tests; those that need another time make a clock of their own.
class TaskPageRulesTest : public QObject
{
    Q_OBJECT

    FixedClock m_clock {shanghai(2026, 12, 17, 12)};

private slots:
    // Runs once before the other tests, and a failure here keeps them from running. The days
    // expected below are Shanghai days, so the zone setup has to hold first.
    void initTestCase() { QVERIFY(machineZoneFollowsEnvironment()); }

    // A task with subtasks is judged by its open subtasks: one match on the chosen day is enough.
    // The day is the due date, or the creation date where no due date is set.
    void selectedDays_data()
    {
        QTest::addColumn<TodayTask>("subject");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("shown");
        TodayTask twoDues = task("t-1");
        // Due Monday at 01:00 and Thursday at 20:00. With Thursday chosen the second subtask alone
        // brings the task in.
        twoDues.children() = {withDates(task("c-1"), monday.addSecs(3600), std::nullopt),
                              withDates(task("c-2"), thursday.addSecs(20 * 3600), std::nullopt)};
        TodayTask created = task("t-2");
        created.children() = {withDates(task("c-3"), std::nullopt, shanghai(2026, 12, 17, 23, 59))};
        TodayTask dateless = task("t-3");
        TodayTask doneOnThursday = task("t-4");
        doneOnThursday.children() = {withDates(task("c-4"), thursday, std::nullopt),
                                     withDates(task("c-5"), monday, std::nullopt)};
        // Completes the Thursday subtask. The one still open is due Monday, so the task has
        // nothing left on Thursday and drops out.
        doneOnThursday.children()[0].completedFlag() = true;
        QTest::newRow("a subtask due that day") << twoDues << true << true;
        QTest::newRow("no due date: the creation day") << created << true << true;
        // The same dateless task is hidden as soon as a day is chosen and shown while none is, as
        // the next row checks.
        QTest::newRow("neither date never matches") << dateless << true << false;
        QTest::newRow("neither date, no selection") << dateless << false << true;
        QTest::newRow("only a completed subtask that day") << doneOnThursday << true << false;
        QTest::newRow("due the next day")
            << withDates(task("t-5"), shanghai(2026, 12, 18), {}) << true << false;
    }

    void selectedDays()
    {
        QFETCH(TodayTask, subject);
        QFETCH(bool, active);
        QFETCH(bool, shown);
        const TaskPageInputs inputs {.boardTasks = {subject}};
        TaskPageRules::Choices choices;
        // Without an active selection the current week is passed, and that must not filter: the
        // dateless task lies in no week and is still expected on the board.
        choices.selectedDays = active ? days(thursday, thursday, m_clock)
                                      : CalendarDaySelection::currentWeek(m_clock);
        const TaskPageRules rules(inputs, choices, m_clock);
        // The other choices keep their defaults, so the day rule alone decides whether the one
        // task is listed. The single check and the list must therefore agree.
        QCOMPARE(rules.isInSelectedDays(subject), shown);
        QCOMPARE(rules.boardList().size(), shown ? 1 : 0);
    }

    // Rows follow the ways to a project: a known id, then the text as a name, then the text as an
    // id. Text that matches nothing becomes a key of its own with the prefix "name:", and a task
    // without a usable project gets "none".
    void projectKey_data()
    {
        QTest::addColumn<TodayTask>("subject");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("known by id") << task("t", "脚本", "", {"p-a"}) << "p-a"
                                     << "甲项目";
        // The text 外部 matches no project either. Beside two unknown ids it does not turn into
        // "name:外部", as it does in the last row where the task has no ids; the result is "none".
        QTest::newRow("two ids that match nothing")
            << task("t", "脚本", "外部", {"x-1", "x-2"}) << "none"
            << "无";
        // An unknown id does not block the text: 甲项目 is the name of a listed project, so the task
        // still reaches p-a.
        QTest::newRow("one unknown id beside a project name")
            << task("t", "脚本", "甲项目", {"x-1"}) << "p-a"
            << "甲项目";
        // Spaces and a line break count as no text at all.
        QTest::newRow("no project text") << task("t", "脚本", "  \n") << "none"
                                         << "无";
        // The text is trimmed before it is compared, so the surrounding spaces do not hide the
        // match with 乙项目.
        QTest::newRow("catalogue name") << task("t", "脚本", " 乙项目 ") << "p-b"
                                        << "乙项目";
        QTest::newRow("text equal to an id") << task("t", "脚本", "p-c") << "p-c"
                                             << "丙项目";
        // Trimming also applies to the key that is made up: both id and name carry 外部 without
        // spaces.
        QTest::newRow("unknown text") << task("t", "脚本", " 外部 ") << "name:外部"
                                      << "外部";
    }

    void projectKey()
    {
        QFETCH(TodayTask, subject);
        QFETCH(QString, id);
        QFETCH(QString, name);
        // 乙项目 stands only in the catalogue, 甲项目 and 丙项目 only in the remote list, so the rows pass
        // only if both lists are searched.
        const TaskPageInputs inputs {.catalogProjects = {project("p-b", "乙项目")},
                                     .remoteProjects
                                     = {project("p-a", "甲项目"), project("p-c", "丙项目")}};
        const TaskPageRules rules(inputs, {}, m_clock);
        QCOMPARE(rules.projectKey(subject), (ProjectKey {id, name}));
    }

    // An expected entry reads "id|name|count". The lists are compared whole, so a wrong order or
    // an extra entry fails as well as a wrong count.
    void projectEntries_data()
    {
        QTest::addColumn<QList<TodayTask>>("board");
        QTest::addColumn<QList<AccountProject>>("remote");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("thursdayOnly");
        QTest::addColumn<QStringList>("expected");

        QList<TodayTask> counted;
        // Gives 11 tasks. C leads with 5, and the tie of 3 between A and B is settled by name.
        const QList<std::pair<QString, int>> counts {{"C", 5}, {"A", 3}, {"B", 3}};
        for (const auto &[name, count] : counts) {
            for (int i = 0; i < count; ++i)
                counted << task(name + QString::number(i), "脚本", name);
        }
        QTest::newRow("by count, then name")
            << counted << QList<AccountProject> {} << "全部"
            << "" << false << QStringList {"name:C|C|5", "name:A|A|3", "name:B|B|3"};
        // Both have a count of 1, so the name decides. Compared character by character 项目10 would
        // come first, since 1 sorts before 2; the expected order reads the digits as the numbers 2
        // and 10.
        QTest::newRow("digits by value")
            << QList<TodayTask> {task("1", "脚本", "项目10"), task("2", "脚本", "项目2")}
            << QList<AccountProject> {} << "全部"
            << "" << false << QStringList {"name:项目2|项目2|1", "name:项目10|项目10|1"};
        // The remote project p-z is offered with 0 items, and its blank name is shown as 无. The
        // catalogue also holds p-b, see projectEntries, but no task counts for it and it stays
        // out.
        QTest::newRow("every listed project, catalogue ones only when counted")
            << QList<TodayTask> {task("1", "脚本", "", {"p-a"})}
            << QList<AccountProject> {project("p-a", "甲项目"), project("p-z", "  ")} << "全部"
            << "" << false << QStringList {"p-a|甲项目|1", "p-z|无|0"};
        // The subtasks are counted in place of their parent: c1 and c3 give p-a 2, c2 gives p-b 1.
        // Were the parent added too, p-a would show 3. Task 2 is in another stage and is dropped
        // by the chip 拍摄.
        TodayTask parent = task("1", "拍摄", "", {"p-a"});
        parent.children() = {task("c1", "拍摄", "", {"p-a"}), task("c2", "拍摄", "", {"p-b"}),
                             task("c3", "拍摄", "", {"p-a"})};
        QTest::newRow("items counted under their own project, stage chip applied")
            << QList<TodayTask> {parent, task("2", "脚本", "", {"p-a"})} << QList<AccountProject> {}
            << "拍摄"
            << "" << false << QStringList {"p-a|甲项目|2", "p-b|乙项目|1"};
        // Only Thursday is chosen, so the Monday task is not counted and p-a shows 1 instead of 2.
        QTest::newRow("days count items of those days")
            << QList<TodayTask> {withDates(task("1", "脚本", "", {"p-a"}), thursday, {}),
                                 withDates(task("2", "脚本", "", {"p-a"}), monday, {})}
            << QList<AccountProject> {} << "全部"
            << "" << true << QStringList {"p-a|甲项目|1"};
        // A chosen project stays in the list even when nothing counts for it, here with its
        // catalogue name. The unchosen p-a with no items is left out.
        QTest::newRow("chosen project kept at 0")
            << QList<TodayTask> {} << QList<AccountProject> {} << "全部"
            << "p-b" << false << QStringList {"p-b|乙项目|0"};
        // The display name of a made-up key is what follows the prefix "name:", as no task is
        // there to supply it.
        QTest::newRow("chosen text kept at 0")
            << QList<TodayTask> {} << QList<AccountProject> {} << "全部"
            << "name:外部" << false << QStringList {"name:外部|外部|0"};
        // An id that belongs to no project serves as its own name. That holds for "none" too,
        // which is not turned into 无 here.
        QTest::newRow("chosen id of nothing kept under itself")
            << QList<TodayTask> {} << QList<AccountProject> {} << "全部"
            << "none" << false << QStringList {"none|none|0"};
    }

    void projectEntries()
    {
        QFETCH(QList<TodayTask>, board);
        QFETCH(QList<AccountProject>, remote);
        QFETCH(QString, filter);
        QFETCH(QString, chosen);
        QFETCH(bool, thursdayOnly);
        QFETCH(QStringList, expected);
        // The catalogue is the same for every row, and only the remote list varies. The names 甲项目
        // and 乙项目 in the expected entries come from here when a row passes no remote projects.
        const TaskPageInputs inputs {.boardTasks = board,
                                     .catalogProjects
                                     = {project("p-a", "甲项目"), project("p-b", "乙项目")},
                                     .remoteProjects = remote};
        TaskPageRules::Choices choices;
        choices.selectedFilter = filter;
        choices.selectedProjectId = chosen;
        choices.selectedDays = thursdayOnly ? days(thursday, thursday, m_clock)
                                            : CalendarDaySelection::currentWeek(m_clock);
        const TaskPageRules rules(inputs, choices, m_clock);
        QCOMPARE(projectEntryTexts(rules.projectFilterEntries()), expected);
    }

    // Which list each choice narrows: the board all three, the calendar the project only.
    void choicesNarrowTheirLists()
    {
        // The four tasks differ in stage, project and day so that each choice removes a different
        // set. Their order here is also the order expected in the results.
        const TaskPageInputs inputs {
            .boardTasks = {withDates(task("a", "脚本", "", {"p-a"}), thursday, {}),
                           withDates(task("b", "拍摄", "", {"p-a"}), wednesday, {}),
                           withDates(task("c", "脚本", "", {"p-b"}), thursday, {}),
                           withDates(task("d", "其他", "", {"p-a"}), thursday, {})},
            .remoteProjects = {project("p-a", "甲项目"), project("p-b", "乙项目")}};
        auto ids = [](const QList<TodayTask> &tasks) {
            QStringList list;
            for (const TodayTask &t : tasks)
                list << t.id();
            return list;
        };
        // One Choices object is carried through the blocks, so a later block keeps the earlier
        // choices it does not overwrite. The rules are built anew in each block.
        TaskPageRules::Choices choices;
        choices.selectedDays = CalendarDaySelection::currentWeek(m_clock);
        {
            const TaskPageRules rules(inputs, choices, m_clock);
            QCOMPARE(ids(rules.boardList()), (QStringList {"a", "b", "c", "d"}));
        }
        // The stage removes b and d from the board, while the calendar still lists all four.
        choices.selectedFilter = QStringLiteral("脚本");
        {
            const TaskPageRules rules(inputs, choices, m_clock);
            QCOMPARE(ids(rules.boardList()), (QStringList {"a", "c"}));
            QCOMPARE(ids(rules.calendarTasks()), (QStringList {"a", "b", "c", "d"}));
        }
        // Now the stage 脚本, the project p-a and Wednesday to Thursday apply together. The board
        // loses b and d by stage and c by project. The calendar loses only c, because it follows
        // the project alone.
        choices.selectedProjectId = QStringLiteral("p-a");
        choices.selectedDays = days(wednesday, thursday, m_clock);
        {
            const TaskPageRules rules(inputs, choices, m_clock);
            QCOMPARE(ids(rules.boardList()), (QStringList {"a"}));
            QCOMPARE(ids(rules.calendarTasks()), (QStringList {"a", "b", "d"}));
        }
        // 全部 lifts the stage filter while the project p-a stays chosen. Of a, b and d only b is
        // due on Wednesday.
        choices.selectedFilter = QStringLiteral("全部");
        choices.selectedDays = days(wednesday, wednesday, m_clock);
        {
            const TaskPageRules rules(inputs, choices, m_clock);
            QCOMPARE(ids(rules.boardList()), (QStringList {"b"}));
        }
    }

    // The page keeps one memo while the choices change; every answer must equal that of rules
    // worked out afresh, items of one task in other projects and on other days included.
    void memoAcrossChoicesAnswersAsAfresh()
    {
        // One task spread over projects and days: s-1 is done and belongs to p-a on Monday, s-2 to
        // p-b on Thursday. s-3 reaches p-b through its text and, having no due date, falls on
        // Wednesday by its creation date.
        TodayTask split = task("split", "剪辑", "", {"p-a"});
        split.children() = {withDates(task("s-1", "剪辑", "", {"p-a"}), monday, std::nullopt),
                            withDates(task("s-2", "剪辑", "", {"p-b"}), thursday, std::nullopt),
                            withDates(task("s-3", "剪辑", "乙项目"), std::nullopt, wednesday)};
        split.children()[0].completedFlag() = true;
        TaskPageInputs inputs {
            .boardTasks = {withDates(task("a", "脚本", "", {"p-a"}), thursday, {}),
                           withDates(task("b", "拍摄", "项目10"), wednesday, {}), split,
                           withDates(task("c", "脚本", "无名"), std::nullopt, monday),
                           task("undated", "脚本", "", {"p-b"})},
            .ownTasks = {withDates(task("mine", "脚本", "", {"p-a"}), monday, {})},
            .catalogProjects = {project("p-a", "项目2")},
            .remoteProjects = {project("p-b", "乙项目"), project("p-c", "项目10")}};
        struct Step
        {
            QString filter;
            QString project;
            std::optional<std::pair<QDateTime, QDateTime>> range;
        };
        // Successive steps change one or more choices at a time and also take them back. The last
        // step repeats the first, so an answer left over from the steps between would show. The
        // project "gone" exists in neither project list.
        const QList<Step> steps {
            {QStringLiteral("全部"), {}, {}},
            {QStringLiteral("剪辑"), {}, {}},
            {QStringLiteral("全部"), QStringLiteral("p-b"), {}},
            {QStringLiteral("全部"), QStringLiteral("p-b"), std::pair {thursday, thursday}},
            {QStringLiteral("剪辑"), {}, std::pair {monday, wednesday}},
            {QStringLiteral("全部"), QStringLiteral("gone"), std::pair {wednesday, thursday}},
            {QStringLiteral("全部"), {}, {}},
        };
        auto ids = [](const QList<TodayTask> &tasks) {
            QStringList list;
            for (const TodayTask &t : tasks)
                list << t.id();
            return list;
        };
        // Declared outside the loop so that what one step stores is still there for the next. The
        // rules get a pointer to it, so it has to outlive them.
        TaskPageRules::Memo memo;
        for (const Step &step : steps) {
            TaskPageRules::Choices choices;
            choices.selectedFilter = step.filter;
            choices.selectedProjectId = step.project;
            choices.selectedDays = step.range ? days(step.range->first, step.range->second, m_clock)
                                              : CalendarDaySelection::currentWeek(m_clock);
            // Both objects see the same inputs, choices and clock; the memo is the only difference
            // between them.
            const TaskPageRules kept(inputs, choices, m_clock, &memo);
            const TaskPageRules fresh(inputs, choices, m_clock);
            // Names the step in the failure message, since the loop runs within a single test and
            // has no row names.
            const QByteArray where = (step.filter + QLatin1Char('/') + step.project).toUtf8();
            QVERIFY2(ids(kept.boardList()) == ids(fresh.boardList()), where);
            // Compares the kept day counts with counts taken directly from the fresh calendar
            // list, which ties the two calendar answers together.
            QVERIFY2(kept.calendarDayCounts()
                         == CalendarMonthLayout::dayCounts(fresh.calendarTasks()),
                     where);
            QVERIFY2(projectEntryTexts(kept.projectFilterEntries())
                         == projectEntryTexts(fresh.projectFilterEntries()),
                     where);
            QCOMPARE(kept.myTaskCount(), fresh.myTaskCount());
            QCOMPARE(kept.todayCount(), fresh.todayCount());
            QCOMPARE(kept.overdueCount(), fresh.overdueCount());
        }
        // The split task's open items count on their own days and under their own projects.
        TaskPageRules::Choices thursdayOnly;
        // Uses the memo as the last step left it, with no day chosen then. The counts expected
        // below hold for Thursday, so those kept for the whole board must not be returned.
        thursdayOnly.selectedDays = days(thursday, thursday, m_clock);
        const TaskPageRules rules(inputs, thursdayOnly, m_clock, &memo);
        const QStringList entries = projectEntryTexts(rules.projectFilterEntries());
        // Three entries and no more: c, whose project text 无名 matches no project, falls on Monday
        // and adds no entry of its own.
        QCOMPARE(entries.size(), 3);
        // p-a has task a, and p-b has s-2. p-c is listed at 0, because b is due on Wednesday, but
        // it is a remote project and so is offered anyway.
        for (const char *expected : {"p-a|项目2|1", "p-b|乙项目|1", "p-c|项目10|0"})
            QVERIFY2(entries.contains(QString::fromUtf8(expected)), expected);
        // Thursday holds a and s-2. Monday holds only c, by its creation date, since s-1 is done.
        // That Monday is counted at all shows that the chosen day does not narrow the calendar.
        QCOMPARE(rules.calendarDayCounts().value(thursday.date()), 2);
        QCOMPARE(rules.calendarDayCounts().value(monday.date()), 1);
    }

    // "Today" includes what was due earlier: 2 items on the 17th, 3 on the 18th. "Overdue" leaves
    // out yesterday: the item of the 16th is not counted on the 17th but is on the 18th, when the
    // item of the 17th is still left out.
    void figures_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qsizetype>("mine");
        QTest::addColumn<qsizetype>("today");
        QTest::addColumn<qsizetype>("overdue");
        // Items due 16 Dec 10:00 and 17 Dec 23:00 and 18 Dec 09:00, one completed item.
        QTest::newRow("17 Dec, a minute before shanghai midnight")
            << shanghai(2026, 12, 17, 23, 59) << qsizetype(3) << qsizetype(2) << qsizetype(0);
        QTest::newRow("18 Dec, a minute after")
            << shanghai(2026, 12, 18, 0, 1) << qsizetype(3) << qsizetype(3) << qsizetype(1);
    }

    void figures()
    {
        QFETCH(QDateTime, now);
        QFETCH(qsizetype, mine);
        QFETCH(qsizetype, today);
        QFETCH(qsizetype, overdue);
        // Counts as three, its open subtasks; neither the parent nor the completed o4 adds to
        // that. The task "done" adds nothing either.
        TodayTask own = task("own");
        own.children() = {withDates(task("o1"), shanghai(2026, 12, 16, 10), {}),
                          withDates(task("o2"), shanghai(2026, 12, 17, 23), {}),
                          withDates(task("o3"), shanghai(2026, 12, 18, 9), {}),
                          withDates(task("o4"), shanghai(2026, 12, 10), {})};
        own.children()[3].completedFlag() = true;
        TodayTask done = withDates(task("done"), shanghai(2026, 12, 1), {});
        done.completedFlag() = true;
        // Stands only in the folded list, so its early due date must not raise the overdue figure
        // of the user's own tasks.
        TodayTask other = withDates(task("other"), shanghai(2026, 12, 1), {});
        TaskPageInputs inputs {.ownTasks = {own, done}, .foldedTasks = {own, done, other}};
        const FixedClock clock(now);
        {
            const TaskPageRules rules(inputs, {}, clock);
            QCOMPARE(rules.myTaskCount(), mine);
            QCOMPARE(rules.todayCount(), today);
            QCOMPARE(rules.overdueCount(), overdue);
            QCOMPARE(rules.allTaskCount(), 0);
        }
        // A memo kept by the page while the clock runs on counts again on another day only.
        {
            TaskPageRules::Memo memo;
            FixedClock running(shanghai(2026, 12, 17, 12));
            // Fills the memo at noon on the 17th. In the second row the clock then moves into the
            // 18th, where repeating the stored 2 would be wrong and 3 is expected.
            QCOMPARE(TaskPageRules(inputs, {}, running, &memo).todayCount(), 2);
            running.set(now);
            const TaskPageRules rules(inputs, {}, running, &memo);
            QCOMPARE(rules.myTaskCount(), mine);
            QCOMPARE(rules.todayCount(), today);
            QCOMPARE(rules.overdueCount(), overdue);
        }
        // Without this flag the count of all tasks was 0 above, although the folded list was
        // filled. With it the count is the user's 3 open items plus "other", which makes 4.
        inputs.showsAllTasks = true;
        const TaskPageRules rules(inputs, {}, clock);
        QCOMPARE(rules.allTaskCount(), mine + 1);
    }

    void anyTasks()
    {
        TaskPageInputs inputs;
        QVERIFY(!TaskPageRules(inputs, {}, m_clock).hasAnyTasks());
        inputs.hasArchiveTasks = true;
        QVERIFY(TaskPageRules(inputs, {}, m_clock).hasAnyTasks());
        // Assigns a whole new value, which also resets hasArchiveTasks. The board task alone must
        // now make the answer true.
        inputs = {.boardTasks = {task("a")}};
        QVERIFY(TaskPageRules(inputs, {}, m_clock).hasAnyTasks());
    }

    // The index runs from 0 for Monday to 6 for Sunday. Without a chosen day the clock's today
    // counts.
    void weekdayIndex_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<int>("index");
        QTest::newRow("no selection: today, a thursday") << QDateTime() << QDateTime() << 3;
        QTest::newRow("a sunday") << shanghai(2026, 12, 20) << shanghai(2026, 12, 20) << 6;
        QTest::newRow("a monday") << shanghai(2026, 12, 21) << shanghai(2026, 12, 21) << 0;
        // Tapped as Saturday the 26th and then Tuesday the 22nd. Index 1 is the Tuesday; the first
        // tap would give 5.
        QTest::newRow("range from its earlier day")
            << shanghai(2026, 12, 26) << shanghai(2026, 12, 22) << 1;
    }

    void weekdayIndex()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(int, index);
        // A null date in the row stands for "nothing chosen", so it is never tapped.
        const CalendarDaySelection selection
            = from.isValid() ? days(from, to, m_clock) : CalendarDaySelection::currentWeek(m_clock);
        QCOMPARE(TaskPageRules::weekdayIndex(selection, m_clock), index);
    }
};

// The rules need no window, so an application without a GUI is enough. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TaskPageRulesTest)
#include "tst_TaskPageRules.moc"
