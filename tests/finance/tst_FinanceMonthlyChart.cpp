/*
 * Checks the geometry, texts and colours of the monthly profit and trend charts, then the
 * scrolling area that holds them. seriesOf builds a series from months and switches, taking the
 * scale limits from FinanceDashboardRules, and Layout::make turns it into bars, lines, points,
 * labels and ticks that can be examined without painting. The small lookup helpers find an item by
 * series name and month index. Months hold cents while the scale is in yuan, so 100000 cents are
 * compared with yFor(1000). The last test shows a real FinanceChartArea, which is why the program
 * needs a full application object.
 */
#include "FinanceChartArea.h"
#include "FinanceChartLayout.h"
#include "FinanceDashboardModel.h"
#include "FinanceDashboardRules.h"
#include "FinanceMonthlyChart.h"
#include "FinanceSamples.h"
#include "Palette.h"

#include <QScrollArea>
#include <QtTest>

namespace {

using Layout = FinanceChartLayout;

// Fills a series for either kind of chart. The limits depend on the switches as well as the
// months, so hiding a series can change the scale. The peak is gathered only for the trend: it is
// the highest trendPeakCents over the months.
FinanceChartSeries seriesOf(FinanceChartSeries::Kind kind, const QList<FinanceMonthPoint> &months,
                            const FinanceChartSwitches &switches = {})
{
    FinanceChartSeries series;
    series.kind = kind;
    series.months = months;
    for (const FinanceMonthPoint &point : months)
        series.labels.append(point.chartLabel());
    series.switches = switches;
    if (kind == FinanceChartSeries::Kind::Profit) {
        series.top = FinanceDashboardRules::profitTop(months, switches);
        series.bottom = FinanceDashboardRules::profitBottom(months, switches);
    } else {
        series.top = FinanceDashboardRules::trendTop(months, switches);
        series.bottom = FinanceDashboardRules::trendBottom(months, switches);
        for (const FinanceMonthPoint &point : months)
            series.peakCents = std::max(series.peakCents,
                                        FinanceDashboardRules::trendPeakCents(point, switches));
    }
    return series;
}

// January earns 1000 yuan and spends 500, a profit of 500. February earns nothing and spends 200,
// a loss of 200. One sample thus covers a gain, a loss and a zero figure.
QList<FinanceMonthPoint> twoMonths()
{
    return {{shanghaiAt(2025, 1, 1), 100000, 50000}, {shanghaiAt(2025, 2, 1), 0, 20000}};
}

QStringList names(const Layout &layout)
{
    QStringList names;
    for (const Layout::LegendEntry &entry : layout.legend)
        names << entry.series;
    return names;
}

// Returns nullptr when there is no such label, which lets a test assert that one was left out. The
// pointer refers into the layout's own list, so it is valid only as long as that layout is neither
// destroyed nor reassigned.
const Layout::Label *labelOf(const Layout &layout, const QString &series, int month)
{
    for (const Layout::Label &label : layout.labels) {
        if (label.series == series && label.month == month)
            return &label;
    }
    return nullptr;
}

// Works like labelOf, with the same limit on the pointer's life. The month is an index into the
// series, starting at 0.
const Layout::Bar *barOf(const Layout &layout, const QString &series, int month)
{
    for (const Layout::Bar &bar : layout.bars) {
        if (bar.series == series && bar.month == month)
            return &bar;
    }
    return nullptr;
}

} // namespace

class tst_FinanceMonthlyChart : public QObject
{
    Q_OBJECT

    const QSizeF profitSize {700, 235};
    const QSizeF trendSize {700, 195};

private slots:
    // Qt Test runs this once before the other tests. The layout is given no locale, so the default
    // is fixed here to keep texts such as ¥1,000 the same on machines with other settings.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("zh_CN"))); }

