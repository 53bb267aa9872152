/*
 * Lists the trash, restores or deletes single entries, purges it, and deletes completed tasks in
 * bulk. Listing, purging and the bulk delete await `requireCapability` before their own request,
 * so a probe that throws stops them before anything is sent. Deleting one entry goes through
 * `sendTrashDeletion`, shared with the task calls, and restoring posts directly.
 */
#include "KelvraTrashAPI.h"

#include "AppTrashRecord.h"
#include "FirstPerId.h"
#include "JsonReading.h"
#include "TrashDeletion.h"

namespace {

constexpr int trashTimeoutSeconds = 20;
constexpr int deleteCompletedTimeoutSeconds = 15;
constexpr int trashItemTimeoutSeconds = 15;

// The id is encoded and the suffix is not: id "42" gives "app/trash/42", and with "/restore" it
// gives "app/trash/42/restore".
QString trashItemPath(const QString &id, const QString &suffix = {})
{
    return QStringLiteral("app/trash/") + KelvraAPI::pathSegment(id) + suffix;
}

} // namespace

namespace KelvraTrashAPI {

QCoro::Task<QList<AppTrashRecord>> fetchTrash(KelvraAPI api, QString token, CancelToken cancel)
{
    co_await api.requireCapability(token, cancel);
    const QJsonObject answer
        = co_await api.get(QStringLiteral("app/trash"), token, {}, trashTimeoutSeconds, cancel);
    QList<AppTrashRecord> records;
    if (const auto items = jsonObjectArray(answer.value(QLatin1String("items")))) {
        for (const QJsonObject &item : *items) {
            // An entry that cannot be read is skipped, so one bad entry does not lose the rest of
            // the list.
            if (auto record = AppTrashRecord::fromJson(item))
                records.append(std::move(*record));
        }
    }
    co_return firstPerId(std::move(records));
}

QCoro::Task<void> deleteCompletedTasks(KelvraAPI api, QString token, QStringList taskIds,
                                       CancelToken cancel)
{
    co_await api.requireCapability(token, cancel);
    // An empty id list is still sent, as an empty array.
    const QJsonObject body {{QLatin1String("taskIds"), QJsonArray::fromStringList(taskIds)}};
    co_await api.send(KelvraAPI::postRequest(QStringLiteral("app/tasks/delete-completed"), body,
                                             token, deleteCompletedTimeoutSeconds),
                      cancel);
}

QCoro::Task<void> restoreTrashItem(KelvraAPI api, QString token, QString itemId, CancelToken cancel)
{
    const QString path = trashItemPath(itemId, QStringLiteral("/restore"));
    // The answer is dropped; success means only that the call did not throw.
    co_await api.postJSON(path, QJsonObject(), token, trashItemTimeoutSeconds, cancel);
}

QCoro::Task<void> deleteTrashItem(KelvraAPI api, QString token, QString itemId, CancelToken cancel)
{
    const QString path = trashItemPath(itemId);
    co_await sendTrashDeletion(api, path, token, cancel);
}

QCoro::Task<void> purgeTrash(KelvraAPI api, QString token, CancelToken cancel)
{
    co_await api.requireCapability(token, cancel);
    co_await api.postJSON(QStringLiteral("app/trash/purge"), QJsonObject(), token,
                          trashItemTimeoutSeconds, cancel);
}

} // namespace KelvraTrashAPI
