/*
 * Shows one subtask as a title line, an assignment line, and caption and link lines for the
 * Publish stage. The constructor builds the widgets and their connections once, and render fills
 * them from the model and decides which are visible. Edits go to the model and are not kept in the
 * row, which remembers just the child's id and its row index. The handlers for title, circle and
 * delete look the child up by id, while caption and link go by the index from the last render, so
 * render has to run before they are used.
 */
#include "TaskSubtaskRow.h"

#include "DetailRowLabel.h"
#include "FieldFocusRelay.h"
#include "LineFieldStart.h"
#include "Localizer.h"
#include "OneLineText.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PlainInputFieldStyle.h"
#include "PlainSymbolButton.h"
#include "SoftTimeCapsule.h"
#include "TaskDetailModel.h"
#include "TaskSubtaskLine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

// The model is kept by reference and has to outlive the row. Texts that depend on the child stay
// empty here until the first render.
TaskSubtaskRow::TaskSubtaskRow(TaskDetailModel &model, const QString &childId, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_childId(childId)
{
    setObjectName(QStringLiteral("taskSubtaskRow-") + childId);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);

    QWidget *titleLine = new TaskSubtaskLine(this);
    titleLine->setObjectName(QStringLiteral("taskSubtaskLine-") + childId);
    auto *titleLayout = new QHBoxLayout(titleLine);
    titleLayout->setContentsMargins(12, 0, 12, 0);
    titleLayout->setSpacing(0);
    m_circle = new PlainSymbolButton(QStringLiteral("circle"), 22, QSize(44, 44), titleLine);
    m_circle->setObjectName(QStringLiteral("taskSubtaskDone-") + childId);
    titleLayout->addWidget(m_circle);
    titleLayout->addSpacing(16);
    m_title = new QLineEdit(titleLine);
    m_title->setObjectName(QStringLiteral("taskSubtaskTitle-") + childId);
    m_title->setPlaceholderText(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "子任务内容"))));
    m_title->setMinimumHeight(44);
    // A long title shows its start, as the kit's line fields do, and stays on one line.
    LineFieldStart::keep(m_title);
    OneLineText::apply(m_title);
    titleLayout->addWidget(m_title, 1);
    m_delete
        = new PlainSymbolButton(QStringLiteral("minus.circle.fill"), 22, QSize(28, 44), titleLine);
    m_delete->setObjectName(QStringLiteral("taskSubtaskDelete-") + childId);
    m_delete->setSymbolColor(Palette::withOpacity(Palette::inkColor(), 0.22));
    titleLayout->addSpacing(12);
    titleLayout->addWidget(m_delete);
    layout->addWidget(titleLine);

    m_assignment = new QWidget(this);
    m_assignment->setObjectName(QStringLiteral("taskSubtaskAssignment-") + childId);
    auto *assignmentLayout = new QHBoxLayout(m_assignment);
    assignmentLayout->setContentsMargins(0, 0, 0, 0);
    assignmentLayout->setSpacing(8);
    m_person = new PersonNameChip(QString(), std::nullopt, QString(), QString(), std::nullopt,
                                  m_assignment);
    m_person->setObjectName(QStringLiteral("taskSubtaskPerson-") + childId);
    m_person->setAccessibleName(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选择子任务负责人"))));
    // The chip's clicks are handled in this row's eventFilter, as are those of the deadline
    // capsule below.
    m_person->installEventFilter(this);
    m_deadline = new SoftTimeCapsule(QString(), std::nullopt, false, m_assignment);
    m_deadline->setObjectName(QStringLiteral("taskSubtaskDeadline-") + childId);
    m_deadline->installEventFilter(this);
    assignmentLayout->addWidget(m_person);
    assignmentLayout->addWidget(m_deadline);
    assignmentLayout->addStretch();
    layout->addWidget(m_assignment);

    m_captionLine = new TaskSubtaskLine(this);
    auto *captionLayout = new QHBoxLayout(m_captionLine);
    captionLayout->setContentsMargins(12, 0, 12, 0);
    captionLayout->addWidget(
        new DetailRowLabel(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "文案")), m_captionLine));
    m_caption = new QLineEdit(m_captionLine);
    m_caption->setObjectName(QStringLiteral("taskSubtaskCaption-") + childId);
    m_caption->setPlaceholderText(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "填写发布文案"))));
    captionLayout->addWidget(m_caption, 1);
    layout->addWidget(m_captionLine);

    m_linkLine = new TaskSubtaskLine(this);
    auto *linkLayout = new QHBoxLayout(m_linkLine);
    linkLayout->setContentsMargins(12, 0, 12, 0);
    // Starts with an empty text, so the first render finds a difference and puts the real label in
    // its place.
    m_linkLabel = new DetailRowLabel(QString(), m_linkLine);
    linkLayout->addWidget(m_linkLabel);
    m_link = new QLineEdit(m_linkLine);
    m_link->setObjectName(QStringLiteral("taskSubtaskPublishLink-") + childId);
    m_link->setPlaceholderText(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "粘贴链接"))));
    linkLayout->addWidget(m_link, 1);
    auto *filter = new PlainSymbolButton(QStringLiteral("line.3.horizontal.decrease"), 15,
                                         QSize(28, 28), m_linkLine);
    filter->setObjectName(QStringLiteral("taskSubtaskFilterLink-") + childId);
    filter->setAccessibleName(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "过滤链接"))));
    linkLayout->addWidget(filter);
    layout->addWidget(m_linkLine);

    // The child is looked up at the moment of the click, because its data may have changed since
    // the last render. If it has left the list, the click does nothing. The button that render
    // swaps in needs this same connection.
    connect(m_circle, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<TodayTask> found = child())
            m_model.animate([&] { m_model.subtasks().toggleChildCompletion(*found); });
    });
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<TodayTask> found = child())
            m_model.animate([&] { m_model.subtasks().deleteChild(*found); });
    });
    // textEdited fires for the user's typing and not for setText, so the texts that render writes
    // don't come back to the model as edits.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const std::optional<TodayTask> found = child())
            m_model.subtasks().setChildTitleText(text, *found);
    });
    connect(m_title, &QLineEdit::returnPressed, this,
            [this] { m_model.fields().setFocusedChildTitle(std::nullopt); });
    // On losing focus the row clears the model's focused title only if it still names this child.
    // When focus has already moved from child A to child B in the model, A's late report must not
    // wipe B.
    new FieldFocusRelay(m_title, [this](bool in) {
        if (in)
            m_model.fields().setFocusedChildTitle(m_childId);
        else if (m_model.fields().state().focusedChildTitle == m_childId)
            m_model.fields().setFocusedChildTitle(std::nullopt);
    });
    connect(m_caption, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.fields().setCaptionText(m_row, text); });
    connect(m_link, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.fields().setPublishLinkText(m_row, text); });
    connect(filter, &QAbstractButton::clicked, this,
            [this] { m_model.fields().filterPublishLink(m_row); });
}

