/*
 * Builds the top strip of the sheet once and fills it from the model on each render. buildHeader
 * creates the widgets with empty content and wires the buttons to the model; renderHeader later
 * supplies texts, colours, visibility and enabled states, also for the scroll content and the
 * stage progress. A click only calls the model, and a later render shows the outcome. The
 * termination prompt works the same way, led by a flag in the deletion state.
 */
#include "TaskDetailSheet.h"

#include "InkNameCapsule.h"
#include "KitMetrics.h"
#include "Localizer.h"
#include "MacTaskTerminationPrompt.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "SheetCircleButton.h"
#include "StageProgressView.h"
#include "SyncStatusMark.h"
#include "TaskDetailModel.h"
#include "TaskDetailSheetParts.h"
#include "TaskStatusCapsule.h"
#include "TaskTerminationButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace TaskDetailSheetParts;

// m_model must be set by now, since the button handlers bind to it. The order of the addWidget
// calls is the order on screen: names and status first, then a stretch that pushes the sync mark
// and the buttons to the far end.
void TaskDetailSheet::buildHeader(QVBoxLayout *layout)
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("taskDetailHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(KitMetrics::panelMargin, KitMetrics::panelMargin,
                            KitMetrics::panelMargin, KitMetrics::blockSpacing);
    row->setSpacing(KitMetrics::controlSpacing);
    m_project = new InkNameCapsule(QString(), std::nullopt, header);
    m_project->setObjectName(QStringLiteral("taskDetailProject"));
    m_leader
        = new PersonNameChip(QString(), std::nullopt, QString(), QString(), std::nullopt, header);
    m_leader->setObjectName(QStringLiteral("taskDetailLeader"));
    m_status = new TaskStatusCapsule(QString(), Palette::inkColor(), true, std::nullopt, header);
    m_status->setObjectName(QStringLiteral("taskDetailStatus"));
    m_sync = new SyncStatusMark(header);
    m_restore = new SheetCircleButton(QStringLiteral("arrow.clockwise"),
                                      text(QT_TRANSLATE_NOOP("Kelvra", "恢复任务")), header);
    m_restore->setObjectName(QStringLiteral("taskRestoreButton"));
    m_terminate = new TaskTerminationButton(header);
    m_terminate->setObjectName(QStringLiteral("taskTerminateButton"));
    m_close = new SheetCircleButton(QStringLiteral("xmark"),
                                    text(QT_TRANSLATE_NOOP("Kelvra", "关闭任务详情")), header);
    m_close->setObjectName(QStringLiteral("taskDetailClose"));
    row->addWidget(m_project);
    row->addWidget(m_leader);
    row->addWidget(m_status);
    row->addStretch();
    row->addWidget(m_sync);
    // Terminate and restore both have a place in the row; renderHeader sets the visibility of each
    // from the deletion state.
    row->addWidget(m_terminate);
    row->addWidget(m_restore);
    row->addWidget(m_close);
    layout->addWidget(header);
    // The model is the context object, so the connection ends when the model is destroyed.
    connect(m_restore, &QAbstractButton::clicked, m_model,
            [model = m_model] { model->deletion().askRestore(); });
    connect(m_terminate, &QAbstractButton::clicked, this,
            [this] { m_model->deletion().beginTermination(); });
    connect(m_close, &QAbstractButton::clicked, m_model, &TaskDetailModel::requestClose);
}

// The header's project, leader, status and buttons, and the stage progress.
void TaskDetailSheet::renderHeader()
{
    TaskDetailModel &m = *m_model;
    const TaskStageState &s = m.stageActions().state();
    const TodayTask live = m.liveTask();
    const bool busy = m.stageActions().isBusy();

    const QString project = m.fields().projectName();
    m_project->setText(project.isEmpty() ? text(QT_TRANSLATE_NOOP("Kelvra", "无")) : project);
    const ProjectPerson leader = m.fields().projectLeader();
    m_leader->setPerson(leader.name.isEmpty() ? text(QT_TRANSLATE_NOOP("Kelvra", "无"))
                                              : leader.name,
                        leader.avatarUrl, leader.avatarColor, leader.id.value_or(QString()));
    // Assistive tools get the role along with the name. Without a leader the text is `项目负责人 无`,
    // matching the fallback on the chip.
    m_leader->setAccessibleName(
        text(QT_TRANSLATE_NOOP("Kelvra", "项目负责人 "))
        + (leader.name.isEmpty() ? text(QT_TRANSLATE_NOOP("Kelvra", "无")) : leader.name));
    // The first match wins: a finished flow shows 已完成 even if the live task is also terminated.
    // The task's own status and colour are used when neither holds.
    if (s.didFinishFlow) {
        m_status->setText(text(QT_TRANSLATE_NOOP("Kelvra", "已完成")));
        m_status->setColor(Palette::statusGreen());
    } else if (live.terminated()) {
        m_status->setText(text(QT_TRANSLATE_NOOP("Kelvra", "已终止")));
        m_status->setColor(Palette::statusRed());
    } else {
        // The live status serves as a localisation key, so it is looked up before it is shown.
        m_status->setText(Localizer::text(live.status()));
        m_status->setColor(live.statusColor());
    }
    m_sync->setBusy(m.showsWriteBusy());
    m_sync->setFailed(m.hasWriteError());
    m_restore->setVisible(m.deletion().showsRestoreButton());
    // Follows isWorking, whereas terminate, close and the scroll content follow isBusy().
    m_restore->setEnabled(!s.isWorking);
    m_terminate->setVisible(m.deletion().showsTerminateButton());
    // Shown but faded while a review is awaited.
    m_terminate->setEnabled(!busy && !m.isAwaitingReview());
    renderTerminationPrompt();
    m_close->setEnabled(!busy);

    // Disabling the container blocks input to all the cards inside it in one step.
    m_scrollContent->setEnabled(!busy);
    m_progress->setCurrentIndex(s.currentStageIndex);
}

// The reason prompt over the sheet while the model presents it.
void TaskDetailSheet::renderTerminationPrompt()
{
    const TaskDeletionState &d = m_model->deletion().state();
    // The lambda builds the prompt and connects its signals in one place, while the code below
    // refreshes the prompt on each render. The result can be null, hence the test before it is
    // used.
    MacTaskTerminationPrompt *prompt
        = m_terminationPrompt.sync(d.isTerminateDialogPresented, [this] {
              auto *made = new MacTaskTerminationPrompt(this);
              made->setObjectName(QStringLiteral("taskTerminationPanel"));
              // Each edit goes to the model and comes back through setReason below. The model
              // therefore holds the reason, and confirmTermination needs no argument.
              connect(made, &MacTaskTerminationPrompt::reasonEdited, this,
                      [this](const QString &reason) {
                          m_model->deletion().setTerminateReason(reason);
                      });
              connect(made, &MacTaskTerminationPrompt::cancelled, this,
                      [this] { m_model->deletion().cancelTermination(); });
              connect(made, &MacTaskTerminationPrompt::confirmed, this,
                      [this] { m_model->deletion().confirmTermination(); });
              return made;
          });
    if (prompt) {
        prompt->setReason(d.terminateReason);
        prompt->setHint(d.terminateHint);
        prompt->setBusy(m_model->stageActions().state().isWorking);
    }
}
