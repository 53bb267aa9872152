#include "ShadowPainter.h"

#include "ImageBlur.h"
#include "ImageStrips.h"
#include "ShapePaths.h"

#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

enum class Outline { Rounded, Circle };

// Device rows of the repeated middle kept in the image of a tall shadow.
constexpr int middleTileRows = ImageStrips::bandRows;

// The blurred shape, tinted with the opaque shadow colour. A long shape is blurred short: away
// from the corners every row (and column) of its straight sides blurs to the same pixels, so one
// middle row and column stand for all of them. The middle column is copied across the image's
// full width; the middle row is kept `middleTileRows` times and drawn down the side as often as
// the full height asks.
struct ShadowImage
{
    QImage image;
    int topRows = 0;
    // Device rows the middle row fills in the full shadow; 0 when the image is the full shadow.
    int middleRows = 0;
};

double marginOf(double blurRadius)
{
    return std::ceil(blurRadius * 1.5);
}

// How far, in device pixels, a pixel of the blurred image depends on the shape: the three box
// passes' radii, each at most half the largest box.
int blurReach(double sigma)
{
    return int(std::ceil(1.5 * (std::sqrt(4 * sigma * sigma + 1) + 1)));
}

// Device pixels a side of `length` points may be shortened by before the blur: both ends keep
// their corner's reach, the blur's reach past it and a pixel of edge softening.
int spareLength(double length, double cornerReach, double dpr, int reach)
{
    const int kept = 2 * (int(std::ceil(cornerReach * dpr)) + reach + 3);
    const int spare = int(std::floor(length * dpr)) - kept;
    // A few rows save nothing worth the copies.
    return spare >= 16 ? spare : 0;
}

QSize imagePixels(const QSizeF &size, double margin, double dpr)
{
    return {int((size.width() + 2 * margin) * dpr + 0.5),
            int((size.height() + 2 * margin) * dpr + 0.5)};
}

QImage blurredShape(const QSizeF &size, double cornerRadius, Outline outline, double blurRadius,
                    double dpr, QRgb rgb)
{
    const double margin = marginOf(blurRadius);
    QImage image(imagePixels(size, margin, dpr), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        const QRectF shape(margin, margin, size.width(), size.height());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        if (outline == Outline::Circle)
            p.drawEllipse(shape);
        else
            p.drawPath(ShapePaths::continuousRoundedRect(shape, cornerRadius));
    }
    return ImageBlur::blurredShape(image, blurRadius / 2 * dpr, QColor(rgb));
}

// `source` with its column `column` repeated so that the image is `width` pixels wide.
QImage widened(const QImage &source, int column, int width)
{
    if (width == source.width())
        return source;
    QImage wide(width, source.height(), QImage::Format_ARGB32_Premultiplied);
    const int extra = width - source.width();
    const int rightColumns = source.width() - column - 1;
    for (int y = 0; y < source.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(wide.scanLine(y));
        std::memcpy(out, in, size_t(column) * sizeof(QRgb));
        std::fill(out + column, out + column + extra + 1, in[column]);
        std::memcpy(out + column + extra + 1, in + column + 1, size_t(rightColumns) * sizeof(QRgb));
    }
    return wide;
}

// `source` with its row `row` kept `copies` times.
QImage withRepeatedRow(const QImage &source, int row, int copies)
{
    QImage tall(source.width(), source.height() - 1 + copies, QImage::Format_ARGB32_Premultiplied);
    const size_t bytes = size_t(source.width()) * sizeof(QRgb);
    int out = 0;
    for (int y = 0; y < source.height(); ++y) {
        const int times = y == row ? copies : 1;
        for (int k = 0; k < times; ++k)
            std::memcpy(tall.scanLine(out++), source.constScanLine(y), bytes);
    }
    return tall;
}

