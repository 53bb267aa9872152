#pragma once

#include "HoverCardSurface.h"

// The hover card of task board cards: corner radius 28, never lit.
class TaskBoardCardSurface : public HoverCardSurface
{
    Q_OBJECT
public:
    explicit TaskBoardCardSurface(QWidget *parent = nullptr);
};
