/*
 * Converts between dates and "2024-03" style month keys, and derives from records the span of a
 * monthly allocation and the start of the ledger's history. Keys are checked and split into year
 * and month, then turned into an index into a per-thread table of month starts. The year limits of
 * the check are also what keeps that index inside the table. Allocation spans are half-open, and
 * the history start takes them into account.
 */
#include "FinanceMonthKey.h"

#include "AppReceiptRecord.h"
#include "ShanghaiCalendar.h"

#include <QDate>

#include <vector>

QString financeMonthKey(const QDateTime &date)
{
    const QDate day = ShanghaiCalendar::localDate(date);
    // Zero padding makes keys of four-digit years sort as text in month order.
    return QString::asprintf("%04d-%02d", day.year(), day.month());
}

namespace {

// Year and month of a key: seven characters that print back as "%04d-%02d" (four digits, a
// hyphen, two digits), of a year from 1900 to 2199.
std::optional<std::pair<int, int>> monthKeyParts(const QString &text)
{
    // Fixes the length first, so the indexed reads below stay in bounds.
    if (text.size() != 7 || text.at(4) != QLatin1Char('-'))
        return std::nullopt;
    int values[2] = {0, 0};
    for (int i = 0; i < 7; ++i) {
        if (i == 4)
            continue;
        const char16_t unit = text.at(i).unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        // Digits before the hyphen build the year, those after it the month: "2024-03" gives 2024
        // and 3.
        int &value = values[i < 4 ? 0 : 1];
        value = value * 10 + (unit - u'0');
    }
    const int year = values[0];
    const int month = values[1];
    if (year < 1900 || year > 2199 || month < 1 || month > 12)
        return std::nullopt;
    return std::pair {year, month};
}

// Index 0 is 1900-01, so 2024-03 is 124 * 12 + 2 = 1490.
constexpr int firstKeyYear = 1900;
// Months from 1900-01 to 2200-01, the day after the last month a key can name.
constexpr int keyMonthCount = (2200 - firstKeyYear) * 12 + 1;

// The start of a month's first day, worked out once per thread: a ledger's keys name few months,
// and a date in the time zone costs microseconds to make.
QDateTime monthStart(int monthIndex)
{
    // Each thread fills its own table, so no lock is needed. An invalid entry means the month has
    // not been worked out yet.
    thread_local std::vector<QDateTime> starts(keyMonthCount);
    QDateTime &start = starts[monthIndex];
    if (!start.isValid())
        start = ShanghaiCalendar::startOfLocalDay(
            QDate(firstKeyYear + monthIndex / 12, monthIndex % 12 + 1, 1));
    return start;
}

int monthIndexOf(const std::pair<int, int> &parts)
{
    return (parts.first - firstKeyYear) * 12 + parts.second - 1;
}

} // namespace

std::optional<QDateTime> parseFinanceMonthKey(const QString &text)
{
    const std::optional<std::pair<int, int>> parts = monthKeyParts(text);
    if (!parts)
        return std::nullopt;
    return monthStart(monthIndexOf(*parts));
}

std::optional<FinanceInterval> financeAllocationInterval(const AppReceiptRecord &record)
{
    if (record.derived || record.allocationMethod != QLatin1String("monthly"))
        return std::nullopt;
    const std::optional<std::pair<int, int>> first = monthKeyParts(record.allocationStartMonth);
    const std::optional<std::pair<int, int>> last = monthKeyParts(record.allocationEndMonth);
    // Equal keys are accepted and span one month.
    if (!first || !last || monthIndexOf(*last) < monthIndexOf(*first))
        return std::nullopt;
    const QDate firstDay(first->first, first->second, 1);
    const QDate lastDay(last->first, last->second, 1);
    // The distance between first days is one less than the months covered: 2015-01 to 2024-12 is
    // 119 and passes, 2025-01 makes it 120 and is refused.
    if (ShanghaiCalendar::wholeMonthsBetween(firstDay, lastDay) >= 120)
        return std::nullopt;
    // The end is the start of the following month. For 2199-12, index 3599, that is 3600, the
    // table's extra last entry.
    return FinanceInterval {monthStart(monthIndexOf(*first)), monthStart(monthIndexOf(*last) + 1)};
}

std::optional<QDateTime> financeHistoryStart(const QList<AppReceiptRecord> &rows,
                                             const std::optional<QDateTime> &organizationCreatedAt)
{
    std::optional<QDateTime> earliest;
    const auto take = [&earliest](const QDateTime &date) {
        // Skipping invalid dates keeps one from becoming the earliest and hiding the real ones.
        if (date.isValid() && (!earliest || date < *earliest))
            earliest = date;
    };
    for (const AppReceiptRecord &row : rows) {
        if (row.derived)
            continue;
        // Open records count as well as settled ones.
        if (row.occurredOn)
            take(*row.occurredOn);
        // An allocation can start before the record's own date; without this, a report clipped to
        // the history start would lose those months.
        if (const std::optional<FinanceInterval> allocation = financeAllocationInterval(row))
            take(allocation->start);
    }
    if (organizationCreatedAt)
        take(*organizationCreatedAt);
    if (!earliest)
        return std::nullopt;
    return ShanghaiCalendar::startOfDay(*earliest);
}
