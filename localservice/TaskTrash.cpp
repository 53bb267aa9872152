/*
 * Holds deleted tasks in a list that grows at its end. put() first drops an older entry of the
 * same id through take(), so a task deleted again moves to the end, and entries() walks backwards
 * to list the newest first. toJson() and restore() keep the stored order, which the listing
 * depends on after a restart.
 */
#include "TaskTrash.h"

#include "StateReader.h"

#include <QJsonArray>

void TaskTrash::put(const QJsonObject &task, qint64 deletedAt, const QJsonObject &deletedBy)
{
    take(task.value("id").toString());
    m_entries.append({task, deletedAt, deletedBy});
}

bool TaskTrash::contains(const QString &id) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&id](const Entry &entry) {
        return entry.task.value("id").toString() == id;
    });
}

std::optional<QJsonObject> TaskTrash::take(const QString &id)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).task.value("id").toString() == id)
            return m_entries.takeAt(i).task;
    }
    return std::nullopt;
}

QList<QJsonObject> TaskTrash::entries() const
{
    QList<QJsonObject> result;
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        QJsonObject entry {{"id", it->task.value("id")},
                           {"kind", "task"},
                           {"title", it->task.value("title").toString()},
                           {"deletedAt", it->deletedAt},
                           {"deletedBy", it->deletedBy.value("name").toString()},
                           {"deletedById", it->deletedBy.value("id").toString()},
                           {"project", it->task.value("project").toString()},
                           {"task", it->task}};
        // The key is left out when the person has no avatar text, rather than sent as null.
        if (it->deletedBy.value("avatarUrl").isString())
            entry.insert("avatarUrl", it->deletedBy.value("avatarUrl"));
        result.append(entry);
    }
    return result;
}

QJsonObject TaskTrash::toJson() const
{
    QJsonArray entries;
    for (const Entry &entry : m_entries) {
        entries.append(QJsonObject {
            {"task", entry.task}, {"deletedAt", entry.deletedAt}, {"deletedBy", entry.deletedBy}});
    }
    return {{"entries", entries}};
}

void TaskTrash::restore(const StateReader &saved)
{
    clear();
    // A fault does not stop the loop; it is noted in the shared reader, which the caller has to
    // check afterwards.
    for (const StateReader &entry : saved.parts("entries"))
        m_entries.append(
            {entry.object("task"), entry.integer("deletedAt"), entry.object("deletedBy")});
}
