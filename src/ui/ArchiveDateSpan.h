#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

class Clock;
class QLocale;

// A day or an inclusive run of days picked on the range calendar; empty means all dates.
struct ArchiveDateSpan
{
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    bool pickingEnd = false;

    bool isEmpty() const { return !start.has_value(); }

    // `end` (or `start` without one) when `comparison(end, start)` holds, else `start`.
    std::optional<QDateTime>
    orderedBound(const std::function<bool(const QDateTime &, const QDateTime &)> &comparison) const;
    std::optional<QDateTime> lowerDate() const;
    std::optional<QDateTime> upperDate() const;

    // Whether the date's Shanghai day lies between the bounds, both included.
    bool contains(const QDateTime &date) const;
    // A tap on the date's day: first tap picks it, a tap on another day completes the range,
    // a second tap on a single day clears; an invalid date changes nothing.
    void pickDay(const QDateTime &date);

    // "全部日期", one short date, or two joined by an en dash.
    QString filterTitle(const QLocale &locale, const Clock &clock) const;

    bool operator==(const ArchiveDateSpan &other) const = default;
};
