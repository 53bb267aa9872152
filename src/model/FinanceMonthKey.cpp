#include "FinanceMonthKey.h"

#include "AppReceiptRecord.h"
#include "ShanghaiCalendar.h"

#include <QDate>

QString financeMonthKey(const QDateTime &date)
{
    const QDate day = ShanghaiCalendar::localDate(date);
    return QString::asprintf("%04d-%02d", day.year(), day.month());
}

std::optional<QDateTime> parseFinanceMonthKey(const QString &text)
{
    // Seven characters that print back as "%04d-%02d": four digits, a hyphen, two digits.
    if (text.size() != 7 || text.at(4) != QLatin1Char('-'))
        return std::nullopt;
    int values[2] = {0, 0};
    for (int i = 0; i < 7; ++i) {
        if (i == 4)
            continue;
        const char16_t unit = text.at(i).unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        int &value = values[i < 4 ? 0 : 1];
        value = value * 10 + (unit - u'0');
    }
    const int year = values[0];
    const int month = values[1];
    if (year < 1900 || year > 2199 || month < 1 || month > 12)
        return std::nullopt;
    return ShanghaiCalendar::startOfLocalDay(QDate(year, month, 1));
}

std::optional<FinanceInterval> financeAllocationInterval(const AppReceiptRecord &record)
{
    if (record.derived || record.allocationMethod != QLatin1String("monthly"))
        return std::nullopt;
    const std::optional<QDateTime> first = parseFinanceMonthKey(record.allocationStartMonth);
    const std::optional<QDateTime> last = parseFinanceMonthKey(record.allocationEndMonth);
    if (!first || !last || *last < *first)
        return std::nullopt;
    const QDate firstDay = ShanghaiCalendar::localDate(*first);
    const QDate lastDay = ShanghaiCalendar::localDate(*last);
    if (ShanghaiCalendar::wholeMonthsBetween(firstDay, lastDay) >= 120)
        return std::nullopt;
    return FinanceInterval {*first, ShanghaiCalendar::startOfLocalDay(lastDay.addMonths(1))};
}

std::optional<QDateTime> financeHistoryStart(const QList<AppReceiptRecord> &rows,
                                             const std::optional<QDateTime> &organizationCreatedAt)
{
    std::optional<QDateTime> earliest;
    const auto take = [&earliest](const QDateTime &date) {
        if (date.isValid() && (!earliest || date < *earliest))
            earliest = date;
    };
    for (const AppReceiptRecord &row : rows) {
        if (row.derived)
            continue;
        if (row.occurredOn)
            take(*row.occurredOn);
        if (const std::optional<FinanceInterval> allocation = financeAllocationInterval(row))
            take(allocation->start);
    }
    if (organizationCreatedAt)
        take(*organizationCreatedAt);
    if (!earliest)
        return std::nullopt;
    return ShanghaiCalendar::startOfDay(*earliest);
}
