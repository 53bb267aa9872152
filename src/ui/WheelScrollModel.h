#pragma once

#include "Scheduler.h"

#include <QObject>

#include <optional>

class QVariantAnimation;

// The behaviour of one wheel column without a widget: rows 36 points high below a 72-point
// margin, an offset that places row i in the middle band at 36 × i, scrolling by mouse-wheel
// notches or touchpad pixels, settling 0.09 s after the last movement and snapping to the
// nearest row.
class WheelScrollModel : public QObject
{
    Q_OBJECT
public:
    static constexpr double rowHeight = 36;
    static constexpr double margin = 72;
    static constexpr int settleDelayMs = 90;
    static constexpr int snapDurationMs = 160;
    // How far a scroll may pull past either end before it stops giving way.
    static constexpr double rubberBand = 54;

    explicit WheelScrollModel(QObject *parent = nullptr);
    // The settle's debounce runs on `scheduler`.
    explicit WheelScrollModel(Scheduler &scheduler, QObject *parent = nullptr);
    ~WheelScrollModel() override;

    int rowCount() const { return m_rowCount; }
    double offset() const { return m_offset; }
    int highlighted() const { return m_highlighted; }
    int centered() const { return m_centered; }
    bool isInteracting() const { return m_interacting; }
    bool isSettlePending() const;
    bool isSnapping() const;
    double documentHeight() const { return m_rowCount * rowHeight + 2 * margin; }
    double maxOffset() const;

    // From the interface: a new row count or selection; a selection is not applied while the
    // user is scrolling or a snap runs.
    void update(int rowCount, int selectedIndex);

    // User scrolling: notches of a mouse wheel move one row each; pixel deltas move the offset
    // directly. Positive values scroll towards later rows.
    void scrollByNotches(double notches);
    void scrollByPixels(double pixels);
    // The touchpad's scroll phase ended.
    void liveScrollEnded();
    // A click at a y of the document; the margins do nothing.
    void clickAt(double documentY);

    // The row whose band is nearest the offset, halves away from zero, clamped to the rows.
    int nearestRow() const;
    // The row at a y of the document, or -1 in the margins.
    int rowAt(double documentY) const;
    // Runs the pending settle now (the debounce timer does this).
    void settle();

signals:
    void offsetChanged(double offset);
    void centeredChanged(int previous, int current);
    // The column came to rest on a row, after a scroll or a click.
    void settled(int row);

private:
    void liveScroll(double delta);
    void setOffset(double offset);
    void trackCentre();
    void scheduleSettle();
    void cancelSettle();
    void snapTo(int row);
    void finish(int row);
    void reveal();

    int m_rowCount = 0;
    int m_highlighted = 0;
    int m_centered = 0;
    bool m_interacting = false;
    double m_offset = 0;
    int m_snapRow = -1;
    Scheduler &m_scheduler;
    std::optional<Scheduler::CallId> m_settleCall;
    QVariantAnimation *m_snap;
};
