/*
 * Holds the company name, departments and staff, and carries out the organisation's requests
 * through the context's write(). Most operations pass a request that takes a token, and those that
 * change held state add a step that merges the answer and calls changed(). Invitations, the join
 * code, the leave preview and the company reply go to the caller without being held. Where an edit
 * reaches beyond this area, the write rules ask for a full refresh afterwards.
 */
#include "OrganisationOperations.h"
#include "KelvraOrganisationAPI.h"
#include "StoreInternals.h"

#include "AppDepartment.h"
#include "AppStaffRecord.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "RecordLists.h"
#include "SessionStore.h"
#include "StaffLeaveRequest.h"
#include "StaffUpdate.h"
#include "StoreContext.h"
#include "StoreFailure.h"

OrganisationOperations::OrganisationOperations(StoreContext &context)
    : m_context(context)
{ }

void OrganisationOperations::changed()
{
    // The number rises before the mark, so a reader reacting to the mark does not meet the old
    // revision.
    ++m_revision;
    m_context.markChanged();
}

void OrganisationOperations::clear()
{
    // An area that is already empty reports no change, so clearing twice raises the revision once
    // at most.
    if (!m_companyName && m_departments.isEmpty() && m_staff.isEmpty())
        return;
    m_companyName.reset();
    m_departments.clear();
    m_staff.clear();
    changed();
}

QCoro::Task<QList<AppStaffRecord>> OrganisationOperations::loadStaff()
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<QList<AppStaffRecord>>(
        WriteRules::read(),
        [&api](QString token) { return KelvraOrganisationAPI::fetchStaff(api, token); },
        [this](QList<AppStaffRecord> &staff) {
            // The answer replaces the whole staff list, including entries that updateStaff()
            // merged earlier.
            m_staff = staff;
            changed();
        });
}

QCoro::Task<CompanyReply> OrganisationOperations::loadCompany()
{
    const KelvraAPI &api = m_context.api();
    // The accept step is empty on purpose: the reply goes to the caller, while m_companyName and
    // the revision stay as they are.
    co_return co_await m_context.write<CompanyReply>(
        WriteRules::read(),
        [&api](QString token) { return KelvraOrganisationAPI::fetchCompany(api, token); },
        [](CompanyReply &) {});
}

QCoro::Task<QString> OrganisationOperations::renameCompany(QString name)
{
    // Tested before the name, so a signed-out caller gets the unauthorized failure even with a
    // blank name.
    if (!m_context.store().sessionToken())
        throw StoreFailure::unauthorized();
    // "  North  " is sent as "North", and a name of spaces alone fails here before any request is
    // made.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先写下公司名")));
    const KelvraAPI &api = m_context.api();
    // Taken before the await, so the accept step can compare the sign-in that asked with the one
    // present when the answer arrives.
    const quint64 generation = m_context.store().authenticationGeneration();
    co_return co_await m_context.write<QString>(
        WriteRules::unguarded(),
        [&api, trimmed](QString token) {
            return KelvraOrganisationAPI::renameCompany(api, token, trimmed);
        },
        [this, generation](QString &stored) {
            // The answer is the caller's whatever happened meanwhile; the area keeps it only
            // for the session that asked.
            if (m_context.store().authenticationGeneration() != generation)
                return;
            // The name kept is the one the service answered with, not the trimmed text that was
            // sent.
            m_companyName = stored;
            changed();
        });
}

QCoro::Task<AppDepartment> OrganisationOperations::createDepartment(QString name,
                                                                    std::optional<QString> parentId)
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<AppDepartment>(
        WriteRules::read(),
        [&api, name, parentId](QString token) {
            return KelvraOrganisationAPI::createDepartment(api, token, name, parentId);
        },
        [this](AppDepartment &created) {
            // No method here reads the department list as a whole: m_departments grows from the
            // answers to createDepartment() and updateDepartment(), so it can hold fewer
            // departments than the organisation has.
            keepById(m_departments, created);
            changed();
        });
}

QCoro::Task<AppDepartment> OrganisationOperations::updateDepartment(AppDepartment department)
{
    const KelvraAPI &api = m_context.api();
    // The merge below covers only the department itself; the refresh is requested for whatever
    // else shows it.
    co_return co_await m_context.write<AppDepartment>(
        WriteRules::read().then(WriteRules::After::FullRefresh),
        [&api, department](QString token) {
            return KelvraOrganisationAPI::updateDepartment(api, token, department);
        },
        [this](AppDepartment &updated) {
            keepById(m_departments, updated);
            changed();
        });
}

