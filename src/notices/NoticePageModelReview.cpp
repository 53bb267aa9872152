/*
 * Carries the review panel through its two outcomes, a return with a reason or a pass. Both set
 * the reviewing flag before their first wait, which blocks closing and a second run, and both drop
 * their result if the model, the store or the account's generation changed meanwhile. A failure
 * stays on the open panel or prompt as a hint, and success clears the item. A pass saves the
 * edited texts first; a return does not.
 */
#include "NoticePageModel.h"

#include "HandleTexts.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskStageOperations.h"

void NoticePageModel::beginReviewReturn()
{
    // Focus is given up first, as the reason prompt comes up over the panel's fields.
    m_state.remarkFocused = false;
    m_state.reviewCaptionFocus.reset();
    m_state.showingReturnReason = true;
    emitChanged();
}

void NoticePageModel::closeReview()
{
    m_state.reviewItem.reset();
    emitChanged();
}

void NoticePageModel::cancelReturnReason()
{
    m_state.showingReturnReason = false;
    emitChanged();
}

bool NoticePageModel::canCloseReview() const
{
    // The return prompt must go first, and neither it nor the panel closes during a write.
    return !m_state.reviewing && !m_state.showingReturnReason;
}

bool NoticePageModel::canCloseReturnPrompt() const
{
    return !m_state.reviewing;
}

QCoro::Task<void> NoticePageModel::returnReview()
{
    const QList<TodayTask> tasks = currentReviewTasks();
    if (tasks.isEmpty() || m_state.reviewing)
        co_return;
    const QString reason = m_state.returnReason.trimmed();
    // Measured after trimming: 2000 visible characters are accepted and 2001 refused, and a reason
    // of spaces counts as empty.
    if (reason.isEmpty() || visibleLength(reason) > 2000) {
        m_state.returnHint
            = HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "请填写退回修改的原因（最多2000字）"));
        emitChanged();
        co_return;
    }
    QPointer<NoticePageModel> self(this);
    QPointer<SessionStore> store = m_store;
    const quint64 generation = store->authenticationGeneration();
    m_state.reviewing = true;
    m_state.returnHint.reset();
    emitChanged();

    // The return is sent for the first task alone. The reference stays valid across the wait
    // because the list lives in the coroutine's frame.
    const TodayTask &target = tasks.first();
    std::optional<StoreFailure> failure;
    try {
        co_await store->taskStages().returnScreen(target.serverId(), reason,
                                                  expectedVersion(target));
    } catch (const StoreFailure &error) {
        failure = error;
    }
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    if (failure) {
        m_state.returnHint = failure->userMessage();
    } else {
        // The prompt and the panel beneath it close together; after a failure both stay, with the
        // typed reason kept.
        m_state.showingReturnReason = false;
        m_state.reviewItem.reset();
    }
    m_state.reviewing = false;
    emitChanged();
}

QCoro::Task<void> NoticePageModel::passReview()
{
    if (!m_state.reviewItem || m_state.reviewing)
        co_return;
    const QList<TodayTask> tasks = currentReviewTasks();
    QPointer<NoticePageModel> self(this);
    QPointer<SessionStore> store = m_store;
    const quint64 generation = store->authenticationGeneration();
    m_state.reviewing = true;
    m_state.remarkFocused = false;
    m_state.reviewCaptionFocus.reset();
    m_state.reviewHint.reset();
    emitChanged();

    std::optional<StoreFailure> failure;
    try {
        // If saving the texts fails, no task is passed.
        co_await saveHandleEdits(tasks);
        // Tasks are passed one after another, so a failure midway leaves the earlier ones passed
        // and the panel open.
        for (const TodayTask &task : tasks) {
            if (!self || !store || store->authenticationGeneration() != generation)
                throw StoreFailure::unauthorized();
            const TodayTask live = liveTask(task);
            // A task whose next station is publishing has its texts saved but isn't passed here.
            // The live task is asked, since the store may have moved it during the waits.
            if (live.nextStation() == Stage::Publish)
                continue;
            co_await store->taskStages().passScreen(task.serverId(), expectedVersion(task), false);
        }
    } catch (const StoreFailure &error) {
        failure = error;
    }
    // Nothing of the page is written after an account change, as in the return.
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    m_state.reviewing = false;
    if (failure)
        m_state.reviewHint
            = failure->line(HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "审核没有写上")), true);
    else
        m_state.reviewItem.reset();
    emitChanged();
}
