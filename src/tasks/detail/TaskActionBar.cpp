/*
 * Shows the model's action state on a bar and passes presses back to the stage code. Each changed
 * signal runs render(), which reads the hint, title and flags afresh instead of keeping copies.
 * The publication alert works the same way: its edits and buttons write to the stage actions, and
 * renderAlert() opens or closes it to match their state.
 */
#include "TaskActionBar.h"

#include "Localizer.h"
#include "MacActionBar.h"
#include "MacFormActionButton.h"
#include "MacOverlayHost.h"
#include "PlainTextButton.h"
#include "ProgressSpinner.h"
#include "TaskActionBarRules.h"
#include "TaskDetailModel.h"
#include "TaskDirectPublication.h"
#include "TaskPrimaryPress.h"
#include "TaskRecordPublicationAlert.h"
#include "TaskStageChecks.h"
#include "TaskStageFlows.h"

#include <QLabel>
#include <QVBoxLayout>

TaskActionBar::TaskActionBar(TaskDetailModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("taskActionBar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new MacActionBar(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "记录发布"))), this);
    layout->addWidget(m_bar);
    m_bar->hintLine()->setObjectName(QStringLiteral("taskActionHint"));
    m_bar->secondaryButton()->setObjectName(QStringLiteral("task-record-publication"));
    m_bar->primaryButton()->setObjectName(QStringLiteral("taskPrimaryAction"));
    m_bar->spinner()->setObjectName(QStringLiteral("taskPrimarySpinner"));

    connect(m_bar, &MacActionBar::secondaryClicked, this, [this] {
        // The candidate is looked up again at the press, since it may have gone since the last
        // render; without one the press does nothing.
        if (const std::optional<TodayTask> candidate = TaskDirectPublication::candidate(*m_model))
            TaskActionBarRules::beginDirectPublish(*m_model, *candidate);
    });
    connect(m_bar, &MacActionBar::primaryClicked, this,
            [this] { TaskPrimaryPress::press(*m_model, &TaskStageFlows::run); });
    connect(m_model, &TaskDetailModel::changed, this, &TaskActionBar::render);
    // Fills the bar at once, as the signal reports only later changes.
    render();
}

QLabel *TaskActionBar::hintLine() const
{
    return m_bar->hintLine();
}

MacFormActionButton *TaskActionBar::primaryButton() const
{
    return m_bar->primaryButton();
}

PlainTextButton *TaskActionBar::recordButton() const
{
    return m_bar->secondaryButton();
}

ProgressSpinner *TaskActionBar::spinner() const
{
    return m_bar->spinner();
}

void TaskActionBar::render()
{
    const std::optional<QString> hint = TaskActionBarRules::hintText(*m_model);
    m_bar->setHint(hint ? std::optional<QString>(Localizer::text(*hint)) : std::nullopt);
    const bool busy = m_model->stageActions().isBusy();
    m_bar->setPrimary(Localizer::text(TaskActionBarRules::primaryActionTitle(*m_model)),
                      TaskStageChecks::canPressPrimary(*m_model), busy);
    m_bar->setSecondary(TaskDirectPublication::candidate(*m_model).has_value(), !busy);
    renderAlert();
}

void TaskActionBar::renderAlert()
{
    const TaskStageState &s = m_model->stageActions().state();
    // Made only when none exists, so repeated renders keep the same alert and its connections.
    if (s.showsDirectPublish && !m_alert) {
        // Over the overlay that holds the sheet, so that the window's sheets cannot cover it.
        QWidget *host = window();
        // Climbs to the nearest overlay host; the window serves when there is none.
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (qobject_cast<MacOverlayHost *>(w)) {
                host = w;
                break;
            }
        }
        m_alert = new TaskRecordPublicationAlert(host);
        connect(
            m_alert, &TaskRecordPublicationAlert::linkEdited, this,
            [this](const QString &link) { m_model->stageActions().setDirectPublishLink(link); });
        connect(m_alert, &TaskRecordPublicationAlert::cancelled, this,
                [this] { m_model->stageActions().closeDirectPublish(); });
        connect(m_alert, &TaskRecordPublicationAlert::confirmed, this, [this] {
            // The flag goes down before the save starts, so a render during the save does not keep
            // the alert open.
            m_model->stageActions().closeDirectPublish();
            TaskDirectPublication::save(m_model);
        });
        m_alert->setGeometry(host->rect());
        m_alert->show();
        m_alert->raise();
    } else if (!s.showsDirectPublish && m_alert) {
        // This can run inside one of the alert's own signals, so deletion waits for the event
        // loop. Clearing the pointer lets the next offer build a new alert.
        m_alert->deleteLater();
        m_alert = nullptr;
    }
    if (m_alert)
        m_alert->setLink(s.directPublishLink);
}
