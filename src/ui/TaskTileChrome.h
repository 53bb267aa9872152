#pragma once

#include "HoverCardSurface.h"

// The hover card of task tiles, with the tiles' corner radius, lit while `lifted`.
class TaskTileChrome : public HoverCardSurface
{
    Q_OBJECT
public:
    explicit TaskTileChrome(bool lifted = false, QWidget *parent = nullptr);

    bool isLifted() const { return isHighlighted(); }
    void setLifted(bool lifted) { setHighlightedAnimated(lifted); }
};