// Returns a copy, so a handler can go on using it while the model changes its list. Nothing comes
// back once the child is gone.
std::optional<TodayTask> TaskSubtaskRow::child() const
{
    for (const TodayTask &child : m_model.subtasks().state().localChildren) {
        if (child.id() == m_childId)
            return child;
    }
    return std::nullopt;
}

// setText moves the cursor to the end and drops the selection and the undo history, so an
// unchanged text is left alone.
void TaskSubtaskRow::setFieldText(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

QWidget *TaskSubtaskRow::personAnchor() const
{
    return m_person;
}

// The capsule is hidden while the children share one time, and a popover needs a visible widget to
// hang on, so the title takes over then.
QWidget *TaskSubtaskRow::deadlineAnchor() const
{
    return m_deadline->isVisible() ? static_cast<QWidget *>(m_deadline)
                                   : static_cast<QWidget *>(m_title);
}

// Brings the widgets in line with the model and can be repeated at will. The row must be the
// child's current index, because later caption and link edits are stored under it; after a reorder
// or a removal the rows that moved need a new render.
void TaskSubtaskRow::render(int row, const TodayTask &child)
{
    m_row = row;
    const bool frozen = m_model.isEditingFrozen();
    const bool publish = m_model.inStage({Stage::Publish});
    const bool done = m_model.subtasks().isChildDone(child);
    const bool saving = m_model.subtasks().state().savingChildIds.contains(child.id());
    // Labels name an untitled child by its stage word.
    const QString childTitle = m_model.subtasks().childTitle(child);
    const QString title = childTitle.isEmpty()
        ? Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选题")))
        : childTitle;

    // The done mark swaps the symbol by rebuilding nothing: a new button only when it changes.
    const QString symbol
        = done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
    // replaceWidget hands the old layout item to the caller, hence the delete. The old button
    // itself goes through deleteLater, since this render may be running inside its own click
    // signal. The object name and the click connection belong to the old button and have to be set
    // up again on the new one.
    if (m_circle->symbolName() != symbol) {
        auto *replacement
            = new PlainSymbolButton(symbol, 22, QSize(44, 44), m_circle->parentWidget());
        replacement->setObjectName(m_circle->objectName());
        delete m_circle->parentWidget()->layout()->replaceWidget(m_circle, replacement);
        m_circle->deleteLater();
        m_circle = replacement;
        connect(m_circle, &QAbstractButton::clicked, this, [this] {
            if (const std::optional<TodayTask> found = this->child())
                m_model.animate([&] { m_model.subtasks().toggleChildCompletion(*found); });
        });
    }
    // Color, enabled state and accessible name come after the swap, so that a new button gets them
    // too.
    m_circle->setSymbolColor(done ? Palette::statusGreen()
                                  : Palette::withOpacity(Palette::inkColor(), 0.22));
    // A child being saved can't be toggled again until its id leaves savingChildIds.
    m_circle->setEnabled(!saving && !frozen);
    m_circle->setAccessibleName(done ? Localizer::text(QStringLiteral("取消")) + title
                                        + Localizer::text(QStringLiteral("完成"))
                                     : Localizer::text(QStringLiteral("完成")) + title);

    const QColor textColor = frozen ? Palette::mutedInkColor() : Palette::inkColor();
    PlainInputFieldStyle::apply(m_title, textColor);
    // A field that has the focus is not rewritten, so a render in the middle of typing doesn't
    // replace the user's text or move the cursor. The caption and link fields follow the same
    // rule.
    if (!m_title->hasFocus())
        setFieldText(m_title, m_model.subtasks().childTitleText(child));
    FieldFocusRelay::apply(m_title, m_model.fields().state().focusedChildTitle == child.id());
    m_title->setReadOnly(frozen);
    m_title->setAccessibleName(title);
    m_delete->setVisible(m_model.subtasks().canDeleteChild(child));
    m_delete->setAccessibleName(Localizer::text(QStringLiteral("删除")) + title);

    const bool splitTimes = m_model.dueDate().state().splitTimes;
    // The line appears if either the writers or the times are split, and its two parts are then
    // shown separately. With only the times split, the capsule stands there without the chip. At
    // Publish the line is hidden in both cases.
    const bool assignment = !publish && (m_model.people().state().splitWriters || splitTimes);
    m_assignment->setVisible(assignment);
    m_assignment->setEnabled(!frozen);
    m_person->setVisible(m_model.people().state().splitWriters);
    // A child without an assignee shows the prompt to choose one. value(0) gives an empty id for
    // an empty list, where at(0) would be out of range.
    m_person->setPerson(
        child.assigneeName().isEmpty()
            ? Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选择负责人")))
            : child.assigneeName(),
        child.assigneeAvatarUrl(), child.assigneeAvatarColor(), child.assigneeIds().value(0));
    m_deadline->setVisible(splitTimes);
    m_deadline->setText(m_model.dueDate().childDeadlineText(child));
    m_deadline->setAccessibleName(
        Localizer::text(
            TaskDetailModel::stages.value(m_model.stageActions().state().currentStageIndex))
        + Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "时间 ")))
        + m_model.dueDate().childDeadlineText(child));

    m_captionLine->setVisible(publish);
    m_captionLine->setEnabled(!frozen);
    PlainInputFieldStyle::apply(m_caption, textColor);
    if (!m_caption->hasFocus())
        setFieldText(m_caption, m_model.fields().captionText(row));
    // One link reads "发布链接"; several are numbered.
    const QString linkLabel = m_model.fields().state().publishLinks.size() == 1
        ? Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布链接")))
        : Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "第 %lld 条链接")))
              .replace(QStringLiteral("%lld"), QString::number(row + 1));
    // The label is swapped for a new widget only when its text changes, and the link field's
    // accessible name changes with it. With three links, row 0 reads "第 1 条链接", and when just one
    // link is left the number goes away. As with the circle, the old layout item is deleted at
    // once and the old label later.
    if (m_linkLabel->text() != linkLabel) {
        auto *label = new DetailRowLabel(linkLabel, m_linkLine);
        delete m_linkLine->layout()->replaceWidget(m_linkLabel, label);
        m_linkLabel->deleteLater();
        m_linkLabel = label;
        m_link->setAccessibleName(linkLabel);
    }
    // A link can be entered once the child is marked done, while the caption is open during the
    // whole Publish stage.
    m_linkLine->setVisible(publish && done);
    m_linkLine->setEnabled(!frozen);
    PlainInputFieldStyle::apply(m_link, textColor);
    if (!m_link->hasFocus())
        setFieldText(m_link, m_model.fields().publishLinkText(row));
    // At Publish a child can take up three lines, and the wider bottom margin of 32 keeps it apart
    // from the next child.
    layout()->setContentsMargins(0, 6, 0, publish ? 32 : 6);
}

// Opens the person or deadline picker when the mouse is released on the chip or the capsule, and
// returns true so that the widget doesn't handle the release as well. Other events, and releases
// after the child has left the list, go on to the base class.
bool TaskSubtaskRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && isEnabled()) {
        const std::optional<TodayTask> found = child();
        if (found && watched == m_person) {
            const QString id = m_childId;
            // The id is captured by value, so the target function doesn't depend on this row.
            m_model.people().openPersonPicker([id](TaskPeopleState &s) { s.pickingChildId = id; });
            return true;
        }
        if (found && watched == m_deadline) {
            m_model.dueDate().beginPickingChildDeadline(*found);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A row shown after the render that created it, such as the row of an adopted child, takes the
// title focus the model gives it.
void TaskSubtaskRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FieldFocusRelay::apply(m_title, m_model.fields().state().focusedChildTitle == m_childId);
}
