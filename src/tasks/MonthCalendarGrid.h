#pragma once

#include <QDate>
#include <QHash>
#include <QWidget>

class CalendarWeekRow;
struct CalendarDaySelection;

// One month page of the calendar: its week rows, 38 points each, stacked without spacing.
class MonthCalendarGrid : public QWidget
{
    Q_OBJECT
public:
    MonthCalendarGrid(const QDate &firstOfMonth, QWidget *parent = nullptr);

    QDate firstOfMonth() const { return m_month; }
    QList<CalendarWeekRow *> rows() const { return m_rows; }
    void setState(const QHash<QDate, int> &counts, const CalendarDaySelection &selection,
                  const QDate &today, const QLocale &locale);

signals:
    void dayTapped(const QDate &day);

private:
    QDate m_month;
    QList<CalendarWeekRow *> m_rows;
};
