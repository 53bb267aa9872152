/*
 * A fixed-height scroll area whose row is laid out from the left and moved only by the horizontal
 * part of wheel input.
 */
#include "MacHomeProjectCarousel.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

MacHomeProjectCarousel::MacHomeProjectCarousel(QWidget *parent)
    : QScrollArea(parent)
    , m_row(new QWidget)
    , m_layout(new QHBoxLayout(m_row))
{
    setObjectName(QStringLiteral("macHomeProjectCarousel"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row keeps its own width instead of being fitted to the viewport; the excess is the
    // scroll range.
    setWidgetResizable(false);
    setFixedHeight(196);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_row->setAttribute(Qt::WA_TranslucentBackground);
    m_row->setAutoFillBackground(false);
    m_layout->setContentsMargins(12, 12, 40, 12);
    m_layout->setSpacing(12);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWidget(m_row);
    m_row->setAutoFillBackground(false);
}

void MacHomeProjectCarousel::wheelEvent(QWheelEvent *event)
{
    // Sideways wheels and trackpads move the row; a vertical wheel scrolls the page.
    const int step = event->angleDelta().x();
    QScrollBar *bar = horizontalScrollBar();
    const int before = bar->value();
    if (step != 0)
        bar->setValue(before - step);
    // setValue() clamps to the bar's range: at value 0 a step of 120 asks for -120 and stays at 0.
    // Such an event is ignored, so it goes on to the parent.
    if (bar->value() == before)
        event->ignore();
    else
        event->accept();
}
