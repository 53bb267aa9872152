#pragma once

#include "SheetEntry.h"

#include <QString>

// The task page's sheet: the new-task sheet, closed when the task page is left.
class TaskSheets
{
public:
    static inline const QString createTaskKind = QStringLiteral("createTask");
    // Below the task detail, which may be opened from a task the sheet made.
    static constexpr int createTaskLayer = 10;

    struct CreateTaskState
    {
        int weekdayIndex = 0;
    };

    static SheetEntry createTask(int weekdayIndex);
};
