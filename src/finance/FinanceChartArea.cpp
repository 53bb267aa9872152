/*
 * Swaps between two children laid over each other, the scrolled chart and the withheld mark, so
 * that one of them is visible at a time. showChart and showWithheld do the swap; sizeChart
 * recomputes the chart's size when the series or the area's own size changes, since both the month
 * count and the width enter into it.
 */
#include "FinanceChartArea.h"

#include "EmptyValueMark.h"
#include "FinanceDashboardRules.h"
#include "FinanceMonthlyChart.h"
#include "KitText.h"
#include "LanguageFollower.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

FinanceChartArea::FinanceChartArea(int height, QWidget *parent)
    : QWidget(parent)
    , m_height(height)
{
    setFixedHeight(height);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // sizeChart sets the chart's size; a resizable scroll area would override it.
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_chart = new FinanceMonthlyChart;
    m_scroll->setWidget(m_chart);
    // Has to follow setWidget, which turns the fill on.
    m_chart->setAutoFillBackground(false);
    m_placeholder = new EmptyValueMark(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")), height, this);
    m_placeholder->hide();
    LanguageFollower::follow(m_placeholder, [this] {
        m_placeholder->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")));
        // No key is known until showWithheld first runs.
        if (!m_accessibleKey.isEmpty())
            m_placeholder->setAccessibleName(kitText(m_accessibleKey));
    });
}

void FinanceChartArea::showChart(const FinanceChartSeries &series)
{
    // Compared before setSeries replaces the old labels; new amounts for the same months leave the
    // scroll position alone.
    const bool monthsChanged = m_chart->series().labels != series.labels;
    m_chart->setSeries(series);
    m_placeholder->hide();
    m_scroll->show();
    sizeChart();
    // A new period opens on its earliest month.
    if (monthsChanged)
        m_scroll->horizontalScrollBar()->setValue(0);
}

void FinanceChartArea::showWithheld(const QString &accessibleKey)
{
    m_accessibleKey = accessibleKey;
    m_placeholder->setAccessibleName(kitText(accessibleKey));
    m_scroll->hide();
    m_placeholder->show();
}

void FinanceChartArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    m_placeholder->setGeometry(rect());
    sizeChart();
}

void FinanceChartArea::sizeChart()
{
    m_chart->resize(FinanceDashboardRules::chartWidth(width(), m_chart->series().months.size()),
                    m_height - 15);
}
