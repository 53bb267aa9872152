/*
 * Turns months, selections and tasks into the numbers a month page is drawn from, keeping no state
 * of its own. daySlots lays a month out in rows of seven starting on Monday, selectedSpan finds
 * the columns of one such row that the selection covers, and barRect turns these columns into a
 * rectangle. dayCounts stands apart and tallies work items by date.
 */
#include "CalendarMonthLayout.h"

#include "CalendarDaySelection.h"
#include "ShanghaiCalendar.h"
#include "TodayTask.h"

#include <algorithm>

QDateTime CalendarMonthLayout::monthStart(int offset, const Clock &clock)
{
    const QDate today = ShanghaiCalendar::localDate(ShanghaiCalendar::startOfToday(clock));
    // Months are added to the 1st, not to today: from the 31st, addMonths would have to shorten
    // the day in a 30-day month.
    const QDate first(today.year(), today.month(), 1);
    if (!first.isValid())
        return ShanghaiCalendar::startOfToday(clock);
    const QDate shifted = first.addMonths(offset);
    return ShanghaiCalendar::startOfLocalDay(shifted.isValid() ? shifted : first);
}

int CalendarMonthLayout::rowCount(const QDate &firstOfMonth)
{
    const int lead = firstOfMonth.dayOfWeek() - 1;
    // Adding 6 rounds up to whole weeks. A 31-day month starting on a Saturday has lead 5, so (5 +
    // 31 + 6) / 7 gives 6 rows; 28 days from a Monday give 4.
    const int rows = (lead + firstOfMonth.daysInMonth() + 6) / 7;
    return std::max(rows, minimumRows);
}

QList<std::optional<QDate>> CalendarMonthLayout::daySlots(const QDate &firstOfMonth)
{
    QList<std::optional<QDate>> cells;
    if (!firstOfMonth.isValid())
        return cells;
    const int lead = firstOfMonth.dayOfWeek() - 1;
    const int total = rowCount(firstOfMonth) * 7;
    cells.reserve(total);
    for (int i = 0; i < lead; ++i)
        cells << std::nullopt;
    for (int day = 0; day < firstOfMonth.daysInMonth(); ++day)
        cells << firstOfMonth.addDays(day);
    while (cells.size() < total)
        cells << std::nullopt;
    return cells;
}

std::optional<CalendarMonthLayout::Span>
CalendarMonthLayout::selectedSpan(const QList<std::optional<QDate>> &week,
                                  const QDate &firstOfMonth, const CalendarDaySelection &selection)
{
    if (!selection.isActive)
        return std::nullopt;
    std::optional<Span> span;
    for (int column = 0; column < week.size(); ++column) {
        const std::optional<QDate> &day = week.at(column);
        if (!day || day->year() != firstOfMonth.year() || day->month() != firstOfMonth.month())
            continue;
        if (!selection.boundsHoldDay(ShanghaiCalendar::startOfLocalDay(*day)))
            continue;
        if (!span)
            span = Span {column, column};
        // Moves on with each covered day, while first stays at the earliest one.
        span->last = column;
    }
    return span;
}

QRectF CalendarMonthLayout::barRect(const Span &span, double rowWidth, double rowHeight)
{
    const double column = rowWidth / 7;
    const int covered = span.last - span.first + 1;
    // Leaves 4 pixels free at each end. In a row 350 wide, columns 2 to 4 reach from 100 to 250;
    // the width is 142 around centre 175, so the bar runs from 104 to 246.
    const double width = std::max(16.0, column * covered - 8);
    const double height = std::max(rowHeight - 8, 0.0);
    const double centreX = (span.first + covered / 2.0) * column;
    return {centreX - width / 2, (rowHeight - height) / 2, width, height};
}

QHash<QDate, int> CalendarMonthLayout::dayCounts(const QList<TodayTask> &tasks)
{
    QHash<QDate, int> counts;
    for (const TodayTask &task : tasks) {
        task.forEachWorkItem([&counts](const TodayTask &item) {
            if (!item.isOpen())
                return;
            // A due date wins by being present; if it is invalid, the item is left out and not
            // counted by its creation date.
            const std::optional<QDateTime> &date
                = item.dueDate() ? item.dueDate() : item.createdDate();
            if (date && date->isValid())
                ++counts[ShanghaiCalendar::localDate(*date)];
        });
    }
    return counts;
}
