/*
 * Builds the sheet's widgets once and afterwards only repaints them from the model. Edits and
 * clicks go to CreateProjectModel or its pickers and option-add objects, and each changed signal
 * runs render, which rereads the form, the row visibility and the overlay state. Open or closed
 * state of the pickers lives in the model, so every popover opened here also reports its closing
 * back. The sections must all be built before the first render, because it dereferences their
 * widgets. Callbacks test the model before using it, since they can run later than the code that
 * set them up.
 */
#include "CreateProjectSheet.h"

#include "CreateProjectModel.h"
#include "DateTexts.h"
#include "DetachedTask.h"
#include "FormSection.h"
#include "FormTextFieldRow.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraChoiceMenu.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KelvraMenuRow.h"
#include "KelvraPersonPopover.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacOverlayHost.h"
#include "MacProjectOptionNamePanel.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PlainTextLabel.h"
#include "ProfilePaneHairline.h"
#include "ProgressSpinner.h"
#include "ProjectOptionAdd.h"
#include "ProjectOptionsEditor.h"
#include "ProjectOptionsEditorModel.h"
#include "ProjectSheetPickers.h"
#include "ShapePaths.h"
#include "Symbols.h"
#include "TaskScrollArea.h"
#include "TaskSurfaceCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Sizes for the whole sheet. rowHeight is a minimum, so a row with taller content grows, while
// saveHeight is fixed. The option editor has a set width and height; the name panel sets only its
// width and takes its height from its content.
constexpr int rowHeight = 52;
constexpr int menuWidth = 240;
constexpr int editorWidth = 440;
constexpr int editorHeight = 430;
constexpr int namePanelWidth = 400;
constexpr int saveHeight = 52;

QColor labelColor()
{
    return Palette::withOpacity(Palette::inkColor(), 0.46);
}

// Draws the small mark at the end of a row. The pixmap is rendered once for the parent's device
// pixel ratio, or for 1.0 without a parent, so pass the widget the mark will sit in.
QLabel *chevron(const QString &symbol, QWidget *parent)
{
    auto *mark = new QLabel(parent);
    mark->setPixmap(Symbols::pixmap(symbol, 11, Palette::withOpacity(Palette::inkColor(), 0.28),
                                    parent ? parent->devicePixelRatioF() : 1.0, 1.45));
    return mark;
}

// A row's content with the hairline above it; hidden together.
QWidget *withDivider(QWidget *row, bool divided, QWidget *parent)
{
    // The box, not the row, is what callers put in m_rows: hiding the box hides the row and its
    // line in one step. Its layout is always a QVBoxLayout, which buildTermsSection relies on when
    // it casts it back.
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (divided)
        layout->addWidget(new ProfilePaneHairline(false, box));
    // Rows are often made without a parent, and this gives them one that owns them.
    row->setParent(box);
    layout->addWidget(row);
    return box;
}

// The face of a row that opens a popover: its label, then what it holds, clickable as a whole.
class RowButton : public QWidget
{
public:
    // A plain function instead of a signal, so the class needs no Q_OBJECT. While it is empty,
    // clicks and keys must be tested against it, since calling an empty std::function throws.
    std::function<void()> clicked;

    explicit RowButton(QWidget *parent)
        : QWidget(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(rowHeight);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release and only inside the row, so a press that is dragged off the row and let
        // go there does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && clicked)
            clicked();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Space and Return do what a click does, which is what the strong focus policy is for.
        // Other keys go to the base class, which ignores them so that the parent can still handle
        // them.
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && clicked)
            clicked();
        else
            QWidget::keyPressEvent(event);
    }
};

// A full-width save button on ink, dimmed while the form is incomplete.
class SaveButton : public QWidget
{
public:
    // Called for any left click while the button is enabled, whether or not the form is complete.
    // Completeness only changes the colour, so the receiver must decide what an incomplete save
    // does.
    std::function<void()> clicked;

