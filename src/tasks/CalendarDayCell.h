#pragma once

#include <QAbstractButton>
#include <QDate>

// One day of a month page: its number (the month on day 1) over its count of open work
// items. The whole cell takes the tap; a selected day draws white on the row's bar.
class CalendarDayCell : public QAbstractButton
{
    Q_OBJECT
public:
    CalendarDayCell(const QDate &day, QWidget *parent = nullptr);

    QDate day() const { return m_day; }
    QString title() const { return m_title; }
    int count() const { return m_count; }
    bool isSelected() const { return m_selected; }
    bool isToday() const { return m_today; }
    // The spoken label: "已选" first, then the date, then the count.
    static QString accessibilityText(const QDate &day, int count, bool selected,
                                     const QLocale &locale);
    static QString titleOf(const QDate &day, const QLocale &locale);

    void setState(int count, bool selected, bool today, const QLocale &locale);

    QSize sizeHint() const override { return {36, 30}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_day;
    QString m_title;
    int m_count = -1;
    bool m_selected = false;
    bool m_today = false;
};
