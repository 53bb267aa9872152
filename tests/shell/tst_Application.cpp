/*
 * Runs the application object against a loopback service and checks how it behaves as a desktop
 * program: window size and placement, the menu, closing, notification taps, the single-instance
 * name, relaunch and palette. Before a test, init builds fresh collaborators, and makeApp lends
 * them to a new KelvraApp through raw pointers in its Setup. A test holds its app in a local, so
 * the app is gone before cleanup drops what it was lent. Some state belongs to the whole process,
 * such as the window mode and the name on the session bus, and has to be reset or given up before
 * the next test needs it.
 */
#include "AwaitOutcome.h"
#include "Clock.h"
#include "DesktopNotificationCenter.h"
#include "IOSNotificationSettings.h"
#include "KelvraApp.h"
#include "KelvraMainWindow.h"
#include "MacAppUpdater.h"
#include "Motion.h"
#include "NoticeBoard.h"
#include "NotificationRequest.h"
#include "RootModel.h"
#include "RootView.h"
#include "Scheduler.h"
#include "ShellTestSupport.h"
#include "SingleInstanceService.h"
#include "TodayView.h"
#include "UpdateRelaunch.h"
#include "WindowModeState.h"
#include "WindowPlacementRunner.h"
#include "WindowSystem.h"

#include <QAbstractButton>
#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QMenu>
#include <QtTest>

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstWindowSize_data();
    void firstWindowSize();
    void menuQuitsExplicitly();
    void closingTheWindowKeepsTheProgram();
    void secondStartShowsTheRunningWindow();
    void notificationTapBringsTheWindowForward_data();
    void notificationTapBringsTheWindowForward();
    void updateRelaunchHandsTheNameOver();
    void placementRunsStopOnSuccess();
    void signingOutWithdrawsTheNotifications();
    void activationPlacesTheLatestApplication();
    void appearanceStaysLight();

private:
    std::unique_ptr<KelvraApp> makeApp(std::optional<QString> token);

    // Declared first and so destroyed last, as in cleanup: the app and the updater are both set up
    // with its address.
    std::unique_ptr<LocalService> m_service;
    // Holds the updater of the latest makeApp call and stays empty until a test makes an app.
    std::unique_ptr<MacAppUpdater> m_updater;
    // Lives across all the tests, unlike its neighbours: init does not renew it and cleanup does
    // not clear it. The startup token reaches the app through Setup instead.
    MemoryVault m_vault;
    std::unique_ptr<DesktopNotificationCenter> m_center;
    std::unique_ptr<IOSNotificationSettings> m_settings;
    std::unique_ptr<NoticeBoard> m_board;
};

void TestApplication::initTestCase()
{
    // With motion reduced, the checks on windows and menus do not have to wait for animations.
    Motion::overrideReduceMotion(true);
    // By default Qt quits once the last window closes; closingTheWindowKeepsTheProgram closes it
    // and goes on using the same app.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestApplication::init()
{
    useOwnSettings("tst_Application");
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->listenOnLoopback());
    // A QDBusConnection made from a name that was never connected is a disconnected one, so the
    // center cannot reach the desktop's real notification service.
    const QDBusConnection none(QStringLiteral("kelvra-no-bus"));
    m_center = std::make_unique<DesktopNotificationCenter>(none, none, Clock::system(),
                                                           Scheduler::system());
    // The settings refer to the center, which is why the center is made first here and dropped
    // after them in cleanup.
    m_settings = std::make_unique<IOSNotificationSettings>(*m_center);
    m_board = std::make_unique<NoticeBoard>(Clock::system());
    // The window mode is shared by the whole process; without this a test would start in the mode
    // the one before it left.
    WindowModeState::shared() = {};
}

void TestApplication::cleanup()
{
    // The order is the reverse of use: the settings go before the center they refer to, and the
    // service that others were pointed at goes last.
    m_updater.reset();
    m_board.reset();
    m_settings.reset();
    m_center.reset();
    m_service.reset();
}

// Builds an app on the members init made. Passing no token starts it without a session; with a
// token, the caller saves the matching session first.
std::unique_ptr<KelvraApp> TestApplication::makeApp(std::optional<QString> token)
{
    KelvraApp::Setup setup;
    setup.baseURL = m_service->baseURL();
    setup.tokenVault = &m_vault;
    setup.startupToken = token;
    setup.notifications = NotificationServices {m_settings.get(), m_board.get(), m_center.get()};
    // Automatic update checks ask the local service, never the build's update host.
    UpdaterConfiguration updates;
    updates.feedUrl = m_service->baseURL().resolved(QUrl("/updates/linux/latest.json"));
    // This destroys the updater of an earlier call, and the earlier app was lent its raw pointer,
    // so that app must be gone before makeApp runs again.
    m_updater = std::make_unique<MacAppUpdater>(updates, Clock::system());
    setup.updater = m_updater.get();
    return std::make_unique<KelvraApp>(setup);
}