    explicit SaveButton(QWidget *parent)
        : QWidget(parent)
        , m_spinner(new ProgressSpinner(ProgressSpinner::ControlSize::Small, this))
    {
        setObjectName(QStringLiteral("createProjectSave"));
        setFixedHeight(saveHeight);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "添加")));
        m_spinner->setTint(Qt::white);
        m_spinner->hide();
    }
    // Takes both flags together and repaints once. The fill is at full strength only for a
    // complete form that is not being saved; working also shows the spinner.
    void setState(bool working, bool complete)
    {
        m_working = working;
        m_complete = complete;
        m_spinner->setVisible(working);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fill = Palette::inkFillColor();
        p.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), 14),
                   !m_working && m_complete ? fill : Palette::withOpacity(fill, 0.28));
        const QFont font = KelvraFonts::system(17, QFont::DemiBold);
        const QString title = kitText(QT_TRANSLATE_NOOP("Kelvra", "添加"));
        const int textWidth = QFontMetrics(font).horizontalAdvance(title);
        // Spinner and title are centred as one group. With a width of 400, a title of 34 and a
        // spinner of 16, the room is 24 and left is (400 - 34 - 24) / 2 = 171, so the spinner
        // starts at 171 and the title at 195. Without the spinner the title alone starts at 183.
        const int spinnerRoom = m_working ? m_spinner->width() + 8 : 0;
        const int left = (width() - textWidth - spinnerRoom) / 2;
        // The spinner is a child widget that paints itself, so here it is only moved to stay
        // beside the title at the current width.
        if (m_working)
            m_spinner->move(left, (height() - m_spinner->height()) / 2);
        p.setFont(font);
        p.setPen(Qt::white);
        // The extra pixel leaves room for rounding in the measured width, so the last character is
        // not cut.
        p.drawText(QRect(left + spinnerRoom, 0, textWidth + 1, height()), Qt::AlignVCenter, title);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (isEnabled() && event->button() == Qt::LeftButton
            && rect().contains(event->position().toPoint()) && clicked)
            clicked();
    }

private:
    ProgressSpinner *m_spinner;
    bool m_working = false;
    bool m_complete = false;
};

} // namespace

// A choice row: its label, then the chosen value with the up-down mark.
class ProjectSheetChoiceRow : public RowButton
{
public:
    ProjectSheetChoiceRow(const QString &label, QWidget *parent)
        : RowButton(parent)
        , m_label(label)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(KitMetrics::tileSpacing);
        auto *caption = plainTextLabel(label, 13, QFont::Medium, labelColor(), this);
        layout->addWidget(caption, 1);
        auto *face = new QHBoxLayout;
        face->setSpacing(6);
        m_value = plainTextLabel(QString(), 13, QFont::Medium, Palette::inkColor(), this);
        face->addWidget(m_value);
        face->addWidget(chevron(QStringLiteral("chevron.up.chevron.down"), this));
        layout->addLayout(face);
    }
    // Sets the visible value and the accessible name together, so a screen reader hears the label
    // and the current choice as one phrase, such as 客户，无 for the value 无. Change the value through
    // here and not on the label itself.
    void setValue(const QString &value)
    {
        m_value->setText(value);
        setAccessibleName(m_label + QStringLiteral("，") + value);
    }
    QString value() const { return m_value->text(); }

private:
    QString m_label;
    QLabel *m_value;
};

// Puts the header on top, the scrolling sections in the middle and the save bar below them,
// outside the scroll area, so the hint and the button stay in view. The model is not filled here;
// that waits for the first showEvent.
CreateProjectSheet::CreateProjectSheet(CreateProjectModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("createProjectSheet"));
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString title = kitText(model->sheetTitle());
    m_header = new OverlayChromeHeader(title, kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭")) + title,
                                       true, nullptr, this);
    connect(m_header, &OverlayChromeHeader::closeRequested, this, &CreateProjectSheet::close);
    layout->addWidget(m_header);

    QScrollArea *scroll = TaskScrollArea::create(this);
    scroll->setObjectName(QStringLiteral("createProjectScroll"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KitMetrics::panelMargin, 16, KitMetrics::panelMargin, 16);
    column->setSpacing(KitMetrics::tileSpacing);
    column->addWidget(buildMainSection(content));
    column->addWidget(buildDurationSection(content));
    column->addWidget(buildTermsSection(content));
    column->addStretch(1);
    scroll->setWidget(content);
    // Must come after setWidget, because QScrollArea turns autoFillBackground on for the widget it
    // takes. Set earlier, it would be undone and the content would paint its own background.
    content->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    layout->addWidget(buildSaveBar(this));

    connect(model, &CreateProjectModel::changed, this, &CreateProjectSheet::render);
    connect(model, &CreateProjectModel::closeRequested, this, &CreateProjectSheet::close);
    // The connection only covers later changes, so the state the model already has is drawn once
    // by hand. It comes last because render uses the header, the rows, the hint and the save
    // button without checking them.
    render();
}

