/*
 * Turns a month series into ready-to-paint geometry. make first fixes the value range, then
 * measures the tick labels to find the room left for the plot, then spaces the months evenly
 * across it. Bars, trend points and labels depend on that range and rectangle through yFor, so
 * both must be set before any mark is placed. Profit series produce stacked bars, other kinds
 * trend lines; amounts arrive in cents and are converted to yuan for positions.
 */
#include "FinanceChartLayout.h"

#include "FinanceDashboardModel.h"
#include "FinanceDashboardRules.h"
#include "FinanceMoney.h"
#include "KelvraFonts.h"
#include "Palette.h"

#include <QFontMetricsF>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr double legendHeight = 20;
constexpr double axisLabelHeight = 16;
constexpr double tickLength = 4;
constexpr double xLabelGap = 2;

QString income()
{
    return QStringLiteral("收入");
}

QString expense()
{
    return QStringLiteral("支出");
}

// Automatic axis values: about four steps of 1, 2 or 5 times a power of ten.
QList<double> niceTicks(double low, double high)
{
    // For 0 to 1000 the raw step is 250 and the magnitude 100; 5 is the first factor that reaches
    // it, so the step is 500 and the ticks are 0, 500 and 1000.
    QList<double> ticks;
    const double span = high - low;
    // Written as a negated test so that NaN also ends here, with a single tick at zero.
    if (!(span > 0) || !std::isfinite(span))
        return {0};
    const double raw = span / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * magnitude;
        if (step >= raw)
            break;
    }
    // Starts at the first multiple of the step not below low. The small tolerance keeps a last
    // tick that repeated addition has pushed just past high.
    for (double value = std::ceil(low / step) * step; value <= high + step * 1e-9; value += step) {
        // Near-zero sums become exactly zero, or the label could read as a negative zero.
        ticks.append(std::fabs(value) < step * 1e-9 ? 0.0 : value);
        if (ticks.size() > 20)
            break;
    }
    return ticks;
}

QString tickText(double value, double step)
{
    // Enough decimals to tell neighbouring ticks apart: a step of 0.5 needs one, 0.02 needs two,
    // 500 none.
    const int decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step))));
    return QLocale().toString(value, 'f', decimals);
}

// A one-line label font shrunk to the width, never below the floor.
QFont fittedFont(const QString &text, const QFont &base, double width, double minimumScale)
{
    const double natural = QFontMetricsF(base).horizontalAdvance(text);
    if (natural <= width || natural <= 0)
        return base;
    // Kit fonts are sized in pixels.
    QFont font = base;
    // A text 60 wide in a width of 50 scales a 10-pixel font by 0.83, giving 8 pixels. Where the
    // minimum scale wins, the text can still be wider than the width.
    const double scale = std::max(minimumScale, width / natural);
    font.setPixelSize(std::max(1, int(std::floor(base.pixelSize() * scale))));
    return font;
}

} // namespace

QColor FinanceChartLayout::incomeColor()
{
    return QColor::fromRgbF(26 / 255.0, 127 / 255.0, 1.0);
}

QColor FinanceChartLayout::profitExpenseColor()
{
    return QColor::fromRgbF(242 / 255.0, 101 / 255.0, 0.0);
}

QColor FinanceChartLayout::trendExpenseColor()
{
    return Palette::dangerRed();
}

QFont FinanceChartLayout::chartFont()
{
    return KelvraFonts::system(11, QFont::Medium);
}

double FinanceChartLayout::yFor(double yuan) const
{
    const double span = top - bottom;
    // An empty range puts each value on the base line and avoids dividing by zero; std::clamp
    // below also needs bottom not above top.
    if (!(span > 0))
        return plot.bottom();
    // Values outside the range stop at the plot's edge. y grows downwards: with a range of 0 to
    // 1000 on a plot 200 high, 250 lands 50 above the bottom.
    const double clamped = std::clamp(yuan, bottom, top);
    return plot.bottom() - (clamped - bottom) / span * plot.height();
}

