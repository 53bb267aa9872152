#pragma once

#include "TodayTask.h"

#include <QList>
#include <QSet>
#include <QString>

struct AccountProject;

// Whether a task belongs to any project of a list, as TodayTask::belongsToAccountProject answers
// for each of them, from the projects' ids and names gathered once.
class ProjectListMatch
{
public:
    explicit ProjectListMatch(const QList<AccountProject> &projects);

    bool matches(const TodayTask &task) const;

private:
    // The ids as they are, and the non-blank ids and names trimmed.
    QSet<QString> m_ids;
    QSet<QString> m_trimmedIds;
    QSet<QString> m_trimmedNames;
};
