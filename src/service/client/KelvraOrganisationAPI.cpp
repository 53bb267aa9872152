/*
 * Manages the company, its join code and invitations, its departments and its staff through
 * coroutines that each await one exchange. Where the caller depends on what the service stored,
 * the result is taken from the answer, and an answer that lacks it throws KelvraAPIError with a
 * text for that step. Revoking an invitation, deleting a department and submitting a leave ignore
 * the answer and report failure only by exception. The staff list, the leave preview and the phone
 * invitation pass on what was read without a check here.
 */
#include "KelvraOrganisationAPI.h"

#include "AppDepartment.h"
#include "AppInvite.h"
#include "AppLeavePreview.h"
#include "AppStaffRecord.h"
#include "CompanyReply.h"
#include "JsonReading.h"
#include "KelvraAPIError.h"
#include "StaffLeaveRequest.h"
#include "StaffUpdate.h"

namespace {
// These limits go to the GET and POST calls; the PATCH and DELETE calls in this namespace pass no
// timeout.
constexpr int companyTimeoutSeconds = 20;
constexpr int companyWriteTimeoutSeconds = 15;
constexpr int staffTimeoutSeconds = 45;
constexpr int leavePreviewTimeoutSeconds = 20;
constexpr int leaveTimeoutSeconds = 15;

// Folds an absent or unreadable text into an empty string, so a caller that tests isEmpty covers
// both cases at once.
QString textOrEmpty(const QJsonObject &object, const char *key)
{
    return jsonText(object.value(QLatin1String(key))).value_or(QString());
}
} // namespace

namespace KelvraOrganisationAPI {

QCoro::Task<CompanyReply> fetchCompany(KelvraAPI api, QString token, CancelToken cancel)
{
    const QJsonObject answer
        = co_await api.get(QStringLiteral("app/company"), token, {}, companyTimeoutSeconds, cancel);
    auto reply = CompanyReply::fromJson(answer);
    if (!reply)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "读不到公司")));
    // The dereferenced optional is not a plain local variable, so without std::move the reply
    // would be copied out.
    co_return std::move(*reply);
}

QCoro::Task<QString> renameCompany(KelvraAPI api, QString token, QString name, CancelToken cancel)
{
    const QJsonObject body {{QLatin1String("name"), name}};
    const QJsonObject answer
        = co_await api.patchJSON(QStringLiteral("app/company"), body, token, cancel);
    // The answer's name wins over the argument, so a name that the service changed on storing
    // reaches the caller as stored. An absent name counts as a failed write.
    const QString stored = textOrEmpty(answer, "name");
    if (stored.isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没写下公司名")));
    co_return stored;
}

QCoro::Task<AppInvite> renewJoinCode(KelvraAPI api, QString token, CancelToken cancel)
{
    // The empty body is what sets this request apart from inviteByPhone, which posts to the same
    // path with a phone and a department. Adding fields here could change which of the two the
    // service carries out.
    const QJsonObject answer
        = co_await api.postJSON(QStringLiteral("app/company/invites"), QJsonObject(), token,
                                companyWriteTimeoutSeconds, cancel);
    AppInvite invite;
    invite.code = textOrEmpty(answer, "code");
    if (invite.code.isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "组织码没换出来")));
    co_return invite;
}

QCoro::Task<AppInvite> inviteByPhone(KelvraAPI api, QString token, QString phone,
                                     QString departmentId, std::optional<QString> title,
                                     CancelToken cancel)
{
    QJsonObject body {{QLatin1String("phone"), phone},
                      {QLatin1String("departmentId"), departmentId}};
    // An absent title leaves the key out of the body, while a title that is set but empty is sent
    // as an empty text.
    if (title)
        body.insert(QStringLiteral("title"), *title);
    const QJsonObject answer = co_await api.postJSON(QStringLiteral("app/company/invites"), body,
                                                     token, companyWriteTimeoutSeconds, cancel);
    AppInvite invite;
    // No field is required, unlike in renewJoinCode: an answer without a code gives an invite
    // whose code is empty, and the caller has to check for that.
    invite.code = textOrEmpty(answer, "code");
    invite.name = textOrEmpty(answer, "name");
    invite.email = textOrEmpty(answer, "email");
    // Falls back to the number that was passed in, so the invite still shows whom it is for when
    // the answer leaves the phone out.
    invite.phone = jsonText(answer.value(QLatin1String("phone"))).value_or(phone);
    // Only the exact text "joined" sets the flag; a missing status or a different spelling such as
    // "Joined" reads as not joined.
    invite.joined = textOrEmpty(answer, "status") == QLatin1String("joined");
    co_return invite;
}

