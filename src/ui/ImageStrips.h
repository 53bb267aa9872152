#pragma once

class QImage;
class QPainter;
class QPixmap;
class QPointF;

// Draws images in horizontal bands of a few dozen device rows. The raster engine hands a blend
// of many scanlines to its worker threads, and waiting for them costs a frame more than the
// blend itself; bands that short stay on the painting thread and give the same pixels.
class ImageStrips
{
public:
    // Device rows per band: a picture gives a run a row, and even a repaint of three runs a row
    // stays below the engine's threshold. Under a clip set on the painter, the bands have
    // PaintBands::bandRows rows.
    static constexpr int bandRows = 30;

    // The whole image or pixmap with its top left at `at`, as QPainter::drawImage would.
    static void draw(QPainter &painter, const QPointF &at, const QImage &image);
    static void draw(QPainter &painter, const QPointF &at, const QPixmap &pixmap);
    // The image's rows [firstRow, firstRow + rowCount) with the first of them at `at`.
    static void drawRows(QPainter &painter, const QPointF &at, const QImage &image, int firstRow,
                         int rowCount);
};
