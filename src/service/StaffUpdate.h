#pragma once

#include "StaffPermissions.h"

#include <QString>

#include <optional>

class QJsonObject;

// A change of one member's entry. The title and the department (null for none) are always sent;
// the rest only when given.
struct StaffUpdate
{
    QString staffId;
    QString title;
    std::optional<QString> departmentId;
    std::optional<bool> allowed;
    std::optional<QString> loginEmail;
    std::optional<StaffPermissions> permissions;

    QJsonObject toJson() const;
};
