/*
 * Binds the shared hover card to the tile radius and passes on its initial lit state.
 */
#include "TaskTileChrome.h"

#include "KitMetrics.h"

TaskTileChrome::TaskTileChrome(bool lifted, QWidget *parent)
    : HoverCardSurface(KitMetrics::tileRadius, lifted, parent)
{ }
