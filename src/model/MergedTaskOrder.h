#pragma once

#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QStringList>

// The task list after a merge: the current tasks in their order, each replaced by its merged
// value (tasks the map lacks are dropped), then the new ids in their order, then whatever the
// map holds besides, by id. Each id appears once.
QList<TodayTask> orderedMergedTasks(const QList<TodayTask> &current,
                                    const QHash<QString, TodayTask> &merged,
                                    const QStringList &newIds);
