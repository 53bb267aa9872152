#pragma once

#include "AccountProject.h"
#include "PageContext.h"
#include "PageModel.h"
#include "PageWriteGuard.h"
#include "ProjectBoardRules.h"

#include <QPointer>
#include <QSet>

#include <QCoro/QCoroTask>

class ProjectArchiveModel;
class ProjectDeletion;
class SessionStore;

// The projects board: the projects the member sees and those a chip lists, the overview's
// figures, the selection, and the two flows over it (deletion, archive). Opening a project or
// the new-project sheet goes through the main window's sheets. Emits `changed` once per change.
class ProjectsPageModel : public PageModel
{
    Q_OBJECT
public:
    ProjectsPageModel(const PageContext &context, QObject *parent = nullptr);
    ~ProjectsPageModel() override;

    void resetToDefaults() override;
    const Clock &clock() const { return *m_context.clock; }

    bool isSignedIn() const;
    // The account is a super admin: the create button shows.
    bool canCreate() const;
    // Placeholders stand in while the first load runs with no project to show.
    bool showsPlaceholders() const;

    const QList<AccountProject> &visibleProjects() const { return m_visible; }
    const QList<AccountProject> &listedProjects() const { return m_listed; }
    const QList<AccountProject> &archivedProjects() const { return m_archived; }
    const ProjectBoardRules::Overview &overview() const { return m_overview; }
    const QList<ProjectBoardRules::CycleRow> &cycleRows() const { return m_cycleRows; }

    const QString &selectedFilter() const { return m_filter; }
    void setSelectedFilter(const QString &filter);

    void openProject(const AccountProject &project);
    void beginCreatingProject();
    // A project's detail or the new-project sheet shows over the page.
    bool isShowingDetail() const { return m_isShowingDetail; }

    // Selection: kept and tested, though no control of the page turns it on.
    bool isSelecting() const { return m_selecting; }
    void setSelecting(bool selecting);
    bool isSelected(const QString &id) const { return m_selectedIds.contains(id); }
    void toggleSelection(const QString &id);
    QStringList selectedListedIds() const;
    bool allListedSelected() const;
    void toggleSelectAll();
    bool pendingBatchDelete() const { return m_pendingBatchDelete; }
    void setPendingBatchDelete(bool pending);
    // The selection's confirmation, for the ids it was shown with.
    void confirmBatchDelete(const QStringList &ids);

    ProjectDeletion &deletion() const { return *m_deletion; }
    ProjectArchiveModel &archive() const { return *m_archive; }

    // The pulled refresh: every task read again, silently; nothing for a guest.
    QCoro::Task<void> refresh();

signals:
    void changed();

private:
    void readStore();
    void relist();
    void sheetsChanged();
    void accountChanged();
    void deletionEnded(const QStringList &deleted);
    std::optional<QString> selectedProjectId() const;

    PageContext m_context;
    QPointer<SessionStore> m_store;
    PageWriteGuard m_guard;
    QString m_filter = ProjectBoardRules::allFilter;
    bool m_selecting = false;
    QSet<QString> m_selectedIds;
    bool m_pendingBatchDelete = false;
    QList<AccountProject> m_createdProjects;
    bool m_isShowingDetail = false;
    std::optional<QString> m_shownProjectId;
    bool m_shownCreating = false;
    quint64 m_accountGeneration = 0;
    QList<AccountProject> m_visible;
    QList<AccountProject> m_allInOrder;
    QList<AccountProject> m_listed;
    QList<AccountProject> m_archived;
    ProjectBoardRules::Overview m_overview;
    QList<ProjectBoardRules::CycleRow> m_cycleRows;
    ProjectDeletion *m_deletion;
    ProjectArchiveModel *m_archive;
};
