#pragma once

#include "TaskSyncResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

class Clock;

// The page of an incremental task sync and what was read from it, kept so that a later sync
// answered with the same bytes is not read again. Of what was read only the notices depend on when
// it was read (a notice without a time of its own is dated then): that rule runs again on every
// repeat. A page that brought task records is not kept for a repeat: its records would stay in
// memory beside the tasks built from them, and a run that gets records rebuilds the tasks anyway.
// Its alive ids are kept all the same, and so are those of a full sync that brought tasks, whose
// pages are never repeated.
class KnownSyncPage
{
public:
    struct AliveIds
    {
        // The ids as UTF-8, one after another, and where each one ends.
        QByteArray bytes;
        QList<qsizetype> ends;
    };

    KnownSyncPage(QByteArray bytes, TaskSyncResult result, QList<qsizetype> clockDatedNotices,
                  AliveIds aliveIds);

    // What an incremental sync answered with `bytes` gives at the clock's time, when the bytes are
    // the known ones and the known page brought no task record.
    std::optional<TaskSyncResult> repeated(const QByteArray &bytes, const Clock &clock) const;

    // The known alive ids, compared as the UTF-8 a page lists them in, one id at a time.
    qsizetype aliveIdCount() const { return m_alive.ends.size(); }
    QByteArrayView aliveId(qsizetype index) const;
    const std::optional<QStringList> &aliveIds() const { return m_result.aliveIds; }
    const AliveIds &aliveIdBytes() const { return m_alive; }

private:
    // Kept only for a page without task records.
    QByteArray m_bytes;
    bool m_repeatable = false;
    TaskSyncResult m_result;
    QList<qsizetype> m_clockDatedNotices;
    AliveIds m_alive;
};
