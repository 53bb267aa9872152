/*
 * Turns a named asset into a toned glass image and a blurred shadow, and caches both for the
 * screen's pixel ratio. The static functions work in device pixels and set the ratio only on the
 * finished image. The widget paints the group itself, while a sibling kept just beneath it paints
 * the shadow, which reaches past the widget's own bounds. Both paint paths fill the same cache,
 * and changing the name, side or tone empties it.
 */
#include "LiquidGlassAssetIcon.h"

#include "ImageBlur.h"
#include "LiquidGlassFill.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

#include <cmath>

namespace {

constexpr char searchPrefix[] = "kelvraassets";

QString assetPath(const QString &assetName)
{
    // A function-local static runs its initialiser on the first lookup only, so the folder is
    // added to the search path once.
    static const bool registered = [] {
        QDir::addSearchPath(QString::fromLatin1(searchPrefix), QStringLiteral(":/kelvra/assets"));
        return true;
    }();
    Q_UNUSED(registered);
    if (assetName.isEmpty())
        return {};
    // The order decides: an SVG wins over a PNG of the same name.
    for (const char *suffix : {".svg", ".png"}) {
        const QString path = QString::fromLatin1(searchPrefix) + QLatin1Char(':') + assetName
            + QString::fromLatin1(suffix);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

// A square canvas in device pixels.
QImage canvas(double side, double dpr)
{
    // Rounds to whole pixels: a side of 15 at ratio 1.5 is 22.5 and gives 23. At least 1 keeps the
    // image from being null.
    const int pixels = qMax(1, int(std::lround(side * dpr)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Keeps `image` only where `mask` is opaque.
void maskBy(QImage &image, const QImage &mask)
{
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
}

// The weights add up to 10000, so the grey cannot exceed the largest channel, nor therefore the
// alpha. Channels 200, 100, 50 give 1176500 / 10000, cut to 117.
void makeGrey(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Premultiplied channels stay premultiplied under a weighted sum.
            const int grey = (qRed(c) * 2126 + qGreen(c) * 7152 + qBlue(c) * 722) / 10000;
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
}

} // namespace

// Paints the icon's shadow past its edge, from a sibling just under it.
class LiquidGlassAssetIcon::ShadowCast : public QWidget
{
public:
    ShadowCast(LiquidGlassAssetIcon *icon, QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
    {
        // The cast overlaps the icon's neighbours by the shadow margin, so clicks there must pass
        // through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_icon)
            m_icon->paintShadow(this);
    }

private:
    QPointer<LiquidGlassAssetIcon> m_icon;
};

LiquidGlassAssetIcon::LiquidGlassAssetIcon(const QString &assetName, double side,
                                           LiquidGlassIconTone tone, QWidget *parent)
    : QWidget(parent)
    , m_assetName(assetName)
    , m_side(side)
    , m_tone(tone)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_NoSystemBackground);
}

void LiquidGlassAssetIcon::setAssetName(const QString &assetName)
{
    if (m_assetName == assetName)
        return;
    m_assetName = assetName;
    changed();
}

void LiquidGlassAssetIcon::setSide(double side)
{
    if (m_side == side)
        return;
    m_side = side;
    setFixedSize(sizeHint());
    changed();
}

void LiquidGlassAssetIcon::setTone(LiquidGlassIconTone tone)
{
    if (m_tone == tone)
        return;
    m_tone = tone;
    changed();
}

LiquidGlassAssetIcon::~LiquidGlassAssetIcon()
{
    // The cast is a child of the icon's parent, not of the icon, so it has to be deleted here. If
    // the parent has already deleted it, the QPointer is null and nothing happens.
    delete m_shadowCast.data();
}

void LiquidGlassAssetIcon::changed()
{
    // A null group is what makes refreshCache render again.
    m_group = QImage();
    m_shadow = QImage();
    update();
    if (m_shadowCast)
        m_shadowCast->update();
}

QSize LiquidGlassAssetIcon::sizeHint() const
{
    const int pixels = int(std::ceil(m_side));
    return {pixels, pixels};
}

// The result keeps a pixel ratio of 1, so that callers can mask and draw it pixel for pixel.
QImage LiquidGlassAssetIcon::fittedAsset(const QString &assetName, double side, double dpr)
{
    const QString path = assetPath(assetName);
    if (path.isEmpty())
        return {};
    QImage result = canvas(side, dpr);
    const QRectF frame(0, 0, result.width(), result.height());
    QPainter p(&result);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        QSizeF size = renderer.defaultSize();
        // An SVG without a size of its own fills the whole square.
        if (size.isEmpty())
            size = frame.size();
        // A 100 by 50 drawing in a 40 by 40 frame becomes 40 by 20, then is centred with 10 pixels
        // free above and below.
        size.scale(frame.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(frame.center());
        renderer.render(&p, target);
    } else {
        const QImage image(path);
        if (image.isNull())
            return {};
        QSizeF size = image.size();
        size.scale(frame.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(frame.center());
        p.drawImage(target, image);
    }
    return result;
}

QImage LiquidGlassAssetIcon::renderGroup(const QString &assetName, double side,
                                         LiquidGlassIconTone tone, double dpr)
{
    const QImage fitted = fittedAsset(assetName, side, dpr);
    if (fitted.isNull())
        return {};

    // Glass in the shape of the icon, the icon over it, as one group.
    QImage group = canvas(side, dpr);
    {
        // The braces end this painter before maskBy opens another on the same image, which takes
        // one painter at a time.
        QPainter p(&group);
        LiquidGlassFill::paint(p, QRectF(0, 0, group.width(), group.height()));
    }
    maskBy(group, fitted);
    {
        QPainter p(&group);
        p.drawImage(0, 0, fitted);
    }
    if (tone == LiquidGlassIconTone::Muted)
        makeGrey(group);

    if (tone != LiquidGlassIconTone::Solid) {
        QImage highlight = canvas(side, dpr);
        {
            QPainter p(&highlight);
            QLinearGradient gradient(0, 0, 0, highlight.height());
            if (tone == LiquidGlassIconTone::Muted) {
                gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.92f));
                gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.22f));
            } else {
                gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.78f));
                gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
            }
            p.fillRect(highlight.rect(), gradient);
        }
        // Without the mask, the highlight would also whiten the square around the icon's shape.
        maskBy(highlight, fitted);
        QPainter p(&group);
        p.setCompositionMode(QPainter::CompositionMode_Screen);
        p.drawImage(0, 0, highlight);
    }
    // Set last: with a ratio of 2 already in place, the painters above would scale their pixel
    // coordinates up twofold.
    group.setDevicePixelRatio(dpr);
    return group;
}

