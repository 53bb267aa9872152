/*
 * Builds the widgets of the new-task sheet once and afterwards redraws them from the model's form.
 * User input goes into the form through CreateTaskModel::edit(), whose changed() signal leads to
 * render(), and render() writes the state back to the widgets. Subtask rows are matched to the
 * form by id in renderRows(). A change wrapped in animate() is drawn with the spring, others at
 * once. The pickers share one popover slot, and their closing callbacks report back to the form.
 */
#include "CreateTaskSheet.h"

#include "AccountProject.h"
#include "Clock.h"
#include "CreateSubtaskRow.h"
#include "CreateTaskModel.h"
#include "DateTexts.h"
#include "InkNameCapsule.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraChoiceMenu.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KelvraLineField.h"
#include "KelvraPersonPopover.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "MacScrollableRemarkField.h"
#include "MacSegmentedControl.h"
#include "OpacityFade.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PlainInputFieldStyle.h"
#include "PlainTextLabel.h"
#include "PressScaleButton.h"
#include "SheetCapsuleButton.h"
#include "SoftTimeCapsule.h"
#include "SubtaskAddButton.h"
#include "Symbols.h"
#include "TaskScrollArea.h"
#include "TaskSurfaceCard.h"
#include "TrailingWrapLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The literal is marked for translation at the call and looked up here. It is read as UTF-8, which
// the Chinese source strings need.
QString keyText(const char *key)
{
    return Localizer::text(QString::fromUtf8(key));
}

QLabel *caption(const QString &text, double size, QFont::Weight weight, double opacity,
                QWidget *parent)
{
    return plainTextLabel(text, size, weight, Palette::withOpacity(Palette::inkColor(), opacity),
                          parent);
}

// A subtask row's padding above and below, and the add row's padding above it.
constexpr int rowPadding = 6;
constexpr int addRowTopPadding = 12;

// Cards keep their own height; the scroll area scrolls instead of squeezing them.
TaskSurfaceCard *card(double spacing, QWidget *parent)
{
    auto *surface = new TaskSurfaceCard(spacing, 16, std::nullopt, 28, parent);
    surface->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return surface;
}

} // namespace

