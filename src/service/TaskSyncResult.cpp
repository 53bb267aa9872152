#include "TaskSyncResult.h"

#include "JsonReading.h"
#include "JsonSharedTexts.h"

namespace {

// Items left as bytes from which their page is read whole: below, one by one costs less.
constexpr qsizetype wholePageItems = 256;

} // namespace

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
    m_unreadItems.append(UnreadItem {item, {}, -1, -1});
}

void TaskSyncResult::leaveUnread(qsizetype position, QByteArrayView item, qsizetype page,
                                 qsizetype index)
{
    m_unread.append(position);
    m_unreadItems.append(UnreadItem {JsonNode(), item, page, index});
}

void TaskSyncResult::holdUnreadPages(const QList<JsonTree> &pages,
                                     const QList<QByteArray> &pageBytes, const QLocale &locale)
{
    m_unreadPages = pages;
    m_unreadPageBytes = pageBytes;
    m_unreadLocale = locale;
}

void TaskSyncResult::readUnread()
{
    if (m_unread.isEmpty())
        return;
    // A page with many items left as bytes is read whole once, rather than item by item.
    QList<qsizetype> perPage(m_unreadPageBytes.size(), 0);
    for (const UnreadItem &item : std::as_const(m_unreadItems)) {
        if (item.node.isUndefined())
            ++perPage[item.page];
    }
    // The pages read whole, whose nodes the items below take.
    QList<JsonTree> trees;
    QList<QList<JsonNode>> pageItems(m_unreadPageBytes.size());
    for (qsizetype page = 0; page < perPage.size(); ++page) {
        if (perPage.at(page) < wholePageItems)
            continue;
        trees.append(JsonTree::fromJson(m_unreadPageBytes.at(page)));
        pageItems[page] = jsonObjectArray(trees.constLast().root().value(QLatin1String("items")))
                              .value_or(QList<JsonNode>());
    }
    JsonSharedTexts shared;
    for (qsizetype i = 0; i < m_unread.size(); ++i) {
        const UnreadItem &item = m_unreadItems.at(i);
        JsonNode node = item.node;
        JsonTree own;
        if (node.isUndefined()) {
            const QList<JsonNode> &nodes = pageItems.at(item.page);
            if (item.index < nodes.size()) {
                node = nodes.at(item.index);
            } else {
                own = JsonTree::fromJson(
                    QByteArray::fromRawData(item.bytes.data(), item.bytes.size()));
                node = own.root();
            }
        }
        KelvraTaskRecord record;
        // The item was read as this record before: its id is a string.
        KelvraTaskRecord::readInto(record, node, m_unreadLocale, shared);
        tasks[m_unread.at(i)] = std::move(record);
    }
    m_unread.clear();
    m_unreadItems.clear();
    m_unreadPages.clear();
    m_unreadPageBytes.clear();
}
