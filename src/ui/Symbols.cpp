/*
 * Turns symbol names into tinted pixmaps drawn from SVG resources. paint() works out a whole side
 * length and asks pixmap() for an opaque image, which comes from a cache or is rendered from the
 * SVG text that tintedSvg() recolours. The colour's alpha is applied only when the image is drawn,
 * so one cached pixmap serves every opacity of a colour.
 */
#include "Symbols.h"

#include <QCache>
#include <QColor>
#include <QFile>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Maps a symbol to its resource file and to the way tintedSvg() colours it. When filled is set,
// solid is not looked at.
struct SymbolEntry
{
    const char *file;
    bool filled; // the ".fill" forms: the circle filled with the tint, marks in white
    bool solid = false; // a ".fill" form without a circle: the outline filled with the tint
};

// Built on first use and then shared by all lookups. Several names may point to the same file, as
// "pencil" and "square.and.pencil" do.
const QHash<QString, SymbolEntry> &table()
{
    static const QHash<QString, SymbolEntry> entries = {
        {"exclamationmark.circle.fill", {"circle-alert", true}},
        {"exclamationmark.circle", {"circle-alert", false}},
        {"chevron.up.chevron.down", {"chevrons-up-down", false}},
        {"chevron.up", {"chevron-up", false}},
        {"chevron.down", {"chevron-down", false}},
        {"chevron.left", {"chevron-left", false}},
        {"chevron.right", {"chevron-right", false}},
        {"xmark", {"x", false}},
        {"pencil", {"square-pen", false}},
        {"clock", {"clock", false}},
        {"checkmark", {"check", false}},
        {"checkmark.circle.fill", {"circle-check", true}},
        {"checkmark.circle", {"circle-check", false}},
        {"minus.circle.fill", {"circle-minus", true}},
        {"plus.circle.fill", {"circle-plus", true}},
        {"circle", {"circle", false}},
        {"bell", {"bell", false}},
        {"globe", {"globe", false}},
        {"info.circle", {"info", false}},
        {"magnifyingglass", {"search", false}},
        {"plus", {"plus", false}},
        {"minus", {"minus", false}},
        {"gearshape", {"settings", false}},
        {"house", {"house", false}},
        {"calendar", {"calendar", false}},
        {"calendar.badge.checkmark", {"calendar-check", false}},
        {"person", {"user", false}},
        {"person.2", {"users", false}},
        {"trash", {"trash-2", false}},
        {"arrow.clockwise", {"rotate-cw", false}},
        {"arrow.counterclockwise", {"rotate-ccw", false}},
        {"ellipsis", {"ellipsis", false}},
        {"doc.text", {"file-text", false}},
        {"folder", {"folder", false}},
        {"square.and.pencil", {"square-pen", false}},
        {"line.3.horizontal.decrease", {"list-filter", false}},
        {"line.3.horizontal.decrease.circle.fill", {"circle-list-filter", true}},
        {"lock", {"lock", false}},
        {"link", {"link", false}},
        {"photo", {"image", false}},
        {"paperplane", {"send", false}},
        {"archivebox", {"archive", false}},
        {"tablecells", {"table", false}},
        {"xmark.circle.fill", {"circle-x", true}},
        {"arrow.uturn.backward", {"undo-2", false}},
        {"square", {"square", false}},
        {"checkmark.square.fill", {"square-check", true}},
        {"square.and.arrow.up", {"share", false}},
        {"building.2.fill", {"building-2", false}},
        {"person.2.fill", {"users", false}},
        {"play.fill", {"play", false, true}},
    };
    return entries;
}

