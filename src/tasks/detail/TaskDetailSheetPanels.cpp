/*
 * Shows the history entry, the foot, the dialogs and the popovers as the model's state asks for
 * them. For dialogs and popovers a render compares a flag with what is on screen: a set flag with
 * nothing shown opens one, and a cleared flag with something shown removes it. Buttons and pickers
 * call the model and leave the opening and closing to a later render. Dialogs are built anew for
 * each opening, while the two popovers are made once, kept and given fresh content. A popover that
 * closes by itself reports back, so that its flag is cleared.
 */
#include "TaskDetailSheet.h"

#include "BlockingBusyCover.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KelvraPersonPopover.h"
#include "KitMetrics.h"
#include "Localizer.h"
#include "PersonNameChip.h"
#include "ProgressSpinner.h"
#include "SoftTimeCapsule.h"
#include "TaskActionBar.h"
#include "TaskDetailModel.h"
#include "TaskDetailPanel.h"
#include "TaskDetailSheetParts.h"
#include "TaskHistoryEntryButton.h"
#include "TaskSubtaskRow.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace TaskDetailSheetParts;

void TaskDetailSheet::buildHistoryEntry(QVBoxLayout *cards)
{
    m_historyEntry = new TaskHistoryEntryButton(m_scrollContent);
    m_historyEntry->setObjectName(QStringLiteral("taskHistoryEntry"));
    cards->addWidget(m_historyEntry, 0, Qt::AlignHCenter);
    connect(m_historyEntry, &QAbstractButton::clicked, m_model,
            [model = m_model] { model->history().open(); });
}

void TaskDetailSheet::buildFoot(QVBoxLayout *layout)
{
    // An archived sheet has no action area; a failed restore is shown at its foot.
    auto *foot = new QWidget(this);
    auto *footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(KitMetrics::panelMargin, KitMetrics::controlSpacing,
                                   KitMetrics::panelMargin, 24);
    m_restoreHint = hintLabel(foot, QStringLiteral("taskRestoreHint"));
    footLayout->addWidget(m_restoreHint);
    // Only a sheet that can act gets the action area; an archived one never can.
    if (!m_model->state().allowsRestore) {
        // m_actionArea stays null on a sheet that allows restoring. The choice is made once, at
        // build time, so later uses must test the pointer.
        m_actionArea = new TaskActionBar(m_model, foot);
        footLayout->addWidget(m_actionArea);
    }
    layout->addWidget(foot);

    // The cover is a child of the sheet and sits in no layout, so it is not confined to the foot.
    m_busy = new BlockingBusyCover(text(QT_TRANSLATE_NOOP("Kelvra", "正在恢复")), this);
    m_busy->setObjectName(QStringLiteral("taskRestoreBusy"));
}

void TaskDetailSheet::renderRestoreAndHistory()
{
    TaskDetailModel &m = *m_model;
    const TaskDetailState &s = m.state();
    const bool busy = m.stageActions().isBusy();

    m_historyEntry->setVisible(!m.history().targets().isEmpty());
    m_historyEntry->setEnabled(!busy);

    // A restore hint is passed on only for a sheet that allows restoring; any other sheet passes
    // none.
    showHint(m_restoreHint, s.allowsRestore ? m.deletion().state().restoreHint : std::nullopt);
    // The action area leaves a read-only sheet and is shown but disabled while a review is
    // awaited.
    if (m_actionArea) {
        m_actionArea->setVisible(!m.isReadOnly());
        m_actionArea->setEnabled(!m.isAwaitingReview());
    }
    // isHidden() reads the widget's own flag. isVisible() is also false while the parent is
    // hidden, so with it a foot hidden once could never come back.
    m_restoreHint->parentWidget()->setVisible(!m_restoreHint->isHidden()
                                              || (m_actionArea && !m_actionArea->isHidden()));
    // Both conditions are needed: work on a sheet that cannot restore must not bring up the
    // restore cover.
    m_busy->setCoverVisible(m.stageActions().state().isWorking && s.allowsRestore);
}