QCoro::Task<AppStaffRecord>
OrganisationOperations::updateStaff(AppStaffRecord record, std::optional<QString> loginEmail,
                                    std::optional<StaffPermissions> permissions, bool sendAllowed)
{
    // Only selected fields of the record travel. The title and department are set every time,
    // whereas record.allowed is copied only when the caller asks for it, so a caller that did not
    // mean to change it passes sendAllowed as false.
    StaffUpdate update;
    update.staffId = record.id;
    update.title = record.title;
    update.departmentId = record.departmentId;
    if (sendAllowed)
        update.allowed = record.allowed;
    update.loginEmail = loginEmail;
    update.permissions = permissions;
    // Changing one's own entry may change what the account may see.
    const SessionStore &store = m_context.store();
    // Decided before the request, against the account signed in at that moment. With openId "u1",
    // saving record "u1" asks for a full refresh and saving "u2" asks for nothing more; without an
    // account the entry counts as someone else's.
    const bool ownEntry = store.account() && store.account()->openId == record.id;
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<AppStaffRecord>(
        WriteRules::read().then(ownEntry ? WriteRules::After::FullRefresh
                                         : WriteRules::After::Nothing),
        [&api, update](QString token) {
            return KelvraOrganisationAPI::updateStaff(api, token, update);
        },
        [this](AppStaffRecord &updated) {
            // The service's answer is merged, not the record passed in, so the list shows what was
            // stored.
            keepById(m_staff, updated);
            changed();
        });
}

QCoro::Task<AppInvite> OrganisationOperations::inviteByPhone(QString phone, QString departmentId,
                                                             std::optional<QString> title)
{
    const KelvraAPI &api = m_context.api();
    // No accept step is passed: the invite goes back to the caller, and neither the staff list nor
    // the revision changes.
    co_return co_await m_context.write<AppInvite>(
        WriteRules::read(), [&api, phone, departmentId, title](QString token) {
            return KelvraOrganisationAPI::inviteByPhone(api, token, phone, departmentId, title);
        });
}

QCoro::Task<void> OrganisationOperations::revokeInvite(QString code)
{
    const KelvraAPI &api = m_context.api();
    co_await m_context.write(WriteRules::read(), [&api, code](QString token) {
        return KelvraOrganisationAPI::revokeInvite(api, token, code);
    });
}

QCoro::Task<QString> OrganisationOperations::renewJoinCode()
{
    const KelvraAPI &api = m_context.api();
    // The answer is a whole invite, but only its code is handed on. It is not held here, so the
    // caller has to keep it.
    const AppInvite renewed
        = co_await m_context.write<AppInvite>(WriteRules::read(), [&api](QString token) {
              return KelvraOrganisationAPI::renewJoinCode(api, token);
          });
    co_return renewed.code;
}

QCoro::Task<AppLeavePreview> OrganisationOperations::loadLeavePreview(QString memberId)
{
    const KelvraAPI &api = m_context.api();
    // The preview is fetched anew on each call and not kept, so it cannot go stale in this area.
    co_return co_await m_context.write<AppLeavePreview>(
        WriteRules::read(), [&api, memberId](QString token) {
            return KelvraOrganisationAPI::fetchLeavePreview(api, token, memberId);
        });
}

QCoro::Task<void> OrganisationOperations::deleteDepartment(QString departmentId)
{
    const KelvraAPI &api = m_context.api();
    // This write has no reply value, so its accept step takes no argument and needs its own copy
    // of the id to know which department went.
    co_await m_context.write(
        WriteRules::read(),
        [&api, departmentId](QString token) {
            return KelvraOrganisationAPI::deleteDepartment(api, token, departmentId);
        },
        [this, departmentId] {
            // The count decides whether to report: a department that was not held leaves the
            // revision alone. m_staff is not touched, so staff records may still name the removed
            // department until they are read again.
            const qsizetype removed = m_departments.removeIf(
                [&departmentId](const AppDepartment &held) { return held.id == departmentId; });
            if (removed > 0)
                changed();
        });
}

QCoro::Task<void> OrganisationOperations::submitStaffLeave(QString memberId,
                                                           std::optional<QString> successorId,
                                                           QMap<QString, QString> taskAssignees,
                                                           QMap<QString, QString> projectProducers)
{
    // Gathers the four arguments by value into one request, which the closure then copies. The two
    // maps carry who takes over the tasks and the projects.
    const StaffLeaveRequest request {memberId, successorId, taskAssignees, projectProducers};
    const KelvraAPI &api = m_context.api();
    // Nothing is merged here, so this method does not take the member out of m_staff itself; the
    // held list changes when staff are loaded again.
    co_await m_context.write(WriteRules::unguarded().then(WriteRules::After::FullRefresh),
                             [&api, request](QString token) {
                                 return KelvraOrganisationAPI::submitStaffLeave(api, token,
                                                                                request);
                             });
}