QCoro::Task<void> revokeInvite(KelvraAPI api, QString token, QString code, CancelToken cancel)
{
    // The code travels in the body and not in the path, so it needs no pathSegment.
    const QJsonObject body {{QLatin1String("code"), code}};
    co_await api.postJSON(QStringLiteral("app/company/invites/revoke"), body, token,
                          companyWriteTimeoutSeconds, cancel);
}

QCoro::Task<AppDepartment> updateDepartment(KelvraAPI api, QString token, AppDepartment department,
                                            CancelToken cancel)
{
    // The id serves the path alone and is not repeated in the body. The returned department is
    // decoded from the answer, not assembled from the argument.
    const QString path = QStringLiteral("app/departments/") + KelvraAPI::pathSegment(department.id);
    const QJsonObject body {{QLatin1String("name"), department.name},
                            {QLatin1String("permissions"), department.permissions.jsonObject()}};
    const QJsonObject answer = co_await api.patchJSON(path, body, token, cancel);
    auto stored = AppDepartment::fromJson(answer);
    if (!stored)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "部门没写下")));
    co_return std::move(*stored);
}

QCoro::Task<AppDepartment> createDepartment(KelvraAPI api, QString token, QString name,
                                            std::optional<QString> parentId, CancelToken cancel)
{
    QJsonObject body {{QLatin1String("name"), name}};
    // Without a parent the key is left out entirely; no null or empty text is sent in its place.
    if (parentId)
        body.insert(QStringLiteral("parentId"), *parentId);
    const QJsonObject answer = co_await api.postJSON(QStringLiteral("app/departments"), body, token,
                                                     companyWriteTimeoutSeconds, cancel);
    auto created = AppDepartment::fromJson(answer);
    // The POST has already been answered when this throws, so the error alone does not prove that
    // no department was created.
    if (!created)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "部门没建上")));
    co_return std::move(*created);
}

QCoro::Task<void> deleteDepartment(KelvraAPI api, QString token, QString departmentId,
                                   CancelToken cancel)
{
    co_await api.deleteJSON(
        QStringLiteral("app/departments/") + KelvraAPI::pathSegment(departmentId), token, cancel);
}

QCoro::Task<QList<AppStaffRecord>> fetchStaff(KelvraAPI api, QString token, CancelToken cancel)
{
    const QJsonObject answer
        = co_await api.get(QStringLiteral("app/staff"), token, {}, staffTimeoutSeconds, cancel);
    // An answer without "items" passes an undefined value on, and AppStaffRecord::list decides
    // what becomes of it.
    co_return AppStaffRecord::list(answer.value(QLatin1String("items")));
}

QCoro::Task<AppLeavePreview> fetchLeavePreview(KelvraAPI api, QString token, QString staffId,
                                               CancelToken cancel)
{
    const QString path = QStringLiteral("app/staff/") + KelvraAPI::pathSegment(staffId)
        + QStringLiteral("/leave-preview");
    const QJsonObject answer
        = co_await api.get(path, token, {}, leavePreviewTimeoutSeconds, cancel);
    // fromJson gives a preview directly and not an optional, so this call has no branch for an
    // unreadable answer.
    co_return AppLeavePreview::fromJson(answer);
}

QCoro::Task<AppStaffRecord> updateStaff(KelvraAPI api, QString token, StaffUpdate update,
                                        CancelToken cancel)
{
    // One update object supplies both the staff id in the path and the body, so the two cannot
    // come from different updates.
    const QJsonObject answer = co_await api.patchJSON(QStringLiteral("app/staff/")
                                                          + KelvraAPI::pathSegment(update.staffId),
                                                      update.toJson(), token, cancel);
    const std::optional<AppStaffRecord> stored = AppStaffRecord::fromJson(answer);
    if (!stored)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "权限没写下")));
    co_return *stored;
}

QCoro::Task<void> submitStaffLeave(KelvraAPI api, QString token, StaffLeaveRequest request,
                                   CancelToken cancel)
{
    // The joined path is a temporary that lives until the whole awaited expression ends, so it
    // stays valid while the coroutine is suspended.
    co_await api.postJSON(QStringLiteral("app/staff/") + KelvraAPI::pathSegment(request.memberId)
                              + QStringLiteral("/leave"),
                          request.toJson(), token, leaveTimeoutSeconds, cancel);
}

} // namespace KelvraOrganisationAPI
