#include "BillingTypeCapsule.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont capsuleFont()
{
    return KelvraFonts::system(11, QFont::Bold);
}

} // namespace

BillingTypeCapsule::BillingTypeCapsule(const QString &text, QWidget *parent)
    : ChipWidget(parent)
    , m_text(text)
{
    setAccessibleName(kitText(text));
}

void BillingTypeCapsule::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(kitText(text));
    contentChanged();
}

QColor BillingTypeCapsule::textColor() const
{
    return surface() == ChipSurface::Dark ? QColor::fromRgbF(1, 1, 1, 0.72f)
                                          : Palette::withOpacity(Palette::inkColor(), 0.58);
}

QColor BillingTypeCapsule::fillColor() const
{
    return surface() == ChipSurface::Dark ? QColor::fromRgbF(1, 1, 1, 0.1f)
                                          : Palette::withOpacity(Palette::inkColor(), 0.06);
}

QColor BillingTypeCapsule::outlineColor() const
{
    return surface() == ChipSurface::Dark ? QColor::fromRgbF(1, 1, 1, 0.14f)
                                          : QColor::fromRgbF(1, 1, 1, 0.78f);
}

QSizeF BillingTypeCapsule::contentSize() const
{
    const QFontMetricsF m(capsuleFont());
    return {m.horizontalAdvance(kitText(m_text)), m.height()};
}

void BillingTypeCapsule::paintContent(QPainter &painter, const QRectF &contentRect)
{
    painter.setFont(capsuleFont());
    painter.setPen(textColor());
    painter.drawText(contentRect, Qt::AlignCenter, kitText(m_text));
}

void BillingTypeCapsule::paintChrome(QPainter &painter, const QRectF &rect)
{
    painter.fillPath(ShapePaths::capsule(rect), fillColor());
}

void BillingTypeCapsule::paintChromeOverlay(QPainter &painter, const QRectF &rect)
{
    painter.setPen(QPen(outlineColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ShapePaths::capsule(rect));
}

void BillingTypeCapsule::configureShadow(ShadowCaster *caster)
{
    caster->clearShadow();
    caster->setOuterStroke(outlineColor());
}
