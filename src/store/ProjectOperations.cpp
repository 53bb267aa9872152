/*
 * Keeps the project lists and options in memory and sends project writes to the service, storing a
 * result only once the write has succeeded. The setters of the remote and catalog lists are the
 * path to the task area: they compare, replace, mark the change and ask for a rebuild, and writes
 * that change both lists bracket them in one fold update. Created and updated projects take
 * another way, through the directory area's applySavedProject. Code that runs after an await reads
 * the account and lists from the store again, since they may have changed meanwhile.
 */
#include "ProjectOperations.h"
#include "KelvraProjectsAPI.h"
#include "StoreInternals.h"

#include "AccountProject.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraProjectRecord.h"
#include "ProjectOptionRequest.h"
#include "ProjectOptions.h"
#include "ProjectRequest.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreAreas.h"
#include "StoreContext.h"
#include "StoreFailure.h"
#include "TaskCaches.h"

#include <algorithm>

namespace {

// The first matching option wins. Without a match the current name stays, so a catalogue that
// lacks a project's category does not blank it.
QString optionName(const QList<ProjectOption> &options,
                   const std::function<bool(const ProjectOption &)> &matches,
                   const QString &current)
{
    for (const ProjectOption &option : options) {
        if (matches(option))
            return option.name;
    }
    return current;
}

AccountProject namedByOptions(AccountProject project, const ProjectOptions &options)
{
    // Both lookups ask this untouched copy, so the level written first cannot influence which
    // contract type matches.
    const AccountProject original = project;
    project.level = optionName(
        options.categories,
        [&original](const ProjectOption &option) { return original.hasCategory(option.id); },
        project.level);
    project.billingType = optionName(
        options.contracts,
        [&original](const ProjectOption &option) { return original.hasContractType(option.id); },
        project.billingType);
    return project;
}

QList<AccountProject> namedByOptions(const QList<AccountProject> &projects,
                                     const ProjectOptions &options)
{
    QList<AccountProject> named;
    named.reserve(projects.size());
    for (const AccountProject &project : projects)
        named << namedByOptions(project, options);
    return named;
}

// The pointer leads into the store's own account and is null when signed out. Fetch it anew after
// an await instead of keeping it across one.
const KelvraAccount *accountOf(const SessionStore &store)
{
    return store.account() ? &*store.account() : nullptr;
}

// Carries only the new status and the version of the copy held here; the other fields stay as a
// fresh request has them.
ProjectRequest resumedCooperation(const AccountProject &project)
{
    ProjectRequest request;
    request.status = QStringLiteral("合作中");
    request.expectedVersion = project.version;
    return request;
}

} // namespace

ProjectOperations::ProjectOperations(StoreContext &context)
    : m_context(context)
    , m_projectOptions(ProjectOptions::defaults())
{ }

QList<AccountProject> ProjectOperations::knownProjects() const
{
    // Rows that name their projects ask for this one by one.
    const auto held = [](const QList<AccountProject> &kept, const QList<AccountProject> &list) {
        // Sharing storage proves a list unchanged without comparing projects. The copies in
        // m_known keep that storage shared, so an edit in place detaches the member and the test
        // fails. Empty lists are matched by size alone, as they need not share storage.
        return kept.size() == list.size() && (list.isEmpty() || kept.isSharedWith(list));
    };
    if (m_known && held(m_known->catalog, m_catalogProjects)
        && held(m_known->choices, m_taskProjectChoices) && held(m_known->remote, m_remoteProjects))
        return m_known->known;
    QList<AccountProject> known;
    QSet<QString> keys;
    // The order decides which copy is kept: a project with id 7 in both the catalog and the remote
    // list comes from the catalog.
    for (const QList<AccountProject> *list :
         {&m_catalogProjects, &m_taskProjectChoices, &m_remoteProjects}) {
        for (const AccountProject &project : *list) {
            // The name stands in only for a blank id, and a project with neither is left out. Two
            // projects with the same name but different ids both stay.
            QString key = project.id.trimmed();
            if (key.isEmpty())
                key = project.name.trimmed();
            if (key.isEmpty() || keys.contains(key))
                continue;
            keys.insert(key);
            known << project;
        }
    }
    m_known = KnownProjects {m_catalogProjects, m_taskProjectChoices, m_remoteProjects, known};
    return known;
}

