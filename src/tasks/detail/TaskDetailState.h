#pragma once

#include "TodayTask.h"

#include <QString>

// What the overlay's flows share: the task as opened, whether it is an archived one, its phase at
// opening, and the lifecycle marks. Each flow keeps its own state; hints there hold localisation
// keys or the service's texts, made into text only where the overlay shows them.
struct TaskDetailState
{
    TodayTask task;
    bool allowsRestore = false;
    QString openedPhase;

    bool draftReady = false;
    bool showsDiscardPrompt = false;
};
