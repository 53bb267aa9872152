#include "HoverCardSurface.h"

#include "Motion.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"
#include "ValueAnimator.h"

#include <QPainter>
#include <QPainterPath>

HoverCardSurface::HoverCardSurface(double cornerRadius, bool highlighted, QWidget *parent)
    : SurfaceWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_highlighted(highlighted)
    , m_wash(new ValueAnimator(highlighted ? 1 : 0, overlayLayer()))
{
    auto *caster = new ShadowCaster(this, ShadowCaster::Shape::Rounded, cornerRadius);
    caster->setShadow(QColor::fromRgbF(0, 0, 0, 0.055f), 8, {0, 4});
    setShadowCaster(caster);
}

QPainterPath HoverCardSurface::outline() const
{
    return ShapePaths::continuousRoundedRect(QRectF(rect()), m_cornerRadius);
}

void HoverCardSurface::setCornerRadius(double radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    shadowCaster()->setCornerRadius(radius);
    refreshGeometry();
}

void HoverCardSurface::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    m_wash->jumpTo(highlighted ? 1 : 0);
}

void HoverCardSurface::setHighlightedAnimated(bool highlighted)
{
    m_highlighted = highlighted;
    m_wash->animateTo(highlighted ? 1 : 0, Motion::hoverSpring());
}

void HoverCardSurface::setHighlightsOnHover(bool enabled)
{
    m_hoverHighlights = enabled;
    setAttribute(Qt::WA_Hover, enabled);
}

double HoverCardSurface::washOpacity() const
{
    return 0.08 * m_wash->value();
}

void HoverCardSurface::paintBackground(QPainter &painter)
{
    painter.fillPath(outline(), Palette::withOpacity(Palette::surfaceWhite(), 0.78));
}

void HoverCardSurface::paintOverlay(QPainter &painter)
{
    const QPainterPath shape = outline();
    if (washOpacity() > 0)
        painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), washOpacity()));
    const QRectF inner = ShapePaths::insetForBorder(QRectF(rect()), 1);
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ShapePaths::continuousRoundedRect(inner, qMax(0.0, m_cornerRadius - 0.5)));
}

void HoverCardSurface::enterEvent(QEnterEvent *event)
{
    SurfaceWidget::enterEvent(event);
    if (m_hoverHighlights)
        setHighlightedAnimated(true);
}

void HoverCardSurface::leaveEvent(QEvent *event)
{
    SurfaceWidget::leaveEvent(event);
    if (m_hoverHighlights)
        setHighlightedAnimated(false);
}
