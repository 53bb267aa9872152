#include "StoreContext.h"

#include "KelvraAPIError.h"
#include "SessionStore.h"
#include "SessionStorePrivate.h"

StoreContext::StoreContext(SessionStore &store)
    : m_store(store)
{ }

QPointer<SessionStore> StoreContext::storePointer() const
{
    return &m_store;
}

QPointer<QObject> StoreContext::lifetime() const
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

StoreContext::SessionCheck StoreContext::takeSessionCheck() const
{
    const std::optional<QString> &token = m_store.sessionToken();
    if (!token)
        throwUnauthorized();
    return {*token, m_store.authenticationGeneration()};
}

bool StoreContext::holds(const SessionCheck &check) const
{
    return m_store.sessionToken() == check.token
        && m_store.authenticationGeneration() == check.generation;
}

void StoreContext::signOutIfRefused(const std::exception_ptr &failure, const QString &token)
{
    try {
        std::rethrow_exception(failure);
    } catch (const KelvraAPIError &error) {
        m_store.signOutIfRefused(error, token);
    } catch (...) { }
}

void StoreContext::throwUnauthorized()
{
    throw KelvraAPIError::unauthorized();
}

QCoro::Task<void> StoreContext::performWrite(WriteBody body)
{
    return m_store.performWrite(std::move(body));
}

QCoro::Task<void> StoreContext::runWrite(WriteBody body)
{
    return m_store.runWrite(std::move(body));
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

QCoro::Task<void> StoreContext::batchThenRefresh(QStringList ids, ItemRequest request,
                                                 AfterBatch after)
{
    const QStringList kept = distinctIds(ids);
    if (kept.isEmpty())
        co_return;
    const SessionCheck check = takeSessionCheck();
    const QPointer<QObject> alive = lifetime();
    std::exception_ptr failure;
    for (const QString &id : kept) {
        // A batch never goes on with the token of a session that has ended.
        if (!alive || !holds(check)) {
            failure = std::make_exception_ptr(KelvraAPIError::unauthorized());
            break;
        }
        const Outcome<void> sent
            = co_await settle(refusalSignsOut(request(id, check.token), check.token));
        if (!sent.succeeded()) {
            failure = sent.failure();
            break;
        }
    }
    // With the store gone nothing is left to refresh, but a failure is still the caller's.
    if (!alive) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    switch (after) {
    case AfterBatch::RefreshAnySession:
        co_await runFullRefresh();
        break;
    case AfterBatch::RefreshSameSession:
        if (!holds(check) && !failure)
            throwUnauthorized();
        if (holds(check))
            co_await runFullRefresh();
        break;
    case AfterBatch::RefreshAfterFailure:
        if (failure) {
            if (holds(check))
                co_await runFullRefresh();
        } else if (!holds(check)) {
            throwUnauthorized();
        }
        break;
    }
    if (failure)
        std::rethrow_exception(failure);
}
