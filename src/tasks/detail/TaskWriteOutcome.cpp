#include "TaskWriteOutcome.h"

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
