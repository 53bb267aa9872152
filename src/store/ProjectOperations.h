#pragma once

#include "AccountProject.h"
#include "ProjectOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct ProjectOptionRequest;
struct ProjectRequest;

// The project area: the account's projects, the catalogue, the projects a task may name, the
// option catalogue and the cooperation count, the writes that change them and the project-level
// check of the projects page. Empty until the first refresh and again after a sign-out.
class ProjectOperations
{
public:
    explicit ProjectOperations(StoreContext &context);

    const QList<AccountProject> &remoteProjects() const { return m_remoteProjects; }
    const QList<AccountProject> &catalogProjects() const { return m_catalogProjects; }
    const QList<AccountProject> &taskProjectChoices() const { return m_taskProjectChoices; }
    const ProjectOptions &projectOptions() const { return m_projectOptions; }
    bool projectsUnavailable() const { return m_projectsUnavailable; }
    std::optional<qint64> pendingCooperationCount() const { return m_pendingCooperationCount; }
    // The projects of the catalog, the task choices and the list, each id (else name) once.
    QList<AccountProject> knownProjects() const;

    // What a refresh or a directory reload read. The two lists the tasks link to rebuild the
    // task area's derived lists (at the end of its fold update when one is open).
    void setRemoteProjects(const QList<AccountProject> &projects);
    void setCatalogProjects(const QList<AccountProject> &projects);
    void setTaskProjectChoices(QList<AccountProject> projects);
    void setProjectOptions(const ProjectOptions &options);
    void setProjectsUnavailable(bool unavailable);
    void setPendingCooperationCount(std::optional<qint64> count);
    void clear();

    // A super admin edits every project; others only projects they produce, with the right to
    // see and edit projects.
    bool canEditProject(const AccountProject &project) const;

    // Both store the project answered and return it; an answer for an earlier session is not
    // stored but refused as unauthorized.
    QCoro::Task<AccountProject> createProject(ProjectRequest request);
    QCoro::Task<AccountProject> updateProject(QString projectId, ProjectRequest request);
    // Starts an ended cooperation again; other phases are left as they are.
    QCoro::Task<void> resumeProjectCooperation(QString projectId);
    // Workspace administrators only; the catalogue answered becomes the store's and renames
    // the projects' category and contract type.
    QCoro::Task<void> saveProjectOption(ProjectOptionRequest request);
    // Moves each project to the trash; on success they leave the store's lists.
    QCoro::Task<void> moveProjectsToTrash(QStringList projectIds);

private:
    StoreContext &m_context;
    QList<AccountProject> m_remoteProjects;
    QList<AccountProject> m_catalogProjects;
    QList<AccountProject> m_taskProjectChoices;
    ProjectOptions m_projectOptions;
    bool m_projectsUnavailable = false;
    std::optional<qint64> m_pendingCooperationCount;
    // The known projects made of shared copies of the three lists, while those are the lists
    // held: a list changed since is another list (the copies held here see to that).
    struct KnownProjects
    {
        QList<AccountProject> catalog;
        QList<AccountProject> choices;
        QList<AccountProject> remote;
        QList<AccountProject> known;
    };
    mutable std::optional<KnownProjects> m_known;
};
