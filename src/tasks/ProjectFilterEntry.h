#pragma once

#include <QString>

// One chip of the task centre's project card: a project key's id and name and how many open
// work items are counted under it.
struct ProjectFilterEntry
{
    QString id;
    QString name;
    qint64 count = 0;

    bool operator==(const ProjectFilterEntry &) const = default;
};
