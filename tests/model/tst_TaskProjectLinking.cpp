/*
 * Checks how tasks are tied to projects, from one lookup up to relinking a whole list.
 * Table-driven tests send a project text and ids through matchedProjectName, ProjectLookup and
 * FirstProjectMatch and compare the project found with the one expected. The later tests pass
 * lists through tasksLinkedToProjects and read back project text, ids, producer and assignee. The
 * two position-checking lookups build project lists of their own; the other tests share one
 * constant list, whose odd entries carry the edge cases.
 */
#include "AccountProject.h"
#include "FirstProjectMatch.h"
#include "ProjectLookup.h"
#include "TaskProjectLinking.h"
#include "TodayTask.h"

#include <QtTest>

namespace {

// Without a producer id the field is left absent rather than empty.
AccountProject project(const QString &id, const QString &name, const QString &producer = {},
                       std::optional<QString> producerId = std::nullopt)
{
    AccountProject p;
    p.id = id;
    p.name = name;
    p.producer = producer;
    p.producerId = producerId;
    return p;
}

// Id and record id are set alike, so a test can refer to a task as a parent by either. The phase
// is an ordinary working stage; tests about the producer replace it with 发布 or 审核.
TodayTask task(const QString &id, const QString &projectText, const QStringList &projectIds = {},
               std::optional<QString> parentId = std::nullopt)
{
    TodayTask t;
    t.id() = id;
    t.recordId() = id;
    t.phase() = QStringLiteral("拍摄");
    t.project() = projectText;
    t.projectIds() = projectIds;
    t.parentId() = parentId;
    return t;
}

// p1 is the one project with a producer. p3 has a name shaped like a record id, which must not be
// shown as a name, and p4 has a padded name, which linked tasks must take trimmed.
const QList<AccountProject> projects {project("p1", "客户A", "张三", QStringLiteral("u1")),
                                      project("p2", "客户B"), project("p3", "recAbcdefgh"),
                                      project("p4", " 客户D ")};

} // namespace

