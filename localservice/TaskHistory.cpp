#include "TaskHistory.h"

void TaskHistory::record(const QString &taskId, const QJsonObject &entry)
{
    m_entries[taskId].append(entry);
}
