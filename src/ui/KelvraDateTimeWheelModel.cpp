/*
 * Works out what the date wheels show and what date a chosen row stands for, with all calendar
 * fields read in the ShanghaiCalendar time zone. columns() lists the rows and the selected one for
 * the current mode, and pick() builds the same columns again to translate an id and a row index
 * back into a date. Picked dates pass through commit(), which checks the wall-clock time and
 * applies the latest limit. The model changes nothing itself; the caller stores the result.
 */
#include "KelvraDateTimeWheelModel.h"

#include "ClampedShanghaiDate.h"
#include "Clock.h"
#include "DateTexts.h"
#include "KitLocale.h"
#include "KitText.h"
#include "ShanghaiCalendar.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace {

// Unscoped, so that the values convert to the int parameter of setDateParts().
enum WheelDatePart { WheelYear, WheelMonth, WheelDay };

constexpr int wheelFirstYear = 1900;
constexpr int wheelLastYear = 2199;
constexpr int wheelDaysBefore = 90;
constexpr int wheelDaysAfter = 180;
// A guard for the loop in dayChoices(); the full window is 90 + 1 + 180 = 271 days and stays below
// it.
constexpr int wheelMaxDayEntries = 400;

// Days, hours and minutes must be read after this conversion, since 20:00 UTC is already 04:00 of
// the next day in Shanghai.
QDateTime wheelLocal(const QDateTime &date)
{
    return date.toTimeZone(ShanghaiCalendar::timeZone());
}

// Pads to two digits, so 7 becomes 07.
QString wheelTimeTitle(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// Only the clock's address is kept, so a model must not outlive its clock.
KelvraDateTimeWheelModel::KelvraDateTimeWheelModel(bool dateColumns, const QDateTime &date,
                                                   const std::optional<QDateTime> &latest,
                                                   bool showsTime, const Clock &clock)
    : m_dateColumns(dateColumns)
    , m_date(date)
    , m_latest(latest)
    , m_showsTime(showsTime)
    , m_clock(&clock)
{ }

KelvraDateTimeWheelModel::Column KelvraDateTimeWheelModel::column(const QString &id, double width,
                                                                  const QList<QVariant> &items,
                                                                  const QStringList &titles,
                                                                  const QVariant &selection) const
{
    Column c;
    c.columnId = id;
    c.width = width;
    c.items = items;
    c.titles = titles;
    c.selection = selection;
    const qsizetype index = items.indexOf(selection);
    // A selection that is not among the items shows row 0, while c.selection keeps the real value.
    // For a date in 1850 the year wheel stands on 1900, and picking that row still counts as a
    // change.
    c.selectedIndex = index < 0 ? 0 : int(index);
    return c;
}

// The ids given here are matched as strings in pick(), and the widget compares them to decide
// whether its wheels can stay. A renamed id has to change in both functions of this model.
QList<KelvraDateTimeWheelModel::Column> KelvraDateTimeWheelModel::columns() const
{
    const QDateTime local = wheelLocal(m_date);
    const QDate day = local.date();
    const QTime time = local.time();
    QList<Column> result;
    if (m_dateColumns) {
        QList<QVariant> years, months, days;
        QStringList yearTitles, monthTitles, dayTitles;
        // Each title in the interface language's own form of a year, a month or a day.
        const QLocale locale = KitLocale::current();
        const QString yearKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年"));
        const QString monthKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "M月"));
        const QString dayKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "d日"));
        // The list grows to reach a later date: one in 2250 adds rows up to 2250. Years before
        // 1900 get no row.
        const int lastYear = std::max(day.year(), wheelLastYear);
        for (int y = wheelFirstYear; y <= lastYear; ++y) {
            years.append(y);
            yearTitles.append(DateTexts::formatLocalizedDay(QDate(y, 1, 1), yearKey, locale));
        }
        for (int m = 1; m <= 12; ++m) {
            months.append(m);
            // The year 2000 and day 1 only complete a valid date to format. Likewise the day
            // titles below use January, which has 31 days, so each row number can be formed.
            monthTitles.append(DateTexts::formatLocalizedDay(QDate(2000, m, 1), monthKey, locale));
        }
        // Follows the month of the current date, so February 2023 gives 28 rows; an invalid date
        // falls back to 31.
        const int dayCount = day.isValid() ? day.daysInMonth() : 31;
        for (int d = 1; d <= dayCount; ++d) {
            days.append(d);
            dayTitles.append(DateTexts::formatLocalizedDay(QDate(2000, 1, d), dayKey, locale));
        }
        result.append(column(QStringLiteral("finance-year"), 100, years, yearTitles, day.year()));
        result.append(
            column(QStringLiteral("finance-month"), 80, months, monthTitles, day.month()));
        result.append(column(QStringLiteral("finance-day"), 80, days, dayTitles, day.day()));
        return result;
    }

    QList<QVariant> dayItems;
    QStringList dayTitles;
    for (const QDateTime &choice : dayChoices(m_date, m_latest, *m_clock)) {
        dayItems.append(choice);
        dayTitles.append(dayTitle(choice, m_showsTime, *m_clock));
    }
    // The items are starts of days, so the selection has to be the start of its day as well; the
    // full date with its time would match no row.
    result.append(column(QStringLiteral("day"), 148, dayItems, dayTitles,
                         ShanghaiCalendar::startOfDay(m_date)));
    if (m_showsTime) {
        QList<QVariant> hours, minutes;
        QStringList hourTitles, minuteTitles;
        for (int h = 0; h < 24; ++h) {
            hours.append(h);
            hourTitles.append(wheelTimeTitle(h));
        }
        for (int m = 0; m < 60; ++m) {
            minutes.append(m);
            minuteTitles.append(wheelTimeTitle(m));
        }
        result.append(column(QStringLiteral("hour"), 56, hours, hourTitles, time.hour()));
        result.append(column(QStringLiteral("minute"), 56, minutes, minuteTitles, time.minute()));
    }
    return result;
}