QImage LiquidGlassAssetIcon::renderShadow(const QImage &group)
{
    if (group.isNull())
        return {};
    const double dpr = group.devicePixelRatio();
    // Rounded up so the margin is never short: 8 at ratio 1.1 is 8.8 and gives 9 pixels.
    const int margin = int(std::ceil(shadowMargin * dpr));
    QImage shadow(group.width() + 2 * margin, group.height() + 2 * margin,
                  QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        // At ratio 1 the copy draws at its full pixel size; the caller's group keeps its own
        // ratio.
        QImage unscaled = group;
        unscaled.setDevicePixelRatio(1);
        p.drawImage(QPointF(margin, margin + shadowOffset * dpr), unscaled);
        // SourceIn swaps the colours for black and scales its alpha by the group's: an opaque
        // pixel ends at 0.12, a half-transparent one at 0.06.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), QColor::fromRgbF(0, 0, 0, 0.12f));
    }
    shadow = ImageBlur::blurredShape(shadow, shadowRadius / 2 * dpr, Qt::black);
    shadow.setDevicePixelRatio(dpr);
    return shadow;
}

QImage LiquidGlassAssetIcon::render(const QString &assetName, double side, LiquidGlassIconTone tone,
                                    double dpr)
{
    QImage group = renderGroup(assetName, side, tone, dpr);
    if (group.isNull())
        return {};
    const QImage shadow = renderShadow(group);
    group.setDevicePixelRatio(1);
    QImage result = canvas(side, dpr);
    {
        QPainter p(&result);
        // Recovers the margin from the sizes: a group 20 wide with a shadow 36 wide gives 8. The
        // negative origin lines the two up, and the canvas cuts off what lies outside.
        const int margin = (shadow.width() - group.width()) / 2;
        QImage unscaled = shadow;
        unscaled.setDevicePixelRatio(1);
        p.drawImage(-margin, -margin, unscaled);
        p.drawImage(0, 0, group);
    }
    result.setDevicePixelRatio(dpr);
    return result;
}

void LiquidGlassAssetIcon::refreshCache()
{
    const double dpr = devicePixelRatioF();
    // A move to a screen with another ratio renders again. A name without an asset leaves the
    // group null, so it is looked up at each paint.
    if (!m_group.isNull() && m_group.devicePixelRatio() == dpr)
        return;
    m_group = renderGroup(m_assetName, m_side, m_tone, dpr);
    m_shadow = renderShadow(m_group);
}

void LiquidGlassAssetIcon::paintShadow(QWidget *canvas)
{
    // The cast may paint before the icon does, so it cannot count on a filled cache.
    refreshCache();
    if (m_shadow.isNull())
        return;
    QPainter p(canvas);
    p.drawImage(QPointF(0, 0), m_shadow);
}

void LiquidGlassAssetIcon::paintEvent(QPaintEvent *)
{
    refreshCache();
    if (m_group.isNull())
        return;
    QPainter p(this);
    // Without a parent there is nothing under the icon to carry the shadow past its edge.
    if (!m_shadowCast) {
        // Back to logical units: at ratio 2 a side of 20 gives (72 - 40) / 2 / 2 = 8.
        const double margin
            = (m_shadow.width() - m_group.width()) / 2.0 / m_shadow.devicePixelRatio();
        p.drawImage(QPointF(-margin, -margin), m_shadow);
    }
    p.drawImage(QPointF(0, 0), m_group);
}

void LiquidGlassAssetIcon::syncShadowCast()
{
    QWidget *parent = parentWidget();
    // Deleting clears the QPointer, so a new cast is made below under the new parent.
    if (m_shadowCast && m_shadowCast->parentWidget() != parent)
        delete m_shadowCast.data();
    if (!parent)
        return;
    if (!m_shadowCast)
        m_shadowCast = new ShadowCast(this, parent);
    const int margin = int(std::ceil(shadowMargin));
    m_shadowCast->setGeometry(geometry().adjusted(-margin, -margin, margin, margin));
    // Asks about visibility relative to the parent, so under a parent not yet shown the cast is
    // already marked to appear with it.
    m_shadowCast->setVisible(isVisibleTo(parent));
    m_shadowCast->stackUnder(this);
    m_shadowCast->update();
}

bool LiquidGlassAssetIcon::event(QEvent *event)
{
    // The base class handles the event first; the cast then follows the result.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        syncShadowCast();
        break;
    default:
        break;
    }
    return handled;
}
