#pragma once

#include "JsonTree.h"
#include "KelvraTaskRecord.h"
#include "ScreenNotice.h"

#include <QList>
#include <QLocale>
#include <QStringList>

#include <memory>
#include <optional>

class KnownSyncPage;

// What one task sync gathered over all its pages.
struct TaskSyncResult
{
    QList<KelvraTaskRecord> tasks;
    // qHash of each record of `tasks`, position by position, worked out by the reader while the
    // record was at hand; empty when it was not (whoever changes a record empties this list).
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
    // The name of the locale the records were read in.
    QString readLocale;

    // The hash of the record at `position`: the reader's when it gave them, else worked out now.
    size_t taskHash(qsizetype position) const;

    // Positions of `tasks` whose items repeat those of the known sync: their records hold the id
    // alone until readUnread() reads them (their hashes are the known records' already).
    const QList<qsizetype> &unreadPositions() const { return m_unread; }
    void readUnread();
    // The record at `position` is to be read from `item`, in `locale`; `pages` hold the items.
    void leaveUnread(qsizetype position, const JsonNode &item);
    // Same, from the bytes of element `index` of the items of held page `page`.
    void leaveUnread(qsizetype position, QByteArrayView item, qsizetype page, qsizetype index);
    void holdUnreadPages(const QList<JsonTree> &pages, const QList<QByteArray> &pageBytes,
                         const QLocale &locale);

    // The same content; where it was read from does not count. Unread records are read first.
    bool operator==(const TaskSyncResult &other) const;

private:
    struct UnreadItem
    {
        JsonNode node;
        QByteArrayView bytes;
        qsizetype page = -1;
        qsizetype index = -1;
    };

    QList<qsizetype> m_unread;
    QList<UnreadItem> m_unreadItems;
    // The pages the unread items lie in: read, or as bytes.
    QList<JsonTree> m_unreadPages;
    QList<QByteArray> m_unreadPageBytes;
    QLocale m_unreadLocale;
};
