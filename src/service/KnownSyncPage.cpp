/*
 * Keeps the last page's bytes and result when it brought no tasks, and answers the same bytes from
 * that copy with fresh notice times. The alive ids are kept in either case.
 */
#include "KnownSyncPage.h"

#include "Clock.h"

KnownSyncPage::KnownSyncPage(QByteArray bytes, TaskSyncResult result,
                             QList<qsizetype> clockDatedNotices, AliveIds aliveIds)
    : m_alive(std::move(aliveIds))
{
    if (result.taskCount() == 0) {
        m_bytes = std::move(bytes);
        m_repeatable = true;
        m_result = std::move(result);
        m_result.source.reset();
        m_clockDatedNotices = std::move(clockDatedNotices);
    } else {
        // The bytes stay empty and m_repeatable false, so repeated() finds nothing for this page.
        m_result.aliveIds = std::move(result.aliveIds);
    }
}

std::optional<TaskSyncResult> KnownSyncPage::repeated(const QByteArray &bytes,
                                                      const Clock &clock) const
{
    if (!m_repeatable || bytes != m_bytes)
        return std::nullopt;
    // Works on a copy, so the kept result is unchanged and the next repeat dates its notices anew.
    TaskSyncResult result = m_result;
    if (!m_clockDatedNotices.isEmpty()) {
        const QDateTime now = clock.now();
        for (const qsizetype index : m_clockDatedNotices)
            result.screenNotices[index].at = now;
    }
    return result;
}

QByteArrayView KnownSyncPage::aliveId(qsizetype index) const
{
    // Each id starts where the one before ends: with ends 3 and 5, index 1 gives begin 3 and
    // length 2. The index must be below aliveIdCount(), and the view is valid only while this page
    // keeps its bytes.
    const qsizetype begin = index == 0 ? 0 : m_alive.ends.at(index - 1);
    return QByteArrayView(m_alive.bytes).sliced(begin, m_alive.ends.at(index) - begin);
}
