/*
 * Builds the stage card of the task detail sheet and fills it from the model. Data runs in a
 * circle: a widget's signal goes to the model's fields, people, due date or stage actions, and a
 * later render reads the state back into the widgets, which decide nothing themselves. The build
 * has to come before the first render, since the render functions use the member widgets without
 * null checks. The review numbers are the one part that is not built up front: renderReviewView
 * adds and drops them as the number of items changes.
 */
#include "TaskDetailSheet.h"

#include "ChipClickRelay.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "MacFilterTab.h"
#include "MacScrollableRemarkField.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PlainInputFieldStyle.h"
#include "SecondaryCapsuleButton.h"
#include "SoftTimeCapsule.h"
#include "TaskDetailModel.h"
#include "TaskDetailSheetParts.h"
#include "TaskSurfaceCard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace TaskDetailSheetParts;

// Puts the widgets on the card in the order they are seen, from title to assignee row. Title,
// remark, feedback and chips start out empty and get their content and visibility in
// renderStageCard. The captions and the upload button's words are looked up here and not set again
// by the render.
void TaskDetailSheet::buildStageCard(QVBoxLayout *cards)
{
    auto *card = new TaskSurfaceCard(12, 16, std::nullopt, 28, m_scrollContent);
    card->setObjectName(QStringLiteral("taskStageCard"));
    m_stageCard = card;
    m_title = new QLabel(card);
    m_title->setObjectName(QStringLiteral("taskDetailTitle"));
    // A QLabel guesses the format of its text by default, so a title with tags in it would be
    // drawn as markup. Plain text shows it as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(KelvraFonts::system(21, QFont::Bold));
    card->addContent(m_title);

    // QT_TRANSLATE_NOOP only marks the literal for the translation tools and gives it back
    // unchanged. The lookup itself happens in text(), at run time.
    auto *caption = new QLabel(text(QT_TRANSLATE_NOOP("Kelvra", "任务备注")), card);
    caption->setFont(KelvraFonts::system(11));
    card->addContent(caption);
    m_remark = new MacScrollableRemarkField(QString(), true, card);
    m_remark->setObjectName(QStringLiteral("taskRemarkField"));
    m_remark->setAccessibleName(text(QT_TRANSLATE_NOOP("Kelvra", "任务备注")));
    // Boxed as in the new-task sheet and the handle card, so the field shows where it is.
    PlainInputFieldStyle::applyBoxed(m_remark, 13);
    // A fixed height keeps a long remark from stretching the card.
    m_remark->setFixedHeight(88);
    card->addContent(m_remark);
    m_contentHint = hintLabel(card, QStringLiteral("taskContentHint"));
    card->addContent(m_contentHint);
    // The model is the connection's context object, so the connection ends with the model or the
    // field, whichever goes first, and the captured pointer is not used after that.
    connect(m_remark, &MacScrollableRemarkField::textEdited, m_model,
            [model = m_model](const QString &text) { model->fields().setRemarkText(text); });
    // The model has to know the real focus, because renderStageCard takes the focus away from a
    // field the model holds as not focused.
    connect(m_remark, &MacScrollableRemarkField::focusChanged, this,
            [this](bool focused) { m_model->fields().setContentFocused(focused); });

    m_feedbackHeading = new QLabel(text(QT_TRANSLATE_NOOP("Kelvra", "审核返工意见")), card);
    m_feedbackHeading->setFont(KelvraFonts::system(13, QFont::DemiBold));
    m_feedback = new QLabel(card);
    m_feedback->setObjectName(QStringLiteral("taskReviewFeedback"));
    m_feedback->setTextFormat(Qt::PlainText);
    m_feedback->setWordWrap(true);
    // Lets the reader select and copy the feedback, which a QLabel does not allow by default.
    m_feedback->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->addContent(m_feedbackHeading);
    card->addContent(m_feedback);

    // The review view of the edit and publish stages: the items by number, the selected one's
    // title and review state.
    m_reviewView = new QWidget(card);
    m_reviewView->setObjectName(QStringLiteral("taskReviewView"));
    auto *review = new QVBoxLayout(m_reviewView);
    review->setContentsMargins(0, 8, 0, 0);
    review->setSpacing(8);
    // Items that do not fit beside each other scroll sideways, without a bar, as a section's
    // filter tabs do, rather than widen the card past the sheet.
    m_reviewStrip = new QScrollArea(m_reviewView);
    m_reviewStrip->setObjectName(QStringLiteral("taskReviewStrip"));
    m_reviewStrip->setFrameShape(QFrame::NoFrame);
    m_reviewStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_reviewStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip stretches the row of numbers to its own width at least, and the row's trailing
    // stretch takes up what is left over.
    m_reviewStrip->setWidgetResizable(true);
    m_reviewStrip->setAutoFillBackground(false);
    m_reviewStrip->viewport()->setAutoFillBackground(false);
    m_reviewTabs = new QWidget(m_reviewStrip);
    m_reviewTabs->setObjectName(QStringLiteral("taskReviewTabs"));
    auto *tabs = new QHBoxLayout(m_reviewTabs);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(6);
    // This stretch has to stay the last item: renderReviewView inserts tab i at layout position i,
    // in front of it, which packs the numbers to the left.
    tabs->addStretch();
    m_reviewStrip->setWidget(m_reviewTabs);
    // After setWidget, which turns the fill on: the numbers lie on the card.
    m_reviewTabs->setAutoFillBackground(false);
    review->addWidget(m_reviewStrip);
    m_reviewTitle = new QLabel(m_reviewView);
    m_reviewTitle->setObjectName(QStringLiteral("taskReviewTitle"));
    m_reviewTitle->setTextFormat(Qt::PlainText);
    m_reviewTitle->setFont(KelvraFonts::system(13, QFont::DemiBold));
    m_reviewStatus = new QLabel(m_reviewView);
    m_reviewStatus->setObjectName(QStringLiteral("taskReviewStatus"));
    m_reviewStatus->setTextFormat(Qt::PlainText);
    m_reviewStatus->setFont(KelvraFonts::system(12));
    // Changes a copy of the palette and sets it back, so only this label gets the muted text
    // colour.
    QPalette muted = m_reviewStatus->palette();
    muted.setColor(QPalette::WindowText, Palette::mutedInkColor());
    m_reviewStatus->setPalette(muted);
    review->addWidget(m_reviewTitle);
    review->addWidget(m_reviewStatus);
    card->addContent(m_reviewView);

    // Kept without an action, as the design has it.
    m_upload = new SecondaryCapsuleButton(text(QT_TRANSLATE_NOOP("Kelvra", "去上传")), card);
    m_upload->setObjectName(QStringLiteral("taskUploadButton"));
    m_upload->setAccessibleName(text(QT_TRANSLATE_NOOP("Kelvra", "去上传")));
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
    m_stationDeadline->setAccessibleDescription(
        text(QT_TRANSLATE_NOOP("Kelvra", "点按可修改本站截止时间")));
    assigneeLayout->addWidget(m_assignee);
    assigneeLayout->addWidget(m_stationDeadline);
    assigneeLayout->addStretch();
    card->addContent(assigneeRow);
    // The anchor is set before the picker is asked for, so code run by that call already finds
    // this chip as the anchor.
    new ChipClickRelay(m_assignee, [this] {
        m_personAnchor = m_assignee;
        m_model->people().openPersonPicker({});
    });
    new ChipClickRelay(m_stationDeadline, [this] { m_model->dueDate().openStationDeadline(); });
    cards->addWidget(card);
}

