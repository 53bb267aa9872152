/*
 * Shows one line of bold white text in a dark capsule, as a ChipWidget that supplies its own size,
 * text, fill, rim and shadow. Measuring and drawing share one font, and the colours come from one
 * Chrome value, so views that call the static functions get the same look as the widget. The text
 * is the only state kept here, and a change of it is passed on to the base class.
 */
#include "InkNameCapsule.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"
#include "TextMeasures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont inkNameFont()
{
    return KelvraFonts::system(11, QFont::Bold);
}

} // namespace

InkNameCapsule::InkNameCapsule(const QString &text, std::optional<double> height, QWidget *parent)
    : ChipWidget(parent)
    , m_text(text)
{
    setChipHeight(height);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void InkNameCapsule::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(text);
    // Comes after the text is stored, because contentSize() measures m_text.
    contentChanged();
}

QSizeF InkNameCapsule::contentSizeOf(const QString &text)
{
    const QFont font = inkNameFont();
    return {TextMeasures::advance(font, text), QFontMetricsF(font).height()};
}

void InkNameCapsule::paintText(QPainter &painter, const QRectF &contentRect, const QString &text)
{
    // Must stay the font that contentSizeOf() measures with, or names would be cut or float in
    // spare room.
    const QFont font = inkNameFont();
    painter.setFont(font);
    painter.setPen(Qt::white);
    // One line; cut with an ellipsis when the capsule is narrower than the name.
    painter.drawText(contentRect, Qt::AlignCenter,
                     TextMeasures::elidedRight(font, text, contentRect.width() + 0.5));
}

ChipWidget::Chrome InkNameCapsule::inkChrome()
{
    Chrome chrome;
    chrome.fill = Palette::withOpacity(Palette::inkFillColor(), 0.92);
    chrome.rim = QColor::fromRgbF(1, 1, 1, 0.18f);
    // The stroke given to the shadow caster repeats the rim's colour, so a change to the rim
    // carries over to it.
    chrome.outerStroke = chrome.rim;
    chrome.shadow = QColor::fromRgbF(0, 0, 0, 0.035f);
    chrome.blurRadius = 3;
    chrome.offset = {0, 1.5};
    return chrome;
}

QSizeF InkNameCapsule::contentSize() const
{
    return contentSizeOf(m_text);
}

void InkNameCapsule::paintContent(QPainter &painter, const QRectF &contentRect)
{
    paintText(painter, contentRect, m_text);
}

void InkNameCapsule::paintChrome(QPainter &painter, const QRectF &rect)
{
    // Only the fill is painted here; the rim is left to paintChromeOverlay().
    painter.fillPath(ShapePaths::capsule(rect), inkChrome().fill);
}

void InkNameCapsule::paintChromeOverlay(QPainter &painter, const QRectF &rect)
{
    painter.setPen(QPen(inkChrome().rim, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ShapePaths::capsule(rect));
}

void InkNameCapsule::configureShadow(ShadowCaster *caster)
{
    const Chrome chrome = inkChrome();
    caster->setOuterStroke(chrome.outerStroke);
    caster->setShadow(chrome.shadow, chrome.blurRadius, chrome.offset);
}
