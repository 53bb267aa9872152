#include "TaskWriteOutcome.h"

#include "SessionStore.h"

TaskWriteOutcome::Session TaskWriteOutcome::sessionOf(SessionStore &store)
{
    return {&store, store.sessionToken(), store.authenticationGeneration()};
}

bool TaskWriteOutcome::isCurrent(const Session &session)
{
    return session.store && session.store->source() == SessionSource::Account
        && session.store->sessionToken() == session.token
        && session.store->authenticationGeneration() == session.generation;
}

KelvraAPIError TaskWriteOutcome::accountSwitched()
{
    return KelvraAPIError::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "账号已切换，请重新打开任务")));
}

QCoro::Task<std::optional<KelvraAPIError>> TaskWriteOutcome::failureOf(QCoro::Task<void> write)
{
    try {
        co_await std::move(write);
    } catch (const KelvraAPIError &error) {
        co_return error;
    } catch (const std::exception &) {
        co_return KelvraAPIError::unavailable(QString());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<KelvraAPIError>> TaskWriteOutcome::failureOf(Session session,
                                                                       QCoro::Task<void> write)
{
    co_return co_await failureOf(within(std::move(session), std::move(write)));
}
