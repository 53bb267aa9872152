/*
 * Paints a figure above its label on a rounded, faintly tinted card. The label is set at
 * construction, while setValue swaps the figure and schedules the repaint that shows it. The
 * minimum height and the painting work from the same fonts and gaps, so a change to either must be
 * made in both.
 */
#include "OverviewMetric.h"

#include "KelvraFonts.h"
#include "Localizer.h"
#include "PaintBands.h"
#include "Palette.h"

#include <QPainter>
#include <QPainterPath>

OverviewMetric::OverviewMetric(const QString &labelKey, bool emphasize, QWidget *parent)
    : QWidget(parent)
    , m_label(Localizer::text(labelKey))
    , m_emphasize(emphasize)
{
    setMinimumHeight(contentHeight());
    setAccessibleName(m_label);
}

int OverviewMetric::contentHeight()
{
    // Insets of 9 above and below, the figure, 5 points, the label.
    return 9 + QFontMetrics(KelvraFonts::system(20, QFont::DemiBold)).height() + 5
        + QFontMetrics(KelvraFonts::system(11, QFont::Medium)).height() + 9;
}

void OverviewMetric::setValue(const QString &value)
{
    if (m_value == value)
        return;
    m_value = value;
    setAccessibleDescription(value);
    update();
}

QColor OverviewMetric::valueColor() const
{
    // Compares text, not a number: an emphasised "3" takes the warning colour and "0" stays in
    // ink, but "00" or an empty string would count as non-zero.
    return m_emphasize && m_value != QStringLiteral("0") ? Palette::todayColor()
                                                         : Palette::inkColor();
}

void OverviewMetric::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    PaintBands::fillPath(painter, shape, Palette::withOpacity(Palette::inkColor(), 0.045));
    const QFont valueFont = KelvraFonts::system(20, QFont::DemiBold);
    const QFont labelFont = KelvraFonts::system(11, QFont::Medium);
    const int valueHeight = QFontMetrics(valueFont).height();
    // The 9 points match the insets in contentHeight. With a figure 24 points high, the label
    // starts at 9 + 24 + 5 = 38.
    const QRect inner = rect().adjusted(10, 9, -10, -9);
    painter.setFont(valueFont);
    painter.setPen(valueColor());
    painter.drawText(QRect(inner.left(), inner.top(), inner.width(), valueHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, m_value);
    painter.setFont(labelFont);
    painter.setPen(Palette::mutedInkColor());
    painter.drawText(QRect(inner.left(), inner.top() + valueHeight + 5, inner.width(),
                           QFontMetrics(labelFont).height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_label);
}
