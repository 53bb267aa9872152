/*
 * Fixes the corner radius and the unlit state of the shared hover card.
 */
#include "TaskBoardCardSurface.h"

TaskBoardCardSurface::TaskBoardCardSurface(QWidget *parent)
    : HoverCardSurface(28, false, parent)
{ }
