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
    if (text.size() != 7)
        return std::nullopt;
    const QStringList pieces = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    bool yearRead = false;
    bool monthRead = false;
    const int year = pieces.at(0).toInt(&yearRead, 10);
    const int month = pieces.at(1).toInt(&monthRead, 10);
    if (!yearRead || !monthRead || year < 1900 || year > 2199 || month < 1 || month > 12)
        return std::nullopt;
    if (QString::asprintf("%04d-%02d", year, month) != text)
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
