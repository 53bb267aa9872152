#include "StoreFailure.h"

std::optional<KelvraAPIError::Kind> failureKind(const std::exception_ptr &failure)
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

QString failureText(const std::exception_ptr &failure, const QString &fallback)
{
    if (!failure)
        return fallback;
    try {
        std::rethrow_exception(failure);
    } catch (const KelvraAPIError &error) {
        const QString message = error.userMessage();
        return message.isEmpty() ? fallback : message;
    } catch (...) {
        return fallback;
    }
}
