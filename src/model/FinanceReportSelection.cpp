/*
 * Turns a picked report period into a half-open interval of instants and into the text shown for
 * it. startDate and endDate resolve the picked numbers to starts of Shanghai days, with missing
 * end parts taken from the start. clampedInterval puts the two in order, extends the later one by
 * one unit and cuts the result to the history and to tomorrow. label works from the same numbers
 * through periodText, without that clamping.
 */
#include "FinanceReportSelection.h"

#include "AppLanguage.h"
#include "DateTexts.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

namespace {

// Day 31 of February 2023 resolves to 28 February. A month outside 1 to 12 has no valid first day
// either and gives a null date time, which clampedInterval answers with an empty interval.
QDateTime firstOfDay(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid()) {
        // A day past the month's end stands for its last day.
        const QDate first(year, month, 1);
        if (!first.isValid())
            return {};
        return ShanghaiCalendar::startOfLocalDay(QDate(year, month, first.daysInMonth()));
    }
    return ShanghaiCalendar::startOfLocalDay(date);
}

// Gives the exclusive end of the unit that begins at `date`: a Month step from 1 January 2024
// gives 1 February. The step is made on the calendar date and then turned back into a start of
// day.
QDateTime stepForward(const QDateTime &date, FinanceReportUnit unit)
{
    const QDate day = ShanghaiCalendar::localDate(date);
    switch (unit) {
    case FinanceReportUnit::Year:
        return ShanghaiCalendar::startOfLocalDay(day.addYears(1));
    case FinanceReportUnit::Month:
        return ShanghaiCalendar::startOfLocalDay(day.addMonths(1));
    case FinanceReportUnit::Day:
    case FinanceReportUnit::All:
        break;
    }
    return ShanghaiCalendar::startOfLocalDay(day.addDays(1));
}

} // namespace

QString financeReportUnitRawValue(FinanceReportUnit unit)
{
    switch (unit) {
    case FinanceReportUnit::All:
        return QStringLiteral("全部");
    case FinanceReportUnit::Year:
        return QStringLiteral("年");
    case FinanceReportUnit::Month:
        return QStringLiteral("月");
    case FinanceReportUnit::Day:
        break;
    }
    return QStringLiteral("日");
}

std::optional<FinanceReportUnit> financeReportUnitFromRawValue(const QString &raw)
{
    // Reading back through financeReportUnitRawValue keeps both directions in agreement. A unit
    // added to the enum has to be added to this list as well, or its word is not recognised.
    for (FinanceReportUnit unit : {FinanceReportUnit::All, FinanceReportUnit::Year,
                                   FinanceReportUnit::Month, FinanceReportUnit::Day}) {
        if (financeReportUnitRawValue(unit) == raw)
            return unit;
    }
    return std::nullopt;
}

QString financeBasisRawValue(FinanceBasis basis)
{
    return basis == FinanceBasis::Cash ? QStringLiteral("收付") : QStringLiteral("归属");
}

FinanceReportSelection FinanceReportSelection::initial(const QDateTime &now)
{
    const QDate today = ShanghaiCalendar::localDate(now);
    FinanceReportSelection selection;
    selection.year = today.year();
    selection.month = today.month();
    selection.day = today.day();
    return selection;
}

FinanceReportSelection FinanceReportSelection::covering(const FinanceInterval &interval)
{
    const QDate first = ShanghaiCalendar::localDate(interval.start);
    // The interval's end is exclusive, so the start of 3 May to the start of 6 May covers 3 to 5
    // May. For an empty interval the day before the end would precede the first day; max keeps a
    // period of one day.
    const QDate last = std::max(ShanghaiCalendar::localDate(interval.end).addDays(-1), first);
    FinanceReportSelection selection;
    selection.unit = FinanceReportUnit::Day;
    selection.year = first.year();
    selection.month = first.month();
    selection.day = first.day();
    selection.endYear = last.year();
    selection.endMonth = last.month();
    selection.endDay = last.day();
    return selection;
}

QDateTime FinanceReportSelection::startDate() const
{
    return firstOfDay(year, unit == FinanceReportUnit::Year ? 1 : month,
                      unit == FinanceReportUnit::Day ? day : 1);
}

QDateTime FinanceReportSelection::endDate() const
{
    // With no end parts set this equals startDate, so a single period is handled as a run of one.
    return firstOfDay(endYear.value_or(year),
                      unit == FinanceReportUnit::Year ? 1 : endMonth.value_or(month),
                      unit == FinanceReportUnit::Day ? endDay.value_or(day) : 1);
}

FinanceInterval
FinanceReportSelection::clampedInterval(const std::optional<QDateTime> &historyStart,
                                        const QDateTime &now) const
{
    const QDateTime tomorrow = ShanghaiCalendar::addDays(ShanghaiCalendar::startOfDay(now), 1);
    QDateTime floor = historyStart ? *historyStart : ShanghaiCalendar::startOfDay(now);
    // A history that begins after today would otherwise put the lower bound above the upper one.
    if (floor > tomorrow)
        floor = tomorrow;
    if (unit == FinanceReportUnit::All)
        return {floor, tomorrow};
    const QDateTime start = startDate();
    const QDateTime end = endDate();
    if (!start.isValid() || !end.isValid())
        return {floor, floor};
    const QDateTime first = std::min(start, end);
    const QDateTime last = std::max(start, end);
    // Months March to January 2024, with history from 15 January and today 10 February: first is 1
    // January, last 1 March, upper is the earlier of 1 April and 11 February, and the result runs
    // from 15 January to 11 February.
    const QDateTime upper = std::min(stepForward(last, unit), tomorrow);
    // The outer min makes a period wholly before the history or after today empty instead of
    // reversed.
    const QDateTime lower = std::min(std::max(first, floor), upper);
    return {lower, upper};
}

QString FinanceReportSelection::periodText(int year, int month, int day) const
{
    // In the interface language's own date forms.
    const QLocale locale = currentAppLocale();
    const QDate firstOfMonth(year, std::clamp(month, 1, 12), 1);
    switch (unit) {
    case FinanceReportUnit::Year:
        return DateTexts::formatLocalizedDay(
            QDate(year, 1, 1), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年")), locale);
    case FinanceReportUnit::Month:
        return DateTexts::formatLocalizedDay(
            firstOfMonth, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年M月")), locale);
    case FinanceReportUnit::Day:
        return DateTexts::formatLocalizedDay(
            firstOfMonth.addDays(std::clamp(day, 1, firstOfMonth.daysInMonth()) - 1),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年M月d日")), locale);
    case FinanceReportUnit::All:
        break;
    }
    return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部日期")), locale);
}

QString FinanceReportSelection::label() const
{
    if (unit == FinanceReportUnit::All)
        return periodText(year, month, day);
    QString text = periodText(year, month, day);
    // Resolved dates are compared, not the picked numbers: in Year unit, months 3 and 8 of one
    // year are the same period and the text names it once. Ends picked in reverse stay in the
    // picked order.
    if (endYear && startDate() != endDate())
        text += QStringLiteral("—")
            + periodText(*endYear, endMonth.value_or(month), endDay.value_or(day));
    return text;
}
