/*
 * Joins the overlay's flows and answers the questions they share: which stage the task is in, who
 * may act on it and whether edits are unsaved. The task is looked up in the store for each such
 * question, so the answers follow the store, with the opened task as the fallback. Stage answers
 * also weigh the stage flow's own position and, for edit and publish, the phase at opening. The
 * flows reach one another through the context, whose calls end in this object's signals.
 */
#include "TaskDetailModel.h"

#include "AccountProject.h"
#include "Clock.h"
#include "DateTexts.h"
#include "KelvraAccount.h"
#include "Localizer.h"
#include "RelativeDateText.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"
#include "TaskDetailModelHelpers.h"
#include "TaskDraftFromTask.h"
#include "TaskReads.h"
#include "WebLinks.h"

#include <QLocale>

using namespace TaskDetailHelpers;

// The context receives this object before it is fully built, so the flows may keep the reference
// but must not use the hub while they are being constructed.
TaskDetailModel::TaskDetailModel(SessionStore &store, const Clock &clock, const TodayTask &task,
                                 bool allowsRestore, QObject *parent)
    : QObject(parent)
    , m_store(&store)
    , m_clock(clock)
    , m_context(store, clock, *this)
    , m_history(m_context)
    , m_deletion(m_context)
    , m_fields(m_context, task)
    , m_dueDate(m_context, task)
    , m_stage(m_context, task)
    , m_people(m_context)
    , m_subtasks(m_context, task)
{
    TaskDetailState &s = m_state;
    s.task = task;
    s.allowsRestore = allowsRestore;
    s.openedPhase = task.phase();
    // A quantity of 0 or less counts as 1.
    const int n = int(std::max<qint64>(task.quantity(), 1));

    // The subtask flow settles the list first, and the other flows take their rows from that same
    // list so that the indexes agree.
    const QList<TodayTask> &children = m_subtasks.state().localChildren;
    m_dueDate.takeChildren(children);
    m_fields.takeChildren(children, n);
    m_people.takeChildren(children, task);

    // The values to compare against are recorded before the store's signal is connected, so the
    // slot cannot run without them.
    m_lastLivePhase = liveTask().phase().trimmed();
    m_lastPublishSignature = publishSignature();
    m_lastRemarkSignature = remarkSignature();
    m_lastLiveChildIds = liveChildIds();
    m_lastGeneration = store.authenticationGeneration();
    connect(&store, &SessionStore::changed, this, &TaskDetailModel::onStoreChanged);
}

TaskDetailModel::~TaskDetailModel()
{
    m_cancel.cancel();
}

QString TaskDetailModel::trimmed(const QString &text)
{
    return text.trimmed();
}

// An index outside the known stages matches no stage instead of reading past the list.
bool TaskDetailModel::currentStageIs(Stage stage) const
{
    const int index = m_stage.state().currentStageIndex;
    return index >= 0 && index < progressStages.size() && progressStages.at(index) == stage;
}

bool TaskDetailModel::showsWriteBusy() const
{
    return m_store->showsWriteBusy();
}

bool TaskDetailModel::hasWriteError() const
{
    return m_store->writeError().has_value();
}

QList<ProjectPerson> TaskDetailModel::pickablePeople() const
{
    return m_store->taskReads().pickablePeople({});
}

// Tries the folded tasks by the opened id, then by "term:" and the server id, such as "term:42"
// for 42, then the remote tasks, and last returns the task as opened. The result is a copy, so
// take it once where several answers must agree.
TodayTask TaskDetailModel::liveTask() const
{
    if (!m_store)
        return m_state.task;
    const TaskReads &reads = m_store->taskReads();
    if (std::optional<TodayTask> found = reads.foldedTaskById(m_state.task.id()))
        return *found;
    const QString serverId = m_state.task.serverId();
    if (std::optional<TodayTask> found = reads.foldedTaskById(QStringLiteral("term:") + serverId))
        return *found;
    if (std::optional<TodayTask> found = reads.remoteTaskById(serverId))
        return *found;
    return m_state.task;
}

QList<TodayTask> TaskDetailModel::liveChildren() const
{
    const TodayTask live = liveTask();
    return live.children().isEmpty() ? live.allChildren() : live.children();
}

QList<QString> TaskDetailModel::liveChildIds() const
{
    QList<QString> ids;
    for (const TodayTask &child : liveChildren())
        ids << child.id();
    return ids;
}

bool TaskDetailModel::isScriptStage() const
{
    return liveTask().stage().names(Stage::Script) || currentStageIs(Stage::Script);
}

// Script wins when the live task and the stage flow disagree: if the task still names topic but
// the flow stands at script, only isScriptStage is true.
bool TaskDetailModel::isTopicStage() const
{
    if (isScriptStage())
        return false;
    return liveTask().stage().names(Stage::Topic) || currentStageIs(Stage::Topic);
}

// The finished test comes first because the opened phase never changes its answer with the live
// task; without it a task opened in publish would stay in that stage after completion.
bool TaskDetailModel::isPublishStage() const
{
    const TodayTask live = liveTask();
    if (m_stage.state().didFinishFlow || live.isCompleted())
        return false;
    return live.stage().names(Stage::Publish)
        || TaskStage(m_state.openedPhase).names(Stage::Publish) || currentStageIs(Stage::Publish);
}