ShadowImage shadowImage(const QSizeF &size, double cornerRadius, Outline outline, double blurRadius,
                        double dpr, QRgb rgb)
{
    const double margin = marginOf(blurRadius);
    const QSize full = imagePixels(size, margin, dpr);
    double radius = 0;
    int spareWidth = 0;
    int spareHeight = 0;
    if (outline == Outline::Rounded) {
        radius = std::clamp(cornerRadius, 0.0, std::min(size.width(), size.height()) / 2);
        // A corner's curve starts at most 1.28 radii before the corner.
        const double cornerReach = 1.28 * radius;
        const int reach = blurReach(blurRadius / 2 * dpr);
        spareWidth = spareLength(size.width(), cornerReach, dpr, reach);
        spareHeight = spareLength(size.height(), cornerReach, dpr, reach);
    }
    const QSizeF shortSize(size.width() - spareWidth / dpr, size.height() - spareHeight / dpr);
    const bool tiled = spareHeight > 0;

    static QCache<QString, ShadowImage> cache(32 * 1024 * 1024);
    // The kept image depends on the full width (the middle column is copied across it) but not
    // on the full height of a tall shape.
    const QString key = QStringLiteral("%1x%2 w%3 t%4 r%5 o%6 b%7 d%8 c%9")
                            .arg(shortSize.width())
                            .arg(shortSize.height())
                            .arg(full.width())
                            .arg(int(tiled))
                            .arg(radius)
                            .arg(int(outline))
                            .arg(blurRadius)
                            .arg(dpr)
                            .arg(rgb);
    ShadowImage made;
    if (const ShadowImage *hit = cache.object(key)) {
        made = *hit;
    } else {
        QImage image = blurredShape(shortSize, outline == Outline::Circle ? 0 : radius, outline,
                                    blurRadius, dpr, rgb);
        // The shape's middle lies in the straight stretch the blur left alike.
        image = widened(image, image.width() / 2, std::max(full.width(), image.width()));
        made.topRows = image.height();
        if (tiled) {
            made.topRows = image.height() / 2;
            image = withRepeatedRow(image, made.topRows, middleTileRows);
            made.middleRows = 1;
        }
        image.setDevicePixelRatio(dpr);
        made.image = image;
        cache.insert(key, new ShadowImage(made), int(image.sizeInBytes()));
    }
    if (tiled) {
        // The short image's height plus what was taken off.
        const int shortHeight = made.image.height() - middleTileRows + 1;
        made.middleRows = 1 + std::max(0, full.height() - shortHeight);
    }
    return made;
}

void drawShadowImage(QPainter &painter, const QPointF &at, const ShadowImage &shadow)
{
    const QImage &image = shadow.image;
    if (shadow.middleRows == 0) {
        ImageStrips::draw(painter, at, image);
        return;
    }
    const double ratio = image.devicePixelRatio();
    ImageStrips::drawRows(painter, at, image, 0, shadow.topRows);
    for (int done = 0; done < shadow.middleRows; done += middleTileRows) {
        const int rows = std::min(middleTileRows, shadow.middleRows - done);
        ImageStrips::drawRows(painter, at + QPointF(0, (shadow.topRows + done) / ratio), image,
                              shadow.topRows, rows);
    }
    const int bottomFirst = shadow.topRows + middleTileRows;
    ImageStrips::drawRows(painter, at + QPointF(0, (shadow.topRows + shadow.middleRows) / ratio),
                          image, bottomFirst, image.height() - bottomFirst);
}

void draw(QPainter &painter, const QRectF &rect, double cornerRadius, Outline outline,
          const QColor &color, double blurRadius, const QPointF &offset)
{
    if (rect.isEmpty() || color.alpha() == 0)
        return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const ShadowImage shadow
        = shadowImage(rect.size(), cornerRadius, outline, blurRadius, dpr, color.rgb());
    const double margin = marginOf(blurRadius);
    painter.save();
    painter.setOpacity(painter.opacity() * color.alphaF());
    drawShadowImage(painter, rect.topLeft() + offset - QPointF(margin, margin), shadow);
    painter.restore();
}

} // namespace

void ShadowPainter::drawRoundedShadow(QPainter &painter, const QRectF &rect, double cornerRadius,
                                      const QColor &color, double blurRadius, const QPointF &offset)
{
    draw(painter, rect, cornerRadius, Outline::Rounded, color, blurRadius, offset);
}

void ShadowPainter::drawCapsuleShadow(QPainter &painter, const QRectF &rect, const QColor &color,
                                      double blurRadius, const QPointF &offset)
{
    draw(painter, rect, std::min(rect.width(), rect.height()) / 2, Outline::Rounded, color,
         blurRadius, offset);
}

void ShadowPainter::drawCircleShadow(QPainter &painter, const QRectF &rect, const QColor &color,
                                     double blurRadius, const QPointF &offset)
{
    draw(painter, rect, 0, Outline::Circle, color, blurRadius, offset);
}
