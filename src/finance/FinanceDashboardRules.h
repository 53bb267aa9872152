#pragma once

#include "FinanceDashboardData.h"

#include <QColor>
#include <QList>
#include <QString>

// One part of the composition: a project's income or a category's expense in the period.
struct FinanceCompositionSlice
{
    QString id;
    QString title;
    qint64 cents = 0;

    bool operator==(const FinanceCompositionSlice &other) const = default;
};

// The five series switches of the profit and trend charts.
struct FinanceChartSwitches
{
    bool incomeBars = true;
    bool expenseBars = true;
    bool profit = true;
    bool incomeTrend = true;
    bool expenseTrend = false;

    bool operator==(const FinanceChartSwitches &other) const = default;
};

// The totals tiles of the dashboard, in their order on screen.
enum class FinanceTile { Income, Expense, Profit, Receivable, Payable };

// What a totals tile shows and where its click leads.
struct FinanceTileFace
{
    enum class State { Loading, Amount, Incomplete, NoRight };

    FinanceTile tile = FinanceTile::Income;
    State state = State::Loading;
    qint64 cents = 0;
    QString titleKey;
    QString tooltipKey;
    // The ledger's status filter the click sets; empty for none.
    QString status;
    // Period tiles pass the dashboard's interval, open balances none.
    bool passesRange = true;

    // "—", the money text, or the looked-up "金额不完整" / "无权限".
    QString valueText() const;
    bool isNegativeProfit() const
    {
        return tile == FinanceTile::Profit && state == State::Amount && cents < 0;
    }
};

// The value rules of the dashboard: composition parts, tiles and the two monthly charts' scales
// and labels. Amounts are cents; chart values are yuan.
class FinanceDashboardRules
{
public:
    static QList<FinanceCompositionSlice> compositionSlices(const FinanceDashboardData &data,
                                                            bool expense);
    // The part's title as shown: only the two fixed names are looked up; a category or project
    // stays as stored.
    static QString sliceTitleText(const FinanceCompositionSlice &slice);
    // Twelve colours, repeated from the thirteenth part on.
    static QColor compositionColor(qsizetype index);
    // "%.0f%%" of the part's share of all parts.
    static QString shareText(qint64 cents, const QList<FinanceCompositionSlice> &slices);

    // Income minus expense, held at the 64-bit bounds.
    static qint64 profitCents(qint64 income, qint64 expense);
    static FinanceTileFace tile(FinanceTile tile, const FinanceDashboardData &data, bool loading,
                                bool rowsEmpty, bool amountRight);

    static qint64 profitStackCents(const FinanceMonthPoint &point,
                                   const FinanceChartSwitches &switches);
    static qint64 trendPeakCents(const FinanceMonthPoint &point,
                                 const FinanceChartSwitches &switches);
    // The y range of each chart in yuan: from 0 (or the lowest plotted value, scaled like the
    // top, when a month is negative) to the top value.
    static double profitTop(const QList<FinanceMonthPoint> &months,
                            const FinanceChartSwitches &switches);
    static double profitBottom(const QList<FinanceMonthPoint> &months,
                               const FinanceChartSwitches &switches);
    static double trendTop(const QList<FinanceMonthPoint> &months,
                           const FinanceChartSwitches &switches);
    static double trendBottom(const QList<FinanceMonthPoint> &months,
                              const FinanceChartSwitches &switches);
    // Points between a trend point and its label: (income, expense).
    static std::pair<double, double> trendLabelSpacing(const FinanceMonthPoint &point,
                                                       qint64 peakCents,
                                                       const FinanceChartSwitches &switches);
    // The text inside a bar; empty below one cent.
    static QString barLabelText(qint64 cents);
    // Both monthly charts: at least 96 points per month.
    static int chartWidth(int availableWidth, qsizetype monthCount);

    static constexpr int monthWidth = 96;
    static constexpr int barWidth = 64;
    static constexpr int barLabelWidth = 60;
    static constexpr int profitLabelWidth = 96;
    static constexpr int trendLabelWidth = 88;
    static constexpr double profitTopFactor = 1.28;
    static constexpr double trendTopFactor = 1.3;
};
