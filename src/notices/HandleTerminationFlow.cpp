/*
 * Ends the tasks of an open dispatch item after asking for a reason. Beginning checks the rights
 * and records the target ids with the authentication generation; terminating then works through
 * those ids one at a time. The ids already done are remembered, so a run that stops halfway can be
 * continued from the same prompt. The dispatch flow owns the item and its targets, and the two
 * flows check each other's state through the shared context.
 */
#include "HandleTerminationFlow.h"

#include "HandleDispatchFlow.h"
#include "HandleDraftFlow.h"
#include "HandleFlowContext.h"
#include "HandleLookups.h"
#include "HandleNotices.h"
#include "HandleTexts.h"
#include "KelvraAccount.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskOperations.h"
#include "TaskReads.h"

HandleTerminationFlow::HandleTerminationFlow(const HandleFlowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{ }

void HandleTerminationFlow::reset()
{
    m_state = State();
}

void HandleTerminationFlow::startFor()
{
    m_state.dispatchTerminationTargets.clear();
    m_state.terminatedDispatchIDs.clear();
    m_state.dispatchTerminationReason.clear();
    m_state.dispatchTerminationHint.reset();
    m_state.showingDispatchTermination = false;
    m_state.terminatingDispatch = false;
    // terminateDispatch refuses to run under any other generation than the one recorded.
    m_state.dispatchTerminationGeneration = m_context.store->authenticationGeneration();
}

void HandleTerminationFlow::resetForAccountChange()
{
    m_state.showingDispatchTermination = false;
    m_state.terminatingDispatch = false;
    m_state.dispatchTerminationTargets.clear();
    m_state.terminatedDispatchIDs.clear();
    // With no generation recorded, terminateDispatch does nothing until startFor or
    // beginDispatchTermination sets one again.
    m_state.dispatchTerminationGeneration.reset();
}

void HandleTerminationFlow::hidePrompt()
{
    m_state.showingDispatchTermination = false;
}

bool HandleTerminationFlow::canTerminateDispatch(const TodayTask &task) const
{
    // Tests the task as it is now: a finished or terminated one has no kind and is refused here,
    // whatever the account's rights.
    if (HandleNotices::handleKind(task) != NoticeKind::Dispatch)
        return false;
    SessionStore *store = m_context.store;
    if (!store || !store->account())
        return false;
    const QString openId = store->account()->openId.trimmed();
    if (openId.isEmpty())
        return false;
    // This right covers every project, so the producer is not looked up.
    if (store->permissions().canEditPublish())
        return true;
    QList<AccountProject> projects = store->catalogProjects();
    projects += store->remoteProjects();
    for (const AccountProject &project : projects) {
        // The first project the task belongs to decides, catalogue ones first. If that one has
        // another producer or none, the answer is no, even if a later match names this account.
        if (task.belongsToProject(project.id, project.name))
            return project.producerId && project.producerId->trimmed() == openId;
    }
    return false;
}

bool HandleTerminationFlow::offersDispatchTermination() const
{
    const std::optional<NoticeItem> &item = m_context.dispatch->state().dispatchItem;
    if (!item || item->kind != NoticeKind::Dispatch)
        return false;
    // One permitted task is enough to offer the action, while beginDispatchTermination demands the
    // right for each target.
    for (const TodayTask &task : m_context.dispatch->dispatchTargets()) {
        if (canTerminateDispatch(m_context.liveTask(task)))
            return true;
    }
    return false;
}

void HandleTerminationFlow::beginDispatchTermination()
{
    HandleDispatchFlow &dispatch = *m_context.dispatch;
    if (dispatch.state().dispatching || m_state.terminatingDispatch)
        return;
    const std::optional<NoticeItem> &item = dispatch.state().dispatchItem;
    if (!item || item->kind != NoticeKind::Dispatch)
        return;
    // Some targets are already terminated, so the rights check below would refuse the whole group.
    // The prompt is reopened with its targets and reason kept, and terminateDispatch checks the
    // remaining tasks itself.
    if (!m_state.terminatedDispatchIDs.isEmpty()) {
        m_state.showingDispatchTermination = true;
        m_context.changed();
        return;
    }
    QList<TodayTask> live;
    for (const TodayTask &task : dispatch.dispatchTargets())
        live << m_context.liveTask(task);
    // An item without targets is not allowed, as the loop alone would let an empty list through.
    bool allowed = !live.isEmpty();
    for (const TodayTask &task : live)
        allowed = allowed && canTerminateDispatch(task);
    if (!allowed) {
        dispatch.showDispatchHint(HandleTexts::key(HandleTexts::changedRights));
        m_context.changed();
        return;
    }
    // Only ids are kept, without repeats; terminateDispatch reads each task afresh from the store.
    m_state.dispatchTerminationTargets = HandleLookups::distinctServerIds(live);
    m_state.terminatedDispatchIDs.clear();
    m_state.dispatchTerminationReason.clear();
    m_state.dispatchTerminationHint.reset();
    m_state.dispatchTerminationGeneration = m_context.store->authenticationGeneration();
    dispatch.closePickers();
    m_context.drafts->setRemarkFocused(false);
    m_state.showingDispatchTermination = true;
    m_context.changed();
}

void HandleTerminationFlow::cancelDispatchTermination()
{
    m_state.showingDispatchTermination = false;
    m_context.changed();
}

void HandleTerminationFlow::setDispatchTerminationReason(const QString &text)
{
    m_state.dispatchTerminationReason = text;
    m_context.changed();
}

QCoro::Task<void> HandleTerminationFlow::terminateDispatch()
{
    if (m_context.dispatch->state().dispatching || m_state.terminatingDispatch)
        co_return;
    const std::optional<NoticeItem> &item = m_context.dispatch->state().dispatchItem;
    if (!item || item->kind != NoticeKind::Dispatch)
        co_return;
    if (m_state.dispatchTerminationTargets.isEmpty())
        co_return;
    QPointer<HandleTerminationFlow> self(this);
    QPointer<SessionStore> store = m_context.store;
    if (!m_state.dispatchTerminationGeneration
        || *m_state.dispatchTerminationGeneration != store->authenticationGeneration())
        co_return;
    const QString reason = m_state.dispatchTerminationReason.trimmed();
    // Counted after trimming: a visible length of 40 passes, 41 is refused, and blanks alone count
    // as empty.
    if (reason.isEmpty() || HandleLookups::visibleLength(reason) > 40) {
        m_state.dispatchTerminationHint
            = HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "请填写终止原因，最多40字"));
        m_context.changed();
        co_return;
    }
    const quint64 generation = store->authenticationGeneration();
    m_state.terminatingDispatch = true;
    m_state.dispatchTerminationHint.reset();
    m_context.changed();

    // A copy of the list, because an account change during a wait clears the member while this
    // loop is still suspended.
    const QStringList targets = m_state.dispatchTerminationTargets;
    std::optional<StoreFailure> failure;
    for (const QString &id : targets) {
        // Done in an earlier run that stopped partway.
        if (m_state.terminatedDispatchIDs.contains(id))
            continue;
        if (store->authenticationGeneration() != generation)
            co_return;
        // Looked up just before its turn, since the task may have changed while the ones before it
        // were being terminated.
        const std::optional<TodayTask> live = store->taskReads().remoteTaskById(id);
        if (!live) {
            failure = StoreFailure::unavailable(
                HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "找不到任务，请关闭后重新查看")));
            break;
        }
        // A task already terminated by other means counts as done. This has to precede the rights
        // check, which refuses terminated tasks.
        if (live->terminated()) {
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
            failure = error;
        }
        // Tested before the failure is looked at, since both outcomes write to m_state.
        // terminatingDispatch is left set on this path and is cleared by resetForAccountChange.
        if (!self || !store || store->authenticationGeneration() != generation)
            co_return;
        if (failure)
            break;
        // Recorded straight after each success, so a later failure cannot lose it.
        m_state.terminatedDispatchIDs.insert(id);
        m_context.changed();
    }
    if (failure) {
        // The prompt stays open with the reason. If the second of three targets fails, the first
        // stays recorded, the dispatch panel shows the partial hint, and the next run starts with
        // the second.
        m_state.dispatchTerminationHint = failure->userMessage();
        if (!m_state.terminatedDispatchIDs.isEmpty())
            m_context.dispatch->showDispatchHint(HandleTexts::key(
                QT_TRANSLATE_NOOP("Kelvra", "部分任务已终止，请继续终止剩余任务或关闭后重新查看")));
        m_state.terminatingDispatch = false;
        m_context.changed();
        co_return;
    }
    // Reached once each target is terminated, so the prompt and the dispatch item can both close.
    m_state.showingDispatchTermination = false;
    m_context.dispatch->closeDispatch();
    m_state.terminatingDispatch = false;
    m_context.changed();
}
