#include "TaskCaches.h"
#include "SessionStore.h"
#include "SessionStorePrivate.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "ProjectMembershipIndex.h"
#include "TaskFolder.h"

#include <algorithm>

namespace {

// Calls `visit` with each work item of each task.
template<typename Visit> void forEachWorkItem(const QList<TodayTask> &tasks, Visit visit)
{
    for (const TodayTask &task : tasks)
        task.forEachWorkItem(visit);
}

} // namespace

TaskCaches::TaskCaches(SessionStore &store)
    : m_store(store)
{ }

QList<TodayTask> TaskCaches::foldTasks(const QList<TodayTask> &tasks, bool split) const
{
    // The interface language is read once for the whole fold.
    return TaskFolder(tasks, split, *m_store.d->m_clock, currentAppLocale()).all();
}

bool TaskCaches::isOwnTask(const TodayTask &task) const
{
    const KelvraAccount *account = m_store.d->m_account ? &*m_store.d->m_account : nullptr;
    return task.isAssignedTo(account) || task.awaitsReviewBy(account);
}

void TaskCaches::rebuildDerivedCaches()
{
    m_store.d->m_remoteById.clear();
    m_store.d->m_remoteById.add(m_store.d->m_remoteTasks);
    // One folder for the whole list and the own and browseable subsets of it.
    const TaskFolder folder(m_store.d->m_remoteTasks, true, *m_store.d->m_clock, currentAppLocale());
    m_store.d->m_foldedTasks = folder.all();
    m_store.d->m_foldedById.clear();
    if (m_store.d->m_source != SessionSource::Account) {
        m_store.d->m_ownTasksCache.clear();
        m_store.d->m_browseableCache.clear();
        m_store.d->m_homeProjectsCache.clear();
        m_store.d->m_todayTasksCache.clear();
        m_store.d->m_homeTodoCountCache.clear();
        m_store.d->m_foldedById.add(m_store.d->m_foldedTasks);
        return;
    }
    QList<qsizetype> own;
    QSet<QString> ownIds;
    own.reserve(m_store.d->m_remoteTasks.size());
    ownIds.reserve(m_store.d->m_remoteTasks.size());
    for (qsizetype i = 0; i < m_store.d->m_remoteTasks.size(); ++i) {
        const TodayTask &task = m_store.d->m_remoteTasks.at(i);
        if (isOwnTask(task)) {
            own << i;
            ownIds.insert(task.id);
        }
    }
    m_store.d->m_ownTasksCache = folder.subset(own);
    if (m_store.d->m_account && m_store.d->m_account->isSuper) {
        m_store.d->m_browseableCache = m_store.d->m_foldedTasks;
    } else {
        QList<qsizetype> browseable;
        browseable.reserve(m_store.d->m_remoteTasks.size());
        for (qsizetype i = 0; i < m_store.d->m_remoteTasks.size(); ++i) {
            const TodayTask &task = m_store.d->m_remoteTasks.at(i);
            if (ownIds.contains(task.id) || isTaskOfProducedProject(task))
                browseable << i;
        }
        m_store.d->m_browseableCache = folder.subset(browseable);
    }
    m_store.d->m_foldedById.add(m_store.d->m_foldedTasks);
    if (!m_store.d->m_account || !m_store.d->m_account->isSuper)
        m_store.d->m_foldedById.add(m_store.d->m_ownTasksCache);
    rebuildHomeCaches();
}

void TaskCaches::rebuildHomeCaches()
{
    QList<AccountProject> projects = mergedHomeProjects();
    QList<AccountProject> ended;
    for (const AccountProject &project : projects) {
        if (project.isEnded())
            ended << project;
    }
    QList<const TodayTask *> mine;
    forEachWorkItem(m_store.d->m_remoteTasks, [&](const TodayTask &item) {
        QStringList ids;
        for (const QString &id : item.assigneeIds) {
            if (!id.trimmed().isEmpty())
                ids << id.trimmed();
        }
        bool isMine = ids.isEmpty()
            ? isAccountPerson(std::nullopt, item.assigneeName)
            : std::any_of(ids.cbegin(), ids.cend(),
                          [this](const QString &id) { return isAccountPerson(id, QString()); });
        if (!isMine && item.isInReview())
            isMine = isAccountPerson(item.taskOwnerId, item.taskOwnerName);
        if (isMine)
            mine << &item;
    });
    const bool isSuper = m_store.d->m_account && m_store.d->m_account->isSuper;
    m_store.d->m_homeProjectsCache.clear();
    for (AccountProject &project : projects) {
        if (project.isEnded())
            continue;
        const bool shown = isSuper || isAccountPerson(project.producerId, project.producer)
            || std::any_of(mine.cbegin(), mine.cend(), [&project](const TodayTask *item) {
                               return item->belongsToAccountProject(project);
                           });
        if (shown)
            m_store.d->m_homeProjectsCache << std::move(project);
    }
    QList<TodayTask> active = m_store.d->m_ownTasksCache;
    if (!ended.isEmpty()) {
        QList<const TodayTask *> kept;
        bool droppedAny = false;
        forEachWorkItem(m_store.d->m_ownTasksCache, [&](const TodayTask &item) {
            const bool inEnded
                = std::any_of(ended.cbegin(), ended.cend(), [&item](const AccountProject &project) {
                      return item.belongsToAccountProject(project);
                  });
            if (inEnded)
                droppedAny = true;
            else
                kept << &item;
        });
        // Refolding every work item of the own rows gives those rows again.
        if (droppedAny) {
            QList<TodayTask> items;
            items.reserve(kept.size());
            for (const TodayTask *item : std::as_const(kept))
                items << *item;
            active = foldTasks(items, true);
        }
    }
    const KelvraAccount *account = m_store.d->m_account ? &*m_store.d->m_account : nullptr;
    m_store.d->m_todayTasksCache.clear();
    for (const TodayTask &task : std::as_const(active)) {
        if (!task.isOpen())
            continue;
        if (task.isInReview()) {
            if (task.awaitsReviewBy(account) || task.isAssignedTo(account))
                m_store.d->m_todayTasksCache << task;
        } else if (!task.dispatchHold) {
            m_store.d->m_todayTasksCache << task;
        }
    }
    recomputeDayCaches();
}

