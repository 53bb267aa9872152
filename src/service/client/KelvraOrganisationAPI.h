#pragma once

#include "CancelToken.h"
#include "KelvraAPI.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class QDateTime;
struct StaffLeaveRequest;
struct StaffUpdate;
struct AppDepartment;
struct AppInvite;
struct AppLeavePreview;
struct AppStaffRecord;
struct CompanyReply;

// The organisation: company, join code, invitations, departments and staff.
// Each is one exchange over `api`, which the call copies.
namespace KelvraOrganisationAPI {

QCoro::Task<CompanyReply> fetchCompany(KelvraAPI api, QString token, CancelToken cancel = {});
// The name the service stored.
QCoro::Task<QString> renameCompany(KelvraAPI api, QString token, QString name,
                                   CancelToken cancel = {});
// An invitation carrying only the new join code.
QCoro::Task<AppInvite> renewJoinCode(KelvraAPI api, QString token, CancelToken cancel = {});
QCoro::Task<AppInvite> inviteByPhone(KelvraAPI api, QString token, QString phone,
                                     QString departmentId, std::optional<QString> title = {},
                                     CancelToken cancel = {});
QCoro::Task<void> revokeInvite(KelvraAPI api, QString token, QString code, CancelToken cancel = {});
// Sends the name and the permissions only.
QCoro::Task<AppDepartment> updateDepartment(KelvraAPI api, QString token, AppDepartment department,
                                            CancelToken cancel = {});
QCoro::Task<AppDepartment> createDepartment(KelvraAPI api, QString token, QString name,
                                            std::optional<QString> parentId = {},
                                            CancelToken cancel = {});
QCoro::Task<void> deleteDepartment(KelvraAPI api, QString token, QString departmentId,
                                   CancelToken cancel = {});
QCoro::Task<QList<AppStaffRecord>> fetchStaff(KelvraAPI api, QString token,
                                              CancelToken cancel = {});
QCoro::Task<AppLeavePreview> fetchLeavePreview(KelvraAPI api, QString token, QString staffId,
                                               CancelToken cancel = {});
// PATCH "app/staff/<id>"; "权限没写下" without a readable record.
QCoro::Task<AppStaffRecord> updateStaff(KelvraAPI api, QString token, StaffUpdate update,
                                        CancelToken cancel = {});
QCoro::Task<void> submitStaffLeave(KelvraAPI api, QString token, StaffLeaveRequest request,
                                   CancelToken cancel = {});

} // namespace KelvraOrganisationAPI
