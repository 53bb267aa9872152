/*
 * Simulates taps on desktop notifications and checks where the window ends up. A tap goes through
 * the delegate into the notification settings as a pending destination, which a MainWindowModel
 * built over a signed-in store picks up and clears once it has dealt with it. The routing tests
 * therefore tap, wait for the pending destination to vanish, and then read the model's tab,
 * selected task and error. Further tests cover the sidebar dot, the notice lookup, and a full
 * round trip against a fake service on the session bus, from announcing to withdrawal at sign-out.
 */
#include "AwaitOutcome.h"
#include "Clock.h"
#include "DesktopNotificationCenter.h"
#include "FakeNotificationService.h"
#include "HandleNoticeSearch.h"
#include "IOSNotificationDelegate.h"
#include "IOSNotificationSettings.h"
#include "KelvraViewer.h"
#include "MacOverlayHost.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MainWindowModel.h"
#include "MainWindowNotifications.h"
#include "Motion.h"
#include "NoticeBoard.h"
#include "NoticeItem.h"
#include "NotificationDestination.h"
#include "Scheduler.h"
#include "SessionPermissions.h"
#include "ShellTestSupport.h"
#include "TaskReads.h"
#include "TodayView.h"

#include <QDBusConnection>
#include <QLabel>
#include <QtTest>

namespace {

// The member used wherever a test needs today's tasks and full page access; the permission test
// signs in as another one.
const QString lin = SampleOrganisation::superAdminId;
const QString noTask = QStringLiteral("-");

} // namespace

// Qt Test runs the private slots by name: init() and cleanup() surround every test function and
// every data row, and the slot ending in _data feeds the one with the same stem. The two helpers
// sit outside the slots section, so they are not run as tests.
class TestNotificationRouting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tapOpensItsDestination_data();
    void tapOpensItsDestination();
    void tapSwitchesOnlyToAReadablePage();
    void laterTapWins();
    void handleNoticeLookup();
    void sidebarDotFollowsTheHandleCentre();
    void windowAnnouncesRemindsAndWithdrawsOnSignOut();

private:
    std::unique_ptr<SessionStore> signedIn(const QString &memberId);
    void tap(const QString &accountID, const QString &route, const QStringList &taskIDs);

    std::unique_ptr<LocalService> m_service;
    // Held by value, so one vault serves the whole run, while the pointers around it are rebuilt
    // for each test.
    MemoryVault m_vault;
    std::unique_ptr<DesktopNotificationCenter> m_center;
    std::unique_ptr<IOSNotificationSettings> m_settings;
    std::unique_ptr<NoticeBoard> m_board;
};

void TestNotificationRouting::initTestCase()
{
    // Runs once ahead of all tests, so every window built later finds the override in place.
    Motion::overrideReduceMotion(true);
}

void TestNotificationRouting::init()
{
    useOwnSettings("tst_NotificationRouting");
    m_service = std::make_unique<LocalService>();
    // A failure returns from init() here and leaves the pointers below null. cleanup() copes with
    // that, since resetting an empty unique_ptr does nothing.
    QVERIFY(m_service->listenOnLoopback());
    // No notification service on this bus: the routing of taps needs none.
    const QDBusConnection none(QStringLiteral("kelvra-no-bus"));
    m_center = std::make_unique<DesktopNotificationCenter>(none, none, Clock::system(),
                                                           Scheduler::system());
    m_settings = std::make_unique<IOSNotificationSettings>(*m_center);
    m_board = std::make_unique<NoticeBoard>(Clock::system());
}

void TestNotificationRouting::cleanup()
{
    // The reverse of the order in init(): the settings were built on a reference to the center, so
    // they have to go before it.
    m_board.reset();
    m_settings.reset();
    m_center.reset();
    m_service.reset();
}

std::unique_ptr<SessionStore> TestNotificationRouting::signedIn(const QString &memberId)
{
    // The session is saved for the same member whose token the store gets. Waiting for a refresh
    // time as well as the sign-in means callers can read the task list at once. A timeout only
    // warns, because QVERIFY's bare return does not fit a function that returns a value; the
    // caller's own checks then fail.
    saveSessionOf(*m_service, memberId);
    auto store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(memberId));
    if (!waitUntil([&] { return store->isSignedIn() && store->lastRefreshedAt(); }))
        qWarning("the sample member did not sign in");
    return store;
}

