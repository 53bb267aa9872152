#include "PlainTextButton.h"

#include "Palette.h"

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

QSize PlainTextButton::sizeHint() const
{
    const QFontMetricsF m(font());
    return {qCeil(m.horizontalAdvance(text())) + 2, qCeil(m.height())};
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
    p.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, text());
}

void PlainTextButton::setMarked(bool marked)
{
    setCheckable(true);
    setChecked(marked);
}

void PlainTextButton::nextCheckState()
{ }
