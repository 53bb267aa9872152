/*
 * Builds and renders the card with the task's items and the script-link line. The split switches
 * and the add button change the model through animate(), and the next render carries the change to
 * the widgets. renderSubtasks settles the switches, the hint and the script line and calls
 * renderRows for the item rows, which live in m_rows by child id. Each call of buildScriptLine
 * appends to four lists that must stay in step, as the render reads them by one common index.
 */
#include "TaskDetailSheet.h"

#include "DetailRowLabel.h"
#include "FieldFocusRelay.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "MacCompactActionButton.h"
#include "MacSegmentedControl.h"
#include "MiddleElidedLabel.h"
#include "OpacityFade.h"
#include "Palette.h"
#include "PlainInputFieldStyle.h"
#include "SubtaskAddButton.h"
#include "TaskDetailModel.h"
#include "TaskDetailSheetParts.h"
#include "TaskSubtaskRow.h"
#include "TaskSurfaceCard.h"
#include "TrailingWrapLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace TaskDetailSheetParts;

// Creates the parts of the card, with the stage's name and the segments still without text;
// renderSubtasks supplies both. m_rowsLayout is kept because renderRows needs it twice, to order
// the rows and to find the parent of new ones.
void TaskDetailSheet::buildSubtaskCard(QVBoxLayout *cards)
{
    auto *card = new TaskSurfaceCard(0, 16, std::nullopt, 28, m_scrollContent);
    card->setObjectName(QStringLiteral("taskSubtaskCard"));
    auto *header = new QWidget(card);
    // The split choices go below the stage's name where a language's words leave them no room
    // beside it.
    auto *headerLayout = new TrailingWrapLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 8);
    headerLayout->setSpacing(8);
    m_stageName = new QLabel(header);
    m_stageName->setFont(KelvraFonts::system(12, QFont::DemiBold));
    // One person or one each, one time or one each: the second segment splits the items.
    m_splitWriters = new MacSegmentedControl(header);
    m_splitWriters->setObjectName(QStringLiteral("taskSplitWriters"));
    m_splitTimes = new MacSegmentedControl(header);
    m_splitTimes->setObjectName(QStringLiteral("taskSplitTimes"));
    headerLayout->addWidget(m_stageName);
    headerLayout->addWidget(m_splitWriters);
    headerLayout->addWidget(m_splitTimes);
    card->addContent(header);
    // The render sets the segment the model holds, which toggles nothing.
    connect(m_splitWriters, &MacSegmentedControl::currentIndexChanged, m_model,
            [model = m_model](int index) {
                // The model can only flip the split, not set it, so the segment is compared first.
                // If the writers are split and segment 1 is reported, nothing happens; segment 0
                // differs from the state and flips it. Without the test a render that sets the
                // index could undo the state it is showing.
                if ((index == 1) != model->people().state().splitWriters)
                    model->animate([model] { model->people().toggleSplitWriters(); });
            });
    connect(m_splitTimes, &MacSegmentedControl::currentIndexChanged, m_model,
            [model = m_model](int index) {
                // The same test as for the writers, since this call flips the state as well.
                if ((index == 1) != model->dueDate().state().splitTimes)
                    model->animate([model] { model->dueDate().toggleSplitTimes(); });
            });

    auto *rows = new QWidget(card);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    // Keeps the container at least as tall as its rows need, so that they are not squeezed when
    // items are added.
    m_rowsLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_rowsLayout->setSpacing(0);
    card->addContent(rows);

    m_add = new SubtaskAddButton(card);
    m_add->setObjectName(QStringLiteral("taskAddSubtask"));
    card->addContent(m_add);
    // Only the model gets the new item here. Its row is made by renderRows, which finds an id it
    // has no row for.
    connect(m_add, &QAbstractButton::clicked, m_model,
            [model = m_model] { model->animate([model] { model->subtasks().addChild(); }); });
    m_childHint = hintLabel(card, QStringLiteral("taskChildHint"));
    card->addContent(m_childHint);
    cards->addWidget(card);
}

