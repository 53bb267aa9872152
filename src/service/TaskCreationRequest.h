#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonObject;

// The body of a task creation. The optional links and the parent go only when not empty.
struct TaskCreationRequest
{
    QString kind;
    QString projectId;
    QString assigneeId;
    QDateTime dueAt;
    QStringList titles;
    QString remark;
    std::optional<QString> scriptUrl;
    std::optional<QString> publishUrl;
    std::optional<QString> parentId;

    QJsonObject toJson() const;
};
