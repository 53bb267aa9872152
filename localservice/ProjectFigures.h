#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>

// The figures the service computes for a project when it answers: counts of videos and cycles,
// days since signing and since the last video, collections, open tasks.
class ProjectFigures
{
public:
    static QJsonObject withFigures(const QJsonObject &project, const QList<QJsonObject> &tasks,
                                   const QDateTime &now);
};
