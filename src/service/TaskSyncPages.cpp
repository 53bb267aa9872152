#include "TaskSyncPages.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "JsonReading.h"
#include "JsonSharedTexts.h"
#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "ScreenNotice.h"
#include "TaskSyncResult.h"

#include <QJsonValue>
#include <QLocale>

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

} // namespace

TaskSyncPages::TaskSyncPages(bool incremental, const Clock &clock,
                             std::shared_ptr<const KnownSyncPage> known,
                             std::shared_ptr<const KnownTaskItems> knownItems)
    : m_incremental(incremental)
    , m_clock(&clock)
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
            m_repeat = m_known->repeated(bytes, currentAppLocale().name(), *m_clock);
        if (m_repeat)
            return std::nullopt;
    }
    return addPage(JsonTree::fromJson(bytes));
}

std::optional<QString> TaskSyncPages::addPage(const QJsonObject &page)
{
    return addPage(JsonTree::fromObject(page));
}

std::optional<QString> TaskSyncPages::addPage(const JsonTree &tree)
{
    m_pages.append(tree);
    const JsonNode page = tree.root();
    const auto value = [&page](const char *key) { return page.value(QLatin1String(key)); };

    // An archive replaces earlier pages' archive, even when empty.
    if (const auto archive = jsonObjectArray(value("archiveItems"))) {
        QList<KelvraTaskRecord> records;
        const QLocale locale = currentAppLocale();
        JsonSharedTexts shared;
        for (const JsonNode &object : *archive) {
            if (auto record = KelvraTaskRecord::fromJson(object, locale, shared))
                records.append(std::move(*record));
        }
        m_archive = std::move(records);
    }

    if (const auto items = jsonObjectArray(value("items")))
        m_taskObjects.append(*items);

    addAliveIds(value("aliveIds"));

    if (const auto cursor = jsonInt(value("cursor")); cursor && *cursor > 0) {
        m_cursor = m_noCursorYet ? *cursor : std::max(m_cursor, *cursor);
        m_noCursorYet = false;
    }

    m_notices.clear();
    m_clockDatedNotices.clear();
    if (const auto notices = jsonObjectArray(value("screenNotices"))) {
        WatchedClock clock(*m_clock);
        for (const JsonNode &object : *notices) {
            auto notice = ScreenNotice::fromJson(object.toJsonValue().toObject(), clock);
            if (clock.takeRead() && notice)
                m_clockDatedNotices.append(m_notices.size());
            if (notice)
                m_notices.append(std::move(*notice));
        }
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
    // its own tasks in their order, unique already, and need no set.
    if (!m_incremental) {
        reserveMore(m_aliveNodes, ids.size());
        for (const JsonNode id : ids)
            m_aliveNodes.append(id);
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

QStringList TaskSyncPages::aliveIds(const QList<KelvraTaskRecord> &tasks,
                                    const QList<QByteArrayView> &taskIdBytes) const
{
    if (m_aliveNodes.isEmpty())
        return m_aliveIds;
    const bool inStep = tasks.size() == taskIdBytes.size();
    const QList<JsonNode> *nodes = &m_aliveNodes;
    QList<JsonNode> uniqueNodes;
    if (!m_incremental) {
        // The tasks' ids, repeats dropped, in their order: the list needs nothing more.
        if (inStep && m_aliveNodes.size() == tasks.size()
            && std::equal(
                m_aliveNodes.cbegin(), m_aliveNodes.cend(), taskIdBytes.cbegin(),
                [](const JsonNode &id, QByteArrayView bytes) { return id.utf8() == bytes; })) {
            QStringList ids;
            ids.reserve(tasks.size());
            for (const KelvraTaskRecord &task : tasks)
                ids.append(task.id);
            return ids;
        }
        // Else each id once, where it is first listed.
        QSet<QByteArrayView> seen;
        seen.reserve(m_aliveNodes.size());
        uniqueNodes.reserve(m_aliveNodes.size());
        for (const JsonNode &id : m_aliveNodes) {
            const qsizetype known = seen.size();
            seen.insert(id.utf8());
            if (seen.size() != known)
                uniqueNodes.append(id);
        }
        nodes = &uniqueNodes;
    }
    QStringList ids = m_aliveIds;
    ids.reserve(ids.size() + nodes->size());
    // A page lists as a rule the ids of its own tasks in their order: an id the record next in
    // line holds shares that record's text (equal bytes are the same text).
    qsizetype next = 0;
    for (const JsonNode &id : *nodes) {
        if (inStep && next < tasks.size() && taskIdBytes.at(next) == id.utf8())
            ids.append(tasks.at(next++).id);
        else
            ids.append(id.toString());
    }
    return ids;
}

TaskSyncResult TaskSyncPages::result() const
{
    if (m_repeat) {
        TaskSyncResult result = *m_repeat;
        result.source = m_known;
        return result;
    }
    TaskSyncResult result;
    // The interface language is read once for all records.
    const QLocale locale = currentAppLocale();
    result.tasks.reserve(m_taskObjects.size());
    // The records share the texts they repeat: fewer texts to make now and to free later.
    JsonSharedTexts shared;
    result.taskHashes.reserve(m_taskObjects.size());
    // The ids' bytes: an id read before keeps its first object, a repeat is dropped.
    QSet<QByteArrayView> taskIds;
    taskIds.reserve(m_taskObjects.size());
    QList<QByteArrayView> taskIdBytes;
    taskIdBytes.reserve(m_taskObjects.size());
    result.itemHashes.reserve(m_taskObjects.size());
    result.readLocale = locale.name();
    // An item written as the known one at its position gives the record read from that one.
    const KnownTaskItems *known = !m_incremental && m_knownItems
            && m_knownItems->locale == locale.name()
            && m_knownItems->itemHashes.size() == m_knownItems->recordHashes.size()
        ? m_knownItems.get()
        : nullptr;
    for (const JsonNode &object : m_taskObjects) {
        const size_t itemHash = object.contentHash();
        const qsizetype position = result.tasks.size();
        if (known && position < known->itemHashes.size()
            && known->itemHashes.at(position) == itemHash) {
            const JsonNode id = object.value(QLatin1String("id"));
            if (id.isString()) {
                // A repeated id is dropped as below.
                const qsizetype seen = taskIds.size();
                taskIds.insert(id.utf8());
                if (taskIds.size() == seen)
                    continue;
                result.tasks.emplaceBack().id = id.toString();
                taskIdBytes.append(id.utf8());
                result.taskHashes.append(known->recordHashes.at(position));
                result.itemHashes.append(itemHash);
                result.leaveUnread(position, object);
                continue;
            }
        }
        // Read where it is kept: a record is too large to move for nothing. Hashed at once, while
        // its fields are still in the cache: a refresh tells changed records by these.
        KelvraTaskRecord &record = result.tasks.emplaceBack();
        QByteArrayView id;
        if (!KelvraTaskRecord::readInto(record, object, locale, shared, &id)) {
            result.tasks.removeLast();
            continue;
        }
        // One lookup: the set grows only for an id not seen before.
        const qsizetype known = taskIds.size();
        taskIds.insert(id);
        if (taskIds.size() == known) {
            result.tasks.removeLast();
            continue;
        }
        taskIdBytes.append(id);
        result.taskHashes.append(qHash(record));
        result.itemHashes.append(itemHash);
    }
    if (!result.unreadPositions().isEmpty())
        result.holdUnreadPages(m_pages, locale);
    if (!m_aliveIds.isEmpty() || !m_aliveNodes.isEmpty())
        result.aliveIds = aliveIds(result.tasks, taskIdBytes);
    if (!m_noCursorYet)
        result.cursor = m_cursor;
    result.screenNotices = m_notices;
    result.archive = m_archive;
    if (m_incremental && !m_page.isEmpty()) {
        result.source = std::make_shared<const KnownSyncPage>(m_page, locale.name(), result,
                                                              m_clockDatedNotices, m_aliveBytes);
    }
    return result;
}
