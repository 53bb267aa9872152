/*
 * Keeps an open task detail in step with the live task while holding back where the user's own
 * input would be overwritten. onStoreChanged breaks a store change into small comparisons, and a
 * difference sends the matching part of the live task to the stage, field or subtask object. A
 * changed list of children goes through resyncFromTask, which merges live and local rows into one
 * list for the objects that hold rows. Two coroutines fetch from the task service and feed their
 * results in by the same routes; after a wait they check that the model still exists and was not
 * cancelled.
 */
#include "DetachedTask.h"
#include "TaskDetailModel.h"

#include "KelvraTaskRecord.h"
#include "SessionStore.h"
#include "TaskDetailModelHelpers.h"
#include "TaskOperations.h"

using namespace TaskDetailHelpers;

// Change handlers: each runs only when its value differs from the one last seen.
void TaskDetailModel::onStoreChanged()
{
    if (!m_store)
        return;
    const quint64 generation = m_store->authenticationGeneration();
    if (generation != m_lastGeneration) {
        m_lastGeneration = generation;
        m_history.reset();
    }
    const QString phase = liveTask().phase().trimmed();
    if (phase != m_lastLivePhase) {
        m_lastLivePhase = phase;
        m_stage.syncStageIndex();
    }
    const QString publish = publishSignature();
    if (publish != m_lastPublishSignature) {
        m_lastPublishSignature = publish;
        applyLivePublishFields();
    }
    const QString remark = remarkSignature();
    if (remark != m_lastRemarkSignature) {
        m_lastRemarkSignature = remark;
        applyLiveRemark();
    }
    const QList<QString> ids = liveChildIds();
    if (ids != m_lastLiveChildIds) {
        m_lastLiveChildIds = ids;
        resyncFromTask(liveChildren(), false);
    }
    // Emitted even when no comparison above differed, because the sheet also draws live values
    // that are not compared here, such as the task's status.
    emit changed();
}

// Resync with the live task.

void TaskDetailModel::resyncFromTask(const QList<TodayTask> &given, bool force)
{
    // Rows are not replaced under unsaved edits, a busy stage or a presented advance, and `force`
    // does not lift this. An empty list is ignored as well.
    if (hasUnsavedEdits() || m_stage.isBusy() || m_stage.state().isAdvancePresented
        || given.isEmpty())
        return;
    const QList<TodayTask> children = uniqueById(given);
    const QList<TodayTask> &local = m_subtasks.state().localChildren;
    QHash<QString, int> index;
    for (int i = 0; i < children.size(); ++i)
        index.insert(children.at(i).id(), i);
    QList<TodayTask> merged;
    QSet<QString> taken;
    // Rows that stay keep their local order but take the live data, rows absent from the live list
    // are dropped, and new ones go to the end. Local A, B, C with live C, D, A gives A, C, D.
    // `taken` keeps a repeated id from adding its child twice.
    for (const TodayTask &child : local) {
        const auto it = index.constFind(child.id());
        if (it == index.cend() || taken.contains(child.id()))
            continue;
        merged << children.at(*it);
        taken.insert(child.id());
    }
    for (const TodayTask &child : children) {
        if (!taken.contains(child.id())) {
            merged << child;
            taken.insert(child.id());
        }
    }
    QList<QString> mergedIds, localIds;
    for (const TodayTask &child : std::as_const(merged))
        mergedIds << child.id();
    for (const TodayTask &child : local)
        localIds << child.id();
    // The same ids in the same order count as no change, so a difference in content alone gets
    // through only with `force`.
    if (!force && mergedIds == localIds)
        return;

    // `local` refers into the state of m_subtasks, so it is last read above, before this call can
    // change that state. The calls share one list, which gives a row number the same child in each
    // object.
    m_subtasks.resyncFromChildren(merged);
    m_people.resyncFromChildren(merged);
    m_dueDate.resyncFromChildren(merged);
    m_stage.takeReviewStatuses(merged);
    m_fields.resyncFromChildren(merged);
    m_subtasks.takeSavedDrafts();
}

// Child order counts, and an absent field looks the same as an empty one. A child 7 with status
// ok, caption Hi and no cover gives `7|ok|Hi|`.
QString TaskDetailModel::publishSignature() const
{
    QStringList parts;
    for (const TodayTask &child : liveChildren()) {
        parts << child.id() + QLatin1Char('|') + child.reviewStatus().value_or(QString())
                + QLatin1Char('|') + child.caption().value_or(QString()) + QLatin1Char('|')
                + child.coverURL().value_or(QString());
    }
    return parts.join(QLatin1Char(';'));
}

QString TaskDetailModel::remarkSignature() const
{
    QList<TodayTask> targets = liveChildren();
    // A task without children carries the remark itself, so the live task takes their place.
    if (targets.isEmpty())
        targets = {liveTask()};
    QStringList parts;
    for (const TodayTask &target : std::as_const(targets)) {
        const QString record = target.recordId().trimmed();
        parts << (record.isEmpty() ? target.id() : record) + QLatin1Char('|') + target.taskRemark();
    }
    return parts.join(QLatin1Char(';'));
}