QSize KelvraDateTimeWheelModel::frameSize() const
{
    // Equals the sum of the column widths: 100 + 80 + 80 = 260 for dates, 148 + 56 + 56 = 260 with
    // time, and 148 for the day alone.
    return {m_dateColumns || m_showsTime ? 260 : 148, 180};
}

QString KelvraDateTimeWheelModel::accessibilityLabel() const
{
    if (m_dateColumns)
        return kitText(QT_TRANSLATE_NOOP("Kelvra", "选择年、月、日"));
    if (m_showsTime)
        return kitText(QT_TRANSLATE_NOOP("Kelvra", "选择日期和时间"));
    return kitText(QT_TRANSLATE_NOOP("Kelvra", "选择日期"));
}

// Returns no value for an unknown id, an index out of range, the row already selected, or a result
// that commit() or setDateParts() refuses.
std::optional<QDateTime> KelvraDateTimeWheelModel::pick(const QString &columnId, int index) const
{
    for (const Column &c : columns()) {
        if (c.columnId != columnId)
            continue;
        if (index < 0 || index >= c.items.size())
            return std::nullopt;
        const QVariant item = c.items.at(index);
        // Compares values rather than row numbers, because row 0 may be shown for a selection that
        // has no row.
        if (item == c.selection)
            return std::nullopt;
        // A new day keeps the hour and minute. Seconds are not carried over: 14:35:20 moved to
        // another day becomes 14:35:00.
        const QTime time = wheelLocal(m_date).time();
        if (columnId == QLatin1String("finance-year"))
            return setDateParts(WheelYear, item.toInt());
        if (columnId == QLatin1String("finance-month"))
            return setDateParts(WheelMonth, item.toInt());
        if (columnId == QLatin1String("finance-day"))
            return setDateParts(WheelDay, item.toInt());
        if (columnId == QLatin1String("day"))
            return commit(item.toDateTime(), time.hour(), time.minute(), m_latest);
        // An hour or minute is applied to the start of the current day, so only the time of day
        // moves.
        const QDateTime dayStart = ShanghaiCalendar::startOfDay(m_date);
        if (columnId == QLatin1String("hour"))
            return commit(dayStart, item.toInt(), time.minute(), m_latest);
        if (columnId == QLatin1String("minute"))
            return commit(dayStart, time.hour(), item.toInt(), m_latest);
    }
    return std::nullopt;
}

