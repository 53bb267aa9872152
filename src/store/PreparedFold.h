#pragma once

#include "FixedClock.h"
#include "TaskCaches.h"
#include "TaskFolder.h"
#include "TaskIdIndex.h"
#include "TaskRows.h"
#include "TodayTask.h"

#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

// A split fold of a task list made beside the GUI thread, and what the store's rebuild may take
// of it: the fold, the own rows of an account, and the home lists over them.
struct PreparedFold
{
    QList<TodayTask> tasks;
    FixedClock clock;
    QLocale locale;
    QString day;
    std::optional<TaskFolder> folder;
    // Made by TaskCaches::prepareHomeLists: the own rows of `ownAccount` (and their tasks'
    // positions), and the home lists over them.
    std::optional<std::optional<KelvraAccount>> ownAccount;
    QList<qsizetype> ownPositions;
    TaskRows own;
    std::shared_ptr<const TaskCaches::PreparedHome> home;
    // The id indexes the store keeps, made with the fold: of `tasks`, and of the fold's rows.
    TaskIdIndex tasksById;
    TaskIdIndex foldedById;
    // Made with the own rows: the parents the tasks name, and the positions of the tasks the
    // whole fold and the own fold leave out as parents.
    QSet<QString> parentIds;
    QList<qsizetype> leftOutOfAll;
    QList<qsizetype> leftOutOfOwn;
};
