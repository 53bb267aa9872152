/*
 * Layers frost, wash and highlight over one rectangle; the static function does the painting, so
 * the same glass can go into an image as well as onto the widget.
 */
#include "LiquidGlassFill.h"

#include <QPainter>

LiquidGlassFill::LiquidGlassFill(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void LiquidGlassFill::paint(QPainter &painter, const QRectF &rect)
{
    painter.save();
    // Linux gives no live blur behind a widget: the ultra-thin material is a faint frost.
    painter.fillRect(rect, QColor(246, 248, 250, 90));

    QLinearGradient wash(rect.topLeft(), rect.bottomLeft());
    // Alpha falls evenly from 0.7 to 0.08, so halfway down it is 0.39.
    wash.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.7f));
    wash.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.08f));
    painter.fillRect(rect, wash);

    QLinearGradient highlight(rect.topLeft(), rect.bottomLeft());
    highlight.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.9f));
    highlight.setColorAt(0.38, QColor::fromRgbF(1, 1, 1, 0.22f));
    highlight.setColorAt(0.68, QColor::fromRgbF(1, 1, 1, 0));
    highlight.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    // Only the highlight is screened; restore then gives the caller back its own composition mode.
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    painter.fillRect(rect, highlight);
    painter.restore();
}

void LiquidGlassFill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(rect()));
}