CreateTaskSheet::CreateTaskSheet(CreateTaskModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("createTaskSheet"));
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new OverlayChromeHeader(model->form().kindWord(),
                                       keyText(QT_TRANSLATE_NOOP("Kelvra", "关闭新建任务")), true,
                                       nullptr, this);
    connect(m_header, &OverlayChromeHeader::closeRequested, this, &CreateTaskSheet::close);
    layout->addWidget(m_header);

    auto *scroll = TaskScrollArea::create(this);
    // Made without a parent, because setWidget() further down hands it to the scroll area once its
    // layout is filled.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(40, 16, 40, 16);
    column->setSpacing(16);
    // The content never gets less than its cards need: the area scrolls instead.
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);
    column->addWidget(buildKindChips(content));

    auto *projectCard = card(0, content);
    projectCard->addContent(buildProjectRow(projectCard));
    column->addWidget(projectCard);

    auto *ownerCard = card(12, content);
    // Built empty, like the other labels that depend on the form: render() fills them at the end
    // of the constructor and after each change.
    m_headline = caption(QString(), 21, QFont::Bold, 1.0, ownerCard);
    m_headline->setObjectName(QStringLiteral("createTaskHeadline"));
    ownerCard->addContent(m_headline);
    // The person and the deadline stand in a widget of their own so that render() can take the
    // whole line away when both are set per row.
    m_ownerRow = new QWidget(ownerCard);
    auto *ownerLayout = new QHBoxLayout(m_ownerRow);
    ownerLayout->setContentsMargins(0, 4, 0, 0);
    ownerLayout->setSpacing(8);
    // The chip is the button's face. A pointer to it is kept so that render() can change the
    // person without building the button again; the deadline capsule below is handled in the same
    // way.
    m_assigneeChip = new PersonNameChip(QString(), std::nullopt, QString(), QString());
    m_assigneeButton = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle,
                                            m_assigneeChip, m_ownerRow);
    m_assigneeButton->setObjectName(QStringLiteral("createTaskAssignee"));
    connect(m_assigneeButton, &QAbstractButton::clicked, this,
            &CreateTaskSheet::openAssigneePicker);
    m_deadlineCapsule = new SoftTimeCapsule;
    m_deadlineButton = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle,
                                            m_deadlineCapsule, m_ownerRow);
    m_deadlineButton->setObjectName(QStringLiteral("createTaskDeadline"));
    connect(m_deadlineButton, &QAbstractButton::clicked, this,
            &CreateTaskSheet::openDeadlinePicker);
    ownerLayout->addWidget(m_assigneeButton);
    ownerLayout->addWidget(m_deadlineButton);
    ownerLayout->addStretch(1);
    ownerCard->addContent(m_ownerRow);
    auto *remarkBlock = new QWidget(ownerCard);
    auto *remarkLayout = new QVBoxLayout(remarkBlock);
    remarkLayout->setContentsMargins(0, 8, 0, 0);
    remarkLayout->setSpacing(8);
    remarkLayout->addWidget(caption(keyText(QT_TRANSLATE_NOOP("Kelvra", "任务备注")), 11,
                                    QFont::Normal, 0.46, remarkBlock));
    m_remark = new MacScrollableRemarkField(QString(), true, remarkBlock);
    m_remark->setObjectName(QStringLiteral("createTaskRemark"));
    PlainInputFieldStyle::applyBoxed(m_remark, 13);
    m_remark->setFixedHeight(88);
    connect(m_remark, &MacScrollableRemarkField::textEdited, this, [this](const QString &text) {
        m_model->edit([&](CreateTaskForm &form) { form.draftRemark = text; });
    });
    remarkLayout->addWidget(m_remark);
    ownerCard->addContent(remarkBlock);
    column->addWidget(ownerCard);

    auto *rowsCard = card(0, content);
    auto *rowsHeader = new QWidget(rowsCard);
    // The split choices go below the caption where a language's words leave them no room
    // beside it.
    auto *rowsHeaderLayout = new TrailingWrapLayout(rowsHeader);
    rowsHeaderLayout->setContentsMargins(0, 0, 0, 8);
    rowsHeaderLayout->setSpacing(8);
    m_rowsCaption = caption(QString(), 12, QFont::DemiBold, 0.46, rowsHeader);
    rowsHeaderLayout->addWidget(m_rowsCaption);
    // One person or one each, one time or one each: the second segment splits the items.
    m_splitWriters = new MacSegmentedControl(rowsHeader);
    m_splitWriters->setObjectName(QStringLiteral("createTaskSplitWriters"));
    // render() sets this control's index too, so the index is compared with the form first. With
    // the split already on, index 1 asks for nothing; without the comparison such a signal would
    // toggle the split back off.
    connect(m_splitWriters, &MacSegmentedControl::currentIndexChanged, this, [this](int index) {
        if ((index == 1) != m_model->form().splitWriters)
            animate(
                [this] { m_model->edit([](CreateTaskForm &form) { form.toggleSplitWriters(); }); });
    });
    m_splitTimes = new MacSegmentedControl(rowsHeader);
    m_splitTimes->setObjectName(QStringLiteral("createTaskSplitTimes"));
    // The same comparison as above keeps an index set by render() from toggling the times.
    connect(m_splitTimes, &MacSegmentedControl::currentIndexChanged, this, [this](int index) {
        if ((index == 1) != m_model->form().splitTimes)
            animate(
                [this] { m_model->edit([](CreateTaskForm &form) { form.toggleSplitTimes(); }); });
    });
    rowsHeaderLayout->addWidget(m_splitWriters);
    rowsHeaderLayout->addWidget(m_splitTimes);
    rowsCard->addContent(rowsHeader);
    auto *rowsHolder = new QWidget(rowsCard);
    // Left empty here: renderRows() adds, moves and removes the row widgets.
    m_rowsLayout = new QVBoxLayout(rowsHolder);
    // Each row is padded 6 points above and below, so 12 stand between two rows.
    m_rowsLayout->setContentsMargins(0, rowPadding, 0, rowPadding);
    m_rowsLayout->setSpacing(2 * rowPadding);
    rowsCard->addContent(rowsHolder);
    m_addRow = new SubtaskAddButton(rowsCard);
    m_addRow->setObjectName(QStringLiteral("createTaskAddSubtask"));
    connect(m_addRow, &QAbstractButton::clicked, this, [this] {
        // The animation wraps the edit, so the new row is built and faded in within the same call.
        animate([this] { m_model->edit([](CreateTaskForm &form) { form.addSubtask(); }); });
    });
    // The add row stands 12 points below the last row's padding.
    rowsCard->contentLayout()->addSpacing(addRowTopPadding);
    rowsCard->addContent(m_addRow);
    column->addWidget(rowsCard);

    // Built for each kind of task and shown by render() for scripts alone, so a link typed earlier
    // is still in the field when the user returns to that kind.
    m_scriptCard = card(8, content);
    auto *scriptRow = new QWidget(m_scriptCard);
    scriptRow->setMinimumHeight(48);
    auto *scriptLayout = new QHBoxLayout(scriptRow);
    scriptLayout->setContentsMargins(12, 0, 12, 0);
    scriptLayout->setSpacing(12);
    scriptLayout->addWidget(caption(keyText(QT_TRANSLATE_NOOP("Kelvra", "脚本链接")), 12,
                                    QFont::DemiBold, 0.46, scriptRow));
    m_script
        = new KelvraLineField(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "粘贴链接")),
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "脚本链接")), scriptRow);
    m_script->setObjectName(QStringLiteral("createTaskScriptLink"));
    // QLineEdit sends textEdited for typing and not for setText(), so the text written back by
    // render() does not come round again as an edit.
    connect(m_script, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_model->edit([&](CreateTaskForm &form) { form.draftScript = text; });
    });
    scriptLayout->addWidget(m_script, 1);
    m_scriptCard->addContent(scriptRow);
    column->addWidget(m_scriptCard);
    column->addStretch(1);
    scroll->setWidget(content);
    // After setWidget, which turns the fill on: the cards lie on the sheet's surface.
    content->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(40, 16, 40, 16);
    bottomLayout->setSpacing(8);
    m_hint = new KelvraFeedback(bottom);
    m_hint->setObjectName(QStringLiteral("createTaskHint"));
    m_hint->setFont(KelvraFonts::system(12, QFont::DemiBold));
    m_hint->setTextColor(Palette::dangerRed());
    m_hint->setAlignment(Qt::AlignCenter);
    bottomLayout->addWidget(m_hint);
    m_submit = new SheetCapsuleButton(SheetCapsuleButton::Look::Primary,
                                      keyText(QT_TRANSLATE_NOOP("Kelvra", "添加")), bottom);
    m_submit->setObjectName(QStringLiteral("createTaskSubmit"));
    // A refused submit reveals its hint through the sheet's spring.
    connect(m_submit, &QAbstractButton::clicked, this,
            [this] { animate([this] { m_model->submit(); }); });
    bottomLayout->addWidget(m_submit);
    layout->addWidget(bottom);

    // Connected after the widgets have been built, since render() touches nearly all of them
    // without testing for null.
    connect(model, &CreateTaskModel::changed, this, &CreateTaskSheet::render);
    connect(model, &CreateTaskModel::closeRequested, this, &CreateTaskSheet::close);
    // Fills in the texts that were left empty above and hides the parts that do not apply to the
    // form's starting state.
    render();
}

