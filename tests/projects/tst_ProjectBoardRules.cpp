/*
 * Checks which projects a board shows, to whom, in what order, and with which figures. Projects
 * come from sampleProject and time comes from a FixedClock, so the rules that depend on the date
 * give the same answer on any day. Most tests pass lists through the rule functions and compare
 * the ids that come out; the last one goes further and reads texts and light colours from a
 * ProjectOverviewSection. Where a slot has a partner ending in _data, Qt Test runs it once for
 * each row that partner adds, and QFETCH reads the row's columns by name.
 */
#include "FixedClock.h"
#include "IndicatorLight.h"
#include "KelvraAccount.h"
#include "ProjectBoardRules.h"
#include "ProjectOverviewSections.h"
#include "ProjectSamples.h"
#include "StatusPalette.h"

#include <QtTest>

using namespace ProjectBoardRules;

namespace {

// On 16 May: "时间不足" with one video of four, "已超期" with quota 20 on the 31st.
const QDateTime may16 = shanghai(2026, 5, 16, 10);

// One project for each form of status text the filters must sort, all with quota 0 so that only
// the status differs. The blank status and "待合作已结束", which holds two status words at once, are the
// edge cases: the first is expected among the running, the second among those not started and not
// in the archive.
QList<AccountProject> phases()
{
    return {sampleProject("run", "运行", "合作中", 0),
            sampleProject("wait", "等待", "待合作（新）", 0),
            sampleProject("start", "待启", "待启动", 0),
            sampleProject("end1", "结束一", "已结束", 0),
            sampleProject("end2", "结束二", "结束", 0),
            sampleProject("end3", "终止", "已终止", 0),
            sampleProject("blank", "空白", QString(), 0),
            sampleProject("both", "双重", "待合作已结束", 0)};
}

// Builds the viewer for the visibility tests. isSuper defaults to false, so an account sees a
// project only through its id or name unless a row asks for more.
KelvraAccount account(const QString &openId, const QString &name, bool isSuper = false)
{
    KelvraAccount a;
    a.openId = openId;
    a.name = name;
    a.isSuper = isSuper;
    return a;
}

} // namespace

// Lets an account be a column type in accountSees_data and be read back by QFETCH. The macro has
// to stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(KelvraAccount)

