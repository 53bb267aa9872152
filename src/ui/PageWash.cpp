#include "PageWash.h"

#include "ImageBlur.h"

#include <QImage>
#include <QPainter>

namespace {

// The wash is smooth, so it is flattened at 1/8 of its size and scaled up when drawn.
constexpr double washScale = 1.0 / 8.0;
constexpr double canvasWidth = 2000;
constexpr double canvasHeight = 1400;

void addEllipse(QImage &canvas, const QSizeF &size, const QColor &color, double blurRadius,
                const QPointF &offset)
{
    // The ellipse's shape, blurred and tinted.
    QImage layer(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(washScale, washScale);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QPointF centre(canvasWidth / 2 + offset.x(), canvasHeight / 2 + offset.y());
        p.drawEllipse(centre, size.width() / 2, size.height() / 2);
    }
    layer = ImageBlur::blurredShape(layer, blurRadius / 2 * washScale, color);
    QPainter p(&canvas);
    p.drawImage(0, 0, layer);
}

} // namespace

PageWash::PageWash(PageWashKind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
}

void PageWash::setKind(PageWashKind kind)
{
    // The kind is kept for the page's sake; it does not change the drawing.
    m_kind = kind;
}

QSizeF PageWash::flattenedLogicalSize()
{
    return {canvasWidth, canvasHeight};
}

const QImage &PageWash::flattenedImage()
{
    static const QImage image = [] {
        const auto [tint, base] = pageWashGradientColors(PageWashKind::Notice);
        QImage canvas(QSize(int(canvasWidth * washScale), int(canvasHeight * washScale)),
                      QImage::Format_ARGB32_Premultiplied);
        canvas.fill(base);
        addEllipse(canvas, {1600, 980}, tint, 112, {0, -40});
        addEllipse(canvas, {1400, 860}, tint, 96, {0, 80});
        addEllipse(canvas, {1200, 720}, base, 72, {0, 20});
        return canvas.convertToFormat(QImage::Format_RGB32);
    }();
    return image;
}

void PageWash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto base = pageWashGradientColors(PageWashKind::Notice).second;
    p.fillRect(rect(), base);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = flattenedLogicalSize();
    const QRectF target(
        QPointF(width() / 2.0 - size.width() / 2, height() / 2.0 - size.height() / 2), size);
    p.drawImage(target, flattenedImage());
}
