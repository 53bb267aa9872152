/*
 * Builds its fixed widgets once in the constructor and afterwards updates them from `render`.
 * Input goes one way and display the other: a row or button calls the model, the model emits
 * `changed`, and `render` copies the model's state back into the widgets. Showing the sheet makes
 * the model load the edited customer, which runs the same cycle. The model is held weakly, so
 * handlers that call it check it first. Only `renderLinked` creates and removes widgets later, for
 * the linked project cards.
 */
#include "CustomerFormSheet.h"

#include "CustomerFormModel.h"
#include "CustomerLinkedProjectCard.h"
#include "DetachedTask.h"
#include "EmptyValueMark.h"
#include "FormRefusalReveal.h"
#include "FormSection.h"
#include "FormTextFieldRow.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraChoiceMenu.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacFormActionButton.h"
#include "MenuFieldLabel.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "ProfilePaneHairline.h"
#include "TaskScrollArea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const char *const sheetNoneMark = QT_TRANSLATE_NOOP("Kelvra", "无");
// Gaps, heights and the footer's bottom margin, in Qt's device-independent pixels.
constexpr int blockGap = 28;
constexpr int linkedGap = 12;
constexpr int rowHeight = 52;
constexpr int footerBottom = 36;
constexpr int saveHeight = 52;

// Shows `text` as given, so callers translate it first. Plain text format keeps characters such as
// "<" literal.
QLabel *captionLabel(const QString &text, int size, QFont::Weight weight, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KelvraFonts::system(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), 0.46));
    label->setPalette(palette);
    return label;
}

} // namespace

CustomerFormSheet::CustomerFormSheet(CustomerFormModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("customerFormSheet"));
    // Declared before any child is made: a linked project card asks `KitEnvironment` for its
    // parent's surface when it picks the colour of its name.
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QString title = kitText(model->title());
    // With the title "新建客户", the pattern "关闭%@" gives "关闭新建客户" before translation. The title is
    // set here only; `render` does not touch it.
    m_header = new OverlayChromeHeader(
        title, KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭%@")), {title}), true,
        nullptr, this);
    connect(m_header, &OverlayChromeHeader::closeRequested, this, [this] {
        if (m_model)
            m_model->close();
    });
    layout->addWidget(m_header);

    QScrollArea *scroll = TaskScrollArea::create(this);
    scroll->setObjectName(QStringLiteral("customerFormScroll"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(KitMetrics::panelMargin, KitMetrics::blockSpacing,
                               KitMetrics::panelMargin, KitMetrics::blockSpacing);
    column->setSpacing(blockGap);
    // `buildFieldCard` assigns the rows, the kind button and the picker that `render` uses
    // unchecked, so it has to run before the first render.
    column->addWidget(new FormSection(QString(), buildFieldCard(body), body));

    // For a new customer the block is not made and `m_linkedColumn` stays null, which is how
    // `renderLinked` knows that it has nothing to do.
    if (model->existing()) {
        m_linkedBlock = new QWidget(body);
        auto *block = new QVBoxLayout(m_linkedBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(linkedGap);
        block->addWidget(captionLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "关联项目")), 13,
                                      QFont::Normal, m_linkedBlock));
        m_linkedColumn = new QVBoxLayout;
        m_linkedColumn->setContentsMargins(0, 0, 0, 0);
        m_linkedColumn->setSpacing(linkedGap);
        block->addLayout(m_linkedColumn);
        m_linkedEmpty
            = new EmptyValueMark(kitText(sheetNoneMark), KitMetrics::tileHeight, m_linkedBlock);
        m_linkedEmpty->setObjectName(QStringLiteral("customerLinkedEmpty"));
        block->addWidget(m_linkedEmpty);
        column->addWidget(m_linkedBlock);
    }

    m_hint = KelvraFeedback::failureLine(QStringLiteral("customerFormHint"), body);
    column->addWidget(m_hint);
    // The stretch takes the spare height, so a short form stays at the top.
    column->addStretch(1);
    // `setWidget` takes ownership of `body`, which was made without a parent, and needs its layout
    // already in place. It also turns background filling on, so the line that turns it off has to
    // come after it.
    scroll->setWidget(body);
    // The panel's own surface shows through.
    body->setAutoFillBackground(false);
    // The scroll area takes all the height left over. The footer stands outside it, so the save
    // button stays in view however many projects are listed.
    layout->addWidget(scroll, 1);

    auto *footer = new QWidget(this);
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(KitMetrics::panelMargin, KitMetrics::blockSpacing,
                                     KitMetrics::panelMargin, footerBottom);
    const QString add = kitText(QT_TRANSLATE_NOOP("Kelvra", "添加"));
    m_save = new MacFormActionButton(add, true, false, saveHeight, footer);
    m_save->setObjectName(QStringLiteral("customerFormSave"));
    m_save->setFont(
        KelvraFonts::system(KitMetrics::panelActionFontSize, KitMetrics::panelActionFontWeight));
    m_save->setAccessibleName(add);
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        // `save` suspends while the service answers, and `runDetached` lets it go on without this
        // handler waiting. The model ignores a further call while it is busy.
        if (m_model)
            runDetached(m_model->save(), "CustomerFormSheet: save");
    });
    footerLayout->addWidget(m_save);
    layout->addWidget(footer);

    connect(model, &CustomerFormModel::changed, this, &CustomerFormSheet::render);
    // The hint follows the linked projects, below the fold of a customer with many.
    connect(model, &CustomerFormModel::refused, this,
            [this, scroll] { FormRefusalReveal::reveal(scroll, m_hint); });
    // Comes last because it touches the widgets built above; `m_hint` and `m_save` hold no valid
    // pointer before they are made.
    render();
}

