#include "PaintBands.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

std::optional<QRectF> PaintBands::visibleDeviceRect(QPainter &painter)
{
    std::optional<QRectF> bounds;
    if (const QPaintEngine *engine = painter.paintEngine()) {
        const QRegion system = engine->systemClip();
        if (!system.isEmpty())
            bounds = QRectF(system.boundingRect());
    }
    // An image or a pixmap painted on directly has no system clip: its pixels bound it.
    if (!bounds) {
        if (const QPaintDevice *device = painter.device();
            device
            && (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap))
            bounds = QRectF(0, 0, device->width(), device->height());
    }
    if (painter.hasClipping()) {
        const QRectF clip = painter.deviceTransform().mapRect(painter.clipBoundingRect());
        bounds = bounds ? bounds->intersected(clip) : clip;
    }
    return bounds;
}

namespace {

// The bands over `logicalBounds` widened by `deviceMargin` device pixels on every side.
void paintInBands(QPainter &painter, const QRectF &logicalBounds, double deviceMargin, int rows,
                  const std::function<void()> &paint)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QTransform toDevice = painter.deviceTransform();
    if (!engine || engine->type() != QPaintEngine::Raster
        || toDevice.type() > QTransform::TxScale || !toDevice.isInvertible()) {
        paint();
        return;
    }
    // And a pixel of antialiasing beyond the shape on each side.
    const double margin = deviceMargin + 1;
    QRectF device = toDevice.mapRect(logicalBounds).adjusted(-margin, -margin, margin, margin);
    if (const std::optional<QRectF> visible = PaintBands::visibleDeviceRect(painter)) {
        if (visible->isEmpty())
            return;
        device = device.intersected(visible->adjusted(-1, -1, 1, 1));
    }
    if (device.isEmpty())
        return;
    const int top = int(std::floor(device.top()));
    const int bottom = int(std::ceil(device.bottom()));
    rows = std::max(rows, 1);
    if (bottom - top <= rows) {
        paint();
        return;
    }
    const double left = std::floor(device.left());
    const double width = std::ceil(device.right()) - left;
    const QTransform toLogical = toDevice.inverted();
    // Without a clip of its own, the painter is saved once and each band replaces the last one's
    // clip; with one, each band narrows it and is undone.
    const bool clipped = painter.hasClipping();
    if (!clipped)
        painter.save();
    for (int row = top; row < bottom; row += rows) {
        const QRectF band(left, row, width, std::min(rows, bottom - row));
        if (clipped)
            painter.save();
        painter.setClipRect(toLogical.mapRect(band), clipped ? Qt::IntersectClip : Qt::ReplaceClip);
        paint();
        if (clipped)
            painter.restore();
    }
    if (!clipped)
        painter.restore();
}

} // namespace

void PaintBands::inBands(QPainter &painter, const QRectF &logicalBounds,
                         const std::function<void()> &paint, int rows)
{
    paintInBands(painter, logicalBounds, 0, rows, paint);
}

void PaintBands::fillPath(QPainter &painter, const QPainterPath &path, const QBrush &brush)
{
    paintInBands(painter, path.controlPointRect(), 0, bandRows,
                 [&] { painter.fillPath(path, brush); });
}

void PaintBands::drawPath(QPainter &painter, const QPainterPath &path)
{
    // The stroke reaches half its width beyond the outline, further at a mitred corner or a
    // square cap; a cosmetic pen's width is in device pixels (a width of 0 draws one).
    const QPen pen = painter.pen();
    double reach = 0;
    if (pen.style() != Qt::NoPen) {
        const double half = std::max(pen.widthF(), 1.0) / 2;
        reach = pen.joinStyle() == Qt::MiterJoin ? half * std::max(1.0, pen.miterLimit()) : half;
        if (pen.capStyle() == Qt::SquareCap)
            reach = std::max(reach, half * std::numbers::sqrt2);
    }
    const bool cosmetic = pen.isCosmetic();
    const QRectF bounds = path.controlPointRect();
    paintInBands(painter,
                 cosmetic ? bounds : bounds.adjusted(-reach, -reach, reach, reach),
                 cosmetic ? reach : 0, bandRows, [&] { painter.drawPath(path); });
}
