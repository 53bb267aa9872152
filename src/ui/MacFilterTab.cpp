#include "MacFilterTab.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

MacFilterTab::MacFilterTab(const QString &title, bool isOn, QWidget *parent)
    : QAbstractButton(parent)
    , m_on(isOn)
{
    setText(title);
    setAccessibleName(title);
    setFixedSize(48, 29);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void MacFilterTab::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

void MacFilterTab::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void MacFilterTab::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void MacFilterTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ShapePaths::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_on) {
        p.fillPath(shape, Palette::inkFillColor());
    } else {
        p.fillPath(shape, Palette::withOpacity(Palette::surfaceWhite(), m_hovered ? 0.95 : 0.78));
        p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
        p.drawPath(shape);
    }
    const QFont font = KelvraFonts::system(11, QFont::Bold);
    p.setFont(font);
    p.setPen(m_on ? QColor(Qt::white) : Palette::withOpacity(Palette::inkColor(), 0.62));
    p.drawText(rect(), Qt::AlignCenter,
               QFontMetricsF(font).elidedText(text(), Qt::ElideRight, width() - 6));
}