bool TaskDetailModel::isEditStage() const
{
    if (isPublishStage())
        return false;
    return currentStageIs(Stage::Edit) || liveTask().stage().names(Stage::Edit)
        || TaskStage(m_state.openedPhase).names(Stage::Edit);
}

// Because isEditStage also counts the phase at opening, a task opened in edit does not answer as
// shoot here, even if its live stage names shoot.
bool TaskDetailModel::isShootStage() const
{
    if (isScriptStage() || isEditStage())
        return false;
    return liveTask().stage().names(Stage::Shoot) || currentStageIs(Stage::Shoot);
}

bool TaskDetailModel::inStage(std::initializer_list<Stage> stages) const
{
    for (const Stage stage : stages) {
        switch (stage) {
        case Stage::Topic:
            if (isTopicStage())
                return true;
            break;
        case Stage::Script:
            if (isScriptStage())
                return true;
            break;
        case Stage::Shoot:
            if (isShootStage())
                return true;
            break;
        case Stage::Edit:
            if (isEditStage())
                return true;
            break;
        case Stage::Publish:
            if (isPublishStage())
                return true;
            break;
        // Review has no stage test in this list, so asking for it alone gives false;
        // isAwaitingReview answers for a pending review.
        case Stage::Review:
            break;
        }
    }
    return false;
}

bool TaskDetailModel::isClosed() const
{
    const TodayTask live = liveTask();
    return m_state.allowsRestore || live.isCompleted() || live.terminated()
        || m_stage.state().didFinishFlow;
}

// During a review a super account, an assignee or the awaited reviewer may act, and without an
// account nobody may. Otherwise the account must be able to work on every child: one refusal out
// of three blocks the whole task.
bool TaskDetailModel::canActOnTask() const
{
    const TodayTask live = liveTask();
    const std::optional<KelvraAccount> &account = m_store->account();
    if (live.isInReview()) {
        if (!account)
            return false;
        const KelvraAccount *a = &*account;
        return account->isSuper || live.isAssignedTo(a) || live.awaitsReviewBy(a);
    }
    const QList<TodayTask> children
        = live.children().isEmpty() ? live.allChildren() : live.children();
    const TaskReads &reads = m_store->taskReads();
    if (children.isEmpty())
        return reads.canWorkOnTask(live);
    for (const TodayTask &child : children) {
        if (!reads.canWorkOnTask(child))
            return false;
    }
    return true;
}

bool TaskDetailModel::isReadOnly() const
{
    return isClosed() || !canActOnTask();
}

// One waiting child is enough to make the whole task wait, either held with review as its next
// station or in the edit stage with a pending review status.
bool TaskDetailModel::isAwaitingReview() const
{
    if (isClosed())
        return false;
    const TodayTask live = liveTask();
    if (live.isHeldForReview())
        return true;
    for (const TodayTask &child : live.children()) {
        if (child.dispatchHold() && child.nextStation() == Stage::Review)
            return true;
        if (child.stage().names(Stage::Edit)
            && child.reviewStatus().value_or(QString()) == QStringLiteral("待审核"))
            return true;
    }
    return false;
}

// Stricter than isReadOnly: somebody who may act on the task still cannot edit it while it waits
// for review.
bool TaskDetailModel::isEditingFrozen() const
{
    if (isClosed() || !canActOnTask())
        return true;
    return isAwaitingReview();
}

// The order decides: with a script quantity of 5 and two subtasks the answer is 5 in the script
// stage and 2 in a later one. Without subtasks the publish rows count, and then the task's
// quantity, at least 1.
int TaskDetailModel::advanceItemCount() const
{
    if (isScriptStage())
        return m_fields.state().scriptQuantity;
    const QList<TodayTask> &children = m_subtasks.state().localChildren;
    if (!children.isEmpty())
        return int(children.size());
    if (currentStageIs(Stage::Publish))
        return int(m_fields.state().publishLinks.size());
    return int(std::max<qint64>(liveTask().quantity(), 1));
}

// Nothing counts as an edit until the draft is ready. A subtask that still has a local id or a
// deletion not yet sent is an edit by itself; the full comparison of drafts comes last.
bool TaskDetailModel::hasUnsavedEdits() const
{
    if (!m_state.draftReady)
        return false;
    const TaskSubtasksState &sub = m_subtasks.state();
    for (const TodayTask &child : sub.localChildren) {
        if (child.id().startsWith(localPrefix))
            return true;
    }
    if (isScriptStage()) {
        for (const QString &entry : m_fields.state().draftScripts) {
            if (m_fields.scriptLinkDiffers(entry))
                return true;
        }
    }
    if (!sub.pendingDeletedChildren.isEmpty())
        return true;
    return !taskDetailDraftsEqual(m_subtasks.currentDrafts(), sub.savedDrafts);
}

std::optional<AccountProject> TaskDetailModel::taskProject() const
{
    QList<AccountProject> projects = m_store->catalogProjects();
    projects << m_store->remoteProjects();
    return liveTask().matchingProject(projects);
}

// Defined here because emitting needs the complete model class, which the context's header only
// declares.
void TaskDetailContext::notify() const
{
    emit m_hub.changed();
}

void TaskDetailContext::requestClose() const
{
    emit m_hub.closeRequested();
}
