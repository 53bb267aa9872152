#pragma once

#include "TodayTask.h"

#include <QMap>
#include <QString>

#include <optional>

class TaskDetailContext;

struct TaskStageState
{
    int currentStageIndex = 0;
    QMap<int, QString> reviewStatuses;
    bool didFinishFlow = false;
    bool isWorking = false;
    int completionTick = 0;
    bool showsBlockingHint = false;
    std::optional<int> selectedReviewClip;
    bool isAdvancePresented = false; // no panel sets it
    std::optional<QString> advanceHint;
    bool primaryInFlight = false;
    bool showsDirectPublish = false;
    QString directPublishLink;
    qint64 directPublishVersion = 0;
};

// Where the task stands and what its stage actions are doing: the stage index, the review
// view, the press and work marks, the blocking hint and the direct publication prompt. The
// runs themselves (TaskPrimaryPress, TaskStageFlows, TaskDirectPublication) mark their progress
// here; the caller of a mark sends the change signal.
class TaskStageActions
{
public:
    TaskStageActions(const TaskDetailContext &context, const TodayTask &task);

    const TaskStageState &state() const { return m_state; }
    // A stage action or a termination or restore is under way.
    bool isBusy() const { return m_state.isWorking || m_state.primaryInFlight; }
    // The progress row follows the live task's phase; an overlay opened in the edit stage stays.
    void syncStageIndex();

    // The review view of the stage card: one entry per item, the selected one shown.
    int reviewItemCount() const;
    void selectReviewClip(int index);
    QString reviewItemTitle(int index) const;
    QString reviewStatusText(int index) const;
    void setReviewStatus(int row, const QString &status);
    void addReviewRow(int row);
    void removeReviewRow(int row, int remaining);
    void takeReviewStatuses(const QList<TodayTask> &children);

    void setWorking(bool working);
    void setPressInFlight(bool inFlight);
    void setBlockingHint(bool shows);
    void clearAdvanceHint();
    // A run completed; the publication ends the task's flow in the overlay.
    void completeRun(bool finishesFlow);

    // The direct publication prompt.
    void offerDirectPublish(const TodayTask &candidate);
    void setDirectPublishLink(const QString &link);
    void closeDirectPublish();

private:
    friend class TaskDetailTestAccess;

    const TaskDetailContext &m_context;
    TaskStageState m_state;
};
