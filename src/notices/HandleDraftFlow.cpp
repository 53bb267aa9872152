/*
 * Keeps the unsaved texts of an open item and writes them to the store on request. startFor
 * records the baseline (remark and versions), the text setters lay drafts over it and signal the
 * page, and saveHandleEdits compares the drafts with the live task before sending. A missing key
 * means that title or caption is untouched, while an empty string is a real edit. startFor must
 * run before any editing, since it clears the title and caption drafts.
 */
#include "HandleDraftFlow.h"

#include "HandleFlowContext.h"
#include "HandleLookups.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskOperations.h"
#include "TaskReads.h"

HandleDraftFlow::HandleDraftFlow(const HandleFlowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{ }

void HandleDraftFlow::reset()
{
    m_state = State();
}

void HandleDraftFlow::startFor(const QList<TodayTask> &work)
{
    m_state.remarkDraft = TodayTask::joinedTaskRemarks(work);
    m_state.openedRemark = m_state.remarkDraft;
    m_state.openedVersions.clear();
    for (const TodayTask &task : work)
        m_state.openedVersions.insert(task.serverId(), task.version());
    m_state.handleTitles.clear();
    m_state.reviewCaptionDrafts.clear();
    m_state.remarkFocused = false;
}

qint64 HandleDraftFlow::expectedVersion(const TodayTask &task) const
{
    // A task that was not among the opened work items is expected at its own version.
    return m_state.openedVersions.value(task.serverId(), task.version());
}

// The list is taken by value so that the coroutine owns it across suspensions. Tasks are saved one
// after another; a failure part way leaves the earlier ones saved, with their versions already
// recorded.
QCoro::Task<void> HandleDraftFlow::saveHandleEdits(QList<TodayTask> tasks)
{
    if (tasks.isEmpty())
        co_return;
    // The flow or the store can be destroyed while a save is awaited, so both are tested before
    // they are used again.
    QPointer<HandleDraftFlow> self(this);
    QPointer<SessionStore> store = m_context.store;
    const quint64 generation = store->authenticationGeneration();
    for (const TodayTask &task : tasks) {
        if (!self || !store || store->authenticationGeneration() != generation)
            throw StoreFailure::unauthorized();
        const TodayTask live = m_context.liveTask(task);
        const QString taskKey = task.serverId();

        // An untouched title falls back to the default: with an empty note here and in the store,
        // both sides are "无" and no title is sent. A title the user cleared is "" and does go out.
        const QString title = m_state.handleTitles.contains(taskKey)
            ? m_state.handleTitles.value(taskKey).trimmed()
            : HandleLookups::defaultHandleTitle(task).trimmed();
        std::optional<QString> content;
        if (title != HandleLookups::defaultHandleTitle(live))
            content = title;

        std::optional<QString> caption;
        if (m_state.reviewCaptionDrafts.contains(taskKey)) {
            const QString draft = m_state.reviewCaptionDrafts.value(taskKey).trimmed();
            if (draft != live.caption().value_or(QString()).trimmed())
                caption = draft;
        }

        std::optional<QString> remark;
        // For several work items the opened remark is a joined text, which need not equal the
        // remark of any one of them. Without this test, an untouched remark joined from "a" and
        // "b" could overwrite both.
        if (m_state.remarkDraft != m_state.openedRemark) {
            const QString draft = m_state.remarkDraft.trimmed();
            if (draft != live.taskRemark().trimmed())
                remark = draft;
        }

        co_await store->tasks().updateTaskTexts(taskKey, content, caption, remark,
                                                expectedVersion(task));
        if (!self || !store)
            throw StoreFailure::unauthorized();
        // A second save of the same item must expect the version this one left, so it is read back
        // from the store.
        const std::optional<TodayTask> stored = store->taskReads().remoteTaskById(taskKey);
        m_state.openedVersions.insert(taskKey, stored ? stored->version() : task.version());
    }
}

QString HandleDraftFlow::handleTitle(const TodayTask &task) const
{
    const QString taskKey = task.serverId();
    if (m_state.handleTitles.contains(taskKey))
        return m_state.handleTitles.value(taskKey);
    return HandleLookups::defaultHandleTitle(task);
}

void HandleDraftFlow::setHandleTitle(const QString &key, const QString &text)
{
    m_state.handleTitles.insert(key, text);
    m_context.changed();
}

QString HandleDraftFlow::captionText(const TodayTask &task) const
{
    const QString taskKey = task.serverId();
    if (m_state.reviewCaptionDrafts.contains(taskKey))
        return m_state.reviewCaptionDrafts.value(taskKey);
    return m_context.liveTask(task).caption().value_or(QString());
}

bool HandleDraftFlow::isCaptionMissing(const TodayTask &task) const
{
    return captionText(task).trimmed().isEmpty();
}

void HandleDraftFlow::setCaptionDraft(const QString &key, const QString &text)
{
    m_state.reviewCaptionDrafts.insert(key, text);
    m_context.changed();
}

void HandleDraftFlow::setCaptionFocus(const std::optional<QString> &key)
{
    m_state.reviewCaptionFocus = key;
}

void HandleDraftFlow::setRemarkDraft(const QString &text)
{
    m_state.remarkDraft = text;
    m_context.changed();
}

void HandleDraftFlow::setRemarkFocused(bool focused)
{
    m_state.remarkFocused = focused;
}