CreateProjectSheet::~CreateProjectSheet() = default;

CreateProjectModel *CreateProjectSheet::model() const
{
    return m_model;
}

// Looks a row up by the key it was built under, such as "customer" or "quota", and gives null for
// an unknown key. For most keys the result is the box with its hairline; for "producer" it is the
// button itself.
QWidget *CreateProjectSheet::row(const QString &name) const
{
    return m_rows.value(name);
}

KelvraAnchoredPopover *CreateProjectSheet::popover() const
{
    return m_popover;
}

// The option editor comes before the add panel, the same precedence that renderOverlays gives
// them. Null when neither is up.
MacOverlayHost *CreateProjectSheet::optionOverlay() const
{
    return m_editorHost.panel() ? m_editorHost.panel() : m_addHost.panel();
}

// Builds every row of the section, including those this project may not show; render decides
// visibility afterwards. The order of the calls here is the order on screen.
QWidget *CreateProjectSheet::buildMainSection(QWidget *parent)
{
    auto *rows = new QWidget;
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_name = new FormTextFieldRow(kitText(QT_TRANSLATE_NOOP("Kelvra", "账号名")),
                                  kitText(QT_TRANSLATE_NOOP("Kelvra", "请输入")));
    m_name->setObjectName(QStringLiteral("createProjectName"));
    m_name->setMinimumHeight(rowHeight);
    connect(m_name, &FormTextFieldRow::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->setAccountName(text);
    });
    // The first row has no line above it. Each later row in this section carries its own line on
    // top, so hiding one never leaves two lines touching.
    m_rows.insert(QStringLiteral("name"), withDivider(m_name, false, rows));
    layout->addWidget(m_rows.value(QStringLiteral("name")));

    // Registers each choice twice: the row under its picker number, for its value and as popover
    // anchor, and its box under the text key, for visibility. Labels arrive as marked literals
    // because the translation tools only find literal text inside the macro; kitText looks them up
    // here.
    const auto addChoice = [&](CreateProjectPicker picker, const QString &key, const char *label) {
        auto *choice = new ProjectSheetChoiceRow(kitText(label), nullptr);
        choice->setObjectName(QStringLiteral("createProjectChoice-") + key);
        // The picker is captured by value because this callback outlives the helper and its
        // arguments.
        choice->clicked = [this, picker] { openChoice(picker); };
        m_choices.insert(int(picker), choice);
        QWidget *box = withDivider(choice, true, rows);
        m_rows.insert(key, box);
        layout->addWidget(box);
    };
    addChoice(CreateProjectPicker::Operation, QStringLiteral("operation"),
              QT_TRANSLATE_NOOP("Kelvra", "运营方式"));
    addChoice(CreateProjectPicker::Customer, QStringLiteral("customer"),
              QT_TRANSLATE_NOOP("Kelvra", "客户"));
    addChoice(CreateProjectPicker::Level, QStringLiteral("level"),
              QT_TRANSLATE_NOOP("Kelvra", "项目分类"));
    addChoice(CreateProjectPicker::Billing, QStringLiteral("billing"),
              QT_TRANSLATE_NOOP("Kelvra", "签约类型"));

    auto *signedButton = new RowButton(nullptr);
    signedButton->setObjectName(QStringLiteral("createProjectSignedOn"));
    auto *signedLayout = new QHBoxLayout(signedButton);
    signedLayout->setContentsMargins(0, 0, 0, 0);
    signedLayout->setSpacing(KitMetrics::tileSpacing);
    signedLayout->addWidget(plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "签约时间")), 13,
                                           QFont::Medium, labelColor(), signedButton),
                            1);
    m_signedValue = plainTextLabel(QString(), 13, QFont::Medium, Palette::inkColor(), signedButton);
    signedLayout->addWidget(m_signedValue);
    m_signedChevron = chevron(QStringLiteral("chevron.down"), signedButton);
    signedLayout->addWidget(m_signedChevron);
    signedButton->clicked = [this] { openSignedOn(); };
    // The button is kept apart from its box in m_rows: the popover is anchored to the button and
    // the accessible name is set on it, while visibility is set on the box.
    m_signedRow = signedButton;
    m_rows.insert(QStringLiteral("signedOn"), withDivider(signedButton, true, rows));
    layout->addWidget(m_rows.value(QStringLiteral("signedOn")));
    addChoice(CreateProjectPicker::Status, QStringLiteral("status"),
              QT_TRANSLATE_NOOP("Kelvra", "项目状态"));
    return new FormSection(QString(), rows, parent);
}

