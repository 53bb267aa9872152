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

void PlainSymbolButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.35);
    const QRectF box(QPointF(0, 0), QSizeF(m_size, m_size));
    Symbols::paint(p, m_symbol, box.translated(QRectF(rect()).center() - box.center()), m_color,
                   1.15);
}
