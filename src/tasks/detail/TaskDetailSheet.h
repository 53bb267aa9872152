#pragma once

#include "Motion.h"
#include "OverlaySlot.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class BlockingBusyCover;
class InkNameCapsule;
class KelvraFeedback;
class KelvraAnchoredPopover;
class MacFilterTab;
class MacSegmentedControl;
class MacTaskTerminationPrompt;
class MacScrollableRemarkField;
class MiddleElidedLabel;
class PersonNameChip;
class ProgressSpinner;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SheetCircleButton;
class SoftTimeCapsule;
class StageProgressView;
class SyncStatusMark;
class TaskDetailModel;
class TaskDetailPanel;
class TaskHistoryEntryButton;
class TaskStatusCapsule;
class TaskSubtaskRow;

// The task detail overlay: header, stage progress, stage card, subtask card and link lines, with
// its in-window dialogs (discard, restore, history). Renders its model on every change and
// forwards input to it; the model owns every rule.
class TaskDetailSheet : public QWidget
{
    Q_OBJECT
public:
    // Takes the model as a child; the model outlives its coroutines through its own guards.
    TaskDetailSheet(TaskDetailModel *model, QWidget *parent = nullptr);
    ~TaskDetailSheet() override;

    TaskDetailModel *model() const { return m_model; }
    // The spring the change being drawn runs with (`TaskDetailSheet.animate`: response 0.4 s,
    // damping 0.8): rows that come fade in, rows that go fade out where they stood, the split
    // switches and the subtask hint fade in and out. None while a change shows at once: a
    // change not marked animated, reduced motion, or a sheet not on screen.
    std::optional<Motion::Curve> changeCurve() const { return m_curve; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildHeader(QVBoxLayout *layout);
    void buildStageCard(QVBoxLayout *cards);
    void buildSubtaskCard(QVBoxLayout *cards);
    void buildScriptLine(QVBoxLayout *cards);
    void buildHistoryEntry(QVBoxLayout *cards);
    void buildFoot(QVBoxLayout *layout);
    void render();
    void renderHeader();
    void renderStageCard();
    void renderReviewView();
    void renderSubtasks();
    void renderRows();
    void renderRestoreAndHistory();
    void renderPanels();
    void renderPopovers();
    void renderTerminationPrompt();
    void openLink(const QString &text);

    TaskDetailModel *m_model;
    int m_scriptQuantity = -1;
    std::optional<Motion::Curve> m_curve;

    InkNameCapsule *m_project = nullptr;
    PersonNameChip *m_leader = nullptr;
    TaskStatusCapsule *m_status = nullptr;
    SyncStatusMark *m_sync = nullptr;
    SheetCircleButton *m_restore = nullptr;
    SheetCircleButton *m_terminate = nullptr;
    OverlaySlot<MacTaskTerminationPrompt> m_terminationPrompt;
    SheetCircleButton *m_close = nullptr;
    QWidget *m_scrollContent = nullptr;
    StageProgressView *m_progress = nullptr;
    QWidget *m_stageCard = nullptr;
    QLabel *m_title = nullptr;
    MacScrollableRemarkField *m_remark = nullptr;
    KelvraFeedback *m_contentHint = nullptr;
    QLabel *m_feedbackHeading = nullptr;
    QLabel *m_feedback = nullptr;
    QWidget *m_reviewView = nullptr;
    QScrollArea *m_reviewStrip = nullptr;
    QWidget *m_reviewTabs = nullptr;
    QList<MacFilterTab *> m_reviewTabList;
    QLabel *m_reviewTitle = nullptr;
    QLabel *m_reviewStatus = nullptr;
    QAbstractButton *m_upload = nullptr;
    PersonNameChip *m_assignee = nullptr;
    SoftTimeCapsule *m_stationDeadline = nullptr;
    QLabel *m_stageName = nullptr;
    MacSegmentedControl *m_splitWriters = nullptr;
    MacSegmentedControl *m_splitTimes = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QHash<QString, TaskSubtaskRow *> m_rows;
    QStringList m_rowOrder;
    QAbstractButton *m_add = nullptr;
    KelvraFeedback *m_childHint = nullptr;
    QList<QWidget *> m_scriptLines;
    QList<QLineEdit *> m_scriptFields;
    QList<MiddleElidedLabel *> m_scriptTexts;
    QList<QAbstractButton *> m_scriptOpens;
    TaskHistoryEntryButton *m_historyEntry = nullptr;
    KelvraFeedback *m_restoreHint = nullptr;
    QWidget *m_actionArea = nullptr;
    BlockingBusyCover *m_busy = nullptr;

    QPointer<TaskDetailPanel> m_discardPanel;
    QPointer<TaskDetailPanel> m_restorePanel;
    QPointer<TaskDetailPanel> m_historyPanel;
    QLabel *m_historyLines = nullptr;
    KelvraFeedback *m_historyHint = nullptr;
    QPushButton *m_historyRetry = nullptr;
    ProgressSpinner *m_historyLoading = nullptr;

    KelvraAnchoredPopover *m_personPopover = nullptr;
    KelvraAnchoredPopover *m_deadlinePopover = nullptr;
    QPointer<QWidget> m_personAnchor;
    bool m_deadlineFromCard = false;
};
