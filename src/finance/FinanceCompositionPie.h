#pragma once

#include "FinanceDashboardRules.h"

#include <QWidget>

// The composition's pie: one sector per part in order, each in its palette colour, with a white
// line of one point between neighbours.
class FinanceCompositionPie : public QWidget
{
    Q_OBJECT
public:
    explicit FinanceCompositionPie(QWidget *parent = nullptr);

    void setSlices(const QList<FinanceCompositionSlice> &slices);
    const QList<FinanceCompositionSlice> &slices() const { return m_slices; }
    // Start and span of each sector in degrees, clockwise from twelve o'clock.
    QList<std::pair<double, double>> sectorAngles() const { return m_angles; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<FinanceCompositionSlice> m_slices;
    QList<std::pair<double, double>> m_angles;
};
