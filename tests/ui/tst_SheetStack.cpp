/*
 * Presents, replaces and dismisses sheet entries on a stack, and checks how a reconciler turns
 * that stack into overlay hosts on a real window. An entry carries a kind, a subject id, a layer,
 * an optional page and a typed state; the kind is the key, and the layer decides the order. The
 * stack announces edits through its changed signal, which the last test wires to the reconciler,
 * so a host exists or is gone by the time a call on the stack returns. The tests before it need no
 * window and look at entries or index lists alone.
 */
#include "AccountProject.h"
#include "KitEnvironment.h"
#include "MacOverlayHost.h"
#include "PageContext.h"
#include "PageRegistry.h"
#include "SheetReconciler.h"
#include "SheetStack.h"

#include <QLabel>
#include <QtTest>

#include "TodayTask.h"

// Test tables store their cells by meta type, so AppTab must be known to that system for the "tab"
// column and its QFETCH.
Q_DECLARE_METATYPE(AppTab)

// Sheets as the main window's pages present them: kinds in their own layers, with host states.
namespace Sheets {

// A kind is the key for find, dismiss and the host registry, and a stack holds one entry of each
// kind at a time.
const QString createTaskKind = QStringLiteral("createTask");
const QString taskDetailKind = QStringLiteral("taskDetail");
const QString createProjectKind = QStringLiteral("createProject");
const QString projectDetailKind = QStringLiteral("projectDetail");
const QString alertKind = QStringLiteral("notificationOpenAlert");

// State structs travel inside an entry and come back through state<T>(), which gives null when the
// entry holds another type.
struct CreateTaskState
{
    int weekdayIndex = 0;
};
// Two details with the same task id count as the same sheet even when allowsRestore differs,
// because the id alone names the subject.
struct TaskDetailState
{
    TodayTask task;
    bool allowsRestore = false;
};
struct ProjectDetailState
{
    AccountProject project;
};
struct AlertState
{
    QString message;
};

// The id is empty because this sheet has no subject; the fourth value ties it to the Tasks page,
// so it closes when another page is entered.
SheetEntry createTask(int weekdayIndex)
{
    return {createTaskKind, QString(), 10, AppTab::Tasks, CreateTaskState {weekdayIndex}};
}

// With std::nullopt for the page, the detail stays open across page changes. The task id is what
// tells one detail from another.
SheetEntry taskDetail(const TodayTask &task, bool allowsRestore)
{
    return {taskDetailKind, task.id(), 20, std::nullopt, TaskDetailState {task, allowsRestore}};
}

// The last value is empty: this sheet has no state to hand to its host.
SheetEntry createProject()
{
    return {createProjectKind, QString(), 30, AppTab::Projects, {}};
}

SheetEntry projectDetail(const AccountProject &project)
{
    return {projectDetailKind, project.id, 40, AppTab::Projects, ProjectDetailState {project}};
}

// Layer 100 is the highest used here, so an alert lies above the other sheets whatever the order
// of presenting.
SheetEntry alert(const QString &message)
{
    return {alertKind, QString(), 100, std::nullopt, AlertState {message}};
}

} // namespace Sheets

namespace {

// Leaves page and state at their defaults, for tests where only kind, id and layer matter.
SheetEntry entry(const QString &kind, const QString &id = {}, int layer = 0)
{
    SheetEntry made;
    made.kind = kind;
    made.id = id;
    made.layer = layer;
    return made;
}

// Lists the kinds from the bottom sheet to the top one, the order in which the stack keeps its
// entries.
QStringList kinds(const QList<SheetEntry> &entries)
{
    QStringList kinds;
    for (const SheetEntry &e : entries)
        kinds << e.kind;
    return kinds;
}

// The accessors id() and note() return references, so values are assigned through them.
TodayTask task(const QString &id, const QString &note)
{
    TodayTask made;
    made.id() = id;
    made.note() = note;
    return made;
}

AccountProject project(const QString &id)
{
    AccountProject made;
    made.id = id;
    return made;
}

// Shown sheets and wanted sheets as "kind:id" words.
QList<SheetEntry> entries(const QStringList &words)
{
    QList<SheetEntry> made;
    // "detail:t1" gives the kind "detail" and the id "t1"; "create:" gives the kind "create" and
    // an empty id. The layer stays 0 for each, so the list order is the order as written.
    for (const QString &word : words)
        made << entry(word.section(QLatin1Char(':'), 0, 0), word.section(QLatin1Char(':'), 1));
    return made;
}

} // namespace

