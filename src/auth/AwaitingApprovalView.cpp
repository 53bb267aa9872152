/*
 * Shows a fixed notice, an error line and a sign-out button. A click goes straight to
 * AuthEntry::signOut; what comes back arrives through AuthEntry::changed, on which render copies
 * the entry's error into the line. The entry is not owned and is dereferenced without a check, so
 * it must be non-null and stay alive while this view can render.
 */
#include "AwaitingApprovalView.h"

#include "AuthEntry.h"
#include "AuthPrimaryButton.h"
#include "KelvraFeedback.h"
#include "KitText.h"
#include "Palette.h"
#include "PlainLabel.h"

#include <QVBoxLayout>

AwaitingApprovalView::AwaitingApprovalView(AuthEntry *entry, QWidget *parent)
    : QWidget(parent)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("awaitingApproval"));
    auto *title = new PlainLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "已被禁止登录")), 22,
                                 QFont::DemiBold, Palette::inkColor());
    auto *subtitle
        = new PlainLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "请联系Boss获取登录权限")), 13,
                         QFont::Medium, Palette::withOpacity(Palette::inkColor(), 0.46));
    m_message = KelvraFeedback::failureLine(QStringLiteral("awaitingApprovalMessage"), nullptr);
    m_message->setWordWrap(true);
    m_signOut = new AuthPrimaryButton(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "退出登录")));
    m_signOut->setObjectName(QStringLiteral("awaitingApprovalSignOut"));
    // The list type is spelled out because the pointers differ in type, and a bare braced list
    // could not deduce a common one.
    for (QLabel *label : std::initializer_list<QLabel *> {title, subtitle, m_message})
        label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(subtitle);
    // This gap and the one after the message are layout items of their own, so they stay when the
    // message is hidden: subtitle and button are then 12 + 24 = 36 apart.
    layout->addSpacing(12);
    layout->addWidget(m_message);
    layout->addSpacing(24);
    layout->addWidget(m_signOut);
    connect(m_signOut, &QAbstractButton::clicked, entry, &AuthEntry::signOut);
    connect(entry, &AuthEntry::changed, this, &AwaitingApprovalView::render);
    // Picks up an error set before the connection was made, and hides the line if there is none.
    render();
}

void AwaitingApprovalView::render()
{
    const std::optional<QString> message = m_entry->errorMessage();
    m_message->setMessage(message.value_or(QString()));
    m_message->setVisible(message.has_value());
}
