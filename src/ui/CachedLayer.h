#pragma once

#include <functional>

class QPainter;
class QRectF;
class QString;

// Static shapes (fills, rims, shadows) painted once into a pixmap per key and device pixel
// ratio, then blitted. A blit only matches painting in place on whole device pixels, so other
// placements, and painters that scale or rotate, paint directly.
class CachedLayer
{
public:
    // `paint` draws into `bounds`; `key` must name everything it depends on except the
    // position of `bounds` and the device pixel ratio.
    static void draw(QPainter &painter, const QRectF &bounds, const QString &key,
                     const std::function<void(QPainter &, const QRectF &)> &paint);
};
