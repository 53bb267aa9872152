#include "ShanghaiCalendar.h"

#include "Clock.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

QTimeZone ShanghaiCalendar::timeZone()
{
    // Looked up once: the zone database is read on every construction.
    static const QTimeZone shanghai(QByteArrayLiteral("Asia/Shanghai"));
    return shanghai.isValid() ? shanghai : QTimeZone::systemTimeZone();
}

QLocale ShanghaiCalendar::locale()
{
    static const QLocale chinese(QStringLiteral("zh_CN"));
    return chinese;
}

QDateTime ShanghaiCalendar::startOfDay(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QTimeZone zone = timeZone();
    return date.toTimeZone(zone).date().startOfDay(zone);
}

QDateTime ShanghaiCalendar::addDays(const QDateTime &date, qint64 days)
{
    if (!date.isValid())
        return {};
    return date.toTimeZone(timeZone()).addDays(days);
}

QDateTime ShanghaiCalendar::startOfToday(const Clock &clock)
{
    return startOfDay(clock.now());
}

QDateTime ShanghaiCalendar::startOfTomorrow(const Clock &clock)
{
    return addDays(startOfToday(clock), 1);
}

QDateTime ShanghaiCalendar::startOfYesterday(const Clock &clock)
{
    return addDays(startOfToday(clock), -1);
}

bool ShanghaiCalendar::isInToday(const QDateTime &date, const Clock &clock)
{
    return date.isValid() && startOfDay(date) == startOfToday(clock);
}

bool ShanghaiCalendar::isInYesterday(const QDateTime &date, const Clock &clock)
{
    return date.isValid() && startOfDay(date) == startOfYesterday(clock);
}

bool ShanghaiCalendar::isInCurrentYear(const QDateTime &date, const Clock &clock)
{
    const QTimeZone zone = timeZone();
    return date.isValid()
        && date.toTimeZone(zone).date().year() == clock.now().toTimeZone(zone).date().year();
}

qint64 ShanghaiCalendar::dayDifference(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const QTimeZone zone = timeZone();
    return from.toTimeZone(zone).date().daysTo(to.toTimeZone(zone).date());
}

int ShanghaiCalendar::monthDifference(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const QTimeZone zone = timeZone();
    return wholeMonthsBetween(from.toTimeZone(zone).date(), to.toTimeZone(zone).date());
}

int ShanghaiCalendar::wholeMonthsBetween(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    int months = (to.year() - from.year()) * 12 + (to.month() - from.month());
    // A month counts once its day is reached; addMonths clamps to the end of a short month.
    if (months > 0 && from.addMonths(months) > to)
        --months;
    else if (months < 0 && from.addMonths(months) < to)
        ++months;
    return months;
}

QString ShanghaiCalendar::monthDayCode(const QDateTime &date)
{
    int month = 1;
    int day = 1;
    if (date.isValid()) {
        const QDate local = date.toTimeZone(timeZone()).date();
        month = local.month();
        day = local.day();
    }
    return QStringLiteral("%1%2")
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString ShanghaiCalendar::yearMonthDayCode(const QDateTime &date)
{
    int year = 1;
    if (date.isValid())
        year = date.toTimeZone(timeZone()).date().year();
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + monthDayCode(date);
}

QString ShanghaiCalendar::dayKey(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("0-0-0");
    const QDate local = date.toTimeZone(timeZone()).date();
    return QStringLiteral("%1-%2-%3").arg(local.year()).arg(local.month()).arg(local.day());
}

bool ShanghaiCalendar::isDueByToday(const QDateTime &date, const Clock &clock)
{
    if (!date.isValid())
        return false;
    const QDateTime tomorrow = startOfTomorrow(clock);
    if (!tomorrow.isValid())
        return isInToday(date, clock);
    return date < tomorrow;
}

bool ShanghaiCalendar::isAtLeastTwoDaysLate(const QDateTime &date, const Clock &clock)
{
    const QDateTime yesterday = startOfYesterday(clock);
    if (!date.isValid() || !yesterday.isValid())
        return false;
    return startOfDay(date) < yesterday;
}