QWidget *CreateTaskSheet::buildKindChips(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setAccessibleName(keyText(QT_TRANSLATE_NOOP("Kelvra", "任务类型")));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (CreateTaskKind kind : CreateTaskKinds::all()) {
        auto *chip = new SheetCapsuleButton(SheetCapsuleButton::Look::Chip,
                                            Localizer::text(CreateTaskKinds::word(kind)), row);
        chip->setObjectName(QStringLiteral("createTaskKind-") + CreateTaskKinds::raw(kind));
        // The kind is captured by value, because the loop variable is gone by the time the chip is
        // clicked.
        connect(chip, &QAbstractButton::clicked, this, [this, kind] {
            animate([this, kind] {
                m_model->edit([kind](CreateTaskForm &form) { form.selectKind(kind); });
            });
        });
        layout->addWidget(chip);
        // Appended in the order of CreateTaskKinds::all(); render() finds the kind of a chip by
        // its index alone, so this order must hold.
        m_kindChips << chip;
    }
    layout->addStretch(1);
    return row;
}

// Returns the button with the whole row as its face, so a press anywhere on the line opens the
// menu. The row holds both an invitation and a name capsule, of which render() shows one.
QWidget *CreateTaskSheet::buildProjectRow(QWidget *parent)
{
    auto *face = new QWidget;
    face->setMinimumHeight(48);
    auto *layout = new QHBoxLayout(face);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(
        caption(keyText(QT_TRANSLATE_NOOP("Kelvra", "所属项目")), 12, QFont::DemiBold, 0.46, face));
    layout->addStretch(1);
    m_projectValue = caption(QString(), 15, QFont::Medium, 0.36, face);
    m_projectValue->setObjectName(QStringLiteral("createTaskProjectValue"));
    layout->addWidget(m_projectValue);
    m_projectCapsule = new InkNameCapsule(QString(), std::nullopt, face);
    m_projectCapsule->setObjectName(QStringLiteral("createTaskProjectCapsule"));
    layout->addWidget(m_projectCapsule);
    auto *chevron = new QLabel(face);
    // Drawn for the widget's pixel ratio, which keeps the symbol sharp on a dense display.
    chevron->setPixmap(Symbols::pixmap(QStringLiteral("chevron.up.chevron.down"), 11,
                                       Palette::withOpacity(Palette::inkColor(), 0.28),
                                       devicePixelRatioF(), 1.45));
    layout->addWidget(chevron);
    m_projectButton = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle, face, parent);
    m_projectButton->setObjectName(QStringLiteral("createTaskProject"));
    m_projectButton->setFixedHeight(48);
    connect(m_projectButton, &QAbstractButton::clicked, this, &CreateTaskSheet::openProjectMenu);
    return m_projectButton;
}

