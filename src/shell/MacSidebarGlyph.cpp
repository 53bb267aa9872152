/*
 * Composes a page's icon from tinted images and keeps the results. paint() finds the device's
 * pixel ratio and asks render(), which looks under cacheKey() and calls renderUncached() on a
 * miss. There glassMask() names the images that shape the glass, layers() gives what lies over it,
 * and the shadow is made from the finished group. The cache is one static table without a lock, so
 * render() must not run on two threads at once.
 */
#include "MacSidebarGlyph.h"

#include "LiquidGlassAssetIcon.h"
#include "LiquidGlassFill.h"
#include "PageDescriptor.h"
#include "Palette.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

const QString washSuffix = QStringLiteral("-wash");
const QString markSuffix = QStringLiteral("-mark");

QColor whiteAt(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

QImage glyphCanvas(double side, double dpr)
{
    // A side of 24 at ratio 1.25 gives 30 pixels. The lower bound of 1 keeps the image valid for a
    // painter when the side is 0.
    const int pixels = qMax(1, int(std::lround(side * dpr)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The image fitted into the square, in its tint or as drawn; null when the asset is missing.
QImage layerImage(const MacSidebarGlyph::Layer &layer, double side, double dpr)
{
    QImage image = LiquidGlassAssetIcon::fittedAsset(layer.assetName, side, dpr);
    if (image.isNull() || layer.ownColours)
        return image;
    QPainter p(&image);
    // SourceIn takes the tint's colour and multiplies its alpha by the image's: a tint at 0.65
    // over a half-covered pixel leaves about 0.33.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), layer.tint);
    return image;
}

// Glass kept only inside the union of the mask images.
QImage glass(const QStringList &mask, double side, double dpr)
{
    QImage shape = glyphCanvas(side, dpr);
    {
        // The block ends this painter before the shape is used as a source.
        QPainter p(&shape);
        for (const QString &name : mask) {
            const QImage image = LiquidGlassAssetIcon::fittedAsset(name, side, dpr);
            if (!image.isNull())
                p.drawImage(0, 0, image);
        }
    }
    QImage result = glyphCanvas(side, dpr);
    QPainter p(&result);
    LiquidGlassFill::paint(p, QRectF(result.rect()));
    // DestinationIn keeps the glass in proportion to the shape's alpha. With no mask image found
    // the shape is empty and the glass vanishes.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, shape);
    return result;
}

QImage renderUncached(const PageDescriptor &page, bool colored, double side, double dpr)
{
    const QList<MacSidebarGlyph::Layer> layers = MacSidebarGlyph::layers(page, colored);
    QImage result = glyphCanvas(side, dpr);
    if (page.markAlone) {
        const double markSide = qMin(side, MacSidebarGlyph::aloneMarkSide);
        QPainter p(&result);
        // The canvas still has ratio 1, so the offset counts device pixels: a side of 48 with a
        // mark of 24 at ratio 2 gives 24. This path has neither glass nor shadow.
        const double offset = (side - markSide) / 2 * dpr;
        for (const MacSidebarGlyph::Layer &layer : layers)
            p.drawImage(QPointF(offset, offset), layerImage(layer, markSide, dpr));
        result.setDevicePixelRatio(dpr);
        return result;
    }

    // Glass and layers make one group, and the shadow falls from the group as a whole.
    QImage group = glass(MacSidebarGlyph::glassMask(page), side, dpr);
    {
        QPainter p(&group);
        for (const MacSidebarGlyph::Layer &layer : layers) {
            const QImage image = layerImage(layer, side, dpr);
            if (!image.isNull())
                p.drawImage(0, 0, image);
        }
    }
    // The ratio is set for renderShadow() and then taken off both images, because drawImage()
    // shrinks a source by its ratio: left at 2, they would land at half size.
    group.setDevicePixelRatio(dpr);
    QImage shadow = LiquidGlassAssetIcon::renderShadow(group);
    shadow.setDevicePixelRatio(1);
    group.setDevicePixelRatio(1);
    {
        QPainter p(&result);
        // Centres a shadow larger than the group: 120 pixels against 96 gives a margin of 12, and
        // what falls outside the canvas is cut off.
        const int margin = (shadow.width() - group.width()) / 2;
        p.drawImage(-margin, -margin, shadow);
        p.drawImage(0, 0, group);
    }
    result.setDevicePixelRatio(dpr);
    return result;
}

// The tints are part of the key, so a changed palette colour makes a new entry instead of
// returning an old image. The coloured flag needs no place of its own, since it affects the
// drawing only through the layers.
QString cacheKey(const PageDescriptor &page, bool colored, double side, double dpr)
{
    QString key = page.id + QLatin1Char('|') + QString::number(side) + QLatin1Char('|')
        + QString::number(dpr);
    for (const MacSidebarGlyph::Layer &layer : MacSidebarGlyph::layers(page, colored))
        key += QLatin1Char('|') + layer.assetName + QLatin1Char(':')
            + (layer.ownColours ? QStringLiteral("own") : QString::number(layer.tint.rgba(), 16));
    return key;
}

} // namespace

QString MacSidebarGlyph::assetName(const PageDescriptor &page, const QString &suffix)
{
    if (page.tab == AppTab::FilmStudies)
        return QStringLiteral("profile-film-studies");
    return QStringLiteral("sidebar-") + page.id + suffix;
}

QColor MacSidebarGlyph::markTint(const PageDescriptor &page, bool colored)
{
    return colored ? page.tints.selected : page.tints.idle;
}

std::optional<QColor> MacSidebarGlyph::washTint(const PageDescriptor &page, bool colored)
{
    if (page.markAlone || !page.tints.wash)
        return std::nullopt;
    // The grey applies only to a page with a wash of its own; without one, layers() falls back to
    // the mark's tint.
    return colored ? *page.tints.wash : QColor(180, 185, 192);
}

QStringList MacSidebarGlyph::glassMask(const PageDescriptor &page)
{
    if (page.markAlone)
        return {};
    QStringList names {assetName(page, washSuffix), assetName(page, markSuffix)};
    if (page.tab == AppTab::Tasks)
        names << QStringLiteral("sidebar-tasks-check");
    // Film studies gets one name for both suffixes. Drawn twice, a soft edge of alpha 0.5 would
    // thicken to 0.75.
    names.removeDuplicates();
    return names;
}

QList<MacSidebarGlyph::Layer> MacSidebarGlyph::layers(const PageDescriptor &page, bool colored)
{
    const QColor mark = markTint(page, colored);
    const QColor wash = washTint(page, colored).value_or(mark);
    const Layer washLayer {assetName(page, washSuffix), wash};
    const Layer markLayer {assetName(page, markSuffix), mark};
    // Tested before the switch, so a lone mark wins whatever the tab.
    if (page.markAlone)
        return {{QStringLiteral("mac-handle"), mark}};
    switch (page.tab) {
    case AppTab::Tasks:
        // Here and for projects the wash lies over the mark; the usual order at the end is the
        // reverse.
        return {markLayer, washLayer, {QStringLiteral("sidebar-tasks-check"), whiteAt(1)}};
    case AppTab::Projects:
        return {markLayer, washLayer};
    case AppTab::FilmStudies:
        if (colored)
            return {{QStringLiteral("profile-film-studies"), QColor(), true}};
        return {{QStringLiteral("sidebar-film-studies-camera"), mark},
                {QStringLiteral("sidebar-film-studies-badge"),
                 Palette::withOpacity(Palette::inkColor(), 0.85)}};
    case AppTab::Finance:
        // The mark image is near white here, and the mark's tint goes to the detail image instead.
        return {washLayer,
                {QStringLiteral("sidebar-finance-lines"), whiteAt(0.65)},
                {QStringLiteral("sidebar-finance-detail"), mark},
                {markLayer.assetName, whiteAt(0.92)}};
    // Listed rather than left to a default label, so that a compiler checking enum switches can
    // point out a tab added later.
    case AppTab::Home:
    case AppTab::Notice:
    case AppTab::Profile:
        break;
    }
    return {washLayer, markLayer};
}

QImage MacSidebarGlyph::render(const PageDescriptor &page, bool colored, double side,
                               double devicePixelRatio)
{
    static QHash<QString, QImage> cache;
    const QString key = cacheKey(page, colored, side, devicePixelRatio);
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // A handful of pages in two looks: the cache only grows with new screens or sizes.
    if (cache.size() > 256)
        cache.clear();
    const QImage image = renderUncached(page, colored, side, devicePixelRatio);
    cache.insert(key, image);
    // QImage shares its pixels, so this copy is cheap and outlives a later clearing of the cache.
    return image;
}

// The width alone sets the rendered size, so a rectangle that is not square stretches the glyph.
void MacSidebarGlyph::paint(QPainter &painter, const PageDescriptor &page, bool colored,
                            const QRectF &square)
{
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage image = render(page, colored, square.width(), dpr);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(square, image);
    painter.restore();
}
