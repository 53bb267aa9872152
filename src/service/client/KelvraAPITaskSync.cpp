#include "Clock.h"
#include "HttpConnectionPool.h"
#include "JsonReading.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KnownSyncPage.h"
#include "OffThread.h"
#include "TaskSyncPages.h"
#include "TaskSyncResult.h"
#include "WaitingDispatcher.h"

#include <QCoreApplication>

namespace {
constexpr int taskPageTimeoutSeconds = 45;
} // namespace

QCoro::Task<TaskSyncResult> KelvraAPI::fetchTasks(QString token, std::optional<qint64> since,
                                                  CancelToken cancel) const
{
    co_return co_await fetchTasks(std::move(token), since, std::move(cancel), Clock::system(), {});
}

QCoro::Task<TaskSyncResult> KelvraAPI::fetchTasks(QString token, std::optional<qint64> since,
                                                  CancelToken cancel, const Clock &clock,
                                                  std::shared_ptr<const KnownSyncPage> known,
                                                  std::shared_ptr<const KnownTaskItems> knownItems,
                                                  bool hashRecords,
                                                  std::shared_ptr<TaskRecordSink> sink) const
{
    cancel.throwIfCancelled();
    // Every page is asked only while the device does not report that it is offline; the report
    // is heard here, on the GUI thread, for the thread that asks.
    QObject watching;
    const std::shared_ptr<const std::atomic<bool>> offline = offlineWatch(
        getRequest(QStringLiteral("app/tasks"), token, {}, taskPageTimeoutSeconds), watching);
    // The pages follow one another, each asked with the token the last one gave: they are asked
    // and read on a thread of their own, one after the other where they arrive, so that neither
    // the GUI thread nor the workers take part in each page. The thread waits on the network,
    // 45 s at most per page. This frame, which holds the token and the cancel it reads, lasts
    // until the thread is done even when its caller lets go of it; the thread asks with a copy
    // of this value, which may go with its owner meanwhile.
    co_return co_await OffThread::runAlone([&, api = *this, offline, known = std::move(known),
                                            knownItems = std::move(knownItems), hashRecords,
                                            sink = std::move(sink)]() mutable {
        return api.syncTaskPages(token, since, cancel, *offline, clock, std::move(known),
                                 std::move(knownItems), hashRecords, std::move(sink));
    });
}

TaskSyncResult KelvraAPI::syncTaskPages(const QString &token, std::optional<qint64> since,
                                        const CancelToken &cancel, const std::atomic<bool> &offline,
                                        const Clock &clock,
                                        std::shared_ptr<const KnownSyncPage> known,
                                        std::shared_ptr<const KnownTaskItems> knownItems,
                                        bool hashRecords,
                                        std::shared_ptr<TaskRecordSink> sink) const
{
    WaitingDispatcher *dispatcher = WaitingDispatcher::installOnThisThread();
    // The pages go over one kept connection, closed at the end.
    const HttpConnectionPool::ThreadScope connections;

    TaskSyncPages pages(since.has_value(), clock, std::move(known), std::move(knownItems),
                        hashRecords, std::move(sink));
    QMap<QString, QString> query;
    if (since)
        query.insert(QStringLiteral("since"), QString::number(*since));
    for (;;) {
        const Answer answer = exchangeWaiting(
            getRequest(QStringLiteral("app/tasks"), token, query, taskPageTimeoutSeconds), cancel,
            offline, *dispatcher);
        // Sockets let go of during the exchange go now, never from inside their own signals (what
        // is left at the end goes with the thread).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!answer.isSuccess()) {
            const JsonTree tree = JsonTree::fromJson(answer.body);
            throw answer.failure(jsonText(tree.root().value(QLatin1String("message"))));
        }
        const std::optional<QString> next = pages.addPage(answer.body);
        if (!next)
            break;
        query = {{QStringLiteral("pageToken"), *next}};
    }
    return pages.result();
}