// Goes through the form's rows to get their order, since m_rows is looked up by id. A row without
// a widget is left out.
QList<CreateSubtaskRow *> CreateTaskSheet::rows() const
{
    QList<CreateSubtaskRow *> ordered;
    for (const CreateSubtask &row : m_model->form().subtasks) {
        if (CreateSubtaskRow *widget = m_rows.value(row.id))
            ordered << widget;
    }
    return ordered;
}

// The flag works because edit() emits changed() before it returns, so render() runs inside
// change() and sees it. What a submitted creation reports after a wait comes later and is drawn
// without this flag.
void CreateTaskSheet::animate(const std::function<void()> &change)
{
    const bool was = m_animating;
    // A sheet that is not visible, or a user who asked for reduced motion, gets the end state at
    // once.
    m_animating = isVisible() && !Motion::reduceMotion();
    change();
    // Putting the former value back, and not false, lets a nested call end without stopping the
    // animation of the outer one.
    m_animating = was;
}

std::optional<Motion::Curve> CreateTaskSheet::changeCurve() const
{
    // No curve tells the widgets to take on their new state without a transition.
    if (!m_animating)
        return std::nullopt;
    return Motion::stateSpring();
}

void CreateTaskSheet::close()
{
    // When the sheet stands in an overlay, the host's own function closes it; otherwise the sheet
    // can do no more than hide itself.
    if (const auto closeOverlay = KitEnvironment::closeOverlay(this))
        closeOverlay();
    else
        hide();
}

