/*
 * Appends entries to a list per task id and converts these lists to and from saved JSON; arrays
 * keep the order of recording, and restore() drops what was held before.
 */
#include "TaskHistory.h"

#include "StateReader.h"

void TaskHistory::record(const QString &taskId, const QJsonObject &entry)
{
    m_entries[taskId].append(entry);
}

QJsonObject TaskHistory::toJson() const
{
    QJsonObject result;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        result.insert(it.key(), StateReader::arrayOf(it.value()));
    return {{"entries", result}};
}

void TaskHistory::restore(const StateReader &saved)
{
    clear();
    const StateReader entries = saved.part("entries");
    for (const QString &taskId : entries.keys())
        m_entries.insert(taskId, entries.objects(taskId));
}
