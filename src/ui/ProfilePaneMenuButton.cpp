/*
 * Draws a symbol in a fixed square and leaves pressing and clicking to QAbstractButton. The title
 * is not painted; it serves as the tool tip and accessible name. Hover changes only the colours,
 * never the size.
 */
#include "ProfilePaneMenuButton.h"

#include "Palette.h"
#include "ShapePaths.h"
#include "Symbols.h"

#include <QPainter>
#include <QPainterPath>

ProfilePaneMenuButton::ProfilePaneMenuButton(const QString &systemName, const QString &title,
                                             QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(systemName)
{
    setText(title);
    setToolTip(title);
    setAccessibleName(title);
    setFixedSize(28, 28);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

bool ProfilePaneMenuButton::hitButton(const QPoint &pos) const
{
    // The base class asks this for mouse presses and releases, so the corners outside the rounded
    // shape do not click. The radius matches the painted fill.
    return ShapePaths::continuousRoundedRect(QRectF(rect()), 8).contains(pos);
}

void ProfilePaneMenuButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void ProfilePaneMenuButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void ProfilePaneMenuButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.35);
    if (m_hovered)
        p.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), 8),
                   Palette::withOpacity(Palette::inkColor(), 0.08));
    // An inset of 6.5 centres the 15-point symbol: (28 - 15) / 2.
    Symbols::paint(p, m_symbol, QRectF(6.5, 6.5, 15, 15),
                   m_hovered ? Palette::inkColor() : Palette::mutedInkColor(), 1.25);
}
