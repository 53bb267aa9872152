#include "OrganisationOperations.h"
#include "KelvraOrganisationAPI.h"

#include "AppDepartment.h"
#include "AppStaffRecord.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "SessionStore.h"
#include "StaffLeaveRequest.h"
#include "StaffUpdate.h"
#include "StoreContext.h"

OrganisationOperations::OrganisationOperations(StoreContext &context)
    : m_context(context)
{ }

QCoro::Task<QString> OrganisationOperations::renameCompany(QString name)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先写下公司名")));
    co_return co_await m_context.refusalSignsOut(
        KelvraOrganisationAPI::renameCompany(m_context.api(), check.token, trimmed), check.token);
}

QCoro::Task<AppDepartment> OrganisationOperations::createDepartment(QString name,
                                                                    std::optional<QString> parentId)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(
        KelvraOrganisationAPI::createDepartment(m_context.api(), check.token, name, parentId),
        check);
}

QCoro::Task<AppDepartment> OrganisationOperations::updateDepartment(AppDepartment department)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    // The read fails unless the session still holds, so the store is still there after it.
    const AppDepartment stored = co_await m_context.readInSession(
        KelvraOrganisationAPI::updateDepartment(m_context.api(), check.token, department), check);
    co_await m_context.runFullRefresh();
    co_return stored;
}

QCoro::Task<AppStaffRecord>
OrganisationOperations::updateStaff(AppStaffRecord record, std::optional<QString> loginEmail,
                                    std::optional<StaffPermissions> permissions, bool sendAllowed)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    StaffUpdate update {record.id, record.title, record.departmentId};
    if (sendAllowed)
        update.allowed = record.allowed;
    update.loginEmail = loginEmail;
    update.permissions = permissions;
    const AppStaffRecord stored = co_await m_context.readInSession(
        KelvraOrganisationAPI::updateStaff(m_context.api(), check.token, update), check);
    // Changing one's own entry may change what the account may see.
    const SessionStore &store = m_context.store();
    if (store.account() && store.account()->openId == record.id)
        co_await m_context.runFullRefresh();
    co_return stored;
}

QCoro::Task<void> OrganisationOperations::submitStaffLeave(QString memberId,
                                                           std::optional<QString> successorId,
                                                           QMap<QString, QString> taskAssignees,
                                                           QMap<QString, QString> projectProducers)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    const QPointer<SessionStore> alive = m_context.storePointer();
    co_await m_context.refusalSignsOut(
        KelvraOrganisationAPI::submitStaffLeave(
            m_context.api(), check.token,
            StaffLeaveRequest {memberId, successorId, taskAssignees, projectProducers}),
        check.token);
    if (!alive)
        co_return;
    co_await m_context.runFullRefresh();
}
