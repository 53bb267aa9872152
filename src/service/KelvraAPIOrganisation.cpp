/*
 * Handles the company side of KelvraAPI: the company itself, invites, departments and staff. Reads
 * and writes follow one path: ids go through pathSegment into the URL, optional fields enter the
 * body only when present, one helper is awaited, and the answer is parsed into the returned type.
 * Where a write returns a stored name, code, department or staff record, that value comes from the
 * server's answer, and most such methods throw an unavailable error when it can't be read. Methods
 * returning void ignore the answer's content. The PATCH and DELETE helpers are given no time limit
 * here, unlike the GET and POST ones.
 */
#include "AppDepartment.h"
#include "AppInvite.h"
#include "AppLeavePreview.h"
#include "AppStaffRecord.h"
#include "CompanyReply.h"
#include "JsonReading.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "StaffLeaveRequest.h"
#include "StaffUpdate.h"

namespace {
constexpr int companyTimeoutSeconds = 20;
constexpr int writeTimeoutSeconds = 15;
constexpr int staffTimeoutSeconds = 45;
constexpr int leavePreviewTimeoutSeconds = 20;
constexpr int leaveTimeoutSeconds = 15;

// Merges a missing text with an empty one, so callers need a single isEmpty test for both. Use
// jsonText directly where the two must stay distinct, as inviteByPhone does for the phone.
QString textOrEmpty(const QJsonObject &object, const char *key)
{
    return jsonText(object.value(QLatin1String(key))).value_or(QString());
}
} // namespace

QCoro::Task<CompanyReply> KelvraAPI::fetchCompany(QString token, CancelToken cancel) const
{
    const QJsonObject answer
        = co_await get(QStringLiteral("app/company"), token, {}, companyTimeoutSeconds, cancel);
    auto reply = CompanyReply::fromJson(answer);
    if (!reply)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "读不到公司")));
    // Dereferencing the optional gives an lvalue, which would be copied; the explicit move hands
    // the parsed reply over instead. The optional was checked just above, so it holds a value
    // here.
    co_return std::move(*reply);
}

QCoro::Task<QString> KelvraAPI::renameCompany(QString token, QString name, CancelToken cancel) const
{
    const QJsonObject body {{QLatin1String("name"), name}};
    const QJsonObject answer
        = co_await patchJSON(QStringLiteral("app/company"), body, token, cancel);
    // The caller gets the name the server reports, which may differ from the one sent. An answer
    // without a name counts as a failed write, even though the request itself completed.
    const QString stored = textOrEmpty(answer, "name");
    if (stored.isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没写下公司名")));
    co_return stored;
}

QCoro::Task<AppInvite> KelvraAPI::renewJoinCode(QString token, CancelToken cancel) const
{
    // Posts to the same path as inviteByPhone; the empty body is what sets this call apart. Adding
    // a field here could change which kind of invite is requested.
    const QJsonObject answer = co_await postJSON(QStringLiteral("app/company/invites"),
                                                 QJsonObject(), token, writeTimeoutSeconds, cancel);
    AppInvite invite;
    invite.code = textOrEmpty(answer, "code");
    // The code is the whole point of this call, so an empty one throws. The other fields of the
    // invite keep their defaults.
    if (invite.code.isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "组织码没换出来")));
    co_return invite;
}

QCoro::Task<AppInvite> KelvraAPI::inviteByPhone(QString token, QString phone, QString departmentId,
                                                std::optional<QString> title,
                                                CancelToken cancel) const
{
    QJsonObject body {{QLatin1String("phone"), phone},
                      {QLatin1String("departmentId"), departmentId}};
    // Absent and empty differ: nullopt leaves title out of the body, while an empty string that is
    // present is still sent.
    if (title)
        body.insert(QStringLiteral("title"), *title);
    const QJsonObject answer = co_await postJSON(QStringLiteral("app/company/invites"), body, token,
                                                 writeTimeoutSeconds, cancel);
    AppInvite invite;
    // An empty code, name or email is passed on to the caller without an exception, so the code
    // has to be tested before use.
    invite.code = textOrEmpty(answer, "code");
    invite.name = textOrEmpty(answer, "name");
    invite.email = textOrEmpty(answer, "email");
    // Falls back to the number that was asked for when the answer has no phone text. A phone that
    // the server does return wins, even if it is written differently.
    invite.phone = jsonText(answer.value(QLatin1String("phone"))).value_or(phone);
    // The comparison is exact and case-sensitive: "joined" gives true, while "Joined", another
    // status or none gives false.
    invite.joined = textOrEmpty(answer, "status") == QLatin1String("joined");
    co_return invite;
}

