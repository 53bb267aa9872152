#include "SessionDirectory.h"
#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"
#include "SessionStorePrivate.h"

#include "DirectoryIndex.h"
#include "KelvraAPIError.h"
#include "ProjectPerson.h"
#include "ProjectTaskGroups.h"
#include "ProjectsReply.h"
#include "TaskProjectLinking.h"

#include <QPointer>

#include <algorithm>
#include <functional>

namespace {

QString optionName(const QList<ProjectOption> &options,
                   const std::function<bool(const QString &)> &matches, const QString &fallback)
{
    for (const ProjectOption &option : options) {
        if (matches(option.id))
            return option.name;
    }
    return fallback;
}

} // namespace

SessionDirectory::SessionDirectory(SessionStore &store)
    : m_store(store)
{ }

QList<AccountProject> SessionDirectory::decorateProjects(const QList<AccountProject> &projects,
                                                         const QList<TodayTask> &openFolded,
                                                         const QList<TodayTask> &allFolded) const
{
    return decorateProjects(projects, ProjectTaskGroups(openFolded, allFolded));
}

QList<AccountProject> SessionDirectory::decorateProjects(QList<AccountProject> projects,
                                                         const ProjectTaskGroups &groups) const
{
    QSet<QString> employed;
    for (const KelvraPerson &person : m_store.d->m_directoryPeople) {
        const QString id = person.id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            employed.insert(id);
    }
    const KelvraAccount *account = m_store.d->m_account ? &*m_store.d->m_account : nullptr;
    for (AccountProject &project : projects) {
        project.hiddenStaffIds = m_store.d->m_departedIds;
        project.hiddenStaffNames = m_store.d->m_departedNames;
        project.employedStaffIds = employed;
        project.addTaskAssignees(groups.openTasksNamed(project.name),
                                 groups.relatedTasks(project.id, project.name));
        project.applyAccountAvatar(account);
        const QString categoryKey = project.projectCategoryId.value_or(project.level);
        project.level = optionName(
            m_store.d->m_projectOptions.categories,
            [&categoryKey](const QString &id) { return id == categoryKey; }, project.level);
        const QString contractKey = project.contractTypeId.value_or(project.billingType);
        project.billingType = optionName(
            m_store.d->m_projectOptions.contracts,
            [&contractKey](const QString &id) { return id == contractKey; }, project.billingType);
    }
    return projects;
}

QList<AccountProject>
SessionDirectory::applyDirectoryToProjects(const QList<AccountProject> &projects,
                                           const QHash<QString, KelvraPerson> &index,
                                           const QSet<QString> &employedIds) const
{
    QList<AccountProject> applied;
    applied.reserve(projects.size());
    for (const AccountProject &project : projects) {
        AccountProject filled = DirectoryIndex::fillProject(project, index);
        filled.hiddenStaffIds = m_store.d->m_departedIds;
        filled.hiddenStaffNames = m_store.d->m_departedNames;
        filled.employedStaffIds = employedIds;
        filled.memberAvatars = visibleProjectPeople(filled.memberAvatars, filled);
        applied << filled;
    }
    return applied;
}

bool SessionDirectory::holdsSession(const QString &token) const
{
    return m_store.d->m_source == SessionSource::Account && m_store.d->m_sessionToken == token;
}

QCoro::Task<void> SessionDirectory::reloadProjectMetrics(QString token)
{
    QPointer<SessionStore> self(&m_store);
    const auto current = [&] { return self && holdsSession(token); };
    if (!current())
        co_return;
    ProjectsReply reply;
    try {
        reply = co_await m_store.d->m_api.fetchProjects(token, true);
    } catch (...) {
        co_return;
    }
    if (!current() || reply.unavailable)
        co_return;
    SessionStore::ChangeBatch batch(&m_store);
    if (reply.projectOptions
        && reply.projectOptions->revision >= m_store.d->m_projectOptions.revision)
        m_store.d->m_projectOptions = *reply.projectOptions;
    if (reply.pendingCooperationCount)
        m_store.d->m_pendingCooperationCount = reply.pendingCooperationCount;
    m_store.d->m_customerTypesAvailable = reply.customerTypesAvailable;
    m_store.markChanged();
    QHash<QString, AccountProject> fresh;
    for (const KelvraProjectRecord &record : std::as_const(reply.items)) {
        const AccountProject project = AccountProject::fromRecord(record);
        fresh.insert(project.id, project);
    }
    const auto withMetrics = [&fresh](QList<AccountProject> projects) {
        for (AccountProject &project : projects) {
            const auto hit = fresh.constFind(project.id);
            if (hit != fresh.cend())
                project = project.applyingMetrics(*hit);
        }
        return projects;
    };
    m_store.beginFoldUpdate();
    m_store.setRemoteProjects(withMetrics(m_store.d->m_remoteProjects));
    m_store.setCatalogProjects(withMetrics(m_store.d->m_catalogProjects));
    m_store.d->m_taskProjectChoices = withMetrics(m_store.d->m_taskProjectChoices);
    if (!m_store.d->m_directoryProfiles.isEmpty())
        applyDirectoryPeople(m_store.d->m_directoryProfiles);
    m_store.endFoldUpdate();
}