// Draws the card anew from the model and keeps nothing of its own, so it can be called after any
// change. Which parts are hidden depends on stage and split state, which are disabled on freezing,
// saving or a pending review.
void TaskDetailSheet::renderStageCard()
{
    TaskDetailModel &m = *m_model;
    const TaskDetailState &s = m.state();
    // Title and feedback are taken from this live task, while the upload button below goes by the
    // status of the task held in the state.
    const TodayTask live = m.liveTask();
    const bool frozen = m.isEditingFrozen();

    // Disabling the card disables its children with it. A child enabled further down, such as the
    // upload button, still takes no input until the card itself is enabled again.
    m_stageCard->setEnabled(!frozen);
    const QString title = live.displayTitle();
    // Set only on a change, so a render that leaves the title alone causes no new layout.
    if (m_title->text() != title) {
        m_title->setText(title);
        m_title->setAccessibleName(title);
    }
    // The draft in the model decides what the field shows. Typing has reached it through
    // textEdited before a render writes it back.
    m_remark->setText(m_model->fields().state().draftContent);
    m_remark->setEditable(!frozen);
    // A Return in the remark, or the end of editing, takes the focus out of the field.
    QWidget *focused = QApplication::focusWidget();
    // The focus may sit on an editor inside the remark field, hence the ancestor test. No widget
    // has the focus while the application is inactive, hence the null test.
    if (!m_model->fields().state().isContentFocused && focused
        && (focused == m_remark || m_remark->isAncestorOf(focused)))
        setFocus();
    showHint(m_contentHint, m_model->fields().state().contentHint);
    m_feedbackHeading->setVisible(!live.reviewFeedback().isEmpty());
    m_feedback->setVisible(!live.reviewFeedback().isEmpty());
    // Each remark gets its own line: two entries "a" and "b" show as "a" above "b". An empty list
    // hides heading and text together.
    m_feedback->setText(live.reviewFeedback().join(QLatin1Char('\n')));
    renderReviewView();
    // The status only has to contain the words, so a longer status around them shows the button
    // too. A task without a status counts as an empty text and hides it.
    m_upload->setVisible(
        !m.isReadOnly() && !m.currentStageIs(Stage::Publish)
        && s.task.actionStatus().value_or(QString()).contains(QStringLiteral("待上传")));
    m_upload->setEnabled(!m.isAwaitingReview());

    // The chip shows the selected assignee, and each part that is missing is filled by itself from
    // the first item. If only the colour is blank, for example, name, avatar and id stay as
    // selected and just the colour comes from the item. Texts count as missing when blank after
    // trimming, the avatar only when it has no value.
    QString assigneeName = m_model->fields().state().selectedAssignee.name.trimmed();
    std::optional<QString> avatar = m_model->fields().state().selectedAssignee.avatarUrl;
    QString assigneeId
        = m_model->fields().state().selectedAssignee.id.value_or(QString()).trimmed();
    QString colour = m_model->fields().state().selectedAssignee.avatarColor.trimmed();
    if (!m.subtasks().state().localChildren.isEmpty()) {
        const TodayTask &first = m.subtasks().state().localChildren.first();
        if (assigneeName.isEmpty())
            assigneeName = first.assigneeName().trimmed();
        if (!avatar)
            avatar = first.assigneeAvatarUrl();
        // value(0) gives an empty id where the item has no assignees; at(0) would need an entry.
        if (assigneeId.isEmpty())
            assigneeId = first.assigneeIds().value(0);
        if (colour.isEmpty())
            colour = first.assigneeAvatarColor();
    }
    // Without a name the chip shows "无", but its accessible name is the invitation to choose
    // someone, which says more to a screen reader than "none".
    m_assignee->setPerson(assigneeName.isEmpty() ? text(QT_TRANSLATE_NOOP("Kelvra", "无"))
                                                 : assigneeName,
                          avatar, colour, assigneeId);
    m_assignee->setAccessibleName(
        assigneeName.isEmpty() ? text(QT_TRANSLATE_NOOP("Kelvra", "选择任务负责人"))
                               : text(QT_TRANSLATE_NOOP("Kelvra", "任务负责人 ")) + assigneeName);
    // With one person for each item, a single chip could not stand for them all.
    m_assignee->setVisible(!m.inStage({Stage::Publish}) && !m_model->people().state().splitWriters);
    // Stays off while a choice is being saved, so a second one cannot be started from the chip
    // before the first has ended.
    m_assignee->setEnabled(!m_model->fields().state().isSavingAssignee && !frozen);
    const TaskDueDateState &d = m.dueDate().state();
    m_stationDeadline->setText(m.dueDate().deadlineText());
    const QString stage = Localizer::text(
        TaskDetailModel::stages.value(m.stageActions().state().currentStageIndex));
    // With a deadline the name reads stage, "截止 " and time. Without one it reads "设置", stage and
    // "截止", an offer to set it.
    m_stationDeadline->setAccessibleName(d.hasDeadline
                                             ? stage + text(QT_TRANSLATE_NOOP("Kelvra", "截止 "))
                                                 + m.dueDate().deadlineText()
                                             : text(QT_TRANSLATE_NOOP("Kelvra", "设置")) + stage
                                                 + text(QT_TRANSLATE_NOOP("Kelvra", "截止")));
    // One capsule can show one time only, so it goes once the items have their own.
    m_stationDeadline->setVisible(!d.splitTimes);
    m_stationDeadline->setEnabled(!d.isSavingDeadline && !frozen);
}

