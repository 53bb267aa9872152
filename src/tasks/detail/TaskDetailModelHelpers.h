/*
 * Answers small questions about tasks, people and times through functions that hold no state:
 * placeholder ids are told by their prefix, times are compared by whole minute, and a person is
 * read from a task's assignee with its producer as fallback.
 */
#pragma once

#include "ProjectPerson.h"
#include "TaskStage.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <cmath>
#include <optional>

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

// Stricter than hasId: an id made only of blanks passes there and fails here.
inline bool hasTrimmedId(const ProjectPerson &person)
{
    return person.id.has_value() && !person.id->trimmed().isEmpty();
}

// Whole minutes since the epoch. The floor rounds down before 1970 too: 90 s gives 1 and -30 s
// gives -1, where integer division would give 0.
inline qint64 minuteKey(const QDateTime &date)
{
    return qint64(std::floor(double(date.toSecsSinceEpoch()) / 60.0));
}

// Compares clock minutes, not distance: 10:00:00 and 10:00:59 are the same, 10:00:59 and 10:01:00
// are not.
inline bool sameMinute(const QDateTime &a, const QDateTime &b)
{
    return minuteKey(a) == minuteKey(b);
}

inline QString firstAssigneeId(const TodayTask &task)
{
    return task.assigneeIds().isEmpty() ? QString() : task.assigneeIds().first();
}

inline QString targetServerId(const TodayTask &task)
{
    const QString record = task.recordId().trimmed();
    return record.isEmpty() ? task.id().trimmed() : record;
}

// The person becomes the task's only assignee; callers check that it has an id.
inline void giveAssignee(TodayTask &task, const ProjectPerson &person)
{
    task.assigneeName() = person.name;
    task.setAssigneeAvatarUrl(person.avatarUrl);
    task.setAssigneeAvatarColor(person.avatarColor);
    task.assigneeIds() = {*person.id};
}

// Keeps the first task of each id and the order of the list.
inline QList<TodayTask> uniqueById(const QList<TodayTask> &children)
{
    QList<TodayTask> result;
    QSet<QString> seen;
    for (const TodayTask &child : children) {
        if (seen.contains(child.id()))
            continue;
        seen.insert(child.id());
        result << child;
    }
    return result;
}

// The progress row's index of a phase.
inline int stageIndex(const QString &phase)
{
    const QList<Stage> progress = TaskStage::productionStages();
    const TaskStage stage(phase);
    // Tried from the latest stage back, so a phase that names several counts as the furthest. One
    // that names none of these four gives 0.
    for (const Stage later : {Stage::Publish, Stage::Edit, Stage::Shoot, Stage::Script}) {
        if (stage.names(later))
            return int(progress.indexOf(later));
    }
    return 0;
}

// A missing date counts as a value of its own: 10:00:05 and 10:00:40 do not differ, 10:00 and no
// date do. An empty list or a single entry never differs.
inline bool timesDiffer(const QList<std::optional<QDateTime>> &dates)
{
    QSet<QString> keys;
    for (const std::optional<QDateTime> &date : dates)
        keys.insert(date ? QString::number(minuteKey(*date)) : QStringLiteral("none"));
    return keys.size() > 1;
}

inline ProjectPerson assigneePerson(const TodayTask &task)
{
    ProjectPerson person;
    person.name = task.assigneeName();
    person.avatarUrl = task.assigneeAvatarUrl();
    if (!task.assigneeIds().isEmpty())
        person.id = task.assigneeIds().first();
    person.avatarColor = task.assigneeAvatarColor();
    return person;
}

// A name or an id alone is enough to count as an assignee, so the person returned may lack the
// other. The producer is used only when both are missing, and without a producer name the person
// is empty.
inline ProjectPerson assigneeOrProducer(const TodayTask &task)
{
    const QString name = task.assigneeName().trimmed();
    const QString first = firstAssigneeId(task);
    if (!name.isEmpty() || !first.isEmpty()) {
        ProjectPerson person = assigneePerson(task);
        person.name = name;
        return person;
    }
    const QString producer = task.producerName().trimmed();
    if (!producer.isEmpty())
        return ProjectPerson {producer, task.producerAvatarUrl(), task.producerId(),
                              task.producerAvatarColor()};
    return {};
}

// The id a publication sends for an item.
inline QString publicationItemTaskId(const TodayTask &task)
{
    const QString id = task.serverId().trimmed();
    return id.isEmpty() ? task.id() : id;
}

// Makes index valid by appending copies of fill: index 3 on a list of one adds three. A list
// already long enough is unchanged.
template<typename T> inline void growTo(QList<T> &list, int index, const T &fill)
{
    while (list.size() <= index)
        list.append(fill);
}

} // namespace TaskDetailHelpers
