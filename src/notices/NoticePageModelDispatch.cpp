/*
 * Checks the open dispatch panel and sends it to the store as one list of task, assignee and
 * deadline. Missing input is found before anything is written and becomes a hint on the panel.
 * Then the edited texts are saved, and the dispatch follows. The dispatching flag spans both
 * writes and keeps the panel open and a second send out, while the authentication generation read
 * at the start tells whether the result still belongs to this page.
 */
#include "NoticePageModel.h"

#include "HandleNotices.h"
#include "HandleTexts.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskReads.h"
#include "TaskStageOperations.h"

void NoticePageModel::closeDispatch()
{
    m_state.pickingPersonKey.reset();
    m_state.pickingTimeKey.reset();
    m_state.dispatchItem.reset();
    m_state.showingDispatchTermination = false;
    emitChanged();
}

// The panel stays while a write runs and while the termination prompt is up.
bool NoticePageModel::canCloseDispatch() const
{
    return !m_state.dispatching && !m_state.terminatingDispatch
        && !m_state.showingDispatchTermination;
}

bool NoticePageModel::dispatchPrimaryBusy() const
{
    // Tasks already terminated from this panel also block the button, and sendDispatch refuses on
    // the same condition.
    return m_state.dispatching || m_state.terminatingDispatch
        || !m_state.terminatedDispatchIDs.isEmpty();
}

QCoro::Task<void> NoticePageModel::sendDispatch()
{
    const QList<TodayTask> items = dispatchTargets();
    if (items.isEmpty())
        co_return;
    if (m_state.dispatching || m_state.terminatingDispatch)
        co_return;
    if (m_state.showingDispatchTermination || !m_state.terminatedDispatchIDs.isEmpty())
        co_return;
    const bool publish = isPublishDispatch();
    if (publish) {
        for (const TodayTask &item : items) {
            // Reads the draft if there is one, so a caption typed but not yet saved counts.
            if (isCaptionMissing(item)) {
                m_state.dispatchHint
                    = HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "请填写发布文案后再派单"));
                emitChanged();
                co_return;
            }
        }
    }
    QPointer<NoticePageModel> self(this);
    QPointer<SessionStore> store = m_store;
    const quint64 generation = store->authenticationGeneration();

    QList<TaskStageOperations::DispatchItem> triples;
    for (const TodayTask &item : items) {
        const QString itemKey = item.serverId();
        // A task the store doesn't know skips these checks and is sent as the panel holds it. A
        // known task with no handle kind left is passed over, while one of another kind stops the
        // whole dispatch.
        if (const std::optional<TodayTask> live = store->taskReads().remoteTaskById(itemKey)) {
            const std::optional<NoticeKind> kind = HandleNotices::handleKind(*live);
            if (!kind)
                continue;
            if (!m_state.dispatchItem || *kind != m_state.dispatchItem->kind) {
                m_state.dispatchHint = HandleTexts::key(HandleTexts::changedTask);
                emitChanged();
                co_return;
            }
        }
        const QString personKey = m_state.splitDispatchPeople ? itemKey : sharedKey;
        const QString timeKey = m_state.splitDispatchTimes ? itemKey : sharedKey;
        QString assignee;
        if (publish) {
            // In a publish dispatch the task's own producer goes before the person picked for all.
            // An empty assignee is let through there, and refused for the other stations below.
            if (item.producerId)
                assignee = *item.producerId;
            else
                assignee = m_state.dispatchPersonIds.value(sharedKey);
        } else {
            assignee = dispatchPersonId(personKey);
        }
        assignee = assignee.trimmed();
        if (!publish && assignee.isEmpty()) {
            m_state.dispatchHint = HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "请指定负责人"));
            emitChanged();
            co_return;
        }
        const std::optional<QDateTime> due = dispatchDue(timeKey);
        if (!due) {
            m_state.dispatchHint = HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "请选择截止时间"));
            emitChanged();
            co_return;
        }
        triples << TaskStageOperations::DispatchItem {itemKey, assignee, *due};
    }

    // Set before the first suspension, so a second call returns at the guard above.
    m_state.dispatching = true;
    m_state.dispatchHint.reset();
    emitChanged();
    std::optional<StoreFailure> failure;
    try {
        // The texts go first: if saving them fails, the exception skips the dispatch.
        co_await saveHandleEdits(items);
        if (!self || !store || store->authenticationGeneration() != generation)
            throw StoreFailure::unauthorized();
        co_await store->taskStages().dispatchTask(triples);
    } catch (const StoreFailure &error) {
        failure = error;
    }
    // After an account change nothing of the page is written.
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    // A failure leaves the panel open with its hint and the choices intact. Success clears the
    // item, which closes the panel.
    m_state.dispatching = false;
    if (failure)
        m_state.dispatchHint
            = failure->line(HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "派单没有写上")), true);
    else
        m_state.dispatchItem.reset();
    emitChanged();
}
