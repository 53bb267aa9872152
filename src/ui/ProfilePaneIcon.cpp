/*
 * Paints a symbol in a 40-point box and slides open room for the title on its left. A change of
 * hover goes through setHovered(), which animates the title's opacity and asks the layout for a
 * new size; a change of the enabled state sets both without animation. Painting reads the opacity
 * and the width separately, as the two need not change together.
 */
#include "ProfilePaneIcon.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "ShapePaths.h"
#include "Symbols.h"
#include "ValueAnimator.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont paneIconTitleFont()
{
    return KelvraFonts::system(13, QFont::Normal);
}

} // namespace

ProfilePaneIcon::ProfilePaneIcon(const QString &systemName, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(systemName)
    , m_titleOpacity(new ValueAnimator(0, this))
{
    setText(title);
    setToolTip(title);
    setAccessibleName(title);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void ProfilePaneIcon::setSystemName(const QString &systemName)
{
    if (m_symbol == systemName)
        return;
    m_symbol = systemName;
    update();
}

void ProfilePaneIcon::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

QSize ProfilePaneIcon::sizeHint() const
{
    int width = 40;
    // The title is rounded up and gets an 8-point gap: an advance of 50.3 gives 40 + 51 + 8 = 99.
    if (showsTitle())
        width += qCeil(QFontMetricsF(paneIconTitleFont()).horizontalAdvance(text())) + 8;
    return {width, 40};
}

void ProfilePaneIcon::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    // showsTitle() depends on m_hovered, so its old answer must be taken before the flag changes.
    // On a disabled button both answers are false and only the highlight is repainted.
    const bool titleBefore = showsTitle();
    m_hovered = hovered;
    if (titleBefore != showsTitle()) {
        m_titleOpacity->animateTo(showsTitle() ? 1 : 0, {120, QEasingCurve(QEasingCurve::OutQuad)});
        updateGeometry();
    }
    update();
}

void ProfilePaneIcon::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void ProfilePaneIcon::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void ProfilePaneIcon::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Enabling or disabling under a resting pointer changes showsTitle() with no enter or
        // leave event, so it is followed here.
        m_titleOpacity->jumpTo(showsTitle() ? 1 : 0);
        updateGeometry();
    }
}

void ProfilePaneIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.35);
    // The box keeps to the right edge; at a width of 99 it starts at 59 and the title gets the 51
    // points from 0.
    const QRectF box(width() - 40, (height() - 40) / 2.0, 40, 40);
    const bool lit = isHighlighted();
    if (lit)
        p.fillPath(ShapePaths::continuousRoundedRect(box, 12),
                   Palette::withOpacity(Palette::inkColor(), 0.08));
    const QRectF symbol(box.center() - QPointF(9, 9), QSizeF(18, 18));
    Symbols::paint(p, m_symbol, symbol, lit ? Palette::inkColor() : Palette::mutedInkColor(), 1.2);
    const double titleOpacity = m_titleOpacity->value();
    // At a width of 40 the box starts at 0, so no title is drawn until the layout has given more
    // room.
    if (titleOpacity > 0 && box.left() > 8) {
        // Multiplying keeps the opacity set for the enabled state instead of replacing it.
        p.setOpacity(p.opacity() * titleOpacity);
        p.setFont(paneIconTitleFont());
        p.setPen(Palette::mutedInkColor());
        p.drawText(QRectF(0, 0, box.left() - 8, height()),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }
}