void CreateTaskSheet::render()
{
    if (!m_model)
        return;
    const CreateTaskForm &form = m_model->form();
    const QString kindWord = form.kindWord();
    m_header->setTitle(kindWord);
    // While requests are running, the header does not offer to close the sheet.
    m_header->setCloseDisabled(m_model->isWorking());
    // Read once and passed on, so the parts that change in this pass move along the same curve.
    const std::optional<Motion::Curve> curve = changeCurve();
    for (qsizetype i = 0; i < m_kindChips.size(); ++i)
        m_kindChips[i]->setOn(form.selectedKind == CreateTaskKinds::all().at(i), curve);

    const QString projectName = form.selectedAccount ? form.selectedAccount->name : QString();
    // The chosen project in an ink capsule; the faint invitation while none is chosen.
    m_projectValue->setText(keyText(QT_TRANSLATE_NOOP("Kelvra", "选择项目")));
    // Decided by the name, so exactly one of the invitation and the capsule is visible.
    m_projectValue->setVisible(projectName.isEmpty());
    m_projectCapsule->setText(projectName);
    m_projectCapsule->setVisible(!projectName.isEmpty());
    m_projectButton->setAccessibleName(
        projectName.isEmpty()
            ? keyText(QT_TRANSLATE_NOOP("Kelvra", "选择所属项目"))
            : keyText(QT_TRANSLATE_NOOP("Kelvra", "选择所属项目，当前")) + projectName);

    const QString headline = form.headline(KitLocale::current());
    m_headline->setText(headline);
    m_headline->setAccessibleName(headline);
    // The line goes when both values are set per row. With just one of them split, the other still
    // has a shared value to show, and its button stays.
    OpacityFade::setShown(m_ownerRow, !(form.splitWriters && form.splitTimes), curve);
    OpacityFade::setShown(m_assigneeButton, !form.splitWriters, curve);
    const std::optional<ProjectPerson> &assignee = form.selectedAssignee;
    const QString assigneeName = assignee && !assignee->name.trimmed().isEmpty()
        ? assignee->name
        : keyText(QT_TRANSLATE_NOOP("Kelvra", "无"));
    m_assigneeChip->setPerson(assigneeName, assignee ? assignee->avatarUrl : std::nullopt,
                              assignee ? assignee->avatarColor : QString(),
                              assignee ? assignee->id.value_or(QString()) : QString());
    m_assigneeButton->setAccessibleName(
        keyText(QT_TRANSLATE_NOOP("Kelvra", "任务负责人 "))
        + (assignee ? assignee->name : keyText(QT_TRANSLATE_NOOP("Kelvra", "无"))));
    OpacityFade::setShown(m_deadlineButton, !form.splitTimes, curve);
    // hasDeadline decides and not the value, because `deadline` holds a time from the form's
    // construction on, before the user has set one.
    const QString deadlineText = form.hasDeadline
        ? DateTexts::chineseRelativeDateTimeText(form.deadline, m_model->clock())
        : keyText(QT_TRANSLATE_NOOP("Kelvra", "未定时"));
    m_deadlineCapsule->setText(deadlineText);
    // The face of the button has just got a new text and with it perhaps a new width, so the
    // layout has to ask for the size again.
    m_deadlineButton->updateGeometry();
    m_assigneeButton->updateGeometry();
    m_deadlineButton->setAccessibleName(keyText(QT_TRANSLATE_NOOP("Kelvra", "截止时间 "))
                                        + deadlineText);
    // Each keystroke comes back here through changed(). Writing a differing text alone leaves the
    // field untouched while the user types in it.
    if (m_remark->text() != form.draftRemark)
        m_remark->setText(form.draftRemark);

    m_rowsCaption->setText(Localizer::text(kindWord));
    // Rows count here whether they have a title or not. With a single row there is nothing to
    // split, so both controls are hidden.
    const bool several = form.subtasks.size() >= 2;
    OpacityFade::setShown(m_splitWriters, several, curve);
    OpacityFade::setShown(m_splitTimes, several, curve);
    m_splitWriters->setTexts({keyText(QT_TRANSLATE_NOOP("Kelvra", "同一人")),
                              keyText(QT_TRANSLATE_NOOP("Kelvra", "不同人"))});
    m_splitWriters->setCurrentIndex(form.splitWriters ? 1 : 0);
    m_splitWriters->setAccessibleName(keyText(QT_TRANSLATE_NOOP("Kelvra", "同一人或不同人")));
    m_splitTimes->setTexts({keyText(QT_TRANSLATE_NOOP("Kelvra", "同一时间")),
                            keyText(QT_TRANSLATE_NOOP("Kelvra", "逐条设置"))});
    m_splitTimes->setCurrentIndex(form.splitTimes ? 1 : 0);
    m_splitTimes->setAccessibleName(keyText(QT_TRANSLATE_NOOP("Kelvra", "同一时间或不同时间")));
    renderRows();
    // Turned off at the form's limit of 20 rows and on again once one is removed.
    m_addRow->setEnabled(form.canAddSubtask());

    m_scriptCard->setVisible(form.selectedKind == CreateTaskKind::Script);
    // As with the remark: QLineEdit::setText() moves the cursor to the end, which would disturb
    // typing in the middle of a link.
    if (m_script->text() != form.draftScript)
        m_script->setText(form.draftScript);

    const std::optional<QString> hint = m_model->hintText();
    // The message is replaced only when there is a new one, so the old words stay readable while
    // the hint fades out.
    if (hint)
        m_hint->setMessage(*hint);
    OpacityFade::setShown(m_hint, hint.has_value(), curve);
    // An incomplete form dims the button but leaves it enabled, because the press is what makes
    // submit() show the missing item. Running requests disable it.
    m_submit->setEnabled(!m_model->isWorking());
    m_submit->setBusy(m_model->isWorking());
    m_submit->setDimmed(m_model->isWorking() || m_model->validationMessage().has_value());
}

