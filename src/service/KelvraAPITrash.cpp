#include "AppTrashRecord.h"
#include "JsonReading.h"
#include "KelvraAPI.h"

namespace {
constexpr int trashTimeoutSeconds = 20;
constexpr int deleteCompletedTimeoutSeconds = 15;
} // namespace

QCoro::Task<QList<AppTrashRecord>> KelvraAPI::fetchTrash(QString token, CancelToken cancel) const
{
    co_await requireCapability(token, cancel);
    const QJsonObject answer
        = co_await get(QStringLiteral("app/trash"), token, {}, trashTimeoutSeconds, cancel);
    QList<AppTrashRecord> records;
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
    const QJsonObject body {{QLatin1String("taskIds"), QJsonArray::fromStringList(taskIds)}};
    co_await postJSON(QStringLiteral("app/tasks/delete-completed"), body, token,
                      deleteCompletedTimeoutSeconds, cancel);
}
