/*
 * Signs sample members in to a loopback service and checks the main window built on the resulting
 * store: which tabs the account's rights allow, how pages and sheets follow the tab, and how the
 * home grid keeps up with the store. The view tests stack a SessionStore, a MainWindowModel on it
 * and a TodayView on that, then act on one layer and read the result from another. They are locals
 * declared in that order, so the view goes first and the store last, before cleanup drops the
 * service. Changed rights are written to the service's state and reach the window through a
 * sign-in.
 */
#include "AwaitOutcome.h"
#include "Clock.h"
#include "DevelopmentSignIn.h"
#include "FilledScrollContents.h"
#include "HomeLists.h"
#include "HomeOrdering.h"
#include "HomePage.h"
#include "HomePageModel.h"
#include "HomeSearchCapsule.h"
#include "KelvraAPI.h"
#include "KelvraTaskRecord.h"
#include "KelvraViewer.h"
#include "ListEdits.h"
#include "MacFormSheet.h"
#include "MacHomeSearchField.h"
#include "MacOverlayHost.h"
#include "MacPageOverlayBridge.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "OverlayPanelSurface.h"
#include "PageRegistry.h"
#include "PageStack.h"
#include "ProfilePage.h"
#include "ProfileSourceRow.h"
#include "ProjectTile.h"
#include "ReadPermissionGate.h"
#include "SessionPermissions.h"
#include "SheetCircleButton.h"
#include "ShellPages.h"
#include "ShellTestSupport.h"
#include "ShrinkToFitLabel.h"
#include "StatusChip.h"
#include "StoreFixture.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "TaskSheets.h"
#include "TaskTile.h"
#include "TodayView.h"

#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVariantAnimation>
#include <QtTest>

// Lets a list of tabs be the type of a test data column.
Q_DECLARE_METATYPE(QList<AppTab>)

namespace {

// The home page the view made, and its model.
HomePage *homePageOf(const TodayView &view)
{
    // Null until the view has made the page, since pages are made when first shown; callers check
    // the result.
    return qobject_cast<HomePage *>(view.pages()->page(AppTab::Home));
}

HomePageModel *homeModelOf(const TodayView &view)
{
    return qobject_cast<HomePageModel *>(view.pages()->model(AppTab::Home));
}

QList<AppTab> shownTabs(const MacSidebar &sidebar)
{
    // Keeps the order of the sidebar's buttons, so comparing with an expected list checks the
    // order as well as the presence.
    QList<AppTab> tabs;
    for (MacSidebarTabButton *button : sidebar.buttons())
        tabs << button->item();
    return tabs;
}

// Shows the window at the size the pages are drawn for; true once it is exposed.
bool showAtPageSize(TodayView &view)
{
    view.resize(1280, 840);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

QStringList taskIds(const QList<TaskTile *> &tiles)
{
    QStringList ids;
    for (TaskTile *tile : tiles)
        ids << tile->task().id();
    return ids;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyTabIsDescribedOnce();
    void mainTabs_data();
    void mainTabs();
    void sidebarFollowsTheAccountsRights_data();
    void sidebarFollowsTheAccountsRights();
    void rightsDropMoveTheSelection();
    void noReadablePageShowsTheGate();
    void leavingPagesClosesTheirOverlays();
    void taskDetailOpensAndClosesOverTheDimmedWindow();
    void homeProjectRowShowsThePageBehindIt();
    void pagesAndSheetsFollowTheTab();
    void scrollAreasShowWhatLiesBehindThem();
    void aPageShownAnewFadesAndSlidesUp();
    void aPageShownAnewUnderReducedMotionIsInPlace();
    void homePageShowsTheServicesTasksAndProjects();
    void homeGridFollowsStoreChangesUnderFilters();
    void homeGridTakesAOneTaskChangeInPlace();
    void refreshActionSyncsFromTheStart();

private:
    // A signed-in store of a sample member (restored from its saved session).
    std::unique_ptr<SessionStore> signedIn(const QString &memberId);
    // Stores are locals of the tests and talk to this service, so it is dropped only in cleanup,
    // after they are gone.
    std::unique_ptr<LocalService> m_service;
    MemoryVault m_vault;
};

void TestMainWindow::initTestCase()
{
    Motion::overrideReduceMotion(true);
}

void TestMainWindow::init()
{
    useOwnSettings("tst_MainWindow");
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->listenOnLoopback());
}

void TestMainWindow::cleanup()
{
    // aPageShownAnewFadesAndSlidesUp turns motion on. Undoing it here works even when that test
    // stops early at a failed check.
    Motion::overrideReduceMotion(true);
    m_service.reset();
}

// Saves a session for the member and starts a store with the matching token, as a later launch of
// the program would. The store is returned even if the sign-in fails, with only a warning, so the
// caller's own checks have to catch that.
std::unique_ptr<SessionStore> TestMainWindow::signedIn(const QString &memberId)
{
    saveSessionOf(*m_service, memberId);
    auto store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(memberId));
    // Being signed in is not enough: the first refresh must have finished too, or the tests would
    // read empty lists.
    if (!waitUntil([&] { return store->isSignedIn() && store->lastRefreshedAt(); }))
        qWarning("the sample member did not sign in");
    return store;
}

