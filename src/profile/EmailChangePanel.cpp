/*
 * Shows the e-mail change as three cards, an error line and one button, and keeps the flow as the
 * single source of what they display. Edits, focus and clicks are passed to the flow, and render()
 * copies the flow's state back into the widgets. It runs on the model's changed signal, on a
 * language change and once a second. The keyboard focus travels both ways, with m_focused
 * remembering the last field so that the two directions do not chase each other.
 */
#include "EmailChangePanel.h"

#include "AuthCodeRow.h"
#include "AuthFieldCard.h"
#include "AuthPrimaryButton.h"
#include "AuthTextRow.h"
#include "DetachedTask.h"
#include "EmailChangeFlow.h"
#include "FieldShake.h"
#include "KelvraAccount.h"
#include "KelvraFeedback.h"
#include "KitText.h"
#include "Palette.h"
#include "PlainTextLabel.h"
#include "ProfilePageModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

// Builds the widgets for both steps at once, and render() then only shows or hides the cards. The
// cards are created without a parent and pass to the panel when its layout takes them in. The
// handlers look at m_model on each call and do nothing without it.
EmailChangePanel::EmailChangePanel(ProfilePageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_timeline(new QTimer(this))
{
    setObjectName(QStringLiteral("profileEmailChange"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *oldRow = new QWidget;
    oldRow->setMinimumHeight(48);
    auto *oldLayout = new QHBoxLayout(oldRow);
    oldLayout->setContentsMargins(0, 0, 0, 0);
    oldLayout->setSpacing(12);
    m_oldAddressTitle = plainTextLabel(QString(), 13, QFont::Medium,
                                       Palette::withOpacity(Palette::inkColor(), 0.46), oldRow);
    m_oldAddressTitle->setFixedWidth(64);
    m_oldAddressTitle->setWordWrap(true);
    oldLayout->addWidget(m_oldAddressTitle);
    m_oldAddress = plainTextLabel(QString(), 15, QFont::Normal, Palette::inkColor(), oldRow);
    m_oldAddress->setObjectName(QStringLiteral("profileOldEmail"));
    oldLayout->addWidget(m_oldAddress, 1);
    auto *oldCard = new AuthFieldCard;
    oldCard->addContent(oldRow);
    m_oldAddressCard = oldCard;
    layout->addWidget(oldCard);

    AuthTextRow::Options addressOptions;
    addressOptions.isEmail = true;
    addressOptions.filtersPassword = true;
    m_newAddress = new AuthTextRow(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "新邮箱")),
                                   QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请输入邮箱")),
                                   AuthField::Email, addressOptions);
    m_newAddress->lineEdit()->setObjectName(QStringLiteral("profileNewEmail"));
    m_newAddressCard = AuthFieldCard::inShake(m_newAddress);
    layout->addWidget(m_newAddressCard);

    m_code = new AuthCodeRow(true);
    m_code->row()->lineEdit()->setObjectName(QStringLiteral("profileEmailCode"));
    m_codeCard = AuthFieldCard::inShake(m_code);
    layout->addWidget(m_codeCard);

    m_error = KelvraFeedback::failureLine(QStringLiteral("profileEmailError"), this);
    m_error->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_error);
    layout->addSpacing(12);
    m_primary = new AuthPrimaryButton(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "下一步")), this);
    m_primary->setObjectName(QStringLiteral("profileEmailConfirm"));
    layout->addWidget(m_primary);

    // Shared by the button and the return key in the code row, so both take the same path. The
    // flow decides which step is being confirmed.
    const auto confirm = [this] {
        if (m_model)
            runDetached(m_model->emailChange()->confirmStep(), "EmailChangePanel: confirm");
    };
    connect(m_newAddress, &AuthTextRow::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->emailChange()->setNextEmail(text);
    });
    // Return in the address row only moves on to the code, because the new address cannot be
    // confirmed without one.
    connect(m_newAddress, &AuthTextRow::submitted, this, [this] {
        if (m_model)
            m_model->emailChange()->setFocus(AuthField::Code);
    });
    connect(m_code->row(), &AuthTextRow::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->emailChange()->setEmailCode(text);
    });
    connect(m_code->row(), &AuthTextRow::submitted, this, confirm);
    for (AuthTextRow *row : {m_newAddress, m_code->row()}) {
        connect(row, &AuthTextRow::focusEntered, this, [this](AuthField field) {
            // Recorded before the flow is told, so a render caused by setFocus() finds the field
            // already current and does not focus it again.
            m_focused = field;
            if (m_model)
                m_model->emailChange()->setFocus(field);
        });
    }
    connect(m_code, &AuthCodeRow::sendRequested, this, [this] {
        if (m_model)
            runDetached(m_model->emailChange()->sendCode(), "EmailChangePanel: send code");
    });
    connect(m_primary, &QAbstractButton::clicked, this, confirm);

    // The remaining wait shrinks without any signal, so the send label and button are refreshed
    // each second. The first tick comes only after a second, which is why the constructor also
    // renders once itself.
    m_timeline->setInterval(1000);
    connect(m_timeline, &QTimer::timeout, this, &EmailChangePanel::render);
    m_timeline->start();
    if (m_model)
        connect(m_model, &ProfilePageModel::changed, this, &EmailChangePanel::render);
    render();
}

void EmailChangePanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        render();
    QWidget::changeEvent(event);
}

void EmailChangePanel::focusField(std::optional<AuthField> field)
{
    // Renders come every second, and without this test each of them would pull the keyboard focus
    // back to the flow's field.
    if (field == m_focused)
        return;
    // An empty field is recorded too, though the keyboard focus then stays where it is. If the
    // flow goes from Code to none and back to Code, the last step therefore counts as a change and
    // focuses the row again.
    m_focused = field;
    if (!field)
        return;
    // Put off to the next turn of the event loop, after the running render and the event behind it
    // are done. With the panel as context, the call is dropped if the panel is deleted first.
    QTimer::singleShot(0, this, [this, field] {
        if (*field == AuthField::Email)
            m_newAddress->focusField();
        else if (*field == AuthField::Code)
            m_code->row()->focusField();
    });
}

void EmailChangePanel::render()
{
    if (!m_model)
        return;
    const EmailChangeFlow *flow = m_model->emailChange();
    const bool secondStep = flow->oldEmailVerified();
    // One reading of the clock serves both label and button, so they cannot disagree at the moment
    // a wait ends.
    const QDateTime now = flow->now();
    m_oldAddressTitle->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "原邮箱")));
    const std::optional<KelvraAccount> &account = m_model->account();
    m_oldAddress->setText(account ? account->email : kitText(QT_TRANSLATE_NOOP("Kelvra", "无")));
    m_oldAddressCard->setVisible(!secondStep);
    m_newAddressCard->setVisible(secondStep);
    // Written only when the texts differ, so the renders that happen while someone types leave the
    // row untouched.
    if (m_newAddress->text() != flow->nextEmail())
        m_newAddress->setText(flow->nextEmail());
    if (m_code->row()->text() != flow->emailCode())
        m_code->row()->setText(flow->emailCode());
    m_code->setSendLabel(flow->sendLabel(now));
    m_code->setSendEnabled(flow->canSend(now));
    // The code card is the one card visible in both steps, so it receives the refusal count.
    // Passing the same count again on each tick reports no new refusal.
    m_codeCard->setToken(flow->shakeEmail());
    const std::optional<QString> error = m_model->errorMessage();
    m_error->setMessage(error ? kitText(*error) : QString());
    m_error->setVisible(error.has_value());
    m_primary->setTitleKey(secondStep ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "确认更改"))
                                      : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "下一步")));
    m_primary->setWorking(flow->isWorking());
    // canConfirm() is false while the flow works, so the button cannot start a second request.
    m_primary->setEnabled(flow->canConfirm());
    for (QWidget *part :
         {static_cast<QWidget *>(m_oldAddressCard), static_cast<QWidget *>(m_newAddressCard),
          static_cast<QWidget *>(m_codeCard)})
        part->setEnabled(!flow->isWorking());
    // Comes last, after the cards have been shown and enabled, because Qt gives no keyboard focus
    // to a disabled widget. When step one succeeds, the address card has to appear before its row
    // can take the focus.
    focusField(flow->focus());
}
