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

void TaskSyncResult::holdUnread(const QList<Item> &items, const QList<JsonTree> &pages,
                                const QList<QByteArray> &pageBytes, const QLocale &locale,
                                const QStringList &ids)
{
    m_unreadItems = items;
    m_unreadPages = pages;
    m_unreadPageBytes = pageBytes;
    m_unreadLocale = locale;
    m_unreadIds = ids;
    m_unreadMask = QBitArray(tasks.size());
    for (const qsizetype position : std::as_const(m_unread))
        m_unreadMask.setBit(position);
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
    JsonSharedTexts shared;
    for (qsizetype i = 0; i < m_unread.size(); ++i) {
        const Item &item = m_unreadItems.at(m_unreadItemIndexes.at(i));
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
    m_unreadItemIndexes.clear();
    m_unreadItems.clear();
    m_unreadPages.clear();
    m_unreadPageBytes.clear();
    m_unreadIds.clear();
    m_unreadMask.clear();
}
