/*
 * Builds a form over an edit model once and redraws it in render() on each `changed`. User input
 * goes to the model's setters and tasks, and the widgets take their values from the model in
 * return, with guards so that a redraw neither disturbs typing nor comes back as input. Popovers
 * and the delete confirmation follow flags in the model: render() opens or closes them, and their
 * own signals clear a flag that is still set. The gift row and the delete button exist throughout
 * and are shown according to the member's rights.
 */
#include "PublishEditSheet.h"

#include "DateTexts.h"
#include "DetachedTask.h"
#include "FieldColors.h"
#include "FormRefusalReveal.h"
#include "FormSection.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraChoiceMenu.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "MacFormActionButton.h"
#include "MenuFieldLabel.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "PendingItemConfirmation.h"
#include "ProfilePaneHairline.h"
#include "PublishEditModel.h"
#include "TaskScrollArea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int blockGap = 28;
constexpr int innerGap = 12;
constexpr int rowHeight = 52;
constexpr int labelWidth = 64;
constexpr int footerBottom = 36;
constexpr int buttonHeight = 52;

// The text is set only through the follower, which keeps the bare key pointer, so pass a string
// literal or something else that lives as long as the label.
QLabel *rowLabel(const char *key, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), 0.46));
    label->setPalette(palette);
    LanguageFollower::follow(label, [label, key] { label->setText(kitText(key)); });
    return label;
}

// The layout is a QHBoxLayout, which buildRows() counts on when it casts layout() to pass a
// stretch.
QWidget *formRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setMinimumHeight(rowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(innerGap);
    return row;
}

} // namespace

// render() comes last because it uses the header, rows, buttons, hint and confirmation without
// null checks. The model must be alive at construction, as buildRows() reads its date and clock
// directly.
PublishEditSheet::PublishEditSheet(PublishEditModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("publishEditSheet"));
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new OverlayChromeHeader(kitText(QT_TRANSLATE_NOOP("Kelvra", "发布记录")),
                                       kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭发布")), true,
                                       nullptr, this);
    connect(m_header, &OverlayChromeHeader::closeRequested, this, [this] {
        if (m_model)
            m_model->closeSheet();
    });
    layout->addWidget(m_header);

    QScrollArea *scroll = TaskScrollArea::create(this);
    scroll->setObjectName(QStringLiteral("publishEditScroll"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(KitMetrics::panelMargin, KitMetrics::blockSpacing,
                               KitMetrics::panelMargin, KitMetrics::blockSpacing);
    column->setSpacing(blockGap);
    auto *inner = new QVBoxLayout;
    inner->setSpacing(innerGap);
    inner->addWidget(new FormSection(QString(), buildRows(body), body));
    m_hint = KelvraFeedback::failureLine(QStringLiteral("publishEditHint"), body);
    inner->addWidget(m_hint);
    column->addLayout(inner);
    column->addStretch(1);
    // setWidget() takes ownership of the body and switches its autoFillBackground on, so the flag
    // has to be cleared after this call. The body's layout must already be in place here for the
    // content to show.
    scroll->setWidget(body);
    // The panel's own surface shows through.
    body->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    auto *footer = new QWidget(this);
    auto *buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(KitMetrics::panelMargin, KitMetrics::blockSpacing,
                                KitMetrics::panelMargin, footerBottom);
    buttons->setSpacing(innerGap);
    const QFont actionFont
        = KelvraFonts::system(KitMetrics::panelActionFontSize, KitMetrics::panelActionFontWeight);
    // Built always; the render shows it while the member may delete.
    m_delete = new MacFormActionButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), true, true,
                                       buttonHeight, footer);
    m_delete->setObjectName(QStringLiteral("publishEditDelete"));
    m_delete->setFont(actionFont);
    m_delete->setDisabledFillOpacity(0.28);
    m_delete->setAccessibleName(m_delete->text());
    // Starts no deletion: it raises a flag in the model, render() puts up the confirmation for it,
    // and the confirmation's own action runs deleteRecord().
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->requestDelete();
    });
    buttons->addWidget(m_delete, 1);
    m_save = new MacFormActionButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "保存")), true, false,
                                     buttonHeight, footer);
    m_save->setObjectName(QStringLiteral("publishEditSave"));
    m_save->setFont(actionFont);
    // While a button cannot act only its fill is lighter.
    m_save->setDisabledFillOpacity(0.28);
    m_save->setAccessibleName(m_save->text());
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            runDetached(m_model->saveAndClose(), "PublishEditSheet: save");
    });
    buttons->addWidget(m_save, 1);
    layout->addWidget(footer);

    m_confirmation = new PendingItemConfirmation(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "删除这条发布？")),
        kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), true,
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "删除后不能恢复。")),
        [this](const QVariant &) {
            if (m_model)
                runDetached(m_model->deleteRecord(), "PublishEditSheet: delete");
        },
        this);
    // An emptied item means the question was dismissed, so the model's flag is cleared. If
    // render() emptied the item itself, the flag is already false and cancelDelete() returns
    // without another `changed`, which ends the round.
    connect(m_confirmation, &PendingItemConfirmation::itemChanged, this, [this] {
        if (m_model && !m_confirmation->item().isValid())
            m_model->cancelDelete();
    });

    connect(model, &PublishEditModel::changed, this, &PublishEditSheet::render);
    // `refused` follows the `changed` that fills the hint, so by now render() has made the line
    // visible and it can be brought into view.
    connect(model, &PublishEditModel::refused, this,
            [this, scroll] { FormRefusalReveal::reveal(scroll, m_hint); });
    render();
}

