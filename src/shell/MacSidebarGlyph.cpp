#include "MacSidebarGlyph.h"

#include "PageDescriptor.h"
#include "Palette.h"
#include "Symbols.h"

#include <QPainter>
#include <QPainterPath>

QColor MacSidebarGlyph::markTint(const PageDescriptor &page, bool colored)
{
    return colored ? page.tints.selected : page.tints.idle;
}

std::optional<QColor> MacSidebarGlyph::washTint(const PageDescriptor &page, bool colored)
{
    if (page.markAlone || !page.tints.wash)
        return std::nullopt;
    return colored ? *page.tints.wash : QColor(180, 185, 192);
}

void MacSidebarGlyph::paint(QPainter &painter, const PageDescriptor &page, bool colored,
                            const QRectF &square)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = square.center();
    const QColor mark = markTint(page, colored);
    if (page.markAlone) {
        const QRectF box(centre - QPointF(12, 12), QSizeF(24, 24));
        Symbols::paint(painter, page.glyph, box, mark, 1.25);
        painter.restore();
        return;
    }
    const double side = square.width() * 0.7;
    const QRectF wash(centre - QPointF(side / 2, side / 2), QSizeF(side, side));
    if (const auto tint = washTint(page, colored)) {
        QPainterPath shadow;
        shadow.addRoundedRect(wash.translated(0, 1.5), side * 0.3, side * 0.3);
        painter.fillPath(shadow, QColor(0, 0, 0, 20));
        QPainterPath path;
        path.addRoundedRect(wash, side * 0.3, side * 0.3);
        QColor soft = *tint;
        soft.setAlphaF(0.45);
        painter.fillPath(path, soft);
    } else {
        QPainterPath path;
        path.addRoundedRect(wash, side * 0.3, side * 0.3);
        painter.fillPath(path, Palette::withOpacity(mark, colored ? 0.18 : 0.12));
    }
    const double markSide = side * 0.62;
    const QRectF box(centre - QPointF(markSide / 2, markSide / 2), QSizeF(markSide, markSide));
    Symbols::paint(painter, page.glyph, box, mark, 1.45);
    painter.restore();
}
