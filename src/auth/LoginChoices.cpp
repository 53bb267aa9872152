/*
 * Stacks two buttons in a column and passes their clicks on as phoneChosen and emailChosen,
 * leaving the reaction to whoever owns the widget.
 */
#include "LoginChoices.h"

#include "LoginChoiceButton.h"

#include <QVBoxLayout>

LoginChoices::LoginChoices(QWidget *parent)
    : QWidget(parent)
    , m_phone(new LoginChoiceButton(QT_TRANSLATE_NOOP("Kelvra", "手机号登录"),
                                    LoginChoiceButton::Symbol::Phone, this))
    , m_email(new LoginChoiceButton(QT_TRANSLATE_NOOP("Kelvra", "邮箱登录"),
                                    LoginChoiceButton::Symbol::Envelope, this))
{
    setObjectName(QStringLiteral("loginChoices"));
    m_phone->setObjectName(QStringLiteral("usePhoneLogin"));
    m_email->setObjectName(QStringLiteral("useEmailLogin"));
    setMaximumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 0, 30, 16);
    layout->setSpacing(12);
    layout->addWidget(m_phone);
    layout->addWidget(m_email);
    connect(m_phone, &QAbstractButton::clicked, this, &LoginChoices::phoneChosen);
    connect(m_email, &QAbstractButton::clicked, this, &LoginChoices::emailChosen);
}

QSize LoginChoices::sizeHint() const
{
    // Two rows counted at 52 each, the 12 between them and the 16 below give 132. The 12 and 16
    // repeat the layout set in the constructor, so they must change together.
    return {420, 52 * 2 + 12 + 16};
}