// QtTest runs the private slots in declaration order and calls a slot ending in _data first to
// fill the rows of the test it is named after.
class tst_TaskProjectLinking : public QObject
{
    Q_OBJECT

private slots:
    // The order of trust: a text naming a known project, then a text that is a project's id, then
    // the ids when they come down to one project. For example, text "p2" with ids p1 and p2 gives
    // 客户B, while empty text with the same ids gives none.
    void matchedName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("expected"); // "-" for none
        QTest::newRow("known name beats ids") << " 客户A " << QStringList {"p2"} << "客户A";
        QTest::newRow("one id") << "" << QStringList {" p2 "} << "客户B";
        QTest::newRow("two projects by id") << "" << QStringList {"p1", "p2"} << "-";
        // The repeated id counts once, so p1 twice is still a single project and gives its name.
        QTest::newRow("same project twice") << "" << QStringList {"p1", "p1"} << "客户A";
        QTest::newRow("text is an id") << "p2" << QStringList {"p1", "p2"} << "客户B";
        // Text and id both lead to p3 here, yet the result is none, because the project's own name
        // looks like a record id.
        QTest::newRow("record id named project never counts")
            << "recAbcdefgh" << QStringList {"p3"} << "-";
        QTest::newRow("unknown") << "客户C" << QStringList {"p9"} << "-";
    }

    void matchedName()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QFETCH(QString, expected);
        // The result is optional; "-" stands in for no match so that a single text column can hold
        // both outcomes.
        QCOMPARE(matchedProjectName(text, ids, projects).value_or(QStringLiteral("-")), expected);
    }

    // Ids and texts compared trimmed, a repeated id counted once, an unknown id still counted.
    void lookupMatching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("expected"); // "name#position", "-" for none
        // Blank ids are dropped before counting: " p3", "p3 " and " " leave just p3, at position
        // 2.
        QTest::newRow("padded repeats of one id")
            << "" << QStringList {" p3", "p3 ", " "} << "丙#2";
        QTest::newRow("shared id, padded name picks one")
            << " 乙" << QStringList {"p1"} << " 乙 #1";
        // p1 belongs to both 甲 and 乙. With a text naming neither, the lookup gives no project
        // instead of settling for the first.
        QTest::newRow("shared id, text names neither") << "丁" << QStringList {"p1"} << "-";
        QTest::newRow("id and text name one of two") << "丙" << QStringList {"p1", "p3"} << "丙#2";
        // The blank id drops out and "zz" remains as one real id. Since it is unknown, the lookup
        // stops there, although 丙 would match by name.
        QTest::newRow("one unknown id blocks the name") << "丙" << QStringList {" ", "zz"} << "-";
        QTest::newRow("no ids: first project of the name") << " 丙 " << QStringList {" "} << "丙#2";
        // Two projects are named 丙, so the one at position 3 can't be reached by name; its id
        // given as text reaches it.
        QTest::newRow("no ids: the text as an id") << " p4" << QStringList() << "丙#3";
        QTest::newRow("blank text, no ids") << " " << QStringList() << "-";
    }
    void lookupMatching()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QFETCH(QString, expected);
        const QList<AccountProject> list {project("p1", "甲"), project("p1", " 乙 "),
                                          project("p3", "丙"), project("p4", "丙")};
        // The pointer found must point into the list itself, not into a copy: the position is
        // worked out by subtracting the list's start, and the lookup object is gone by the next
        // line.
        const AccountProject *found = ProjectLookup(list).matching(ids, text);
        QCOMPARE(found ? found->name + QLatin1Char('#') + QString::number(found - list.constData())
                       : QStringLiteral("-"),
                 expected);
    }

    // The index finds what a scan of belongsToProject finds first: by the one id (or the text
    // as an id when there is none) or by the name, whichever project comes first.
    void firstMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("expected"); // "name#position", "-" for none
        QTest::newRow("one id") << "" << QStringList {" p3 "} << "丙#2";
        // A single id does not shut out the name: 甲 at position 0 comes before p3 at position 2,
        // so the name wins here. In the next row the id's project comes first and the id wins.
        QTest::newRow("one id, earlier name wins") << "甲" << QStringList {"p3"} << "甲#0";
        QTest::newRow("one id before the name") << "丙" << QStringList {"p1"} << "甲#0";
        QTest::newRow("two ids: the name alone") << " 丙 " << QStringList {"p1", "p2"} << "丙#2";
        QTest::newRow("two ids, no name") << "" << QStringList {"p1", "p3"} << "-";
        QTest::newRow("no ids: the text as an id") << " p4" << QStringList() << "丙#3";
        QTest::newRow("no ids: the name") << "乙" << QStringList {" "} << " 乙 #1";
        QTest::newRow("unknown id, no name") << "戊" << QStringList {"zz"} << "-";
        QTest::newRow("blank text, no ids") << " " << QStringList() << "-";
        // The list holds a project whose id and name are both a space. Trimmed, they equal the
        // empty text, so blank values must be ruled out before comparing.
        QTest::newRow("blank project ids never match") << "" << QStringList() << "-";
        QTest::newRow("text as a padded project's id") << "p5" << QStringList() << " 己 #5";
        QTest::newRow("one id, the project's padded") << "" << QStringList {"p5 "} << " 己 #5";
        QTest::newRow("two ids: the padded name") << "己" << QStringList {"p1", "p5"} << " 己 #5";
        QTest::newRow("blank text and ids") << " " << QStringList {" ", " "} << "-";
    }
    void firstMatch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QFETCH(QString, expected);
        // Position 4 is blank throughout and position 5 is padded in both id and name, so trimming
        // is needed on the project's side as well as the task's.
        const QList<AccountProject> list {project("p1", "甲"), project("p1", " 乙 "),
                                          project("p3", "丙"), project("p4", "丙"),
                                          project(" ", " "),   project(" p5 ", " 己 ")};
        const TodayTask probe = task(QStringLiteral("t"), text, ids);
        const AccountProject *found = FirstProjectMatch(list).of(probe);
        const auto named = [&](const AccountProject *p) {
            return p ? p->name + QLatin1Char('#') + QString::number(p - list.constData())
                     : QStringLiteral("-");
        };
        QCOMPARE(named(found), expected);
        // A plain scan in list order serves as the reference. It is compared by name and position,
        // so an index that picked a later project of the same name would fail.
        const AccountProject *scanned = nullptr;
        for (const AccountProject &candidate : list) {
            if (probe.belongsToProject(candidate.id, candidate.name)) {
                scanned = &candidate;
                break;
            }
        }
        QCOMPARE(named(found), named(scanned));
    }

    // Covers the ways a task can come in: by name, by id in the text, by several ids, and with a
    // text that leads nowhere.
    void relinking()
    {
        const QList<TodayTask> linked = tasksLinkedToProjects(
            {task("byName", "客户A"), task("byIdText", "p2"), task("twoIds", "x", {"p1", "p2"}),
             task("twoIdsNamed", " 客户B ", {"p1", "p2", "p9"}), task("leftover", "recZzzzzzzz"),
             task("paddedName", "x", {"p4"}), task("recordNamed", "", {" p3"})},
            projects);
        QCOMPARE(linked.size(), 7);
        QCOMPARE(linked.at(0).projectIds(), QStringList {"p1"});
        QCOMPARE(linked.at(1).project(), QStringLiteral("客户B"));
        QCOMPARE(linked.at(1).projectIds(), QStringList {"p2"});
        // "x" names no project and p1 with p2 is ambiguous, so both the text and the ids are
        // emptied. The next task has the same two ids, but its text names 客户B and settles it.
        QCOMPARE(linked.at(2).project(), QString());
        QCOMPARE(linked.at(2).projectIds(), QStringList());
        QCOMPARE(linked.at(3).project(), QStringLiteral("客户B"));
        QCOMPARE(linked.at(4).project(), QString());
        // Linked to a project, a task takes its trimmed name; a record id as name is dropped.
        QCOMPARE(linked.at(5).project(), QStringLiteral("客户D"));
        QCOMPARE(linked.at(5).projectIds(), QStringList {"p4"});
        QCOMPARE(linked.at(6).project(), QString());
        QCOMPARE(linked.at(6).projectIds(), QStringList {"p3"});
    }

    // Each pass climbs one level, four at most.
    void namesInheritedAlongParents()
    {
        QList<TodayTask> chain {task("t0", "客户A", {"p1"})};
        for (int i = 1; i < 6; ++i)
            chain << task(QStringLiteral("t%1").arg(i), QString(), {},
                          QStringLiteral(" t%1 ").arg(i - 1));
        // Children now come before their parents, so one pass over the list can't carry a name
        // down several levels. Index 0 is t5 and index 5 is t0. The parent ids are padded, so they
        // have to be trimmed to be found.
        std::reverse(chain.begin(), chain.end());
        const QList<TodayTask> linked = tasksLinkedToProjects(chain, projects);
        QCOMPARE(linked.at(5).project(), QStringLiteral("客户A")); // t0
        QCOMPARE(linked.at(3).project(), QStringLiteral("客户A")); // t2: two levels
        QCOMPARE(linked.at(3).projectIds(), QStringList {"p1"});
        QCOMPARE(linked.at(1).project(), QStringLiteral("客户A")); // t4: four levels
        QCOMPARE(linked.at(0).project(), QString()); // t5: five levels up, too far

        // A parent reference by record id in the project text.
        const QList<TodayTask> byRecord = tasksLinkedToProjects(
            {task("recParent01", "客户B"), task("child", "recParent01")}, projects);
        // The child has no parent id. Its text equals the parent's record id, so it is read as a
        // reference and replaced by the parent's project name.
        QCOMPARE(byRecord.at(1).project(), QStringLiteral("客户B"));
    }

    // The producer goes to the tasks of p1, but becomes the assignee just where that fits: a 发布
    // task without an assignee takes both name and id, a 审核 task keeps its assignee empty, and a
    // task already assigned to u1 gains the missing name.
    void producerCopied()
    {
        TodayTask publish = task("pub", "客户A");
        publish.phase() = QStringLiteral("发布");
        TodayTask review = publish;
        review.id() = QStringLiteral("review");
        review.phase() = QStringLiteral("审核");
        TodayTask own = task("own", "客户A");
        own.assigneeIds() = {QStringLiteral("u1")};
        const QList<TodayTask> linked = tasksLinkedToProjects({publish, review, own}, projects);
        QCOMPARE(linked.at(0).producerName(), QStringLiteral("张三"));
        QCOMPARE(linked.at(0).assigneeName(), QStringLiteral("张三"));
        QCOMPARE(linked.at(0).assigneeIds(), QStringList {"u1"});
        QCOMPARE(linked.at(1).assigneeName(), QString());
        QCOMPARE(linked.at(1).producerId(), std::optional<QString>("u1"));
        QCOMPARE(linked.at(2).assigneeName(), QStringLiteral("张三"));
        QCOMPARE(linked.at(2).assigneeIds(), QStringList {"u1"});
    }

    // Linking a list already linked changes no task, so every task keeps sharing its values
    // with the list it came from; producers and names are taken only where they differ. (A task
    // of a project whose name is padded takes the name as listed and then trimmed: it is equal
    // again, but holds values of its own.)
    void linkedAgainKeepsTheValues()
    {
        TodayTask publish = task("pub", "客户A");
        publish.phase() = QStringLiteral("发布");
        const QList<TodayTask> once = tasksLinkedToProjects(
            {task("byName", "客户A"), task("byIdText", "p2"), task("twoIds", "x", {"p1", "p2"}),
             task("paddedName", "x", {"p4"}), task("leftover", "recZzzzzzzz"), publish},
            projects);
        const QList<TodayTask> twice = tasksLinkedToProjects(once, projects);
        QCOMPARE(twice, once);
        for (qsizetype i = 0; i < once.size(); ++i) {
            const bool padded = once.at(i).id() == QStringLiteral("paddedName");
            // The two flags must differ: sharing is required where the task is not the padded one,
            // and must be absent where it is.
            QVERIFY2(twice.at(i).sharesValuesWith(once.at(i)) != padded,
                     qPrintable(once.at(i).id()));
        }
    }

    void membership()
    {
        // The blank id drops out, leaving p1, and that one id decides alone: the text 客户B does not
        // make the task a member of p2. belongsToProject is looser, as firstMatch shows, and
        // accepts the name beside a single id.
        TodayTask t = task("t", "客户B", {" p1 ", " "});
        QVERIFY(t.belongsToAccountProject(projects.at(0)));
        QVERIFY(!t.belongsToAccountProject(projects.at(1)));
        TodayTask parent = task("parent", "");
        parent.children() = {task("c", "客户B")};
        // The parent has no project of its own; it belongs through its child, which matches p2 by
        // name.
        QVERIFY(parent.belongsToProjectWithSubtasks("p2", "客户B"));
        QVERIFY(!parent.belongsToProjectWithSubtasks("p1", "客户A"));
        // Groups are keyed by trimmed name, so " 客户A" and "客户A " fall together, and a task without
        // a project goes under the empty key.
        const auto groups
            = tasksByProjectName({task("a", " 客户A"), task("b", ""), task("c", "客户A ")});
        QCOMPARE(groups.value("客户A").size(), 2);
        QCOMPARE(groups.value("").size(), 1);
    }
};

// Runs without a GUI application. The moc file has to be included below because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(tst_TaskProjectLinking)
#include "tst_TaskProjectLinking.moc"
