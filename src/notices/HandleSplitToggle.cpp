/*
 * Paints a two-state capsule around the button's text and sizes itself to fit that text. The state
 * is set from outside through setSplit; nothing here flips it on a click.
 */
#include "HandleSplitToggle.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "PressScaleButton.h"
#include "ShapePaths.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr auto togglePressStyle = PressScaleButton::Style::TaskButtonStyle;

// Used for both measuring and painting, so the capsule fits the text it shows.
QFont toggleFont()
{
    return KelvraFonts::system(11, QFont::Bold);
}

} // namespace

HandleSplitToggle::HandleSplitToggle(QWidget *parent)
    : KitButton(PressScaleButton::pressedScaleOf(togglePressStyle),
                PressScaleButton::curveOf(togglePressStyle), parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HandleSplitToggle::setSplit(bool split)
{
    // An unchanged value causes no repaint.
    if (m_split == split)
        return;
    m_split = split;
    update();
}

QSize HandleSplitToggle::sizeHint() const
{
    const QFontMetricsF metrics(toggleFont());
    // Rounding up keeps fractional text widths from being cut: an advance of 40.3 plus 20 gives
    // 61, and a height of 13.5 plus 14 gives 28.
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 20)),
            int(std::ceil(metrics.height() + 14))};
}

QSize HandleSplitToggle::minimumSizeHint() const
{
    return sizeHint();
}

void HandleSplitToggle::paintButton(QPainter &painter)
{
    const QColor ink = Palette::inkColor();
    painter.fillPath(ShapePaths::capsule(QRectF(rect())),
                     m_split ? Palette::inkFillColor() : Palette::withOpacity(ink, 0.06));
    painter.setFont(toggleFont());
    painter.setPen(m_split ? QColor(Qt::white) : Palette::withOpacity(ink, 0.58));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