// Brings the row widgets in line with the form in two steps: the first creates, places and redraws
// a widget for each row of the form, the second removes widgets whose row has gone. The set of ids
// collected in the first step drives the second.
void CreateTaskSheet::renderRows()
{
    const CreateTaskForm &form = m_model->form();
    const std::optional<Motion::Curve> curve = changeCurve();
    QSet<QUuid> present;
    for (qsizetype i = 0; i < form.subtasks.size(); ++i) {
        const CreateSubtask &row = form.subtasks.at(i);
        present.insert(row.id);
        // A widget is reused for as long as its row exists, which keeps the focus and the cursor
        // in a title while it is typed.
        CreateSubtaskRow *widget = m_rows.value(row.id);
        if (!widget) {
            // The sheet is the parent for the moment; inserting the widget into the layout moves
            // it to the rows' holder.
            widget = new CreateSubtaskRow(row.id, m_model->clock(), this);
            connect(widget, &CreateSubtaskRow::titleEdited, this,
                    [this](const QUuid &id, const QString &title) {
                        m_model->edit([&](CreateTaskForm &form) {
                            // The row is found by its id when the edit arrives, since its position
                            // may have changed since the connection was made. For a row that has
                            // gone nothing is written.
                            if (CreateSubtask *edited = form.subtask(id))
                                edited->title = title;
                        });
                    });
            connect(widget, &CreateSubtaskRow::deleteRequested, this, [this](const QUuid &id) {
                animate([&] {
                    m_model->edit([&](CreateTaskForm &form) {
                        // removeSubtask() takes an index, so the id is turned into one here. The
                        // loop ends right after the removal, as the list has changed under it.
                        for (qsizetype j = 0; j < form.subtasks.size(); ++j) {
                            if (form.subtasks.at(j).id == id) {
                                form.removeSubtask(j);
                                break;
                            }
                        }
                    });
                });
            });
            connect(widget, &CreateSubtaskRow::deadlineRequested, this,
                    &CreateTaskSheet::openRowDeadline);
            connect(widget, &CreateSubtaskRow::personRequested, this,
                    &CreateTaskSheet::openRowPerson);
            m_rows.insert(row.id, widget);
        }
        // A new widget has index -1 and is inserted; one already in place is left alone. If B goes
        // from A, B, C, then C is found at 2 instead of 1 and moved ahead of B, and the loop below
        // removes B from the end.
        if (m_rowsLayout->indexOf(widget) != i) {
            m_rowsLayout->removeWidget(widget);
            m_rowsLayout->insertWidget(int(i), widget);
            // A row that comes fades in at its place.
            OpacityFade::setShown(widget, true, OpacityFade::of(widget) ? std::nullopt : curve);
        }
        // Redrawn on each pass, because a row's number, the kind word and the split settings can
        // change without the row itself being edited.
        widget->render(row, i, form.kindWord(), form.splitTimes, form.splitWriters,
                       form.subtasks.size() >= 2, curve);
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (present.contains(it.key())) {
            // The iterator moves on here or through the result of erase(), not in the loop's head,
            // since erasing an element makes its iterator invalid.
            ++it;
            continue;
        }
        // A row that goes fades out where it stood.
        if (curve)
            OpacityFade::fadeOutPicture(it.value(), *curve);
        // A hidden widget takes no room in the layout, so the rows below close up without waiting
        // for its destruction.
        it.value()->hide();
        // Deletion is put off because this pass may have been started by a signal of that very
        // row, whose code is still running.
        it.value()->deleteLater();
        it = m_rows.erase(it);
    }
}