void TestNotificationRouting::tap(const QString &accountID, const QString &route,
                                  const QStringList &taskIDs)
{
    // The payload carries the three keys a tap is routed by: the account it belongs to, the route,
    // and the task ids, which may be empty.
    IOSNotificationDelegate::didReceiveNotificationResponse(
        {{"accountID", accountID}, {"route", route}, {"taskIDs", taskIDs}}, *m_settings);
    // The delegate hands the destination over on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(m_settings.get(), QEvent::MetaCall);
}

void TestNotificationRouting::tapOpensItsDestination_data()
{
    QTest::addColumn<QString>("account"); // "own" or another key
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("task"); // "known", "unknown" or "none"
    // An input, not an expectation: whether a detail is opened before the tap. The tab, opensTask
    // and error columns after it describe the expected result, and an empty error means no alert.
    QTest::addColumn<bool>("detailOpen");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("opensTask");
    QTest::addColumn<QString>("error");

    QTest::newRow("task notification from the profile page")
        << "own"
        << "tasks"
        << "known" << false << int(AppTab::Tasks) << true << "";
    QTest::newRow("empty task list only switches the page")
        << "own"
        << "tasks"
        << "none" << false << int(AppTab::Tasks) << false << "";
    // The test starts on the profile page, so still being there afterwards shows that the tap
    // moved nothing.
    QTest::newRow("another account's notification is dropped")
        << "ou_someone_else"
        << "tasks"
        << "known" << false << int(AppTab::Profile) << false << "";
    // The page still switches to the tasks, but the open detail is kept and the user gets a
    // message instead of the tapped task.
    QTest::newRow("a task detail is already open")
        << "own"
        << "tasks"
        << "known" << true << int(AppTab::Tasks) << false << "请先关闭当前任务，再打开通知中的任务";
    QTest::newRow("a task that is gone") << "own"
                                         << "tasks"
                                         << "unknown" << false << int(AppTab::Tasks) << false
                                         << "任务已删除或你已无权查看，请在任务中心确认";
    QTest::newRow("handle notification goes to the notices page")
        << "own"
        << "handle"
        << "known" << false << int(AppTab::Notice) << false << "";
}

void TestNotificationRouting::tapOpensItsDestination()
{
    QFETCH(QString, account);
    QFETCH(QString, route);
    QFETCH(QString, task);
    QFETCH(bool, detailOpen);
    QFETCH(int, tab);
    QFETCH(bool, opensTask);
    QFETCH(QString, error);

    auto store = signedIn(lin);
    // Guards first() and last() below, which must not be called on an empty list.
    QVERIFY(!store->taskReads().todayTasks().isEmpty());
    MainWindowModel model(store.get(), Clock::system(),
                          NotificationServices {m_settings.get(), m_board.get(), m_center.get()});
    TodayView view(&model);
    view.resize(1280, 840);
    view.show();
    // Start from a page that no handled row leads to, so that a switch can be seen.
    model.setTab(AppTab::Profile);
    const TodayTask target = store->taskReads().todayTasks().first();
    const TodayTask other = store->taskReads().todayTasks().last();
    if (detailOpen)
        model.openTask(other, true);

    QStringList ids;
    if (task == "known")
        ids << target.serverId();
    else if (task == "unknown")
        ids << QStringLiteral("t-no-such-task");
    tap(account == "own" ? store->account()->openId : account, route, ids);

    // The destination is cleared in every row, including the dropped one, so this marks the end of
    // handling whatever the outcome.
    QVERIFY(waitUntil([&] { return !m_settings->pendingDestination(); }));
    QCOMPARE(int(model.tab()), tab);
    if (opensTask) {
        QVERIFY(model.selectedTask());
        // The list may fold several tasks into one, so the detail can show the fold that contains
        // the target rather than the target itself. foldedTask() is consulted only when the server
        // ids differ.
        QVERIFY(model.selectedTask()->serverId() == target.serverId()
                || store->taskReads().foldedTask({target.serverId()})->id()
                    == model.selectedTask()->id());
        QVERIFY(!model.selectedTaskAllowsRestore());
        QVERIFY(view.taskDetailHost());
    } else if (!detailOpen) {
        QVERIFY(!model.selectedTask());
    } else {
        // The open task stays.
        QCOMPARE(model.selectedTask()->id(), other.id());
    }
    QCOMPARE(model.showsNotificationOpenError(), !error.isEmpty());
    if (!error.isEmpty()) {
        QCOMPARE(model.notificationOpenError(), error);
        QVERIFY(view.alertHost());
        QCOMPARE(view.alertHost()->findChild<QLabel *>("notificationOpenAlertMessage")->text(),
                 error);
        // Dismissing the alert must also clear the state in the model, not just hide the widget.
        QTest::mouseClick(view.alertHost()->findChild<QWidget *>("notificationOpenAlertDismiss"),
                          Qt::LeftButton);
        QVERIFY(!model.showsNotificationOpenError());
    }
    // Switching to the notices page is half of the work: the task ids stay behind in a second
    // pending value, separate from the one awaited above.
    if (route == "handle") {
        QVERIFY(m_settings->pendingHandleDestination());
        QCOMPARE(m_settings->pendingHandleDestination()->taskIDs, ids);
    }
}

