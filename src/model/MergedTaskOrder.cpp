/*
 * Runs three passes through one `take` step, which appends a task only if the map holds its id and
 * it was not taken before, so repeated and unknown ids are skipped.
 */
#include "MergedTaskOrder.h"

#include <QSet>

#include <algorithm>

QList<TodayTask> orderedMergedTasks(const QList<TodayTask> &current,
                                    const QHash<QString, TodayTask> &merged,
                                    const QStringList &newIds)
{
    QList<TodayTask> result;
    result.reserve(merged.size());
    QSet<QString> taken;
    const auto take = [&](const QString &id) {
        const auto found = merged.constFind(id);
        if (found == merged.cend() || taken.contains(id))
            return;
        taken.insert(id);
        result << *found;
    };
    for (const TodayTask &task : current)
        take(task.id());
    for (const QString &id : newIds)
        take(id);
    QStringList rest;
    for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
        if (!taken.contains(it.key()))
            rest << it.key();
    }
    // Hash iteration order is not fixed; sorting gives the same list for the same input.
    std::sort(rest.begin(), rest.end());
    for (const QString &id : std::as_const(rest))
        take(id);
    return result;
}
