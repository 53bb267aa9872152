#pragma once

#include "KelvraPerson.h"

#include <QHash>
#include <QList>
#include <QString>

struct AccountProject;
struct TodayTask;

// The people directory as a lookup: each person under its trimmed id and its untrimmed
// profile id; a later person under the same key wins.
class DirectoryIndex
{
public:
    using Index = QHash<QString, KelvraPerson>;

    static Index build(const QList<KelvraPerson> &people);
    // Fills the first assignee, the producer and the task owner in place; children stay as
    // they are.
    static void fillTask(TodayTask &task, const Index &index);
    // Fills the producer, the member avatars and the owners.
    static AccountProject fillProject(const AccountProject &project, const Index &index);
};