// The sidebar, the rights and the raw words read the descriptors: each page has one, whole.
void TestMainWindow::everyTabIsDescribedOnce()
{
    const PageRegistry &registry = ShellPages::registry();
    // Ids and ranks go into sets, where duplicates fall together: with seven tabs, two that shared
    // a rank would leave six entries and fail the size check.
    QSet<QString> ids;
    QSet<int> ranks;
    for (AppTab tab : allAppTabs()) {
        const PageDescriptor *page = registry.page(tab);
        QVERIFY(page);
        QCOMPARE(page->tab, tab);
        QVERIFY(!page->id.isEmpty() && !page->titleKey.isEmpty());
        QVERIFY(page->tints.selected.isValid() && page->tints.idle.isValid());
        QVERIFY(page->makeWidget);
        ids.insert(page->id);
        ranks.insert(page->order);
    }
    QCOMPARE(ids.size(), allAppTabs().size());
    QCOMPARE(ranks.size(), allAppTabs().size());
    // The loop finds a page for every tab; the equal count shows that the registry holds no
    // others.
    QCOMPARE(registry.pages().size(), allAppTabs().size());
}

void TestMainWindow::mainTabs_data()
{
    QTest::addColumn<bool>("showsFinance");
    QTest::addColumn<QList<AppTab>>("allowed");
    QTest::addColumn<QList<AppTab>>("expected");

    // The full list also holds Notice and Profile, which the expected main tabs leave out because
    // the sidebar adds them below.
    const QList<AppTab> all = allAppTabs();
    QTest::newRow("every right") << true << all
                                 << QList<AppTab> {AppTab::Home, AppTab::Tasks, AppTab::Projects,
                                                   AppTab::FilmStudies, AppTab::Finance};
    QTest::newRow("finance allowed but not visible")
        << false << all
        << QList<AppTab> {AppTab::Home, AppTab::Tasks, AppTab::Projects, AppTab::FilmStudies};
    QTest::newRow("finance visible but not allowed")
        << true << QList<AppTab> {AppTab::Home, AppTab::Tasks}
        << QList<AppTab> {AppTab::Home, AppTab::Tasks};
    // The expected order is that of the pages, not of the list, and Profile drops out because it
    // is not a main tab.
    QTest::newRow("order of the allowed list plays no part")
        << true << QList<AppTab> {AppTab::Profile, AppTab::Finance, AppTab::Home}
        << QList<AppTab> {AppTab::Home, AppTab::Finance};
    // Showing finance does not grant it: with nothing allowed the list stays empty.
    QTest::newRow("nothing allowed") << true << QList<AppTab> {} << QList<AppTab> {};
}

void TestMainWindow::mainTabs()
{
    QFETCH(bool, showsFinance);
    QFETCH(QList<AppTab>, allowed);
    QFETCH(QList<AppTab>, expected);
    // The static function is checked first and the widget second, so a failure tells whether the
    // rule or the sidebar is wrong.
    QCOMPARE(MacSidebar::mainTabs(ShellPages::registry(), showsFinance, allowed), expected);

    MacSidebar sidebar(ShellPages::registry());
    sidebar.setShowsFinance(showsFinance);
    sidebar.setAllowedTabs(allowed);
    // The bottom tabs always come in the order Notice, then Profile, each only if it is allowed.
    QList<AppTab> bottom;
    if (allowed.contains(AppTab::Notice))
        bottom << AppTab::Notice;
    if (allowed.contains(AppTab::Profile))
        bottom << AppTab::Profile;
    QCOMPARE(shownTabs(sidebar), expected + bottom);
    // The button is null in the rows that do not allow Notice, and the dot is checked only where
    // there is one.
    if (MacSidebarTabButton *notice = sidebar.button(AppTab::Notice)) {
        QCOMPARE(notice->title(), QStringLiteral("处理中心"));
        sidebar.setShowsNoticeDot(true);
        QVERIFY(notice->showsDot());
        // The dot is told in words as well, so the tool tip must change together with it.
        QCOMPARE(notice->toolTip(), QStringLiteral("处理中心，有待处理"));
        QVERIFY(!sidebar.button(AppTab::Home)->showsDot());
    }
}

void TestMainWindow::sidebarFollowsTheAccountsRights_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QList<AppTab>>("expected");

    using T = AppTab;
    QTest::newRow("founder") << SampleOrganisation::superAdminId
                             << QList<AppTab> {T::Home,    T::Tasks,  T::Projects, T::FilmStudies,
                                               T::Finance, T::Notice, T::Profile};
    QTest::newRow("manager without finance")
        << SampleOrganisation::managerId
        << QList<AppTab> {T::Home, T::Tasks, T::Projects, T::FilmStudies, T::Notice, T::Profile};
    QTest::newRow("finance lead") << SampleOrganisation::financeId
                                  << QList<AppTab> {T::Home,        T::Tasks,   T::Projects,
                                                    T::FilmStudies, T::Finance, T::Notice,
                                                    T::Profile};
    QTest::newRow("intern without projects or notices")
        << SampleOrganisation::internId
        << QList<AppTab> {T::Home, T::Tasks, T::FilmStudies, T::Profile};
}

