#include "TaskDetailSheet.h"

#include "BlockingBusyCover.h"
#include "DetailRowLabel.h"
#include "InkNameCapsule.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraFonts.h"
#include "KelvraPersonPopover.h"
#include "Localizer.h"
#include "MacCompactActionButton.h"
#include "MacScrollableRemarkField.h"
#include "MacTaskTerminationPrompt.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PlainInputFieldStyle.h"
#include "SecondaryCapsuleButton.h"
#include "SessionStore.h"
#include "SheetCircleButton.h"
#include "SoftTimeCapsule.h"
#include "StageProgressView.h"
#include "SyncStatusMark.h"
#include "TaskActionBar.h"
#include "TaskDetailModel.h"
#include "TaskDetailPanel.h"
#include "TaskReads.h"
#include "TaskStatusCapsule.h"
#include "TaskSubtaskRow.h"
#include "TaskSurfaceCard.h"
#include "TaskTermination.h"
#include "TaskTerminationButton.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString t(const char *key)
{
    return Localizer::text(QString::fromUtf8(key));
}

QLabel *hintLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(KelvraFonts::system(12, QFont::DemiBold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::dangerRed());
    label->setPalette(palette);
    label->hide();
    return label;
}

void showHint(QLabel *label, const std::optional<QString> &hint)
{
    label->setVisible(hint.has_value());
    // Keys and the service's own texts alike go through the lookup; a text without an entry
    // shows as it came.
    if (hint && label->text() != Localizer::text(*hint))
        label->setText(Localizer::text(*hint));
}

// Clicks on a plain widget (a chip) run an action while the widget is enabled.
class ClickRelay : public QObject
{
public:
    ClickRelay(QWidget *widget, std::function<void()> action)
        : QObject(widget)
        , m_action(std::move(action))
    {
        widget->installEventFilter(this);
        widget->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::MouseButtonRelease && widget->isEnabled()) {
            m_action();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

TaskDetailSheet::TaskDetailSheet(TaskDetailModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("taskDetailSheet"));
    // The sheet takes the focus itself, so that no field starts selected.
    setFocusPolicy(Qt::StrongFocus);
    m_model->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader(layout);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("taskDetailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollContent = new QWidget(scroll);
    auto *cards = new QVBoxLayout(m_scrollContent);
    cards->setContentsMargins(40, 16, 40, 16);
    cards->setSizeConstraint(QLayout::SetMinimumSize);
    cards->setSpacing(16);

    auto *progressCard = new TaskSurfaceCard(12, 16, std::nullopt, 28, m_scrollContent);
    m_progress = new StageProgressView(TaskDetailModel::stages, 0, progressCard);
    m_progress->setObjectName(QStringLiteral("taskStageProgress"));
    progressCard->addContent(m_progress);
    cards->addWidget(progressCard);
    buildStageCard(cards);
    buildSubtaskCard(cards);

    // The script-link line shows once wherever a stage shows it.
    auto *scriptCard = new TaskSurfaceCard(8, 16, std::nullopt, 28, m_scrollContent);
    scriptCard->setObjectName(QStringLiteral("taskScriptLinkLine"));
    auto *scriptRow = new QWidget(scriptCard);
    auto *scriptLayout = new QHBoxLayout(scriptRow);
    scriptLayout->setContentsMargins(12, 0, 12, 0);
    scriptLayout->addWidget(
        new DetailRowLabel(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "脚本链接")), scriptRow));
    auto *scriptField = new QLineEdit(scriptRow);
    scriptField->setObjectName(QStringLiteral("taskScriptLinkField"));
    scriptField->setPlaceholderText(t(QT_TRANSLATE_NOOP("Kelvra", "粘贴链接")));
    scriptField->setAccessibleName(t(QT_TRANSLATE_NOOP("Kelvra", "脚本链接")));
    auto *scriptText = new QLabel(scriptRow);
    scriptText->setObjectName(QStringLiteral("taskScriptLinkText"));
    scriptText->setTextFormat(Qt::PlainText);
    scriptText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *open = new MacCompactActionButton(t(QT_TRANSLATE_NOOP("Kelvra", "打开")), scriptRow);
    open->setObjectName(QStringLiteral("taskScriptLinkOpen"));
    open->setAccessibleName(t(QT_TRANSLATE_NOOP("Kelvra", "打开脚本")));
    scriptLayout->addWidget(scriptField, 1);
    scriptLayout->addWidget(scriptText, 1);
    scriptLayout->addWidget(open);
    scriptCard->addContent(scriptRow);
    cards->addWidget(scriptCard);
    m_scriptLines << scriptCard;
    m_scriptFields << scriptField;
    m_scriptTexts << scriptText;
    m_scriptOpens << open;
    connect(scriptField, &QLineEdit::textEdited, m_model, &TaskDetailModel::setScriptLinkText);
    connect(scriptField, &QLineEdit::returnPressed, this, [this, scriptField] {
        m_model->setFocusedScriptLink(std::nullopt);
        scriptField->clearFocus();
    });
    connect(open, &QAbstractButton::clicked, this,
            [this] { openLink(m_model->primaryScriptLink()); });

