#pragma once

#include "CreateProjectModel.h"
#include "ProjectOption.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class SessionStore;

// The editor of one option list of the organisation: its enabled values, the rename panel with
// the revision taken when it opened, the one row in delete confirmation, and the write that
// runs. Each change is one write of the catalogue through the store.
class ProjectOptionsEditorModel : public QObject
{
    Q_OBJECT
public:
    ProjectOptionsEditorModel(SessionStore *store, const ProjectOptionEditorRoute &route,
                              QObject *parent = nullptr);

    const ProjectOptionEditorRoute &route() const { return m_route; }
    // "项目分类" for categories, "签约类型" otherwise.
    QString listLabel() const;
    QList<ProjectOption> visibleOptions() const;

    const std::optional<ProjectOption> &renameTarget() const { return m_renameTarget; }
    const std::optional<QString> &deleteTarget() const { return m_deleteTarget; }
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    bool isBusy() const { return m_busy; }
    // The last failed write's line, a key or the service's text; empty for none.
    const QString &feedback() const { return m_feedback; }
    bool isInConfirmation(const ProjectOption &option) const;

    // A click on a value's name: ends its confirmation, else opens its rename panel.
    void tapOption(const ProjectOption &option);
    void beginDelete(const ProjectOption &option);
    void cancelDelete();
    QCoro::Task<void> confirmDelete(ProjectOption option);
    QCoro::Task<void> confirmRename();
    void closeRenamePanel();

signals:
    void changed();

private:
    QCoro::Task<bool> saveOption(ProjectOption option, std::optional<QString> name,
                                 std::optional<bool> enabled, qint64 revision);
    qint64 currentRevision() const;

    QPointer<SessionStore> m_store;
    ProjectOptionEditorRoute m_route;
    std::optional<ProjectOption> m_renameTarget;
    std::optional<QString> m_deleteTarget;
    QString m_name;
    qint64 m_renameRevision = 0;
    bool m_busy = false;
    QString m_feedback;
};
