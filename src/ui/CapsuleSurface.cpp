/*
 * Paints a translucent white capsule with a thin ink edge and an optional soft shadow. The shadow
 * caster draws what lies outside the shape and the paint methods what lies inside.
 */
#include "CapsuleSurface.h"

#include "PaintBands.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"

#include <QPainter>
#include <QPainterPath>

CapsuleSurface::CapsuleSurface(QWidget *parent)
    : CapsuleSurface(true, parent)
{ }

CapsuleSurface::CapsuleSurface(bool withShadow, QWidget *parent)
    : SurfaceWidget(parent)
{
    auto *caster = new ShadowCaster(this, ShadowCaster::Shape::Capsule);
    // Set with or without the shadow, in the overlay's colour, so the two halves read as one line.
    caster->setOuterStroke(Palette::withOpacity(Palette::inkColor(), 0.1));
    if (withShadow)
        caster->setShadow(QColor::fromRgbF(0, 0, 0, 0.055f), 8, {0, 4});
    setShadowCaster(caster);
}

QPainterPath CapsuleSurface::outline() const
{
    // Taken from the current rect on each call, so it follows resizes.
    return ShapePaths::capsule(QRectF(rect()));
}

void CapsuleSurface::paintBackground(QPainter &painter)
{
    PaintBands::fillPath(painter, outline(), Palette::withOpacity(Palette::surfaceWhite(), 0.78));
}

void CapsuleSurface::paintOverlay(QPainter &painter)
{
    // Centred on the edge: the outer half is drawn by the shadow caster.
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    PaintBands::drawPath(painter, outline());
}
