#pragma once

#include <QDateTime>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QVariant>

#include <optional>

class Clock;

// The values of the date-and-time wheel: which columns it shows, their rows and selection,
// and the date a settled column writes. All in the Shanghai calendar.
class KelvraDateTimeWheelModel
{
public:
    struct Column
    {
        QString columnId;
        double width = 0;
        // Integers for year, month, day, hour and minute; day starts for the "day" column.
        QList<QVariant> items;
        QStringList titles;
        // The first row equal to the column's value; 0 when none is.
        int selectedIndex = 0;
        QVariant selection;
    };

    KelvraDateTimeWheelModel(bool dateColumns, const QDateTime &date,
                             const std::optional<QDateTime> &latest, bool showsTime,
                             const Clock &clock);

    QList<Column> columns() const;
    // 260 × 180 with year-month-day columns or with time, else 148 × 180.
    QSize frameSize() const;
    QString accessibilityLabel() const;

    // The date written when column `columnId` settles on row `index`; none when the row lies
    // outside the column, equals the column's value, or the date cannot be built.
    std::optional<QDateTime> pick(const QString &columnId, int index) const;

    // The day's calendar date at the hour and minute (second 0), held to `latest`.
    static std::optional<QDateTime> commit(const QDateTime &day, int hour, int minute,
                                           const std::optional<QDateTime> &latest);
    // Today − 90 … today + 180 (or the day of `latest` when earlier), with the selected day
    // added in order when it lies outside.
    static QList<QDateTime> dayChoices(const QDateTime &date,
                                       const std::optional<QDateTime> &latest, const Clock &clock);
    static QString dayTitle(const QDateTime &day, bool showsTime, const Clock &clock);

private:
    std::optional<QDateTime> setDateParts(int part, int value) const;
    Column column(const QString &id, double width, const QList<QVariant> &items,
                  const QStringList &titles, const QVariant &selection) const;

    bool m_dateColumns;
    QDateTime m_date;
    std::optional<QDateTime> m_latest;
    bool m_showsTime;
    const Clock *m_clock;
};
