/*
 * Keeps what the user types for the open item as drafts and writes the changed ones to the store,
 * task by task. The getters prefer a draft to the task's own text, and the setters keep the text
 * untrimmed, so spaces survive while typing. saveHandleEdits trims, compares with the live task
 * and leaves unchanged texts unset. It reports failure by throwing StoreFailure, which the review
 * and dispatch flows catch.
 */
#include "NoticePageModel.h"

#include "HandleLookups.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskOperations.h"
#include "TaskReads.h"

// The list is taken by value, so it lives in the coroutine's frame and the loop's references hold
// across each wait. Tasks are saved in order, and a failure leaves the earlier ones written.
QCoro::Task<void> NoticePageModel::saveHandleEdits(QList<TodayTask> tasks)
{
    if (tasks.isEmpty())
        co_return;
    QPointer<NoticePageModel> self(this);
    QPointer<SessionStore> store = m_store;
    const quint64 generation = store->authenticationGeneration();
    for (const TodayTask &task : tasks) {
        // Checked again for each task, since the account may have changed during the previous
        // write.
        if (!self || !store || store->authenticationGeneration() != generation)
            throw StoreFailure::unauthorized();
        const TodayTask live = liveTask(task);
        const QString taskKey = task.serverId();

        const QString title = m_state.handleTitles.contains(taskKey)
            ? m_state.handleTitles.value(taskKey).trimmed()
            : HandleLookups::defaultHandleTitle(task).trimmed();
        std::optional<QString> content;
        // Compared with the live title, not the one first shown. A draft of \" B \" is sent as
        // \"B\" when the live title is \"A\", and is left unset when it is already \"B\".
        if (title != HandleLookups::defaultHandleTitle(live))
            content = title;

        std::optional<QString> caption;
        if (m_state.reviewCaptionDrafts.contains(taskKey)) {
            const QString draft = m_state.reviewCaptionDrafts.value(taskKey).trimmed();
            if (draft != live.caption.value_or(QString()).trimmed())
                caption = draft;
        }

        std::optional<QString> remark;
        // There is one remark draft for the whole item, so an edited remark is compared with, and
        // may be written to, each of its tasks.
        if (m_state.remarkDraft != m_state.openedRemark) {
            const QString draft = m_state.remarkDraft.trimmed();
            if (draft != live.taskRemark.trimmed())
                remark = draft;
        }

        co_await store->tasks().updateTaskTexts(taskKey, content, caption, remark,
                                                expectedVersion(task));
        if (!self || !store)
            throw StoreFailure::unauthorized();
        // Notes the version the store holds after the write. If the store has no such task, the
        // version of the caller's copy is kept.
        const std::optional<TodayTask> stored = store->taskReads().remoteTaskById(taskKey);
        m_state.openedVersions.insert(taskKey, stored ? stored->version : task.version);
    }
}

QString NoticePageModel::handleTitle(const TodayTask &task) const
{
    const QString taskKey = task.serverId();
    // Tested by presence, so a title the user has emptied stays empty instead of springing back to
    // the default.
    if (m_state.handleTitles.contains(taskKey))
        return m_state.handleTitles.value(taskKey);
    return HandleLookups::defaultHandleTitle(task);
}

void NoticePageModel::setHandleTitle(const QString &key, const QString &text)
{
    m_state.handleTitles.insert(key, text);
    emitChanged();
}

QString NoticePageModel::captionText(const TodayTask &task) const
{
    const QString taskKey = task.serverId();
    if (m_state.reviewCaptionDrafts.contains(taskKey))
        return m_state.reviewCaptionDrafts.value(taskKey);
    return liveTask(task).caption.value_or(QString());
}

void NoticePageModel::setCaptionDraft(const QString &key, const QString &text)
{
    m_state.reviewCaptionDrafts.insert(key, text);
    emitChanged();
}

void NoticePageModel::setCaptionFocus(const std::optional<QString> &key)
{
    // Focus is recorded without a changed signal, unlike the text setters.
    m_state.reviewCaptionFocus = key;
}

void NoticePageModel::setRemarkDraft(const QString &text)
{
    m_state.remarkDraft = text;
    emitChanged();
}

void NoticePageModel::setRemarkFocused(bool focused)
{
    m_state.remarkFocused = focused;
}

void NoticePageModel::setReturnReason(const QString &text)
{
    m_state.returnReason = text;
    emitChanged();
}

void NoticePageModel::setDispatchTerminationReason(const QString &text)
{
    m_state.dispatchTerminationReason = text;
    emitChanged();
}
