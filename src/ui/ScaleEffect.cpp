/*
 * Paints the source through a painter transform, so the widget's geometry and layout stay as they
 * are.
 */
#include "ScaleEffect.h"

#include <QPainter>

ScaleEffect::ScaleEffect(QObject *parent)
    : QGraphicsEffect(parent)
{ }

void ScaleEffect::setScale(double scale)
{
    if (m_scale == scale)
        return;
    m_scale = scale;
    update();
}

void ScaleEffect::draw(QPainter *painter)
{
    if (m_scale == 1) {
        drawSource(painter);
        return;
    }
    const QPointF c = sourceBoundingRect(Qt::LogicalCoordinates).center();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The transforms apply last to first: c goes to the origin, is scaled there and returns, so it
    // maps to itself.
    painter->translate(c);
    painter->scale(m_scale, m_scale);
    painter->translate(-c);
    drawSource(painter);
    painter->restore();
}