PublishEditSheet::~PublishEditSheet() = default;

QWidget *PublishEditSheet::buildRows(QWidget *parent)
{
    auto *card = new QWidget(parent);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    QWidget *linkRow = formRow(card);
    QLabel *linkLabel = rowLabel(QT_TRANSLATE_NOOP("Kelvra", "链接"), linkRow);
    linkLabel->setFixedWidth(labelWidth);
    linkRow->layout()->addWidget(linkLabel);
    m_link = new QLineEdit(linkRow);
    m_link->setObjectName(QStringLiteral("publishEditLink"));
    m_link->setFrame(false);
    m_link->setFont(KelvraFonts::system(15));
    m_link->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The alpha in this style sheet runs from 0 to 255, so the opacity is scaled: 0.4 would become
    // 102.
    m_link->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: black; }"
                                         " QLineEdit:disabled { color: rgba(0, 0, 0, %1); }")
                              .arg(qRound(255 * FieldColors::disabledOpacity)));
    LanguageFollower::follow(m_link, [this] {
        m_link->setPlaceholderText(kitText(QT_TRANSLATE_NOOP("Kelvra", "请输入")));
        m_link->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "发布链接")));
    });
    // textEdited fires for typing but not for setText(), so the text that render() writes does not
    // return to the model as an edit.
    connect(m_link, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->setUrl(text);
    });
    linkRow->layout()->addWidget(m_link);
    rows->addWidget(linkRow);
    rows->addWidget(new ProfilePaneHairline(false, card));

    m_timeRow = formRow(card);
    // The cast reaches the box layout's addWidget() with a stretch of 1, which gives the label the
    // spare width and keeps the button at the far end; the plain QLayout call takes no stretch.
    static_cast<QHBoxLayout *>(m_timeRow->layout())
        ->addWidget(rowLabel(QT_TRANSLATE_NOOP("Kelvra", "发布时间"), m_timeRow), 1);
    m_timeButton = new MenuFieldLabel(QString(), KelvraTextRole::Caption, false, false, m_timeRow);
    m_timeButton->setObjectName(QStringLiteral("publishEditTime"));
    LanguageFollower::follow(m_timeButton, [this] {
        m_timeButton->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "发布时间")));
    });
    connect(m_timeButton, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->toggleDatePicker();
    });
    m_timeRow->layout()->addWidget(m_timeButton);
    rows->addWidget(m_timeRow);
    m_timePicker
        = new KelvraDeadlinePopover(false, m_model->date(), std::nullopt, false, m_model->clock());
    m_timePicker->setObjectName(QStringLiteral("publishEditTimePicker"));
    connect(m_timePicker, &KelvraDeadlinePopover::changed, this, [this](const QDateTime &date) {
        if (m_model)
            m_model->setDate(date);
    });
    m_timePopover = new KelvraAnchoredPopover(m_timePicker, this);
    // Clears the flag when the popover closes by itself. If render() hid it, the flag is already
    // false and the test stops the toggle, which would otherwise open the picker again. Switching
    // from the date picker to the gift picker takes that second path.
    connect(m_timePopover, &KelvraAnchoredPopover::closed, this, [this] {
        if (m_model && m_model->isPickingDate())
            m_model->toggleDatePicker();
    });

    // Built always; the render shows it while the member sees the gift flag.
    m_giftDivider = new ProfilePaneHairline(false, card);
    rows->addWidget(m_giftDivider);
    m_giftRow = formRow(card);
    static_cast<QHBoxLayout *>(m_giftRow->layout())
        ->addWidget(rowLabel(QT_TRANSLATE_NOOP("Kelvra", "计入"), m_giftRow), 1);
    m_giftButton = new MenuFieldLabel(QString(), KelvraTextRole::Caption, true, false, m_giftRow);
    m_giftButton->setObjectName(QStringLiteral("publishEditGift"));
    LanguageFollower::follow(m_giftButton, [this] {
        m_giftButton->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "计入或赠送")));
    });
    connect(m_giftButton, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->toggleGiftPicker();
    });
    m_giftRow->layout()->addWidget(m_giftButton);
    rows->addWidget(m_giftRow);
    // The choices are passed as untranslated keys, since pickGiftChoice() compares the picked text
    // with 赠送 and render() marks the selected one by the same key.
    m_giftChoices = new KelvraChoiceMenu({QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "计入")),
                                          QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "赠送"))},
                                         QString());
    m_giftChoices->setObjectName(QStringLiteral("publishEditGiftChoices"));
    connect(m_giftChoices, &KelvraChoiceMenu::picked, this, [this](const QString &choice) {
        if (m_model)
            m_model->pickGiftChoice(choice);
    });
    m_giftPopover = new KelvraAnchoredPopover(m_giftChoices, this);
    connect(m_giftPopover, &KelvraAnchoredPopover::closed, this, [this] {
        if (m_model && m_model->isPickingGift())
            m_model->toggleGiftPicker();
    });
    return card;
}

