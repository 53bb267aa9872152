#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The figures the service computes for a project when it answers: counts of videos and cycles,
// days since signing and since the last video, collections, open tasks. The open tasks of all
// projects are gathered in one pass over the tasks, so a list of projects costs one pass.
class ProjectFigures
{
public:
    ProjectFigures(const QList<QJsonObject> &tasks, const QDateTime &now);

    QJsonObject withFigures(const QJsonObject &project) const;

    // For a single project.
    static QJsonObject withFigures(const QJsonObject &project, const QList<QJsonObject> &tasks,
                                   const QDateTime &now);

private:
    struct OpenTasks
    {
        qint64 count = 0;
        std::optional<qint64> nextDueAt; // the earliest due time from now on
    };

    QHash<QString, OpenTasks> m_openTasks; // by project id
    QDateTime m_now;
};
