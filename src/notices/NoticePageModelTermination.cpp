/*
 * Ends the tasks behind an open dispatch notice in stages that share m_state: a check whether to
 * offer it, a panel opened on a fixed list of task ids, and a coroutine that ends those ids one by
 * one. beginDispatchTermination has to come first, since it stores the ids and the authentication
 * generation that terminateDispatch demands. Ids already ended stay in the state, so a run that
 * stops halfway can be taken up again. Rights are checked task by task, and once more just before
 * a task is ended.
 */
#include "NoticePageModel.h"

#include "HandleLookups.h"
#include "HandleNotices.h"
#include "HandleTexts.h"
#include "KelvraAccount.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskOperations.h"
#include "TaskReads.h"

// The right comes from the publish edit permission or from being the producer of the task's
// project. Both ways need an account with a non-blank open id.
bool NoticePageModel::canTerminateDispatch(const TodayTask &task) const
{
    if (HandleNotices::handleKind(task) != NoticeKind::Dispatch)
        return false;
    if (!m_store || !m_store->account())
        return false;
    const QString openId = m_store->account()->openId.trimmed();
    // Without this, a blank open id would equal a blank producer id and grant the right.
    if (openId.isEmpty())
        return false;
    if (m_store->permissions().canEditPublish())
        return true;
    // The first project the task belongs to settles it, catalogue before remote; if its producer
    // is someone else, later matches are not tried.
    QList<AccountProject> projects = m_store->catalogProjects();
    projects += m_store->remoteProjects();
    for (const AccountProject &project : projects) {
        if (task.belongsToProject(project.id, project.name))
            return project.producerId && project.producerId->trimmed() == openId;
    }
    return false;
}

bool NoticePageModel::offersDispatchTermination() const
{
    if (!m_state.dispatchItem || m_state.dispatchItem->kind != NoticeKind::Dispatch)
        return false;
    // One endable target is enough for the offer, while beginDispatchTermination wants the right
    // on all of them, so an offered action can still end in the hint.
    for (const TodayTask &task : dispatchTargets()) {
        if (canTerminateDispatch(liveTask(task)))
            return true;
    }
    return false;
}

void NoticePageModel::beginDispatchTermination()
{
    if (m_state.dispatching || m_state.terminatingDispatch)
        return;
    if (!m_state.dispatchItem || m_state.dispatchItem->kind != NoticeKind::Dispatch)
        return;
    // Ended ids mean an earlier run stopped partway. The panel reopens on the same targets, reason
    // and generation, as a fresh start would forget which tasks are done.
    if (!m_state.terminatedDispatchIDs.isEmpty()) {
        m_state.showingDispatchTermination = true;
        emitChanged();
        return;
    }
    QList<TodayTask> live;
    for (const TodayTask &task : dispatchTargets())
        live << liveTask(task);
    // An empty list must count as refused, because the loop below would leave it allowed.
    bool allowed = !live.isEmpty();
    for (const TodayTask &task : live)
        allowed = allowed && canTerminateDispatch(task);
    if (!allowed) {
        m_state.dispatchHint = HandleTexts::key(HandleTexts::changedRights);
        emitChanged();
        return;
    }
    m_state.dispatchTerminationTargets = HandleLookups::distinctServerIds(live);
    m_state.terminatedDispatchIDs.clear();
    m_state.dispatchTerminationReason.clear();
    m_state.dispatchTerminationHint.reset();
    // terminateDispatch compares this with the store's generation, so a panel opened before a
    // change of generation ends nothing.
    m_state.dispatchTerminationGeneration = m_store->authenticationGeneration();
    m_state.pickingPersonKey.reset();
    m_state.pickingTimeKey.reset();
    m_state.remarkFocused = false;
    m_state.showingDispatchTermination = true;
    emitChanged();
}

void NoticePageModel::cancelDispatchTermination()
{
    m_state.showingDispatchTermination = false;
    emitChanged();
}

QCoro::Task<void> NoticePageModel::terminateDispatch()
{
    if (m_state.dispatching || m_state.terminatingDispatch)
        co_return;
    if (!m_state.dispatchItem || m_state.dispatchItem->kind != NoticeKind::Dispatch)
        co_return;
    if (m_state.dispatchTerminationTargets.isEmpty())
        co_return;
    QPointer<NoticePageModel> self(this);
    QPointer<SessionStore> store = m_store;
    if (!m_state.dispatchTerminationGeneration
        || *m_state.dispatchTerminationGeneration != store->authenticationGeneration())
        co_return;
    const QString reason = m_state.dispatchTerminationReason.trimmed();
    // The limit applies after trimming: a visible length of 40 passes, 41 is refused.
    if (reason.isEmpty() || visibleLength(reason) > 40) {
        m_state.dispatchTerminationHint
            = HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "请填写终止原因，最多40字"));
        emitChanged();
        co_return;
    }
    const quint64 generation = store->authenticationGeneration();
    m_state.terminatingDispatch = true;
    m_state.dispatchTerminationHint.reset();
    emitChanged();

    const QStringList targets = m_state.dispatchTerminationTargets;
    std::optional<StoreFailure> failure;
    for (const QString &id : targets) {
        // Makes a retry resume: if A ended and B failed out of A, B and C, the next run skips A
        // and starts at B.
        if (m_state.terminatedDispatchIDs.contains(id))
            continue;
        if (store->authenticationGeneration() != generation)
            co_return;
        const std::optional<TodayTask> live = store->taskReads().remoteTaskById(id);
        if (!live) {
            failure = StoreFailure::unavailable(
                HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "找不到任务，请关闭后重新查看")));
            break;
        }
        // A task found already ended counts as done and is not sent again.
        if (live->terminated) {
            m_state.terminatedDispatchIDs.insert(id);
            continue;
        }
        if (!canTerminateDispatch(*live)) {
            failure = StoreFailure::unavailable(HandleTexts::key(HandleTexts::changedRights));
            break;
        }
        try {
            co_await store->tasks().terminateTask(id, reason);
        } catch (const StoreFailure &error) {
            // Keep the error in a local for now: the model may be gone, so m_state must wait for
            // the check below.
            failure = error;
        }
        if (!self || !store || store->authenticationGeneration() != generation)
            co_return;
        if (failure)
            break;
        m_state.terminatedDispatchIDs.insert(id);
        emitChanged();
    }
    if (failure) {
        m_state.dispatchTerminationHint = failure->userMessage();
        if (!m_state.terminatedDispatchIDs.isEmpty())
            m_state.dispatchHint = HandleTexts::key(
                QT_TRANSLATE_NOOP("Kelvra", "部分任务已终止，请继续终止剩余任务或关闭后重新查看"));
        m_state.terminatingDispatch = false;
        emitChanged();
        co_return;
    }
    m_state.showingDispatchTermination = false;
    closeDispatch();
    m_state.terminatingDispatch = false;
    emitChanged();
}
