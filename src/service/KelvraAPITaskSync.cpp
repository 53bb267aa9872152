/*
 * Collects all pages of the task list into one result. An exception on a later page leaves the
 * coroutine before the result is built, so the caller never receives part of a sync.
 */
#include "Clock.h"
#include "KelvraAPI.h"
#include "TaskSyncPages.h"
#include "TaskSyncResult.h"

namespace {
constexpr int taskPageTimeoutSeconds = 45;
} // namespace

QCoro::Task<TaskSyncResult> KelvraAPI::fetchTasks(QString token, std::optional<qint64> since,
                                                  CancelToken cancel) const
{
    TaskSyncPages pages(since.has_value(), Clock::system());
    QMap<QString, QString> query;
    if (since)
        query.insert(QStringLiteral("since"), QString::number(*since));
    for (;;) {
        const JsonTree page = co_await getTree(QStringLiteral("app/tasks"), token, query,
                                               taskPageTimeoutSeconds, cancel);
        const std::optional<QString> next = pages.addPage(page);
        if (!next)
            break;
        // Replaces the whole query, so since goes out with the first request only: since=1000
        // first, then pageToken alone for each further page. The loop ends when addPage returns no
        // token.
        query = {{QStringLiteral("pageToken"), *next}};
    }
    co_return pages.result();
}
