/*
 * Turns an awaited store write into an optional error and ties it to the account it began under. A
 * flow takes a snapshot with sessionOf before writing; once the write returns, within compares
 * that snapshot with the store's present state, and failureOf converts whatever was thrown into a
 * value.
 */
#include "TaskWriteOutcome.h"

#include "SessionStore.h"

TaskWriteOutcome::Session TaskWriteOutcome::sessionOf(SessionStore &store)
{
    return {&store, store.sessionToken(), store.authenticationGeneration()};
}

bool TaskWriteOutcome::isCurrent(const Session &session)
{
    // The tracked pointer is null once the store is destroyed, which counts as no longer current.
    return session.store && session.store->source() == SessionSource::Account
        && session.store->sessionToken() == session.token
        && session.store->authenticationGeneration() == session.generation;
}

StoreFailure TaskWriteOutcome::accountSwitched()
{
    return StoreFailure::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "账号已切换，请重新打开任务")));
}

bool TaskWriteOutcome::refusedElsewhere(const std::exception_ptr &failure, const Session &session)
{
    const std::optional<StoreFailure> known = storeFailureOf(failure);
    // Both conditions matter: an Unauthorized failure passes through unchanged even after a
    // switch, and an exception that storeFailureOf does not recognise is never replaced.
    return known && known->kind() != StoreFailure::Kind::Unauthorized && !isCurrent(session);
}

QCoro::Task<std::optional<StoreFailure>> TaskWriteOutcome::failureOf(QCoro::Task<void> write)
{
    try {
        co_await std::move(write);
    } catch (const std::exception &) {
        co_return storeFailureOf(std::current_exception())
            .value_or(StoreFailure::unavailable(QString()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<StoreFailure>> TaskWriteOutcome::failureOf(Session session,
                                                                     QCoro::Task<void> write)
{
    co_return co_await failureOf(within(std::move(session), std::move(write)));
}
