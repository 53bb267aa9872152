#pragma once

#include <QWidget>

class EmptyValueMark;
class FinanceMonthlyChart;
class QScrollArea;
struct FinanceChartSeries;

// A chart card's area of a fixed height: the chart in a sideways scroll view, at least as wide
// as the area and 96 points per month, or "无" when amounts may not be shown.
class FinanceChartArea : public QWidget
{
    Q_OBJECT
public:
    FinanceChartArea(int height, QWidget *parent = nullptr);

    FinanceMonthlyChart *chart() const { return m_chart; }
    QScrollArea *scrollArea() const { return m_scroll; }
    EmptyValueMark *placeholder() const { return m_placeholder; }

    void showChart(const FinanceChartSeries &series);
    // "无", announced with the key.
    void showWithheld(const QString &accessibleKey);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sizeChart();

    int m_height;
    QScrollArea *m_scroll;
    FinanceMonthlyChart *m_chart;
    EmptyValueMark *m_placeholder;
    QString m_accessibleKey;
};
