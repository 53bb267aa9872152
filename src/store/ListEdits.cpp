/*
 * Logs a list's splices under rising revisions and replays those a reader has missed. m_base is
 * the oldest revision that can still be followed.
 */
#include "ListEdits.h"

#include <algorithm>
#include <atomic>

namespace {

quint64 nextRevision()
{
    static std::atomic<quint64> last {0};
    return ++last;
}

} // namespace

void ListEdits::restart()
{
    m_entries.clear();
    m_base = m_revision = nextRevision();
}

void ListEdits::splice(qsizetype position, qsizetype removed, qsizetype inserted)
{
    if (m_revision == 0)
        restart();
    // At 64 entries the oldest 32 go, and m_base becomes the revision of the last one dropped, so
    // a reader standing exactly there can still catch up.
    if (m_entries.size() >= keptEntries) {
        const qsizetype dropped = keptEntries / 2;
        m_base = m_entries.at(dropped - 1).revision;
        m_entries.remove(0, dropped);
    }
    m_revision = nextRevision();
    m_entries << Entry {m_revision, {position, removed, inserted}};
}

std::optional<QList<ListEdits::Splice>> ListEdits::since(quint64 revision) const
{
    if (revision == 0)
        return std::nullopt;
    QList<Splice> splices;
    if (revision == m_revision)
        return splices;
    qsizetype from = 0;
    if (revision != m_base) {
        // Revisions only rise, so the log is sorted; gaps come from other lists sharing the
        // counter, hence the check for an exact match.
        const auto entry
            = std::lower_bound(m_entries.cbegin(), m_entries.cend(), revision,
                               [](const Entry &e, quint64 wanted) { return e.revision < wanted; });
        if (entry == m_entries.cend() || entry->revision != revision)
            return std::nullopt;
        // An entry's revision names the state after its splice, so replay starts with the next
        // entry.
        from = entry - m_entries.cbegin() + 1;
    }
    splices.reserve(m_entries.size() - from);
    for (qsizetype i = from; i < m_entries.size(); ++i)
        splices << m_entries.at(i).splice;
    return splices;
}
