#include "TaskActionBar.h"

#include "KelvraFonts.h"
#include "Localizer.h"
#include "MacFormActionButton.h"
#include "Palette.h"
#include "ProgressSpinner.h"
#include "TaskActionBarRules.h"
#include "TaskDetailModel.h"
#include "TaskDirectPublication.h"
#include "TaskPrimaryPress.h"
#include "TaskRecordPublicationAlert.h"
#include "TaskStageChecks.h"
#include "TaskStageFlows.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int primaryHeight = 52;
constexpr int spinnerGap = 8;

} // namespace

TaskActionBar::TaskActionBar(TaskDetailModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("taskActionBar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("taskActionHint"));
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setFont(KelvraFonts::system(12, QFont::DemiBold));
    QPalette palette = m_hint->palette();
    palette.setColor(QPalette::WindowText, Palette::dangerRed());
    m_hint->setPalette(palette);
    m_hint->hide();
    layout->addWidget(m_hint);

    m_record = new MacFormActionButton(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "记录发布"))), false, false, 44,
        this);
    m_record->setObjectName(QStringLiteral("task-record-publication"));
    m_record->hide();
    layout->addWidget(m_record);
    connect(m_record, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<TodayTask> candidate = TaskDirectPublication::candidate(*m_model))
            TaskActionBarRules::beginDirectPublish(*m_model, *candidate);
    });

    m_primary = new MacFormActionButton(QString(), true, false, primaryHeight, this);
    m_primary->setObjectName(QStringLiteral("taskPrimaryAction"));
    m_primary->setFont(KelvraFonts::system(17, QFont::DemiBold));
    m_primary->installEventFilter(this);
    layout->addWidget(m_primary);
    connect(m_primary, &QAbstractButton::clicked, this,
            [this] { TaskPrimaryPress::press(*m_model, &TaskStageFlows::run); });

    m_spinner = new ProgressSpinner(ProgressSpinner::ControlSize::Small, m_primary);
    m_spinner->setObjectName(QStringLiteral("taskPrimarySpinner"));
    m_spinner->setTint(Qt::white);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();

    connect(m_model, &TaskDetailModel::changed, this, &TaskActionBar::render);
    render();
}

void TaskActionBar::render()
{
    const TaskDetailState &s = m_model->state();
    const std::optional<QString> hint = TaskActionBarRules::hintText(*m_model);
    const QString hintText = hint ? Localizer::text(*hint) : QString();
    if (m_hint->text() != hintText)
        m_hint->setText(hintText);
    m_hint->setVisible(hint.has_value());

    const QString title = Localizer::text(TaskActionBarRules::primaryActionTitle(*m_model));
    if (m_primary->text() != title) {
        m_primary->setText(title);
        m_primary->setAccessibleName(title);
    }
    m_primary->setEnabled(TaskStageChecks::canPressPrimary(*m_model));
    const bool busy = s.isWorking || s.primaryInFlight;
    m_spinner->setVisible(busy);
    placeSpinner();
    m_record->setVisible(TaskDirectPublication::candidate(*m_model).has_value());
    m_record->setEnabled(!busy);
    renderAlert();
}

void TaskActionBar::renderAlert()
{
    const TaskDetailState &s = m_model->state();
    if (s.showsDirectPublish && !m_alert) {
        m_alert = new TaskRecordPublicationAlert(window());
        connect(m_alert, &TaskRecordPublicationAlert::linkEdited, this,
                [this](const QString &link) { m_model->editableState().directPublishLink = link; });
        connect(m_alert, &TaskRecordPublicationAlert::cancelled, this, [this] {
            m_model->editableState().showsDirectPublish = false;
            m_model->notify();
        });
        connect(m_alert, &TaskRecordPublicationAlert::confirmed, this, [this] {
            m_model->editableState().showsDirectPublish = false;
            m_model->notify();
            TaskDirectPublication::save(m_model);
        });
        m_alert->setGeometry(window()->rect());
        m_alert->show();
        m_alert->raise();
    } else if (!s.showsDirectPublish && m_alert) {
        m_alert->deleteLater();
        m_alert = nullptr;
    }
    if (m_alert)
        m_alert->setLink(s.directPublishLink);
}

bool TaskActionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_primary && event->type() == QEvent::Resize)
        placeSpinner();
    return QWidget::eventFilter(watched, event);
}

// Before the centred title, 8 apart, the pair centred in the button.
void TaskActionBar::placeSpinner()
{
    const QSize size = m_spinner->sizeHint();
    const int textWidth = m_primary->fontMetrics().horizontalAdvance(m_primary->text());
    const int total = size.width() + spinnerGap + textWidth;
    const int x = (m_primary->width() - total) / 2;
    const int y = (m_primary->height() - size.height()) / 2;
    m_spinner->setGeometry(QRect(QPoint(x, y), size));
}
