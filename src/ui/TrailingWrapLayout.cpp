#include "TrailingWrapLayout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

TrailingWrapLayout::TrailingWrapLayout(QWidget *parent)
    : QLayout(parent)
{ }

TrailingWrapLayout::~TrailingWrapLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

QList<QRect> TrailingWrapLayout::arrange(const QList<QSize> &sizes, int width, int spacing)
{
    QList<QRect> rects;
    rects.reserve(sizes.size());
    width = std::max(0, width);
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
        const int itemWidth = std::min(sizes.at(i).width(), width);
        if (lines.isEmpty() || used + spacing + itemWidth > width) {
            lines.append(Line {i, i + 1, sizes.at(i).height()});
            used = itemWidth;
        } else {
            Line &line = lines.last();
            line.end = i + 1;
            line.height = std::max(line.height, sizes.at(i).height());
            used += spacing + itemWidth;
        }
    }
    int top = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const Line &line = lines.at(l);
        // The heading keeps the leading edge; the rest of its line, and every later line, is
        // packed against the trailing edge.
        const qsizetype trailingFrom = l == 0 ? line.first + 1 : line.first;
        if (l == 0) {
            const QSize size = sizes.at(line.first);
            const int itemWidth = std::min(size.width(), width);
            rects.append(QRect(0, top + (line.height - size.height()) / 2, itemWidth,
                               size.height()));
        }
        int trailing = 0;
        for (qsizetype i = trailingFrom; i < line.end; ++i)
            trailing += std::min(sizes.at(i).width(), width) + (i > trailingFrom ? spacing : 0);
        int x = width - trailing;
        for (qsizetype i = trailingFrom; i < line.end; ++i) {
            const QSize size = sizes.at(i);
            const int itemWidth = std::min(size.width(), width);
            rects.append(
                QRect(x, top + (line.height - size.height()) / 2, itemWidth, size.height()));
            x += itemWidth + spacing;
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
    width += horizontalMargins();
    return {width, heightForWidth(width)};
}

void TrailingWrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const QList<QLayoutItem *> items = shownItems();
    const QList<QRect> rects = arrange(sizesOf(items), area.width(), gap());
    const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection()
                                                         : Qt::LeftToRight;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRect placed = rects.at(i).translated(area.topLeft());
        items.at(i)->setGeometry(QStyle::visualRect(direction, area, placed));
    }
}

QList<QLayoutItem *> TrailingWrapLayout::shownItems() const
{
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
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
