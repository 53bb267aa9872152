#pragma once

#include "JsonTree.h"
#include "KelvraTaskRecord.h"
#include "KnownSyncPage.h"
#include "KnownTaskItems.h"
#include "ScreenNotice.h"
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
// held) and read once, when the result is taken; repeats are found through hash sets of the ids'
// bytes. An incremental sync whose page repeats the bytes of the known page takes what that page
// gave; a full sync leaves unread the items that repeat the known items at their position.
class TaskSyncPages
{
public:
    TaskSyncPages(bool incremental, const Clock &clock,
                  std::shared_ptr<const KnownSyncPage> known = {},
                  std::shared_ptr<const KnownTaskItems> knownItems = {});
    ~TaskSyncPages();

    // Takes one page; answers the token of the next page, or nothing when the sync is complete.
    // Throws KelvraAPIError::unavailable when a further page is announced without a usable token.
    std::optional<QString> addPage(const QByteArray &bytes);
    std::optional<QString> addPage(const QJsonObject &page);
    std::optional<QString> addPage(const JsonTree &page);

    TaskSyncResult result() const;

private:
    void addAliveIds(const JsonNode &ids);
    QStringList aliveIds(const QList<KelvraTaskRecord> &tasks,
                         const QList<QByteArrayView> &taskIdBytes) const;

    bool m_incremental;
    const Clock *m_clock;
    std::shared_ptr<const KnownSyncPage> m_known;
    std::shared_ptr<const KnownTaskItems> m_knownItems;
    // The bytes of an incremental sync's page, and what they gave when they repeat the known ones.
    QByteArray m_page;
    std::optional<TaskSyncResult> m_repeat;
    QList<JsonTree> m_pages;
    // Every page's task objects, repeats and objects without a usable id included: the result
    // drops those as it reads them, its records' ids found on the way.
    QList<JsonNode> m_taskObjects;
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
    std::optional<QList<KelvraTaskRecord>> m_archive;
    QList<ScreenNotice> m_notices;
    // The notices dated by the clock, not by the page.
    QList<qsizetype> m_clockDatedNotices;
};
