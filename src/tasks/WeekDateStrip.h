#pragma once

#include "CalendarDaySelection.h"

#include <QDate>
#include <QHash>
#include <QWidget>

class Clock;
class MonthCalendarGrid;
class QLabel;
class QScrollArea;
class QVBoxLayout;
struct TodayTask;

// The task centre's calendar: the visible month and the picked days on a header line, the
// weekday titles, and the previous, current and next month in one vertical scroll area. Up and
// Down step the month at the top; a tap on a day is reported, the page applies it.
class WeekDateStrip : public QWidget
{
    Q_OBJECT
public:
    static inline const QList<int> monthPages {-1, 0, 1};

    WeekDateStrip(const Clock &clock, QWidget *parent = nullptr);

    void setSelection(const CalendarDaySelection &selection);
    void setTasks(const QList<TodayTask> &tasks);
    // The open work items per Shanghai day, as the calendar counts them for its tasks.
    void setDayCounts(const QHash<QDate, int> &counts);

    int visibleMonthShift() const { return m_visibleMonthShift; }
    int monthAnchor() const { return m_monthAnchor; }
    // The adjustable action: one month down (increment) or up, within the three pages.
    void increment();
    void decrement();

    QString monthText() const;
    QString selectionText() const;
    QList<MonthCalendarGrid *> grids() const { return m_grids; }
    QScrollArea *stream() const { return m_stream; }
    // Weekday titles; "日" reads "Sun" in bare English.
    static QString weekdayTitle(const QString &key, const QLocale &locale);

signals:
    void dayTapped(const QDateTime &day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void followScroll();
    void scrollToAnchor();
    void fitLastPage();

    const Clock &m_clock;
    CalendarDaySelection m_selection;
    QHash<QDate, int> m_counts;
    int m_visibleMonthShift = 0;
    int m_monthAnchor = 0;
    QLabel *m_month;
    QLabel *m_selected;
    QScrollArea *m_stream;
    QVBoxLayout *m_pageLayout;
    QList<MonthCalendarGrid *> m_grids;
};