// The sidebar's dot says whether the handle centre has notices; it is worked out after each store
// change, in a turn of its own, and the window shows it then.
void TestNotificationRouting::sidebarDotFollowsTheHandleCentre()
{
    auto store = signedIn(lin);
    MainWindowModel model(store.get(), Clock::system(),
                          NotificationServices {m_settings.get(), m_board.get(), m_center.get()});
    TodayView view(&model);
    view.resize(1280, 840);
    view.show();
    // Proves there are notices to show, so the missing dot just below can only mean that it has
    // not been worked out yet.
    QVERIFY(!m_board->handleNotices(*store).isEmpty());
    // Made over a store that holds its tasks, the window works the dot out in a turn after.
    QVERIFY(!model.showsNoticeDot());
    QTRY_VERIFY(model.showsNoticeDot());
    QTRY_VERIFY(view.sidebar()->button(AppTab::Notice)->showsDot());
    // Signed out: nothing to handle, no dot.
    store->clearSession();
    QTRY_VERIFY(!model.showsNoticeDot());
}

void TestNotificationRouting::tapSwitchesOnlyToAReadablePage()
{
    // QJsonObject values are copies, so the changed permissions go back into the member and the
    // member back into the service. This comes before signing in, so the session starts without
    // the right to the tasks page.
    QJsonObject member = m_service->state().member(SampleOrganisation::cameraId);
    QJsonObject permissions = member.value("permissions").toObject();
    permissions.insert("tasks", false);
    member.insert("permissions", permissions);
    m_service->state().putMember(member);

    auto store = signedIn(SampleOrganisation::cameraId);
    // The account still receives its tasks: the permission closes the page, not the data.
    QVERIFY(!store->taskReads().todayTasks().isEmpty());
    MainWindowModel model(store.get(), Clock::system(),
                          NotificationServices {m_settings.get(), m_board.get(), m_center.get()});
    QVERIFY(!model.allowsTab(AppTab::Tasks));
    QCOMPARE(model.tab(), AppTab::Home);
    const TodayTask target = store->taskReads().todayTasks().first();
    tap(store->account()->openId, "tasks", {target.serverId()});
    QVERIFY(waitUntil([&] { return !m_settings->pendingDestination(); }));
    QCOMPARE(model.tab(), AppTab::Home);
    // The task itself is one the account may see: its detail opens over the page.
    QVERIFY(model.selectedTask());
}

void TestNotificationRouting::laterTapWins()
{
    auto store = signedIn(lin);
    MainWindowModel model(store.get(), Clock::system(),
                          NotificationServices {m_settings.get(), m_board.get(), m_center.get()});
    const QList<TodayTask> tasks = store->taskReads().todayTasks().toList();
    QVERIFY(tasks.size() >= 1);
    // The first tap's refresh comes late, so the second tap arrives while it waits.
    QVERIFY(waitUntil([&] { return !store->isRefreshing(); }));
    m_service->addFault({.kind = LocalFault::Kind::Delay, .delayMs = 200, .times = 40});
    // Alone, this unknown id would end in the error for a task that is gone. The missing error at
    // the end therefore shows that the first tap's result was discarded.
    tap(store->account()->openId, "tasks", {QStringLiteral("t-no-such-task")});
    // The first tap is still waiting for its refresh when the second comes.
    QVERIFY(m_settings->pendingDestination());
    tap(store->account()->openId, "tasks", {tasks.first().serverId()});
    QVERIFY(waitUntil([&] { return !m_settings->pendingDestination(); }));
    QVERIFY(model.selectedTask());
    QVERIFY2(!model.showsNotificationOpenError(), qPrintable(model.notificationOpenError()));
}

