#include "MacSidebarGlyph.h"

#include "Palette.h"
#include "SidebarTints.h"
#include "Symbols.h"

#include <QPainter>
#include <QPainterPath>

QString MacSidebarGlyph::markSymbol(AppTab tab)
{
    switch (tab) {
    case AppTab::Home:
        return QStringLiteral("house");
    case AppTab::Tasks:
        return QStringLiteral("checkmark");
    case AppTab::Notice:
        return QStringLiteral("bell");
    case AppTab::Projects:
        return QStringLiteral("folder");
    case AppTab::FilmStudies:
        return QStringLiteral("photo");
    case AppTab::Finance:
        return QStringLiteral("doc.text");
    case AppTab::Profile:
        return QStringLiteral("person");
    }
    return QString();
}

void MacSidebarGlyph::paint(QPainter &painter, AppTab tab, bool colored, const QRectF &square)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = square.center();
    if (tab == AppTab::Notice) {
        const QRectF mark(centre - QPointF(12, 12), QSizeF(24, 24));
        Symbols::paint(painter, markSymbol(tab), mark, SidebarTints::sidebarMarkTint(tab, colored),
                       1.25);
        painter.restore();
        return;
    }
    const double side = square.width() * 0.7;
    const QRectF wash(centre - QPointF(side / 2, side / 2), QSizeF(side, side));
    if (const auto washTint = SidebarTints::sidebarWashTint(tab, colored)) {
        QPainterPath shadow;
        shadow.addRoundedRect(wash.translated(0, 1.5), side * 0.3, side * 0.3);
        painter.fillPath(shadow, QColor(0, 0, 0, 20));
        QPainterPath path;
        path.addRoundedRect(wash, side * 0.3, side * 0.3);
        QColor soft = *washTint;
        soft.setAlphaF(0.45);
        painter.fillPath(path, soft);
    } else {
        QPainterPath path;
        path.addRoundedRect(wash, side * 0.3, side * 0.3);
        painter.fillPath(path,
                         Palette::withOpacity(SidebarTints::sidebarMarkTint(tab, colored),
                                              colored ? 0.18 : 0.12));
    }
    const double markSide = side * 0.62;
    const QRectF mark(centre - QPointF(markSide / 2, markSide / 2), QSizeF(markSide, markSide));
    Symbols::paint(painter, markSymbol(tab), mark, SidebarTints::sidebarMarkTint(tab, colored),
                   1.45);
    painter.restore();
}
