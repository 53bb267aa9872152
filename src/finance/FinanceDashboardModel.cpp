/*
 * Keeps the dashboard's figures in step with the page model and hands them out as tiles,
 * composition slices and chart series. refresh() takes a snapshot of the page's inputs, compares
 * it with the last one and recomputes just when a figure can differ. The composition switch and
 * the chart switches rebuild their own part from the stored m_data without reading the page again.
 * State is stored before the matching signal goes out, so a listener can read the new values at
 * once.
 */
#include "FinanceDashboardModel.h"

#include "Clock.h"
#include "FinanceDashboardSwitches.h"
#include "FinancePageModel.h"
#include "ShanghaiCalendar.h"

FinanceDashboardModel::FinanceDashboardModel(FinancePageModel *page, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_switches(new FinanceDashboardSwitches(this))
{
    connect(page, &FinancePageModel::changed, this, &FinanceDashboardModel::refresh);
    connect(m_switches, &FinanceDashboardSwitches::changed, this,
            &FinanceDashboardModel::rebuildCharts);
    // Fills the model during construction, so its getters have values before the first change of
    // the page.
    refresh();
}

FinanceDashboardModel::~FinanceDashboardModel() = default;

void FinanceDashboardModel::refresh()
{
    if (!m_page)
        return;
    const FinancePageModel &page = *m_page;
    Inputs inputs;
    // The records are compared by buffer address and count, which costs the same however many
    // there are.
    inputs.rows = page.rows().constData();
    inputs.rowCount = page.rows().size();
    inputs.selection = page.dashboardSelection();
    inputs.historyStart = page.historyStart();
    inputs.loading = page.isLoading();
    inputs.amountRight = page.showsAmounts();
    inputs.today = ShanghaiCalendar::localDate(page.clock().now());
    if (m_inputs == inputs)
        return;
    // Loading and the amount right are left out on purpose: they change how figures are shown, not
    // the figures. The first call has no earlier snapshot and counts as changed.
    const bool figuresChanged = !m_inputs || m_inputs->rows != inputs.rows
        || m_inputs->rowCount != inputs.rowCount || m_inputs->selection != inputs.selection
        || m_inputs->historyStart != inputs.historyStart || m_inputs->today != inputs.today;
    m_inputs = inputs;
    m_loading = inputs.loading;
    m_rowsEmpty = inputs.rowCount == 0;
    m_amountRight = inputs.amountRight;
    if (figuresChanged) {
        // Must come before the two rebuilds, which both read m_data.
        m_data = page.dashboardData();
        rebuildComposition();
        rebuildCharts();
    } else {
        // The slices and series still hold, but showsFigures() may now answer differently, so
        // views have to render again.
        emit compositionChanged();
        emit chartsChanged();
    }
    emit tilesChanged();
}

FinanceTileFace FinanceDashboardModel::tile(FinanceTile tile) const
{
    return FinanceDashboardRules::tile(tile, m_data, m_loading, m_rowsEmpty, m_amountRight);
}

void FinanceDashboardModel::openTile(FinanceTile tile)
{
    if (!m_page)
        return;
    const FinanceTileFace face = this->tile(tile);
    // Income, expense and profit carry the period along; the receivable and payable tiles pass no
    // range.
    m_page->showLedger(face.status, face.passesRange ? std::optional(m_data.range) : std::nullopt);
}

QString FinanceDashboardModel::withheldKey() const
{
    // Meant for when showsFigures() is false: with the right present, the remaining cause is
    // incomplete amounts.
    return m_amountRight ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "金额不完整"))
                         : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无权限"));
}

void FinanceDashboardModel::setCompositionExpense(bool expense)
{
    if (m_compositionExpense == expense)
        return;
    m_compositionExpense = expense;
    rebuildComposition();
}

QString FinanceDashboardModel::shareText(const FinanceCompositionSlice &slice) const
{
    return FinanceDashboardRules::shareText(slice.cents, m_slices);
}

QString FinanceDashboardModel::noSlicesKey() const
{
    return m_compositionExpense ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "暂无支出"))
                                : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "暂无收入"));
}

void FinanceDashboardModel::rebuildComposition()
{
    m_slices = FinanceDashboardRules::compositionSlices(m_data, m_compositionExpense);
    emit compositionChanged();
}

void FinanceDashboardModel::rebuildCharts()
{
    const FinanceChartSwitches &switches = m_switches->values();
    QStringList labels;
    labels.reserve(m_data.months.size());
    for (const FinanceMonthPoint &point : m_data.months)
        labels.append(point.chartLabel());

    m_profit.kind = FinanceChartSeries::Kind::Profit;
    m_profit.labels = labels;
    m_profit.months = m_data.months;
    m_profit.switches = switches;
    m_profit.top = FinanceDashboardRules::profitTop(m_data.months, switches);
    m_profit.bottom = FinanceDashboardRules::profitBottom(m_data.months, switches);

    m_trend.kind = FinanceChartSeries::Kind::Trend;
    m_trend.labels = labels;
    m_trend.months = m_data.months;
    m_trend.switches = switches;
    m_trend.top = FinanceDashboardRules::trendTop(m_data.months, switches);
    m_trend.bottom = FinanceDashboardRules::trendBottom(m_data.months, switches);
    // Starting at zero keeps the peak from going negative when the shown months are all below
    // zero.
    m_trend.peakCents = 0;
    for (const FinanceMonthPoint &point : m_data.months)
        m_trend.peakCents
            = std::max(m_trend.peakCents, FinanceDashboardRules::trendPeakCents(point, switches));
    emit chartsChanged();
}