void CreateTaskSheet::showPopover(QWidget *content, QWidget *anchor, bool arrowOnTop,
                                  std::function<void()> closed)
{
    // One popover at a time: the earlier one is closed before its pointer is replaced.
    if (m_popover)
        m_popover->close();
    auto *popover = new KelvraAnchoredPopover(content, this);
    // Closing destroys the popover, which is why m_popover is tested before each use.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setObjectName(QStringLiteral("createTaskPopover"));
    // Connected before popup(), so that a closing is reported however early it comes.
    connect(popover, &KelvraAnchoredPopover::closed, this, std::move(closed));
    m_popover = popover;
    popover->popup(anchor,
                   arrowOnTop ? KelvraAnchoredPopover::ArrowEdge::Top
                              : KelvraAnchoredPopover::ArrowEdge::Bottom);
}

void CreateTaskSheet::openProjectMenu()
{
    const QList<AccountProject> choices = m_model->projectChoices();
    QStringList labels;
    // The labels come from the same two functions that pickAccount() uses, which is what lets a
    // picked label be traced back to its project.
    for (const auto &entry :
         CreateTaskForm::labelledAccountChoices(CreateTaskForm::selectableAccounts(choices)))
        labels << entry.first;
    auto *menu = new KelvraChoiceMenu(labels, m_model->form().selectedAccountLabel(choices));
    menu->setObjectName(QStringLiteral("createTaskProjectMenu"));
    m_model->edit([](CreateTaskForm &form) { form.isAccountPickerOpen = true; });
    connect(menu, &KelvraChoiceMenu::picked, this, [this](const QString &label) {
        // pickAccount() clears the open flag itself. Closing the popover clears it as well, which
        // also covers a menu that is dismissed without a pick.
        m_model->edit([&](CreateTaskForm &form) {
            form.pickAccount(label, m_model->projectChoices(), m_model->ownPerson());
        });
        if (m_popover)
            m_popover->close();
    });
    showPopover(menu, m_projectButton, true, [this] {
        if (m_model)
            m_model->edit([](CreateTaskForm &form) { form.isAccountPickerOpen = false; });
    });
}

void CreateTaskSheet::followPeople(KelvraPersonPopover *people)
{
    people->setPeople(m_model->pickablePeople());
    // An open picker takes in the people who arrive while it is shown.
    connect(m_model, &CreateTaskModel::peopleChanged, people, [this, people] {
        if (m_model)
            people->setPeople(m_model->pickablePeople());
    });
}

void CreateTaskSheet::openAssigneePicker()
{
    auto *people = new KelvraPersonPopover;
    people->setObjectName(QStringLiteral("createTaskPeople"));
    followPeople(people);
    // The test reads the form whenever the popover asks, so the mark follows the present choice
    // and not the one at opening.
    people->setSelectionTest([this](const ProjectPerson &person) {
        return m_model && m_model->form().isAssigneeSelected(person);
    });
    m_model->edit([](CreateTaskForm &form) { form.isAssigneePickerOpen = true; });
    connect(people, &KelvraPersonPopover::personSelected, this,
            [this](const ProjectPerson &person) {
                // pickAssignee() also hands the person to the rows, so this one edit settles the
                // whole form.
                m_model->edit([&](CreateTaskForm &form) { form.pickAssignee(person); });
                if (m_popover)
                    m_popover->close();
            });
    showPopover(people, m_assigneeButton, true, [this] {
        if (m_model)
            m_model->edit([](CreateTaskForm &form) { form.isAssigneePickerOpen = false; });
    });
}

