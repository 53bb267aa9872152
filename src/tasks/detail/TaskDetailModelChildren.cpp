/*
 * Keeps the subtask rows and everything hung on them in step while rows are added, completed,
 * saved and deleted. A row's data is spread over m_state and the due-date, people, field and stage
 * objects, some of it keyed by child id and some by row index, so a change to one must reach the
 * others. A new row starts under a local id; createLocalChild sends it to the store, and
 * adoptSavedChild moves its entries to the id that came back. The insert, remove and completion
 * helpers emit nothing, so their callers must emit changed once the whole sequence is done.
 */
#include "TaskDetailModel.h"

#include "AccountProject.h"
#include "Clock.h"
#include "KelvraAccount.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskDetailModelHelpers.h"
#include "TaskOperations.h"

#include <QUuid>

using namespace TaskDetailHelpers;

// Local subtasks.

void TaskDetailModel::insertLocalChild(const TodayTask &child, const QString &id,
                                       const std::optional<QDateTime> &due,
                                       const std::optional<ProjectPerson> &nextPerson,
                                       const std::optional<QDateTime> &nextDue)
{
    TaskDetailState &s = m_state;
    s.localChildren << child;
    s.childTitleDrafts.insert(id, child.note);
    s.childCompletedOverrides.insert(id, false);
    m_dueDate.addChild(id, due, nextDue);
    // Counted after the append, so the new row's index is count - 1: a third child gives count 3
    // and review row 2.
    const int count = int(s.localChildren.size());
    m_people.addChild(id, nextPerson, count);
    m_fields.addRow(child, count);
    m_stage.addReviewRow(count - 1);
    m_stage.setBlockingHint(false);
    s.childHint.reset();
}

// Undoes what insertLocalChild set up, and does nothing for a child that has no row. The row index
// is looked up first because the people, fields and review rows are addressed by it, and the id no
// longer finds it once the row has left localChildren.
void TaskDetailModel::removeLocalChild(const TodayTask &child)
{
    TaskDetailState &s = m_state;
    const std::optional<int> found = rowOfChild(child.id);
    if (!found)
        return;
    const int row = *found;
    s.localChildren.removeAt(row);
    s.childTitleDrafts.remove(child.id);
    s.childCompletedOverrides.remove(child.id);
    m_dueDate.removeChild(child.id);
    s.savingChildIds.remove(child.id);
    m_people.removeChild(child.id, row);
    // The size is read after the removal, so it is the new count: deleting the middle one of three
    // rows passes row 1 and count 2.
    m_fields.removeRow(row, int(s.localChildren.size()));
    m_stage.removeReviewRow(row, int(s.localChildren.size()));
    m_stage.setBlockingHint(false);
}

// Records the completion under the child's id and mirrors it in the row's stationCircled and in
// completedSubtasks, which holds row indexes. A child without a row gets one only when it is
// marked done; marking it undone leaves just the override. The caller emits changed.
void TaskDetailModel::setChildCompleted(const TodayTask &child, bool done)
{
    TaskDetailState &s = m_state;
    s.childCompletedOverrides.insert(child.id, done);
    const std::optional<int> row = rowOfChild(child.id);
    bool copyPlans = done;
    if (!row) {
        if (done) {
            TodayTask copy = child;
            copy.stationCircled = true;
            s.localChildren << copy;
            s.childCompletedOverrides.insert(child.id, true);
        }
    } else {
        s.localChildren[*row].stationCircled = done;
        if (done)
            s.completedSubtasks.insert(*row);
        else
            s.completedSubtasks.remove(*row);
    }
    // Only completing hands the child the shared next time and next person; unmarking it takes
    // neither back here.
    if (copyPlans) {
        m_dueDate.copySharedNextDue(child.id);
        m_people.copySharedNextPerson(child.id);
    }
    m_stage.setBlockingHint(false);
    s.childHint.reset();
}