void ProjectOperations::setRemoteProjects(const QList<AccountProject> &projects)
{
    // The same projects again change nothing, and rebuild nothing derived from them.
    if (projects == m_remoteProjects)
        return;
    // The batch lives until the setter returns, so it spans both the mark and the rebuild request.
    StoreChangeBatch batch(m_context);
    m_remoteProjects = projects;
    m_context.markChanged();
    m_context.areas().taskList().rebuildOrDefer();
}

void ProjectOperations::setCatalogProjects(const QList<AccountProject> &projects)
{
    if (projects == m_catalogProjects)
        return;
    StoreChangeBatch batch(m_context);
    m_catalogProjects = projects;
    m_context.markChanged();
    m_context.areas().taskList().rebuildOrDefer();
}

// Unlike the two setters above, this one asks for no rebuild of the task list.
void ProjectOperations::setTaskProjectChoices(QList<AccountProject> projects)
{
    if (projects == m_taskProjectChoices)
        return;
    m_taskProjectChoices = std::move(projects);
    m_context.markChanged();
}

void ProjectOperations::setProjectOptions(const ProjectOptions &options)
{
    // There is no comparison here, so storing equal options still marks a change.
    m_projectOptions = options;
    m_context.markChanged();
}

void ProjectOperations::setProjectsUnavailable(bool unavailable)
{
    m_projectsUnavailable = unavailable;
    m_context.markChanged();
}

void ProjectOperations::setPendingCooperationCount(std::optional<qint64> count)
{
    m_pendingCooperationCount = count;
    m_context.markChanged();
}

void ProjectOperations::clear()
{
    StoreChangeBatch batch(m_context);
    // Going through the setter lets the task area rebuild without these projects; if the list is
    // already empty it returns at once.
    setRemoteProjects({});
    m_projectOptions = ProjectOptions::defaults();
    setCatalogProjects({});
    m_taskProjectChoices.clear();
    m_projectsUnavailable = false;
    m_pendingCooperationCount.reset();
    // The cache holds copies of the lists, so it is dropped too, or the former account's projects
    // would stay in memory.
    m_known.reset();
}

bool ProjectOperations::canEditProject(const AccountProject &project) const
{
    const SessionStore &store = m_context.store();
    const KelvraAccount *account = accountOf(store);
    if (account && account->isSuper)
        return true;
    if (!store.permissions().canSeeProjects() || !store.permissions().canEditProjects())
        return false;
    // Both rights alone are not enough: the account must also be the project's producer. A project
    // without a producer is therefore editable by a super account only, and without an account the
    // answer is no.
    return account && project.producerId && *project.producerId == account->openId;
}

QCoro::Task<AccountProject> ProjectOperations::createProject(ProjectRequest request)
{
    SessionStore &store = m_context.store();
    const KelvraAPI &api = m_context.api();
    // Filled by the callback below through a reference, which holds because the coroutine's frame
    // outlives the awaited write.
    AccountProject project;
    // A project answered for an earlier session is not stored into the current one.
    co_await m_context.write<KelvraProjectRecord>(
        WriteRules::read(),
        [&api, request](QString token) {
            return KelvraProjectsAPI::saveProject(api, token, request);
        },
        [&](KelvraProjectRecord &record) {
            project = AccountProject::fromRecord(record).applyingAccountAvatar(accountOf(store));
            m_context.areas().directory().applySavedProject(project);
        });
    co_return project;
}

QCoro::Task<AccountProject> ProjectOperations::updateProject(QString projectId,
                                                             ProjectRequest request)
{
    SessionStore &store = m_context.store();
    const KelvraAPI &api = m_context.api();
    AccountProject project;
    co_await m_context.write<KelvraProjectRecord>(
        WriteRules::read(),
        [&api, projectId, request](QString token) {
            return KelvraProjectsAPI::updateProject(api, token, projectId, request);
        },
        [&](KelvraProjectRecord &record) {
            const AccountProject fresh = AccountProject::fromRecord(record);
            project = fresh;
            // The answer is merged into the copy from the remote list, if there is one. A project
            // held only in the catalog or the task choices is taken as the service answered it.
            for (const AccountProject &held : store.remoteProjects()) {
                if (held.id == projectId) {
                    project = held.merging(fresh);
                    break;
                }
            }
            project = project.applyingAccountAvatar(accountOf(store));
            m_context.areas().directory().applySavedProject(project);
        });
    co_return project;
}

