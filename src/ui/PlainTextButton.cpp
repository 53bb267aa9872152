/*
 * Paints one line of text, optionally led by a symbol, and sizes the button to fit both. Setters
 * that affect the size also call updateGeometry() so that layouts ask for the hint again.
 * symbolSide() and symbolRoom() feed both sizeHint() and paintEvent(), which keeps the reserved
 * and the painted widths in step.
 */
#include "PlainTextButton.h"

#include "Palette.h"
#include "Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

PlainTextButton::PlainTextButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_color(Palette::inkColor())
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
}

void PlainTextButton::setTextColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void PlainTextButton::setTextFont(const QFont &font)
{
    if (this->font() == font)
        return;
    setFont(font);
    updateGeometry();
    update();
}

void PlainTextButton::setTextAlignment(Qt::Alignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    update();
}

void PlainTextButton::setLabelText(const QString &text)
{
    if (this->text() == text)
        return;
    setText(text);
    setAccessibleName(text);
    updateGeometry();
}

void PlainTextButton::setLeadingSymbol(const QString &symbolName, int spacing)
{
    if (m_symbol == symbolName && m_symbolSpacing == spacing)
        return;
    m_symbol = symbolName;
    m_symbolSpacing = spacing;
    updateGeometry();
    update();
}

int PlainTextButton::symbolSide() const
{
    // A cap height of 9.3 gives 11.625, rounded to 12.
    return qRound(QFontMetricsF(font()).capHeight() * 1.25);
}

int PlainTextButton::symbolRoom() const
{
    // Zero without a symbol, so the size hint needs no case of its own.
    return m_symbol.isEmpty() ? 0 : symbolSide() + m_symbolSpacing;
}

QSize PlainTextButton::sizeHint() const
{
    const QFontMetricsF m(font());
    // Rounded up with 2 to spare so that the text is not cut: an advance of 40.3 and a symbol room
    // of 16 give 41 + 2 + 16 = 59.
    return {qCeil(m.horizontalAdvance(text())) + 2 + symbolRoom(), qCeil(m.height())};
}

QSize PlainTextButton::minimumSizeHint() const
{
    return sizeHint();
}

void PlainTextButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(isEnabled() ? 1.0 : 0.35);
    p.setFont(font());
    p.setPen(m_color);
    if (m_symbol.isEmpty()) {
        p.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, text());
        return;
    }
    // The symbol and the text are placed as one row.
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    // In a button 100 wide, a symbol room of 16 and a text of 40 make a row of 56, which starts at
    // 22 when centred and at 44 when right-aligned.
    const qreal rowWidth = symbolRoom() + textWidth;
    qreal left = 0;
    if (m_alignment & Qt::AlignRight)
        left = width() - rowWidth;
    else if (m_alignment & Qt::AlignHCenter)
        left = (width() - rowWidth) / 2;
    // A row wider than the button starts at the left edge, so the symbol stays visible and the
    // text's end is lost.
    left = qMax<qreal>(0, left);
    const int side = symbolSide();
    p.setRenderHint(QPainter::Antialiasing);
    Symbols::paint(p, m_symbol, QRectF(left, (height() - side) / 2.0, side, side), m_color);
    const qreal textLeft = left + symbolRoom();
    // The horizontal alignment is already in textLeft; only the vertical part is passed on.
    p.drawText(QRectF(textLeft, 0, qMax<qreal>(0, width() - textLeft), height()),
               int(Qt::AlignLeft | (m_alignment & Qt::AlignVertical_Mask)) | Qt::TextSingleLine,
               text());
}

void PlainTextButton::setMarked(bool marked)
{
    // Must come first, because setChecked() does nothing on a button that is not checkable.
    setCheckable(true);
    setChecked(marked);
}

// QAbstractButton calls this on a click to toggle the state; the empty body leaves the state to
// setMarked().
void PlainTextButton::nextCheckState()
{ }