void TestApplication::firstWindowSize_data()
{
    QTest::addColumn<bool>("savedSession");
    QTest::addColumn<QSize>("size");

    QTest::newRow("complete saved session") << true << QSize(1280, 840);
    QTest::newRow("no saved session") << false << QSize(860, 680);
}

void TestApplication::firstWindowSize()
{
    QFETCH(bool, savedSession);
    QFETCH(QSize, size);

    std::optional<QString> token;
    if (savedSession) {
        // The saved entry has to exist before it is read back below, because the result of
        // readEntry is dereferenced without a test.
        saveSessionOf(*m_service, SampleOrganisation::superAdminId);
        QSettings settings;
        StoredSession::Entry entry = *StoredSession::readEntry(settings);
        entry.insert(QStringLiteral("needsPhone"), QStringLiteral("0"));
        StoredSession::writeEntry(settings, entry);
        token = SampleOrganisation::tokenFor(SampleOrganisation::superAdminId);
    }
    QCOMPARE(KelvraApp::defaultWindowSize(savedSession), size);
    auto app = makeApp(token);
    app->showAndPlace();
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    // Never larger than the screen's available area.
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    // On a screen with 1024 by 700 available, the wide window is cut to 1024 by 700 while the 860
    // by 680 one keeps its size.
    QCOMPARE(app->window()->size(), size.boundedTo(available));
    // Opened in the middle of the screen, as a window system would place a new window.
    if (WindowSystem::canPlaceWindows()) {
        // QRect::center works in whole pixels, so halves are rounded. An offset of (1, 1) has
        // length 2 and passes; (2, 1) has length 3 and fails.
        const QPoint offset = app->window()->geometry().center()
            - QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }
    // The sign-in mode of the window is the opposite of having a saved session, and it is already
    // settled when the window shows.
    QCOMPARE(WindowModeState::shared().authWindowMode, !savedSession);
    QCOMPARE(app->rootModel()->macMainReady(), savedSession);
    if (savedSession) {
        // The main side may come up only after the event loop has run, so it is waited for; the
        // today view is asked for after that.
        QVERIFY(waitUntil([&] { return app->rootModel()->side() == RootModel::Side::Main; }));
        QVERIFY(app->rootView()->todayView());
    }
}

void TestApplication::menuQuitsExplicitly()
{
    auto app = makeApp(std::nullopt);
    QStringList titles;
    for (QAction *action : app->applicationMenu()->actions())
        titles << action->text();
    // "检查更新…" stands before the quit item.
    QCOMPARE(titles, QStringList({QStringLiteral("检查更新…"), QStringLiteral("退出")}));
    QCOMPARE(app->quitAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(app->quitAction()->shortcutContext(), Qt::ApplicationShortcut);
    // Adding the action to the window ties its shortcut to the window as well, not just to a popup
    // menu that is closed for most of the time.
    QVERIFY(app->window()->actions().contains(app->quitAction()));

    // The menu has a place of its own in the window's title band: a click or F10 opens it.
    app->showAndPlace();
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    auto *button
        = app->window()->findChild<QAbstractButton *>(QStringLiteral("applicationMenuButton"));
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->accessibleName(), QStringLiteral("应用菜单"));
    // Focus that falls to it (as when an overlay closes) leaves it as it was; focus from the
    // keyboard gives it its wash.
    const QImage plain = button->grab().toImage();
    // The reason given with the focus matters: this one is neither Tab nor a shortcut, so the
    // picture must match the one taken without focus.
    button->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(button->hasFocus());
    QCOMPARE(button->grab().toImage(), plain);
    button->clearFocus();
    // Qt sets this attribute itself while it handles a real Tab key. A plain setFocus call does
    // not, even with the Tab reason, so the test sets it by hand.
    app->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());
    QVERIFY(button->grab().toImage() != plain);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(app->applicationMenu()->isVisible());
    // The menu opens with its first item already active, so the keyboard can go on from there.
    QCOMPARE(app->applicationMenu()->activeAction(), app->applicationMenu()->actions().first());
    app->applicationMenu()->hide();
    QTest::keyClick(app->window(), Qt::Key_F10);
    QTRY_VERIFY(app->applicationMenu()->isVisible());
    app->applicationMenu()->hide();
}

