#include "ShapePaths.h"

#include <QPainterPath>
#include <QRectF>

#include <algorithm>

namespace {

// Each corner is one cubic that starts up to 1.28 r before the corner (a circular arc when the
// side is too short) and passes through the 45-degree point of a circle of radius r.
void addCorner(QPainterPath &path, const QPointF &corner, const QPointF &alongIn,
               const QPointF &alongOut, double radius, double reach)
{
    const double control = (2.343 * radius - reach) / 3.0;
    path.lineTo(corner - alongIn * reach);
    path.cubicTo(corner - alongIn * control, corner + alongOut * control,
                 corner + alongOut * reach);
}

} // namespace

QPainterPath ShapePaths::continuousRoundedRect(const QRectF &rect, double radius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const double halfW = rect.width() / 2;
    const double halfH = rect.height() / 2;
    radius = std::clamp(radius, 0.0, std::min(halfW, halfH));
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    const QPointF right(1, 0), down(0, 1);
    const double reach = radius * std::min({1.28, halfW / radius, halfH / radius});
    path.moveTo(rect.left() + reach, rect.top());
    addCorner(path, rect.topRight(), right, down, radius, reach);
    addCorner(path, rect.bottomRight(), down, -right, radius, reach);
    addCorner(path, rect.bottomLeft(), -right, -down, radius, reach);
    addCorner(path, rect.topLeft(), -down, right, radius, reach);
    path.closeSubpath();
    return path;
}

QPainterPath ShapePaths::capsule(const QRectF &rect)
{
    return continuousRoundedRect(rect, std::min(rect.width(), rect.height()) / 2);
}

QRectF ShapePaths::insetForBorder(const QRectF &rect, double lineWidth)
{
    const double half = lineWidth / 2;
    return rect.adjusted(half, half, -half, -half);
}
