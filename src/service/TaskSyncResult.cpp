#include "TaskSyncResult.h"

bool TaskSyncResult::operator==(const TaskSyncResult &other) const = default;
