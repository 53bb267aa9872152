/*
 * Paints a faint ink capsule with a centred label, at a fixed height and whatever width the layout
 * gives.
 */
#include "SecondaryCapsuleButton.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

SecondaryCapsuleButton::SecondaryCapsuleButton(const QString &text, QWidget *parent)
    : KitButton(0.97, Motion::pressEaseOut(), parent)
{
    setText(text);
    setFont(KelvraFonts::system(13, QFont::Bold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(40);
}

QSize SecondaryCapsuleButton::sizeHint() const
{
    // The 40 added to the text leaves 20 on either side: a label 60 wide asks for 100 by 40. The
    // Expanding policy lets the layout give more.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 40, 40};
}

void SecondaryCapsuleButton::paintButton(QPainter &painter)
{
    const QRectF bounds(rect());
    painter.fillPath(ShapePaths::capsule(bounds), Palette::withOpacity(Palette::inkColor(), 0.045));
    painter.setFont(font());
    painter.setPen(Palette::inkColor());
    painter.drawText(bounds, Qt::AlignCenter, text());
}
