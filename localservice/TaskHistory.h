#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

class StateReader;

// The operation history of each task, oldest entry first, as the history read answers it.
class TaskHistory
{
public:
    void clear() { m_entries.clear(); }
    QJsonObject toJson() const;
    void restore(const StateReader &saved);

    // An entry with an "action" (e.g. "pass_screen") or with changed fields under "after".
    void record(const QString &taskId, const QJsonObject &entry);
    QList<QJsonObject> entries(const QString &taskId) const { return m_entries.value(taskId); }

private:
    QHash<QString, QList<QJsonObject>> m_entries;
};
