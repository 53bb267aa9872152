/*
 * Works out which periods a report calendar may offer and turns cell picks into a draft. The
 * history start and latestDate() bound the years, months and days on offer, while stepping and
 * jumping move just the displayed year and month. choose() builds the draft, which stays apart
 * from the applied selection until apply() copies it. Days follow ShanghaiCalendar, measured from
 * the one `now` given at construction.
 */
#include "FinanceReportCalendarModel.h"

#include "ShanghaiCalendar.h"

#include <QDate>

#include <algorithm>

FinanceReportCalendarModel::FinanceReportCalendarModel(const FinanceReportSelection &selection,
                                                       Settings settings, QDateTime now)
    : m_selection(selection)
    , m_settings(std::move(settings))
    , m_now(std::move(now))
    , m_year(selection.year)
    , m_month(selection.month)
{
    // A selection whose unit is not allowed leaves no draft, so apply() returns false until a cell
    // is picked. The unit then falls back to the last allowed one, or to Day when the list is
    // empty.
    const bool allowed = m_settings.allowedUnits.contains(selection.unit);
    m_unit = allowed ? selection.unit
                     : (m_settings.allowedUnits.isEmpty() ? FinanceReportUnit::Day
                                                          : m_settings.allowedUnits.constLast());
    if (allowed)
        m_draft = selection;
}

QDateTime FinanceReportCalendarModel::latestDate() const
{
    if (!m_settings.allowsFuture)
        return m_now;
    // Ten years on at the same time of day: 10 March 2025 14:30 gives 10 March 2035 14:30. From 29
    // February, addYears() lands on the 28th if the target year has no 29th.
    return ShanghaiCalendar::startOfLocalDay(ShanghaiCalendar::localDate(m_now).addYears(10))
        .addMSecs(ShanghaiCalendar::startOfDay(m_now).msecsTo(m_now));
}

QList<int> FinanceReportCalendarModel::availableYears() const
{
    const int latest = ShanghaiCalendar::localDate(latestDate()).year();
    const int start = m_settings.historyStart
        ? ShanghaiCalendar::localDate(*m_settings.historyStart).year()
        : latest;
    QList<int> years;
    // Taking the smaller year keeps the list from ever being empty: a history start beyond the
    // latest date still yields the latest year.
    for (int year = std::min(start, latest); year <= latest; ++year)
        years << year;
    return years;
}

QList<int> FinanceReportCalendarModel::availableMonths(int year) const
{
    const QDate latest = ShanghaiCalendar::localDate(latestDate());
    const std::optional<QDate> history = m_settings.historyStart
        ? std::optional(ShanghaiCalendar::localDate(*m_settings.historyStart))
        : std::nullopt;
    const int startYear = history ? history->year() : latest.year();
    if (year < startYear || year > latest.year())
        return {};
    // Only the two end years are cut short. With history from May 2023 and a latest date in March
    // 2025, 2023 offers 5 to 12, 2024 all twelve and 2025 1 to 3. Without history the latest year
    // starts at January.
    const int first = history && year == history->year() ? history->month() : 1;
    const int last = year == latest.year() ? latest.month() : 12;
    QList<int> months;
    for (int month = first; month <= last; ++month)
        months << month;
    return months;
}

QDateTime FinanceReportCalendarModel::lowerDayBound() const
{
    // Without a history start the bound is today, so when the future is closed too, today is the
    // one day that can be picked.
    return ShanghaiCalendar::startOfDay(m_settings.historyStart ? *m_settings.historyStart : m_now);
}

bool FinanceReportCalendarModel::isDayEnabled(int day) const
{
    const QDate date(m_year, m_month, day);
    if (!date.isValid())
        return false;
    const QDateTime start = ShanghaiCalendar::startOfLocalDay(date);
    // Both ends are compared as day starts and included, so a history start at 15:00 still leaves
    // its own day enabled.
    return start >= lowerDayBound() && start <= ShanghaiCalendar::startOfDay(latestDate());
}

int FinanceReportCalendarModel::daysInDisplayedMonth() const
{
    return QDate(m_year, m_month, 1).daysInMonth();
}

int FinanceReportCalendarModel::leadingBlanks() const
{
    // Qt counts Monday 1 to Sunday 7; the design's count is (Sunday-first weekday + 5) mod 7.
    const int weekday = QDate(m_year, m_month, 1).dayOfWeek() % 7 + 1;
    // A month starting on Wednesday has weekday 4 and (4 + 5) mod 7 = 2 blanks; one starting on
    // Sunday has weekday 1 and 6 blanks.
    return (weekday + 5) % 7;
}

std::optional<QDateTime> FinanceReportCalendarModel::shiftedMonth(int months) const
{
    // Counting from day 1 means no month is too short for the date; one month back from January
    // 2025 is December 2024.
    const QDate moved = QDate(m_year, m_month, 1).addMonths(months);
    if (!availableMonths(moved.year()).contains(moved.month()))
        return std::nullopt;
    return ShanghaiCalendar::startOfLocalDay(moved);
}

