#pragma once

#include "ArchiveDateSpan.h"

#include <QLocale>
#include <QStringList>
#include <QWidget>

class ArchiveCalendarDayButton;
class Clock;
class PlainSymbolButton;
class PlainTextButton;
class QLabel;

// The month calendar of the date filters, 292 points wide: taps on days pick a day or a range,
// the chevrons page through months and "全部日期" empties the span. It keeps nothing of its
// own: the span and the shown month are the host's, reported through the signals.
class ArchiveRangeCalendar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int calendarWidth = 292;
    static constexpr int rowHeight = 36;
    static constexpr int rowGap = 2;

    explicit ArchiveRangeCalendar(const Clock &clock, QWidget *parent = nullptr);

    ArchiveDateSpan span() const { return m_span; }
    void setSpan(const ArchiveDateSpan &span);
    QDateTime month() const { return m_month; }
    void setMonth(const QDateTime &month);
    void setWeekdays(const QStringList &weekdays);
    void setCalendarLocale(const QLocale &locale);
    // Carried for the host; draws nothing.
    void setShowsDateWheels(bool shows) { m_showsDateWheels = shows; }

    // Moves the shown month by whole months and reports it.
    void stepMonth(int months);
    // Today's marks after midnight.
    void refresh();

    QList<ArchiveCalendarDayButton *> dayButtons() const { return m_days; }
    QString monthTitle() const;
    PlainTextButton *allDatesButton() const { return m_allDates; }
    // The bands drawn behind the week rows, in the grid's coordinates.
    QList<QRectF> bandRects() const;

signals:
    void spanChanged(const ArchiveDateSpan &span);
    void monthChanged(const QDateTime &month);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildGrid();
    void refreshMarks();
    void layoutGrid();
    void writeSpan(const ArchiveDateSpan &span);

    const Clock &m_clock;
    ArchiveDateSpan m_span;
    QDateTime m_month;
    QLocale m_locale;
    QStringList m_weekdays;
    bool m_showsDateWheels = false;
    QLabel *m_title;
    PlainSymbolButton *m_previous;
    PlainSymbolButton *m_next;
    QWidget *m_weekdayRow;
    QList<QLabel *> m_weekdayLabels;
    QWidget *m_grid;
    int m_rowCount = 0;
    QList<ArchiveCalendarDayButton *> m_days;
    QList<QPair<int, int>> m_dayCells;
    PlainTextButton *m_allDates;
};
