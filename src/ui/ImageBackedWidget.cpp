/*
 * Paints through a pixmap that is redrawn only when marked stale, by invalidate(), a resize, or a
 * size or pixel ratio that no longer matches.
 */
#include "ImageBackedWidget.h"

#include "ImageStrips.h"

#include <QPainter>

ImageBackedWidget::ImageBackedWidget(QWidget *parent)
    : QWidget(parent)
{ }

void ImageBackedWidget::invalidate()
{
    m_stale = true;
    update();
}

void ImageBackedWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_stale = true;
}

void ImageBackedWidget::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // The pixmap is measured in device pixels: a 100 by 40 widget at ratio 2 needs 200 by 80.
    const QSize pixels = size() * ratio;
    if (m_image.size() != pixels || m_image.devicePixelRatio() != ratio) {
        m_image = QPixmap(pixels);
        m_image.setDevicePixelRatio(ratio);
        m_stale = true;
    }
    if (m_stale) {
        m_stale = false;
        // A reused pixmap still holds the previous drawing, so it is cleared first.
        m_image.fill(Qt::transparent);
        QPainter layer(&m_image);
        paintContent(layer);
    }
    QPainter painter(this);
    ImageStrips::draw(painter, QPointF(0, 0), m_image);
}