    void profitBarsStackWithTheirLabels()
    {
        const Layout layout
            = Layout::make(seriesOf(FinanceChartSeries::Kind::Profit, twoMonths()), profitSize);
        // The tallest stack sets the scale: January's 1000 + 500 = 1500 yuan, with 28 % of
        // headroom, gives 1920. February's stack is only 200.
        QCOMPARE(layout.top, 1500 * 1.28);
        QCOMPARE(layout.bottom, 0.0);
        QCOMPARE(names(layout), (QStringList {"收入", "支出"}));
        QCOMPARE(layout.xTicks.size(), 2);
        QCOMPARE(layout.xTicks[0].text, QStringLiteral("2025.01"));
        QCOMPARE(layout.xTicks[1].text, QStringLiteral("2025.02"));

        const Layout::Bar *income = barOf(layout, "收入", 0);
        const Layout::Bar *expense = barOf(layout, "支出", 0);
        QVERIFY(income && expense);
        QCOMPARE(income->color, QColor::fromRgbF(26 / 255.0, 127 / 255.0, 1));
        QCOMPARE(expense->color, QColor::fromRgbF(242 / 255.0, 101 / 255.0, 0));
        QCOMPARE(income->rect.width(), 64.0);
        // Widget coordinates grow downwards, so a bar's bottom lies at the lower value, here zero,
        // and its top at the higher one.
        QCOMPARE(income->rect.bottom(), layout.yFor(0));
        QCOMPARE(income->rect.top(), layout.yFor(1000));
        // The expense bar sits on the income bar.
        QCOMPARE(expense->rect.bottom(), layout.yFor(1000));
        QCOMPARE(expense->rect.top(), layout.yFor(1500));
        QCOMPARE(income->rect.center().x(), layout.xTicks[0].position);

        const Layout::Label *incomeText = labelOf(layout, "收入", 0);
        QVERIFY(incomeText);
        QCOMPARE(incomeText->text, QStringLiteral("¥1,000"));
        QCOMPARE(incomeText->color, QColor(Qt::white));
        // The label is 4 narrower than its 64 wide bar and shares the bar's centre, so it stays
        // inside at the sides.
        QCOMPARE(incomeText->rect.width(), 60.0);
        QCOMPARE(incomeText->rect.center(), income->rect.center());
        QCOMPARE(labelOf(layout, "支出", 0)->text, QStringLiteral("¥500"));
        // No income in February: no label in its bar.
        QVERIFY(!labelOf(layout, "收入", 1));

        const Layout::Label *profit = labelOf(layout, "利润", 0);
        QVERIFY(profit);
        QCOMPARE(profit->text, QStringLiteral("¥500"));
        QCOMPARE(profit->rect.width(), 96.0);
        // The profit text stands 6 above the whole stack, at 1500, and not at the height of the
        // profit itself, which is 500.
        QCOMPARE(profit->rect.bottom(), layout.yFor(1500) - 6);
        QCOMPARE(profit->color, Palette::withOpacity(Palette::mutedInkColor(), 0.85));
        // A loss is told by its text and colour, not by its place: -200 still stands above
        // February's expense bar of 200, and the scale need not reach below zero.
        const Layout::Label *loss = labelOf(layout, "利润", 1);
        QCOMPARE(loss->text, QStringLiteral("¥-200"));
        QCOMPARE(loss->color, Palette::withOpacity(Palette::dangerRed(), 0.75));
        QCOMPARE(loss->rect.bottom(), layout.yFor(200) - 6);
    }

