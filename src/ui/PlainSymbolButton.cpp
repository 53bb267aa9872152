/*
 * Paints an optional circle and a symbol centred over it, in a button of fixed size. The setters
 * repaint only when a value really changes.
 */
#include "PlainSymbolButton.h"

#include "Palette.h"
#include "Symbols.h"

#include <QPainter>

PlainSymbolButton::PlainSymbolButton(const QString &symbolName, double symbolSize,
                                     const QSize &frame, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbolName)
    , m_size(symbolSize)
    , m_frame(frame)
    , m_color(Palette::inkColor())
{
    setFixedSize(frame);
    setCursor(Qt::PointingHandCursor);
}

void PlainSymbolButton::setSymbolColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void PlainSymbolButton::setSymbolWeight(double weight)
{
    if (m_weight == weight)
        return;
    m_weight = weight;
    update();
}

void PlainSymbolButton::setBackdropColor(const QColor &color)
{
    if (m_backdrop == color)
        return;
    m_backdrop = color;
    update();
}

void PlainSymbolButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so circle and symbol fade together when disabled.
    p.setOpacity(isEnabled() ? 1.0 : 0.35);
    // QRectF gives the true middle: 15 for a width of 30, where the integer QRect::center() gives
    // 14.
    const QPointF centre = QRectF(rect()).center();
    if (m_backdrop.isValid()) {
        const double side = qMin(width(), height());
        p.setPen(Qt::NoPen);
        p.setBrush(m_backdrop);
        p.drawEllipse(centre, side / 2, side / 2);
    }
    // A symbol of size 14 in a 30 by 30 frame has its box centre at 7, so it is shifted by 8 and
    // spans 8 to 22.
    const QRectF box(QPointF(0, 0), QSizeF(m_size, m_size));
    Symbols::paint(p, m_symbol, box.translated(centre - box.center()), m_color, m_weight);
}
