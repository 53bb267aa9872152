/*
 * Holds the dashboard's calculations: grouping records into slices, choosing a tile's face, and
 * working out chart ranges and label positions. The functions keep no changing state and work from
 * their arguments, so the model and the widgets can call them in any order. Amounts stay in whole
 * cents and are held at the 64-bit limits instead of wrapping; they become yuan as doubles for
 * chart geometry. The profit and trend ranges share one pattern: find the extreme of the shown
 * series from zero, convert it and scale it by a factor.
 */
#include "FinanceDashboardRules.h"

#include "FinanceMoney.h"
#include "KitText.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Adds and stops at the range's end. A sum can overflow only when both operands have the same
// sign, so the sign of b tells which end was passed: the maximum plus 1 stays the maximum.
qint64 heldSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return sum;
}

double yuan(qint64 cents)
{
    return double(cents) / 100.0;
}

} // namespace

QString FinanceTileFace::valueText() const
{
    switch (state) {
    case State::Loading:
        return QStringLiteral("—");
    case State::Amount:
        return FinanceMoney::yuanText(cents);
    case State::Incomplete:
        return kitText(QT_TRANSLATE_NOOP("Kelvra", "金额不完整"));
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enum.
    case State::NoRight:
        break;
    }
    return kitText(QT_TRANSLATE_NOOP("Kelvra", "无权限"));
}

// Sums the reported amounts of one side by category or project, largest first. Expense rows of 500
// for A, 300 for B and 400 for A give A 900 and B 300. Derived rows, rows without a reported
// amount and amounts of zero or less are left out, so no slice is empty or negative.
QList<FinanceCompositionSlice>
FinanceDashboardRules::compositionSlices(const FinanceDashboardData &data, bool expense)
{
    QList<FinanceCompositionSlice> slices;
    if (!data.amountsVisible)
        return slices;
    // Maps a key to a position in slices, not to a pointer, because appending may move the
    // elements. The positions hold until the sort, which therefore comes last.
    QHash<QString, qsizetype> byKey;
    for (const AppReceiptRecord &row : data.selectedRows) {
        if (row.derived || row.isExpense() != expense)
            continue;
        const auto reported = data.reportedAmounts.constFind(row.id);
        if (reported == data.reportedAmounts.cend() || *reported <= 0)
            continue;
        QString key;
        QString title;
        if (expense) {
            title = row.category.trimmed();
            if (title.isEmpty())
                title = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "其它"));
            // Taken after the fallback, so a blank category and one literally named "其它" share a
            // slice.
            key = title;
        } else {
            title = row.project.value_or(QString()).trimmed();
            if (title.isEmpty())
                title = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "公共收支"));
            // Income is grouped by the project's key, while the title comes from the first row met
            // in the group.
            key = row.projectKey();
        }
        auto found = byKey.constFind(key);
        if (found == byKey.cend()) {
            found = byKey.insert(key, slices.size());
            slices.append({key, title, 0});
        }
        FinanceCompositionSlice &slice = slices[*found];
        slice.cents = heldSum(slice.cents, *reported);
    }
    // Equal amounts are ordered by id, since std::sort does not keep the order of equal elements.
    // Colours go by position, so a changing order would also change them.
    std::sort(slices.begin(), slices.end(),
              [](const FinanceCompositionSlice &a, const FinanceCompositionSlice &b) {
                  if (a.cents != b.cents)
                      return a.cents > b.cents;
                  return a.id < b.id;
              });
    return slices;
}

QString FinanceDashboardRules::sliceTitleText(const FinanceCompositionSlice &slice)
{
    // The two fallback titles are stored untranslated and translated here on display; other titles
    // are the user's own text and stay as entered.
    const bool fixed
        = slice.title == QStringLiteral("其它") || slice.title == QStringLiteral("公共收支");
    return fixed ? kitText(slice.title) : slice.title;
}

