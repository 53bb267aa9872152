/*
 * Reads the reply to a task write: the confirmed task alone decides here whether the result is
 * absent.
 */
#include "TaskCompletionReply.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<TaskCompletionReply> TaskCompletionReply::fromJson(const QJsonObject &json,
                                                                 const QString &confirmationKey,
                                                                 const QString &itemsKey)
{
    const QJsonValue confirmation = json.value(confirmationKey);
    if (!confirmation.isObject())
        return std::nullopt;
    auto task = KelvraTaskRecord::fromJson(confirmation.toObject());
    if (!task)
        return std::nullopt;
    // A missing items key hands an undefined value to the list reader instead of returning absent.
    return TaskCompletionReply {std::move(*task), KelvraTaskRecord::list(json.value(itemsKey))};
}
