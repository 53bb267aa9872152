#pragma once

#include "SheetEntry.h"
#include "TodayTask.h"

#include <QString>

class PageRegistry;

// The task detail as a sheet of the main window: its kind, its entry and the host registered
// for it. It stays open across page changes; opening another task replaces it.
class TaskDetailSheets
{
public:
    static inline const QString taskDetailKind = QStringLiteral("taskDetail");
    // Above the new-task sheet, below the project sheets and the alerts.
    static constexpr int taskDetailLayer = 20;

    struct TaskDetailState
    {
        TodayTask task;
        bool allowsRestore = false;
    };

    static SheetEntry taskDetail(const TodayTask &task, bool allowsRestore);
    static void registerAll(PageRegistry &registry);
};
