/*
 * Validates year and month through the month's first day, then clamps the day: 31 February 2023
 * becomes 28 February.
 */
#include "ClampedShanghaiDate.h"

#include "ShanghaiCalendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

QDateTime clampedShanghaiDate(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    const int held = std::clamp(day, 1, first.daysInMonth());
    return QDate(year, month, held).startOfDay(ShanghaiCalendar::timeZone());
}
