/*
 * Keeps the account session across runs: restores the saved entry and token into the store,
 * confirms them with the service, and saves or forgets them later. What was last written is
 * remembered in memory, so that repeated saves cost nothing, and it has to be kept in step with
 * the settings and the keychain. Keychain work runs as a chain of jobs, each waiting for the one
 * before, while service calls run detached and check on return that the session is still the same.
 */
#include "SessionPersistence.h"
#include "KelvraAuthAPI.h"
#include "StoreInternals.h"

#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraViewer.h"
#include "SessionStore.h"
#include "SessionTokenVault.h"
#include "StoreContext.h"
#include "StoreFailure.h"
#include "StoreJob.h"
#include "StoreOutcome.h"
#include "StoredSession.h"

#include <QSettings>

namespace {

QCoro::Task<void> writeVaultToken(SessionTokenVault *vault, QString token,
                                  std::function<void()> onFailure)
{
    const bool written = co_await vault->writeToken(std::move(token));
    if (!written)
        onFailure();
}

QCoro::Task<void> removeVaultToken(SessionTokenVault *vault)
{
    co_await vault->removeToken();
}

// The arguments are taken by value so that they live in the coroutine's frame, as the caller does
// not wait for it.
QCoro::Task<void> logout(KelvraAPI api, QString token, CancelToken lifetime)
{
    co_await KelvraAuthAPI::logout(api, token, lifetime);
}

} // namespace

SessionPersistence::SessionPersistence(StoreContext &context)
    : m_context(context)
{ }

void SessionPersistence::resume()
{
    SessionStore &store = m_context.store();
    if (!store.privacyAccepted() || store.sessionToken() || store.source() != SessionSource::Guest)
        return;
    restore();
    // restore reports nothing; a token in the store is the sign that it put a session back.
    if (!store.sessionToken())
        return;
    StoreContext::startDetached(confirm(*store.sessionToken(), store.authenticationGeneration()));
}

void SessionPersistence::restore()
{
    QSettings settings;
    const std::optional<StoredSession::Entry> entry = StoredSession::readEntry(settings);
    if (!entry)
        return;
    if (entry->value(QStringLiteral("openId")).isEmpty()
        || entry->value(QStringLiteral("name")).isEmpty())
        return;
    // A session saved with another service stays saved for it and is not touched here.
    if (!StoredSession::isFor(*entry, m_context.environment().baseURL))
        return;
    // The token comes from the keychain only; the entry never carries one.
    const std::optional<QString> token = m_context.environment().startupToken;
    if (!token || token->isEmpty())
        return;
    StoreChangeBatch batch(m_context);
    m_context.areas().session().setToken(token);
    m_context.areas().session().setSource(SessionSource::Account);
    m_context.areas().session().setAccount(StoredSession::restoredAccount(*entry));
    // An entry without a cursor leaves the store's cursor as it is.
    if (const std::optional<qint64> cursor = StoredSession::restoredCursor(*entry))
        m_context.areas().refresh().setTaskCursor(cursor);
    // What the settings and the keychain hold already: a save that would write the same again
    // writes nothing.
    m_savedEntry = *entry;
    // m_savedEntrySource stays empty here, so the first save still builds an entry, but writes it
    // only if it differs from the restored one.
    m_savedToken = *token;
}

