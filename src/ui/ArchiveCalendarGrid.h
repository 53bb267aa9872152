#pragma once

#include <QDateTime>
#include <QList>

#include <optional>

class Clock;
class QLocale;
class QRectF;
class QString;
struct ArchiveDateSpan;

// The month grid of the range calendar, Monday first, in the Shanghai calendar.
class ArchiveCalendarGrid
{
public:
    // A cell holds the first instant of a day of the month, or nothing.
    using Cell = std::optional<QDateTime>;
    using Row = QList<Cell>;

    // Rows of seven; days of neighbouring months are blank.
    static QList<Row> weekRows(const QDateTime &month);
    // For each index from `start` up to `end` in steps of `step`, the seven cells from it.
    static QList<Row> splitIntoWeekRows(int start, int end, int step, const QList<Cell> &cells);

    // The first and last cell indices of the row that lie in the span.
    static std::optional<std::pair<int, int>> bandColumns(const Row &row,
                                                          const ArchiveDateSpan &span);
    // The capsule behind cells `first` … `last` of a row of the given size.
    static QRectF bandRect(int first, int last, double rowWidth, double rowHeight);

    // "M月" in the current year, else "yy年M月".
    static QString monthTitle(const QDateTime &month, const QLocale &locale, const Clock &clock);
    // The first instant of the month `months` away; `month` itself when it cannot be built.
    static QDateTime steppedMonth(const QDateTime &month, int months);
    // The column title of a weekday key ("日" reads "Sun" in the locale "en").
    static QString weekdayTitle(const QString &weekday, const QLocale &locale);
};
