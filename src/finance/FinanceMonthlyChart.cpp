/*
 * Paints the dashboard's chart from a layout computed ahead of time. A new series or a new size
 * goes through relayout(), which stores the geometry and schedules a repaint; paintEvent() then
 * only draws what m_layout holds. The drawing order is the stacking order: grid and axes, legend,
 * bars, lines with their points, and the labels on top.
 */
#include "FinanceMonthlyChart.h"

#include "KitText.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QPainter>
#include <QPainterPath>

FinanceMonthlyChart::FinanceMonthlyChart(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void FinanceMonthlyChart::setSeries(const FinanceChartSeries &series)
{
    // An equal series returns early, so repeated renders of unchanged figures cost neither a
    // layout nor a repaint.
    if (m_series == series)
        return;
    m_series = series;
    relayout();
}

void FinanceMonthlyChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void FinanceMonthlyChart::relayout()
{
    // The layout depends on both series and size, so whoever changes either must come through
    // here, or paintEvent() would draw stale geometry.
    m_layout = FinanceChartLayout::make(m_series, size());
    update();
}

void FinanceMonthlyChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Nothing the figures hold may reach past the chart's own area.
    p.setClipRect(rect());
    const FinanceChartLayout &layout = m_layout;
    const QFont font = FinanceChartLayout::chartFont();
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const QColor muted = Palette::mutedInkColor();

    p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    for (const FinanceChartLayout::Tick &tick : layout.yTicks) {
        // The half offset centres a line of width 1 on a pixel row, which antialiasing would
        // otherwise smear over two: 42.3 rounds to 42 and is drawn at 42.5.
        const double y = std::round(layout.yFor(tick.position)) + 0.5;
        p.drawLine(QPointF(layout.plot.left(), y), QPointF(layout.plot.right(), y));
    }
    p.setPen(muted);
    for (const FinanceChartLayout::Tick &tick : layout.yTicks) {
        const double y = layout.yFor(tick.position);
        p.drawText(QRectF(0, y - metrics.height() / 2, layout.plot.left() - 6, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, tick.text);
    }
    // The legend takes the top 20 units when there is one, so the unit label moves down below it.
    const double legendRoom = layout.legend.isEmpty() ? 0 : 20;
    p.drawText(QRectF(0, legendRoom, layout.plot.left() + 40, 16), Qt::AlignLeft | Qt::AlignVCenter,
               kitText(QT_TRANSLATE_NOOP("Kelvra", "元")));
    for (const FinanceChartLayout::Tick &tick : layout.xTicks) {
        const double bottom = layout.plot.bottom();
        p.setPen(QPen(muted, 1));
        // An x tick's position is already a widget coordinate, unlike a y tick's, which goes
        // through yFor().
        p.drawLine(QPointF(tick.position, bottom - 2), QPointF(tick.position, bottom + 2));
        const double width = metrics.horizontalAdvance(tick.text) + 4;
        p.drawText(QRectF(tick.position - width / 2, bottom + 4, width, metrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop, tick.text);
    }

    double x = layout.plot.left();
    for (const FinanceChartLayout::LegendEntry &entry : layout.legend) {
        p.setPen(Qt::NoPen);
        p.setBrush(entry.color);
        // The dot is 7 high and centred at 10, the middle of the 20 high text row beside it.
        p.drawEllipse(QRectF(x, 10 - 3.5, 7, 7));
        p.setPen(muted);
        const QString name = kitText(entry.series);
        p.drawText(QRectF(x + 11, 0, metrics.horizontalAdvance(name) + 2, 20),
                   Qt::AlignLeft | Qt::AlignVCenter, name);
        // An entry takes 11 for the dot and its gap, the name's width, and 14 before the next one.
        // A name 26 wide moves x on by 51.
        x += 11 + metrics.horizontalAdvance(name) + 14;
    }

    for (const FinanceChartLayout::Bar &bar : layout.bars) {
        if (bar.rect.height() <= 0)
            continue;
        // The radius is capped at half the height, so a bar 3 high gets 1.5 instead of 2 and its
        // corners do not overlap.
        p.fillPath(
            ShapePaths::continuousRoundedRect(bar.rect, std::min(2.0, bar.rect.height() / 2)),
            bar.color);
    }
    for (const FinanceChartLayout::Line &line : layout.lines) {
        p.setPen(QPen(line.color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line.points);
        p.setPen(Qt::NoPen);
        p.setBrush(line.color);
        const double r = FinanceChartLayout::pointDiameter / 2;
        for (const QPointF &point : line.points)
            p.drawEllipse(point, r, r);
    }
    for (const FinanceChartLayout::Label &label : layout.labels) {
        p.setFont(label.font);
        p.setPen(label.color);
        // Measured with the label's own font, which may differ from the chart's, so the ellipsis
        // falls where the text really runs out of room.
        const QString text
            = QFontMetricsF(label.font).elidedText(label.text, Qt::ElideRight, label.rect.width());
        p.drawText(label.rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}