    void profitSwitches()
    {
        // Expense hidden: the scale follows the income bars, the profit still subtracts.
        const FinanceChartSwitches noExpense {true, false, true, true, false};
        Layout layout = Layout::make(
            seriesOf(FinanceChartSeries::Kind::Profit, twoMonths(), noExpense), profitSize);
        QCOMPARE(layout.top, 1000 * 1.28);
        // A legend is left out when just one series is drawn.
        QVERIFY(layout.legend.isEmpty());
        QVERIFY(!barOf(layout, "支出", 0));
        QCOMPARE(labelOf(layout, "利润", 0)->text, QStringLiteral("¥500"));
        QCOMPARE(labelOf(layout, "利润", 0)->rect.bottom(), layout.yFor(1000) - 6);

        // Only the profit: its texts stand on the zero line.
        const FinanceChartSwitches profitOnly {false, false, true, true, false};
        layout = Layout::make(seriesOf(FinanceChartSeries::Kind::Profit, twoMonths(), profitOnly),
                              profitSize);
        QVERIFY(layout.bars.isEmpty());
        // With no bars to measure, the top falls back to 1 yuan times the usual 1.28, so the scale
        // keeps a height above zero.
        QCOMPARE(layout.top, 1.28);
        QCOMPARE(labelOf(layout, "利润", 1)->rect.bottom(), layout.yFor(0) - 6);

        const FinanceChartSwitches nothing {false, false, false, true, false};
        layout = Layout::make(seriesOf(FinanceChartSeries::Kind::Profit, twoMonths(), nothing),
                              profitSize);
        QVERIFY(layout.bars.isEmpty());
        QVERIFY(layout.labels.isEmpty());
        // Switching off all three series still leaves both axes with their ticks.
        QCOMPARE(layout.xTicks.size(), 2);
        QVERIFY(!layout.yTicks.isEmpty());
    }

    void trendLinesPointsAndLabelSpacing()
    {
        // January's figures are 1000 and 980 yuan on a scale up to 13000. In a chart 195 high the
        // two points are less than one unit apart, so their labels would cover each other if
        // placed alike.
        const QList<FinanceMonthPoint> months {{shanghaiAt(2025, 1, 1), 100000, 98000},
                                               {shanghaiAt(2025, 2, 1), 1000000, 0}};
        const FinanceChartSwitches both {true, true, true, true, true};
        Layout layout
            = Layout::make(seriesOf(FinanceChartSeries::Kind::Trend, months, both), trendSize);
        QCOMPARE(layout.top, 10000 * 1.3);
        QCOMPARE(names(layout), (QStringList {"收入", "支出"}));
        QCOMPARE(layout.lines.size(), 2);
        QCOMPARE(layout.lines[0].series, QStringLiteral("收入"));
        QCOMPARE(layout.lines[0].color, QColor::fromRgbF(26 / 255.0, 127 / 255.0, 1));
        QCOMPARE(layout.lines[1].color, Palette::dangerRed());
        QCOMPARE(layout.points.size(), 4);
        const QPointF incomePoint = layout.lines[0].points[0];
        QCOMPARE(incomePoint.y(), layout.yFor(1000));
        // Label gaps are measured from the edge of the dot and not from its centre, hence the
        // radius in the sums below.
        const double r = Layout::pointDiameter / 2;
        const Layout::Label *incomeText = labelOf(layout, "收入", 0);
        const Layout::Label *expenseText = labelOf(layout, "支出", 0);
        QCOMPARE(incomeText->text, QStringLiteral("¥1,000"));
        QCOMPARE(incomeText->rect.width(), 88.0);
        // The income label is raised to 20 above its dot, while the expense label keeps the usual
        // gap of 4, so the two texts stand one over the other.
        QCOMPARE(incomeText->rect.bottom(), incomePoint.y() - r - 20);
        QCOMPARE(expenseText->text, QStringLiteral("¥980"));
        QCOMPARE(expenseText->color, Palette::dangerRed());
        QCOMPARE(expenseText->rect.bottom(), layout.lines[1].points[0].y() - r - 4);
        // A zero figure still has its label.
        QCOMPARE(labelOf(layout, "支出", 1)->text, QStringLiteral("¥0"));

        const FinanceChartSwitches incomeOnly {true, true, true, true, false};
        layout = Layout::make(seriesOf(FinanceChartSeries::Kind::Trend, months, incomeOnly),
                              trendSize);
        QVERIFY(layout.legend.isEmpty());
        QCOMPARE(layout.lines.size(), 1);
        // With no expense label in the way, the income label returns to the usual gap of 4.
        QCOMPARE(labelOf(layout, "收入", 0)->rect.bottom(), layout.lines[0].points[0].y() - r - 4);
    }

