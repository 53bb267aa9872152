/*
 * Paints a checkable button as a track with a round knob; the state itself is kept by
 * `QAbstractButton`.
 */
#include "StaffAllowedSwitch.h"

#include "Palette.h"

#include <QPainter>
#include <QPainterPath>

StaffAllowedSwitch::StaffAllowedSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

QSize StaffAllowedSwitch::sizeHint() const
{
    return {38, 22};
}

void StaffAllowedSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    // At 38 by 22 the track is 37 by 21 and starts at 0.5. The knob is then 21 - 4 = 17 wide, with
    // its left edge at 2.5 when off and at 37.5 - 2 - 17 = 18.5 when on.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.fillPath(path,
                     isChecked() ? Palette::statusGreen()
                                 : Palette::withOpacity(Palette::inkColor(), 0.14));
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::surfaceWhite());
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
