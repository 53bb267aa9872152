#include "TaskSyncPages.h"

#include "Clock.h"
#include "JsonReading.h"
#include "JsonSharedTexts.h"
#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "ScreenNotice.h"
#include "TaskPageScan.h"
#include "TaskSyncResult.h"

#include <QAnyStringView>
#include <QJsonValue>

#include <algorithm>

namespace {

// Tells whether a reading asked for the time: a notice is dated by the clock only when its page
// gives it no time of its own.
class WatchedClock final : public Clock
{
public:
    explicit WatchedClock(const Clock &clock)
        : m_clock(clock)
    { }

    QDateTime now() const override
    {
        m_read = true;
        return m_clock.now();
    }
    bool takeRead()
    {
        const bool read = m_read;
        m_read = false;
        return read;
    }

private:
    const Clock &m_clock;
    mutable bool m_read = false;
};

// Room for `extra` more: sized once for the first page, doubled at most for a later one, so that
// many pages do not rehash or copy what is there again and again.
template<typename Container> void reserveMore(Container &container, qsizetype extra)
{
    const qsizetype needed = container.size() + extra;
    if (needed > container.capacity())
        container.reserve(std::max(needed, 2 * container.capacity()));
}

// The list grown by `count` elements left for the caller to write.
template<typename T> T *grownBy(QList<T> &list, qsizetype count)
{
    const qsizetype size = list.size();
    list.resize(size + count);
    return list.data() + size;
}

// Reads `item` into a record appended to `result`, where it is kept: a record is too large to
// move for nothing. Nothing, the record taken back, when the object is not a task.
KelvraTaskRecord *readItem(TaskSyncResult &result, const TaskSyncResult::Item &item,
                           JsonSharedTexts &shared)
{
    JsonNode object = item.node;
    // Left as bytes for a known item that is not at its position after all: read here.
    JsonTree readHere;
    if (object.isUndefined()) {
        readHere
            = JsonTree::fromJson(QByteArray::fromRawData(item.bytes.data(), item.bytes.size()));
        object = readHere.root();
    }
    KelvraTaskRecord &record = result.appendRead();
    if (!KelvraTaskRecord::readInto(record, object, shared)) {
        result.dropLastRead();
        return nullptr;
    }
    return &record;
}

template<typename T> void appendRange(QList<T> &list, const T *from, qsizetype count)
{
    std::copy_n(from, count, grownBy(list, count));
}

// Whether an id written as UTF-8 is the text `id`; ids are as a rule ASCII, compared unit by unit.
bool sameId(QByteArrayView utf8, QStringView id)
{
    if (utf8.size() < id.size())
        return false;
    if (utf8.size() == id.size()) {
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const auto byte = uchar(utf8[i]);
            if (byte >= 0x80)
                return QAnyStringView::equal(QUtf8StringView(utf8), id);
            if (byte != id[i].unicode())
                return false;
        }
        return true;
    }
    return QAnyStringView::equal(QUtf8StringView(utf8), id);
}

} // namespace

JsonTree TaskSyncPages::readablePage(const QByteArray &bytes)
{
    // A page that cannot be read ends the sync as a failed read: nothing of it is taken, and
    // above all not an empty list in place of the tasks.
    std::optional<JsonTree> tree = JsonTree::readObject(bytes);
    if (!tree)
        throw KelvraAPIError::unreadable(true);
    return std::move(*tree);
}

TaskSyncPages::TaskSyncPages(bool incremental, const Clock &clock,
                             std::shared_ptr<const KnownSyncPage> known,
                             std::shared_ptr<const KnownTaskItems> knownItems, bool hashesRecords,
                             std::shared_ptr<TaskRecordSink> sink)
    : m_incremental(incremental)
    , m_hashesRecords(hashesRecords)
    , m_readsAsPagesCome(!incremental && !knownItems)
    , m_clock(&clock)
    , m_sink(m_readsAsPagesCome && !hashesRecords ? std::move(sink) : nullptr)
    , m_known(std::move(known))
    , m_knownItems(std::move(knownItems))
{ }

TaskSyncPages::~TaskSyncPages() = default;