// Adds one script line and appends its card, field, text and button to the four lists, so that
// index i means the same line in each.
void TaskDetailSheet::buildScriptLine(QVBoxLayout *cards)
{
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
    scriptField->setPlaceholderText(text(QT_TRANSLATE_NOOP("Kelvra", "粘贴链接")));
    scriptField->setAccessibleName(text(QT_TRANSLATE_NOOP("Kelvra", "脚本链接")));
    auto *scriptText = new MiddleElidedLabel(scriptRow);
    scriptText->setObjectName(QStringLiteral("taskScriptLinkText"));
    scriptText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *open = new MacCompactActionButton(text(QT_TRANSLATE_NOOP("Kelvra", "打开")), scriptRow);
    open->setObjectName(QStringLiteral("taskScriptLinkOpen"));
    open->setAccessibleName(text(QT_TRANSLATE_NOOP("Kelvra", "打开脚本")));
    // Field and text have the same stretch because they share one place: the render shows the
    // field in the script stage and the text in the others, and the visible one fills the room
    // between label and button.
    scriptLayout->addWidget(scriptField, 1);
    scriptLayout->addWidget(scriptText, 1);
    scriptLayout->addWidget(open);
    scriptCard->addContent(scriptRow);
    cards->addWidget(scriptCard);
    m_scriptLines << scriptCard;
    m_scriptFields << scriptField;
    m_scriptTexts << scriptText;
    m_scriptOpens << open;
    // textEdited comes only from typing, not from setText, so a link written by the render does
    // not come back to the model as an edit.
    connect(scriptField, &QLineEdit::textEdited, m_model,
            [model = m_model](const QString &text) { model->fields().setScriptLinkText(text); });
    // Return clears the focus mark in the model; the render then passes that on to the field.
    connect(scriptField, &QLineEdit::returnPressed, this,
            [this] { m_model->fields().setFocusedScriptLink(std::nullopt); });
    new FieldFocusRelay(scriptField, [this, index = int(m_scriptFields.size()) - 1](bool in) {
        if (in)
            m_model->fields().setFocusedScriptLink(index);
        else if (m_model->fields().state().focusedScriptLink == index)
            m_model->fields().setFocusedScriptLink(std::nullopt);
    });
    // The link is read at the moment of the click, so the button opens the current one.
    connect(open, &QAbstractButton::clicked, this,
            [this] { openLink(m_model->fields().primaryScriptLink()); });
}

// The split toggles, the subtask rows, the add row and the script-link line.
void TaskDetailSheet::renderSubtasks()
{
    TaskDetailModel &m = *m_model;
    const bool frozen = m.isEditingFrozen();

    m_stageName->setText(
        Localizer::text(TaskDetailModel::stages.value(m.stageActions().state().currentStageIndex)));
    // With fewer than two items there is nothing to split, so both switches stay hidden.
    const bool several = m.subtasks().state().localChildren.size() >= 2;
    OpacityFade::setShown(m_splitWriters,
                          several
                              && (m.inStage({Stage::Script}) || m.inStage({Stage::Shoot})
                                  || m.inStage({Stage::Edit})),
                          m_curve);
    const bool splitWriters = m_model->people().state().splitWriters;
    // The control was built without segments, so the texts come before the index that picks one of
    // them.
    m_splitWriters->setTexts({text(QT_TRANSLATE_NOOP("Kelvra", "同一人")),
                              text(QT_TRANSLATE_NOOP("Kelvra", "不同人"))});
    m_splitWriters->setCurrentIndex(splitWriters ? 1 : 0);
    m_splitWriters->setAccessibleName(text(QT_TRANSLATE_NOOP("Kelvra", "同一人或不同人")));
    m_splitWriters->setEnabled(!frozen);
    OpacityFade::setShown(m_splitTimes, several && !m.inStage({Stage::Publish}), m_curve);
    // Split, the second segment tells whether the items' times differ yet.
    const bool splitTimes = m.dueDate().state().splitTimes;
    m_splitTimes->setTexts({text(QT_TRANSLATE_NOOP("Kelvra", "同一时间")),
                            splitTimes ? Localizer::text(m.dueDate().splitTimesToggleText())
                                       : text(QT_TRANSLATE_NOOP("Kelvra", "逐条设置"))});
    m_splitTimes->setCurrentIndex(splitTimes ? 1 : 0);
    m_splitTimes->setAccessibleName(text(QT_TRANSLATE_NOOP("Kelvra", "同一时间或不同时间")));
    m_splitTimes->setEnabled(!frozen);
    // The script lists follow the number of items, from its first change on.
    if (m_scriptQuantity != m_model->fields().state().scriptQuantity) {
        // A negative m_scriptQuantity means that no number has been seen yet, and that render only
        // records it. A later change from 2 to 3 calls resizeScriptLists(3); a render with the
        // number unchanged leaves the lists alone.
        if (m_scriptQuantity >= 0)
            m_model->people().resizeScriptLists(m_model->fields().state().scriptQuantity);
        m_scriptQuantity = m_model->fields().state().scriptQuantity;
    }
    renderRows();
    m_add->setVisible(!m.isReadOnly() && !m.inStage({Stage::Publish}));
    // Where no item can be added just now, the button stays in view but is disabled, unlike in a
    // read-only task or the publish stage, where it is hidden.
    m_add->setEnabled(!m.isAwaitingReview() && m.subtasks().canAddChild());
    const std::optional<QString> &childHint = m.subtasks().state().childHint;
    // The message is replaced only by a new one. When the hint goes, the label keeps its last
    // words and can fade out with them instead of turning blank first.
    if (childHint)
        m_childHint->setMessage(*childHint);
    OpacityFade::setShown(m_childHint, childHint.has_value(), m_curve);

    const bool showsScript = m.inStage({Stage::Script}) || m.inStage({Stage::Shoot})
        || m.inStage({Stage::Edit}) || m.inStage({Stage::Publish});
    // All lines show this one link, so an edit in one field reaches the others with the next
    // render.
    const QString link = m.fields().primaryScriptLink();
    for (int i = 0; i < m_scriptLines.size(); ++i) {
        m_scriptLines.at(i)->setVisible(showsScript);
        QLineEdit *field = m_scriptFields.at(i);
        field->setVisible(m.inStage({Stage::Script}));
        PlainInputFieldStyle::apply(field, frozen ? Palette::mutedInkColor() : Palette::inkColor());
        field->setReadOnly(frozen);
        // A field in use is left alone, since setText would move the cursor while the user types.
        // It catches up in the first render after it loses the focus.
        if (!field->hasFocus() && field->text() != link)
            field->setText(link);
        // The focus follows the model here. An empty mark equals no index, so clearing it applies
        // to every line.
        FieldFocusRelay::apply(field, m_model->fields().state().focusedScriptLink == i);
        m_scriptTexts.at(i)->setVisible(!m.inStage({Stage::Script}));
        m_scriptTexts.at(i)->setFullText(link.isEmpty() ? text(QT_TRANSLATE_NOOP("Kelvra", "无"))
                                                        : link);
        // Opening is offered only for a link that openableLink accepts, so not for the "无" shown
        // in place of a missing one.
        m_scriptOpens.at(i)->setEnabled(TaskDetailFields::openableLink(link).has_value());
    }
}