class tst_ProjectBoardRules : public QObject
{
    Q_OBJECT

private slots:
    // The expected ids are written in alphabetical order because the test sorts its result before
    // comparing, and QCOMPARE on string lists is sensitive to order.
    void filterMembership_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << "全部" << false
                             << QStringList {"blank", "both", "run", "start", "wait"};
        QTest::newRow("running") << "进行中" << false << QStringList {"blank", "run"};
        QTest::newRow("not started") << "待开始" << false << QStringList {"both", "start", "wait"};
        // "待合作" must keep selecting the same projects as "待开始", so a caller that still passes the
        // older word gets the same list.
        QTest::newRow("old word") << "待合作" << false << QStringList {"both", "start", "wait"};
        // A word that is no filter matches nothing on the live board; it does not fall back to the
        // full list. In the archive the word has no effect, as the last row shows with the same
        // "已超期".
        QTest::newRow("unknown word") << "已超期" << false << QStringList {};
        QTest::newRow("archive") << "全部" << true << QStringList {"end1", "end2", "end3"};
        QTest::newRow("archive ignores word")
            << "已超期" << true << QStringList {"end1", "end2", "end3"};
    }
    void filterMembership()
    {
        QFETCH(QString, filter);
        QFETCH(bool, archived);
        QFETCH(QStringList, ids);
        const FixedClock clock(may16);
        QStringList got = idsOf(projectsMatchingFilter(phases(), filter, archived, clock));
        // Only membership is at stake here, so the board's own order is removed;
        // urgencyThenNaturalNames covers the order.
        got.sort();
        QCOMPARE(got, ids);
        QVERIFY(projectsMatchingFilter({}, filter, archived, clock).isEmpty());
        // Narrowing the board's full order gives the chip's own list.
        if (!archived)
            QCOMPARE(idsOf(narrowToFilter(projectsMatchingFilter(phases(), "全部", false, clock),
                                          filter)),
                     idsOf(projectsMatchingFilter(phases(), filter, false, clock)));
    }

    // Urgent projects come first, then one without a quota, then those that are on course. Within
    // the same urgency names decide, and numbers inside them compare by value: "项目2" precedes
    // "项目10", which a plain character comparison would reverse.
    void urgencyThenNaturalNames()
    {
        const FixedClock clock(may16);
        const QList<AccountProject> input {
            sampleProject("normal", "甲", "合作中", 4, {1, 5, 9, 13, 15}),
            sampleProject("done", "乙", "合作中", 1, {1}),
            sampleProject("noquota", "丙", "合作中", 0),
            sampleProject("short", "丁", "合作中", 4, {1}),
            sampleProject("late", "戊", "合作中", 20, {1}),
            sampleProject("p10", "项目10", "合作中", 4, {1, 5, 9, 13, 15}),
            sampleProject("p2", "项目2", "合作中", 4, {1, 5, 9, 13, 15}),
            sampleProject("twinA", "同名", "合作中", 4, {1, 5, 9, 13, 15}),
            sampleProject("twinB", "同名", "合作中", 4, {1, 5, 9, 13, 15})};
        // The same input is sorted again under a second clock, to show that the order depends on
        // the date as well as on the project.
        const FixedClock late(shanghai(2026, 5, 31, 10));
        // The checks compare positions in pairs, not the whole list, so the order of projects that
        // no check names stays open. indexOf gives -1 for a missing id, which would count as
        // earliest, so a project dropped from the list can pass on the left side of a "<".
        QStringList order = idsOf(projectsMatchingFilter(input, "全部", false, clock));
        QVERIFY(order.indexOf("short") < order.indexOf("noquota"));
        QVERIFY(order.indexOf("noquota") < order.indexOf("normal"));
        QVERIFY(order.indexOf("noquota") < order.indexOf("done"));
        QVERIFY(order.indexOf("p2") < order.indexOf("p10"));
        // Equal names keep their input order and stay adjacent, so the sort must be stable;
        // otherwise twins could swap places between two refreshes.
        QCOMPARE(order.indexOf("twinB"), order.indexOf("twinA") + 1);
        // At the month's end the quota of twenty is out of reach.
        const QStringList lateOrder = idsOf(projectsMatchingFilter(input, "全部", false, late));
        QVERIFY(lateOrder.indexOf("late") < lateOrder.indexOf("noquota"));
        QVERIFY(lateOrder.indexOf("late") < lateOrder.indexOf("normal"));
    }

    // Removal goes by id and takes every entry that carries it: both "a" projects go although
    // their names differ, and "b" remains. An unknown id or an empty list of deletions changes
    // nothing.
    void removals()
    {
        QList<AccountProject> projects {sampleProject("a", "甲"), sampleProject("b", "乙"),
                                        sampleProject("a", "甲二")};
        removeDeletedProjects(projects, {"x"});
        QCOMPARE(projects.size(), 3);
        removeDeletedProjects(projects, {"a"});
        QCOMPARE(idsOf(projects), QStringList {"b"});
        QStringList path {"a", "b", "a", "c"};
        removeDeletedEntries(path, {});
        QCOMPARE(path.size(), 4);
        removeDeletedEntries(path, {"a", "c"});
        QCOMPARE(path, QStringList {"b"});
    }

    // Each row tries one way to match the project built in accountSees: the super flag, the
    // producer's id or name, an owner's id or name. The remaining rows must not match.
    void accountSees_data()
    {
        QTest::addColumn<KelvraAccount>("who");
        QTest::addColumn<bool>("sees");
        QTest::newRow("super admin") << account("x", "某人", true) << true;
        QTest::newRow("producer by id") << account(" m-1 ", "别人") << true;
        QTest::newRow("producer by trimmed name") << account("zz", "林晓") << true;
        QTest::newRow("owner by id") << account("m-7", "别人") << true;
        QTest::newRow("owner by name") << account("", "周岚") << true;
        QTest::newRow("stranger") << account("m-9", "别人") << false;
        // Blank ids must not count as equal. Trimmed, this id is empty, and so is the id of the
        // owner "周岚", who has only a name; comparing them directly would show the project to a
        // stranger.
        QTest::newRow("blank open id, other name") << account("  ", "别人") << false;
        // The mirrored case: the account has an id that nobody on the project has and an empty
        // name, so neither may match.
        QTest::newRow("owner without id, id only") << account("m-8", "") << false;
    }
    void accountSees()
    {
        QFETCH(KelvraAccount, who);
        QFETCH(bool, sees);
        AccountProject project = sampleProject("p", "项目");
        // The spaces around the producer's name, the first owner's id and the second owner's name
        // are deliberate. With the padded " m-1 " in the rows they show that both sides of a
        // comparison are trimmed.
        project.producer = QStringLiteral(" 林晓 ");
        project.producerId = QStringLiteral("m-1");
        ProjectPerson byId;
        byId.id = QStringLiteral(" m-7 ");
        byId.name = QStringLiteral("甲");
        ProjectPerson byName;
        byName.name = QStringLiteral("周岚 ");
        project.owners = {byId, byName};
        QCOMPARE(accountSeesProject(&who, project), sees);
        // Without an account nothing is visible, whatever the row says about the account it
        // fetched.
        QVERIFY(!accountSeesProject(nullptr, project));
    }

    // The remote list comes first and the created one follows, without merging: "r1" is in both
    // and appears twice. With false as first argument the result is empty even for a super admin.
    void visibleListsStoreThenCreated()
    {
        const KelvraAccount admin = account("a", "管", true);
        const QList<AccountProject> remote {sampleProject("r1", "一"), sampleProject("r2", "二")};
        const QList<AccountProject> created {sampleProject("r1", "一")};
        QCOMPARE(idsOf(visibleProjects(true, &admin, remote, created)),
                 (QStringList {"r1", "r2", "r1"}));
        QVERIFY(visibleProjects(false, &admin, remote, created).isEmpty());
    }

    void overviewAndCycleRows()
    {
        const FixedClock clock(may16);
        QList<AccountProject> visible {sampleProject("short", "丁", "合作中", 4, {1}),
                                       sampleProject("done", "乙", "合作中", 1, {1}),
                                       sampleProject("noquota", "丙", "合作中", 0),
                                       sampleProject("known", "己", "合作中", 0),
                                       sampleProject("waiting", "庚", "待启动", 5),
                                       sampleProject("ended", "辛", "已结束", 4, {1, 2})};
        // Index 3 is "known". It differs from "noquota" in this flag, which is what earns it a
        // cycle row despite its quota of 0.
        visible[3].metricsKnown = true;
        const Overview figures = overview(visible, clock);
        // The ended project counts in the total alone: 4 running and 1 not started make 5 of the
        // 6. At risk is not a further group, since "short" is counted there and among the running.
        QCOMPARE(figures.total, 6);
        QCOMPARE(figures.running, 4);
        QCOMPARE(figures.atRisk, 1);
        QCOMPARE(figures.notStarted, 1);
        const QList<CycleRow> rows = cycleRows(visible, clock);
        QStringList ids;
        for (const CycleRow &row : rows)
            ids << row.id;
        // Rows keep the order of the input. "noquota" and "ended" drop out, while "waiting" has a
        // row although it has not started.
        QCOMPARE(ids, (QStringList {"short", "done", "known", "waiting"}));
        QCOMPARE(rows.at(0).done, 1);
        QCOMPARE(rows.at(0).fraction, 0.25);
        // One video against a quota of 1 fills the cycle, and the count starts again at 0 instead
        // of showing 1 of 1.
        QCOMPARE(rows.at(1).done, 0);
        QCOMPARE(rows.at(2).quota, 0);
        // A quota of 0 must give the fraction 0 and not the result of a division by zero.
        QCOMPARE(rows.at(2).fraction, 0.0);
        QCOMPARE(overview({}, clock).total, 0);
        QVERIFY(cycleRows({}, clock).isEmpty());
    }

    // The overview's dots: running green, not started grey, at risk orange from one project on
    // and grey without any.
    void overviewDotColours_data()
    {
        QTest::addColumn<QStringList>("projects");
        // The three texts stand in the order of the section's figures: running, at risk, not
        // started. The dots are compared in the same order.
        QTest::addColumn<QStringList>("stats");
        QTest::addColumn<QColor>("atRisk");
        QTest::newRow("none") << QStringList {} << QStringList {"0", "0", "0"}
                              << StatusPalette::systemGray();
        QTest::newRow("short of time")
            << QStringList {"short", "waiting"} << QStringList {"1", "1", "1"}
            << StatusPalette::systemOrange();
        QTest::newRow("no quota and waiting")
            << QStringList {"noquota", "waiting"} << QStringList {"1", "0", "1"}
            << StatusPalette::systemGray();
    }
    void overviewDotColours()
    {
        QFETCH(QStringList, projects);
        QFETCH(QStringList, stats);
        QFETCH(QColor, atRisk);
        const FixedClock clock(may16);
        const QHash<QString, AccountProject> samples {
            {"short", sampleProject("short", "丁", "合作中", 4, {1})},
            {"noquota", sampleProject("noquota", "丙", "合作中", 0)},
            {"waiting", sampleProject("waiting", "庚", "待启动", 5)}};
        QList<AccountProject> visible;
        // QHash::value returns a default-built project for a key it lacks, so each id in the rows
        // needs an entry in samples.
        for (const QString &id : std::as_const(projects))
            visible << samples.value(id);
        ProjectOverviewSection section;
        section.setOverview(overview(visible, clock));
        QCOMPARE(section.totalText(), QString::number(projects.size()));
        QStringList shown;
        QList<QColor> dots;
        for (int i = 0; i < 3; ++i) {
            shown << section.statText(i);
            // The figures are found by object name, projectOverviewStat0 to projectOverviewStat2,
            // so these names in the section are part of what the test relies on.
            auto *stat
                = section.findChild<QWidget *>(QStringLiteral("projectOverviewStat%1").arg(i));
            // QVERIFY leaves the function when it fails, so the pointer is not used below if the
            // widget was not found.
            QVERIFY(stat);
            auto *light = stat->findChild<IndicatorLight *>();
            QVERIFY(light);
            dots << light->color();
        }
        QCOMPARE(shown, stats);
        QCOMPARE(
            dots,
            (QList<QColor> {StatusPalette::statusGreen(), atRisk, StatusPalette::systemGray()}));
        QCOMPARE(section.atRiskColor(), atRisk);
    }
};

// ProjectOverviewSection is a widget and needs the application object this macro creates before
// the tests run. The moc include has to follow because the Q_OBJECT class is declared in this
// source file.
QTEST_MAIN(tst_ProjectBoardRules)
#include "tst_ProjectBoardRules.moc"
