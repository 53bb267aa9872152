#include "TaskSyncResult.h"

#include "JsonReading.h"
#include "JsonSharedTexts.h"

#include <algorithm>
#include <numeric>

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
    return tasksEqual && takenIds == other.takenIds && sink == other.sink
        && aliveIds == other.aliveIds && cursor == other.cursor
        && screenNotices == other.screenNotices && archive == other.archive;
}

size_t TaskSyncResult::taskHash(qsizetype position) const
{
    return taskHashes.size() == taskCount() ? taskHashes.at(position) : qHash(task(position));
}

void TaskSyncResult::leaveUnread(qsizetype item, qsizetype count, qsizetype expected)
{
    if (m_slots.isEmpty()) {
        // Room for as many as the sync has; every position so far holds a read record.
        m_slots.reserve(std::max(expected, tasks.size() + 1));
        for (qsizetype slot = 0; slot < tasks.size(); ++slot)
            m_slots.append(slot);
        m_unread.reserve(expected - tasks.size());
        m_unreadItemIndexes.reserve(expected - tasks.size());
    }
    const qsizetype position = m_slots.size();
    const qsizetype unread = m_unread.size();
    m_unread.resize(unread + count);
    m_unreadItemIndexes.resize(unread + count);
    std::iota(m_unread.data() + unread, m_unread.data() + unread + count, position);
    std::iota(m_unreadItemIndexes.data() + unread, m_unreadItemIndexes.data() + unread + count,
              item);
    m_slots.resize(position + count, -1);
}

void TaskSyncResult::holdUnread(const QList<Item> &items, const QList<JsonTree> &pages,
                                const QList<QByteArray> &pageBytes, const QStringList &ids)
{
    m_unreadItems = items;
    m_unreadPages = pages;
    m_unreadPageBytes = pageBytes;
    m_unreadIds = ids;
}

void TaskSyncResult::readUnread()
{
    if (m_unread.isEmpty())
        return;
    // A page with many items left as bytes is read whole once, rather than item by item.
    QList<qsizetype> perPage(m_unreadPageBytes.size(), 0);
    for (const qsizetype index : std::as_const(m_unreadItemIndexes)) {
        const Item &item = m_unreadItems.at(index);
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
    // Every position's record in its place: the read ones moved, the unread ones read.
    QList<KelvraTaskRecord> all;
    all.reserve(m_slots.size());
    JsonSharedTexts shared;
    qsizetype unread = 0;
    for (const qsizetype slot : std::as_const(m_slots)) {
        if (slot >= 0) {
            all.append(std::move(tasks[slot]));
            continue;
        }
        const Item &item = m_unreadItems.at(m_unreadItemIndexes.at(unread++));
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
        // The item was read as this record before: its id is a string.
        KelvraTaskRecord::readInto(all.emplaceBack(), node, shared);
    }
    tasks = std::move(all);
    m_unread.clear();
    m_unreadItemIndexes.clear();
    m_unreadItems.clear();
    m_unreadPages.clear();
    m_unreadPageBytes.clear();
    m_unreadIds.clear();
    m_slots.clear();
}
