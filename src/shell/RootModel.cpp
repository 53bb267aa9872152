/*
 * Follows the session store through its changed signal and keeps two flags, restore pending and
 * main ready, which side() and frameLimits() combine with the store's present state on each call.
 * A change in sign-in flips main ready after a delay, or at once under reduced motion, and a
 * ticket drops a delayed flip that a later one has replaced. A pending restore ends when the
 * store's source, account or generation changes, or when a retry finishes with no error message in
 * the store.
 */
#include "RootModel.h"

#include "AuthEntry.h"
#include "DetachedTask.h"
#include "MainWindowModel.h"
#include "SessionPersistence.h"
#include "SessionStore.h"

RootModel::RootModel(SessionStore *store, bool hasCompleteStoredSession,
                     std::function<bool()> reduceMotion, QObject *parent)
    : RootModel(store, hasCompleteStoredSession, std::move(reduceMotion), Scheduler::system(),
                parent)
{ }

// The store is read while the members are set up, so it must not be null here; the scheduler is
// held by reference and must outlive the model.
RootModel::RootModel(SessionStore *store, bool hasCompleteStoredSession,
                     std::function<bool()> reduceMotion, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_reduceMotion(std::move(reduceMotion))
    , m_scheduler(scheduler)
    , m_macMainReady(hasCompleteStoredSession)
    , m_signedIn(store->isSignedIn())
{
    // A session restored at start-up carries a provisional account until the service answers:
    // its phone flag is not yet known, so neither the phone step nor the sign-in size shows.
    if (store->source() == SessionSource::Account && store->account() && !m_signedIn
        && store->sessionToken()) {
        // The account and generation kept here are what storeChanged compares the store with to
        // see that an answer has come.
        m_restorePending = true;
        m_restoredAccount = store->account();
        m_restoreGeneration = store->authenticationGeneration();
    }
    connect(store, &SessionStore::changed, this, &RootModel::storeChanged);
}

bool RootModel::isRestorePending() const
{
    return m_restorePending;
}

RootModel::Side RootModel::side() const
{
    if (m_restorePending) {
        if (!m_retrying && m_store && m_store->errorMessage())
            return Side::RestoreFailed;
        return Side::RestoreWait;
    }
    // Just after a sign-in the main side is not yet ready, so the sign-in side stays up for the
    // 320 ms of the reveal.
    if (m_store && m_store->isSignedIn() && m_macMainReady)
        return Side::Main;
    return Side::SignIn;
}

bool RootModel::chromeAuth() const
{
    // Turns false as soon as the store is signed in, while side() may still give SignIn.
    return !(m_restorePending || (m_store && m_store->isSignedIn()));
}

RootModel::FrameLimits RootModel::frameLimits(bool signedIn, bool mainReady)
{
    const QSizeF unlimited(10000, 10000);
    if (signedIn && mainReady)
        return {{1280, 840}, {1280, 840}, unlimited};
    // Signed in but not yet ready, for example, the window keeps its 860 by 680 minimum but may
    // already grow.
    if (signedIn || mainReady)
        return {{860, 680}, {860, 680}, unlimited};
    return {{860, 680}, {860, 680}, {860, 680}};
}

RootModel::FrameLimits RootModel::frameLimits() const
{
    const bool signedIn = m_restorePending || (m_store && m_store->isSignedIn());
    return frameLimits(signedIn, m_macMainReady);
}

QString RootModel::restoreMessage() const
{
    if (!m_store || !m_store->errorMessage())
        return QString();
    return *m_store->errorMessage();
}

void RootModel::endRestore()
{
    m_restorePending = false;
    m_restoredAccount.reset();
}

void RootModel::storeChanged()
{
    if (!m_store)
        return;
    bool restoreEnded = false;
    if (m_restorePending) {
        // The service answered: the account was replaced, cleared or signed in anew.
        if (m_store->source() != SessionSource::Account
            || m_store->authenticationGeneration() != m_restoreGeneration
            || m_store->account() != m_restoredAccount) {
            endRestore();
            restoreEnded = true;
        }
    }
    const bool signedIn = m_store->isSignedIn();
    if (signedIn != m_signedIn) {
        m_signedIn = signedIn;
        revealShell(signedIn);
    } else if (restoreEnded && !signedIn && m_macMainReady) {
        // The restored account cannot use the main window: lock the window to the sign-in
        // size as after a sign-out.
        revealShell(false);
    }
    emit changed();
}

void RootModel::revealShell(bool signedIn)
{
    // If a sign-in takes ticket 1 and a sign-out 100 ms later takes ticket 2, the first callback
    // finds 2 and does nothing.
    const int ticket = ++m_shellTicket;
    if (m_reduceMotion && m_reduceMotion()) {
        // No signal here, as storeChanged and confirmAgain emit changed after they call this.
        m_macMainReady = signedIn;
        return;
    }
    QPointer<RootModel> self(this);
    m_scheduler.callAfter(revealDelayMilliseconds, [self, ticket, signedIn] {
        if (!self || self->m_shellTicket != ticket || !self->m_store)
            return;
        if (signedIn && self->m_store->isSignedIn())
            self->m_macMainReady = true;
        else if (!signedIn && !self->m_store->isSignedIn())
            self->m_macMainReady = false;
        else
            return;
        emit self->changed();
    });
}

void RootModel::retryRestore()
{
    // The m_retrying test keeps a second click from starting another confirm beside the first.
    if (!m_restorePending || m_retrying || !m_store || !m_store->sessionToken())
        return;
    confirmAgain();
}

QCoro::Task<void> RootModel::confirmAgain()
{
    QPointer<RootModel> self(this);
    QPointer<SessionStore> store = m_store;
    // Set before the error is cleared, so that side() gives RestoreWait while the attempt runs and
    // the restore is pending.
    m_retrying = true;
    store->setErrorMessage(std::nullopt);
    emit changed();
    try {
        co_await store->savedSession().confirm(*store->sessionToken(),
                                               store->authenticationGeneration());
    } catch (...) {
        logDroppedFailure("RootModel: confirmAgain");
    }
    // The model may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    m_retrying = false;
    // Confirmed with an account equal to the provisional one: the restore is over all the same.
    if (m_restorePending && store && !store->errorMessage()) {
        endRestore();
        if (!store->isSignedIn() && m_macMainReady)
            revealShell(false);
    }
    emit changed();
}

MainWindowModel *RootModel::makeMainModel(const Clock &clock,
                                          std::optional<NotificationServices> notifications,
                                          QObject *parent) const
{
    return new MainWindowModel(m_store, clock, notifications, parent);
}

AuthEntry *RootModel::makeAuthEntry() const
{
    return new AuthEntry(m_store);
}

RegistrationConsent *RootModel::registrationConsent() const
{
    return m_store ? &m_store->registrationConsent() : nullptr;
}

LegalPages RootModel::legalPages() const
{
    // Once the store is gone, the pages are built on an empty QUrl.
    return m_store ? m_store->legalPages() : LegalPages(QUrl());
}
