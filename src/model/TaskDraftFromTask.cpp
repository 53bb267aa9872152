/*
 * Gathers the task's editable values, together with its version, into one bundle of fields and
 * lets TaskDetailDraft build the draft from that; the task itself is only read.
 */
#include "TaskDraftFromTask.h"

#include "TodayTask.h"

TaskDetailDraft taskDetailDraft(const TodayTask &task)
{
    TaskDetailDraft::TaskFields fields;
    fields.note = task.note();
    fields.taskRemark = task.taskRemark();
    fields.scriptUrl = task.scriptUrl();
    fields.caption = task.caption();
    fields.coverURL = task.coverURL();
    fields.publishUrl = task.publishUrl();
    fields.assigneeIds = task.assigneeIds();
    fields.dueDate = task.dueDate();
    fields.stationCircled = task.stationCircled();
    fields.version = task.version();
    return TaskDetailDraft::fromTaskFields(fields);
}