    m_historyEntry
        = new QPushButton(t(QT_TRANSLATE_NOOP("Kelvra", "查看操作历史")), m_scrollContent);
    m_historyEntry->setObjectName(QStringLiteral("taskHistoryEntry"));
    m_historyEntry->setFlat(true);
    m_historyEntry->setFont(KelvraFonts::system(12));
    cards->addWidget(m_historyEntry, 0, Qt::AlignHCenter);
    connect(m_historyEntry, &QAbstractButton::clicked, m_model, &TaskDetailModel::openHistory);
    cards->addStretch();
    // Cards keep their natural height; the area scrolls instead of squeezing them.
    for (int i = 0; i < cards->count(); ++i) {
        if (QWidget *card = cards->itemAt(i)->widget())
            card->setSizePolicy(card->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
    scroll->setWidget(m_scrollContent);
    layout->addWidget(scroll, 1);

    // An archived sheet has no action area; a failed restore is shown at its foot.
    auto *foot = new QWidget(this);
    auto *footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(40, 8, 40, 24);
    m_restoreHint = hintLabel(foot, QStringLiteral("taskRestoreHint"));
    footLayout->addWidget(m_restoreHint);
    if (!m_model->state().allowsRestore)
        footLayout->addWidget(new TaskActionBar(m_model, foot));
    layout->addWidget(foot);

    m_busy = new BlockingBusyCover(t(QT_TRANSLATE_NOOP("Kelvra", "正在恢复")), this);
    m_busy->setObjectName(QStringLiteral("taskRestoreBusy"));

    connect(m_model, &TaskDetailModel::changed, this, &TaskDetailSheet::render);
    render();
}

TaskDetailSheet::~TaskDetailSheet()
{
    // Popovers are top-level windows; they go with the sheet.
    delete m_personPopover;
    delete m_deadlinePopover;
}

void TaskDetailSheet::buildHeader(QVBoxLayout *layout)
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("taskDetailHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(40, 40, 40, 16);
    row->setSpacing(8);
    m_project = new InkNameCapsule(QString(), std::nullopt, header);
    m_project->setObjectName(QStringLiteral("taskDetailProject"));
    m_leader
        = new PersonNameChip(QString(), std::nullopt, QString(), QString(), std::nullopt, header);
    m_leader->setObjectName(QStringLiteral("taskDetailLeader"));
    m_status = new TaskStatusCapsule(QString(), Palette::inkColor(), true, std::nullopt, header);
    m_status->setObjectName(QStringLiteral("taskDetailStatus"));
    m_sync = new SyncStatusMark(header);
    m_restore = new SheetCircleButton(QStringLiteral("arrow.clockwise"),
                                      t(QT_TRANSLATE_NOOP("Kelvra", "恢复任务")), header);
    m_restore->setObjectName(QStringLiteral("taskRestoreButton"));
    m_terminate = new TaskTerminationButton(header);
    m_terminate->setObjectName(QStringLiteral("taskTerminateButton"));
    m_close = new SheetCircleButton(QStringLiteral("xmark"),
                                    t(QT_TRANSLATE_NOOP("Kelvra", "关闭任务详情")), header);
    m_close->setObjectName(QStringLiteral("taskDetailClose"));
    row->addWidget(m_project);
    row->addWidget(m_leader);
    row->addWidget(m_status);
    row->addStretch();
    row->addWidget(m_sync);
    row->addWidget(m_terminate);
    row->addWidget(m_restore);
    row->addWidget(m_close);
    layout->addWidget(header);
    connect(m_restore, &QAbstractButton::clicked, m_model, &TaskDetailModel::askRestore);
    connect(m_terminate, &QAbstractButton::clicked, this,
            [this] { TaskTermination::begin(*m_model); });
    connect(m_close, &QAbstractButton::clicked, m_model, &TaskDetailModel::requestClose);
}

void TaskDetailSheet::buildStageCard(QVBoxLayout *cards)
{
    auto *card = new TaskSurfaceCard(12, 16, std::nullopt, 28, m_scrollContent);
    card->setObjectName(QStringLiteral("taskStageCard"));
    m_stageCard = card;
    m_title = new QLabel(card);
    m_title->setObjectName(QStringLiteral("taskDetailTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(KelvraFonts::system(21, QFont::Bold));
    card->addContent(m_title);

    auto *caption = new QLabel(t(QT_TRANSLATE_NOOP("Kelvra", "任务备注")), card);
    caption->setFont(KelvraFonts::system(11));
    card->addContent(caption);
    m_remark = new MacScrollableRemarkField(QString(), true, card);
    m_remark->setObjectName(QStringLiteral("taskRemarkField"));
    m_remark->setFixedHeight(88);
    card->addContent(m_remark);
    m_contentHint = hintLabel(card, QStringLiteral("taskContentHint"));
    card->addContent(m_contentHint);
    connect(m_remark, &MacScrollableRemarkField::textEdited, m_model,
            &TaskDetailModel::setRemarkText);
    connect(m_remark, &MacScrollableRemarkField::focusChanged, this,
            [this](bool focused) { m_model->editableState().isContentFocused = focused; });

    m_feedbackHeading = new QLabel(t(QT_TRANSLATE_NOOP("Kelvra", "审核返工意见")), card);
    m_feedbackHeading->setFont(KelvraFonts::system(13, QFont::DemiBold));
    m_feedback = new QLabel(card);
    m_feedback->setObjectName(QStringLiteral("taskReviewFeedback"));
    m_feedback->setTextFormat(Qt::PlainText);
    m_feedback->setWordWrap(true);
    m_feedback->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->addContent(m_feedbackHeading);
    card->addContent(m_feedback);

    // Kept without an action, as the design has it.
    m_upload = new SecondaryCapsuleButton(t(QT_TRANSLATE_NOOP("Kelvra", "去上传")), card);
    m_upload->setObjectName(QStringLiteral("taskUploadButton"));
    card->addContent(m_upload);

    auto *assigneeRow = new QWidget(card);
    auto *assigneeLayout = new QHBoxLayout(assigneeRow);
    assigneeLayout->setContentsMargins(0, 16, 0, 0);
    assigneeLayout->setSpacing(8);
    m_assignee = new PersonNameChip(QString(), std::nullopt, QString(), QString(), std::nullopt,
                                    assigneeRow);
    m_assignee->setObjectName(QStringLiteral("taskAssigneeButton"));
    m_stationDeadline = new SoftTimeCapsule(QString(), std::nullopt, false, assigneeRow);
    m_stationDeadline->setObjectName(QStringLiteral("taskStationDeadline"));
    assigneeLayout->addWidget(m_assignee);
    assigneeLayout->addWidget(m_stationDeadline);
    assigneeLayout->addStretch();
    card->addContent(assigneeRow);
    new ClickRelay(m_assignee, [this] {
        m_personAnchor = m_assignee;
        m_model->openPersonPicker({});
    });
    new ClickRelay(m_stationDeadline, [this] { m_model->openStationDeadline(); });
    cards->addWidget(card);
}

void TaskDetailSheet::buildSubtaskCard(QVBoxLayout *cards)
{
    auto *card = new TaskSurfaceCard(0, 16, std::nullopt, 28, m_scrollContent);
    card->setObjectName(QStringLiteral("taskSubtaskCard"));
    auto *header = new QWidget(card);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 8);
    headerLayout->setSpacing(8);
    m_stageName = new QLabel(header);
    m_stageName->setFont(KelvraFonts::system(12, QFont::DemiBold));
    m_splitWriters = new QPushButton(header);
    m_splitWriters->setObjectName(QStringLiteral("taskSplitWriters"));
    m_splitTimes = new QPushButton(header);
    m_splitTimes->setObjectName(QStringLiteral("taskSplitTimes"));
    headerLayout->addWidget(m_stageName);
    headerLayout->addStretch();
    headerLayout->addWidget(m_splitWriters);
    headerLayout->addWidget(m_splitTimes);
    card->addContent(header);
    connect(m_splitWriters, &QAbstractButton::clicked, m_model,
            &TaskDetailModel::toggleSplitWriters);
    connect(m_splitTimes, &QAbstractButton::clicked, m_model, &TaskDetailModel::toggleSplitTimes);

    auto *rows = new QWidget(card);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_rowsLayout->setSpacing(0);
    card->addContent(rows);

    m_add = new QPushButton(t(QT_TRANSLATE_NOOP("Kelvra", "添加")), card);
    m_add->setObjectName(QStringLiteral("taskAddSubtask"));
    m_add->setFlat(true);
    m_add->setMinimumHeight(48);
    card->addContent(m_add);
    connect(m_add, &QAbstractButton::clicked, m_model, &TaskDetailModel::addChild);
    m_childHint = hintLabel(card, QStringLiteral("taskChildHint"));
    card->addContent(m_childHint);
    cards->addWidget(card);
}

void TaskDetailSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();
    m_model->prepareOnAppear();
}

void TaskDetailSheet::render()
{
    TaskDetailModel &m = *m_model;
    const TaskDetailState &s = m.state();
    const TodayTask live = m.liveTask();
    const bool busy = s.isWorking || s.primaryInFlight;
    const bool frozen = m.isEditingFrozen();

    const QString project = m.projectName();
    m_project->setText(project.isEmpty() ? t(QT_TRANSLATE_NOOP("Kelvra", "无")) : project);
    const ProjectPerson leader = m.projectLeader();
    m_leader->setPerson(leader.name.isEmpty() ? t(QT_TRANSLATE_NOOP("Kelvra", "无")) : leader.name,
                        leader.avatarUrl, leader.avatarColor, leader.id.value_or(QString()));
    if (s.didFinishFlow) {
        m_status->setText(t(QT_TRANSLATE_NOOP("Kelvra", "已完成")));
        m_status->setColor(Palette::statusGreen());
    } else if (live.terminated) {
        m_status->setText(t(QT_TRANSLATE_NOOP("Kelvra", "已终止")));
        m_status->setColor(Palette::statusRed());
    } else {
        m_status->setText(Localizer::text(live.status));
        m_status->setColor(live.statusColor);
    }
    m_sync->setBusy(m.store().showsWriteBusy());
    m_sync->setFailed(m.store().writeError().has_value());
    m_restore->setVisible(m.showsRestoreButton());
    m_restore->setEnabled(!s.isWorking);
    m_terminate->setVisible(m.showsTerminateButton());
    m_terminate->setEnabled(!s.isWorking);
    renderTerminationPrompt();
    m_close->setEnabled(!busy);

    m_scrollContent->setEnabled(!busy);
    m_progress->setCurrentIndex(s.currentStageIndex);
    m_stageCard->setEnabled(!frozen);
    const QString title = live.displayTitle();
    if (m_title->text() != title)
        m_title->setText(title);
    m_remark->setText(s.draftContent);
    m_remark->setEditable(!frozen);
    // A Return in the remark, or the end of editing, takes the focus out of the field.
    QWidget *focused = QApplication::focusWidget();
    if (!s.isContentFocused && focused && (focused == m_remark || m_remark->isAncestorOf(focused)))
        setFocus();
    showHint(m_contentHint, s.contentHint);
    m_feedbackHeading->setVisible(!live.reviewFeedback.isEmpty());
    m_feedback->setVisible(!live.reviewFeedback.isEmpty());
    m_feedback->setText(live.reviewFeedback.join(QLatin1Char('\n')));
    m_upload->setVisible(
        !m.isReadOnly()
        && TaskDetailModel::stages.value(s.currentStageIndex) != QStringLiteral("发布")
        && s.task.actionStatus.value_or(QString()).contains(QStringLiteral("待上传")));
    m_upload->setEnabled(!m.isAwaitingReview());

    QString assigneeName = s.selectedAssignee.name.trimmed();
    std::optional<QString> avatar = s.selectedAssignee.avatarUrl;
    QString assigneeId = s.selectedAssignee.id.value_or(QString()).trimmed();
    QString colour = s.selectedAssignee.avatarColor.trimmed();
    if (!s.localChildren.isEmpty()) {
        const TodayTask &first = s.localChildren.first();
        if (assigneeName.isEmpty())
            assigneeName = first.assigneeName.trimmed();
        if (!avatar)
            avatar = first.assigneeAvatarUrl;
        if (assigneeId.isEmpty())
            assigneeId = first.assigneeIds.value(0);
        if (colour.isEmpty())
            colour = first.assigneeAvatarColor;
    }
    m_assignee->setPerson(assigneeName.isEmpty() ? t(QT_TRANSLATE_NOOP("Kelvra", "无"))
                                                 : assigneeName,
                          avatar, colour, assigneeId);
    m_assignee->setVisible(!m.isPublishStage() && !s.splitWriters);
    m_assignee->setEnabled(!s.isSavingAssignee && !frozen);
    m_stationDeadline->setText(m.deadlineText());
    m_stationDeadline->setVisible(!s.splitTimes);
    m_stationDeadline->setEnabled(!s.isSavingDeadline && !frozen);

    m_stageName->setText(Localizer::text(TaskDetailModel::stages.value(s.currentStageIndex)));
    const bool several = s.localChildren.size() >= 2;
    m_splitWriters->setVisible(several
                               && (m.isScriptStage() || m.isShootStage() || m.isEditStage()));
    m_splitWriters->setText(s.splitWriters ? t(QT_TRANSLATE_NOOP("Kelvra", "不同人"))
                                           : t(QT_TRANSLATE_NOOP("Kelvra", "同一人")));
    m_splitWriters->setEnabled(!frozen);
    m_splitTimes->setVisible(several && !m.isPublishStage());
    m_splitTimes->setText(Localizer::text(m.splitTimesToggleText()));
    m_splitTimes->setEnabled(!frozen);
    // The script lists follow the number of items, from its first change on.
    if (m_scriptQuantity != s.scriptQuantity) {
        if (m_scriptQuantity >= 0)
            m_model->resizeScriptLists(s.scriptQuantity);
        m_scriptQuantity = s.scriptQuantity;
    }
    renderRows();
    m_add->setVisible(!m.isReadOnly() && !m.isPublishStage());
    m_add->setEnabled(!m.isAwaitingReview() && m.canAddChild());
    showHint(m_childHint, s.childHint);

    const bool showsScript
        = m.isScriptStage() || m.isShootStage() || m.isEditStage() || m.isPublishStage();
    const QString link = m.primaryScriptLink();
    for (int i = 0; i < m_scriptLines.size(); ++i) {
        m_scriptLines.at(i)->setVisible(showsScript);
        QLineEdit *field = m_scriptFields.at(i);
        field->setVisible(m.isScriptStage());
        PlainInputFieldStyle::apply(field, frozen ? Palette::mutedInkColor() : Palette::inkColor());
        field->setReadOnly(frozen);
        if (!field->hasFocus() && field->text() != link)
            field->setText(link);
        m_scriptTexts.at(i)->setVisible(!m.isScriptStage());
        m_scriptTexts.at(i)->setText(link.isEmpty() ? t(QT_TRANSLATE_NOOP("Kelvra", "无")) : link);
        m_scriptOpens.at(i)->setEnabled(TaskDetailModel::openableLink(link).has_value());
    }
    m_historyEntry->setVisible(!m.historyTargets().isEmpty());
    m_historyEntry->setEnabled(!busy);

    showHint(m_restoreHint, s.allowsRestore ? s.restoreHint : std::nullopt);
    // The foot holds the action bar unless the sheet was opened for a restore.
    m_restoreHint->parentWidget()->setVisible(!s.allowsRestore || !m_restoreHint->isHidden());
    m_busy->setCoverVisible(s.isWorking && s.allowsRestore);
    renderPanels();
    renderPopovers();
}

void TaskDetailSheet::renderRows()
{
    const TaskDetailState &s = m_model->state();
    QStringList order;
    for (const TodayTask &child : s.localChildren)
        order << child.id;
    if (order != m_rowOrder) {
        // Rows are kept by child id, so a row's field keeps its text and focus.
        QHash<QString, TaskSubtaskRow *> kept;
        for (const QString &id : std::as_const(order)) {
            TaskSubtaskRow *row = m_rows.take(id);
            if (!row)
                row = new TaskSubtaskRow(*m_model, id, m_rowsLayout->parentWidget());
            kept.insert(id, row);
            m_rowsLayout->removeWidget(row);
            m_rowsLayout->addWidget(row);
        }
        for (TaskSubtaskRow *gone : std::as_const(m_rows))
            gone->deleteLater();
        m_rows = kept;
        m_rowOrder = order;
    }
    for (int i = 0; i < s.localChildren.size(); ++i)
        m_rows.value(s.localChildren.at(i).id)->render(i, s.localChildren.at(i));
}

void TaskDetailSheet::renderPanels()
{
    const TaskDetailState &s = m_model->state();
    if (s.showsDiscardPrompt && !m_discardPanel) {
        m_discardPanel = new TaskDetailPanel(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "内容尚未保存")),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "点击确认或提交可保存修改")), this);
        m_discardPanel->setObjectName(QStringLiteral("taskDiscardDialog"));
        m_discardPanel->addButton(
            QStringLiteral("taskDiscardKeepEditing"),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "继续编辑")),
            [model = m_model] { model->keepEditing(); }, true);
        m_discardPanel->addButton(QStringLiteral("taskDiscardConfirm"),
                                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "放弃修改")),
                                  [model = m_model] { model->discardEdits(); });
        m_discardPanel->show();
        m_discardPanel->setFocus();
    } else if (!s.showsDiscardPrompt && m_discardPanel) {
        // The focus comes back to the sheet, not to the first field after the dialog.
        setFocus();
        m_discardPanel->deleteLater();
    }

    if (s.isRestoreConfirmPresented && !m_restorePanel) {
        m_restorePanel = new TaskDetailPanel(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "恢复这条任务？")),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "回到任务中心，仍停在当前节点")), this);
        m_restorePanel->setObjectName(QStringLiteral("taskRestoreConfirm"));
        m_restorePanel->addButton(
            QStringLiteral("taskRestoreCancel"),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "取消")),
            [model = m_model] { model->cancelRestore(); }, true);
        m_restorePanel->addButton(QStringLiteral("taskRestoreConfirmButton"),
                                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "恢复")),
                                  [model = m_model] { model->restoreTask(); });
        m_restorePanel->show();
        m_restorePanel->setFocus();
    } else if (!s.isRestoreConfirmPresented && m_restorePanel) {
        // The focus comes back to the sheet, not to the first field after the dialog.
        setFocus();
        m_restorePanel->deleteLater();
    }

    if (s.isHistoryPresented && !m_historyPanel) {
        m_historyPanel = new TaskDetailPanel(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "操作历史")), QString(), this);
        m_historyPanel->setObjectName(QStringLiteral("taskHistorySheet"));
        m_historyLoading = new QLabel(t(QT_TRANSLATE_NOOP("Kelvra", "加载中…")), m_historyPanel);
        m_historyLoading->setObjectName(QStringLiteral("taskHistoryLoading"));
        auto *scroll = new QScrollArea(m_historyPanel);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMinimumSize(392, 200);
        scroll->viewport()->setAutoFillBackground(false);
        auto *content = new QWidget(scroll);
        content->setAutoFillBackground(false);
        auto *column = new QVBoxLayout(content);
        column->setSpacing(16);
        m_historyLines = new QLabel(content);
        m_historyLines->setObjectName(QStringLiteral("taskHistoryLines"));
        m_historyLines->setTextFormat(Qt::PlainText);
        m_historyLines->setWordWrap(true);
        m_historyLines->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_historyLines->setFont(KelvraFonts::system(12));
        m_historyHint = new QLabel(content);
        m_historyHint->setObjectName(QStringLiteral("taskHistoryHint"));
        m_historyHint->setTextFormat(Qt::PlainText);
        m_historyHint->setWordWrap(true);
        m_historyRetry = new QPushButton(t(QT_TRANSLATE_NOOP("Kelvra", "重试")), content);
        m_historyRetry->setObjectName(QStringLiteral("taskHistoryRetry"));
        connect(m_historyRetry, &QAbstractButton::clicked, m_model,
                [model = m_model] { model->loadHistory(); });
        column->addWidget(m_historyLines);
        column->addWidget(m_historyHint);
        column->addWidget(m_historyRetry, 0, Qt::AlignLeft);
        column->addStretch();
        scroll->setWidget(content);
        m_historyPanel->contentLayout()->addWidget(m_historyLoading);
        m_historyPanel->contentLayout()->addWidget(scroll);
        m_historyPanel->addButton(
            QStringLiteral("taskHistoryClose"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "关闭")),
            [model = m_model] { model->closeHistory(); }, true);
        m_historyPanel->show();
        m_historyPanel->setFocus();
    } else if (!s.isHistoryPresented && m_historyPanel) {
        // The focus comes back to the sheet, not to the first field after the dialog.
        setFocus();
        m_historyPanel->deleteLater();
        m_historyLines = nullptr;
        m_historyHint = nullptr;
        m_historyRetry = nullptr;
        m_historyLoading = nullptr;
    }
    if (m_historyPanel && m_historyLines) {
        m_historyLoading->setVisible(s.historyLoading);
        m_historyLines->setText(s.taskHistory.join(QStringLiteral("\n\n")));
        m_historyHint->setVisible(!s.historyHint.isEmpty());
        m_historyHint->setText(Localizer::text(s.historyHint));
        m_historyRetry->setVisible(!s.historyHint.isEmpty());
    }
}

