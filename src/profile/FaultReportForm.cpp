/*
 * Builds a sheet in which the user describes a fault, leaves a contact and sends both. Edits go
 * from the two fields into the model, which may shorten them, and the model's changed() leads back
 * to render(). The send button starts the model's send() coroutine, while the sheet's close
 * request is passed to the model, whose own signal tells the listeners. Texts that follow the
 * language are set in retranslate(), which ends with render().
 */
#include "FaultReportForm.h"

#include "DetachedTask.h"
#include "FaultReportModel.h"
#include "FieldColors.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "MacFormActionButton.h"
#include "MacFormSheet.h"
#include "OneLineText.h"
#include "Palette.h"
#include "PlainInputFieldStyle.h"
#include "PlainTextLabel.h"
#include "TaskScrollArea.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

constexpr int contentWidth = 440;

QWidget *section(QLabel *label, QWidget *field)
{
    // The box has no parent until the caller's column takes it in. Its layout moves the label and
    // the field, made as children of m_body, into the box, so they still sit under m_body.
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(label);
    layout->addWidget(field);
    return box;
}

} // namespace

FaultReportForm::FaultReportForm(FaultReportModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("faultReportForm"));
    // The model becomes a child of the form, so it lives as long as the form does and the plain
    // m_model pointer is used without a null check.
    model->setParent(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_sheet
        = new MacFormSheet(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "上报故障")), nullptr, this);
    outer->addWidget(m_sheet);

    QScrollArea *scroll = TaskScrollArea::create(m_sheet);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setMaximumWidth(contentWidth);
    m_body = new QWidget;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(24);
    m_identifier = plainTextLabel(QString(), 13, QFont::Medium, Palette::mutedInkColor(), m_body);
    m_identifier->setObjectName(QStringLiteral("faultReportIdentifier"));
    m_identifier->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_identifier);

    m_descriptionLabel = plainTextLabel(QString(), 15, QFont::Normal, Palette::inkColor(), m_body);
    m_description = new QPlainTextEdit(m_body);
    m_description->setObjectName(QStringLiteral("faultReportDescription"));
    PlainInputFieldStyle::applyBoxed(m_description, 15);
    const int line = QFontMetrics(m_description->font()).lineSpacing();
    // This adds 30 to the height of the text lines. With a line spacing of 20 the field is at
    // least 6 * 20 + 30 = 150 and at most 10 * 20 + 30 = 230 high.
    const int chrome = 2 * 14 + 2;
    m_description->setMinimumHeight(6 * line + chrome);
    m_description->setMaximumHeight(10 * line + chrome);
    column->addWidget(section(m_descriptionLabel, m_description));

    m_contactLabel = plainTextLabel(QString(), 15, QFont::Normal, Palette::inkColor(), m_body);
    m_contact = new QLineEdit(m_body);
    m_contact->setObjectName(QStringLiteral("faultReportContact"));
    PlainInputFieldStyle::apply(m_contact, Palette::inkColor());
    m_contact->setFont(KelvraFonts::system(15, QFont::Normal));
    m_contact->setTextMargins(12, 12, 12, 12);
    // While the report is sent the box fades as its text does.
    m_contact->setStyleSheet(
        QStringLiteral("QLineEdit { background: rgba(0, 0, 0, %1); border-radius: 12px;"
                       " border: none; } QLineEdit:disabled { background: rgba(0, 0, 0, %2); }")
            .arg(10)
            .arg(qRound(10 * FieldColors::disabledFillOpacity)));
    OneLineText::apply(m_contact);
    column->addWidget(section(m_contactLabel, m_contact));

    m_message = KelvraFeedback::failureLine(QStringLiteral("faultReportMessage"), m_body);
    m_message->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_message);

    m_send = new MacFormActionButton(QString(), true, false, 44, m_body);
    m_send->setObjectName(QStringLiteral("faultReportSend"));
    column->addWidget(m_send);
    scroll->setWidget(m_body);
    // QScrollArea::setWidget() turns the widget's background fill on, so it has to be turned off
    // after that call and not before.
    m_body->setAutoFillBackground(false);
    // The panel fits its content: the whole form shows while the window has room.
    scroll->setMinimumHeight(m_body->sizeHint().height());
    m_sheet->contentLayout()->addWidget(scroll);

    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        // The model may cut the text, so its copy is read back and compared. With 4001 plain
        // letters the model keeps 4000, the two differ and the field is rewritten; with 4000 they
        // match and the caret stays put. Signals are blocked for the rewrite because
        // setPlainText() emits textChanged and would run this handler again.
        const QString typed = m_description->toPlainText();
        m_model->setDescription(typed);
        if (m_model->description() != typed) {
            // Over the cap: keep the first characters and the caret at their end.
            const QSignalBlocker block(m_description);
            m_description->setPlainText(m_model->description());
            m_description->moveCursor(QTextCursor::End);
        }
    });
    // QLineEdit emits textEdited for the user's edits but not for setText(), so writing the capped
    // contact back needs no signal blocker.
    connect(m_contact, &QLineEdit::textEdited, this, [this](const QString &typed) {
        m_model->setContact(typed);
        if (m_model->contact() != typed)
            m_contact->setText(m_model->contact());
    });
    connect(m_send, &QAbstractButton::clicked, this,
            [this] { runDetached(m_model->send(), "FaultReportForm: send"); });
    // The sheet's request goes through the model, so it reaches listeners by the same signal as
    // the close that follows a delivered report.
    connect(m_sheet, &MacFormSheet::closeRequested, m_model, &FaultReportModel::close);
    connect(m_model, &FaultReportModel::changed, this, &FaultReportForm::render);
    retranslate();
    render();
}

void FaultReportForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FaultReportForm::retranslate()
{
    m_descriptionLabel->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "故障描述")));
    m_description->setPlaceholderText(
        kitText(QT_TRANSLATE_NOOP("Kelvra", "请描述遇到的问题及操作步骤")));
    // The accessible name is read from the label, so the label's text must be set first.
    m_description->setAccessibleName(m_descriptionLabel->text());
    m_contactLabel->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "联系方式")));
    m_contact->setPlaceholderText(kitText(QT_TRANSLATE_NOOP("Kelvra", "手机号、邮箱或微信号")));
    m_contact->setAccessibleName(m_contactLabel->text());
    // The button text and the message are translated in render(), so a language change has to run
    // it too.
    render();
}

void FaultReportForm::render()
{
    // This runs on every changed(), also while the user types, so it leaves the text of the two
    // input fields alone; setting it here would disturb the caret.
    const bool busy = m_model->isBusy();
    m_sheet->setBusy(busy);
    // Disabling the body disables the fields and the button inside it in one step, and switches
    // the contact field to its disabled style.
    m_body->setEnabled(!busy);
    m_identifier->setText(m_model->identifierLine());
    m_message->setMessage(m_model->message().isEmpty() ? QString() : kitText(m_model->message()));
    m_message->setVisible(!m_model->message().isEmpty());
    m_send->setText(busy ? kitText(QT_TRANSLATE_NOOP("Kelvra", "上报中"))
                         : kitText(QT_TRANSLATE_NOOP("Kelvra", "上报")));
    m_send->setEnabled(m_model->canSend());
}
