/*
 * Checks the home page's task lists, project cards, tile grid, urgency order and greeting at fixed
 * moments in March 2026, so the machine's own date and zone play no part. A test fills
 * HomeListInputs, builds a HomeLists from it and a FixedClock, and compares the answers; once the
 * inputs change, a new HomeLists is built. Many cases are tables: a slot ending in _data declares
 * the columns and rows, and the slot of the same name runs once per row. It fetches values by
 * column name, so a column's name and type must agree in both.
 */
#include "FixedClock.h"
#include "HomeGreeting.h"
#include "HomeLists.h"
#include "HomeOrdering.h"

#include <QtTest>

namespace {

// Naming the zone pins the instant: shanghai(10, 10) is 02:00 UTC wherever the test runs. Year and
// month are fixed, so day must lie in 1 to 31 for the result to be valid.
QDateTime shanghai(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute),
                     QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
}

// Now: 10 March 2026, 10:00 in Shanghai.
const QDateTime now = shanghai(10, 10);

// Passing std::nullopt leaves the task without a due date, which sends the overdue check to the
// flag and the elapsed days. The default phase matters too: the chip rows in searchAndFilters_data
// count on it for "shoot" and "note".
TodayTask task(const QString &id, std::optional<QDateTime> due, const QString &phase = "拍摄")
{
    TodayTask value;
    value.id() = id;
    value.phase() = phase;
    value.dueDate() = due;
    value.project() = QStringLiteral("春季上新");
    value.projectIds() = {QStringLiteral("p-spring")};
    return value;
}

// A project made without a level has an empty one, and projectFilterTitlesAndCards relies on that
// for its "p-empty" and "p-self" projects.
AccountProject project(const QString &id, const QString &name, const QString &level = {})
{
    AccountProject value;
    value.id = id;
    value.name = name;
    value.level = level;
    return value;
}

// Keeps the order of the tasks, so comparing the result checks their sequence as well as which
// ones are there.
QStringList ids(const QList<TodayTask> &tasks)
{
    QStringList result;
    for (const TodayTask &item : tasks)
        result << item.id();
    return result;
}

ProjectCard card(const QString &id, const QString &status)
{
    ProjectCard value;
    value.id = id;
    value.status = status;
    return value;
}

} // namespace

// Qt Test runs the private slots as tests, apart from the _data ones, which only feed their
// partners. The class has no fields: a test builds its own inputs and clock, so the slots may run
// in any order or alone.
class TestHomeLists : public QObject
{
    Q_OBJECT

private slots:
    void todoListsAndCounters_data();
    void todoListsAndCounters();
    void machineZoneHasNoEffect();
    void dayBoundsAnswerAsTheTasksOwnRules_data();
    void dayBoundsAnswerAsTheTasksOwnRules();
    void searchAndFilters_data();
    void searchAndFilters();
    void projectSelectionNarrowsTheGrid();
    void projectFilterTitlesAndCards();
    void projectCardFigures_data();
    void projectCardFigures();
    void homeLoading_data();
    void homeLoading();
    void gridColumns_data();
    void gridColumns();
    void urgencyOrder();
    void greetingWord_data();
    void greetingWord();
    void greetingLineCountsInTheLanguage_data();
    void greetingLineCountsInTheLanguage();
};

