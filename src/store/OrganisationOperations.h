#pragma once

#include "AppDepartment.h"
#include "AppInvite.h"
#include "AppLeavePreview.h"
#include "AppStaffRecord.h"
#include "CompanyReply.h"

#include <QList>
#include <QMap>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct StaffPermissions;

// The organisation area: the company's name, the departments, the members last read and the
// entries this client saved since, and the writes of the organisation page (name, departments,
// entries, a member's leave). Each write needs a session; a refused token signs out; a sign-out
// empties the area.
class OrganisationOperations
{
public:
    explicit OrganisationOperations(StoreContext &context);

    // The name the service last stored; none until one was saved in this session.
    const std::optional<QString> &companyName() const { return m_companyName; }
    const QList<AppDepartment> &departments() const { return m_departments; }
    const QList<AppStaffRecord> &staff() const { return m_staff; }
    // Counts every change of the area's state.
    quint64 revision() const { return m_revision; }
    void clear();

    // Every member, left ones included, as the service lists them; the answer counts only for
    // the session that asked.
    QCoro::Task<QList<AppStaffRecord>> loadStaff();
    // The organisation with its departments, members and invitations; the answer counts only
    // for the session that asked.
    QCoro::Task<CompanyReply> loadCompany();
    // The name the service stored.
    QCoro::Task<QString> renameCompany(QString name);
    QCoro::Task<AppDepartment> createDepartment(QString name, std::optional<QString> parentId);
    // Then a full refresh, since a department's rights reach its members.
    QCoro::Task<AppDepartment> updateDepartment(AppDepartment department);
    // Sends "allowed" only when asked; a change of one's own entry refreshes everything.
    QCoro::Task<AppStaffRecord> updateStaff(AppStaffRecord record,
                                            std::optional<QString> loginEmail,
                                            std::optional<StaffPermissions> permissions,
                                            bool sendAllowed);
    // The organisation page's own exchanges: each needs a session and counts only for the
    // session that asked (else unauthorized). The invitation the service made for a phone.
    QCoro::Task<AppInvite> inviteByPhone(QString phone, QString departmentId,
                                         std::optional<QString> title);
    QCoro::Task<void> revokeInvite(QString code);
    // The organisation's new join code.
    QCoro::Task<QString> renewJoinCode();
    // What a leaving member still holds.
    QCoro::Task<AppLeavePreview> loadLeavePreview(QString memberId);
    QCoro::Task<void> deleteDepartment(QString departmentId);
    QCoro::Task<void> submitStaffLeave(QString memberId, std::optional<QString> successorId,
                                       QMap<QString, QString> taskAssignees,
                                       QMap<QString, QString> projectProducers);

private:
    void changed();

    StoreContext &m_context;
    std::optional<QString> m_companyName;
    QList<AppDepartment> m_departments;
    QList<AppStaffRecord> m_staff;
    quint64 m_revision = 0;
};