void PublishEditSheet::render()
{
    if (!m_model)
        return;
    const PublishEditModel &model = *m_model;
    // While the user types, the model already equals the field, so setText() is skipped; calling
    // it would move the cursor to the end and drop the undo history. It does run when, for
    // example, a save has trimmed the link.
    if (m_link->text() != model.url()) {
        m_link->setText(model.url());
        // A long link shows its start until it is edited.
        if (!m_link->hasFocus())
            m_link->setCursorPosition(0);
    }
    m_link->setEnabled(!model.isWorking());
    m_timeButton->setValue(
        DateTexts::shortDateText(model.date(), KitLocale::current(), model.clock()));
    m_timeButton->setOpen(model.isPickingDate());
    // Skipped when the picker itself sent the date, so its own change is not written back to it.
    if (m_timePicker->date() != model.date())
        m_timePicker->setDate(model.date());
    // The row must be on screen to anchor the popover. If it is not, the flag in the model is left
    // as it is, so a later redraw can still open the picker.
    if (model.isPickingDate() && !m_timePopover->isVisible() && m_timeRow->isVisible())
        m_timePopover->popup(m_timeRow, KelvraAnchoredPopover::ArrowEdge::Bottom);
    else if (!model.isPickingDate() && m_timePopover->isVisible())
        m_timePopover->hide();
    const bool showsGift = model.showsGift();
    // Set before the gift popover is handled below, so that the row's isVisible() already reflects
    // the current right: without it the popover does not open.
    m_giftDivider->setVisible(showsGift);
    m_giftRow->setVisible(showsGift);
    const QString gift = model.gift() ? QStringLiteral("赠送") : QStringLiteral("计入");
    m_giftButton->setValue(kitText(gift));
    m_giftChoices->setSelected(gift);
    if (model.isPickingGift() && !m_giftPopover->isVisible() && m_giftRow->isVisible())
        m_giftPopover->popup(m_giftRow, KelvraAnchoredPopover::ArrowEdge::Top);
    else if (!model.isPickingGift() && m_giftPopover->isVisible())
        m_giftPopover->hide();
    m_header->setCloseDisabled(model.isWorking());
    m_hint->setMessage(model.hint());
    m_hint->setVisible(!model.hint().isEmpty());
    // Visibility follows the right to delete, while the enabled state follows whether a task runs,
    // so a save disables the button without making it vanish.
    m_delete->setVisible(model.showsDelete());
    m_delete->setEnabled(!model.isWorking());
    m_save->setEnabled(model.canSave());
    m_save->setBusy(model.isWorking());
    // A valid item puts the question up and an invalid one takes it down. deleteRecord() clears
    // the flag before it reports working, so the question leaves in the same redraw that shows the
    // busy state.
    m_confirmation->setItem(model.confirmsDelete() ? QVariant(model.video().id) : QVariant());
}
