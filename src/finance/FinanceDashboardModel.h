#pragma once

#include "FinanceDashboardData.h"
#include "FinanceDashboardRules.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QStringList>

class FinanceDashboardSwitches;
class FinancePageModel;

// What one monthly chart draws: its months, the shown series and its y range in yuan.
struct FinanceChartSeries
{
    enum class Kind { Profit, Trend };

    Kind kind = Kind::Profit;
    QStringList labels;
    QList<FinanceMonthPoint> months;
    FinanceChartSwitches switches;
    double top = 1;
    double bottom = 0;
    // The largest shown trend figure, for the label spacing.
    qint64 peakCents = 0;

    bool showsIncome() const
    {
        return kind == Kind::Profit ? switches.incomeBars : switches.incomeTrend;
    }
    bool showsExpense() const
    {
        return kind == Kind::Profit ? switches.expenseBars : switches.expenseTrend;
    }
    bool operator==(const FinanceChartSeries &other) const = default;
};

// The dashboard section's model: the figures of the page's dashboard period, worked out once per
// change of the records, period, loading flag or amount right; the tiles with their jump, the
// composition with its switch, and the two charts' series with their stored switches.
class FinanceDashboardModel : public QObject
{
    Q_OBJECT
public:
    explicit FinanceDashboardModel(FinancePageModel *page, QObject *parent = nullptr);
    ~FinanceDashboardModel() override;

    const FinanceDashboardData &data() const { return m_data; }
    bool showsAmounts() const { return m_amountRight; }

    FinanceTileFace tile(FinanceTile tile) const;
    // Opens the ledger on the tile's status and, for the period tiles, the period.
    void openTile(FinanceTile tile);

    // Charts and composition show amounts only with the right and complete figures; otherwise
    // their stand-in is announced by this key.
    bool showsFigures() const { return m_amountRight && m_data.amountsVisible; }
    QString withheldKey() const;

    bool compositionExpense() const { return m_compositionExpense; }
    void setCompositionExpense(bool expense);
    const QList<FinanceCompositionSlice> &slices() const { return m_slices; }
    QString shareText(const FinanceCompositionSlice &slice) const;
    // "暂无收入" or "暂无支出".
    QString noSlicesKey() const;

    FinanceDashboardSwitches &switches() const { return *m_switches; }
    const FinanceChartSeries &profitSeries() const { return m_profit; }
    const FinanceChartSeries &trendSeries() const { return m_trend; }

    // Reads the page again; works out what changed.
    void refresh();

signals:
    void tilesChanged();
    void compositionChanged();
    void chartsChanged();

private:
    struct Inputs
    {
        const void *rows = nullptr;
        qsizetype rowCount = 0;
        FinanceReportSelection selection;
        std::optional<QDateTime> historyStart;
        bool loading = false;
        bool amountRight = false;
        QDate today;
        bool operator==(const Inputs &other) const = default;
    };

    void rebuildComposition();
    void rebuildCharts();

    QPointer<FinancePageModel> m_page;
    FinanceDashboardSwitches *m_switches;
    std::optional<Inputs> m_inputs;
    FinanceDashboardData m_data;
    bool m_loading = false;
    bool m_rowsEmpty = true;
    bool m_amountRight = false;
    bool m_compositionExpense = false;
    QList<FinanceCompositionSlice> m_slices;
    FinanceChartSeries m_profit;
    FinanceChartSeries m_trend;
};
