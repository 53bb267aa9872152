#pragma once

#include "TaskDetailDraft.h"

struct TodayTask;

// The draft the task detail starts from: the task's editable fields.
TaskDetailDraft taskDetailDraft(const TodayTask &task);