void SessionDirectory::applySavedProject(const AccountProject &project)
{
    SessionStore::ChangeBatch batch(&m_store);
    const AccountProject saved
        = project.applyingAccountAvatar(m_store.d->m_account ? &*m_store.d->m_account : nullptr);
    const auto indexOf = [&saved](const QList<AccountProject> &list) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).id == saved.id)
                return i;
        }
        return qsizetype(-1);
    };
    m_store.beginFoldUpdate();
    QList<AccountProject> remote = m_store.d->m_remoteProjects;
    if (const qsizetype i = indexOf(remote); i >= 0)
        remote[i] = saved;
    else
        remote.prepend(saved);
    m_store.setRemoteProjects(remote);

    QList<AccountProject> catalog = m_store.d->m_catalogProjects;
    if (const qsizetype i = indexOf(catalog); i >= 0) {
        catalog[i] = catalog.at(i).merging(saved);
        m_store.setCatalogProjects(catalog);
    } else if (saved.operationMode == QStringLiteral("self")) {
        catalog.prepend(saved);
        m_store.setCatalogProjects(catalog);
    }

    QList<AccountProject> choices = m_store.d->m_taskProjectChoices;
    if (const qsizetype i = indexOf(choices); i >= 0)
        choices[i] = choices.at(i).merging(saved);
    else
        choices.prepend(saved);
    choices.removeIf([](const AccountProject &project) { return project.isEnded(); });
    m_store.d->m_taskProjectChoices = choices;
    m_store.endFoldUpdate();

    m_store.d->m_pendingCooperationCount = std::count_if(
        m_store.d->m_remoteProjects.cbegin(), m_store.d->m_remoteProjects.cend(),
        [](const AccountProject &project) { return project.isWaitingForCooperation(); });
    m_store.d->m_customerTypesAvailable = true;
    m_store.d->m_projectsUnavailable = false;
    m_store.markChanged();
}

QCoro::Task<bool> SessionDirectory::reloadDirectory(QString token)
{
    QPointer<SessionStore> self(&m_store);
    const auto current = [&] { return self && holdsSession(token); };
    if (!current())
        co_return false;
    std::pair<QList<KelvraPerson>, QList<KelvraPerson>> people;
    try {
        people = co_await m_store.d->m_api.fetchPeople(token);
    } catch (...) {
        co_return false;
    }
    if (!current())
        co_return false;
    SessionStore::ChangeBatch batch(&m_store);
    m_store.d->m_departedIds.clear();
    m_store.d->m_departedNames.clear();
    for (const KelvraPerson &person : std::as_const(people.second)) {
        const QString id = person.id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            m_store.d->m_departedIds.insert(id);
        const QString name = person.name.trimmed();
        if (!name.isEmpty())
            m_store.d->m_departedNames.insert(name);
    }
    applyDirectoryPeople(people.first + people.second);
    co_return true;
}

void SessionDirectory::applyDirectoryPeople(const QList<KelvraPerson> &people)
{
    const DirectoryIndex::Index index = DirectoryIndex::build(people);
    if (index.isEmpty())
        return;
    SessionStore::ChangeBatch batch(&m_store);
    m_store.beginFoldUpdate();
    m_store.d->m_directoryProfiles = people;
    m_store.d->m_directoryPeople.clear();
    for (const KelvraPerson &person : people) {
        if (!m_store.d->m_departedIds.contains(person.id.value_or(QString())))
            m_store.d->m_directoryPeople << person;
    }
    m_store.markChanged();
    for (TodayTask &task : m_store.d->m_remoteTasks)
        DirectoryIndex::fillTask(task, index);
    m_store.tasksDidChange();
    if (m_store.d->m_archiveRemoteTasks) {
        for (TodayTask &task : *m_store.d->m_archiveRemoteTasks)
            DirectoryIndex::fillTask(task, index);
    }
    QSet<QString> employed;
    for (const KelvraPerson &person : std::as_const(m_store.d->m_directoryPeople)) {
        if (person.id)
            employed.insert(*person.id);
    }
    m_store.setRemoteProjects(
        applyDirectoryToProjects(m_store.d->m_remoteProjects, index, employed));
    m_store.setCatalogProjects(
        applyDirectoryToProjects(m_store.d->m_catalogProjects, index, employed));
    m_store.d->m_taskProjectChoices
        = applyDirectoryToProjects(m_store.d->m_taskProjectChoices, index, employed);
    if (m_store.d->m_account) {
        const auto hit = index.constFind(m_store.d->m_account->openId);
        if (hit != index.cend()) {
            KelvraAccount account = *m_store.d->m_account;
            if (!hit->name.isEmpty())
                account.name = hit->name;
            account.avatarUrl = hit->avatarUrl;
            if (!hit->avatarColor.isEmpty())
                account.avatarColor = hit->avatarColor;
            m_store.setAccount(account);
            m_store.saveStoredSession();
        }
    }
    m_store.endFoldUpdate();
}