void TestMainWindow::sidebarFollowsTheAccountsRights()
{
    QFETCH(QString, member);
    QFETCH(QList<AppTab>, expected);

    auto store = signedIn(member);
    QVERIFY(store->isSignedIn());
    // Both the model and the view use what was declared before them, so their order here must
    // stay: the view is destroyed first and the store last.
    MainWindowModel model(store.get(), Clock::system());
    TodayView view(&model);
    QCOMPARE(shownTabs(*view.sidebar()), expected);

    // Each button opens its page; the gate never shows for a button the account has.
    for (AppTab tab : expected) {
        // The view was never shown; mouseClick sends the events straight to the button, so no
        // exposed window is needed.
        QTest::mouseClick(view.sidebar()->button(tab), Qt::LeftButton);
        QCOMPARE(model.tab(), tab);
        QVERIFY(!qobject_cast<ReadPermissionGate *>(view.currentPage()));
        QVERIFY(view.sidebar()->button(tab)->isSelected());
    }
}

void TestMainWindow::rightsDropMoveTheSelection()
{
    auto store = signedIn(SampleOrganisation::managerId);
    MainWindowModel model(store.get(), Clock::system());
    TodayView view(&model);
    model.setTab(AppTab::Projects);
    // Fills the two overlays of the projects page, so that the checks at the end have something to
    // see closed.
    model.setSelectedProject(store->taskReads().homeProjects().value(0));
    model.setCreatingProject(true);

    // QJsonObject is a value: the changed permissions must be put back into the member, and the
    // member into the service's state, or nothing changes there.
    QJsonObject member = m_service->state().member(SampleOrganisation::managerId);
    QJsonObject permissions = member.value("permissions").toObject();
    permissions.insert("projects", false);
    // Home goes too, so the selection cannot simply fall back to the first page. Tasks is the
    // first tab this member has left.
    permissions.insert("home", false);
    member.insert("permissions", permissions);
    m_service->state().putMember(member);
    // The member signs in again and gets the viewer with the new rights.
    QVERIFY(signInWithToken(*store, *m_service, *store->sessionToken()));

    QVERIFY(!model.allowsTab(AppTab::Projects));
    QCOMPARE(model.tab(), AppTab::Tasks);
    QVERIFY(!view.sidebar()->button(AppTab::Projects));
    // Leaving the projects page closed its overlays.
    QVERIFY(!model.isCreatingProject());
    QVERIFY(!model.selectedProject());
}

void TestMainWindow::noReadablePageShowsTheGate()
{
    QJsonObject member = m_service->state().member(SampleOrganisation::internId);
    QJsonObject permissions = member.value("permissions").toObject();
    // None of these keys is named after film studies, a tab the intern normally has; the empty
    // list of allowed tabs below shows that it goes with them.
    for (const char *key : {"home", "tasks", "profile", "handle", "projects", "finance"})
        permissions.insert(QLatin1String(key), false);
    member.insert("permissions", permissions);
    m_service->state().putMember(member);

    // The rights are changed before this sign-in, since the store takes the viewer it gets then.
    auto store = signedIn(SampleOrganisation::internId);
    MainWindowModel model(store.get(), Clock::system());
    QVERIFY(model.allowedTabs().isEmpty());
    TodayView view(&model);
    view.resize(1280, 840);
    view.show();
    // With no page allowed the tab keeps its value, Home, and the gate stands where that page
    // would be.
    QCOMPARE(model.tab(), AppTab::Home);
    auto *gate = qobject_cast<ReadPermissionGate *>(view.currentPage());
    QVERIFY(gate);
    QCOMPARE(gate->findChild<QLabel *>("readPermissionNote")->text(),
             QStringLiteral("当前账号没有页面阅读权限"));
    QVERIFY(shownTabs(*view.sidebar()).isEmpty());
    saveScreenshot(&view, QStringLiteral("read-gate"));
    QTest::mouseClick(gate->signOutButton(), Qt::LeftButton);
    // Signing out acts at once, without a wait, and leaves the store as a guest's.
    QCOMPARE(store->source(), SessionSource::Guest);
}

void TestMainWindow::leavingPagesClosesTheirOverlays()
{
    auto store = signedIn(SampleOrganisation::superAdminId);
    MainWindowModel model(store.get(), Clock::system());
    model.setTab(AppTab::Tasks);
    model.setCreatingTask(true);
    model.setTaskSearchPresented(true);
    // The second argument allows the restore that is read back below; the task here only has to be
    // some open task.
    model.openTask(store->taskReads().todayTasks().value(0), true);
    // Going from Tasks to Profile must close what belongs to Tasks, namely the create sheet and
    // the search.
    model.setTab(AppTab::Profile);
    QVERIFY(!model.isCreatingTask());
    QVERIFY(!model.isTaskSearchPresented());
    // An open task detail stays across page changes.
    QVERIFY(model.selectedTask());
    QVERIFY(model.selectedTaskAllowsRestore());
    model.setShowingProfileDetail(true);
    model.setTab(AppTab::Home);
    QVERIFY(!model.isShowingProfileDetail());
}