// The panel members are QPointers, which turn null once the deferred delete has run. That is what
// lets a later request build a new panel.
void TaskDetailSheet::renderPanels()
{
    const TaskDetailState &s = m_model->state();
    const TaskDeletionState &d = m_model->deletion().state();
    const TaskHistoryState &h = m_model->history().state();
    if (s.showsDiscardPrompt && !m_discardPanel) {
        m_discardPanel = new TaskDetailPanel(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "内容尚未保存")),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "点击确认或提交可保存修改")), this);
        m_discardPanel->setObjectName(QStringLiteral("taskDiscardDialog"));
        // The handlers change the model alone, and the panel goes when a render finds the flag
        // cleared. The last argument ties Escape to this button, so Escape keeps the edits.
        m_discardPanel->addButton(
            QStringLiteral("taskDiscardKeepEditing"),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "继续编辑")),
            [model = m_model] { model->keepEditing(); }, true);
        // Throwing the edits away is the destructive choice, drawn in red.
        m_discardPanel
            ->addButton(QStringLiteral("taskDiscardConfirm"),
                        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "放弃修改")),
                        [model = m_model] { model->discardEdits(); })
            ->setProperty("destructive", true);
        // A child made while its parent is on screen stays hidden until show() is called. The
        // focus is moved so that Escape reaches the panel and not a field under it.
        m_discardPanel->show();
        m_discardPanel->setFocus();
    } else if (!s.showsDiscardPrompt && m_discardPanel) {
        // The focus comes back to the sheet, not to the first field after the dialog.
        setFocus();
        m_discardPanel->deleteLater();
    }

    if (d.isRestoreConfirmPresented && !m_restorePanel) {
        m_restorePanel = new TaskDetailPanel(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "恢复这条任务？")),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "回到任务中心，仍停在当前节点")), this);
        m_restorePanel->setObjectName(QStringLiteral("taskRestoreConfirm"));
        // Escape means cancel here; restoring takes the other button.
        m_restorePanel->addButton(
            QStringLiteral("taskRestoreCancel"),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "取消")),
            [model = m_model] { model->deletion().cancelRestore(); }, true);
        m_restorePanel->addButton(QStringLiteral("taskRestoreConfirmButton"),
                                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "恢复")),
                                  [model = m_model] { model->deletion().restore(); });
        m_restorePanel->show();
        m_restorePanel->setFocus();
    } else if (!d.isRestoreConfirmPresented && m_restorePanel) {
        // The focus comes back to the sheet, not to the first field after the dialog.
        setFocus();
        m_restorePanel->deleteLater();
    }

    if (h.isHistoryPresented && !m_historyPanel) {
        m_historyPanel = new TaskDetailPanel(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "操作历史")), QString(), this);
        m_historyPanel->setObjectName(QStringLiteral("taskHistorySheet"));
        // The widgets made from here on belong to the panel, and the members are plain pointers to
        // them. They do not clear themselves when the panel is deleted.
        m_historyLoading = new ProgressSpinner(ProgressSpinner::ControlSize::Small, m_historyPanel);
        m_historyLoading->setObjectName(QStringLiteral("taskHistoryLoading"));
        auto *scroll = new QScrollArea(m_historyPanel);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMinimumSize(392, 200);
        scroll->viewport()->setAutoFillBackground(false);
        auto *content = new QWidget(scroll);
        auto *column = new QVBoxLayout(content);
        column->setSpacing(KitMetrics::blockSpacing);
        m_historyLines = new QLabel(content);
        m_historyLines->setObjectName(QStringLiteral("taskHistoryLines"));
        // Entries appear as written. By default a QLabel guesses the format and could read an
        // entry as rich text.
        m_historyLines->setTextFormat(Qt::PlainText);
        m_historyLines->setWordWrap(true);
        m_historyLines->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_historyLines->setFont(KelvraFonts::system(12));
        m_historyHint = new KelvraFeedback(content);
        m_historyHint->setObjectName(QStringLiteral("taskHistoryHint"));
        m_historyRetry = new QPushButton(text(QT_TRANSLATE_NOOP("Kelvra", "重试")), content);
        m_historyRetry->setObjectName(QStringLiteral("taskHistoryRetry"));
        // Retry loads again while the panel stays open, and a later render updates the lines and
        // the hint.
        connect(m_historyRetry, &QAbstractButton::clicked, m_model,
                [model = m_model] { model->history().load(); });
        column->addWidget(m_historyLines);
        column->addWidget(m_historyHint);
        column->addWidget(m_historyRetry, 0, Qt::AlignLeft);
        column->addStretch();
        scroll->setWidget(content);
        // After setWidget, which turns the fill on: the lines lie on the panel.
        content->setAutoFillBackground(false);
        m_historyPanel->contentLayout()->addWidget(m_historyLoading, 0, Qt::AlignLeft);
        m_historyPanel->contentLayout()->addWidget(scroll);
        m_historyPanel->addButton(
            QStringLiteral("taskHistoryClose"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "关闭")),
            [model = m_model] { model->history().close(); }, true);
        m_historyPanel->show();
        m_historyPanel->setFocus();
    } else if (!h.isHistoryPresented && m_historyPanel) {
        // The focus comes back to the sheet, not to the first field after the dialog.
        setFocus();
        m_historyPanel->deleteLater();
        // The panel is deleted on a later turn of the event loop, so m_historyPanel is still set
        // here. Clearing these pointers at once makes the block below skip the closing panel and
        // leaves nothing dangling after it is gone.
        m_historyLines = nullptr;
        m_historyHint = nullptr;
        m_historyRetry = nullptr;
        m_historyLoading = nullptr;
    }
    // Also runs in the render that has just built the panel, so it opens with the current state
    // already in place.
    if (m_historyPanel && m_historyLines) {
        m_historyLoading->setVisible(h.historyLoading);
        // An empty line separates the entries, and an empty history gives an empty text.
        m_historyLines->setText(h.taskHistory.join(QStringLiteral("\n\n")));
        m_historyHint->setVisible(!h.historyHint.isEmpty());
        m_historyHint->setMessage(h.historyHint);
        // Retry goes with the hint: it shows when there is a message and hides when there is none.
        m_historyRetry->setVisible(!h.historyHint.isEmpty());
    }
}

