/*
 * Cuts a month's day slots into week rows and stacks them, then relays day taps up through its own
 * signal and display state down to each row. The rows are built once, in the constructor, so a
 * page keeps its month for life.
 */
#include "MonthCalendarGrid.h"

#include "CalendarMonthLayout.h"
#include "CalendarWeekRow.h"

#include <QVBoxLayout>

MonthCalendarGrid::MonthCalendarGrid(const QDate &firstOfMonth, QWidget *parent)
    : QWidget(parent)
    , m_month(firstOfMonth)
{
    setObjectName(QStringLiteral("monthCalendarGrid-")
                  + firstOfMonth.toString(QStringLiteral("yyyyMM")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QList<std::optional<QDate>> cells = CalendarMonthLayout::daySlots(firstOfMonth);
    for (qsizetype start = 0; start < cells.size(); start += 7) {
        auto *row = new CalendarWeekRow(cells.mid(start, 7), firstOfMonth, this);
        connect(row, &CalendarWeekRow::dayTapped, this, &MonthCalendarGrid::dayTapped);
        layout->addWidget(row);
        m_rows << row;
    }
    // Matches the rows exactly because margins and spacing are zero: five rows of 38 points give
    // 190.
    setFixedHeight(int(m_rows.size()) * CalendarMonthLayout::rowHeight);
}

void MonthCalendarGrid::setState(const QHash<QDate, int> &counts,
                                 const CalendarDaySelection &selection, const QDate &today,
                                 const QLocale &locale)
{
    for (CalendarWeekRow *row : std::as_const(m_rows))
        row->setState(counts, selection, today, locale);
}
