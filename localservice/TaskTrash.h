#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class StateReader;

// Tasks moved to the trash, in wire form, with who deleted them and when.
class TaskTrash
{
public:
    void clear() { m_entries.clear(); }
    QJsonObject toJson() const;
    void restore(const StateReader &saved);

    void put(const QJsonObject &task, qint64 deletedAt, const QJsonObject &deletedBy);
    bool contains(const QString &id) const;
    // Takes a task back out; absent when it is not in the trash.
    std::optional<QJsonObject> take(const QString &id);
    // Trash entries as the trash read lists them, the latest deletion first.
    QList<QJsonObject> entries() const;

private:
    struct Entry
    {
        QJsonObject task;
        qint64 deletedAt = 0;
        QJsonObject deletedBy; // person: "id", "name", "avatarUrl"
    };

    QList<Entry> m_entries;
};
