/*
 * Paints a round status dot, either as a widget of its own or straight into another view's
 * painter. The widget's paint event hands its fields to the static paint routine, so both ways
 * give the same picture. The setters ignore an equal value and otherwise schedule a repaint.
 */
#include "IndicatorLight.h"

#include "Palette.h"

#include <QPainter>
#include <QRadialGradient>

IndicatorLight::IndicatorLight(const QColor &color, bool glows, double diameter, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_glows(glows)
    , m_diameter(diameter)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void IndicatorLight::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void IndicatorLight::setGlows(bool glows)
{
    if (m_glows == glows)
        return;
    m_glows = glows;
    update();
}

QSize IndicatorLight::sizeHint() const
{
    // The halo's radius is the whole diameter, so a glowing dot of 8 needs a side of 16 and a
    // plain one a side of 8.
    const int side = qCeil(m_diameter + (m_glows ? m_diameter : 0));
    return {side, side};
}

void IndicatorLight::paint(QPainter &painter, const QPointF &centre, const QColor &color,
                           bool glows, double diameter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (glows) {
        QRadialGradient halo(centre, diameter);
        halo.setColorAt(0, Palette::withOpacity(color, 0.45));
        halo.setColorAt(1, Palette::withOpacity(color, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, diameter, diameter);
    }
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.35f), 0.5));
    painter.setBrush(color);
    // Half of the 0.5 pen falls outside the path; a diameter of 8 gives a radius of 3.75, and the
    // rim ends at 4.
    const double r = diameter / 2 - 0.25;
    painter.drawEllipse(centre, r, r);
    painter.restore();
}

void IndicatorLight::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(rect()).center(), m_color, m_glows, m_diameter);
}