std::optional<QString> TaskSyncPages::addPage(const QByteArray &bytes)
{
    if (m_incremental) {
        m_page = bytes;
        // The bytes are compared before anything is read from them.
        if (m_known)
            m_repeat = m_known->repeated(bytes, *m_clock);
        if (m_repeat)
            return std::nullopt;
        return addTree(readablePage(bytes), nullptr);
    }
    // The scan finds the items and the hashes of their bytes, for a sync that compares them
    // with known ones now or, through its result, later: a first sync that hashes nothing has
    // its pages read whole.
    if (m_hashesRecords || !m_readsAsPagesCome) {
        if (std::optional<std::optional<QString>> next = addScannedPage(bytes))
            return *next;
    }
    return addTree(readablePage(bytes), nullptr);
}

std::optional<QString> TaskSyncPages::addPage(const QJsonObject &page)
{
    return addPage(JsonTree::fromObject(page));
}

std::optional<QString> TaskSyncPages::addPage(const JsonTree &tree)
{
    return addTree(tree, nullptr);
}

const KnownTaskItems *TaskSyncPages::usableKnownItems() const
{
    return !m_incremental && m_knownItems
            && m_knownItems->itemHashes.size() == m_knownItems->recordHashes.size()
            && m_knownItems->itemHashes.size() == m_knownItems->ids.size()
        ? m_knownItems.get()
        : nullptr;
}

std::optional<std::optional<QString>> TaskSyncPages::addScannedPage(const QByteArray &answer)
{
    // Items left as bytes point into the page, which is held: bytes the array does not own are
    // copied first.
    QByteArray bytes = answer;
    if (!bytes.data_ptr().isMutable())
        bytes = QByteArray(answer.constData(), answer.size());
    const KnownTaskItems *known = usableKnownItems();
    const qsizetype first = m_items.size();
    // The known items from this page's first on, by the sizes of their bytes when known.
    TaskPageScan::Expected expected {};
    if (known && first < known->itemHashes.size()
        && known->itemSizes.size() == known->itemHashes.size()) {
        expected.hashes = std::span(known->itemHashes).subspan(size_t(first));
        expected.sizes = std::span(known->itemSizes).subspan(size_t(first));
        expected.room = std::min(m_lastPageItems, qsizetype(expected.sizes.size()));
    }
    // The scan's lists and the page's items keep their room from page to page.
    TaskPageScan &scan = m_scan;
    if (!TaskPageScan::into(scan, bytes, expected))
        return std::nullopt;
    m_lastPageItems = scan.items.size();
    // A sync of the known items holds as a rule as many: room for them all at once.
    if (known && m_items.isEmpty())
        m_items.reserve(std::max(known->itemHashes.size(), scan.items.size()));
    const auto isKnown = [&](qsizetype index, size_t hash) {
        const qsizetype position = first + index;
        return known && position < known->itemHashes.size()
            && known->itemHashes.at(position) == hash;
    };
    QList<Item> &items = m_pageItems;
    items.clear();
    items.resize(scan.items.size());
    qsizetype fresh = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        Item &item = items[i];
        item.bytes = scan.items.at(i);
        item.hash = scan.hashes.at(i);
        item.size = qint32(item.bytes.size());
        item.index = i;
        fresh += isKnown(i, item.hash) ? 0 : 1;
    }
    // Up to a quarter of new items, these alone are read, the others left as bytes; beyond, one
    // read of the whole page costs less.
    if (fresh * 4 <= items.size()) {
        std::optional<JsonTree> rest = JsonTree::readObject(scan.rest);
        bool read = rest.has_value();
        QList<JsonTree> trees;
        for (qsizetype i = 0; read && i < items.size(); ++i) {
            Item &item = items[i];
            if (isKnown(i, item.hash)) {
                item.page = m_pageBytes.size();
                continue;
            }
            // An item this reader refuses, or that might read otherwise in Qt, has the page read
            // whole, as the items of a page are read.
            std::optional<JsonTree> tree = JsonTree::parseObject(
                QByteArray::fromRawData(item.bytes.data(), item.bytes.size()));
            read = tree.has_value();
            if (read) {
                item.node = tree->root();
                trees.append(std::move(*tree));
            }
        }
        if (read) {
            // Held for the items left as bytes; a sync that reads its pages as they come has
            // none (no item is known), and holds nothing here.
            if (!m_readsAsPagesCome) {
                m_pages.append(trees);
                m_pageBytes.append(bytes);
            }
            return addTree(*rest, &items);
        }
    }
    const JsonTree tree = readablePage(bytes);
    const std::optional<QList<JsonNode>> nodes
        = jsonObjectArray(tree.root().value(QLatin1String("items")));
    if (!nodes || nodes->size() != items.size()) {
        // Not the page the scan saw (text that is not JSON): it is read as it reads.
        return addTree(tree, nullptr);
    }
    // The page is not held: its items are their nodes alone.
    for (qsizetype i = 0; i < items.size(); ++i) {
        items[i].node = nodes->at(i);
        items[i].bytes = {};
        items[i].page = -1;
    }
    return addTree(tree, &items);
}