QColor FinanceDashboardRules::compositionColor(qsizetype index)
{
    static const QColor colours[12] = {
        QColor::fromRgbF(26 / 255.0, 127 / 255.0, 1.0),
        QColor::fromRgbF(0.35, 0.65, 0.68),
        QColor::fromRgbF(0.49, 0.61, 0.66),
        QColor::fromRgbF(242 / 255.0, 101 / 255.0, 0.0),
        QColor::fromRgbF(0.69, 0.55, 0.50),
        QColor::fromRgbF(0.64, 0.66, 0.68),
        QColor::fromRgbF(0.27, 0.38, 0.57),
        QColor::fromRgbF(0.54, 0.60, 0.36),
        QColor::fromRgbF(0.73, 0.46, 0.49),
        QColor::fromRgbF(0.40, 0.57, 0.61),
        QColor::fromRgbF(0.72, 0.62, 0.38),
        QColor::fromRgbF(0.51, 0.48, 0.43),
    };
    // Colours repeat after twelve, so index 12 gets the first one again; a negative index also
    // gets the first.
    return colours[std::max<qsizetype>(index, 0) % 12];
}

QString FinanceDashboardRules::shareText(qint64 cents, const QList<FinanceCompositionSlice> &slices)
{
    // The sum may pass the 64-bit range; the share only needs its ratio.
    long double total = 0;
    for (const FinanceCompositionSlice &slice : slices)
        total += slice.cents;
    // 250 out of 1000 gives "25%", and an empty total gives "0%". Each share is rounded by itself,
    // so three equal parts read 33% each and do not add up to 100.
    const double share = total > 0 ? double(cents / total * 100) : 0.0;
    return QString::asprintf("%.0f%%", share);
}

qint64 FinanceDashboardRules::profitCents(qint64 income, qint64 expense)
{
    qint64 difference = 0;
    // A difference can overflow only when the signs differ, so a negative expense means the result
    // was too large and a positive one that it was too small.
    if (__builtin_sub_overflow(income, expense, &difference))
        return expense < 0 ? std::numeric_limits<qint64>::max()
                           : std::numeric_limits<qint64>::min();
    return difference;
}

// Builds the complete face of a tile. The cents are filled in whatever the state, and valueText()
// shows them only in the Amount state, so code that reads cents directly has to check the state
// first.
FinanceTileFace FinanceDashboardRules::tile(FinanceTile tile, const FinanceDashboardData &data,
                                            bool loading, bool rowsEmpty, bool amountRight)
{
    FinanceTileFace face;
    face.tile = tile;
    const bool period = tile == FinanceTile::Income || tile == FinanceTile::Expense
        || tile == FinanceTile::Profit;
    face.passesRange = period;
    switch (tile) {
    case FinanceTile::Income:
        face.titleKey = face.tooltipKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "总收入"));
        face.status = QStringLiteral("已收");
        face.cents = data.totals.income;
        break;
    case FinanceTile::Expense:
        face.titleKey = face.tooltipKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "总支出"));
        face.status = QStringLiteral("支出");
        face.cents = data.totals.expense;
        break;
    case FinanceTile::Profit:
        face.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "总利润"));
        face.tooltipKey
            = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "收入减支出，分摊费用计入对应月份"));
        // The status is left at its default, as profit covers both income and expense records.
        face.cents = profitCents(data.totals.income, data.totals.expense);
        break;
    case FinanceTile::Receivable:
        face.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "待收"));
        face.tooltipKey
            = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部未结余额，不受日期筛选影响"));
        face.status = QStringLiteral("待收");
        face.cents = data.pendingTotals.receivable;
        break;
    case FinanceTile::Payable:
        face.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "待付"));
        face.tooltipKey
            = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部未结余额，不受日期筛选影响"));
        face.status = QStringLiteral("待付");
        face.cents = data.pendingTotals.payable;
        break;
    }
    // Period tiles depend on the period's totals and also need a known history start; the other
    // two depend on the pending totals alone.
    const bool showable = period
        ? data.historyStart.has_value() && amountRight && data.totals.amountsVisible
        : amountRight && data.pendingTotals.amountsVisible;
    // The order matters: the placeholder appears only while there are no rows, so a reload with
    // rows present keeps showing amounts. After that, a missing right is told apart from
    // incomplete figures.
    if (loading && rowsEmpty)
        face.state = FinanceTileFace::State::Loading;
    else if (showable)
        face.state = FinanceTileFace::State::Amount;
    else if (amountRight)
        face.state = FinanceTileFace::State::Incomplete;
    else
        face.state = FinanceTileFace::State::NoRight;
    return face;
}

