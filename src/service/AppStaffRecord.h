#pragma once

#include "PermissionRaw.h"
#include "StaffPermissions.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QJsonObject;
class QJsonValue;

// A member of the organisation, current or left.
struct AppStaffRecord
{
    QString id;
    QString name;
    std::optional<QString> avatarUrl;
    QString title;
    QString department;
    std::optional<QString> departmentId;
    bool allowed = false;
    bool isSuper = false;
    std::optional<QDateTime> leftAt;
    StaffPermissions permissions;
    PermissionRaw permissionRaw;
    QString email;
    bool loginBound = false;
    QString avatarColor;

    // Absent without a string "id" or "openId", or without a name that is not blank.
    static std::optional<AppStaffRecord> fromJson(const std::optional<QJsonObject> &json);
    // The readable records of an array of objects, in order; anything else gives none.
    static QList<AppStaffRecord> list(const QJsonValue &json);

    bool operator==(const AppStaffRecord &other) const = default;
};