QCoro::Task<void> KelvraAPI::revokeInvite(QString token, QString code, CancelToken cancel) const
{
    const QJsonObject body {{QLatin1String("code"), code}};
    co_await postJSON(QStringLiteral("app/company/invites/revoke"), body, token,
                      writeTimeoutSeconds, cancel);
}

QCoro::Task<AppDepartment> KelvraAPI::updateDepartment(QString token, AppDepartment department,
                                                       CancelToken cancel) const
{
    const QString path = QStringLiteral("app/departments/") + pathSegment(department.id);
    // The id travels in the path, and name and permissions are the only fields in the body.
    // Changes to other members of the department passed in are therefore not sent.
    const QJsonObject body {{QLatin1String("name"), department.name},
                            {QLatin1String("permissions"), department.permissions.jsonObject()}};
    const QJsonObject answer = co_await patchJSON(path, body, token, cancel);
    auto stored = AppDepartment::fromJson(answer);
    if (!stored)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "部门没写下")));
    co_return std::move(*stored);
}

QCoro::Task<AppDepartment> KelvraAPI::createDepartment(QString token, QString name,
                                                       std::optional<QString> parentId,
                                                       CancelToken cancel) const
{
    QJsonObject body {{QLatin1String("name"), name}};
    // Without a parent the key is left out altogether instead of being sent as null or as an empty
    // string.
    if (parentId)
        body.insert(QStringLiteral("parentId"), *parentId);
    const QJsonObject answer = co_await postJSON(QStringLiteral("app/departments"), body, token,
                                                 writeTimeoutSeconds, cancel);
    auto created = AppDepartment::fromJson(answer);
    if (!created)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "部门没建上")));
    co_return std::move(*created);
}

QCoro::Task<void> KelvraAPI::deleteDepartment(QString token, QString departmentId,
                                              CancelToken cancel) const
{
    co_await deleteJSON(QStringLiteral("app/departments/") + pathSegment(departmentId), token,
                        cancel);
}

QCoro::Task<QList<AppStaffRecord>> KelvraAPI::fetchStaff(QString token, CancelToken cancel) const
{
    const QJsonObject answer
        = co_await get(QStringLiteral("app/staff"), token, {}, staffTimeoutSeconds, cancel);
    // The array sits under "items". If that key is missing, list receives an undefined JSON value;
    // no exception is raised at this point.
    co_return AppStaffRecord::list(answer.value(QLatin1String("items")));
}

QCoro::Task<AppLeavePreview> KelvraAPI::fetchLeavePreview(QString token, QString staffId,
                                                          CancelToken cancel) const
{
    const QString path
        = QStringLiteral("app/staff/") + pathSegment(staffId) + QStringLiteral("/leave-preview");
    const QJsonObject answer = co_await get(path, token, {}, leavePreviewTimeoutSeconds, cancel);
    co_return AppLeavePreview::fromJson(answer);
}

QCoro::Task<AppStaffRecord> KelvraAPI::updateStaff(QString token, StaffUpdate update,
                                                   CancelToken cancel) const
{
    // The staff id for the path comes from the update itself, so the path and the body are built
    // from the same object and can't refer to different updates.
    const QJsonObject answer = co_await patchJSON(
        QStringLiteral("app/staff/") + pathSegment(update.staffId), update.toJson(), token, cancel);
    const std::optional<AppStaffRecord> stored = AppStaffRecord::fromJson(answer);
    if (!stored)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "权限没写下")));
    // The optional is const, so the record is copied out of it, not moved.
    co_return *stored;
}

QCoro::Task<void> KelvraAPI::submitStaffLeave(QString token, StaffLeaveRequest request,
                                              CancelToken cancel) const
{
    // The answer is discarded, so a return without an exception is the only sign of success the
    // caller gets.
    co_await postJSON(QStringLiteral("app/staff/") + pathSegment(request.memberId)
                          + QStringLiteral("/leave"),
                      request.toJson(), token, leaveTimeoutSeconds, cancel);
}
