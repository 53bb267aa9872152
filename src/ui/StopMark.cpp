/*
 * Computes and paints a filled, rounded square whose side and corner radius both derive from one
 * rounded size.
 */
#include "StopMark.h"

#include <QPainter>

namespace {

int sideOf(double points)
{
    return qRound(points * 0.82);
}

} // namespace

QRectF StopMark::square(const QPointF &centre, double points)
{
    const double side = sideOf(points);
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

double StopMark::cornerRadius(double points)
{
    // Rounding before halving gives steps of 0.5: 20 points give a side of 16, then 6.4 rounds to
    // 6 and the radius is 3.
    return qRound(sideOf(points) * 0.4) / 2.0;
}

void StopMark::paint(QPainter &painter, const QPointF &centre, double points, const QColor &color)
{
    const double radius = cornerRadius(points);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(square(centre, points), radius, radius);
    painter.restore();
}