void TestHomeLists::todoListsAndCounters_data()
{
    QTest::addColumn<TodayTask>("item");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("inProgress");
    QTest::addColumn<int>("overdue");

    // Due today, yet counted neither as in progress nor as overdue, because it waits for a
    // dispatch review. It stays on the list, so the two counters need not add up to the list's
    // length.
    TodayTask held = task("held", shanghai(10, 18));
    held.dispatchHold() = true;
    held.dispatchNext() = QStringLiteral("审核");
    TodayTask inReview = task("review", shanghai(10, 18), QStringLiteral("剪辑"));
    inReview.reviewStatus() = QStringLiteral("待审核");
    TodayTask flagged = task("flagged", std::nullopt);
    flagged.overdueFlag() = true;
    // With no due date the elapsed days decide: two days make the task overdue and listed, while
    // one day, as in "fresh" below, leaves it off the list.
    TodayTask elapsed = task("elapsed", std::nullopt);
    elapsed.elapsedDays() = 2;
    TodayTask fresh = task("fresh", std::nullopt);
    fresh.elapsedDays() = 1;
    // Due this morning, so only the completed flag keeps it off the list. "stopped" does the same
    // for termination, with a date that would otherwise be overdue.
    TodayTask done = task("done", shanghai(10, 9));
    done.completedFlag() = true;
    TodayTask stopped = task("stopped", shanghai(8, 9));
    stopped.terminated() = true;

    // This row and the next pin the end of the day: 23:59 on the 10th is in, 00:00 on the 11th is
    // already out.
    QTest::newRow("due at 23:59 today") << task("late", shanghai(10, 23, 59)) << true << 1 << 0;
    QTest::newRow("due at 00:00 tomorrow") << task("tomorrow", shanghai(11, 0)) << false << 0 << 0;
    // A task due yesterday still counts as in progress. With now on the 10th, overdue begins only
    // for dates before 00:00 on the 9th, hence the row for the 8th.
    QTest::newRow("due yesterday is in progress") << task("y", shanghai(9, 12)) << true << 1 << 0;
    QTest::newRow("due the day before is overdue")
        << task("dby", shanghai(8, 12)) << true << 0 << 1;
    QTest::newRow("held for dispatch review") << held << true << 0 << 0;
    QTest::newRow("edit awaiting review") << inReview << true << 0 << 0;
    QTest::newRow("no date, flagged overdue") << flagged << true << 0 << 1;
    QTest::newRow("no date, two days elapsed") << elapsed << true << 0 << 1;
    QTest::newRow("no date, one day elapsed") << fresh << false << 0 << 0;
    QTest::newRow("completed") << done << false << 0 << 0;
    QTest::newRow("terminated") << stopped << false << 0 << 0;
}

// With a single task in the inputs, the list's size is 1 or 0 and shows directly whether that task
// was taken.
void TestHomeLists::todoListsAndCounters()
{
    QFETCH(TodayTask, item);
    QFETCH(bool, listed);
    QFETCH(int, inProgress);
    QFETCH(int, overdue);

    const FixedClock clock(now);
    HomeListInputs inputs;
    inputs.todayTasks = {item};
    const HomeLists lists(inputs, clock);
    QCOMPARE(lists.todayTodoItems().size(), listed ? 1 : 0);
    QCOMPARE(lists.dueTodayItems(), inProgress);
    QCOMPARE(lists.overdueItems(), overdue);
    // Filters and search do not touch the counters.
    inputs.searchText = QStringLiteral("无此文字");
    inputs.taskFilter = QStringLiteral("发布");
    const HomeLists filtered(inputs, clock);
    QCOMPARE(filtered.todayTodoItems().size(), listed ? 1 : 0);
    QCOMPARE(filtered.searchResults().size(), 0);
}

void TestHomeLists::machineZoneHasNoEffect()
{
    // 23:30 UTC on the 9th is 07:30 on the 10th in Shanghai: a task due on the 10th is today's.
    const FixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(23, 30), Qt::UTC));
    // Reckoned in UTC, today would be the 9th and would end at 08:00 on the 10th in Shanghai,
    // which would drop the first task. The second, at 01:00 on the 11th, must stay out because the
    // Shanghai day has ended by then.
    HomeListInputs inputs;
    inputs.todayTasks = {task("today", shanghai(10, 20)), task("eleventh", shanghai(11, 1))};
    QCOMPARE(ids(HomeLists(inputs, clock).todayTodoItems()), QStringList {"today"});
}