// Height of a month's stacked bars; a hidden series adds nothing.
qint64 FinanceDashboardRules::profitStackCents(const FinanceMonthPoint &point,
                                               const FinanceChartSwitches &switches)
{
    return heldSum(switches.incomeBars ? point.income : 0,
                   switches.expenseBars ? point.expense : 0);
}

// Can be negative when both shown figures are, so callers compare it with a starting value of
// zero.
qint64 FinanceDashboardRules::trendPeakCents(const FinanceMonthPoint &point,
                                             const FinanceChartSwitches &switches)
{
    return std::max(switches.incomeTrend ? point.income : 0,
                    switches.expenseTrend ? point.expense : 0);
}

double FinanceDashboardRules::profitTop(const QList<FinanceMonthPoint> &months,
                                        const FinanceChartSwitches &switches)
{
    qint64 largest = 0;
    for (const FinanceMonthPoint &point : months)
        largest = std::max(largest, profitStackCents(point, switches));
    // At least one yuan before scaling, so months without amounts still get an axis with height.
    return std::max(yuan(largest), 1.0) * profitTopFactor;
}

double FinanceDashboardRules::profitBottom(const QList<FinanceMonthPoint> &months,
                                           const FinanceChartSwitches &switches)
{
    // Every end of a shown bar, and the profit label's anchor.
    qint64 lowest = 0;
    for (const FinanceMonthPoint &point : months) {
        // The expense bar is stacked on the income bar, or starts at zero when income is hidden.
        // Income of 10000 and expense of -15000 cents end at -5000, so the lowest point is -50
        // yuan before scaling.
        const qint64 base = switches.incomeBars ? point.income : 0;
        if (switches.incomeBars)
            lowest = std::min(lowest, point.income);
        if (switches.expenseBars)
            lowest = std::min({lowest, base, heldSum(base, point.expense)});
    }
    return yuan(lowest) * profitTopFactor;
}

double FinanceDashboardRules::trendTop(const QList<FinanceMonthPoint> &months,
                                       const FinanceChartSwitches &switches)
{
    qint64 largest = 0;
    for (const FinanceMonthPoint &point : months)
        largest = std::max(largest, trendPeakCents(point, switches));
    return std::max(yuan(largest), 1.0) * trendTopFactor;
}

double FinanceDashboardRules::trendBottom(const QList<FinanceMonthPoint> &months,
                                          const FinanceChartSwitches &switches)
{
    // Starts at zero, so the axis includes the zero line even when every figure is positive.
    qint64 lowest = 0;
    for (const FinanceMonthPoint &point : months) {
        if (switches.incomeTrend)
            lowest = std::min(lowest, point.income);
        if (switches.expenseTrend)
            lowest = std::min(lowest, point.expense);
    }
    return yuan(lowest) * trendTopFactor;
}

// Moves one of two labels away when their points lie close together. With a peak of 1000 yuan the
// threshold is 120, so income 1000 and expense 900 give {20, 4}, while a gap of exactly 120 leaves
// both at 4.
std::pair<double, double>
FinanceDashboardRules::trendLabelSpacing(const FinanceMonthPoint &point, qint64 peakCents,
                                         const FinanceChartSwitches &switches)
{
    constexpr double near = 4;
    constexpr double far = 20;
    if (!switches.incomeTrend || !switches.expenseTrend)
        return {near, near};
    const double peak = yuan(peakCents);
    // Below a peak of one yuan the threshold stays at 0.12, so it does not shrink to nothing and
    // equal figures are still separated.
    const double threshold = peak >= 1 ? 0.12 * peak : 0.12;
    const double gap = std::fabs(yuan(point.income) - yuan(point.expense));
    if (!(gap < threshold))
        return {near, near};
    return point.income >= point.expense ? std::pair {far, near} : std::pair {near, far};
}

QString FinanceDashboardRules::barLabelText(qint64 cents)
{
    // Zero and negative amounts get no label; one cent is the smallest that does.
    return cents < 1 ? QString() : FinanceMoney::yuanText(cents);
}

int FinanceDashboardRules::chartWidth(int availableWidth, qsizetype monthCount)
{
    // Multiplied in 64 bits, so a long history cannot overflow int. The result is at least the
    // available width and is capped at 16777216, which makes the cast back to int fit.
    const qint64 wanted = qint64(monthWidth) * monthCount;
    return int(std::min<qint64>(std::max<qint64>(availableWidth, wanted), 1 << 24));
}
