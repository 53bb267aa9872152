/*
 * Holds the progress state of the overlay's stage card and changes it through small setters.
 * Review statuses are keyed by row, so adding, removing or reloading items has to keep the keys in
 * step with the list of children. Most setters leave the change signal to their caller, while
 * selecting a clip and closing the direct publication prompt send it themselves. The busy marks
 * kept here are what the primary button's check reads to refuse a second press.
 */
#include "TaskStageActions.h"

#include "SuccessCue.h"

#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"

#include <algorithm>

TaskStageActions::TaskStageActions(const TaskDetailContext &context, const TodayTask &task)
    : m_context(context)
{
    const int n = int(std::max<qint64>(task.quantity(), 1));
    QList<TodayTask> listed = task.children().isEmpty() ? task.allChildren() : task.children();
    if (listed.isEmpty())
        listed = {task};
    // Rows follow the quantity, not the number of children. With quantity 3 and two children, rows
    // 0 and 1 take the children's statuses and row 2 takes the task's own; with quantity 1 and two
    // children only row 0 is filled.
    for (int i = 0; i < n; ++i) {
        const TodayTask &item = i < listed.size() ? listed.at(i) : task;
        m_state.reviewStatuses.insert(i, item.reviewStatus().value_or(QString()));
    }
    m_state.currentStageIndex = TaskDetailHelpers::stageIndex(task.phase());
    if (m_state.currentStageIndex == 3 || m_state.currentStageIndex == 4)
        m_state.selectedReviewClip = 0;
}

void TaskStageActions::syncStageIndex()
{
    const TaskDetailModel &hub = m_context.hub();
    // An overlay opened in the edit stage is held at index 3 whatever phase the live task has
    // moved to.
    if (TaskStage(hub.state().openedPhase).names(Stage::Edit)) {
        m_state.currentStageIndex = 3;
        return;
    }
    const int index = TaskDetailHelpers::stageIndex(hub.liveTask().phase());
    if (index != m_state.currentStageIndex) {
        m_state.currentStageIndex = index;
        // The review view belongs to the edit and publish stages, as at construction.
        if (index == 3 || index == 4)
            m_state.selectedReviewClip = 0;
        else
            m_state.selectedReviewClip.reset();
    }
}

int TaskStageActions::reviewItemCount() const
{
    // QMap keeps its keys sorted, so the last key plus one counts rows even across gaps: keys 0
    // and 4 give 5. The result is at least 1, so a task without children still has one entry.
    const int listed = m_state.reviewStatuses.isEmpty() ? 0 : m_state.reviewStatuses.lastKey() + 1;
    return std::max({1, listed, int(m_context.hub().subtasks().state().localChildren.size())});
}

void TaskStageActions::selectReviewClip(int index)
{
    // An empty selection means the review view is off, and selecting a clip cannot turn it on.
    if (!m_state.selectedReviewClip || index < 0 || index >= reviewItemCount()
        || m_state.selectedReviewClip == index)
        return;
    m_state.selectedReviewClip = index;
    m_context.notify();
}

QString TaskStageActions::reviewItemTitle(int index) const
{
    const TaskDetailModel &hub = m_context.hub();
    const QList<TodayTask> &children = hub.subtasks().state().localChildren;
    if (index >= 0 && index < children.size())
        return hub.subtasks().childTitle(children.at(index));
    return hub.liveTask().displayTitle();
}

// An item the service has no review state for reads as waiting.
QString TaskStageActions::reviewStatusText(int index) const
{
    const QString status = m_state.reviewStatuses.value(index).trimmed();
    return status.isEmpty() ? QStringLiteral("待审核") : status;
}

void TaskStageActions::setReviewStatus(int row, const QString &status)
{
    m_state.reviewStatuses.insert(row, status);
}

void TaskStageActions::addReviewRow(int row)
{
    m_state.reviewStatuses.insert(row, QString());
}

void TaskStageActions::removeReviewRow(int row, int remaining)
{
    // Rows above the removed one move down by one. Removing row 1 of three with remaining 2 keeps
    // row 0 and puts old row 2 into row 1. The count passed in is the one after the removal.
    QMap<int, QString> statuses;
    for (int i = 0; i < remaining; ++i)
        statuses.insert(i, m_state.reviewStatuses.value(i < row ? i : i + 1));
    m_state.reviewStatuses = statuses;
}

void TaskStageActions::takeReviewStatuses(const QList<TodayTask> &children)
{
    m_state.reviewStatuses.clear();
    for (int i = 0; i < children.size(); ++i)
        m_state.reviewStatuses.insert(i, children.at(i).reviewStatus().value_or(QString()));
}

void TaskStageActions::setWorking(bool working)
{
    m_state.isWorking = working;
}

void TaskStageActions::setPressInFlight(bool inFlight)
{
    m_state.primaryInFlight = inFlight;
}

void TaskStageActions::setBlockingHint(bool shows)
{
    m_state.showsBlockingHint = shows;
}

void TaskStageActions::clearAdvanceHint()
{
    m_state.advanceHint.reset();
}

void TaskStageActions::completeRun(bool finishesFlow)
{
    ++m_state.completionTick;
    // Each completed run is one success cue.
    SuccessCue::play();
    // Nothing in this class clears the mark again, and once it is set
    // TaskStageChecks::validatePrimaryAction lets the stage pass without checks.
    if (finishesFlow)
        m_state.didFinishFlow = true;
}

void TaskStageActions::offerDirectPublish(const TodayTask &candidate)
{
    // The version is taken anew at each offer, but the link only when none is held, so a link
    // already typed survives a repeated offer.
    m_state.directPublishVersion = candidate.version();
    if (m_state.directPublishLink.isEmpty())
        m_state.directPublishLink = candidate.publishUrl().value_or(QString());
    m_state.showsDirectPublish = true;
}

void TaskStageActions::setDirectPublishLink(const QString &link)
{
    m_state.directPublishLink = link;
}

void TaskStageActions::closeDirectPublish()
{
    m_state.showsDirectPublish = false;
    m_context.notify();
}
