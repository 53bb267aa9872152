#include "ImageStrips.h"

#include "PaintBands.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

void drawPart(QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source)
{
    painter.drawImage(target, image, source);
}

void drawPart(QPainter &painter, const QRectF &target, const QPixmap &pixmap, const QRectF &source)
{
    painter.drawPixmap(target, pixmap, source);
}

template<typename Picture>
void drawBands(QPainter &painter, const QPointF &at, const Picture &picture, int firstRow,
               int rowCount)
{
    const int width = picture.width();
    firstRow = std::max(firstRow, 0);
    rowCount = std::min(rowCount, picture.height() - firstRow);
    if (width <= 0 || rowCount <= 0)
        return;
    const double ratio = picture.devicePixelRatio();
    const std::optional<QRectF> bounds = PaintBands::visibleDeviceRect(painter);
    const QTransform &toDevice = painter.deviceTransform();
    // Between device pixels (a point at a scale of 1.5, or half a point at 2), each band's edge
    // row would be covered in part by two bands and blended twice under antialiasing: a faint
    // line every band. The picture is placed on whole device pixels instead, as a single draw
    // of it lands; bands then meet on whole rows.
    QPointF origin = at;
    if (toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0) {
        const QPointF device = toDevice.map(at);
        origin = toDevice.inverted().map(
            QPointF(std::floor(device.x() + 0.5), std::floor(device.y() + 0.5)));
    }
    // A clip along an outline (a shadow drawn only outside its shape) cuts each row into many
    // runs at its antialiased edge; under a clip, the bands are as short as a shape's.
    const int band = painter.hasClipping() ? PaintBands::bandRows : ImageStrips::bandRows;
    for (int done = 0; done < rowCount; done += band) {
        const int rows = std::min(band, rowCount - done);
        const QRectF target(origin.x(), origin.y() + done / ratio, width / ratio, rows / ratio);
        // A band out of sight costs its call; a tall shadow has hundreds of them.
        if (bounds && !toDevice.mapRect(target).adjusted(-1, -1, 1, 1).intersects(*bounds))
            continue;
        drawPart(painter, target, picture, QRectF(0, firstRow + done, width, rows));
    }
}

} // namespace

void ImageStrips::draw(QPainter &painter, const QPointF &at, const QImage &image)
{
    drawBands(painter, at, image, 0, image.height());
}

void ImageStrips::draw(QPainter &painter, const QPointF &at, const QPixmap &pixmap)
{
    drawBands(painter, at, pixmap, 0, pixmap.height());
}

void ImageStrips::drawRows(QPainter &painter, const QPointF &at, const QImage &image, int firstRow,
                           int rowCount)
{
    drawBands(painter, at, image, firstRow, rowCount);
}
