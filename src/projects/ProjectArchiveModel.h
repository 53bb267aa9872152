#pragma once

#include "AccountProject.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class PageWriteGuard;
class SessionStore;

// The archive of ended projects over the board: whether it shows, the project an action works
// on (the panel cannot close meanwhile), its failure line and the deletion awaiting
// confirmation. Resumes or deletes one project at a time.
class ProjectArchiveModel : public QObject
{
    Q_OBJECT
public:
    using OpenProject = std::function<void(const AccountProject &project)>;

    ProjectArchiveModel(SessionStore *store, const PageWriteGuard &guard, OpenProject open,
                        QObject *parent = nullptr);

    bool isShown() const { return m_shown; }
    const std::optional<QString> &workingId() const { return m_workingId; }
    const QString &hint() const { return m_hint; }
    const std::optional<AccountProject> &pendingDelete() const { return m_pendingDelete; }

    void show();
    // Only while no action runs.
    bool canClose() const { return !m_workingId; }
    void close();
    // Closes the archive, then opens the project's detail.
    void openProject(const AccountProject &project);

    bool canResume(const AccountProject &project) const;
    bool canDelete() const;
    QCoro::Task<void> resumeCooperation(AccountProject project);
    // The context menu's "删除项目", then the confirmation's two buttons; the confirmed one
    // names the project it was shown for.
    void requestDelete(const AccountProject &project);
    void cancelDelete();
    QCoro::Task<void> confirmDelete(QString projectId);
    // Hidden, idle, without hint or pending project: another account, or the page afresh.
    void reset();

signals:
    void changed();

private:
    void begin(const QString &id);

    QPointer<SessionStore> m_store;
    const PageWriteGuard &m_guard;
    OpenProject m_open;
    bool m_shown = false;
    std::optional<QString> m_workingId;
    QString m_hint;
    std::optional<AccountProject> m_pendingDelete;
};