// Read-only section for the cooperation time. Render hides it as a whole unless the model offers a
// preview of the ended project, so the value label starts empty.
QWidget *CreateProjectSheet::buildDurationSection(QWidget *parent)
{
    auto *rows = new QWidget;
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *line = new QWidget(rows);
    line->setMinimumHeight(rowHeight);
    auto *lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->addWidget(plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "合作总时间")), 13,
                                         QFont::Medium, Palette::mutedInkColor(), line));
    lineLayout->addStretch(1);
    m_durationValue = plainTextLabel(QString(), 13, QFont::Medium, Palette::inkColor(), line);
    m_durationValue->setObjectName(QStringLiteral("createProjectDuration"));
    lineLayout->addWidget(m_durationValue);
    layout->addWidget(line);
    layout->addWidget(
        plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "按首条至末条已发布视频计算")), 11,
                       QFont::Medium, Palette::mutedInkColor(), rows));
    m_duration = new FormSection(QString(), rows, parent);
    m_duration->setObjectName(QStringLiteral("createProjectDurationSection"));
    return m_duration;
}

QWidget *CreateProjectSheet::buildTermsSection(QWidget *parent)
{
    auto *rows = new QWidget;
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Makes one text row whose edits go to the given model setter. The setter is captured by value
    // in the connection, as the helper's arguments are gone by the time the member types.
    const auto textRow = [&](const QString &key, const char *label, const char *prompt,
                             void (CreateProjectModel::*setter)(const QString &)) {
        auto *field = new FormTextFieldRow(kitText(label), kitText(prompt));
        field->setObjectName(QStringLiteral("createProject-") + key);
        field->setMinimumHeight(rowHeight);
        connect(field, &FormTextFieldRow::textEdited, this, [this, setter](const QString &text) {
            if (m_model)
                (m_model->*setter)(text);
        });
        QWidget *box = withDivider(field, false, rows);
        // The line here sits below the field instead of above it, so it is added to the box by
        // hand. The cast holds because withDivider always gives its box a QVBoxLayout. As part of
        // the box, the line disappears with its field.
        auto *boxLayout = static_cast<QVBoxLayout *>(box->layout());
        auto *line = new QWidget(box);
        line->setFixedHeight(1);
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, Palette::withOpacity(Palette::inkColor(), 0.08));
        line->setPalette(palette);
        boxLayout->addWidget(line);
        m_rows.insert(key, box);
        layout->addWidget(box);
        return field;
    };
    m_target = textRow(QStringLiteral("target"), QT_TRANSLATE_NOOP("Kelvra", "目标条数"),
                       QT_TRANSLATE_NOOP("Kelvra", "必填"),
                       &CreateProjectModel::setPublicationTargetText);
    m_quota = textRow(QStringLiteral("quota"), QT_TRANSLATE_NOOP("Kelvra", "周期条数"),
                      QT_TRANSLATE_NOOP("Kelvra", "请输入"), &CreateProjectModel::setQuotaText);
    m_amount = textRow(QStringLiteral("amount"), QT_TRANSLATE_NOOP("Kelvra", "合同金额"),
                       QT_TRANSLATE_NOOP("Kelvra", "请输入"), &CreateProjectModel::setAmountText);

    // The producer row has no box and no line of its own. Whichever of the three text rows is
    // visible above it already ends in a line, and with all three hidden it is simply the first
    // row.
    auto *producer = new RowButton(rows);
    producer->setObjectName(QStringLiteral("createProjectProducer"));
    auto *producerLayout = new QHBoxLayout(producer);
    producerLayout->setContentsMargins(0, 0, 0, 0);
    producerLayout->setSpacing(KitMetrics::tileSpacing);
    producerLayout->addWidget(plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "项目负责人")), 13,
                                             QFont::Medium, labelColor(), producer));
    producerLayout->addStretch(1);
    producerLayout->addSpacing(KitMetrics::controlSpacing);
    // Starts as an empty chip; render fills in the person, so the chip is made once and reused for
    // each new choice.
    m_producerChip
        = new PersonNameChip(QString(), std::nullopt, QString(), QString(), std::nullopt, producer);
    producerLayout->addWidget(m_producerChip);
    producerLayout->addWidget(chevron(QStringLiteral("chevron.up.chevron.down"), producer));
    producer->clicked = [this] { openProducer(); };
    m_producerButton = producer;
    m_rows.insert(QStringLiteral("producer"), producer);
    layout->addWidget(producer);
    return new FormSection(QString(), rows, parent);
}

