#include "TaskSubtaskLine.h"

#include "Palette.h"

#include <QPainter>
#include <QPainterPath>

TaskSubtaskLine::TaskSubtaskLine(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(48);
}

void TaskSubtaskLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point stroke is centred on the edge of the shape, so it sits half a point inside.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), 0.045));
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.08), 1));
    painter.drawPath(shape);
}
