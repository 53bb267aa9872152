/*
 * Holds the overlay's editable list of subtasks and turns it into drafts for saving. Titles, done
 * marks and the saved baseline sit in hashes keyed by child id, while scripts, captions, covers
 * and links are read from the fields object by row position, so list order matters as much as the
 * ids do. Adding and removing rows therefore passes through insertLocalChild() and
 * removeLocalChild(), which tell the due date, people, field and stage objects reached through
 * hub() about the change. childDraft() then merges the row, its overrides and the shared card
 * values into one draft, and currentDrafts() gathers these for comparison with the baseline.
 */
#include "TaskSubtasks.h"

#include "AccountProject.h"
#include "Clock.h"
#include "KelvraAccount.h"
#include "KelvraTaskRecord.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"
#include "TaskDraftFromTask.h"
#include "TaskOperations.h"

#include <QPointer>
#include <QUuid>

using namespace TaskDetailHelpers;

TaskSubtasks::TaskSubtasks(const TaskDetailContext &context, const TodayTask &task)
    : m_context(context)
{
    // allChildren() is used whenever it has entries; children() is only the fallback when it is
    // empty.
    const QList<TodayTask> source
        = task.allChildren().isEmpty() ? task.children() : task.allChildren();
    // A task without children becomes its own single row under its own id, so the list starts with
    // at least one entry.
    if (source.isEmpty()) {
        m_state.localChildren = {localChild(task, task)};
    } else {
        // Drafts and marks are looked up by id, so two rows with one id would share a title and a
        // done mark.
        for (const TodayTask &child : uniqueById(source))
            m_state.localChildren << localChild(child, task);
    }
    // Both maps start with an entry for each row, taken from the task's own note and circled
    // state.
    for (const TodayTask &child : std::as_const(m_state.localChildren)) {
        m_state.childTitleDrafts.insert(child.id(), child.note());
        m_state.childCompletedOverrides.insert(child.id(), child.stationCircled());
    }
}

TaskDetailModel &TaskSubtasks::hub() const
{
    return m_context.hub();
}

// Returns the first match in list order. The index holds only until the list is next changed, so
// look it up again after a removal.
std::optional<int> TaskSubtasks::rowOf(const QString &id) const
{
    for (int i = 0; i < m_state.localChildren.size(); ++i) {
        if (m_state.localChildren.at(i).id() == id)
            return i;
    }
    return std::nullopt;
}

void TaskSubtasks::setChildHint(const std::optional<QString> &hint)
{
    m_state.childHint = hint;
}

void TaskSubtasks::assignPerson(const ProjectPerson &person, std::optional<int> row)
{
    // A row that is given but out of range changes nothing; it must not fall through to the loop
    // below, which offers the person to all rows.
    if (row) {
        if (*row >= 0 && *row < m_state.localChildren.size())
            giveAssignee(m_state.localChildren[*row], person);
        return;
    }
    for (TodayTask &child : m_state.localChildren)
        giveAssignee(child, person);
}

void TaskSubtasks::takeSavedDrafts()
{
    // currentDrafts() still reads versions out of the old baseline while the new one is built, so
    // known versions carry over the replacement. Ids no longer in the list drop out.
    m_state.savedDrafts = currentDrafts();
}

void TaskSubtasks::recordSavedDraft(const QString &id, const TaskDetailDraft &draft)
{
    m_state.savedDrafts.insert(id, draft);
}

void TaskSubtasks::forgetSavedDraft(const QString &id)
{
    m_state.savedDrafts.remove(id);
}

void TaskSubtasks::forgetDeletedChild(const QString &id)
{
    // Clears both traces of a deleted child: its baseline entry and its place in the queue that
    // deleteChild() filled.
    m_state.savedDrafts.remove(id);
    m_state.pendingDeletedChildren.removeIf(
        [&id](const TodayTask &entry) { return entry.id() == id; });
}