FinanceChartLayout FinanceChartLayout::make(const FinanceChartSeries &series, const QSizeF &size)
{
    FinanceChartLayout layout;
    layout.size = size;
    layout.top = series.top;
    // The range reaches down to zero at least, as the bars start from it.
    layout.bottom = std::min(series.bottom, 0.0);
    const bool profit = series.kind == FinanceChartSeries::Kind::Profit;
    const QColor expenseColor = profit ? profitExpenseColor() : trendExpenseColor();
    const bool showsIncome = series.showsIncome();
    const bool showsExpense = series.showsExpense();
    // One series alone gets no legend, which also gives the legend's 20 pixels back to the plot.
    if (showsIncome && showsExpense)
        layout.legend = {{income(), incomeColor()}, {expense(), expenseColor}};

    const QFont font = chartFont();
    const QFontMetricsF metrics(font);
    const QList<double> ticks = niceTicks(layout.bottom, layout.top);
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    double labelWidth = metrics.horizontalAdvance(QStringLiteral("元"));
    for (const double value : ticks) {
        const QString text = tickText(value, step);
        layout.yTicks.append({value, text});
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(text));
    }
    const double topRoom = (layout.legend.isEmpty() ? 0 : legendHeight) + axisLabelHeight + 4;
    const double bottomRoom = tickLength + xLabelGap + metrics.height();
    const double left = std::ceil(labelWidth) + 8;
    // Clamped so that a size smaller than the margins yields an empty plot instead of a negative
    // one.
    layout.plot = QRectF(left, topRoom, std::max(0.0, size.width() - left - 4),
                         std::max(0.0, size.height() - topRoom - bottomRoom));

    const qsizetype count = series.months.size();
    // Each month sits in the middle of its slot: 12 months on a plot 1200 wide give slots of 100
    // and centres 50, 150, 250 and so on from its left edge.
    const double slot = count > 0 ? layout.plot.width() / count : 0;
    for (qsizetype k = 0; k < count; ++k)
        layout.xTicks.append({layout.plot.left() + (k + 0.5) * slot, series.labels.value(k)});

    const auto yuan = [](qint64 cents) { return double(cents) / 100.0; };
    if (profit) {
        // Narrow slots shrink the bars to nine tenths of a slot, so a gap stays between
        // neighbours.
        const double barWidth = std::min<double>(FinanceDashboardRules::barWidth, slot * 0.9);
        QFont barFont = KelvraFonts::system(10);
        const auto barRect = [&](double centre, double from, double to) {
            // Either end may be the higher one, as with negative amounts; min and fabs keep the
            // rectangle's height from going negative.
            const double y1 = layout.yFor(from);
            const double y2 = layout.yFor(to);
            return QRectF(centre - barWidth / 2, std::min(y1, y2), barWidth, std::fabs(y2 - y1));
        };
        const auto barLabel
            = [&](const QString &series, int month, qint64 cents, const QRectF &bar) {
                  const QString text = FinanceDashboardRules::barLabelText(cents);
                  if (text.isEmpty())
                      return;
                  const QFont fitted
                      = fittedFont(text, barFont, FinanceDashboardRules::barLabelWidth, 0.65);
                  const double height = QFontMetricsF(fitted).height();
                  const QRectF rect(bar.center().x() - FinanceDashboardRules::barLabelWidth / 2.0,
                                    bar.center().y() - height / 2,
                                    FinanceDashboardRules::barLabelWidth, height);
                  layout.labels.append({series, month, text, rect, Qt::white, fitted});
              };
        const QFont profitFont = KelvraFonts::system(10);
        for (qsizetype k = 0; k < count; ++k) {
            const FinanceMonthPoint &point = series.months[k];
            const double centre = layout.xTicks[k].position;
            if (series.switches.incomeBars) {
                const QRectF rect = barRect(centre, 0, yuan(point.income));
                layout.bars.append({income(), int(k), rect, incomeColor()});
                barLabel(income(), int(k), point.income, rect);
            }
            if (series.switches.expenseBars) {
                // Expense stacks on income: 300 income and 200 expense fill 300 to 500. With
                // income switched off it starts from zero.
                const qint64 base = series.switches.incomeBars ? point.income : 0;
                const QRectF rect = barRect(centre, yuan(base), yuan(base) + yuan(point.expense));
                layout.bars.append({expense(), int(k), rect, expenseColor});
                barLabel(expense(), int(k), point.expense, rect);
            }
            if (series.switches.profit) {
                const qint64 profitCents
                    = FinanceDashboardRules::profitCents(point.income, point.expense);
                const QString text = FinanceMoney::yuanText(profitCents);
                const QFont fitted
                    = fittedFont(text, profitFont, FinanceDashboardRules::profitLabelWidth, 0.7);
                const double height = QFontMetricsF(fitted).height();
                // The text is the profit, while its position comes from profitStackCents, so the
                // two can be different amounts.
                const double anchor = layout.yFor(
                    yuan(FinanceDashboardRules::profitStackCents(point, series.switches)));
                const QColor color = profitCents < 0
                    ? Palette::withOpacity(Palette::dangerRed(), 0.75)
                    : Palette::withOpacity(Palette::mutedInkColor(), 0.85);
                layout.labels.append({QStringLiteral("利润"), int(k), text,
                                      QRectF(centre - FinanceDashboardRules::profitLabelWidth / 2.0,
                                             anchor - profitLabelSpacing - height,
                                             FinanceDashboardRules::profitLabelWidth, height),
                                      color, fitted});
            }
        }
        // Profit charts end here, with lines and points left empty.
        return layout;
    }

    const QFont valueFont = KelvraFonts::system(10);
    // Adds one series: each point goes both into the line and into the flat list of marks, and
    // gets a label above it.
    const auto trendLine = [&](const QString &name, const QColor &color, bool incomeSide) {
        Line line {name, color, {}};
        for (qsizetype k = 0; k < count; ++k) {
            const FinanceMonthPoint &point = series.months[k];
            const qint64 cents = incomeSide ? point.income : point.expense;
            const QPointF at(layout.xTicks[k].position, layout.yFor(yuan(cents)));
            line.points.append(at);
            layout.points.append(at);
            const auto [incomeSpacing, expenseSpacing] = FinanceDashboardRules::trendLabelSpacing(
                point, series.peakCents, series.switches);
            const double spacing = incomeSide ? incomeSpacing : expenseSpacing;
            const QString text = FinanceMoney::yuanText(cents);
            const QFont fitted
                = fittedFont(text, valueFont, FinanceDashboardRules::trendLabelWidth, 0.65);
            const double height = QFontMetricsF(fitted).height();
            // The label's bottom edge clears the mark's radius plus the spacing: 2.4 plus a
            // spacing of 4 puts it 6.4 above the point.
            layout.labels.append({name, int(k), text,
                                  QRectF(at.x() - FinanceDashboardRules::trendLabelWidth / 2.0,
                                         at.y() - pointDiameter / 2 - spacing - height,
                                         FinanceDashboardRules::trendLabelWidth, height),
                                  color, fitted});
        }
        layout.lines.append(line);
    };
    if (series.switches.incomeTrend)
        trendLine(income(), incomeColor(), true);
    if (series.switches.expenseTrend)
        trendLine(expense(), expenseColor, false);
    return layout;
}
