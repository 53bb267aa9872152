/*
 * Paints the rounded panel and, on each resize, masks the widget and its children to the same
 * shape.
 */
#include "MacOverlayPanel.h"

#include "Palette.h"

#include <QPainter>
#include <QPainterPath>

MacOverlayPanel::MacOverlayPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("macOverlayPanel"));
    setAttribute(Qt::WA_NoSystemBackground);
}

void MacOverlayPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void MacOverlayPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.fillPath(shape, Palette::panelColor());
    // A pen 1 wide straddles its path, so half a point inwards keeps the whole stroke inside the
    // bounds. The radius shrinks equally, 28 to 27.5, to stay parallel to the panel's curve.
    const QRectF rim = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QBrush(Palette::glassRimGradient(rim)), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rim, cornerRadius - 0.5, cornerRadius - 0.5);
}
