#pragma once

#include "JsonTree.h"
#include "KelvraTaskRecord.h"
#include "ScreenNotice.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class Clock;
struct TaskSyncResult;

// The state of one task sync while its pages arrive. Task objects are kept raw (their pages
// held) and read once, when the result is taken; repeats are found through hash sets.
class TaskSyncPages
{
public:
    TaskSyncPages(bool incremental, const Clock &clock);
    ~TaskSyncPages();

    // Takes one page; answers the token of the next page, or nothing when the sync is complete.
    // Throws KelvraAPIError::unavailable when a further page is announced without a usable token.
    std::optional<QString> addPage(const QJsonObject &page);
    std::optional<QString> addPage(const JsonTree &page);

    TaskSyncResult result() const;

private:
    bool m_incremental;
    const Clock *m_clock;
    QList<JsonTree> m_pages;
    QList<JsonNode> m_taskObjects;
    QSet<QString> m_taskIds;
    QStringList m_aliveIds;
    QSet<QString> m_aliveSet;
    QSet<QString> m_usedTokens;
    qint64 m_cursor = 0;
    bool m_noCursorYet = true;
    std::optional<QList<KelvraTaskRecord>> m_archive;
    QList<ScreenNotice> m_notices;
};
