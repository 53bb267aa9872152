#pragma once

#include "FinanceChartLayout.h"
#include "FinanceDashboardModel.h"

#include <QWidget>

// The profit or trend chart of the dashboard, painted from its series: bars or lines with
// points, their labels, the axes and the legend. Its layout follows each change of series or size.
class FinanceMonthlyChart : public QWidget
{
    Q_OBJECT
public:
    explicit FinanceMonthlyChart(QWidget *parent = nullptr);

    void setSeries(const FinanceChartSeries &series);
    const FinanceChartSeries &series() const { return m_series; }
    const FinanceChartLayout &chartLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    FinanceChartSeries m_series;
    FinanceChartLayout m_layout;
};
