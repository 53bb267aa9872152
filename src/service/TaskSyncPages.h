#pragma once

#include "JsonTree.h"
#include "KelvraTaskRecord.h"
#include "KnownSyncPage.h"
#include "KnownTaskItems.h"
#include "TaskPageScan.h"
#include "TaskSyncResult.h"

#include <QByteArray>
#include <QByteArrayView>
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
// reads a page whole only when many of its items are new.
class TaskSyncPages
{
public:
    TaskSyncPages(bool incremental, const Clock &clock,
                  std::shared_ptr<const KnownSyncPage> known = {},
                  std::shared_ptr<const KnownTaskItems> knownItems = {});
    ~TaskSyncPages();

    // Takes one page; answers the token of the next page, or nothing when the sync is complete.
    // Throws KelvraAPIError::unavailable when a further page is announced without a usable token,
    // and KelvraAPIError::unreadable when the bytes are not one JSON object.
    std::optional<QString> addPage(const QByteArray &bytes);
    std::optional<QString> addPage(const QJsonObject &page);
    std::optional<QString> addPage(const JsonTree &page);

    TaskSyncResult result() const;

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
    const KnownTaskItems *usableKnownItems(const QString &locale) const;
    void addAliveIds(const JsonNode &ids);
    QStringList aliveIds(const TaskSyncResult &result) const;

    bool m_incremental;
    const Clock *m_clock;
    std::shared_ptr<const KnownSyncPage> m_known;
    std::shared_ptr<const KnownTaskItems> m_knownItems;
    // The bytes of an incremental sync's page, and what they gave when they repeat the known ones.
    QByteArray m_page;
    std::optional<TaskSyncResult> m_repeat;
    QList<JsonTree> m_pages;
    // The bytes of the pages whose items are left as bytes.
    QList<QByteArray> m_pageBytes;
    // Every page's task objects, repeats and objects without a usable id included: the result
    // drops those as it reads them, its records' ids found on the way.
    QList<Item> m_items;
    // The number of items the last scanned page held.
    qsizetype m_lastPageItems = 0;
    // The last page's scan and items, their lists kept for the next page.
    TaskPageScan m_scan;
    QList<Item> m_pageItems;
    // Whether every item came with the hash of its bytes (a page without items spoils nothing).
    bool m_hashed = true;
    // The alive list an incremental sync takes from the known page, then the ids read from
    // pages, made texts only when the result is taken: an incremental sync's each once, a full
    // sync's as listed (the result drops repeats).
    QStringList m_aliveIds;
    QList<JsonNode> m_aliveNodes;
    // An incremental sync's ids so far: views into the pages' documents, which m_pages keeps.
    QSet<QByteArrayView> m_aliveSet;
    KnownSyncPage::AliveIds m_aliveBytes;
    QSet<QString> m_usedTokens;
    qint64 m_cursor = 0;
    bool m_noCursorYet = true;
    // The last archive and the last page's notices, read when the result is taken.
    std::optional<QList<JsonNode>> m_archiveObjects;
    QList<JsonNode> m_noticeObjects;
};