// Serves the shared deadline and that of a row; the callbacks decide where a new time goes. The
// picker opens at the form's `deadline`, so a caller must have put the right time there
// beforehand.
void CreateTaskSheet::showDeadlinePicker(QWidget *anchor,
                                         std::function<void(const QDateTime &)> changed,
                                         std::function<void()> closed)
{
    auto *picker = new KelvraDeadlinePopover(false, m_model->form().deadline, std::nullopt, true,
                                             m_model->clock());
    picker->setObjectName(QStringLiteral("createTaskDeadlinePicker"));
    connect(picker, &KelvraDeadlinePopover::changed, this, std::move(changed));
    showPopover(picker, anchor, false, std::move(closed));
}

void CreateTaskSheet::openDeadlinePicker()
{
    // Has to run before the picker is built: without a deadline it moves `deadline` to the present
    // time, which the picker then starts from.
    m_model->edit(
        [this](CreateTaskForm &form) { form.openDeadlinePicker(m_model->clock().now()); });
    showDeadlinePicker(
        m_deadlineButton,
        [this](const QDateTime &date) {
            // The time is stored at once, but hasDeadline is left as it is. When a deadline is
            // chosen for the first time, the button goes on showing "未定时" until the popover
            // closes.
            m_model->edit([&](CreateTaskForm &form) { form.deadline = date; });
        },
        [this] {
            if (m_model)
                m_model->edit([](CreateTaskForm &form) { form.deadlinePickerChanged(false); });
        });
}

void CreateTaskSheet::openRowDeadline(const QUuid &id, QWidget *anchor)
{
    // Puts the row's time, or the present one, into `deadline` before the picker reads it. The
    // references are enough here, since the edit runs within this call.
    m_model->edit(
        [&](CreateTaskForm &form) { form.openSubtaskDeadlinePicker(id, m_model->clock().now()); });
    showDeadlinePicker(
        anchor,
        [this, id](const QDateTime &date) {
            // If the row has been removed in the meantime, setSubtaskDue() finds nothing and the
            // time is dropped.
            m_model->edit([&](CreateTaskForm &form) { form.setSubtaskDue(id, date); });
        },
        [this] {
            if (m_model)
                m_model->edit([](CreateTaskForm &form) { form.pickingChildDeadline.reset(); });
        });
}

void CreateTaskSheet::openRowPerson(const QUuid &id, QWidget *anchor)
{
    auto *people = new KelvraPersonPopover;
    people->setObjectName(QStringLiteral("createTaskRowPeople"));
    followPeople(people);
    people->setSelectionTest([this, id](const ProjectPerson &person) {
        if (!m_model)
            return false;
        // The row is looked up again at each test, because a reference kept from opening could be
        // out of date after an edit. For a row that has gone, nobody is marked.
        for (const CreateSubtask &row : m_model->form().subtasks) {
            if (row.id == id)
                return m_model->form().isSubtaskAssigneeSelected(row, person);
        }
        return false;
    });
    m_model->edit([&](CreateTaskForm &form) { form.pickingChildAssignee = id; });
    connect(people, &KelvraPersonPopover::personSelected, this,
            [this, id](const ProjectPerson &person) {
                // Sets the person of this one row and leaves the shared person as it was, unlike
                // the pick in openAssigneePicker().
                m_model->edit([&](CreateTaskForm &form) { form.pickSubtaskAssignee(id, person); });
                if (m_popover)
                    m_popover->close();
            });
    showPopover(people, anchor, true, [this] {
        // Needed for a popover that is dismissed without a pick; after a pick the marker has
        // already been cleared by pickSubtaskAssignee().
        if (m_model)
            m_model->edit([](CreateTaskForm &form) { form.pickingChildAssignee.reset(); });
    });
}
