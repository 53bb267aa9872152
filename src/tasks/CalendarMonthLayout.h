#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRectF>

#include <optional>

class Clock;
struct CalendarDaySelection;
struct TodayTask;

// The plain arithmetic of the task centre's month pages: where each day sits, how many rows a
// month takes, which columns of a week the selection spans and where its bar lies. Every date
// is a Shanghai calendar date.
class CalendarMonthLayout
{
public:
    static constexpr int rowHeight = 38;
    static constexpr int minimumRows = 4;

    // The first instant of the month `offset` months from the current one.
    static QDateTime monthStart(int offset, const Clock &clock);
    // Blank slots before day 1, then the days, then blanks to whole weeks; at least 4 rows.
    static QList<std::optional<QDate>> daySlots(const QDate &firstOfMonth);
    static int rowCount(const QDate &firstOfMonth);

    // First and last column of a week row whose days in the grid's month the active selection
    // covers; none when it covers none of them.
    struct Span
    {
        int first = 0;
        int last = 0;
        bool operator==(const Span &) const = default;
    };
    static std::optional<Span> selectedSpan(const QList<std::optional<QDate>> &week,
                                            const QDate &firstOfMonth,
                                            const CalendarDaySelection &selection);
    // The selection bar of a span in a row of that width and height.
    static QRectF barRect(const Span &span, double rowWidth, double rowHeight);

    // Open work items per day: by due date, else by creation date; items with neither count
    // nowhere.
    static QHash<QDate, int> dayCounts(const QList<TodayTask> &tasks);
};
