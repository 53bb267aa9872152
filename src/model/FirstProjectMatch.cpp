/*
 * Indexes a project list once by trimmed id and once by trimmed name, then answers each task with
 * at most two hash lookups. Both indexes hold list positions, so the list must not be reordered or
 * shortened while the matcher is in use.
 */
#include "FirstProjectMatch.h"

#include "AccountProject.h"
#include "TodayTask.h"
#include "TrimmedKey.h"

#include <algorithm>

namespace {

// The position already stored stays, so the earliest of several projects sharing a key wins; this
// relies on the constructor going through the list in ascending order.
void keepFirst(QHash<QString, qsizetype> &index, const QString &text, qsizetype position)
{
    QString spare;
    const QString &key = trimmedKey(text, spare);
    // A blank id or name matches no task.
    if (!key.isEmpty() && !index.contains(key))
        index.insert(key, position);
}

// The position kept for `text` trimmed, or -1.
qsizetype find(const QHash<QString, qsizetype> &index, const QString &text)
{
    QString spare;
    const QString &key = trimmedKey(text, spare);
    if (key.isEmpty())
        return -1;
    const auto found = index.constFind(key);
    return found == index.cend() ? -1 : *found;
}

} // namespace

FirstProjectMatch::FirstProjectMatch(const QList<AccountProject> &projects)
    : m_projects(projects)
{
    m_firstById.reserve(projects.size());
    m_firstByName.reserve(projects.size());
    for (qsizetype i = 0; i < projects.size(); ++i) {
        keepFirst(m_firstById, projects.at(i).id, i);
        keepFirst(m_firstByName, projects.at(i).name, i);
    }
}

const AccountProject *FirstProjectMatch::of(const TodayTask &task) const
{
    const QString &own = task.project();
    const TodayTask::ProjectIdCount ids = task.nonBlankProjectIds();
    // Several ids match by the name alone.
    const qsizetype byId = ids.count == 0 ? find(m_firstById, own)
        : ids.count == 1                  ? find(m_firstById, *ids.first)
                                          : -1;
    const qsizetype byName = find(m_firstByName, own);
    // The smaller position is what a front-to-back scan would meet first: an id match at 5 and a
    // name match at 2 give 2.
    const qsizetype first = byId < 0 ? byName : byName < 0 ? byId : std::min(byId, byName);
    return first < 0 ? nullptr : &m_projects.at(first);
}