// Works in two steps: if the ids or their order changed, the rows are matched to the children
// again, and then each row is rendered with its position and task. The ids are the keys of m_rows,
// so they have to be distinct.
void TaskDetailSheet::renderRows()
{
    QStringList order;
    for (const TodayTask &child : m_model->subtasks().state().localChildren)
        order << child.id();
    if (order != m_rowOrder) {
        // Rows are kept by child id, so a row's field keeps its text and focus.
        QHash<QString, TaskSubtaskRow *> kept;
        for (const QString &id : std::as_const(order)) {
            // take() moves the row out of m_rows, so what remains there after the loop are the
            // rows whose child is gone. From a, b, c to c, a, d the rows c and a are reused, d is
            // made new and b is left over.
            TaskSubtaskRow *row = m_rows.take(id);
            const bool fresh = !row;
            if (fresh)
                row = new TaskSubtaskRow(*m_model, id, m_rowsLayout->parentWidget());
            kept.insert(id, row);
            // Taking each row out and adding it at the end brings the layout into the new order.
            // removeWidget neither hides nor deletes the row and does nothing for one that was
            // just made.
            m_rowsLayout->removeWidget(row);
            m_rowsLayout->addWidget(row);
            // A row that comes fades in at its place.
            if (fresh)
                OpacityFade::setShown(row, true, m_curve);
        }
        for (TaskSubtaskRow *gone : std::as_const(m_rows)) {
            // A row that goes fades out where it stood.
            if (m_curve)
                OpacityFade::fadeOutPicture(gone, *m_curve);
            // Hidden, the row gives up its place in the layout at once. It is deleted only from
            // the event loop, because a signal of this very row may have led here and its handler
            // must still be able to return.
            gone->hide();
            gone->deleteLater();
        }
        // The kept rows replace the map, which also drops the pointers to the rows about to be
        // deleted.
        m_rows = kept;
        m_rowOrder = order;
    }
    // Runs with the order unchanged too, since a child's content can change while its id stays.
    // Each id has its row by now, so the lookup does not give null.
    for (int i = 0; i < m_model->subtasks().state().localChildren.size(); ++i)
        m_rows.value(m_model->subtasks().state().localChildren.at(i).id())
            ->render(i, m_model->subtasks().state().localChildren.at(i));
}
