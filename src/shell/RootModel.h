#pragma once

#include "KelvraAccount.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

#include "LegalPages.h"
#include "NotificationServices.h"
#include "Scheduler.h"

class AuthEntry;
class Clock;
class RegistrationConsent;
class SessionStore;
class MainWindowModel;

// Chooses what the window shows from the session store: the sign-in side, the main window, or,
// while a restored session waits for the service, a busy mark at the main size (and the
// store's message with a retry when the service could not be reached). Times the main window's
// reveal after sign-in and gives the size limits of each side.
class RootModel : public QObject
{
    Q_OBJECT
public:
    enum class Side { SignIn, Main, RestoreWait, RestoreFailed };

    struct FrameLimits
    {
        QSizeF minimum;
        QSizeF ideal;
        QSizeF maximum;
        bool operator==(const FrameLimits &other) const = default;
    };

    static constexpr int revealDelayMilliseconds = 320;

    // `hasCompleteStoredSession` is the launch test; `reduceMotion` is read at each change.
    RootModel(SessionStore *store, bool hasCompleteStoredSession,
              std::function<bool()> reduceMotion, QObject *parent = nullptr);
    // The reveal's delay runs on `scheduler`.
    RootModel(SessionStore *store, bool hasCompleteStoredSession,
              std::function<bool()> reduceMotion, Scheduler &scheduler, QObject *parent = nullptr);

    Side side() const;
    // The models of the sides, made on the same store.
    MainWindowModel *makeMainModel(const Clock &clock,
                                   std::optional<NotificationServices> notifications,
                                   QObject *parent) const;
    AuthEntry *makeAuthEntry() const;
    // The consent the registration waits on, asked over whichever side shows.
    RegistrationConsent *registrationConsent() const;
    LegalPages legalPages() const;
    bool macMainReady() const { return m_macMainReady; }
    int shellTicket() const { return m_shellTicket; }
    // A restored session the service has not yet confirmed or refused.
    bool isRestorePending() const;
    // The mode the window chrome follows: the sign-in mode unless signed in or restoring.
    bool chromeAuth() const;
    FrameLimits frameLimits() const;
    static FrameLimits frameLimits(bool signedIn, bool mainReady);
    // The store's message while the restore failed.
    QString restoreMessage() const;
    // Asks the service again for the restored session.
    void retryRestore();

signals:
    void changed();

private:
    void storeChanged();
    void revealShell(bool signedIn);
    void endRestore();
    QCoro::Task<void> confirmAgain();

    QPointer<SessionStore> m_store;
    std::function<bool()> m_reduceMotion;
    Scheduler &m_scheduler;
    bool m_macMainReady;
    int m_shellTicket = 0;
    bool m_signedIn;
    bool m_restorePending = false;
    bool m_retrying = false;
    std::optional<KelvraAccount> m_restoredAccount;
    quint64 m_restoreGeneration = 0;
};
