/*
 * Lays out a code input that takes the spare width beside a text button, and turns clicks on the
 * button into sendRequested(). It holds no timer or sending logic; its owner sets the label and
 * the enabled state.
 */
#include "AuthCodeRow.h"

#include "LanguageFollower.h"

#include "AuthTextRow.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "PlainTextButton.h"

#include <QHBoxLayout>

AuthCodeRow::AuthCodeRow(bool go, QWidget *parent)
    : QWidget(parent)
    , m_row(new AuthTextRow(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "验证码")),
                            QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "输入验证码")),
                            AuthField::Code, {false, false, false, false, go}, this))
    , m_send(new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "发送")), this))
{
    m_send->setObjectName(QStringLiteral("sendCode"));
    m_send->setTextFont(KelvraFonts::system(13, QFont::Medium));
    // Only the accessible name is followed here; the visible label changes through setSendLabel().
    LanguageFollower::follow(m_send, [send = m_send] {
        send->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "发送验证码")));
    });
    m_send->setCursor(Qt::PointingHandCursor);
    // A click on the button leaves the keyboard focus where it is, for instance in the code input.
    m_send->setFocusPolicy(Qt::NoFocus);
    connect(m_send, &QAbstractButton::clicked, this, &AuthCodeRow::sendRequested);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_row, 1);
    layout->addWidget(m_send, 0, Qt::AlignVCenter);
    setSendEnabled(true);
}

void AuthCodeRow::setSendLabel(const QString &label)
{
    m_send->setLabelText(label);
}

// The colour is set along with the state: full ink when enabled, ink at 0.28 opacity when
// disabled.
void AuthCodeRow::setSendEnabled(bool enabled)
{
    m_send->setEnabled(enabled);
    QColor color = Palette::inkColor();
    if (!enabled)
        color = Palette::withOpacity(color, 0.28);
    m_send->setTextColor(color);
}