std::optional<AccountProject> TaskDetailModel::taskProject() const
{
    // The remote projects are appended to a local copy of the catalogue, so one lookup covers both
    // sources and the store's own list stays as it was.
    QList<AccountProject> projects = m_store->catalogProjects();
    projects << m_store->remoteProjects();
    return liveTask().matchingProject(projects);
}

// Collects what the store needs to create this row, trying the sources of each value in a fixed
// order and taking the first that has one. Outside the topic, script, shoot and edit stages there
// is no kind to create, so the result is empty. The project and assignee ids can stay empty when
// no source has them; createLocalChild turns that into an error.
std::optional<TaskDetailModel::CreationRequest>
TaskDetailModel::creationRequest(const QString &id, const TaskDetailDraft &draft) const
{
    CreationRequest request;
    if (isTopicStage())
        request.kind = QStringLiteral("选题");
    else if (isScriptStage())
        request.kind = QStringLiteral("脚本");
    else if (isShootStage())
        request.kind = QStringLiteral("拍摄");
    else if (isEditStage())
        request.kind = QStringLiteral("剪辑");
    else
        return std::nullopt;
    const TodayTask live = liveTask();
    const std::optional<AccountProject> project = taskProject();
    if (!live.projectIds.isEmpty())
        request.projectId = live.projectIds.first();
    else if (project)
        request.projectId = project->id;
    std::optional<TodayTask> child;
    if (const std::optional<int> row = rowOfChild(id))
        child = m_state.localChildren.at(*row);

    // The assignee is the draft's choice, then the row's own first assignee, then the default
    // shared with new rows, then the live task's, then the project's producer. With no choice in
    // the draft and a row assigned to "a" and "b", the request carries "a".
    const ProjectPerson fallback = defaultChildAssignee();
    if (!draft.assigneeId.isEmpty())
        request.assigneeId = draft.assigneeId;
    else if (child && !child->assigneeIds.isEmpty())
        request.assigneeId = child->assigneeIds.first();
    else if (fallback.id)
        request.assigneeId = *fallback.id;
    else if (!live.assigneeIds.isEmpty())
        request.assigneeId = live.assigneeIds.first();
    else if (project && project->producerId)
        request.assigneeId = *project->producerId;

    // The same idea for the due time: the draft, the deadline edited for this row, the row's
    // stored date, the card's deadline, the live task's date. The clock's present time ends the
    // chain, so a request always has a due time.
    if (draft.dueAt)
        request.dueAt = *draft.dueAt;
    else if (m_dueDate.state().childDeadlines.contains(id))
        request.dueAt = m_dueDate.state().childDeadlines.value(id);
    else if (child && child->dueDate)
        request.dueAt = *child->dueDate;
    else if (m_dueDate.state().hasDeadline)
        request.dueAt = m_dueDate.state().cardDeadline;
    else if (live.dueDate)
        request.dueAt = *live.dueDate;
    else
        request.dueAt = m_clock.now();
    request.title = draft.title;

    if (live.parentId) {
        request.parentId = live.parentId->trimmed();
    } else {
        // A task without a parent borrows the one of the first row other than this one. The loop
        // stops at that row whether or not it has a parent.
        for (const TodayTask &sibling : m_state.localChildren) {
            if (sibling.id != id) {
                if (sibling.parentId)
                    request.parentId = sibling.parentId->trimmed();
                break;
            }
        }
    }
    // A parent id of blanks only is empty after trimming, and is dropped so that the request
    // carries no parent instead of an empty id.
    if (request.parentId && request.parentId->isEmpty())
        request.parentId.reset();
    return request;
}

