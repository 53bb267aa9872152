/*
 * Measures and paints a status word with an optional dot, on top of a chip base class that asks
 * for the size and calls back to paint. The stored text is a lookup key: it is translated on each
 * measure and paint, while the static functions take text already looked up. The overrides pass
 * the member state to those statics, so a view that paints a capsule without creating the widget
 * gets the same result.
 */
#include "TaskStatusCapsule.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "TextMeasures.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double dotDiameter = 11;

// Measuring and drawing both take the font from here; different fonts would let the text outgrow
// the measured width.
QFont statusFont()
{
    return KelvraFonts::system(11, QFont::Bold);
}

// The status light: a dot with a thin white rim, no glow.
void paintIndicator(QPainter &painter, const QPointF &centre, const QColor &color)
{
    const QRectF dot(centre - QPointF(dotDiameter / 2, dotDiameter / 2),
                     QSizeF(dotDiameter, dotDiameter));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.35f), 0.5));
    painter.setBrush(color);
    // The 0.5 wide rim is centred on the ellipse's edge, so the ellipse is inset by 0.25 on each
    // side: 10.5 across plus the rim gives exactly 11.
    painter.drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));
}

} // namespace

TaskStatusCapsule::TaskStatusCapsule(const QString &text, const QColor &color, bool showsIndicator,
                                     std::optional<double> height, QWidget *parent)
    : ChipWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_showsIndicator(showsIndicator)
{
    setChipHeight(height);
    setAccessibleName(kitText(text));
}

// A new text can change the width, so the chip is told its content changed; a new colour only
// needs a repaint.
void TaskStatusCapsule::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(kitText(text));
    contentChanged();
}

void TaskStatusCapsule::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void TaskStatusCapsule::setShowsIndicator(bool shows)
{
    if (m_showsIndicator == shows)
        return;
    m_showsIndicator = shows;
    contentChanged();
}

QColor TaskStatusCapsule::textColorOn(ChipSurface surface)
{
    return surface == ChipSurface::Dark ? QColor::fromRgbF(1, 1, 1, 0.82f)
                                        : Palette::withOpacity(Palette::inkColor(), 0.78);
}

QColor TaskStatusCapsule::textColor() const
{
    return textColorOn(surface());
}

QSizeF TaskStatusCapsule::contentSizeOf(const QString &shownText, bool showsIndicator)
{
    const QFontMetricsF m(statusFont());
    // With the dot, 11 for its diameter and 6 for the gap are added, so a text 40 wide needs 57.
    // paintContentOf() must advance by the same 17, or the text loses room at its end.
    const double indicator = showsIndicator ? dotDiameter + 6 : 0;
    return {indicator + TextMeasures::advance(statusFont(), shownText),
            qMax(m.height(), dotDiameter)};
}

void TaskStatusCapsule::paintContentOf(QPainter &painter, const QRectF &contentRect,
                                       const QString &shownText, const QColor &color,
                                       bool showsIndicator, const QColor &textColor)
{
    double x = contentRect.left();
    if (showsIndicator) {
        paintIndicator(painter, QPointF(x + dotDiameter / 2, contentRect.center().y()), color);
        x += dotDiameter + 6;
    }
    painter.setFont(statusFont());
    painter.setPen(textColor);
    painter.drawText(QRectF(x, contentRect.top(), contentRect.right() - x, contentRect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, shownText);
}

QSizeF TaskStatusCapsule::contentSize() const
{
    return contentSizeOf(kitText(m_text), m_showsIndicator);
}

void TaskStatusCapsule::paintContent(QPainter &painter, const QRectF &contentRect)
{
    paintContentOf(painter, contentRect, kitText(m_text), m_color, m_showsIndicator, textColor());
}
