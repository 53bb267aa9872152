/*
 * Cuts the list of published dates into runs of quota videos and judges the last run against the
 * reference date. The first date of that run gives the start, the start and durationDays give the
 * end, and healthWord combines them with the count. Nothing is cached, so the fields may change
 * between calls, but the dates must stay oldest first.
 */
#include "ProjectCycleSchedule.h"

#include "ShanghaiCalendar.h"

#include <cmath>

bool ProjectCycleSchedule::isCycleComplete() const
{
    // Testing quota first keeps the remainder from dividing by zero; n > 0 is needed because 0 %
    // quota is 0 too.
    const qint64 n = publishedDates.size();
    return quota >= 1 && n > 0 && n % quota == 0;
}

QList<std::optional<QDateTime>> ProjectCycleSchedule::currentCycleDates() const
{
    if (quota < 1 || publishedDates.isEmpty())
        return {};
    const qint64 n = publishedDates.size();
    // A filled cycle stays current until the next video. With quota 4, 8 dates give before = 4 and
    // the last four dates; 9 dates give before = 8 and one date.
    const qint64 before = n % quota == 0 ? n - quota : quota * (n / quota);
    return publishedDates.mid(before);
}

std::optional<QDateTime> ProjectCycleSchedule::currentCycleStart() const
{
    const auto dates = currentCycleDates();
    if (dates.isEmpty() || !dates.first())
        return std::nullopt;
    return dates.first();
}

std::optional<QDateTime> ProjectCycleSchedule::currentCycleEnd() const
{
    const auto start = currentCycleStart();
    if (durationDays < 1 || !start)
        return std::nullopt;
    // The start day counts as day one: 30 days from 1 June end on 30 June.
    return ShanghaiCalendar::addDays(ShanghaiCalendar::startOfDay(*start), durationDays - 1);
}

qint64 ProjectCycleSchedule::elapsedDays() const
{
    const auto start = currentCycleStart();
    // A complete cycle is measured to its last video, an open one to the reference date.
    const std::optional<QDateTime> end
        = isCycleComplete() ? currentCycleDates().last() : referenceDate;
    if (!start || !end || *end < *start)
        return 0;
    return ShanghaiCalendar::dayDifference(*start, *end) + 1;
}

bool ProjectCycleSchedule::isQuotaUnreachable() const
{
    const auto end = currentCycleEnd();
    const auto dates = currentCycleDates();
    if (quota < 1 || quota > 15 || !referenceDate || !end)
        return false;
    QList<QDateTime> days;
    for (const auto &date : dates) {
        if (!date)
            return false;
        days << ShanghaiCalendar::startOfDay(*date);
    }
    const QDateTime reference = ShanghaiCalendar::startOfDay(*referenceDate);
    for (qsizetype k = 0; k < days.size(); ++k) {
        if (days.at(k) > reference)
            return false;
        const QDateTime next
            = k + 1 < days.size() && days.at(k + 1) < reference ? days.at(k + 1) : reference;
        const qint64 remaining = quota - 1 - k;
        if (remaining <= 0)
            continue;
        // Videos are taken to be at least two days apart, so the next one must leave room for the
        // rest before the end. With quota 4, a start on day 1 and an end on day 7, three remain
        // after the first: latest is 7 + 2 - 6 = day 3. A reference on day 4 with no second video
        // makes the quota unreachable.
        const QDateTime earliest = ShanghaiCalendar::addDays(days.at(k), 2);
        const QDateTime latest = ShanghaiCalendar::addDays(*end, 2 - 2 * remaining);
        if (!earliest.isValid() || !latest.isValid())
            continue;
        if (std::max(earliest, next) > latest)
            return true;
    }
    return false;
}

QString ProjectCycleSchedule::healthWord() const
{
    if (quota < 1)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未设置核销量"));
    // Tested before lateness, so a cycle filled after its last day still reads as complete.
    if (isCycleComplete())
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已完成"));
    if (durationDays < 1 || !currentCycleStart() || !referenceDate)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "正常"));
    const qint64 elapsed = elapsedDays();
    if (elapsed > durationDays || isQuotaUnreachable())
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已超期"));
    // The even share due by now, rounded down: quota 10 over 30 days at day 10 gives 3, so two
    // videos are too few and three suffice.
    const qint64 expected = std::min<qint64>(
        quota,
        static_cast<qint64>(std::floor(double(elapsed) * double(quota) / double(durationDays))));
    if (expected > currentCycleDates().size())
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "时间不足"));
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "正常"));
}