// Each slot builds its own stack and can run alone. A slot ending in _data fills the table for the
// slot whose name it extends.
class TestSheetStack : public QObject
{
    Q_OBJECT

private slots:
    void entriesLieInTheirLayers();
    void presentingAKindAgainReplacesItsEntry();
    void aReplacedSheetsLateCloseLeavesItsSuccessor();
    void leavingAPageClosesItsSheets_data();
    void leavingAPageClosesItsSheets();
    void plan_data();
    void plan();
    void hostsFollowTheStack();
};

void TestSheetStack::entriesLieInTheirLayers()
{
    SheetStack stack;
    // The layers arrive as 100, 40, 20, 10, 30 and must come out as 10, 20, 30, 40, 100.
    stack.present(Sheets::alert(QStringLiteral("任务不存在")));
    stack.present(Sheets::projectDetail(project(QStringLiteral("p1"))));
    stack.present(Sheets::taskDetail(task(QStringLiteral("t1"), QStringLiteral("脚本")), true));
    stack.present(Sheets::createTask(3));
    stack.present(Sheets::createProject());
    QCOMPARE(kinds(stack.entries()),
             QStringList({Sheets::createTaskKind, Sheets::taskDetailKind, Sheets::createProjectKind,
                          Sheets::projectDetailKind, Sheets::alertKind}));

    // Within a layer, a later sheet lies above an earlier one.
    SheetStack same;
    // Layers 50, 50, 10: "below" sinks under both although it came last, while the two equal
    // layers keep their order of arrival.
    same.present(entry(QStringLiteral("history"), {}, 50));
    same.present(entry(QStringLiteral("discard"), {}, 50));
    same.present(entry(QStringLiteral("below"), {}, 10));
    QCOMPARE(kinds(same.entries()), QStringList({"below", "history", "discard"}));
}

void TestSheetStack::presentingAKindAgainReplacesItsEntry()
{
    SheetStack stack;
    QSignalSpy changed(&stack, &SheetStack::changed);
    stack.present(Sheets::taskDetail(task(QStringLiteral("t1"), QStringLiteral("一")), true));
    stack.present(Sheets::createTask(2));
    stack.present(Sheets::taskDetail(task(QStringLiteral("t2"), QStringLiteral("二")), false));
    // Three calls give three signals but two entries, because the second detail took the place of
    // the first.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(stack.entries().size(), 2);
    const SheetEntry *detail = stack.find(Sheets::taskDetailKind);
    QVERIFY(detail);
    QCOMPARE(detail->id, QStringLiteral("t2"));
    // The host state travels with the entry.
    const auto *state = detail->state<Sheets::TaskDetailState>();
    QVERIFY(state);
    QCOMPARE(state->task.note(), QStringLiteral("二"));
    QVERIFY(!state->allowsRestore);
    // Asking for the wrong state type yields null, which lets a host maker test what it was given.
    QVERIFY(!detail->state<Sheets::AlertState>());
    QCOMPARE(stack.find(Sheets::createTaskKind)->state<Sheets::CreateTaskState>()->weekdayIndex, 2);
}