// The rows take what was saved; the store patched its own copy of the same tasks.
void TaskSubtasks::takeSaveResults(const QHash<QString, TaskDetailDraft> &prepared)
{
    for (TodayTask &child : m_state.localChildren) {
        // Rows that were not part of this save keep their values.
        const auto draft = prepared.constFind(child.id());
        if (draft == prepared.cend())
            continue;
        const auto saved = m_state.savedDrafts.constFind(child.id());
        // The baseline's version wins over the prepared one, since recordSavedDraft() can have
        // stored a newer one in the meantime. With 3 in the prepared draft and 4 in the baseline,
        // the row takes 4.
        child.version() = saved != m_state.savedDrafts.cend() ? saved->version : draft->version;
        child.note() = draft->title;
        child.taskRemark() = draft->remark;
        child.setScriptUrl(draft->scriptUrl);
        child.setCaption(draft->caption);
        child.setCoverURL(draft->cover);
        child.setPublishUrl(draft->publishUrl);
        // The done mark and the assignee are not copied; the row keeps its own.
        child.dueDate() = draft->dueAt;
    }
}

// Replaces the rows and throws away title drafts and done overrides, so unsaved changes to either
// are lost. The children are taken as they are, without the parent's assignee that the constructor
// fills in through localChild().
void TaskSubtasks::resyncFromChildren(const QList<TodayTask> &children)
{
    m_state.localChildren = children;
    m_state.childTitleDrafts.clear();
    m_state.childCompletedOverrides.clear();
    for (const TodayTask &child : children) {
        m_state.childTitleDrafts.insert(child.id(), child.note());
        m_state.childCompletedOverrides.insert(child.id(), child.stationCircled());
    }
    // With the baseline empty, childDraft() falls back to the version each task carries until a
    // new baseline is taken.
    m_state.savedDrafts.clear();
}

void TaskSubtasks::takeLiveRemarks(const QList<TodayTask> &live, bool intoSavedDrafts)
{
    // Updates the remark of baseline entries that exist and adds none. It is trimmed because
    // childDraft() also trims an edited remark, so outer spaces alone don't make the two differ.
    if (intoSavedDrafts) {
        for (const TodayTask &child : live) {
            auto it = m_state.savedDrafts.find(child.id());
            if (it != m_state.savedDrafts.end())
                it->remark = child.taskRemark().trimmed();
        }
    }
    for (const TodayTask &child : live) {
        // Rows are matched by targetServerId() and not by id() as the baseline above is, and only
        // the first matching row takes the remark.
        const QString key = targetServerId(child);
        for (TodayTask &local : m_state.localChildren) {
            if (targetServerId(local) == key) {
                local.taskRemark() = child.taskRemark();
                break;
            }
        }
    }
}

void TaskSubtasks::takeServerRecord(const KelvraTaskRecord &r, const QString &childId)
{
    if (r.title && !r.title->isEmpty()) {
        // The record's title fills a gap but never replaces typed text: a missing draft or one of
        // only spaces takes it, while a draft "B" stays "B" when the record says "A".
        const auto it = m_state.childTitleDrafts.constFind(childId);
        if (it == m_state.childTitleDrafts.cend() || it->trimmed().isEmpty())
            m_state.childTitleDrafts.insert(childId, *r.title);
    }
    if (const std::optional<int> row = rowOf(childId)) {
        TodayTask &local = m_state.localChildren[*row];
        // Fields absent from the record leave the row's value alone.
        if (r.coverURL)
            local.setCoverURL(r.coverURL);
        if (r.caption)
            local.setCaption(r.caption);
        if (r.reviewStatus)
            local.reviewStatus() = r.reviewStatus;
    }
    // The baseline is taken again for all rows, not just for childId, and after the row was
    // updated so that it includes the record's values.
    m_state.savedDrafts = currentDrafts();
}