QWidget *CreateProjectSheet::buildSaveBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(KitMetrics::panelMargin, 16, KitMetrics::panelMargin, 36);
    layout->setSpacing(KitMetrics::controlSpacing);
    // Wraps because the message can be longer than the bar is wide. Render hides it when there is
    // nothing to say, so that it takes no space above the button.
    m_hint = KelvraFeedback::failureLine(QStringLiteral("createProjectHint"), bar);
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);
    auto *save = new SaveButton(bar);
    save->clicked = [this] {
        if (m_model)
            m_model->startSave();
    };
    m_save = save;
    layout->addWidget(save);
    return bar;
}

// The form is prepared before the read starts, so the choices arrive at a form that is already
// filled. This runs on every appearance, and prepareOnce must therefore bear repeated calls.
void CreateProjectSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_model)
        return;
    m_model->prepareOnce();
    // Each appearance reads the staff and the customers again, unless a read is still running.
    if (!m_loading) {
        // Set before loadChoices is called, because a QCoro task starts running at once. A read
        // that finishes without suspending clears the flag inside the call, and setting it
        // afterwards would leave it true and block every later read.
        m_loading = true;
        runDetached(loadChoices(), "CreateProjectSheet: load");
    }
}

QCoro::Task<void> CreateProjectSheet::loadChoices()
{
    // The sheet or the model can be destroyed while the read is suspended, and the coroutine does
    // not keep them alive. After the await, members are reached only through this guard, never
    // through this directly.
    const QPointer<CreateProjectSheet> self(this);
    const QPointer<CreateProjectModel> model = m_model;
    try {
        if (model)
            co_await model->loadStaffAndCustomers();
    } catch (...) {
        // A failed read must clear the flag as well, or no later appearance would read again. The
        // error is then passed on to the task that runDetached was given.
        if (self)
            self->m_loading = false;
        throw;
    }
    if (self)
        self->m_loading = false;
}

// Hides QWidget::close under the same name: it asks the surrounding overlay to close and does not
// close the widget itself. The header's button and the model's closeRequested both end here.
// Without an overlay around the sheet only the popover is closed.
void CreateProjectSheet::close()
{
    if (m_popover)
        m_popover->close();
    if (const auto closeOverlay = KitEnvironment::closeOverlay(this))
        closeOverlay();
}

// Shows content in a popover, keeping at most one open: the previous one is closed first. The
// closed callback must tell the model that its picker is shut, or the next click on the row would
// toggle the wrong way.
void CreateProjectSheet::showPopover(QWidget *content, QWidget *anchor, bool arrowOnTop,
                                     std::function<void()> closed)
{
    if (m_popover)
        m_popover->close();
    auto *popover = new KelvraAnchoredPopover(content, this);
    // The popover deletes itself on closing, so content is built anew for each opening and nothing
    // may keep a pointer into it.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setObjectName(QStringLiteral("createProjectPopover"));
    // Connected before popup, so even a popover that closes straight away is reported. With the
    // sheet as context, the connection ends when the sheet is destroyed.
    connect(popover, &KelvraAnchoredPopover::closed, this, std::move(closed));
    m_popover = popover;
    popover->popup(anchor,
                   arrowOnTop ? KelvraAnchoredPopover::ArrowEdge::Top
                              : KelvraAnchoredPopover::ArrowEdge::Bottom);
}

