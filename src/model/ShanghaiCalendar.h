#pragma once

#include <QtGlobal>

#include <optional>
#include <utility>

class Clock;
class QDate;
class QDateTime;
class QLocale;
class QString;
class QTime;
class QTimeZone;

// The one calendar of every day computation: Gregorian in "Asia/Shanghai", locale "zh_CN",
// whatever the machine's own zone.
class ShanghaiCalendar
{
public:
    // "Asia/Shanghai", or the machine's zone when the system lacks that zone.
    static QTimeZone timeZone();
    static QLocale locale();

    // The Shanghai calendar date of the instant; invalid for an invalid instant.
    static QDate localDate(const QDateTime &date);
    // The day and the time of day in Shanghai of an instant from the zone's last transition on
    // (before the year 10000), worked out by arithmetic; nothing for any other instant, which
    // only the zone database converts.
    static std::optional<std::pair<QDate, QTime>> fixedEraLocal(const QDateTime &date);
    // The first instant of a Shanghai calendar date.
    static QDateTime startOfLocalDay(const QDate &day);
    // The start of the Shanghai day holding the instant; invalid for an invalid instant.
    static QDateTime startOfDay(const QDateTime &date);
    // Calendar addition of days (not multiples of 86,400 seconds).
    static QDateTime addDays(const QDateTime &date, qint64 days);

    static QDateTime startOfToday(const Clock &clock);
    static QDateTime startOfTomorrow(const Clock &clock);
    static QDateTime startOfYesterday(const Clock &clock);

    static bool isInToday(const QDateTime &date, const Clock &clock);
    static bool isInYesterday(const QDateTime &date, const Clock &clock);
    static bool isInCurrentYear(const QDateTime &date, const Clock &clock);

    // Calendar days from the day of `from` to the day of `to` (negative when earlier).
    static qint64 dayDifference(const QDateTime &from, const QDateTime &to);
    // Whole calendar months from the day of `from` to the day of `to`.
    static int monthDifference(const QDateTime &from, const QDateTime &to);
    // Whole months between two calendar dates, in any calendar's days.
    static int wholeMonthsBetween(const QDate &from, const QDate &to);

    // Month and day, each two digits ("0307"); a missing component counts as 1.
    static QString monthDayCode(const QDateTime &date);
    // Year, month and day ("20240307"), so equal month-days of different years never meet.
    static QString yearMonthDayCode(const QDateTime &date);
    // The store's day key: year, month and day without padding, joined by "-" ("2024-3-7").
    static QString dayKey(const QDateTime &date);

    // The date lies before the start of tomorrow.
    static bool isDueByToday(const QDateTime &date, const Clock &clock);
    // The start of the date's day lies before the start of yesterday.
    static bool isAtLeastTwoDaysLate(const QDateTime &date, const Clock &clock);
};
