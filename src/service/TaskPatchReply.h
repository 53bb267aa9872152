#pragma once

#include "KelvraPerson.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QJsonObject;

// The top-level fields of a task PATCH answer; a missing key or one of another type is absent.
struct TaskPatchReply
{
    std::optional<QDateTime> dueAt;
    std::optional<QString> title;
    QList<KelvraPerson> assignees;
    std::optional<QString> scriptUrl;
    std::optional<QString> coverURL;
    std::optional<QString> caption;
    std::optional<bool> stationCircled;
    std::optional<QString> reviewStatus;
    // Absent when the answer has no number under "version".
    std::optional<qint64> version;

    static TaskPatchReply fromJson(const QJsonObject &json);
};