// Creates the task at the store and returns it, leaving the row itself for adoptSavedChild to
// replace. The id and draft are taken by value because references could dangle once the coroutine
// is suspended. The checks come before the saving mark, so a refused request throws without having
// marked the row.
QCoro::Task<TodayTask> TaskDetailModel::createLocalChild(QString id, TaskDetailDraft draft)
{
    const std::optional<CreationRequest> request = creationRequest(id, draft);
    if (!request)
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "这条还不能添加")));
    if (request->projectId.isEmpty())
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "找不到关联项目")));
    if (request->assigneeId.isEmpty())
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先选本任务负责人")));
    // The model or the store may be destroyed while the request runs. Both are therefore held by
    // guarded pointers, which turn null, and unmark touches the model only if it still exists.
    QPointer<TaskDetailModel> self(this);
    QPointer<SessionStore> store(m_store);
    // While the id is in this set, toggleChildCompletion and canDeleteChild refuse the row.
    m_state.savingChildIds.insert(id);
    emit changed();
    // The mark goes on every exit, also when the creation fails.
    const auto unmark = [self, id] {
        if (self) {
            self->m_state.savingChildIds.remove(id);
            emit self->changed();
        }
    };
    QList<TodayTask> created;
    try {
        if (!store)
            throw StoreFailure::unauthorized();
        created = co_await store->tasks().createTask(
            request->kind, request->projectId, request->assigneeId, request->dueAt,
            {request->title}, draft.scriptUrl, std::nullopt, request->parentId, draft.remark);
    } catch (...) {
        unmark();
        throw;
    }
    // Unmarked before the result is judged, so a reply without any task frees the row too and then
    // throws.
    unmark();
    if (created.isEmpty())
        throw StoreFailure::unavailable(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "添加未确认")));
    co_return created.first();
}

// Carries the id-keyed entries of a row over to its new id. A map with no entry under oldId is
// left alone; one that has it overwrites whatever stood under newId.
void TaskDetailModel::moveChildEntries(const QString &oldId, const QString &newId)
{
    TaskDetailState &s = m_state;
    const auto move = [&](auto &map) {
        if (map.contains(oldId))
            map.insert(newId, map.take(oldId));
    };
    move(s.childTitleDrafts);
    move(s.childCompletedOverrides);
    m_dueDate.moveChild(oldId, newId);
    m_people.moveChild(oldId, newId);
}

// Replaces a local row by its saved task. The row keeps its place if newId has no row yet; if
// newId already has one, the old row is dropped so the task is not listed twice; with neither, the
// task is appended.
void TaskDetailModel::adoptSavedChild(const QString &oldId, TodayTask created)
{
    TaskDetailState &s = m_state;
    const QString newId = created.id;
    moveChildEntries(oldId, newId);
    // Read after the move, so a mark made on the local row is found under the new id. It overrides
    // the stationCircled that created arrived with, and a missing entry counts as not done.
    const bool done = s.childCompletedOverrides.contains(newId)
        ? s.childCompletedOverrides.value(newId)
        : s.childCompletedOverrides.value(oldId, false);
    created.stationCircled = done;
    if (const std::optional<int> existing = rowOfChild(newId)) {
        Q_UNUSED(existing)
        s.localChildren = removeChildren(s.localChildren, oldId);
        // Looked up again because dropping the old row shifts those behind it: with the old row at
        // 0 and the new one at 2, the new one is now at 1.
        s.localChildren[*rowOfChild(newId)].stationCircled = done;
    } else if (const std::optional<int> row = rowOfChild(oldId)) {
        s.localChildren[*row] = created;
    } else {
        s.localChildren << created;
    }
    s.savingChildIds.remove(oldId);
    m_fields.renameChild(oldId, newId);
    emit changed();
}

// Subtask rows.

void TaskDetailModel::toggleChildCompletion(const TodayTask &child)
{
    if (isEditingFrozen() || m_state.savingChildIds.contains(child.id))
        return;
    setChildCompleted(child, !isChildDone(child));
    emit changed();
}

// The delete permission is needed in every case, and the last remaining row, a publish-stage
// child, a frozen overlay or a row being saved rules deletion out. Past that, someone who may edit
// tasks can delete any row, others only a row assigned to them by id or by name.
bool TaskDetailModel::canDeleteChild(const TodayTask &child) const
{
    const SessionPermissions &permissions = m_store->permissions();
    if (!permissions.canDeleteTasks() || isPublishStage() || child.stage().names(Stage::Publish)
        || isEditingFrozen() || m_state.localChildren.size() < 2
        || m_state.savingChildIds.contains(child.id))
        return false;
    if (permissions.canEditTasks())
        return true;
    const std::optional<KelvraAccount> &account = m_store->account();
    if (!account)
        return false;
    if (child.assigneeIds.contains(account->openId))
        return true;
    const QString name = account->name.trimmed();
    // The empty check keeps an account without a name from matching rows that have no assignee
    // name.
    return !name.isEmpty() && name == child.assigneeName;
}

