#pragma once

#include <QMap>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct AppDepartment;
struct AppStaffRecord;
struct StaffPermissions;

// Writes of the organisation page: the company's name, departments, members' entries and a
// member's leave. Each needs a session; a refused token signs out.
class OrganisationOperations
{
public:
    explicit OrganisationOperations(StoreContext &context);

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
    QCoro::Task<void> submitStaffLeave(QString memberId, std::optional<QString> successorId,
                                       QMap<QString, QString> taskAssignees,
                                       QMap<QString, QString> projectProducers);

private:
    StoreContext &m_context;
};