void TestHomeLists::dayBoundsAnswerAsTheTasksOwnRules_data()
{
    // The two expected answers are separate: a task can be overdue without being due by today, and
    // the other way round.
    QTest::addColumn<TodayTask>("item");
    QTest::addColumn<bool>("overdue");
    QTest::addColumn<bool>("dueByToday");

    const QTimeZone utc = QTimeZone::utc();
    const auto due = [](const QString &id, const QDateTime &at) { return task(id, at); };
    // One millisecond before 00:00 on the 9th is 23:59:59.999 on the 8th, the latest moment that
    // still counts as overdue.
    QTest::newRow("two days late, last instant")
        << due("a", shanghai(9, 0).addMSecs(-1)) << true << true;
    QTest::newRow("yesterday's first instant") << due("b", shanghai(9, 0)) << false << true;
    // Shanghai is eight hours ahead, so 16:00 UTC on the 8th is 00:00 on the 9th there. The next
    // row, one second earlier, falls on the 8th and is overdue. Comparing the stored calendar
    // dates without converting the zone would treat both alike.
    QTest::newRow("yesterday's start, given in UTC")
        << due("c", QDateTime(QDate(2026, 3, 8), QTime(16, 0), utc)) << false << true;
    QTest::newRow("just before it, given in UTC")
        << due("d", QDateTime(QDate(2026, 3, 8), QTime(15, 59, 59), utc)) << true << true;
    QTest::newRow("today's last instant") << due("e", shanghai(11, 0).addMSecs(-1)) << false
                                          << true;
    QTest::newRow("tomorrow") << due("f", shanghai(11, 0)) << false << false;
    // Here the optional does hold a value, but an invalid one, unlike the std::nullopt rows
    // further down. It must count as neither overdue nor due.
    QTest::newRow("invalid date") << due("g", QDateTime()) << false << false;
    TodayTask completed = due("h", shanghai(1, 9));
    completed.completedFlag() = true;
    QTest::newRow("completed long ago") << completed << false << true;
    TodayTask ended = due("i", shanghai(1, 9));
    ended.terminated() = true;
    QTest::newRow("terminated long ago") << ended << false << true;
    TodayTask held = due("j", shanghai(1, 9));
    held.dispatchHold() = true;
    held.dispatchNext() = QStringLiteral("审核");
    QTest::newRow("held for review") << held << false << true;
    // The reverse case: overdue by its flag, yet not due by today since it has no date. A list
    // built from the due check alone would miss it.
    TodayTask flagged = task("k", std::nullopt);
    flagged.overdueFlag() = true;
    QTest::newRow("no date, flagged overdue") << flagged << true << false;
    TodayTask elapsed = task("l", std::nullopt);
    elapsed.elapsedDays() = 2;
    QTest::newRow("no date, two days elapsed") << elapsed << true << false;
    QTest::newRow("no date") << task("m", std::nullopt) << false << false;
}

// The rules can be asked in two ways: through the task, which takes the clock at each call, or
// through a Today made once from the clock. Both are held to the same expected value, so a change
// to one that is not made to the other fails here.
void TestHomeLists::dayBoundsAnswerAsTheTasksOwnRules()
{
    QFETCH(TodayTask, item);
    QFETCH(bool, overdue);
    QFETCH(bool, dueByToday);
    const FixedClock clock(now);
    const HomeLists::Today today(clock);
    QCOMPARE(item.isOverdue(clock), overdue);
    QCOMPARE(today.isOverdue(item), overdue);
    QCOMPARE(item.isDueByToday(clock), dueByToday);
    QCOMPARE(today.isDueByToday(item), dueByToday);
}

void TestHomeLists::searchAndFilters_data()
{
    // The expected ids are in input order. "later" never appears among them: its note contains
    // "logo", but it is due on the 12th, outside today's list.
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("blank search matches all")
        << "   "
        << "全部" << QStringList {"shoot", "edit3", "edit13", "note"};
    QTest::newRow("phase word") << "剪辑"
                                << "全部" << QStringList {"edit3", "edit13"};
    // The search looks for the text anywhere, so "3条剪辑" is also found inside the "13条剪辑" of the
    // task with quantity 13.
    QTest::newRow("quantity and phase, as a substring")
        << "3条剪辑"
        << "全部" << QStringList {"edit3", "edit13"};
    QTest::newRow("case ignored in the note") << "LOGO"
                                              << "全部" << QStringList {"note"};
    QTest::newRow("phase chip exact") << ""
                                      << "拍摄" << QStringList {"shoot", "note"};
    // Chip and search must both match: the chip alone gives "shoot" and "note", and the text then
    // leaves only "note".
    QTest::newRow("chip and search") << "logo"
                                     << "拍摄" << QStringList {"note"};
}

void TestHomeLists::searchAndFilters()
{
    QFETCH(QString, search);
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);

    TodayTask edit3 = task("edit3", shanghai(10, 12), QStringLiteral("剪辑"));
    edit3.quantity() = 3;
    TodayTask edit13 = task("edit13", shanghai(10, 12), QStringLiteral("剪辑"));
    edit13.quantity() = 13;
    TodayTask note = task("note", shanghai(10, 12));
    note.note() = QStringLiteral("换 logo 再拍");
    TodayTask later = task("later", shanghai(12, 12));
    later.note() = QStringLiteral("logo");

    const FixedClock clock(now);
    HomeListInputs inputs;
    inputs.todayTasks = {task("shoot", shanghai(10, 12)), edit3, edit13, note, later};
    inputs.searchText = search;
    inputs.taskFilter = filter;
    QCOMPARE(ids(HomeLists(inputs, clock).searchResults()), expected);
}