// The model is toggled first and its answer decides what happens: a click on a row whose picker
// was open leaves it closed, and then only the popover has to go. Otherwise the menu is built from
// the choices the model has at this moment.
void CreateProjectSheet::openChoice(CreateProjectPicker picker)
{
    ProjectSheetPickers &pickers = m_model->pickers();
    pickers.toggle(picker);
    if (!pickers.isOpen(picker)) {
        if (m_popover)
            m_popover->close();
        return;
    }
    auto *content = new QWidget;
    content->setFixedWidth(menuWidth);
    KitEnvironment::setChipSurface(content, ChipSurface::Light);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *menu
        = new KelvraChoiceMenu(pickers.choices(picker), pickers.shownChoice(picker), content);
    menu->setObjectName(QStringLiteral("createProjectMenu"));
    // The choice is handed over before the popover closes, so by the time the picker is reported
    // closed the form already has the new value.
    connect(menu, &KelvraChoiceMenu::picked, this, [this, picker](const QString &choice) {
        if (m_model)
            m_model->pickers().pick(picker, choice);
        if (m_popover)
            m_popover->close();
    });
    layout->addWidget(menu);
    // Only these two pickers list values that can be edited, and only members who may manage
    // options get the footer. Level leads to "categories" and Billing to "contracts", the two
    // kinds an option editor route knows.
    if ((picker == CreateProjectPicker::Level || picker == CreateProjectPicker::Billing)
        && m_model->canManageOptions()) {
        auto *line = new QWidget(content);
        line->setFixedHeight(1);
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, Palette::withOpacity(Palette::inkColor(), 0.08));
        line->setPalette(palette);
        layout->addWidget(line);
        const QString kind = picker == CreateProjectPicker::Level ? QStringLiteral("categories")
                                                                  : QStringLiteral("contracts");
        auto *footer = new QWidget(content);
        auto *footerLayout = new QVBoxLayout(footer);
        footerLayout->setContentsMargins(6, 6, 6, 6);
        footerLayout->setSpacing(0);
        // Gives two entries in this order: true is the one that adds a value, false the one that
        // manages the list. Both values are captured by copy, as each entry keeps its own after
        // the loop ends.
        for (const bool adding : {true, false}) {
            auto *entry
                = new KelvraMenuRow(adding ? kitText(QT_TRANSLATE_NOOP("Kelvra", "自定义…"))
                                           : kitText(QT_TRANSLATE_NOOP("Kelvra", "管理选项…")),
                                    false, footer);
            entry->setObjectName(adding ? QStringLiteral("createProjectAddOption")
                                        : QStringLiteral("createProjectManageOptions"));
            connect(entry, &QAbstractButton::clicked, this, [this, kind, adding] {
                // Closes the menu before the overlay comes up over the sheet. Deletion on close
                // goes through deleteLater, so the entry whose click is being handled still exists
                // while the rest of this runs.
                if (m_popover)
                    m_popover->close();
                if (m_model)
                    m_model->openOptionEditor(kind, adding);
            });
            footerLayout->addWidget(entry);
        }
        layout->addWidget(footer);
    }
    showPopover(content, m_choices.value(int(picker)), true, [this, picker] {
        if (m_model)
            m_model->pickers().closed(picker);
    });
}

// Toggles like openChoice, but picking does not close the popover: each change goes straight to
// the model and the member can go on adjusting. The picker starts from the date in the form and
// uses the model's clock.
void CreateProjectSheet::openSignedOn()
{
    ProjectSheetPickers &pickers = m_model->pickers();
    pickers.toggleSignedPicker();
    if (!pickers.isSignedPickerOpen()) {
        if (m_popover)
            m_popover->close();
        return;
    }
    auto *picker = new KelvraDeadlinePopover(false, m_model->form().signedOn, std::nullopt, false,
                                             m_model->clock());
    picker->setObjectName(QStringLiteral("createProjectSignedOnPicker"));
    connect(picker, &KelvraDeadlinePopover::changed, this, [this](const QDateTime &date) {
        if (m_model)
            m_model->setSignedOn(date);
    });
    showPopover(picker, m_signedRow, false, [this] {
        if (m_model)
            m_model->pickers().signedPickerClosed();
    });
}

