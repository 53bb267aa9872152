/*
 * Fills the widget's whole rectangle with a translucent vertical gradient chosen by kind.
 * paintEvent() hands the stored kind to the static paintMaterial(), which can also be called with
 * a painter and shape from elsewhere.
 */
#include "MacActiveGlass.h"

#include <QPainter>
#include <QPainterPath>

MacActiveGlass::MacActiveGlass(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MacActiveGlass::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    update();
}

// The gradient spans the shape's bounding box, so its two end colours sit at the top and bottom of
// whatever outline is given; Light runs from alpha 150 down to 140.
void MacActiveGlass::paintMaterial(QPainter &painter, const QPainterPath &shape, Kind kind)
{
    const QRectF bounds = shape.boundingRect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    switch (kind) {
    case Kind::Light:
        gradient.setColorAt(0, QColor(250, 251, 252, 150));
        gradient.setColorAt(1, QColor(238, 241, 244, 140));
        break;
    case Kind::Dark:
        gradient.setColorAt(0, QColor(30, 32, 36, 200));
        gradient.setColorAt(1, QColor(22, 24, 28, 210));
        break;
    case Kind::Veil:
        gradient.setColorAt(0, QColor(246, 246, 246, 220));
        gradient.setColorAt(1, QColor(240, 240, 240, 220));
        break;
    }
    painter.fillPath(shape, gradient);
}

void MacActiveGlass::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPainterPath shape;
    shape.addRect(QRectF(rect()));
    paintMaterial(p, shape, m_kind);
}
