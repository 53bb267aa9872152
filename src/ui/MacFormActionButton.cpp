/*
 * Paints a form button with two layers of opacity: drawnOpacity() for the whole and
 * drawnFillOpacity() on top of it for the fill. m_busyRow lays out the label and the spinner, and
 * is handed the font and text again on setBusy(), resize and paint. The spinner paints itself, so
 * changes of label colour or enabled state reach it through tintSpinner().
 */
#include "MacFormActionButton.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

// This style has no scale: its press shows as opacity.
MacFormActionButton::MacFormActionButton(const QString &text, bool primary, bool destructive,
                                         double height, QWidget *parent)
    : KitButton(1.0, Motion::pressEaseOut(), parent)
    , m_primary(primary)
    , m_destructive(destructive)
    , m_height(height)
    , m_busyRow(this, labelColor())
{
    // The initialiser list has already called labelColor(), which reads m_primary and
    // m_labelColor; both must stay declared before m_busyRow.
    setText(text);
    setFont(KelvraFonts::system(14, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(qRound(height));
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
    if (primary)
        m_busyRow.makeSpinner();
}

QColor MacFormActionButton::fillColor() const
{
    // The destructive flag counts only for a primary button.
    if (!m_primary)
        return QColor::fromRgbF(1, 1, 1, 0.78f);
    return m_destructive ? Palette::dangerRed() : Palette::inkColor();
}

QColor MacFormActionButton::labelColor() const
{
    if (m_labelColor)
        return *m_labelColor;
    return m_primary ? QColor(Qt::white) : Palette::mutedInkColor();
}

void MacFormActionButton::setLabelColor(const QColor &color)
{
    // An unset optional differs from every colour, so the first call goes through even when it
    // passes the style's own colour.
    if (m_labelColor == color)
        return;
    m_labelColor = color;
    tintSpinner();
    update();
}

double MacFormActionButton::drawnOpacity() const
{
    // Disabled wins over pressed. With a disabled fill opacity set, the label keeps full strength
    // and the dimming is left to drawnFillOpacity().
    if (!isEnabled())
        return m_disabledFillOpacity ? 1.0 : 0.38;
    return isDown() ? 0.72 : 1.0;
}

void MacFormActionButton::setDisabledFillOpacity(double opacity)
{
    m_disabledFillOpacity = opacity;
    tintSpinner();
    update();
}

double MacFormActionButton::drawnFillOpacity() const
{
    // Replaces m_fillOpacity instead of multiplying it: with 0.5 set there and 0.4 here, a
    // disabled fill is drawn at 0.4.
    if (!isEnabled() && m_disabledFillOpacity)
        return *m_disabledFillOpacity;
    return m_fillOpacity;
}

void MacFormActionButton::tintSpinner()
{
    // The spinner is a child of its own: it is dimmed with the label by its tint.
    const double opacity = isEnabled() ? 1.0 : drawnOpacity();
    // The label's own alpha is kept in proportion: 0.5 on a button dimmed to 0.38 gives 0.19.
    m_busyRow.setTint(Palette::withOpacity(labelColor(), labelColor().alphaF() * opacity));
}

void MacFormActionButton::changeEvent(QEvent *event)
{
    KitButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        tintSpinner();
}

void MacFormActionButton::setFillOpacity(double opacity)
{
    if (m_fillOpacity == opacity)
        return;
    m_fillOpacity = opacity;
    update();
}

QSize MacFormActionButton::sizeHint() const
{
    return {QFontMetrics(font()).horizontalAdvance(text()) + 48, qRound(m_height)};
}

void MacFormActionButton::paintButton(QPainter &painter)
{
    painter.setOpacity(drawnOpacity());
    const QRectF bounds(rect());
    painter.save();
    // Only the fill gets the product: pressed at a fill opacity of 0.5 it is 0.72 × 0.5 = 0.36,
    // and restore() brings back 0.72 for the outline and label.
    painter.setOpacity(drawnOpacity() * drawnFillOpacity());
    painter.fillPath(ShapePaths::capsule(bounds), fillColor());
    painter.restore();
    if (!m_primary) {
        painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ShapePaths::capsule(ShapePaths::insetForBorder(bounds, 1)));
    }
    painter.setPen(labelColor());
    m_busyRow.drawLabel(painter, bounds, font(), text());
}

void MacFormActionButton::setBusy(bool busy)
{
    // Placed again on every call: the label may have changed.
    m_busyRow.setBusy(busy, font(), text());
    update();
}

void MacFormActionButton::resizeEvent(QResizeEvent *event)
{
    KitButton::resizeEvent(event);
    // Label and spinner are centred together, so a new width moves the spinner.
    m_busyRow.place(font(), text());
}
