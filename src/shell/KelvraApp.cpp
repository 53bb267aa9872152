/*
 * Builds the application's objects in one constructor and afterwards reacts to activation, consent
 * and notification taps. Whether a complete session is stored decides the window mode and the
 * first window size; the session store feeds the root model, which the root view in the window
 * shows. The constructor does not show the window: that is left to showAndPlace, which also serves
 * notification taps. Activation arrives through one observer for the whole process, which passes
 * it to the latest KelvraApp.
 */
#include "KelvraApp.h"

#include "ApplicationMenu.h"
#include "Clock.h"
#include "DesktopNotificationCenter.h"
#include "IOSNotificationDelegate.h"
#include "IOSNotificationSettings.h"
#include "KelvraMainWindow.h"
#include "KelvraStyle.h"
#include "Localizer.h"
#include "MacAppUpdatePresentation.h"
#include "MacAppUpdater.h"
#include "MacWindowChrome.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "RootModel.h"
#include "RootView.h"
#include "Scheduler.h"
#include "SessionStore.h"
#include "StoredSession.h"
#include "WindowModeState.h"
#include "WindowPlacement.h"
#include "WindowPlacementRunner.h"
#include "WindowSystem.h"

#include "DetachedTask.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTimer>

// The clock is kept by reference and its address is handed to the session store, so a clock given
// in the setup has to outlive this object.
KelvraApp::KelvraApp(const Setup &setup, QObject *parent)
    : QObject(parent)
    , m_clock(setup.clock ? *setup.clock : Clock::system())
{
    // The interface is always drawn in its light colours, whatever the desktop's scheme.
    KelvraStyle::install();
    AvatarCache::shared().setFetch(setup.imageFetch);

    QSettings settings;
    m_appLanguage = storedAppLanguage(settings);
    const bool complete = setup.hasCompleteStoredSession.value_or(
        StoredSession::hasCompleteStoredSession(settings, setup.startupToken, setup.baseURL));

    SessionStoreEnvironment environment;
    environment.baseURL = setup.baseURL;
    environment.clock = &m_clock;
    environment.tokenVault = setup.tokenVault;
    environment.startupToken = setup.startupToken;
    m_session = new SessionStore(environment, SessionSource::Guest, this);

    // Set before the root model and the window exist, so that what is built below already finds
    // the mode that matches the window size chosen from the same flag.
    WindowModeState::shared().authWindowMode = !complete;
    m_root = new RootModel(
        m_session, complete, [] { return Motion::reduceMotion(); }, this);

    m_window = new KelvraMainWindow;
    m_window->setLocale(currentAppLocale());
    // Like the window system would, open the first window centred in the screen's available
    // area and within it; where the client cannot place windows only the size applies.
    const QSize size = defaultWindowSize(complete);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRectF visible(screen->availableGeometry());
        WindowSystem::applyFrame(
            m_window,
            WindowPlacement::frameAround(
                visible.center(), WindowPlacement::boundedSize(QSizeF(size), visible), visible));
    } else {
        m_window->resize(size);
    }
    m_chrome = new MacWindowChrome(m_window, this);
    // Taps on the program's notifications bring the window forward, as a second start or the
    // tray does, and then become pending destinations of the settings, which open in it.
    const NotificationServices notifications
        = setup.notifications.value_or(NotificationServices::shared());
    // Connected before the delegate is attached, because slots of one signal run in the order they
    // were connected: the window comes forward first, and the tap becomes a destination after
    // that.
    connect(notifications.center, &DesktopNotificationCenter::notificationTapped, this,
            &KelvraApp::showAndPlace);
    IOSNotificationDelegate::attach(*notifications.center, *notifications.settings);
    notifications.center->followSignOut(*m_session);
    m_rootView = new RootView(m_root, m_clock, m_chrome, notifications, m_window);
    m_window->setCentralWidget(m_rootView);
    m_placement = new WindowPlacementRunner(this);

    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("applicationMenu"));
    // The update sheet lies over both sides of the root, as the consent sheet does.
    MacAppUpdater *updater = setup.updater ? setup.updater : &MacAppUpdater::shared();
    m_updatePresentation = new MacAppUpdatePresentation(
        *updater, m_rootView, setup.scheduler ? *setup.scheduler : Scheduler::system(),
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, this);
    m_checkForUpdates = m_menu->addAction(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "检查更新…"))));
    m_checkForUpdates->setObjectName(QStringLiteral("checkForUpdatesAction"));
    // The updater may come from the setup and is not owned here, hence the guarded pointer: once
    // the updater is gone the action does nothing.
    connect(m_checkForUpdates, &QAction::triggered, this, [updater = QPointer(updater)] {
        if (updater)
            runDetached(updater->checkForUpdates(true), "KelvraApp: check for updates");
    });
    // Has to follow the creation of the update action and the update presentation, as it sets both
    // at once.
    followPrivacyConsent();
    m_quit
        = m_menu->addAction(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "退出"))));
    m_quit->setObjectName(QStringLiteral("quitAction"));
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setShortcutContext(Qt::ApplicationShortcut);
    // Queued, so the quit runs from the event loop after the handling of the menu click or
    // shortcut has returned.
    connect(m_quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // A shortcut works only through a widget that holds its action; adding it to the window keeps
    // Ctrl+Q working while the menu is closed.
    m_window->addAction(m_quit);
    ApplicationMenu::setMenu(m_menu);

    installActivationObserver();
}

