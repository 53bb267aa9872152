#pragma once

#include "JsonSharedTexts.h"
#include "JsonTree.h"
#include "KelvraTaskRecord.h"
#include "KnownSyncPage.h"
#include "KnownTaskItems.h"
#include "TaskPageScan.h"
#include "TaskRecordSink.h"
#include "TaskSyncResult.h"
#include "TextViewSet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Clock;

// The state of one task sync while its pages arrive. Task objects are kept raw (their pages
// held) and read once, when the result is taken; repeats are found through hash sets of the ids.
// An incremental sync whose page repeats the bytes of the known page takes what that page gave; a
// full sync leaves unread the items whose bytes repeat the known items at their position, and
// reads a page whole only when many of its items are new. A full sync without known items (the
// first of a sign-in) reads each page's task objects as the page comes and lets the page go:
// thousands of pages are never held at once.
class TaskSyncPages
{
public:
    // `hashesRecords`: whether each record is hashed as it is read (TaskSyncResult::taskHashes),
    // the result working a hash out when asked for it otherwise; a full sync without known
    // items that does not hash its records gives no hashes of their items either. Such a sync
    // hands its records to `sink`, when given, page by page (TaskSyncResult::sink); any other
    // keeps them.
    TaskSyncPages(bool incremental, const Clock &clock,
                  std::shared_ptr<const KnownSyncPage> known = {},
                  std::shared_ptr<const KnownTaskItems> knownItems = {}, bool hashesRecords = true,
                  std::shared_ptr<TaskRecordSink> sink = {});
    ~TaskSyncPages();

    // Takes one page; answers the token of the next page, or nothing when the sync is complete.
    // Throws KelvraAPIError::unavailable when a further page is announced without a usable token,
    // and KelvraAPIError::unreadable when the bytes are not one JSON object.
    std::optional<QString> addPage(const QByteArray &bytes);
    std::optional<QString> addPage(const QJsonObject &page);
    std::optional<QString> addPage(const JsonTree &page);

    // What the pages gave; taken once, after the last page.
    TaskSyncResult result();

private:
    // A task object of a page: read into a tree, or left as its bytes (in m_pageBytes) when they
    // repeat the known item at its position.
    using Item = TaskSyncResult::Item;

    // The page the bytes hold; throws when they hold none.
    static JsonTree readablePage(const QByteArray &bytes);
    // Takes the page `tree`, and `items` (moved from) in place of the items it holds when given.
    std::optional<QString> addTree(const JsonTree &tree, QList<Item> *items);
    // Takes a full sync's page through its scan; nothing when the page is to be read whole.
    std::optional<std::optional<QString>> addScannedPage(const QByteArray &answer);
    const KnownTaskItems *usableKnownItems() const;
    // Reads the task objects of a page that just came into m_read, as result() reads them when
    // no known item is usable.
    void readComing(const QList<Item> &items);
    void addAliveIds(const JsonNode &ids);
    // A full sync's listed id at `index`: its UTF-8, and its text.
    QByteArrayView listedId(qsizetype index) const;
    QString listedText(qsizetype index) const;
    QStringList aliveIds(const TaskSyncResult &result) const;

    bool m_incremental;
    bool m_hashesRecords;
    // Whether the pages' task objects are read as they come (a full sync without known items).
    bool m_readsAsPagesCome;
    const Clock *m_clock;
    // Takes the records read as the pages come, when given.
    std::shared_ptr<TaskRecordSink> m_sink;
    std::shared_ptr<const KnownSyncPage> m_known;
    std::shared_ptr<const KnownTaskItems> m_knownItems;
    // The bytes of an incremental sync's page, and what they gave when they repeat the known ones.
    QByteArray m_page;
    std::optional<TaskSyncResult> m_repeat;
    // The pages, while their task objects wait to be read.
    QList<JsonTree> m_pages;
    // The bytes of the pages whose items are left as bytes.
    QList<QByteArray> m_pageBytes;
    // Every page's task objects, repeats and objects without a usable id included: the result
    // drops those as it reads them, its records' ids found on the way. None when they are read
    // as the pages come.
    QList<Item> m_items;
    // The number of items the last scanned page held.
    qsizetype m_lastPageItems = 0;
    // The last page's scan and items, their lists kept for the next page.
    TaskPageScan m_scan;
    QList<Item> m_pageItems;
    // Whether every item came with the hash of its bytes (a page without items spoils nothing).
    bool m_hashed = true;
    // The records read as their pages came, with the hashes of the records and of their items;
    // the ids read so far (views of the records' own ids); the texts they share.
    TaskSyncResult m_read;
    TextViewSet m_readIds;
    JsonSharedTexts m_shared;
    // The pages of the last archive and of the last notices, held when the others are not.
    JsonTree m_archivePage;
    JsonTree m_noticePage;
    // The alive list an incremental sync takes from the known page, then the ids read from its
    // page, made texts only when the result is taken, each once.
    QStringList m_aliveIds;
    QList<JsonNode> m_aliveNodes;
    // A full sync's ids as listed (the result drops repeats): their UTF-8, copied out of the
    // pages, and the texts of those that are not plain UTF-8 by their position.
    KnownSyncPage::AliveIds m_listed;
    QHash<qsizetype, QString> m_listedTexts;
    // An incremental sync's ids so far: views into the pages' documents, which m_pages keeps.
    QSet<QByteArrayView> m_aliveSet;
    KnownSyncPage::AliveIds m_aliveBytes;
    QSet<QString> m_usedTokens;
    qint64 m_cursor = 0;
    bool m_noCursorYet = true;
    // The last archive and the last page's notices, read when the result is taken (their pages
    // kept in m_archivePage and m_noticePage).
    std::optional<QList<JsonNode>> m_archiveObjects;
    QList<JsonNode> m_noticeObjects;
};