    void nothingLeavesTheChart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<FinanceMonthPoint>>("months");
        const int profit = int(FinanceChartSeries::Kind::Profit);
        const int trend = int(FinanceChartSeries::Kind::Trend);
        const QList<FinanceMonthPoint> negative {{shanghaiAt(2025, 1, 1), -500000, 20000},
                                                 {shanghaiAt(2025, 2, 1), 30000, -90000}};
        // Adding January's two figures in qint64 would overflow, and February's -big - 1 is
        // exactly the smallest value the type holds. Both charts must still produce coordinates
        // inside the plot.
        const qint64 big = std::numeric_limits<qint64>::max();
        const QList<FinanceMonthPoint> extreme {{shanghaiAt(2025, 1, 1), big, big},
                                                {shanghaiAt(2025, 2, 1), -big, 1}};
        QTest::newRow("negative profit months") << profit << negative;
        QTest::newRow("negative trend months") << trend << negative;
        QTest::newRow("extreme profit months") << profit << extreme;
        QTest::newRow("extreme trend months") << trend << extreme;
        QTest::newRow("no months") << profit << QList<FinanceMonthPoint> {};
    }
    void nothingLeavesTheChart()
    {
        QFETCH(int, kind);
        QFETCH(QList<FinanceMonthPoint>, months);
        const FinanceChartSwitches all {true, true, true, true, true};
        const Layout layout
            = Layout::make(seriesOf(FinanceChartSeries::Kind(kind), months, all), profitSize);
        // A hundredth of a unit on each side allows for rounding in the floating-point
        // coordinates.
        const QRectF plot = layout.plot.adjusted(-0.01, -0.01, 0.01, 0.01);
        QVERIFY(layout.bottom <= 0);
        for (const Layout::Bar &bar : layout.bars)
            QVERIFY2(plot.contains(bar.rect.topLeft()) && plot.contains(bar.rect.bottomRight()),
                     qPrintable(bar.series));
        for (const Layout::Line &line : layout.lines) {
            for (const QPointF &point : line.points)
                QVERIFY(plot.contains(point));
        }
        // Picks out the rows with the negative sample. The emptiness test has to come first,
        // because the row without months has no element 0.
        if (!months.isEmpty() && months[0].income == -500000) {
            // The negative month reaches below zero instead of being cut at it.
            QVERIFY(layout.yFor(-5000) > layout.yFor(0));
        }
    }

    void chartAreaScrollsSideways()
    {
        QList<FinanceMonthPoint> months;
        // Thirteen months run past the year's end: i = 12 gives 2024 + 1 and month 1, which is the
        // 2025.01 expected on the last tick.
        for (int i = 0; i < 13; ++i)
            months.append({shanghaiAt(2024 + (i / 12), i % 12 + 1, 1), 1000 * i, 0});
        FinanceChartArea area(250);
        area.resize(700, 250);
        // A widget counts as visible only when its parents are shown too. Without this call the
        // final check on the scroll area would pass even if showWithheld did nothing.
        area.show();
        area.showChart(seriesOf(FinanceChartSeries::Kind::Profit, months));
        // 13 months at 96 each make 1248, wider than the area's 700, so the chart outgrows it and
        // scrolls. The height is 15 less than the area's 250.
        QCOMPARE(area.chart()->size(), QSize(1248, 235));
        QCOMPARE(area.chart()->chartLayout().xTicks.size(), 13);
        QCOMPARE(area.chart()->chartLayout().xTicks.last().text, QStringLiteral("2025.01"));

        // Three months would need only 3 * 96 = 288, so the chart fills the 700 instead. The same
        // area is reused, which also checks that it shrinks back from 1248.
        area.showChart(seriesOf(FinanceChartSeries::Kind::Profit, months.mid(0, 3)));
        QCOMPARE(area.chart()->width(), 700);
        area.showChart(seriesOf(FinanceChartSeries::Kind::Profit, {}));
        QCOMPARE(area.chart()->width(), 700);
        QCOMPARE(area.chart()->chartLayout().top, 1.28);

        area.showWithheld(QStringLiteral("无权限"));
        QVERIFY(!area.scrollArea()->isVisible());
    }
};

// Widgets need a QApplication, so this can't be the guiless variant.
QTEST_MAIN(tst_FinanceMonthlyChart)
#include "tst_FinanceMonthlyChart.moc"