TodayTask TaskSubtasks::localChild(const TodayTask &child, const TodayTask &parent)
{
    // A name or an id alone counts as having an assignee. Filling in just the missing half from
    // the parent could join one person's name to another's id.
    if (!child.assigneeName().trimmed().isEmpty() || !firstAssigneeId(child).isEmpty())
        return child;
    TodayTask result = child;
    result.assigneeName() = parent.assigneeName();
    result.assigneeIds() = parent.assigneeIds();
    result.setAssigneeAvatarUrl(parent.assigneeAvatarUrl());
    result.setAssigneeAvatarColor(parent.assigneeAvatarColor());
    return result;
}

QList<TodayTask> TaskSubtasks::removeChildren(const QList<TodayTask> &children, const QString &id)
{
    QList<TodayTask> result;
    for (const TodayTask &child : children) {
        if (child.id() != id)
            result << child;
    }
    return result;
}

void TaskSubtasks::fillMissingTitleDrafts()
{
    // Only absent entries are filled. A draft the user emptied is still an entry and stays empty.
    for (const TodayTask &child : std::as_const(m_state.localChildren)) {
        if (!m_state.childTitleDrafts.contains(child.id()))
            m_state.childTitleDrafts.insert(child.id(), child.note());
    }
}

// Builds what one row would save, starting from the task's own values and laying edits over them.
// The position p must be the row's index in localChildren, because the field lists are read by
// position; where p lies outside a list, the task's own value stays.
std::pair<QString, TaskDetailDraft> TaskSubtasks::childDraft(int p, const TodayTask &c) const
{
    const TaskSubtasksState &s = m_state;
    TaskDetailDraft draft = taskDetailDraft(c);
    const auto saved = s.savedDrafts.constFind(c.id());
    // The baseline's version replaces the one from the row's copy when there is an entry for this
    // id.
    if (saved != s.savedDrafts.cend())
        draft.version = saved->version;
    draft.title = childTitle(c);
    const TaskFieldsState &f = hub().fields().state();
    // The remark is shared by the whole card, so once it is changed each row's draft carries the
    // same text.
    if (hub().fields().remarkChanged())
        draft.remark = f.draftContent.trimmed();
    // Script links count only in the script stage, and captions, covers and publish links only in
    // the edit and publish stages. Elsewhere the lists are ignored even when they hold text.
    if (hub().inStage({Stage::Script}) && p >= 0 && p < f.draftScripts.size())
        draft.scriptUrl = f.draftScripts.at(p).trimmed();
    if (hub().inStage({Stage::Edit}) || hub().inStage({Stage::Publish})) {
        if (p >= 0 && p < f.publishCaptions.size())
            draft.caption = f.publishCaptions.at(p).trimmed();
        if (p >= 0 && p < f.publishCovers.size())
            draft.cover = f.publishCovers.at(p).trimmed();
        if (p >= 0 && p < f.publishLinks.size())
            draft.publishUrl = f.publishLinks.at(p).trimmed();
    }
    const TaskDueDateState &d = hub().dueDate().state();
    // With split times a row uses its own deadline, or the task's date if it has none. Otherwise
    // the card's deadline applies to all rows, and without one the date taken from the task stays.
    if (d.splitTimes) {
        const auto it = d.childDeadlines.constFind(c.id());
        draft.dueAt = it != d.childDeadlines.cend() ? std::optional<QDateTime>(*it)
                                                    : std::optional<QDateTime>(c.dueDate());
    } else if (d.hasDeadline) {
        draft.dueAt = d.cardDeadline;
    }
    // Runs after the choice above so that the date is treated alike whichever branch supplied it.
    if (draft.dueAt)
        draft.dueAt = TaskDetailDraft::minuteFloor(*draft.dueAt);
    const auto circled = s.childCompletedOverrides.constFind(c.id());
    draft.circled = circled != s.childCompletedOverrides.cend() ? *circled : c.stationCircled();
    return {c.id(), draft};
}

