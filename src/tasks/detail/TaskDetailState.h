#pragma once

#include "ProjectPerson.h"
#include "TaskDetailDraft.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The stored fields of the task detail overlay. Hints hold localisation keys or the service's
// own texts; they become text only where the overlay shows them.
struct TaskDetailState
{
    TodayTask task;
    bool allowsRestore = false;
    QString openedPhase;

    bool draftReady = false;
    bool showsDiscardPrompt = false;
};
