/*
 * Supplies the outline, fill and rim that SurfaceWidget asks for, all worked out from the present
 * rect, so they follow a resize. Fill and outline share one path.
 */
#include "OverlayPanelSurface.h"

#include "Palette.h"
#include "ShapePaths.h"

#include <QPainter>
#include <QPainterPath>

OverlayPanelSurface::OverlayPanelSurface(QWidget *parent)
    : SurfaceWidget(parent)
{ }

QPainterPath OverlayPanelSurface::outline() const
{
    return ShapePaths::continuousRoundedRect(QRectF(rect()), cornerRadius);
}

void OverlayPanelSurface::paintBackground(QPainter &painter)
{
    painter.fillPath(outline(), Palette::panelColor());
}

void OverlayPanelSurface::paintOverlay(QPainter &painter)
{
    const QRectF inner = ShapePaths::insetForBorder(QRectF(rect()), 1);
    QPen rim(QBrush(Palette::glassRimGradient(QRectF(rect()))), 1, Qt::SolidLine, Qt::FlatCap,
             Qt::MiterJoin);
    rim.setMiterLimit(10);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    // The pen's middle runs half a point inside the edge, so its radius is 28 - 0.5 = 27.5.
    painter.drawPath(ShapePaths::continuousRoundedRect(inner, cornerRadius - 0.5));
}
