#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class Clock;

// The unit of a report period; the raw values are the words the unit switch shows.
enum class FinanceReportUnit { All, Year, Month, Day };

// How amounts are assigned to periods: on the date they were settled, or spread over the months
// they belong to.
enum class FinanceBasis { Cash, Allocated };

QString financeReportUnitRawValue(FinanceReportUnit unit);
std::optional<FinanceReportUnit> financeReportUnitFromRawValue(const QString &raw);
QString financeBasisRawValue(FinanceBasis basis);

// A half-open span of instants; empty when start equals end.
struct FinanceInterval
{
    QDateTime start;
    QDateTime end;

    bool isEmpty() const { return start >= end; }
    bool contains(const QDateTime &at) const { return at >= start && at < end; }
    bool operator==(const FinanceInterval &other) const = default;
};

// A report period as the member picked it: all dates, one year, month or day, or a run of them
// (both ends included, in either order). Calendar arithmetic is Gregorian in Asia/Shanghai.
struct FinanceReportSelection
{
    FinanceReportUnit unit = FinanceReportUnit::All;
    int year = 1970;
    int month = 1;
    int day = 1;
    std::optional<int> endYear;
    std::optional<int> endMonth;
    std::optional<int> endDay;

    // Unit all, with today's year, month and day.
    static FinanceReportSelection initial(const QDateTime &now);
    // The day period that covers the interval (its last day is the one before its end).
    static FinanceReportSelection covering(const FinanceInterval &interval);

    // The first day of the period's start and of its end, at the start of that day.
    QDateTime startDate() const;
    QDateTime endDate() const;
    // Never before the history (or today without one), never past the start of tomorrow.
    FinanceInterval clampedInterval(const std::optional<QDateTime> &historyStart,
                                    const QDateTime &now) const;
    // The period button's text.
    QString label() const;
    QString periodText(int year, int month, int day) const;

    bool operator==(const FinanceReportSelection &other) const = default;
};
