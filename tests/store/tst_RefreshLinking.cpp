/*
 * Runs matchedProjectName and tasksLinkedToProjects over small hand-built lists, with no store or
 * service behind them. Two helpers build the projects and tasks. The name matching is driven by a
 * table of rows, while the other tests link a whole list and compare fields of the result. Those
 * comparisons go by position, so they also need the result to keep the order of its input.
 */
#include "AccountProject.h"
#include "TaskProjectLinking.h"

#include <QtTest>

namespace {

// Without a producerId argument the field stays nullopt, which is not the same as an empty id.
AccountProject project(const QString &id, const QString &name, const QString &producer = {},
                       const std::optional<QString> &producerId = {})
{
    AccountProject result;
    result.id = id;
    result.name = name;
    result.producer = producer;
    result.producerId = producerId;
    return result;
}

TodayTask task(const QString &id, const QString &projectText, const QStringList &projectIds = {},
               const std::optional<QString> &parentId = {})
{
    TodayTask result;
    result.id() = id;
    result.project() = projectText;
    result.projectIds() = projectIds;
    result.parentId() = parentId;
    return result;
}

} // namespace

// How the refresh ties synced tasks to the projects of its reply.
class TestRefreshLinking : public QObject
{
    Q_OBJECT

private slots:
    void matchedNames_data();
    void matchedNames();
    void relinking();
    void inheritsAlongParentsFourLevels();
    void producerCopiedOver();
};

void TestRefreshLinking::matchedNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("name"); // "-" for none

    // The text, once its spaces are trimmed, names p1 while the ids say p2; the answer 客户A shows
    // the text is tried first.
    QTest::newRow("known name wins over ids") << " 客户A " << QStringList {"p2"} << "客户A";
    QTest::newRow("one id") << "" << QStringList {" p2 "} << "客户B";
    QTest::newRow("two projects by id") << "" << QStringList {"p1", "p2"} << "-";
    QTest::newRow("record id as text") << "recAbc12345" << QStringList() << "客户R";
    // Project p9 bears exactly this name, yet nothing matches: text in the form of a record id is
    // looked up among ids, not names.
    QTest::newRow("project named by a record id") << "recNameOnly1" << QStringList() << "-";
}

void TestRefreshLinking::matchedNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, ids);
    QFETCH(QString, name);
    const QList<AccountProject> projects {project("p1", "客户A"), project("p2", "客户B"),
                                          project("recAbc12345", "客户R"),
                                          project("p9", "recNameOnly1")};
    // A missing match becomes the table's "-", so no project in the list may carry that name.
    QCOMPARE(matchedProjectName(text, ids, projects).value_or("-"), name);
}

void TestRefreshLinking::relinking()
{
    const QList<AccountProject> projects {project("p1", "客户A"), project("p2", "客户B"),
                                          project("recAbc12345", "客户R")};
    const QList<TodayTask> linked = tasksLinkedToProjects(
        {task("a", "客户A"), task("b", "", {"p2"}), task("c", "recAbc12345"),
         task("d", "别的", {"p1", "p2"}), task("e", "recZzz99999")},
        projects);
    // Checked first because QCOMPARE leaves the test on failure, which keeps the at() calls below
    // within range.
    QCOMPARE(linked.size(), 5);
    QCOMPARE(linked.at(0).projectIds(), QStringList({"p1"}));
    QCOMPARE(linked.at(1).project(), QStringLiteral("客户B"));
    QCOMPARE(linked.at(2).project(), QStringLiteral("客户R"));
    // The record id stood in the text; linking moves it to the ids and puts the project's name in
    // its place.
    QCOMPARE(linked.at(2).projectIds(), QStringList({"recAbc12345"}));
    // Several known projects by id: the ids go, and a text that names no project too.
    QCOMPARE(linked.at(3).projectIds(), QStringList());
    QCOMPARE(linked.at(3).project(), QString());
    // A leftover record id that matches nothing ends empty.
    QCOMPARE(linked.at(4).project(), QString());
}

void TestRefreshLinking::inheritsAlongParentsFourLevels()
{
    // t1 names the project; t2..t6 each point to the one before, listed deepest first.
    QList<TodayTask> chain;
    // Gives t6 with parent t5, down to t2 with parent t1. Each child stands before its parent, so
    // one pass from the front would meet parents not yet linked.
    for (int i = 6; i >= 2; --i)
        chain << task(QStringLiteral("t%1").arg(i), "", {}, QStringLiteral("t%1").arg(i - 1));
    chain << task("t1", "客户A");
    const QList<TodayTask> linked = tasksLinkedToProjects(chain, {project("p1", "客户A")});
    QStringList projects;
    for (const TodayTask &t : linked)
        projects << t.project();
    // t2..t5 inherit; t6 is five levels down and keeps no name.
    QCOMPARE(projects, QStringList({"", "客户A", "客户A", "客户A", "客户A", "客户A"}));
    // Index 4 is t2, since the list runs t6 to t1: the ids are inherited along with the name.
    QCOMPARE(linked.at(4).projectIds(), QStringList({"p1"}));
}

void TestRefreshLinking::producerCopiedOver()
{
    const QList<AccountProject> projects {project("p1", "客户A", "张三", QStringLiteral("u1"))};
    // Has no assignee of its own; in this phase the project's producer fills both the assignee's
    // name and id, whereas the review task below gets the producer fields alone.
    TodayTask publish = task("a", "客户A");
    publish.phase() = QStringLiteral("发布");
    TodayTask review = task("b", "客户A");
    review.phase() = QStringLiteral("审核");
    TodayTask producerAssigned = task("c", "客户A");
    // Only the id is set. It equals the producer's id u1, which is how the assignee's name gets
    // filled in.
    producerAssigned.assigneeIds() = {"u1"};
    const QList<TodayTask> linked
        = tasksLinkedToProjects({publish, review, producerAssigned}, projects);
    QCOMPARE(linked.at(0).assigneeName(), QStringLiteral("张三"));
    QCOMPARE(linked.at(0).assigneeIds(), QStringList({"u1"}));
    QCOMPARE(linked.at(1).assigneeName(), QString());
    QCOMPARE(linked.at(1).producerName(), QStringLiteral("张三"));
    QCOMPARE(linked.at(2).assigneeName(), QStringLiteral("张三"));
    QCOMPARE(linked.at(2).producerId(), std::optional<QString>("u1"));
}

QTEST_GUILESS_MAIN(TestRefreshLinking)
#include "tst_RefreshLinking.moc"