void TestHomeLists::projectSelectionNarrowsTheGrid()
{
    const FixedClock clock(now);
    // The helper puts tasks in the spring project, so both the project's name and its id have to
    // be replaced to move this one to the other project.
    TodayTask other = task("other", shanghai(10, 12));
    other.project() = QStringLiteral("品牌片");
    other.projectIds() = {QStringLiteral("p-brand")};
    HomeListInputs inputs;
    inputs.todayTasks = {task("spring", shanghai(10, 12)), other};
    inputs.homeProjects
        = {project("p-spring", "春季上新", "季度"), project("p-brand", "品牌片", "战略")};
    inputs.selectedHomeProjectId = QStringLiteral("p-brand");
    QCOMPARE(ids(HomeLists(inputs, clock).searchResults()), QStringList {"other"});
    // Hidden by a chip, the selection still narrows the grid.
    inputs.projectFilter = QStringLiteral("季度");
    // The chip admits only the level 季度 while the selected project has 战略, so its card is hidden,
    // but its task is still the one listed.
    QCOMPARE(ids(HomeLists(inputs, clock).searchResults()), QStringList {"other"});
    // Once the project leaves the home list the selection is ignored, not cleared.
    inputs.homeProjects.removeLast();
    // removeLast takes out p-brand, though selectedHomeProjectId still holds its id. The active id
    // is worked out from both, so it turns empty and the tasks of both projects return.
    const HomeLists lists(inputs, clock);
    QCOMPARE(lists.activeHomeProjectId(), QString());
    QCOMPARE(ids(lists.searchResults()), (QStringList {"spring", "other"}));
}

void TestHomeLists::projectFilterTitlesAndCards()
{
    const FixedClock clock(now);
    HomeListInputs inputs;
    QCOMPARE(HomeLists(inputs, clock).projectFilterTitles().first(), QStringLiteral("全部"));
    // Only categories whose third field is true become titles, in the order given, after 全部. That
    // leaves out "c2".
    inputs.projectOptions.categories
        = {{"c1", "季度", true, {}}, {"c2", "试合作", false, {}}, {"c3", "战略", true, {}}};
    QCOMPARE(HomeLists(inputs, clock).projectFilterTitles(),
             (QStringList {"全部", "季度", "战略"}));

    // One project run in "self" mode is enough to add the title 自运营, which comes last.
    AccountProject self = project("p-self", "自营账号");
    self.operationMode = QStringLiteral("self");
    inputs.homeProjects = {project("p-q", "季度项目", "季度"), project("p-empty", "无级别"),
                           project("p-s", "战略项目", "战略"), self};
    QCOMPARE(HomeLists(inputs, clock).projectFilterTitles(),
             (QStringList {"全部", "季度", "战略", "自运营"}));

    // Captures the inputs by reference, so the chip set by one call stays until the next one
    // replaces it. The ids are sorted because these checks are about which cards are shown, not
    // their order.
    const auto cardIds = [&](const QString &chip) {
        inputs.projectFilter = chip;
        QStringList result;
        for (const ProjectCard &card : HomeLists(inputs, clock).homeProjectCards())
            result << card.id;
        result.sort();
        return result;
    };
    QCOMPARE(cardIds("全部").size(), 4);
    // A project without a level shows under either of these chips, hence "p-empty" in both
    // results. "p-self" has no level either, but its mode ties it to 自运营, so 季度 does not show it.
    QCOMPARE(cardIds("自运营"), (QStringList {"p-empty", "p-self"}));
    QCOMPARE(cardIds("季度"), (QStringList {"p-empty", "p-q"}));
    // A chip that is no longer a title behaves as "全部" and settles to it.
    QCOMPARE(cardIds("试合作").size(), 4);
    QCOMPARE(HomeLists::settledProjectFilter("试合作", {"全部", "季度"}), QStringLiteral("全部"));
    QCOMPARE(HomeLists::settledProjectFilter("季度", {"全部", "季度"}), QStringLiteral("季度"));
}

