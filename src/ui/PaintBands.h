#pragma once

#include <functional>
#include <optional>

class QBrush;
class QPainter;
class QPainterPath;
class QRectF;

// Fills and strokes of the shapes that widgets paint again and again (tabs, chips, capsules,
// cards), drawn in bands of a few device rows.
//
// Qt's raster engine hands any single blend of 96 spans or more to its shared thread pool and
// waits until the pool is done. An antialiased capsule two dozen rows tall is enough, and for
// shapes this small the hand-off (threads woken, the painting thread asleep until they finish)
// costs several times the fill itself. Each band is clipped to whole device rows and keeps its
// blends below that mark; a pixel's coverage does not depend on the clip, so the pixels are
// those of a single fill. Painters that are not raster, or that rotate or shear, paint once.
namespace PaintBands {

// Device rows per band: an antialiased outline gives a handful of spans a row, and a band of
// this many rows stays below the engine's threshold even where a curve runs nearly level.
inline constexpr int bandRows = 8;

// What the painter can still change, in device pixels: its system clip (an image's or a pixmap's
// pixels when it has none) and its clip; empty when they do not meet, and none when none of them
// is known.
std::optional<QRectF> visibleDeviceRect(QPainter &painter);

// Calls `paint` once per band of `rows` device rows over those that `logicalBounds` covers, with
// the painter clipped to the band (within any clip it had); bands out of sight are skipped.
// `paint` must draw nothing outside `logicalBounds`, and it may change the painter's state only
// between its own save() and restore(). An image or a plain rectangle gives a span or three a
// row, and may take taller bands.
void inBands(QPainter &painter, const QRectF &logicalBounds, const std::function<void()> &paint,
             int rows = bandRows);

// As QPainter::fillPath.
void fillPath(QPainter &painter, const QPainterPath &path, const QBrush &brush);
// As QPainter::drawPath, with the painter's pen and brush.
void drawPath(QPainter &painter, const QPainterPath &path);

} // namespace PaintBands
