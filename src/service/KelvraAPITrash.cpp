/*
 * Reads the trash and changes it through the service's `app/trash` and `app/tasks` paths. Each
 * method is a coroutine that suspends while the service answers, and takes its token, ids and
 * cancel token by value so that they live in the coroutine frame across the wait. The KelvraAPI
 * object itself is reached through `this`, so it has to outlive a running call.
 */
#include "AppTrashRecord.h"
#include "JsonReading.h"
#include "KelvraAPI.h"
#include "TrashDeletion.h"

namespace {

constexpr int trashTimeoutSeconds = 20;
constexpr int deleteCompletedTimeoutSeconds = 15;
constexpr int trashItemTimeoutSeconds = 15;

QString trashItemPath(const QString &id, const QString &suffix = {})
{
    // Only the id goes through pathSegment; the suffix is appended as it stands and brings its own
    // slash. An id 7 that pathSegment leaves unchanged gives "app/trash/7/restore" with
    // "/restore", and "app/trash/7" without a suffix.
    return QStringLiteral("app/trash/") + KelvraAPI::pathSegment(id) + suffix;
}

} // namespace

QCoro::Task<QList<AppTrashRecord>> KelvraAPI::fetchTrash(QString token, CancelToken cancel) const
{
    co_await requireCapability(token, cancel);
    const QJsonObject answer
        = co_await get(QStringLiteral("app/trash"), token, {}, trashTimeoutSeconds, cancel);
    QList<AppTrashRecord> records;
    // When "items" cannot be read as an array of objects, the result is the same empty list as for
    // an empty trash; a single unreadable record is merely skipped.
    if (const auto items = jsonObjectArray(answer.value(QLatin1String("items")))) {
        for (const QJsonObject &item : *items) {
            if (auto record = AppTrashRecord::fromJson(item))
                records.append(std::move(*record));
        }
    }
    co_return records;
}

QCoro::Task<void> KelvraAPI::deleteCompletedTasks(QString token, QStringList taskIds,
                                                  CancelToken cancel) const
{
    co_await requireCapability(token, cancel);
    // An empty id list is not held back: it is posted as an empty "taskIds" array.
    const QJsonObject body {{QLatin1String("taskIds"), QJsonArray::fromStringList(taskIds)}};
    co_await postJSON(QStringLiteral("app/tasks/delete-completed"), body, token,
                      deleteCompletedTimeoutSeconds, cancel);
}

QCoro::Task<void> KelvraAPI::restoreTrashItem(QString token, QString itemId,
                                              CancelToken cancel) const
{
    const QString path = trashItemPath(itemId, QStringLiteral("/restore"));
    co_await postJSON(path, QJsonObject(), token, trashItemTimeoutSeconds, cancel);
}

QCoro::Task<void> KelvraAPI::deleteTrashItem(QString token, QString itemId,
                                             CancelToken cancel) const
{
    const QString path = trashItemPath(itemId);
    co_await sendTrashDeletion(*this, path, token, cancel);
}

QCoro::Task<void> KelvraAPI::purgeTrash(QString token, CancelToken cancel) const
{
    co_await requireCapability(token, cancel);
    co_await postJSON(QStringLiteral("app/trash/purge"), QJsonObject(), token,
                      trashItemTimeoutSeconds, cancel);
}
