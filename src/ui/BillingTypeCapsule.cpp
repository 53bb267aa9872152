/*
 * Draws a short localized label in a capsule whose colours depend on the surface under it. It
 * works as a chip widget and, through static functions, for views that paint it themselves; both
 * routes share the same font and colour helpers, so they look alike. The fill is painted as chrome
 * and the outline as an overlay.
 */
#include "BillingTypeCapsule.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"
#include "TextMeasures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

// Used for both measuring and drawing; with two different fonts the measured size would not fit
// the text.
QFont capsuleFont()
{
    return KelvraFonts::system(11, QFont::Bold);
}

} // namespace

BillingTypeCapsule::BillingTypeCapsule(const QString &text, QWidget *parent)
    : ChipWidget(parent)
    , m_text(text)
{
    // The accessible name is the looked-up text, while m_text keeps the key.
    setAccessibleName(kitText(text));
}

void BillingTypeCapsule::setText(const QString &text)
{
    if (m_text == text)
        return;
    // contentSize() measures m_text, so the new key is stored before the base class is told.
    m_text = text;
    setAccessibleName(kitText(text));
    contentChanged();
}

namespace {

// Any surface other than Dark gets the ink-based colour.
QColor textColorOn(ChipSurface surface)
{
    return surface == ChipSurface::Dark ? QColor::fromRgbF(1, 1, 1, 0.72f)
                                        : Palette::withOpacity(Palette::inkColor(), 0.58);
}

QColor fillColorOn(ChipSurface surface)
{
    return surface == ChipSurface::Dark ? QColor::fromRgbF(1, 1, 1, 0.1f)
                                        : Palette::withOpacity(Palette::inkColor(), 0.06);
}

QColor outlineColorOn(ChipSurface surface)
{
    return surface == ChipSurface::Dark ? QColor::fromRgbF(1, 1, 1, 0.14f)
                                        : QColor::fromRgbF(1, 1, 1, 0.78f);
}

} // namespace

QColor BillingTypeCapsule::textColor() const
{
    return textColorOn(surface());
}

QColor BillingTypeCapsule::fillColor() const
{
    return fillColorOn(surface());
}

QColor BillingTypeCapsule::outlineColor() const
{
    return outlineColorOn(surface());
}

// Carries the fill and rim only; the text is drawn separately by paintTextOf().
ChipWidget::Chrome BillingTypeCapsule::chromeOn(ChipSurface surface)
{
    Chrome chrome;
    chrome.fill = fillColorOn(surface);
    chrome.rim = outlineColorOn(surface);
    return chrome;
}

// The label's full width on one line, without padding. The height comes from the font alone, so an
// empty text still has a line's height.
QSizeF BillingTypeCapsule::contentSizeOf(const QString &text)
{
    const QFontMetricsF m(capsuleFont());
    return {m.horizontalAdvance(kitText(text)), m.height()};
}

// The extra half point keeps rounding from cutting a label that fits: a rect 40 wide is treated as
// 40.5, enough for a text of 40.2.
void BillingTypeCapsule::paintTextOf(QPainter &painter, const QRectF &contentRect,
                                     const QString &text, ChipSurface surface)
{
    const QFont font = capsuleFont();
    painter.setFont(font);
    painter.setPen(textColorOn(surface));
    // One line; cut with an ellipsis when the capsule is narrower than the text (a card's header
    // gives it only the room the other chips leave), as the ink name capsule's is.
    painter.drawText(contentRect, Qt::AlignCenter,
                     TextMeasures::elidedRight(font, kitText(text), contentRect.width() + 0.5));
}

QSizeF BillingTypeCapsule::contentSize() const
{
    return contentSizeOf(m_text);
}

void BillingTypeCapsule::paintContent(QPainter &painter, const QRectF &contentRect)
{
    paintTextOf(painter, contentRect, m_text, surface());
}

void BillingTypeCapsule::paintChrome(QPainter &painter, const QRectF &rect)
{
    painter.fillPath(ShapePaths::capsule(rect), fillColor());
}

void BillingTypeCapsule::paintChromeOverlay(QPainter &painter, const QRectF &rect)
{
    // The pen is centred on the edge, so half of the line falls inside the capsule.
    painter.setPen(QPen(outlineColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ShapePaths::capsule(rect));
}

void BillingTypeCapsule::configureShadow(ShadowCaster *caster)
{
    // No shadow here, only an outer stroke in the outline's colour.
    caster->clearShadow();
    caster->setOuterStroke(outlineColor());
}
