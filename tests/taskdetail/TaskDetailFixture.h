#pragma once

#include "KelvraAccount.h"
#include "ShanghaiCalendar.h"
#include "StoreFixture.h"
#include "TaskDetailModel.h"

#include <memory>

// Monday 4 March 2024, 10:00 in Shanghai.
inline QDateTime shanghai(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second),
                     ShanghaiCalendar::timeZone());
}

inline TodayTask detailTask(const QString &id, const QString &phase,
                            const QList<TodayTask> &children = {}, qint64 quantity = 1)
{
    TodayTask task;
    task.id = id;
    task.recordId = id;
    task.phase = phase;
    task.quantity = quantity;
    task.note = id + QStringLiteral(" 标题");
    task.assigneeName = QStringLiteral("陈思雨");
    task.assigneeIds = {QStringLiteral("m-chen")};
    task.allChildren = children;
    task.projectIds = {QStringLiteral("p-chayin")};
    task.completedFlag = false;
    return task;
}

inline TodayTask detailChild(const QString &id, const QString &phase, const QString &assignee,
                             std::optional<QDateTime> due = std::nullopt)
{
    TodayTask child = detailTask(id, phase);
    child.assigneeIds = assignee.isEmpty() ? QStringList() : QStringList {assignee};
    child.assigneeName = assignee.isEmpty() ? QString() : assignee + QStringLiteral("名");
    child.dueDate = due;
    child.parentId = QStringLiteral("pack");
    return child;
}

inline KelvraAccount detailAccount(bool super, bool editsTasks)
{
    KelvraAccount account;
    account.accountId = QStringLiteral("acc-test");
    account.openId = super ? QStringLiteral("m-lin") : QStringLiteral("m-sun");
    account.name = super ? QStringLiteral("林晓") : QStringLiteral("孙磊");
    account.isSuper = super;
    account.permissions.setModuleVisible(PermissionModule::Tasks, true);
    account.permissions.setModuleEditable(PermissionModule::Tasks, editsTasks);
    return account;
}

// A store with a pinned clock and a chosen account, no sign-in: the model's rules read only the
// store's state. The local service is there for the suites that send requests.
struct DetailFixture
{
    StoreFixture store {SessionSource::Account, shanghai(2024, 3, 4, 10, 0)};

    SessionStore &session() { return *store.store; }
    void setAccount(std::optional<KelvraAccount> account)
    {
        SessionStoreTestAccess(session()).setAccount(account);
    }
    void setLiveTasks(const QList<TodayTask> &tasks)
    {
        SessionStoreTestAccess(session()).setRemoteTasks(tasks);
        SessionStoreTestAccess(session()).tasksDidChange();
    }
    std::unique_ptr<TaskDetailModel> model(const TodayTask &task, bool allowsRestore = false)
    {
        return std::make_unique<TaskDetailModel>(session(), store.clock, task, allowsRestore);
    }
};
