#include "TaskSyncResult.h"

#include "JsonSharedTexts.h"

bool TaskSyncResult::operator==(const TaskSyncResult &other) const
{
    const auto read = [](const TaskSyncResult &result) {
        TaskSyncResult copy = result;
        copy.readUnread();
        return copy.tasks;
    };
    const bool tasksEqual = m_unread.isEmpty() && other.m_unread.isEmpty()
        ? tasks == other.tasks
        : read(*this) == read(other);
    return tasksEqual && aliveIds == other.aliveIds && cursor == other.cursor
        && screenNotices == other.screenNotices && archive == other.archive;
}

size_t TaskSyncResult::taskHash(qsizetype position) const
{
    return taskHashes.size() == tasks.size() ? taskHashes.at(position) : qHash(tasks.at(position));
}

void TaskSyncResult::leaveUnread(qsizetype position, const JsonNode &item)
{
    m_unread.append(position);
    m_unreadItems.append(item);
}

void TaskSyncResult::holdUnreadPages(const QList<JsonTree> &pages, const QLocale &locale)
{
    m_unreadPages = pages;
    m_unreadLocale = locale;
}

void TaskSyncResult::readUnread()
{
    if (m_unread.isEmpty())
        return;
    JsonSharedTexts shared;
    for (qsizetype i = 0; i < m_unread.size(); ++i) {
        KelvraTaskRecord record;
        // The item was read as this record before: its id is a string.
        KelvraTaskRecord::readInto(record, m_unreadItems.at(i), m_unreadLocale, shared);
        tasks[m_unread.at(i)] = std::move(record);
    }
    m_unread.clear();
    m_unreadItems.clear();
    m_unreadPages.clear();
}
