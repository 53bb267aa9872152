/*
 * Paints a card from a translucent fill, an ink wash and a hairline border, with a shadow drawn by
 * a separate caster. The highlight is a flag plus an animator running between 0 and 1; painting
 * reads only the animator, so the flag gives the target while the wash may still be on its way.
 * The fill and border go through cached layers, while the wash is painted directly. Static
 * functions offer the same look to code that has no card widget.
 */
#include "HoverCardSurface.h"

#include "CachedLayer.h"
#include "Motion.h"
#include "PaintBands.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"
#include "ValueAnimator.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double shadowBlurRadius = 8;
constexpr QPointF shadowOffset(0, 4);

QColor shadowColor()
{
    return QColor::fromRgbF(0, 0, 0, 0.055f);
}

} // namespace

HoverCardSurface::HoverCardSurface(double cornerRadius, bool highlighted, QWidget *parent)
    : SurfaceWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_highlighted(highlighted)
    , m_wash(new ValueAnimator(highlighted ? 1 : 0, overlayLayer()))
{
    // The caster is registered with the base class as well, since setCornerRadius() later reaches
    // it through shadowCaster().
    auto *caster = new ShadowCaster(this, ShadowCaster::Shape::Rounded, cornerRadius);
    caster->setShadow(shadowColor(), shadowBlurRadius, shadowOffset);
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
    // The shadow keeps a radius of its own, so it must change along with the outline or the two
    // would no longer match at the corners.
    shadowCaster()->setCornerRadius(radius);
    refreshGeometry();
}

void HoverCardSurface::setHighlighted(bool highlighted)
{
    // The flag changes at once in both setters; only the way the wash gets there differs.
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
    // Switching this off while the card is lit leaves the wash as it is, since leaveEvent() then
    // no longer fades it.
    m_hoverHighlights = enabled;
    setAttribute(Qt::WA_Hover, enabled);
}

double HoverCardSurface::washOpacity() const
{
    return washOpacityAt(m_wash->value());
}

double HoverCardSurface::washOpacityAt(double lit)
{
    return 0.08 * lit;
}

void HoverCardSurface::paintShadow(QPainter &painter, const QRectF &rect, double cornerRadius)
{
    // The clip rectangle is widened on all four sides by the margin the caster works out for this
    // blur and offset, to leave room for the shadow around the card.
    const int reach = ShadowCaster::marginFor(shadowBlurRadius, shadowOffset);
    ShadowCaster::paintOutside(painter, ShadowCaster::Shape::Rounded, rect, cornerRadius,
                               rect.adjusted(-reach, -reach, reach, reach), shadowColor(),
                               shadowBlurRadius, shadowOffset, Qt::transparent);
}

void HoverCardSurface::paintFill(QPainter &painter, const QRectF &rect, double cornerRadius)
{
    PaintBands::fillPath(painter, ShapePaths::continuousRoundedRect(rect, cornerRadius),
                         Palette::withOpacity(Palette::surfaceWhite(), 0.78));
}

void HoverCardSurface::paintWashAndBorder(QPainter &painter, const QRectF &rect,
                                          double cornerRadius, double washOpacity)
{
    if (washOpacity > 0)
        PaintBands::fillPath(painter, ShapePaths::continuousRoundedRect(rect, cornerRadius),
                             Palette::withOpacity(Palette::inkColor(), washOpacity));
    // A pen is centred on its path, so the border runs along an inset rectangle with a radius
    // smaller by half the pen's width: 28 becomes 27.5. The lower bound of 0 keeps a radius under
    // 0.5 from turning negative.
    const QRectF inner = ShapePaths::insetForBorder(rect, 1);
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    PaintBands::drawPath(painter,
                         ShapePaths::continuousRoundedRect(inner, qMax(0.0, cornerRadius - 0.5)));
}

void HoverCardSurface::paintBackground(QPainter &painter)
{
    // The palette's colours are part of the keys, so a change of palette never shows a stale card.
    const QString key = QStringLiteral("card fill r%1 %2")
                            .arg(m_cornerRadius)
                            .arg(Palette::surfaceWhite().rgba());
    // The radius is copied to a local so that the painting function depends on nothing but values
    // that are also in the key.
    const double radius = m_cornerRadius;
    CachedLayer::draw(painter, QRectF(rect()), key, [radius](QPainter &p, const QRectF &bounds) {
        paintFill(p, bounds, radius);
    });
}

void HoverCardSurface::paintOverlay(QPainter &painter)
{
    const QRectF bounds(rect());
    // The wash changes from frame to frame during a fade, so it stays out of the cached layer;
    // otherwise each step would need a key and an image of its own.
    const double wash = washOpacity();
    if (wash > 0)
        PaintBands::fillPath(painter, ShapePaths::continuousRoundedRect(bounds, m_cornerRadius),
                             Palette::withOpacity(Palette::inkColor(), wash));
    const QString key
        = QStringLiteral("card border r%1 %2").arg(m_cornerRadius).arg(Palette::inkColor().rgba());
    const double radius = m_cornerRadius;
    CachedLayer::draw(painter, bounds, key, [radius](QPainter &p, const QRectF &card) {
        // A wash of 0 makes the shared function draw the border alone, as the wash is already
        // painted beneath it.
        paintWashAndBorder(p, card, radius, 0);
    });
}

void HoverCardSurface::enterEvent(QEnterEvent *event)
{
    SurfaceWidget::enterEvent(event);
    // Hovering drives the same state as the setters, so a card highlighted by code also goes dark
    // when the pointer leaves it.
    if (m_hoverHighlights)
        setHighlightedAnimated(true);
}

void HoverCardSurface::leaveEvent(QEvent *event)
{
    SurfaceWidget::leaveEvent(event);
    if (m_hoverHighlights)
        setHighlightedAnimated(false);
}
