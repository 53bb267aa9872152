#pragma once

#include "JsonTree.h"
#include "KelvraTaskRecord.h"
#include "ScreenNotice.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class KnownSyncPage;
class TaskRecordSink;

// What one task sync gathered over all its pages.
struct TaskSyncResult
{
    // The records, position by position; while some are unread (see unreadPositions), the read
    // ones alone, in their order: taskCount() and task() then count and give them by position.
    QList<KelvraTaskRecord> tasks;
    // qHash of each record, position by position, worked out by the reader while the record was
    // at hand; empty when it was not (whoever changes a record empties this list).
    QList<size_t> taskHashes;
    std::optional<QStringList> aliveIds; // absent when no page listed any
    std::optional<qint64> cursor; // the largest positive cursor; absent when none was given
    QList<ScreenNotice> screenNotices; // the last page's
    std::optional<QList<KelvraTaskRecord>> archive; // the last page's that carried "archiveItems"
    // A sync of one page: that page and what it gave, for the next sync to compare with.
    std::shared_ptr<const KnownSyncPage> source;
    // The hash of each task's item as written (TaskPageScan::hashOf its bytes), position by
    // position; empty when the records were not all read from the bytes of full sync pages.
    QList<size_t> itemHashes;
    // The size of those bytes, with each hash.
    QList<qint32> itemSizes;
    // The hash of the alive ids as a full sync's pages wrote them, for the next sync to know them
    // again; absent when they were not so given.
    std::optional<size_t> aliveIdsHash;
    // The sink that took the records as they were read (see TaskRecordSink), when one did: the
    // records are then not kept, `tasks` stays empty, and `takenIds` holds their ids, position by
    // position.
    std::shared_ptr<TaskRecordSink> sink;
    QStringList takenIds;

    // The number of records, read, unread or taken.
    qsizetype taskCount() const
    {
        if (sink)
            return takenIds.size();
        return m_slots.isEmpty() ? tasks.size() : m_slots.size();
    }
    // The record at `position`, which is read (and not taken).
    const KelvraTaskRecord &task(qsizetype position) const
    {
        return m_slots.isEmpty() ? tasks.at(position) : tasks.at(m_slots.at(position));
    }
    // The hash of the record at `position`: the reader's when it gave them, else worked out now.
    size_t taskHash(qsizetype position) const;

    // Positions whose items repeat those of the known sync, in their order: their records are
    // not made until readUnread() reads them (their hashes are the known records' already, and
    // their ids are given by recordId).
    const QList<qsizetype> &unreadPositions() const { return m_unread; }
    void readUnread();
    // The id of the record at `position`, read or not.
    const QString &recordId(qsizetype position) const
    {
        if (sink)
            return takenIds.at(position);
        if (m_slots.isEmpty())
            return tasks.at(position).id;
        const qsizetype slot = m_slots.at(position);
        return slot < 0 ? m_unreadIds.at(position) : tasks.at(slot).id;
    }
    // A task object of a sync's pages: read into a tree, or left as its bytes, element `index`
    // of the items of held page `page`. `hash` is that of its bytes, 0 when not known.
    struct Item
    {
        JsonNode node;
        QByteArrayView bytes;
        size_t hash = 0;
        // The size of its bytes, known with the hash.
        qint32 size = -1;
        qsizetype page = -1;
        qsizetype index = -1;
    };
    // A read record for the next position, to be read into; dropLastRead() takes it back.
    KelvraTaskRecord &appendRead()
    {
        if (!m_slots.isEmpty())
            m_slots.append(tasks.size());
        return tasks.emplaceBack();
    }
    void dropLastRead()
    {
        tasks.removeLast();
        if (!m_slots.isEmpty())
            m_slots.removeLast();
    }
    // The next `count` positions are to be read from the held items from element `item` on;
    // `expected` is room for the positions of the whole sync.
    void leaveUnread(qsizetype item, qsizetype count, qsizetype expected);
    // The items and the pages they lie in (read, or as bytes), and the ids of their records by
    // position (the known items' ids).
    void holdUnread(const QList<Item> &items, const QList<JsonTree> &pages,
                    const QList<QByteArray> &pageBytes, const QStringList &ids);

    // The same content; where it was read from does not count. Unread records are read first.
    bool operator==(const TaskSyncResult &other) const;

private:
    QList<qsizetype> m_unread;
    QList<qsizetype> m_unreadItemIndexes;
    QList<Item> m_unreadItems;
    // The pages the unread items lie in: read, or as bytes.
    QList<JsonTree> m_unreadPages;
    QList<QByteArray> m_unreadPageBytes;
    QStringList m_unreadIds;
    // While records are unread: for each position, the index in `tasks` of its record, or -1.
    QList<qsizetype> m_slots;
};
