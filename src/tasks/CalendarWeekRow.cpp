/*
 * Lays out one week of day cells and paints the selection bar behind them. setState passes each
 * cell its count and flags, then works out the covered columns and moves the bar if they changed.
 * The bar's place (m_bar) and its opacity run on two separate animations, so it can slide and fade
 * at the same time. A tap is only reported through dayTapped; the look changes when setState is
 * next called with the new selection.
 */
#include "CalendarWeekRow.h"

#include "CalendarDayCell.h"
#include "CalendarDaySelection.h"
#include "Motion.h"
#include "Palette.h"
#include "ShanghaiCalendar.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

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
    , m_fade(new QVariantAnimation(this))
{
    setFixedHeight(CalendarMonthLayout::rowHeight);
    for (const std::optional<QDate> &day : m_week) {
        if (!day) {
            // Blank slots keep a null entry so that an index in m_cells is also the column, which
            // placeCells relies on.
            m_cells << nullptr;
            continue;
        }
        auto *cell = new CalendarDayCell(*day, this);
        connect(cell, &QAbstractButton::clicked, this, [this, cell] {
            // A checkable button flips its own checked state before clicked is emitted. This puts
            // it back to the state last given by setState.
            cell->setChecked(cell->isSelected());
            emit dayTapped(cell->day());
        });
        m_cells << cell;
    }
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_bar = value.toRectF();
        update();
    });
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // OutBack goes past its end value, which would take the opacity above 1 when fading in and
        // below 0 when fading out.
        m_barOpacity = std::clamp(value.toDouble(), 0.0, 1.0);
        update();
    });
}

Motion::Curve CalendarWeekRow::selectionCurve()
{
    if (Motion::reduceMotion())
        return {reducedMs, QEasingCurve(QEasingCurve::OutCubic)};
    return {springMs, QEasingCurve(QEasingCurve::OutBack)};
}

void CalendarWeekRow::setState(const QHash<QDate, int> &counts,
                               const CalendarDaySelection &selection, const QDate &today,
                               const QLocale &locale)
{
    // A row that is not on screen takes its new state at once.
    const bool animated = isVisible();
    const std::optional<Motion::Curve> curve
        = animated ? std::optional(selectionCurve()) : std::nullopt;
    for (CalendarDayCell *cell : std::as_const(m_cells)) {
        if (!cell)
            continue;
        const bool selected = selection.contains(ShanghaiCalendar::startOfLocalDay(cell->day()));
        cell->setState(counts.value(cell->day()), selected, cell->day() == today, locale, curve);
    }
    const auto span = CalendarMonthLayout::selectedSpan(m_week, m_month, selection);
    // The cells are updated before this return, since counts or today can change while the span
    // stays the same.
    if (span == m_span)
        return;
    m_span = span;
    moveBar(animated);
}

void CalendarWeekRow::moveBar(bool animated)
{
    // Stopping leaves m_bar and m_barOpacity at the values last drawn, and the animations below
    // start from these.
    m_animation->stop();
    m_fade->stop();
    const Motion::Curve curve = selectionCurve();
    const auto fadeTo = [this, &curve](double opacity) {
        m_fade->setDuration(curve.durationMs);
        m_fade->setEasingCurve(curve.easing);
        m_fade->setStartValue(m_barOpacity);
        m_fade->setEndValue(opacity);
        m_fade->start();
    };
    if (!m_span) {
        // The bar that goes fades out where it was.
        if (animated && m_barOpacity > 0) {
            fadeTo(0);
            return;
        }
        m_barOpacity = 0;
        update();
        return;
    }
    const QRectF target = CalendarMonthLayout::barRect(*m_span, width(), height());
    if (!animated) {
        m_bar = target;
        m_barOpacity = 1;
        update();
        return;
    }
    if (m_barOpacity <= 0) {
        // A bar that comes fades in at its place.
        m_bar = target;
        update();
    } else {
        m_animation->setDuration(curve.durationMs);
        m_animation->setEasingCurve(curve.easing);
        m_animation->setStartValue(m_bar);
        m_animation->setEndValue(target);
        m_animation->start();
    }
    // Also brings back a bar caught while fading out: it slides to the new target and returns to
    // full opacity together.
    if (m_barOpacity < 1)
        fadeTo(1);
}

void CalendarWeekRow::placeCells()
{
    // Columns are fractional, and toAlignedRect rounds each cell outwards so no gap opens between
    // neighbours. At width 360 a column is about 51.4: cell 0 covers 0 to 52 and cell 1 starts at
    // 51.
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
    // A running slide aims at a rectangle for the old size, so it is dropped and the bar is put
    // straight at its new place. The fade does not depend on size and goes on.
    m_animation->stop();
    if (m_span)
        m_bar = CalendarMonthLayout::barRect(*m_span, width(), height());
}

void CalendarWeekRow::paintEvent(QPaintEvent *)
{
    // Child widgets are painted after their parent, which keeps the bar behind the cells.
    if (m_barOpacity <= 0 || m_bar.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_barOpacity);
    QPainterPath bar;
    bar.addRoundedRect(m_bar, m_bar.height() / 2, m_bar.height() / 2);
    painter.fillPath(bar, Palette::inkFillColor());
}
