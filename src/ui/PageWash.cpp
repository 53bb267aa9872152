#include "PageWash.h"

#include "ImageBlur.h"
#include "ImageStrips.h"
#include "KitAccessibility.h"
#include "PaintBands.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>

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
    // A backdrop: nothing for assistive technology to read.
    KitAccessibility::setHidden(this);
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

namespace {

// The wash over a widget of the given size, its centre at the widget's.
void drawWash(QPainter &p, const QSize &size)
{
    const auto base = pageWashGradientColors(PageWashKind::Notice).second;
    p.fillRect(QRect(QPoint(), size), base);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF logical = PageWash::flattenedLogicalSize();
    const QRectF target(QPointF(size.width() / 2.0 - logical.width() / 2,
                                size.height() / 2.0 - logical.height() / 2),
                        logical);
    // Scaled up, the wash is a blend of every row it covers.
    const QImage &flattened = PageWash::flattenedImage();
    PaintBands::inBands(
        p, target, [&] { p.drawImage(target, flattened); }, ImageStrips::bandRows);
}

// Larger washes (a wide window on a dense screen) are drawn each time rather than kept.
constexpr qint64 keptPixelsAtMost = 4096 * 1024;

} // namespace

QImage PageWash::drawnAt(const QSize &size, qreal devicePixelRatio)
{
    // Scaling the flattened wash up is the costly part of drawing it, and a page's wash is
    // drawn again whenever anything above it repaints; the wash at a widget's size is kept
    // instead, and a paint copies the exposed part of it. A size is kept from the second time
    // it is asked for: while a window grows or is resized, each frame has a size of its own,
    // which is drawn where exposed, as it was, rather than whole into an image used once. Two
    // sizes are kept, the last used first, for a page whose wash is not the shell's.
    struct Key
    {
        QSize size;
        qreal ratio = 0;
        bool operator==(const Key &) const = default;
    };
    struct Drawn
    {
        Key key;
        QImage image;
    };
    static std::array<Drawn, 2> drawn;
    static std::array<Key, 2> askedOnce;
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > keptPixelsAtMost)
        return QImage();
    const Key key {size, devicePixelRatio};
    for (auto at = drawn.begin(); at != drawn.end(); ++at) {
        if (at->key == key) {
            std::rotate(drawn.begin(), at, at + 1);
            return drawn.front().image;
        }
    }
    if (std::find(askedOnce.begin(), askedOnce.end(), key) == askedOnce.end()) {
        std::rotate(askedOnce.begin(), askedOnce.end() - 1, askedOnce.end());
        askedOnce.front() = key;
        return QImage();
    }
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    {
        QPainter p(&image);
        drawWash(p, size);
    }
    std::rotate(drawn.begin(), drawn.end() - 1, drawn.end());
    drawn.front() = {key, image};
    return image;
}

void PageWash::paintEvent(QPaintEvent *event)
{
    if (size().isEmpty())
        return;
    QPainter p(this);
    const qreal ratio = devicePixelRatioF();
    const QImage image = drawnAt(size(), ratio);
    if (image.isNull()) {
        drawWash(p, size());
        return;
    }
    // A copy is a plain blit only under a clip of one rectangle: under a region of several (a
    // repaint of scattered parts, or around an opaque child), Qt blends it row by row over its
    // thread pool. Each rectangle of the region is copied under its own clip.
    const QRegion region = event->region() & rect();
    const bool several = region.rectCount() > 1;
    for (const QRect &exposed : region) {
        const QRectF source(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio);
        if (several) {
            p.save();
            p.setClipRect(exposed, Qt::IntersectClip);
        }
        p.drawImage(QRectF(exposed), image, source);
        if (several)
            p.restore();
    }
}
