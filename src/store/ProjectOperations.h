#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

class StoreContext;
struct AccountProject;
struct ProjectOptionRequest;
struct ProjectRequest;

// Project writes and the project-level check of the projects page.
class ProjectOperations
{
public:
    explicit ProjectOperations(StoreContext &context);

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
};