void TestHomeLists::projectCardFigures_data()
{
    QTest::addColumn<qint64>("quota");
    QTest::addColumn<int>("videos");
    QTest::addColumn<bool>("metricsKnown");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<double>("progress");

    // The figures fit a count that starts over at each full quota: 7 videos against 5 leave 2 in
    // the current round, so 3 remain and progress is 2 / 5 = 0.4.
    QTest::newRow("quota 5, 7 videos") << qint64(5) << 7 << true << qint64(3) << 0.4;
    // A zero quota has to give plain zeros and must never be divided by.
    QTest::newRow("quota 0") << qint64(0) << 7 << true << qint64(0) << 0.0;
    // Unknown metrics blank the remaining count only; progress keeps its 0.4.
    QTest::newRow("metrics unknown") << qint64(5) << 7 << false << qint64(0) << 0.4;
}

void TestHomeLists::projectCardFigures()
{
    QFETCH(qint64, quota);
    QFETCH(int, videos);
    QFETCH(bool, metricsKnown);
    QFETCH(qint64, remaining);
    QFETCH(double, progress);

    AccountProject value = project("p1", "项目");
    value.quotaCount = quota;
    value.metricsKnown = metricsKnown;
    for (int i = 0; i < videos; ++i) {
        PublishedVideo video;
        // Gives the videos distinct ids, from v0 upwards, so that none can be taken for a repeat
        // of another.
        video.id = QStringLiteral("v%1").arg(i);
        video.publishedOn = now.addDays(-1);
        value.videos << video;
    }
    const FixedClock clock(now);
    QCOMPARE(value.countedVideoCount(), videos);
    const ProjectCard card = HomeLists::makeProjectCard(value, 2, clock);
    QCOMPARE(card.remainingCount, remaining);
    // QCOMPARE allows doubles a relative tolerance, which lets 0.4 carry a rounding error but
    // shrinks to nothing at 0.0, so that row needs an exact zero.
    QCOMPARE(card.progressValue, progress);
    QCOMPARE(card.todoCount, 2);
    HomeListInputs inputs;
    inputs.homeProjects = {value};
    // The card took its count of 2 from the argument. These inputs hold no counts and no tasks, so
    // asking for the project's count gives 0.
    QCOMPARE(HomeLists(inputs, clock).homeTodoCount(value), 0);
}

void TestHomeLists::homeLoading_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("catalog");
    QTest::addColumn<bool>("unavailable");
    QTest::addColumn<bool>("boardTasks");
    QTest::addColumn<bool>("expected");

    // Loading shows only while tasks are loading and nothing can be displayed yet. A board task or
    // a catalogue project ends it early, but projects marked unavailable do not count as something
    // to show.
    QTest::newRow("first load") << true << false << false << false << true;
    QTest::newRow("a board task arrived") << true << false << false << true << false;
    QTest::newRow("a catalogue project arrived") << true << true << false << false << false;
    QTest::newRow("projects unavailable") << true << true << true << false << true;
    QTest::newRow("loading over") << false << false << false << false << false;
}

void TestHomeLists::homeLoading()
{
    QFETCH(bool, loading);
    QFETCH(bool, catalog);
    QFETCH(bool, unavailable);
    QFETCH(bool, boardTasks);
    QFETCH(bool, expected);
    const FixedClock clock(now);
    HomeListInputs inputs;
    inputs.isLoadingTasks = loading;
    if (catalog)
        inputs.catalogProjects = {project("p", "项目")};
    inputs.projectsUnavailable = unavailable;
    inputs.hasBoardTasks = boardTasks;
    QCOMPARE(HomeLists(inputs, clock).isHomeLoading(), expected);
}

void TestHomeLists::gridColumns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("tileWidth");

    // A width of zero or less, as before the first layout, still gives three columns, and the tile
    // width stops at 0 instead of going negative.
    QTest::newRow("zero") << 0.0 << 3 << 0.0;
    QTest::newRow("negative") << -50.0 << 3 << 0.0;
    // Gaps are 12 wide: three columns have two of them, so (1200 - 24) / 3 = 392.
    QTest::newRow("1200") << 1200.0 << 3 << 392.0;
    QTest::newRow("1251.9") << 1251.9 << 3 << (1251.9 - 24) / 3;
    // The fourth column appears once four tiles of 304 and three gaps fit: 4 * 304 + 36 = 1252.
    // Just below that there are still three. The last row shows that no fifth column follows,
    // however wide the page.
    QTest::newRow("1252") << 1252.0 << 4 << 304.0;
    QTest::newRow("5000") << 5000.0 << 4 << (5000.0 - 36) / 4;
}