// Opens without a toggle, unlike the other pickers. The list of people is taken once at opening,
// so staff that finish loading later appear only at the next opening.
void CreateProjectSheet::openProducer()
{
    m_model->pickers().openProducerPicker();
    auto *people = new KelvraPersonPopover;
    people->setObjectName(QStringLiteral("createProjectPeople"));
    people->setPeople(m_model->pickablePeople());
    // The test asks the model each time it is called instead of remembering the person chosen at
    // opening, so the mark follows the current choice. Without a model nobody counts as chosen.
    people->setSelectionTest([this](const ProjectPerson &person) {
        return m_model && m_model->pickers().isChosenProducer(person);
    });
    connect(people, &KelvraPersonPopover::personSelected, this,
            [this](const ProjectPerson &person) {
                if (m_model)
                    m_model->pickers().pickProducer(person);
                if (m_popover)
                    m_popover->close();
            });
    showPopover(people, m_producerButton, true, [this] {
        if (m_model)
            m_model->pickers().producerPickerClosed();
    });
}

// Brings every widget in line with the model and may run any number of times. It works out nothing
// from the previous drawing, so a new piece of state needs only its line here and a changed signal
// from the model.
void CreateProjectSheet::render()
{
    if (!m_model)
        return;
    const ProjectSheetForm &form = m_model->form();
    const ProjectSheetPickers &pickers = m_model->pickers();
    m_header->setCloseDisabled(m_model->isWorking());
    // Typed text goes to the model and comes back through changed. Writing equal text again would
    // throw the cursor to the end in the middle of typing, so only a real difference is written.
    if (m_name->field()->text() != form.accountName)
        m_name->setText(form.accountName);
    // The keys are picker values stored as int and are turned back here. The hidden rows are
    // updated too, so they are right as soon as they show.
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it)
        it.value()->setValue(kitText(pickers.shownChoice(CreateProjectPicker(it.key()))));
    m_rows.value(QStringLiteral("customer"))->setVisible(m_model->showsCustomerRow());
    m_rows.value(QStringLiteral("billing"))->setVisible(m_model->showsBillingRow());
    m_rows.value(QStringLiteral("signedOn"))->setVisible(m_model->showsSignedOnRow());
    const QString day = DateTexts::formatShanghaiDate(form.signedOn, QStringLiteral("yyyy.MM.dd"));
    m_signedValue->setText(day);
    m_signedRow->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "签约时间"))
                                   + QStringLiteral("，") + day);
    m_signedChevron->setPixmap(Symbols::pixmap(
        pickers.isSignedPickerOpen() ? QStringLiteral("chevron.up")
                                     : QStringLiteral("chevron.down"),
        11, Palette::withOpacity(Palette::inkColor(), 0.28), devicePixelRatioF(), 1.45));

    const std::optional<AccountProject> preview = m_model->endedProjectPreview();
    m_duration->setVisible(preview.has_value());
    if (preview) {
        // Whole months are shown from one month up, days below that: 3 months gives 3月, while 0
        // months and 20 days gives 20天. The days go through the counting text, which can choose a
        // plural form in other languages.
        const qint64 months = preview->cooperationMonths(m_model->clock());
        m_durationValue->setText(
            months >= 1 ? KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%lld月")),
                                               {QString::number(months)})
                        : kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld天"),
                                       preview->cooperationDays(m_model->clock())));
    }
    m_rows.value(QStringLiteral("target"))->setVisible(form.isSelfOperated());
    m_rows.value(QStringLiteral("quota"))->setVisible(m_model->showsQuotaRow());
    m_rows.value(QStringLiteral("amount"))->setVisible(m_model->showsAmountRow());
    // The same guard as for the name: a field is rewritten only when its text differs from the
    // form, so the cursor stays put while the member types.
    for (const auto &[field, text] :
         {std::pair {m_target, form.publicationTargetText}, std::pair {m_quota, form.quotaText},
          std::pair {m_amount, form.amountText}}) {
        if (field->field()->text() != text)
            field->setText(text);
    }
    // With nobody chosen, or a chosen person whose name is only blanks, the chip reads 无. The
    // picture, colour and id still come from the person when there is one.
    const std::optional<ProjectPerson> &producer = form.selectedProducer;
    const QString producerName = producer && !producer->name.trimmed().isEmpty()
        ? producer->name
        : kitText(QT_TRANSLATE_NOOP("Kelvra", "无"));
    m_producerChip->setPerson(producerName, producer ? producer->avatarUrl : std::nullopt,
                              producer ? producer->avatarColor : QString(),
                              producer ? producer->id.value_or(QString()) : QString());
    m_producerButton->setAccessibleName(
        kitText(QT_TRANSLATE_NOOP("Kelvra", "项目负责人")) + QLatin1Char(' ')
        + (producer ? producer->name : kitText(QT_TRANSLATE_NOOP("Kelvra", "无"))));

    const std::optional<QString> message = m_model->blockingMessage();
    // Needs both the model's wish to show a hint and an actual message. A form can be blocked
    // without a hint showing, and the flag alone never shows an empty line.
    const bool showsHint = m_model->showsBlockingHint() && message;
    m_hint->setMessage(showsHint ? *message : QString());
    m_hint->setVisible(showsHint);
    // The cast holds because buildSaveBar stores nothing but a SaveButton in m_save.
    static_cast<SaveButton *>(m_save)->setState(m_model->isWorking(), m_model->isComplete());
    // Also off while an option value is being added, so a save cannot be started in the middle of
    // that. An incomplete form does not disable the button; it is only dimmed.
    m_save->setEnabled(!m_model->isWorking() && !m_model->optionAdd().inProgress());
    renderOverlays();
}

