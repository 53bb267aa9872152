#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QJsonObject;

// The body of a topic or script completion. A handoff passes the stage on without the next
// stage's deadlines (and, for a script, without its people).
struct StageCompletionRequest
{
    enum class Stage { Topic, Script };

    Stage stage = Stage::Topic;
    QStringList itemIds;
    QStringList titles;
    QStringList assigneeIds;
    QDateTime dueAt;
    QList<QDateTime> dueAts;
    // Scripts only.
    QString scriptUrl;
    bool handoff = false;

    QJsonObject toJson() const;
};
