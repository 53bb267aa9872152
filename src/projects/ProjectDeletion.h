#pragma once

#include "AccountProject.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class PageWriteGuard;
class SessionStore;

// The board's deletion: the project awaiting confirmation, the one deletion that may run at a
// time, and the failure line it leaves above the grid.
class ProjectDeletion : public QObject
{
    Q_OBJECT
public:
    // Told the ids that went to the trash (none after a failure) once a deletion ends for the
    // page that started it.
    using Ended = std::function<void(const QStringList &deleted)>;

    ProjectDeletion(SessionStore *store, const PageWriteGuard &guard, Ended ended,
                    QObject *parent = nullptr);

    bool isDeleting() const { return m_isDeleting; }
    // The last failure's line, a key or the service's text; empty for none.
    const QString &hint() const { return m_hint; }
    const std::optional<AccountProject> &pendingDelete() const { return m_pendingDelete; }
    bool showsConfirmation() const { return m_showsConfirmation && m_pendingDelete.has_value(); }
    // The context menu offers deleting only then.
    bool offersDelete(bool selecting) const;

    // The context menu's "删除": asks for confirmation unless a deletion runs.
    void requestDelete(const AccountProject &project);
    // The confirmation's two buttons; any dismissal is a cancel. The confirmed one names the
    // project it was shown for.
    void cancel();
    void confirm(const QString &projectId);
    // Moves the projects to the trash; one at a time, nothing for no id.
    QCoro::Task<void> deleteProjects(QStringList ids);
    // Back to no deletion pending, no hint; a deletion in flight ends without writing.
    void reset();

signals:
    void changed();

private:
    QPointer<SessionStore> m_store;
    const PageWriteGuard &m_guard;
    Ended m_ended;
    bool m_isDeleting = false;
    QString m_hint;
    std::optional<AccountProject> m_pendingDelete;
    bool m_showsConfirmation = false;
};
