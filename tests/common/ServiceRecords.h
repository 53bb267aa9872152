#pragma once

#include "LocalService.h"
#include "TodayTask.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <optional>

// Records in the local service's wire form, for suites that state a case as task values or as
// a handful of project keys: the store reads them back with a refresh.

namespace ServiceRecords {

inline QJsonValue instant(const std::optional<QDateTime> &at)
{
    return at ? QJsonValue(at->toMSecsSinceEpoch()) : QJsonValue();
}

inline void insertText(QJsonObject &record, const char *key, const std::optional<QString> &text)
{
    if (text)
        record.insert(QLatin1String(key), *text);
}

inline void insertInstant(QJsonObject &record, const char *key, const std::optional<QDateTime> &at)
{
    if (at)
        record.insert(QLatin1String(key), instant(at));
}

} // namespace ServiceRecords

// The record the service sends for `task`: its record id (else its id), title, stage, dates,
// people, project and dispatch state. Only the first assignee has a name on a task value; the
// others are sent by id.
inline QJsonObject taskRecord(const TodayTask &task)
{
    using namespace ServiceRecords;
    QJsonObject record {{"id", task.recordId().isEmpty() ? task.id() : task.recordId()},
                        {"title", task.note()},
                        {"quantity", task.quantity()},
                        {"terminated", task.terminated()},
                        {"dispatchHold", task.dispatchHold()},
                        {"version", task.version()}};
    if (!task.phase().isEmpty())
        record.insert("kind", task.phase());
    if (task.completedFlag())
        record.insert("completed", *task.completedFlag());
    if (task.overdueFlag())
        record.insert("overdue", *task.overdueFlag());
    if (task.elapsedDays())
        record.insert("elapsedDays", *task.elapsedDays());
    if (task.stationCircled())
        record.insert("stationCircled", true);
    insertInstant(record, "dueAt", task.dueDate());
    insertInstant(record, "createdAt", task.createdDate());
    insertInstant(record, "completedAt", task.completedAt());
    insertInstant(record, "terminatedAt", task.terminatedAt());
    insertInstant(record, "dispatchedAt", task.dispatchedAt());
    if (!task.project().isEmpty())
        record.insert("project", task.project());
    if (!task.projectIds().isEmpty())
        record.insert("projectIds", QJsonArray::fromStringList(task.projectIds()));
    if (task.parentId())
        record.insert("parentIds", QJsonArray {*task.parentId()});
    QJsonArray assignees;
    for (qsizetype i = 0; i < task.assigneeIds().size(); ++i) {
        QJsonObject person {{"id", task.assigneeIds().at(i)},
                            {"name",
                             i == 0 && !task.assigneeName().isEmpty() ? task.assigneeName()
                                                                      : task.assigneeIds().at(i)}};
        if (i == 0) {
            insertText(person, "avatarUrl", task.assigneeAvatarUrl());
            if (!task.assigneeAvatarColor().isEmpty())
                person.insert("avatarColor", task.assigneeAvatarColor());
        }
        assignees.append(person);
    }
    if (assignees.isEmpty() && !task.assigneeName().isEmpty())
        assignees.append(QJsonObject {{"name", task.assigneeName()}});
    record.insert("assignees", assignees);
    if (!task.taskOwnerName().isEmpty() || !task.taskOwnerId().isEmpty()) {
        QJsonObject owner {
            {"name", task.taskOwnerName().isEmpty() ? task.taskOwnerId() : task.taskOwnerName()}};
        if (!task.taskOwnerId().isEmpty())
            owner.insert("id", task.taskOwnerId());
        record.insert("taskAssignee", owner);
    }
    insertText(record, "reviewStatus", task.reviewStatus());
    insertText(record, "terminatedReason", task.terminatedReason());
    insertText(record, "scriptUrl", task.scriptUrl());
    insertText(record, "publishUrl", task.publishUrl());
    insertText(record, "coverURL", task.coverURL());
    insertText(record, "caption", task.caption());
    if (!task.dispatchNext().isEmpty())
        record.insert("dispatchNext", task.dispatchNext());
    if (!task.taskRemark().isEmpty())
        record.insert("remark", task.taskRemark());
    return record;
}

// A project record with the keys the task lists read: its name, status and producer.
inline QJsonObject projectRecord(const QString &id, const QString &name,
                                 const QString &status = QStringLiteral("合作中"),
                                 const QString &producerId = QString())
{
    QJsonObject record {{"id", id},
                        {"name", name},
                        {"status", status},
                        {"customerType", status},
                        {"placeholder", false},
                        {"version", 1}};
    if (!producerId.isEmpty())
        record.insert("producerId", producerId);
    return record;
}

// The service's live tasks become exactly `tasks` and the children they carry (the archive
// stays as it is).
inline void replaceServiceTasks(ServiceState &state, const QList<TodayTask> &tasks)
{
    for (const QJsonObject &held : state.tasks())
        state.removeTask(held.value(QLatin1String("id")).toString());
    const std::function<void(const QList<TodayTask> &)> put = [&](const QList<TodayTask> &list) {
        for (const TodayTask &task : list) {
            state.putTask(taskRecord(task));
            put(task.allChildren());
        }
    };
    put(tasks);
}

inline void replaceServiceProjects(ServiceState &state, const QList<QJsonObject> &projects)
{
    for (const QJsonObject &held : state.projects())
        state.removeProject(held.value(QLatin1String("id")).toString());
    for (const QJsonObject &project : projects)
        state.putProject(project);
}
