#include "ProfilePaneHairline.h"

#include "Palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ProfilePaneHairline::ProfilePaneHairline(bool vertical, QWidget *parent)
    : QWidget(parent)
    , m_vertical(vertical)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void ProfilePaneHairline::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor color = Palette::withOpacity(Palette::inkColor(), 0.08);
    const QTransform toDevice = p.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0) {
        p.fillRect(rect(), color);
        return;
    }
    // A point at a scale of 1.5 is a pixel and a half: filled as it lies, a hairline came out one
    // or two device pixels thick by where it stood, so that a form's separators differed. The
    // line takes whole device pixels instead: one at scales below 2, two at 2.
    const QRectF device = toDevice.mapRect(QRectF(rect()));
    const double thickness
        = std::max(1.0, std::floor(m_vertical ? toDevice.m11() : toDevice.m22()));
    const QRectF line = m_vertical
        ? QRectF(std::floor(device.left() + 0.5), device.top(), thickness, device.height())
        : QRectF(device.left(), std::floor(device.top() + 0.5), device.width(), thickness);
    p.fillRect(toDevice.inverted().mapRect(line), color);
}
