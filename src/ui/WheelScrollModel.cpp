/*
 * Keeps a wheel's offset and the row it centres. Scrolling moves the offset and restarts a delayed
 * settle; that settle, or a click, brings the column to a row, and finish ends the interaction and
 * emits settled. While m_interacting is set, update takes the new row count but ignores the
 * selection.
 */
#include "WheelScrollModel.h"

#include "Motion.h"

#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

WheelScrollModel::WheelScrollModel(QObject *parent)
    : WheelScrollModel(Scheduler::system(), parent)
{ }

WheelScrollModel::WheelScrollModel(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_snap(new QVariantAnimation(this))
{
    m_snap->setDuration(snapDurationMs);
    m_snap->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_snap, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOffset(value.toDouble()); });
    connect(m_snap, &QVariantAnimation::finished, this, [this] {
        // finish emits settled, whose slots may call back into the model, so the row is taken out
        // of m_snapRow first.
        const int row = m_snapRow;
        m_snapRow = -1;
        finish(row);
    });
}

WheelScrollModel::~WheelScrollModel()
{
    // The scheduler is held by reference and not owned, so the pending call has to be withdrawn
    // from it.
    cancelSettle();
}

bool WheelScrollModel::isSettlePending() const
{
    return m_settleCall.has_value();
}

bool WheelScrollModel::isSnapping() const
{
    return m_snap->state() == QAbstractAnimation::Running;
}

double WheelScrollModel::maxOffset() const
{
    return std::max(0, m_rowCount - 1) * rowHeight;
}

void WheelScrollModel::update(int rowCount, int selectedIndex)
{
    // A negative count becomes 0, and the selection is pulled into range: with 5 rows, index 9
    // becomes 4.
    const int count = std::max(0, rowCount);
    const int index = count == 0 ? 0 : std::clamp(selectedIndex, 0, count - 1);
    m_rowCount = count;
    if (m_interacting) {
        // The rows may have shrunk under the user's finger.
        if (m_centered >= std::max(1, m_rowCount))
            trackCentre();
        return;
    }
    m_highlighted = index;
    reveal();
}

void WheelScrollModel::scrollByNotches(double notches)
{
    liveScroll(notches * rowHeight);
}

void WheelScrollModel::scrollByPixels(double pixels)
{
    liveScroll(pixels);
}

void WheelScrollModel::liveScroll(double delta)
{
    if (m_rowCount == 0 || delta == 0)
        return;
    m_interacting = true;
    if (m_snap->state() == QAbstractAnimation::Running) {
        // The snap's row still finishes; the new settle follows it.
        m_snap->stop();
        // Stopping an animation before its end does not emit finished, so the row is reported
        // here.
        const int row = m_snapRow;
        m_snapRow = -1;
        finish(row);
        // finish cleared the flag, but this scroll is still under way.
        m_interacting = true;
    }
    double next = m_offset + delta;
    // Past either end the column gives way at half speed, up to the rubber band.
    if (next < 0) {
        // Only the part beyond the edge is halved: at offset 10 a delta of -30 gives -20, which
        // becomes -10. Once outside, the current offset serves as the edge, so earlier travel is
        // not halved again.
        const double edge = std::min(m_offset, 0.0);
        next = edge + (next - edge) * 0.5;
    } else if (next > maxOffset()) {
        const double edge = std::max(m_offset, maxOffset());
        next = edge + (next - edge) * 0.5;
    }
    setOffset(std::clamp(next, -rubberBand, maxOffset() + rubberBand));
    scheduleSettle();
}

void WheelScrollModel::liveScrollEnded()
{
    if (m_interacting)
        scheduleSettle();
}

void WheelScrollModel::clickAt(double documentY)
{
    const int row = rowAt(documentY);
    if (row < 0)
        return;
    // A settle left over from scrolling would fire during the snap and head for the nearest row
    // instead of the clicked one.
    cancelSettle();
    m_interacting = true;
    snapTo(row);
}

int WheelScrollModel::nearestRow() const
{
    if (m_rowCount == 0)
        return 0;
    // Offset 54 is 1.5 rows and rounds to row 2; offsets in the rubber band clamp to the first or
    // last row.
    const int row = int(std::round(m_offset / rowHeight));
    return std::clamp(row, 0, m_rowCount - 1);
}

int WheelScrollModel::rowAt(double documentY) const
{
    // With 3 rows, y 71 gives -1, y 72 gives row 0, and y 180 gives position 3, past the last row,
    // so -1.
    const double position = (documentY - margin) / rowHeight;
    if (position < 0)
        return -1;
    const int row = int(std::floor(position));
    return row < m_rowCount ? row : -1;
}

void WheelScrollModel::settle()
{
    cancelSettle();
    if (m_rowCount == 0) {
        m_interacting = false;
        return;
    }
    const int row = nearestRow();
    // Less than half a point off counts as at rest; the small remainder stays in the offset.
    if (std::abs(m_offset - row * rowHeight) < 0.5) {
        finish(row);
        return;
    }
    snapTo(row);
}

void WheelScrollModel::setOffset(double offset)
{
    if (m_offset == offset)
        return;
    // Stored before the signal, so slots that read offset() see the new value; centeredChanged
    // follows offsetChanged.
    m_offset = offset;
    emit offsetChanged(m_offset);
    trackCentre();
}

void WheelScrollModel::trackCentre()
{
    const int row = nearestRow();
    if (row == m_centered)
        return;
    const int previous = m_centered;
    m_centered = row;
    emit centeredChanged(previous, row);
}

void WheelScrollModel::scheduleSettle()
{
    cancelSettle();
    QPointer<WheelScrollModel> self(this);
    m_settleCall = m_scheduler.callAfter(settleDelayMs, [self] {
        if (!self)
            return;
        // The call has fired, so its id is dropped before settle would try to cancel it.
        self->m_settleCall.reset();
        self->settle();
    });
}

void WheelScrollModel::cancelSettle()
{
    if (m_settleCall)
        m_scheduler.cancelCall(*m_settleCall);
    m_settleCall.reset();
}

void WheelScrollModel::snapTo(int row)
{
    m_snap->stop();
    const double target = row * rowHeight;
    // With reduced motion or no distance to cover, settled is emitted before this method returns.
    if (Motion::reduceMotion() || std::abs(m_offset - target) < 0.5) {
        setOffset(target);
        finish(row);
        return;
    }
    m_snapRow = row;
    m_snap->setStartValue(m_offset);
    m_snap->setEndValue(target);
    m_snap->start();
}

void WheelScrollModel::finish(int row)
{
    // Cleared before settled is emitted, so a slot that calls update() gets its selection applied.
    m_interacting = false;
    m_highlighted = row;
    if (m_centered != row) {
        const int previous = m_centered;
        m_centered = row;
        emit centeredChanged(previous, row);
    }
    emit settled(row);
}

void WheelScrollModel::reveal()
{
    if (m_interacting)
        return;
    // setOffset returns early for an unchanged offset, so the centre is compared separately below.
    setOffset(m_rowCount == 0 ? 0 : m_highlighted * rowHeight);
    if (m_centered != m_highlighted) {
        const int previous = m_centered;
        m_centered = m_highlighted;
        emit centeredChanged(previous, m_centered);
    }
}