std::optional<QString> TaskSyncPages::addTree(const JsonTree &tree, QList<Item> *items)
{
    if (!m_readsAsPagesCome)
        m_pages.append(tree);
    const JsonNode page = tree.root();
    const auto value = [&page](const char *key) { return page.value(QLatin1String(key)); };

    // An archive replaces earlier pages' archive, even when empty. Only the last counts: it is
    // read when the result is taken, as are the last page's notices.
    if (auto archive = jsonObjectArray(value("archiveItems"))) {
        m_archiveObjects = std::move(archive);
        m_archivePage = tree;
    }
    m_noticeObjects = jsonObjectArray(value("screenNotices")).value_or(QList<JsonNode>());
    m_noticePage = tree;

    if (items && m_readsAsPagesCome) {
        readComing(*items);
        // Its nodes lie in a page that is let go of.
        items->clear();
    } else if (items) {
        if (m_items.isEmpty() && m_items.capacity() < items->size()) {
            m_items = std::move(*items);
        } else {
            reserveMore(m_items, items->size());
            m_items.append(std::move(*items));
        }
    } else if (const auto objects = jsonObjectArray(value("items"))) {
        // Items without the hash of their bytes: the sync gives none, nor reads any known item.
        if (!objects->isEmpty())
            m_hashed = false;
        QList<Item> coming;
        QList<Item> &into = m_readsAsPagesCome ? coming : m_items;
        reserveMore(into, objects->size());
        for (const JsonNode &object : *objects)
            into.append(Item {object, {}, 0, -1, -1, -1});
        if (m_readsAsPagesCome)
            readComing(coming);
    }

    addAliveIds(value("aliveIds"));

    if (const auto cursor = jsonInt(value("cursor")); cursor && *cursor > 0) {
        m_cursor = m_noCursorYet ? *cursor : std::max(m_cursor, *cursor);
        m_noCursorYet = false;
    }

    if (m_incremental || jsonFlag(value("hasMore")) != true)
        return std::nullopt;
    const JsonNode token = value("pageToken");
    if (!token.isString() || token.toString().isEmpty() || m_usedTokens.contains(token.toString()))
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务分页读取不完整，请重新刷新")));
    m_usedTokens.insert(token.toString());
    return token.toString();
}

void TaskSyncPages::readComing(const QList<Item> &items)
{
    // The lists grow as appending grows them, by reallocating their block (the records move as
    // bytes): room reserved ahead would be a fresh block each time, the records copied into it.
    m_readIds.reserve(m_readIds.size() + items.size());
    for (const Item &item : items) {
        const KelvraTaskRecord *record = readItem(m_read, item, m_shared);
        if (!record)
            continue;
        // An id read before keeps its first object. The views are of the records' own ids, whose
        // texts stay where they are when the list grows.
        if (!m_readIds.insert(QStringView(record->id))) {
            m_read.dropLastRead();
            continue;
        }
        if (m_hashesRecords)
            m_read.taskHashes.append(qHash(*record));
        // Given up when the result is taken if some item came without its hash.
        m_read.itemHashes.append(item.hash);
        m_read.itemSizes.append(item.size);
    }
    if (!m_sink)
        return;
    // The ids are kept, sharing the records' texts: the views of m_readIds stay valid once the
    // records are gone. The list of records keeps its room for the next page's.
    reserveMore(m_read.takenIds, m_read.tasks.size());
    for (const KelvraTaskRecord &record : std::as_const(m_read.tasks))
        m_read.takenIds.append(record.id);
    m_sink->take(m_read.tasks);
    m_read.tasks.clear();
}

