#include "SessionDirectory.h"
#include "CustomerOperations.h"
#include "KelvraAPI.h"
#include "ProjectOperations.h"
#include "SessionAccount.h"
#include "SessionPersistence.h"
#include "SessionStore.h"
#include "StoreAreas.h"
#include "StoreContext.h"
#include "StoreInternals.h"
#include "TaskCaches.h"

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

SessionDirectory::SessionDirectory(StoreContext &context)
    : m_context(context)
    , m_store(context.store())
{ }

void SessionDirectory::advanceGeneration()
{
    ++m_directoryGeneration;
    m_context.markChanged();
}

void SessionDirectory::clear()
{
    m_directoryPeople.clear();
    m_directoryProfiles.clear();
    m_departedIds.clear();
    m_departedNames.clear();
    m_filledTasksRevision.reset();
    m_tasksFilledFrom.clear();
    m_directoryGeneration = 0;
    m_context.markChanged();
}

QList<AccountProject> SessionDirectory::decorateProjects(const QList<AccountProject> &projects,
                                                         const QList<TodayTask> &openFolded,
                                                         const QList<TodayTask> &allFolded) const
{
    return decorateProjects(projects, ProjectTaskGroups(openFolded, allFolded));
}

QList<AccountProject> SessionDirectory::decorateProjects(QList<AccountProject> projects,
                                                         const ProjectTaskGroups &groups) const
{
    return decorateProjects(std::move(projects), groups, decoration());
}

SessionDirectory::Decoration SessionDirectory::decoration() const
{
    return Decoration {m_directoryPeople, m_departedIds, m_departedNames, m_store.account(),
                       m_store.projectOptions()};
}

QList<AccountProject> SessionDirectory::decorateProjects(QList<AccountProject> projects,
                                                         const ProjectTaskGroups &groups,
                                                         const Decoration &decoration)
{
    QSet<QString> employed;
    for (const KelvraPerson &person : decoration.people) {
        const QString id = person.id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            employed.insert(id);
    }
    const KelvraAccount *account = decoration.account ? &*decoration.account : nullptr;
    for (AccountProject &project : projects) {
        project.hiddenStaffIds = decoration.departedIds;
        project.hiddenStaffNames = decoration.departedNames;
        project.employedStaffIds = employed;
        project.addTaskAssignees(groups.openTasksNamed(project.name),
                                 groups.relatedTasks(project.id, project.name));
        project.applyAccountAvatar(account);
        const QString categoryKey = project.projectCategoryId.value_or(project.level);
        project.level = optionName(
            decoration.options.categories,
            [&categoryKey](const QString &id) { return id == categoryKey; }, project.level);
        const QString contractKey = project.contractTypeId.value_or(project.billingType);
        project.billingType = optionName(
            decoration.options.contracts,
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
        filled.hiddenStaffIds = m_departedIds;
        filled.hiddenStaffNames = m_departedNames;
        filled.employedStaffIds = employedIds;
        filled.memberAvatars = visibleProjectPeople(filled.memberAvatars, filled);
        applied << filled;
    }
    return applied;
}

bool SessionDirectory::holdsSession(const QString &token) const
{
    return m_store.source() == SessionSource::Account && m_store.sessionToken() == token;
}

QCoro::Task<void> SessionDirectory::reloadProjectMetrics(QString token)
{
    QPointer<SessionStore> self = m_context.storePointer();
    const auto current = [&] { return self && holdsSession(token); };
    if (!current())
        co_return;
    ProjectsReply reply;
    try {
        reply = co_await m_context.api().fetchProjects(token, true);
    } catch (...) {
        co_return;
    }
    if (!current() || reply.unavailable)
        co_return;
    StoreChangeBatch batch(m_context);
    ProjectOperations &projects = m_context.areas().projects();
    if (reply.projectOptions && reply.projectOptions->revision >= m_store.projectOptions().revision)
        projects.setProjectOptions(*reply.projectOptions);
    if (reply.pendingCooperationCount)
        projects.setPendingCooperationCount(reply.pendingCooperationCount);
    m_context.areas().customers().setCustomerTypesAvailable(reply.customerTypesAvailable);
    m_context.markChanged();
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
    m_context.areas().taskList().beginFoldUpdate();
    projects.setRemoteProjects(withMetrics(m_store.remoteProjects()));
    projects.setCatalogProjects(withMetrics(m_store.catalogProjects()));
    projects.setTaskProjectChoices(withMetrics(m_store.taskProjectChoices()));
    if (!m_directoryProfiles.isEmpty())
        applyDirectoryPeople(m_directoryProfiles);
    m_context.areas().taskList().endFoldUpdate();
}

void SessionDirectory::applySavedProject(const AccountProject &project)
{
    StoreChangeBatch batch(m_context);
    const AccountProject saved
        = project.applyingAccountAvatar(m_store.account() ? &*m_store.account() : nullptr);
    const auto indexOf = [&saved](const QList<AccountProject> &list) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).id == saved.id)
                return i;
        }
        return qsizetype(-1);
    };
    m_context.areas().taskList().beginFoldUpdate();
    QList<AccountProject> remote = m_store.remoteProjects();
    if (const qsizetype i = indexOf(remote); i >= 0)
        remote[i] = saved;
    else
        remote.prepend(saved);
    m_context.areas().projects().setRemoteProjects(remote);

    QList<AccountProject> catalog = m_store.catalogProjects();
    if (const qsizetype i = indexOf(catalog); i >= 0) {
        catalog[i] = catalog.at(i).merging(saved);
        m_context.areas().projects().setCatalogProjects(catalog);
    } else if (saved.operationMode == QStringLiteral("self")) {
        catalog.prepend(saved);
        m_context.areas().projects().setCatalogProjects(catalog);
    }

    QList<AccountProject> choices = m_store.taskProjectChoices();
    if (const qsizetype i = indexOf(choices); i >= 0)
        choices[i] = choices.at(i).merging(saved);
    else
        choices.prepend(saved);
    choices.removeIf([](const AccountProject &project) { return project.isEnded(); });
    m_context.areas().projects().setTaskProjectChoices(choices);
    m_context.areas().taskList().endFoldUpdate();

    m_context.areas().projects().setPendingCooperationCount(std::count_if(
        m_store.remoteProjects().cbegin(), m_store.remoteProjects().cend(),
        [](const AccountProject &project) { return project.isWaitingForCooperation(); }));
    m_context.areas().customers().setCustomerTypesAvailable(true);
    m_context.areas().projects().setProjectsUnavailable(false);
    m_context.markChanged();
}

