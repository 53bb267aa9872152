/*
 * Paints a glass material with a white veil behind the content and a thin gradient rim over it,
 * with the fill and the rim both derived from the widget's current rectangle.
 */
#include "GlassCardSurface.h"

#include "MacActiveGlass.h"
#include "PaintBands.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QPainter>
#include <QPainterPath>

GlassCardSurface::GlassCardSurface(QWidget *parent)
    : SurfaceWidget(parent)
{ }

QPainterPath GlassCardSurface::outline() const
{
    return ShapePaths::continuousRoundedRect(QRectF(rect()), 28);
}

void GlassCardSurface::paintBackground(QPainter &painter)
{
    const QPainterPath shape = outline();
    MacActiveGlass::paintMaterial(painter, shape, MacActiveGlass::Kind::Light);
    PaintBands::fillPath(painter, shape, QColor::fromRgbF(1, 1, 1, 0.7f));
}

void GlassCardSurface::paintOverlay(QPainter &painter)
{
    const QRectF inner = ShapePaths::insetForBorder(QRectF(rect()), 1);
    painter.setPen(QPen(QBrush(Palette::glassRimGradient(QRectF(rect()))), 1));
    painter.setBrush(Qt::NoBrush);
    // The radius drops by half the 1-wide pen, to 27.5, so the rim's corners follow those of the
    // 28 outline.
    PaintBands::drawPath(painter, ShapePaths::continuousRoundedRect(inner, 28 - 0.5));
}
