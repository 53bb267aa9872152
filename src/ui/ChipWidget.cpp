/*
 * Sizes and paints a chip around content that a subclass measures and draws. A paint runs fill,
 * content, rim in that order, and a ShadowCaster is given the look beyond the edge. The static
 * functions apply the same padding and drawing without a widget, so a view that paints chips
 * itself gets matching sizes and pixels. A subclass calls contentChanged when its content changes.
 */
#include "ChipWidget.h"

#include "CachedLayer.h"
#include "ChipSurfaceChrome.h"
#include "KitEnvironment.h"
#include "PaintBands.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// The caster is not configured here: configureShadow is virtual, and a call from this constructor
// would miss a subclass's override. The Polish event, which Qt sends before the widget is first
// shown, does it instead.
ChipWidget::ChipWidget(QWidget *parent)
    : QWidget(parent)
    , m_caster(new ShadowCaster(this, ShadowCaster::Shape::Capsule))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChipWidget::setChipHeight(std::optional<double> height)
{
    if (m_height == height)
        return;
    m_height = height;
    contentChanged();
}

ChipSurface ChipWidget::surface() const
{
    return KitEnvironment::chipSurface(this);
}

// On a surface without a shadow the shadow fields keep their defaults, transparent and without
// blur. The outer stroke is set either way, because the rim's outer half is needed on both
// surfaces.
ChipWidget::Chrome ChipWidget::surfaceChrome(ChipSurface surface)
{
    Chrome chrome;
    chrome.fill = ChipSurfaceChrome::fillColor(surface);
    chrome.rim = ChipSurfaceChrome::rimColor();
    chrome.outerStroke = ChipSurfaceChrome::rimColor();
    if (ChipSurfaceChrome::hasShadow(surface)) {
        chrome.shadow = ChipSurfaceChrome::shadowColor();
        chrome.blurRadius = ChipSurfaceChrome::shadowBlurRadius;
        chrome.offset = ChipSurfaceChrome::shadowOffset();
    }
    return chrome;
}

// Rounds up so that a fraction never cuts the content. Content of 41.2 by 15.6 gives 62 by 30;
// with a fixed height of 24 it gives 62 by 24, whatever the content's own height.
QSize ChipWidget::sizeFor(const QSizeF &content, std::optional<double> height)
{
    const double h = height ? *height : content.height() + 14;
    return {int(std::ceil(content.width() + 20)), int(std::ceil(h))};
}

// The side padding plus a square of the chip's height, but never wider than the hint: 120 by 30
// gives 50 by 30, while 44 by 30 stays as it is.
QSize ChipWidget::minimumSizeFor(const QSize &hint)
{
    return {qMin(hint.width(), 20 + hint.height()), hint.height()};
}

// Only the sides are inset. The content gets the full height and has to place itself vertically.
QRectF ChipWidget::contentRectOf(const QRectF &bounds)
{
    return bounds.adjusted(10, 0, -10, 0);
}

void ChipWidget::paintInPlace(QPainter &painter, const QRect &bounds, const Chrome &chrome,
                              const std::function<void(QPainter &, const QRectF &)> &content)
{
    // The part outside the capsule is painted before the clip is set, since the clip would cut it
    // away. The margin widens the painted area enough for the blur and the offset.
    const int m = ShadowCaster::marginFor(chrome.blurRadius, chrome.offset);
    const QRectF shape(bounds);
    ShadowCaster::paintOutside(painter, ShadowCaster::Shape::Capsule, shape, 0,
                               QRectF(bounds.adjusted(-m, -m, m, m)), chrome.shadow,
                               chrome.blurRadius, chrome.offset, chrome.outerStroke);
    painter.save();
    // Stands in for a widget's own edge, which cuts off the outer half of the rim. Intersecting
    // keeps a clip the caller has already set, and restore() brings that one back.
    painter.setClipRect(shape, Qt::IntersectClip);
    // The fill and the rim are the same for every chip of a width: blitted, not rasterised.
    const QColor fill = chrome.fill;
    CachedLayer::draw(painter, shape, QStringLiteral("chip fill %1").arg(fill.rgba()),
                      [fill](QPainter &layer, const QRectF &bounds) {
                          PaintBands::fillPath(layer, ShapePaths::capsule(bounds), fill);
                      });
    // Comes between fill and rim, so that the hairline stays on top where the content reaches the
    // edge.
    content(painter, contentRectOf(shape));
    const QColor rim = chrome.rim;
    CachedLayer::draw(painter, shape, QStringLiteral("chip rim %1").arg(rim.rgba()),
                      [rim](QPainter &layer, const QRectF &bounds) {
                          layer.setPen(QPen(rim, 1));
                          layer.setBrush(Qt::NoBrush);
                          PaintBands::drawPath(layer, ShapePaths::capsule(bounds));
                      });
    painter.restore();
}

QSize ChipWidget::sizeHint() const
{
    return sizeFor(contentSize(), m_height);
}

QSize ChipWidget::minimumSizeHint() const
{
    return minimumSizeFor(sizeHint());
}

QRectF ChipWidget::contentRect() const
{
    return contentRectOf(QRectF(rect()));
}

// Both calls are needed: content that changes but keeps its size leaves the geometry alone and
// would not be repainted by updateGeometry().
void ChipWidget::contentChanged()
{
    updateGeometry();
    update();
}

void ChipWidget::paintChrome(QPainter &painter, const QRectF &rect)
{
    ChipSurfaceChrome::paintFill(painter, rect, surface());
}

void ChipWidget::paintChromeOverlay(QPainter &painter, const QRectF &rect)
{
    ChipSurfaceChrome::paintRim(painter, rect);
}

void ChipWidget::configureShadow(ShadowCaster *caster)
{
    ChipSurfaceChrome::configureCaster(caster, surface());
}

void ChipWidget::refreshChrome()
{
    configureShadow(m_caster);
}

bool ChipWidget::event(QEvent *event)
{
    // Only the caster has to be told. The default fill and rim look up their colours at each
    // paint.
    if (event->type() == KitEnvironment::chipSurfaceChangeEvent()
        || event->type() == QEvent::ParentChange || event->type() == QEvent::Polish)
        refreshChrome();
    return QWidget::event(event);
}

void ChipWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    paintChrome(p, bounds);
    paintContent(p, contentRect());
    paintChromeOverlay(p, bounds);
}
