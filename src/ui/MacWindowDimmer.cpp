/*
 * Builds one path, the rounded bounds plus the hole, and uses it both for painting and for the
 * widget's mask, so the dimmed area and the area that takes clicks agree. The mask is a stored
 * copy, so setHole() and resizeEvent() each have to rebuild it.
 */
#include "MacWindowDimmer.h"

#include "Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

MacWindowDimmer::MacWindowDimmer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("macWindowDimmer"));
}

void MacWindowDimmer::setHole(const QRectF &hole)
{
    if (hole == m_hole)
        return;
    m_hole = hole;
    updateMask();
    update();
}

QPainterPath MacWindowDimmer::dimPath() const
{
    QPainterPath path;
    // A point in the hole lies inside both shapes, an even count, and so stays unfilled.
    path.setFillRule(Qt::OddEvenFill);
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // A null hole, or one at most 1 wide or high, is left out and the whole area is dimmed.
    if (m_hole.width() > 1 && m_hole.height() > 1)
        path.addRoundedRect(m_hole, cornerRadius, cornerRadius);
    return path;
}

QRegion MacWindowDimmer::dimRegion() const
{
    // The path becomes a single polygon that joins both outlines, so the region needs the odd-even
    // rule again to keep the hole open.
    return QRegion(dimPath().toFillPolygon().toPolygon(), Qt::OddEvenFill);
}

void MacWindowDimmer::updateMask()
{
    setMask(dimRegion());
}

void MacWindowDimmer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void MacWindowDimmer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(dimPath(), Palette::withOpacity(Palette::inkColor(), 0.4));
}

void MacWindowDimmer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void MacWindowDimmer::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void MacWindowDimmer::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}