QHash<QString, TaskDetailDraft> TaskSubtasks::currentDrafts() const
{
    QHash<QString, TaskDetailDraft> drafts;
    // With no rows the live task stands in as position 0, so the result still has one entry.
    if (m_state.localChildren.isEmpty()) {
        const auto [key, draft] = childDraft(0, hub().liveTask());
        drafts.insert(key, draft);
        return drafts;
    }
    for (int i = 0; i < m_state.localChildren.size(); ++i) {
        const auto [key, draft] = childDraft(i, m_state.localChildren.at(i));
        // If an id occurs twice the first row's draft is kept. The index still counts the
        // duplicate, which keeps later rows in line with their field entries.
        if (!drafts.contains(key))
            drafts.insert(key, draft);
    }
    return drafts;
}

bool TaskSubtasks::isChildDone(const TodayTask &child) const
{
    // An override wins even when it is false, so a row the user has unticked counts as open
    // although its task is still circled.
    const auto it = m_state.childCompletedOverrides.constFind(child.id());
    return it != m_state.childCompletedOverrides.cend() ? *it : child.stationCircled();
}

QList<TodayTask> TaskSubtasks::completedChildren() const
{
    QList<TodayTask> done;
    for (const TodayTask &child : m_state.localChildren) {
        if (isChildDone(child))
            done << child;
    }
    return done;
}

// Local subtasks.

void TaskSubtasks::insertLocalChild(const TodayTask &child, const QString &id,
                                    const std::optional<QDateTime> &due,
                                    const std::optional<ProjectPerson> &nextPerson,
                                    const std::optional<QDateTime> &nextDue)
{
    TaskSubtasksState &s = m_state;
    // The row is appended before the count is read, so the other objects receive the size
    // including it. Going from two rows to three passes count 3 and review row 2.
    s.localChildren << child;
    s.childTitleDrafts.insert(id, child.note());
    s.childCompletedOverrides.insert(id, false);
    hub().dueDate().addChild(id, due, nextDue);
    const int count = int(s.localChildren.size());
    hub().people().addChild(id, nextPerson, count);
    hub().fields().addRow(child, count);
    hub().stageActions().addReviewRow(count - 1);
    hub().stageActions().setBlockingHint(false);
    s.childHint.reset();
}

void TaskSubtasks::removeLocalChild(const TodayTask &child)
{
    TaskSubtasksState &s = m_state;
    // An unknown id returns before anything is touched, so the other objects are not asked to drop
    // a row that isn't there.
    const std::optional<int> found = rowOf(child.id());
    if (!found)
        return;
    // The index is read before the removal and passed on together with the size after it: deleting
    // the middle of three rows passes row 1 and size 2. The other objects need the old index to
    // drop the matching entry.
    const int row = *found;
    s.localChildren.removeAt(row);
    s.childTitleDrafts.remove(child.id());
    s.childCompletedOverrides.remove(child.id());
    hub().dueDate().removeChild(child.id());
    s.savingChildIds.remove(child.id());
    hub().people().removeChild(child.id(), row);
    hub().fields().removeRow(row, int(s.localChildren.size()));
    hub().stageActions().removeReviewRow(row, int(s.localChildren.size()));
    hub().stageActions().setBlockingHint(false);
}

void TaskSubtasks::setChildCompleted(const TodayTask &child, bool done)
{
    TaskSubtasksState &s = m_state;
    // Stored before the row is looked up, so the mark is kept for a child without a row too.
    s.childCompletedOverrides.insert(child.id(), done);
    const std::optional<int> row = rowOf(child.id());
    bool copyPlans = done;
    if (!row) {
        // A child that has no row is added when it is marked done; marking it open adds nothing.
        if (done) {
            TodayTask copy = child;
            copy.stationCircled() = true;
            s.localChildren << copy;
            s.childCompletedOverrides.insert(child.id(), true);
        }
    } else {
        s.localChildren[*row].stationCircled() = done;
        if (done)
            s.completedSubtasks.insert(*row);
        else
            s.completedSubtasks.remove(*row);
    }
    // The shared next date and next person are copied to the child only when it becomes done, not
    // when it is reopened.
    if (copyPlans) {
        hub().dueDate().copySharedNextDue(child.id());
        hub().people().copySharedNextPerson(child.id());
    }
    hub().stageActions().setBlockingHint(false);
    s.childHint.reset();
}

