/*
 * Draws a capsule button with a line symbol and a title, centred together as one group. The base
 * class handles clicks and the pressed state; this code supplies the size, the focus outline and
 * the painting. The symbol is built from fractions of the box that paintEvent hands to
 * paintSymbol, so the two share just that square and the painter.
 */
#include "LoginChoiceButton.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitText.h"
#include "Palette.h"

#include <QPainter>
#include <QPainterPath>

LoginChoiceButton::LoginChoiceButton(const QString &titleKey, Symbol symbol, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setText(kitText(titleKey));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    KeyboardFocusRing::setOutline(this, KeyboardFocusRing::capsuleRadius);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LoginChoiceButton::sizeHint() const
{
    return {360, 52};
}

QSize LoginChoiceButton::minimumSizeHint() const
{
    return {120, 52};
}

void LoginChoiceButton::paintSymbol(QPainter &painter, const QRectF &box) const
{
    QPen pen(Palette::inkColor(), 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // In a 17x17 box the phone is 17 * 0.6 = 10.2 wide and full height; the envelope is full width
    // and 17 * 0.7 = 11.9 high, set 2.55 down to stay centred.
    if (m_symbol == Symbol::Phone) {
        const QRectF body(box.center().x() - box.width() * 0.3, box.top(), box.width() * 0.6,
                          box.height());
        painter.drawRoundedRect(body, 2.5, 2.5);
        // The round cap makes this point a dot as wide as the pen, 1.8.
        painter.drawPoint(QPointF(body.center().x(), body.bottom() - 3));
    } else {
        const QRectF body(box.left(), box.top() + box.height() * 0.15, box.width(),
                          box.height() * 0.7);
        painter.drawRoundedRect(body, 2, 2);
        QPainterPath flap;
        flap.moveTo(body.topLeft() + QPointF(1, 2));
        flap.lineTo(body.center().x(), body.center().y() + 1);
        flap.lineTo(body.topRight() + QPointF(-1, 2));
        painter.drawPath(flap);
    }
}

void LoginChoiceButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so that capsule, symbol and title all fade together.
    if (isDown())
        painter.setOpacity(0.64);
    // The half-unit inset keeps the 1-wide outline inside the widget: at 360x52 the box is 359x51
    // and its ends have radius 25.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, Palette::surfaceWhite());
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.15), 1));
    painter.drawPath(capsule);

    const QFont font = KelvraFonts::system(15, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double symbolSide = 17;
    // Symbol, gap and title are centred as a unit: a title 60 wide gives 17 + 8 + 60 = 85, so at
    // width 360 the symbol starts at 137.5 and the title at 162.5.
    const double total = symbolSide + 8 + metrics.horizontalAdvance(text());
    const double left = (width() - total) / 2;
    paintSymbol(painter, QRectF(left, (height() - symbolSide) / 2, symbolSide, symbolSide));
    painter.setFont(font);
    painter.setPen(Palette::inkColor());
    painter.drawText(QRectF(left + symbolSide + 8, 0, total, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}