// Derives both overlays from the model on every render and hands each host the wanted state with a
// function that builds the panel. The panels close by changing the model, so its state must change
// for one to go away.
void CreateProjectSheet::renderOverlays()
{
    const bool editing = m_model->optionEditor().has_value();
    m_editorHost.sync(editing, [this] {
        // The editor's constructor needs its model, so the model is made first without a parent
        // and then given to the editor, which deletes it along with itself.
        auto *editor = new ProjectOptionsEditor(m_model->makeOptionEditorModel(nullptr));
        editor->model()->setParent(editor);
        MacOverlayHost::Options options;
        options.panelWidth = editorWidth;
        options.panelHeight = editorHeight;
        auto *host = new MacOverlayHost(
            editor, options,
            [model = m_model] {
                if (model)
                    model->closeOptionEditor();
            },
            this);
        host->setObjectName(QStringLiteral("projectOptionsEditorPanel"));
        connect(editor, &ProjectOptionsEditor::closeRequested, host, &MacOverlayHost::requestClose);
        return host;
    });
    ProjectOptionAdd &add = m_model->optionAdd();
    // The editor wins: while it is open the add panel is not wanted, even if the add is still
    // marked as shown. The two are therefore never asked for together.
    m_addHost.sync(!editing && add.isShown(), [this, &add] {
        auto *panel = new MacProjectOptionNamePanel(kitText(QT_TRANSLATE_NOOP("Kelvra", "自定义"))
                                                    + kitText(add.kindTitle()));
        // Kept so that later renders can pass the name, the busy state and the error to the panel,
        // which is built only when it comes up.
        m_addPanel = panel;
        connect(panel, &MacProjectOptionNamePanel::nameEdited, &add, &ProjectOptionAdd::setName);
        connect(panel, &MacProjectOptionNamePanel::cancelled, &add, &ProjectOptionAdd::close);
        connect(panel, &MacProjectOptionNamePanel::confirmed, this, [this] {
            if (m_model)
                runDetached(m_model->optionAdd().confirm(), "CreateProjectSheet: add option");
        });
        MacOverlayHost::Options options;
        options.panelWidth = namePanelWidth;
        options.fitsContent = true;
        // Asked when a close is attempted, not when the panel is built, so it follows the state of
        // the add at that time. Without a model the answer is no.
        options.canClose = [model = m_model] { return model && model->optionAdd().canClose(); };
        auto *host = new MacOverlayHost(
            panel, options,
            [model = m_model] {
                if (model)
                    model->optionAdd().close();
            },
            this);
        host->setObjectName(QStringLiteral("projectOptionAddPanel"));
        return host;
    });
    // Comes after the sync so that a panel built just now gets its state in the same pass. There
    // may be none, as the add panel exists only while it is in use.
    if (m_addPanel) {
        m_addPanel->setName(add.name());
        m_addPanel->setBusy(add.inProgress());
        m_addPanel->setFeedback(add.error());
    }
}
