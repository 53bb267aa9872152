#pragma once

#include "CalendarMonthLayout.h"
#include "Motion.h"

#include <QWidget>

class CalendarDayCell;
class QVariantAnimation;
struct CalendarDaySelection;

// One week of a month page: seven equal columns, a day cell in each dated slot, and behind
// them the one selection bar, which slides and resizes when the selection changes, fades in
// when the row gains a selection and out when it loses it. The cells' colours change with the
// same curve.
class CalendarWeekRow : public QWidget
{
    Q_OBJECT
public:
    CalendarWeekRow(const QList<std::optional<QDate>> &week, const QDate &firstOfMonth,
                    QWidget *parent = nullptr);

    void setState(const QHash<QDate, int> &counts, const CalendarDaySelection &selection,
                  const QDate &today, const QLocale &locale);
    QList<CalendarDayCell *> cells() const { return m_cells; }
    std::optional<CalendarMonthLayout::Span> span() const { return m_span; }
    // The bar as drawn now; empty when the row has none.
    QRectF barRect() const { return m_barOpacity > 0 ? m_bar : QRectF(); }
    double barOpacity() const { return m_barOpacity; }
    // How a change of the selection animates: a spring (response 0.4 s, damping 0.8), or a
    // short ease-out under reduced motion.
    static Motion::Curve selectionCurve();

signals:
    void dayTapped(const QDate &day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCells();
    void moveBar(bool animated);

    QList<std::optional<QDate>> m_week;
    QDate m_month;
    QList<CalendarDayCell *> m_cells;
    std::optional<CalendarMonthLayout::Span> m_span;
    QRectF m_bar;
    double m_barOpacity = 0;
    QVariantAnimation *m_animation;
    QVariantAnimation *m_fade;
};
