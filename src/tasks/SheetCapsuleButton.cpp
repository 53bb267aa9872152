/*
 * Draws a word in a capsule, either as a chip that blends between off and on or as a primary
 * action that can be dimmed or busy. The look is fixed at construction and decides press feel,
 * font, size and colours. Setters store a state and ask for a repaint, which reads it back. The
 * label is drawn by m_busyRow, so it is placed again when the text or the widget's size changes.
 */
#include "SheetCapsuleButton.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "Palette.h"
#include "PressScaleButton.h"
#include "ValueAnimator.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A free function, so that the constructor can call it for its base class before m_look is set.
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
    , m_onAmount(new ValueAnimator(0, this))
{
    setCursor(Qt::PointingHandCursor);
    KeyboardFocusRing::setOutline(this, KeyboardFocusRing::capsuleRadius);
    // QAbstractButton ignores setChecked() on a button that is not checkable, so setOn() leaves a
    // primary button unchecked.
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
    // sizeHint() depends on the text's width, so the layout has to ask again.
    updateGeometry();
    update();
}

// m_on and the checked state take the target at once while m_onAmount may travel, so isOn() and
// onAmount() can differ during a change.
void SheetCapsuleButton::setOn(bool on, const std::optional<Motion::Curve> &curve)
{
    m_on = on;
    setChecked(on);
    if (curve)
        m_onAmount->animateTo(on ? 1 : 0, *curve);
    else
        m_onAmount->jumpTo(on ? 1 : 0);
    update();
}

double SheetCapsuleButton::onAmount() const
{
    return m_onAmount->value();
}

namespace {

// Blends each channel linearly, alpha included: halfway from an alpha of 0.58 to 1 gives 0.79.
QColor mixed(const QColor &from, const QColor &to, double t)
{
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(
        float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
        float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

} // namespace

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
    // Half a pixel in on each side keeps a line of width 1 inside the widget; a height of 32 gives
    // a shape of 31 with ends of radius 15.5.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    const QColor ink = Palette::inkColor();
    QColor textColor = Qt::white;
    if (m_look == Look::Primary) {
        painter.fillPath(capsule,
                         Palette::withOpacity(Palette::inkFillColor(), m_dimmed ? 0.28 : 1.0));
    } else {
        // A chip: faint ink with a hairline when off, white on ink when on, and the states
        // between while it changes.
        const double on = m_onAmount->value();
        // At on = 0.5 the faint fill has opacity 0.0225, the hairline 0.03 and the ink over them
        // 0.5; at either end the layer that would be invisible is skipped.
        if (on < 1) {
            painter.fillPath(capsule, Palette::withOpacity(ink, 0.045 * (1 - on)));
            painter.strokePath(capsule, QPen(Palette::withOpacity(ink, 0.06 * (1 - on)), 1));
        }
        if (on > 0)
            painter.fillPath(capsule, Palette::withOpacity(Palette::inkFillColor(), on));
        textColor = mixed(Palette::withOpacity(ink, 0.58), QColor(Qt::white), on);
    }
    painter.setPen(textColor);
    m_busyRow.drawLabel(painter, QRectF(rect()), font(), m_text);
}
