#include "MacFormActionButton.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "ProgressSpinner.h"
#include "ShapePaths.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int spinnerGap = 8;

} // namespace

// This style has no scale: its press shows as opacity.
MacFormActionButton::MacFormActionButton(const QString &text, bool primary, bool destructive,
                                         double height, QWidget *parent)
    : KitButton(1.0, Motion::pressEaseOut(), parent)
    , m_primary(primary)
    , m_destructive(destructive)
    , m_height(height)
{
    setText(text);
    setFont(KelvraFonts::system(14, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(qRound(height));
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
    if (primary)
        makeSpinner();
}

void MacFormActionButton::makeSpinner()
{
    m_spinner = new ProgressSpinner(ProgressSpinner::ControlSize::Small, this);
    m_spinner->setTint(labelColor());
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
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

QSize MacFormActionButton::sizeHint() const
{
    return {QFontMetrics(font()).horizontalAdvance(text()) + 48, qRound(m_height)};
}

void MacFormActionButton::paintButton(QPainter &painter)
{
    painter.setOpacity(drawnOpacity());
    const QRectF bounds(rect());
    painter.fillPath(ShapePaths::capsule(bounds), fillColor());
    if (!m_primary) {
        painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ShapePaths::capsule(ShapePaths::insetForBorder(bounds, 1)));
    }
    painter.setFont(font());
    painter.setPen(labelColor());
    if (!m_busy) {
        painter.drawText(bounds, Qt::AlignCenter, text());
        return;
    }
    const QRectF label(textLeft(), bounds.top(), bounds.right() - textLeft(), bounds.height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text());
}

void MacFormActionButton::setBusy(bool busy)
{
    // Placed again on every call: the label may have changed.
    m_busy = busy;
    if (busy && !m_spinner)
        makeSpinner();
    if (m_spinner) {
        placeSpinner();
        m_spinner->setVisible(busy);
    }
    update();
}

qreal MacFormActionButton::textLeft() const
{
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    const qreal indicator = m_busy && m_spinner ? m_spinner->diameter() + spinnerGap : 0;
    return (width() - indicator - textWidth) / 2 + indicator;
}

void MacFormActionButton::placeSpinner()
{
    if (!m_spinner)
        return;
    const int diameter = m_spinner->diameter();
    const int left = qRound(textLeft()) - spinnerGap - diameter;
    m_spinner->setGeometry(left, (height() - diameter) / 2, diameter, diameter);
}

void MacFormActionButton::resizeEvent(QResizeEvent *event)
{
    KitButton::resizeEvent(event);
    placeSpinner();
}
