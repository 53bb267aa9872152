#include "ShanghaiCalendar.h"

#include "Clock.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <limits>
#include <optional>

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

namespace {

constexpr qint64 millisecondsPerDay = 86400000;
constexpr qint64 unixEpochJulianDay = 2440588;

// After the zone's last transition its offset never changes, so instants from then on convert
// to and from the calendar by arithmetic; earlier ones go through the zone database.
struct FixedOffsetEra
{
    bool known = false;
    qint64 fromMsecs = 0;
    qint64 offsetMsecs = 0;
};

const FixedOffsetEra &fixedOffsetEra()
{
    static const FixedOffsetEra era = [] {
        FixedOffsetEra found;
        const QTimeZone shanghai(QByteArrayLiteral("Asia/Shanghai"));
        // The machine's own zone may change while the program runs; only Shanghai is fixed.
        if (!shanghai.isValid())
            return found;
        const QDateTime far(QDate(2400, 1, 1), QTime(0, 0), Qt::UTC);
        if (!shanghai.hasTransitions()) {
            found.known = true;
            found.fromMsecs = std::numeric_limits<qint64>::min();
            found.offsetMsecs = qint64(shanghai.offsetFromUtc(far)) * 1000;
            return found;
        }
        const QTimeZone::OffsetData last = shanghai.previousTransition(far);
        if (!last.atUtc.isValid())
            return found;
        found.known = true;
        found.fromMsecs = last.atUtc.toMSecsSinceEpoch();
        found.offsetMsecs = qint64(last.offsetFromUtc) * 1000;
        return found;
    }();
    return era;
}

// Arithmetic stays well inside 64 bits up to the start of the year 10000 (UTC); later instants
// go through the zone database too.
constexpr qint64 arithmeticInstantLimit = 253402300800000;

std::optional<qint64> fixedOffsetMsecs(qint64 instant)
{
    const FixedOffsetEra &era = fixedOffsetEra();
    if (!era.known || instant < era.fromMsecs || instant >= arithmeticInstantLimit)
        return std::nullopt;
    return era.offsetMsecs;
}

qint64 floorDivide(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QDate ShanghaiCalendar::localDate(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const qint64 instant = date.toMSecsSinceEpoch();
    if (const std::optional<qint64> offset = fixedOffsetMsecs(instant))
        return QDate::fromJulianDay(unixEpochJulianDay
                                    + floorDivide(instant + *offset, millisecondsPerDay));
    return date.toTimeZone(timeZone()).date();
}

std::optional<std::pair<QDate, QTime>> ShanghaiCalendar::fixedEraLocal(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    const qint64 instant = date.toMSecsSinceEpoch();
    const std::optional<qint64> offset = fixedOffsetMsecs(instant);
    if (!offset)
        return std::nullopt;
    const qint64 local = instant + *offset;
    const qint64 days = floorDivide(local, millisecondsPerDay);
    return std::pair(QDate::fromJulianDay(unixEpochJulianDay + days),
                     QTime::fromMSecsSinceStartOfDay(int(local - days * millisecondsPerDay)));
}

QDateTime ShanghaiCalendar::startOfLocalDay(const QDate &day)
{
    if (!day.isValid())
        return {};
    // A pass over many tasks asks for the same day (today, tomorrow) again and again, and a
    // time in the zone costs a zone lookup to make: the last one made on this thread is kept.
    // The era's days never change their start.
    thread_local QDate lastDay;
    thread_local QDateTime lastStart;
    if (day == lastDay)
        return lastStart;
    QDateTime start;
    const FixedOffsetEra &era = fixedOffsetEra();
    if (era.known && day.year() > 0 && day.year() < 10000) {
        const qint64 msecs
            = (day.toJulianDay() - unixEpochJulianDay) * millisecondsPerDay - era.offsetMsecs;
        if (fixedOffsetMsecs(msecs))
            start = QDateTime::fromMSecsSinceEpoch(msecs, timeZone());
    }
    // Only the fixed era's days are kept: the machine's own zone, the fallback, may change.
    if (!start.isValid())
        return day.startOfDay(timeZone());
    lastDay = day;
    lastStart = start;
    return start;
}

QDateTime ShanghaiCalendar::startOfDay(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return startOfLocalDay(localDate(date));
}

QDateTime ShanghaiCalendar::addDays(const QDateTime &date, qint64 days)
{
    if (!date.isValid())
        return {};
    // Within the fixed era a calendar day is exactly 24 hours long.
    constexpr qint64 arithmeticDaysLimit = 1000000;
    if (days > -arithmeticDaysLimit && days < arithmeticDaysLimit
        && fixedOffsetMsecs(date.toMSecsSinceEpoch())) {
        const qint64 moved = date.toMSecsSinceEpoch() + days * millisecondsPerDay;
        if (fixedOffsetMsecs(moved)) {
            // The same instant is asked for over and over (tomorrow, for every task of a
            // pass): the last one made on this thread is kept, as by startOfLocalDay.
            thread_local qint64 lastMoved = std::numeric_limits<qint64>::min();
            thread_local QDateTime lastResult;
            if (moved != lastMoved) {
                lastResult = QDateTime::fromMSecsSinceEpoch(moved, timeZone());
                lastMoved = moved;
            }
            return lastResult;
        }
    }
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
    return date.isValid() && localDate(date) == localDate(clock.now());
}

bool ShanghaiCalendar::isInYesterday(const QDateTime &date, const Clock &clock)
{
    return date.isValid() && localDate(date) == localDate(clock.now()).addDays(-1);
}

bool ShanghaiCalendar::isInCurrentYear(const QDateTime &date, const Clock &clock)
{
    return date.isValid() && localDate(date).year() == localDate(clock.now()).year();
}

qint64 ShanghaiCalendar::dayDifference(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return localDate(from).daysTo(localDate(to));
}

int ShanghaiCalendar::monthDifference(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return wholeMonthsBetween(localDate(from), localDate(to));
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
    const QDate local = date.isValid() ? localDate(date) : QDate();
    return twoDigits(local.isValid() ? local.month() : 1)
        + twoDigits(local.isValid() ? local.day() : 1);
}

QString ShanghaiCalendar::yearMonthDayCode(const QDateTime &date)
{
    const QDate local = date.isValid() ? localDate(date) : QDate();
    if (!local.isValid())
        return QStringLiteral("00010101");
    const int year = local.year();
    if (year < 1000 || year > 9999)
        return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + twoDigits(local.month())
            + twoDigits(local.day());
    // Written digit by digit: fold keys are built for every task of every refresh.
    const int digits[]
        = {year / 1000,        year / 100 % 10,    year / 10 % 10,   year % 10,
           local.month() / 10, local.month() % 10, local.day() / 10, local.day() % 10};
    QString code(8, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        code[i] = QChar(u'0' + digits[i]);
    return code;
}

QString ShanghaiCalendar::dayKey(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("0-0-0");
    const QDate local = localDate(date);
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
    if (!date.isValid())
        return false;
    // Asked of every task in a pass: the clock is read once.
    const QDateTime now = clock.now();
    if (!now.isValid())
        return false;
    return localDate(date) < localDate(now).addDays(-1);
}