// Replaces one of year, month and day and keeps the other two along with the hour and minute.
std::optional<QDateTime> KelvraDateTimeWheelModel::setDateParts(int part, int value) const
{
    const QDateTime local = wheelLocal(m_date);
    if (!local.isValid())
        return std::nullopt;
    int year = local.date().year();
    int month = local.date().month();
    int day = local.date().day();
    (part == WheelYear ? year : part == WheelMonth ? month : day) = value;
    // Changing the month of 31 March to 2 asks for 31 February, so the three parts go through
    // clampedShanghaiDate() instead of straight into a QDate.
    const QDateTime held = clampedShanghaiDate(year, month, day);
    if (!held.isValid())
        return std::nullopt;
    return commit(held, local.time().hour(), local.time().minute(), m_latest);
}

// Builds the given hour and minute on the calendar day that contains the first argument, whatever
// time that argument carries.
std::optional<QDateTime> KelvraDateTimeWheelModel::commit(const QDateTime &day, int hour,
                                                          int minute,
                                                          const std::optional<QDateTime> &latest)
{
    if (!day.isValid())
        return std::nullopt;
    const QTimeZone zone = ShanghaiCalendar::timeZone();
    const QDate date = day.toTimeZone(zone).date();
    const QDateTime built(date, QTime(hour, minute, 0), zone);
    // A wall-clock time that the zone skips cannot be built.
    if (!built.isValid() || built.toTimeZone(zone).time() != QTime(hour, minute, 0)
        || built.toTimeZone(zone).date() != date)
        return std::nullopt;
    // A choice past the limit becomes the limit itself, seconds included: with a latest of
    // 10:20:30, picking 11:00 that day returns 10:20:30. A missing or invalid limit is ignored.
    if (latest && latest->isValid() && *latest < built)
        return *latest;
    return built;
}

// Lists starts of days in ascending order, from 90 days before today to 180 after it or to the
// latest day if that comes first, and adds the selected day when it lies outside.
QList<QDateTime> KelvraDateTimeWheelModel::dayChoices(const QDateTime &date,
                                                      const std::optional<QDateTime> &latest,
                                                      const Clock &clock)
{
    const QTimeZone zone = ShanghaiCalendar::timeZone();
    // Today comes from the clock passed in and is taken in the calendar's zone, so the window does
    // not depend on the computer's own time zone.
    const QDate today = clock.now().toTimeZone(zone).date();
    const QDateTime selected = ShanghaiCalendar::startOfDay(date);
    const QDate lower = today.addDays(-wheelDaysBefore);
    QDate upper = today.addDays(wheelDaysAfter);
    if (latest && latest->isValid()) {
        const QDate latestDay = latest->toTimeZone(zone).date();
        // A latest day before the lower bound leaves the window empty; the list then holds only
        // the selected day, if that is valid.
        if (latestDay < upper)
            upper = latestDay;
    }
    QList<QDateTime> days;
    for (QDate d = lower; d <= upper && days.size() <= wheelMaxDayEntries; d = d.addDays(1)) {
        const QDateTime start = d.startOfDay(zone);
        if (start.isValid())
            days.append(start);
    }
    // The selected day needs a row even outside the window or past the limit, or the day wheel
    // would stand on row 0 and show a wrong day.
    if (selected.isValid()) {
        const QDate selectedDay = selected.toTimeZone(zone).date();
        const bool listed = std::any_of(days.cbegin(), days.cend(), [&](const QDateTime &d) {
            return d.toTimeZone(zone).date() == selectedDay;
        });
        if (!listed) {
            days.append(selected);
            // The added day may lie before or after the window, so sorting puts it at the right
            // end.
            std::sort(days.begin(), days.end());
        }
    }
    return days;
}

QString KelvraDateTimeWheelModel::dayTitle(const QDateTime &day, bool showsTime, const Clock &clock)
{
    // In the interface language: month and day (with the year when it is another), and the
    // weekday where the time is chosen too.
    const QLocale locale = KitLocale::current();
    if (showsTime) {
        const bool sameYear = ShanghaiCalendar::isInCurrentYear(day, clock);
        // The day is converted to the calendar's zone before its date is taken, since a start of
        // day there can fall on the previous date in UTC.
        return DateTexts::formatLocalizedDay(
            wheelLocal(day).date(),
            sameYear ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "M月d日 ddd"))
                     : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yy年M月d日 ddd")),
            locale);
    }
    return DateTexts::shortDateText(day, locale, clock);
}