// Uses the same tests as step(), so a direction reported as possible does move: by a month for
// Day, by a year for the other units.
bool FinanceReportCalendarModel::canStep(int direction) const
{
    if (m_unit == FinanceReportUnit::Day)
        return shiftedMonth(direction).has_value();
    return availableYears().contains(m_year + direction);
}

void FinanceReportCalendarModel::setUnit(FinanceReportUnit unit)
{
    if (m_unit == unit)
        return;
    m_unit = unit;
    // A draft belongs to one unit, so a half-picked range is dropped with it. Setting the current
    // unit again returns earlier and keeps the draft.
    m_draft.reset();
    m_pickingEnd = false;
}

// Leaves the draft alone, so a day range can start in one month and end in another.
void FinanceReportCalendarModel::step(int direction)
{
    if (m_unit == FinanceReportUnit::Day) {
        if (const std::optional<QDateTime> moved = shiftedMonth(direction)) {
            const QDate day = ShanghaiCalendar::localDate(*moved);
            m_year = day.year();
            m_month = day.month();
        }
        return;
    }
    // The buttons are disabled where the year may not be shown.
    if (availableYears().contains(m_year + direction))
        m_year += direction;
}

void FinanceReportCalendarModel::jumpToYear(int year)
{
    m_year = year;
    normalizeDisplayedMonth();
}

void FinanceReportCalendarModel::setHistoryStart(const std::optional<QDateTime> &start)
{
    m_settings.historyStart = start;
    normalizeDisplayedMonth();
}

// A year not on offer becomes the earliest one, but a month not on offer becomes the last of its
// year. With history from May 2023, jumping to 2023 while February is displayed shows December,
// not May.
void FinanceReportCalendarModel::normalizeDisplayedMonth()
{
    const QList<int> years = availableYears();
    if (!years.contains(m_year) && !years.isEmpty())
        m_year = years.constFirst();
    const QList<int> months = availableMonths(m_year);
    if (!months.contains(m_month))
        m_month = months.isEmpty() ? 1 : months.constLast();
}

bool FinanceReportCalendarModel::choose(FinanceReportUnit unit, std::optional<int> year,
                                        std::optional<int> month, int day)
{
    if (unit == FinanceReportUnit::All) {
        m_selection = FinanceReportSelection::initial(m_now);
        return true;
    }
    FinanceReportSelection candidate;
    candidate.unit = unit;
    candidate.year = year.value_or(m_year);
    candidate.month = month.value_or(m_month);
    candidate.day = day;
    const bool ranged = unit == FinanceReportUnit::Month || unit == FinanceReportUnit::Day;
    // The second pick of the same unit closes the range; a third finds m_pickingEnd false and
    // starts a new draft.
    if (ranged && m_pickingEnd && m_draft && m_draft->unit == unit) {
        // The picks may come in either order: the 20th and then the 12th gives 12 to 20. Picking
        // one cell twice gives a range of that cell alone.
        const bool earlier = candidate.startDate() < m_draft->startDate();
        const FinanceReportSelection &start = earlier ? candidate : *m_draft;
        const FinanceReportSelection &end = earlier ? *m_draft : candidate;
        FinanceReportSelection range;
        range.unit = unit;
        range.year = start.year;
        range.month = start.month;
        range.day = start.day;
        range.endYear = end.year;
        range.endMonth = end.month;
        range.endDay = end.day;
        // Assigned only once the range is complete, since `start` or `end` refers to the old draft
        // until here.
        m_draft = range;
        m_pickingEnd = false;
        return false;
    }
    m_draft = candidate;
    m_pickingEnd = ranged;
    return false;
}

// The draft and m_pickingEnd stay as they are, so a first pick can be applied by itself and a
// later one can still end the range.
bool FinanceReportCalendarModel::apply()
{
    if (!m_draft)
        return false;
    m_selection = *m_draft;
    return true;
}

bool FinanceReportCalendarModel::isHighlighted(FinanceReportUnit unit, int year, int month,
                                               int day) const
{
    if (!m_draft || m_draft->unit != unit)
        return false;
    FinanceReportSelection cell;
    cell.unit = unit;
    cell.year = year;
    cell.month = month;
    cell.day = day;
    const QDateTime start = cell.startDate();
    // Tests just the cell's first moment: a draft from the 12th to the 20th takes in day 15 and
    // leaves out day 11.
    return start >= m_draft->startDate() && m_draft->endDate() >= start;
}

bool FinanceReportCalendarModel::allDatesHighlighted() const
{
    // Any draft turns this off at once, before apply() changes the selection; dropping the draft
    // through setUnit() brings it back.
    return m_selection.unit == FinanceReportUnit::All && !m_draft;
}
