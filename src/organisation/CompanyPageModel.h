#pragma once

#include "AccountRights.h"
#include "AppDepartment.h"
#include "AppStaffRecord.h"
#include "CompanyNode.h"
#include "OrganisationRules.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class CompanyInvitations;
class DepartmentSettingsModel;
class DirectoryReload;
class LeaveHandover;
class Scheduler;
class SessionStore;
class StaffFormModel;
class StaffSelection;

// The organisation pane: the organisation as last read (the newest load wins, an answer for
// another account is dropped), the chosen tree node and its members, the message line, the busy
// state of the pane's writes, and the flows over it (selection, invitations and join code, leave
// hand-over, the staff form and the department settings). Every write needs the organisation
// right, asked when it is offered and again when it runs. Emits `changed` once per change.
class CompanyPageModel : public QObject
{
    Q_OBJECT
public:
    // The texts a member row shows.
    struct RowTexts
    {
        QString job;
        QString email;
        std::optional<QString> avatarURL;
        QString avatarColor;
        std::optional<QString> departmentName;
    };

    CompanyPageModel(SessionStore *store, Scheduler &scheduler, QObject *parent = nullptr);
    ~CompanyPageModel() override;

    const QList<AppDepartment> &departments() const { return m_departments; }
    const QList<AppStaffRecord> &rows() const { return m_rows; }
    const QList<AppStaffRecord> &visibleRows() const { return m_visible; }
    // The shown members apart from the founder.
    QStringList selectableIds() const;
    RowTexts rowTexts(const AppStaffRecord &member) const;
    const CompanyNode &selected() const { return m_selected; }
    // Another node ends selection mode.
    void selectNode(const CompanyNode &node);
    QList<OrganisationRules::TreeItem> treeItems() const;
    qsizetype memberCount(const CompanyNode &node) const;
    const QString &hint() const { return m_hint; }

    bool isWorking() const { return m_working; }
    bool isLeaving() const;
    bool isBusy() const { return m_working || isLeaving(); }
    bool canEditOrganization() const;
    // The row menu's "离职": a super admin's, for a member who may leave, while nothing runs.
    bool offersLeave(const AppStaffRecord &member) const;

    QCoro::Task<void> load();
    // The pane came on screen: the organisation is read unless a load already started.
    void appeared();

    StaffSelection &selection() const { return *m_selection; }
    CompanyInvitations &invitations() const { return *m_invitations; }
    LeaveHandover &leave() const { return *m_leave; }
    // The header's "选择".
    void toggleSelecting();
    void toggleSelection(const QString &id);
    void toggleSelectAll();
    bool allSelected() const;

    QList<OrganisationRules::MoveTarget> moveTargets() const;
    QCoro::Task<void> moveSelection(OrganisationRules::MoveTarget target);
    // A member dropped on a tree row; none for "全员".
    QCoro::Task<void> moveMember(QString id, std::optional<QString> departmentId);
    QCoro::Task<void> addDepartment();
    // The row menu's "离职".
    void requestLeave(const AppStaffRecord &member);

    // Panels: each open while its state holds.
    StaffFormModel *staffForm() const { return m_staffForm; }
    void openStaffSettings(const AppStaffRecord &member);
    void closeStaffForm();
    DepartmentSettingsModel *departmentSettings() const { return m_departmentSettings; }
    void openDepartmentSettings(const QString &id);
    void closeDepartmentSettings();
    bool isShowingInvite() const { return m_showingInvite; }
    void openInvitations();
    void closeInvitations();

signals:
    void changed();

private:
    QCoro::Task<void> performWork(std::function<QCoro::Task<void>()> work);
    QCoro::Task<void> saveMoves(QStringList ids, std::optional<QString> target);
    QCoro::Task<void> saveOne(AppStaffRecord member);
    QCoro::Task<void> createDepartment();
    void applySavedRow(const AppStaffRecord &saved);
    void applyDepartmentSaved(const AppDepartment &department);
    void departmentDeleted(const QString &id);
    void setRows(QList<AppStaffRecord> rows);
    void relist();
    void setHint(const QString &hint);
    void setWorking(bool working);
    void busyChanged();
    void storeChanged();
    QList<AppStaffRecord> departmentMembers(const QString &id) const;

    QPointer<SessionStore> m_store;
    Scheduler &m_scheduler;
    QString m_companyName;
    QList<AppDepartment> m_departments;
    QList<AppStaffRecord> m_rows;
    QList<AppStaffRecord> m_visible;
    CompanyNode m_selected;
    QString m_hint;
    bool m_working = false;
    bool m_showingInvite = false;
    StaffSelection *m_selection;
    CompanyInvitations *m_invitations;
    LeaveHandover *m_leave;
    StaffFormModel *m_staffForm = nullptr;
    DepartmentSettingsModel *m_departmentSettings = nullptr;
    DirectoryReload *m_reload = nullptr;
    quint64 m_accountGeneration = 0;
    // The rights the pane was last drawn with.
    std::optional<AccountRights> m_rights;
    quint64 m_loadsStarted = 0;
};
