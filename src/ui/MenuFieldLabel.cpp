/*
 * Draws a value with a chevron right behind it, cutting the text when the room is short.
 * sizeHint() and paintEvent() use the same gap of 6 and the same chevron side, which have to stay
 * in step for the text to fit at the hinted width.
 */
#include "MenuFieldLabel.h"

#include "Palette.h"
#include "Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double chevronSide = 11;

} // namespace

MenuFieldLabel::MenuFieldLabel(const QString &value, KelvraTextRole role, bool showsUpDown,
                               bool isOpen, QWidget *parent)
    : QAbstractButton(parent)
    , m_role(role)
    , m_showsUpDown(showsUpDown)
    , m_open(isOpen)
{
    setText(value);
    setFont(fontForRole(role));
    setCursor(Qt::PointingHandCursor);
}

void MenuFieldLabel::setValue(const QString &value)
{
    if (text() == value)
        return;
    setText(value);
    // The hint depends on the text's width, so a layout has to ask for it again.
    updateGeometry();
}

void MenuFieldLabel::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    // Opening changes at most the symbol inside the same square, so a repaint is enough.
    update();
}

QString MenuFieldLabel::chevronSymbol() const
{
    if (m_showsUpDown)
        return QStringLiteral("chevron.up.chevron.down");
    return m_open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
}

QSize MenuFieldLabel::sizeHint() const
{
    const QFontMetricsF m(font());
    return {int(std::ceil(m.horizontalAdvance(text()) + 6 + chevronSide)),
            int(std::ceil(qMax(m.height(), chevronSide)))};
}

void MenuFieldLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF m(font());
    // A text 80 wide gets all of it in a width of 97; in a width of 60 it gets 60 - 6 - 11 = 43,
    // and the chevron runs from 49 to 60.
    const double textWidth = qMin(m.horizontalAdvance(text()), width() - 6 - chevronSide);
    p.setFont(font());
    p.setPen(Palette::inkColor());
    // The extra 0.5 keeps a rounding difference from cutting a text that just fits.
    p.drawText(QRectF(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
               m.elidedText(text(), Qt::ElideRight, textWidth + 0.5));
    Symbols::paint(p, chevronSymbol(),
                   QRectF(textWidth + 6, (height() - chevronSide) / 2, chevronSide, chevronSide),
                   Palette::withOpacity(Palette::inkColor(), 0.28), 1.45);
}
