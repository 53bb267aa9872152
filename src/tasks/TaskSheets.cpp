/*
 * Wraps a weekday index in an entry on the tasks tab.
 */
#include "TaskSheets.h"

SheetEntry TaskSheets::createTask(int weekdayIndex)
{
    return {createTaskKind, QString(), createTaskLayer, AppTab::Tasks,
            CreateTaskState {weekdayIndex}};
}