// Recolours by replacing literal text, so an icon file has to spell its attributes exactly as they
// are searched for here. An unknown symbol or a file that cannot be opened gives an empty array.
QByteArray tintedSvg(const QString &symbolName, const QColor &color, double weight)
{
    const auto found = table().constFind(symbolName);
    if (found == table().constEnd())
        return {};
    QFile file(Symbols::resourcePath(symbolName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    const QByteArray tint = color.name(QColor::HexRgb).toLatin1();
    // The weight scales the icons' stroke width of 2: a weight of 1.5 gives 3.
    const QByteArray width = QByteArray::number(2.0 * weight);
    svg.replace("stroke-width=\"2\"", "stroke-width=\"" + width + "\"");
    if (found->filled) {
        // The strokes turn white first, for the marks. Circles and rectangles then get a fill and
        // stroke of their own in the tint, which win over values inherited from a parent element.
        svg.replace("stroke=\"currentColor\"", "stroke=\"#ffffff\"");
        svg.replace("<circle ", "<circle fill=\"" + tint + "\" stroke=\"" + tint + "\" ");
        svg.replace("<rect ", "<rect fill=\"" + tint + "\" stroke=\"" + tint + "\" ");
    } else {
        // This must come before the next replacement, which then puts the tint into the fill as
        // well as the strokes.
        if (found->solid)
            svg.replace("fill=\"none\"", "fill=\"currentColor\"");
        svg.replace("currentColor", tint);
    }
    return svg;
}

} // namespace

// "pencil" gives ":/kelvra/icons/square-pen.svg"; an unknown name gives an empty string.
QString Symbols::resourcePath(const QString &symbolName)
{
    const auto found = table().constFind(symbolName);
    if (found == table().constEnd())
        return {};
    return QStringLiteral(":/kelvra/icons/%1.svg").arg(QLatin1String(found->file));
}

bool Symbols::contains(const QString &symbolName)
{
    return table().contains(symbolName);
}

QPixmap Symbols::pixmap(const QString &symbolName, int side, const QColor &color,
                        double devicePixelRatio, double weight)
{
    // Each pixmap is inserted at the default cost of 1, so at most 400 are kept.
    static QCache<QString, QPixmap> cache(400);
    // Everything that changes the rendered image has to be part of the key. The alpha is left out
    // because the rendering ignores it.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(symbolName)
                            .arg(side)
                            .arg(color.name(QColor::HexRgb))
                            .arg(devicePixelRatio)
                            .arg(weight);
    if (QPixmap *hit = cache.object(key))
        return *hit;
    // Sized in device pixels: a side of 12 at a ratio of 2 makes 24 by 24.
    QPixmap result(QSize(side, side) * devicePixelRatio);
    result.fill(Qt::transparent);
    QSvgRenderer renderer(tintedSvg(symbolName, color, weight));
    // When there is no valid SVG the pixmap stays transparent, and it is cached like any other.
    if (renderer.isValid()) {
        QPainter p(&result);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(0, 0, result.width(), result.height()));
    }
    // Set only after painting, since the renderer was given the full size in device pixels; set
    // earlier, the painter would scale by the ratio a second time.
    result.setDevicePixelRatio(devicePixelRatio);
    // The cache owns the copy it is given and may delete it at a later insertion, so callers get a
    // pixmap of their own.
    cache.insert(key, new QPixmap(result));
    return result;
}

void Symbols::paint(QPainter &painter, const QString &symbolName, const QRectF &rect,
                    const QColor &color, double weight)
{
    if (!contains(symbolName) || rect.isEmpty())
        return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The shorter edge decides, rounded to whole units: a rectangle of 22.4 by 30 gives a side of
    // 22, centred in it. The minimum of 1 keeps a very small rectangle from asking for an empty
    // pixmap.
    const int side = qMax(1, qRound(qMin(rect.width(), rect.height())));
    const QPixmap image = pixmap(symbolName, side, QColor(color.rgb()), dpr, weight);
    const QRectF target(rect.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side));
    painter.save();
    // Multiplied with the painter's current opacity, so a symbol inside a faded widget fades with
    // it.
    painter.setOpacity(painter.opacity() * color.alphaF());
    painter.drawPixmap(target.topLeft(), image);
    painter.restore();
}