QCoro::Task<void> ProjectOperations::resumeProjectCooperation(QString projectId)
{
    const QList<AccountProject> &projects = m_context.store().remoteProjects();
    const auto found
        = std::find_if(projects.cbegin(), projects.cend(),
                       [&projectId](const AccountProject &p) { return p.id == projectId; });
    if (found == projects.cend())
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目已更新，请刷新后重试")));
    const AccountProject project = *found;
    if (!canEditProject(project))
        throw StoreFailure::forbidden(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "仅项目负责人可编辑")));
    // The checks run in a fixed order: an unknown project and a missing right both throw before
    // the phase is looked at. A caller without the right is thus refused even when there is
    // nothing to resume.
    if (project.cooperationPhase() != CooperationPhase::Ended)
        co_return;
    // The answer is not needed here, as updateProject has already stored it. Its failures pass on
    // to the caller.
    co_await updateProject(projectId, resumedCooperation(project));
}

QCoro::Task<void> ProjectOperations::saveProjectOption(ProjectOptionRequest request)
{
    SessionStore &store = m_context.store();
    // Checked before any request is made, so a session without a token fails here as forbidden.
    if (!store.account() || !store.account()->isSuper || !store.sessionToken())
        throw StoreFailure::forbidden(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "仅工作区管理员可管理项目选项")));
    // Nothing is stored for a session that has changed, and that is no failure.
    WriteRules rules = WriteRules::read();
    rules.guard = WriteRules::Guard::Token;
    rules.ended = WriteRules::Ended::Dropped;
    const KelvraAPI &api = m_context.api();
    co_await m_context.write<ProjectOptions>(
        rules,
        [&api, request](QString token) {
            return KelvraProjectsAPI::saveProjectOptions(api, token, request);
        },
        [this, &store](ProjectOptions &options) {
            m_projectOptions = options;
            m_context.markChanged();
            // Each of the two setters asks for a rebuild. Within the open fold update these wait
            // for its end, so the task lists are not rebuilt between them with only one list
            // renamed.
            m_context.areas().taskList().beginFoldUpdate();
            setRemoteProjects(namedByOptions(store.remoteProjects(), options));
            setCatalogProjects(namedByOptions(store.catalogProjects(), options));
            m_context.areas().taskList().endFoldUpdate();
            m_taskProjectChoices = namedByOptions(store.taskProjectChoices(), options);
        });
}

QCoro::Task<void> ProjectOperations::moveProjectsToTrash(QStringList projectIds)
{
    // Repeated ids are sent once, and an empty selection ends without a request.
    const QStringList ids = StoreContext::distinctIds(projectIds);
    if (ids.isEmpty())
        co_return;
    const QPointer<SessionStore> alive = m_context.storePointer();
    const KelvraAPI &api = m_context.api();
    co_await m_context.writeEach(
        WriteRules::unguarded(), ids,
        [&api](QString id, QString token) {
            return KelvraProjectsAPI::trashProject(api, token, id);
        },
        BatchEnd::RefreshAfterFailure);
    // The store may be destroyed while the requests run, and m_context must not be touched then.
    // If the await throws, nothing below runs and no project is removed here.
    if (!alive)
        co_return;

    SessionStore &store = m_context.store();
    StoreChangeBatch batch(m_context);
    const auto trashed = [&ids](const AccountProject &project) { return ids.contains(project.id); };
    m_context.areas().taskList().beginFoldUpdate();
    // A copy is filtered, not the member itself: the setter compares against the member, and would
    // find no difference and skip the rebuild if that had been edited in place.
    QList<AccountProject> remote = store.remoteProjects();
    remote.removeIf(trashed);
    setRemoteProjects(remote);
    QList<AccountProject> catalog = store.catalogProjects();
    catalog.removeIf(trashed);
    setCatalogProjects(catalog);
    m_context.areas().taskList().endFoldUpdate();
    m_taskProjectChoices.removeIf(trashed);
    // Counted after the remote list has lost the trashed projects: with three waiting and one of
    // them trashed, the count becomes 2.
    m_pendingCooperationCount = std::count_if(
        store.remoteProjects().cbegin(), store.remoteProjects().cend(),
        [](const AccountProject &project) { return project.isWaitingForCooperation(); });
    m_context.markChanged();
}
