/*
 * Draws a filled red circle with a white ring, either as a small widget that lets mouse events
 * through or into another widget's painter.
 */
#include "NoticeDot.h"

#include "Palette.h"

#include <QPainter>

NoticeDot::NoticeDot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("noticeDot"));
    // One unit spare on each side holds the outer half of the ring's 1.5 pen, 0.75, which would
    // otherwise be clipped.
    setFixedSize(side + 2, side + 2);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

void NoticeDot::paint(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::dangerRed());
    painter.drawEllipse(rect);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(rect);
    painter.restore();
}

void NoticeDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(1, 1, side, side));
}
