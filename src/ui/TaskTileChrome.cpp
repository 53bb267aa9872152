#include "TaskTileChrome.h"

TaskTileChrome::TaskTileChrome(bool lifted, QWidget *parent)
    : HoverCardSurface(28, lifted, parent)
{ }