// Subtask rows.

void TaskSubtasks::toggleChildCompletion(const TodayTask &child)
{
    // A child whose creation is still running can't be toggled; savingChildIds holds it until the
    // call ends.
    if (hub().isEditingFrozen() || m_state.savingChildIds.contains(child.id()))
        return;
    setChildCompleted(child, !isChildDone(child));
    m_context.notify();
}

bool TaskSubtasks::canDeleteChild(const TodayTask &child) const
{
    const SessionPermissions &permissions = m_context.store().permissions();
    // These conditions apply to everyone, whatever their rights: the last remaining row can't be
    // deleted, nor can a row in the publish stage or one being created.
    if (!permissions.canDeleteTasks() || hub().inStage({Stage::Publish})
        || child.stage().names(Stage::Publish) || hub().isEditingFrozen()
        || m_state.localChildren.size() < 2 || m_state.savingChildIds.contains(child.id()))
        return false;
    // The right to edit tasks is enough for any row. Without it, only the account's own rows pass
    // the checks below.
    if (permissions.canEditTasks())
        return true;
    const std::optional<KelvraAccount> &account = m_context.store().account();
    if (!account)
        return false;
    if (child.assigneeIds().contains(account->openId))
        return true;
    // The name is the fallback when the ids don't match. The empty check keeps an account without
    // a name from matching a row that has no assignee name.
    const QString name = account->name.trimmed();
    return !name.isEmpty() && name == child.assigneeName();
}

void TaskSubtasks::deleteChild(const TodayTask &child)
{
    if (!canDeleteChild(child))
        return;
    // Only children with a server id are queued for deletion. One with localPrefix was made in the
    // overlay and has nothing to delete elsewhere.
    if (!child.id().startsWith(localPrefix))
        m_state.pendingDeletedChildren << child;
    removeLocalChild(child);
    m_context.notify();
}

bool TaskSubtasks::canAddChild() const
{
    return !m_state.isAddingChild
        && m_state.localChildren.size() < TaskSubtasksState::maxScriptQuantity;
}

void TaskSubtasks::addChild()
{
    TaskSubtasksState &s = m_state;
    // Repeats the limit from canAddChild() and also refuses while a stage action is busy, so
    // calling this without asking first can't exceed 20 rows.
    if (s.isAddingChild || hub().stageActions().isBusy()
        || s.localChildren.size() >= TaskSubtasksState::maxScriptQuantity)
        return;
    // Adding needs a signed-in account with the right to edit tasks; a guest is refused too.
    if (!m_context.store().account() || !m_context.store().permissions().canEditTasks()) {
        s.childHint = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没有添加任务的权限"));
        m_context.notify();
        return;
    }
    s.isAddingChild = true;
    // The first row serves as the template for the deadline and next person. It is copied, so
    // appending to the list later can't invalidate it.
    std::optional<TodayTask> templ;
    if (!s.localChildren.isEmpty())
        templ = s.localChildren.first();
    const ProjectPerson person = defaultChildAssignee();
    const std::optional<QDateTime> due = hub().dueDate().defaultChildDeadline(templ);
    const std::optional<ProjectPerson> nextPerson = hub().people().defaultChildNextPerson(templ);
    const QHash<QString, QDateTime> &nextDues = hub().dueDate().state().childNextDues;
    std::optional<QDateTime> nextDue;
    // A next date under the shared key applies to all rows and goes first; then the template row's
    // own entry. With neither, the new row gets none.
    if (nextDues.contains(TaskDueDateState::sharedKey))
        nextDue = nextDues.value(TaskDueDateState::sharedKey);
    else if (templ && nextDues.contains(templ->id()))
        nextDue = nextDues.value(templ->id());

    const TodayTask live = hub().liveTask();
    TodayTask child;
    // The prefix is what lets deleteChild() recognize an unsaved row, and the random part keeps
    // several such rows apart in the maps keyed by id.
    const QString id = localPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    child.id() = id;
    child.recordId() = id;
    child.phase() = live.phase().trimmed();
    // A live task with a blank phase takes the stage at the current index instead.
    if (child.phase().isEmpty())
        child.phase()
            = TaskDetailModel::stages.value(hub().stageActions().state().currentStageIndex);
    child.status() = live.status();
    child.project() = live.project();
    child.setDeliveryTime(live.deliveryTime());
    child.statusColor() = live.statusColor();
    child.setProducerName(live.producerName());
    child.setProducerAvatarUrl(live.producerAvatarUrl());
    child.setProducerAvatarColor(live.producerAvatarColor());
    child.setProducerId(live.producerId());
    child.parentId() = live.parentId();
    child.projectIds() = live.projectIds();
    child.quantity() = 1;
    child.assigneeName() = person.name;
    child.setAssigneeAvatarUrl(person.avatarUrl);
    child.setAssigneeAvatarColor(person.avatarColor);
    // A person without an id is kept by name and avatar only, leaving the id list empty.
    if (person.id)
        child.assigneeIds() = {*person.id};
    child.dueDate() = due;
    child.setScriptUrl(hub().fields().primaryScriptLink());
    child.completedFlag() = false;
    insertLocalChild(child, id, due, nextPerson, nextDue);
    // Cleared only after the row is fully registered, and before listeners are notified so that
    // they see adding as possible again.
    s.isAddingChild = false;
    m_context.notify();
}

