/*
 * Draws an icon-only button, whose title is given as tool tip and accessible name. Its look
 * depends on three states, active, hovered and enabled, and a change of any of them requests a
 * repaint, since paintButton works them out afresh each time.
 */
#include "FinanceLedgerIcon.h"

#include "KitText.h"
#include "Palette.h"
#include "PressScaleButton.h"
#include "Symbols.h"

#include <QPainter>

FinanceLedgerIcon::FinanceLedgerIcon(const QString &systemName, const QString &titleKey,
                                     bool bordered, QWidget *parent)
    : KitButton(PressScaleButton::pressedScaleOf(PressScaleButton::Style::TaskButtonStyle),
                PressScaleButton::curveOf(PressScaleButton::Style::TaskButtonStyle), parent)
    , m_systemName(systemName)
    , m_bordered(bordered)
{
    const QString title = kitText(titleKey);
    setToolTip(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Needs m_bordered, which the initializer list has already set; the button is then fixed at 48
    // pixels a side with a plate and 40 without.
    setFixedSize(sizeHint());
}

QSize FinanceLedgerIcon::sizeHint() const
{
    const int side = m_bordered ? 48 : 40;
    return {side, side};
}

void FinanceLedgerIcon::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

void FinanceLedgerIcon::paintButton(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.35);
    // The half-pixel inset centres the one-pixel outline on the pixel grid and keeps it from being
    // clipped at the widget's edge.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool lit = m_active || m_hovered;
    if (m_bordered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::withOpacity(Qt::white, 0.78));
        painter.drawEllipse(bounds);
        // The accent goes over the white plate but under the outline, which is drawn last so that
        // neither fill covers it.
        if (lit) {
            painter.setBrush(Palette::withOpacity(accent(), 0.08));
            painter.drawEllipse(bounds);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
        painter.drawEllipse(bounds);
    }
    const QColor tint = lit ? accent() : Palette::withOpacity(Palette::inkColor(), 0.62);
    const double side = 17;
    // Centred by halves: in a 48 pixel button the 17 pixel symbol starts at 24 - 8.5 = 15.5.
    const QRectF symbol(QPointF(width() / 2.0 - side / 2, height() / 2.0 - side / 2),
                        QSizeF(side, side));
    Symbols::paint(painter, m_systemName, symbol, tint, 1.15);
}

void FinanceLedgerIcon::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    KitButton::enterEvent(event);
}

void FinanceLedgerIcon::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    KitButton::leaveEvent(event);
}

void FinanceLedgerIcon::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    KitButton::changeEvent(event);
}
