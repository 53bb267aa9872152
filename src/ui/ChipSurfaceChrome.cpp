/*
 * Paints a translucent capsule in two passes, the fill under the content and the rim over it, and
 * leaves what lies outside the capsule to a ShadowCaster. The static functions hold the look for a
 * given ChipSurface, so other widgets can paint the same chrome. The surface is not stored: the
 * background asks KitEnvironment for it at each paint, while the caster is configured anew when
 * the surface or the parent changes.
 */
#include "ChipSurfaceChrome.h"

#include "CachedLayer.h"
#include "KitEnvironment.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

ChipSurfaceChrome::ChipSurfaceChrome(QWidget *parent)
    : SurfaceWidget(parent)
{
    auto *caster = new ShadowCaster(this, ShadowCaster::Shape::Capsule);
    setShadowCaster(caster);
    configureCaster(caster, KitEnvironment::chipSurface(this));
}

QPainterPath ChipSurfaceChrome::outline() const
{
    return ShapePaths::capsule(QRectF(rect()));
}

QColor ChipSurfaceChrome::fillColor(ChipSurface surface)
{
    return Palette::withOpacity(Palette::surfaceWhite(),
                                surface == ChipSurface::Dark ? 0.78 : 0.72);
}

QColor ChipSurfaceChrome::rimColor()
{
    return Palette::withOpacity(Palette::inkColor(), 0.1);
}

bool ChipSurfaceChrome::hasShadow(ChipSurface surface)
{
    return surface == ChipSurface::Light;
}

QColor ChipSurfaceChrome::shadowColor()
{
    return QColor::fromRgbF(0, 0, 0, 0.035f);
}

QPointF ChipSurfaceChrome::shadowOffset()
{
    return {0, 1.5};
}

void ChipSurfaceChrome::paintFill(QPainter &painter, const QRectF &rect, ChipSurface surface)
{
    const QColor fill = fillColor(surface);
    // The key carries the colour's value, so the dark and the light fill are kept as separate
    // layers and neither is drawn in place of the other.
    CachedLayer::draw(painter, rect, QStringLiteral("chip fill %1").arg(fill.rgba()),
                      [fill](QPainter &p, const QRectF &bounds) {
                          p.fillPath(ShapePaths::capsule(bounds), fill);
                      });
}

void ChipSurfaceChrome::paintRim(QPainter &painter, const QRectF &rect)
{
    const QColor rim = rimColor();
    CachedLayer::draw(painter, rect, QStringLiteral("chip rim %1").arg(rim.rgba()),
                      [rim](QPainter &p, const QRectF &bounds) {
                          // The pen is centred on the capsule's edge, so half of its width lies
                          // outside the shape. configureCaster passes the same colour as the outer
                          // stroke to supply that half.
                          p.setPen(QPen(rim, 1));
                          p.setBrush(Qt::NoBrush);
                          p.drawPath(ShapePaths::capsule(bounds));
                      });
}

void ChipSurfaceChrome::configureCaster(ShadowCaster *caster, ChipSurface surface)
{
    caster->setOuterStroke(rimColor());
    // Both branches settle the shadow: without the clearing one, a caster moving from a light
    // surface to a dark one would keep its old shadow.
    if (hasShadow(surface))
        caster->setShadow(shadowColor(), shadowBlurRadius, shadowOffset());
    else
        caster->clearShadow();
}

bool ChipSurfaceChrome::event(QEvent *event)
{
    // A new parent may bring another chip surface with it, so reparenting counts as a surface
    // change.
    if (event->type() == KitEnvironment::chipSurfaceChangeEvent()
        || event->type() == QEvent::ParentChange)
        configureCaster(shadowCaster(), KitEnvironment::chipSurface(this));
    return SurfaceWidget::event(event);
}

void ChipSurfaceChrome::paintBackground(QPainter &painter)
{
    paintFill(painter, QRectF(rect()), KitEnvironment::chipSurface(this));
}

void ChipSurfaceChrome::paintOverlay(QPainter &painter)
{
    paintRim(painter, QRectF(rect()));
}