// Split planning.

QList<TodayTask> TaskSubtasks::childrenToAdvance() const
{
    // Each stage has its own condition beyond the done mark: a topic needs a title that isn't
    // blank, a shoot needs a deadline, and script and edit need nothing more. In other stages the
    // result is empty.
    QList<TodayTask> result;
    if (hub().inStage({Stage::Topic})) {
        for (const TodayTask &child : m_state.localChildren) {
            if (isChildDone(child) && !childTitle(child).isEmpty())
                result << child;
        }
    } else if (hub().inStage({Stage::Script})) {
        result = completedChildren();
    } else if (hub().inStage({Stage::Shoot})) {
        for (const TodayTask &child : m_state.localChildren) {
            if (isChildDone(child) && hub().dueDate().childDeadline(child))
                result << child;
        }
    } else if (hub().inStage({Stage::Edit})) {
        result = completedChildren();
    }
    return result;
}

QString TaskSubtasks::childTitleText(const TodayTask &child) const
{
    // Returns the text exactly as typed, spaces included, for showing in the field. childTitle()
    // gives the trimmed form used for saving and checks.
    return m_state.childTitleDrafts.value(child.id(), child.note());
}

void TaskSubtasks::setChildTitleText(const QString &text, const TodayTask &child)
{
    QString result = text;
    // Line breaks are removed and not replaced by a space, so pasting "ab", a break and "cd" gives
    // "abcd".
    result.remove(QLatin1Char('\n'));
    result.remove(QLatin1Char('\r'));
    m_state.childTitleDrafts.insert(child.id(), result);
    // The draft is stored even for an id without a row; only the positional script title needs
    // one.
    if (const std::optional<int> row = rowOf(child.id())) {
        hub().fields().setScriptTitle(*row, result);
    }
    m_context.notify();
}

QString TaskSubtasks::childTitle(const TodayTask &child) const
{
    const auto it = m_state.childTitleDrafts.constFind(child.id());
    return it != m_state.childTitleDrafts.cend() ? it->trimmed() : child.note().trimmed();
}

std::optional<QString> TaskSubtasks::childId(int index) const
{
    if (index >= 0 && index < m_state.localChildren.size())
        return m_state.localChildren.at(index).id();
    // Index 0 still resolves when there is no such row and the live task has no children: the task
    // itself is then the item, under its server id.
    if (index == 0 && hub().liveChildren().isEmpty())
        return hub().state().task.serverId();
    return std::nullopt;
}
