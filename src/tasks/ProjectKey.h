#pragma once

#include <QString>

// The project under which the task centre counts and filters a task: a known project's id and
// name, "none" and "无" when no single project resolves, or "name:" and the task's own text.
struct ProjectKey
{
    QString id;
    QString name;

    bool operator==(const ProjectKey &) const = default;
};
