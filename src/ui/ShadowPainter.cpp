#include "ShadowPainter.h"

#include "ImageBlur.h"
#include "ShapePaths.h"

#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

enum class Outline { Rounded, Circle };

// The blurred shape, tinted with the opaque shadow colour `rgb`; kept per colour, so that a
// paint draws it without copying it.
QImage shadowMask(const QSizeF &size, double cornerRadius, Outline outline, double blurRadius,
                  double dpr, QRgb rgb)
{
    static QCache<QString, QImage> cache(32 * 1024 * 1024);
    const QString key = QStringLiteral("%1x%2 r%3 o%4 b%5 d%6 c%7")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(cornerRadius)
                            .arg(int(outline))
                            .arg(blurRadius)
                            .arg(dpr)
                            .arg(rgb);
    if (QImage *hit = cache.object(key))
        return *hit;
    const double margin = std::ceil(blurRadius * 1.5);
    const QSize pixels((size.width() + 2 * margin) * dpr + 0.5,
                       (size.height() + 2 * margin) * dpr + 0.5);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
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
    QImage blurred = ImageBlur::blurred(image, blurRadius / 2 * dpr);
    {
        QPainter tint(&blurred);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(blurred.rect(), QColor(rgb));
    }
    blurred.setDevicePixelRatio(dpr);
    cache.insert(key, new QImage(blurred), int(blurred.sizeInBytes()));
    return blurred;
}

void draw(QPainter &painter, const QRectF &rect, double cornerRadius, Outline outline,
          const QColor &color, double blurRadius, const QPointF &offset)
{
    if (rect.isEmpty() || color.alpha() == 0)
        return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage mask
        = shadowMask(rect.size(), cornerRadius, outline, blurRadius, dpr, color.rgb());
    const double margin = std::ceil(blurRadius * 1.5);
    painter.save();
    painter.setOpacity(painter.opacity() * color.alphaF());
    painter.drawImage(rect.topLeft() + offset - QPointF(margin, margin), mask);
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
