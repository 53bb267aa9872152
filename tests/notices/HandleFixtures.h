/*
 * Builds ready-made tasks and the project they belong to, on a fixed day so that nothing depends
 * on the current date. The held tasks from review, dispatch and publish all go through task() and
 * differ only in phase and next step; project() and projectRecord() give one project as an object
 * and as JSON.
 */
#pragma once

#include "AccountProject.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTimeZone>

// Handle-centre tasks of one project ("茶隐", produced by u-prod), due on one Shanghai day.
namespace handle {

inline QDateTime day(int hour = 18)
{
    return QDateTime(QDate(2026, 12, 18), QTime(hour, 0), QTimeZone("Asia/Shanghai"));
}

inline AccountProject project(const QString &producerId = QStringLiteral("u-prod"))
{
    AccountProject project;
    project.id = QStringLiteral("p1");
    project.name = QStringLiteral("茶隐");
    project.producerId = producerId;
    return project;
}

// The same project as the service sends it.
inline QJsonObject projectRecord(const QString &producerId = QStringLiteral("u-prod"))
{
    const AccountProject value = project(producerId);
    QJsonObject record {{"id", value.id},           {"name", value.name},   {"status", "合作中"},
                        {"customerType", "合作中"}, {"placeholder", false}, {"version", 1}};
    // An empty producer leaves the key out of the record instead of sending an empty string.
    if (!producerId.isEmpty())
        record.insert("producerId", producerId);
    return record;
}

inline TodayTask task(const QString &id, const QString &phase, const QString &next, bool hold)
{
    TodayTask task;
    task.id() = id;
    task.recordId() = id;
    task.phase() = phase;
    task.dispatchNext() = next;
    task.dispatchHold() = hold;
    task.project() = QStringLiteral("茶隐");
    task.projectIds() = {QStringLiteral("p1")};
    task.note() = QStringLiteral("标题 ") + id;
    task.dueDate() = day();
    // Created at 09:00 and due at 18:00 on the same day.
    task.createdDate() = day(9);
    task.version() = 3;
    return task;
}

inline TodayTask review(const QString &id)
{
    return task(id, QStringLiteral("剪辑"), QStringLiteral("审核"), true);
}

inline TodayTask dispatch(const QString &id)
{
    return task(id, QStringLiteral("脚本"), QStringLiteral("拍摄"), true);
}

inline TodayTask publish(const QString &id)
{
    return task(id, QStringLiteral("剪辑"), QStringLiteral("发布"), true);
}

inline TodayTask withChildren(TodayTask parent, const QList<TodayTask> &children)
{
    // Both lists get the same children and the quantity is their count, so the three agree: two
    // children give a quantity of 2.
    parent.children() = children;
    parent.allChildren() = children;
    parent.quantity() = children.size();
    return parent;
}

} // namespace handle
