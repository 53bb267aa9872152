/*
 * Walks the notices in the order given and returns a copy of the first whose own task, or a task
 * folded into it, carries a wanted id.
 */
#include "HandleNoticeSearch.h"

namespace {

bool matches(const TodayTask &task, const QStringList &taskIDs)
{
    // Empty ids are ruled out before the lookup, so an empty entry in the list cannot match a task
    // without an id.
    const QString recordId = task.recordId().trimmed();
    return (!task.id().isEmpty() && taskIDs.contains(task.id()))
        || (!recordId.isEmpty() && taskIDs.contains(recordId));
}

} // namespace

std::optional<NoticeItem>
HandleNoticeSearch::handleNoticeFor(const QList<NoticeItem> &handleNotices,
                                    const QStringList &taskIDs)
{
    for (const NoticeItem &item : handleNotices) {
        if (matches(item.task, taskIDs))
            return item;
        const QList<TodayTask> &items
            = item.task.children().isEmpty() ? item.task.allChildren() : item.task.children();
        for (const TodayTask &child : items) {
            if (matches(child, taskIDs))
                return item;
        }
    }
    return std::nullopt;
}
