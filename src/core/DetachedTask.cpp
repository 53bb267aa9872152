/*
 * Wraps work in a coroutine that catches what it throws and logs it by kind.
 */
#include "DetachedTask.h"

#include "TaskCancelled.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcDetachedTask, "kelvra.detached")

namespace {

// `what` is kept as a bare pointer across the await, so its text must outlive the work, as a
// literal does.
QCoro::Task<void> runToEnd(QCoro::Task<void> work, const char *what)
{
    try {
        co_await std::move(work);
    } catch (...) {
        logDroppedFailure(what);
    }
}

} // namespace

void logDroppedFailure(const char *what)
{
    try {
        // Rethrows the exception being handled to sort it by type; outside a catch block this ends
        // the program.
        throw;
    } catch (const TaskCancelled &) {
        qCDebug(lcDetachedTask) << what << "was cancelled";
    } catch (const std::exception &failure) {
        qCInfo(lcDetachedTask) << what << "failed:" << failure.what();
    } catch (...) {
        qCInfo(lcDetachedTask) << what << "failed";
    }
}

void runDetached(QCoro::Task<void> work, const char *what)
{
    runToEnd(std::move(work), what);
}