QCoro::Task<void> SessionPersistence::confirm(QString token, quint64 generation)
{
    const QPointer<SessionStore> alive = m_context.storePointer();
    const Outcome<KelvraViewer> viewer = co_await settle(m_context.api().fetchViewer(token));
    // The store may have been destroyed, signed out or signed in again while the request ran, and
    // such a late answer is dropped. `alive` is tested first because the other tests read through
    // it.
    if (!alive || alive->sessionToken() != token || alive->authenticationGeneration() != generation)
        co_return;
    SessionStore &store = *alive;
    if (viewer.succeeded()) {
        if (!store.privacyAccepted())
            co_return;
        {
            // The inner scope closes the batch before the reload below suspends. The save follows
            // applyViewer so that it writes the confirmed account, not the restored one.
            StoreChangeBatch batch(m_context);
            m_context.areas().session().applyViewer(viewer.value());
            save();
        }
        if (store.isSignedIn())
            co_await m_context.areas().refresh().reloadTasksFromStart();
        co_return;
    }
    // Only a refused token ends the session; after any other failure the restored session stays
    // and a message is shown.
    if (failureKind(viewer.failure()) == StoreFailure::Kind::Unauthorized) {
        store.clearSession();
        co_return;
    }
    store.setErrorMessage(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请联网后重试")));
}

void SessionPersistence::startKeychainWork(std::function<QCoro::Task<void>()> work)
{
    // Keychain calls run one after another, so a removal never overtakes an earlier write.
    auto previous = m_keychainWork;
    auto job = m_context.newJob();
    // The new job becomes the tail before the work starts, so a call made meanwhile waits for it.
    // A save followed by forget thus removes the token after the write has ended.
    m_keychainWork = job;
    // Captures nothing and takes all it needs as parameters: captures would die with the lambda
    // object while the coroutine is still suspended.
    auto run = [](std::shared_ptr<StoreJob> previous, std::shared_ptr<StoreJob> job,
                  std::function<QCoro::Task<void>()> work) -> QCoro::Task<void> {
        if (previous)
            co_await previous->join();
        // Settling the work lets a failure still reach finish(); otherwise whatever joins this job
        // would wait forever.
        co_await settle(work());
        job->finish();
    };
    run(previous, job, std::move(work));
}

void SessionPersistence::save()
{
    SessionStore &store = m_context.store();
    if (!store.sessionToken() || !store.account())
        return;
    // Every refresh saves; what is already saved is not written again, nor made again from
    // the same account, cursor and service.
    const KelvraAccount &account = *store.account();
    const std::optional<qint64> cursor = store.taskCursor();
    const QUrl &baseURL = m_context.environment().baseURL;
    const bool sameSource = m_savedEntry && m_savedEntrySource
        && m_savedEntrySource->taskCursor == cursor && m_savedEntrySource->baseURL == baseURL
        && m_savedEntrySource->account == account;
    if (!sameSource) {
        const StoredSession::Entry entry = StoredSession::entryFor(account, cursor, baseURL);
        // A changed account can still give the same entry, so the entries are compared too. The
        // source is recorded either way, which lets the next save stop at the cheaper comparison.
        if (m_savedEntry != entry) {
            m_entryWriter.write(entry);
            m_savedEntry = entry;
        }
        m_savedEntrySource = EntrySource {account, cursor, baseURL};
    }
    const QString token = *store.sessionToken();
    if (m_savedToken == token)
        return;
    // Set before the write ends, so a second save of the same token meanwhile starts no second
    // write.
    m_savedToken = token;
    SessionTokenVault *vault = &m_context.vault();
    const QPointer<SessionStore> alive = m_context.storePointer();
    // A write that fails is tried again at the next save.
    const auto forget = [this, alive, token] {
        // Forgets only its own token: if the write of A fails after B was saved, B stays
        // remembered.
        if (alive && m_savedToken == token)
            m_savedToken.reset();
    };
    startKeychainWork([vault, token, forget] { return writeVaultToken(vault, token, forget); });
}

// The keychain job is read after the entry's has ended, so keychain work started during that wait
// is joined as well. The local pointers keep the jobs alive while they are awaited.
QCoro::Task<void> SessionPersistence::settleKeychain()
{
    // The entry's writes settle too: the keychain and the settings are read together at start.
    if (auto job = m_entryWriter.writing())
        co_await job->join();
    if (auto job = m_keychainWork)
        co_await job->join();
}

void SessionPersistence::forget(const std::optional<QString> &token)
{
    m_entryWriter.remove();
    // Without these resets, signing in again with the same account or token would look already
    // saved, and nothing would be written back after the removal.
    m_savedEntry.reset();
    m_savedEntrySource.reset();
    m_savedToken.reset();
    SessionTokenVault *vault = &m_context.vault();
    startKeychainWork([vault] { return removeVaultToken(vault); });
    if (token)
        StoreContext::startDetached(logout(m_context.api(), *token, m_context.lifetime()));
}
