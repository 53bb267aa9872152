/*
 * Runs the review panel: opening an item, passing it, or returning it with a written reason. The
 * panel's state sits in one struct, and most changes to it end with a call to the context's
 * changed(). Both operations are coroutines that set reviewing before their first wait, which
 * keeps a second one from starting. After a wait they go on only if the flow and store still exist
 * and the authentication generation is the same.
 */
#include "HandleReviewFlow.h"

#include "HandleDraftFlow.h"
#include "HandleFlowContext.h"
#include "HandleLookups.h"
#include "HandleTexts.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskStageOperations.h"

HandleReviewFlow::HandleReviewFlow(const HandleFlowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{ }

void HandleReviewFlow::reset()
{
    m_state = State();
}

void HandleReviewFlow::open(const NoticeItem &item)
{
    // Hints and the reason belong to the item shown before, so they are cleared before the new one
    // is set.
    m_state.reviewHint.reset();
    m_state.reviewing = false;
    m_context.drafts->setCaptionFocus(std::nullopt);
    m_state.returnReason.clear();
    m_state.returnHint.reset();
    m_state.showingReturnReason = false;
    m_state.reviewItem = item;
}

void HandleReviewFlow::resetForAccountChange()
{
    m_state.showingReturnReason = false;
    m_state.returnReason.clear();
    m_state.returnHint.reset();
    // An operation that finds the account changed returns without clearing this flag, so it has to
    // be cleared here.
    m_state.reviewing = false;
    m_state.reviewItem.reset();
}

QList<TodayTask> HandleReviewFlow::currentReviewTasks() const
{
    if (!m_state.reviewItem)
        return {};
    QList<TodayTask> tasks;
    for (const TodayTask &task : HandleLookups::workItems(m_state.reviewItem->task))
        tasks << m_context.liveTask(task);
    return tasks;
}

void HandleReviewFlow::beginReviewReturn()
{
    m_context.drafts->setRemarkFocused(false);
    m_context.drafts->setCaptionFocus(std::nullopt);
    m_state.showingReturnReason = true;
    m_context.changed();
}

void HandleReviewFlow::closeReview()
{
    m_state.reviewItem.reset();
    m_context.changed();
}

void HandleReviewFlow::cancelReturnReason()
{
    m_state.showingReturnReason = false;
    m_context.changed();
}

bool HandleReviewFlow::canCloseReview() const
{
    // An open reason prompt has to be closed before the panel; the prompt itself is held open only
    // by a running operation.
    return !m_state.reviewing && !m_state.showingReturnReason;
}

bool HandleReviewFlow::canCloseReturnPrompt() const
{
    return !m_state.reviewing;
}

void HandleReviewFlow::setReturnReason(const QString &text)
{
    m_state.returnReason = text;
    m_context.changed();
}

QCoro::Task<void> HandleReviewFlow::returnReview()
{
    const QList<TodayTask> tasks = currentReviewTasks();
    if (tasks.isEmpty() || m_state.reviewing)
        co_return;
    const QString reason = m_state.returnReason.trimmed();
    // The trimmed reason is measured, so blanks alone count as empty. A visible length of 2000
    // passes and 2001 is refused, with the prompt left open.
    if (reason.isEmpty() || HandleLookups::visibleLength(reason) > 2000) {
        m_state.returnHint
            = HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "请填写退回修改的原因（最多2000字）"));
        m_context.changed();
        co_return;
    }
    // Captured before the wait, during which the flow or store may be destroyed or the account
    // changed. The guarded pointers turn null in the first case, and the generation differs in the
    // second.
    QPointer<HandleReviewFlow> self(this);
    QPointer<SessionStore> store = m_context.store;
    const quint64 generation = store->authenticationGeneration();
    m_state.reviewing = true;
    m_state.returnHint.reset();
    m_context.changed();

    // The reference stays valid across the wait because the list it points into lives in the
    // coroutine's own frame.
    const TodayTask &target = tasks.first();
    std::optional<StoreFailure> failure;
    try {
        co_await store->taskStages().returnScreen(target.serverId(), reason,
                                                  m_context.drafts->expectedVersion(target));
    } catch (const StoreFailure &error) {
        failure = error;
    }
    // The check comes before any use of m_state, as the flow may be gone by now.
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    if (failure) {
        // On failure the prompt and the typed reason stay, so the return can be tried again.
        m_state.returnHint = failure->userMessage();
    } else {
        m_state.showingReturnReason = false;
        m_state.reviewItem.reset();
    }
    m_state.reviewing = false;
    m_context.changed();
}

QCoro::Task<void> HandleReviewFlow::passReview()
{
    if (!m_state.reviewItem || m_state.reviewing)
        co_return;
    const QList<TodayTask> tasks = currentReviewTasks();
    QPointer<HandleReviewFlow> self(this);
    QPointer<SessionStore> store = m_context.store;
    const quint64 generation = store->authenticationGeneration();
    m_state.reviewing = true;
    m_context.drafts->setRemarkFocused(false);
    m_context.drafts->setCaptionFocus(std::nullopt);
    m_state.reviewHint.reset();
    m_context.changed();

    std::optional<StoreFailure> failure;
    try {
        // Edits are saved before the first pass. If saving throws, no task is passed.
        co_await m_context.drafts->saveHandleEdits(tasks);
        for (const TodayTask &task : tasks) {
            // Checked before each task, since every pass is a wait. The throw merely leaves the
            // loop; the same check after the catch then ends the coroutine without showing a hint.
            if (!self || !store || store->authenticationGeneration() != generation)
                throw StoreFailure::unauthorized();
            const TodayTask live = m_context.liveTask(task);
            // A task already heading for publish is not passed twice. If the second of two tasks
            // failed, a retry skips the first once its live copy shows publish as next.
            if (live.nextStation() == Stage::Publish)
                continue;
            co_await store->taskStages().passScreen(task.serverId(),
                                                    m_context.drafts->expectedVersion(task), false);
        }
    } catch (const StoreFailure &error) {
        failure = error;
    }
    // Nothing of the page is written after an account change, as in the return.
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    m_state.reviewing = false;
    // A failure keeps the item open under its hint, even if some of its tasks were already passed.
    if (failure)
        m_state.reviewHint
            = failure->line(HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "审核没有写上")), true);
    else
        m_state.reviewItem.reset();
    m_context.changed();
}