void TaskDetailModel::deleteChild(const TodayTask &child)
{
    if (!canDeleteChild(child))
        return;
    // Only a child not created here is remembered as a pending deletion; a row whose id starts
    // with "local-" simply disappears.
    if (!child.id.startsWith(localPrefix))
        m_state.pendingDeletedChildren << child;
    removeLocalChild(child);
    emit changed();
}

// Looks at the row limit and a running addition only. addChild also checks for a busy stage action
// and for permission, so it can still refuse when this returns true.
bool TaskDetailModel::canAddChild() const
{
    return !m_state.isAddingChild
        && m_state.localChildren.size() < TaskDetailState::maxScriptQuantity;
}

// Builds a row from the live task, with the first existing row as the template for its times and
// next person. A full list or a busy stage returns silently, while a missing permission leaves a
// hint.
void TaskDetailModel::addChild()
{
    TaskDetailState &s = m_state;
    if (s.isAddingChild || m_stage.isBusy()
        || s.localChildren.size() >= TaskDetailState::maxScriptQuantity)
        return;
    // Adding needs a signed-in account with the right to edit tasks; a guest is refused too.
    if (!m_store->account() || !m_store->permissions().canEditTasks()) {
        s.childHint = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没有添加任务的权限"));
        emit changed();
        return;
    }
    s.isAddingChild = true;
    std::optional<TodayTask> templ;
    if (!s.localChildren.isEmpty())
        templ = s.localChildren.first();
    const ProjectPerson person = defaultChildAssignee();
    const std::optional<QDateTime> due = m_dueDate.defaultChildDeadline(templ);
    const std::optional<ProjectPerson> nextPerson = m_people.defaultChildNextPerson(templ);
    // The shared next time wins over the first row's own; with neither, the new row starts without
    // one.
    const QHash<QString, QDateTime> &nextDues = m_dueDate.state().childNextDues;
    std::optional<QDateTime> nextDue;
    if (nextDues.contains(TaskDueDateState::sharedKey))
        nextDue = nextDues.value(TaskDueDateState::sharedKey);
    else if (templ && nextDues.contains(templ->id))
        nextDue = nextDues.value(templ->id);

    const TodayTask live = liveTask();
    TodayTask child;
    // The prefix marks the row as not yet created at the store, and this id keys its entries until
    // adoptSavedChild replaces it.
    const QString id = localPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    child.id = id;
    child.recordId = id;
    child.phase = live.phase.trimmed();
    // A live task without a phase takes the word of the progress row's current stage; value()
    // yields an empty string for an index outside the list.
    if (child.phase.isEmpty())
        child.phase = stages.value(m_stage.state().currentStageIndex);
    child.status = live.status;
    child.project = live.project;
    child.deliveryTime = live.deliveryTime;
    child.statusColor = live.statusColor;
    child.producerName = live.producerName;
    child.producerAvatarUrl = live.producerAvatarUrl;
    child.producerAvatarColor = live.producerAvatarColor;
    child.producerId = live.producerId;
    child.parentId = live.parentId;
    child.projectIds = live.projectIds;
    child.quantity = 1;
    child.assigneeName = person.name;
    child.assigneeAvatarUrl = person.avatarUrl;
    child.assigneeAvatarColor = person.avatarColor;
    if (person.id)
        child.assigneeIds = {*person.id};
    child.dueDate = due;
    child.scriptUrl = m_fields.primaryScriptLink();
    child.completedFlag = false;
    insertLocalChild(child, id, due, nextPerson, nextDue);
    s.isAddingChild = false;
    emit changed();
}
