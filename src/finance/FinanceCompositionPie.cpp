#include "FinanceCompositionPie.h"

#include <QPainter>
#include <QPainterPath>

FinanceCompositionPie::FinanceCompositionPie(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(130);
}

void FinanceCompositionPie::setSlices(const QList<FinanceCompositionSlice> &slices)
{
    if (slices == m_slices)
        return;
    m_slices = slices;
    m_angles.clear();
    long double total = 0;
    for (const FinanceCompositionSlice &slice : slices)
        total += slice.cents;
    double start = 0;
    for (const FinanceCompositionSlice &slice : slices) {
        const double span = total > 0 ? double(slice.cents / total * 360) : 0;
        m_angles.append({start, span});
        start += span;
    }
    update();
}

void FinanceCompositionPie::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 2;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    const bool whole = m_slices.size() == 1;
    for (qsizetype i = 0; i < m_slices.size(); ++i) {
        const auto [start, span] = m_angles[i];
        QPainterPath sector;
        sector.moveTo(box.center());
        // Qt counts counter-clockwise from three o'clock.
        sector.arcTo(box, 90 - start, -span);
        sector.closeSubpath();
        p.setBrush(FinanceDashboardRules::compositionColor(i));
        p.setPen(whole ? QPen(Qt::NoPen) : QPen(Qt::white, 1));
        p.drawPath(sector);
    }
}
