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
    const QString phase = liveTask().phase.trimmed();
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
    emit changed();
}

// Resync with the live task.

void TaskDetailModel::resyncFromTask(const QList<TodayTask> &given, bool force)
{
    TaskDetailState &s = m_state;
    if (hasUnsavedEdits() || m_stage.isBusy() || m_stage.state().isAdvancePresented
        || given.isEmpty())
        return;
    const QList<TodayTask> children = uniqueById(given);
    QHash<QString, int> index;
    for (int i = 0; i < children.size(); ++i)
        index.insert(children.at(i).id, i);
    QList<TodayTask> merged;
    QSet<QString> taken;
    for (const TodayTask &local : std::as_const(s.localChildren)) {
        const auto it = index.constFind(local.id);
        if (it == index.cend() || taken.contains(local.id))
            continue;
        merged << children.at(*it);
        taken.insert(local.id);
    }
    for (const TodayTask &child : children) {
        if (!taken.contains(child.id)) {
            merged << child;
            taken.insert(child.id);
        }
    }
    QList<QString> mergedIds, localIds;
    for (const TodayTask &child : std::as_const(merged))
        mergedIds << child.id;
    for (const TodayTask &child : std::as_const(s.localChildren))
        localIds << child.id;
    if (!force && mergedIds == localIds)
        return;

    s.localChildren = merged;
    s.childTitleDrafts.clear();
    s.childCompletedOverrides.clear();
    for (int i = 0; i < merged.size(); ++i) {
        const TodayTask &child = merged.at(i);
        s.childTitleDrafts.insert(child.id, child.note);
        s.childCompletedOverrides.insert(child.id, child.stationCircled);
    }
    m_people.resyncFromChildren(merged);
    m_dueDate.resyncFromChildren(merged);
    m_stage.takeReviewStatuses(merged);
    m_fields.resyncFromChildren(merged);
    s.savedDrafts.clear();
    s.savedDrafts = currentDrafts();
}

QString TaskDetailModel::publishSignature() const
{
    QStringList parts;
    for (const TodayTask &child : liveChildren()) {
        parts << child.id + QLatin1Char('|') + child.reviewStatus.value_or(QString())
                + QLatin1Char('|') + child.caption.value_or(QString()) + QLatin1Char('|')
                + child.coverURL.value_or(QString());
    }
    return parts.join(QLatin1Char(';'));
}

QString TaskDetailModel::remarkSignature() const
{
    QList<TodayTask> targets = liveChildren();
    if (targets.isEmpty())
        targets = {liveTask()};
    QStringList parts;
    for (const TodayTask &target : std::as_const(targets)) {
        const QString record = target.recordId.trimmed();
        parts << (record.isEmpty() ? target.id : record) + QLatin1Char('|') + target.taskRemark;
    }
    return parts.join(QLatin1Char(';'));
}

void TaskDetailModel::applyLivePublishFields()
{
    if (!isClosed() && canActOnTask() && !isAwaitingReview())
        return;
    const QList<TodayTask> children = liveChildren();
    for (int i = 0; i < children.size(); ++i) {
        const TodayTask &child = children.at(i);
        const QString status = child.reviewStatus.value_or(QString());
        const QMap<int, QString> &statuses = m_stage.state().reviewStatuses;
        if (!statuses.contains(i) || statuses.value(i) != status)
            m_stage.setReviewStatus(i, status);
        if (m_stage.state().primaryInFlight || hasUnsavedEdits())
            continue;
        m_fields.takeLivePublishRow(i, child.caption.value_or(QString()),
                                    child.coverURL.value_or(QString()).trimmed());
    }
}

void TaskDetailModel::applyLiveRemark()
{
    TaskDetailState &s = m_state;
    if (m_fields.state().isContentFocused || m_stage.state().primaryInFlight
        || m_fields.remarkChanged())
        return;
    const QList<TodayTask> live = liveChildren();
    const QList<TodayTask> targets = live.isEmpty() ? QList<TodayTask> {liveTask()} : live;
    const QString joined = TodayTask::joinedTaskRemarks(targets);
    if (m_fields.takeLiveRemark(joined)) {
        if (live.isEmpty())
            return;
        for (const TodayTask &child : live) {
            auto it = s.savedDrafts.find(child.id);
            if (it != s.savedDrafts.end())
                it->remark = child.taskRemark.trimmed();
        }
    }
    for (const TodayTask &child : live) {
        const QString key = targetServerId(child);
        for (TodayTask &local : s.localChildren) {
            if (targetServerId(local) == key) {
                local.taskRemark = child.taskRemark;
                break;
            }
        }
    }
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
    if (!self || cancel.isCancelled() || !stored)
        co_return;
    QList<TodayTask> children = liveChildren();
    if (children.isEmpty())
        children = {liveTask()};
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
    const QList<TodayTask> targets
        = m_state.localChildren.isEmpty() ? QList<TodayTask> {liveTask()} : m_state.localChildren;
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
        if (!record)
            continue;
        // The record lands on the row that holds its child now, wherever that row moved.
        const std::optional<int> row = rowOfChild(target.id);
        if (!row)
            continue;
        applyServerPublishFields(*row, *record, m_state.localChildren.at(*row));
        emit changed();
    }
}

void TaskDetailModel::applyServerPublishFields(int i, const KelvraTaskRecord &r, const TodayTask &c)
{
    TaskDetailState &s = m_state;
    if (m_stage.state().primaryInFlight || hasUnsavedEdits())
        return;
    m_fields.takeServerPublishRow(i, r.caption.value_or(QString()), r.coverURL.value_or(QString()));
    if (r.reviewStatus && !r.reviewStatus->isEmpty())
        m_stage.setReviewStatus(i, *r.reviewStatus);
    if (r.title && !r.title->isEmpty()) {
        const auto it = s.childTitleDrafts.constFind(c.id);
        if (it == s.childTitleDrafts.cend() || it->trimmed().isEmpty())
            s.childTitleDrafts.insert(c.id, *r.title);
    }
    if (const std::optional<int> row = rowOfChild(c.id)) {
        TodayTask &local = s.localChildren[*row];
        if (r.coverURL)
            local.coverURL = r.coverURL;
        if (r.caption)
            local.caption = r.caption;
        if (r.reviewStatus)
            local.reviewStatus = r.reviewStatus;
    }
    s.savedDrafts = currentDrafts();
}

std::optional<int> TaskDetailModel::rowOfChild(const QString &id) const
{
    for (int i = 0; i < m_state.localChildren.size(); ++i) {
        if (m_state.localChildren.at(i).id == id)
            return i;
    }
    return std::nullopt;
}
