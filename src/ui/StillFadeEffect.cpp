#include "StillFadeEffect.h"

#include <QPainter>

StillFadeEffect::StillFadeEffect(QObject *parent)
    : QGraphicsEffect(parent)
{ }

void StillFadeEffect::setOpacity(double opacity)
{
    opacity = qBound(0.0, opacity, 1.0);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void StillFadeEffect::retake()
{
    m_picture = QPixmap();
    update();
}

void StillFadeEffect::draw(QPainter *painter)
{
    if (m_opacity <= 0)
        return;
    // In the widget's own coordinates, so that the picture moves with the widget; a widget of
    // another size is pictured anew.
    const QRect bounds = sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect();
    if (!m_picture.isNull() && QRect(m_origin, m_pictureSize) != bounds)
        m_picture = QPixmap();
    if (m_picture.isNull()) {
        m_picture = sourcePixmap(Qt::LogicalCoordinates, &m_origin, NoPad);
        m_pictureSize = bounds.size();
    }
    if (m_picture.isNull())
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->drawPixmap(m_origin, m_picture);
    painter->restore();
}

void StillFadeEffect::sourceChanged(ChangeFlags flags)
{
    // A new source is pictured anew.
    if (flags & (SourceAttached | SourceDetached))
        m_picture = QPixmap();
}
