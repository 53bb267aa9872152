#pragma once

#include "TodayTask.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <cmath>

// Small helpers the task detail model shares between its source files.
namespace TaskDetailHelpers {
inline const QString localPrefix = QStringLiteral("local-");
inline const QString lookPrefix = QStringLiteral("look-");

inline bool isPlaceholderId(const QString &id)
{
    return id.startsWith(localPrefix) || id.startsWith(lookPrefix);
}

inline bool hasId(const ProjectPerson &person)
{
    return person.id.has_value() && !person.id->isEmpty();
}

inline bool hasTrimmedId(const ProjectPerson &person)
{
    return person.id.has_value() && !person.id->trimmed().isEmpty();
}

inline qint64 minuteKey(const QDateTime &date)
{
    return qint64(std::floor(double(date.toSecsSinceEpoch()) / 60.0));
}

inline bool sameMinute(const QDateTime &a, const QDateTime &b)
{
    return minuteKey(a) == minuteKey(b);
}

inline QString firstAssigneeId(const TodayTask &task)
{
    return task.assigneeIds.isEmpty() ? QString() : task.assigneeIds.first();
}

inline QString targetServerId(const TodayTask &task)
{
    const QString record = task.recordId.trimmed();
    return record.isEmpty() ? task.id.trimmed() : record;
}

// The person becomes the task's only assignee; callers check that it has an id.
inline void giveAssignee(TodayTask &task, const ProjectPerson &person)
{
    task.assigneeName = person.name;
    task.assigneeAvatarUrl = person.avatarUrl;
    task.assigneeAvatarColor = person.avatarColor;
    task.assigneeIds = {*person.id};
}

inline QList<TodayTask> uniqueById(const QList<TodayTask> &children)
{
    QList<TodayTask> result;
    QSet<QString> seen;
    for (const TodayTask &child : children) {
        if (seen.contains(child.id))
            continue;
        seen.insert(child.id);
        result << child;
    }
    return result;
}

template<typename T> inline void growTo(QList<T> &list, int index, const T &fill)
{
    while (list.size() <= index)
        list.append(fill);
}

} // namespace TaskDetailHelpers
