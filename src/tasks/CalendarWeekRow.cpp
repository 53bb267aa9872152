#include "CalendarWeekRow.h"

#include "CalendarDayCell.h"
#include "CalendarDaySelection.h"
#include "Motion.h"
#include "Palette.h"
#include "ShanghaiCalendar.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr int springMs = 400;
constexpr int reducedMs = 80;

} // namespace

CalendarWeekRow::CalendarWeekRow(const QList<std::optional<QDate>> &week, const QDate &firstOfMonth,
                                 QWidget *parent)
    : QWidget(parent)
    , m_week(week)
    , m_month(firstOfMonth)
    , m_animation(new QVariantAnimation(this))
{
    setFixedHeight(CalendarMonthLayout::rowHeight);
    for (const std::optional<QDate> &day : m_week) {
        if (!day) {
            m_cells << nullptr;
            continue;
        }
        auto *cell = new CalendarDayCell(*day, this);
        connect(cell, &QAbstractButton::clicked, this, [this, cell] {
            cell->setChecked(cell->isSelected());
            emit dayTapped(cell->day());
        });
        m_cells << cell;
    }
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_bar = value.toRectF();
        update();
    });
}

void CalendarWeekRow::setState(const QHash<QDate, int> &counts,
                               const CalendarDaySelection &selection, const QDate &today,
                               const QLocale &locale)
{
    for (CalendarDayCell *cell : std::as_const(m_cells)) {
        if (!cell)
            continue;
        const bool selected = selection.contains(ShanghaiCalendar::startOfLocalDay(cell->day()));
        cell->setState(counts.value(cell->day()), selected, cell->day() == today, locale);
    }
    const auto span = CalendarMonthLayout::selectedSpan(m_week, m_month, selection);
    if (span == m_span)
        return;
    const bool hadBar = m_span.has_value();
    m_span = span;
    moveBar(hadBar && span.has_value());
}

void CalendarWeekRow::moveBar(bool animated)
{
    m_animation->stop();
    if (!m_span) {
        m_barOpacity = 0;
        update();
        return;
    }
    const QRectF target = CalendarMonthLayout::barRect(*m_span, width(), height());
    m_barOpacity = 1;
    if (!animated || !isVisible()) {
        m_bar = target;
        update();
        return;
    }
    const bool reduced = Motion::reduceMotion();
    m_animation->setDuration(reduced ? reducedMs : springMs);
    m_animation->setEasingCurve(reduced ? QEasingCurve::OutCubic : QEasingCurve::OutBack);
    m_animation->setStartValue(m_bar);
    m_animation->setEndValue(target);
    m_animation->start();
}

void CalendarWeekRow::placeCells()
{
    const double column = width() / 7.0;
    const int cellHeight = std::max(height() - 8, 0);
    for (int i = 0; i < m_cells.size(); ++i) {
        if (CalendarDayCell *cell = m_cells.at(i))
            cell->setGeometry(QRectF(i * column, (height() - cellHeight) / 2.0, column, cellHeight)
                                  .toAlignedRect());
    }
}

void CalendarWeekRow::resizeEvent(QResizeEvent *)
{
    placeCells();
    m_animation->stop();
    if (m_span)
        m_bar = CalendarMonthLayout::barRect(*m_span, width(), height());
}

void CalendarWeekRow::paintEvent(QPaintEvent *)
{
    if (m_barOpacity <= 0 || m_bar.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    bar.addRoundedRect(m_bar, m_bar.height() / 2, m_bar.height() / 2);
    painter.fillPath(bar, Palette::inkFillColor());
}