CustomerFormSheet::~CustomerFormSheet() = default;

// The picker belongs to the sheet and not to a row of the card: `render` opens it anchored to the
// kind button.
QWidget *CustomerFormSheet::buildFieldCard(QWidget *parent)
{
    auto *card = new QWidget(parent);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QString prompt = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请输入"));
    m_nameRow
        = new FormTextFieldRow(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "客户名")), prompt, card);
    m_nameRow->setObjectName(QStringLiteral("customerFormName"));
    m_nameRow->setMinimumHeight(rowHeight);
    // The edit comes back through `render`, which finds the row already holding the model's text
    // and leaves it alone.
    connect(m_nameRow, &FormTextFieldRow::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->setName(text);
    });
    rows->addWidget(m_nameRow);
    // Built always; the render shows it while the member sees the phone field.
    m_phoneDivider = new ProfilePaneHairline(false, card);
    rows->addWidget(m_phoneDivider);
    m_phoneRow = new FormTextFieldRow(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "联系方式")),
                                      prompt, card);
    m_phoneRow->setObjectName(QStringLiteral("customerFormPhone"));
    m_phoneRow->setMinimumHeight(rowHeight);
    connect(m_phoneRow, &FormTextFieldRow::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->setPhone(text);
    });
    rows->addWidget(m_phoneRow);
    rows->addWidget(new ProfilePaneHairline(false, card));

    auto *kindRow = new QWidget(card);
    kindRow->setMinimumHeight(rowHeight);
    auto *kindLayout = new QHBoxLayout(kindRow);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->setSpacing(12);
    kindLayout->addWidget(
        captionLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "状态")), 13, QFont::Medium, kindRow), 1);
    m_kindButton = new MenuFieldLabel(QString(), KelvraTextRole::Caption, true, false, kindRow);
    m_kindButton->setObjectName(QStringLiteral("customerFormKind"));
    m_kindButton->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "客户状态")));
    connect(m_kindButton, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->toggleKindPicker();
    });
    kindLayout->addWidget(m_kindButton);
    rows->addWidget(kindRow);

    m_choices = new KelvraChoiceMenu(CustomerFormModel::kindChoices(), QString());
    m_choices->setObjectName(QStringLiteral("customerFormKindChoices"));
    connect(m_choices, &KelvraChoiceMenu::picked, this, [this](const QString &kind) {
        if (m_model)
            m_model->pickKind(kind);
    });
    m_picker = new KelvraAnchoredPopover(m_choices, this);
    // A popover that closes by itself has to clear the model's flag too; with the flag still set,
    // the next `render` would open it again.
    connect(m_picker, &KelvraAnchoredPopover::closed, this, [this] {
        if (m_model)
            m_model->dismissKindPicker();
    });
    return card;
}

