/*
 * Changes the company name, departments and staff entries, and submits a staff member's leave.
 * Every request goes through refusalSignsOut, so a refused token is dealt with before the error
 * reaches the caller. The methods differ in what follows: updating a department and submitting a
 * leave run a full refresh, updating staff does so only for the account's own entry, and renaming
 * the company or creating a department just returns the answer.
 */
#include "SessionStore.h"
#include "SessionStoreRefusal.h"

#include "AppDepartment.h"
#include "AppStaffRecord.h"
#include "KelvraAPIError.h"

#include <QJsonValue>
#include <QPointer>

namespace {

constexpr int leaveTimeoutSeconds = 15;

// Turns an id-to-id map into a JSON object with the same keys; an empty map gives an empty object.
QJsonObject textMap(const QMap<QString, QString> &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

QCoro::Task<QString> SessionStore::renameCompany(QString name)
{
    const SessionCheck check = takeSessionCheck();
    const QString trimmed = name.trimmed();
    // A name of spaces only is rejected without a request. QT_TRANSLATE_NOOP marks the text for
    // the translation tools and leaves it untranslated at this point.
    if (trimmed.isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先写下公司名")));
    co_return co_await refusalSignsOut(m_api.renameCompany(check.token, trimmed), check.token);
}

QCoro::Task<AppDepartment> SessionStore::createDepartment(QString name,
                                                          std::optional<QString> parentId)
{
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    const AppDepartment department = co_await refusalSignsOut(
        m_api.createDepartment(check.token, name, parentId), check.token);
    // The department may already exist on the server when this throws; only the answer is withheld
    // from a session that did not ask for it.
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    co_return department;
}

QCoro::Task<AppDepartment> SessionStore::updateDepartment(AppDepartment department)
{
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    const AppDepartment stored
        = co_await refusalSignsOut(m_api.updateDepartment(check.token, department), check.token);
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    // Runs before the return, so the store has been refreshed by the time the caller resumes. The
    // value returned is still the server's answer to the update, not one read back from the
    // refresh.
    co_await runFullRefresh();
    co_return stored;
}

QCoro::Task<AppStaffRecord> SessionStore::updateStaff(AppStaffRecord record,
                                                      std::optional<QString> loginEmail,
                                                      std::optional<QJsonObject> permissions,
                                                      bool sendAllowed)
{
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    // Optional fields are left out when they are not meant to change, while title and departmentId
    // are sent each time. With sendAllowed false, no email, no permissions and no department, the
    // body is {"title": "Editor", "departmentId": null} for the title "Editor".
    QJsonObject body;
    if (sendAllowed)
        body.insert(QStringLiteral("allowed"), record.allowed);
    body.insert(QStringLiteral("title"), record.title);
    if (loginEmail)
        body.insert(QStringLiteral("loginEmail"), *loginEmail);
    if (permissions)
        body.insert(QStringLiteral("permissions"), *permissions);
    // A missing department is sent as an explicit null rather than left out, so the server can
    // tell "no department" from "not mentioned".
    if (record.departmentId)
        body.insert(QStringLiteral("departmentId"), *record.departmentId);
    else
        body.insert(QStringLiteral("departmentId"), QJsonValue::Null);

    const QJsonObject reply = co_await refusalSignsOut(
        m_api.patchJSON(QStringLiteral("app/staff/") + KelvraAPI::pathSegment(record.id), body,
                        check.token),
        check.token);
    // The server has answered by now, so an unreadable reply means that the result is unconfirmed,
    // not that the write was never sent.
    const std::optional<AppStaffRecord> stored = AppStaffRecord::fromJson(reply);
    if (!stored)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "权限没写下")));
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    // Changing one's own entry may change what the account may see.
    if (m_account && m_account->openId == record.id)
        co_await runFullRefresh();
    co_return *stored;
}

QCoro::Task<void> SessionStore::submitStaffLeave(QString memberId,
                                                 std::optional<QString> successorId,
                                                 QMap<QString, QString> taskAssignees,
                                                 QMap<QString, QString> projectProducers)
{
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    QJsonObject body;
    // The successor travels under the key assigneeId. Without a successor, and with both maps
    // empty, the body is an empty object.
    if (successorId)
        body.insert(QStringLiteral("assigneeId"), *successorId);
    if (!taskAssignees.isEmpty())
        body.insert(QStringLiteral("taskAssignees"), textMap(taskAssignees));
    if (!projectProducers.isEmpty())
        body.insert(QStringLiteral("projectProducers"), textMap(projectProducers));
    co_await refusalSignsOut(m_api.postJSON(QStringLiteral("app/staff/")
                                                + KelvraAPI::pathSegment(memberId)
                                                + QStringLiteral("/leave"),
                                            body, check.token, leaveTimeoutSeconds),
                             check.token);
    // The leave has gone through at this point, so a destroyed store ends the call quietly; only
    // the refresh is skipped.
    if (!self)
        co_return;
    co_await runFullRefresh();
}