// Tabs are reused between renders and added or removed only at the end of the row. A tab's place
// therefore never changes, and the index caught in its click handler stays right.
void TaskDetailSheet::renderReviewView()
{
    const TaskStageState &s = m_model->stageActions().state();
    m_reviewView->setVisible(s.selectedReviewClip.has_value());
    // Without a selection the view is hidden and the tabs stay as they were until an item is
    // selected again.
    if (!s.selectedReviewClip)
        return;
    const int count = m_model->stageActions().reviewItemCount();
    // A selection past the last item falls on the last one: with 3 items and a stored 5, selected
    // is 2.
    const int selected = std::clamp(*s.selectedReviewClip, 0, count - 1);
    auto *tabs = static_cast<QHBoxLayout *>(m_reviewTabs->layout());
    while (m_reviewTabList.size() < count) {
        // The list's size before the append is the new tab's index. With two tabs present the next
        // has index 2, shows "3" and is named taskReviewTab-2.
        const int index = int(m_reviewTabList.size());
        auto *tab = new MacFilterTab(QString::number(index + 1), false, m_reviewTabs);
        tab->setObjectName(QStringLiteral("taskReviewTab-%1").arg(index));
        // A click only tells the model. Which tab is lit is settled by the loop below on the next
        // render.
        connect(tab, &QAbstractButton::clicked, m_model,
                [model = m_model, index] { model->stageActions().selectReviewClip(index); });
        tabs->insertWidget(index, tab);
        m_reviewTabList << tab;
    }
    // Deleting a tab also takes it out of the layout and its parent.
    while (m_reviewTabList.size() > count)
        delete m_reviewTabList.takeLast();
    for (int i = 0; i < count; ++i)
        m_reviewTabList.at(i)->setOn(i == selected);
    // One item needs no choice.
    m_reviewStrip->setVisible(count > 1);
    // The scroll area does not take on its content's height by itself, so it is set to what the
    // row of tabs asks for.
    m_reviewStrip->setFixedHeight(m_reviewTabs->sizeHint().height());
    // Scrolls a selected number that lies outside the strip into sight; there is no bar to show
    // that it is there.
    if (selected < m_reviewTabList.size())
        m_reviewStrip->ensureWidgetVisible(m_reviewTabList.at(selected), 0, 0);
    const QString title = m_model->stageActions().reviewItemTitle(selected);
    m_reviewTitle->setText(title.isEmpty() ? text(QT_TRANSLATE_NOOP("Kelvra", "无")) : title);
    m_reviewStatus->setText(text(QT_TRANSLATE_NOOP("Kelvra", "审核状态")) + QStringLiteral("  ")
                            + Localizer::text(m_model->stageActions().reviewStatusText(selected)));
}
