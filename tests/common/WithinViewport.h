#pragma once

#include <QScrollArea>
#include <QWidget>

// Whether the whole of `widget`, a row or hint of the area's form, is where the viewport shows
// it: what a member sees of a scrolled form without scrolling.
inline bool isWithinViewport(const QScrollArea *area, const QWidget *widget)
{
    if (!area || !widget || !widget->isVisible() || !area->widget()
        || !area->widget()->isAncestorOf(widget))
        return false;
    const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    return !shown.isEmpty() && area->viewport()->rect().contains(shown);
}
