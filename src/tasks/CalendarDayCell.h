#pragma once

#include "Motion.h"

#include <QAbstractButton>
#include <QDate>

#include <optional>

class QVariantAnimation;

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

    // With a curve, the colours move to the new selected state along it; without, they jump.
    void setState(int count, bool selected, bool today, const QLocale &locale,
                  const std::optional<Motion::Curve> &curve = std::nullopt);
    // How far the colours are drawn as selected: 0 unselected, 1 selected.
    double selectionLevel() const { return m_level; }

    QSize sizeHint() const override { return {36, 30}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_day;
    QString m_title;
    int m_count = -1;
    bool m_selected = false;
    bool m_today = false;
    double m_level = 0;
    QVariantAnimation *m_levelAnimation;
};
