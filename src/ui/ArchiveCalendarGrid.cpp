/*
 * Computes the month calendar's layout and titles without holding any state. A month becomes a
 * flat list of optional days, padded with blanks and cut into rows of seven; bandColumns then
 * finds the picked part of a row and bandRect turns it into a rectangle. Month arithmetic runs in
 * the Shanghai zone, so the machine's own zone does not shift a day.
 */
#include "ArchiveCalendarGrid.h"

#include "ArchiveDateSpan.h"
#include "DateTexts.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"

#include <QLocale>
#include <QRectF>
#include <QTimeZone>

#include <algorithm>

QList<ArchiveCalendarGrid::Row> ArchiveCalendarGrid::weekRows(const QDateTime &month)
{
    const QTimeZone zone = ShanghaiCalendar::timeZone();
    const QDateTime first = DateTexts::startOfMonth(month, zone);
    if (!first.isValid())
        return {};
    const QDate firstDay = first.toTimeZone(zone).date();
    // Qt numbers Monday 1 … Sunday 7, so the blanks before a Monday-first week are one less.
    const int leading = firstDay.dayOfWeek() - 1;
    const int count = firstDay.daysInMonth();

    // For a 31-day month starting on a Wednesday, 2 blanks and 31 days make 33 cells, and padding
    // to 35 gives five full rows.
    QList<Cell> cells(leading);
    for (int i = 0; i < count; ++i) {
        const QDateTime day = firstDay.addDays(i).startOfDay(zone);
        // A day that cannot be built still takes up a cell, otherwise the days after it would
        // slide into the wrong weekday column.
        cells.append(day.isValid() ? Cell(day) : Cell());
    }
    while (cells.size() % 7 != 0)
        cells.append(Cell());
    return splitIntoWeekRows(0, int(cells.size()), 7, cells);
}

QList<ArchiveCalendarGrid::Row> ArchiveCalendarGrid::splitIntoWeekRows(int start, int end, int step,
                                                                       const QList<Cell> &cells)
{
    QList<Row> rows;
    // A step of zero or less would keep the loop below from ever reaching the end.
    if (step <= 0)
        return rows;
    for (int i = start; i < end; i += step) {
        Row row;
        // The row width is fixed at seven whatever the step is, and indices outside the list
        // become blanks, so callers can rely on full rows.
        for (int j = i; j < i + 7; ++j)
            row.append(j >= 0 && j < cells.size() ? cells.at(j) : Cell());
        rows.append(row);
    }
    return rows;
}

std::optional<std::pair<int, int>> ArchiveCalendarGrid::bandColumns(const Row &row,
                                                                    const ArchiveDateSpan &span)
{
    int first = -1;
    int last = -1;
    for (int i = 0; i < row.size(); ++i) {
        // Blank cells never match, so a band in the first week starts at the first real day rather
        // than at the row's edge.
        if (row.at(i) && span.contains(*row.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return std::nullopt;
    return std::make_pair(first, last);
}

QRectF ArchiveCalendarGrid::bandRect(int first, int last, double rowWidth, double rowHeight)
{
    const double cell = rowWidth / 7;
    const int n = last - first + 1;
    // The band is 4 short of the cells on each side, but never narrower than its height of 28.
    // With a row 280 wide and 36 high, cells 1 to 3 give a width of 112 centred on 100, so the
    // rectangle starts at x 44 and y 4.
    const double width = std::max(cell * n - 8, 28.0);
    const double centreX = cell * (first + n / 2.0);
    return {centreX - width / 2, rowHeight / 2 - 14, width, 28};
}

QString ArchiveCalendarGrid::monthTitle(const QDateTime &month, const QLocale &locale,
                                        const Clock &clock)
{
    const QString key = ShanghaiCalendar::isInCurrentYear(month, clock)
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "M月"))
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yy年M月"));
    return DateTexts::formatLocalizedDate(month, key, locale);
}

QDateTime ArchiveCalendarGrid::steppedMonth(const QDateTime &month, int months)
{
    const QTimeZone zone = ShanghaiCalendar::timeZone();
    const QDateTime first = DateTexts::startOfMonth(month, zone);
    if (!first.isValid())
        return month;
    // Stepping from the first of the month avoids the clamping addMonths does on short months,
    // such as 31 January becoming the end of February.
    const QDate moved = first.toTimeZone(zone).date().addMonths(months);
    const QDateTime result = QDate(moved.year(), moved.month(), 1).startOfDay(zone);
    return result.isValid() ? result : month;
}

QString ArchiveCalendarGrid::weekdayTitle(const QString &weekday, const QLocale &locale)
{
    if (weekday == QStringLiteral("日") && KitLocale::isBareEnglish(locale))
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "Sun")), locale);
    return Localizer::text(weekday, locale);
}
