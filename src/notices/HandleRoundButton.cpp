/*
 * Paints a fixed-size round button in one of two looks chosen at construction. The press scale and
 * curve come from the primary action style, and the glyph is drawn with painter calls, so no image
 * is loaded.
 */
#include "HandleRoundButton.h"

#include "Palette.h"
#include "PressScaleButton.h"
#include "StopMark.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr auto pressStyle = PressScaleButton::Style::PrimaryActionStyle;
constexpr int side = 52;

} // namespace

HandleRoundButton::HandleRoundButton(Glyph glyph, QWidget *parent)
    : KitButton(PressScaleButton::pressedScaleOf(pressStyle), PressScaleButton::curveOf(pressStyle),
                parent)
    , m_glyph(glyph)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
}

QSize HandleRoundButton::sizeHint() const
{
    return {side, side};
}

void HandleRoundButton::paintButton(QPainter &painter)
{
    // Set before anything is drawn, so the circle and the glyph fade together.
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QRectF circle(0, 0, side, side);
    const QPointF centre = circle.center();
    painter.setPen(Qt::NoPen);
    if (m_glyph == Glyph::Stop) {
        painter.setBrush(Palette::withOpacity(Palette::surfaceWhite(), 0.78));
        painter.drawEllipse(circle);
        StopMark::paint(painter, centre, 16, Palette::dangerRed());
        return;
    }
    painter.setBrush(Palette::withOpacity(Palette::inkColor(), 0.06));
    painter.drawEllipse(circle);
    // A backward U-turn arrow in a 20-point box: the head points left at the top, the stem
    // turns down on the right and runs back to the left.
    const QPointF o(centre.x() - 10, centre.y() - 10);
    QPainterPath arrow;
    // The circle's centre is (26, 26), so the box starts at (16, 16) and this point lands on (20,
    // 22).
    arrow.moveTo(o + QPointF(4, 6));
    arrow.lineTo(o + QPointF(12.5, 6));
    // The arc starts at the top of its square, (12.5, 6), where the line ended, and runs clockwise
    // by half a turn to (12.5, 15), so the stem has no gap.
    arrow.arcTo(QRectF(o + QPointF(8, 6), QSizeF(9, 9)), 90, -180);
    arrow.lineTo(o + QPointF(7, 15));
    // The new subpath draws the head as one stroke through the tip, which gives it a round join
    // there.
    arrow.moveTo(o + QPointF(7.5, 2.5));
    arrow.lineTo(o + QPointF(4, 6));
    arrow.lineTo(o + QPointF(7.5, 9.5));
    QPen pen(Palette::withOpacity(Palette::inkColor(), 0.62), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arrow);
}
