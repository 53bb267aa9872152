#pragma once

#include <QDateTime>

class Clock;

// The day or range of days picked on the task centre's calendar. Both bounds are starts of
// Shanghai days; the rules take the earlier as the lower bound whatever their order. An
// inactive selection filters nothing and keeps the week it was made in.
struct CalendarDaySelection
{
    QDateTime start;
    QDateTime end;
    bool isPickingEnd = false;
    bool isActive = false;

    // The week of today, Monday to Sunday, inactive.
    static CalendarDaySelection currentWeek(const Clock &clock);
    // The start of the Monday of the week holding the date.
    static QDateTime weekStart(const QDateTime &date);
    // Monday 0 … Sunday 6 of the date's Shanghai day.
    static int mondayBasedWeekday(const QDateTime &date);

    QDateTime lower() const;
    QDateTime upper() const;
    // Whether an active selection covers the date's day, both ends included.
    bool contains(const QDateTime &date) const;
    // Whether a start of day lies within the bounds, active or not.
    bool boundsHoldDay(const QDateTime &dayStart) const;
    bool isSingleDay() const;

    // One day picked and an end awaited; the same day again cancels; another day completes the
    // range; a tap on a completed range starts over from the tapped day.
    void tap(const QDateTime &date, const Clock &clock);

    bool operator==(const CalendarDaySelection &other) const = default;
};
