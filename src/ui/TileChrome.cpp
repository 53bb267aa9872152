/*
 * Draws a tile's background and border from cached pixmaps, one for the layer below the content
 * and one for the layer above it. Both paint functions draw at the painter's origin, so the caller
 * first moves that to the tile's corner, then calls paintUnder, draws the content and calls
 * paintOver. An empty size draws nothing.
 */
#include "TileChrome.h"

#include "HoverCardSurface.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QCache>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

enum class ChromeLayer { Under, Over };

// A home grid holds tiles of two or three sizes at once; the cap leaves room for a resize.
constexpr qsizetype chromeCacheBytes = 16 * 1024 * 1024;

// Whatever changes the look of a layer has to be part of the key, or an old pixmap would be drawn.
QPixmap layer(ChromeLayer which, const QSize &size, double cornerRadius, double dpr)
{
    static QCache<QString, QPixmap> cache(chromeCacheBytes);
    // The palette's colours are part of the key, so a change of palette never shows stale chrome.
    const QString key = QStringLiteral("%1 %2x%3 r%4 d%5 %6 %7")
                            .arg(int(which))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(cornerRadius)
                            .arg(dpr)
                            .arg(Palette::surfaceWhite().rgba())
                            .arg(Palette::inkColor().rgba());
    if (const QPixmap *hit = cache.object(key))
        return *hit;
    QPixmap pixmap(QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)));
    // Set before painting, so that the painter works in the tile's logical units on a pixmap of
    // device pixels.
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends this painter before the pixmap is copied.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card(QPointF(0, 0), QSizeF(size));
        if (which == ChromeLayer::Under) {
            HoverCardSurface::paintShadow(p, card, cornerRadius);
            HoverCardSurface::paintFill(p, card, cornerRadius);
        } else {
            HoverCardSurface::paintWashAndBorder(p, card, cornerRadius, 0);
        }
    }
    // The cost is counted at 4 bytes a pixel: 200x100 at ratio 2 costs 320000, so 52 such pixmaps
    // fit.
    const qsizetype bytes = qsizetype(pixmap.width()) * pixmap.height() * 4;
    cache.insert(key, new QPixmap(pixmap), bytes);
    return pixmap;
}

double ratioOf(const QPainter &painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace

void TileChrome::paintUnder(QPainter &painter, const QSize &size, double cornerRadius)
{
    if (size.isEmpty())
        return;
    painter.drawPixmap(QPointF(0, 0),
                       layer(ChromeLayer::Under, size, cornerRadius, ratioOf(painter)));
}

void TileChrome::paintOver(QPainter &painter, const QSize &size, double cornerRadius,
                           double washOpacity)
{
    if (size.isEmpty())
        return;
    // The wash is filled on each call because its opacity is not in the key; it goes below the
    // border.
    if (washOpacity > 0)
        painter.fillPath(
            ShapePaths::continuousRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), cornerRadius),
            Palette::withOpacity(Palette::inkColor(), washOpacity));
    painter.drawPixmap(QPointF(0, 0),
                       layer(ChromeLayer::Over, size, cornerRadius, ratioOf(painter)));
}
