#include "KnownSyncPage.h"

#include "Clock.h"

#include <QCryptographicHash>

KnownSyncPage::KnownSyncPage(const QByteArray &bytes, QString locale, TaskSyncResult result,
                             QList<qsizetype> clockDatedNotices, AliveIds aliveIds)
    : m_locale(std::move(locale))
    , m_alive(std::move(aliveIds))
{
    if (result.tasks.isEmpty()) {
        m_digest = digestOf(bytes);
        m_size = bytes.size();
        m_result = std::move(result);
        m_result.source.reset();
        m_clockDatedNotices = std::move(clockDatedNotices);
    } else {
        m_result.aliveIds = std::move(result.aliveIds);
    }
}

QByteArray KnownSyncPage::digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

std::optional<TaskSyncResult>
KnownSyncPage::repeated(const QByteArray &bytes, const QString &locale, const Clock &clock) const
{
    if (m_digest.isEmpty() || locale != m_locale || bytes.size() != m_size
        || digestOf(bytes) != m_digest)
        return std::nullopt;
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
    const qsizetype begin = index == 0 ? 0 : m_alive.ends.at(index - 1);
    return QByteArrayView(m_alive.bytes).sliced(begin, m_alive.ends.at(index) - begin);
}