void TaskDetailSheet::renderPopovers()
{
    TaskDetailModel &m = *m_model;
    const TaskDetailState &s = m.state();
    if (s.isAssigneePickerOpen && !(m_personPopover && m_personPopover->isVisible())) {
        QWidget *anchor = m_assignee;
        if (s.pickingChildId) {
            if (TaskSubtaskRow *row = m_rows.value(*s.pickingChildId))
                anchor = row->personAnchor();
        } else if (m_personAnchor) {
            anchor = m_personAnchor;
        }
        auto *people = new KelvraPersonPopover;
        people->setObjectName(QStringLiteral("taskPersonPopover"));
        people->setPeople(m.store().taskReads().pickablePeople({}));
        people->setSelectionTest(
            [model = QPointer<TaskDetailModel>(m_model)](const ProjectPerson &person) {
                return model && model->isPickedPerson(person);
            });
        connect(people, &KelvraPersonPopover::personSelected, m_model,
                &TaskDetailModel::pickPerson);
        if (!m_personPopover) {
            m_personPopover = new KelvraAnchoredPopover(nullptr, this);
            connect(m_personPopover, &KelvraAnchoredPopover::closed, m_model, [this] {
                if (m_model->state().isAssigneePickerOpen)
                    m_model->setPersonPopoverPresented(false);
            });
        }
        m_personPopover->setContent(people);
        m_personPopover->popup(anchor, KelvraAnchoredPopover::ArrowEdge::Top);
    } else if (!s.isAssigneePickerOpen && m_personPopover && m_personPopover->isVisible()) {
        m_personPopover->hide();
    }

    const bool deadlineOpen = s.isDeadlinePickerOpen || s.isCardDeadlineOpen;
    if (deadlineOpen && !(m_deadlinePopover && m_deadlinePopover->isVisible())) {
        m_deadlineFromCard = s.isCardDeadlineOpen;
        QWidget *anchor = m_stationDeadline;
        std::optional<QDateTime> latest;
        if (!m_deadlineFromCard && s.pickingDeadlineChildId) {
            if (TaskSubtaskRow *row = m_rows.value(*s.pickingDeadlineChildId))
                anchor = row->deadlineAnchor();
            if (m.isShootStage()) {
                for (const TodayTask &child : s.localChildren) {
                    if (child.id == *s.pickingDeadlineChildId)
                        latest = m.childNextDue(child);
                }
            }
        }
        auto *picker = new KelvraDeadlinePopover(false, s.deadline, latest, true, m.clock());
        picker->setObjectName(QStringLiteral("taskDeadlinePopover"));
        connect(picker, &KelvraDeadlinePopover::changed, m_model,
                &TaskDetailModel::applyPickedDate);
        if (!m_deadlinePopover) {
            m_deadlinePopover = new KelvraAnchoredPopover(nullptr, this);
            connect(m_deadlinePopover, &KelvraAnchoredPopover::closed, m_model, [this] {
                if (m_deadlineFromCard)
                    m_model->setCardDeadlinePresented(false);
                else
                    m_model->setDeadlinePopoverPresented(false);
            });
        }
        m_deadlinePopover->setContent(picker);
        m_deadlinePopover->popup(anchor, KelvraAnchoredPopover::ArrowEdge::Bottom);
    } else if (!deadlineOpen && m_deadlinePopover && m_deadlinePopover->isVisible()) {
        m_deadlinePopover->hide();
    }
}