QList<AccountProject> TaskCaches::mergedHomeProjects() const
{
    QHash<QString, const AccountProject *> remoteById;
    remoteById.reserve(m_store.d->m_remoteProjects.size());
    for (const AccountProject &project : m_store.d->m_remoteProjects)
        remoteById.insert(project.id, &project);
    QSet<QString> seen;
    QList<AccountProject> merged;
    for (const QList<AccountProject> *list :
         {&m_store.d->m_catalogProjects, &m_store.d->m_remoteProjects}) {
        for (const AccountProject &project : *list) {
            if (seen.contains(project.id))
                continue;
            seen.insert(project.id);
            AccountProject entry = project;
            if (const AccountProject *remote = remoteById.value(project.id)) {
                entry.inheritProducer(remote);
                entry.producerId = remote->producerId;
                entry.producer = remote->producer;
                if (!remote->cooperationStatus.trimmed().isEmpty())
                    entry.cooperationStatus = remote->cooperationStatus;
            }
            entry.cooperationStatus = entry.cooperationStatus.trimmed();
            merged << std::move(entry);
        }
    }
    return merged;
}

bool TaskCaches::isProjectProducer(const AccountProject &project) const
{
    if (!m_store.d->m_account)
        return false;
    const QString openId = m_store.d->m_account->openId.trimmed();
    const QString producerId = project.producerId.value_or(QString()).trimmed();
    if (!openId.isEmpty() && !producerId.isEmpty() && openId == producerId)
        return true;
    const QString name = m_store.d->m_account->name.trimmed();
    const QString producer = project.producer.trimmed();
    return !name.isEmpty() && !producer.isEmpty() && name == producer;
}

bool TaskCaches::isTaskOfProducedProject(const TodayTask &task) const
{
    for (const QList<AccountProject> *list :
         {&m_store.d->m_catalogProjects, &m_store.d->m_remoteProjects}) {
        for (const AccountProject &project : *list) {
            if (isProjectProducer(project) && task.belongsToProject(project.id, project.name))
                return true;
        }
    }
    return false;
}

QString TaskCaches::directoryCanonicalId(const QString &id) const
{
    for (const KelvraPerson &person : m_store.d->m_directoryProfiles) {
        if (person.id && *person.id == id)
            return id;
        if (person.profileId == id)
            return person.id.value_or(id);
    }
    return id;
}

bool TaskCaches::isAccountPerson(const std::optional<QString> &id, const QString &name) const
{
    if (!m_store.d->m_account)
        return false;
    const QString openId = m_store.d->m_account->openId.trimmed();
    if (openId.isEmpty())
        return false;
    const QString trimmedId = id.value_or(QString()).trimmed();
    if (!trimmedId.isEmpty())
        return directoryCanonicalId(trimmedId) == directoryCanonicalId(openId);
    const QString trimmedName = name.trimmed();
    return !trimmedName.isEmpty() && trimmedName == m_store.d->m_account->name.trimmed();
}

QString TaskCaches::resolveDirectoryName(const QString &text) const
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? trimmed : directoryCanonicalId(trimmed);
}

void TaskCaches::recomputeDayCaches()
{
    QList<TodayTask> items;
    forEachWorkItem(m_store.d->m_todayTasksCache, [&](const TodayTask &item) {
        if (item.isOpen()
            && (item.isDueByToday(*m_store.d->m_clock) || item.isOverdue(*m_store.d->m_clock)))
            items << item;
    });
    const ProjectMembershipIndex membership(items);
    QHash<QString, qint64> counts;
    for (const AccountProject &project : std::as_const(m_store.d->m_homeProjectsCache))
        counts.insert(project.id, membership.indicesOf(project.id, project.name).size());
    m_store.d->m_homeTodoCountCache = counts;
}
