#pragma once

#include "CancelSource.h"
#include "TaskDeletion.h"
#include "TaskDetailContext.h"
#include "TaskDetailFields.h"
#include "TaskDetailHistory.h"
#include "TaskDetailState.h"
#include "TaskDueDateEdit.h"
#include "TaskStageActions.h"
#include "TaskSubtaskPeople.h"
#include "TaskSubtasks.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class Clock;
class StoreFailure;
class SessionStore;
struct AccountProject;
struct KelvraTaskRecord;

// The task detail overlay without widgets: the hub of its flows. It holds the task and what the
// flows share (the live task and children, the stage predicates, the lifecycle of appearing,
// closing and the discard prompt, the resync with the store), owns one object per flow and hands
// them a context that views never see. Emits `changed` once per sequence that changed state.
class TaskDetailModel : public QObject
{
    Q_OBJECT
public:
    // The stages the progress row shows, and their words.
    static inline const QList<Stage> progressStages = TaskStage::productionStages();
    static inline const QStringList stages = TaskStage::productionWords();

    TaskDetailModel(SessionStore &store, const Clock &clock, const TodayTask &task,
                    bool allowsRestore, QObject *parent = nullptr);
    ~TaskDetailModel() override;

    const TaskDetailState &state() const { return m_state; }
    const Clock &clock() const { return m_clock; }
    TaskDetailFields &fields() { return m_fields; }
    const TaskDetailFields &fields() const { return m_fields; }
    TaskSubtasks &subtasks() { return m_subtasks; }
    const TaskSubtasks &subtasks() const { return m_subtasks; }
    TaskSubtaskPeople &people() { return m_people; }
    const TaskSubtaskPeople &people() const { return m_people; }
    TaskStageActions &stageActions() { return m_stage; }
    const TaskStageActions &stageActions() const { return m_stage; }
    TaskDetailHistory &history() { return m_history; }
    const TaskDetailHistory &history() const { return m_history; }
    TaskDeletion &deletion() { return m_deletion; }
    const TaskDeletion &deletion() const { return m_deletion; }
    TaskDueDateEdit &dueDate() { return m_dueDate; }
    const TaskDueDateEdit &dueDate() const { return m_dueDate; }
    // The session's write state, as the sync mark shows it.
    bool showsWriteBusy() const;
    bool hasWriteError() const;
    // The people a picker offers.
    QList<ProjectPerson> pickablePeople() const;

    // Vocabulary.

    TodayTask liveTask() const;
    QList<TodayTask> liveChildren() const;
    // The stage the progress row stands at is `stage`.
    bool currentStageIs(Stage stage) const;
    // The task is in any of `stages`, read from its live phase, its opening phase and the
    // progress row.
    bool inStage(std::initializer_list<Stage> stages) const;
    bool isClosed() const;
    bool canActOnTask() const;
    bool isReadOnly() const;
    bool isAwaitingReview() const;
    bool isEditingFrozen() const;
    int advanceItemCount() const;
    bool hasUnsavedEdits() const;

    // Layout, closing and the first appearance.
    void prepareOnAppear();
    void requestClose();
    void endEditing();
    void keepEditing();
    void discardEdits();

    // The project the live task belongs to, and the id a publication sends for an item.
    std::optional<AccountProject> taskProject() const;

    // `TaskDetailSheet.animate`: runs a change whose look the overlay animates (a spring of
    // response 0.4 s and damping 0.8; at once under reduced motion, which the overlay decides).
    // The overlay takes the mark with the render the change causes.
    template<typename Change> void animate(Change change)
    {
        m_animatedChange = true;
        change();
    }
    // Whether the change being drawn asked to be animated; clears the mark.
    bool takeAnimatedChange() { return std::exchange(m_animatedChange, false); }

signals:
    void changed();
    // The overlay asks its host to close it.
    void closeRequested();

private:
    // The model-side runs and checks change the overlay's state and reach the store through
    // the flows' context; tests set up states no command reaches.
    friend class TaskActionBarRules;
    friend class TaskDetailContext;
    friend class TaskDetailTestAccess;
    friend class TaskDirectPublication;
    friend class TaskDraftSave;
    friend class TaskPrimaryPress;
    friend class TaskStageChecks;
    friend class TaskStageFlows;

    void notify() { emit changed(); }
    const TaskDetailContext &context() const { return m_context; }
    bool isTopicStage() const;
    bool isScriptStage() const;
    bool isShootStage() const;
    bool isEditStage() const;
    bool isPublishStage() const;

    // Resync with the live task.
    void resyncFromTask(const QList<TodayTask> &children, bool force);
    QString publishSignature() const;
    QString remarkSignature() const;
    void applyLivePublishFields();
    void applyLiveRemark();
    QCoro::Task<void> reloadInPublishContext();
    QCoro::Task<void> fetchChildPublishFields();
    void applyServerPublishFields(int row, const KelvraTaskRecord &record, const TodayTask &child);

    void onStoreChanged();
    static QString trimmed(const QString &text);
    QList<QString> liveChildIds() const;

    SessionStore *m_store; // outlives every page and sheet
    const Clock &m_clock;
    TaskDetailState m_state;
    bool m_animatedChange = false;
    CancelSource m_cancel;
    bool m_appeared = false;
    QString m_lastLivePhase;
    QString m_lastPublishSignature;
    QString m_lastRemarkSignature;
    QList<QString> m_lastLiveChildIds;
    quint64 m_lastGeneration = 0;
    TaskDetailContext m_context;
    TaskDetailHistory m_history;
    TaskDeletion m_deletion;
    TaskDetailFields m_fields;
    TaskDueDateEdit m_dueDate;
    TaskStageActions m_stage;
    TaskSubtaskPeople m_people;
    TaskSubtasks m_subtasks;
};