void TestApplication::closingTheWindowKeepsTheProgram()
{
    auto app = makeApp(std::nullopt);
    app->showAndPlace();
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    QVERIFY(app->window()->close());
    QVERIFY(!app->window()->isVisible());
    // Making the app must not have turned back on what initTestCase turned off.
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    // Starting again shows the same window.
    app->showAndPlace();
    QVERIFY(app->window()->isVisible());
    QCOMPARE(
        app->window()->size(),
        QSize(860, 680).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
}

void TestApplication::secondStartShowsTheRunningWindow()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus");
    SingleInstanceService first;
    bool bus = false;
    QVERIFY(first.claim(&bus));
    // The out value is checked beside the result, so the test goes on only if the claim was made
    // on the bus.
    QVERIFY(bus);
    QSignalSpy activations(&first, &SingleInstanceService::activationRequested);

    // A second process cannot own the name; it asks the first to show its window.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                          QStringLiteral("second-start"));
    QVERIFY(other.isConnected());
    // A named connection of its own has its own identity on the bus, so it stands in for a second
    // process and is refused the name.
    QVERIFY(!other.registerService(SingleInstanceService::serviceName));
    const QDBusMessage call = QDBusMessage::createMethodCall(
        SingleInstanceService::serviceName, SingleInstanceService::objectPath,
        SingleInstanceService::serviceName, QStringLiteral("Activate"));
    // The call must not block: the receiver lives in this same thread and can answer only once the
    // wait below runs the event loop.
    other.asyncCall(call);
    QVERIFY(activations.wait(5000));
    QDBusConnection::disconnectFromBus(QStringLiteral("second-start"));
    // The session bus connection belongs to the process and outlives the local service object, so
    // the name is given up here for the relaunch test to claim.
    QDBusConnection::sessionBus().unregisterObject(SingleInstanceService::objectPath);
    QDBusConnection::sessionBus().unregisterService(SingleInstanceService::serviceName);
}

void TestApplication::notificationTapBringsTheWindowForward_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("closed to the tray") << QStringLiteral("hidden");
    QTest::newRow("minimised") << QStringLiteral("minimised");
    QTest::newRow("behind another window") << QStringLiteral("behind");
}

void TestApplication::notificationTapBringsTheWindowForward()
{
    QFETCH(QString, where);
    auto app = makeApp(std::nullopt);
    app->showAndPlace();
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    QWidget other;
    if (where == QLatin1String("hidden")) {
        QVERIFY(app->window()->close());
    } else if (where == QLatin1String("minimised")) {
        app->window()->showMinimized();
        QTRY_VERIFY(app->window()->isMinimized());
    } else {
        // The second window has to be the active one before the tap, or the last check would pass
        // without the app coming forward.
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
    }

    // The destination opens in a window the member sees: it is in front when the click's
    // destination arrives.
    std::optional<bool> shownAtDestination;
    connect(m_settings.get(), &IOSNotificationSettings::changed, this, [&] {
        // Only the first arrival is recorded. An empty optional means that no destination came,
        // and false means that it came while the window was hidden or minimised.
        if (!shownAtDestination && m_settings->pendingDestination())
            shownAtDestination = app->window()->isVisible() && !app->window()->isMinimized();
    });
    // Emitting the center's signal plays the part of a click. The window must be up as soon as the
    // emit returns, while the destination may follow later.
    emit m_center->notificationTapped(NotificationRequest::makeUserInfo(
        QStringLiteral("u1"), QStringLiteral("tasks"), {QStringLiteral("rec1")}));
    QVERIFY(app->window()->isVisible());
    QVERIFY(!app->window()->isMinimized());
    QTRY_VERIFY(shownAtDestination.has_value());
    QVERIFY(*shownAtDestination);
    QTRY_COMPARE(QApplication::activeWindow(), app->window());
}

void TestApplication::updateRelaunchHandsTheNameOver()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus");
    SingleInstanceService instance;
    QVERIFY(instance.claim());
    // Asks the bus itself who is registered, so the answer does not rest on what the instance
    // believes.
    auto registered = [] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(
            SingleInstanceService::serviceName);
    };
    QStringList started;
    bool nameHeldAtStart = true;
    bool starts = false;
    int quits = 0;
    const UpdaterConfiguration::Relaunch relaunch = UpdateRelaunch::make(
        instance,
        [&](const QString &program, const QStringList &arguments) {
            // Notes whether the name was still taken at the moment of the start; a new program
            // could not claim it if it were.
            nameHeldAtStart = registered();
            started << program << arguments;
            return starts;
        },
        [&] { ++quits; });

    // A start that fails gives the name back to this process, which goes on.
    QVERIFY(!relaunch("/tree/current/bin/kelvra", {}));
    QVERIFY(!nameHeldAtStart);
    QCOMPARE(started, QStringList {"/tree/current/bin/kelvra"});
    QVERIFY(registered());
    QCOMPARE(quits, 0);

    // A start that works leaves the name to the new program.
    starts = true;
    // Set back to true so that the check below proves the callback ran again and did not just see
    // the value of the first round.
    nameHeldAtStart = true;
    QVERIFY(relaunch("/tree/current/bin/kelvra", {}));
    QVERIFY(!nameHeldAtStart);
    QVERIFY(!registered());
    QCOMPARE(quits, 1);
}