void TaskDetailSheet::openLink(const QString &text)
{
    if (const std::optional<QString> link = TaskDetailModel::openableLink(text))
        QDesktopServices::openUrl(QUrl(*link));
}

// The reason prompt over the sheet while the model presents it.
void TaskDetailSheet::renderTerminationPrompt()
{
    const TaskDetailState &s = m_model->state();
    if (s.isTerminateDialogPresented && !m_terminationPrompt) {
        m_terminationPrompt = new MacTaskTerminationPrompt(this);
        m_terminationPrompt->setObjectName(QStringLiteral("taskTerminationPanel"));
        connect(m_terminationPrompt, &MacTaskTerminationPrompt::reasonEdited, this,
                [this](const QString &reason) {
                    m_model->editableState().terminateReason = reason;
                    m_model->notify();
                });
        connect(m_terminationPrompt, &MacTaskTerminationPrompt::cancelled, this,
                [this] { TaskTermination::cancel(*m_model); });
        connect(m_terminationPrompt, &MacTaskTerminationPrompt::confirmed, this,
                [this] { TaskTermination::confirm(*m_model); });
        m_terminationPrompt->show();
        m_terminationPrompt->raise();
    } else if (!s.isTerminateDialogPresented && m_terminationPrompt) {
        m_terminationPrompt->deleteLater();
        m_terminationPrompt = nullptr;
    }
    if (m_terminationPrompt) {
        m_terminationPrompt->setReason(s.terminateReason);
        m_terminationPrompt->setHint(s.terminateHint);
        m_terminationPrompt->setBusy(s.isWorking);
    }
}
