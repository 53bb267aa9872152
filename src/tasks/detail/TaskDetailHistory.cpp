/*
 * Fetches the history lines of the shown task or its subtasks and holds them for the panel.
 * Opening starts a load, which asks for one target after another and shows the lines only once all
 * have arrived. Each load takes a new epoch, and closing or resetting raises it too, so a load
 * that resumes after a wait can tell that it is outdated. The store's authentication generation
 * ties the result to the account in the same way.
 */
#include "TaskDetailHistory.h"

#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"
#include "TaskOperations.h"

#include <QPointer>
#include <QSet>

using namespace TaskDetailHelpers;

TaskDetailHistory::TaskDetailHistory(const TaskDetailContext &context)
    : m_context(context)
{ }

// Subtasks take the place of the task itself when there are any. Subtasks with the server ids 7, a
// placeholder and 7 again give one target. For other accounts the list is empty, so load sends no
// request and ends with no lines.
QList<TodayTask> TaskDetailHistory::targets() const
{
    const SessionStore &store = m_context.store();
    if (!store.permissions().isSuperAdmin())
        return {};
    const TaskDetailModel &hub = m_context.hub();
    const QList<TodayTask> &children = hub.subtasks().state().localChildren;
    const QList<TodayTask> source
        = children.isEmpty() ? QList<TodayTask> {hub.liveTask()} : children;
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

void TaskDetailHistory::open()
{
    if (m_context.hub().stageActions().isBusy())
        return;
    m_state.taskHistory.clear();
    m_state.historyHint.clear();
    // Must be set before load runs, since load drops its result when the panel is not presented.
    m_state.isHistoryPresented = true;
    m_context.notify();
    load();
}

void TaskDetailHistory::close()
{
    if (!m_state.isHistoryPresented)
        return;
    m_state.isHistoryPresented = false;
    // The presented flag alone would not do: if the panel is opened again before an old answer
    // arrives, only the epoch tells the two loads apart.
    ++m_state.historyEpoch;
    m_context.notify();
}

void TaskDetailHistory::reset()
{
    ++m_state.historyEpoch;
    m_state.taskHistory.clear();
    m_state.historyHint.clear();
    m_state.historyLoading = false;
    m_state.isHistoryPresented = false;
}

QCoro::Task<void> TaskDetailHistory::load()
{
    // The flow lives as long as its hub.
    QPointer<TaskDetailModel> hub(&m_context.hub());
    QPointer<SessionStore> store(&m_context.store());
    TaskDetailHistory *self = this;
    const TaskDetailContext &context = m_context;
    const int epoch = ++m_state.historyEpoch;
    const quint64 generation = store->authenticationGeneration();
    const QList<TodayTask> list = targets();
    m_state.historyLoading = true;
    m_state.historyHint.clear();
    m_state.taskHistory.clear();
    context.notify();
    // The order of the tests matters after a wait: the flow is gone with its hub, so the hub is
    // checked before self is touched, and the store before its generation is read.
    const auto current = [&] {
        return hub && store && store->authenticationGeneration() == generation
            && self->m_state.historyEpoch == epoch && self->m_state.isHistoryPresented;
    };
    QStringList lines;
    bool failed = false;
    for (const TodayTask &target : list) {
        if (!current())
            break;
        const QString record = target.recordId().trimmed();
        const QString id = record.isEmpty() ? target.id() : record;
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
        // One failure ends the whole load. If the second of three targets fails, the first one's
        // lines are dropped too and only the hint remains.
        if (failed)
            break;
        // With two or more targets every line is headed by its task's note, so that the reader can
        // tell them apart; a single target's lines stay as they came.
        for (const QString &line : std::as_const(fetched))
            lines << (list.size() >= 2 ? target.note() + QLatin1Char('\n') + line : line);
    }
    // The permission is asked again because it may have changed during the waits.
    if (!failed && current() && store->permissions().isSuperAdmin())
        self->m_state.taskHistory = lines;
    // Tests the epoch and not the account, so the loading mark also ends after an account change,
    // while a newer load keeps its own mark.
    if (hub && self->m_state.historyEpoch == epoch) {
        self->m_state.historyLoading = false;
        context.notify();
    }
}