QCoro::Task<bool> SessionDirectory::reloadDirectory(QString token)
{
    QPointer<SessionStore> self = m_context.storePointer();
    const auto current = [&] { return self && holdsSession(token); };
    if (!current())
        co_return false;
    std::pair<QList<KelvraPerson>, QList<KelvraPerson>> people;
    try {
        people = co_await m_context.api().fetchPeople(token);
    } catch (...) {
        co_return false;
    }
    if (!current())
        co_return false;
    StoreChangeBatch batch(m_context);
    m_departedIds.clear();
    m_departedNames.clear();
    for (const KelvraPerson &person : std::as_const(people.second)) {
        const QString id = person.id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            m_departedIds.insert(id);
        const QString name = person.name.trimmed();
        if (!name.isEmpty())
            m_departedNames.insert(name);
    }
    applyDirectoryPeople(people.first + people.second);
    co_return true;
}

void SessionDirectory::applyDirectoryPeople(const QList<KelvraPerson> &people, bool tasksFilled)
{
    const DirectoryIndex::Index index = DirectoryIndex::build(people);
    if (index.isEmpty())
        return;
    StoreChangeBatch batch(m_context);
    m_context.areas().taskList().beginFoldUpdate();
    m_directoryProfiles = people;
    m_directoryPeople.clear();
    for (const KelvraPerson &person : people) {
        if (!m_departedIds.contains(person.id.value_or(QString())))
            m_directoryPeople << person;
    }
    m_context.markChanged();
    TaskCaches &taskList = m_context.areas().taskList();
    // Tasks filled from these very people, and not changed since, would stay as they are.
    const bool filledAlready = tasksFilled
        || (m_filledTasksRevision == taskList.revision() && m_tasksFilledFrom == people);
    if (!filledAlready)
        taskList.changeTasks([&index](TodayTask &task) { DirectoryIndex::fillTask(task, index); });
    m_filledTasksRevision = taskList.revision();
    m_tasksFilledFrom = people;
    taskList.changeArchiveTasks(
        [&index](TodayTask &task) { DirectoryIndex::fillTask(task, index); });
    QSet<QString> employed;
    for (const KelvraPerson &person : std::as_const(m_directoryPeople)) {
        if (person.id)
            employed.insert(*person.id);
    }
    m_context.areas().projects().setRemoteProjects(
        applyDirectoryToProjects(m_store.remoteProjects(), index, employed));
    m_context.areas().projects().setCatalogProjects(
        applyDirectoryToProjects(m_store.catalogProjects(), index, employed));
    m_context.areas().projects().setTaskProjectChoices(
        applyDirectoryToProjects(m_store.taskProjectChoices(), index, employed));
    if (m_store.account()) {
        const auto hit = index.constFind(m_store.account()->openId);
        if (hit != index.cend()) {
            KelvraAccount account = *m_store.account();
            if (!hit->name.isEmpty())
                account.name = hit->name;
            account.avatarUrl = hit->avatarUrl;
            if (!hit->avatarColor.isEmpty())
                account.avatarColor = hit->avatarColor;
            m_context.areas().session().setAccount(account);
            m_context.areas().persistence().save();
        }
    }
    m_context.areas().taskList().endFoldUpdate();
}
