/*
 * Paints a rounded ink box whose fill and border strengths are fixed at construction.
 */
#include "HandleFieldBox.h"

#include "Palette.h"

#include <QPainter>

HandleFieldBox::HandleFieldBox(double fillOpacity, double borderOpacity, QWidget *parent)
    : QWidget(parent)
    , m_fillOpacity(fillOpacity)
    , m_borderOpacity(borderOpacity)
{ }

void HandleFieldBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke sits inside the edge.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A pen of width 1 reaches 0.5 to each side of its path, so the inset above keeps a 100 wide
    // box's stroke within 0 to 100.
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), m_borderOpacity), 1));
    painter.setBrush(Palette::withOpacity(Palette::inkColor(), m_fillOpacity));
    painter.drawRoundedRect(shape, 12, 12);
}
