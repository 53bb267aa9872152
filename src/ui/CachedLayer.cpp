#include "CachedLayer.h"

#include "ImageStrips.h"

#include <QCache>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

// A screenful of cards and chips of a few sizes each, with room for a resize.
constexpr qsizetype cacheBytes = 24 * 1024 * 1024;
// Larger layers (a long list's card) are mostly out of view and are painted in place: the clip
// keeps that cheap, while a pixmap of them would push every small layer out of the cache.
constexpr qsizetype largestLayerBytes = 1024 * 1024;

bool onDevicePixel(double value, double dpr)
{
    const double scaled = value * dpr;
    return std::abs(scaled - std::round(scaled)) < 1e-6;
}

} // namespace

void CachedLayer::draw(QPainter &painter, const QRectF &bounds, const QString &key,
                       const std::function<void(QPainter &, const QRectF &)> &paint)
{
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform &transform = painter.transform();
    const QPointF origin = transform.map(bounds.topLeft());
    const QSize size = bounds.size().toSize();
    const qsizetype bytes = qsizetype(qRound(size.width() * dpr)) * qRound(size.height() * dpr) * 4;
    if (size.isEmpty() || bytes > largestLayerBytes || QSizeF(size) != bounds.size()
        || transform.type() > QTransform::TxTranslate || !onDevicePixel(origin.x(), dpr)
        || !onDevicePixel(origin.y(), dpr)) {
        painter.save();
        paint(painter, bounds);
        painter.restore();
        return;
    }
    static QCache<QString, QPixmap> cache(cacheBytes);
    const QString fullKey = key
        + QStringLiteral(" %1x%2 d%3 h%4")
              .arg(size.width())
              .arg(size.height())
              .arg(dpr)
              .arg(int(painter.renderHints()));
    if (const QPixmap *hit = cache.object(fullKey)) {
        ImageStrips::draw(painter, bounds.topLeft(), *hit);
        return;
    }
    QPixmap pixmap(QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        QPainter layer(&pixmap);
        layer.setRenderHints(painter.renderHints());
        paint(layer, QRectF(QPointF(0, 0), bounds.size()));
    }
    ImageStrips::draw(painter, bounds.topLeft(), pixmap);
    cache.insert(fullKey, new QPixmap(pixmap), bytes);
}
