/*
 * Builds a plain scroll area that its parent owns.
 */
#include "TaskScrollArea.h"

#include <QScrollArea>

QScrollArea *TaskScrollArea::create(QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is a widget of its own, so both it and the area must stop filling their
    // backgrounds.
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    return area;
}
