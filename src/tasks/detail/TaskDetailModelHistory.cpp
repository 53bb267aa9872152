#include "TaskDetailModel.h"

#include "AccountProject.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskCancelled.h"
#include "TaskDetailModelHelpers.h"
#include "TaskOperations.h"

using namespace TaskDetailHelpers;

// Outcome hints.

void TaskDetailModel::beginTerminationWork(const QString &reason)
{
    m_state.isWorking = true;
    m_state.terminateReason = reason;
    m_state.terminateHint.reset();
    emit changed();
}

void TaskDetailModel::showTerminationFailure(const StoreFailure &error)
{
    m_state.isWorking = false;
    m_state.terminateHint
        = error.line(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "终止失败，理由已保留，请重试")));
    emit changed();
}

void TaskDetailModel::showRestoreFailure(const StoreFailure &error)
{
    m_state.isWorking = false;
    m_state.restoreHint
        = error.line(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没有恢复到现行任务")));
    emit changed();
}

// Header, restore and history.

QString TaskDetailModel::projectName() const
{
    const QString t = liveTask().project.trimmed();
    const std::optional<AccountProject> project = taskProject();
    const QString p = project ? project->name.trimmed() : QString();
    if (t.isEmpty())
        return p;
    return t.startsWith(QStringLiteral("rec")) && !p.isEmpty() ? p : t;
}

ProjectPerson TaskDetailModel::projectLeader() const
{
    const std::optional<AccountProject> project = taskProject();
    const TodayTask &task = m_state.task;
    ProjectPerson leader;
    const QString producer = project ? project->producer.trimmed() : QString();
    leader.name = producer.isEmpty() ? task.producerName : producer;
    leader.avatarUrl = project && project->producerAvatarUrl
        ? project->producerAvatarUrl
        : std::optional<QString>(task.producerAvatarUrl);
    const QString colour = project ? project->producerAvatarColor.trimmed() : QString();
    leader.avatarColor = colour.isEmpty() ? task.producerAvatarColor : colour;
    const QString id = project && project->producerId ? project->producerId->trimmed() : QString();
    leader.id = id.isEmpty() ? task.producerId.value_or(QString()) : id;
    return leader;
}

bool TaskDetailModel::showsTerminateButton() const
{
    const TodayTask live = liveTask();
    return m_store->permissions().canEditPublish() && !m_state.allowsRestore && !live.isCompleted()
        && !live.terminated && !m_state.didFinishFlow && canActOnTask();
}

bool TaskDetailModel::showsRestoreButton() const
{
    return m_state.allowsRestore && m_store->permissions().canManageTasks();
}

void TaskDetailModel::askRestore()
{
    if (m_state.isWorking)
        return;
    m_state.isRestoreConfirmPresented = true;
    emit changed();
}

void TaskDetailModel::cancelRestore()
{
    m_state.isRestoreConfirmPresented = false;
    emit changed();
}

QCoro::Task<void> TaskDetailModel::restoreTask()
{
    QPointer<TaskDetailModel> self(this);
    QPointer<SessionStore> store(m_store);
    if (m_state.isWorking)
        co_return;
    m_state.isRestoreConfirmPresented = false;
    m_state.isWorking = true;
    m_state.restoreHint.reset();
    emit changed();
    const QStringList ids = terminationTargetIds();
    for (const QString &id : ids) {
        try {
            if (!store)
                throw StoreFailure::unauthorized();
            co_await store->tasks().restoreTasks({id});
        } catch (const StoreFailure &error) {
            if (self)
                self->showRestoreFailure(error);
            co_return;
        } catch (const TaskCancelled &) {
            if (self)
                self->showRestoreFailure(StoreFailure::unavailable(QString()));
            co_return;
        } catch (...) {
            if (self)
                self->showRestoreFailure(StoreFailure::unavailable(QString()));
            co_return;
        }
        if (!self)
            co_return;
    }
    if (!self)
        co_return;
    m_state.isWorking = false;
    emit changed();
    emit closeRequested();
}

QList<TodayTask> TaskDetailModel::historyTargets() const
{
    if (!m_store || !m_store->permissions().isSuperAdmin())
        return {};
    const QList<TodayTask> source
        = m_state.localChildren.isEmpty() ? QList<TodayTask> {liveTask()} : m_state.localChildren;
    QList<TodayTask> targets;
    QSet<QString> seen;
    for (const TodayTask &task : source) {
        const QString id = task.serverId();
        if (isPlaceholderId(id) || seen.contains(id))
            continue;
        seen.insert(id);
        targets << task;
    }
    return targets;
}

void TaskDetailModel::openHistory()
{
    if (m_state.isWorking || m_state.primaryInFlight)
        return;
    m_state.taskHistory.clear();
    m_state.historyHint.clear();
    m_state.isHistoryPresented = true;
    emit changed();
    loadHistory();
}

void TaskDetailModel::closeHistory()
{
    if (!m_state.isHistoryPresented)
        return;
    m_state.isHistoryPresented = false;
    ++m_state.historyEpoch;
    emit changed();
}

QCoro::Task<void> TaskDetailModel::loadHistory()
{
    QPointer<TaskDetailModel> self(this);
    QPointer<SessionStore> store(m_store);
    if (!store)
        co_return;
    const int epoch = ++m_state.historyEpoch;
    const quint64 generation = store->authenticationGeneration();
    const QList<TodayTask> targets = historyTargets();
    m_state.historyLoading = true;
    m_state.historyHint.clear();
    m_state.taskHistory.clear();
    emit changed();
    const auto current = [&] {
        return self && store && store->authenticationGeneration() == generation
            && self->m_state.historyEpoch == epoch && self->m_state.isHistoryPresented;
    };
    QStringList lines;
    bool failed = false;
    for (const TodayTask &target : targets) {
        if (!current())
            break;
        const QString record = target.recordId.trimmed();
        const QString id = record.isEmpty() ? target.id : record;
        QStringList fetched;
        try {
            fetched = co_await store->tasks().fetchTaskHistory(id);
        } catch (const StoreFailure &error) {
            if (current())
                self->m_state.historyHint = error.userMessage();
            failed = true;
        } catch (...) {
            if (current())
                self->m_state.historyHint = StoreFailure::defaultMessage();
            failed = true;
        }
        if (failed)
            break;
        for (const QString &line : std::as_const(fetched))
            lines << (targets.size() >= 2 ? target.note + QLatin1Char('\n') + line : line);
    }
    if (!failed && current() && self->m_store->permissions().isSuperAdmin())
        self->m_state.taskHistory = lines;
    if (self && self->m_state.historyEpoch == epoch) {
        self->m_state.historyLoading = false;
        emit self->changed();
    }
}