void TestHomeLists::gridColumns()
{
    QFETCH(double, width);
    QFETCH(int, columns);
    QFETCH(double, tileWidth);
    QCOMPARE(HomeOrdering::homeGridColumnCount(width), columns);
    QCOMPARE(HomeOrdering::projectTileWidth(width), tileWidth);
}

void TestHomeLists::urgencyOrder()
{
    // Deliberately out of order, so the sort has work to do. The word serves as both id and status
    // of its card.
    const QStringList words {"正常", "逾期", "临期", "已超期", "进行中", "时间不足"};
    QList<ProjectCard> cards;
    for (const QString &word : words)
        cards << card(word, word);
    QStringList sorted;
    for (const ProjectCard &item : HomeOrdering::sortedByUrgency(cards))
        sorted << item.status;
    QCOMPARE(sorted, (QStringList {"逾期", "已超期", "时间不足", "临期", "进行中", "正常"}));

    // None of these statuses is a known one, so they rank alike and must keep their input order;
    // an unstable sort could shuffle the cards.
    const QList<ProjectCard> ties {card("a", "x"), card("b", ""), card("c", "未设置")};
    QStringList tied;
    for (const ProjectCard &item : HomeOrdering::sortedByUrgency(ties))
        tied << item.id;
    QCOMPARE(tied, (QStringList {"a", "b", "c"}));
    QVERIFY(HomeOrdering::sortedByUrgency({}).isEmpty());
    // The status only needs to contain the word: 逾期中 has an extra character and still gets the
    // most urgent rank, 0.
    QCOMPARE(HomeOrdering::projectUrgencyRank("逾期中"), 0);
}

void TestHomeLists::greetingWord_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("word");

    // The rows sit on both sides of each change of greeting: morning from 5, noon from 11,
    // afternoon from 13, evening from 18. Evening runs past midnight, so 4 gives the same word as
    // 23.
    QTest::newRow("04") << 4 << "晚上好";
    QTest::newRow("05") << 5 << "早上好";
    QTest::newRow("10") << 10 << "早上好";
    QTest::newRow("11") << 11 << "中午好";
    QTest::newRow("12") << 12 << "中午好";
    QTest::newRow("13") << 13 << "下午好";
    QTest::newRow("17") << 17 << "下午好";
    QTest::newRow("18") << 18 << "晚上好";
    QTest::newRow("23") << 23 << "晚上好";
}

void TestHomeLists::greetingWord()
{
    QFETCH(int, hour);
    QFETCH(QString, word);
    QCOMPARE(HomeGreeting::greetingWordKey(hour), word);
    // The weekday follows Shanghai: 23:30 UTC on Monday 9 March is Tuesday there.
    const QDateTime lateUtc(QDate(2026, 3, 9), QTime(23, 30), Qt::UTC);
    const QString line
        = HomeGreeting::greetingLine(lateUtc, 4, QLocale(QLocale::Chinese, QLocale::China));
    QCOMPARE(line, QStringLiteral("今天 周二，你一共有 4 条任务。"));
}

// The line's noun follows the count in English: one task, two tasks.
void TestHomeLists::greetingLineCountsInTheLanguage_data()
{
    // English needs the plural for zero as well as for four, while the Chinese sentence has one
    // form for any count.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("line");
    QTest::newRow("en, one") << "en" << 1 << "Today is Tue. You have 1 task.";
    QTest::newRow("en, none") << "en" << 0 << "Today is Tue. You have 0 tasks.";
    QTest::newRow("en, four") << "en" << 4 << "Today is Tue. You have 4 tasks.";
    QTest::newRow("zh-Hans, one") << "zh-Hans" << 1 << "今天 周二，你一共有 1 条任务。";
}

void TestHomeLists::greetingLineCountsInTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(int, count);
    QFETCH(QString, line);
    // The same late Monday in UTC as in greetingWord, so "Tue" also shows that the English line
    // takes its weekday from Shanghai.
    const QDateTime lateUtc(QDate(2026, 3, 9), QTime(23, 30), Qt::UTC);
    QCOMPARE(HomeGreeting::greetingLine(lateUtc, count, QLocale(locale)), line);
}

QTEST_GUILESS_MAIN(TestHomeLists)
#include "tst_HomeLists.moc"
