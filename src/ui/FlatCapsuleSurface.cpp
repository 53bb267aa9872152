/*
 * Makes a capsule without a shadow and limits its overlay's hit region to a thin ring along the
 * edge.
 */
#include "FlatCapsuleSurface.h"

#include "ShapePaths.h"

#include <QPainterPath>

FlatCapsuleSurface::FlatCapsuleSurface(QWidget *parent)
    : CapsuleSurface(false, parent)
{
    refreshGeometry();
}

QRegion FlatCapsuleSurface::overlayHitRegion() const
{
    if (rect().isEmpty())
        return {};
    const QRegion outer(outline().toFillPolygon().toPolygon());
    // A 100 by 30 capsule has one of 98 by 28 cut out.
    const QRegion inner(
        ShapePaths::capsule(QRectF(rect()).adjusted(1, 1, -1, -1)).toFillPolygon().toPolygon());
    return outer.subtracted(inner);
}
