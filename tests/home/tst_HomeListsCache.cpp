/*
 * Replays sequences of store changes, filter changes and passing days, and checks that a
 * HomeListsCache kept alive throughout gives the same answers as a HomeLists built from scratch.
 * Scenario holds the state: apply() performs one step, and current() gathers the result into the
 * inputs handed to the cache. A change to the task list has to be logged in ListEdits at the same
 * position, since a logged cache follows the list through those splices. A second test holds the
 * cache's text search to the task's own matching rule.
 */
#include "FixedClock.h"
#include "HomeLists.h"
#include "HomeListsCache.h"

#include <QtTest>

namespace {

QDateTime shanghai(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0),
                     QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
}

// Due at noon on the given day of March 2026. Any project id other than p-spring gets the name of
// the second project, so the helper serves just these two.
TodayTask task(const QString &id, const QString &phase, int dueDay, const QString &projectId,
               const QString &note = {})
{
    TodayTask value;
    value.id() = id;
    value.phase() = phase;
    value.dueDate() = shanghai(dueDay, 12);
    value.project() = projectId == QStringLiteral("p-spring") ? QStringLiteral("春季上新")
                                                              : QStringLiteral("品牌片");
    value.projectIds() = {projectId};
    value.note() = note;
    return value;
}

AccountProject project(const QString &id, const QString &name, const QString &level)
{
    AccountProject value;
    value.id = id;
    value.name = name;
    value.level = level;
    return value;
}

// A store and the page's filter state as they change step by step, with the cache brought up
// to date after each step as a render would.
struct Scenario
{
    // The cache is built on this clock once, and the "next day" step moves it on. The cache has to
    // notice the new day from the clock alone.
    FixedClock clock {shanghai(10, 10)};
    // Steps address tasks by position, so the order matters: 0 is "shoot" and 4 is "script". The
    // due days cover the cases at the start: two today, one yesterday, one overdue, and one
    // tomorrow that is not listed yet.
    QList<TodayTask> tasks {
        task("shoot", "拍摄", 10, "p-spring", "换 logo 再拍"),
        task("edit", "剪辑", 9, "p-brand", "粗剪"),
        task("late", "剪辑", 7, "p-spring"),
        task("next", "拍摄", 11, "p-brand", "logo 特写"),
        task("script", "脚本", 10, "p-brand", "口播稿"),
    };
    // The "rename" step finds p-spring at index 0 and takes index 1 for any other id, so this
    // order must stay.
    QList<AccountProject> projects {project("p-spring", "春季上新", "季度"),
                                    project("p-brand", "品牌片", "战略")};
    QHash<QString, qint64> counts {{"p-spring", 2}, {"p-brand", 3}};
    HomeListInputs inputs;
    // The splices of the task list, logged as a store logs them; a list without them is read
    // whole.
    bool logged = true;
    ListEdits edits;

    // The log is started before the first current(), so the first inputs already carry a log that
    // later splices continue.
    Scenario() { edits.restart(); }

    // The filter steps write straight into inputs; the lists are kept apart and copied in here.
    // QList shares its data until it is written to, so a later edit to tasks does not reach inputs
    // that were already handed out.
    HomeListInputs current()
    {
        inputs.todayTasks = tasks;
        inputs.todayEdits = logged ? edits : ListEdits();
        inputs.homeProjects = projects;
        inputs.homeTodoCounts = counts;
        return inputs;
    }

    // "filter 剪辑", "search logo", "select p-brand", "chip 季度", "note 1 logo",
    // "due 3 10", "add id phase day project note", "front id phase day project note",
    // "remove 0", "swap 0 4", "phase 2 拍摄", "rename p-brand 新名", "count p-brand 9",
    // "next day", "forget" (the log starts again, as when the store replaces the list).
    void apply(const QString &step)
    {
        // value() gives an empty string for a missing word, so a verb without an argument clears
        // its field, and "search " empties the search. Only the search text is joined again with
        // its spaces; the other arguments are single words.
        const QStringList words = step.split(QLatin1Char(' '));
        const QString &verb = words.first();
        const QString argument = words.value(1);
        if (verb == "filter")
            inputs.taskFilter = argument;
        else if (verb == "search")
            inputs.searchText = words.mid(1).join(QLatin1Char(' '));
        else if (verb == "select")
            inputs.selectedHomeProjectId = argument;
        else if (verb == "chip")
            inputs.projectFilter = argument;
        // Task and project edits change the kept lists in place, as a store updating one
        // element would.
        else if (verb == "note")
            changeAt(argument.toInt()).note() = words.value(2);
        else if (verb == "due")
            changeAt(argument.toInt()).dueDate() = shanghai(words.value(2).toInt(), 12);
        else if (verb == "add")
            insertAt(tasks.size(),
                     task(argument, words.value(2), words.value(3).toInt(), words.value(4),
                          words.value(5)));
        else if (verb == "front")
            insertAt(0,
                     task(argument, words.value(2), words.value(3).toInt(), words.value(4),
                          words.value(5)));
        else if (verb == "remove") {
            // The splice takes a position, the number of elements removed there and the number put
            // in: 1 and 0 here, 0 and 1 for an insertion, 1 and 1 for a change.
            tasks.removeAt(argument.toInt());
            edits.splice(argument.toInt(), 1, 0);
        } else if (verb == "swap") {
            // Logged as two changes in place, not as a move. The first changeAt detaches the list
            // if it is shared, so the second does not reallocate it and both references stay valid
            // for the swap.
            std::swap(changeAt(argument.toInt()), changeAt(words.value(2).toInt()));
        } else if (verb == "phase")
            changeAt(argument.toInt()).phase() = words.value(2);
        else if (verb == "forget")
            edits.restart();
        else if (verb == "rename")
            projects[argument == "p-spring" ? 0 : 1].name = words.value(2);
        else if (verb == "count")
            counts[argument] = words.value(2).toLongLong();
        else if (verb == "next")
            clock.advance(24 * 3600 * 1000);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }

    // Logs the change before the caller writes through the returned reference. The position must
    // exist, and the reference holds only until the list is next inserted into, removed from or
    // copied and changed again.
    TodayTask &changeAt(qsizetype position)
    {
        edits.splice(position, 1, 1);
        return tasks[position];
    }

    // The position may equal the list's size, which appends; "add" uses it that way and "front"
    // passes 0.
    void insertAt(qsizetype position, const TodayTask &value)
    {
        tasks.insert(position, value);
        edits.splice(position, 0, 1);
    }
};

// The listed tasks of the list the cache was last given.
QList<TodayTask> listedTasks(const HomeListsCache &cache, const TaskRows &tasks)
{
    // Rows are indices into the list of the latest update. With a list from another step they
    // could name other tasks or run past its end.
    QList<TodayTask> listed;
    for (const qsizetype row : cache.listedRows())
        listed << tasks.at(row);
    return listed;
}

QStringList idsOf(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &item : tasks)
        ids << item.id();
    return ids;
}

} // namespace

class TestHomeListsCache : public QObject
{
    Q_OBJECT

private slots:
    void followsEveryChange_data();
    void followsEveryChange();
    void searchTextsMatchTheTaskRule_data();
    void searchTextsMatchTheTaskRule();
};

void TestHomeListsCache::followsEveryChange_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("logged");

    // Each case runs over a logged list, which the cache follows splice by splice, and over
    // one without a log, which it reads whole.
    const auto newRow = [](const char *name, const QStringList &steps) {
        // One call makes two rows with the same steps, so a failure in just one of them tells
        // whether following splices or reading the whole list went wrong.
        QTest::addRow("%s, logged", name) << steps << true;
        QTest::addRow("%s, whole", name) << steps << false;
    };
    // Moving task 1 to the 12th takes it off the list, so the second 剪辑 must show only "late" and
    // not the result kept from the first.
    newRow("filter change after a store change",
           QStringList {"filter 剪辑", "due 1 12", "filter 全部", "filter 剪辑"});
    newRow("search after a note changed",
           QStringList {"search logo", "note 1 logo 换色", "search logo", "search 换色"});
    // The new task arrives while "lo" is the search. Narrowing to "logo" from matches found before
    // it came would miss it.
    newRow("narrowing search after a task arrived",
           QStringList {"search lo", "add new 剪辑 10 p-brand logo版", "search logo"});
    // A shorter text can match more, so the matches kept for "logo" are not enough for "lo".
    // Removing task 0 also moves the remaining rows up by one.
    newRow("widening search after a task left",
           QStringList {"search logo", "search lo", "remove 0", "search l"});
    newRow("narrowing and widening",
           QStringList {"search 口", "search 口播", "search 口播稿", "search 口", "search ",
                        "search 口播"});
    // The selection goes by id, so it outlives the new name, while the card has to pick that name
    // up.
    newRow(
        "selected project renamed",
        QStringList {"select p-brand", "rename p-brand 新品牌", "filter 剪辑", "select p-spring"});
    newRow("selection and search after a store change",
           QStringList {"select p-spring", "search logo", "due 3 10", "search lo"});
    newRow("project chip and counts",
           QStringList {"chip 季度", "count p-spring 7", "chip 全部", "count p-brand 0"});
    // One task changes while the others keep their data, as after a one-task store change.
    newRow("a listed task leaves the due window",
           QStringList {"due 0 12", "filter 拍摄", "due 0 10", "filter 全部"});
    newRow("a task comes into the due window",
           QStringList {"search logo", "due 3 10", "search lo", "due 3 11"});
    newRow("a task changes stage under a filter",
           QStringList {"filter 剪辑", "phase 0 剪辑", "phase 1 拍摄", "filter 拍摄"});
    newRow("a note changes under a search",
           QStringList {"search logo", "note 4 logo 口播", "note 3 特写", "search 口播"});
    newRow("a task changes in the selected project",
           QStringList {"select p-brand", "note 1 新粗剪", "due 4 12", "select p-spring"});
    // The insertion shifts the old rows by one, so "remove 3" takes "late", which started at 2.
    newRow("a task arrives at the front and one leaves",
           QStringList {"search lo", "front first 剪辑 9 p-brand logo前", "remove 3", "search l"});
    newRow("two tasks swap places",
           QStringList {"select p-brand", "swap 0 4", "search 口", "swap 1 3", "search ",
                        "select p-brand"});
    // Five removals for five tasks, so the search at the end runs on an empty list.
    newRow("the last task leaves, then all",
           QStringList {"remove 4", "remove 0", "remove 0", "remove 0", "remove 0", "search x"});
    // Several store changes between two renders ("; " joins them).
    newRow("several changes between renders",
           QStringList {"search lo",
                        "note 1 logo新; remove 0; front f 剪辑 10 p-brand logo前; due 2 3",
                        "search l"});
    newRow("one task changed twice, then gone",
           QStringList {"select p-brand",
                        "note 1 a; note 1 logo; remove 1; add z 拍摄 10 p-brand logo",
                        "search lo"});
    // In the third step the note changes just before the log restarts, so no splice is left to
    // report it and the cache has to notice the restart itself.
    newRow(
        "a change after the log started again",
        QStringList {"search logo", "forget; note 4 logo 改", "note 3 logo; forget", "search lo"});
    // No splice is logged here, yet the answers change: on the 11th "next" becomes due today, and
    // "edit", due on the 9th, turns overdue.
    newRow("the day passes", QStringList {"search logo", "next day", "filter 拍摄"});
    newRow("the day passes with a project selected",
           QStringList {"select p-brand", "next day", "search 特写"});
}

