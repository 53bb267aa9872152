#pragma once

#include "StaffPermissions.h"

#include <QList>
#include <QString>

#include <optional>

class QJsonObject;
class QJsonValue;

// A department of the organisation with the rights it gives its members.
struct AppDepartment
{
    QString id;
    QString name;
    std::optional<QString> parentId;
    std::optional<QString> leadOpenId;
    StaffPermissions permissions;
    bool allowed = true;

    // Absent unless "id" and "name" are strings (taken as sent, an empty one accepted).
    static std::optional<AppDepartment> fromJson(const std::optional<QJsonObject> &json);
    // The readable records of an array of objects, in order; anything else gives none.
    static QList<AppDepartment> list(const QJsonValue &json);

    bool operator==(const AppDepartment &other) const = default;
};
