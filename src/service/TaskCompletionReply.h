#pragma once

#include "KelvraTaskRecord.h"

#include <QList>

class QJsonObject;

// A task write's confirmed task with the follow-up tasks the service made or changed.
struct TaskCompletionReply
{
    KelvraTaskRecord task;
    QList<KelvraTaskRecord> items;

    // Absent unless `confirmationKey` holds a readable task; the follow-ups come from `itemsKey`.
    static std::optional<TaskCompletionReply>
    fromJson(const QJsonObject &json, const QString &confirmationKey, const QString &itemsKey);

    bool operator==(const TaskCompletionReply &other) const = default;
};
