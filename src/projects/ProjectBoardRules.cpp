/*
 * Decides which projects an account sees, which of them a filter keeps and in what order, and
 * derives the figures shown about them. The functions keep no state; the time comes in through the
 * clock. overview() and cycleRows() take a list that is already narrowed to the visible projects
 * and check no rights themselves.
 */
#include "ProjectBoardRules.h"

#include "Clock.h"
#include "KelvraAccount.h"
#include "ListOrderings.h"

#include <QSet>

#include <algorithm>

namespace ProjectBoardRules {

namespace {

// The archive keeps ended projects whatever the filter says, and the board never keeps them, not
// even under allFilter. An unknown filter keeps nothing.
bool filterKeeps(CooperationPhase phase, const QString &filter, bool archived)
{
    if (archived)
        return phase == CooperationPhase::Ended;
    if (phase == CooperationPhase::Ended)
        return false;
    if (filter == allFilter)
        return true;
    if (filter == runningFilter)
        return phase == CooperationPhase::Running;
    // Two words stand for the same phase, so either one selects the projects not yet started.
    if (filter == notStartedFilter || filter == QStringLiteral("待合作"))
        return phase == CooperationPhase::NotStarted;
    return false;
}

QString healthWord(const AccountProject &project, const Clock &clock)
{
    return project.cycleSchedule(clock.now()).healthWord();
}

// The videos counted in the cycle under way. With a quota of 4, 10 counted videos give 2, and 8
// give 0, since a full cycle starts the next one. A quota below 1 is answered first, as the
// remainder would divide by zero.
qint64 currentCycleCount(const AccountProject &project)
{
    return project.quotaCount < 1 ? 0 : qint64(project.countedVideoCount()) % project.quotaCount;
}

} // namespace

QStringList filters()
{
    return {allFilter, runningFilter, notStartedFilter};
}

QList<AccountProject> projectsMatchingFilter(const QList<AccountProject> &projects,
                                             const QString &filter, bool archived,
                                             const Clock &clock)
{
    QList<ListOrderings::RankedProject> ranked;
    for (const AccountProject &project : projects) {
        // The priority is worked out once per kept project, so sorting does not have to derive it
        // again for each comparison.
        if (filterKeeps(project.cooperationPhase(), filter, archived))
            ranked.append({project, ListOrderings::healthPriority(healthWord(project, clock))});
    }
    ListOrderings::sortProjectListInPlace(ranked);
    QList<AccountProject> result;
    result.reserve(ranked.size());
    // The projects are moved out, which is fine because the ranked list is dropped right after.
    for (auto &entry : ranked)
        result.append(std::move(entry.first));
    return result;
}

// Picks from a list that is already sorted and keeps its order, so no clock and no new sort are
// needed. Under allFilter the list comes back as it is, so ended projects must already be out of
// it.
QList<AccountProject> narrowToFilter(const QList<AccountProject> &allInOrder, const QString &filter)
{
    if (filter == allFilter)
        return allInOrder;
    QList<AccountProject> kept;
    for (const AccountProject &project : allInOrder) {
        if (filterKeeps(project.cooperationPhase(), filter, false))
            kept.append(project);
    }
    return kept;
}

void removeDeletedProjects(QList<AccountProject> &projects, const QStringList &ids)
{
    if (ids.isEmpty())
        return;
    // A set spares a search through all the ids for each project.
    const QSet<QString> gone(ids.cbegin(), ids.cend());
    projects.removeIf([&gone](const AccountProject &project) { return gone.contains(project.id); });
}

void removeDeletedEntries(QStringList &entries, const QStringList &ids)
{
    if (ids.isEmpty())
        return;
    const QSet<QString> gone(ids.cbegin(), ids.cend());
    entries.removeIf([&gone](const QString &entry) { return gone.contains(entry); });
}

// A trimmed id or a trimmed name is enough, compared with the producer and then with each owner.
// Blank values on the account's side never match; otherwise an account without an id would match a
// project without a producer id, as both come out empty.
bool accountSeesProject(const KelvraAccount *account, const AccountProject &project)
{
    if (!account)
        return false;
    if (account->isSuper)
        return true;
    const QString openId = account->openId.trimmed();
    const QString name = account->name.trimmed();
    if (!openId.isEmpty() && openId == project.producerId.value_or(QString()).trimmed())
        return true;
    if (!name.isEmpty() && name == project.producer.trimmed())
        return true;
    for (const ProjectPerson &owner : project.owners) {
        if (!openId.isEmpty() && owner.id && openId == owner.id->trimmed())
            return true;
        if (!name.isEmpty() && name == owner.name.trimmed())
            return true;
    }
    return false;
}

// Remote projects come before created ones, each list in its own order. Nothing is merged: a
// project held in both lists appears twice.
QList<AccountProject> visibleProjects(bool canSeeProjects, const KelvraAccount *account,
                                      const QList<AccountProject> &remote,
                                      const QList<AccountProject> &created)
{
    QList<AccountProject> visible;
    if (!canSeeProjects)
        return visible;
    for (const QList<AccountProject> *list : {&remote, &created}) {
        for (const AccountProject &project : *list) {
            if (accountSeesProject(account, project))
                visible.append(project);
        }
    }
    return visible;
}

// The total includes ended projects, the other figures do not. With 3 running, 2 not started and 1
// ended, the total is 6. atRisk overlaps with running and notStarted, so the figures are not meant
// to add up.
Overview overview(const QList<AccountProject> &visible, const Clock &clock)
{
    Overview figures;
    figures.total = visible.size();
    for (const AccountProject &project : visible) {
        const CooperationPhase phase = project.cooperationPhase();
        if (phase == CooperationPhase::Running)
            ++figures.running;
        if (phase == CooperationPhase::NotStarted)
            ++figures.notStarted;
        if (phase != CooperationPhase::Ended) {
            const QString word = healthWord(project, clock);
            if (word == QStringLiteral("已超期") || word == QStringLiteral("时间不足"))
                ++figures.atRisk;
        }
    }
    return figures;
}

QList<CycleRow> cycleRows(const QList<AccountProject> &visible, const Clock &clock)
{
    QList<CycleRow> rows;
    for (const AccountProject &project : visible) {
        // Leaves out ended projects and those with neither a quota nor known metrics. A quota of 0
        // with known metrics still gets a row.
        if (project.cooperationPhase() == CooperationPhase::Ended
            || (project.quotaCount <= 0 && !project.metricsKnown))
            continue;
        CycleRow row;
        row.id = project.id;
        row.name = project.name;
        row.quota = project.quotaCount;
        row.done = currentCycleCount(project);
        // 2 of 4 gives 0.5. Without a quota the bar stays at 0 instead of dividing by zero.
        row.fraction = row.quota < 1 ? 0 : std::min(1.0, double(row.done) / double(row.quota));
        row.color = project.cycleBarColor(clock);
        rows.append(row);
    }
    return rows;
}

} // namespace ProjectBoardRules