void TaskDetailSheet::renderPopovers()
{
    TaskDetailModel &m = *m_model;
    // While the popover is visible nothing is rebuilt, so further renders leave the open list and
    // its anchor as they are.
    if (m_model->people().state().isAssigneePickerOpen
        && !(m_personPopover && m_personPopover->isVisible())) {
        // The anchor is the child's row when a child is being picked for, else the remembered
        // widget if it still exists, else the card's assignee chip. A child with no entry in
        // m_rows also falls back to the chip.
        QWidget *anchor = m_assignee;
        if (m_model->people().state().pickingChildId) {
            if (TaskSubtaskRow *row = m_rows.value(*m_model->people().state().pickingChildId))
                anchor = row->personAnchor();
        } else if (m_personAnchor) {
            anchor = m_personAnchor;
        }
        auto *people = new KelvraPersonPopover;
        people->setObjectName(QStringLiteral("taskPersonPopover"));
        people->setPeople(m.pickablePeople());
        // The test is a plain callable that no connection ends, so it holds a QPointer and answers
        // false once the model is gone.
        people->setSelectionTest(
            [model = QPointer<TaskDetailModel>(m_model)](const ProjectPerson &person) {
                return model && model->people().isPickedPerson(person);
            });
        connect(
            people, &KelvraPersonPopover::personSelected, m_model,
            [model = m_model](const ProjectPerson &person) { model->people().pickPerson(person); });
        // Made at the first opening and reused, so the closed handler is connected just once.
        if (!m_personPopover) {
            m_personPopover = new KelvraAnchoredPopover(nullptr, this);
            connect(m_personPopover, &KelvraAnchoredPopover::closed, m_model, [this] {
                // When a render hides the popover the flag is already false, and the model is not
                // told again. When the popover closes in another way the flag is still set and is
                // cleared here.
                if (m_model->people().state().isAssigneePickerOpen)
                    m_model->people().setPersonPopoverPresented(false);
            });
        }
        m_personPopover->setContent(people);
        m_personPopover->popup(anchor, KelvraAnchoredPopover::ArrowEdge::Top);
    } else if (!m_model->people().state().isAssigneePickerOpen && m_personPopover
               && m_personPopover->isVisible()) {
        m_personPopover->hide();
    }

    const TaskDueDateState &d = m.dueDate().state();
    // Two flags share one popover, and either of them opens it.
    const bool deadlineOpen = d.isDeadlinePickerOpen || d.isCardDeadlineOpen;
    if (deadlineOpen && !(m_deadlinePopover && m_deadlinePopover->isVisible())) {
        // Remembered from the opening, so that the closed handler can tell which of the two flags
        // to clear. If both are set the card wins and the child id is ignored.
        m_deadlineFromCard = d.isCardDeadlineOpen;
        QWidget *anchor = m_stationDeadline;
        std::optional<QDateTime> latest;
        if (!m_deadlineFromCard && d.pickingDeadlineChildId) {
            if (TaskSubtaskRow *row = m_rows.value(*d.pickingDeadlineChildId))
                anchor = row->deadlineAnchor();
            // In the shoot stage the child's next due date is passed as `latest`. In other stages,
            // or when no local child has the id, `latest` stays empty.
            if (m.inStage({Stage::Shoot})) {
                for (const TodayTask &child : m.subtasks().state().localChildren) {
                    if (child.id() == *d.pickingDeadlineChildId)
                        latest = m.dueDate().childNextDue(child);
                }
            }
        }
        auto *picker = new KelvraDeadlinePopover(false, d.deadline, latest, true, m.clock());
        picker->setObjectName(QStringLiteral("taskDeadlinePopover"));
        // Each date the picker reports goes straight to the model; no separate confirm step is
        // wired here.
        connect(
            picker, &KelvraDeadlinePopover::changed, m_model,
            [model = m_model](const QDateTime &date) { model->dueDate().applyPickedDate(date); });
        if (!m_deadlinePopover) {
            m_deadlinePopover = new KelvraAnchoredPopover(nullptr, this);
            connect(m_deadlinePopover, &KelvraAnchoredPopover::closed, m_model, [this] {
                if (m_deadlineFromCard)
                    m_model->dueDate().setCardDeadlinePresented(false);
                else
                    m_model->dueDate().setDeadlinePopoverPresented(false);
            });
        }
        // The new picker replaces the content of the earlier opening, so the deadline, limit and
        // clock it was built with are current.
        m_deadlinePopover->setContent(picker);
        m_deadlinePopover->popup(anchor, KelvraAnchoredPopover::ArrowEdge::Bottom);
    } else if (!deadlineOpen && m_deadlinePopover && m_deadlinePopover->isVisible()) {
        // Both flags are off here, so neither the card nor a subtask still needs the picker.
        m_deadlinePopover->hide();
    }
}
