/*
 * Works out the segment rectangles once, in the constructor, and answers position queries from
 * that list. The list stays in index order, so right to left its left edges descend, and segmentAt
 * therefore compares edges and does not trust the order. The static functions need no layout: two
 * measure text beforehand, and moved works on indices alone.
 */
#include "SegmentedLayout.h"

#include "KitMetrics.h"
#include "TextMeasures.h"

#include <QFont>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

SegmentedLayout::SegmentedLayout(const QList<double> &naturalWidths, const QSizeF &size,
                                 Qt::LayoutDirection direction)
    : m_width(size.width())
{
    const double inset = KitMetrics::segmentedInset;
    const double natural = std::accumulate(naturalWidths.cbegin(), naturalWidths.cend(), 0.0);
    const double room = std::max(0.0, size.width() - 2 * inset);
    // Natural widths of 30 and 50 in a room of 100 leave 20 spare and become 40 and 60; in a room
    // of 40 they are halved to 15 and 25.
    const double spare = room - natural;
    // Capped at half the height, so a very low control gets segments of height 0, not a negative
    // one.
    const double top = std::min(inset, size.height() / 2);
    const double height = std::max(0.0, size.height() - 2 * top);
    double left = inset;
    for (const double width : naturalWidths) {
        double shown = width;
        if (spare >= 0)
            shown += spare / double(naturalWidths.size());
        else
            shown = natural > 0 ? width * room / natural : 0;
        m_rects << QRectF(left, top, shown, height);
        left += shown;
    }
    if (direction == Qt::RightToLeft) {
        // Mirrors within the full width: in a control 100 wide, a segment ending at 40 now starts
        // at 60.
        for (QRectF &rect : m_rects)
            rect.moveLeft(m_width - rect.right());
    }
}

QList<double> SegmentedLayout::naturalWidths(const QFont &font, const QStringList &texts)
{
    QList<double> widths;
    widths.reserve(texts.size());
    for (const QString &text : texts)
        widths << std::ceil(TextMeasures::advance(font, text)) + 2 * KitMetrics::segmentedPadding;
    return widths;
}

double SegmentedLayout::naturalWidth(const QList<double> &naturalWidths)
{
    return std::accumulate(naturalWidths.cbegin(), naturalWidths.cend(), 0.0)
        + 2 * KitMetrics::segmentedInset;
}

QRectF SegmentedLayout::segmentRect(int index) const
{
    return index >= 0 && index < count() ? m_rects.at(index) : QRectF();
}

int SegmentedLayout::segmentAt(double x) const
{
    if (m_rects.isEmpty() || x < 0 || x >= m_width)
        return -1;
    // The segment whose right edge is the first to the right of x; the end insets go to the
    // outer segments.
    int found = -1;
    // Edges are half-open: with segments 5 to 40 and 40 to 75, x = 40 belongs to the second and x
    // = 2 to the first.
    for (int i = 0; i < count(); ++i) {
        if (x < m_rects.at(i).right()
            && (found < 0 || m_rects.at(i).left() < m_rects.at(found).left()))
            found = i;
    }
    if (found >= 0)
        return found;
    // Reached when x lies at or beyond the last right edge.
    int rightmost = 0;
    for (int i = 1; i < count(); ++i) {
        if (m_rects.at(i).left() > m_rects.at(rightmost).left())
            rightmost = i;
    }
    return rightmost;
}

std::optional<int> SegmentedLayout::moved(int current, int count, int key,
                                          Qt::LayoutDirection direction)
{
    if (count <= 0)
        return std::nullopt;
    const bool mirrored = direction == Qt::RightToLeft;
    int step = 0;
    switch (key) {
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return count - 1;
    case Qt::Key_Left:
        step = mirrored ? 1 : -1;
        break;
    case Qt::Key_Right:
        step = mirrored ? -1 : 1;
        break;
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        return std::nullopt;
    }
    // An index out of range counts as no choice. From -1 among three segments, Right gives 0, or 2
    // when mirrored, as it then steps back.
    if (current < 0 || current >= count)
        return step > 0 ? 0 : count - 1;
    // At an end the same index comes back, not nullopt.
    return std::clamp(current + step, 0, count - 1);
}