QByteArrayView TaskSyncPages::listedId(qsizetype index) const
{
    const qsizetype start = index > 0 ? m_listed.ends.at(index - 1) : 0;
    return QByteArrayView(m_listed.bytes.constData() + start, m_listed.ends.at(index) - start);
}

QString TaskSyncPages::listedText(qsizetype index) const
{
    const auto odd = m_listedTexts.constFind(index);
    if (odd != m_listedTexts.cend())
        return *odd;
    // As JsonNode::toString() makes it: a text of wide characters gives back the room it does
    // not use, for the alive list is kept for long.
    const QByteArrayView utf8 = listedId(index);
    QString text = QString::fromUtf8(utf8);
    if (utf8.size() - text.size() >= 8)
        text.squeeze();
    return text;
}

void TaskSyncPages::addAliveIds(const JsonNode &ids)
{
    if (!ids.isArray())
        return;
    for (const JsonNode id : ids) {
        if (!id.isString())
            return;
    }
    // The one page of an incremental sync listing exactly the known ids, in the same order, takes
    // the known list: no text is made of them and no set is built.
    if (m_incremental && m_known && m_aliveIds.isEmpty() && m_aliveNodes.isEmpty()
        && m_known->aliveIds() && ids.size() == m_known->aliveIdCount()) {
        qsizetype index = 0;
        bool same = true;
        for (const JsonNode id : ids) {
            if (id.utf8() != m_known->aliveId(index++)) {
                same = false;
                break;
            }
        }
        if (same) {
            m_aliveIds = *m_known->aliveIds();
            m_aliveBytes = m_known->aliveIdBytes();
            return;
        }
    }
    // A full sync's ids are made unique when the result is taken: they are as a rule the ids of
    // its own tasks in their order, unique already, and need no set. They are copied out, so that
    // the pages need not be held for them.
    if (!m_incremental) {
        // As a rule a full sync lists as many ids as the known one: room for them all at once.
        if (m_listed.ends.isEmpty() && m_knownItems)
            m_listed.ends.reserve(std::max(m_knownItems->ids.size(), ids.size()));
        reserveMore(m_listed.ends, ids.size());
        for (const JsonNode id : ids) {
            if (!id.isPlainUtf8String())
                m_listedTexts.insert(m_listed.ends.size(), id.toString());
            m_listed.bytes.append(id.utf8());
            m_listed.ends.append(m_listed.bytes.size());
        }
        return;
    }
    // Sized ahead: a set that grows by rehashing costs more than reading the ids.
    reserveMore(m_aliveSet, ids.size());
    reserveMore(m_aliveNodes, ids.size());
    // The page of an incremental sync is kept with its ids' bytes for the next sync.
    if (m_incremental)
        m_aliveBytes.ends.reserve(m_aliveBytes.ends.size() + ids.size());
    for (const JsonNode id : ids) {
        const QByteArrayView bytes = id.utf8();
        const qsizetype known = m_aliveSet.size();
        m_aliveSet.insert(bytes);
        if (m_aliveSet.size() == known)
            continue;
        m_aliveNodes.append(id);
        if (m_incremental) {
            m_aliveBytes.bytes.append(bytes);
            m_aliveBytes.ends.append(m_aliveBytes.bytes.size());
        }
    }
}

QStringList TaskSyncPages::aliveIds(const TaskSyncResult &result) const
{
    const qsizetype taskCount = result.taskCount();
    // An incremental sync's ids are its nodes, each once already; a full sync's their copies.
    const qsizetype count = m_incremental ? m_aliveNodes.size() : m_listed.ends.size();
    if (count == 0)
        return m_aliveIds;
    const auto bytesOf = [&](qsizetype index) {
        return m_incremental ? m_aliveNodes.at(index).utf8() : listedId(index);
    };
    const auto textOf = [&](qsizetype index) {
        return m_incremental ? m_aliveNodes.at(index).toString() : listedText(index);
    };
    // The ids to give, by their index, when not all of them.
    QList<qsizetype> unique;
    if (!m_incremental) {
        // The tasks' ids, repeats dropped, in their order: the list needs nothing more.
        bool same = count == taskCount;
        for (qsizetype i = 0; same && i < taskCount; ++i)
            same = sameId(bytesOf(i), result.recordId(i));
        if (same) {
            QStringList ids;
            ids.reserve(taskCount);
            for (qsizetype i = 0; i < taskCount; ++i)
                ids.append(result.recordId(i));
            return ids;
        }
        // Else each id once, where it is first listed.
        QSet<QByteArrayView> seen;
        seen.reserve(count);
        unique.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype known = seen.size();
            seen.insert(bytesOf(i));
            if (seen.size() != known)
                unique.append(i);
        }
    }
    const qsizetype given = m_incremental ? count : unique.size();
    QStringList ids = m_aliveIds;
    ids.reserve(ids.size() + given);
    // A page lists as a rule the ids of its own tasks in their order: an id the record next in
    // line holds shares that record's text.
    qsizetype next = 0;
    for (qsizetype k = 0; k < given; ++k) {
        const qsizetype index = m_incremental ? k : unique.at(k);
        if (next < taskCount && sameId(bytesOf(index), result.recordId(next)))
            ids.append(result.recordId(next++));
        else
            ids.append(textOf(index));
    }
    return ids;
}

