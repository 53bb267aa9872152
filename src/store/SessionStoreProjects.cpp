#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"
#include "SessionStoreRefusal.h"

#include "KelvraAPIError.h"
#include "KelvraProjectRecord.h"
#include "ProjectOptions.h"
#include "SessionPermissions.h"

#include <QPointer>

#include <algorithm>

namespace {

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

bool isWaitingForCooperation(const AccountProject &project)
{
    return project.cooperationStatus.contains(QStringLiteral("待合作"))
        || project.cooperationStatus == QStringLiteral("待启动");
}

} // namespace

SessionStore::SessionCheck SessionStore::takeSessionCheck() const
{
    if (!m_sessionToken)
        throw KelvraAPIError::unauthorized();
    return {*m_sessionToken, m_authenticationGeneration};
}

bool SessionStore::sessionCheckHolds(const SessionCheck &check) const
{
    return m_sessionToken == check.token && m_authenticationGeneration == check.generation;
}

QCoro::Task<void> SessionStore::runFullRefresh()
{
    if (m_source != SessionSource::Account)
        co_return;
    m_taskCursor.reset();
    co_await requestRefresh(true, true);
}

QStringList SessionStore::distinctIds(const QStringList &ids)
{
    QStringList kept;
    for (const QString &id : ids) {
        if (!id.isEmpty() && !kept.contains(id))
            kept << id;
    }
    return kept;
}

bool SessionStore::canEditProject(const AccountProject &project) const
{
    if (m_account && m_account->isSuper)
        return true;
    if (!m_permissions->canSeeProjects() || !m_permissions->canEditProjects())
        return false;
    return m_account && project.producerId && *project.producerId == m_account->openId;
}

QCoro::Task<AccountProject> SessionStore::createProject(QJsonObject body)
{
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    const KelvraProjectRecord record
        = co_await refusalSignsOut(m_api.saveProject(check.token, body), check.token);
    // A project answered for an earlier session is not stored into the current one.
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    const AccountProject project = AccountProject::fromRecord(record).applyingAccountAvatar(
        m_account ? &*m_account : nullptr);
    applySavedProject(project);
    co_return project;
}

QCoro::Task<AccountProject> SessionStore::updateProject(QString projectId, QJsonObject body)
{
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    const QJsonObject reply = co_await refusalSignsOut(
        m_api.patchJSON(QStringLiteral("app/projects/") + KelvraAPI::pathSegment(projectId), body,
                        check.token),
        check.token);
    const std::optional<KelvraProjectRecord> record = KelvraProjectRecord::fromJson(reply);
    if (!record)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目没写下")));
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    const AccountProject fresh = AccountProject::fromRecord(*record);
    AccountProject project = fresh;
    for (const AccountProject &held : m_remoteProjects) {
        if (held.id == projectId) {
            project = held.merging(fresh);
            break;
        }
    }
    project = project.applyingAccountAvatar(m_account ? &*m_account : nullptr);
    applySavedProject(project);
    co_return project;
}

QCoro::Task<void> SessionStore::resumeProjectCooperation(QString projectId)
{
    const auto found = std::find_if(
        m_remoteProjects.cbegin(), m_remoteProjects.cend(),
        [&projectId](const AccountProject &project) { return project.id == projectId; });
    if (found == m_remoteProjects.cend())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目已更新，请刷新后重试")));
    const AccountProject project = *found;
    if (!canEditProject(project))
        throw KelvraAPIError::forbidden(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "仅项目负责人可编辑")));
    if (project.cooperationPhase() != CooperationPhase::Ended)
        co_return;
    const QJsonObject body {{QStringLiteral("status"), QStringLiteral("合作中")},
                            {QStringLiteral("expectedVersion"), project.version}};
    co_await updateProject(projectId, body);
}

QCoro::Task<void> SessionStore::saveProjectOption(QJsonObject body)
{
    if (!m_account || !m_account->isSuper || !m_sessionToken)
        throw KelvraAPIError::forbidden(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "仅工作区管理员可管理项目选项")));
    QPointer<SessionStore> self(this);
    const QString token = *m_sessionToken;
    const ProjectOptions options
        = co_await refusalSignsOut(m_api.saveProjectOptions(token, body), token);
    if (!self || m_sessionToken != token)
        co_return;
    ChangeBatch batch(this);
    m_projectOptions = options;
    markChanged();
    beginFoldUpdate();
    setRemoteProjects(namedByOptions(m_remoteProjects, options));
    setCatalogProjects(namedByOptions(m_catalogProjects, options));
    endFoldUpdate();
    m_taskProjectChoices = namedByOptions(m_taskProjectChoices, options);
}

QCoro::Task<void> SessionStore::moveProjectsToTrash(QStringList projectIds)
{
    const QStringList ids = distinctIds(projectIds);
    if (ids.isEmpty())
        co_return;
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    std::exception_ptr failure;
    try {
        for (const QString &id : ids) {
            if (!sessionCheckHolds(check))
                throw KelvraAPIError::unauthorized();
            co_await refusalSignsOut(m_api.requireCapability(check.token), check.token);
            if (!self || !sessionCheckHolds(check))
                throw KelvraAPIError::unauthorized();
            KelvraRequest request = KelvraAPI::deleteRequest(QStringLiteral("app/projects/")
                                                                 + KelvraAPI::pathSegment(id)
                                                                 + QStringLiteral("/trash"),
                                                             check.token);
            request.timeoutSeconds = 15;
            co_await refusalSignsOut(m_api.send(request), check.token);
            if (!self || !sessionCheckHolds(check))
                throw KelvraAPIError::unauthorized();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // With the store gone nothing is left to refresh, but a failure is still the caller's.
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (failure) {
        if (sessionCheckHolds(check) && m_source == SessionSource::Account)
            co_await runFullRefresh();
        std::rethrow_exception(failure);
    }

    ChangeBatch batch(this);
    const auto trashed = [&ids](const AccountProject &project) { return ids.contains(project.id); };
    beginFoldUpdate();
    QList<AccountProject> remote = m_remoteProjects;
    remote.removeIf(trashed);
    setRemoteProjects(remote);
    QList<AccountProject> catalog = m_catalogProjects;
    catalog.removeIf(trashed);
    setCatalogProjects(catalog);
    endFoldUpdate();
    m_taskProjectChoices.removeIf(trashed);
    m_pendingCooperationCount = std::count_if(m_remoteProjects.cbegin(), m_remoteProjects.cend(),
                                              isWaitingForCooperation);
    markChanged();
}
