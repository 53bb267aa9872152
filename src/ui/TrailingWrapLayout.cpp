/*
 * Lays out a heading with trailing items that wrap to further lines. The static arrange does all
 * the placing from plain sizes, and heightForWidth and setGeometry both use it with the same sizes
 * and gap, so the height promised for a width matches the lines later laid out. Both start from
 * shownItems, so hidden items count in neither. Coordinates run left to right until setGeometry
 * mirrors them.
 */
#include "TrailingWrapLayout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

TrailingWrapLayout::TrailingWrapLayout(QWidget *parent)
    : QLayout(parent)
{ }

TrailingWrapLayout::~TrailingWrapLayout()
{
    // The layout owns its items, and takeAt returns null once the list is empty, which ends the
    // loop. Deleting a layout item does not delete its widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

QList<QRect> TrailingWrapLayout::arrange(const QList<QSize> &sizes, int width, int spacing)
{
    width = std::max(0, width);
    // An item wider than a whole line gets the line.
    QList<int> widths;
    widths.reserve(sizes.size());
    for (const QSize &size : sizes)
        widths.append(std::min(size.width(), width));
    // Lines of items, each as [first, end) of `sizes`; the first line starts with the heading.
    struct Line
    {
        qsizetype first;
        qsizetype end;
        int height;
    };
    QList<Line> lines;
    int used = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // With width 200 and spacing 10, items of 80, 60 and 50 use 80, then 150; the third would
        // need 210 and so opens a second line.
        if (lines.isEmpty() || used + spacing + widths.at(i) > width) {
            lines.append(Line {i, i + 1, sizes.at(i).height()});
            used = widths.at(i);
        } else {
            Line &line = lines.last();
            line.end = i + 1;
            line.height = std::max(line.height, sizes.at(i).height());
            used += spacing + widths.at(i);
        }
    }
    QList<QRect> rects;
    rects.reserve(sizes.size());
    // Called in the order of `sizes`, so that rects.at(i) belongs to item i, as setGeometry relies
    // on. An item shorter than its line is centred in it.
    const auto place = [&](qsizetype i, int x, int top, int lineHeight) {
        rects.append(QRect(x, top + (lineHeight - sizes.at(i).height()) / 2, widths.at(i),
                           sizes.at(i).height()));
    };
    int top = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const Line &line = lines.at(l);
        // The heading keeps the leading edge; the rest of its line, and every later line, is
        // packed against the trailing edge.
        qsizetype from = line.first;
        // Only the first line has a heading; `from` then points to the items to pack at the
        // trailing edge.
        if (l == 0)
            place(from++, 0, top, line.height);
        int trailing = 0;
        for (qsizetype i = from; i < line.end; ++i)
            trailing += widths.at(i) + (i > from ? spacing : 0);
        // In the example the 60 starts at 200 - 60 = 140 on the first line, and the 50 at 150 on
        // the second.
        int x = width - trailing;
        for (qsizetype i = from; i < line.end; ++i) {
            place(i, x, top, line.height);
            x += widths.at(i) + spacing;
        }
        top += line.height + spacing;
    }
    return rects;
}

void TrailingWrapLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

int TrailingWrapLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *TrailingWrapLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *TrailingWrapLayout::takeAt(int index)
{
    // An index out of range gives null, as QLayout expects; otherwise the caller takes over the
    // item.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations TrailingWrapLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool TrailingWrapLayout::hasHeightForWidth() const
{
    return true;
}

int TrailingWrapLayout::heightForWidth(int width) const
{
    const QList<QRect> rects = arrange(sizesOf(shownItems()), width - horizontalMargins(), gap());
    int bottom = 0;
    // The tallest item of the last line reaches its bottom, so the spacing added after that line
    // is not counted.
    for (const QRect &rect : rects)
        bottom = std::max(bottom, rect.y() + rect.height());
    return bottom + verticalMargins();
}

QSize TrailingWrapLayout::sizeHint() const
{
    // On one line.
    int width = 0;
    int height = 0;
    const QList<QSize> sizes = sizesOf(shownItems());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        width += sizes.at(i).width() + (i > 0 ? gap() : 0);
        height = std::max(height, sizes.at(i).height());
    }
    return {width + horizontalMargins(), height + verticalMargins()};
}

QSize TrailingWrapLayout::minimumSize() const
{
    // The widest item's least width; the height is the one that width needs.
    int width = 0;
    for (const QLayoutItem *item : shownItems())
        width = std::max(width, item->minimumSize().width());
    // The margins go in before the call because heightForWidth takes them off again. At this
    // width, items with a larger natural width are cut to the line.
    width += horizontalMargins();
    return {width, heightForWidth(width)};
}

void TrailingWrapLayout::setGeometry(const QRect &rect)
{
    // Must come first: contentsRect() is worked out from the geometry stored here.
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const QList<QLayoutItem *> items = shownItems();
    const QList<QRect> rects = arrange(sizesOf(items), area.width(), gap());
    const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection()
                                                         : Qt::LeftToRight;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRect placed = rects.at(i).translated(area.topLeft());
        // Mirrors the rectangle within the area for right-to-left widgets, which puts the heading
        // at the right.
        items.at(i)->setGeometry(QStyle::visualRect(direction, area, placed));
    }
}

QList<QLayoutItem *> TrailingWrapLayout::shownItems() const
{
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        // If the heading itself is hidden, the first item still shown takes its place at the
        // leading edge.
        if (!item->isEmpty())
            shown.append(item);
    }
    return shown;
}

QList<QSize> TrailingWrapLayout::sizesOf(const QList<QLayoutItem *> &items)
{
    QList<QSize> sizes;
    sizes.reserve(items.size());
    for (const QLayoutItem *item : items)
        sizes.append(item->sizeHint().expandedTo(item->minimumSize()));
    return sizes;
}

int TrailingWrapLayout::gap() const
{
    // A style may answer -1 (spacing by the kinds of controls side by side): none then.
    return std::max(0, spacing());
}

int TrailingWrapLayout::horizontalMargins() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right();
}

int TrailingWrapLayout::verticalMargins() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom();
}
