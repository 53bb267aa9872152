/*
 * Holds the picked days and the small state machine that taps drive. pickDay stores day starts in
 * order and uses pickingEnd to remember whether the next tap completes a range; the readers go
 * through lowerDate and upperDate, so they also cope with a missing or earlier end.
 */
#include "ArchiveDateSpan.h"

#include "DateTexts.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"

#include <QLocale>

std::optional<QDateTime> ArchiveDateSpan::orderedBound(
    const std::function<bool(const QDateTime &, const QDateTime &)> &comparison) const
{
    if (!start)
        return std::nullopt;
    const QDateTime other = end.value_or(*start);
    return comparison(other, *start) ? other : *start;
}

std::optional<QDateTime> ArchiveDateSpan::lowerDate() const
{
    return orderedBound([](const QDateTime &a, const QDateTime &b) { return a < b; });
}

std::optional<QDateTime> ArchiveDateSpan::upperDate() const
{
    return orderedBound([](const QDateTime &a, const QDateTime &b) { return !(a < b); });
}

bool ArchiveDateSpan::contains(const QDateTime &date) const
{
    if (!start || !date.isValid())
        return false;
    const QDateTime lower = *lowerDate();
    const QDateTime upper = *upperDate();
    // Only the date is reduced to its day start; the bounds are compared as they stand. They
    // therefore need to be day starts, as pickDay stores them.
    const QDateTime day = ShanghaiCalendar::startOfDay(date);
    if (day < lower)
        return false;
    return day <= upper;
}

void ArchiveDateSpan::pickDay(const QDateTime &date)
{
    if (!date.isValid())
        return;
    const QDateTime day = ShanghaiCalendar::startOfDay(date);
    const auto sameDay = [](const QDateTime &a, const QDateTime &b) {
        return ShanghaiCalendar::startOfDay(a) == ShanghaiCalendar::startOfDay(b);
    };
    // A span without an end counts as a single day, so tapping that day again clears it too.
    const bool single = !end || sameDay(start.value_or(day), *end);
    if (start && single && sameDay(day, *start)) {
        *this = ArchiveDateSpan();
        return;
    }
    if (!start) {
        start = day;
        end = day;
        pickingEnd = true;
        return;
    }
    // Tapping the 10th gives 10 to 10 with pickingEnd set, and tapping the 7th next gives 7 to 10,
    // since the earlier day becomes the start. A third tap on the 12th falls through to the bottom
    // and begins a new single day.
    if (pickingEnd) {
        const QDateTime oldStart = *start;
        start = day < oldStart ? day : oldStart;
        end = !(day < oldStart) ? day : oldStart;
        pickingEnd = false;
        return;
    }
    start = day;
    end = day;
    pickingEnd = true;
}

QString ArchiveDateSpan::filterTitle(const QLocale &locale, const Clock &clock) const
{
    const std::optional<QDateTime> lower = lowerDate();
    if (!lower)
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部日期")), locale);
    const QString lowerText = DateTexts::shortDateText(*lower, locale, clock);
    const QDateTime upper = *upperDate();
    if (ShanghaiCalendar::startOfDay(*lower) == ShanghaiCalendar::startOfDay(upper))
        return lowerText;
    return lowerText + QChar(0x2013) + DateTexts::shortDateText(upper, locale, clock);
}