void TestApplication::placementRunsStopOnSuccess()
{
    auto app = makeApp(std::nullopt);
    WindowPlacementRunner *runner = app->placement();
    app->window()->hide();
    // No visible window: the run keeps trying on its timer.
    runner->startWindowPlacement();
    QVERIFY(runner->isRunning());
    // A second start during a run must neither end it nor count as a tick. The event loop has not
    // run since, so the timer cannot have fired either.
    runner->startWindowPlacement();
    QCOMPARE(runner->ticks(), 0);
    // Puts the window at the wrong size and far off the usual screen, so the run has both to fix
    // before it can succeed.
    app->window()->setGeometry(5000, 5000, 300, 200);
    app->showAndPlace();
    QVERIFY(waitUntil([&] { return !runner->isRunning(); }, 5000));
    // Fewer ticks than the maximum shows that the run ended by succeeding and not by giving up.
    QVERIFY(runner->ticks() < WindowPlacementRunner::maximumTicks);
    // Sign-in mode: the window is back at 860 by 680 inside the screen.
    QCOMPARE(
        app->window()->size(),
        QSize(860, 680).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
    QVERIFY(
        QGuiApplication::primaryScreen()->availableGeometry().contains(app->window()->geometry()));
}

void TestApplication::signingOutWithdrawsTheNotifications()
{
    saveSessionOf(*m_service, SampleOrganisation::superAdminId);
    auto app = makeApp(SampleOrganisation::tokenFor(SampleOrganisation::superAdminId));
    QVERIFY(waitUntil([&] { return app->rootModel()->side() == RootModel::Side::Main; }));

    NotificationRequest reminder;
    reminder.identifier = QStringLiteral("sample-reminder");
    reminder.title = QStringLiteral("reminder");
    // A day ahead keeps the reminder pending for as long as the test runs, so only signing out can
    // remove it.
    reminder.fireDate = QDateTime::currentDateTimeUtc().addDays(1);
    const auto added = awaitOutcome(m_center->add(reminder));
    // The outcome holds an optional bool: it must have finished with a value, and that value must
    // be true.
    QVERIFY(added.value && *added.value);
    QCOMPARE(m_center->pendingRequests().size(), 1);

    // Signing out from the main window leaves nothing of the account to fire later.
    app->rootView()->todayModel()->signOut();
    QVERIFY(m_center->pendingRequests().isEmpty());
    QVERIFY(m_center->deliveredNotifications().isEmpty());
    QCOMPARE(app->rootModel()->side(), RootModel::Side::SignIn);
}

void TestApplication::activationPlacesTheLatestApplication()
{
    // The observer is installed once per process; an application made after an earlier one
    // was dropped is still placed when the program comes to the front.
    makeApp(std::nullopt).reset();
    auto app = makeApp(std::nullopt);
    app->showAndPlace();
    // The run that showing the window began has to end first, or a running placement would prove
    // nothing about the activation.
    QVERIFY(waitUntil([&] { return !app->placement()->isRunning(); }, 5000));
    // Emitting the signal by hand reaches the observer without the window system; the state that
    // qApp itself reports does not change.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(app->placement()->isRunning());
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
}

void TestApplication::appearanceStaysLight()
{
    QPalette dark;
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    // Set before the app is made, as a dark desktop theme would be, so that light colours
    // afterwards can only come from the app.
    QApplication::setPalette(dark);
    auto app = makeApp(std::nullopt);
    const QPalette palette = QApplication::palette();
    // Lightness runs from 0 for black to 255 for white: the dark palette gives 0 for both
    // backgrounds and 255 for the text, the wrong side of every limit here.
    QVERIFY(palette.color(QPalette::Window).lightness() > 200);
    QVERIFY(palette.color(QPalette::Base).lightness() > 200);
    QVERIFY(palette.color(QPalette::Text).lightness() < 80);
}

QTEST_MAIN(TestApplication)
#include "tst_Application.moc"
