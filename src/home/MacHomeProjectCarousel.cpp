/*
 * Shows a single row that moves by horizontal wheel steps only and hands the wheel event on to the
 * parent widget whenever the row has not moved.
 */
#include "MacHomeProjectCarousel.h"

#include "KitMetrics.h"

#include <QScrollBar>
#include <QWheelEvent>

MacHomeProjectCarousel::MacHomeProjectCarousel(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("macHomeProjectCarousel"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setFixedHeight(KitMetrics::tileRowHeight);
    // The page wash shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void MacHomeProjectCarousel::wheelEvent(QWheelEvent *event)
{
    // Sideways wheels and trackpads move the row; a vertical wheel scrolls the page.
    const int step = event->angleDelta().x();
    QScrollBar *bar = horizontalScrollBar();
    const int before = bar->value();
    if (step != 0)
        bar->setValue(before - step);
    // The values are compared, not the step, because the bar clamps at its ends: a sideways wheel
    // at the last tile changes nothing and is ignored as well.
    if (bar->value() == before)
        event->ignore();
    else
        event->accept();
}
