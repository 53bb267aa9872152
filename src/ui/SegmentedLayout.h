#pragma once

#include <QList>
#include <QRectF>

#include <optional>

class QFont;

// Where the segments of a segmented control lie, and where the keyboard moves its choice. A
// segment is as wide as its text and the padding on both sides; a control wider than that
// shares the room left over equally, a narrower one shrinks every segment in proportion. The
// segments sit inside the track's inset, side by side; right to left, the first is the rightmost.
class SegmentedLayout
{
public:
    SegmentedLayout(const QList<double> &naturalWidths, const QSizeF &size,
                    Qt::LayoutDirection direction = Qt::LeftToRight);

    // The widths segments showing `texts` in `font` need.
    static QList<double> naturalWidths(const QFont &font, const QStringList &texts);
    // The width of a control that shows segments of `naturalWidths` whole.
    static double naturalWidth(const QList<double> &naturalWidths);

    int count() const { return int(m_rects.size()); }
    // Empty for an index that names no segment.
    QRectF segmentRect(int index) const;
    // The segment under `x`; the inset at either end belongs to the segment beside it. -1
    // outside the control and in a control without segments.
    int segmentAt(double x) const;

    // Where a key moves the choice from `current` among `count` segments: the arrows step
    // without wrapping (left and right follow `direction`; up and down step back and forth),
    // Home and End go to the ends. From no choice, a step forward takes the first and a step
    // back the last. nullopt for a key that moves nothing and when there are no segments.
    static std::optional<int> moved(int current, int count, int key, Qt::LayoutDirection direction);

private:
    QList<QRectF> m_rects;
    double m_width;
};
