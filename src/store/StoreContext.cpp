#include "StoreContext.h"

#include "KelvraAPIError.h"
#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"
#include "SessionStorePrivate.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"
#include "UncertainWriteError.h"

namespace {

std::optional<KelvraAPIError::Kind> apiFailureKind(const std::exception_ptr &failure)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const KelvraAPIError &error) {
        return error.kind();
    } catch (...) {
        return std::nullopt;
    }
}

// The service's failure leaves the store as the store's own.
std::exception_ptr surfaced(const std::exception_ptr &failure)
{
    if (const std::optional<StoreFailure> known = storeFailureOf(failure))
        return std::make_exception_ptr(*known);
    return failure;
}

} // namespace

StoreContext::StoreContext(SessionStore &store)
    : m_store(store)
{ }

QPointer<SessionStore> StoreContext::storePointer() const
{
    return &m_store;
}

const KelvraAPI &StoreContext::api() const
{
    return m_store.d->m_api;
}

const Clock &StoreContext::clock() const
{
    return m_store.clock();
}

StoreContext::Session StoreContext::takeSession(WriteRules::Sender sender) const
{
    const std::optional<QString> &token = m_store.sessionToken();
    if (!token
        || (sender == WriteRules::Sender::Account && m_store.source() != SessionSource::Account))
        throwUnauthorized();
    return {*token, m_store.authenticationGeneration()};
}

bool StoreContext::holds(const Session &session) const
{
    return m_store.sessionToken() == session.token
        && m_store.authenticationGeneration() == session.generation;
}

bool StoreContext::guardHolds(WriteRules::Guard guard, const Session &session) const
{
    switch (guard) {
    case WriteRules::Guard::None:
        return true;
    case WriteRules::Guard::Token:
        return m_store.sessionToken() == session.token;
    case WriteRules::Guard::Account:
        return m_store.isCurrentAccount(session.token);
    case WriteRules::Guard::Session:
        return holds(session);
    }
    return false;
}

void StoreContext::signOutIfRefused(const std::exception_ptr &failure, const Session &session)
{
    if (apiFailureKind(failure) == KelvraAPIError::Kind::Unauthorized
        && m_store.sessionToken() == session.token)
        m_store.clearSession();
}

void StoreContext::throwUnauthorized()
{
    throw StoreFailure::unauthorized();
}

QCoro::Task<void> StoreContext::write(WriteRules rules, Send send, std::function<void()> apply)
{
    SessionStore &store = m_store;
    const Session session = takeSession(rules.sender);
    const QPointer<SessionStore> alive = &store;
    if (rules.busyMark)
        store.beginWriteBusy();
    std::exception_ptr failure;
    try {
        co_await send(session.token);
    } catch (...) {
        failure = std::current_exception();
    }
    // With the store gone nothing is applied; a failure is still the caller's.
    if (!alive) {
        if (failure)
            std::rethrow_exception(surfaced(failure));
        if (rules.ended == WriteRules::Ended::AccountSwitched)
            throw SessionStore::accountSwitchedError();
        if (rules.ended == WriteRules::Ended::Unauthorized)
            throwUnauthorized();
        co_return;
    }

    bool unconfirmed = false;
    {
        SessionStore::ChangeBatch batch(&store);
        if (failure) {
            if (rules.refusalSignsOut)
                signOutIfRefused(failure, session);
            unconfirmed = apiFailureKind(failure) == KelvraAPIError::Kind::Unconfirmed;
        } else if (!guardHolds(rules.guard, session)) {
            if (rules.ended == WriteRules::Ended::AccountSwitched)
                failure = std::make_exception_ptr(SessionStore::accountSwitchedError());
            else if (rules.ended == WriteRules::Ended::Unauthorized)
                failure = std::make_exception_ptr(StoreFailure::unauthorized());
        } else if (apply) {
            try {
                apply();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (rules.busyMark) {
            if (!failure)
                store.setWriteError(std::nullopt);
            else if (isUncertainWriteError(failure))
                store.setWriteError(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无网络")));
            store.endWriteBusy();
        }
    }

    // The store keeps what the service last said; a refresh tells what really happened.
    if (unconfirmed && guardHolds(WriteRules::Guard::Session, session))
        co_await store.requestRefresh(true, true);
    if (failure)
        std::rethrow_exception(surfaced(failure));
    switch (rules.after) {
    case WriteRules::After::Nothing:
        break;
    case WriteRules::After::Pull:
        store.schedulePullAfterWrite();
        break;
    case WriteRules::After::FullRefresh:
        co_await runFullRefresh();
        break;
    }
}

QCoro::Task<void> StoreContext::writeEach(WriteRules rules, QStringList ids, ItemSend send,
                                          BatchEnd after)
{
    const QStringList kept = distinctIds(ids);
    if (kept.isEmpty())
        co_return;
    const Session session = takeSession(rules.sender);
    const QPointer<SessionStore> alive = &m_store;
    rules.after = WriteRules::After::Nothing;
    // One busy period for the whole batch; it ends before the refresh, which waits for writes.
    if (rules.busyMark)
        m_store.beginWriteBusy();
    std::exception_ptr failure;
    for (const QString &id : kept) {
        // A batch never goes on with the token of a session that has ended.
        if (!alive || !holds(session)) {
            failure = std::make_exception_ptr(StoreFailure::unauthorized());
            break;
        }
        const Outcome<void> sent = co_await settle(
            write(rules, [&send, id](QString token) { return send(id, std::move(token)); }));
        if (!sent.succeeded()) {
            failure = sent.failure();
            break;
        }
    }
    if (!alive) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (rules.busyMark)
        m_store.endWriteBusy();
    switch (after) {
    case BatchEnd::RefreshAnySession:
        co_await runFullRefresh();
        break;
    case BatchEnd::RefreshSameSession:
    case BatchEnd::RefreshSameSessionChecked:
        if (!holds(session) && !failure)
            throwUnauthorized();
        if (holds(session))
            co_await runFullRefresh();
        if (after == BatchEnd::RefreshSameSessionChecked && !failure && (!alive || !holds(session)))
            throwUnauthorized();
        break;
    case BatchEnd::RefreshAfterFailure:
        if (failure) {
            if (holds(session))
                co_await runFullRefresh();
        } else if (!holds(session)) {
            throwUnauthorized();
        }
        break;
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> StoreContext::runFullRefresh()
{
    if (m_store.source() != SessionSource::Account)
        co_return;
    m_store.setTaskCursor(std::nullopt);
    co_await m_store.requestRefresh(true, true);
}

QStringList StoreContext::distinctIds(const QStringList &ids)
{
    QStringList kept;
    for (const QString &id : ids) {
        if (!id.isEmpty() && !kept.contains(id))
            kept << id;
    }
    return kept;
}