TaskSyncResult TaskSyncPages::result()
{
    if (m_repeat) {
        TaskSyncResult result = *m_repeat;
        result.source = m_known;
        return result;
    }
    TaskSyncResult result;
    if (m_readsAsPagesCome) {
        result = std::move(m_read);
        result.sink = m_sink;
        if (!m_hashed) {
            result.itemHashes.clear();
            result.itemSizes.clear();
        }
    }
    // The records share the texts they repeat: fewer texts to make now and to free later.
    JsonSharedTexts shared;
    if (m_hashesRecords)
        result.taskHashes.reserve(m_items.size());
    if (m_hashed) {
        result.itemHashes.reserve(m_items.size());
        result.itemSizes.reserve(m_items.size());
    }
    // An item whose bytes are the known one's at its position gives the record read from that one.
    const KnownTaskItems *known = m_hashed ? usableKnownItems() : nullptr;
    // Room for the records to read: those whose items are not the known one at their position.
    qsizetype toRead = m_items.size();
    for (qsizetype i = 0; known && i < m_items.size() && i < known->itemHashes.size(); ++i)
        toRead -= known->itemHashes.at(i) == m_items.at(i).hash ? 1 : 0;
    result.tasks.reserve(toRead);
    // The ids so far: an id read before keeps its first object, a repeat is dropped. The views
    // are of the records' own ids, whose texts stay where they are when the list grows.
    // While every record has the known id of its position no set is needed: the known ids are
    // unique, so none of them repeats another. The first record read with another id makes the
    // set of those before it.
    TextViewSet taskIds;
    bool keepsKnownIds = known != nullptr;
    // Whether `id`, of the record at `position`, repeats one before it.
    const auto isRepeat = [&](const QString &id, qsizetype position) {
        if (keepsKnownIds) {
            if (position < known->ids.size() && id == known->ids.at(position))
                return false;
            keepsKnownIds = false;
            taskIds.reserve(m_items.size());
            const QList<qsizetype> &unread = result.unreadPositions();
            auto nextUnread = unread.cbegin();
            for (qsizetype i = 0; i < position; ++i) {
                const bool isUnread = nextUnread != unread.cend() && *nextUnread == i;
                nextUnread += isUnread ? 1 : 0;
                taskIds.insert(QStringView(isUnread ? known->ids.at(i) : result.task(i).id));
            }
        }
        return !taskIds.insert(QStringView(id));
    };
    if (!keepsKnownIds)
        taskIds.reserve(m_items.size());
    for (qsizetype itemIndex = 0; itemIndex < m_items.size(); ++itemIndex) {
        const Item &item = m_items.at(itemIndex);
        const qsizetype position = result.taskCount();
        // A run of items that are the known ones at their positions, their ids the known ids,
        // is taken at once.
        if (keepsKnownIds) {
            qsizetype end = itemIndex;
            const qsizetype last
                = std::min(m_items.size(), itemIndex + known->itemHashes.size() - position);
            while (end < last
                   && known->itemHashes.at(position + end - itemIndex) == m_items.at(end).hash)
                ++end;
            if (end > itemIndex) {
                const qsizetype count = end - itemIndex;
                if (m_hashesRecords)
                    appendRange(result.taskHashes, known->recordHashes.constData() + position,
                                count);
                appendRange(result.itemHashes, known->itemHashes.constData() + position, count);
                qint32 *const sizes = grownBy(result.itemSizes, count);
                for (qsizetype i = 0; i < count; ++i)
                    sizes[i] = m_items.at(itemIndex + i).size;
                result.leaveUnread(itemIndex, count, m_items.size());
                itemIndex = end - 1;
                continue;
            }
        }
        if (known && position < known->itemHashes.size()
            && known->itemHashes.at(position) == item.hash) {
            // No record is made: its id is the known one (TaskSyncResult::recordId).
            // A repeated id is dropped as below; the known id of its position repeats none.
            if (!keepsKnownIds && isRepeat(known->ids.at(position), position))
                continue;
            if (m_hashesRecords)
                result.taskHashes.append(known->recordHashes.at(position));
            result.itemHashes.append(item.hash);
            result.itemSizes.append(item.size);
            result.leaveUnread(itemIndex, 1, m_items.size());
            continue;
        }
        const KelvraTaskRecord *record = readItem(result, item, shared);
        if (!record)
            continue;
        if (isRepeat(record->id, position)) {
            result.dropLastRead();
            continue;
        }
        // Hashed at once, while its fields are still in the cache: a refresh tells changed
        // records by these.
        if (m_hashesRecords)
            result.taskHashes.append(qHash(*record));
        if (m_hashed) {
            result.itemHashes.append(item.hash);
            result.itemSizes.append(item.size);
        }
    }
    if (!result.unreadPositions().isEmpty())
        result.holdUnread(m_items, m_pages, m_pageBytes, known->ids);
    // A full sync's alive ids written as the known sync's were are that sync's list.
    const qsizetype listedCount = m_listed.ends.size();
    if (!m_incremental && listedCount > 0) {
        size_t hash = qHash(listedCount);
        for (qsizetype i = 0; i < listedCount; ++i) {
            const QByteArrayView text = listedId(i);
            hash = qHashBits(text.data(), size_t(text.size()), hash);
        }
        result.aliveIdsHash = hash;
        if (m_knownItems && m_knownItems->aliveIds && m_knownItems->aliveIdsHash == hash)
            result.aliveIds = m_knownItems->aliveIds;
    }
    if (!result.aliveIds && (!m_aliveIds.isEmpty() || !m_aliveNodes.isEmpty() || listedCount > 0))
        result.aliveIds = aliveIds(result);
    if (!m_noCursorYet)
        result.cursor = m_cursor;
    if (m_archiveObjects) {
        QList<KelvraTaskRecord> &archive = result.archive.emplace();
        JsonSharedTexts archiveTexts;
        for (const JsonNode &object : *m_archiveObjects) {
            if (auto record = KelvraTaskRecord::fromJson(object, archiveTexts))
                archive.append(std::move(*record));
        }
    }
    // The notices dated by the clock, not by the page.
    QList<qsizetype> clockDated;
    WatchedClock clock(*m_clock);
    for (const JsonNode &object : m_noticeObjects) {
        auto notice = ScreenNotice::fromJson(object.toJsonValue().toObject(), clock);
        if (clock.takeRead() && notice)
            clockDated.append(result.screenNotices.size());
        if (notice)
            result.screenNotices.append(std::move(*notice));
    }
    if (m_incremental && !m_page.isEmpty()) {
        result.source
            = std::make_shared<const KnownSyncPage>(m_page, result, clockDated, m_aliveBytes);
    } else if (!m_incremental && result.aliveIds && result.taskCount() > 0) {
        // A full sync keeps no page to repeat, but its alive ids: the incremental sync that
        // follows lists the same ones as a rule, and takes this list. The ids as the pages wrote
        // them, when none repeats; else the list's own.
        const QStringList &ids = *result.aliveIds;
        KnownSyncPage::AliveIds listed;
        if (ids.size() == listedCount) {
            listed = std::move(m_listed);
        } else {
            listed.ends.reserve(ids.size());
            listed.bytes.reserve(ids.size() * 16);
            for (const QString &id : ids) {
                listed.bytes.append(id.toUtf8());
                listed.ends.append(listed.bytes.size());
            }
        }
        result.source = std::make_shared<const KnownSyncPage>(
            QByteArray(), result, QList<qsizetype>(), std::move(listed));
    }
    return result;
}