void TestHomeListsCache::followsEveryChange()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, logged);
    Scenario scenario;
    scenario.logged = logged;
    // One cache serves the whole sequence, since the test is about what it carries over from one
    // step to the next. The update below gives it the starting list that the first splices build
    // on.
    HomeListsCache cache(scenario.clock);
    cache.update(scenario.current());
    for (const QString &step : std::as_const(steps)) {
        // All parts joined by "; " are applied before the single update that follows, so the cache
        // meets their splices together.
        for (const QString &part : step.split(QStringLiteral("; ")))
            scenario.apply(part);
        const HomeListInputs inputs = scenario.current();
        cache.update(inputs);
        // After an update the cache must stand at the log's revision; a cache left behind would
        // apply the next splices to the wrong list.
        QCOMPARE(cache.revision(), inputs.todayEdits.revision());
        // Whatever came before, the cache reads as the lists worked out afresh.
        const HomeLists fresh(inputs, scenario.clock);
        const QList<TodayTask> results = fresh.searchResults();
        QCOMPARE(idsOf(listedTasks(cache, inputs.todayTasks)), idsOf(results));
        QCOMPARE(cache.listedIds(), idsOf(results));
        // Equal ids are not enough: a task whose note or phase changed keeps its id, so whole
        // tasks are compared to catch a stale row.
        QVERIFY(listedTasks(cache, inputs.todayTasks) == results);
        const HomeLists::TodoCounts counts = fresh.todoCounts();
        QCOMPARE(cache.todoCounts().todo, counts.todo);
        QCOMPARE(cache.todoCounts().dueToday, counts.dueToday);
        QCOMPARE(cache.todoCounts().overdue, counts.overdue);
        QVERIFY(cache.projectCards() == fresh.homeProjectCards());
        QCOMPARE(cache.activeHomeProjectId(), fresh.activeHomeProjectId());
        QCOMPARE(cache.projectFilterTitles(), fresh.projectFilterTitles());
    }
}

void TestHomeListsCache::searchTextsMatchTheTaskRule_data()
{
    QTest::addColumn<QString>("needle");

    // The table holds no expected answers: the task's own rule supplies them during the test, so
    // needles that match and needles that do not are equally useful.
    for (const char *needle : {"拍摄", "LOGO", "3条剪辑", "0310", "粗剪", "张", "进行", "x"})
        QTest::newRow(needle) << QString::fromUtf8(needle);
}

void TestHomeListsCache::searchTextsMatchTheTaskRule()
{
    QFETCH(QString, needle);
    // The cache searches the lowered texts; the task's own rule must agree for every field.
    TodayTask value = task("t", "剪辑", 10, "p-brand", "Logo 粗剪");
    value.quantity() = 3;
    value.status() = QStringLiteral("进行中");
    value.assigneeName() = QStringLiteral("张三");
    value.setDeliveryTime(QStringLiteral("周五"));
    value.setActionStatus(QStringLiteral("待交付"));
    const FixedClock clock(shanghai(10, 10));
    HomeListInputs inputs;
    inputs.todayTasks = {value};
    inputs.searchText = needle;
    HomeListsCache cache(clock);
    cache.update(inputs);
    // With one task in the inputs, a list that is not empty means that this task matched.
    const bool listed = !cache.listedRows().isEmpty();
    QCOMPARE(listed, value.matchesSearchText(needle));
}

// Gives this source a main of its own, as in the other test, so the two are built as separate
// programs.
QTEST_GUILESS_MAIN(TestHomeListsCache)
#include "tst_HomeListsCache.moc"
