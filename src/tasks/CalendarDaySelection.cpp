/*
 * Holds the picked day or range and works out the next one from each tap. Incoming dates are cut
 * to the start of their Shanghai day before they are compared, so the time of day plays no part.
 * Cancelling a pick falls back to the current week, which is inactive.
 */
#include "CalendarDaySelection.h"

#include "Clock.h"
#include "ShanghaiCalendar.h"

#include <algorithm>

CalendarDaySelection CalendarDaySelection::currentWeek(const Clock &clock)
{
    CalendarDaySelection week;
    week.start = weekStart(clock.now());
    const QDateTime sunday = ShanghaiCalendar::addDays(week.start, 6);
    week.end = sunday.isValid() ? sunday : week.start;
    return week;
}

int CalendarDaySelection::mondayBasedWeekday(const QDateTime &date)
{
    // Qt counts Monday 1 … Sunday 7.
    return ShanghaiCalendar::localDate(date).dayOfWeek() - 1;
}

QDateTime CalendarDaySelection::weekStart(const QDateTime &date)
{
    const QDateTime day = ShanghaiCalendar::startOfDay(date);
    if (!day.isValid())
        return day;
    // A Thursday has weekday 3, so the step is three days back to Monday.
    const QDateTime monday = ShanghaiCalendar::addDays(day, -mondayBasedWeekday(day));
    return monday.isValid() ? monday : day;
}

QDateTime CalendarDaySelection::lower() const
{
    return std::min(start, end);
}

QDateTime CalendarDaySelection::upper() const
{
    return std::max(start, end);
}

bool CalendarDaySelection::boundsHoldDay(const QDateTime &dayStart) const
{
    return lower() <= dayStart && dayStart <= upper();
}

bool CalendarDaySelection::contains(const QDateTime &date) const
{
    return isActive && boundsHoldDay(ShanghaiCalendar::startOfDay(date));
}

bool CalendarDaySelection::isSingleDay() const
{
    return ShanghaiCalendar::localDate(lower()) == ShanghaiCalendar::localDate(upper());
}

void CalendarDaySelection::tap(const QDateTime &date, const Clock &clock)
{
    const QDateTime day = ShanghaiCalendar::startOfDay(date);
    if (!isActive) {
        *this = {day, day, true, true};
        return;
    }
    // Must come before the isPickingEnd case, or a second tap on the same day would complete a
    // one-day range instead of cancelling.
    if (isSingleDay() && ShanghaiCalendar::localDate(day) == ShanghaiCalendar::localDate(start)) {
        *this = currentWeek(clock);
        return;
    }
    // With the 10th picked, a tap on the 7th gives 7th to 10th.
    if (isPickingEnd) {
        const QDateTime first = start;
        start = std::min(day, first);
        end = std::max(day, first);
        isPickingEnd = false;
        return;
    }
    *this = {day, day, true, true};
}