void TestNotificationRouting::handleNoticeLookup()
{
    NoticeItem item;
    item.task.id() = QStringLiteral("folded");
    TodayTask child;
    child.id() = QStringLiteral("c1");
    child.recordId() = QStringLiteral(" r-1 ");
    item.task.children() = {child};
    // Matches through the child's record id: " r-1 " is found by "r-1", so surrounding spaces do
    // not count. The next checks match the folded task's own id, then try "c2", which neither the
    // item nor its child "c1" has, and an empty list of notices.
    QVERIFY(HandleNoticeSearch::handleNoticeFor({item}, {"r-1"}));
    QVERIFY(HandleNoticeSearch::handleNoticeFor({item}, {"folded"}));
    QVERIFY(!HandleNoticeSearch::handleNoticeFor({item}, {"c2"}));
    QVERIFY(!HandleNoticeSearch::handleNoticeFor({}, {"r-1"}));
}

void TestNotificationRouting::windowAnnouncesRemindsAndWithdrawsOnSignOut()
{
    // A notification service of our own on the test's session bus.
    const auto cleanUp = qScopeGuard([] {
        QDBusConnection::disconnectFromBus(QStringLiteral("routing-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("routing-client"));
    });
    {
        FakeNotificationService service(QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("routing-service")));
        if (!service.start())
            QSKIP("another notification service holds the name on this bus");
        const QDBusConnection client = QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("routing-client"));
        // Local objects stand in for the fixture's center, settings and board, as those sit on a
        // connection without a bus. The store and model come later in the block and so are
        // destroyed before the center they work with.
        DesktopNotificationCenter center(client, client, Clock::system(), Scheduler::system());
        center.setNotificationsAllowed(true);
        IOSNotificationSettings settings(center);
        NoticeBoard board(Clock::system());

        auto store = signedIn(lin);
        center.followSignOut(*store);
        MainWindowModel model(store.get(), Clock::system(),
                              NotificationServices {&settings, &board, &center});

        // Shown, the window reads the permission, then announces the account's new notices
        // and schedules its deadline reminders.
        QTRY_VERIFY_WITH_TIMEOUT(settings.statusText() == QStringLiteral("已开启"), 20000);
        // Counts waiting and delivered requests together, since a reminder whose time has come may
        // already have left the pending list.
        const auto reminders = [&] {
            QList<NotificationRequest> all = center.pendingRequests();
            all << center.deliveredNotifications();
            return std::count_if(all.cbegin(), all.cend(), [](const NotificationRequest &r) {
                return r.identifier.startsWith(QStringLiteral("deadline:"));
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(reminders() > 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!service.notified.isEmpty(), 20000);
        // A notice is kept as pinged once the service's answer to it arrives, after the service
        // has it.
        const auto pingedKept = [] {
            // A new QSettings on each poll looks at what has been stored, not at the state of an
            // object in the window.
            const QStringList keys
                = QSettings(NoticeSettingsFile::fileName(), QSettings::IniFormat).allKeys();
            return std::any_of(keys.cbegin(), keys.cend(), [](const QString &key) {
                return key.startsWith(QStringLiteral("kelvra.pingedNotices."));
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(pingedKept(), 20000);

        // Signing out withdraws what was posted and what waits.
        model.signOut();
        // The center's own lists must be empty as soon as signOut() returns, while the close calls
        // travel over the bus to the fake service and have to be waited for.
        QVERIFY(center.pendingRequests().isEmpty());
        QVERIFY(center.deliveredNotifications().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!service.closed.isEmpty(), 20000);
    }
}

// Supplies main() with the application object. As the class is defined in this source file, its
// moc output has to be included below.
QTEST_MAIN(TestNotificationRouting)
#include "tst_NotificationRouting.moc"