void TaskDetailModel::applyLivePublishFields()
{
    // An open task that the user can act on and that awaits no review keeps its local values.
    if (!isClosed() && canActOnTask() && !isAwaitingReview())
        return;
    const QList<TodayTask> children = liveChildren();
    for (int i = 0; i < children.size(); ++i) {
        const TodayTask &child = children.at(i);
        const QString status = child.reviewStatus().value_or(QString());
        const QMap<int, QString> &statuses = m_stage.state().reviewStatuses;
        // value(i) gives an empty string for a missing row, so contains() is needed for an empty
        // status to be stored the first time.
        if (!statuses.contains(i) || statuses.value(i) != status)
            m_stage.setReviewStatus(i, status);
        // Skips only the caption and cover; the loop goes on, so later rows still get their review
        // status.
        if (m_stage.state().primaryInFlight || hasUnsavedEdits())
            continue;
        m_fields.takeLivePublishRow(i, child.caption().value_or(QString()),
                                    child.coverURL().value_or(QString()).trimmed());
    }
}

void TaskDetailModel::applyLiveRemark()
{
    // The live remark must not replace text that is being typed, was changed locally or belongs to
    // a primary action in flight.
    if (m_fields.state().isContentFocused || m_stage.state().primaryInFlight
        || m_fields.remarkChanged())
        return;
    const QList<TodayTask> live = liveChildren();
    const QList<TodayTask> targets = live.isEmpty() ? QList<TodayTask> {liveTask()} : live;
    const QString joined = TodayTask::joinedTaskRemarks(targets);
    const bool took = m_fields.takeLiveRemark(joined);
    if (took && live.isEmpty())
        return;
    m_subtasks.takeLiveRemarks(live, took);
}

QCoro::Task<void> TaskDetailModel::reloadInPublishContext()
{
    QPointer<TaskDetailModel> self(this);
    if (m_state.allowsRestore || !TaskStage(m_state.openedPhase).names(Stage::Publish))
        co_return;
    const QString id = m_state.task.serverId();
    if (isPlaceholderId(id) || !m_store)
        co_return;
    const CancelToken cancel = m_cancel.token();
    bool stored = false;
    try {
        stored = co_await m_store->tasks().reloadTask(id, cancel);
    } catch (...) {
        co_return;
    }
    // The model may have been destroyed during the wait, so `self` is tested before any member is
    // read.
    if (!self || cancel.isCancelled() || !stored)
        co_return;
    QList<TodayTask> children = liveChildren();
    if (children.isEmpty())
        children = {liveTask()};
    // Forced, because a reload can bring new captions or statuses under unchanged ids.
    resyncFromTask(children, true);
    emit changed();
}

QCoro::Task<void> TaskDetailModel::fetchChildPublishFields()
{
    QPointer<TaskDetailModel> self(this);
    QPointer<SessionStore> store(m_store);
    if (!store || store->source() != SessionSource::Account || !(isEditStage() || isPublishStage()))
        co_return;
    const CancelToken cancel = m_cancel.token();
    const QList<TodayTask> &children = m_subtasks.state().localChildren;
    // A copy, since localChildren can change while the loop waits for a record and the reference
    // above would follow the change.
    const QList<TodayTask> targets = children.isEmpty() ? QList<TodayTask> {liveTask()} : children;
    for (const TodayTask &target : targets) {
        const QString id = targetServerId(target);
        if (id.isEmpty() || isPlaceholderId(id))
            continue;
        std::optional<KelvraTaskRecord> record;
        try {
            record = co_await store->tasks().fetchTaskRecord(id);
        } catch (...) {
            logDroppedFailure("TaskDetailModel: a subtask record read");
        }
        if (!self || !store || cancel.isCancelled())
            co_return;
        // A failed read or a missing record skips this child alone; the rest are still fetched,
        // one after another.
        if (!record)
            continue;
        // The record lands on the row that holds its child now, wherever that row moved.
        const std::optional<int> row = m_subtasks.rowOf(target.id());
        if (!row)
            continue;
        applyServerPublishFields(*row, *record, m_subtasks.state().localChildren.at(*row));
        emit changed();
    }
}

void TaskDetailModel::applyServerPublishFields(int i, const KelvraTaskRecord &r, const TodayTask &c)
{
    // Checked for each record, as an edit or a primary action can begin while the record is on its
    // way.
    if (m_stage.state().primaryInFlight || hasUnsavedEdits())
        return;
    m_fields.takeServerPublishRow(i, r.caption.value_or(QString()), r.coverURL.value_or(QString()));
    // An absent or empty server status leaves the present one in place, whereas an absent caption
    // or cover is passed on as empty text.
    if (r.reviewStatus && !r.reviewStatus->isEmpty())
        m_stage.setReviewStatus(i, *r.reviewStatus);
    m_subtasks.takeServerRecord(r, c.id());
}