QList<QWidget *> CustomerFormSheet::linkedCards() const
{
    return m_cards;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Loading on those would throw away what was typed, so only a show made by the program
// loads the record.
void CustomerFormSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_model && !event->spontaneous())
        m_model->loadExisting();
}

void CustomerFormSheet::render()
{
    if (!m_model)
        return;
    const CustomerFormModel &model = *m_model;
    // Writing only on a difference keeps the caret and the selection in place while the user
    // types.
    if (m_nameRow->text() != model.name())
        m_nameRow->setText(model.name());
    const bool showsPhone = model.showsPhone();
    m_phoneDivider->setVisible(showsPhone);
    m_phoneRow->setVisible(showsPhone);
    // Kept in step even while the row is hidden, so the text is right as soon as the member may
    // see it.
    if (m_phoneRow->text() != model.phone())
        m_phoneRow->setText(model.phone());
    m_kindButton->setValue(kitText(model.kind()));
    m_kindButton->setOpen(model.isPickingKind());
    m_choices->setSelected(model.kind());
    // Brings the popover in line with the model's flag in both directions. The visibility tests
    // keep repeated renders from opening or hiding it twice, and opening also needs the button on
    // screen as its anchor.
    if (model.isPickingKind() && !m_picker->isVisible() && m_kindButton->isVisible())
        m_picker->popup(m_kindButton, KelvraAnchoredPopover::ArrowEdge::Top);
    else if (!model.isPickingKind() && m_picker->isVisible())
        m_picker->hide();
    m_header->setCloseDisabled(model.isWorking());
    m_hint->setMessage(model.hint());
    // A hidden line takes no room in the layout, so an empty hint leaves no blank row.
    m_hint->setVisible(!model.hint().isEmpty());
    m_save->setEnabled(model.canSave());
    // The fill is lighter while the save runs; without the edit right the button does not act
    // but keeps its fill.
    m_save->setDisabledFillOpacity(model.isWorking() ? 0.28 : 1.0);
    m_save->setBusy(model.isWorking());
    renderLinked();
}

void CustomerFormSheet::renderLinked()
{
    if (!m_linkedColumn)
        return;
    const QList<CustomerLinkedProject> items = m_model->linkedProjects();
    // Cards are made again only when what they show changed: any field of a linked project (its
    // producer, level and billing type too), or whether the signing date may be read.
    const bool readsSignedOn = m_model->canReadSignedOn();
    // `m_linkedItems` has no value before the first pass, which is not the same as an empty list.
    // A customer without links therefore gets through once and reaches the line that shows the
    // empty mark.
    if (m_linkedItems && *m_linkedItems == items && m_linkedReadsSignedOn == readsSignedOn)
        return;
    m_linkedItems = items;
    m_linkedReadsSignedOn = readsSignedOn;
    // Deletion waits for the event loop, so a card is not destroyed while one of its own handlers
    // may still be running. The list is emptied at once, so `linkedCards` names only the new
    // cards.
    for (QWidget *card : std::as_const(m_cards))
        card->deleteLater();
    m_cards.clear();
    for (const CustomerLinkedProject &item : items) {
        auto *card = new CustomerLinkedProjectCard(item, m_model->canReadSignedOn(),
                                                   m_model->clock(), m_linkedBlock);
        m_linkedColumn->addWidget(card);
        // A child added under a parent that is already on screen starts hidden; this shows it in
        // the same pass.
        card->show();
        m_cards << card;
    }
    m_linkedEmpty->setVisible(items.isEmpty());
}
