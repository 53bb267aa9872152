#include "MacFormActionButton.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "ShapePaths.h"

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
    if (!m_primary)
        return QColor::fromRgbF(1, 1, 1, 0.78f);
    return m_destructive ? Palette::dangerRed() : Palette::inkColor();
}

QColor MacFormActionButton::labelColor() const
{
    return m_primary ? QColor(Qt::white) : Palette::mutedInkColor();
}

double MacFormActionButton::drawnOpacity() const
{
    if (!isEnabled())
        return 0.38;
    return isDown() ? 0.72 : 1.0;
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
    painter.setOpacity(drawnOpacity() * m_fillOpacity);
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
    m_busyRow.place(font(), text());
}