void TestMainWindow::taskDetailOpensAndClosesOverTheDimmedWindow()
{
    auto store = signedIn(SampleOrganisation::superAdminId);
    QVERIFY(!store->taskReads().todayTasks().isEmpty());
    MainWindowModel model(store.get(), Clock::system());
    TodayView view(&model);
    QVERIFY(showAtPageSize(view));

    const TodayTask task = store->taskReads().todayTasks().first();
    // The host comes up within this call, so the checks below do not wait for it.
    model.openTask(task, false);
    MacOverlayHost *host = view.taskDetailHost();
    QVERIFY(host);
    QVERIFY(host->isVisible());
    QVERIFY(host->coversWindow());
    QVERIFY(view.overlayBridge()->isPresented());
    // The size of the panel is fixed and does not follow the window, which is 1280 by 840 here.
    QCOMPARE(host->panel()->size(), QSize(480, 680));
    saveScreenshot(&view, QStringLiteral("task-detail"));
    // The host dims the window itself: its own backdrop, no shared dimmer.
    const QImage shot = view.grab().toImage();
    // A point near the top edge, left of the panel. The page there is light, so a lightness under
    // 200 means that the dim covers it.
    const QColor corner = shot.pixelColor(200, 20);
    QVERIFY2(corner.lightness() < 200, qPrintable(corner.name()));

    // A click on the dim does not close it.
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(60, 60));
    QVERIFY(model.selectedTask());
    auto *close = host->findChild<QAbstractButton *>(QStringLiteral("taskDetailClose"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!model.selectedTask());
    QVERIFY(!view.overlayBridge()->isPresented());
    // The model and the bridge change with the click, but the host itself may go later, so only
    // this check waits.
    QTRY_VERIFY(!view.taskDetailHost());
}

void TestMainWindow::homeProjectRowShowsThePageBehindIt()
{
    auto store = signedIn(SampleOrganisation::superAdminId);
    QVERIFY(!store->taskReads().homeProjects().isEmpty());
    MainWindowModel model(store.get(), Clock::system());
    TodayView view(&model);
    QVERIFY(showAtPageSize(view));
    QWidget *home = homePageOf(view);
    auto *row = view.findChild<QWidget *>(QStringLiteral("homeProjectRow"));
    QVERIFY(home && row && row->isVisible());
    // The page alone: whatever lies behind the row is the page's, not pixels the row left
    // unpainted.
    const QImage shot = home->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    // The grabbed image counts device pixels, so a point is first mapped into the page and then
    // scaled. With the row at (48, 300) and a ratio of 2, the point (1, -4) becomes (49, 296) and
    // then pixel (98, 592).
    const auto pixel = [&](QPoint at) {
        return shot.pixelColor((QPointF(row->mapTo(home, at)) * ratio).toPoint());
    };
    // The row's edge before its first tile holds no tile: it reads as the page just above it.
    const QColor page = pixel(QPoint(1, -4));
    // Three heights, near the top, in the middle and near the bottom, so that a fill over just
    // part of the row is found too.
    for (const int y : {4, row->height() / 2, row->height() - 4}) {
        const QColor inRow = pixel(QPoint(1, y));
        // Up to 12 steps in a channel are allowed, which leaves room for a soft gradient in the
        // page. Alpha is compared as well, because a transparent pixel can have the same colour
        // values as an opaque one.
        QVERIFY2(qAbs(inRow.red() - page.red()) <= 12 && qAbs(inRow.green() - page.green()) <= 12
                     && qAbs(inRow.blue() - page.blue()) <= 12
                     && qAbs(inRow.alpha() - page.alpha()) <= 12,
                 qPrintable(inRow.name(QColor::HexArgb) + QStringLiteral(" against ")
                            + page.name(QColor::HexArgb)));
    }
}

void TestMainWindow::pagesAndSheetsFollowTheTab()
{
    auto store = signedIn(SampleOrganisation::superAdminId);
    MainWindowModel model(store.get(), Clock::system());
    TodayView view(&model);
    QVERIFY(showAtPageSize(view));
    // A QPointer turns null when its widget is destroyed, so a deleted page would fail the checks
    // below and not leave a stale address.
    QPointer<HomePage> home = homePageOf(view);
    QVERIFY(home);
    QCOMPARE(view.currentPage(), home.data());
    // Pages not yet shown are not made.
    QVERIFY(!view.pages()->page(AppTab::Tasks));

    model.setTab(AppTab::Tasks);
    QCOMPARE(view.currentPage()->objectName(), QStringLiteral("page-tasks"));
    QVERIFY(!home->isVisible());
    model.setCreatingTask(true, 4);
    // The weekday passed when the sheet is opened is kept in the model for the sheet to read.
    QCOMPARE(model.createWeekdayIndex(), 4);
    QPointer<MacOverlayHost> create = view.sheetHost(TaskSheets::createTaskKind);
    QVERIFY(create && create->isVisible());
    // Opened over the create sheet on purpose: leaving the tab has to tell the two hosts apart,
    // closing one and keeping the other.
    model.openTask(store->taskReads().todayTasks().value(0), false);
    QPointer<MacOverlayHost> detail = view.taskDetailHost();
    QVERIFY(detail && detail->isVisible());

    // Back home: the same page shows again, the create-task sheet closes, the detail stays.
    model.setTab(AppTab::Home);
    // The very same widget comes back, so a page keeps its state while another tab is shown.
    QCOMPARE(view.currentPage(), home.data());
    QVERIFY(home->isVisible());
    QVERIFY(!model.isCreatingTask());
    // Waits until the host is really destroyed, which the QPointer shows by turning null; a host
    // that was only hidden would fail.
    QTRY_VERIFY(!create);
    QCOMPARE(view.taskDetailHost(), detail.data());
    QVERIFY(detail->isVisible());
}

