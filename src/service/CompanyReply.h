#pragma once

#include "AppCompany.h"
#include "AppDepartment.h"
#include "AppInvite.h"
#include "AppStaffRecord.h"

#include <QList>

#include <optional>

class QJsonObject;

// The answer to the company read: the organisation, its departments, current and left
// members and invitations, each list in the service's order.
struct CompanyReply
{
    AppCompany company;
    QList<AppDepartment> departments;
    QList<AppStaffRecord> staff;
    QList<AppStaffRecord> left;
    QList<AppInvite> invites;

    // Absent unless "company" is an object with a string "id" and "name".
    static std::optional<CompanyReply> fromJson(const QJsonObject &json);

    bool operator==(const CompanyReply &other) const = default;
};
