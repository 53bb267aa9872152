#pragma once

#include "AppLanguage.h"
#include "AvatarCache.h"
#include "NotificationServices.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

class Clock;
class KelvraMainWindow;
class MacAppUpdatePresentation;
class MacAppUpdater;
class MacWindowChrome;
class QAction;
class QMenu;
class RootModel;
class RootView;
class Scheduler;
class SessionStore;
class SessionTokenVault;
class WindowPlacementRunner;

// The application: the one session store, the interface language, the window with its chrome
// and root view, the placement runs on launch and activation, and the application menu.
class KelvraApp : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QUrl baseURL;
        SessionTokenVault *tokenVault = nullptr; // outlives the application
        std::optional<QString> startupToken;
        const Clock *clock = nullptr; // the system clock when null
        // Whether a complete saved session exists; read from the settings when absent.
        std::optional<bool> hasCompleteStoredSession;
        // The program's shared notification objects when absent.
        std::optional<NotificationServices> notifications;
        // The fetch of the kit's remote pictures; without one they are not fetched.
        AvatarCache::Fetch imageFetch;
        // The program's shared updater and the system's timers when null.
        MacAppUpdater *updater = nullptr;
        Scheduler *scheduler = nullptr;
    };

    explicit KelvraApp(const Setup &setup, QObject *parent = nullptr);
    ~KelvraApp() override;

    SessionStore *session() const { return m_session; }
    AppLanguage appLanguage() const { return m_appLanguage; }
    RootModel *rootModel() const { return m_root; }
    RootView *rootView() const { return m_rootView; }
    KelvraMainWindow *window() const { return m_window; }
    MacWindowChrome *chrome() const { return m_chrome; }
    WindowPlacementRunner *placement() const { return m_placement; }
    QMenu *applicationMenu() const { return m_menu; }
    QAction *quitAction() const { return m_quit; }
    QAction *checkForUpdatesAction() const { return m_checkForUpdates; }
    MacAppUpdatePresentation *updatePresentation() const { return m_updatePresentation; }

    // The first window size: the main size with a complete saved session, else the sign-in
    // size.
    static QSize defaultWindowSize(bool hasCompleteStoredSession);
    // Shows the window (again), brings it forward and places it: launch, reopening, a second
    // start, a click on one of the program's notifications.
    void showAndPlace();

private:
    void installActivationObserver();
    void followPrivacyConsent();

    const Clock &m_clock;
    SessionStore *m_session;
    AppLanguage m_appLanguage;
    RootModel *m_root;
    KelvraMainWindow *m_window;
    MacWindowChrome *m_chrome;
    RootView *m_rootView;
    WindowPlacementRunner *m_placement;
    QMenu *m_menu;
    QAction *m_checkForUpdates;
    QAction *m_quit;
    MacAppUpdatePresentation *m_updatePresentation;
    bool m_shown = false;
};