void KelvraApp::followPrivacyConsent()
{
    auto follow = [this] {
        const bool accepted = m_session->privacyAccepted();
        m_checkForUpdates->setEnabled(accepted);
        m_updatePresentation->setEnabled(accepted);
    };
    connect(m_session, &SessionStore::changed, this, follow);
    // The signal reports later changes only, so the present consent is applied once by hand.
    follow();
}

// The global menu is cleared only if it is still this one, as a newer KelvraApp may have set its
// own. Window and menu have no parent and are deleted here; the session and the root model are
// children of this object and go later, so the views are gone before them.
KelvraApp::~KelvraApp()
{
    if (ApplicationMenu::menu() == m_menu)
        ApplicationMenu::setMenu(nullptr);
    delete m_window;
    delete m_menu;
}

QSize KelvraApp::defaultWindowSize(bool hasCompleteStoredSession)
{
    return hasCompleteStoredSession ? QSize(1280, 840) : QSize(860, 680);
}

namespace {

// The application the process-wide activation observer serves: the latest one made.
QPointer<KelvraApp> &currentApp()
{
    static QPointer<KelvraApp> app;
    return app;
}

} // namespace

void KelvraApp::installActivationObserver()
{
    // Each new KelvraApp takes over here, while the connection below is made once per process. It
    // is bound to qApp and finds its target through the guarded pointer, so it does nothing after
    // that target is destroyed.
    currentApp() = this;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                     [](Qt::ApplicationState state) {
                         KelvraApp *app = currentApp();
                         if (!app || state != Qt::ApplicationActive)
                             return;
                         app->m_placement->startWindowPlacement();
                         app->m_updatePresentation->becameActive();
                         if (MainWindowModel *today = app->m_rootView->todayModel())
                             today->sceneDidBecomeActive();
                     });
    // Runs when the event loop next turns, after the constructor has finished, and so starts a
    // placement even if no change of the application state is reported at launch.
    QTimer::singleShot(0, qApp, [] {
        if (KelvraApp *app = currentApp())
            app->m_placement->startWindowPlacement();
    });
}

void KelvraApp::showAndPlace()
{
    // show() alone would leave a minimized window minimized.
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_placement->placeMainWindows();
    // The update presentation hears of the first showing only, not of later reopenings.
    if (!m_shown) {
        m_shown = true;
        m_updatePresentation->appeared();
    }
}