void TestSheetStack::aReplacedSheetsLateCloseLeavesItsSuccessor()
{
    SheetStack stack;
    stack.present(Sheets::projectDetail(project(QStringLiteral("p1"))));
    stack.present(Sheets::projectDetail(project(QStringLiteral("p2"))));
    // The spy starts after both sheets are presented, so its count covers the dismissals alone.
    QSignalSpy changed(&stack, &SheetStack::changed);
    // The id guards the successor: the kind matches but "p1" is no longer the subject shown, so
    // nothing is removed and no signal goes out.
    stack.dismiss(Sheets::projectDetailKind, QStringLiteral("p1"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(stack.find(Sheets::projectDetailKind)->id, QStringLiteral("p2"));
    stack.dismiss(Sheets::projectDetailKind, QStringLiteral("p2"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(stack.entries().isEmpty());
    // Dismissing a kind that is not on the stack is also silent; the count stays at 1.
    stack.dismiss(Sheets::alertKind);
    QCOMPARE(changed.count(), 1);
}

void TestSheetStack::leavingAPageClosesItsSheets_data()
{
    QTest::addColumn<AppTab>("tab");
    QTest::addColumn<QStringList>("kept");

    const QString createTask = Sheets::createTaskKind;
    const QString detail = Sheets::taskDetailKind;
    const QString createProject = Sheets::createProjectKind;
    const QString projectDetail = Sheets::projectDetailKind;
    const QString alert = Sheets::alertKind;
    // The kept kinds are listed in layer order, since the check compares the whole list and not
    // just its members.
    QTest::newRow("task page") << AppTab::Tasks << QStringList({createTask, detail, alert});
    QTest::newRow("projects page")
        << AppTab::Projects << QStringList({detail, createProject, projectDetail, alert});
    QTest::newRow("home page") << AppTab::Home << QStringList({detail, alert});
}

void TestSheetStack::leavingAPageClosesItsSheets()
{
    QFETCH(AppTab, tab);
    QFETCH(QStringList, kept);

    SheetStack stack;
    stack.present(Sheets::createTask(0));
    stack.present(Sheets::taskDetail(task(QStringLiteral("t1"), QStringLiteral("一")), true));
    stack.present(Sheets::createProject());
    stack.present(Sheets::projectDetail(project(QStringLiteral("p1"))));
    stack.present(Sheets::alert(QStringLiteral("任务不存在")));
    QSignalSpy changed(&stack, &SheetStack::changed);
    // All sheets that belong to another page go in one step. Entering Home closes three of the
    // five, yet changed is emitted once.
    stack.pageChanged(tab);
    QCOMPARE(kinds(stack.entries()), kept);
    QCOMPARE(changed.count(), 1);
    // Nothing more to close: no change.
    stack.pageChanged(tab);
    QCOMPARE(changed.count(), 1);
}

void TestSheetStack::plan_data()
{
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("wanted");
    // The "close" numbers are positions in the shown list, while the "open" numbers are positions
    // in the wanted list.
    QTest::addColumn<QList<qsizetype>>("close");
    QTest::addColumn<QList<qsizetype>>("open");

    using L = QList<qsizetype>;
    QTest::newRow("first sheet") << QStringList() << QStringList({"detail:t1"}) << L() << L({0});
    QTest::newRow("unchanged") << QStringList({"create:", "detail:t1"})
                               << QStringList({"create:", "detail:t1"}) << L() << L();
    // The kind is the same but the id differs, so position 1 is closed in the old list and opened
    // in the new one.
    QTest::newRow("another subject builds afresh")
        << QStringList({"create:", "detail:t1"}) << QStringList({"create:", "detail:t2"}) << L({1})
        << L({1});
    // The alert moves from position 2 to position 1 and is still kept: sheets are matched by kind
    // and id, not by place.
    QTest::newRow("middle sheet closed") << QStringList({"create:", "detail:t1", "alert:"})
                                         << QStringList({"create:", "alert:"}) << L({1}) << L();
    // The detail slides from position 0 to 1 without being rebuilt; only the new sheet under it is
    // opened.
    QTest::newRow("sheet pushed below")
        << QStringList({"detail:t1"}) << QStringList({"create:", "detail:t1"}) << L() << L({0});
    QTest::newRow("all closed") << QStringList({"create:", "detail:t1"}) << QStringList()
                                << L({0, 1}) << L();
}

void TestSheetStack::plan()
{
    QFETCH(QStringList, shown);
    QFETCH(QStringList, wanted);
    QFETCH(QList<qsizetype>, close);
    QFETCH(QList<qsizetype>, open);

    // The plan is worked out from two lists alone, without a reconciler object or a window.
    const SheetReconciler::Plan plan = SheetReconciler::plan(entries(shown), entries(wanted));
    QCOMPARE(plan.close, close);
    QCOMPARE(plan.open, open);
}

void TestSheetStack::hostsFollowTheStack()
{
    // The window has to be on screen, since isVisible() on a child is true only when its ancestors
    // are visible too.
    QWidget window;
    window.resize(1280, 840);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A host whose content shows the note of the task it was made for.
    int made = 0;
    // The maker below counts its calls in "made", which shows whether a host was reused or built
    // again.
    PageRegistry registry;
    const auto labelHost = [&made](const SheetEntry &entry, const PageContext &,
                                   std::function<void()> close, QWidget *parent) {
        ++made;
        // An alert holds another state type, so this is null for it and the label falls back to
        // the kind.
        const auto *state = entry.state<Sheets::TaskDetailState>();
        auto *content = new QLabel(state ? state->task.note() : entry.kind);
        MacOverlayHost::Options options;
        options.panelWidth = 480;
        return new MacOverlayHost(content, options, std::move(close), parent);
    };
    // One maker serves both kinds. The create project kind stays unregistered, which the last step
    // of this test relies on.
    registry.addSheet(Sheets::taskDetailKind, labelHost);
    registry.addSheet(Sheets::alertKind, labelHost);

    SheetStack stack;
    PageContext context;
    context.sheets = &stack;
    SheetReconciler reconciler(registry, context, &window);
    // The connection is direct, so hosts are already up to date when present() or clear() returns,
    // and the checks need no waiting. The window as context object ends the connection when it
    // goes.
    connect(&stack, &SheetStack::changed, &window, [&] { reconciler.reconcile(); });

    stack.present(Sheets::taskDetail(task(QStringLiteral("t1"), QStringLiteral("一")), false));
    // A QPointer turns null when the host is deleted, which makes the later removal observable.
    QPointer<MacOverlayHost> first = reconciler.host(Sheets::taskDetailKind);
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(qobject_cast<QLabel *>(first->content())->text(), QStringLiteral("一"));

    // The alert lies above the detail.
    stack.present(Sheets::alert(QStringLiteral("任务不存在")));
    MacOverlayHost *alert = reconciler.host(Sheets::alertKind);
    QVERIFY(alert && alert->isVisible());
    QCOMPARE(reconciler.hosts(), QList<MacOverlayHost *>({first.data(), alert}));
    QCOMPARE(window.childAt(window.rect().center()), alert->content());

    // The same task again keeps its host; another task replaces it.
    stack.present(Sheets::taskDetail(task(QStringLiteral("t1"), QStringLiteral("一")), true));
    // allowsRestore went from false to true, but the id is still "t1", so the host stays and
    // "made" remains at 2: one detail and one alert.
    QCOMPARE(reconciler.host(Sheets::taskDetailKind), first.data());
    QCOMPARE(made, 2);
    stack.present(Sheets::taskDetail(task(QStringLiteral("t2"), QStringLiteral("二")), false));
    // The replaced host is hidden at once but deleted later, so the next check has to let the
    // event loop run.
    QVERIFY(!first->isVisible());
    QTRY_VERIFY(!first);
    MacOverlayHost *second = reconciler.host(Sheets::taskDetailKind);
    QCOMPARE(qobject_cast<QLabel *>(second->content())->text(), QStringLiteral("二"));
    // Still below the alert.
    QCOMPARE(reconciler.hosts(), QList<MacOverlayHost *>({second, alert}));

    // The content's own close pops its entry, and the host goes.
    KitEnvironment::closeOverlay(alert->content())();
    // closeOverlay() returns a function, and the second pair of brackets runs it.
    QVERIFY(!stack.contains(Sheets::alertKind));
    // This raw pointer is read before the event loop runs again; a closed host is hidden first and
    // deleted afterwards.
    QVERIFY(!alert->isVisible());
    QVERIFY(!reconciler.host(Sheets::alertKind));
    QCOMPARE(window.childAt(window.rect().center()), second->content());
    stack.clear();
    QVERIFY(reconciler.hosts().isEmpty());

    // A kind nobody registered shows nothing and breaks nothing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no host for the sheet kind"));
    // The expected warning is announced before this call because the reconciler logs it while
    // present() is still running.
    stack.present(Sheets::createProject());
    QVERIFY(!reconciler.host(Sheets::createProjectKind));
}

// Widgets need a full application object, which this macro creates. The moc file is included below
// because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TestSheetStack)
#include "tst_SheetStack.moc"
