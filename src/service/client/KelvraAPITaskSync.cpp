#include "Clock.h"
#include "JsonReading.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KnownSyncPage.h"
#include "OffThread.h"
#include "TaskSyncPages.h"
#include "TaskSyncResult.h"

namespace {
constexpr int taskPageTimeoutSeconds = 45;
} // namespace

QCoro::Task<TaskSyncResult> KelvraAPI::fetchTasks(QString token, std::optional<qint64> since,
                                                  CancelToken cancel) const
{
    co_return co_await fetchTasks(std::move(token), since, std::move(cancel), Clock::system(), {});
}

QCoro::Task<TaskSyncResult>
KelvraAPI::fetchTasks(QString token, std::optional<qint64> since, CancelToken cancel,
                      const Clock &clock, std::shared_ptr<const KnownSyncPage> known,
                      std::shared_ptr<const KnownTaskItems> knownItems) const
{
    TaskSyncPages pages(since.has_value(), clock, std::move(known), std::move(knownItems));
    QMap<QString, QString> query;
    if (since)
        query.insert(QStringLiteral("since"), QString::number(*since));
    for (;;) {
        const Answer answer = co_await exchange(
            getRequest(QStringLiteral("app/tasks"), token, query, taskPageTimeoutSeconds), cancel);
        if (!answer.isSuccess()) {
            const JsonTree tree = JsonTree::fromJson(answer.body);
            throw answer.failure(jsonText(tree.root().value(QLatin1String("message"))));
        }
        // The pages are read beside the GUI thread, one after the other: nothing else touches
        // them meanwhile.
        const std::optional<QString> next
            = co_await OffThread::run([&pages, body = answer.body] { return pages.addPage(body); });
        if (!next)
            break;
        query = {{QStringLiteral("pageToken"), *next}};
    }
    co_return co_await OffThread::run([&pages] { return pages.result(); });
}