// Every page scrolls over the window's own wash, and the sheets over their own surfaces: no
// scroll area that leaves its viewport clear covers that with its content's flat fill.
void TestMainWindow::scrollAreasShowWhatLiesBehindThem()
{
    auto store = signedIn(SampleOrganisation::superAdminId);
    MainWindowModel model(store.get(), Clock::system());
    TodayView view(&model);
    QVERIFY(showAtPageSize(view));
    // Visiting a tab is what makes its page, so this loop also builds every page once.
    for (AppTab tab : allAppTabs()) {
        model.setTab(tab);
        QVERIFY(view.currentPage());
        VERIFY_SCROLL_AREAS_CLEAR(view.currentPage());
    }
    // The profile's panes, each opened from its row.
    model.setTab(AppTab::Profile);
    auto *profile = qobject_cast<ProfilePage *>(view.currentPage());
    QVERIFY(profile);
    QList<ProfileSourceRow *> rows = profile->entryRows();
    QCOMPARE(rows.size(), 4);
    // The about row is not among the four entry rows and is added by name, which makes five panes
    // to open.
    rows << profile->settingsRow(QStringLiteral("profileAbout"));
    QSet<QString> panes;
    for (ProfileSourceRow *row : std::as_const(rows)) {
        QTest::mouseClick(row, Qt::LeftButton);
        // The pane of the row before may still be the current one, so the wait is for a name not
        // seen yet. This needs every pane to have an object name of its own.
        QTRY_VERIFY(profile->pane() && profile->pane()->isVisible()
                    && !panes.contains(profile->pane()->objectName()));
        panes << profile->pane()->objectName();
        VERIFY_SCROLL_AREAS_CLEAR(profile->pane());
    }
    model.setTab(AppTab::Tasks);
    model.setCreatingTask(true, 2);
    QPointer<MacOverlayHost> create = view.sheetHost(TaskSheets::createTaskKind);
    QVERIFY(create);
    VERIFY_SCROLL_AREAS_CLEAR(create);
    // The create sheet is closed before the detail opens, so each is checked by itself.
    model.setCreatingTask(false, 2);
    model.openTask(store->taskReads().todayTasks().value(0), false);
    QPointer<MacOverlayHost> detail = view.taskDetailHost();
    QVERIFY(detail);
    VERIFY_SCROLL_AREAS_CLEAR(detail);
}

