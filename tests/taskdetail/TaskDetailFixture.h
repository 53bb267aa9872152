#pragma once

#include "KelvraAccount.h"
#include "KelvraTaskRecord.h"
#include "SampleOrganisation.h"
#include "SeedTasks.h"
#include "ShanghaiCalendar.h"
#include "StoreFixture.h"
#include "TaskDetailModel.h"
#include "TaskReads.h"

#include <memory>

// A fixture's way to a flow's state where no command leads there (a picker held open, a time
// given to one item); the flows declare it a friend.
class TaskDetailTestAccess
{
public:
    static TaskDueDateState &state(TaskDueDateEdit &flow) { return flow.m_state; }
    static TaskDeletionState &state(TaskDeletion &flow) { return flow.m_state; }
    static TaskHistoryState &state(TaskDetailHistory &flow) { return flow.m_state; }
    static TaskStageState &state(TaskStageActions &flow) { return flow.m_state; }
    static TaskFieldsState &state(TaskDetailFields &flow) { return flow.m_state; }
    static TaskPeopleState &state(TaskSubtaskPeople &flow) { return flow.m_state; }
    static TaskSubtasksState &state(TaskSubtasks &flow) { return flow.m_state; }
    // The fields the overlay's model keeps itself, and its change signal after a set-up.
    static TaskDetailState &state(TaskDetailModel &model) { return model.m_state; }
    static void notify(TaskDetailModel &model) { model.notify(); }
    // The resync steps a store change or a record read runs, fed directly.
    static void resyncFromTask(TaskDetailModel &model, const QList<TodayTask> &children, bool force)
    {
        model.resyncFromTask(children, force);
    }
    static void applyLivePublishFields(TaskDetailModel &model) { model.applyLivePublishFields(); }
    static void applyServerPublishFields(TaskDetailModel &model, int row,
                                         const KelvraTaskRecord &record, const TodayTask &child)
    {
        model.applyServerPublishFields(row, record, child);
    }
};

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
    task.id() = id;
    task.recordId() = id;
    task.phase() = phase;
    task.quantity() = quantity;
    task.note() = id + QStringLiteral(" 标题");
    task.assigneeName() = QStringLiteral("陈思雨");
    task.assigneeIds() = {QStringLiteral("m-chen")};
    task.allChildren() = children;
    task.projectIds() = {QStringLiteral("p-chayin")};
    task.completedFlag() = false;
    return task;
}

inline TodayTask detailChild(const QString &id, const QString &phase, const QString &assignee,
                             std::optional<QDateTime> due = std::nullopt)
{
    TodayTask child = detailTask(id, phase);
    child.assigneeIds() = assignee.isEmpty() ? QStringList() : QStringList {assignee};
    child.assigneeName() = assignee.isEmpty() ? QString() : assignee + QStringLiteral("名");
    child.dueDate() = due;
    child.parentId() = QStringLiteral("pack");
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

// A store against the local service with a pinned clock, signed in as the member an account of
// detailAccount stands for. The model's rules read only the store's state.
struct DetailFixture
{
    StoreFixture store {SessionSource::Account, shanghai(2024, 3, 4, 10, 0)};

    SessionStore &session() { return *store.store; }

    // Signs in as 林晓 (a super account) or 孙磊, who may see tasks and edit them as `account`
    // may; no account signs out.
    void setAccount(const std::optional<KelvraAccount> &account)
    {
        store.signOut();
        if (!account)
            return;
        const QString memberId = account->openId;
        if (!account->isSuper) {
            QJsonObject member = store.service.state().member(memberId);
            QJsonObject permissions = member.value("permissions").toObject();
            QJsonObject edit = permissions.value("edit").toObject();
            permissions.insert("tasks", account->permissions.showsModule(PermissionModule::Tasks));
            edit.insert("tasks", account->permissions.canEditModule(PermissionModule::Tasks));
            permissions.insert("edit", edit);
            member.insert("permissions", permissions);
            store.service.state().putMember(member);
        }
        if (!signInWithToken(session(), store.service, SampleOrganisation::tokenFor(memberId)))
            qWarning("the sign-in as %s did not load its tasks", qPrintable(memberId));
        store.service.clearRequests();
    }

    // The service's tasks become `tasks` and the store reads them. A pack stands for its
    // children: the service sends tasks one by one, and the store folds them into rows.
    void setLiveTasks(const QList<TodayTask> &tasks)
    {
        QList<TodayTask> sent;
        for (const TodayTask &task : tasks)
            sent << (task.allChildren().isEmpty() ? QList<TodayTask> {task} : task.allChildren());
        if (!seedTasks(session(), store.service, sent))
            qWarning("the refresh after the tasks changed failed");
    }

    // The store's row that holds the task `id`, as a page opens it; empty when there is none.
    TodayTask rowHolding(const QString &id)
    {
        for (const TodayTask &row : session().taskReads().foldedTasks()) {
            for (const TodayTask &member : row.children()) {
                if (member.id() == id)
                    return row;
            }
        }
        return {};
    }

    std::unique_ptr<TaskDetailModel> model(const TodayTask &task, bool allowsRestore = false)
    {
        return std::make_unique<TaskDetailModel>(session(), store.clock, task, allowsRestore);
    }
};
