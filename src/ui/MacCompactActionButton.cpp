/*
 * Draws a capsule button with a centred label whose press shows as fading, not scaling.
 * paintButton() reads isDown() on each paint, so the constructor ties both edges of a press to a
 * repaint.
 */
#include "MacCompactActionButton.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

MacCompactActionButton::MacCompactActionButton(const QString &text, QWidget *parent)
    : KitButton(1.0, Motion::pressEaseOut(), parent)
{
    setText(text);
    setFont(KelvraFonts::system(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

QSize MacCompactActionButton::sizeHint() const
{
    // Rounded up so that a fractional advance does not clip the label: 40.3 becomes 41, and the
    // width 65.
    return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 24, 28};
}

void MacCompactActionButton::paintButton(QPainter &painter)
{
    const bool pressed = isDown();
    painter.setOpacity(pressed ? 0.7 : 1.0);
    const QRectF bounds(rect());
    // The painter's opacity multiplies this one: a pressed fill comes to 0.7 × 0.55 = 0.385.
    painter.fillPath(ShapePaths::capsule(bounds),
                     Palette::withOpacity(Palette::surfaceWhite(), pressed ? 0.55 : 0.88));
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ShapePaths::capsule(ShapePaths::insetForBorder(bounds, 1)));
    painter.setFont(font());
    painter.setPen(Palette::mutedInkColor());
    painter.drawText(bounds, Qt::AlignCenter, text());
}