// With motion on, a page shown anew starts transparent and 8 points low, passes through the
// states between, and ends opaque in its place with no effect left on it.
void TestMainWindow::aPageShownAnewFadesAndSlidesUp()
{
    auto store = signedIn(SampleOrganisation::superAdminId);
    MainWindowModel model(store.get(), Clock::system());
    TodayView view(&model);
    QVERIFY(showAtPageSize(view));
    // Motion goes on only after the window is exposed, so the first page is already in place and
    // the change of tab below starts the first entrance.
    Motion::overrideReduceMotion(false);

    model.setTab(AppTab::Tasks);
    QPointer<QWidget> page = view.currentPage();
    QVERIFY(page);
    // Counts a missing effect as fully opaque, because the entrance takes its effect away when it
    // ends.
    const auto opacity = [&] {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(page->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    QVERIFY(page->graphicsEffect());
    // No event loop has run since the tab changed, so this is the very first state of the
    // entrance.
    QCOMPARE(opacity(), 0.0);
    QCOMPARE(page->y(), 8);
    // Half-way along the entrance, whatever the machine's pace: the entrance is set there.
    auto *entrance = page->findChild<QVariantAnimation *>(QStringLiteral("pageEntrance"),
                                                          Qt::FindDirectChildrenOnly);
    QVERIFY(entrance);
    // Paused before the time is set, so that the animation's own timer cannot move it on while the
    // values are read.
    entrance->pause();
    entrance->setCurrentTime(entrance->duration() / 2);
    // The limits are wide because half the time need not be half the opacity once an easing curve
    // is applied. The position is in whole pixels, so it has to be between 1 and 7.
    QVERIFY2(opacity() > 0.2 && opacity() < 0.95, qPrintable(QString::number(opacity())));
    QVERIFY2(page->y() > 0 && page->y() < 8, qPrintable(QString::number(page->y())));
    saveScreenshot(&view, QStringLiteral("page-entering"));
    entrance->resume();
    // Once the effect is gone the entrance is over, and only then are the final place and size
    // checked.
    QTRY_VERIFY(!page->graphicsEffect());
    QCOMPARE(page->pos(), QPoint(0, 0));
    QCOMPARE(page->size(), view.pages()->size());

    // Back to a page already made: it enters the same way.
    model.setTab(AppTab::Home);
    // Home was made with motion reduced, so this is its first entrance; it shows that entering
    // belongs to showing a page and not to making it.
    QVERIFY(view.currentPage()->graphicsEffect());
    QCOMPARE(view.currentPage()->y(), 8);
    QTRY_VERIFY(!view.currentPage()->graphicsEffect());
    QCOMPARE(view.currentPage()->pos(), QPoint(0, 0));
}

void TestMainWindow::aPageShownAnewUnderReducedMotionIsInPlace()
{
    auto store = signedIn(SampleOrganisation::superAdminId);
    MainWindowModel model(store.get(), Clock::system());
    TodayView view(&model);
    QVERIFY(showAtPageSize(view));
    Motion::overrideReduceMotion(true);
    model.setTab(AppTab::Tasks);
    QWidget *page = view.currentPage();
    QVERIFY(page);
    // Checked right after the change with no wait: under reduced motion there must be no effect at
    // any moment, not just at the end.
    QVERIFY(!page->graphicsEffect());
    QCOMPARE(page->pos(), QPoint(0, 0));
}

void TestMainWindow::homePageShowsTheServicesTasksAndProjects()
{
    // This store starts without a token, so the sign-in goes through an account and password and
    // not through a saved session.
    auto store = makeStore(*m_service, m_vault);
    const auto signIn = awaitOutcome(DevelopmentSignIn::signIn(
        store.get(),
        {QStringLiteral("13800000001"),
         SampleOrganisation::passwordFor(SampleOrganisation::superAdminId)}));
    // The value must be there, which shows that the sign-in finished, and be empty, which is how
    // it reports success.
    QVERIFY(signIn.value && signIn.value->isEmpty());
    // The sign-in can be over before the tasks have arrived, and the window built below is
    // compared with them.
    QVERIFY(waitUntil([&] { return !store->isLoadingTasks(); }));

    MainWindowModel model(store.get(), Clock::system());
    TodayView view(&model);
    QVERIFY(showAtPageSize(view));
    HomePage *home = homePageOf(view);
    HomePageModel *homeModel = homeModelOf(view);
    QVERIFY(home && homeModel);

    // The service's tasks due by today fill the grid, its projects the row.
    const HomeListInputs inputs = homeModel->homeListInputs();
    // Works the lists out again from the model's own inputs, so the page is compared with the
    // rules and not with fixed sample data.
    const HomeLists lists(inputs, Clock::system());
    QVERIFY(!store->taskReads().todayTasks().isEmpty());
    QVERIFY(!lists.searchResults().isEmpty());
    QStringList expectedTasks;
    for (const TodayTask &task : lists.searchResults())
        expectedTasks << task.id();
    QCOMPARE(home->taskIds(), expectedTasks);
    // Tiles are built from the top of the list for as far as the view reaches.
    const QStringList builtTasks = taskIds(home->taskTiles());
    QVERIFY(!builtTasks.isEmpty());
    // Only a leading part of the list has tiles. With 30 ids and 9 tiles, the tiles must be the
    // first 9 ids in order.
    QCOMPARE(builtTasks, expectedTasks.mid(0, builtTasks.size()));
    QVERIFY(!store->taskReads().homeProjects().isEmpty());
    QVERIFY(home->projectSection()->isVisible());
    QCOMPARE(home->projectIds().size(), lists.homeProjectCards().size());
    QVERIFY(!home->projectTiles().isEmpty());
    QStringList urgency;
    for (ProjectTile *tile : home->projectTiles())
        urgency << QString::number(HomeOrdering::projectUrgencyRank(tile->card().status));
    // A sorted copy that equals the original shows that the tiles already stand in rising order of
    // rank. The ranks are compared as text, which agrees with their number order while each has
    // one digit.
    QStringList sortedUrgency = urgency;
    sortedUrgency.sort();
    QCOMPARE(urgency, sortedUrgency);
    QCOMPARE(home->counters().at(1)->text(),
             QStringLiteral("%1条 今日待办").arg(lists.todayTodoItems().size()));
    QVERIFY(home->greetingLine()->text().contains(QString::number(lists.todayTodoItems().size())));
    // Four columns at the default width: W = 1184 − 80 is below 1252, so three.
    QCOMPARE(home->contentWidth(), 1280.0 - 96 - 80);

    saveScreenshot(&view, QStringLiteral("home"));

    // A project tile narrows the grid to its tasks; a second tap clears it.
    ProjectTile *tile = home->projectTiles().first();
    // The id is copied before the click, and the tiles are asked for anew afterwards, since the
    // selection may change which tiles there are or their order.
    const QString projectId = tile->card().id;
    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(homeModel->selectedHomeProjectId(), projectId);
    // The selected tile may stand at either end of the row, so both places are accepted.
    QVERIFY(home->projectTiles().first()->isSelected()
            || home->projectTiles().constLast()->isSelected());
    for (TaskTile *taskTile : home->taskTiles()) {
        const AccountProject *project = nullptr;
        for (const AccountProject &candidate : store->taskReads().homeProjects()) {
            if (candidate.id == projectId)
                project = &candidate;
        }
        QVERIFY(project);
        // A tile can stand for several work items, so one that belongs to the project is enough
        // for the tile to stay.
        QVERIFY(taskTile->task().anyWorkItemMatchesProject(project->id, project->name));
    }
    // Toggling the project that is already selected clears the selection, as a second tap would.
    homeModel->toggleHomeProject(projectId);
    QCOMPARE(homeModel->selectedHomeProjectId(), QString());

    // Typing narrows the grid at once; the clear button empties the field.
    HomeSearchCapsule *search = home->searchField();
    QTest::keyClicks(search->field(), QStringLiteral("zz-no-such-task"));
    QCOMPARE(homeModel->searchText(), QStringLiteral("zz-no-such-task"));
    // The grid is read with no wait after the typing, so the filter has to work with each key and
    // not on a delay.
    QVERIFY(home->taskTiles().isEmpty());
    QVERIFY(search->clearButton()->isVisible());
    QTest::mouseClick(search->clearButton(), Qt::LeftButton);
    QCOMPARE(homeModel->searchText(), QString());
    QVERIFY(!search->clearButton()->isVisible());

    // A task tile opens its detail.
    QTRY_VERIFY(!home->taskTiles().isEmpty() && home->taskTiles().first()->isVisible());
    TaskTile *first = home->taskTiles().first();
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    QVERIFY(model.selectedTask());
    QCOMPARE(model.selectedTask()->id(), first->task().id());
    // A task opened from the home grid comes without the right to restore it.
    QVERIFY(!model.selectedTaskAllowsRestore());
    QVERIFY(view.taskDetailHost());
}

void TestMainWindow::homeGridFollowsStoreChangesUnderFilters()
{
    auto store = signedIn(SampleOrganisation::superAdminId);
    // A refresh still under way could change the store between two steps and blur which step a
    // failure belongs to.
    QVERIFY(waitUntil([&] { return !store->isRefreshing(); }));
    MainWindowModel model(store.get(), Clock::system());
    // The page stands alone here, without the window around it, so it has to be shown and sized by
    // the test.
    HomePageModel homeModel(model.pageContext());
    HomePage home(&homeModel);
    home.resize(1280, 840);
    home.show();
    QVERIFY(QTest::qWaitForWindowExposed(&home));

    // After every step the grid lists, and its built tiles show, what the lists give afresh.
    const auto showsFreshLists = [&](const char *step) {
        const HomeListInputs inputs = homeModel.homeListInputs();
        const QList<TodayTask> fresh = HomeLists(inputs, homeModel.clock()).searchResults();
        QStringList ids;
        for (const TodayTask &task : fresh)
            ids << task.id();
        if (home.taskIds() != ids) {
            qWarning("%s: the grid lists %s", step, qPrintable(home.taskIds().join(',')));
            return false;
        }
        const QList<TaskTile *> tiles = home.taskTiles();
        // The ids are already known to match, and tiles are built from the top, so tile i is
        // compared with row i. This finds a tile that kept its place but shows an old value.
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            if (!(tiles.at(i)->task() == fresh.at(i))) {
                qWarning("%s: the tile of %s shows an old value", step, qPrintable(ids.at(i)));
                return false;
            }
        }
        return true;
    };
    QVERIFY(!home.taskIds().isEmpty());
    QVERIFY(showsFreshLists("shown"));

    // Every other task's title changes on the service; a refresh reads them.
    const QList<TodayTask> original = store->remoteTasks();
    QList<QJsonObject> originalRecords;
    // Changes the tasks at 0, 2, 4 and so on. The rest stay as they were, so the search below has
    // rows to leave out.
    for (qsizetype i = 0; i < original.size(); i += 2) {
        originalRecords << m_service->state().task(original.at(i).id());
        m_service->state().updateTask(original.at(i).id(),
                                      {{"title", QStringLiteral("zz-marker %1").arg(i)}});
    }
    // The search is set before the refresh and finds nothing yet, so the rows that appear later
    // can only come from the store's change passing through the filter.
    homeModel.setSearchText(QStringLiteral("zz-marker"));
    QVERIFY(home.taskIds().isEmpty());
    QVERIFY(awaitOutcome(store->requestRefresh(true, false)).succeeded);
    QVERIFY(!home.taskIds().isEmpty());
    QVERIFY(showsFreshLists("notes changed under a search"));
    homeModel.setTaskFilter(QStringLiteral("剪辑"));
    QVERIFY(showsFreshLists("filter after the store changed"));
    homeModel.setTaskFilter(HomeLists::allFilter);
    // Markers have even numbers, so "zz-marker 1" itself was never written: the text matches
    // "zz-marker 10" or "zz-marker 12" if there are that many tasks, and otherwise nothing.
    homeModel.setSearchText(QStringLiteral("zz-marker 1"));
    QVERIFY(showsFreshLists("narrower search"));
    // Puts the old titles back while the search stays on, so the next refresh has to take rows out
    // of the grid.
    for (const QJsonObject &record : std::as_const(originalRecords))
        m_service->state().updateTask(record.value("id").toString(),
                                      {{"title", record.value("title")}});
    QVERIFY(awaitOutcome(store->requestRefresh(true, false)).succeeded);
    QVERIFY(home.taskIds().isEmpty());
    homeModel.setSearchText(QString());
    QVERIFY(showsFreshLists("search cleared"));
}

// A write's reply of one listed task changes its row where it is: the store's list of today's
// tasks is not copied, the one row is logged, its tile shows the new value and the other tiles
// keep theirs.
void TestMainWindow::homeGridTakesAOneTaskChangeInPlace()
{
    // A task of the super admin's own on a project of its own: a row of its own on the page.
    QJsonObject own = m_service->state().task("t-34");
    own.insert("id", "t-own-row");
    own.insert("project", QStringLiteral("独立小项目"));
    own.insert("projectIds", QJsonArray());
    // The record must be there before the sign-in, whose refresh brings it into the store.
    m_service->state().putTask(own);
    auto store = signedIn(SampleOrganisation::superAdminId);
    QVERIFY(waitUntil([&] { return !store->isRefreshing(); }));
    MainWindowModel model(store.get(), Clock::system());
    HomePageModel homeModel(model.pageContext());
    HomePage home(&homeModel);
    home.resize(1280, 840);
    home.show();
    QVERIFY(QTest::qWaitForWindowExposed(&home));

    const QList<TaskTile *> tiles = home.taskTiles();
    QVERIFY(!tiles.isEmpty());
    QList<TodayTask> shown;
    TaskTile *changedTile = nullptr;
    for (TaskTile *tile : tiles) {
        shown << tile->task();
        // A tile's task may group several items, so the new task is looked for inside each one and
        // not just by the tile's own id.
        tile->task().forEachWorkItem([&](const TodayTask &item) {
            if (item.id() == QStringLiteral("t-own-row"))
                changedTile = tile;
        });
    }
    QVERIFY(changedTile);
    const TodayTask before = changedTile->task();
    // The store's list is searched by the id of the row, and -1 stands for not found.
    qsizetype position = -1;
    for (qsizetype i = 0; i < store->taskReads().todayTasks().size(); ++i) {
        if (store->taskReads().todayTasks().at(i).id() == before.id())
            position = i;
    }
    QVERIFY(position >= 0);
    // Today's rows read the full fold, which the change takes in place without a copy.
    const TodayTask *rows = store->taskReads().todayTasks().base().constData();
    // Taken just before the change, so that the log read since this revision holds only what the
    // change added.
    const quint64 revision = store->taskReads().todayEdits().revision();

    m_service->state().updateTask("t-own-row", {{"title", QStringLiteral("改过的标题")}});
    // Reloads the one task, not the whole list, and must succeed with true.
    QCOMPARE(awaitOutcome(store->tasks().reloadTask("t-own-row")).value, std::optional<bool>(true));

    QCOMPARE(store->taskReads().todayTasks().base().constData(), rows);
    // Exactly one entry, at the row's position, putting one row in the place of one. The list
    // keeps its length and the other rows their places.
    QCOMPARE(store->taskReads().todayEdits().since(revision),
             std::optional(QList<ListEdits::Splice> {{position, 1, 1}}));
    const TodayTask after = store->taskReads().todayTasks().at(position);
    // Without this the tile check below could pass although the store had never taken the new
    // title.
    QVERIFY(!(after == before));
    // Compares addresses: the grid must keep its tiles and their order and only give one of them a
    // new value.
    QCOMPARE(home.taskTiles(), tiles);
    for (qsizetype i = 0; i < tiles.size(); ++i)
        QVERIFY(tiles.at(i)->task() == (tiles.at(i) == changedTile ? after : shown.at(i)));
}

void TestMainWindow::refreshActionSyncsFromTheStart()
{
    // A guest has no account to sync, so a refresh must finish without a single request to the
    // service.
    auto guest = makeStore(*m_service, m_vault);
    MainWindowModel guestModel(guest.get(), Clock::system());
    HomePageModel guestHome(guestModel.pageContext());
    m_service->clearRequests();
    QVERIFY(awaitOutcome(guestHome.refresh()).finished);
    QVERIFY(m_service->requests().isEmpty());

    auto store = signedIn(SampleOrganisation::superAdminId);
    QVERIFY(waitUntil([&] { return !store->isRefreshing(); }));
    // The cursor must exist first; with none, a query without "since=" would prove nothing.
    QVERIFY(store->taskCursor());
    MainWindowModel model(store.get(), Clock::system());
    // Making the model may have started a refresh of its own, whose requests would otherwise land
    // in the list cleared below.
    QVERIFY(waitUntil([&] { return !store->isRefreshing(); }));
    HomePageModel home(model.pageContext());
    m_service->clearRequests();
    QVERIFY(awaitOutcome(home.refresh()).finished);
    QStringList taskQueries;
    for (const RecordedRequest &request : m_service->requests()) {
        if (request.path == QStringLiteral("/app/tasks"))
            taskQueries << request.query;
    }
    QVERIFY(!taskQueries.isEmpty());
    // Only the first query tells where the sync begins: without "since=" it reads from the start
    // although a cursor was stored. Later queries may carry one and are not checked.
    QVERIFY2(!taskQueries.first().contains(QStringLiteral("since=")),
             qPrintable(taskQueries.first()));
}

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
