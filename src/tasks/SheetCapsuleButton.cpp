#include "SheetCapsuleButton.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "PressScaleButton.h"

#include <QPainter>
#include <QPainterPath>

namespace {

PressScaleButton::Style styleOf(SheetCapsuleButton::Look look)
{
    return look == SheetCapsuleButton::Look::Primary ? PressScaleButton::Style::PrimaryActionStyle
                                                     : PressScaleButton::Style::TaskButtonStyle;
}

} // namespace

SheetCapsuleButton::SheetCapsuleButton(Look look, const QString &text, QWidget *parent)
    : KitButton(PressScaleButton::pressedScaleOf(styleOf(look)),
                PressScaleButton::curveOf(styleOf(look)), parent)
    , m_look(look)
    , m_text(text)
    , m_busyRow(this, Qt::white)
{
    setCursor(Qt::PointingHandCursor);
    setCheckable(look != Look::Primary);
    setAccessibleName(text);
    if (look == Look::Primary) {
        setMinimumHeight(52);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

QFont SheetCapsuleButton::font() const
{
    switch (m_look) {
    case Look::Chip:
        return KelvraFonts::system(12, QFont::Bold);
    case Look::Primary:
        return KelvraFonts::system(17, QFont::DemiBold);
    }
    return KelvraFonts::system(12);
}

void SheetCapsuleButton::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    m_busyRow.place(font(), m_text);
    updateGeometry();
    update();
}

void SheetCapsuleButton::setOn(bool on)
{
    m_on = on;
    setChecked(on);
    update();
}

void SheetCapsuleButton::setDimmed(bool dimmed)
{
    if (m_dimmed != dimmed) {
        m_dimmed = dimmed;
        update();
    }
}

void SheetCapsuleButton::setBusy(bool busy)
{
    if (isBusy() == busy || m_look != Look::Primary)
        return;
    m_busyRow.setBusy(busy, font(), m_text);
    update();
}

void SheetCapsuleButton::resizeEvent(QResizeEvent *event)
{
    KitButton::resizeEvent(event);
    m_busyRow.place(font(), m_text);
}

QSize SheetCapsuleButton::sizeHint() const
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(m_text);
    switch (m_look) {
    case Look::Chip:
        return {textWidth + 24, 32};
    case Look::Primary:
        return {textWidth + 48, 52};
    }
    return {};
}

void SheetCapsuleButton::paintButton(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    const QColor ink = Palette::inkColor();
    const bool filled = m_look == Look::Primary || m_on;
    QColor textColor = Qt::white;
    if (filled) {
        painter.fillPath(capsule,
                         Palette::withOpacity(Palette::inkFillColor(), m_dimmed ? 0.28 : 1.0));
    } else {
        // A chip that is off; the primary button is always filled.
        painter.fillPath(capsule, Palette::withOpacity(ink, 0.045));
        painter.strokePath(capsule, QPen(Palette::withOpacity(ink, 0.06), 1));
        textColor = Palette::withOpacity(ink, 0.58);
    }
    painter.setPen(textColor);
    m_busyRow.drawLabel(painter, QRectF(rect()), font(), m_text);
}
