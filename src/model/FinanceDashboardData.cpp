/*
 * Builds the figures of a finance report from the loaded records: the clipped period, one point
 * per month, the selected rows, the totals and the open amounts. Each record goes through
 * recordAmounts, which gives (first day of a month, cents) pairs, either by splitting a monthly
 * allocation or by placing a settled amount whole in its month. buildFromHistory adds those pairs
 * to the month points and per record, then hands the selected rows to FinanceTotals; periodAmounts
 * exposes the same pairs for a single record. Sums stop at the limits of qint64 instead of
 * wrapping.
 */
#include "FinanceDashboardData.h"

#include "FinanceMonthKey.h"
#include "ShanghaiCalendar.h"

#include <QDate>

#include <algorithm>
#include <limits>

namespace {

void addHeldCents(qint64 &sum, qint64 value)
{
    // An addition can overflow only when both operands have the same sign, so the sign of `value`
    // tells which limit to hold. The builtin has already stored the wrapped sum by then, and the
    // assignment replaces it.
    if (__builtin_add_overflow(sum, value, &sum))
        sum = value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

QDateTime firstOfMonthHolding(const QDateTime &date)
{
    const QDate day = ShanghaiCalendar::localDate(date);
    return ShanghaiCalendar::startOfLocalDay(QDate(day.year(), day.month(), 1));
}

QDateTime monthsAfter(const QDateTime &firstOfMonth, int months)
{
    return ShanghaiCalendar::startOfLocalDay(
        ShanghaiCalendar::localDate(firstOfMonth).addMonths(months));
}

int monthIndex(const QDate &month)
{
    // Numbers months without gaps across years, so that subtracting two indexes counts months:
    // 2024-12 is 24299 and 2025-01 is 24300. firstOfMonthAt is the inverse.
    return month.year() * 12 + month.month() - 1;
}

QDate firstOfMonthAt(int index)
{
    return QDate(index / 12, index % 12 + 1, 1);
}

// The cents of one month's share that fall on the days [fromDay, toDay) of a month of `days`
// days, the first days taking one cent more of what does not divide.
quint64 daysShare(quint64 share, qint64 days, qint64 fromDay, qint64 toDay)
{
    const quint64 perDay = share / quint64(days);
    const qint64 rest = qint64(share % quint64(days));
    // How many of the one-cent extras fall in the range. For 100 cents over 30 days, perDay is 3
    // and rest is 10; days [5, 15) take min(15, 10) - 5 = 5 extras, so 35 cents. Neighbouring
    // ranges add up to the exact share: [0, 5) gives 20 and [15, 30) gives 45.
    const qint64 extra = std::max<qint64>(0, std::min(toDay, rest) - fromDay);
    return perDay * quint64(toDay - fromDay) + quint64(extra);
}

// A monthly allocation's pairs for the days [from, to) of the range: the magnitude split over the
// months and each share over its month's days, the sign put back. The range's bounds are starts
// of days.
QList<std::pair<QDate, qint64>> allocatedAmounts(qint64 cents, const QDate &first, int count,
                                                 const QDate &from, const QDate &to)
{
    QList<std::pair<QDate, qint64>> amounts;
    if (count <= 0)
        return amounts;
    const bool negative = cents < 0;
    // Adding 1 before negating keeps the smallest qint64 from overflowing, as its magnitude fits
    // only the unsigned type.
    const quint64 magnitude = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    const quint64 base = magnitude / quint64(count);
    // The first `remainder` months take one cent more: 1000 cents over 3 months become 334, 333
    // and 333.
    const quint64 remainder = magnitude % quint64(count);
    // Only the months from the one holding `from` to the one holding `to` can overlap the range.
    const int firstIndex = monthIndex(first);
    int begin = 0;
    int end = count;
    // An invalid date has year and month 0, so its index would mean nothing; the loop then visits
    // every month and leaves the choice to the overlap test.
    if (from.isValid() && to.isValid()) {
        // For 12 months from 2024-01 and a range from 2024-03-15 to 2024-05-10, begin is 2 and end
        // is 5. Using `begin` as the lower bound of `end` leaves the loop empty when the range
        // misses the allocation.
        begin = std::clamp(monthIndex(from) - firstIndex, 0, count);
        end = std::clamp(monthIndex(to) - firstIndex + 1, begin, count);
    }
    for (int i = begin; i < end; ++i) {
        const QDate monthStart = firstOfMonthAt(firstIndex + i);
        const QDate monthEnd = firstOfMonthAt(firstIndex + i + 1);
        const QDate overlapFrom = std::max(from, monthStart);
        const QDate overlapTo = std::min(to, monthEnd);
        // Also drops the last month when the range ends on its first day, since `to` is exclusive.
        if (overlapFrom >= overlapTo)
            continue;
        // `i` counts from the allocation's first month, not from the range's, so a month keeps the
        // same share whatever period is asked for.
        const quint64 share = base + (quint64(i) < remainder ? 1 : 0);
        const quint64 part
            = daysShare(share, monthStart.daysInMonth(), monthStart.daysTo(overlapFrom),
                        monthStart.daysTo(overlapTo));
        // At most the record's own magnitude, so it fits once the sign is back.
        const qint64 signedPart = negative
            ? (part == quint64(std::numeric_limits<qint64>::max()) + 1
                   ? std::numeric_limits<qint64>::min()
                   : -qint64(part))
            : qint64(std::min<quint64>(part, std::numeric_limits<qint64>::max()));
        // A part of 0 cents is still added, as when a small share runs out before the overlapping
        // days; the record then counts as selected.
        amounts.append({monthStart, signedPart});
    }
    return amounts;
}

// What a record contributes, its allocation worked out by the caller; dates are the months'
// first days.
QList<std::pair<QDate, qint64>> recordAmounts(const AppReceiptRecord &record, FinanceBasis basis,
                                              const FinanceInterval &range, const QDate &from,
                                              const QDate &to,
                                              const std::optional<FinanceInterval> &allocation)
{
    if (record.derived)
        return {};
    // On the allocated basis, a record without a usable allocation falls through to the rule for
    // settled records below.
    if (basis == FinanceBasis::Allocated && allocation) {
        const QDate first = ShanghaiCalendar::localDate(allocation->start);
        const QDate end = ShanghaiCalendar::localDate(allocation->end);
        // The allocation ends on the first day after its last month, so the difference of the
        // indexes is the number of months.
        return allocatedAmounts(record.centsAmount(), first, monthIndex(end) - monthIndex(first),
                                from, to);
    }
    if (record.collected && record.occurredOn && range.contains(*record.occurredOn)) {
        const QDate day = ShanghaiCalendar::localDate(*record.occurredOn);
        return {{QDate(day.year(), day.month(), 1), record.centsAmount()}};
    }
    return {};
}

} // namespace

QString FinanceMonthPoint::chartLabel() const
{
    const QDate day = ShanghaiCalendar::localDate(month);
    return QString::asprintf("%04d.%02d", day.year(), day.month());
}

QList<std::pair<QDateTime, qint64>>
FinanceDashboardData::periodAmounts(const AppReceiptRecord &record, FinanceBasis basis,
                                    const FinanceInterval &range)
{
    QList<std::pair<QDateTime, qint64>> amounts;
    for (const auto &[month, cents] :
         recordAmounts(record, basis, range, ShanghaiCalendar::localDate(range.start),
                       ShanghaiCalendar::localDate(range.end), financeAllocationInterval(record)))
        amounts.append({ShanghaiCalendar::startOfLocalDay(month), cents});
    return amounts;
}

FinanceDashboardData
FinanceDashboardData::build(const QList<AppReceiptRecord> &rows, const FinanceInterval &interval,
                            const std::optional<QDateTime> &organizationCreatedAt,
                            const QDateTime &now, FinanceBasis basis)
{
    return buildFromHistory(rows, interval, financeHistoryStart(rows, organizationCreatedAt), now,
                            basis);
}

FinanceDashboardData FinanceDashboardData::buildFromHistory(
    const QList<AppReceiptRecord> &rows, const FinanceInterval &interval,
    const std::optional<QDateTime> &historyStart, const QDateTime &now, FinanceBasis basis)
{
    FinanceDashboardData data;
    data.historyStart = historyStart;
    const QDateTime floor = historyStart ? *historyStart : ShanghaiCalendar::startOfDay(now);
    data.month = firstOfMonthHolding(now);
    data.range.start = std::max(floor, interval.start);
    // An interval that ends before the history starts becomes an empty range at the floor, not a
    // reversed one.
    data.range.end = std::max(interval.end, data.range.start);
    const QDateTime firstMonth = firstOfMonthHolding(data.range.start);
    if (historyStart) {
        // Months without any record get a zero point too. The list therefore has no gaps, which
        // the index arithmetic below relies on.
        for (QDateTime month = firstMonth; month < data.range.end; month = monthsAfter(month, 1))
            data.months.append(FinanceMonthPoint {month, 0, 0});
    }
    const QDate from = ShanghaiCalendar::localDate(data.range.start);
    const QDate to = ShanghaiCalendar::localDate(data.range.end);
    const int firstIndex = monthIndex(ShanghaiCalendar::localDate(firstMonth));
    for (const AppReceiptRecord &row : rows) {
        const std::optional<FinanceInterval> allocation = financeAllocationInterval(row);
        // Counted before the history check and without regard to the period, so the count covers
        // all rows, derived ones included.
        if (!row.occurredOn && !allocation)
            ++data.undatedCount;
        if (!historyStart)
            continue;
        const QList<std::pair<QDate, qint64>> amounts
            = recordAmounts(row, basis, data.range, from, to, allocation);
        if (amounts.isEmpty()) {
            // A dated row within the range yields no pairs on the cash basis when it is open or
            // derived. It is listed all the same, without an entry in reportedAmounts.
            if (basis == FinanceBasis::Cash && row.occurredOn
                && data.range.contains(*row.occurredOn))
                data.selectedRows.append(row);
            continue;
        }
        data.selectedRows.append(row);
        qint64 sum = 0;
        for (const auto &[month, cents] : amounts)
            addHeldCents(sum, cents);
        data.reportedAmounts.insert(row.id, sum);
        // A hidden amount stays out of the month points, though the row is already selected and
        // its sum recorded.
        if (!row.amountVisible)
            continue;
        for (const auto &[month, cents] : amounts) {
            const int index = monthIndex(month) - firstIndex;
            if (index < 0 || index >= data.months.size())
                continue;
            FinanceMonthPoint &point = data.months[index];
            addHeldCents(row.isExpense() ? point.expense : point.income, cents);
        }
    }
    // An allocated record may contribute just part of its cents, so the totals need the amounts
    // per record. On the cash basis a settled record counts whole.
    data.totals = basis == FinanceBasis::Allocated
        ? FinanceTotals::compute(data.selectedRows, data.reportedAmounts)
        : FinanceTotals::compute(data.selectedRows, std::nullopt);
    // Open records count here whatever their date, the period or the basis. One hidden amount
    // clears the flag, while the sums go on taking the visible ones.
    for (const AppReceiptRecord &row : rows) {
        if (row.collected)
            continue;
        if (!row.amountVisible) {
            data.pendingTotals.amountsVisible = false;
            continue;
        }
        addHeldCents(row.isExpense() ? data.pendingTotals.payable : data.pendingTotals.receivable,
                     row.centsAmount());
    }
    data.amountsVisible = historyStart.has_value() && data.totals.amountsVisible;
    return data;
}
