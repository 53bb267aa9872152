/*
 * Assembles the organisation and its lists from one answer. Only the "company" object can make the
 * read fail; the lists go to their own types' readers, which skip bad entries. Two lambdas keep
 * the levels apart: value reads the outer answer, field the nested company.
 */
#include "CompanyReply.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<CompanyReply> CompanyReply::fromJson(const QJsonObject &json)
{
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    const QJsonValue companyValue = value("company");
    if (!companyValue.isObject())
        return std::nullopt;
    const QJsonObject company = companyValue.toObject();
    const auto field = [&company](const char *key) { return company.value(QLatin1String(key)); };
    const auto id = jsonText(field("id"));
    const auto name = jsonText(field("name"));
    // Only the type is checked, so an empty id or name is accepted.
    if (!id || !name)
        return std::nullopt;

    CompanyReply reply;
    reply.company.id = *id;
    reply.company.name = *name;
    // The code inside "company" wins, then the one beside it, then empty. An empty string inside
    // still hides the outer code.
    reply.company.joinCode
        = jsonText(field("joinCode")).value_or(jsonText(value("joinCode")).value_or(QString()));
    reply.company.ownerOpenId = jsonText(field("ownerOpenId")).value_or(QString());
    reply.company.roleDefaults = AppCompany::roleDefaultsFromJson(field("roleDefaults"));
    // This flag is read from the outer answer, although it is stored in the company.
    reply.company.importedData = jsonFlag(value("importedData")).value_or(false);
    reply.departments = AppDepartment::list(value("departments"));
    reply.staff = AppStaffRecord::list(value("staff"));
    // Each list is filtered by id separately, so one member's id can appear in both staff and
    // left.
    reply.left = AppStaffRecord::list(value("left"));
    reply.invites = AppInvite::list(value("invites"));
    return reply;
}
